#pragma once
// The goods order button: a press adds its goods to the host's open sale (through the cashier's
// SaleDesk) as one goods line of a new press batch, with the size, flavour and set-meal choices
// and the set-meal component lines, then recounts the sale and shows it on the pole display and the
// customer display as the cashier does.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cashier/sale_desk.h"
#include "core/outcome.h"
#include "ordering/host.h"
#include "ordering/order_pole.h"
#include "ordering/promotions.h"
#include "ui/forms/show_outcome.h"

namespace hd::ordering {

// What the filler wrote on the button.
struct GoodsButton {
    std::string pgoodno, pgoodname, prnmenuno;
    long long prnkno = 0, prngno = 0;
    Decimal pprice;
};

// The answers of the size-and-flavour window and of the set-meal window.
struct Choices {
    std::string smemo, smemon;
    Decimal sizeprice;
    std::string omemo, omemon;
    Decimal oaddprice;
    std::string pmemo, pmemon;
    Decimal paddprice;
};

// The choice windows a press opens; nullopt: not confirmed.
class ChoiceWindows {
public:
    virtual ~ChoiceWindows() = default;
    // Sizes and flavours of the goods; `onCategory`: the flavour groups are defined on its category.
    virtual std::optional<Choices> sizesAndFlavours(const GoodsButton& b, bool onCategory) = 0;
    // Set-meal items: the choices with pmemo, pmemon and paddprice filled.
    virtual std::optional<Choices> setMeal(const GoodsButton& b) = 0;
};

inline const core::Outcome kStopped = core::Outcome::info("此商品已停售");
inline const core::Outcome kMenuUnreadable = core::Outcome::info("通道無法建立,請重新進入系統");
inline const core::Outcome kTimedSaleOnly = core::Outcome::info("此商品為限時銷售");
inline const core::Outcome kTimedPromotionOnly = core::Outcome::info("此商品為限時促銷");

// What else a press reaches on its host besides the choice windows.
struct PressHost {
    ChoiceWindows* windows = nullptr;
    PromotionPickers* pickers = nullptr;  // none: no add-on or companion is offered
    // The host's quantity key, pressed over the goods line when its menu row asks the quantity.
    std::function<void()> quantityKey;
    bool mobile = false;  // a mobile ordering device: the quantity key is not pressed
    // The host's own pole display (its pdispport above 0): the press shows itself there in the
    // button's formats (order_pole.h); otherwise on the station's pole display as the cashier does.
    PolePorts pole{nullptr, nullptr, 0};
    // What the press says on its way (a refusal, the keys run out, the data not read), in the
    // host's message box; by default the box of ui::showOutcome.
    core::Tell tell = &ui::showOutcome;
};

// The press. False when nothing was added (no name, goods no longer sold, the choice cancelled, a
// set meal without groups, no line key left, or the data could not be read). A goods refused by
// its timed sale or timed promotion is said and ends true, its line gone.
// `rn` is the restaurant data; goods, members and holidays come from the sale's own data.
bool goodsPress(cashier::SaleDesk& desk, db::Database& rn, const GoodsButton& b, const PressHost& host,
                const std::string& member);
inline bool goodsPress(cashier::SaleDesk& desk, db::Database& rn, const GoodsButton& b,
                       ChoiceWindows* windows, const std::string& member) {
    PressHost host;
    host.windows = windows;
    return goodsPress(desk, rn, b, host, member);
}

// An ordered item's line: its name and goods, the quantity, the sale and list prices, the cost, the
// batch and the menu item it came from (`tsmno`, `tsgno`).
void writeItemLine(db::Cursor& lines, const std::string& name, const std::string& goodno, const Decimal& qty,
                   const Decimal& sale, const Decimal& base, const Decimal& cost, long long batch,
                   const std::string& menu, long long item);

// The member's discount rate `discrate` of CTM in percent; 0 for no member or none set.
Decimal memberRate(db::Database& d, const std::string& member);

// The order's total quantity as the ordering screen shows it: each line's quantity rounded to a
// whole number, leaving out discount lines, the service charge and set-meal components.
Decimal orderQuantity(cashier::SaleDesk& desk);

// The price a goods button shows: blank for 0, else the currency sign, "$" and the price.
std::string goodsPriceText(const Decimal& price, int priceDecimals);
// The currency sign of shown prices: "NT", or the three characters at 0/92 when 0/95 is '!'.
std::string currencySign();

}  // namespace hd::ordering
