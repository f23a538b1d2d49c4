#pragma once
// The named settings of flag strings 4 to 8 (entry.h tells the kinds and their readers). Each
// comment says what the place means as its settings window shows it.
#include "core/named/entry.h"

namespace hd::settings::named {

// clang-format off
inline constexpr std::array<Entry, 0> kAdvanced{};
// clang-format on

}  // namespace hd::settings::named
