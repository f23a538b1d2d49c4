/*
 * Shows a touch window in which a track and a number range are typed or fetched, and leaves the
 * three texts in answer. The key buttons lead to press and backspace, which write into the box
 * named by pobjname and do nothing until there is one. fetchClick fills the boxes through a
 * function that other code installs with setRangeFetcher, so this window knows nothing of how the
 * provider is reached. The texts are not checked here, neither for length nor for order.
 */
#include "invoices/recpadd.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "invoices/window_kit.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/text_mask.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/main_frame.h"

namespace hd::invoices {

namespace {

// One fetcher for the whole program, created empty at first use, so it can be set whatever the
// order in which other statics are built.
RangeFetcher& fetcher() {
    static RangeFetcher f;
    return f;
}

bool providerRoute() {
    const int route = settings::choice(settings::named::einvoiceRoute);
    return settings::einvoiceWizard() && (route == 1 || route == 2);
}

}  // namespace

// Replaces the fetcher for windows already open as well, since fetchClick looks it up at each
// click. An empty function takes it away again.
void setRangeFetcher(RangeFetcher f) {
    fetcher() = std::move(f);
}

const RangeFetcher& rangeFetcher() {
    return fetcher();
}

Recpadd::Recpadd(QWidget* parent) : StdForms("recpadd", parent) {
    frontDeskWindow(*this, "發票購買設定", true);
    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(20, 14, 20, 14);
    lay->setSpacing(10);
    lay->addWidget(windowHeading(Form1(), "發票購買設定"), 0, Qt::AlignHCenter);
    auto* boxes = new QHBoxLayout;
    recphead = touchBox(Form1(), "recphead", 2);
    recphead->setFixedWidth(90);
    bno = touchBox(Form1(), "bno", 8);
    eno = touchBox(Form1(), "eno", 8);
    for (ui::STextBox* b : {bno, eno}) {
        ui::setTextMask(b, "99999999");
        b->setFixedWidth(170);
    }
    boxes->addWidget(fieldCaption(Form1(), "字軌"));
    boxes->addWidget(recphead);
    boxes->addSpacing(16);
    boxes->addWidget(fieldCaption(Form1(), "發票"));
    boxes->addWidget(bno);
    boxes->addWidget(fieldCaption(Form1(), "~"));
    boxes->addWidget(eno);
    boxes->addStretch(1);
    lay->addLayout(boxes);
    // Which box the keys write into: the last to have had the focus.
    for (auto [b, label] : {std::pair{recphead, "字軌"}, {bno, "發票"}, {eno, "發票"}})
        ui::trackKeyboardInput(*this, b, label);

    auto* keys = new QGridLayout;
    keys->setSpacing(6);
    const QString rows[] = {"1234567890", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM().", ""};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            // The character also forms the button's name, such as "key7" or "keyA", by which key()
            // finds it.
            const QString ch = rows[r].mid(c, 1);
            QPushButton* k = ui::touchButton(Form1(), "key" + ch, ch, 64, 56);
            // ch is captured by value because the loop's string is gone by the time the key is
            // clicked.
            connect(k, &QPushButton::clicked, this, [this, ch] { press(ch); });
            keys->addWidget(k, r, c);
        }
    }
    QPushButton* bs = ui::touchButton(Form1(), "keybs", ui::kEraseKeyCaption, 136, 56);
    QPushButton* caps = ui::touchButton(Form1(), "keycaps", "CAPS", 136, 56);
    // The longest row fills columns 0 to 9, so column 10 is free for the two wide keys.
    keys->addWidget(bs, 0, 10);
    keys->addWidget(caps, 1, 10);
    lay->addLayout(keys);
    connect(bs, &QPushButton::clicked, this, &Recpadd::backspace);
    // Affects only letters pressed afterwards; neither the key captions nor the text already typed
    // change.
    connect(caps, &QPushButton::clicked, this, [this] { pcapmark = !pcapmark; });

    auto* row = new QHBoxLayout;
    QPushButton* fetch = ui::touchButton(Form1(), "fetchbtn", "取號", 130, 60);
    QPushButton* ok = ui::touchButton(Form1(), "okbtn", "確定", 130, 60);
    QPushButton* cancel = ui::touchButton(Form1(), "cancelbtn", "取消", 130, 60);
    // Decided once, when the window is built. The button exists even while hidden, so
    // key("fetchbtn") still finds it.
    fetch->setVisible(providerRoute());
    row->addWidget(fetch);
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    lay->addLayout(row);
    connect(fetch, &QPushButton::clicked, this, &Recpadd::fetchClick);
    connect(ok, &QPushButton::clicked, this, [this] {
        // Filled before done() ends the dialog, so the caller finds the texts there once it
        // returns.
        answer = {recphead->text().toStdString(), bno->text().toStdString(), eno->text().toStdString()};
        done(QDialog::Accepted);
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        answer = {};
        done(QDialog::Rejected);
    });
    resize(780, 420);
}

// Gives null for a name that no button has.
QPushButton* Recpadd::key(const QString& name) const {
    return Form1()->findChild<QPushButton*>(name);
}

void Recpadd::press(const QString& text) {
    auto* box = pobjname.trimmed().isEmpty() ? nullptr : qobject_cast<ui::STextBox*>(widgetAt(pobjname));
    if (!box) return;  // no box has had the focus yet
    // text must not be empty, as its first character is read. With capitals off, "A" is written as
    // "a"; digits and signs pass unchanged.
    const QString ch = text.at(0).isLetter() ? (pcapmark ? text.toUpper() : text.toLower()) : text;
    // Blanks are trimmed before the character is added, so "12  " and "3" give "123". The
    // character goes to the end wherever the cursor stood.
    const QString now = QString::fromStdString(std::string(cp950::trim(box->text().toStdString())));
    box->setText(now + ch);
    box->setFocus();
    box->setCursorPosition(box->text().size());
}

void Recpadd::backspace() {
    auto* box = pobjname.trimmed().isEmpty() ? nullptr : qobject_cast<ui::STextBox*>(widgetAt(pobjname));
    if (!box) return;
    // Trimmed first, so that the key removes the last visible character and not a blank: "AB "
    // becomes "A". On an empty box chop does nothing.
    QString now = QString::fromStdString(std::string(cp950::trim(box->text().toStdString())));
    now.chop(1);
    box->setText(now);
    box->setFocus();
    box->setCursorPosition(box->text().size());
}

void Recpadd::fetchClick() {
    const char route = settings::optionChar(settings::named::einvoiceRoute);
    if (!fetcher()) {
        ui::notBuiltDialog(this, "取號", {"電子發票加值中心取號"});
        return;
    }
    const std::optional<TrackEntry> got = fetcher()(route, invoicePeriodOf(core::globals()._xtoday));
    // Returns before any box is written, so a failed fetch keeps what was typed.
    if (!got) {
        core::msgbox("S 讀取號碼有誤請檢查網路是否正常或是號碼已取完!");
        return;
    }
    // Only the texts of route '2' are trimmed; those of the other route are shown as they came,
    // blanks included.
    const bool trim = route == '2';
    auto put = [trim](ui::STextBox* b, const std::string& v) {
        b->setText(QString::fromStdString(trim ? std::string(cp950::trim(v)) : v));
    };
    put(recphead, got->cRecphead);
    put(bno, got->cBno);
    put(eno, got->cEno);
}

}  // namespace hd::invoices
