// The module page table: every row with its module switched on and off, and the rules besides.
#include "settings/setting_place.h"
#include "menu/module_table.h"

#include <gtest/gtest.h>

using namespace hd;
using namespace hd::menu;

namespace {

// The table as the module pages list it: page, module, slot, caption, picture, window.
struct Row {
    int page, module, slot;
    const char *caption, *picture, *window;
    // False means that the row opens its window even when the settings are filled with '0'.
    bool hasSwitch;
};
// The order does not matter, as rowAt() searches by page, module and slot. The list has to be
// complete, though: a slot absent from it is expected to be blank, so a new module row needs an
// entry here.
const Row kRows[] = {
    {1, 1, 22, "銷貨調整", "m0406.PNG", "outpadj", false},
    {1, 1, 23, "機台檔", "t0101.PNG", "mach", false},
    {1, 1, 24, "會員匯入", "t0303.png", "ctmimport", true},
    {1, 1, 25, "會員異動查詢", "t0305.png", "msearchlog", false},
    {1, 2, 22, "出勤查詢", "t0103.PNG", "chkpunch", true},
    {1, 3, 22, "票券管理", "t0504.PNG", "ticket", true},
    {1, 3, 23, "票券明細", "t0202.PNG", "pdticket", true},
    {1, 4, 22, "科目檔", "t0502.PNG", "costi", true},
    {1, 4, 23, "收支檔", "t0403.PNG", "cash", true},
    {1, 4, 24, "收支明細", "t0206.PNG", "pcashd", true},
    {1, 5, 22, "廠商檔", "t0105.PNG", "sup", true},
    {1, 5, 23, "庫別檔", "t0401.PNG", "stock", true},
    {1, 5, 24, "進貨單", "t0104.PNG", "input", true},
    {1, 5, 25, "進貨明細", "t0202.PNG", "pdayia", true},
    {1, 5, 26, "廠商對帳單", "t0105.PNG", "psupde3", true},
    {1, 5, 32, "付款明細", "t0504.PNG", "pdaysis", true},
    {1, 5, 33, "貨品庫存", "t0501.PNG", "pgqty", true},
    {1, 5, 34, "分倉庫存", "t0204.PNG", "pdgqty", true},
    {1, 5, 35, "庫存檢核", "t0404.PNG", "chkqty", true},
    {1, 6, 22, "寄倉管理", "t0105.PNG", "ctmsin", true},
    {1, 6, 23, "領用單", "t0401.PNG", "ujmop", true},
    {1, 6, 24, "寄倉庫存表", "t0104.PNG", "pcgoods", true},
    {1, 7, 22, "預收檔", "t0305.PNG", "preout", true},
    {1, 7, 23, "預收明細", "t0206.PNG", "pdpreout", true},
    {1, 7, 24, "預收餘額", "t0302.PNG", "pctmprepay", true},
    {1, 7, 25, "預收狀況", "t0206.PNG", "ppreoutio", true},
    {1, 7, 26, "預收檢核", "t0405.PNG", "chkpreout", true},
    {1, 8, 22, "點數異動", "t0101.PNG", "adpoint", true},
    {1, 8, 23, "餘額明細", "t0206.PNG", "pctmpoint", true},
    {1, 8, 24, "異動明細", "t0302.PNG", "ppointio", true},
    {1, 8, 25, "點數檢核", "t0405.PNG", "chkctmpoint", true},
    {1, 9, 22, "毛利分析", "t0506.PNG", "pprofit", true},
    {2, 1, 22, "時段建立", "t0305.PNG", "hktime", true},
    {2, 1, 23, "場地預約單", "t0201.PNG", "rsalc", true},
    {2, 1, 24, "預約狀況表", "t0203.PNG", "pdayrsalc", true},
    {2, 2, 22, "借用單", "t0201.PNG", "borrow", true},
    {2, 2, 23, "借用明細表", "t0202.PNG", "pdaybor", true},
    {2, 3, 22, "電子發票傳輸", "t0610.PNG", "erecpup", true},
    {2, 3, 23, "愛心碼匯入", "t0615.png", "loveimport", true},
    {2, 3, 24, "發票配號檔", "t0606.png", "recpseq", true},
    {2, 3, 25, "空白發票轉檔", "t0607.png", "pblankrecp", true},
    {2, 4, 22, "請假管理", "t0105.PNG", "srest", true},
    {2, 4, 23, "請假紀錄表", "t0203.PNG", "psrest", true},
    {2, 5, 22, "時段建立", "t0305.PNG", "hktime1", true},
    {2, 5, 23, "會員預約單", "t0201.PNG", "rsalc1", true},
    {2, 5, 24, "預約明細表", "t0203.PNG", "pdayrsalc1", true},
    {2, 5, 25, "整批預約", "t0305.PNG", "rsalcgen", true},
    {2, 5, 26, "預約查詢", "t0101.PNG", "srsalce", true},
    {2, 6, 22, "公休檔建立", "t0305.PNG", "holiday", false},
    {2, 7, 22, "桌位建立", "t0201t.PNG", "hktable", true},
    {2, 8, 22, "上傳精靈", "upload.PNG", "updsys", true},
    {2, 8, 23, "下載精靈", "download.PNG", "downsys", true},
};

core::Flags allFlags(char c) {
    core::Flags f;
    // Settings 5 to 8 get 500 equal characters, so a test can start with their switches all on or
    // all off and then change single positions. The highest position changed below is 376.
    for (const char* s : {"5", "6", "7", "8"}) f.setText(s, std::string(500, c));
    return f;
}

const Row* rowAt(int page, int module, int slot) {
    for (const Row& r : kRows)
        if (r.page == page && r.module == module && r.slot == slot) return &r;
    return nullptr;
}

// What a fill shows: slot position → action, for the slots that are shown.
std::map<int, SlotAction> shown(const PageFill& f) {
    std::map<int, SlotAction> m;
    // kSlots and place run in parallel, so index i ties a fill to its slot number. A slot without
    // an action gets no key, and a comparison of maps then shows it as missing.
    for (size_t i = 0; i < kSlots.size(); ++i)
        if (!f.place[i].action.empty()) m[kSlots[i]] = f.place[i].action;
    return m;
}

TEST(ModuleTable, EveryRowOpensItsWindowWhenOnAndGivesItsNoticeWhenOff) {
    const core::Flags on = allFlags('1'), off = allFlags('0');
    for (int page = 1; page <= 2; ++page)
        for (int module = 1; module <= 9; ++module) {
            // The cost right stays 1 here so that pprofit opens in the switched-on fill; the next
            // test varies it. Page 2 has no rows for module 9, so the loop expects its slots to be
            // blank.
            const PageFill f1 = fill(page, module, on, 1), f0 = fill(page, module, off, 1);
            for (size_t i = 0; i < kSlots.size(); ++i) {
                const int slot = kSlots[i];
                const Row* r = rowAt(page, module, slot);
                const SlotFill& s1 = f1.place[i];
                const SlotFill& s0 = f0.place[i];
                const std::string where =
                    std::to_string(page) + "/" + std::to_string(module) + "/S" + std::to_string(slot);
                if (!r) {
                    // A slot the module does not use: no action, no picture, no caption.
                    EXPECT_TRUE(s1.action.empty() && s1.caption.isEmpty() && s1.picture.isEmpty()) << where;
                    EXPECT_TRUE(s0.action.empty() && s0.caption.isEmpty() && s0.picture.isEmpty()) << where;
                    continue;
                }
                EXPECT_EQ(s1.caption.toStdString(), r->caption) << where;
                EXPECT_EQ(s1.picture.toStdString(), r->picture) << where;
                ASSERT_EQ(s1.action.kind, SlotAction::Kind::Window) << where;
                EXPECT_EQ(s1.action.window.toStdString(), r->window) << where;
                if (!r->hasSwitch) {
                    EXPECT_EQ(s0.action, s1.action) << where;
                } else if (page == 1 && module == 1) {
                    // ctmimport is the one switched row in this module. Switched off, it
                    // disappears without a notice, unlike the switched rows of the other modules.
                    EXPECT_TRUE(s0.action.empty() && s0.caption.isEmpty()) << where;  // member import
                } else {
                    // Switched off: the slot stays with its caption and picture and says so.
                    EXPECT_EQ(s0.caption, s1.caption) << where;
                    EXPECT_EQ(s0.picture, s1.picture) << where;
                    ASSERT_EQ(s0.action.kind, SlotAction::Kind::Notice) << where;
                    // A fragment is enough here, since the module named in the notice differs from
                    // row to row.
                    EXPECT_NE(s0.action.notice.message.find("未啟用"), std::string::npos) << where;
                    EXPECT_EQ(s0.action.notice.kind, core::Outcome::Kind::Info) << where;
                }
            }
        }
    // The manual upload carries its mode; every other window opens with no arguments.
    EXPECT_EQ(fill(2, 8, on, 1).place[0].action.args, QVariantList{0});
    EXPECT_TRUE(fill(1, 5, on, 1).place[0].action.args.isEmpty());
}

TEST(ModuleTable, TheRulesBesidesTheTable) {
    // A case starts from flags of '1', applies its own changes and lists the complete result, so
    // an extra slot fails it just as a missing one does.
    struct Case {
        const char* what;
        int page, module;
        std::vector<std::tuple<const char*, int, char>> flags;  // set over all '1'
        int xcost;
        std::map<int, std::string> expect;  // slot → window name, or "!" + notice
    };
    // Built through moduleOffNotice() rather than typed out, so the cases pin the module name,
    // setting and position but do not depend on the wording around them.
    const std::string einv = "!" + settings::moduleOffNotice("電子發票模組", "6", 1).boxText();
    const std::string upload = "!" + settings::moduleOffNotice("電子發票上傳模組", "6", 97).boxText();
    const std::string purchase = "!" + settings::moduleOffNotice("進貨模組", "5", 68).boxText();
    // The e-invoice cases turn on setting 6. The module is on if position 1 or 97 is '1': with 1
    // at '0' and 97 at '1' the windows open, and with both at '0' the four slots give the module
    // notice. With 1 on and 97 off, S22 alone changes, to the upload notice. Position 98 picks the
    // window on S22: '0' gives erecpupt, '1' erecpup and '2' erecpup1. In the same way position
    // 223 of setting 7 gives updsys for '1' and updsysfire for '4'.
    const std::vector<Case> cases = {
        {"member import off hides S24 between shown slots",
         1,
         1,
         {{"5", 173, '0'}},
         1,
         {{22, "outpadj"}, {23, "mach"}, {25, "msearchlog"}}},
        {"member import shows only on '1'",
         1,
         1,
         {{"5", 173, '2'}},
         1,
         {{22, "outpadj"}, {23, "mach"}, {25, "msearchlog"}}},
        {"purchasing on: nine slots",
         1,
         5,
         {},
         1,
         {{22, "sup"},
          {23, "stock"},
          {24, "input"},
          {25, "pdayia"},
          {26, "psupde3"},
          {32, "pdaysis"},
          {33, "pgqty"},
          {34, "pdgqty"},
          {35, "chkqty"}}},
        {"purchasing off: the same nine, each a notice",
         1,
         5,
         {{"5", 68, '0'}},
         1,
         {{22, purchase},
          {23, purchase},
          {24, purchase},
          {25, purchase},
          {26, purchase},
          {32, purchase},
          {33, purchase},
          {34, purchase},
          {35, purchase}}},
        {"gross profit with the cost right", 1, 9, {}, 1, {{22, "pprofit"}}},
        {"gross profit without it", 1, 9, {}, 0, {{22, "!S此帳號無查看成本權限"}}},
        {"gross profit off whatever the right",
         1,
         9,
         {{"5", 161, '0'}},
         1,
         {{22, "!" + settings::moduleOffNotice("毛利分析模組", "5", 161).boxText()}}},
        {"e-invoices both off: four notices",
         2,
         3,
         {{"6", 1, '0'}, {"6", 97, '0'}},
         1,
         {{22, einv}, {23, einv}, {24, einv}, {25, einv}}},
        {"e-invoices by the upload switch alone, the component",
         2,
         3,
         {{"6", 1, '0'}, {"6", 98, '2'}},
         1,
         {{22, "erecpup1"}, {23, "loveimport"}, {24, "recpseq"}, {25, "pblankrecp"}}},
        {"e-invoices, the government files",
         2,
         3,
         {{"6", 98, '0'}},
         1,
         {{22, "erecpupt"}, {23, "loveimport"}, {24, "recpseq"}, {25, "pblankrecp"}}},
        {"e-invoices on, upload off: the notice on S22 alone",
         2,
         3,
         {{"6", 97, '0'}},
         1,
         {{22, upload}, {23, "loveimport"}, {24, "recpseq"}, {25, "pblankrecp"}}},
        {"upload to the document store", 2, 8, {{"7", 223, '4'}}, 1, {{22, "updsysfire"}, {23, "downsys"}}},
        {"upload off, download on",
         2,
         8,
         {{"7", 1, '0'}},
         1,
         {{22, "!" + settings::moduleOffNotice("上傳模組", "7", 1).boxText()}, {23, "downsys"}}},
        {"the closing days have no switch", 2, 6, {{"5", 376, '0'}}, 0, {{22, "holiday"}}},
        {"page 2 has no module 9", 2, 9, {}, 1, {}},
    };
    for (const Case& c : cases) {
        core::Flags f = allFlags('1');
        // A position holds a character, not a plain yes or no. Member import is hidden at '2' just
        // as at '0', while position 98 of setting 6 treats '2' as a choice of its own.
        for (const auto& [s, pos, v] : c.flags) f.setNmark(s, pos, 1, std::string(1, v));
        // Gross profit needs two things. Position 161 of setting 5 at '0' gives the module notice;
        // at '1' with a cost right of 0 the slot gives the notice about the account instead, and
        // pprofit opens when both are 1.
        const PageFill got = fill(c.page, c.module, f, c.xcost);
        // Windows and notices share one map of strings, and the "!" keeps a notice from passing as
        // a window name. boxText() starts with a letter for the kind, so a notice typed out by
        // hand must carry it, as "!S" does above.
        std::map<int, std::string> seen;
        for (const auto& [slot, a] : shown(got))
            seen[slot] = a.kind == SlotAction::Kind::Window ? a.window.toStdString() : "!" + a.notice.boxText();
        EXPECT_EQ(seen, c.expect) << c.what;
    }
}

TEST(ModuleTable, BlankActionsAreEmptyAndPage2HasNoNinthButton) {
    EXPECT_TRUE(SlotAction{}.empty());
    // A name or message of spaces counts as blank. This decides what shown() lists, because it
    // skips empty actions.
    EXPECT_TRUE(SlotAction::open("   ").empty());
    EXPECT_TRUE(SlotAction::say({}).empty());
    EXPECT_TRUE(SlotAction::say(core::Outcome::info("  ")).empty());
    EXPECT_FALSE(SlotAction::say(core::Outcome::info("x")).empty());
    EXPECT_EQ(pageButtons(1).size(), 9u);
    ASSERT_EQ(pageButtons(2).size(), 8u);
    // Page 2 has one button fewer than page 1, and tile 41 must stay without one.
    for (const PageButton& b : pageButtons(2)) EXPECT_NE(b.tile, 41);
    EXPECT_EQ(slotIndex(22), 0);
    // Slots run in rows of five, columns 2 to 6. Two full rows, from 22 and from 32, come before
    // row 4, and 46 is the fifth in its row: 2 * 5 + 4 = 14.
    EXPECT_EQ(slotIndex(46), 14);
    // Column 1 holds no slots, so 21 gives -1, which a caller must rule out before using the
    // result as an index.
    EXPECT_EQ(slotIndex(21), -1);
}

}  // namespace
