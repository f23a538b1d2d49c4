#pragma once
// Every table of named settings (the test reads each entry of each).
#include <span>

#include "core/named/advanced.h"
#include "core/named/basic.h"

namespace hd::settings {

// The tables of entries, one per string group.
inline constexpr std::array<std::span<const named::Entry>, 2> kNamedTables = {
    std::span<const named::Entry>(named::kBasic), std::span<const named::Entry>(named::kAdvanced)};

}  // namespace hd::settings
