// Every stay pays once: a stay of a flat admission (for one, for two on one visit row, of 1.5), of an
// hour of a room, of an hour and a half, one past the hour it paid and a kiosk visit left open the
// day before, each taken through the void of its sale, its whole return, a unit of it returned alone,
// 退貨重開, the card kiosk, the counter's exit and a delete of its goods while it is inside. What the
// exit bills and what becomes of the visit, on a real data file and on the server.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "cashier/lookups.h"
#include "inventory/masters.h"
#include "support/pg_cluster.h"
#include "ticket_shop.h"

using namespace hd;
using hdtest::day;

namespace {

// A shop whose member M001 bought a stay with entry at 10:00 on 2025-03-07 (sale A00001), or came in
// at the card kiosk the evening before. A flat admission F1 has no unit minutes; the room T1 has 60.
struct StayShop : hdtest::Shop {
    explicit StayShop(const std::string& server) : Shop(server) {
        goods("F1", "入場券", 200, {{"tmark", int64_t{1}}});
        goods("MEM", "會員入場", 0, {{"tmark", int64_t{1}}});
        flag("4", 370, "MEM", 10);
        open();
    }
    void sell(const char* goodno, const char* qty) {
        memberOnSale("M001");
        line(goodno, qty);
        pay("cashpay", num("tamount").toString().c_str());
        setNumber("A00001");
        ASSERT_TRUE(save(true).saved()) << last();
        desk->startSale();
    }
    std::string midkey() { return value("SELECT midkey FROM MINDATA ORDER BY _recno"); }
    visits::Clock at(const char* date, int hh, int mm) {
        now = {day(date), hh * 3600 + mm * 60};
        return [this] { return now; };
    }
    // The counter's check-out of the stay at hh:mm: the lines it writes into the open sale.
    std::vector<std::string> exitAt(int hh, int mm) {
        at("2025-03-07", hh, mm);
        visits::DeskVars v = desk->visitVars();
        visits::exitBatch(desk->session(), visits::batchKeyOf(midkey()), v, &ui::showOutcome);
        desk->afterCheckOut(v);
        return lines();
    }
    visits::KioskScan kiosk(const char* date, int hh, int mm) {
        return visits::kioskScan(data(), "M001", day(date), at(date, hh, mm), "MEM",
                                 visits::BillingSettings::fromFlags(g().flags));
    }
    std::string voided() {
        return invoices::voidMessage(invoices::voidDocument(data(), invoices::VoidKind::Sale, "A00001", {}, {},
                                                            day("2025-03-07"), "10:10"))
            .message;
    }
    std::string returned() {
        db::DataSession& s = desk->session();
        const std::string work = sales::createReturnsWork(s, &ui::showOutcome);
        sales::loadSaleLines(s, work, "A00001");
        sales::ReturnRequest r;
        r.salesno = "U01";
        r.businessDate = day("2025-03-07");
        r.stno = "S1";
        r.wholeSale = "A00001";
        r.refund = sales::saleForReturn(data(), "A00001").refund;
        const sales::ReturnOutcome out = sales::saveReturns(s, work, r);
        core::erasetemp(s, work);
        s.select("outp_v");
        return out.said.message;
    }
    // The whole sale back, then 退貨重開 saved as A00009, its line given `qty` when set.
    void reopened(const char* qty = nullptr) {
        returned();
        cashier::reopenSaleLines(*desk, "A00001");
        if (qty) {
            desk->items().goTop();
            desk->items().replace("tradeqty", hdtest::dec(qty));
            desk->recount();
        }
        pay("cashpay", num("tamount").toString().c_str());
        setNumber("A00009");
        const cashier::SaveResult saved = save();
        ASSERT_TRUE(saved.saved()) << saved.said.message;
        desk->startSale();
    }
    // Each visit row: its entry date, whether it is inside, and the sale paying it.
    std::vector<std::string> visitRows() {
        return rows(
            "SELECT indate, CASE WHEN mltime = '' THEN 'inside' ELSE 'left' END, tradeno FROM MINDATA "
            "ORDER BY _recno");
    }
};

enum Route {
    Void,
    Return,
    Kiosk,
    KioskAfterVoid,
    Counter,
    GoodsDeleted,
    ReopenedVoided,
    HalfBack,
    UnitBack,
    UnitBackVoided,
    UnitBackThenRest,
    ReopenedForOne
};
const char* const kRouteNames[] = {"void",
                                   "whole return",
                                   "kiosk scan",
                                   "kiosk scan after the void",
                                   "counter",
                                   "goods deleted meanwhile",
                                   "退貨重開, that sale voided",
                                   "half a unit back alone",
                                   "a unit back alone",
                                   "a unit back, that return voided",
                                   "a unit back, then the rest",
                                   "退貨重開 for one unit"};

struct Expect {
    std::vector<std::string> lines;  // billed into the open sale ("line_no pkno goodno qty price")
    std::vector<std::string> visits;
    const char* said = "";  // what the kiosk said (routes through the kiosk)
};

struct Stay {
    const char* name;
    std::function<void(StayShop&)> enter;
    const char* goodno;
    int hh, mm;  // when the guest goes
    std::map<Route, Expect> routes;
};

const char* const kSettle = "本次入場尚有費用未結清,請至櫃檯結帳出場!";

// clang-format off
std::vector<Stay> stays() {
    const std::string paid = "2025-03-07 inside A00001", unpaid = "2025-03-07 inside ";
    const std::string leftPaid = "2025-03-07 left A00001", leftUnpaid = "2025-03-07 left ";
    return {
        {"a flat admission, half an hour", [](StayShop& s) { s.sell("F1", "1"); }, "F1", 10, 30, {
            {Void, {{"1 1 F1 1 200"}, {leftUnpaid}}},
            {Return, {{"1 1 F1 1 200"}, {leftUnpaid}}},
            {Kiosk, {{}, {leftPaid}, "出場完成,歡迎再次光臨!"}},
            {KioskAfterVoid, {{}, {unpaid}, kSettle}},
            {Counter, {{}, {leftPaid}}},
            {GoodsDeleted, {{}, {leftPaid}}},
        }},
        // Two guests on one visit row of 2: the returned unit is billed at the exit, once.
        {"a flat admission for two, half an hour", [](StayShop& s) { s.sell("F1", "2"); }, "F1", 10, 30, {
            {UnitBack, {{"1 1 F1 1 200"}, {leftPaid}}},
            {UnitBackVoided, {{}, {leftPaid}, "出場完成,歡迎再次光臨!"}},
            {UnitBackThenRest, {{"1 1 F1 2 200"}, {leftUnpaid}}},
            {ReopenedForOne, {{"1 1 F1 1 200"}, {"2025-03-07 left A00009"}}},
            {ReopenedVoided, {{"1 1 F1 2 200"}, {leftUnpaid}}},
        }},
        // The visit row holds a quantity of 2: the exit goes by the 1.5 the sale sold.
        {"a flat admission of 1.5, half an hour", [](StayShop& s) { s.sell("F1", "1.5"); }, "F1", 10, 30, {
            {Void, {{"1 1 F1 1.5 200"}, {leftUnpaid}}},
            {UnitBack, {{"1 1 F1 1 200"}, {leftPaid}}},
        }},
        {"an hour of the room, half an hour", [](StayShop& s) { s.sell("T1", "1"); }, "T1", 10, 30, {
            {Void, {{"1 1 T1 1 300"}, {leftUnpaid}}},
            {Return, {{"1 1 T1 1 300"}, {leftUnpaid}}},
            {Kiosk, {{}, {leftPaid}, "出場完成,歡迎再次光臨!"}},
            {KioskAfterVoid, {{}, {unpaid}, kSettle}},
            {Counter, {{}, {leftPaid}}},
            {GoodsDeleted, {{}, {leftPaid}}},
        }},
        // The visit row holds a quantity of 2: the exit goes by the 90 minutes the sale sold.
        {"an hour and a half of the room, 80 minutes", [](StayShop& s) { s.sell("T1", "1.5"); }, "T1", 11, 20, {
            {Void, {{"1 1 T1 1.5 300"}, {leftUnpaid}}},
            {Return, {{"1 1 T1 1.5 300"}, {leftUnpaid}}},
            {Kiosk, {{}, {leftPaid}, "出場完成,歡迎再次光臨!"}},
            {KioskAfterVoid, {{}, {unpaid}, kSettle}},
            {Counter, {{}, {leftPaid}}},
            {GoodsDeleted, {{}, {leftPaid}}},
            // The reopened sale paid the stay what the first sold it; its void unpays exactly that.
            {ReopenedVoided, {{"1 1 T1 1.5 300"}, {leftUnpaid}}},
            // An hour left paid: the 20 minutes past it are billed.
            {HalfBack, {{"1 1 T1 1 100"}, {leftPaid}}},
        }},
        {"an hour and a half of the room, 100 minutes", [](StayShop& s) { s.sell("T1", "1.5"); }, "T1", 11, 40, {
            {Void, {{"1 1 T1 1.5 300", "2 2 T1 1 50"}, {leftUnpaid}}},
            {Kiosk, {{}, {paid}, kSettle}},
            {Counter, {{"1 1 T1 1 50"}, {leftPaid}}},
        }},
        {"an hour of the room, half an hour past it", [](StayShop& s) { s.sell("T1", "1"); }, "T1", 11, 30, {
            {Void, {{"1 1 T1 1 300", "2 2 T1 1 150"}, {leftUnpaid}}},
            {Return, {{"1 1 T1 1 300", "2 2 T1 1 150"}, {leftUnpaid}}},
            {Kiosk, {{}, {paid}, kSettle}},
            {KioskAfterVoid, {{}, {unpaid}, kSettle}},
            {Counter, {{"1 1 T1 1 150"}, {leftPaid}}},
            {GoodsDeleted, {{"1 1 T1 1 150"}, {leftPaid}}},
        }},
        // Checked in by goods for two hours at the counter, to pay at the exit; three hours later.
        {"two hours checked in by goods, three hours", [](StayShop& s) {
            const visits::Instant in{day("2025-03-07"), 10 * 3600};
            const visits::Prepared p = visits::prepareGoodsCheckin(
                s.data(), visits::startCheckin(visits::fixedClock(in)), in, {"", "M001", "", ""}, "T1", Decimal(2));
            ASSERT_EQ(visits::saveCheckin(s.data(), p.save).outcome, visits::SaveOutcome::Saved);
        }, "T1", 13, 0, {
            {Kiosk, {{}, {unpaid}, kSettle}},
            {Counter, {{"1 1 T1 2 300", "2 2 T1 1 300"}, {leftUnpaid}}},
            {GoodsDeleted, {{"1 1 T1 2 300", "2 2 T1 1 300"}, {leftUnpaid}}},
        }},
        // The kiosk finds visits of its own day: the member comes in again and yesterday's row stays
        // open. The counter lets that member visit out uncharged.
        {"a kiosk visit of the day before", [](StayShop& s) { s.kiosk("2025-03-06", 18, 0); }, "MEM", 10, 30, {
            {Kiosk, {{}, {"2025-03-06 inside ", "2025-03-07 inside "}}},
            {Counter, {{}, {"2025-03-06 left "}}},
            {GoodsDeleted, {{}, {"2025-03-06 left "}}},
        }},
    };
}
// clang-format on

// Each case on a shop of its own: on the data file (`server` answers "") or a new server database.
void everyStayPaysOnce(const std::function<std::string()>& server) {
    for (const Stay& stay : stays())
        for (const auto& [route, want] : stay.routes) {
            SCOPED_TRACE(std::string(stay.name) + ", " + kRouteNames[route]);
            StayShop s(server());
            stay.enter(s);
            const std::string key = s.midkey();
            ASSERT_FALSE(key.empty());
            std::vector<std::string> billed;
            switch (route) {
                case Void:
                    EXPECT_EQ(s.voided(), "作廢成功!\n入場中之批次" + key + "改為未付款,出場時計費");
                    billed = s.exitAt(stay.hh, stay.mm);
                    break;
                case Return:
                    EXPECT_EQ(s.returned(), "存檔成功!\n入場中之批次" + key + "改為未付款,出場時計費");
                    billed = s.exitAt(stay.hh, stay.mm);
                    break;
                case KioskAfterVoid:
                    s.voided();
                    [[fallthrough]];
                case Kiosk: {
                    const visits::KioskScan r = s.kiosk("2025-03-07", stay.hh, stay.mm);
                    EXPECT_EQ(r.said.message, want.said);
                    billed = s.lines();
                    break;
                }
                case Counter:
                    billed = s.exitAt(stay.hh, stay.mm);
                    break;
                case ReopenedVoided: {
                    s.reopened();
                    EXPECT_EQ(invoices::voidMessage(invoices::voidDocument(s.data(), invoices::VoidKind::Sale,
                                                                           "A00009", {}, {}, day("2025-03-07"),
                                                                           "10:10"))
                                  .message,
                              "作廢成功!\n入場中之批次" + key + "改為未付款,出場時計費");
                    billed = s.exitAt(stay.hh, stay.mm);
                    break;
                }
                case HalfBack: {
                    const sales::ReturnOutcome r = hdtest::returnOf(s, "A00001", false, [](db::Cursor& c) {
                        c.replace("chomark", db::Value(1));
                        c.replace("tradeqty2", db::Value(hdtest::dec("0.5")));
                    });
                    EXPECT_EQ(r.said.message, "存檔成功!\n入場中之批次" + key + "已付時數改為60分鐘,其餘出場時計費");
                    EXPECT_EQ(s.kiosk("2025-03-07", stay.hh, stay.mm).said.message, kSettle);
                    billed = s.exitAt(stay.hh, stay.mm);
                    break;
                }
                case UnitBack:
                case UnitBackVoided:
                case UnitBackThenRest: {
                    const sales::ReturnOutcome r = hdtest::returnOf(s, "A00001", false, [](db::Cursor& c) {
                        c.replace("chomark", db::Value(1));
                        c.replace("tradeqty2", db::Value(hdtest::dec("1")));
                    });
                    // The units still paid: what the sale sold less the one back.
                    const Decimal kept = s.decimal("SELECT tradeqty FROM OPITEM WHERE tradeno = 'A00001'") - Decimal(1);
                    EXPECT_EQ(r.said.message,
                              "存檔成功!\n入場中之批次" + key + "已付數量改為" + kept.toString() + ",其餘出場時計費");
                    if (route == UnitBackThenRest) {
                        EXPECT_EQ(s.returned(), "存檔成功!\n入場中之批次" + key + "改為未付款,出場時計費");
                    } else if (route == UnitBackVoided) {
                        ASSERT_FALSE(r.numbers.empty());
                        EXPECT_EQ(invoices::voidMessage(invoices::voidDocument(s.data(), invoices::VoidKind::Sale,
                                                                               r.numbers.front(), {}, {},
                                                                               day("2025-03-07"), "10:10"))
                                      .message,
                                  "作廢成功!");
                        const visits::KioskScan k = s.kiosk("2025-03-07", stay.hh, stay.mm);
                        EXPECT_EQ(k.said.message, want.said);
                        billed = s.lines();
                        break;
                    } else {
                        EXPECT_EQ(s.kiosk("2025-03-07", stay.hh, stay.mm).said.message, kSettle);
                    }
                    billed = s.exitAt(stay.hh, stay.mm);
                    break;
                }
                case ReopenedForOne: {
                    s.reopened("1");
                    EXPECT_EQ(s.kiosk("2025-03-07", stay.hh, stay.mm).said.message, kSettle);
                    billed = s.exitAt(stay.hh, stay.mm);
                    break;
                }
                case GoodsDeleted: {
                    // Refused while the guest is inside, and while the exit's lines wait in the open
                    // sale; free once they are dropped.
                    EXPECT_EQ(inventory::goodsDeleteRefusal(s.data(), stay.goodno).message,
                              "此品項有入場中之來客(批次序號:" + key + "),出場後才能刪除");
                    billed = s.exitAt(stay.hh, stay.mm);
                    EXPECT_EQ(inventory::goodsDeleteRefusal(s.data(), stay.goodno).message,
                              billed.empty() ? ""
                                             : "此品項之出場計費尚未結帳(批次序號:" + key + "),結帳後才能刪除");
                    s.desk->releaseBilled();
                    EXPECT_EQ(inventory::goodsDeleteRefusal(s.data(), stay.goodno).message, "");
                    break;
                }
            }
            EXPECT_EQ(billed, want.lines);
            EXPECT_EQ(s.visitRows(), want.visits);
        }
}

TEST(Stays, EveryStayPaysOnceOnADataFile) {
    everyStayPaysOnce([] { return std::string(); });
}

TEST(Stays, EveryStayPaysOnceOnTheServer) {
    hdtest::PgCluster* cluster = hdtest::PgCluster::get();
    if (!cluster && std::getenv("HD_SKIP_POSTGRES")) GTEST_SKIP() << hdtest::PgCluster::why();
    ASSERT_TRUE(cluster) << hdtest::PgCluster::why();
    everyStayPaysOnce([cluster] { return cluster->createDatabase(); });
}

}  // namespace
