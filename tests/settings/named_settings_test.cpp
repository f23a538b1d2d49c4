// Every named setting read from a settings file of blanks, of '0's and of digits beyond every
// range, by the reader of its kind; the decimals by hand; and the settings windows' controls over
// named settings against their entries.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "core/named/all.h"
#include "core/named/devices.h"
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
    int (*choice)(const Entry&);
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
     [](const Entry& e) { return e.fallback; }, [](const Entry&) { return std::string(); },
     [](const Entry& e) { return e.fallback; }},
    {"zeros", '0', [](const Entry& e) { return held(0, e); }, [](const Entry& e) { return held(0, e); },
     // a stretch of '0's is the fill of a new site; a single '0' is a value
     [](const Entry& e) { return e.len >= 2 ? std::string() : std::string("0"); },
     [](const Entry&) { return 0; }},
    {"nines", '9', [](const Entry& e) { return held(9, e); },
     [](const Entry& e) { return held(nines(e), e); },
     [](const Entry& e) { return std::string(size_t(e.len), '9'); }, [](const Entry&) { return 9; }},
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
                        EXPECT_EQ(choice(named::Choice{e}, flags), c.choice(e));
                        break;
                    case NK::Decimal: {
                        // as many of the digit as the entry has places
                        const std::string digits = c.fill == ' ' ? "0" : std::string(size_t(e.len), c.fill);
                        EXPECT_EQ(decimalNumber(named::DecimalNumber{e}, flags), *Decimal::parse(digits));
                        break;
                    }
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
// box or a two-button group over a switch (or a one-place text box for one that is on at a typed
// character), an option group over a choice, a spinner (with the entry's range where it has one),
// a port or a text box over a digit or number, a text box over a text.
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
                                (d.kind == settings::Kind::Option && d.options.size() == 2) ||
                                (d.kind == settings::Kind::Text && e.len == 1 && (e.on != '1' || e.off)));
                    break;
                case NK::Choice:
                    EXPECT_EQ(d.kind, settings::Kind::Option);
                    break;
                case NK::Digit:
                case NK::Number:
                    EXPECT_TRUE(d.kind == settings::Kind::Spinner || d.kind == settings::Kind::Port ||
                                d.kind == settings::Kind::Text);
                    if (d.kind == settings::Kind::Spinner && e.max > e.min) {
                        EXPECT_EQ(d.min, e.min);
                        EXPECT_EQ(d.max, e.max);
                    }
                    break;
                case NK::Text:
                case NK::Decimal:
                    EXPECT_EQ(d.kind, settings::Kind::Text);
                    break;
            }
        }
    }
    EXPECT_GT(seen, 0);
}

// A place is named once: a control that shows a place some entry names shows it through that entry,
// so the window and the readers cannot drift apart. (Places no entry names are read by the window
// alone, or by the device layer below core.)
TEST(NamedSettings, NoWindowControlRepeatsTheStringAndPlaceOfAnEntry) {
    std::vector<const Entry*> entries;
    for (const Entry& e : named::kBasic) entries.push_back(&e);
    for (const Entry& e : named::kAdvanced) entries.push_back(&e);
    for (const SettingsWindowDef* w : {&setmarkTable(), &advmarkTable()}) {
        for (const SettingDef& d : w->defs) {
            if (d.setting || d.len == 0) continue;
            for (const Entry* e : entries)
                EXPECT_FALSE(std::string(e->string) == d.string && e->pos == d.pos && e->len == d.len)
                    << w->name << " " << objectName(d) << " (" << d.caption << ") shows " << e->name
                    << " by its place; write it forEntry(named::" << e->name << ", ...)";
        }
    }
}

// No decision is read from a place another setting holds: two entries whose places meet in one
// string are one setting read by two rules (one names the other as the setting it reads, or both
// name a third), and no control of a settings window over a place no entry names lies over an
// entry's place. A reading lies exactly over the entry it reads.
TEST(NamedSettings, NoTwoSettingsShareAPlace) {
    std::vector<const Entry*> all;
    for (const auto& table : kNamedTables)
        for (const Entry& e : table) all.push_back(&e);
    const auto byName = [&](std::string_view name) -> const Entry* {
        for (const Entry* e : all)
            if (name == e->name) return e;
        return nullptr;
    };
    const auto settingOf = [](const Entry& e) { return std::string(e.reading[0] ? e.reading : e.name); };
    const auto meet = [](std::string_view s1, int p1, int l1, std::string_view s2, int p2, int l2) {
        return core::Flags::indexOf(s1) == core::Flags::indexOf(s2) && p1 < p2 + l2 && p2 < p1 + l1;
    };
    const auto place = [](const Entry& e) {
        return std::string(e.string[0] ? e.string : "1") + "/" + std::to_string(e.pos);
    };
    for (const Entry* e : all) {
        if (!e->reading[0]) continue;
        const Entry* read = byName(e->reading);
        ASSERT_NE(read, nullptr) << e->name << " reads " << e->reading;
        EXPECT_TRUE(std::string(read->string) == e->string && read->pos == e->pos && read->len == e->len)
            << e->name << " lies elsewhere than " << read->name;
    }
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            const Entry &a = *all[i], &b = *all[j];
            if (!meet(a.string, a.pos, a.len, b.string, b.pos, b.len)) continue;
            EXPECT_EQ(settingOf(a), settingOf(b))
                << a.name << " (" << place(a) << ") and " << b.name << " (" << place(b) << ") share a place";
        }
    for (const SettingsWindowDef* w : {&setmarkTable(), &advmarkTable()})
        for (const SettingDef& d : w->defs) {
            if (d.setting || d.len == 0) continue;
            for (const Entry* e : all)
                EXPECT_FALSE(meet(d.string, d.pos, d.len, e->string, e->pos, e->len))
                    << w->name << " " << objectName(d) << " (" << d.caption << ") lies over " << e->name;
        }
}

// One place that its readers take by different rules: each rule is an entry of its own, and a
// blank or another character reads as each rule's Part says (the tax kind is the first option for
// the cashier, the top-up and the exit alike, and no kind for purchases).
TEST(NamedSettings, APlaceReadByTwoRulesReadsByEach) {
    using C = named::Choice;
    using S = named::Switch;
    constexpr S menuTicket = named::pick<NK::Switch>(named::kAdvanced, "menuTicket");
    const struct {
        const char* string;
        int pos;
        const char* stored;
        std::vector<std::pair<C, int>> choices;
        std::vector<std::pair<S, bool>> switches;
    } cases[] = {
        {"2", 205, " ", {{named::taxKind, 0}, {named::purchaseTaxKind, -1}}, {}},
        {"2", 205, "x", {{named::taxKind, 0}, {named::purchaseTaxKind, -1}}, {}},
        {"2", 205, "2", {{named::taxKind, 2}, {named::purchaseTaxKind, 2}}, {}},
        {"3", 104, " ", {{named::overtimeMethod, 0}, {named::exitOvertimeMethod, 1}}, {}},
        {"3", 104, "0", {{named::overtimeMethod, 0}, {named::exitOvertimeMethod, 0}}, {}},
        {"", 106, " ", {{named::phraseSource, 1}}, {}},
        {"", 106, "0", {{named::phraseSource, 0}}, {}},
        {"4", 368, " ", {{named::memberValidityCheck, 2}}, {}},
        {"4", 381, " ", {{named::memberLookupDefault, -1}}, {}},
        {"5", 167, " ", {{named::overnightNextDay, -1}}, {}},
        {"8", 396, " ", {{named::orderPoleModel, 2}}, {}},
        {"4", 70, " ", {{named::poleModel, 0}, {named::pointsTilePoleType, -1}}, {}},
        {"", 387, " ", {{named::poleKind, -1}}, {}},
        {"0", 171, " ", {{named::poleShows, -1}}, {{named::poleShowsTotal, true}}},
        {"0", 171, "0", {{named::poleShows, 0}}, {{named::poleShowsTotal, false}}},
        {"5", 3, " ", {}, {{named::ticketWizard, false}, {menuTicket, true}}},
        {"5", 3, "0", {}, {{named::ticketWizard, false}, {menuTicket, false}}},
        {"", 40, " ", {}, {{named::rightsCheck, false}, {named::pickTileRightsCheck, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.string) + "/" + std::to_string(c.pos) + " '" + c.stored + "'");
        core::Flags f;
        f.applyDefaults();
        f.setNmark(c.string, c.pos, 1, c.stored);
        for (const auto& [entry, reads] : c.choices) EXPECT_EQ(choice(entry, f), reads) << entry.e.name;
        for (const auto& [entry, reads] : c.switches) EXPECT_EQ(on(entry, f), reads) << entry.e.name;
    }
}

// The station's devices from their places: the pole display, the invoice printer and the cash
// drawer, each read by its entry's rule (a blank check code stands for 22).
TEST(NamedSettings, TheStationsDevicesReadTheirPlaces) {
    core::Flags f;
    f.applyDefaults();
    const struct {
        const char* string;
        int position;
        std::string value;
    } placed[] = {
        {"4", 67, "1"},
        {"4", 68, " 3"},
        {"4", 70, "1"},
        {"4", 71, "  WELCOME" + std::string(21, ' ')},
        {"4", 2, "12"},
        {"4", 4, "1"},
        {"4", 5, "  "},
        {"4", 7, "1"},
        {"4", 62, "1"},
        {"4", 63, " 2"},
        {"4", 65, "1"},
        {"4", 101, "1"},
        {"4", 102, "RP1" + std::string(37, ' ')},
        {"6", 95, "1"},
        {"", 397, "0"},
    };
    for (const auto& v : placed) f.setNmark(v.string, v.position, int(v.value.size()), v.value);
    const device::DeviceSettings d = stationDevices(f);
    EXPECT_TRUE(d.pole.connected);
    EXPECT_EQ(d.pole.port, 3);
    EXPECT_EQ(d.pole.model, device::PoleModel::WD2030);
    EXPECT_EQ(d.pole.welcome, "  WELCOME" + std::string(21, ' '));
    EXPECT_EQ(d.invoice.port, 12);
    EXPECT_EQ(d.invoice.model, device::InvoiceModel::WP520);
    EXPECT_EQ(d.invoice.checkCode, 22);
    EXPECT_TRUE(d.invoice.probeAtCheckout);
    EXPECT_TRUE(d.drawer.connected);
    EXPECT_EQ(d.drawer.port, 2);
    EXPECT_TRUE(d.drawer.viaReceiptPrinter);
    EXPECT_EQ(d.drawer.receiptPrinter1, "RP1");
    EXPECT_TRUE(d.drawer.einvoiceCustomPulse);
    EXPECT_TRUE(d.drawer.oldKeySerial);
    EXPECT_FALSE(d.drawer.oldKeyOn);
    EXPECT_EQ(d.drawer.einvoicePrinter, "");  // a new site's fill names no printer

    f.setNmark("4", 5, 2, "18");
    f.setNmark("4", 70, 1, "0");
    f.setNmark("6", 95, 1, "0");
    const device::DeviceSettings e = stationDevices(f);
    EXPECT_EQ(e.invoice.checkCode, 18);
    EXPECT_EQ(e.pole.model, device::PoleModel::WD304);
    EXPECT_FALSE(e.drawer.einvoiceCustomPulse);
}

// The other payments' names have one reader for the payment window, the sale adjustment and the
// daily statistics: the name without its blanks, not set while blank or only the '0' fill.
TEST(NamedSettings, OtherPaymentNamesReadOneWay) {
    const struct {
        const char* stored;
        const char* reads;
    } cases[] = {{"悠遊卡  ", "悠遊卡"}, {"        ", ""}, {"00000000", ""}, {"00", ""},
                 {"0       ", "0"},     {"00AB    ", "00AB"}};
    for (const auto& c : cases) {
        core::Flags f;
        for (int pos : {220, 228, 236}) f.setNmark("2", pos, 8, c.stored);
        SCOPED_TRACE(std::string("stored '") + c.stored + "'");
        for (int n = 1; n <= 3; ++n) EXPECT_EQ(otherPaymentName(n, f), c.reads);
    }
}

// A text setting reads the same characters at every reader, whatever an older site stored: code
// page 950 bytes decoded (in the file as \xHH), also those that would read as UTF-8, a lead byte
// whose trail the field's end cut off as a blank, a byte that is neither as '?'. The places stay as
// the field counts them.
TEST(NamedSettings, ATextSettingReadsItsCharactersAsStoredByAnyInstallation) {
    const struct {
        const char* stored;  // the eight places of 2/220, as bytes
        const char* text;    // text() and every reader of a name
        const char* chars;   // storedText(): every place
    } cases[] = {
        {"CASH    ", "CASH", "CASH    "},
        {"\xB1y\xB9\x43\xA5\x64  ", "悠遊卡", "悠遊卡  "},
        {"\xB2{\xAA\xF7    ", "現金", "現金    "},
        {"\xC3\xB1\xB1\x62    ", "簽帳", "簽帳    "},  // 簽's bytes would read as UTF-8 'ñ'
        {"\xC3\xB9\xC4\xAC    ", "羅蘇", "羅蘇    "},
        {"\xC2\xA7\xAB~\xA5\x64\x41\xB1", "禮品卡A", "禮品卡A "},  // 悠 cut after its lead byte
        {"  \xB2{\xAA\xF7  ", "現金", "  現金  "},
        {"\xFF\x41\x42\x81@   ", "?AB??", "?AB??   "},  // neither a character, nor a code with one
        {"00000000", "", "00000000"},
        {"0       ", "0", "0       "},
    };
    hdtest::TempDir dir;
    const auto file = dir / core::SettingsFile::kFileName;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("stored '") + c.stored + "'");
        core::SettingsValues v;
        std::string two = v.flags.text("2");
        two.replace(219, 16, std::string(c.stored) + "y       ");  // 'y' would be a trail byte of 悠
        v.flags.setText("2", two);
        std::string error;
        ASSERT_TRUE(hdtest::saveSettings(file, v, &error)) << error;
        core::SettingsValues loaded;
        ASSERT_TRUE(core::SettingsFile::load(file, loaded).ok());
        const core::Flags& f = loaded.flags;
        EXPECT_EQ(f.get2mark(220, 8), c.stored);  // memory keeps the bytes
        EXPECT_EQ(text(named::otherPayment1Name, f), c.text);
        EXPECT_EQ(otherPaymentName(1, f), c.text);
        EXPECT_EQ(f.textmark("2", 220, 8), c.text);
        EXPECT_EQ(storedText(named::otherPayment1Name, f), c.chars);
        EXPECT_EQ(cp950::width(storedText(named::otherPayment1Name, f)), 8);
        EXPECT_EQ(otherPaymentName(2, f), "y");  // the next field reads on its own
    }
}

// Settings that two places used to read two ways (a '0' taken for off at one and anything but '1'
// at another, a text trimmed at one and read by the fill rule at another): each has one reader
// now, with the rule its settings window shows. A blank opens the first option; a module switch is
// on only at '1' (the main menu keeps its own rule, off only at '0'); a stray digit is no option.
TEST(NamedSettings, SettingsOnceReadTwoWaysHaveOneRule) {
    struct Case {
        const Entry& entry;
        const char* stored;
        int (*read)(const core::Flags&);
        int reads;
    };
    const Case cases[] = {
        // the invoice-change button and the checkout: the invoice wizards off on a blank, and at
        // '2' (what the caller-ID device leaves there)
        {named::invoiceWizard, " ", [](const core::Flags& f) { return int(invoiceWizard(f)); }, 0},
        {named::invoiceWizard, "2", [](const core::Flags& f) { return int(invoiceWizard(f)); }, 0},
        {named::invoiceWizard, "1", [](const core::Flags& f) { return int(invoiceWizard(f)); }, 1},
        {named::einvoiceWizard, " ", [](const core::Flags& f) { return int(einvoiceWizard(f)); }, 0},
        // the ticket-number button and the checkout
        {named::ticketWizard, " ", [](const core::Flags& f) { return int(ticketWizard(f)); }, 0},
        // the ordering screen's taste sets and the goods window's timed price button
        {named::timedPriceWizard, " ", [](const core::Flags& f) { return int(timedPriceWizard(f)); }, 0},
        // the machines window's warehouse and the download's stock rebuild
        {named::purchaseWizard, " ", [](const core::Flags& f) { return int(purchaseWizard(f)); }, 0},
        // the points button: added points typed ('0', and a blank, the first option) or computed
        {named::pointsAdded, " ", [](const core::Flags& f) { return pointsAdded(f); }, 0},
        {named::pointsAdded, "1", [](const core::Flags& f) { return pointsAdded(f); }, 1},
        // the payment's other-3 box and the points window's discount box: typed only at '1'
        {named::pointsDiscountTyped, " ", [](const core::Flags& f) { return int(pointsDiscountTyped(f)); },
         0},
        {named::pointsDiscountTyped, "0", [](const core::Flags& f) { return int(pointsDiscountTyped(f)); },
         0},
        {named::pointsDiscountTyped, "1", [](const core::Flags& f) { return int(pointsDiscountTyped(f)); },
         1},
        // the entry slip's small layout, at check-in and at the cashier
        {named::entrySlipSmall, " ", [](const core::Flags& f) { return int(entrySlipSmall(f)); }, 0},
        {named::entrySlipSmall, "1", [](const core::Flags& f) { return int(entrySlipSmall(f)); }, 1},
        // the three-part printer's layout button and its print: a blank is the first option, LPT
        {named::triplicateInvoiceViaCom, " ", [](const core::Flags& f) { return triplicateInvoiceViaCom(f); },
         0},
        // the e-invoice route: a blank is the government platform
        {named::einvoiceRoute, " ", [](const core::Flags& f) { return choice(named::einvoiceRoute, f); }, 0},
        // the upload: replace, the first option, on a blank
        {named::uploadMode, " ", [](const core::Flags& f) { return uploadMode(f); }, 0},
        // invoice numbers typed through a provider, in both invoice windows
        {named::einvoiceNumbersTyped, " ", [](const core::Flags& f) { return int(einvoiceNumbersTyped(f)); },
         0},
        // the punch clock and the main menu: the attendance wizard is off only at '0'
        {named::attendanceWizard, " ",
         [](const core::Flags& f) { return int(on(named::attendanceWizard, f)); }, 1},
        {named::attendanceWizard, "0",
         [](const core::Flags& f) { return int(on(named::attendanceWizard, f)); }, 0},
        // the invoice printer's model: a stray digit is no second option (the desk prints as RPU420)
        {named::serialInvoiceModel, "2",
         [](const core::Flags& f) { return int(choice(named::serialInvoiceModel, f) == 1); }, 0},
        // the e-invoice price decimals: 0 to 4, as the spinner allows, in the cashier and invoices
        {named::invoicePriceDecimals, "6", [](const core::Flags& f) { return invoicePriceDecimals(f); }, 4},
        {named::invoicePriceDecimals, " ", [](const core::Flags& f) { return invoicePriceDecimals(f); }, 0},
    };
    for (const Case& c : cases) {
        core::Flags f;
        f.setNmark(c.entry.string, c.entry.pos, c.entry.len, c.stored);
        SCOPED_TRACE(std::string(c.entry.name) + " stored '" + c.stored + "'");
        EXPECT_EQ(c.read(f), c.reads);
    }
    // Codes and names: the '0' fill of a new site names nothing, wherever the text is read.
    for (const named::Text& t : {named::memberEntryItem, named::prepayInvoiceItem, named::einvoiceAddress}) {
        core::Flags f;
        const Entry& e = t;
        f.setNmark(e.string, e.pos, e.len, std::string(size_t(e.len), '0'));
        EXPECT_EQ(text(t, f), "") << e.name;
        f.setNmark(e.string, e.pos, e.len, " A1 ");
        EXPECT_EQ(text(t, f), "A1") << e.name;
    }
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
