// The keypad rule of the staff keypads and the login pad, as one table of cases.
#include "staff/keypad.h"

#include <gtest/gtest.h>

using hd::staff::kLetterKey;
using hd::staff::PadRules;
using hd::staff::PadState;
using hd::staff::pressKey;

namespace {

struct Case {
    const char* text;
    int cursor;
    char letter;
    QString key;
    const char* wantText;
    int wantCursor;
    char wantLetter;
    PadRules rules = PadRules::Staff;
};

TEST(Keypad, KeysOnTextCursorAndLetter) {
    const Case cases[] = {
        // digits, ".", "－" type at the cursor; "←" deletes before it
        {"AB", 1, 'A', "7", "A7B", 2, 'A'},
        {"AB", 0, 'A', ".", ".AB", 1, 'A'},
        {"AB", 2, 'A', "－", "AB-", 3, 'A'},
        {"A7B", 2, 'A', "←", "AB", 1, 'A'},
        {"AB", 0, 'A', "←", "AB", 0, 'A'},
        {"AB", 1, 'A', "清除", "", 0, 'A'},
        // the letter key, ":" and "@" append to the trimmed text, wherever the cursor stands
        {" S0 ", 1, 'C', kLetterKey, "S0C", 3, 'C'},
        {"S0", 0, 'A', ":", "S0:", 3, 'A'},
        {" x ", 1, 'A', "@", "x@", 2, 'A'},
        // "A+" and "A-" step a last capital letter, and the letter key takes it
        {"S0B", 1, 'A', "A+", "S0C", 3, 'C'},
        {"S0B  ", 0, 'A', "A-", "S0A", 3, 'A'},
        {"S0Y", 3, 'A', "A+", "S0Z", 3, 'Z'},
        {"S0Z", 1, 'Q', "A+", "S0Z", 1, 'Q'},
        {"S05", 1, 'Q', "A+", "S05", 1, 'Q'},
        {"S0b", 1, 'Q', "A+", "S0b", 1, 'Q'},
        {"S0A", 1, 'Q', "A-", "S0A", 1, 'Q'},
        {"", 0, 'Q', "A+", "", 0, 'Q'},
        {"AB", 0, 'A', "片語", "AB", 2, 'A'},
        {"AB", 1, 'A', "?", "AB", 1, 'A'},
        // the login pad: every key on the trimmed text, the cursor at its end
        {" 73 ", 1, 'A', "1", "731", 3, 'A', PadRules::Login},
        {"73", 0, 'A', "A", "73A", 3, 'A', PadRules::Login},
        {"731 ", 1, 'A', "←", "73", 2, 'A', PadRules::Login},
        {"S5", 0, 'A', "A+", "S6", 2, 'A', PadRules::Login},
        {"Z", 0, 'A', "A+", "Z", 1, 'A', PadRules::Login},
        {"B", 0, 'A', "A-", "B", 1, 'A', PadRules::Login},
        {"SB", 0, 'A', "A-", "SA", 2, 'A', PadRules::Login},
        {"SA", 0, 'A', "A-", "SA", 2, 'A', PadRules::Login},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 '%2' at %3").arg(c.key, c.text).arg(c.cursor).toStdString());
        const PadState got = pressKey({QString::fromUtf8(c.text), c.cursor, QChar(c.letter)}, c.key, c.rules);
        EXPECT_EQ(got.text.toStdString(), c.wantText);
        EXPECT_EQ(got.cursor, c.wantCursor);
        EXPECT_EQ(got.letter, QChar(c.wantLetter));
    }
}

}  // namespace
