// Check-in on a real data file: the rows of each kind, the batch key, finding and checking members,
// reading tickets, the paid sale, the slip.
#include <gtest/gtest.h>

#include "fixture.h"

using namespace hd;
using namespace hd::visits;
using hdtest::at;
using hdtest::day;
using hdtest::said;

namespace {

const std::vector<std::string> kRowFields = {"midkey",  "ctmno", "indate", "mtime",    "tradeno", "goodno",
                                             "mticket", "muqty", "schno",  "tradeqty", "ctminmk"};

struct Site : hdtest::VisitSite {
    const OpenSale sale{"T0001", "M9", "S01", "A"};
    const CheckinStart start = startCheckin(fixedClock(at("2024-05-15", "09:59:00")));
    const Instant confirm = at("2024-05-15", "10:00:00");
    Site() {
        standardStock();
        member("M3", "CARD3", "陳一", "");
    }
    std::string save(const Prepared& p) {
        EXPECT_FALSE(p.refusal);
        auto r = saveCheckin(db(), p.save);
        EXPECT_EQ(r.outcome, SaveOutcome::Saved) << said(r.said);
        return r.midkey;
    }
    void saleLine(const std::string& tradeno, const std::string& goodno, double qty, int tunitqty) {
        exec("INSERT INTO OPITEM (tradeno, goodno, tradeqty, tunitqty, pkno) VALUES (?, ?, ?, ?, ?)",
             {tradeno, goodno, qty, static_cast<int64_t>(tunitqty), static_cast<int64_t>(++pkno)});
    }
    int pkno = 0;
};

std::string slipOf(const Slip& s) {
    std::string t;
    for (const auto& r : s.rows)
        t += r.goodno + " " + r.goodname + " " + r.tradeqty.toString() + " " + r.tunitqty.toString() +
             (r.ticketno.empty() ? "" : " " + r.ticketno + " " + std::to_string(r.remains)) + ";";
    t += s.leave ? s.leave->date.toIso() + " " + s.leave->time : "no leave";
    return t + " sale=" + s.tradeno + " member=" + s.ctmno + " by=" + s.salesno + "/" + s.schno;
}

TEST(Checkin, RowsOfEachKind) {
    Site s;
    s.ticket("A1", "TG", 5, "", "", 0, "");
    s.ticket("A2", "TG", 5, "", "", 0, "M2");  // the first ticket has no owner: the first that has one
    s.saleLine("S0001", "G60", 2, 60);
    s.saleLine("S0001", "N", 1, 0);
    s.saleLine("S0001", "G30", 1, 30);
    TicketList tickets;
    ASSERT_FALSE(readTicket(s.db(), tickets, "A1", true, s.confirm.date));
    ASSERT_FALSE(readTicket(s.db(), tickets, "A2", true, s.confirm.date));

    struct {
        const char* kind;
        Prepared p;
        std::vector<std::string> rows;
        std::string slip;
    } cases[] = {
        {"by goods: 2 × 60 minutes promised, 0 kept",
         prepareGoodsCheckin(s.db(), s.start, s.confirm, s.sale, "G60", Decimal(2)),
         {"20240515095900|M9|2024-05-15|10:00:00||G60||0|A|2|0"},
         "G60 計時一小時 2 120;2024-05-15 12:00:00 sale= member=M9 by=S01/A"},
        {"by ticket: two tickets merged",
         prepareTicketCheckin(s.db(), s.start, s.confirm, s.sale, tickets, ""),
         {"20240515095900-01|M2|2024-05-15|10:00:00||TG|,A1,A2|120|A|2|0"},
         "TG 十次票 2 120 A1 5;2024-05-15 12:00:00 sale= member=M2 by=S01/A"},
        {"by paid sale: a row per timed line",
         preparePaidSaleCheckin(s.db(), s.start, s.confirm, s.sale, "S0001"),
         {"20240515095900-02|M9|2024-05-15|10:00:00|S0001|G60||120|A|2|0",
          "20240515095900-02|M9|2024-05-15|10:00:00|S0001|G30||30|A|1|0"},
         "G60 計時一小時 2 120;G30 計時半小時 1 30;2024-05-15 12:00:00 sale=S0001 member=M9 by=S01/A"},
        {"member by card: the member's number",
         prepareMemberCheckin(s.db(), s.start, s.confirm, s.sale, "CARD1", "MEM", day("2024-05-15"), false),
         {"20240515095900-03|M1|2024-05-15|10:00:00||MEM||0|A|1|1"},
         "MEM 會員入場 1 0;no leave sale= member=M1 by=S01/A"},
        {"member unknown: the text as it is, blank goods allowed",
         prepareMemberCheckin(s.db(), s.start, s.confirm, s.sale, "X99", "", day("2024-05-15"), true),
         {"20240515095900-04|X99|2024-05-15|10:00:00||||0|A|1|1"},
         "  1 0;no leave sale= member=X99 by=S01/A"},
        // Dated with the sale's business date; the leave counts from the moment of the save.
        {"the cashier's sale with entry: 1.5 × 60 stored as 2 and 90",
         prepareSaleEntry(s.db(), at("2024-05-15", "10:30:15"), day("2024-05-14"), s.sale,
                          {{"G60", *Decimal::parse("1.5"), Decimal(60)}, {"N", Decimal(1), Decimal()}}),
         {"20240515103015|M9|2024-05-14|10:30:15|T0001|G60||90|A|2|0"},
         "G60 計時一小時 2 90;2024-05-15 12:00:15 sale=T0001 member=M9 by=S01/A"},
    };
    size_t before = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string key = s.save(c.p);
        auto rows = s.rows(kRowFields);
        ASSERT_EQ(rows.size(), before + c.rows.size());
        std::vector<std::string> mine(rows.begin() + static_cast<long>(before), rows.end());
        EXPECT_EQ(mine, c.rows);
        before = rows.size();
        c.p.slip.midkey = key;
        EXPECT_EQ(slipOf(c.p.slip), c.slip);
        EXPECT_EQ(mine.front().substr(0, key.size()), key);
    }
    // Every row is born inside.
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM MINDATA WHERE outdate <> '' OR mltime <> '' OR useqty <> 0"), 0);
    // Each ticket lost one use and took the entry date; the use time is left alone.
    EXPECT_EQ(s.rows({"ticketno", "remains", "usedate", "usetime"}, "TICKET"),
              (std::vector<std::string>{"A1|4|2024-05-15|", "A2|4|2024-05-15|"}));
}

TEST(Checkin, RefusalsBeforeTheSave) {
    Site s;
    s.saleLine("S0002", "N", 1, 0);
    s.visit("20240514100000", "", "2024-05-14", "10:00:00", "G60", "2024-05-14", "11:00:00", 60, "S0003", 60);
    auto refusal = [&](const Prepared& p) { return said(p.refusal); };
    EXPECT_EQ(refusal(prepareGoodsCheckin(s.db(), s.start, s.confirm, s.sale, "  ", Decimal(1))),
              "S 商品代號未輸入,請檢查");
    EXPECT_EQ(refusal(prepareGoodsCheckin(s.db(), s.start, s.confirm, s.sale, "G60", Decimal())),
              "S 數為不可為0");
    EXPECT_EQ(refusal(preparePaidSaleCheckin(s.db(), s.start, s.confirm, s.sale, " ")),
              "S 銷售單號未輸入,請檢查");
    EXPECT_EQ(refusal(preparePaidSaleCheckin(s.db(), s.start, s.confirm, s.sale, "S0002")),
              "S 此銷售單沒有計時商品,故不可入場!");
    // Entered at its own checkout (or here) before: refused, whatever the visit's state.
    EXPECT_EQ(refusal(preparePaidSaleCheckin(s.db(), s.start, s.confirm, s.sale, "S0003")),
              "S 此張銷售單號已入場,請檢查!");
    EXPECT_EQ(
        refusal(prepareMemberCheckin(s.db(), s.start, s.confirm, s.sale, "", "MEM", s.confirm.date, false)),
        "S 會員代號未輸入,請檢查");
    EXPECT_EQ(refusal(prepareTicketCheckin(s.db(), s.start, s.confirm, s.sale, {}, "")),
              "S 票券明細未輸入,請檢查");
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM MINDATA WHERE _del = 0"), 1);
}

TEST(Checkin, ExpectedLeaveTime) {
    EXPECT_EQ(expectedLeave(day("2024-05-15"), "10:00:00", Decimal(120))->time, "12:00:00");
    auto overnight = expectedLeave(day("2024-05-15"), "23:30:10", Decimal(60));
    EXPECT_EQ(overnight->date, day("2024-05-16"));
    EXPECT_EQ(overnight->time, "00:30:10");
    EXPECT_FALSE(expectedLeave(day("2024-05-15"), "10:00:00", Decimal()));  // goods without unit minutes

    Site s;  // a goods without unit minutes prints no leave time
    auto p = prepareGoodsCheckin(s.db(), s.start, s.confirm, s.sale, "N", Decimal(1));
    EXPECT_FALSE(p.slip.leave);
}

TEST(Checkin, BatchKeys) {
    Site s;
    EXPECT_THROW(takeBatchKey(s.db(), "20240515100000"), std::logic_error);  // only under the lock
    ASSERT_TRUE(s.db().begin());
    EXPECT_EQ(takeBatchKey(s.db(), "20240515100000"), "20240515100000");
    s.visit("20240515100000", "", "2024-05-15", "10:00:00", "G60");
    EXPECT_EQ(takeBatchKey(s.db(), "20240515100000      "), "20240515100000-01");
    s.visit("20240515100000-01", "", "2024-05-15", "10:00:00", "G60");
    s.visit("20240515100000-03", "", "2024-05-15", "10:00:00", "G60");
    EXPECT_EQ(takeBatchKey(s.db(), "20240515100000"), "20240515100000-02");
    EXPECT_EQ(takeBatchKey(s.db(), "20240515100001"), "20240515100001");
    s.db().rollback();
}

TEST(Checkin, MemberFoundByNumberThenCard) {
    Site s;
    s.member("CARD2", "X", "號碼與卡號相同", "");  // a number that is another member's card
    EXPECT_EQ(findMember(s.db(), "M1")->ctmname, "王小明");
    EXPECT_EQ(findMember(s.db(), "CARD1  ")->ctmno, "M1");
    EXPECT_EQ(findMember(s.db(), "CARD2")->ctmno, "CARD2");  // the number first
    EXPECT_FALSE(findMember(s.db(), "CARD"));                // whole texts only
    EXPECT_FALSE(findMember(s.db(), "   "));
}

TEST(Checkin, MemberValidityAndOpenVisits) {
    Site s;
    core::globals().flags.setNmark("4", 370, 10, "MEM");
    EXPECT_EQ(defaultEntryGoods(core::globals().flags), "MEM");
    const Date today = day("2024-05-15");
    s.member("M4", "", "今日到期", "2024-05-15");
    struct {
        const char* text;
        const char* refusal;
    } validity[] = {{"M3", ""}, {"M4", ""}, {"M2", "S 此會員已過有效日，無法入場!"}};
    for (const auto& c : validity)
        EXPECT_EQ(said(validityRefusal(*findMember(s.db(), c.text), today)), c.refusal) << c.text;
    EXPECT_EQ(
        said(prepareMemberCheckin(s.db(), s.start, s.confirm, s.sale, "CARD2", "MEM", today, false).refusal),
        "S 此會員已過有效日，無法入場!");

    // With 4/384 '1' any open row blocks, whatever date it was entered under: one of today, one of
    // yesterday, one of the next day (entered past midnight in a window opened the day before); a
    // left one does not. One of another date names its batch, for the exit.
    s.visit("20240514100000", "M1", "2024-05-14", "10:00:00", "MEM");
    s.visit("20240515080000", "M3", "2024-05-15", "08:00:00", "MEM");
    s.visit("20240515070000", "M4", "2024-05-15", "07:00:00", "MEM", "2024-05-15", "07:30:00", 30);
    s.visit("20240516003000", "M5", "2024-05-16", "00:30:00", "MEM");
    const std::string named = said(kOpenVisitRefusal) + "\n批次序號:";
    struct {
        const char* text;
        bool oneOpenVisit;
        std::string refusal;
    } open[] = {
        {"M1", true, named + "20240514100000,入場日期:" + core::globals().showDate(day("2024-05-14"))},
        {"CARD3", true, said(kOpenVisitRefusal)},
        {"M5", true, named + "20240516003000,入場日期:" + core::globals().showDate(day("2024-05-16"))},
        {"M4", true, ""},
        {"M3", false, ""}};
    for (const auto& c : open)
        EXPECT_EQ(said(prepareMemberCheckin(s.db(), s.start, s.confirm, s.sale, c.text, "MEM", today,
                                            c.oneOpenVisit)
                           .refusal),
                  c.refusal)
            << c.text;

    // The check runs again under the lock: a visit saved after the window's check still refuses.
    auto p = prepareMemberCheckin(s.db(), s.start, s.confirm, s.sale, "M4", "MEM", today, true);
    ASSERT_FALSE(p.refusal);
    s.visit("20240515095000", "M4", "2024-05-15", "09:50:00", "MEM");
    auto r = saveCheckin(s.db(), p.save);
    EXPECT_EQ(r.outcome, SaveOutcome::Refused);
    EXPECT_EQ(r.said, kOpenVisitRefusal);
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM MINDATA WHERE _del = 0 AND ctmno = 'M4'"), 2);
}

TEST(Checkin, AnUnknownMemberTextIsTheNumberItIsStoredAs) {
    Site s;
    const Date today = day("2024-05-15");
    // A text no member has enters under its first 10 places, and the open-visit check finds that.
    auto first =
        prepareMemberCheckin(s.db(), s.start, s.confirm, s.sale, "GUEST-12345678", "MEM", today, true);
    ASSERT_FALSE(first.refusal);
    EXPECT_EQ(first.save.rows.front().ctmno, "GUEST-1234");
    s.save(first);
    EXPECT_EQ(s.rows({"ctmno"}), (std::vector<std::string>{"GUEST-1234"}));
    for (const char* again : {"GUEST-12345678", "GUEST-1234XYZ", "GUEST-1234"})
        EXPECT_EQ(prepareMemberCheckin(s.db(), s.start, s.confirm, s.sale, again, "MEM", today, true).refusal,
                  kOpenVisitRefusal)
            << again;
    // A two-place character is never split: the cut keeps whole characters.
    auto wide = prepareMemberCheckin(s.db(), s.start, s.confirm, s.sale, "訪客訪客訪客", "MEM", today, true);
    EXPECT_EQ(wide.save.rows.front().ctmno, "訪客訪客訪");
    // Characters code page 950 cannot hold could be neither stored nor found again.
    EXPECT_EQ(prepareMemberCheckin(s.db(), s.start, s.confirm, s.sale, "GUEST😀", "MEM", today, true).refusal,
              kUnstorableMember);
}

TEST(Checkin, TicketReading) {
    Site s;
    const Date today = day("2024-05-15");
    s.ticket("A1", "TG", 2);
    s.ticket("A2", "TG", 1);
    s.ticket("A3", "TG", 5);
    s.ticket("Z0", "TG", 0);                    // no uses left
    s.ticket("S1", "TS", 0);                    // single use, not used yet
    s.ticket("S2", "TS", 0, "2024-05-01");      // single use, used
    s.ticket("E0", "TG", 3, "", "2024-05-15");  // valid until today
    s.ticket("E1", "TG", 3, "", "2024-05-14");  // expired yesterday
    s.ticket("ST", "TG", 3, "", "", 1);         // stopped: refused only at confirm
    s.ticket("O1", "TO", 3);                    // other goods
    struct {
        const char* ticketno;
        bool merge;
        const char* refusal;
        const char* list;  // the list afterwards
    } steps[] = {
        {"Z0", false, "S 此票號剩餘次數為0,不可入場!", ""},
        {"S2", false, "S 此票號已使用!", ""},
        {"E1", false, "S 此票號已過期!", ""},
        {"A1", false, "", ",A1"},
        {"A1", false, "S 此票券號碼已讀入!", ",A1"},
        {"S1", false, "", ",S1"},  // without merging a ticket replaces the list
        {"A1", true, "S 此票券號碼商品不同無法合併!", ",S1"},
        {nullptr, true, "", ""},  // 合併 ticked: the list starts afresh
        {"A1", true, "", ",A1"},
        {"A1", true, "S 此票券號碼已讀入!", ",A1"},
        {"O1", true, "S 此票券號碼商品不同無法合併!", ",A1"},
        {"E0", true, "", ",A1,E0"},
        {"ST", true, "", ",A1,E0,ST"},
    };
    TicketList list;
    for (const auto& st : steps) {
        if (!st.ticketno) {
            list = {};
            continue;
        }
        EXPECT_EQ(said(readTicket(s.db(), list, st.ticketno, st.merge, today)), st.refusal) << st.ticketno;
        EXPECT_EQ(list.mticket(), st.list) << st.ticketno;
    }
    // Stopped: refused at confirm, nothing written.
    EXPECT_EQ(said(prepareTicketCheckin(s.db(), s.start, s.confirm, s.sale, list, "").refusal),
              "S 票券號碼:ST已停用");

    // Three merged tickets: quantity 3, 180 minutes, the list in reading order, one use off each; the
    // typed member wins over the owner.
    TicketList three;
    for (const char* no : {"A1", "A2", "A3"}) ASSERT_FALSE(readTicket(s.db(), three, no, true, today));
    s.save(prepareTicketCheckin(s.db(), s.start, s.confirm, s.sale, three, "M3"));
    EXPECT_EQ(s.rows({"ctmno", "goodno", "tradeqty", "muqty", "mticket"}),
              (std::vector<std::string>{"M3|TG|3|180|,A1,A2,A3"}));
    EXPECT_EQ(s.rows({"ticketno", "remains"}, "TICKET")[0], "A1|1");
    EXPECT_EQ(s.rows({"ticketno", "remains"}, "TICKET")[1], "A2|0");
    // The last use is gone; a single-use ticket is used once it has a use date.
    TicketList again;
    EXPECT_EQ(said(readTicket(s.db(), again, "A2", false, today)), "S 此票號剩餘次數為0,不可入場!");
    TicketList single;
    ASSERT_FALSE(readTicket(s.db(), single, "S1", false, today));
    s.save(prepareTicketCheckin(s.db(), s.start, s.confirm, s.sale, single, ""));
    EXPECT_EQ(said(readTicket(s.db(), again, "S1", false, today)), "S 此票號已使用!");
    // No member typed and a ticket without owner: no member, whatever the open sale holds.
    EXPECT_EQ(s.rows({"ctmno"}).back(), "");
}

TEST(Checkin, Slip) {
    core::Flags f;
    struct {
        const char* print;  // 4/322
        const char* printer;
        const char* small;   // 4/367
        const char* member;  // 4/369
        bool memberCheckin;
        const char* layout;  // "" no slip
    } cases[] = {
        {"1", "EPSON", "0", "0", false, "rpoutfmti"},
        {"1", "EPSON", "1", "0", false, "rpoutfmtis"},
        {"1", "   ", "0", "1", false, ""},
        {"0", "EPSON", "0", "1", false, ""},
        {"1", "EPSON", "0", "0", true, ""},
        {"1", "EPSON", "0", "1", true, "rpoutfmti"},
    };
    for (const auto& c : cases) {
        f.setNmark("4", 322, 1, c.print);
        f.setNmark("4", 323, 40, c.printer);
        f.setNmark("4", 367, 1, c.small);
        f.setNmark("4", 369, 1, c.member);
        auto p = slipPrinting(f, c.memberCheckin);
        EXPECT_EQ(p ? p->layout : "", c.layout);
        if (p) {
            EXPECT_EQ(p->printer, "EPSON");
        }
    }

    Site s;
    auto p = prepareGoodsCheckin(s.db(), s.start, s.confirm, s.sale, "G60", Decimal(2));
    db::Cursor& c = slipCursor(*core::globals().session, p.slip, "slip");
    EXPECT_EQ(c.recCount(), 1);
    EXPECT_EQ(c.str("goodname"), "計時一小時");
    EXPECT_EQ(c.num("tunitqty"), Decimal(120));
    EXPECT_EQ(core::globals().session->selected(), "slip");
    slipCursor(*core::globals().session, p.slip, "slip");  // made again for the next print
}

}  // namespace
