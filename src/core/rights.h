#pragma once
// The 33 front-desk rights: one table of names and positions. Callers name a right by the enum,
// so a misspelt right fails to build; the text form (for site scripts) refuses names it does not
// know.
#include <array>
#include <string>
#include <string_view>

#include "core/outcome.h"

namespace hd::core {

enum class FunRight {
    Checkout = 1, CheckIn, CheckOut, VisitsInside, AdjustQuantity, AdjustPrice, LookupSales, TicketNumbers,
    Returns, PunchClock, ShiftChange, Goods, DailySales, DailyGoods, RentalCounter, BuyerTaxNumber, Discount,
    OpenDrawer, SendSlips, InvoiceChange, CancelLine, CancelSale, PointsAdjust, Prepayment, Members, Staff,
    MemberPrint, Catalogue, SalesDetail, InvoiceVoid, Accounts, GeneralSettings, AdvancedSettings
};
constexpr int kFunRights = 33;

struct FunRightDef {
    const char* name;     // as asked for: "結帳"
    const char* caption;  // as the rights window shows it: "[01]結　　帳"
    // The function belongs to a module with a switch of its own (tickets, attendance, rental,
    // invoices, points, prepayments): the refusal matters only once that module is on. The
    // rights window marks it with a star.
    bool module = false;
};
// Position n (1..33) is entry n-1.
const std::array<FunRightDef, kFunRights>& funRights();

// '1' refused, '0' allowed, from the signed-in user's rights string.
char getfunchk(FunRight r);
// By name: an unknown name (or one past the rights string) is refused with '1'.
char getfunchk(std::string_view name);
// Nothing when the signed-in user has the right; when it is refused, "目前帳號無使用此功能的權限,
// 請洽系統管理員" for the window to show (ui::checkRight asks and shows it).
Outcome rightRefusal(FunRight r);

}  // namespace hd::core
