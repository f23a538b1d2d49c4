#pragma once
// The rule of the touch keypads: what one key does to the text of the box it works on. One pure
// function serves the staff keypads (chklogin2, chklogin3, class2) and the login window's pad.
//
//   PadState s{box->text(), box->cursorPosition(), letter};
//   s = pressKey(s, "A+");
//   box->setText(s.text); box->setCursorPosition(s.cursor); letter = s.letter;
#include <QChar>
#include <QString>

namespace hd::staff {

struct PadState {
    QString text;
    int cursor = 0;       // insertion point, 0 … text.size()
    QChar letter = u'A';  // what the letter key types now
    friend bool operator==(const PadState&, const PadState&) = default;
};

enum class PadRules {
    // The staff keypads: "0"…"9", "." and "－" type at the cursor, "←" deletes before it, "清除"
    // empties; kLetterKey, ":" and "@" append to the trimmed text; "A+"/"A-" step a last capital
    // letter (A…Y up, B…Z down) and the letter key takes it; "片語" puts the cursor at the end.
    Staff,
    // The login pad: every key works on the trimmed text and leaves the cursor at its end; digits
    // and "A" append, "←" drops the last character, "A+" steps any last character below "Z" one
    // code up, "A-" steps a last character from "B" on one code down when there are two or more.
    Login,
};

// The key that types the current letter (its caption is the letter itself).
inline const QString kLetterKey = QStringLiteral("letter");

// A key the rules do not know changes nothing.
PadState pressKey(const PadState& s, const QString& key, PadRules rules = PadRules::Staff);

}  // namespace hd::staff
