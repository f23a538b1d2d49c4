#pragma once
// Shows what a rule handed back (core/outcome.h) in the message box of its kind. Windows call it
// for the outcome a rule returned, and pass it as the core::Tell of a rule that says something on
// its way or asks a question:
//
//   if (const core::Outcome o = cashier::printSaleTickets(s, no, &ui::showOutcome)) ui::showOutcome(o);
#include "core/outcome.h"
#include "core/rights.h"

namespace hd::ui {

// The code of the button pressed (core::MsgButton); 0 for the text windows and for an outcome
// with nothing to say, which shows nothing.
int showOutcome(const core::Outcome& o);

// What a screen gives the presses it hosts (the goods tiles, the rental and pick-list tiles, the
// ordering screens' pictures and tables): the one way their rules say something on their way or
// ask, in the host's message box; the button pressed comes back (core::MsgButton). By default the
// box of showOutcome; a host that shows its words elsewhere, or a test, gives its own.
class SpeakingHost {
public:
    virtual ~SpeakingHost() = default;
    virtual int tell(const core::Outcome& o) { return showOutcome(o); }
};

// Asks the signed-in user's right to a function: true when it is held; false once the refusal
// (core::rightRefusal) is shown.
bool checkRight(core::FunRight r);

}  // namespace hd::ui
