#pragma once
// The goods order button: a press adds its goods to the host's open sale (through the cashier's
// SaleDesk) as one goods line of a new press batch, with the size, flavour and set-meal choices
// and the set-meal component lines, then recounts the sale and shows it on the pole display and the
// customer display as the cashier does.
#include <optional>
#include <string>
#include <vector>

#include "cashier/sale_desk.h"
#include "ordering/host.h"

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

inline constexpr const char* kStopped = "S 此商品已停售";

// The press. False when nothing was added (no name, goods no longer sold, the choice cancelled, a
// set meal without groups, no line key left, or the data could not be read).
// `rn` is the restaurant data; goods and members come from the sale's own data.
bool goodsPress(cashier::SaleDesk& desk, db::Database& rn, const GoodsButton& b, ChoiceWindows* windows,
                const std::string& member);

}  // namespace hd::ordering
