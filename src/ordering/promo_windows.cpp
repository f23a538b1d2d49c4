/*
 * Supplies the two promotion pickers and carries offers to them and answers back through the
 * window table. WindowPickers packs an offer or a list of companions into variant maps and opens
 * the window by name; the functions registered in registerPromotionWindows unpack them, run the
 * picker and pack its answer. Caller and picker share nothing but those maps, so the key names
 * must agree on both sides. Inside a picker, the quantity and tick keys change the stored answer
 * first and then redraw the row from it.
 */
#include "ordering/promo_windows.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "cashier/keypad_kit.h"
#include "documents/sale_document.h"
#include "ordering/window_parts.h"
#include "platform/text/qtext.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/window_table.h"

namespace hd::ordering {

namespace {

QString money(const Decimal& d, int decimals) {
    return q(d.toString(decimals));
}
QPushButton* key(QWidget* parent, const QString& name, const QString& text, int width = 120) {
    return touchKey(parent, name, text, width);
}

}  // namespace

// ---------------------------------------------------------------- the add-on picker

AddOnPicker::AddOnPicker(const AddOnOffer& o, int priceDecimals, QWidget* parent)
    : StdForms("getitemg", parent) {
    QGridLayout* lay = cashier::keypadFrame(*this, "促銷加購", false);
    lay->addWidget(cashier::keypadTitle(Form1(), "促銷加購"), 0, 0, 1, 4);
    // A fixed promotion price wins; without one, promdis is the percentage of the list price still
    // to be paid: 200 at 85 gives 170. This only feeds the label, since the answer carries a
    // quantity and no price.
    const Decimal each = o.promprice > Decimal(0)
                             ? o.promprice
                             : (o.listprice * o.promdis / Decimal(100)).round(priceDecimals);
    auto* what = ui::touchLabel(Form1(), "offer",
                                QString("點 %1 滿 %2 份,加購\n%3  原價 %4  促銷價 %5")
                                    .arg(q(o.mgoodname2), q(o.selqty.toString(0)), q(o.goodname),
                                         money(o.listprice, priceDecimals), money(each, priceDecimals)));
    what->setWordWrap(true);
    lay->addWidget(what, 1, 0, 1, 4);
    most_ = o.selqty2;
    // Starts at the full quantity offered, or at 1 when selqty2 is 0 and step has no upper limit.
    answer_.qty = o.selqty2 > Decimal(0) ? o.selqty2 : Decimal(1);
    QPushButton* minus = key(Form1(), "minus", "-1");
    qty_ = ui::touchLabel(Form1(), "qty", "", 28);
    qty_->setAlignment(Qt::AlignCenter);
    QPushButton* plus = key(Form1(), "plus", "+1");
    connect(minus, &QPushButton::clicked, this, [this] { step(-1); });
    connect(plus, &QPushButton::clicked, this, [this] { step(1); });
    lay->addWidget(minus, 2, 0);
    lay->addWidget(qty_, 2, 1, 1, 2);
    lay->addWidget(plus, 2, 3);
    const FootKeys foot = footKeys(
        Form1(), [this] { cancelClick(); }, [this] { okClick(); }, "✖ 不加購", "✔ 加購");
    lay->addWidget(foot.cancel, 3, 0, 1, 2);
    lay->addWidget(foot.ok, 3, 2, 1, 2);
    show();
}

// In this class show() means this redraw of the quantity label; the window itself is opened
// through run().
void AddOnPicker::show() {
    qty_->setText(q(answer_.qty.toString(0)));
}
void AddOnPicker::step(int by) {
    // From 1 up to the quantity the promotion offers.
    const Decimal next = answer_.qty + Decimal(by);
    // A step out of range is ignored. With 3 offered, +1 at 3 and -1 at 1 change nothing; with
    // most_ at 0 only the lower bound holds.
    if (next >= Decimal(1) && (most_ <= Decimal(0) || next <= most_)) answer_.qty = next;
    show();
}
void AddOnPicker::okClick() {
    answer_.ok = 1;
    done(1);
}
// answer_.qty keeps whatever was stepped to, so a caller has to look at ok before using the
// quantity.
void AddOnPicker::cancelClick() {
    answer_.ok = 0;
    done(0);
}

// ---------------------------------------------------------------- the combination picker

CompanionPicker::CompanionPicker(std::vector<Companion> rows, int priceDecimals, QWidget* parent)
    : StdForms("getrnmenui2", parent), rows_(std::move(rows)) {
    // Taken before any key can change selqty, which is the offer on entry and the chosen count
    // later; step needs the original as its upper bound.
    for (const Companion& c : rows_) offered_.push_back(c.selqty);
    QGridLayout* lay = cashier::keypadFrame(*this, "組合促銷", false);
    lay->addWidget(cashier::keypadTitle(Form1(), "組合促銷"), 0, 0, 1, 6);
    int r = 1;
    // r stays one ahead of i because row 0 holds the title, and after the loop it is the free row
    // for the foot keys: three companions fill rows 1 to 3 and the keys go in row 4.
    for (size_t i = 0; i < rows_.size(); ++i, ++r) {
        const Companion& c = rows_[i];
        auto* check = new QCheckBox(Form1());
        check->setObjectName(QString("chkmark%1").arg(i + 1));
        check->setMinimumSize(40, 40);
        check->setStyleSheet("QCheckBox::indicator{width:32px;height:32px;}");  // a finger hits it
        ui::setPixelFont(check, 22);
        // setChecked does not emit clicked, so the redraw in show() cannot call toggle again.
        connect(check, &QCheckBox::clicked, this, [this, i] { toggle(i); });
        auto* name = ui::touchLabel(Form1(), QString("name%1").arg(i + 1), q(c.goodname2), 22);
        auto* price = ui::touchLabel(
            Form1(), QString("price%1").arg(i + 1),
            QString("%1 → %2").arg(money(c.saleprice, priceDecimals), money(c.promprice, priceDecimals)), 20);
        QPushButton* minus = key(Form1(), QString("minus%1").arg(i + 1), "-1", 70);
        auto* qty = ui::touchLabel(Form1(), QString("selqty%1").arg(i + 1), "", 24);
        qty->setAlignment(Qt::AlignCenter);
        qty->setMinimumWidth(60);
        QPushButton* plus = key(Form1(), QString("plus%1").arg(i + 1), "+1", 70);
        connect(minus, &QPushButton::clicked, this, [this, i] { step(i, -1); });
        connect(plus, &QPushButton::clicked, this, [this, i] { step(i, 1); });
        lay->addWidget(check, r, 0);
        lay->addWidget(name, r, 1);
        lay->addWidget(price, r, 2);
        lay->addWidget(minus, r, 3);
        lay->addWidget(qty, r, 4);
        lay->addWidget(plus, r, 5);
        checks_.push_back(check);
        qtys_.push_back(qty);
        // Comes after both push_backs, because show reads entry i of checks_ and qtys_.
        show(i);
    }
    const FootKeys foot = footKeys(
        Form1(), [this] { cancelClick(); }, [this] { okClick(); });
    lay->addWidget(foot.cancel, r, 0, 1, 3);
    lay->addWidget(foot.ok, r, 3, 1, 3);
}

void CompanionPicker::show(size_t i) {
    checks_[i]->setChecked(rows_[i].chkmark);
    qtys_[i]->setText(q(rows_[i].selqty.toString(0)));
}
// Flips the stored mark and sets the box from it. A touch has already flipped the box, so the two
// agree; when toggle is called from code, the box follows.
void CompanionPicker::toggle(size_t i) {
    rows_.at(i).chkmark = !rows_[i].chkmark;
    show(i);
}
void CompanionPicker::step(size_t i, int by) {
    // From 1 up to the quantity the row offers.
    const Decimal next = rows_.at(i).selqty + Decimal(by);
    if (next >= Decimal(1) && next <= offered_.at(i)) rows_[i].selqty = next;
    show(i);
}
void CompanionPicker::okClick() {
    done(1);
}
// The rows are the only answer this window gives, with no separate flag for confirmation, so
// clearing the ticks is what tells the caller that nothing was taken. Quantities stay as they were
// stepped.
void CompanionPicker::cancelClick() {
    for (Companion& c : rows_) c.chkmark = false;
    done(0);
}

// ---------------------------------------------------------------- by name

QVariantMap offerVariables(const AddOnOffer& o) {
    // offerOf reads these same keys back, so a key changed here must change there too; a text
    // whose key is not found arrives empty.
    return {{"lcMgoodname2", q(o.mgoodname2)},
            {"lcRet_goodno", q(o.goodno)},
            {"lcRet_goodname", q(o.goodname)},
            {"lnRet_listprice", decimalVariant(o.listprice)},
            {"lnRet_gcost", decimalVariant(o.cost)},
            {"lnRet_kpkno", static_cast<qlonglong>(o.kpkno)},
            {"lnPromprice", decimalVariant(o.promprice)},
            {"lnPromdis", decimalVariant(o.promdis)},
            {"lnSelqty", decimalVariant(o.selqty)},
            {"lnSelqty2", decimalVariant(o.selqty2)},
            {"lnTot_tsqty", decimalVariant(o.counted)}};
}
AddOnOffer offerOf(const QVariantMap& m) {
    AddOnOffer o;
    o.mgoodname2 = m.value("lcMgoodname2").toString().toStdString();
    o.goodno = m.value("lcRet_goodno").toString().toStdString();
    o.goodname = m.value("lcRet_goodname").toString().toStdString();
    o.listprice = decimalOf(m.value("lnRet_listprice"));
    o.cost = decimalOf(m.value("lnRet_gcost"));
    o.kpkno = m.value("lnRet_kpkno").toLongLong();
    o.promprice = decimalOf(m.value("lnPromprice"));
    o.promdis = decimalOf(m.value("lnPromdis"));
    o.selqty = decimalOf(m.value("lnSelqty"));
    o.selqty2 = decimalOf(m.value("lnSelqty2"));
    o.counted = decimalOf(m.value("lnTot_tsqty"));
    return o;
}
// Serves both directions: the rows handed to the window and the rows it answers with. companionsOf
// is its counterpart and takes only a chkmark of 1 as ticked.
QVariantList companionRows(const std::vector<Companion>& rows) {
    QVariantList out;
    for (const Companion& c : rows)
        out.push_back(QVariantMap{{"rnmno2", q(c.rnmno2)},
                                  {"gpkno2", static_cast<qlonglong>(c.gpkno2)},
                                  {"goodno", q(c.goodno)},
                                  {"goodname2", q(c.goodname2)},
                                  {"mkdname", q(c.mkdname)},
                                  {"saleprice", decimalVariant(c.saleprice)},
                                  {"promprice", decimalVariant(c.promprice)},
                                  {"selqty", decimalVariant(c.selqty)},
                                  {"chkmark", c.chkmark ? 1 : 0}});
    return out;
}
std::vector<Companion> companionsOf(const QVariantList& rows) {
    std::vector<Companion> out;
    for (const QVariant& v : rows) {
        const QVariantMap m = v.toMap();
        Companion c;
        c.rnmno2 = m.value("rnmno2").toString().toStdString();
        c.gpkno2 = m.value("gpkno2").toLongLong();
        c.goodno = m.value("goodno").toString().toStdString();
        c.goodname2 = m.value("goodname2").toString().toStdString();
        c.mkdname = m.value("mkdname").toString().toStdString();
        c.saleprice = decimalOf(m.value("saleprice"));
        c.promprice = decimalOf(m.value("promprice"));
        c.selqty = decimalOf(m.value("selqty"));
        c.chkmark = m.value("chkmark").toInt() == 1;
        out.push_back(c);
    }
    return out;
}

AddOnAnswer WindowPickers::addOn(const AddOnOffer& offer) {
    const QVariantMap back =
        ui::openWindow("getitemg", parent_, QVariantList{QVariant(offerVariables(offer))}, "促銷加購")
            .toMap();
    AddOnAnswer a;
    // A window that gives no answer yields an empty map: qty keeps the default of AddOnAnswer and
    // ok is 0, the same as a refusal.
    if (back.contains("lnRet_gqty")) a.qty = decimalOf(back.value("lnRet_gqty"));
    a.ok = back.value("lnRet_ok", 0).toInt();
    return a;
}

void WindowPickers::companions(std::vector<Companion>& rows) {
    const QVariantList back =
        ui::openWindow("getrnmenui2", parent_, QVariantList{QVariant(companionRows(rows))}, "組合促銷")
            .toList();
    // Only the answers of the rows handed out are taken: chkmark and selqty, row by row.
    const std::vector<Companion> answered = companionsOf(back);
    // Rows are matched by position, so a window must answer them in the order received. If three
    // go out and two come back, the third is unticked and keeps its quantity; a quantity of 0 or
    // less is not taken over either.
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].chkmark = i < answered.size() && answered[i].chkmark;
        if (i < answered.size() && answered[i].selqty > Decimal(0)) rows[i].selqty = answered[i].selqty;
    }
}

// Each function builds its picker on the stack and reads the answer after run() returns, while the
// picker still exists. The price decimals are asked for at each opening, not once at registration.
void registerPromotionWindows() {
    ui::registerWindow("getitemg", "促銷加購", [](QWidget* parent, const QVariantList& args) {
        AddOnPicker w(offerOf(args.value(0).toMap()), cashier::Decimals::inForce().price, parent);
        w.run();
        return QVariant(
            QVariantMap{{"lnRet_gqty", decimalVariant(w.answer().qty)}, {"lnRet_ok", w.answer().ok}});
    });
    ui::registerWindow("getrnmenui2", "組合促銷", [](QWidget* parent, const QVariantList& args) {
        CompanionPicker w(companionsOf(args.value(0).toList()), cashier::Decimals::inForce().price, parent);
        w.run();
        return QVariant(companionRows(w.rows()));
    });
}

}  // namespace hd::ordering
