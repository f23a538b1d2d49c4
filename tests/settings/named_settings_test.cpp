// Every named setting read from a settings file of blanks, of '0's and of digits beyond every
// range, by the reader of its kind; the decimals by hand; and the settings windows' controls over
// named settings against their entries.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "core/named/all.h"
#include "settings/advmark.h"
#include "settings/setmark.h"
#include "support/settings_access.h"
#include "support/tempdir.h"

using namespace hd;
using namespace hd::settings;
using named::Entry;
using NK = named::Kind;

namespace {

// A settings file whose twenty strings hold `fill` in every place but the last, read back as the
// program reads it at start. (The last place holds an 'x', so that a string of blanks is no empty
// string, which the start would fill with '0's.)
core::Flags fromFile(char fill) {
    hdtest::TempDir dir;
    core::SettingsValues v;
    for (int i = 0; i < core::Flags::kCount; ++i)
        v.flags.setText(core::Flags::suffixOf(i), std::string(core::Flags::kWidth - 1, fill) + 'x');
    const auto file = dir / core::SettingsFile::kFileName;
    std::string error;
    EXPECT_TRUE(hdtest::saveSettings(file, v, &error)) << error;
    core::SettingsValues loaded;
    EXPECT_TRUE(core::SettingsFile::load(file, loaded).ok());
    return loaded.flags;
}

// What each kind reads from a place of `fill`, by the rules of core/named/entry.h.
struct Case {
    const char* file;
    char fill;
    int (*digit)(const Entry&);
    int (*number)(const Entry&);
    std::string (*text)(const Entry&);
    int choice;
};

// A switch is on for its own character; one with an off character for everything else.
bool switchOn(const Entry& e, char fill) {
    return e.off ? fill != e.off : fill == e.on;
}
int held(int n, const Entry& e) {
    return e.max > e.min ? std::clamp(n, e.min, e.max) : n;
}
int nines(const Entry& e) {
    int n = 0;
    for (int i = 0; i < e.len; ++i) n = n * 10 + 9;
    return n;
}

const Case kCases[] = {
    {"blanks", ' ', [](const Entry& e) { return held(e.fallback, e); },
     [](const Entry& e) { return e.fallback; }, [](const Entry&) { return std::string(); }, 0},
    {"zeros", '0', [](const Entry& e) { return held(0, e); },
     [](const Entry& e) { return held(0, e); },
     // a stretch of '0's is the fill of a new site; a single '0' is a value
     [](const Entry& e) { return e.len >= 2 ? std::string() : std::string("0"); }, 0},
    {"nines", '9', [](const Entry& e) { return held(9, e); },
     [](const Entry& e) { return held(nines(e), e); },
     [](const Entry& e) { return std::string(size_t(e.len), '9'); }, 9},
};

TEST(NamedSettings, EveryEntryReadsByTheRuleOfItsKind) {
    for (const Case& c : kCases) {
        const core::Flags flags = fromFile(c.fill);
        for (const auto& table : kNamedTables) {
            for (const Entry& e : table) {
                SCOPED_TRACE(std::string(c.file) + ": " + e.name);
                switch (e.kind) {
                    case NK::Switch:
                        EXPECT_EQ(on(named::Switch{e}, flags), switchOn(e, c.fill));
                        break;
                    case NK::Digit:
                        EXPECT_EQ(digit(named::Digit{e}, flags), c.digit(e));
                        break;
                    case NK::Number:
                        EXPECT_EQ(number(named::Number{e}, flags), c.number(e));
                        break;
                    case NK::Text:
                        EXPECT_EQ(text(named::Text{e}, flags), c.text(e));
                        break;
                    case NK::Choice:
                        EXPECT_EQ(choice(named::Choice{e}, flags), c.choice);
                        break;
                }
            }
        }
    }
}

TEST(NamedSettings, EntriesAreNamedOnceAndLieInTheirString) {
    std::set<std::string> names;
    for (const auto& table : kNamedTables) {
        for (const Entry& e : table) {
            SCOPED_TRACE(e.name);
            EXPECT_TRUE(names.insert(e.name).second) << "named twice";
            EXPECT_GE(core::Flags::indexOf(e.string), 0);
            EXPECT_GE(e.pos, 1);
            EXPECT_GE(e.len, 1);
            EXPECT_LE(e.pos + e.len - 1, core::Flags::kWidth);
            if (e.kind == NK::Switch || e.kind == NK::Digit || e.kind == NK::Choice) {
                EXPECT_EQ(e.len, 1);
            }
        }
    }
}

// The three decimals: one digit each, 0 to 4 as the general settings' spinners allow; every reader
// of them (the cashier, invoices, purchasing, exit billing, vouchers, the tiles) takes these.
TEST(NamedSettings, DecimalsReadOneDigitHeldToZeroToFour) {
    const struct {
        const char* stored;
        int reads;
    } cases[] = {{"0", 0}, {"2", 2}, {"4", 4}, {"5", 4}, {"6", 4}, {"9", 4}, {" ", 0}, {"x", 0}, {"-", 0}};
    for (const auto& c : cases) {
        core::Flags f;
        for (int pos : {250, 251, 252}) f.setNmark("", pos, 1, c.stored);
        SCOPED_TRACE(std::string("stored '") + c.stored + "'");
        EXPECT_EQ(quantityDecimals(f), c.reads);
        EXPECT_EQ(priceDecimals(f), c.reads);
        EXPECT_EQ(amountDecimals(f), c.reads);
    }
}

// A control over a named setting holds the entry's place, and its kind fits the entry's: a check
// box or a two-button group over a switch, an option group over a choice, a spinner with the
// entry's range over a digit or number, a text box over a text.
TEST(NamedSettings, WindowControlsOverNamedSettingsAgreeWithTheirEntries) {
    int seen = 0;
    for (const SettingsWindowDef* w : {&setmarkTable(), &advmarkTable()}) {
        for (const SettingDef& d : w->defs) {
            if (!d.setting) continue;
            ++seen;
            const Entry& e = *d.setting;
            SCOPED_TRACE(std::string(w->name) + " " + d.caption + " " + e.name);
            EXPECT_EQ(std::string(d.string), e.string);
            EXPECT_EQ(d.pos, e.pos);
            EXPECT_EQ(d.len, e.len);
            switch (e.kind) {
                case NK::Switch:
                    EXPECT_TRUE(d.kind == settings::Kind::Check ||
                                (d.kind == settings::Kind::Option && d.options.size() == 2));
                    break;
                case NK::Choice:
                    EXPECT_EQ(d.kind, settings::Kind::Option);
                    break;
                case NK::Digit:
                case NK::Number:
                    EXPECT_EQ(d.kind, settings::Kind::Spinner);
                    EXPECT_EQ(d.min, e.min);
                    EXPECT_EQ(d.max, e.max);
                    break;
                case NK::Text:
                    EXPECT_EQ(d.kind, settings::Kind::Text);
                    break;
            }
        }
    }
    EXPECT_GT(seen, 0);
}

}  // namespace

namespace {

// The readers of values that several places read, on hand-written stretches, where the readers
// they replace disagreed: each row writes its places over the defaults and reads one value.
struct Written {
    const char* string;
    int pos;
    const char* value;
};
struct ReaderCase {
    const char* what;
    std::vector<Written> places;
    std::function<std::string(const core::Flags&)> read;
    const char* expected;
};

std::string yes(bool b) {
    return b ? "yes" : "no";
}

TEST(NamedSettings, SharedReadersGiveOneAnswer) {
    const auto roc = [](const core::Flags& f) { return yes(rocYears(f)); };
    const auto port = [](const core::Flags& f) { return std::to_string(scalePort(f)); };
    const auto tries = [](const core::Flags& f) { return std::to_string(scaleTries(f)); };
    const auto font = [](const core::Flags& f) { return std::to_string(catalogueFontSize(f)); };
    const auto rate = [](const core::Flags& f) { return cashierTaxRate(f).toString(); };
    const auto rights = [](const core::Flags& f) { return yes(on(named::rightsCheck, f)); };
    const ReaderCase cases[] = {
        // The date form: a blank opens as the first choice, the year of the Republic.
        {"date form blank", {{"", 31, " "}}, roc, "yes"},
        {"date form 0", {{"", 31, "0"}}, roc, "yes"},
        {"date form 2", {{"", 31, "2"}}, roc, "no"},
        {"date form 7", {{"", 31, "7"}}, roc, "yes"},
        // The scale's port and tries: the number the places begin with.
        {"port 3", {{"0", 174, " 3"}}, port, "3"},
        {"port 1x", {{"0", 174, "1x"}}, port, "1"},
        {"port blank", {{"0", 174, "  "}}, port, "0"},
        {"tries 0", {{"0", 177, "00"}}, tries, "1"},
        {"tries 5", {{"0", 177, " 5"}}, tries, "5"},
        // The catalogue keys' font size: 12 for 0 or none.
        {"font 14", {{"3", 91, "14"}}, font, "14"},
        {"font 1x", {{"3", 91, "1x"}}, font, "1"},
        {"font blank", {{"3", 91, "  "}}, font, "12"},
        // The cashier's tax rate: the custom rate only under its switch.
        {"rate off", {{"3", 90, "0"}, {"2", 206, "10  "}}, rate, "5"},
        {"rate 10", {{"3", 90, "!"}, {"2", 206, "10  "}}, rate, "10"},
        {"rate +5", {{"3", 90, "!"}, {"2", 206, "+5  "}}, rate, "5"},
        {"rate 5.5.", {{"3", 90, "!"}, {"2", 206, "5.5."}}, rate, "5.5"},
        {"rate blank", {{"3", 90, "!"}, {"2", 206, "    "}}, rate, "0"},
        // The rights check is on for '1' alone (a new site's blank string 1 leaves it off).
        {"rights blank", {{"", 40, " "}}, rights, "no"},
        {"rights 1", {{"", 40, "1"}}, rights, "yes"},
    };
    for (const ReaderCase& c : cases) {
        core::Flags f;
        for (const Written& w : c.places)
            f.setNmark(w.string, w.pos, int(std::string_view(w.value).size()), w.value);
        EXPECT_EQ(c.read(f), c.expected) << c.what;
    }
}

}  // namespace
