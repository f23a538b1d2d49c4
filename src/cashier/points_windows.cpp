/*
 * Registers the points windows by name, turning their untyped arguments into typed ones and
 * running each in the session of its calling window.
 */
#include "cashier/points_windows.h"

#include "cashier/getusepoint.h"
#include "cashier/getwzpoint.h"
#include "cashier/keypad_kit.h"
#include "cashier/keypad_rules.h"
#include "platform/text/qtext.h"
#include "ui/forms/window_table.h"

namespace hd::cashier {

void registerPointWindows() {
    ui::registerWindow("getusepoint", "點數明細輸入視窗", [](QWidget* parent, const QVariantList& args) {
        GetUsePoint w(args.value(0).toString().toStdString(), parent, callerSessionOf(parent));
        w.run();
        // Read after run has returned, and passed on as text.
        return QVariant(q(w.answer().toString()));
    });
    ui::registerWindow("getwzpoint", "點數精靈處理視窗", [](QWidget* parent, const QVariantList& args) {
        // An argument left out arrives as an empty string, since value() gives an invalid variant
        // past the end.
        GetWzPoint w(args.value(0).toString().toStdString(),
                     numberAtStart(args.value(1).toString().toStdString()), parent, callerSessionOf(parent));
        w.run();
        return QVariant();
    });
}

}  // namespace hd::cashier
