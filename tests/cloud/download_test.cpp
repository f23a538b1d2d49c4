// The download run against a back office on 127.0.0.1: the count and page calls, each page applied
// whole or not at all, the tables replaced whole only after every page came, and the stock rebuild.
#include "cloud/download.h"

#include <QPushButton>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "../sales/sales_site.h"
#include "../ui/window_env.h"
#include "cloud/component.h"
#include "cloud/downsys.h"
#include "fake_backoffice.h"
#include "platform/db/cursor.h"
#include "ui/controls/controls.h"
#include "ui/controls/range_selectors.h"
#include "ui/forms/show_outcome.h"

using namespace hd;
using namespace hd::cloud;
using hdtest::BackOfficeCall;
using hdtest::day;

namespace {

// Each row gives the five named values by position and may give a sixth for Prepay, so a row needs
// at least five entries. Values go in as they are, so a test must escape them itself, as "Three
// &amp; co" does.
std::string members(const std::vector<std::vector<std::string>>& rows) {
    std::string x = "<?xml version=\"1.0\"?><NewDataSet>";
    for (const auto& r : rows) {
        x += "<DataItem>";
        const char* names[] = {"Ctmno", "Ctmname", "Datadate", "Birthdate", "Sex"};
        for (size_t i = 0; i < 5; ++i) x += std::string("<") + names[i] + ">" + r[i] + "</" + names[i] + ">";
        // These columns go out as empty elements because a page is refused when an item lacks one
        // of them.
        for (const char* n :
             {"Idno",     "Addressc", "Email", "Tel1",     "Fax1",     "Mobtel",  "Attention", "Ctmkname",
              "Discrate", "Cardno",   "Rem",   "Prepay",   "Pointqty", "Debtday", "Outside",   "Tel2",
              "Areano",   "Marrymk",  "Blood", "Ctmname2", "Idno2",    "Stdate",  "Enddate",   "Password",
              "Salesno",  "Photo01",  "Logno", "Logid",    "Passok"})
            x += std::string("<") + n + ">" + (std::string(n) == "Prepay" && r.size() > 5 ? r[5] : "") +
                 "</" + n + ">";
        x += "</DataItem>";
    }
    return x + "</NewDataSet>";
}

// Staff pages have a root and item element of their own, and their dates come without separators:
// 20240102 is read back as 2024-01-02.
std::string staffPage(const std::vector<std::string>& nos) {
    std::string x = "<?xml version='1.0'?><Sales>";
    for (const auto& n : nos)
        x += "<SaleItem><Salesno>" + n + "</Salesno><Salesname>N" + n +
             "</Salesname><Email></Email><Startdate>20240102</Startdate><Photopath></Photopath></SaleItem>";
    return x + "</Sales>";
}

// A sales site joined to a fake back office. The office is a member, so it is already listening
// when the constructor body stores its address in the globals. The flags set here are defaults
// that a test may change before it starts a run or opens a window.
struct DownSite : hdtest::SalesSite {
    hdtest::FakeBackOffice office;
    DownSite() {
        core::Globals& g = core::globals();
        g._xwebapi = office.address();
        g.flags.setNmark("8", 2, 90, "K1");
        g.flags.setNmark("8", 92, 90, "K2");
        g.flags.setNmark("8", 182, 10, "D1");
        // The quote in this value is deliberate: the conditions checked below must carry it
        // doubled, as 'C''1', while the plain form field "company" carries it unchanged.
        g.flags.setNmark("8", 192, 10, "C'1");
        g.flags.setNmark("8", 212, 3, "2");
        g.flags.setNmark("8", 215, 1, "0");
        g.flags.setNmark("8", 216, 1, "2");
        g.flags.setNmark("8", 223, 1, "1");
        g.flags.setNmark("5", 68, 1, "0");
        // An empty factory undoes whatever an earlier test installed, so runs go to the fake
        // office.
        setComponentFactory({});
    }
    // Lists one field of the rows in scan order. A replaced row is gone from the list and its
    // successor stands at the end, which the order checks below rely on.
    std::vector<std::string> live(const char* table, const char* field) {
        std::vector<std::string> out;
        db::DataSession s(db());
        db::Cursor& c = s.use(table);
        c.scan([&](db::Cursor& r) {
            out.push_back(r.str(field));
            return true;
        });
        return out;
    }
};

}  // namespace

TEST(CloudDownload, MembersComePageByPageAndReplaceOrKeepLocalRows) {
    DownSite site;
    site.member("M1", "Local");
    site.member("M9", "Kept");
    site.office.setHandler([](const BackOfficeCall& c) -> std::string {
        // The part after the slash is the row count. With 3 rows and a page size of 2 the run asks
        // for two pages, the first with M1 and M2, the second with M3.
        if (c.method == "Get_data_count") return "0/3";
        if (c.field("page") == "1")
            return members({{"M1", "Remote", "2024-03-05T00:00:00", "1900-01-01", "1", "12.5"},
                            {"M2", "Two", "2024/3/5", "", "2"}});
        return members({{"M3", "Three &amp; co", "2024-05-06", "1988-02-30", "3"}});
    });
    DownloadChoice c;
    c.members = true;
    // The empty start date becomes eight blanks in the condition. These sort before any digits,
    // and SQL Server pads the shorter text when comparing, so rows without a date pass the lower
    // bound too.
    c.memberRange = {Date(), day(5, 6)};
    c.memberClass = "V'IP";
    EXPECT_EQ(downloadRun(site.session(), c, &ui::showOutcome), DownloadEnd::Finished);
    EXPECT_EQ(site.lastText(), "下載處理結束!");
    const auto calls = site.office.calls();
    ASSERT_EQ(site.office.methods(),
              (std::vector<std::string>{"Get_data_count", "Get_data_sqlcmd1", "Get_data_sqlcmd1"}));
    // The count call sends a complete SELECT, while the page calls below send just its WHERE
    // condition, so both must filter alike or the page count would not fit the rows.
    EXPECT_EQ(
        calls[0].field("text"),
        "SELECT * FROM lq_ctm WHERE ISNULL(CONVERT(varchar(8), datadate, 112), '') >= '        ' and "
        "ISNULL(CONVERT(varchar(8), datadate, 112), '') <= '20240506' and titleno = 'C''1' and ctmkname = "
        "'V''IP' ORDER BY ctmno");
    EXPECT_EQ(calls[1].field("condition"),
              "ISNULL(CONVERT(varchar(8), datadate, 112), '') >= '        ' and ISNULL(CONVERT(varchar(8), "
              "datadate, 112), '') <= '20240506' and titleno = 'C''1' and ctmkname = 'V''IP'");
    EXPECT_EQ(calls[1].field("pagesize"), "2");
    EXPECT_EQ(calls[2].field("page"), "2");
    EXPECT_EQ(calls[1].field("mode"), "1");
    EXPECT_EQ(calls[1].field("company"), "C'1");
    // M9 leads because replacing M1 removes the old row and appends a new one: M1, M9 becomes M9,
    // M1, and then M2 and M3 follow.
    EXPECT_EQ(site.live("CTM", "ctmno"), (std::vector<std::string>{"M9", "M1", "M2", "M3"}));
    db::DataSession s(site.db());
    db::Cursor& ctm = s.use("CTM");
    ASSERT_TRUE(ctm.locateEqual({{"ctmno", db::Value("M1")}}));
    EXPECT_EQ(ctm.str("ctmname"), "Remote");
    // M1 sent 2024-03-05T00:00:00 and M2 sent 2024/3/5; both forms must give the same day.
    EXPECT_EQ(ctm.date("datadate"), *Date::fromYmd(2024, 3, 5));
    // 1900-01-01 stands for no date and is stored empty.
    EXPECT_TRUE(ctm.date("birthdate").isEmpty());
    // The two codes are swapped on the way in: the page's 1 is stored as 2 here, and M2's 2 is
    // stored as 1.
    EXPECT_EQ(ctm.num("sex"), Decimal(2));
    EXPECT_EQ(ctm.num("prepay"), *Decimal::parse("12.5"));
    EXPECT_TRUE(ctm.str("tel1").empty());  // replace: what the reply lacks starts empty
    ASSERT_TRUE(ctm.locateEqual({{"ctmno", db::Value("M2")}}));
    EXPECT_EQ(ctm.date("datadate"), *Date::fromYmd(2024, 3, 5));
    EXPECT_EQ(ctm.num("sex"), Decimal(1));
    ASSERT_TRUE(ctm.locateEqual({{"ctmno", db::Value("M3")}}));
    EXPECT_EQ(ctm.str("ctmname"), "Three & co");
    // 1988-02-30 is no calendar day. It leaves the field empty and does not fail the page.
    EXPECT_TRUE(ctm.date("birthdate").isEmpty());

    // Ignore mode keeps the local row.
    core::globals().flags.setNmark("8", 215, 1, "2");
    // The count only decides the paging: it says 1, yet both items of the page are handled. M9
    // exists and keeps its name, M4 is unknown and is appended.
    site.office.setHandler([](const BackOfficeCall& c) -> std::string {
        if (c.method == "Get_data_count") return "0/1";
        return members({{"M9", "Other", "2024-05-06", "", "1"}, {"M4", "New", "2024-05-06", "", "1"}});
    });
    downloadRun(site.session(), c, &ui::showOutcome);
    EXPECT_EQ(site.live("CTM", "ctmname"),
              (std::vector<std::string>{"Kept", "Remote", "Two", "Three & co", "New"}));
}

// Pages go straight to applyPage, without the office. The three bad pages come first, while CTM is
// still empty, so any row found after one of them was written by a page that failed.
TEST(CloudDownload, APageIsWrittenWholeOrNotAtAll) {
    DownSite site;
    struct Case {
        const char* why;
        std::string page;
    };
    const std::string good = members({{"M1", "A", "2024-05-06", "", "1"}});
    std::string missing = members({{"M2", "B", "2024-05-06", "", "1"}, {"M3", "C", "2024-05-06", "", "1"}});
    // The 20 characters are exactly <Ctmname>C</Ctmname>. Only the second item is damaged, so M2
    // would be left in the table if items were written one by one.
    missing.erase(missing.find("<Ctmname>C</Ctmname>"), 20);
    std::string tooWide = members({{"M4", "D", "2024-05-06", "", "1", "123456789012345678901234"}});
    // Cutting five characters breaks the closing root tag, although the item before it is
    // complete.
    for (const Case& k :
         {Case{"not well formed", good.substr(0, good.size() - 5)}, Case{"an item lacks a column", missing},
          Case{"a number too wide for its field", tooWide}}) {
        const PageResult r = applyPage(site.session(), Master::Members, k.page, '0', 2);
        EXPECT_FALSE(r.ok) << k.why;
        EXPECT_FALSE(r.error.empty()) << k.why;
        EXPECT_TRUE(site.live("CTM", "ctmno").empty()) << k.why;
    }
    // Two items with one key: in replace mode the later wins.
    const std::string twice =
        members({{"M5", "first", "2024-05-06", "", "1"}, {"M5", "second", "2024-05-06", "", "1"}});
    // The second M5 replaces the row that the first one added within the same page, so one live
    // row is left.
    EXPECT_TRUE(applyPage(site.session(), Master::Members, twice, '0', 2).ok);
    EXPECT_EQ(site.live("CTM", "ctmname"), (std::vector<std::string>{"second"}));
    // A text longer than its field is cut to it.
    EXPECT_TRUE(applyPage(site.session(), Master::Members,
                          members({{"M6", std::string(80, 'x'), "", "", "0"}}), '0', 2)
                    .ok);
    // The new row is appended, so back() is M6: 80 characters were sent and 50 are kept.
    EXPECT_EQ(site.live("CTM", "ctmname").back(), std::string(50, 'x'));
}

TEST(CloudDownload, StaffIsReplacedWholeOnlyWhenEveryPageCame) {
    DownSite site;
    site.staff("OLD", "Old");
    site.office.setHandler([](const BackOfficeCall& c) -> std::string {
        if (c.method == "Get_data_count") return "0/3";
        // Page 1 is good, but page 2 answers "1", which is not a page. S1 and S2 have arrived by
        // then and must still not reach SALES.
        return c.field("page") == "1" ? staffPage({"S1", "S2"}) : "1";
    });
    DownloadChoice c;
    c.staff = true;
    downloadRun(site.session(), c, &ui::showOutcome);
    EXPECT_TRUE(site.said("無法建立通道,請重新進入系統"));
    EXPECT_EQ(site.live("SALES", "salesno"), (std::vector<std::string>{"OLD"}));
    // Call 0 is the count, so call 1 is the first page request.
    EXPECT_EQ(site.office.calls()[1].field("condition"),
              "lq_sales.deptno = 'D1' and lq_sales.titleno = 'C''1'");

    site.office.setHandler([](const BackOfficeCall& c) -> std::string {
        if (c.method == "Get_data_count") return "0/3";
        return c.field("page") == "1" ? staffPage({"S1", "S2"}) : staffPage({"S3"});
    });
    downloadRun(site.session(), c, &ui::showOutcome);
    // Unlike members, staff is not merged by key: OLD is on no page and disappears once both pages
    // are in.
    EXPECT_EQ(site.live("SALES", "salesno"), (std::vector<std::string>{"S1", "S2", "S3"}));
    db::DataSession s(site.db());
    db::Cursor& st = s.use("SALES");
    st.goTop();
    EXPECT_EQ(st.date("startdate"), *Date::fromYmd(2024, 1, 2));
}

TEST(CloudDownload, CountsEndTheRunAndKindsDecideWhatIsFetched) {
    DownSite site;
    DownloadChoice c;
    c.members = c.goods = c.warehouses = true;
    // Members are asked first, and a count of zero ends the whole run: goods and warehouses are
    // ticked too, yet one call is all the office sees.
    site.office.setHandler([](const BackOfficeCall&) { return std::string("0/0"); });
    EXPECT_EQ(downloadRun(site.session(), c, &ui::showOutcome), DownloadEnd::Ended);
    EXPECT_EQ(site.lastText(), "無資料");
    EXPECT_EQ(site.office.calls().size(), 1u);
    // A first part other than 0 is an error. The raw reply 3/0 is shown at the end of the message.
    site.office.setHandler([](const BackOfficeCall&) { return std::string("3/0"); });
    EXPECT_EQ(downloadRun(site.session(), c, &ui::showOutcome), DownloadEnd::Ended);
    EXPECT_EQ(site.lastText(), "無法建立通道,請重新進入系統CTM223/0");
    // Kind 2 skips warehouses; kind 0 fetches nothing yet still rebuilds the stock after goods.
    c.members = c.goods = false;
    // Only warehouses are still ticked. The earlier calls stay in the office's list, so the check
    // compares its size before and after.
    const size_t before = site.office.calls().size();
    EXPECT_EQ(downloadRun(site.session(), c, &ui::showOutcome), DownloadEnd::Finished);
    EXPECT_EQ(site.office.calls().size(), before);
    core::globals().flags.setNmark("8", 216, 1, "0");
    core::globals().flags.setNmark("5", 68, 1, "1");
    // The item is given 7, so the 0 expected below shows that the rebuild really ran.
    site.goods("G1", "咖啡", "飲料", "7");
    c.goods = true;
    EXPECT_EQ(downloadRun(site.session(), c, &ui::showOutcome), DownloadEnd::Finished);
    EXPECT_TRUE(site.said("更新完成"));
    EXPECT_EQ(site.office.calls().size(), before);
    db::DataSession s(site.db());
    db::Cursor& g = s.use("GOODS");
    g.goTop();
    EXPECT_EQ(g.num("quantity"), Decimal(0));  // rebuilt from the documents, of which there are none
    // A factory that yields no service ends the run with NoComponent. The empty factory is put
    // back afterwards so that later tests are not affected.
    setComponentFactory([] { return std::unique_ptr<WebService>(); });
    EXPECT_EQ(downloadRun(site.session(), c, &ui::showOutcome), DownloadEnd::NoComponent);
    setComponentFactory({});
}

TEST(CloudDownload, WindowLocksExcludedTablesAndRunsWhatIsTicked) {
    DownSite site;
    core::globals().flags.setNmark("8", 219, 1, "1");  // suppliers excluded
    core::globals().flags.setNmark("8", 224, 1, "1");  // the category fields shown
    site.office.setHandler([](const BackOfficeCall& c) -> std::string {
        if (c.method == "Get_data_count") return "0/1";
        return staffPage({"S7"});
    });
    // The flags are set before the window is built, since the locks and the shown fields are
    // checked as soon as it opens.
    Downsys w;
    w.show();
    EXPECT_FALSE(w.Chkbox6->isEnabled());
    EXPECT_TRUE(w.Getkey1->isVisible());
    EXPECT_TRUE(w.Pchoice_x4->xbeginno->text().isEmpty());
    EXPECT_EQ(w.Pchoice_x4->xendno->text(), "2024/05/06");
    hdtest::screenshot(w, "cloud-downsys.png");
    // Qt lets code tick a disabled box, so this proves that the run itself skips suppliers: the
    // calls below are for staff alone.
    w.Chkbox6->setChecked(true);
    w.Chkbox9->setChecked(true);
    w.Scmdbtn3->click();
    EXPECT_EQ(site.office.methods(), (std::vector<std::string>{"Get_data_count", "Download_jv_sales"}));
    EXPECT_EQ(site.live("SALES", "salesno"), (std::vector<std::string>{"S7"}));
    EXPECT_EQ(site.lastText(), "下載處理結束!");
    w.Scmdbtn1->click();
    EXPECT_EQ(site.lastText(), "更新完成");
}

TEST(CloudDownload, ClassAndCategoryPickersAndTheDeveloperButton) {
    DownSite site;
    core::globals().flags.setNmark("8", 224, 1, "1");
    site.member("M1", "A");
    site.member("M2", "B");
    site.member("M3", "C");
    {
        db::DataSession s(site.db());
        s.use("CTM").scan([](db::Cursor& r) {
            // Two members share a class and the third has a blank one, so the class picker must
            // list two entries for three rows.
            r.replace("ctmkname", db::Value(r.str("ctmno") == "M3" ? "" : "金卡"));
            return true;
        });
    }
    // What each picker was given, and what it answers.
    std::vector<std::string> listed;
    QString answer;
    auto capture = [&](const char* field) {
        return [&, field](const ui::PickCall& c) {
            listed.clear();
            db::DataSession& s = c.caller->session();
            // The choices are read through the caller's own session, under the alias it passes, so
            // the list must still be open while the picker runs.
            db::Cursor& l = s.at(c.listAlias.toStdString());
            l.goTop();
            l.scan([&](db::Cursor& r) {
                listed.push_back(r.str(field));
                return true;
            });
            return answer;
        };
    };
    ui::registerPickWindow("lookctmkname", capture("ctmkname"));
    ui::registerPickWindow("lookkind", capture("kindno"));
    {
        Downsys w;
        w.show();
        EXPECT_FALSE(w.Scmdbtn2->isVisible());  // no sysinit.set
        answer = "金卡";
        w.Getkey1Pick->click();
        EXPECT_EQ(listed, (std::vector<std::string>{"", "金卡"}));  // blank included
        EXPECT_EQ(w.Getkey1->text(), "金卡");
        answer = "  ";  // a blank answer leaves the field alone
        w.Getkey1Pick->click();
        EXPECT_EQ(w.Getkey1->text(), "金卡");

        // No goods at all: the category picker does not open.
        listed = {"untouched"};
        // An opened picker would clear the list first, so the marker entry surviving shows that it
        // never ran.
        w.Getkey46Pick->click();
        EXPECT_EQ(listed, (std::vector<std::string>{"untouched"}));
        EXPECT_EQ(site.lastText(), "查無資料");
        site.goods("G2", "B", "點心");
        site.goods("G1", "A", "飲料");
        site.goods("G3", "C", "");
        site.goods("G4", "D", "飲料");
        answer = "點心";
        w.Getkey46Pick->click();
        // Distinct, blanks left out, in category order.
        ASSERT_EQ(listed.size(), 2u);
        EXPECT_LT(listed[0], listed[1]);
        EXPECT_EQ(std::count(listed.begin(), listed.end(), ""), 0);
        EXPECT_EQ(w.Getkey46->text(), "點心");
        // The working lists behind the pickers must not stay open in the window's session after a
        // pick.
        EXPECT_FALSE(w.session().used("downkinds"));
        EXPECT_FALSE(w.session().used("downclass"));
    }
    // The pickers refer to local variables of this test and must be removed before it returns.
    ui::unregisterPickWindow("lookctmkname");
    ui::unregisterPickWindow("lookkind");

    // Excluded members lock their class field and picture.
    core::globals().flags.setNmark("8", 217, 1, "1");
    // The button depends only on this file being there; its content is empty. It is created before
    // the second window is built, and removed at the end so that a later window does not find it.
    const std::filesystem::path marker = core::globals().workDir / "sysinit.set";
    { std::ofstream(marker) << ""; }
    {
        Downsys w;
        w.show();
        EXPECT_FALSE(w.Getkey1Pick->isEnabled());
        EXPECT_TRUE(w.Getkey46Pick->isEnabled());
        EXPECT_TRUE(w.Scmdbtn2->isVisible());
        // Neither script is there: each says so, the second after the first.
        w.Scmdbtn2->click();
        EXPECT_TRUE(site.said("欄位名稱調整檔("));
        EXPECT_TRUE(site.said("scr_downsys),不存在") || site.said("Scr_downsys),不存在"));
        EXPECT_TRUE(site.said("自訂匯入檔("));
        EXPECT_TRUE(site.said("udf_download"));
        hdtest::screenshot(w, "cloud-downsys-developer.png");
    }
    std::filesystem::remove(marker);
}
