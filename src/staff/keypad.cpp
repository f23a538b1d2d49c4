/*
 * Turns one key press into a new pad state without touching a widget. `pressKey` picks the rule
 * set, and both helpers return a fresh state that the caller writes back to its box.
 */
#include "staff/keypad.h"

#include <algorithm>

namespace hd::staff {

namespace {

// The length is taken before the text is moved away; afterwards it could no longer be relied on.
PadState atEnd(QString text, QChar letter) {
    const int n = static_cast<int>(text.size());
    return {std::move(text), n, letter};
}

PadState staffKey(const PadState& s, const QString& key) {
    // A cursor outside the text is pulled in, 9 on "AB" becoming 2, so the insert and the delete
    // below stay within it.
    const int cursor = std::clamp(s.cursor, 0, static_cast<int>(s.text.size()));
    auto typeAtCursor = [&](QChar c) {
        QString t = s.text;
        t.insert(cursor, c);
        return PadState{t, cursor + 1, s.letter};
    };
    if (key.size() == 1 && (key[0].isDigit() || key[0] == u'.')) return typeAtCursor(key[0]);
    if (key == u"－") return typeAtCursor(u'-');
    if (key == u"←") {
        if (cursor == 0) return {s.text, cursor, s.letter};
        QString t = s.text;
        t.remove(cursor - 1, 1);
        return {t, cursor - 1, s.letter};
    }
    if (key == u"清除") return {QString(), 0, s.letter};
    if (key == kLetterKey) return atEnd(s.text.trimmed() + s.letter, s.letter);
    if (key == u":" || key == u"@") return atEnd(s.text.trimmed() + key, s.letter);
    if (key == u"A+" || key == u"A-") {
        const bool up = key == u"A+";
        QString t = s.text.trimmed();
        if (t.isEmpty()) return s;
        const char16_t last = t.back().unicode();
        // With "12C", "A+" gives "12D" and the letter key then types D. After "Z" or a digit the
        // state comes back untouched, blanks included.
        if (up ? (last < u'A' || last > u'Y') : (last < u'B' || last > u'Z')) return s;
        const QChar next(static_cast<char16_t>(up ? last + 1 : last - 1));
        t.back() = next;
        return atEnd(t, next);
    }
    if (key == u"片語") return atEnd(s.text, s.letter);
    return s;
}

// "A-" needs two characters: "1B" becomes "1A", while "B" alone stays.
PadState loginKey(const PadState& s, const QString& key) {
    QString t = s.text.trimmed();
    if (key.size() == 1 && (key[0].isDigit() || key[0] == u'A')) {
        t += key;
    } else if (key == u"←") {
        t.chop(1);
    } else if (key == u"清除") {
        t.clear();
    } else if (key == u"A+") {
        if (!t.isEmpty() && t.back().unicode() < u'Z')
            t.back() = QChar(static_cast<char16_t>(t.back().unicode() + 1));
    } else if (key == u"A-") {
        if (t.size() >= 2 && t.back().unicode() >= u'B')
            t.back() = QChar(static_cast<char16_t>(t.back().unicode() - 1));
    } else {
        return s;
    }
    return atEnd(t, s.letter);
}

}  // namespace

PadState pressKey(const PadState& s, const QString& key, PadRules rules) {
    return rules == PadRules::Login ? loginKey(s, key) : staffKey(s, key);
}

}  // namespace hd::staff
