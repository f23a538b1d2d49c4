// The usage examples of the rules a window calls most: numbers put into fields, an outcome shown,
// a saver's change to the settings file. Each marked region is the text of the place it names
// (scripts/sketches.py checks it).
#include <gtest/gtest.h>

#include <string>

#include "../core/site.h"
#include "cashier/checkout.h"
#include "core/globals.h"
#include "core/settings_file.h"
#include "menu/module_table.h"
#include "platform/db/session.h"
#include "ui/forms/number_put.h"
#include "ui/forms/show_outcome.h"

namespace hd {
namespace {

void putLine(db::Cursor& line, db::Cursor& header, const Decimal& qty, const Decimal& price,
             const Decimal& subtotal) {
    // clang-format off
    // sketch: src/ui/forms/number_put.h
    ui::NumberPut put;
    put.to(line, "tradeqty", "數量", qty)
        .to(line, "saleprice", "單價", price)
        .check(header, "amount", "進貨小計", [&] { return subtotal + qty * price; });
    if (!put.write()) return;  // said; nothing written
    // end sketch
    // clang-format on
}

TEST(Sketches, NumbersAreWrittenOnlyWhenEveryOneFitsItsField) {
    hdtest::StartedSite site;
    db::DataSession s(site.data());
    db::Cursor& header = s.use("INP");
    db::Cursor& line = s.use("IPITEM");
    header.appendBlank();
    line.appendBlank();
    putLine(line, header, Decimal(3), Decimal(25), Decimal(100));
    EXPECT_EQ(line.num("tradeqty"), Decimal(3));
    EXPECT_EQ(line.num("saleprice"), Decimal(25));
    EXPECT_EQ(header.num("amount"), Decimal());  // only checked
    EXPECT_TRUE(site.drawer.asked.empty());

    struct Case {
        Decimal qty, price, subtotal;
        const char* said;  // its beginning
    } cases[] = {
        {Decimal(10000000000LL), Decimal(1), Decimal(0), "數量超出範圍,最大 999,999,999"},
        {Decimal(5), Decimal(1), *Decimal::parse("9999999999999"), "進貨小計超出範圍,最大"},
    };
    for (const Case& c : cases) {
        site.drawer.asked.clear();
        putLine(line, header, c.qty, c.price, c.subtotal);
        ASSERT_EQ(site.drawer.asked.size(), 1u) << c.said;
        EXPECT_EQ(site.lastText().rfind(c.said, 0), 0u) << site.lastText();
        EXPECT_EQ(line.num("tradeqty"), Decimal(3)) << c.said;  // nothing written
        EXPECT_EQ(line.num("saleprice"), Decimal(25)) << c.said;
    }
}

void printTickets(db::DataSession& s, const std::string& no) {
    // clang-format off
    // sketch: src/ui/forms/show_outcome.h
    if (const core::Outcome o = cashier::printSaleTickets(s, no, &ui::showOutcome)) ui::showOutcome(o);
    // end sketch
    // clang-format on
}

TEST(Sketches, AnOutcomeWithNothingToSayShowsNothing) {
    hdtest::StartedSite site;
    db::DataSession s(site.data());
    printTickets(s, "T000000001");  // a sale with no tickets: nothing to print, nothing said
    EXPECT_TRUE(site.drawer.asked.empty());
}

bool saveKey(const std::string& key, std::string& err) {
    core::Globals& g = core::globals();
    using core::SettingsFile;
    // clang-format off
    // sketch: src/core/settings_file.h:2
    core::SettingsValues edited = g;
    edited.flags.setNmark("2", 210, 10, key);
    SettingsFile::update(g.settingsPath(), g, edited, {{{"2", 210, 219}}, {}, {}}, &err);
    // end sketch
    // clang-format on
    return err.empty();
}

TEST(Sketches, ASaverWritesOnlyItsStretchOverWhatOthersSaved) {
    hdtest::StartedSite site;
    core::Globals& g = core::globals();
    // Another window saved a stretch of its own meanwhile; this program's memory does not hold it.
    core::SettingsValues other = g;
    core::SettingsValues theirs = g;
    theirs.flags.setNmark("2", 300, 4, "ABCD");
    std::string err;
    ASSERT_TRUE(
        core::SettingsFile::update(g.settingsPath(), other, theirs, {{{"2", 300, 303}}, {}, {}}, &err))
        << err;

    ASSERT_TRUE(saveKey("K123", err)) << err;
    EXPECT_EQ(g.flags.getNmark("2", 210, 10), "K123      ");
    core::SettingsValues read;
    ASSERT_TRUE(core::SettingsFile::load(g.settingsPath(), read).ok());
    EXPECT_EQ(read.flags.getNmark("2", 210, 10), "K123      ");
    EXPECT_EQ(read.flags.getNmark("2", 300, 4), "ABCD");
}

}  // namespace
}  // namespace hd

namespace hd::menu {
namespace {

// The menu's slots as the window draws them: caption and whether the slot is shown.
struct DrawnMenu {
    std::vector<std::pair<int, QString>> shown;
    int drawn = 0;
    void draw(int slot, const SlotFill& f) {
        ++drawn;
        if (!f.action.empty()) shown.emplace_back(slot, f.caption);
    }
    void page() {
        // clang-format off
        // sketch: src/menu/module_table.h
        PageFill f = fill(1, 5, core::globals().flags, core::globals()._xcost);
        for (int i = 0; i < 15; ++i) draw(kSlots[i], f.place[i]);  // shown exactly when !action.empty()
        // end sketch
        // clang-format on
    }
};

TEST(Sketches, AMenuPageDrawsEverySlotAndShowsThoseThatAct) {
    hdtest::StartedSite site;
    DrawnMenu m;
    m.page();
    EXPECT_EQ(m.drawn, 15);
    ASSERT_FALSE(m.shown.empty());
    for (const auto& [slot, caption] : m.shown) {
        EXPECT_GE(slotIndex(slot), 0) << slot;
        EXPECT_FALSE(caption.trimmed().isEmpty()) << slot;
    }
    EXPECT_TRUE(site.drawer.asked.empty());  // opening a page says nothing
}

}  // namespace
}  // namespace hd::menu
