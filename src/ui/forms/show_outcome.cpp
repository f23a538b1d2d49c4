/*
 * Shows the outcomes held in `before` recursively ahead of the outcome's own box, whose button
 * code alone is returned.
 */
#include "ui/forms/show_outcome.h"

#include "core/msgbox.h"

namespace hd::ui {

int showOutcome(const core::Outcome& o) {
    for (const core::Outcome& b : o.before) showOutcome(b);
    if (!o) return 0;
    return core::msgbox(o.boxText());
}

bool checkRight(core::FunRight r) {
    const core::Outcome refused = core::rightRefusal(r);
    showOutcome(refused);
    return !refused;
}

}  // namespace hd::ui
