#pragma once
// Small procedures of the library that act on windows.
#include <QString>
#include <QVariant>

namespace hd::ui {

class StdForms;

// After Enter (key code 13) in adding or editing mode (1, 3), a Down-arrow press follows, so the
// focus moves on to the next field.
void appendkey(int keyCode, int mode);
// Printer choice: with string 1 position 60 '0' the page set-up dialog, otherwise the printer
// dialog; the choice becomes the current printer. False when cancelled.
bool getPrn();
// True when the part of `name` before its first dot names an open window or object.
bool isnullobj(const QString& name);
// The value of a member (such as "enabled") named by a dotted path below the active window; false
// when there is no active window or a step of the path does not exist.
bool isSenabled(const QString& path);
// `Showinit` of a member picker: the key into pkeyvalue, the window to (top, left), and the member
// search view `ctm_sv` of its session requeried when it is open.
void Showinit(StdForms& w, const QVariant& key, int top, int left);

}  // namespace hd::ui
