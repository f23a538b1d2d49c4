// Members' stored goods without a window: the balance each save and delete leaves, numbering, a
// failed write, the searches and the report's selection.
#include <gtest/gtest.h>

#include <set>

#include "consign_site.h"
#include "core/counters.h"
#include "core/init.h"
#include "schema/schema.h"
#include "support/child_processes.h"
#include "ui/forms/show_outcome.h"

using namespace hd;
using namespace hd::consignment;
using hdtest::ConsignDoc;
using hdtest::ConsignSite;

namespace {

const DocKind& IN = consignmentIn();
const DocKind& OUT = consumption();

TEST(StoredGoods, SavesAndDeletesMoveTheBalanceByWhatIsStored) {
    ConsignSite site;
    // Stored 5, drew 2: 3 left. Drawing more than is left goes below zero.
    ASSERT_EQ(site.save(IN, {"I1", "M1", "2024-05-06", {{"A", 5}}}).outcome, DocResult::Saved);
    EXPECT_EQ(site.bal("M1", "A"), 5);
    ASSERT_EQ(site.save(OUT, {"U1", "M1", "2024-05-06", {{"A", 2}}}).outcome, DocResult::Saved);
    EXPECT_EQ(site.bal("M1", "A"), 3);
    ASSERT_EQ(site.save(OUT, {"U2", "M1", "2024-05-06", {{"A", 3}}}).outcome, DocResult::Saved);
    EXPECT_EQ(site.bal("M1", "A"), 0);  // the row stays at 0
    ASSERT_EQ(site.save(OUT, {"U3", "M1", "2024-05-06", {{"A", 1}}}).outcome, DocResult::Saved);
    EXPECT_EQ(site.bal("M1", "A"), -1);
    // Goods never stored: a row with the quantity drawn, negated.
    site.save(OUT, {"U4", "M2", "2024-05-06", {{"B", 2.5}}});
    EXPECT_EQ(site.bal("M2", "B"), -2.5);

    // Editing the consignment-in from 5 to 3: 2 lower. An unchanged edit changes nothing.
    site.save(IN, {"I1", "M1", "2024-05-06", {{"A", 3}}}, false);
    EXPECT_EQ(site.bal("M1", "A"), -3);
    site.save(IN, {"I1", "M1", "2024-05-06", {{"A", 3}}}, false);
    EXPECT_EQ(site.bal("M1", "A"), -3);
    // Another member and other goods: the stored lines go back to the old pair.
    site.save(IN, {"I1", "M2", "2024-05-06", {{"B", 3}}}, false);
    EXPECT_EQ(site.bal("M1", "A"), -6);
    EXPECT_EQ(site.bal("M2", "B"), 0.5);
    // Deleting gives back what is stored (3), whoever edited last.
    ASSERT_EQ(deleteDocument(site.db(), IN, "I1").outcome, DocResult::Saved);
    EXPECT_EQ(site.bal("M2", "B"), -2.5);
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM CTMSIN WHERE _del = 0"), 0);
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM UJITEM WHERE _del = 0"), 0);
    // A consumption deleted gives its quantity back.
    deleteDocument(site.db(), OUT, "U4");
    EXPECT_EQ(site.bal("M2", "B"), 0);
    // Deleting a document that is not there is a failure, not a success.
    EXPECT_EQ(deleteDocument(site.db(), OUT, "NONE").outcome, DocResult::Failed);
}

TEST(StoredGoods, LinesAreTidiedAndOnlyCountingLinesReachTheBalance) {
    ConsignSite site;
    // Two lines of A add up; blank goods and 0 quantities go; 2.5 sorts between 2 and 3.
    const auto r = site.save(
        IN, {"I1", "", "2024-05-06", {{"A", 1, 1}, {"", 4, 2}, {"B", 2, 3}, {"A", 3, 2.5}, {"B", 0, 4}}});
    ASSERT_EQ(r.outcome, DocResult::Saved);
    // Saved without a member: stored under a blank member.
    EXPECT_EQ(site.bal("", "A"), 4);
    EXPECT_EQ(site.bal("", "B"), 2);
    EXPECT_EQ(site.balanceRows(), 2);
    EXPECT_EQ(site.text("SELECT group_concat(goodno || ':' || line_no || ':' || pkno, ' ') FROM "
                        "(SELECT * FROM UJITEM WHERE _del = 0 ORDER BY line_no)"),
              "A:1.0:1 A:2.0:2 B:3.0:3");
    EXPECT_EQ(site.count("SELECT imaxno FROM CTMSIN"), 3);
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM UJITEM WHERE tradeno = 'I1' AND datadate = '2024-05-06'"), 3);
    // A document without lines saves and moves nothing.
    ASSERT_EQ(site.save(OUT, {"U1", "M1", "2024-05-06", {}}).outcome, DocResult::Saved);
    EXPECT_EQ(site.balanceRows(), 2);
    // A blank typed number is refused before anything is written.
    const auto blank = site.save(OUT, {"", "M1", "2024-05-06", {{"A", 1}}});
    EXPECT_EQ(blank.outcome, DocResult::Refused);
    EXPECT_EQ(blank.said, core::Outcome::info("領用單號無法為空白,故不可存檔", "tradeno"));
    // A balance row that is gone is not made again by a take-back.
    site.save(OUT, {"U2", "M1", "2024-05-06", {{"B", 1}}});
    site.exec("UPDATE CGOODS SET _del = 1 WHERE ctmno = 'M1'");
    deleteDocument(site.db(), OUT, "U2");
    EXPECT_FALSE(site.bal("M1", "B").has_value());
}

TEST(StoredGoods, NumbersComeFromTheCounterAndNoNumberIsStoredTwice) {
    ConsignSite site;
    site.flag("5", 79, "0");
    site.flag("5", 80, "A");
    EXPECT_EQ(previewNumber(IN).number, "A00001");
    EXPECT_EQ(previewNumber(IN).number, "A00001");  // a look takes nothing
    EXPECT_EQ(site.save(IN, {"", "M1", "2024-05-06", {{"A", 1}}}).tradeno, "A00001");
    EXPECT_EQ(site.text("SELECT ujinseqno FROM SEQNO"), "A00001");
    // The head changed: the digits go on.
    site.flag("5", 80, "C");
    EXPECT_EQ(previewNumber(IN).number, "C00002");
    // The consumption counter's own head.
    site.flag("5", 81, "0");
    site.flag("5", 82, "C");
    site.exec("UPDATE SEQNO SET ujmopseqno = 'C00041'");
    EXPECT_EQ(previewNumber(OUT).number, "C00042");
    // A counter set back passes over numbers on file, never taking back another document's lines.
    site.exec("UPDATE SEQNO SET ujinseqno = 'A00000'");
    site.flag("5", 80, "A");
    const auto r = site.save(IN, {"", "M1", "2024-05-06", {{"A", 2}}});
    EXPECT_EQ(r.tradeno, "A00002");
    EXPECT_EQ(site.bal("M1", "A"), 3);
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM UJITEM WHERE tradeno = 'A00001'"), 1);
    // A typed number on file is refused for a new document.
    site.flag("5", 79, "1");
    const auto dup = site.save(IN, {"A00001", "M2", "2024-05-06", {{"B", 9}}});
    EXPECT_EQ(dup.outcome, DocResult::Refused);
    EXPECT_FALSE(site.bal("M2", "B").has_value());
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM CTMSIN WHERE tradeno = 'A00001'"), 1);
}

TEST(StoredGoods, AFailedWriteLeavesEveryBalanceAndKeepsWhatWasTyped) {
    ConsignSite site;
    site.save(IN, {"I1", "M1", "2024-05-06", {{"A", 5}}});
    // The line table refuses rows from now on.
    site.exec("CREATE TRIGGER nolines BEFORE INSERT ON UJITEM BEGIN SELECT RAISE(ABORT, 'refused'); END");
    db::DataSession s(site.db());
    db::Cursor& h = s.use(IN.headerView, IN.headerAlias);
    h.setBuffering(db::Buffering::Row);
    db::Cursor& l = s.use(IN.lineView, IN.lineAlias);
    l.setBuffering(db::Buffering::Table);
    ASSERT_TRUE(h.locateEqual({{"tradeno", db::Value("I1")}}));
    l.requery();
    l.replace("tradeqty", db::Value(Decimal(9)));
    l.appendBlank();
    l.replace("goodno", db::Value("B"));
    l.replace("tradeqty", db::Value(Decimal(4)));
    const auto r = saveDocument(s, IN, h, l, false);
    EXPECT_EQ(r.outcome, DocResult::Failed);
    EXPECT_EQ(r.said, core::Outcome::info("存檔不成功,請重存!"));  // the layer's own words add nothing
    EXPECT_EQ(site.bal("M1", "A"), 5);
    EXPECT_FALSE(site.bal("M1", "B").has_value());
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM UJITEM WHERE _del = 0"), 1);
    EXPECT_EQ(l.recCount(), 2);  // still there for another save
    site.exec("DROP TRIGGER nolines");
    EXPECT_EQ(saveDocument(s, IN, h, l, false).outcome, DocResult::Saved);
    EXPECT_EQ(site.bal("M1", "A"), 9);
    EXPECT_EQ(site.bal("M1", "B"), 4);
}

TEST(StoredGoods, SearchesFindByDateAndMemberPrefix) {
    ConsignSite site;
    site.save(IN, {"I1", "M1", "2024-05-01", {}});
    site.save(IN, {"I2", "M10", "2024-05-03", {}});
    site.save(IN, {"I3", "M2", "2024-05-05", {}});
    site.save(IN, {"I4", "X9", "2024-05-02", {}});
    db::DataSession s(site.db());
    auto find = [&](const char* from, const char* to, const char* member) {
        const Date f = *from ? *Date::fromIso(from) : Date(), t = *to ? *Date::fromIso(to) : Date();
        return hdtest::keys(s, selectDocuments(s, IN, f, t, member), "tradeno");
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(find("2024-05-01", "2024-05-04", ""), (V{"I1", "I4", "I2"}));  // by date
    EXPECT_EQ(find("", "2024-05-31", "M1"), (V{"I1", "I2"}));                // M1 begins M10
    EXPECT_EQ(find("", "2024-05-31", "M1        "), (V{"I1"}));              // a whole number
    EXPECT_EQ(find("2024-05-01", "", ""), V{});                              // no to date: none
    EXPECT_EQ(find("2024-05-06", "2024-05-01", ""), V{});
    db::Cursor& c = s.at(selectDocuments(s, IN, Date(), *Date::fromIso("2024-05-31"), "X"));
    EXPECT_EQ(c.str("ctmname"), "");  // a member not on file has no name
}

TEST(StoredGoods, TheReportSelectsByMemberAndByTheGoodsFirstTenPlaces) {
    ConsignSite site;
    site.goods("LONGGOODS1XYZ", "長編號");
    site.save(IN, {"I1", "M1", "2024-05-06", {{"A", 5}, {"LONGGOODS1XYZ", 1}}});
    site.save(OUT, {"U1", "M2", "2024-05-06", {{"A", 2}}});
    site.save(OUT, {"U2", "GONE", "2024-05-06", {{"NOGOODS", 1}}});
    site.save(IN, {"I2", "M10", "2024-05-06", {{"B", 1}}});
    site.save(OUT, {"U3", "M10", "2024-05-06", {{"B", 1}}});
    db::DataSession s(site.db());
    auto rows = [&](const char* bc, const char* ec, const char* bg, const char* eg) {
        std::vector<std::string> out;
        const std::string a = selectStoredGoods(s, bc, ec, bg, eg);
        s.at(a).scan([&](db::Cursor& r) {
            out.push_back(std::string(cp950::rtrim(r.str("ctmno"))) + "/" +
                          std::string(cp950::rtrim(r.str("goodno"))) + "/" + r.num("quantity").toString(0) +
                          "/" + std::string(cp950::rtrim(r.str("ctmname"))) + "/" +
                          std::string(cp950::rtrim(r.str("goodname"))));
            return true;
        });
        s.close(a);
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(rows("", "ZZZ", "", "ZZZ"),
              (V{"GONE/NOGOODS/-1//", "M1/A/5/王小明/紅酒", "M1/LONGGOODS1XYZ/1/王小明/長編號",
                 "M10/B/0/陳十/威士忌", "M2/A/-2/李大同/紅酒"}));
    EXPECT_EQ(rows("M1", "M10", "", "ZZZ"),
              (V{"M1/A/5/王小明/紅酒", "M1/LONGGOODS1XYZ/1/王小明/長編號", "M10/B/0/陳十/威士忌"}));
    // A number longer than ten places equals the bound it begins with.
    EXPECT_EQ(rows("", "ZZZ", "LONGGOODS1", "LONGGOODS1"), (V{"M1/LONGGOODS1XYZ/1/王小明/長編號"}));
    EXPECT_EQ(rows("M2", "M1", "", "ZZZ"), V{});
}

}  // namespace

namespace {

// Stations drawing on one member's goods while another stores more: every document counts once,
// and no number is given twice.
TEST(StoredGoods, StationsSavingAtOnceLoseNothing) {
    hdtest::TempDir dir;
    core::setDataCatalogue(&schema::catalogue());
    ASSERT_TRUE(core::Init1(dir.path(), core::Program::Hourdesk, &hd::ui::showOutcome).ok);
    core::globals().data->execute(
        hdtest::sql("INSERT INTO CGOODS (ctmno, goodno, quantity) VALUES ('M1', 'A', 100)"));
    core::Init0();
    const QString folder = QString::fromStdString(dir.path().string());
    const auto lines = hdtest::runAtOnce(
        "consign_child",
        {{folder, "draw", "20"}, {folder, "draw", "20"}, {folder, "draw", "20"}, {folder, "store", "15"}});
    const std::set<std::string> numbers(lines.begin(), lines.end());
    EXPECT_EQ(lines.size(), 75u);
    EXPECT_EQ(numbers.size(), 75u);
    ASSERT_TRUE(core::Init1(dir.path(), core::Program::Hourdesk, &hd::ui::showOutcome).ok);
    db::Database& db = *core::globals().data;
    EXPECT_EQ(hdtest::scalar(db, "SELECT quantity FROM CGOODS WHERE ctmno = 'M1' AND goodno = 'A'"),
              100 - 60 + 15);
    EXPECT_EQ(hdtest::scalar(db, "SELECT COUNT(*) FROM CGOODS"), 1);
    EXPECT_EQ(hdtest::scalar(db, "SELECT COUNT(*) FROM UJPITEM WHERE _del = 0"), 60);
    EXPECT_EQ(hdtest::scalar(db, "SELECT COUNT(DISTINCT tradeno) FROM UJMOP WHERE _del = 0"), 60);
    core::Init0();
}

}  // namespace
