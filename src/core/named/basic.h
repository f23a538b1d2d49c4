#pragma once
// The named settings of flag strings 1, 2, 3, 9, 0 and a to j (entry.h tells the kinds and their
// readers). Each comment says what the place means as its settings window shows it.
#include "core/named/entry.h"

namespace hd::settings::named {

// clang-format off
inline constexpr std::array kBasic = std::to_array<Entry>({
    // ---- string 1
    // Decimals of quantities, unit prices and amounts: 0 to 4 places, as the general settings'
    // spinners allow (a stored digit beyond reads 4).
    {.name = "quantityDecimals", .string = "", .pos = 250, .kind = Kind::Digit, .max = 4},
    {.name = "priceDecimals", .string = "", .pos = 251, .kind = Kind::Digit, .max = 4},
    {.name = "amountDecimals", .string = "", .pos = 252, .kind = Kind::Digit, .max = 4},
    // The audit log ("[07]異動記錄"): '1' starts it (the table is made and archived at start, the
    // windows write their entry rows); the writer of the rows lets every value but '0' through.
    {.name = "auditLog", .string = "", .pos = 104},
    {.name = "auditRows", .string = "", .pos = 104, .off = '0'},
    // ---- string 0
    // English captions and messages: '!' in place 97.
    {.name = "english", .string = "0", .pos = 97, .on = '!'},
});
// clang-format on

inline constexpr Digit quantityDecimals = pick<Kind::Digit>(kBasic, "quantityDecimals");
inline constexpr Digit priceDecimals = pick<Kind::Digit>(kBasic, "priceDecimals");
inline constexpr Digit amountDecimals = pick<Kind::Digit>(kBasic, "amountDecimals");
inline constexpr Switch auditLog = pick<Kind::Switch>(kBasic, "auditLog");
inline constexpr Switch auditRows = pick<Kind::Switch>(kBasic, "auditRows");
inline constexpr Switch english = pick<Kind::Switch>(kBasic, "english");

}  // namespace hd::settings::named

namespace hd::settings {

// Decimals shown and rounded to: quantities, unit prices, amounts (0 to 4).
inline int quantityDecimals(const core::Flags& f = flagsInForce()) {
    return digit(named::quantityDecimals, f);
}
inline int priceDecimals(const core::Flags& f = flagsInForce()) {
    return digit(named::priceDecimals, f);
}
inline int amountDecimals(const core::Flags& f = flagsInForce()) {
    return digit(named::amountDecimals, f);
}

}  // namespace hd::settings
