/*
 * Shows one saved sale's header in editable boxes and sends the corrected values to
 * confirmAdjustment. A search by number loads the sale, keeps it in loaded_ and fills the boxes;
 * confirming gathers the boxes into a second SaleAdjustment and passes both on. loaded_ is the
 * state that ties the steps together: a search sets it, a failed search or a clear empties it, and
 * without it a confirm is refused. A successful save clears the window for the next number.
 */
#include "sales/adjust_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/globals.h"
#include "core/init.h"
#include "core/msgbox.h"
#include "core/named/basic.h"
#include "documents/sale_document.h"
#include "platform/text/cp950.h"
#include "sales/window_kit.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/dialogs/calendar.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/style.h"

namespace hd::sales {

namespace {

int amountDecimals() {
    return cashier::Decimals::inForce().amount;
}

// Grouping commas are dropped before parsing, so "1,250" is read as 1250. An empty box, or text
// that is no number, counts as zero in the payment checks.
Decimal amountIn(ui::STextBox* b) {
    return Decimal::parse(b->text().trimmed().remove(',').toStdString()).value_or(Decimal());
}

// The name set for payment kind `n` is shown when there is one; the fallback stands in for an
// empty setting.
QString otherCaption(int n, const char* fallback) {
    const std::string name = settings::otherPaymentName(n);
    return name.empty() ? QString(fallback) : QString::fromStdString(name);
}

}  // namespace

// Builds the boxes, then the buttons, then connects them. The grid holds two label-and-box pairs
// side by side: texts on the left, amounts on the right.
Outpadj::Outpadj(QWidget* parent) : StdForms("outpadj", parent) {
    setWindowTitle("銷貨後檯調整處理");
    pcondflag = 3;
    pxytype = 5;
    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(16, 10, 16, 10);
    auto* title = new QLabel("銷貨後檯調整處理", Form1());
    title->setStyleSheet(ui::headingStyle(24));
    lay->addWidget(title);
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(10);
    int n = 0;
    // `col` counts pairs, not grid columns: pair 0 takes grid columns 0 and 1, pair 1 takes 2 and
    // 3. A maxLen of 0 leaves the box's own limit as it is.
    auto box = [&](const char* name, const QString& caption, int row, int col, int maxLen = 0) {
        auto* l = new ui::SLabel(Form1(), QString("lbl_") + name, caption);
        ui::setPixelFont(l, 18);
        auto* b = new ui::STextBox(Form1(), name);
        if (maxLen) b->setMaxLength(maxLen);
        b->setMinimumWidth(170);
        g->addWidget(l, row, col * 2);
        g->addWidget(b, row, col * 2 + 1);
        ui::trackKeyboardInput(*this, b, caption);
        ++n;
        return b;
    };
    // The limits 10, 5, 10, 10 and 20 of these text boxes are the widths confirmAdjustment fits
    // the same fields to when it writes them; change them together.
    tradeno = box("tradeno", "銷貨單號", 0, 0, 10);
    tradedate = box("tradedate", "銷貨日期", 1, 0);
    tradetime = box("tradetime", "銷貨時間", 2, 0, 5);
    recpno = box("recpno", "發票號碼", 3, 0, 10);
    idno = box("idno", "統一編號", 4, 0, 10);
    crdno = box("crdno", "信用卡號", 5, 0, 20);
    tamount = box("tamount", "銷貨總計", 0, 1);
    // For show only: confirmClick does not read it, and the payments are checked against the total
    // of the loaded sale.
    tamount->setEnabled(false);
    cashpay = box("cashpay", "收現金額", 1, 1);
    billpay = box("billpay", "禮卷金額", 2, 1);
    crdpay = box("crdpay", "刷卡金額", 3, 1);
    othpay[0] = box("othpay1", otherCaption(1, "其 他 一"), 4, 1);
    othpay[1] = box("othpay2", otherCaption(2, "其 他 二"), 5, 1);
    othpay[2] = box("othpay3", otherCaption(3, "其 他 三"), 6, 1);
    retcash = box("retcash", "找零金額", 7, 1);
    moneypay = box("moneypay", "沖帳金額", 8, 1);
    // The same nine amount boxes are listed again in clearClick. A new one has to join both lists,
    // and fill and confirmClick if it is to be loaded and saved.
    for (ui::STextBox* b :
         {tamount, cashpay, billpay, crdpay, othpay[0], othpay[1], othpay[2], retcash, moneypay}) {
        b->setValidator(pictureValidator(amountDecimals(), b));
        b->setAlignment(Qt::AlignRight);
    }
    outmark = new ui::ChkBox(Form1(), "outmark", "作　　廢");
    outmark->setToolTip("可由發票作廢處理系統作處理");
    // Plain grid columns from here on, not the pairs of box(): the left pair ends at row 5, so
    // column 1 is free in row 6. The remark below it spans rows 7 and 8, level with the last two
    // amounts.
    g->addWidget(outmark, 6, 1);
    auto* remLabel = new ui::SLabel(Form1(), "lbl_rem", "發票備註");
    ui::setPixelFont(remLabel, 18);
    g->addWidget(remLabel, 7, 0);
    rem = new ui::TextGet(Form1(), "rem");
    rem->setMaximumHeight(70);
    g->addWidget(rem, 7, 1, 2, 1);
    ui::trackKeyboardInput(*this, rem, "發票備註");
    lay->addLayout(g);
    for (const char* help : {"※如有調整發票號碼時，請一併更新發票備註之號碼；",
                             "有多張發票時，請使用 \" / \" 區隔發票號碼。", "例：/AB12345678/AB12345679"}) {
        auto* l = new QLabel(QString::fromUtf8(help), Form1());
        l->setStyleSheet("color:#8b1f1f;");
        lay->addWidget(l);
    }
    auto* pics = new QHBoxLayout;
    auto* search = ui::touchButton(Form1(), "searchpic", "查詢", 96, 52);
    auto* cal = ui::touchButton(Form1(), "calendarpic", "日曆", 96, 52);
    auto* keyboard = ui::touchButton(Form1(), "keyboardpic", "鍵盤", 96, 52);
    auto* clear = ui::touchButton(Form1(), "clearpic", "清除", 96, 52);
    auto* ok = ui::touchButton(Form1(), "okpic", "確定", 96, 52);
    auto* close = ui::touchButton(Form1(), "closepic", "離開", 96, 52);
    for (QPushButton* b : {search, cal, keyboard, clear, ok}) pics->addWidget(b);
    pics->addStretch(1);
    pics->addWidget(close);
    lay->addLayout(pics);
    connect(search, &QPushButton::clicked, this, &Outpadj::searchClick);
    connect(cal, &QPushButton::clicked, this, &Outpadj::dateClick);
    connect(keyboard, &QPushButton::clicked, this, [this] { ui::keyboardButton(*this); });
    connect(clear, &QPushButton::clicked, this, &Outpadj::clearClick);
    connect(ok, &QPushButton::clicked, this, &Outpadj::confirmClick);
    connect(close, &QPushButton::clicked, this, [this] { done(0); });
    // dateClick hands this function on to fetch the date, so the calendar is opened from this one
    // place.
    pickDate = [this](const Date& d) { return ui::Calendar::pick(d, this, &session()); };
    resize(900, 640);
    // Has to come after all boxes are made, since it writes to each of them; it gives the window
    // its starting zeros.
    clearClick();
}

void Outpadj::initFormSet() {
    core::Init2();
}

// Only writes the boxes; the caller sets loaded_. Amounts appear with the decimals in force, and
// confirmClick later reads them back from this text.
void Outpadj::fill(const SaleAdjustment& a) {
    const int amo = amountDecimals();
    auto money = [amo](const Decimal& v) { return QString::fromStdString(v.toString(amo)); };
    auto text = [](const std::string& s) { return QString::fromStdString(s); };
    tradeno->setText(text(a.tradeno));
    // An empty date is shown as an empty box, which confirmClick turns back into an empty Date.
    tradedate->setText(a.tradedate.isEmpty() ? QString() : text(core::globals().showDate(a.tradedate)));
    tradetime->setText(text(a.tradetime));
    recpno->setText(text(a.recpno));
    idno->setText(text(a.idno));
    crdno->setText(text(a.crdno));
    tamount->setText(money(a.tamount));
    cashpay->setText(money(a.cashpay));
    billpay->setText(money(a.billpay));
    crdpay->setText(money(a.crdpay));
    othpay[0]->setText(money(a.othpay1));
    othpay[1]->setText(money(a.othpay2));
    othpay[2]->setText(money(a.othpay3));
    retcash->setText(money(a.retcash));
    moneypay->setText(money(a.moneypay));
    outmark->setChecked(a.outmark == 1);
    rem->setPlainText(text(a.rem));
}

void Outpadj::searchClick() {
    // Must run before the number is read, so that input still pending is part of it.
    commitPendingInput();
    auto found = loadAdjustment(session().db(), tradeno->text().toStdString());
    if (!found) {
        core::msgbox("S 無此銷貨單號,請確認");
        // The sale found earlier is forgotten too, so a confirm after a failed search cannot write
        // to it. The other boxes keep their text; only the number is emptied for a new try.
        loaded_.reset();
        tradeno->clear();
        tradeno->setFocus();
        return;
    }
    loaded_ = found;
    fill(*found);
}

// Collects the boxes without judging them, apart from the date; the payment, invoice and void
// rules are confirmAdjustment's. The total and the change stamp are not set in `b`, because they
// are taken from loaded_.
void Outpadj::confirmClick() {
    commitPendingInput();
    core::Globals& g = core::globals();
    SaleAdjustment b;
    b.tradeno = tradeno->text().toStdString();
    core::Outcome refusal;
    const std::string dateText = tradedate->text().trimmed().toStdString();
    // An empty box passes and leaves b.tradedate empty. Text that is no date stops here with the
    // parser's own message, before the database is touched.
    if (!dateText.empty()) {
        auto d = g.parseDate(dateText, &refusal);
        if (!d) {
            core::msgbox(refusal);
            tradedate->setFocus();
            return;
        }
        b.tradedate = *d;
    }
    b.tradetime = tradetime->text().toStdString();
    b.recpno = recpno->text().toStdString();
    b.idno = idno->text().toStdString();
    b.crdno = crdno->text().toStdString();
    b.cashpay = amountIn(cashpay);
    b.billpay = amountIn(billpay);
    b.crdpay = amountIn(crdpay);
    b.othpay1 = amountIn(othpay[0]);
    b.othpay2 = amountIn(othpay[1]);
    b.othpay3 = amountIn(othpay[2]);
    b.retcash = amountIn(retcash);
    b.moneypay = amountIn(moneypay);
    b.outmark = outmark->isChecked() ? 1 : 0;
    b.rem = rem->toPlainText().toStdString();
    const core::Reply r = confirmAdjustment(session().db(), loaded_, b, now);
    ui::showOutcome(r.said);
    // After a refusal the boxes and loaded_ stay, so the user can correct an amount and confirm
    // again without a new search.
    if (r.ok) clearClick();
}

// Puts the window back to its state before any search. Amounts are set to a formatted zero rather
// than emptied, so they look as a loaded zero does.
void Outpadj::clearClick() {
    for (ui::STextBox* b : {tradeno, tradedate, tradetime, recpno, idno, crdno}) b->clear();
    const QString zero = QString::fromStdString(Decimal().toString(amountDecimals()));
    for (ui::STextBox* b :
         {tamount, cashpay, billpay, crdpay, othpay[0], othpay[1], othpay[2], retcash, moneypay})
        b->setText(zero);
    outmark->setChecked(false);
    rem->clear();
    // Without this, retyping the cleared sale's number and confirming would pass the check for a
    // loaded sale, with boxes that no search had filled.
    loaded_.reset();
}

void Outpadj::dateClick() {
    // The picked date goes into the box only; it reaches the sale when confirmClick parses that
    // text.
    if (acceptsInput()) ui::pickDateInto(tradedate, pickDate);
}

}  // namespace hd::sales
