// The upload run against a back office on 127.0.0.1: the message forms, the component's exchange,
// the sales step by back-office kind, the members and goods commands, and the wizard window.
#include "cloud/upload.h"

#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include "../sales/sales_site.h"
#include "../ui/window_env.h"
#include "cloud/component.h"
#include "cloud/message.h"
#include "cloud/updsys.h"
#include "core/task.h"
#include "fake_backoffice.h"
#include "platform/db/cursor.h"
#include "platform/net/http.h"
#include "ui/controls/controls.h"
#include "ui/controls/range_selectors.h"
#include "ui/forms/show_outcome.h"

using namespace hd;
using namespace hd::cloud;
using hdtest::BackOfficeCall;
using hdtest::day;

namespace {

// The text of the first element `name` in `xml`; "<none>" when absent.
std::string element(const std::string& xml, const std::string& name, size_t from = 0) {
    const size_t b = xml.find("<" + name + ">", from);
    if (b == std::string::npos) return "<none>";
    const size_t s = b + name.size() + 2;
    return xml.substr(s, xml.find("</" + name + ">", s) - s);
}

// Counts the opening tags between the first `parent` tag and its first closing tag, jumping from
// each '<' to its '>'. Nested elements would count too, so the result is the number of children
// only for flat records. The parent must be present in `xml`, as its position is not checked.
int children(const std::string& xml, const std::string& parent) {
    const size_t b = xml.find("<" + parent + ">");
    const size_t e = xml.find("</" + parent + ">");
    int n = 0;
    for (size_t i = b + parent.size() + 2; i < e; ++i) {
        if (xml[i] != '<') continue;
        if (xml[i + 1] != '/') ++n;
        i = xml.find('>', i);
    }
    return n / 1;
}

// A sales site wired to its own fake back office. The constructor writes the upload settings into
// the process-wide globals, so each test starts from kind 2 with the other choices at "0" and
// changes single marks from there.
struct CloudSite : hdtest::SalesSite {
    hdtest::FakeBackOffice office;
    CloudSite() {
        core::Globals& g = core::globals();
        // The address carries a line end on purpose, and the calls must still reach the office
        // with it.
        g._xwebapi = office.address() + "\r\n";
        g.flags.setNmark("7", 1, 1, "1");
        // The settings are fixed-width slices of one mark string: the key takes 90 places from 2,
        // the secret 90 from 92, and the department 10 from 182. The blanks around the key must be
        // gone when it is sent; the kind-two test expects "KEY-ONE".
        g.flags.setNmark("7", 2, 90, "  KEY-ONE  ");
        g.flags.setNmark("7", 92, 90, "SECRET-TWO");
        g.flags.setNmark("7", 223, 1, "2");
        // Place 223 holds the back-office kind, which decides the key columns, the mode and the
        // messages that are sent. Tests overwrite it and then call readRunContext() again so that
        // the step sees the new kind.
        g.flags.setNmark("7", 224, 1, "0");
        g.flags.setNmark("7", 225, 1, "0");
        g.flags.setNmark("7", 226, 1, "0");
        g.flags.setNmark("7", 221, 1, "0");
        g.flags.setNmark("7", 222, 1, "0");
        g.flags.setNmark("7", 182, 10, std::string(10, ' '));
        // The factory is shared by the whole process, so it is put back to the default here and
        // again in the destructor. Otherwise a factory set by one test would serve the next.
        setComponentFactory({});
    }
    ~CloudSite() { setComponentFactory({}); }
    // R001 has a line for G1 and one for GX, which has no goods record, and totals 2 x 50 + 1 x 10
    // = 110. R002 has no lines. The later edits give R001 a half to round and a remark that needs
    // escaping.
    void twoSales() {
        goods("G1", "咖啡", "飲料", "0", "30", "25");
        sale({.tradeno = "R001", .date = day(5, 6), .lines = {{"G1", "2", "50"}, {"GX", "1", "10"}}});
        sale({.tradeno = "R002", .date = day(5, 6), .lines = {}});
        hd::db::DataSession s(db());
        hd::db::Cursor& o = s.use("OUTP");
        // locate() leaves the cursor on R001, and the two replace() calls then write to that row.
        o.locate([](hd::db::Cursor& c) { return c.str("tradeno") == "R001"; });
        o.replace("othpay3", hd::db::Value(d("12.5")));
        o.replace("remark", hd::db::Value("A&B <x>"));
    }
    DateRange today() const { return {day(5, 6), day(5, 6)}; }
    // Counts audit log rows. `where` must hold exactly one placeholder, because a single value is
    // bound to it.
    long long logged(const char* where, const std::string& value) {
        long long n = 0;
        core::globals().free->query(db::Sql("SELECT COUNT(*) FROM \"SYSZDLOG\" WHERE ") + hdtest::sql(where),
                                    {value}, [&](const db::RowReader& r) {
                                        n = r.int64(0);
                                        // A COUNT query gives one row, so returning false ends the
                                        // read after it.
                                        return false;
                                    });
        return n;
    }
};

}  // namespace

TEST(CloudMessage, FormsQuotingAndReplies) {
    // Numbers are padded on the left to the full width: "123.5000" has 8 characters, so 6 blanks
    // make up the 14.
    EXPECT_EQ(numberForm(*Decimal::parse("123.5"), 14, 4), "      123.5000");
    // Halves round away from zero in both directions: 12.5 gives 13 and -2.5 gives -3.
    EXPECT_EQ(numberForm(*Decimal::parse("12.5"), 10, 0), "        13");
    EXPECT_EQ(numberForm(*Decimal::parse("-2.5"), 5, 0), "   -3");
    EXPECT_EQ(numberForm(Decimal(12345), 3, 0), "12345");  // never cut
    EXPECT_EQ(xmlEscape("a&b<c>\"d'"), "a&amp;b&lt;c&gt;&quot;d&apos;");
    EXPECT_EQ(sqlLiteral("O'Neil'; DROP TABLE x --"), "'O''Neil''; DROP TABLE x --'");
    // A reply fails when it starts with a number above zero, leading blanks skipped. Text after
    // the number does not matter, so "12 bad key" fails, while an empty reply, "ok" and "-1" pass.
    struct R {
        const char* reply;
        bool failed;
    };
    for (const R& r : {R{"0", false}, R{"", false}, R{"ok", false}, R{"1", true}, R{"12 bad key", true},
                       R{"-1", false}, R{" 3", true}})
        EXPECT_EQ(replyFailed(r.reply), r.failed) << r.reply;
    // A count reply reads as status/count. It is usable when the status is a plain zero followed
    // by a slash and a count; "1" has no slash and "01x/2" has a status that is not a number, so
    // both are refused.
    EXPECT_TRUE(countReply("0/3").ok);
    EXPECT_EQ(countReply("0/3").count, 3);
    EXPECT_FALSE(countReply("1/0").ok);
    EXPECT_FALSE(countReply("1").ok);
    EXPECT_FALSE(countReply("").ok);
    EXPECT_FALSE(countReply("01x/2").ok);
}

TEST(CloudComponent, PostsEachCallAndNeverTakesALostExchangeForSuccess) {
    hdtest::FakeBackOffice office(
        [](const BackOfficeCall& c) { return c.method == "Get_data_count" ? "0/2" : "0"; });
    // A trailing slash and line end on the configured address must not spoil the request path.
    auto ws = httpWebService(office.address() + "/\r\n");
    const Keys k{"key", "secret", "00", "D1"};
    EXPECT_EQ(ws->upload("Upload_jv_outp", "1", "<?xml a='&'?>", k), "0");
    EXPECT_EQ(ws->dataCount("0", "SELECT 1", k), "0/2");
    EXPECT_EQ(ws->dataPage("1", k, "lq_ctm", "ctmno", "titleno = '00'", 50, 2), "0");
    // This is a copy of the calls received up to here, so later requests do not show in it and the
    // tests fetch the list again after each further step.
    const auto calls = office.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].method, "Upload_jv_outp");
    // The '<', '&', '=' and quotes must come back unchanged, which shows that the field is encoded
    // for the form post and decoded once.
    EXPECT_EQ(calls[0].field("text"), "<?xml a='&'?>");
    EXPECT_EQ(calls[0].field("apikey"), "key");
    EXPECT_EQ(calls[0].field("apisecret"), "secret");
    EXPECT_EQ(calls[0].field("mode"), "1");
    EXPECT_EQ(calls[2].method, "Get_data_sqlcmd1");
    EXPECT_EQ(calls[2].field("page"), "2");
    EXPECT_EQ(calls[2].field("condition"), "titleno = '00'");

    // The handler would still answer "0", but with status 500 the caller must get "1", which
    // replyFailed() takes as a failure. Without that an error page could pass for an accepted
    // upload.
    office.setStatus(500);
    EXPECT_EQ(ws->upload("Upload_jv_outp", "1", "x", k), "1");
    // Nobody listening, and an address that would carry the keys in the clear.
    EXPECT_EQ(httpWebService("http://127.0.0.1:1")->upload("Send_sqlcmd", "0", "x", k), "1");
    // Plain http to a remote host is refused, and so is an https address with a user and password
    // in it.
    EXPECT_FALSE(net::safeUrl("http://cloud.example.com/api"));
    EXPECT_FALSE(net::safeUrl("https://user:pw@cloud.example.com/api"));
    EXPECT_TRUE(net::safeUrl("https://cloud.example.com/api"));
    // With no address the count call gives "1". That has no slash, so countReply() finds it
    // unusable and a step would treat it as a failed channel, not as "zero records found".
    EXPECT_EQ(httpWebService("")->dataCount("0", "q", k), "1");
}

// Follows one sale through a kind 2 run: the header goes up, a count asks whether it arrived, and
// the lines follow only on a count above zero.
TEST(CloudSales, KindTwoSendsHeaderThenLinesOnceTheHeaderIsThere) {
    CloudSite site;
    site.twoSales();
    site.office.setHandler(
        [](const BackOfficeCall& c) { return c.method == "Get_data_count" ? "0/1" : "0"; });
    auto ws = createComponent();
    const StepResult r = uploadSales(site.session(), *ws, readRunContext(), site.today());
    // The code has one digit per part of the step, and "11111" means that nothing failed. In the
    // failure tests a refused header clears the first digit and refused lines clear the last.
    EXPECT_EQ(r.failureCode, "11111");
    EXPECT_EQ(r.sent, 1);
    // The sale without lines sends nothing at all.
    const auto calls = site.office.calls();
    ASSERT_EQ(site.office.methods(),
              (std::vector<std::string>{"Upload_jv_outp", "Get_data_count", "Upload_jv_opitem"}));
    EXPECT_EQ(calls[0].field("apikey"), "KEY-ONE");
    EXPECT_EQ(calls[0].field("company"), "00");
    EXPECT_EQ(calls[0].field("mode"), "1");
    // Kind 2 looks the sale up by a joined key, the company "00" followed by the unpadded number.
    // Kind 3 asks by the number itself, padded to ten places.
    EXPECT_EQ(calls[1].field("text"), "SELECT tradeno FROM lq_outp WHERE tnokey = '00R001'");

    const std::string header = calls[0].field("text");
    // rfind() with position 0 matches at the very start or not at all, so this is a test of the
    // message's prefix.
    EXPECT_EQ(header.rfind("<?xml version='1.0' encoding='UTF-8'?><Outp "
                           "xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'><Main><Outps><OutpItem>",
                           0),
              0u);
    // The number of elements is part of the message format. A column added to or dropped from the
    // header record shows up here.
    EXPECT_EQ(children(header, "OutpItem"), 143);
    EXPECT_EQ(element(header, "Tradeno"), "R001      ");
    // The stored 12.5 goes into a whole-number field and is rounded up to 13.
    EXPECT_EQ(element(header, "Othpay3"), "        13");
    EXPECT_EQ(element(header, "Amount"), "      110.0000");
    EXPECT_EQ(element(header, "Tradedate"), "20240506");
    // An empty date is sent as eight blanks, the same width as a filled "20240506".
    EXPECT_EQ(element(header, "Paydate"), "        ");
    // Escaping lengthens the 7 stored characters to 17, and the 6 blanks after them show that the
    // padding is kept.
    EXPECT_EQ(element(header, "Remark").substr(0, 23), "A&amp;B &lt;x&gt;      ");
    EXPECT_EQ(element(header, "Titleno"), "00");
    EXPECT_EQ(element(header, "Tnokey"), "00R001");
    EXPECT_EQ(element(header, "Payrem"), "");
    EXPECT_EQ(element(header, "Deptno"), "  ");  // the sale's own, the setting being blank
    EXPECT_EQ(header.find("/>"), std::string::npos);
    // The keys travel in their own form fields and must not appear inside the message text, which
    // is also written to the audit log.
    EXPECT_EQ(header.find("KEY-ONE"), std::string::npos);

    const std::string lines = calls[2].field("text");
    // The search starts at the end of the first item, so this is the position of the second line,
    // the one for GX.
    const size_t second = lines.find("<ProductItem>", lines.find("</ProductItem>"));
    // The 14 is the length of "</ProductItem>", which keeps the closing tag in the cut so that
    // children() can find where the item ends.
    EXPECT_EQ(children(lines.substr(0, lines.find("</ProductItem>") + 14), "ProductItem"), 90);
    EXPECT_EQ(element(lines, "Line_no"), "  1.0");
    EXPECT_EQ(element(lines, "Mkdname"), "飲料");
    // substr() counts bytes, and these characters take three bytes each in UTF-8: 3 for the unit,
    // 6 for the two-character name.
    EXPECT_EQ(element(lines, "Unit").substr(0, 3), "個");
    EXPECT_EQ(element(lines, "Goodname2").substr(0, 6), "咖啡");
    // GX has no goods record. Its line is still sent, with the fields looked up from the goods
    // left empty.
    EXPECT_EQ(element(lines, "Goodno", second).substr(0, 2), "GX");
    EXPECT_EQ(element(lines, "Mkdname", second), "");
    EXPECT_EQ(element(lines, "Goodname2", second), "");
}

// Changes one setting after another on the same site and reads the effect from the growing call
// list: 3 calls after the first run, 9 after the second, 12 after the third.
TEST(CloudSales, SettingsChooseCostDateVoidsAndIdentities) {
    CloudSite site;
    site.twoSales();
    core::Globals& g = core::globals();
    g.flags.setNmark("7", 225, 1, "2");  // standard cost
    // With this mark the company is left out of the message: Titleno becomes ten blanks, and
    // Tnokey shrinks from "00R001" to "R001".
    g.flags.setNmark("7", 224, 1, "1");
    g.flags.setNmark("7", 192, 10, "");
    g.flags.setNmark("7", 182, 10, "DEPT");
    // A voided sale made on 5/1 and changed on 5/6. It lies outside today's range by sale date and
    // inside it by change date, so it tells the two selections apart.
    site.sale({.tradeno = "R003", .date = day(5, 1), .lines = {{"G1", "1", "50"}}, .outmark = 1});
    {
        hd::db::DataSession s(site.db());
        hd::db::Cursor& o = s.use("OUTP");
        o.locate([](hd::db::Cursor& c) { return c.str("tradeno") == "R003"; });
        o.replace("editdate", hd::db::Value(day(5, 6)));
    }
    site.office.setHandler(
        [](const BackOfficeCall& c) { return c.method == "Get_data_count" ? "0/1" : "0"; });
    auto ws = createComponent();
    // By sale date the changed sale of 5/1 is out of today's range.
    uploadSales(site.session(), *ws, readRunContext(), site.today());
    EXPECT_EQ(site.office.calls().size(), 3u);
    const auto calls = site.office.calls();
    EXPECT_EQ(element(calls[0].field("text"), "Titleno"), "          ");
    EXPECT_EQ(element(calls[0].field("text"), "Tnokey"), "R001");
    // The department setting replaces the sale's own blank one, in the message as well as in the
    // form field, padded to ten places.
    EXPECT_EQ(element(calls[0].field("text"), "Deptno"), "DEPT      ");
    EXPECT_EQ(calls[0].field("dept"), "DEPT      ");
    // The cost of 25 comes from the goods record of G1. GX has no such record, so its cost is zero
    // and not an empty field.
    EXPECT_EQ(element(calls[2].field("text"), "Cost"), "       25.0000");
    // This marks the end of the first item, so element() finds the Cost of the second.
    const size_t second = calls[2].field("text").find("</ProductItem>");
    EXPECT_EQ(element(calls[2].field("text"), "Cost", second), "        0.0000");

    g.flags.setNmark("7", 226, 1, "1");  // by change date: the voided sale goes up with its mark
    uploadSales(site.session(), *ws, readRunContext(), site.today());
    const auto after = site.office.calls();
    // The 3 earlier calls are joined by 3 for R001 and 3 for R003, which puts R003's header at
    // index 6 and its lines last.
    ASSERT_EQ(after.size(), 9u);
    EXPECT_EQ(element(after.back().field("text"), "Tradeno"), "R003      ");
    EXPECT_EQ(element(after[6].field("text"), "Outmark"), "1");
    g.flags.setNmark("7", 222, 1, "1");  // voided sales left out
    uploadSales(site.session(), *ws, readRunContext(), site.today());
    // Only R001's 3 calls are added to the 9, since R003 is voided and now left out.
    EXPECT_EQ(site.office.calls().size(), 12u);
}

// Kind 3 adds a reset command after the lines. The handler is then changed so that each message in
// turn fails, to show which digit is cleared and whether the step or the whole run stops.
TEST(CloudSales, KindThreeResetsLinesAndFailuresEndTheStepOrTheRun) {
    CloudSite site;
    site.twoSales();
    core::Globals& g = core::globals();
    g.flags.setNmark("7", 223, 1, "3");
    // The quote in the number tests the SQL quoting, and the two lines with the same goods show
    // that the reset has one statement per line.
    site.sale({.tradeno = "R'9", .date = day(5, 6), .lines = {{"G1", "1", "50"}, {"G1", "1", "50"}}});
    site.office.setHandler(
        [](const BackOfficeCall& c) { return c.method == "Get_data_count" ? "0/1" : "0"; });
    auto ws = createComponent();
    StepResult r = uploadSales(site.session(), *ws, readRunContext(), site.today());
    EXPECT_EQ(r.failureCode, "11111");
    auto calls = site.office.calls();
    // Four calls for each of the two sales with lines: R'9 takes indexes 0 to 3 and R001 takes 4
    // to 7. R002 has no lines and adds none.
    ASSERT_EQ(calls.size(), 8u);
    // "R'9" sorts before "R001"; its quote is doubled in every text.
    EXPECT_EQ(calls[0].field("mode"), "0");
    // The number is padded to ten places before it is quoted: three characters and seven blanks.
    // The doubled quote is not counted in the width.
    EXPECT_EQ(calls[1].field("text"), "SELECT tradeno FROM lq_outp WHERE tradeno = 'R''9       '");
    EXPECT_EQ(calls[3].method, "Send_sqlcmd");
    // Both statements go in one command and are identical, because each line adds an update that
    // selects by sale number alone.
    EXPECT_EQ(calls[3].field("text"),
              "UPDATE lq_opitem SET wsalcno = '', pkno = 0 WHERE tradeno = 'R''9       ';"
              "UPDATE lq_opitem SET wsalcno = '', pkno = 0 WHERE tradeno = 'R''9       ';");
    EXPECT_EQ(calls[5].field("text"), "SELECT tradeno FROM lq_outp WHERE tradeno = 'R001      '");

    // A failed header stops the step at that sale.
    site.office.setHandler(
        [](const BackOfficeCall& c) { return c.method == "Upload_jv_outp" ? "7 refused" : "0/1"; });
    r = uploadSales(site.session(), *ws, readRunContext(), site.today());
    // "7 refused" starts with a number above zero and so fails. The first digit drops to 0 and no
    // count or lines follow for that sale.
    EXPECT_EQ(r.failureCode, "01111");
    EXPECT_FALSE(r.runEnded);
    EXPECT_EQ(r.said, core::Outcome::info("銷貨檔上傳有問題,請再重新上傳(01111)"));
    EXPECT_TRUE(site.drawer.asked.empty());  // the run says it
    EXPECT_EQ(site.logged("\"okmark\" = ?", "上傳銷貨主檔1"), 1);
    // A failed lines upload.
    site.office.setHandler([](const BackOfficeCall& c) {
        return c.method == "Upload_jv_opitem" ? "3" : c.method == "Get_data_count" ? "0/1" : "0";
    });
    EXPECT_EQ(uploadSales(site.session(), *ws, readRunContext(), site.today()).failureCode, "11110");
    // A failed reset command.
    site.office.setHandler([](const BackOfficeCall& c) {
        return c.method == "Send_sqlcmd" ? "2" : c.method == "Get_data_count" ? "0/1" : "0";
    });
    // A refused reset clears the first and the last digit, which sets it apart from a refused
    // header (01111) and refused lines (11110).
    EXPECT_EQ(uploadSales(site.session(), *ws, readRunContext(), site.today()).failureCode, "01110");
    // A failed channel ends the run.
    site.office.setHandler(
        [](const BackOfficeCall& c) { return c.method == "Get_data_count" ? "1/0" : "0"; });
    r = uploadSales(site.session(), *ws, readRunContext(), site.today());
    // "1/0" is no usable count. It says nothing about the header, so the step cannot treat it as
    // "not there" and the run ends instead.
    EXPECT_TRUE(r.runEnded);
    EXPECT_EQ(r.said, core::Outcome::info("無法建立通道,請重新進入系統outp"));
    // No key ever reaches the audit log.
    EXPECT_GT(site.logged("\"rem\" LIKE ?", "%<Tradeno>%"), 0);
    EXPECT_EQ(site.logged("\"rem\" LIKE ?", "%SECRET%"), 0);
    EXPECT_EQ(site.logged("\"rem\" LIKE ?", "%KEY-ONE%"), 0);
}

TEST(CloudSales, KindsWithoutTheServiceSendNothingAndAMissingComponentStopsTheRun) {
    CloudSite site;
    site.twoSales();
    // For these kinds the run still ends as Finished, although the sales are ticked and the range
    // holds a sale.
    for (const char* kind : {"0", "1", " "}) {
        core::globals().flags.setNmark("7", 223, 1, kind);
        RunChoice c;
        c.sales = true;
        c.salesRange = site.today();
        EXPECT_EQ(uploadRun(site.session(), c, &ui::showOutcome), RunEnd::Finished);
    }
    EXPECT_TRUE(site.office.calls().empty());
    // A factory that returns null stands for a component that is not installed. The run must check
    // for it before the first step.
    setComponentFactory([] { return std::unique_ptr<WebService>(); });
    RunChoice c;
    c.sales = c.suppliers = true;
    // The kind is still " " from the last pass of the loop, so a missing component is reported
    // even where nothing would have been sent.
    EXPECT_EQ(uploadRun(site.session(), c, &ui::showOutcome), RunEnd::NoComponent);
    EXPECT_EQ(site.lastText(), "API傳輸元件尚未安裝");
    setComponentFactory({});
    EXPECT_EQ(uploadRun(site.session(), c, &ui::showOutcome), RunEnd::Finished);
    EXPECT_TRUE(site.office.calls().empty());
}

// For each member the step first asks for a count and then sends one command: an INSERT when the
// count is 0, an UPDATE when it is above 0.
TEST(CloudMasters, MembersInsertOrUpdateWithTheirLiterals) {
    CloudSite site;
    site.member("M1", "O'Neil");
    site.member("M2", "Lee");
    site.member("M3", "Old");
    {
        hd::db::DataSession s(site.db());
        hd::db::Cursor& c = s.use("CTM");
        c.scan([&](hd::db::Cursor& r) {
            const std::string no = r.str("ctmno");
            // M3 is dated 4/1 and falls outside the range, so two of the three members are sent.
            r.replace("datadate", hd::db::Value(no == "M3" ? day(4, 1) : day(5, 6)));
            r.replace("sex", hd::db::Value(hd::Decimal(no == "M1" ? 1 : 2)));
            r.replace("password", hd::db::Value("pw-" + no));
            // The first of January 1900 stands for "no date" here: the update below sends it as
            // NULL, like M1's missing birth date.
            if (no == "M2") r.replace("birthdate", hd::db::Value(*hd::Date::fromYmd(1900, 1, 1)));
            return true;
        });
    }
    site.office.setHandler([](const BackOfficeCall& c) {
        // The office knows M2 and not M1, so one run covers both kinds of command. Both returns
        // build a std::string because a lambda with two returns needs one type.
        if (c.method == "Get_data_count")
            return std::string(c.field("text").find("M2") != std::string::npos ? "0/1" : "0/0");
        return std::string("0");
    });
    auto ws = createComponent();
    const StepResult r = uploadMembers(site.session(), *ws, readRunContext(), site.today());
    EXPECT_EQ(r.sent, 2);
    auto calls = site.office.calls();
    // Two calls per member: indexes 0 and 1 are M1's count and insert, 2 and 3 are M2's count and
    // update.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].field("text"), "SELECT ctmno FROM lq_ctm WHERE cnokey = '00M1'");
    const std::string insert = calls[1].field("text");
    EXPECT_EQ(insert.rfind("INSERT INTO lq_ctm (ctmno,ctmname,", 0), 0u);
    EXPECT_NE(insert.find("VALUES ('M1','O''Neil','02-1234'"), std::string::npos);
    EXPECT_NE(insert.find(",cnokey,"), std::string::npos);
    // The codes for sex are swapped on the way out, 1 to 2 and 2 to 1, and the number fills ten
    // places. M2's stored 2 therefore appears as 1 in the update.
    EXPECT_NE(insert.find(",NULL,         2,"), std::string::npos);  // no birth date; sex 1 goes as 2
    EXPECT_NE(insert.find("'pw-M1'"), std::string::npos);
    const std::string update = calls[3].field("text");
    EXPECT_EQ(update.rfind("UPDATE lq_ctm SET ctmname='Lee',", 0), 0u);
    EXPECT_NE(update.find("birthdate=NULL,sex=         1,"), std::string::npos);
    EXPECT_NE(update.find("WHERE cnokey = '00M2'"), std::string::npos);
    // An update leaves the member number alone; the record is found by its joined key.
    EXPECT_EQ(update.find("ctmno="), std::string::npos);
    // The password reaches the back office only.
    EXPECT_EQ(site.logged("\"okmark\" = ?", "後檯整批上傳_開始"), 1);
    // Both test passwords begin with "pw-", so one pattern over the two log columns covers them.
    EXPECT_EQ(site.logged("\"rem\" || \"okmark\" LIKE ?", "%pw-%"), 0);

    // Ignore: present members get nothing; kind 3 asks by number and updates by number and company.
    core::globals().flags.setNmark("7", 221, 1, "1");
    uploadMembers(site.session(), *ws, readRunContext(), site.today());
    // The 4 calls so far are joined by 3: count and insert for M1, and just the count for M2,
    // which is present and therefore skipped.
    EXPECT_EQ(site.office.calls().size(), 7u);
    core::globals().flags.setNmark("7", 221, 1, "0");
    core::globals().flags.setNmark("7", 223, 1, "3");
    uploadMembers(site.session(), *ws, readRunContext(), site.today());
    calls = site.office.calls();
    ASSERT_EQ(calls.size(), 11u);
    // Indexes 7 to 10 belong to the kind 3 run, in the same order as before: M1's count and
    // insert, then M2's count and update.
    EXPECT_EQ(calls[7].field("text"), "SELECT ctmno FROM lq_ctm WHERE ctmno = 'M1'");
    EXPECT_EQ(calls[8].field("text").find("cnokey"), std::string::npos);
    EXPECT_NE(calls[10].field("text").find("WHERE ctmno = 'M2' AND titleno = '00'"), std::string::npos);
    // Assignments are written without blanks around '=' and conditions with them, so this looks at
    // the SET part alone; the company still stands in the WHERE part.
    EXPECT_EQ(calls[10].field("text").find("titleno="), std::string::npos);

    // A failed command stops the step; a failed channel ends the run.
    site.office.setHandler(
        [](const BackOfficeCall& c) { return std::string(c.method == "Get_data_count" ? "0/0" : "5"); });
    const StepResult refused = uploadMembers(site.session(), *ws, readRunContext(), site.today());
    // M1's insert is refused, so the step stops before M2 and counts nothing as sent.
    EXPECT_EQ(refused.sent, 0);
    EXPECT_EQ(refused.said.message, "客戶檔上傳有問題,請再重新上傳");
    site.office.setHandler([](const BackOfficeCall&) { return std::string("9/0"); });
    const StepResult broken = uploadMembers(site.session(), *ws, readRunContext(), site.today());
    EXPECT_TRUE(broken.runEnded);
    EXPECT_EQ(broken.said.message, "無法建立通道,請重新進入系統CTM");
}

// Sends the same goods record to kind 2 and then to kind 3 and compares the column lists of the
// two inserts.
TEST(CloudMasters, GoodsColumnsByKind) {
    CloudSite site;
    site.goods("G1", "咖啡", "飲料", "3", "30", "25");
    {
        hd::db::DataSession s(site.db());
        hd::db::Cursor& c = s.use("GOODS");
        c.goTop();
        c.replace("datadate", hd::db::Value(day(5, 6)));
        c.replace("model", hd::db::Value("M-9"));
    }
    site.office.setHandler(
        [](const BackOfficeCall& c) { return std::string(c.method == "Get_data_count" ? "0/0" : "0"); });
    auto ws = createComponent();
    uploadGoods(site.session(), *ws, readRunContext(), site.today());
    core::globals().flags.setNmark("7", 223, 1, "3");
    uploadGoods(site.session(), *ws, readRunContext(), site.today());
    const auto calls = site.office.calls();
    // Each run makes a count and an insert, so the kind 2 insert is at index 1 and the kind 3
    // insert at index 3.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].field("text"), "SELECT goodno FROM lq_goods WHERE gnokey = '00G1'");
    const std::string k2 = calls[1].field("text"), k3 = calls[3].field("text");
    // Kind 2 must get neither the model column nor its value. A value without its column would
    // shift all the values after it.
    EXPECT_EQ(k2.find("model"), std::string::npos);
    EXPECT_EQ(k2.find("M-9"), std::string::npos);
    EXPECT_NE(k2.find(",titleno,gnokey,desc2,gw,"), std::string::npos);
    EXPECT_NE(k3.find("'M-9'"), std::string::npos);
    EXPECT_EQ(k3.find("gnokey"), std::string::npos);
    // The price of 3 fills 13 places with three decimals, and the empty third column is sent as ''
    // and not as NULL.
    EXPECT_NE(k3.find("VALUES ('G1','咖啡','',        3.000,"), std::string::npos);
}

TEST(CloudWindow, AutomaticModeRunsOnceAndClosesManualModeSaysTheEnd) {
    CloudSite site;
    site.twoSales();
    core::Globals& g = core::globals();
    // This mark disables the members box in manual mode and keeps it unticked in automatic mode,
    // as checked on both windows below.
    g.flags.setNmark("7", 214, 1, "1");  // members restricted
    site.office.setHandler(
        [](const BackOfficeCall& c) { return std::string(c.method == "Get_data_count" ? "0/0" : "0"); });
    {
        Updsys w(0);
        w.show();
        EXPECT_FALSE(w.chkbox4->isEnabled());
        EXPECT_TRUE(w.chkbox1->isEnabled());
        EXPECT_FALSE(w.chkbox1->isChecked());
        EXPECT_FALSE(w.chkbox2->isVisible());
        EXPECT_FALSE(w.chkbox11->isVisible());
        EXPECT_EQ(w.Pchoice_x1->xbeginno->text(), "2024/05/06");
        hdtest::screenshot(w, "cloud-updsys.png");
        // A run without any step is valid: it sends nothing and still tells the user that it has
        // ended.
        w.Scmdbtn3->click();  // nothing ticked
        EXPECT_EQ(site.lastText(), "上傳處理結束!");
        EXPECT_TRUE(site.office.calls().empty());
        w.chkbox1->setChecked(true);
        w.Scmdbtn3->click();
        // The count answers "0/0", so the header is taken as missing and its lines are held back.
        // R002 has no lines and sends nothing.
        EXPECT_EQ(site.office.methods(), (std::vector<std::string>{"Upload_jv_outp", "Get_data_count"}));
        // A date that does not exist must stop the run before the first call, so the count of
        // calls stays at 2.
        w.Pchoice_x1->xbeginno->typeText("2024/13/45");
        w.Scmdbtn3->click();
        EXPECT_EQ(site.office.calls().size(), 2u);
    }
    {
        Updsys w(1);
        bool closed = false;
        // Connected before run(), because the window may close itself while run() is still
        // waiting.
        QObject::connect(&w, &QDialog::finished, [&] { closed = true; });
        // Keeps run() from blocking the test for good. With the window as the timer's context, the
        // call is dropped if the window is gone first.
        QTimer::singleShot(5000, &w, [&] { w.done(0); });
        w.run();
        EXPECT_TRUE(closed);
        EXPECT_TRUE(w.chkbox1->isChecked());
        EXPECT_FALSE(w.chkbox4->isChecked());
        EXPECT_FALSE(w.chkbox1->isEnabled());
        EXPECT_FALSE(w.Scmdbtn5->isEnabled());
        EXPECT_FALSE(w.chkbox2->isChecked());
        EXPECT_FALSE(w.chkbox11->isChecked());
    }
    // The manual run made 2 calls and the automatic one 2 more, so the automatic mode did its run
    // once.
    EXPECT_EQ(site.office.calls().size(), 4u);
}

// Runs five steps in a row against one office and reads them from a single call list, so the
// indexes below depend on the order of the steps and on how many calls each one makes.
TEST(CloudRecords, SuppliersShiftsStaffWarehousesAndAttendance) {
    CloudSite site;
    {
        db::DataSession s(site.db());
        db::Cursor& sup = s.use("SUP");
        // The rows are stored out of order and S3 is dated outside the range. The calls then show
        // that suppliers go up sorted, with S1 first.
        for (const char* no : {"S2", "S1", "S3"}) {
            sup.appendBlank();
            sup.replace("supno", db::Value(no));
            sup.replace("supname", db::Value(std::string(no) == "S1" ? "A&B" : "Other"));
            sup.replace("datadate", db::Value(std::string(no) == "S3" ? day(5, 1) : day(5, 6)));
        }
        db::Cursor& sch = s.use("POSSCH");
        for (const char* no : {"000002", "000001"}) {
            sch.appendBlank();
            sch.replace("schno", db::Value(no));
            sch.replace("scbdate", db::Value("08:00"));
        }
        db::Cursor& st = s.use("STOCK");
        st.appendBlank();
        st.replace("stno", db::Value("W1"));
        st.replace("stname", db::Value("倉"));
        db::Cursor& log = s.use("RNCLASSLOG");
        // B2 is stored before A1, yet the first count asks for A1, so attendance is sent in order
        // of the staff number.
        for (const char* no : {"B2", "A1"}) {
            log.appendBlank();
            log.replace("salesno", db::Value(no));
            log.replace("datadate", db::Value(day(5, 6)));
            log.replace("mhour", db::Value(Decimal(8)));
            log.replace("ovmhour", db::Value(*Decimal::parse("1.5")));
        }
    }
    site.staff("P1", "O'Hara");
    // S2 and 000002 are already in the back office.
    site.office.setHandler([](const BackOfficeCall& c) {
        if (c.method != "Get_data_count") return std::string("0");
        const std::string q = c.field("text");
        // P1 is reported as present too, which is why the staff step sends an UPDATE and not an
        // INSERT.
        return std::string(q.find("S2") != std::string::npos || q.find("000002") != std::string::npos ||
                                   q.find("P1") != std::string::npos
                               ? "0/1"
                               : "0/0");
    });
    core::globals().flags.setNmark("7", 221, 1, "1");  // ignore what is there
    auto ws = createComponent();
    RunContext ctx = readRunContext();
    // S1 is new and goes up; S2 is already there and is skipped because of the ignore mark.
    EXPECT_EQ(uploadSuppliers(site.session(), *ws, ctx, site.today()).sent, 1);
    // Shifts do not heed the ignore mark: 000002 is reported as present and is still sent, so both
    // count.
    EXPECT_EQ(uploadShifts(site.session(), *ws, ctx).sent, 2);
    EXPECT_EQ(uploadStaff(site.session(), *ws, ctx).sent, 1);
    EXPECT_EQ(uploadWarehouses(site.session(), *ws, ctx).sent, 0);  // kind 2: nothing at all
    EXPECT_EQ(uploadAttendance(site.session(), *ws, ctx, site.today()).sent, 2);
    auto calls = site.office.calls();
    // By index: suppliers 0 to 2, shifts 3 to 6, staff 7 and 8, attendance 9 to 12. Warehouses add
    // nothing for kind 2.
    ASSERT_EQ(site.office.methods(),
              (std::vector<std::string>{"Get_data_count", "Upload_jv_sup", "Get_data_count", "Get_data_count",
                                        "Upload_jv_possch", "Get_data_count", "Upload_jv_possch",
                                        "Get_data_count", "Send_sqlcmd", "Get_data_count",
                                        "Upload_jv_rnclasslog", "Get_data_count", "Upload_jv_rnclasslog"}));
    EXPECT_EQ(calls[0].field("text"), "SELECT supno FROM lq_sup WHERE snokey = '00S1'");
    EXPECT_EQ(element(calls[1].field("text"), "SupName").substr(0, 7), "A&amp;B");
    EXPECT_EQ(element(calls[1].field("text"), "Snokey"), "00S1");
    // The first shift asked for is 000002, the one stored first, so shifts go in stored order. Its
    // key is "00" followed by the number.
    EXPECT_EQ(calls[3].field("text"), "SELECT schno FROM lq_possch WHERE snokey = '00000002'");
    EXPECT_EQ(element(calls[4].field("text"), "Scbdate"), "08:00");
    EXPECT_EQ(calls[4].field("text").find("Titleno"), std::string::npos);
    // A present staff member is updated whatever the mark; the name's quote is doubled.
    EXPECT_EQ(calls[8].field("text").rfind("UPDATE lq_sales SET salesname='O''Hara    ',tel='',", 0), 0u);
    // An empty start date goes as '' here, unlike a member's missing birth date, which goes as
    // NULL.
    EXPECT_NE(calls[8].field("text").find("startdate='',"), std::string::npos);
    EXPECT_NE(calls[8].field("text").find(" WHERE snokey = '00P1'"), std::string::npos);
    EXPECT_EQ(calls[9].field("text"),
              "SELECT salesno FROM rn_rnclasslog WHERE salesno = 'A1' AND datadate = '20240506'");
    const std::string punch = calls[10].field("text");
    EXPECT_EQ(element(punch, "Salesno"), "A1");
    EXPECT_EQ(element(punch, "Mhour"), "      8.00");
    EXPECT_EQ(element(punch, "Ovmhour"), "      1.50");
    EXPECT_EQ(element(punch, "Datadate3"), "        ");
    EXPECT_EQ(calls[10].field("dept"), "");

    // Kind 3: warehouses go in mode 0, the punch message has no Datadate3, staff go by number.
    core::globals().flags.setNmark("7", 223, 1, "3");
    // The context is read again after the kind has changed, so that the steps below work with kind
    // 3.
    ctx = readRunContext();
    // From this index the calls are: the warehouse message at +0, the staff count and update at +1
    // and +2, and the first attendance count and message at +3 and +4. The warehouse is sent
    // without a count before it.
    const size_t before = site.office.calls().size();
    EXPECT_EQ(uploadWarehouses(site.session(), *ws, ctx).sent, 1);
    uploadStaff(site.session(), *ws, ctx);
    uploadAttendance(site.session(), *ws, ctx, site.today());
    calls = site.office.calls();
    EXPECT_EQ(calls[before].method, "Upload_jv_stno");
    EXPECT_EQ(calls[before].field("mode"), "0");
    EXPECT_EQ(element(calls[before].field("text"), "StNo"), "W1        ");
    EXPECT_EQ(calls[before + 1].field("text"), "SELECT salesno FROM lq_sales WHERE salesno = 'P1        '");
    EXPECT_NE(calls[before + 2].field("text").find(" WHERE salesno = 'P1        '"), std::string::npos);
    EXPECT_EQ(calls[before + 2].field("text").find("snokey"), std::string::npos);
    // The element is missing altogether here, while kind 2 sent it as eight blanks; element()
    // keeps the two cases apart.
    EXPECT_EQ(element(calls[before + 4].field("text"), "Datadate3"), "<none>");

    // Failures: the step stops with its code; the run goes on.
    site.office.setHandler(
        [](const BackOfficeCall& c) { return std::string(c.method == "Get_data_count" ? "0/0" : "4"); });
    struct Failed {
        StepResult r;
        const char* code;
        const char* said;
    };
    // Items in a braced list are evaluated from left to right, so all five steps have run in this
    // order before the first check. The codes differ in length and in the digit that is cleared,
    // and the supplier message shows no code.
    for (const Failed& f :
         {Failed{uploadShifts(site.session(), *ws, ctx), "01", "班別檔上傳有問題,請再重新上傳(01)"},
          Failed{uploadStaff(site.session(), *ws, ctx), "0", "員工檔上傳有問題,請再重新上傳(0)"},
          Failed{uploadWarehouses(site.session(), *ws, ctx), "01", "庫別檔上傳有問題,請再重新上傳(01)"},
          Failed{uploadAttendance(site.session(), *ws, ctx, site.today()), "10",
                 "出勤檔上傳有問題,請再重新上傳(10)"},
          Failed{uploadSuppliers(site.session(), *ws, ctx, site.today()), "0",
                 "廠商檔上傳有問題,請再重新上傳"}}) {
        EXPECT_EQ(f.r.failureCode, f.code) << f.said;
        EXPECT_EQ(f.r.said, core::Outcome::info(f.said));
        EXPECT_FALSE(f.r.runEnded) << f.said;
    }
    // A status above zero in the count reply is a broken channel, not a refused record, so here
    // the run ends and no failure code is shown.
    site.office.setHandler([](const BackOfficeCall&) { return std::string("2/0"); });
    StepResult r = uploadStaff(site.session(), *ws, ctx);
    EXPECT_TRUE(r.runEnded);
    EXPECT_EQ(r.said.message, "無法建立通道,請重新進入系統lq_sales");
    r = uploadShifts(site.session(), *ws, ctx);
    EXPECT_TRUE(r.runEnded);
    // This message has a blank before the table name and the staff one has none; the comparison is
    // exact.
    EXPECT_EQ(r.said.message, "無法建立通道,請重新進入系統 lq_possch");
}

namespace {

// Purchases P1..P5 of 6 May (P4 without lines) and P0 of 1 May; P2's remark needs escaping.
void fivePurchases(CloudSite& site) {
    db::DataSession s(site.db());
    db::Cursor& inp = s.use("INP");
    db::Cursor& lines = s.use("IPITEM");
    // Stored out of order, so that an ascending sequence in the calls proves the sorting and not
    // the order of entry.
    for (const char* no : {"P5", "P3", "P1", "P2", "P4", "P0"}) {
        const Date date = std::string(no) == "P0" ? day(5, 1) : day(5, 6);
        inp.appendBlank();
        inp.replace("tradeno", db::Value(no));
        inp.replace("tradedate", db::Value(date));
        inp.replace("supno", db::Value("S1"));
        inp.replace("exrate", db::Value(Decimal(1)));
        inp.replace("curtype", db::Value("NTD"));
        inp.replace("amount", db::Value(*Decimal::parse("150.5")));
        inp.replace("tax", db::Value(Decimal(8)));
        inp.replace("postage", db::Value(*Decimal::parse("2.5")));
        if (std::string(no) == "P2") inp.replace("remark", db::Value("O'Neil & <x>"));
        // P4 gets its header but no lines, which lets a test see what a purchase without lines
        // sends.
        if (std::string(no) == "P4") continue;
        for (int i = 1; i <= 2; ++i) {
            lines.appendBlank();
            lines.replace("tradeno", db::Value(no));
            lines.replace("line_no", db::Value(Decimal(i)));
            // The first line has G2 and the second G1, so sorting the lines by goods would change
            // their order and be noticed.
            lines.replace("goodno", db::Value(i == 1 ? "G2" : "G1"));
            lines.replace("tradeqty", db::Value(Decimal(3)));
            lines.replace("curtype", db::Value("NTD"));
            lines.replace("exrate", db::Value(Decimal(1)));
            lines.replace("pkno", db::Value(Decimal(i)));
        }
    }
}

}  // namespace

TEST(CloudPurchases, KindThreeSendsEveryHeaderAndLinesOnceTheHeaderIsThere) {
    CloudSite site;
    fivePurchases(site);
    core::Globals& g = core::globals();
    g.flags.setNmark("7", 202, 10, "CLERK1    ");
    auto ws = createComponent();
    std::vector<std::string> shown;
    const Progress progress = [&](const std::string& l) { shown.push_back(l); };

    // Kind 2 takes no purchases: the progress runs through, nothing is sent or said.
    EXPECT_EQ(uploadPurchases(site.session(), *ws, readRunContext(), site.today(), progress).failureCode,
              "11111");
    EXPECT_EQ(shown, (std::vector<std::string>{"進貨檔資料上傳中..P1", "進貨檔資料上傳中..P2",
                                               "進貨檔資料上傳中..P3", "進貨檔資料上傳中..P4",
                                               "進貨檔資料上傳中..P5"}));
    EXPECT_TRUE(site.office.calls().empty());

    // Kind 3 with the ignore mark: present documents go again; P3 is not found after its header.
    g.flags.setNmark("7", 223, 1, "3");
    g.flags.setNmark("7", 221, 1, "1");
    site.office.setHandler([](const BackOfficeCall& c) {
        if (c.method != "Get_data_count") return std::string("0");
        // The opening quote in the pattern ties the match to the start of the number in the count
        // query.
        return std::string(c.field("text").find("'P3") != std::string::npos ? "0/0" : "0/1");
    });
    StepResult r = uploadPurchases(site.session(), *ws, readRunContext(), site.today());
    EXPECT_EQ(r.failureCode, "11111");
    // P3's lines are held back and P4 has none, but both headers were accepted, so all five count
    // as sent and no failure is reported. A sale without lines, by contrast, is not sent at all.
    EXPECT_EQ(r.sent, 5);
    const auto calls = site.office.calls();
    EXPECT_EQ(site.office.methods(),
              (std::vector<std::string>{"Upload_jv_inp", "Get_data_count", "Upload_jv_ipitem",  // P1
                                        "Upload_jv_inp", "Get_data_count", "Upload_jv_ipitem",  // P2
                                        "Upload_jv_inp", "Get_data_count",                      // P3
                                        "Upload_jv_inp", "Get_data_count",                      // P4
                                        "Upload_jv_inp", "Get_data_count", "Upload_jv_ipitem"}));
    for (const auto& c : calls) EXPECT_EQ(c.field("mode"), "0");
    EXPECT_EQ(calls[1].field("text"), "SELECT tradeno FROM lq_inp WHERE tradeno = 'P1        '");
    const std::string head = calls[3].field("text");
    EXPECT_NE(head.find("<Inp "), std::string::npos);
    EXPECT_NE(head.find("<Inps><InpItem><Tradeno>P2        </Tradeno><Pono>"), std::string::npos);
    EXPECT_EQ(element(head, "Remark").substr(0, 27), "O&apos;Neil &amp; &lt;x&gt;");
    EXPECT_EQ(element(head, "Tax"), "        8.0000");
    EXPECT_EQ(element(head, "Postage"), "      2.50");
    EXPECT_EQ(element(head, "Tradedate"), "20240506");
    EXPECT_EQ(element(head, "Titleno"), "00");
    EXPECT_EQ(element(head, "Psalesno"), "CLERK1    ");
    // Exrate comes before Curtype in the header and after it in the lines; the two records do not
    // share one order.
    EXPECT_LT(head.find("<Exrate>"), head.find("<Curtype>"));
    const std::string body = calls[2].field("text");
    // Each inner search starts one character past the previous match. A third item must be absent
    // and, below, a second one present, so there are exactly two.
    EXPECT_EQ(body.find("<ProductItem>", body.find("<ProductItem>", body.find("<ProductItem>") + 1) + 1),
              std::string::npos);
    EXPECT_NE(body.find("<ProductItem>", body.find("<ProductItem>") + 1), std::string::npos);
    EXPECT_LT(body.find("<Curtype>"), body.find("<Exrate>"));
    EXPECT_EQ(element(body, "Line_no"), "  1.0");
    EXPECT_EQ(element(body, "Goodno").substr(0, 2), "G2");  // stored order, not sorted
    EXPECT_EQ(element(body, "Pkno"), "    1");
    EXPECT_EQ(element(body, "Psalesno"), "<none>");
    EXPECT_EQ(element(body, "Titleno"), "00");

    // The to date before the from date selects nothing.
    const size_t before = site.office.calls().size();
    // An inverted range is taken as empty. The dates are not swapped and no call is made.
    uploadPurchases(site.session(), *ws, readRunContext(), {day(5, 6), day(5, 5)});
    EXPECT_EQ(site.office.calls().size(), before);
}

TEST(CloudPurchases, FailuresStopTheStepAndAFailedChannelEndsTheRun) {
    CloudSite site;
    fivePurchases(site);
    core::globals().flags.setNmark("7", 223, 1, "3");
    auto ws = createComponent();
    // The third header is refused: two documents complete, the rest unsent.
    site.office.setHandler([](const BackOfficeCall& c) {
        if (c.method == "Get_data_count") return std::string("0/1");
        // The number is padded, so ">P3 " matches the start of the Tradeno element's content.
        return std::string(c.method == "Upload_jv_inp" && c.field("text").find(">P3 ") != std::string::npos
                               ? "5 refused"
                               : "0");
    });
    StepResult r = uploadPurchases(site.session(), *ws, readRunContext(), site.today());
    EXPECT_EQ(r.failureCode, "01111");
    EXPECT_EQ(r.sent, 2);
    // P1 and P2 take three calls each and P3's refused header is the seventh; P4 and P5 are not
    // tried.
    EXPECT_EQ(site.office.calls().size(), 7u);
    EXPECT_EQ(r.said.message, "進貨檔上傳有問題,請再重新上傳(01111)");
    // A refused lines message.
    site.office.setHandler([](const BackOfficeCall& c) {
        return std::string(c.method == "Upload_jv_ipitem" ? "2" : c.method == "Get_data_count" ? "0/1" : "0");
    });
    EXPECT_EQ(uploadPurchases(site.session(), *ws, readRunContext(), site.today()).failureCode, "11110");

    // In a run, a failed step goes on to members; a failed channel ends the run there.
    RunChoice c;
    c.purchases = c.members = true;
    c.purchaseRange = c.memberRange = site.today();
    site.member("M1", "Ann");
    {
        db::DataSession s(site.db());
        s.use("CTM").scan([](db::Cursor& r) {
            // The member needs today's date to fall in the range, or the members step would make
            // no call and its start could not be seen.
            r.replace("datadate", db::Value(day(5, 6)));
            return true;
        });
    }
    site.office.setHandler([](const BackOfficeCall& c) {
        return std::string(c.method == "Upload_jv_inp" ? "9" : c.method == "Get_data_count" ? "0/0" : "0");
    });
    size_t before = site.office.calls().size();
    EXPECT_EQ(uploadRun(site.session(), c, &ui::showOutcome), RunEnd::Finished);
    auto calls = site.office.calls();
    EXPECT_EQ(calls[before].method, "Upload_jv_inp");
    EXPECT_GT(calls.size(), before + 1);
    // The call right after the refused header asks about the members' table, so the purchases step
    // stopped at once and the run moved on.
    EXPECT_NE(calls[before + 1].field("text").find("lq_ctm"), std::string::npos);
    site.office.setHandler(
        [](const BackOfficeCall& c) { return std::string(c.method == "Get_data_count" ? "1/0" : "0"); });
    before = site.office.calls().size();
    EXPECT_EQ(uploadRun(site.session(), c, &ui::showOutcome), RunEnd::ChannelFailed);
    // The run makes two calls, P1's header and the count that fails. The members step, though
    // ticked, is not reached.
    EXPECT_EQ(site.office.calls().size(), before + 2);
    EXPECT_EQ(site.lastText(), "無法建立通道,請重新進入系統inp");
}

TEST(CloudCancel, ABackOfficeThatNeverAnswersIsLeftByTheCancelKeepingTheStepsDone) {
    CloudSite site;
    {
        db::DataSession s(site.db());
        db::Cursor& sch = s.use("POSSCH");
        sch.appendBlank();
        sch.replace("schno", db::Value("000001"));
    }
    site.staff("P1", "店員");
    // The shifts go through; the call about the staff member is taken and never answered.
    std::atomic<bool> release{false};
    site.office.setHandler([&](const BackOfficeCall& c) {
        // Only the staff count is held back, until `release` is set or 600 x 50 ms = 30 seconds
        // have passed. The shift calls are answered at once, so that step is complete before the
        // wait begins.
        if (c.method == "Get_data_count" && c.field("text").find("lq_sales") != std::string::npos)
            for (int i = 0; i < 600 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return std::string(c.method == "Get_data_count" ? "0/0" : "0");
    });
    RunChoice c;
    c.shifts = c.staff = true;
    // The user presses Cancel while the run waits.
    QTimer::singleShot(600, [] {
        if (core::Task* t = core::Task::current()) t->control().cancel();
    });
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(uploadRun(site.session(), c, &ui::showOutcome), RunEnd::Cancelled);
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Lets the waiting handler leave its loop soon after the run has returned, instead of using up
    // its 30 seconds.
    release = true;
    // The bound of 10 seconds lies well below the handler's 30, so a run that waited for the
    // answer would fail here.
    EXPECT_LT(waited, 10.0) << "the cancel ends the wait, not the call's time limit";
    EXPECT_EQ(site.lastText(), "資料交換已取消。已完成的項目:班別檔(已傳送的資料保留,其餘下次再傳)");
    // The last call is the unanswered staff count, and no staff command follows it. The shift
    // upload before it stays done, as the closing text says.
    EXPECT_EQ(site.office.methods(), (std::vector<std::string>{"Get_data_count", "Upload_jv_possch", "Get_data_count"}));
}
