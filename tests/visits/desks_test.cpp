// Desks and seats on a real data file: the desk counter's grid, the seat check-in with its seat
// line, the seat exit into the cashier's open sale, the seat change and the desks master's rules.
#include "visits/desks.h"

#include <gtest/gtest.h>

#include "core/globals.h"
#include "fixture.h"
#include "ui/forms/show_outcome.h"

using namespace hd;
using namespace hd::visits;
using hdtest::at;
using hdtest::said;

namespace {

struct Site : hdtest::VisitSite {
    Site() {
        standardStock();
        core::globals().flags.setNmark("5", 379, 2, "05");
    }
    void seat(const std::string& desk, const std::string& no, const std::string& ctmno = "",
              const std::string& midkey = "", int pkno = 0) {
        exec("INSERT INTO HKITEM (deskno, locatno, ctmno, midkey, pkno) VALUES (?, ?, ?, ?, ?)",
             {desk, no, ctmno, midkey, static_cast<int64_t>(pkno)});
    }
    std::vector<std::string> seats() { return rows({"deskno", "locatno", "ctmno", "midkey"}, "HKITEM"); }
};

std::vector<std::string> cells(const DeskRow& r, int n) {
    std::vector<std::string> out{r.deskno};
    for (int k = 0; k < n; ++k) out.push_back(r.cells[k]);
    return out;
}

TEST(Desks, TheGridShowsOpenFreeAndTakenSeats) {
    Site s;
    EXPECT_TRUE(deskGrid(s.db()).empty());
    s.seat("B", "01");
    s.seat("A", "05", "M1", "K1");
    s.seat("A", "01");
    s.seat("A", "02", "NOBODY", "K2");  // a member not on file shows no name
    s.seat("A", "11");                  // beyond the ten columns: never shown
    s.seat("A", "", "", "", 7);         // a line the grid added: no seat number
    const auto g = deskGrid(s.db());
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(cells(g[0], 6),
              (std::vector<std::string>{"A", "空桌", "", "未開放", "未開放", "王小明", "未開放"}));
    EXPECT_EQ(cells(g[1], 2), (std::vector<std::string>{"B", "空桌", "未開放"}));
    EXPECT_EQ(g[0].cells[9], "未開放");
    EXPECT_EQ(seatNumber(3), "03");
    EXPECT_EQ(seatNumber(10), "10");
}

TEST(Desks, SeatsPerDeskReadsZeroToTen) {
    core::Flags& f = core::globals().flags;
    for (auto [text, n] : std::vector<std::pair<const char*, int>>{
             {"05", 5}, {"10", 10}, {"00", 0}, {"11", 10}, {"  ", 0}, {"x1", 0}, {"5x", 5}}) {
        f.setNmark("5", 379, 2, text);
        EXPECT_EQ(seatsPerDesk(f), n) << text;
    }
}

Prepared seatCheckin(Site& s, const std::string& text, const Seat& seat, bool oneOpen = false) {
    const Instant t = at("2024-05-15", "10:00:00");
    return prepareSeatCheckin(s.db(), startCheckin(fixedClock(t)), t, {"", "", "S01", "A"}, text, "MEM",
                              t.date, oneOpen, seat);
}

TEST(Desks, ASeatCheckinWritesTheVisitAndTheSeatTogether) {
    Site s;
    s.seat("A", "01");
    s.seat("A", "02");
    // Refused before the save: no member typed, none by number or card, validity ended.
    EXPECT_EQ(said(seatCheckin(s, " ", {"A", "01"}).refusal), "S 會員代號未輸入,請檢查");
    EXPECT_EQ(said(seatCheckin(s, "ZZ", {"A", "01"}).refusal), "S 無此會員!");
    EXPECT_EQ(said(seatCheckin(s, "M2", {"A", "01"}).refusal), "S 此會員已過有效日，無法入場!");

    // A card typed: the visit and the seat carry the member number.
    auto p = seatCheckin(s, "CARD1", {"A", "01"});
    ASSERT_FALSE(p.refusal);
    const auto r = saveCheckin(s.db(), p.save);
    ASSERT_EQ(r.outcome, SaveOutcome::Saved);
    EXPECT_EQ(s.rows({"midkey", "ctmno", "goodno", "schno", "tradeqty", "ctminmk", "mltime"}),
              (std::vector<std::string>{"20240515100000|M1|MEM|A|1|1|"}));
    EXPECT_EQ(s.seats(), (std::vector<std::string>{"A|01|M1|20240515100000", "A|02||"}));

    // The seat was taken meanwhile (the grid showed it free): refused, nothing written.
    auto again = seatCheckin(s, "M1", {"A", "01"});
    const SaveResult taken = saveCheckin(s.db(), again.save);
    EXPECT_EQ(taken.outcome, SaveOutcome::Refused);
    EXPECT_EQ(taken.said, kSeatTaken);
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM MINDATA WHERE _del = 0"), 1);

    // A seat line deleted meanwhile: the visit is written, no seat shows it.
    auto gone = seatCheckin(s, "M1", {"A", "09"});
    EXPECT_EQ(saveCheckin(s.db(), gone.save).outcome, SaveOutcome::Saved);
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM MINDATA WHERE _del = 0"), 2);

    // One member may sit on two seats unless 4/384 says one open visit.
    EXPECT_EQ(saveCheckin(s.db(), seatCheckin(s, "M1", {"A", "02"}).save).outcome, SaveOutcome::Saved);
    s.seat("A", "03");
    EXPECT_EQ(seatCheckin(s, "M1", {"A", "03"}, true).refusal, kOpenVisitRefusal);
}

TEST(Desks, AFailedSeatWriteRollsBothBackWithItsDigits) {
    Site s;
    s.seat("A", "01");
    s.exec("CREATE TRIGGER no_seat BEFORE UPDATE ON HKITEM BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const auto r = saveCheckin(s.db(), seatCheckin(s, "M1", {"A", "01"}).save);
    EXPECT_EQ(r.outcome, SaveOutcome::Failed);
    EXPECT_EQ(said(r.said), "S 入場失敗 (10)");
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM MINDATA WHERE _del = 0"), 0);
    EXPECT_EQ(s.seats(), (std::vector<std::string>{"A|01||"}));
}

TEST(Desks, TheSeatChangeMovesOrSwapsTheGuestsShownInOneWrite) {
    Site s;
    s.seat("A", "01", "M1", "K1");
    s.seat("A", "02");
    s.seat("B", "01", "M2", "K2");
    EXPECT_EQ(changeSeats(s.db(), {"A", "01"}, "K1", {"A", "02"}, ""), SeatChange::Changed);  // moved
    EXPECT_EQ(s.seats(), (std::vector<std::string>{"A|01||", "A|02|M1|K1", "B|01|M2|K2"}));
    EXPECT_EQ(changeSeats(s.db(), {"A", "02"}, "K1", {"B", "01"}, "K2"), SeatChange::Changed);  // swapped
    EXPECT_EQ(s.seats(), (std::vector<std::string>{"A|01||", "A|02|M2|K2", "B|01|M1|K1"}));

    // Either seat holding another guest than the counter showed: nothing moves.
    struct {
        const char* what;
        Seat from;
        const char* fromShown;
        Seat to;
        const char* toShown;
    } moved[] = {
        {"the old seat's guest moved away", {"A", "01"}, "K1", {"B", "01"}, "K1"},
        {"the old seat holds another guest", {"A", "02"}, "K1", {"A", "01"}, ""},
        {"the free seat was taken", {"B", "01"}, "K1", {"A", "02"}, ""},
        {"the other seat's guest left", {"B", "01"}, "K1", {"A", "02"}, "K3"},
    };
    for (const auto& c : moved) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(changeSeats(s.db(), c.from, c.fromShown, c.to, c.toShown), SeatChange::Moved);
        EXPECT_EQ(s.seats(), (std::vector<std::string>{"A|01||", "A|02|M2|K2", "B|01|M1|K1"}));
    }

    s.exec(
        "CREATE TRIGGER no_seat2 BEFORE UPDATE ON HKITEM WHEN NEW.deskno = 'A' BEGIN SELECT RAISE(ABORT, "
        "'x'); END");
    // The second write fails: the first too.
    EXPECT_EQ(changeSeats(s.db(), {"B", "01"}, "K1", {"A", "01"}, ""), SeatChange::Failed);
    EXPECT_EQ(s.seats(), (std::vector<std::string>{"A|01||", "A|02|M2|K2", "B|01|M1|K1"}));
}

struct Sale : Site {
    db::DataSession& session = *core::globals().session;
    db::Cursor& outp = session.use("OUTP_V");
    db::Cursor& items = session.use("OPITEM_V");
    DeskVars vars;
    Sale() {
        outp.setBuffering(db::Buffering::Row);
        outp.appendBlank();
        outp.replace("taxrate", Decimal(5));
        items.requery();
        items.setBuffering(db::Buffering::Table);
        items.appendBlank();
        items.replace("line_no", Decimal(1));
        items.replace("goodno", "N");
        items.replace("tradeqty", Decimal(3));
        items.replace("saleprice", *Decimal::parse("10.5"));
        items.replace("pkno", 1);
        outp.replace("imaxno", 1);
        vars.clock = fixedClock(at("2024-05-15", "11:30:00"));
    }
};

TEST(Desks, ASeatExitBillsMemberVisitsAndFillsTheTotals) {
    Sale s;
    core::Flags& f = core::globals().flags;
    f.setNmark("1", 252, 1, "0");
    f.setNmark("3", 104, 1, "2");
    s.visit("K1", "M1", "2024-05-15", "10:00:00", "G60", "", "", 0, "", 0, 1, 1);  // a member visit
    s.seat("A", "01", "M1", "K1");
    // The cashier's line alone: 3 × 10.5 = 31.5 rounds to 32; tax added under 三聯 only, a blank
    // kind being the first option, 三聯, as the cashier and the top-up take it.
    for (auto [kind, tax] :
         std::vector<std::pair<const char*, int>>{{"0", 2}, {"1", 0}, {"2", 0}, {" ", 2}}) {
        f.setNmark("2", 205, 1, kind);
        const SaleTotals t = exitTotals(s.items, Decimal(5), f);
        EXPECT_EQ(t.amount, Decimal(32)) << kind;
        EXPECT_EQ(t.tax, Decimal(tax)) << kind;
    }
    f.setNmark("2", 205, 1, "0");
    EXPECT_TRUE(seatExit(s.session, {"A", "01"}, "K1", s.vars, f, &ui::showOutcome));
    EXPECT_EQ(s.vars.lcFrontmk, "1");
    EXPECT_EQ(s.vars.lcNowctm, "M1");
    EXPECT_EQ(s.seats(), (std::vector<std::string>{"A|01||"}));
    EXPECT_EQ(s.rows({"mltime", "useqty"}), (std::vector<std::string>{"11:30:00|90"}));
    // The member's visit was billed into the sale: more lines than the cashier's own.
    EXPECT_GT(s.items.recCount(), 1);
    const SaleTotals t = exitTotals(s.items, Decimal(5), f);
    EXPECT_EQ(s.outp.num("amount"), t.amount);
    EXPECT_EQ(s.outp.num("tax"), t.tax);
    EXPECT_EQ(s.outp.num("tamount"), t.amount + t.tax);
    EXPECT_EQ(s.outp.str("ctmno"), "M1");
}

TEST(Desks, ASeatExitTakesOnlyTheGuestTheCounterShowed) {
    struct Case {
        const char* name;
        const char* seated;  // the batch on seat A-01 now
        bool k1Open;         // K1 has not left
        bool exited;         // seatExit's answer: false when the seat changed since
        const char* message;
        const char* seatAfter;
        bool billed;
    };
    const std::string changed = said(kSeatChanged), freed = said(kSeatFreed);
    const std::vector<Case> cases = {
        {"the guest shown", "K1", true, true, "S 出場未結帳,請做結帳!", "A|01||", true},
        {"its visit closed elsewhere: the seat is freed", "K1", false, true, freed.c_str(), "A|01||", false},
        {"another guest moved there meanwhile", "K2", true, false, changed.c_str(), "A|01|M2|K2", false},
        {"emptied meanwhile", "", true, false, changed.c_str(), "A|01||", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sale s;
        core::Flags& f = core::globals().flags;
        if (c.k1Open)
            s.visit("K1", "M1", "2024-05-15", "10:45:00", "G60");  // 45 minutes at the exit
        else
            s.visit("K1", "M1", "2024-05-15", "10:45:00", "G60", "2024-05-15", "11:00:00", 15);
        s.visit("K2", "M2", "2024-05-15", "10:30:00", "G60");
        s.seat("A", "01", std::string(c.seated) == "K2" ? "M2" : *c.seated ? "M1" : "", c.seated);
        const int before = s.items.recCount();
        // The counter's grid showed M1 of K1 on the seat.
        EXPECT_EQ(seatExit(s.session, {"A", "01"}, "K1", s.vars, f, &ui::showOutcome), c.exited);
        EXPECT_EQ(s.lastMessage(), c.message);
        EXPECT_EQ(s.vars.lcFrontmk, c.exited ? "1" : "0");
        EXPECT_EQ(s.seats(), (std::vector<std::string>{c.seatAfter}));
        EXPECT_EQ(s.items.recCount() > before, c.billed);
        EXPECT_EQ(s.count("SELECT COUNT(*) FROM MINDATA WHERE midkey = 'K2' AND mltime = ''"), 1);
    }
    Site s;
    s.seat("A", "01", "M1", "K1");
    s.seat("A", "02");
    EXPECT_EQ(deskGrid(s.db())[0].batches[0], "K1");  // the grid keeps the batch of every cell
    EXPECT_EQ(deskGrid(s.db())[0].batches[1], "");
}

TEST(Desks, TheMasterNumbersAndChecksSeatLines) {
    auto keys = [](const std::vector<SeatLine>& l) {
        std::vector<std::string> out;
        for (const auto& s : l) out.push_back(s.locatno + ":" + std::to_string(s.pkno));
        return out;
    };
    EXPECT_EQ(keys(newDeskSeats(4)), (std::vector<std::string>{"01:1", "02:2", "03:3", "04:4"}));
    EXPECT_TRUE(newDeskSeats(0).empty());
    // Raised to 6: the missing seats follow imaxno; a deleted '02' comes back after them.
    EXPECT_EQ(keys(missingSeats({"01", "02", "03", "04"}, 4, 6)), (std::vector<std::string>{"05:5", "06:6"}));
    EXPECT_EQ(keys(missingSeats({"01", "03", "04", "05", "06"}, 6, 6)), (std::vector<std::string>{"02:7"}));
    EXPECT_EQ(keys(missingSeats({}, 3, 2)), (std::vector<std::string>{"01:4", "02:5"}));

    const struct {
        const char* desk;
        std::vector<std::string> seats;
        int n;
        const char* refusal;
    } cases[] = {
        {"A", {"01", "02"}, 2, ""},
        {" ", {"01"}, 2, "S 桌位代號無法為空"},
        {"A", {"01", "01"}, 4, "S 明細有重複，無法存檔"},
        {"A", {"01", "02", "03", "04"}, 3, "S 明細筆數超過設定人數，無法存檔"},
        {"A", {""}, 0, "S 明細筆數超過設定人數，無法存檔"},
        {"A", {}, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(said(deskSaveRefusal(c.desk, c.seats, c.n)), c.refusal) << c.desk << c.n;
}

}  // namespace
