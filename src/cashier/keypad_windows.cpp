/*
 * Puts the keypad windows and the change display in the window table by name, and gives the
 * cashier typed calls that open them by the same names. On the table's side a function builds the
 * window, runs it and packs its answer into a QVariant; on the caller's side the open call unpacks
 * that QVariant into an answer struct. The two sides meet only in the window names, the map keys
 * and the NOSHOW text, so a change to one of these has to be made on both sides.
 * registerKeypadWindows must run before the open calls can reach these windows.
 */
#include "cashier/keypad_windows.h"

#include <optional>

#include "cashier/change_display.h"
#include "cashier/discount_pad.h"
#include "cashier/keypad_kit.h"
#include "platform/text/qtext.h"
#include "ui/forms/window_table.h"

namespace hd::cashier {

// ---------------------------------------------------------------- the window table

namespace {

// The number travels as text, so the Decimal does not pass through a double, and a confirmed zero
// stays distinct from a cancel.
QVariant numberAnswer(const NumberAnswer& a) {
    return a.confirmed ? QVariant(q(a.number.toString())) : QVariant("NOSHOW");
}

// An invalid QVariant gives nullopt, meaning that no window answered; NOSHOW in upper or lower
// case, or blank text, gives an unconfirmed answer. Other text counts as confirmed, with whatever
// numberAtStart reads from it.
std::optional<NumberAnswer> numberFrom(const QVariant& v) {
    if (!v.isValid()) return std::nullopt;
    const QString t = v.toString().trimmed();
    if (t.compare("NOSHOW", Qt::CaseInsensitive) == 0 || t.isEmpty()) return NumberAnswer{};
    return NumberAnswer{true, numberAtStart(t.toStdString())};
}

const char* numberPadName(NumberPadKind k) {
    switch (k) {
        case NumberPadKind::Priceadd:
            return "priceadd";
        case NumberPadKind::Priceadd2:
            return "priceadd2";
        case NumberPadKind::Priceadd3:
            return "priceadd3";
        case NumberPadKind::Qtyadd:
            return "qtyadd";
    }
    return "priceadd";
}

void registerNumberPad(NumberPadKind kind) {
    ui::registerWindow(
        numberPadName(kind), kind == NumberPadKind::Qtyadd ? "數量輸入視窗" : "輸入價格視窗",
        [kind](QWidget* parent, const QVariantList& args) {
            // priceadd: two unused numbers; priceadd2: the price (unused); priceadd3:
            // top, left; qtyadd: top, left, quantity. The keypad seam adds the start.
            const bool placed = kind == NumberPadKind::Priceadd3 || kind == NumberPadKind::Qtyadd;
            // With the arguments 100, 200, 3 a qtyadd pad starts at 3; with fewer than three it
            // starts at a default Decimal.
            const Decimal start = kind == NumberPadKind::Qtyadd && args.size() >= 3
                                      ? numberAtStart(args.value(2).toString().toStdString())
                                      : Decimal();
            // A missing position becomes -1, but an argument that is present and not a number
            // becomes 0 through toInt.
            NumberPad w(kind, start, parent, callerSessionOf(parent), placed ? args.value(0, -1).toInt() : -1,
                        placed ? args.value(1, -1).toInt() : -1);
            w.run();
            return numberAnswer(w.answer());
        });
}

}  // namespace

void registerKeypadWindows() {
    for (NumberPadKind k :
         {NumberPadKind::Priceadd, NumberPadKind::Priceadd2, NumberPadKind::Priceadd3, NumberPadKind::Qtyadd})
        registerNumberPad(k);
    ui::registerWindow("disadd", "折扣輸入視窗", [](QWidget* parent, const QVariantList&) {
        DiscountPad w(parent, callerSessionOf(parent));
        w.run();
        return QVariant(
            QVariantMap{{"nPtype", w.answer().nPtype}, {"nPrice", q(w.answer().nPrice.toString())}});
    });
    // k is captured by value because the functions are called after the loop has ended.
    for (IdPadKind k : {IdPadKind::CardNumber, IdPadKind::BusinessNumber})
        ui::registerWindow(k == IdPadKind::CardNumber ? "idnoadd" : "idnoadd3",
                           k == IdPadKind::CardNumber ? "信用卡號輸入視窗" : "統一編號輸入視窗",
                           [k](QWidget* parent, const QVariantList&) {
                               IdPad w(k, parent, callerSessionOf(parent));
                               w.run();
                               return QVariant(QVariantMap{{"cIdno", q(w.answer().cIdno)},
                                                           {"nCardtype", w.answer().nCardtype},
                                                           {"confirmed", w.answer().confirmed}});
                           });
    ui::registerWindow("outpremark", "備註輸入視窗", [](QWidget* parent, const QVariantList& args) {
        RemarkPad w(args.value(0).toString().toStdString(), parent, callerSessionOf(parent));
        w.run();
        return QVariant(QVariantMap{{"lRmark", w.answer().lRmark}, {"lcRemark", q(w.answer().lcRemark)}});
    });
    ui::registerWindow("dispret", "找零金額顯示", [](QWidget* parent, const QVariantList& args) {
        ChangeDisplay w(args.value(0).toString().toStdString(), parent, callerSessionOf(parent),
                        changeDisplayMs());
        w.run();
        return QVariant();
    });
}

NumberAnswer openAmountKeypad(QWidget* parent, NumberPadKind kind, const QVariantList& args) {
    return numberFrom(ui::openWindow(numberPadName(kind), parent, args)).value_or(NumberAnswer{});
}

// An answer that is not a map turns into an empty one through toMap and gives the default
// DiscountAnswer.
DiscountAnswer openDiscountKeypad(QWidget* parent) {
    const QVariantMap m = ui::openWindow("disadd", parent).toMap();
    if (m.isEmpty()) return {};
    return {m.value("nPtype").toInt(), numberAtStart(m.value("nPrice").toString().toStdString())};
}

IdAnswer openIdKeypad(QWidget* parent, IdPadKind kind, const QVariantList& args) {
    const QVariantMap m =
        ui::openWindow(kind == IdPadKind::CardNumber ? "idnoadd" : "idnoadd3", parent, args).toMap();
    if (m.isEmpty()) return {};
    IdAnswer a;
    a.cIdno = m.value("cIdno").toString().toStdString();
    a.nCardtype = m.value("nCardtype").toInt();
    // A window that answers without the confirmed key counts as confirmed when its number is not
    // empty, so a map with only cIdno 123 gives true.
    a.confirmed = m.value("confirmed", !a.cIdno.empty()).toBool();
    return a;
}

// Without an answer the caller's own remark comes back with lRmark false, so the text it had is
// not lost.
RemarkAnswer openRemarkKeypad(QWidget* parent, const std::string& lcRemark) {
    const QVariantMap m = ui::openWindow("outpremark", parent, {q(lcRemark)}).toMap();
    if (m.isEmpty()) return {false, lcRemark};
    return {m.value("lRmark").toBool(), m.value("lcRemark").toString().toStdString()};
}

void openChangeDisplay(QWidget* parent, const std::string& tradeno) {
    ui::openWindow("dispret", parent, {q(tradeno)});
}

}  // namespace hd::cashier
