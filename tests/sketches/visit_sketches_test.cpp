// The usage examples of visit metering as the headers show them: a check-in window's save, the
// check-out form's billing, the desk counter's seats, the exit form and the entry chooser. Each
// marked region is the text of the place it names (scripts/sketches.py checks it).
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>

#include "../visits/fixture.h"
#include "core/globals.h"
#include "ui/forms/show_outcome.h"
#include "visits/custin.h"
#include "visits/desks.h"
#include "visits/exit_form.h"
#include "visits/visits.h"

namespace hd {
namespace {

using hdtest::at;

// The cashier's session with an open sale buffered, as the check-in and check-out windows find it.
struct OpenSaleSite : hdtest::VisitSite {
    db::DataSession& session = *core::globals().session;
    db::Cursor& outp = session.use("OUTP_V");
    db::Cursor& items = session.use("OPITEM_V");
    OpenSaleSite() {
        standardStock();
        outp.setBuffering(db::Buffering::Row);
        outp.appendBlank();
        items.requery();
        items.setBuffering(db::Buffering::Table);
    }
};

void checkIn(db::DataSession& session, db::Database& db, const visits::Clock& clock,
             const std::string& goodno, const Decimal& qty, std::string& kept) {
    // clang-format off
    // sketch: src/visits/visits.h
    auto start = visits::startCheckin(clock);            // when it opens: "批次序號", "入場日期"
    auto p = visits::prepareGoodsCheckin(db, start, clock(), visits::openSale(session), goodno, qty);
    if (p.refusal) { ui::showOutcome(p.refusal); return; }  // the window stays open
    auto r = visits::saveCheckin(db, p.save);            // "入場失敗" or a refusal in r.said
    if (r.outcome != visits::SaveOutcome::Saved) ui::showOutcome(r.said);
    else { p.slip.midkey = r.midkey; /* print, display */ }
    // end sketch
    // clang-format on
    kept = p.slip.midkey;
}

TEST(Sketches, ACheckInIsSavedOrRefusedBeforeItsSave) {
    OpenSaleSite site;
    const visits::Clock clock = visits::fixedClock(at("2024-05-15", "10:00:00"));
    std::string midkey;
    checkIn(site.session, site.db(), clock, "G60", Decimal(2), midkey);
    EXPECT_TRUE(site.drawer.asked.empty()) << site.lastMessage();
    ASSERT_FALSE(midkey.empty());
    EXPECT_EQ(site.rows({"midkey", "goodno", "tradeqty"}), (std::vector<std::string>{midkey + "|G60|2"}));

    // Refused before the save: said, and nothing written.
    for (const auto& [goodno, qty, said] : std::vector<std::tuple<std::string, Decimal, std::string>>{
             {"  ", Decimal(1), "S 商品代號未輸入,請檢查"}, {"G60", Decimal(), "S 數為不可為0"}}) {
        std::string none;
        checkIn(site.session, site.db(), clock, goodno, qty, none);
        EXPECT_EQ(site.lastMessage(), said);
        EXPECT_TRUE(none.empty());
    }
    EXPECT_EQ(site.drawer.asked.size(), 2u);
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM MINDATA"), 1);
}

int checkOut(db::DataSession& session, db::Database& db, const std::string& midkey,
             const visits::Clock& clock, visits::BilledLines& billed, bool& lOvermark) {
    // clang-format off
    // sketch: src/visits/visits.h:2
    auto closed = visits::closebatch(db, midkey, clock);
    if (!closed.ok) return ui::showOutcome(closed.said);
    auto bill = visits::billbatch(session, midkey, billed);   // lines into OPITEM_V, OUTP_V.imaxno
    ui::showOutcome(bill.said);                                // a sale out of line keys
    ui::showOutcome(visits::exitnotice(bill, lOvermark));
    // end sketch
    // clang-format on
    return 0;
}

TEST(Sketches, ACheckOutClosesTheBatchAndBillsItIntoTheOpenSale) {
    OpenSaleSite site;
    site.visit("K1", "M1", "2024-05-15", "10:00:00", "G60");  // never paid
    const visits::Clock clock = visits::fixedClock(at("2024-05-15", "11:30:00"));
    visits::BilledLines billed;
    bool lOvermark = false;
    checkOut(site.session, site.db(), "K1", clock, billed, lOvermark);
    EXPECT_EQ(site.rows({"midkey", "mltime", "useqty"}), (std::vector<std::string>{"K1|11:30:00|90"}));
    EXPECT_GT(site.items.recCount(), 0);
    EXPECT_EQ(billed.count("K1"), 1u);
    EXPECT_TRUE(lOvermark);  // time never paid: the notice asks for checkout
    ASSERT_EQ(site.drawer.asked.size(), 1u);

    checkOut(site.session, site.db(), "K1", clock, billed, lOvermark);  // gone already
    EXPECT_EQ(site.lastMessage(), "S 此批次序號已出場!");
}

std::vector<visits::DeskRow> seatWork(db::DataSession& session, db::Database& db, visits::DeskVars& vars,
                                      const core::Flags& flags) {
    // clang-format off
    // sketch: src/visits/desks.h
    auto grid = visits::deskGrid(db);                       // the desk counter's picture of the seats
    visits::seatExit(session, {"A01", "02"}, "K1", vars, flags, &ui::showOutcome);  // close, bill, notice
    visits::changeSeats(db, {"A01", "02"}, "K1", {"A02", "01"}, "");  // move or swap, one transaction
    // end sketch
    // clang-format on
    return grid;
}

TEST(Sketches, TheDeskCounterExitsTheSeatItShowedAndSwapsNoOneItDidNot) {
    OpenSaleSite site;
    core::Flags& flags = core::globals().flags;
    flags.setNmark("5", 379, 2, "02");
    site.visit("K1", "M1", "2024-05-15", "10:00:00", "G60");
    for (const auto& [desk, no, ctm, batch] : std::vector<std::array<std::string, 4>>{
             {"A01", "01", "", ""}, {"A01", "02", "M1", "K1"}, {"A02", "01", "M2", "K2"}})
        site.exec("INSERT INTO HKITEM (deskno, locatno, ctmno, midkey) VALUES (?, ?, ?, ?)",
                  {desk, no, ctm, batch});
    visits::DeskVars vars;
    vars.clock = visits::fixedClock(at("2024-05-15", "11:00:00"));
    const auto grid = seatWork(site.session, site.db(), vars, flags);
    ASSERT_EQ(grid.size(), 2u);
    EXPECT_EQ(grid[0].batches[1], "K1");
    EXPECT_EQ(vars.lcFrontmk, "1");
    EXPECT_EQ(site.rows({"midkey", "mltime"}), (std::vector<std::string>{"K1|11:00:00"}));
    // The exit emptied the seat and the other seat is not as the picture showed it: the change
    // swaps no one.
    EXPECT_EQ(site.rows({"deskno", "locatno", "ctmno", "midkey"}, "HKITEM"),
              (std::vector<std::string>{"A01|01||", "A01|02||", "A02|01|M2|K2"}));
}

void exitByBatch(db::DataSession& session, visits::DeskVars& vars,
                 const visits::ExitForm::VisitPicker& pick) {
    // clang-format off
    // sketch: src/visits/exit_form.h
    visits::ExitForm form(session, vars, core::globals().flags, &ui::showOutcome);
    form.batch = "20250307100000";
    if (form.leaveBatch()) form.ok(pick);   // the card field empty: OK at once
    // end sketch
    // clang-format on
}

TEST(Sketches, TheExitFormRunsTheExitOfABatchInside) {
    OpenSaleSite site;
    site.visit("20250307100000", "M1", "2025-03-07", "10:00:00", "G60");
    visits::DeskVars vars;
    vars.clock = visits::fixedClock(at("2025-03-07", "10:40:00"));
    exitByBatch(site.session, vars, [](const std::string&) { return std::string(); });
    EXPECT_EQ(site.rows({"mltime", "useqty"}), (std::vector<std::string>{"10:40:00|40"}));
}

}  // namespace

namespace visits {
// Only compiled: the chooser opens modally.
[[maybe_unused]] QVariant openCustin(db::DataSession& cashierSession, const QVariantList& args,
                                     QWidget* cashierWindow) {
    // clang-format off
    // sketch: src/visits/custin.h
    Custin w(cashierSession, deskVars(args.value(0)), cashierWindow);   // the cashier's DeskVars
    w.run();
    return toVariant(w.vars());   // lcFrontmk '1' when the desk counter handed a sale back
    // end sketch
    // clang-format on
}
}  // namespace visits
}  // namespace hd
