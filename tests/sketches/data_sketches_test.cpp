// The data layer's examples as the documents show them, run on a scratch data file: declaring a
// table and a view, opening and saving, and the write transaction of a save, a balance move, a void
// and a return. Each marked region is the text of the place it names (scripts/sketches.py checks
// it), so the regions keep the documents' layout.
#include <gtest/gtest.h>

#include <string>

#include "../core/site.h"
#include "core/outcome.h"
#include "documents/balances.h"
#include "documents/sale_moves.h"
#include "documents/sale_standing.h"
#include "platform/db/catalogue.h"
#include "platform/db/database.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "schema/schema.h"
#include "support/tempdir.h"
#include "ui/forms/window_errors.h"

namespace hd {
namespace {

// ---------------------------------------------------------------- declaring

void declareCash(db::Catalogue& c) {
    using namespace hd::db;
    // clang-format off
    // sketch: docs/architecture.md#declaring-a-table
    c.addTable({"CASH", Dbc::OI, {
        {"tradeno", C(10)},    // voucher number
        {"datadate", D()},     // voucher date
        {"tpricea", N(14, 2)}, // income total
        {"imaxno", I()},       // last line key handed out
    }, {Tag("cashn", "tradeno")}});
    // end sketch
    // clang-format on
}

void declareCashLines(db::Catalogue& c) {
    using namespace hd::db;
    // clang-format off
    // sketch: docs/architecture.md#declaring-a-view
    c.addView(View("CASHI_V",
        "SELECT Cashi.* FROM  oi!cashi WHERE  Cashi.tradeno = ?cash_v.tradeno ORDER BY Cashi.tradeno, Cashi.line_no",
        /*sendUpdates*/ true, {"tradeno", "pkno"}, /*updatable*/ true));
    // end sketch
    // clang-format on
}

TEST(Sketches, DeclaringATableAndAView) {
    db::Catalogue c;
    declareCash(c);
    const db::TableDef* cash = c.table("CASH");
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(cash->fields.size(), 4u);
    EXPECT_EQ(cash->tags.size(), 1u);

    db::Catalogue oi;
    schema::addTablesOI(oi);
    declareCashLines(oi);
    const db::ViewDef* v = oi.view("CASHI_V");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->baseTable, "CASHI");
    ASSERT_EQ(v->conditions.size(), 1u);
    EXPECT_EQ(v->conditions[0].param, "cash_v.tradeno");
    EXPECT_EQ(v->order, (std::vector<std::string>{"tradeno", "line_no"}));
}

// ---------------------------------------------------------------- opening and saving

std::vector<db::CommitResult> openAndSave(const std::string& dataFile) {
    // clang-format off
    // sketch: docs/architecture.md#opening-buffering-and-saving
    auto db = hd::db::Database::open(dataFile, hd::schema::catalogue());
    db->createMissing();                       // a fresh folder gets every database
    hd::db::DataSession s(*db);
    auto& outp = s.use("OUTP_V");              // table, work table or view by name
    auto& items = s.use("OPITEM_V");
    outp.setBuffering(hd::db::Buffering::Row);
    items.setBuffering(hd::db::Buffering::Table);
    outp.appendBlank();
    outp.replace("tradeno", hd::db::Value("A000000001"));
    auto results = s.saveTogether({&outp, &items}, /*force*/ true, {false, true});
    // end sketch
    // clang-format on
    return results;
}

TEST(Sketches, OpeningAFreshFileAndSavingARow) {
    hdtest::TempDir dir;
    const std::string file = (dir / "data.db").string();
    const std::vector<db::CommitResult> results = openAndSave(file);
    ASSERT_EQ(results.size(), 2u);
    auto db = db::Database::open(file, schema::catalogue());
    std::string stored;
    db->query(hdtest::sql(R"(SELECT "tradeno" FROM "OUTP" WHERE "_del" = 0)"), {},
              [&](const db::RowReader& r) {
                  stored += r.text(0);
                  return true;
              });
    EXPECT_EQ(stored, "A000000001");
}

// ---------------------------------------------------------------- write transactions

// What the examples' saves write, under their caller's transaction.
void writeVoucher(db::Database& db, const std::string& voucher) {
    db.execute(R"(INSERT INTO "CASH" ("tradeno") VALUES (?))", {voucher});
}
void writeSale(db::Database& db, const std::string& tradeno) {
    db.execute(R"(INSERT INTO "OUTP" ("tradeno") VALUES (?))", {tradeno});
}
void markVoid(db::Database& db, const std::string& tradeno) {
    db.execute(R"(UPDATE "OUTP" SET "outmark" = 1 WHERE "_del" = 0 AND "tradeno" = ?)", {tradeno});
}

core::Outcome saveVoucher(db::Database& db, const std::string& voucher) {
    // clang-format off
    // sketch: src/platform/db/transaction.h, docs/architecture.md#what-a-cursor-sees
    db::WriteTransaction tx(db);
    if (!tx.begin()) return core::Outcome::info("存檔不成功!請重存!");  // the lock-wait handler gave up
    writeVoucher(db, voucher);  // every write of the save, on the same Database
    tx.commit();                // what was written stands; a scope left without it rolls it back
    return core::Outcome();
    // end sketch
    // clang-format on
}

core::Outcome saveSale(db::Database& db, const std::string& tradeno, const std::string& ctmno,
                       const Decimal& addpoint, const Decimal& usepoint, const Decimal& othpay2) {
    // clang-format off
    // sketch: src/documents/balances.h
    db::WriteTransaction tx(db);                  // the sale's save
    if (!tx.begin()) return core::Outcome::info("存檔不成功!請重存!");
    writeSale(db, tradeno);
    members::movePoints(db, ctmno, addpoint - usepoint);
    members::movePrepay(db, ctmno, -othpay2);
    tx.commit();
    return core::Outcome();
    // end sketch
    // clang-format on
}

core::Outcome voidSale(db::Database& db, const std::string& tradeno) {
    // clang-format off
    // sketch: src/documents/sale_standing.h
    db::WriteTransaction tx(db);                           // the void's transaction
    if (!tx.begin()) return core::Outcome::info("作廢不成功,請重存!");
    markVoid(db, tradeno);                                 // the void's own writes: its mark, the stock
    const cashier::Withdrawn w = cashier::withdrawSold(db, tradeno);
    tx.commit();
    return core::Outcome::info(w.notice().empty() ? "作廢成功!" : "作廢成功!\n" + w.notice());
    // end sketch
    // clang-format on
}

core::Outcome voidWithWhatItMoved(db::Database& db, const std::string& tradeno) {
    // clang-format off
    // sketch: src/documents/sale_moves.h, docs/architecture.md#what-a-saved-sale-moved-and-its-one-undo-documentssale_movesh
    db::WriteTransaction tx(db);              // the void's transaction
    if (!tx.begin()) return core::Outcome::info("作廢不成功,請重存!");
    cashier::undoMoves(db, tradeno);          // balances, points and days back, once
    markVoid(db, tradeno);                    // its mark and its stock
    cashier::withdrawSold(db, tradeno);       // its tickets and stays stop
    tx.commit();
    return core::Outcome::info("作廢成功!");
    // end sketch
    // clang-format on
}

void writeReturn(db::Database& db, const cashier::SaleMoves& back) {
    db.execute(R"(INSERT INTO "OUTP" ("tradeno", "mtradeno", "ctmno", "tamount", "cashpay") VALUES (?, ?, ?, ?, ?))",
               {back.tradeno, back.sale, back.ctmno, back.tamount.toDouble(),
                cashier::kindOf(back.kept, cashier::PayBox::Cash).toDouble()});
}

// What a return of `amount` of sale `sale` (its goods' validity `days`) takes back, worked out
// before its save.
cashier::SaleMoves partOf(db::Database& db, const std::string& sale, const std::string& returnNo,
                          const Decimal& amount, bool all, const Decimal& days = Decimal()) {
    const cashier::Decimals dec = cashier::Decimals::inForce();
    // clang-format off
    // sketch: docs/architecture.md#what-a-saved-sale-moved-and-its-one-undo-documentssale_movesh:2
    cashier::SaleMoves back = cashier::takeBackOf(cashier::saleLeft(db, sale), {amount, all, days}, dec);
    back.tradeno = returnNo;  // the return document carries the part: its payments, points negative
    back.tamount = -amount;
    // end sketch
    // clang-format on
    return back;
}

core::Outcome saveReturn(db::Database& db, const std::string& sale, const std::string& returnNo,
                         cashier::SaleMoves& back, bool all) {
    // clang-format off
    // sketch: docs/architecture.md#what-a-saved-sale-moved-and-its-one-undo-documentssale_movesh:2
    db::WriteTransaction tx(db);  // the return's save
    if (!tx.begin()) return core::Outcome::info("存檔不成功!請重存!");
    writeReturn(db, back);
    if (core::Outcome no = cashier::applyTakeBack(db, back, cashier::saleLeft(db, sale, {returnNo}), all))
        return no;  // more than is left now: nothing moves, the scope rolls the document back
    tx.commit();
    return core::Outcome();
    // end sketch
    // clang-format on
}

struct Saves : hdtest::StartedSite {
    std::string text(const char* sql) {
        std::string out;
        data().query(hdtest::sql(sql), {}, [&](const db::RowReader& r) {
            out += (out.empty() ? "" : ",") + r.text(0);
            return true;
        });
        return out;
    }
    // A second station holding the write lock while `f` runs; the data file gives up at once.
    template <class F>
    void whileLocked(F f) {
        auto other = db::Database::open(data().path(), schema::catalogue());
        db::WriteTransaction held(*other);
        ASSERT_TRUE(held.begin());
        data().setLockAttemptMs(50);
        data().setLockWait([](const std::string&) { return false; });
        f();
    }
};

TEST(Sketches, ASaveStandsOrSaysWhyWhenTheLockIsHeld) {
    Saves s;
    EXPECT_FALSE(saveVoucher(s.data(), "C001"));
    s.whileLocked(
        [&] { EXPECT_EQ(saveVoucher(s.data(), "C002"), core::Outcome::info("存檔不成功!請重存!")); });
    EXPECT_EQ(s.text(R"(SELECT "tradeno" FROM "CASH" WHERE "_del" = 0 ORDER BY "tradeno")"), "C001");
    EXPECT_EQ(s.data().depth(), 0);
}

TEST(Sketches, ASaleMovesTheMembersBalancesInItsSave) {
    Saves s;
    s.data().execute(
        hdtest::sql(R"(INSERT INTO "CTM" ("ctmno", "pointqty", "prepay") VALUES ('M001', 50, 800))"));
    EXPECT_FALSE(saveSale(s.data(), "S001", "M001", Decimal(3), Decimal(10), Decimal(100)));
    s.whileLocked(
        [&] { EXPECT_TRUE(saveSale(s.data(), "S002", "M001", Decimal(1), Decimal(), Decimal(5))); });
    EXPECT_EQ(s.text(R"(SELECT "tradeno" FROM "OUTP" WHERE "_del" = 0)"), "S001");
    EXPECT_EQ(s.text(R"(SELECT CAST("pointqty" AS INTEGER) || ' ' || CAST("prepay" AS INTEGER) FROM "CTM")"),
              "43 700");
}

TEST(Sketches, AVoidStopsWhatTheSaleSoldInItsTransaction) {
    Saves s;
    s.data().execute(hdtest::sql(R"(INSERT INTO "OUTP" ("tradeno") VALUES ('S001'))"));
    s.data().execute(hdtest::sql(
        R"(INSERT INTO "TICKET" ("ticketno", "tradeno", "goodno", "remains") VALUES ('K0001', 'S001', 'K1', 1))"));
    EXPECT_EQ(voidSale(s.data(), "S001"), core::Outcome::info("作廢成功!\n票券K0001停止入場"));
    EXPECT_EQ(s.text(R"(SELECT CAST("outmark" AS INTEGER) FROM "OUTP")"), "1");
    EXPECT_EQ(s.text(R"(SELECT CAST("stopmk" AS INTEGER) FROM "TICKET")"), "1");
}

TEST(Sketches, AVoidPutsBackWhatTheSaleMovedOnce) {
    Saves s;
    s.data().execute(hdtest::sql(R"(INSERT INTO "OUTP" ("tradeno", "ctmno") VALUES ('S001', 'M001'))"));
    s.data().execute(hdtest::sql(
        R"(INSERT INTO "CTM" ("ctmno", "pointqty", "prepay", "enddate") VALUES ('M001', 3, 700, '2025-04-06'))"));
    s.data().execute(hdtest::sql(
        R"(INSERT INTO "SALEMOVE" ("tradeno", "ctmno", "prepay", "addpoint", "effdays", "enddate", "enddate2")
           VALUES ('S001', 'M001', 100, 3, 30, '2025-01-31', '2025-04-06'))"));
    EXPECT_EQ(voidWithWhatItMoved(s.data(), "S001"), core::Outcome::info("作廢成功!"));
    EXPECT_EQ(
        s.text(
            R"(SELECT CAST("pointqty" AS INTEGER) || ' ' || CAST("prepay" AS INTEGER) || ' ' || "enddate" FROM "CTM")"),
        "0 800 2025-01-31");
    s.data().execute(hdtest::sql(R"(UPDATE "OUTP" SET "outmark" = 0)"));
    EXPECT_EQ(voidWithWhatItMoved(s.data(), "S001"), core::Outcome::info("作廢成功!"));
    EXPECT_EQ(s.text(R"(SELECT CAST("prepay" AS INTEGER) FROM "CTM")"), "800");
}

// Two stations work out a whole return of one sale; the first saves, the second is refused under
// its lock: the member's balance moves once and the second return is not kept.
TEST(Sketches, AReturnTakesBackItsPartAndIsCheckedAgainUnderItsLock) {
    Saves s;
    s.data().execute(hdtest::sql(
        R"(INSERT INTO "OUTP" ("tradeno", "ctmno", "tamount", "cashpay", "othpay2") VALUES ('S001', 'M001', 400, 300, 100))"));
    s.data().execute(hdtest::sql(R"(INSERT INTO "CTM" ("ctmno", "prepay") VALUES ('M001', 700))"));
    s.data().execute(hdtest::sql(
        R"(INSERT INTO "SALEMOVE" ("tradeno", "ctmno", "cashpay", "othpay2", "prepaymk", "prepay")
           VALUES ('S001', 'M001', 300, 100, 1, 100))"));
    cashier::SaleMoves first = partOf(s.data(), "S001", "R001", Decimal(400), true);
    cashier::SaleMoves second = partOf(s.data(), "S001", "R002", Decimal(400), true);
    EXPECT_EQ(cashier::kindOf(first.kept, cashier::PayBox::Cash), Decimal(-300));
    EXPECT_EQ(first.prepay, Decimal(-100));

    EXPECT_FALSE(saveReturn(s.data(), "S001", "R001", first, true));
    const core::Outcome refused = saveReturn(s.data(), "S001", "R002", second, true);
    EXPECT_NE(refused.message.find("可能已由其它機台退貨"), std::string::npos) << refused.message;
    EXPECT_EQ(s.data().depth(), 0);
    EXPECT_EQ(s.text(R"(SELECT "tradeno" FROM "OUTP" WHERE "_del" = 0 AND "mtradeno" = 'S001')"), "R001");
    EXPECT_EQ(s.text(R"(SELECT CAST("prepay" AS INTEGER) FROM "CTM")"), "800");
    EXPECT_EQ(s.text(R"(SELECT "tradeno" FROM "SALEMOVE" WHERE "_del" = 0 ORDER BY "_recno")"), "S001,R001");
}

// ---------------------------------------------------------------- an action's own message

// A save that meets an error from outside the program (here the write lock it cannot get) says the
// action's message with the reason and leaves nothing half written.
void saveClick(db::Database& db, const std::string& tradeno) {
    const auto save = [&] {
        db::WriteTransaction tx(db);
        tx.mustBegin();
        db.execute(R"(INSERT INTO "CASH" ("tradeno") VALUES (?))", {tradeno});
        tx.commit();
    };
    // clang-format off
    // sketch: src/ui/forms/window_errors.h
    ui::runAction([&] { save(); }, core::Outcome::info("存檔不成功!請重存!"));
    // end sketch
    // clang-format on
}

TEST(Sketches, AnActionSaysItsOwnMessageWhenAnOutsideErrorStopsIt) {
    Saves s;
    s.whileLocked([&] { saveClick(s.data(), "C002"); });
    EXPECT_EQ(s.lastText().rfind("存檔不成功!請重存!\n", 0), 0u) << s.lastText();
    EXPECT_EQ(s.data().depth(), 0);
    saveClick(s.data(), "C003");
    EXPECT_EQ(s.text(R"(SELECT "tradeno" FROM "CASH" WHERE "_del" = 0)"), "C003");
}

}  // namespace
}  // namespace hd
