/*
 * Builds the whole window in the constructor: the labelled box and the button first, then the
 * stored change, and the countdown last. It ends with result 1 from the button and 0 from the
 * timer. The stay set for the process is not read here; it reaches a window only through the ms
 * argument.
 */
#include "cashier/change_display.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "cashier/keypad_kit.h"
#include "cashier/reads.h"
#include "documents/sale_document.h"
#include "platform/text/qtext.h"
#include "ui/controls/dialog_kit.h"
#include "ui/style.h"

namespace hd::cashier {

namespace {

int g_changeMs = 10000;

}  // namespace

int changeDisplayMs() {
    return g_changeMs;
}
void setChangeDisplayMs(int ms) {
    g_changeMs = ms;
}

ChangeDisplay::ChangeDisplay(const std::string& tradeno, QWidget* parent, db::DataSession* callerSession,
                             int ms)
    : StdForms("stdforms", parent, callerSession) {
    QGridLayout* lay = keypadFrame(*this, "找零金額顯示", false);
    lay->setContentsMargins(24, 20, 24, 20);
    lay->setSpacing(12);
    lay->addWidget(keypadTitle(Form1(), "找零金額顯示視窗"), 0, 0, 1, 2);
    lay->addWidget(ui::touchLabel(Form1(), "lblretcash", "找零金額", 28), 1, 0);
    box_ = padBox(Form1(), nullptr, "retcash");
    box_->setReadOnly(true);
    // Together with read-only this keeps the box for display: it takes neither typing nor the
    // focus.
    box_->setFocusPolicy(Qt::NoFocus);
    box_->setMinimumWidth(260);
    box_->setMinimumHeight(72);
    ui::setPixelFont(box_, 44);
    box_->setStyleSheet(ui::css("QLineEdit{background:@totalGround;color:@totalInk;}"));
    lay->addWidget(box_, 1, 1);
    ok_ = padKey(
        *this, "okimg", "✔ 確定", [this] { done(1); }, 200, 64);
    ok_->setStyleSheet(ui::confirmButtonStyle());
    lay->addWidget(ok_, 2, 0, 1, 2, Qt::AlignCenter);
    const std::string key(cp950::rtrim(tradeno));
    // A blank number skips the read, and the box stays empty just as when no sale is found.
    if (!key.empty())
        if (auto sale = readFirst(session().db(), "OUTP", db::Sql(R"("tradeno" = ?)"), {keyText(key, 10)},
                                  R"("tradeno")"))
            box_->setText(q(sale->num("retcash").toString(Decimals::inForce().amount)));
    // Started after the read, so a slow database does not use up display time. The window owns the
    // timer, so closing by the button and destroying the window ends the countdown too.
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    timer_->setInterval(ms);
    connect(timer_, &QTimer::timeout, this, [this] { done(0); });
    timer_->start();
    adjustSize();
}

}  // namespace hd::cashier
