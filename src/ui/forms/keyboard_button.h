#pragma once
// The keyboard button of a window, one protocol for every window:
//   1. each input the window gives to trackKeyboardInput() (boxes, remark boxes, spinners, and a
//      line grid, whose current cell it edits) sets the form set's pobjname (its
//      object path), pobjlabel (its label's caption) and pdatatype ("C", "N", "D") when it takes
//      the focus;
//   2. the button does nothing while pobjname is empty or names nothing;
//   3. otherwise it opens the on-screen keyboard over that control's value, in the window's data
//      session, and writes the answer lcRetvalue back into the control only when the keyboard
//      was confirmed; the alias that was selected is selected again.
//
//   trackKeyboardInput(*this, password, "員工密碼");
//   connect(keyboardBtn, &QPushButton::clicked, this, [this] { keyboardButton(*this); });
#include <QString>
#include <functional>
#include <optional>

#include "platform/db/value.h"

class QWidget;

namespace hd::ui {

class StdForms;

void trackKeyboardInput(StdForms& f, QWidget* input, const QString& label = {});
// Runs the keyboard button; true when a value was written back. With `preset` (the caller's
// lcRetvalue set before the keyboard opens), a keyboard closed without confirming writes the preset
// back instead of leaving the input alone.
bool keyboardButton(StdForms& f, const std::optional<db::Value>& preset = std::nullopt);

// What the button hands to the keyboard, and the keyboard that answers: lcRetvalue, or nullopt
// when it was closed without confirming. The real on-screen keyboard unless one is set.
struct KeyboardCall {
    StdForms* caller = nullptr;
    QWidget* input = nullptr;
    db::Value value;
    bool masked = false;  // a password box: the keyboard shows bullets
};
using KeyboardRunner = std::function<std::optional<db::Value>(const KeyboardCall&)>;
void setKeyboardRunner(KeyboardRunner r);

// The value of an input as the keyboard takes it, and writing one back (as typed text, so the
// control writes it to its field as it writes typing).
db::Value inputValue(QWidget* input, QString* typeLetter = nullptr);
void setInputValue(QWidget* input, const db::Value& v);

}  // namespace hd::ui
