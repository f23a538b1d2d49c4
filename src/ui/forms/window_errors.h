#pragma once
// Errors from outside the program inside a window's action, one place for every window. A punch, a
// save, a re-index after committed maintenance, a write the file refused, a number a field cannot
// hold, a lost connection to the database server, damage in the data file (said with the backup to
// restore, and nothing more written), a library opened on first use that cannot be loaded: the
// action stops, every transaction it left open is rolled back (what was typed stays in the buffers,
// so the next press stores it), the window says the action's message with the reason on the next
// line, and the window stays open.
//
// Every window action runs through it: the program's event guard (core/fatal.h) hands each error
// that leaves an event handler to the place installed here, so a button's slot, a box's leave
// step, a timer of a window and a modal window's own loop all end here rather than at the end of
// the program. An action with a message of its own runs itself through runAction:
//
//   ui::runAction([&] { save(); }, core::Outcome::info("存檔不成功!請重存!"));
//
// Errors of the program itself (a fault) are not taken: they end the program as before. The start
// and the end of the program (src/app) run their steps through runAction too, so an error from
// outside met there is said the same way and the program ends in order, not as at a fault.
#include <exception>
#include <functional>
#include <string>

#include "core/data_errors.h"
#include "core/outcome.h"

class QObject;
class QEvent;

namespace hd::ui {

// Rolls back every transaction left open on the program's data (the data file or server and the
// free tables); the buffers are left as they are.
void rollBackOpenWrites();
// What the failure says: `message` of its kind with the reason of `e` on the next line.
core::Outcome actionFailure(const core::Outcome& message, std::exception_ptr e);
// The failure said: open writes rolled back, actionFailure(message, e) shown and written to the
// error log too. `unasked`: the error came from no press of the user (a repaint, a timer): the same
// text is then not said again at once.
void sayActionFailed(const core::Outcome& message, std::exception_ptr e, bool unasked = false);

// Runs one action; an error from outside the program is said with `failMessage` (none:
// "「<what>」未完成!") and false comes back. Other errors go on to the caller.
bool runAction(const std::function<void()>& act, const core::Outcome& failMessage = {},
               const std::string& what = {});

// The name of the action an event was: the caption of the button pressed, the box typed in, or
// the window's title.
std::string actionName(QObject* receiver);

// Installs the place in the program's event guard; runHourdesk and runGuestview do it first.
void installWindowErrorPlace();
// How many errors the place has taken since the program started (and the last one's text), so a
// test walking every window can tell an error that was said from one that was not raised.
int windowErrorsTaken();
const std::string& lastWindowError();

}  // namespace hd::ui
