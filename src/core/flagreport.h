#pragma once
// What a settings save changed in the flag strings: "INIT" takes a snapshot of strings 1 to 9 and 0,
// "COMP" lists every position that differs from it.
#include <string>

#include "core/outcome.h"

namespace hd::core {

// With the settings-changes switch on, "COMP" also says the list (or that nothing changed)
// through `tell`.
std::string chksysMark(const std::string& what, const Tell& tell);

}  // namespace hd::core
