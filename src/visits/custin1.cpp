// Check-in by goods custin1 and its quantity keypad qtyadd2.
#include <QGridLayout>
#include <QLineEdit>

#include "documents/sale_document.h"
#include "inventory/search_dialogs.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/keyfields.h"
#include "ui/dialogs/keypads.h"
#include "ui/forms/window_table.h"
#include "visits/checkin_form.h"
#include "visits/checkin_parts.h"

namespace hd::visits {

// Builds the form around one rule: quantity zero means nothing entered yet. Leaving the goods box
// or returning from the search turns a zero into 1, the keypad replaces it with any other number,
// and confirm passes goods number and quantity to prepareGoodsCheckin.
Custin1::Custin1(db::DataSession& cashier, Clock clock, QWidget* parent)
    : CheckinForm("custin1", cashier, std::move(clock), parent) {
    // Must be set before the first setQty below, which formats the box with it.
    qtyDecimals_ = cashier::Decimals::inForce().qty;
    goodno = checkin::keyField(Form1(), "goodno", "商品代號", inventory::goodsKey(), 20);
    goodno->text1->afterLeave = [this] { goodsLeft(); };
    track(goodno->text1, "商品代號");
    goodname = readOnlyBox("goodname");
    quantity = readOnlyBox("quantity");
    quantity->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setQty(Decimal());
    QGridLayout* g = fields();
    g->addWidget(goodno, 1, 0, 1, 4);
    g->addWidget(checkin::caption(Form1(), "商品名稱"), 2, 0);
    g->addWidget(goodname, 2, 1, 1, 3);
    g->addWidget(checkin::caption(Form1(), "數　　量"), 3, 0);
    g->addWidget(quantity, 3, 1);
    addButton("seekbtn", "查詢", [this] { seekClick(); });
    addButton("qtybtn", "數量", [this] { keypadClick(); });
    addButton("clearbtn", "清除", [this] { clearClick(); });
    goodno->text1->setFocus();
}

// qty_ is the value that gets saved; the box only displays it. Change both through here, so that
// they cannot drift apart.
void Custin1::setQty(const Decimal& q) {
    qty_ = q;
    quantity->setText(QString::fromStdString(q.toString(qtyDecimals_)));
}

// A blank or unknown number just empties the name, without a message. Only a zero quantity becomes
// 1: a 3 from the keypad survives a change of goods.
void Custin1::goodsLeft() {
    const std::string no(cp950::trim(goodno->text().toStdString()));
    const auto g = no.empty() ? std::nullopt : goodsFacts(session().db(), no);
    goodname->setText(g ? QString::fromStdString(g->goodname) : QString());
    if (qty_.isZero()) setQty(Decimal(1));
}

void Custin1::seekClick() {
    const QString answer =
        ui::openPickWindow("seekgoodt", {}, ui::PickCall{this, goodno->text1, QString(), 0, 0, {}});
    // A blank answer clears the name but leaves the number in the box.
    if (checkin::blank(answer)) {
        goodname->clear();
    } else {
        goodno->text1->typeText(checkin::bare(answer));
        const auto g = goodsFacts(session().db(), checkin::bare(answer).toStdString());
        goodname->setText(g ? QString::fromStdString(g->goodname) : QString());
    }
    goodno->text1->setFocus();
    if (qty_.isZero()) setQty(Decimal(1));
}

void Custin1::keypadClick() {
    const QVariant answer =
        ui::openWindow("qtyadd2", this, {110, 515, QString::fromStdString(qty_.toString())}, "數量輸入視窗");
    const auto q = Decimal::parse(answer.toString().trimmed().toStdString());
    // Zero is qtyadd2's answer for no entry, so a quantity of 3 stays 3 when the keypad returns
    // "0" or text that does not parse.
    if (q && !q->isZero()) setQty(*q);
}

void Custin1::clearClick() {
    goodno->text1->typeText(QString());
    goodname->clear();
    // Back to zero, so the next goods number starts from 1 again.
    setQty(Decimal());
    goodno->text1->setFocus();
}

void Custin1::confirm() {
    // A touch on 確定 leaves the goods box where a click would have: its test and its defaults.
    if (!goodno->check()) return;
    // With the focus still in the box its afterLeave has not run, and an untouched quantity would
    // be saved as 0 instead of 1.
    if (goodno->text1->hasFocus()) goodsLeft();
    saveAndClose(
        prepareGoodsCheckin(session().db(), start(), now(), sale(), goodno->text().toStdString(), qty_),
        Display::None, false);
}

// ---------------------------------------------------------------- qtyadd2

Decimal qtyadd2(QWidget* parent, int top, int left, const Decimal& quantity) {
    const auto q = ui::openKeypad(
        parent, {"qtyadd", "數量輸入視窗", {top, left}, quantity, cashier::Decimals::inForce().qty});
    // No answer, zero and negative numbers all come back as zero, so callers have a single case to
    // test for.
    if (!q || *q <= Decimal()) return Decimal();
    return *q;
}

}  // namespace hd::visits
