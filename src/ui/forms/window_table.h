#pragma once
// The program's windows by name. A subsystem registers each window it provides under the name the
// system gives it ("goods", "ctm", "setmark" …) with an opener; callers (the main menu's tiles and
// pages, buttons of other windows) open it by name with their arguments. A name that nothing has
// registered says plainly that the window is not built yet.
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <vector>

class QWidget;

namespace hd::ui {

// Opens the window modally over `parent` with the caller's arguments and answers its result
// (pkeyvalue, or an empty QVariant when the window answers nothing).
using WindowOpener = std::function<QVariant(QWidget* parent, const QVariantList& args)>;

struct WindowEntry {
    QString name;     // the window's own name, as callers know it
    QString caption;  // what a button that opens it says
    WindowOpener open;
};

// Registering a name again replaces its opener (tests put recording openers in place).
void registerWindow(const QString& name, const QString& caption, WindowOpener open);
void unregisterWindow(const QString& name);
bool windowRegistered(const QString& name);
// In the order of registration.
std::vector<WindowEntry> registeredWindows();

// Opens the registered window; with none, `notBuiltDialog` names it (with `what`, when given, as
// the caption) and the answer is an empty QVariant.
QVariant openWindow(const QString& name, QWidget* parent, const QVariantList& args = {},
                    const QString& what = {});

}  // namespace hd::ui
