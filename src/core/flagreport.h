#pragma once
// What a settings save changed in the flag strings: "INIT" takes a snapshot of strings 1 to 9 and 0,
// "COMP" lists every position that differs from it.
#include <string>

namespace hd::core {

std::string chksysMark(const std::string& what);

}  // namespace hd::core
