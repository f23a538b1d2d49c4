#pragma once
// What a rule handed back, written as the tests' message drawers record a box: the kind letter, a
// blank and the text ("S 此票號已使用!"); "" when it had nothing to say. Tables of expected
// refusals read as the user sees them, and a child station prints what it was told this way.
#include <string>

#include "core/outcome.h"

namespace hdtest {

inline std::string said(const hd::core::Outcome& o) {
    return o ? std::string(1, static_cast<char>(o.kind)) + " " + o.message : std::string();
}

}  // namespace hdtest
