// The invoice management menu's jobs: a bought range entered as an allocation, the period register,
// the switch of the allocation in use and the adjust of its counter.
#include "invoices/invoice_menu.h"

#include <gtest/gtest.h>

#include "core/counters.h"
#include "core/settings_file.h"
#include "fixture.h"
#include "invoices/recpseq.h"

using namespace hd;
using namespace hd::invoices;

namespace {

struct MenuSite : hdtest::InvoiceSite {
    MenuSite() {
        flags().setNmark("2", 204, 1, "R");
        db::DataSession s(db());
        db::Cursor& c = s.use("COMPANY");
        c.appendBlank();
        c.replace("titleno", db::Value("T1"));
    }
    std::vector<std::string> register_() {
        std::vector<std::string> out;
        db().query(
            "SELECT \"monthno\", \"rpbdate\", \"rpedate\" FROM \"RPHEAD\" WHERE \"_del\" = 0 ORDER BY "
            "\"_recno\"",
            {}, [&](const db::RowReader& r) {
                out.push_back(r.text(0) + " " + r.text(1) + " " + r.text(2));
                return true;
            });
        db().query(
            "SELECT \"monthno\", \"line_no\", \"taxtype\", \"recphead\" FROM \"RPHITEM\" WHERE \"_del\" "
            "= 0 ORDER BY \"_recno\"",
            {}, [&](const db::RowReader& r) {
                out.push_back(r.text(0) + " " + std::to_string(static_cast<int>(r.real(1))) + " " +
                              r.text(2) + " " + r.text(3));
                return true;
            });
        return out;
    }
    // The purchase as the menu runs it: what it tells on its way, then what it hands back.
    std::string buy(std::string_view machno, const TrackEntry& e, const Date& today) {
        const Purchase p = purchaseAllocation(db(), machno, e, today, [&](const core::Outcome& o) {
            // Told with the allocation stored, the lock let go, and before it is made the one in use.
            EXPECT_EQ(db().depth(), 0);
            const std::string no = o.message.substr(o.message.find(':') + 1);
            EXPECT_TRUE(readAllocation(db(), no).has_value()) << o.message;
            EXPECT_NE(allocationInUse(db(), machno), no);
            told.push_back(o.boxText());
            return 0;
        });
        if (p.said) told.push_back(p.said.boxText());
        return p.tradeno;
    }
    std::string said() { return told.empty() ? "" : told.back(); }
    std::vector<std::string> told;
};

TEST(InvoiceMenu, PeriodsOfTheYear) {
    struct Case {
        int m, d;
        const char *first, *last, *b, *e;
    };
    for (const Case& c : {Case{2, 10, "2024-01-01", "2024-02-29", "11301", "11302"},
                          Case{11, 5, "2024-11-01", "2024-12-31", "11311", "11312"},
                          Case{12, 5, "2024-11-01", "2024-12-31", "11311", "11312"},
                          Case{5, 31, "2024-05-01", "2024-06-30", "11305", "11306"}}) {
        const InvoicePeriod p = invoicePeriodOf(*Date::fromYmd(2024, c.m, c.d));
        EXPECT_EQ(p.first.toIso(), c.first);
        EXPECT_EQ(p.last.toIso(), c.last);
        EXPECT_EQ(p.brecpmoth, c.b);
        EXPECT_EQ(p.erecpmoth, c.e);
    }
}

TEST(InvoiceMenu, PurchaseEntersTheAllocationAndItsPeriod) {
    MenuSite s;
    s.useAllocation("");
    const Date feb = *Date::fromYmd(2024, 2, 10);
    const std::string no = s.buy("M1", {"AB", "00000000", "00000049"}, feb);
    EXPECT_EQ(no, "R00001");
    EXPECT_EQ(s.said(), "S新增購買發票序號:R00001");
    const auto a = readAllocation(s.db(), no);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->t3.nowcount, "00000000");  // a first number of 0 gives eight zeros
    EXPECT_EQ(a->t2.nowcount, "00000000");
    EXPECT_EQ(a->t2.head, "AB");
    EXPECT_EQ(a->brecpmoth, "11301");
    EXPECT_EQ(a->erecpmoth, "11302");
    EXPECT_EQ(a->titleno, "T1");
    EXPECT_EQ(a->machno, "M1");
    EXPECT_EQ(allocationInUse(s.db(), "M1"), "R00001");
    core::SettingsValues stored;
    ASSERT_TRUE(core::SettingsFile::load(core::globals().settingsPath(), stored).fromFile);
    EXPECT_EQ(stored.flags.get2mark(210, 10), "R00001    ");

    // Other letters in the same period add two rows after the period's; known letters add none.
    EXPECT_EQ(s.buy("M1", {"CD", "00000101", "00000150"}, *Date::fromYmd(2024, 1, 3)), "R00002");
    EXPECT_EQ(readAllocation(s.db(), "R00002")->t3.nowcount, "00000100");
    EXPECT_EQ(s.buy("M1", {"CD", "00000201", "00000250"}, feb), "R00003");
    EXPECT_EQ(s.register_(), (std::vector<std::string>{"11302 2024-01-01 2024-02-29", "11302 1 2 AB",
                                                       "11302 2 3 AB", "11302 3 2 CD", "11302 4 3 CD"}));
}

TEST(InvoiceMenu, PurchaseRefusals) {
    MenuSite s;
    const Date may = *Date::fromYmd(2024, 5, 20);
    EXPECT_EQ(s.buy("M1", {"AB", "", "00000049"}, may), "");
    EXPECT_EQ(s.said(), "S輸入資料不完整,請檢查");
    // A range whose numbers are on this period's sales is in use already.
    s.addDocument("OUTP", "tradeno", "S1", "AB00000105");
    EXPECT_EQ(s.buy("M1", {"AB", "00000101", "00000150"}, may), "");
    EXPECT_EQ(s.said(), "S發票號碼:AB00000105已開過,此字軌號碼已在使用中,請檢查");
    {
        db::DataSession ds(s.db());
        ds.use("COMPANY").replace("titleno", db::Value(""));
    }
    EXPECT_EQ(s.buy("M1", {"EF", "00000101", "00000150"}, may), "");
    EXPECT_EQ(s.said(), "S未設定餐廳編號,請檢查\n請至 一般參數 → 前檯設定 的「門市資料設定」填寫門市編號,存檔後再購買設定");
    EXPECT_TRUE(s.register_().empty());
    EXPECT_EQ(s.told.size(), 3u);  // one refusal each, nothing told on the way
    EXPECT_EQ(core::getbotno("SEQNO", "recpseqno", "R", '0').number, "R00001");  // no number was taken
}

TEST(InvoiceMenu, PerStationPurchaseAndSwitch) {
    MenuSite s;
    s.flags().setNmark("3", 111, 1, "1");
    {
        db::DataSession ds(s.db());
        db::Cursor& m = ds.use("MACH");
        m.appendBlank();
        m.replace("machno", db::Value("M1"));
    }
    const Date may = *Date::fromYmd(2024, 5, 20);
    // A sale without a station: the allocation has no station and no MACH row changes.
    const std::string blank = s.buy("", {"AB", "00000001", "00000050"}, may);
    EXPECT_EQ(readAllocation(s.db(), blank)->machno, "");
    EXPECT_EQ(allocationInUse(s.db(), "M1"), "");
    const std::string mine = s.buy("M1", {"CD", "00000001", "00000050"}, may);
    EXPECT_EQ(allocationInUse(s.db(), "M1"), mine);
    // The switch, the adjust and their refusals.
    const core::Reply switched = recpseqsetOk(s.db(), "M1", blank, "");
    EXPECT_TRUE(switched);
    EXPECT_EQ(switched.said.boxText(), "S系統參數更新完成:收銀機 M1 即起使用發票購買序號 " + blank +
                                           ",不必重新進入本系統");
    EXPECT_EQ(allocationInUse(s.db(), "M1"), blank);
    // By station, a sale without a station has nothing to switch: refused, never said done.
    const core::Reply noStation = recpseqsetOk(s.db(), "", mine, "");
    EXPECT_FALSE(noStation);
    EXPECT_NE(noStation.said.message.find("這筆銷售沒有收銀機台"), std::string::npos) << noStation.said.message;
    EXPECT_EQ(allocationInUse(s.db(), "M1"), blank);
    const core::Reply unknown = recpseqsetOk(s.db(), "M1", "R404", "");
    EXPECT_FALSE(unknown);
    EXPECT_EQ(unknown.said.boxText(), "S發票購買序號:R404不存在,請檢查");
    const core::Reply blankCounter = recpseqsetOk(s.db(), "M1", "", "");
    EXPECT_FALSE(blankCounter);
    EXPECT_EQ(blankCounter.said.boxText(), "S新的購買序號未輸入或輸入長度不為8碼,請檢查");
    const core::Reply adjusted = recpseqsetOk(s.db(), "M1", "", "00000009");
    EXPECT_TRUE(adjusted);
    EXPECT_FALSE(adjusted.said);
    EXPECT_EQ(readAllocation(s.db(), blank)->t2.nowcount, "00000009");
    EXPECT_EQ(readAllocation(s.db(), blank)->t3.nowcount, "00000009");
}

}  // namespace
