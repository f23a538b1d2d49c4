// Allocations and the taking of invoice numbers on a real data file; stations taking at once.
#include "invoices/recpseq.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "core/msgbox.h"
#include "core/settings_file.h"
#include "fixture.h"
#include "invoices/blank_numbers.h"
#include "invoices/invoice_menu.h"
#include "invoices/track_import.h"
#include "support/child_processes.h"
#include "support/pg_cluster.h"
#include "support/settings_access.h"
#include "ui/forms/show_outcome.h"

using namespace hd;
using namespace hd::invoices;

namespace {

const Date kMay = *Date::fromYmd(2024, 5, 20);  // ROC 113, within the fixture's period

// `f` for each case on a fresh site of each engine: the data file, then a new database of the test
// cluster's server when it is up (a failure when it should be and is not). Allocation numbers are
// headed R; the case's `what` names it in a failure.
template <class Case, size_t N, class F>
void onEachSite(const Case (&cases)[N], F&& f) {
    hdtest::PgCluster* cluster = hdtest::PgCluster::get();
    if (!cluster && !std::getenv("HD_SKIP_POSTGRES")) ADD_FAILURE() << hdtest::PgCluster::why();
    std::vector<hdtest::PgCluster*> servers{nullptr};
    if (cluster) servers.push_back(cluster);
    for (hdtest::PgCluster* server : servers)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (server ? " on the server" : " on the data file"));
            hdtest::InvoiceSite s;
            if (server) s.onServer(server->createDatabase());
            if (::testing::Test::HasFatalFailure()) return;
            s.flags().setNmark("2", 204, 1, "R");
            f(c, s);
            if (::testing::Test::HasFatalFailure()) return;
        }
}

TEST(Recpseq, TakesPeeksAndTestsOneNumberSpace) {
    hdtest::InvoiceSite s;
    s.addAllocation("R000000001", "AB", "00000101", "00000103", "00000100");
    struct Step {
        char type;
        int track;
        const char* answer;
        const char* now3;
        const char* now2;
    };
    // Both tracks carry the same letters and range: a take of either goes on from the higher counter.
    const Step steps[] = {
        {'0', 2, "AB00000101", "00000100", "00000100"}, {'2', 2, "AB00000101", "00000100", "00000100"},
        {'1', 2, "AB00000101", "00000101", "00000101"}, {'1', 1, "AB00000102", "00000102", "00000102"},
        {'2', 1, "AB00000103", "00000102", "00000102"}, {'1', 2, "AB00000103", "00000103", "00000103"},
        {'1', 2, "NODATA", "00000103", "00000103"},     {'1', 1, "NODATA", "00000103", "00000103"},
        {'2', 2, "NODATA", "00000103", "00000103"},     {'0', 2, "AB00000104", "00000103", "00000103"},
        {'3', 2, "NODATA", "00000103", "00000103"},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(std::string(1, st.type) + " track " + std::to_string(st.track));
        EXPECT_EQ(getrecp(s.db(), st.type, st.track, "R000000001"), st.answer);
        EXPECT_EQ(s.field("R000000001", "nowcount3"), st.now3);
        EXPECT_EQ(s.field("R000000001", "nowcount2"), st.now2);
    }
    EXPECT_EQ(s.field("R000000001", "clsmark"), "1");
    for (char type : {'0', '1', '2'}) EXPECT_EQ(getrecp(s.db(), type, 2, "R999"), "NODATA");

    // A counter of eight zeros hands out 1; a fresh range its first number.
    s.addAllocation("R000000002", "CD", "00000000", "00000009", "00000000");
    EXPECT_EQ(getrecp(s.db(), '1', 2, "R000000002"), "CD00000001");
    EXPECT_EQ(s.field("R000000002", "clsmark"), "0");
}

TEST(Recpseq, TracksOfOtherLettersRunApart) {
    hdtest::InvoiceSite s;
    s.addAllocation("R1", "AB", "00000001", "00000050", "00000000");
    s.setField("R1", "rphead2", db::Value("CD"));
    EXPECT_EQ(getrecp(s.db(), '1', 2, "R1"), "CD00000001");
    EXPECT_EQ(getrecp(s.db(), '1', 2, "R1"), "CD00000002");
    EXPECT_EQ(getrecp(s.db(), '1', 1, "R1"), "AB00000001");
    EXPECT_EQ(s.field("R1", "nowcount3"), "00000001");
    EXPECT_EQ(s.field("R1", "nowcount2"), "00000002");
    // getnowrecp: tax kind 1 or a shared track shows track 1, every other kind track 2.
    EXPECT_EQ(getnowrecp(s.db(), "R1", 1), "AB00000002");
    EXPECT_EQ(getnowrecp(s.db(), "R1", 2), "CD00000003");
    EXPECT_EQ(getnowrecp(s.db(), "R1", 3), "CD00000003");
    s.setField("R1", "rfixmark", db::Value(1));
    EXPECT_EQ(getnowrecp(s.db(), "R1", 3), "AB00000002");
    EXPECT_EQ(getnowrecp(s.db(), "R9", 1), "");
}

TEST(Recpseq, TrackChoice) {
    using D = InvoiceDevice;
    struct Case {
        D device;
        int taxmark, rfixmark, track;
    };
    for (const Case& c : {Case{D::Triplicate, 1, 0, 1}, Case{D::Triplicate, 2, 0, 2},
                          Case{D::Triplicate, 2, 1, 1}, Case{D::Triplicate, 3, 1, 0},
                          Case{D::Serial, 2, 0, 2}, Case{D::Serial, 1, 1, 1}, Case{D::EInvoice, 1, 1, 2}})
        EXPECT_EQ(trackFor(c.device, c.taxmark, c.rfixmark), c.track);
}

TEST(Recpseq, AllocationInUseByStationOrSetting) {
    hdtest::InvoiceSite s;
    s.useAllocation("R000000007");
    EXPECT_EQ(allocationInUse(s.db(), "M1"), "R000000007");
    {
        db::DataSession ds(s.db());
        db::Cursor& m = ds.use("MACH");
        m.appendBlank();
        m.replace("machno", db::Value("M1"));
        m.replace("tno", db::Value("R000000008"));
    }
    // Standard mode: into 2/210 and the settings file.
    ASSERT_TRUE(setAllocationInUse(s.db(), "M1", "R000000009"));
    core::SettingsValues stored;
    ASSERT_TRUE(core::SettingsFile::load(core::globals().settingsPath(), stored).fromFile);
    EXPECT_EQ(stored.flags.get2mark(210, 10), "R000000009");
    // Per station: MACH.tno; a blank station changes no row.
    s.flags().setNmark("3", 111, 1, "1");
    EXPECT_EQ(allocationInUse(s.db(), "M1"), "R000000008");
    EXPECT_EQ(allocationInUse(s.db(), ""), "");
    ASSERT_TRUE(setAllocationInUse(s.db(), "M1", "R000000010"));
    ASSERT_TRUE(setAllocationInUse(s.db(), "", "R000000011"));
    EXPECT_EQ(allocationInUse(s.db(), "M1"), "R000000010");
}

TEST(Recpseq, ChecksBeforeATake) {
    hdtest::InvoiceSite s;
    struct Case {
        const char* what;
        const char* field;  // changed from a sound allocation; nullptr: none
        const char* value;
        int rfixmark;
        CheckStyle style;
        Date day;
        const char* message;
    };
    const auto P = CheckStyle::PrintButton, C = CheckStyle::Checkout;
    const Date june = *Date::fromYmd(2024, 6, 30), july = *Date::fromYmd(2024, 7, 1);
    const Case cases[] = {
        {"sound", nullptr, "", 0, P, june, ""},
        {"blank letters", "rphead2", "", 0, P, kMay, "S 發票資料設定有誤,請重新確認03"},
        {"blank letters, shared track", "rphead3", "", 1, P, kMay, "S 發票資料設定有誤,請重新確認02"},
        {"track 2 unused when shared", "rphead2", "", 1, P, kMay, ""},
        {"blank current number", "nowcount3", "", 0, P, kMay, "S 發票資料設定有誤,請重新確認03"},
        {"first above last", "init2", "00000200", 0, P, kMay, "S 發票資料設定有誤,請重新確認03"},
        {"used up", "nowcount2", "00000150", 0, P, kMay, "S發票號碼已用完,請輸入另一組新的號碼"},
        {"other month, checked last", "rphead2", "", 0, P, july, "S 發票資料設定有誤,請重新確認03"},
        {"other month", nullptr, "", 0, P, july, "S 發票購買序號不屬於此銷貨月份,請檢查"},
        {"checkout: other month first", "rphead2", "", 0, C, july, "S 發票購買序號不屬於此銷貨月份,請檢查"},
        {"checkout: blank letters", "rphead2", "", 0, C, kMay, "S 發票資料設定有誤,請重新確認"},
        {"checkout: used up", "nowcount3", "00000150", 0, C, kMay, "S發票號碼已用完,請輸入另一組新的號碼"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string key = "K" + std::to_string(++n);
        s.addAllocation(key, "AB", "00000101", "00000150", "00000100", c.rfixmark);
        if (c.field) s.setField(key, c.field, db::Value(c.value));
        EXPECT_EQ(
            checkAllocation(readAllocation(s.db(), key), key, c.day, c.rfixmark != 1, c.style).boxText(),
            s.shown(c.message));
    }
    EXPECT_EQ(checkAllocation(std::nullopt, "R77", kMay, true, CheckStyle::Checkout),
              core::Outcome::info("發票購買序號設定有誤,請檢查<R77>\n" + allocationMissing("R77")));
    EXPECT_EQ(checkAllocation(std::nullopt, "R77", kMay, true, CheckStyle::PrintButton),
              core::Outcome::info("發票資料設定有誤,請重新確認03"));
}

TEST(Recpseq, MasterSaveNeverMovesACounterUnderNumbersHandedOut) {
    hdtest::InvoiceSite s;
    s.addAllocation("R1", "AB", "00000101", "00000200", "00000100");
    s.setField("R1", "nowcount2", db::Value("00000130"));  // e-invoices went on on track 2
    Allocation edited = *readAllocation(s.db(), "R1");
    const Allocation stored = edited;
    edited.t3.nowcount = "00000110";
    EXPECT_EQ(recpseqSaveCheck(s.db(), edited, &stored).boxText(),
              "W目前號碼不可小於已開出的發票號碼AB00000130");
    edited.t3.nowcount = "00000130";
    EXPECT_EQ(recpseqSaveCheck(s.db(), edited, &stored).boxText(), "");
    copyTriplicateTrack(edited);
    EXPECT_EQ(edited.t2.nowcount, "00000130");
    EXPECT_EQ(edited.t2.head, "AB");

    // A new allocation over numbers already on sales (R1 deleted in the master, so that the range is
    // free again): the highest one, also from a sale's page list.
    {
        db::DataSession ds(s.db());
        ASSERT_TRUE(ds.use("RECPSEQ").locateEqual({{"tradeno", db::Value("R1")}}));
        ds.at("RECPSEQ").deleteRow();
    }
    s.addDocument("OUTP", "tradeno", "S1", "AB00000141", "/AB00000140/AB00000141");
    s.addDocument("OUTP", "tradeno", "S2", "ZZ00000190");
    s.addDocument("OUTP", "tradeno", "S3", "XY00000001", "/AB00000145/XY00000001");
    // The same letters and numbers bought for another period are that period's invoices.
    s.addAllocation("R0", "AB", "00000101", "00000200", "00000200");
    s.setField("R0", "brecpmoth", db::Value("11205"));
    s.setField("R0", "erecpmoth", db::Value("11206"));
    s.addAllocation("R8", "AB", "00000101", "00000200", "00000200");
    s.setField("R8", "brecpmoth", db::Value("11307"));
    s.setField("R8", "erecpmoth", db::Value("11308"));
    s.addDocument("OUTP", "tradeno", "S4", "AB00000199", "", *Date::fromYmd(2023, 6, 3));
    s.addDocument("PREOUT", "cashino", "P4", "AB00000198", "", *Date::fromYmd(2024, 7, 1));
    Allocation fresh;
    fresh.brecpmoth = "11305";
    fresh.erecpmoth = "11306";
    fresh.t3 = {"AB", "00000101", "00000200", "00000100"};
    EXPECT_EQ(recpseqSaveCheck(s.db(), fresh, nullptr).boxText(),
              "W目前號碼不可小於已開出的發票號碼AB00000145");
    fresh.t3.nowcount = "00000145";
    EXPECT_EQ(recpseqSaveCheck(s.db(), fresh, nullptr).boxText(), "");
    fresh.t3.final = "00000099";
    EXPECT_EQ(recpseqSaveCheck(s.db(), fresh, nullptr).boxText(), "W發票終止號碼不可小於啟始號碼");
    fresh.t3 = {"AB", "00000101", "00000200", ""};
    EXPECT_EQ(recpseqSaveCheck(s.db(), fresh, nullptr).boxText(), "W目前號碼請填入起始號碼-1");
}

// A number is used in the period of the document that carries it: a document of another period
// (its allocation deleted since, or none at all) blocks nothing at the menu's purchase, the master,
// the adjust and the blank-number file of this period, and one of this period blocks all four.
TEST(Recpseq, ANumberIsUsedInThePeriodOfTheDocumentThatCarriesIt) {
    struct Case {
        const char* what;
        const char* table;  // OUTP or PREOUT
        Date day;
        const char *recpno, *rem;
        bool used;
    };
    const auto d = [](int y, int m, int day) { return *Date::fromYmd(y, m, day); };
    const Case cases[] = {
        {"a sale of last year's period", "OUTP", d(2023, 5, 20), "AB00000010", "", false},
        {"a top-up of last year's period", "PREOUT", d(2023, 6, 1), "AB00000010", "", false},
        {"a page list of last year's period", "OUTP", d(2023, 5, 20), "XY00000001", "/AB00000010/XY00000001",
         false},
        {"a sale of the day before the period", "OUTP", d(2024, 4, 30), "AB00000010", "", false},
        {"a sale of the day after it", "OUTP", d(2024, 7, 1), "AB00000010", "", false},
        {"a sale of its first day", "OUTP", d(2024, 5, 1), "AB00000010", "", true},
        {"a top-up of its last day", "PREOUT", d(2024, 6, 30), "AB00000010", "", true},
        {"a page list of the period", "OUTP", d(2024, 5, 31), "XY00000001", "/AB00000010/XY00000001", true},
    };
    onEachSite(cases, [](const Case& c, hdtest::InvoiceSite& s) {
        {
            db::DataSession ds(s.db());
            ds.use("COMPANY").appendBlank();
            ds.at("COMPANY").replace("titleno", db::Value("T1"));
        }
        // Last year's May-June allocation of the same numbers, deleted in the master since.
        s.addAllocation("R0", "AB", "00000001", "00000050", "00000030");
        s.setField("R0", "brecpmoth", db::Value("11205"));
        s.setField("R0", "erecpmoth", db::Value("11206"));
        {
            db::DataSession ds(s.db());
            ASSERT_TRUE(ds.use("RECPSEQ").locateEqual({{"tradeno", db::Value("R0")}}));
            ds.at("RECPSEQ").deleteRow();
        }
        s.addDocument(c.table, std::string(c.table) == "OUTP" ? "tradeno" : "cashino", "D1", c.recpno, c.rem,
                      c.day);
        // The menu's purchase of the same numbers for this May-June.
        const Purchase bought = purchaseAllocation(s.db(), "M1", {"AB", "00000001", "00000050"}, kMay, {});
        EXPECT_EQ(bought.tradeno.empty(), c.used);
        EXPECT_EQ(bought.said.boxText(),
                  c.used ? "S發票號碼:AB00000010已開過,此字軌號碼已在使用中,請檢查" : "");
        std::string key = bought.tradeno;
        if (key.empty()) {
            key = "R1";
            s.addAllocation(key, "AB", "00000001", "00000050", "00000000");
        }
        s.setField(key, "titleno", db::Value("T1"));
        // The master keeps the counter at eight zeros.
        const Allocation stored = *readAllocation(s.db(), key);
        EXPECT_EQ(recpseqSaveCheck(s.db(), stored, &stored).boxText(),
                  c.used ? "W目前號碼不可小於已開出的發票號碼AB00000010" : "");
        // The blank-number file of the period.
        std::string runs;
        for (const BlankRun& r : blankRuns(s.db(), "T1", "11306"))
            runs += (runs.empty() ? "" : " ") + r.head + r.bno + "-" + r.eno;
        EXPECT_EQ(runs, c.used ? "AB00000001-00000009 AB00000011-00000050" : "AB00000001-00000050");
        // The adjust to the paper in the printer, whose next number is the one on the document.
        const core::Reply adjusted = adjustDuplicateCounter(s.db(), key, "00000009");
        EXPECT_EQ(adjusted.ok, !c.used);
        EXPECT_EQ(adjusted.said.boxText(), c.used ? "S發票號碼:AB00000010已開過,請檢查" : "");
    });
}

TEST(Recpseq, AdjustFollowsThePaperButNeverOntoAnIssuedNumber) {
    hdtest::InvoiceSite s;
    s.addAllocation("R1", "AB", "00000101", "00000200", "00000110");
    s.addDocument("OUTP", "tradeno", "S1", "AB00000104", "/AB00000103/AB00000104");
    s.addDocument("PREOUT", "cashino", "P1", "AB00000105");
    struct Case {
        const char* typed;
        bool done;
        const char* message;
        const char* now2;
    };
    const Case cases[] = {
        {"0000010", false, "S 新的購買序號未輸入或輸入長度不為8碼,請檢查", "00000110"},
        {"0000010a", false, "S 新的購買序號未輸入或輸入長度不為8碼,請檢查", "00000110"},
        {"00000102", false, "S 發票號碼:AB00000103已開過,請檢查", "00000110"},
        {"00000104", false, "S 發票號碼:AB00000105已開過,請檢查", "00000110"},
        {"00000100", false, "S 發票號碼:AB00000105已開出,調整使用發票不可小於此號碼,請檢查", "00000110"},
        // Back over numbers taken for sales never saved: the paper in the printer did not print them.
        {"00000105", true, "", "00000105"},
        {"00000120", true, "", "00000120"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const core::Reply r = adjustDuplicateCounter(s.db(), "R1", c.typed);
        EXPECT_EQ(r.ok, c.done);
        EXPECT_EQ(r.said.boxText(), s.shown(c.message));
        EXPECT_EQ(s.field("R1", "nowcount2"), c.now2);
    }
    // One number space has one counter: the next take follows the adjust.
    EXPECT_EQ(s.field("R1", "nowcount3"), "00000120");
    EXPECT_EQ(getrecp(s.db(), '1', 1, "R1"), "AB00000121");
    EXPECT_TRUE(adjustDuplicateCounter(s.db(), "R404", "00000001"));  // no allocation: nothing to change
}

TEST(Recpseq, CountersStayWithinTheRangeBought) {
    hdtest::InvoiceSite s;
    s.addAllocation("R1", "AB", "00000101", "00000150", "00000100");
    // The master: the current number from the first − 1 to the last.
    struct Master {
        const char* counter;
        const char* message;
    };
    const std::string outside = "W目前號碼須介於起始號碼-1(00000100)與終止號碼(00000150)之間";
    for (const Master& c :
         {Master{"00000000", outside.c_str()}, Master{"00000099", outside.c_str()}, Master{"00000100", ""},
          Master{"00000150", ""}, Master{"00000151", outside.c_str()}}) {
        Allocation edited = *readAllocation(s.db(), "R1");
        const Allocation stored = edited;
        edited.t3.nowcount = c.counter;
        EXPECT_EQ(recpseqSaveCheck(s.db(), edited, &stored).boxText(), c.message) << c.counter;
    }
    // The adjust: the same bounds on the duplicate track.
    struct Adjust {
        const char* typed;
        bool done;
    };
    for (const Adjust& c : {Adjust{"00000000", false}, Adjust{"00000099", false}, Adjust{"00000151", false},
                            Adjust{"00000150", true}, Adjust{"00000100", true}}) {
        const core::Reply r = adjustDuplicateCounter(s.db(), "R1", c.typed);
        EXPECT_EQ(r.ok, c.done) << c.typed;
        if (!c.done) {
            EXPECT_EQ(r.said.boxText(), "S調整使用發票須介於00000100與00000150之間,請檢查") << c.typed;
        }
    }
    EXPECT_EQ(s.field("R1", "nowcount2"), "00000100");
    // A counter set below the range some other way: nothing is handed out, and the takers say the
    // allocation is badly set.
    s.setField("R1", "nowcount2", db::Value("00000000"));
    s.setField("R1", "nowcount3", db::Value("00000000"));
    EXPECT_EQ(getrecp(s.db(), '1', 2, "R1"), "NODATA");
    EXPECT_EQ(getrecp(s.db(), '2', 1, "R1"), "NODATA");
    EXPECT_EQ(s.field("R1", "nowcount2"), "00000000");
    EXPECT_EQ(checkAllocation(readAllocation(s.db(), "R1"), "R1", kMay, true, CheckStyle::Checkout),
              core::Outcome::info("發票資料設定有誤,請重新確認"));
    // A range from 00000000 whose counter is one below it hands out 00000000 first.
    s.addAllocation("R2", "CD", "00000000", "00000002", "-1");
    EXPECT_EQ(getnowrecp(s.db(), "R2", 2), "CD00000000");
    EXPECT_FALSE(checkAllocation(readAllocation(s.db(), "R2"), "R2", kMay, true, CheckStyle::Checkout));
    EXPECT_EQ(getrecp(s.db(), '1', 2, "R2"), "CD00000000");
    EXPECT_EQ(getrecp(s.db(), '1', 1, "R2"), "CD00000001");
    EXPECT_EQ(s.field("R2", "nowcount3"), "00000001");
    Allocation fresh;
    fresh.brecpmoth = "11305";
    fresh.erecpmoth = "11306";
    fresh.t3 = {"EF", "00000000", "00000009", "-1"};
    EXPECT_EQ(recpseqSaveCheck(s.db(), fresh, nullptr).boxText(), "");
    fresh.t3.nowcount = "-2";
    EXPECT_EQ(recpseqSaveCheck(s.db(), fresh, nullptr).boxText(),
              "W目前號碼須介於起始號碼-1(-1)與終止號碼(00000009)之間");
}

TEST(Recpseq, OneRangeOneAllocation) {
    hdtest::InvoiceSite s;
    s.addAllocation("R1", "AB", "00000001", "00000050", "00000000");
    struct Case {
        const char* what;
        const char *letters, *init, *final, *b, *e;
        const char* letters2;  // the duplicate track's letters, when they differ
        bool refused;
    };
    const Case cases[] = {
        {"the same range", "AB", "00000001", "00000050", "11305", "11306", nullptr, true},
        {"overlapping", "AB", "00000040", "00000090", "11305", "11306", nullptr, true},
        {"inside", "AB", "00000010", "00000020", "11305", "11306", nullptr, true},
        {"a month in common", "AB", "00000050", "00000060", "11306", "11307", nullptr, true},
        {"on the duplicate track", "XY", "00000020", "00000030", "11305", "11306", "AB", true},
        {"the next numbers", "AB", "00000051", "00000100", "11305", "11306", nullptr, false},
        {"other letters", "CD", "00000001", "00000050", "11305", "11306", nullptr, false},
        {"another period", "AB", "00000001", "00000050", "11307", "11308", nullptr, false},
        {"no period", "AB", "00000001", "00000050", "", "", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Allocation a;
        a.brecpmoth = c.b;
        a.erecpmoth = c.e;
        a.t3 = {c.letters, c.init, c.final, "00000000"};
        a.t2 = a.t3;
        if (c.letters2) a.t2.head = c.letters2;
        const std::string refusal = overlapRefusal(s.db(), a, "").message;
        EXPECT_EQ(!refusal.empty(), c.refused) << refusal;
        if (c.refused) {
            EXPECT_NE(refusal.find("配號序號R1(11305~11306 AB00000001~00000050)"), std::string::npos);
        }
        // The row itself, edited, is not compared with itself.
        EXPECT_FALSE(overlapRefusal(s.db(), a, "R1"));
    }
    // The master refuses a new row over R1, and an edit of another row moved over it.
    s.addAllocation("R2", "AB", "00000051", "00000100", "00000050");
    Allocation moved = *readAllocation(s.db(), "R2");
    const Allocation stored = moved;
    EXPECT_EQ(recpseqSaveCheck(s.db(), moved, &stored).boxText(), "");
    moved.t3.init = "00000050";
    moved.t3.nowcount = "00000049";
    EXPECT_EQ(recpseqSaveCheck(s.db(), moved, &stored)
                  .boxText()
                  .rfind("W發票字軌AB00000050~00000100與配號序號R1(", 0),
              0u);
}

TEST(Recpseq, FourStationsTakeDistinctNumbersFromBothTracks) {
    hdtest::TempDir dir;
    {
        hdtest::ScriptedDrawer d;
        core::setDataCatalogue(&schema::catalogue());
        ASSERT_TRUE(core::Init1(dir.path(), core::Program::Hourdesk, &hd::ui::showOutcome).ok);
        {
            db::DataSession s(*core::globals().data);
            db::Cursor& c = s.use("RECPSEQ");
            c.appendBlank();
            for (auto [f, v] : {std::pair{"tradeno", "R1"},
                                {"rphead3", "AB"},
                                {"rphead2", "AB"},
                                {"init3", "00000001"},
                                {"init2", "00000001"},
                                {"final3", "00009999"},
                                {"final2", "00009999"},
                                {"nowcount3", "00000000"},
                                {"nowcount2", "00000000"}})
                c.replace(f, db::Value(v));
        }
        core::Init0();
    }
    std::vector<QStringList> args;
    for (int i = 0; i < 4; ++i)
        args.push_back(
            {QString::fromStdString(dir.path().string()), "R1", "100", QString::number(i % 2 + 1)});
    const std::vector<std::string> lines = hdtest::runAtOnce("recp_child", args);
    const std::set<std::string> seen(lines.begin(), lines.end());
    const size_t total = lines.size();
    EXPECT_EQ(total, 400u);
    EXPECT_EQ(seen.size(), 400u);
    EXPECT_EQ(*seen.rbegin(), "AB00000400");
}

// Answers like the scripted drawer, and first lets the test act on the box.
struct HookDrawer : hdtest::ScriptedDrawer {
    std::function<void(const core::MsgRequest&)> onAsk;
    int ask(const core::MsgRequest& r) override {
        if (onAsk) onAsk(r);
        return ScriptedDrawer::ask(r);
    }
};

TEST(Recpseq, TwoStationsEnteringOneRangeMakeOneAllocation) {
    // The other station enters its range and holds the write lock until this one waits for it;
    // this one then enters an overlapping range by another route and must see the other's row.
    struct Case {
        const char* what;
        QStringList other;
        std::function<std::string(db::Database&)> mine;
        const char* ending;
    };
    const Date may = *Date::fromYmd(2024, 5, 20);
    const Case cases[] = {
        {"menu there, fetch here",
         {"held", "menu", "M2", "AB", "00000001", "00000050", "2024-05-20"},
         [](db::Database& db) {
             Allocation a;
             a.brecpmoth = "11305";
             a.erecpmoth = "11306";
             a.titleno = "T1";
             a.t3 = {"AB", "00000040", "00000090", "39"};
             a.t2 = a.t3;
             std::vector<std::string> keys;
             const auto say = [](const core::Outcome& o) { return core::msgbox(o.boxText()); };
             return addAllocations(db, {a}, say, &keys).added == 1 ? keys.front() : std::string();
         },
         ",不匯入"},
        {"fetch there, menu of the other station here",
         {"held", "fetch", "AB", "00000001", "00000050", "11305", "11306", "T1"},
         [may](db::Database& db) {
             const auto say = [](const core::Outcome& o) { return core::msgbox(o.boxText()); };
             const Purchase p = purchaseAllocation(db, "M1", {"AB", "00000001", "00000050"}, may, say);
             say(p.said);
             return p.tradeno;
         },
         ",請檢查"},
    };
    // On the data file and on the database server.
    onEachSite(cases, [](const Case& c, hdtest::InvoiceSite& s) {
        s.flags().setNmark("3", 111, 1, "1");  // per station
        ASSERT_TRUE(hdtest::saveSettings(core::globals().settingsPath(), core::globals()));
        {
            db::DataSession ds(s.db());
            ds.use("COMPANY").appendBlank();
            ds.at("COMPANY").replace("titleno", db::Value("T1"));
            for (const char* m : {"M1", "M2"}) {
                ds.use("MACH").appendBlank();
                ds.at("MACH").replace("machno", db::Value(m));
            }
        }
        hdtest::ChildStation other("alloc_child", s.dir.path(), c.other);
        ASSERT_TRUE(other.waitFor("held"));
        HookDrawer hook;
        bool letGo = false;
        hook.onAsk = [&](const core::MsgRequest& r) {
            if (!letGo && r.text.find("鎖定") != std::string::npos) {
                letGo = true;
                other.go();
            }
        };
        s.db().setLockAttemptMs(200);
        EXPECT_EQ(c.mine(s.db()), "");
        EXPECT_TRUE(letGo);  // it waited for the other station's lock
        EXPECT_EQ(other.result().rfind("added R", 0), 0u);
        ASSERT_FALSE(hook.asked.empty());
        const std::string said = hook.asked.back().text;
        EXPECT_NE(said.find("的號碼重疊,同一號碼不可配給兩組配號"), std::string::npos) << said;
        EXPECT_EQ(said.substr(said.size() - std::string(c.ending).size()), c.ending);
        EXPECT_EQ(hdtest::scalar(s.db(), "SELECT COUNT(*) FROM \"RECPSEQ\" WHERE \"_del\" = 0"), 1);
    });
}

}  // namespace
