#pragma once
// The cashier's keypads and the change display by name: their entries in the window table and the
// cashier's calls that open them. The windows are number_pad.h, discount_pad.h, id_pad.h,
// remark_pad.h and change_display.h, on the frame of keypad_kit.h. They open in their caller's data
// session and read or write no table, but the change display, which reads the saved sale.
#include <QVariant>
#include <string>

#include "cashier/id_pad.h"
#include "cashier/keypad_rules.h"
#include "cashier/number_pad.h"
#include "cashier/remark_pad.h"

class QWidget;

namespace hd::cashier {

// The window table's entries: priceadd, priceadd2, priceadd3 and qtyadd answer the number confirmed
// as text, "NOSHOW" after 取消 (the keypad seam tells a cancel from a typed number by it); disadd a
// map {nPtype, nPrice}; idnoadd and idnoadd3 {cIdno, nCardtype}; outpremark {lRmark, lcRemark} (its
// first argument the caller's lcRemark); dispret nothing (its argument the sale number).
void registerKeypadWindows();

// The cashier's own calls, by name through the window table, so a window put in the table under
// the name (a site's own, a test's) answers instead. An answer the table cannot give (nothing
// registered under the name) counts as a cancel.
NumberAnswer openAmountKeypad(QWidget* parent, NumberPadKind kind, const QVariantList& args = {});
DiscountAnswer openDiscountKeypad(QWidget* parent);
IdAnswer openIdKeypad(QWidget* parent, IdPadKind kind, const QVariantList& args = {});
RemarkAnswer openRemarkKeypad(QWidget* parent, const std::string& lcRemark);
void openChangeDisplay(QWidget* parent, const std::string& tradeno);

}  // namespace hd::cashier
