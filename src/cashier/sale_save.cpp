#include "cashier/sale_save.h"

#include <QRandomGenerator>
#include <algorithm>
#include <map>
#include <optional>

#include "cashier/lookups.h"
#include "cashier/payment.h"
#include "cashier/points.h"
#include "cashier/reads.h"
#include "cashier/sale_number.h"
#include "core/counters.h"
#include "core/data_errors.h"
#include "core/fatal.h"
#include "core/globals.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "core/numbers.h"
#include "core/press.h"
#include "documents/balances.h"
#include "documents/sale_moves.h"
#include "documents/sale_standing.h"
#include "platform/text/cp950.h"
#include "platform/text/trimmed.h"
#include "visits/store.h"

namespace hd::cashier {

namespace {

// The goods rows a save reads, once each.
class GoodsRows {
public:
    explicit GoodsRows(db::Database& db) : db_(db) {}
    const Record* find(const std::string& goodno) {
        const std::string key = trimmed(goodno);
        auto it = rows_.find(key);
        if (it == rows_.end())
            it = rows_
                     .emplace(key, key.empty() ? std::nullopt
                                               : readFirst(db_, "GOODS", db::Sql(R"("goodno" = ?)"),
                                                           {keyText(key, 20)}, R"("goodno")"))
                     .first;
        return it->second ? &*it->second : nullptr;
    }

private:
    db::Database& db_;
    std::map<std::string, std::optional<Record>> rows_;
};

// ---- the steps before the transaction

void stampHeader(SaleDesk& d) {
    db::Cursor& h = d.outp();
    const Date date = h.date("tradedate");
    h.replace("monthsec", core::getdebtm(0, date, settings::dateFormChar()));
    h.replace("tkname", "前台收銀");
    h.replace("tradedate2", date);
    h.replace("taxamount", taxamount(h.num("tamount"), h.num("othpay2"), settings::prepayOffInvoice()));
    h.replace("editdate", date);
    h.replace("edittime", h.str("tradetime"));
}

void spreadLines(SaleDesk& d) {
    const std::string code = discountGoods();
    std::vector<SpreadLine> lines;
    db::Cursor& l = d.items();
    l.scan([&](db::Cursor& c) {
        lines.push_back({!code.empty() && trimmed(c.str("goodno")) == code,
                         lineAmount(c.num("tradeqty"), c.num("saleprice"), d.dec.amount), Decimal()});
        return true;
    });
    spreadDiscounts(lines);
    size_t i = 0;
    l.scan([&](db::Cursor& c) {
        c.replace("disprice", lines[i++].disprice);
        return i < lines.size();
    });
}

// Works out the sale's points into its header. Returns the refusal of 5/108 '1', nothing otherwise;
// with `warn` the warning of 5/108 '2' is said.
core::Outcome settlePoints(SaleDesk& d, bool warn) {
    const PointSettings s = PointSettings::inForce();
    if (!s.on) return {};
    db::Cursor& h = d.outp();
    db::Database& db = d.db();
    if (s.computed) {
        Decimal earned;
        if (s.method == '1') {
            earned = goodsPoints(pointLines(db, d.items()), 2);
        } else if (s.method == '2') {
            const ScriptPoints sp = runSetPoint(h, d.items());
            if (sp.points) {
                earned = *sp.points;
            } else if (!d.pointScriptSaid) {
                d.pointScriptSaid = true;  // once a window: the next sales earn 0 without a word
                d.say(sp.problem);
            }
        } else {
            earned = standardPoints(s, paymentsOf(h), sumLines(linesOf(d.items()), d.dec).amount,
                                    h.num("tamount"));
        }
        h.replace("addpoint", earned);
    }
    if (s.redeem == '2') h.replace("usepoint", goodsPoints(pointLines(db, d.items()), 3));
    if (s.shortage == '0') return {};
    const Decimal balance = pointBalance(db, h.str("ctmno"));
    const Decimal used = h.num("usepoint");
    if (balance >= used) return {};
    if (s.shortage == '1') return shortage(balance, used, true);
    if (warn) d.say(shortage(balance, used, false));
    return {};
}

// Lines of quantity 0 or without goods, and ticket rows without a number, leave the sale.
void dropEmptyLines(db::Cursor& c, const std::function<bool(db::Cursor&)>& empty) {
    std::vector<long long> gone;
    c.scan([&](db::Cursor& r) {
        if (empty(r)) gone.push_back(r.recno());
        return true;
    });
    for (long long rec : gone)
        if (c.goRecord(rec)) c.deleteRow();
}

void completeLines(SaleDesk& d, GoodsRows& goods) {
    db::Cursor& h = d.outp();
    db::Cursor& l = d.items();
    dropEmptyLines(
        l, [](db::Cursor& r) { return r.num("tradeqty").isZero() || trimmed(r.str("goodno")).empty(); });
    db::Cursor* t = d.session().cursor("opitemt_v");
    if (t) dropEmptyLines(*t, [](db::Cursor& r) { return trimmed(r.str("ticketno")).empty(); });
    const std::string tradeno = h.str("tradeno"), ctmno = h.str("ctmno");
    const Date date = h.date("tradedate");
    const bool standardCost = settings::on(settings::named::standardCost);
    l.scan([&](db::Cursor& c) {
        const Record* g = goods.find(c.str("goodno"));
        c.replace("tradeno", tradeno);
        c.replace("ctmno", ctmno);
        c.replace("tradedate", date);
        c.replace("gamount", lineAmount(c.num("tradeqty"), c.num("saleprice"), d.dec.amount));
        c.replace("curtype", "NTD");
        c.replace("exrate", Decimal(1));
        c.replace("goodname2", g ? g->text("goodname") : std::string());
        if (c.num("cost").isZero() && g) c.replace("cost", standardCost ? g->num("scost") : g->num("cost"));
        const Decimal list = g ? g->num("listprice") : Decimal();
        c.replace("saleprice2", list);
        c.replace("discrate", lineDiscrate(c.num("saleprice"), list));
        return true;
    });
    if (t)
        t->scan([&](db::Cursor& r) {
            r.replace("tradeno", tradeno);
            return true;
        });
}

void einvoiceFields(SaleDesk& d) {
    db::Cursor& h = d.outp();
    db::Cursor& l = d.items();
    const std::string kind = d.boxes.taxKind;
    const bool buyer = !trimmed(h.str("idno")).empty();
    const Decimal rate = h.num("taxrate");
    char code[8];
    std::snprintf(code, sizeof code, "%04u", QRandomGenerator::global()->bounded(10000u));
    h.replace("chkcode", std::string(code));
    int n = 0;
    Decimal lineTotal;
    l.scan([&](db::Cursor& c) {
        c.replace("line_no", Decimal(++n));
        const Decimal price = tax2price(c.num("saleprice"), rate, buyer, d.dec.tax);
        c.replace("tax2price", price);
        c.replace("dtype", zeroRated(kind) ? "TZ" : "");
        lineTotal += price * c.num("tradeqty");
        return true;
    });
    EinvoiceInput in;
    in.taxmark = taxmarkOf(kind);
    in.buyerNumber = buyer;
    in.amount = h.num("amount");
    in.tax = in.taxmark == 1 ? addedTax(1, in.amount, rate, d.dec.amount) : h.num("tax");
    in.tamount = h.num("tamount");
    in.taxrate = rate;
    in.lineTotal = lineTotal;
    in.offInvoice = notInvoiced(in.tamount, h.num("othpay2"), settings::prepayOffInvoice());
    const EinvoiceAmounts a = einvoiceAmounts(in, d.dec.amount);
    h.replace("tax3", a.tax3);
    h.replace("saleamo", a.saleamo);
    h.replace("zeroamo", a.zeroamo);
}

// What the transaction writes besides the sale's own rows, read before it from the buffers and the
// goods (which the save does not change but for their stock).
struct StockLine {
    std::string goodno;
    Decimal qty;
    bool found = false;
    int tickmark = 0;
    bool billed = false;  // written by billing for a stay: it sells nothing but that time
};
struct Plan {
    std::string tradeno, ctmno, stno;
    Date date;
    std::vector<StockLine> lines;
    std::optional<visits::Prepared> entry;  // the visit rows of timed goods
    bool ticketsOn = false, ticketsMade = false;
    std::string ticketHead;
    std::map<std::string, std::pair<int, Decimal>> ticketGoods;  // ticktimes, effdays
    std::vector<std::string> handedOver;                         // ticket rows of the sale
    Decimal points, prepay, validityDays;
    bool pointsOn = false, prepayOn = false, validityOn = false, shortageStops = false;
    Decimal usepoint;
    Date today;                       // the business date the tickets' rule runs on
    std::vector<std::string> billed;  // the visits billed into the sale, waiting for this save
    // A 退貨重開's sale: the sale it reopened, and what it sells that may take over what the
    // return withdrew, by goods: the minutes its lines pay for and its ticket units.
    std::string reopened;
    std::map<std::string, Decimal> minutes;
    std::map<std::string, long long> ticketUnits;
    std::vector<visits::SaleEntryLine> entryLines;  // the lines an entry at the save is made of
    visits::OpenSale entrySale;
};

Plan planOf(SaleDesk& d, const SaveInput& in, GoodsRows& goods) {
    core::Globals& g = core::globals();
    db::Cursor& h = d.outp();
    Plan p;
    p.tradeno = h.str("tradeno");
    p.ctmno = h.str("ctmno");
    p.stno = h.str("stno");
    p.date = h.date("tradedate");
    p.ticketsOn = settings::ticketWizard();
    p.ticketsMade = settings::ticketsMadeAtCheckout();
    p.ticketHead = trimmed(settings::ticketNumberHead());
    std::vector<visits::SaleEntryLine> entry;
    bool timed = false;
    d.items().scan([&](db::Cursor& c) {
        const Record* r = goods.find(c.str("goodno"));
        StockLine s{c.str("goodno"), c.num("tradeqty"), r != nullptr,
                    r ? static_cast<int>(r->integer("tickmark")) : 0, d.billedLine(c)};
        p.lines.push_back(s);
        if (r && s.tickmark == 1)
            p.ticketGoods[trimmed(s.goodno)] = {static_cast<int>(r->integer("ticktimes")), r->num("effdays")};
        // A line billing wrote for a stay (overtime) enters nobody, sells no ticket and adds no
        // validity: the stay it pays for was used.
        if (s.billed) return true;
        if (r && r->integer("tmark") == 1) timed = true;
        if (r) p.validityDays += s.qty * r->num("effdays");
        entry.push_back({c.str("goodno"), c.num("tradeqty"), c.num("tunitqty")});
        const std::string goodno = trimmed(s.goodno);
        p.minutes[goodno] += (s.qty * c.num("tunitqty")).round(0);
        if (s.tickmark == 1) p.ticketUnits[goodno] += s.qty.trunc(0).toInt();
        return true;
    });
    p.entrySale = {p.tradeno, p.ctmno, h.str("salesno"), h.str("schno")};
    if (in.pcustinmark && timed) {
        p.entryLines = entry;
        p.entry = visits::prepareSaleEntry(d.db(), in.at, p.date, p.entrySale, entry);
    }
    p.reopened = d.reopened;
    if (db::Cursor* t = d.session().cursor("opitemt_v"))
        t->scan([&](db::Cursor& r) {
            p.handedOver.push_back(r.str("ticketno"));
            return true;
        });
    const PointSettings ps = PointSettings::inForce();
    p.pointsOn = ps.on;
    p.shortageStops = ps.on && ps.shortage == '1';
    p.usepoint = h.num("usepoint");
    p.points = h.num("addpoint") - p.usepoint;
    p.prepayOn = settings::prepayWizard();
    p.prepay = h.num("othpay2");
    p.validityOn = settings::on(settings::named::validityByItem);
    p.today = g._xtoday;
    for (const auto& [midkey, keys] : d.billed) p.billed.push_back(midkey);
    return p;
}

// ---- inside the transaction

db::SqlValue bound(db::Database& db, const char* table, const char* field, const db::Value& v) {
    return visits::store::bind(db, table, field, v);
}

void writeStock(db::Database& db, const Plan& p) {
    for (const StockLine& l : p.lines)
        if (l.found) db.addTo("GOODS", {{"goodno", l.goodno}}, {{"quantity", -l.qty}});
}

void writeWarehouse(db::Database& db, const Plan& p) {
    for (const StockLine& l : p.lines)
        if (db.addTo("DGOODS", {{"stno", p.stno}, {"goodno", l.goodno}}, {{"quantity", -l.qty}}) == 0)
            visits::store::insert(db, "DGOODS",
                                  {{"stno", p.stno}, {"goodno", l.goodno}, {"quantity", -l.qty}});
}

// A check that fails under the save's lock: what it says is kept for once the lock is let go, and
// the transaction stops, so nothing of the sale is written.
[[noreturn]] void refuseUnderLock(core::Outcome& refusal, core::Outcome said) {
    refusal = std::move(said);
    throw std::runtime_error(refusal.message);
}

// The tickets a reopened sale took over: how many of each goods, and their numbers.
struct TakenTickets {
    std::map<std::string, long long> of;
    std::vector<std::string> numbers;
    bool has(const std::string& ticketno) const {
        return std::find(numbers.begin(), numbers.end(), trimmed(ticketno)) != numbers.end();
    }
};

std::vector<std::string> writeTickets(db::Database& db, const Plan& p, const TakenTickets& taken,
                                      core::Outcome& refusal, core::Outcome& counterSaid) {
    std::vector<std::string> made;
    if (!p.ticketsOn) return made;
    if (!p.ticketsMade) {
        // Tickets handed over by hand: each of goods the sale sells, no more of a goods than its
        // units, as TICKET holds them now; then each read again under the lock, where another
        // station's sale of it counts (two open sales may list one ticket), and the sale stamped on
        // it. Numbers not on file are passed over. A ticket a reopened sale took over is its own.
        std::map<std::string, Decimal> units;
        for (const StockLine& l : p.lines)
            if (l.tickmark == 1 && !l.billed) units[trimmed(l.goodno)] += l.qty;
        if (core::Outcome no = ticketGoodsRefusal(db, units, p.handedOver, false))
            refuseUnderLock(refusal, std::move(no));
        for (const std::string& no : p.handedOver) {
            if (taken.has(no)) continue;
            if (const auto t =
                    readFirst(db, "TICKET", db::Sql(R"("ticketno" = ?)"), {keyText(no, 20)}, R"("_recno")"))
                if (const core::Outcome why = ticketSaleRefusal(*t, p.today)) {
                    refuseUnderLock(refusal,
                                    core::Outcome::info("票券號碼:" + trimmed(no) + "," + why.message));
                }
            db.execute(
                R"(UPDATE "TICKET"
                   SET "tradeno" = ?, "tradedate" = ?, "ctmno" = ?
                   WHERE "_del" = 0 AND "ticketno" = ?)",
                {bound(db, "TICKET", "tradeno", p.tradeno), bound(db, "TICKET", "tradedate", p.date),
                 bound(db, "TICKET", "ctmno", p.ctmno), visits::store::key(no)});
        }
        return made;
    }
    std::map<std::string, long long> takenLeft = taken.of;
    for (const StockLine& l : p.lines) {
        if (l.tickmark != 1 || l.billed) continue;
        const auto& [ticktimes, effdays] = p.ticketGoods.at(trimmed(l.goodno));
        long long units = l.qty.trunc(0).toInt();  // 2.5 units make 2 tickets
        // The tickets a reopened sale took over stand for as many of its units.
        long long& takenOver = takenLeft[trimmed(l.goodno)];
        const long long already = std::min(units, takenOver);
        takenOver -= already;
        units -= already;
        for (long long i = 0; i < units; ++i) {
            core::Counted taken = core::getbotno("HKSEQNO", "tickseqno", p.ticketHead, '1');
            const std::string& no = taken.number;
            if (!taken) {
                counterSaid = std::move(taken.said);  // said before the refusal, once rolled back
                refuseUnderLock(refusal, core::Outcome::info("票券編號已達上限,無法存檔"));
            }
            visits::store::insert(db, "TICKET",
                                  {{"ticketno", no},
                                   {"datadate", p.date},
                                   {"goodno", l.goodno},
                                   {"ctmno", p.ctmno},
                                   {"tradeno", p.tradeno},
                                   {"atvdate", p.date.addDays(static_cast<int>(effdays.toInt()))},
                                   {"tradedate", p.date},
                                   {"remains", ticktimes}});
            visits::store::insert(db, "OPITEMT",
                                  {{"tradeno", p.tradeno}, {"ticketno", no}, {"goodno", l.goodno}});
            made.push_back(no);
        }
    }
    return made;
}

// The member's points, prepayment and validity as the sale moves them; `moved` says what moved, for
// the sale's record.
void writeMember(db::Database& db, const Plan& p, core::Outcome& refusal, SaleMoves& moved) {
    const std::optional<Record> m =
        trimmed(p.ctmno).empty()
            ? std::nullopt
            : readFirst(db, "CTM", db::Sql(R"("ctmno" = ?)"), {keyText(p.ctmno, 10)}, R"("ctmno")");
    if (!m) {
        // A walk-in or a member not on file: no balance moves, so nothing may be written off one.
        if (p.prepayOn && !p.prepay.isZero()) {
            refuseUnderLock(refusal, kWriteOffWithoutMember);
        }
        return;
    }
    moved.ctmno = trimmed(p.ctmno);
    if (p.pointsOn) {
        // The balance as it stands under the lock: another station may have spent it meanwhile.
        if (p.shortageStops && m->num("pointqty") < p.usepoint) {
            refuseUnderLock(refusal, shortage(m->num("pointqty"), p.usepoint, true));
        }
        members::movePoints(db, p.ctmno, p.points);
        moved.addpoint = p.points + p.usepoint;
        moved.usepoint = p.usepoint;
    }
    if (p.prepayOn && !p.prepay.isZero()) {
        members::movePrepay(db, p.ctmno, -p.prepay);
        moved.prepay = p.prepay;
    }
    if (p.validityOn && p.validityDays > Decimal()) {
        const Date today = core::globals()._xtoday;
        const int days = static_cast<int>(p.validityDays.round(0).toInt());
        Date st = m->date("stdate"), end = m->date("enddate");
        moved.stdate = st;
        moved.enddate = end;
        if (st.isEmpty()) st = today;
        // An end before today (or none) starts the validity today; a valid one is extended.
        if (end.isEmpty() || end < today) {
            st = today;
            end = today.addDays(days);
        } else {
            end = end.addDays(days);
        }
        db.execute(
            R"(UPDATE "CTM" SET "stdate" = ?, "enddate" = ? WHERE "_del" = 0 AND "ctmno" = ?)",
            {bound(db, "CTM", "stdate", st), bound(db, "CTM", "enddate", end), visits::store::key(p.ctmno)});
        moved.days = Decimal(days);
        moved.stdate2 = st;
        moved.enddate2 = end;
    }
}

}  // namespace

std::string discountGoods() {
    return settings::text(settings::named::discountGoods);
}

void spreadDiscounts(std::vector<SpreadLine>& lines) {
    for (SpreadLine& l : lines) l.disprice = Decimal();
    for (size_t k = 0; k < lines.size(); ++k) {
        if (!lines[k].discount) continue;
        const Decimal D = lines[k].amount;  // negative
        Decimal T;
        std::vector<size_t> above;
        for (size_t i = 0; i < k; ++i)
            if (!lines[i].discount) {
                above.push_back(i);
                T += lines[i].amount - lines[i].disprice;
            }
        if (T.isZero() || above.empty()) continue;
        Decimal shares;
        for (size_t i : above) {
            const Decimal net = lines[i].amount - lines[i].disprice;
            const Decimal share = (D * net / T).round(0);
            lines[i].disprice -= share;
            shares += share;
        }
        if (shares != D) lines[above.back()].disprice += shares - D;
    }
}

core::Outcome pointsShortage(SaleDesk& desk) {
    return settlePoints(desk, false);
}

namespace {

// ---- the save's steps

// The buffers completed for the save: the refusal of 5/108 '1' when the points stop it there, or of
// allowances and balances beyond the total.
core::Outcome completeBuffers(SaleDesk& d, GoodsRows& goods) {
    db::Cursor& h = d.outp();
    const int taxmark = taxmarkOf(d.boxes.taxKind);
    stampHeader(d);
    spreadLines(d);
    h.replace("curtype", "NTD");
    h.replace("exrate", Decimal(1));
    h.replace("moneypay", moneypay(paymentsOf(h), h.num("tamount")));
    h.replace("taxmark", Decimal(taxmark));
    if (const core::Outcome stop = settlePoints(d, true)) return stop;
    completeLines(d, goods);
    if (settings::einvoiceWizard()) einvoiceFields(d);
    const Decimal amount = h.num("amount");
    if (core::Outcome no = putTotals(
            h, amount, taxmark == 1 ? addedTax(1, amount, h.num("taxrate"), d.dec.amount) : h.num("tax")))
        return no;
    // The payment window's rule once more, on the total as it is stored: no allowance or balance
    // beyond the total, and no more change than the money brought in pays back.
    const PaymentRule rule = PaymentRule::of(PaymentSettings::inForce());
    const Payments paid = paymentsOf(h);
    if (const core::Outcome no = rule.beyondDue(paid, h.num("tamount"), d.dec.amount)) return no;
    const Decimal most = std::max(rule.change(paid, h.num("tamount")), Decimal());
    if (h.num("retcash") > most) h.replace("retcash", most);
    return {};
}

// The lines of an entry at the save less the minutes the stays a reopened sale took over were
// given of their goods (`taken`, by goods): those minutes are paid for a guest inside already.
std::vector<visits::SaleEntryLine> entryLinesLeft(std::vector<visits::SaleEntryLine> lines,
                                                  std::map<std::string, Decimal> taken) {
    std::vector<visits::SaleEntryLine> left;
    for (visits::SaleEntryLine& l : lines) {
        const auto t = taken.find(trimmed(l.goodno));
        if (t != taken.end()) {
            const Decimal minutes = (l.tradeqty * l.tunitqty).round(0);
            if (minutes <= Decimal()) continue;  // no unit minutes: the stay taken over is its entry
            const Decimal spent = std::min(minutes, t->second);
            t->second -= spent;
            l.tradeqty = l.tradeqty * (minutes - spent) / minutes;
        }
        if (l.tradeqty > Decimal()) left.push_back(l);
    }
    return left;
}

// How the save's transaction went: the commits, the write under way when it stopped, whether the
// writes of `also` began, and a refusal met under the lock.
struct Written {
    std::vector<db::CommitResult> results;
    int stage = 3;  // the write under way: GOODS, DGOODS, MINDATA, TICKET, CTM
    bool alsoRan = false;
    core::Outcome refusal;
    core::Outcome counterSaid;  // a full ticket counter, said before the refusal
};

// One transaction: the sale's own rows, and under the same write lock the stock, the visit rows,
// the tickets, the member and the visits billed into the sale.
Written writeSale(SaleDesk& d, const SaveInput& in, const Plan& plan, const SaveProbe& probe, SaveResult& r) {
    db::Database& db = d.db();
    auto at = [&](std::string_view point) {
        if (probe) probe(point);
    };
    db::Cursor* tickets = d.session().cursor("opitemt_v");
    std::vector<db::Cursor*> cursors = {&d.outp(), &d.items()};
    if (tickets) cursors.push_back(tickets);
    Written w;
    int& stage = w.stage;
    bool& alsoRan = w.alsoRan;
    core::Outcome& refusal = w.refusal;
    core::Outcome& counterSaid = w.counterSaid;
    w.results = d.session().saveTogether(cursors, true, {false, true, true}, [&] {
        alsoRan = true;
        at("written");
        if (in.inside) {
            if (core::Outcome no = in.inside(db)) refuseUnderLock(refusal, std::move(no));
        }
        stage = 3;
        writeStock(db, plan);
        stage = 4;
        writeWarehouse(db, plan);
        at("stock");
        stage = 5;
        // A 退貨重開's sale pays first for what the return withdrew of the sale it reopened: the
        // stays still inside and the tickets; an entry of its own takes only what is left.
        std::optional<visits::Prepared> entry = plan.entry;
        TakenTickets taken;
        if (!plan.reopened.empty()) {
            const TakenOver t = takeOverWithdrawn(db, plan.reopened, plan.tradeno, plan.ctmno, plan.date,
                                                  plan.minutes, plan.ticketUnits, plan.entry.has_value(),
                                                  plan.ticketsMade ? nullptr : &plan.handedOver);
            r.takenOver = t.notice();
            taken = {t.ticketsOf, t.tickets};
            if (entry && !t.minutes.empty())
                entry = visits::prepareSaleEntry(db, in.at, plan.date, plan.entrySale,
                                                 entryLinesLeft(plan.entryLines, t.minutes));
        }
        if (entry && !entry->save.rows.empty()) {
            if (core::Outcome no = visits::writeCheckin(db, entry->save, &r.midkey))
                refuseUnderLock(refusal, std::move(no));
        }
        at("visits");
        stage = 6;
        r.tickets = writeTickets(db, plan, taken, refusal, counterSaid);
        at("tickets");
        stage = 7;
        // What the sale moved is kept with it, so its void or a return gives back exactly that.
        SaleMoves moved;
        moved.tradeno = trimmed(plan.tradeno);
        moved.prepayKind = plan.prepayOn;
        moved.pointsKind = plan.pointsOn;
        moved.kept =
            keptAfterChange(paymentsOf(d.outp()), d.outp().num("retcash"), plan.prepayOn, plan.pointsOn);
        writeMember(db, plan, refusal, moved);
        recordMoves(db, moved);
        at("members");
        // The visits billed into the sale are closed for good with it.
        if (core::Outcome no = visits::settleBillings(db, plan.billed, visits::billingOwner(db)))
            refuseUnderLock(refusal, std::move(no));
        stage = kSaveWrites;
    });
    return w;
}

// The save code: the sale's own rows as their commits went, then the writes of `also` up to the
// one that failed.
std::string saveCode(const Written& w, bool ok) {
    std::string code(kSaveWrites, '1');
    if (!ok && w.alsoRan) {
        for (int i = w.stage; i < kSaveWrites; ++i) code[static_cast<size_t>(i)] = '0';
        if (w.stage == kSaveWrites) code.assign(kSaveWrites, '0');  // the commit itself failed
    } else if (!ok) {
        for (size_t i = 0; i < code.size(); ++i)
            code[i] = i < 3 && i < w.results.size() && w.results[i].ok && w.results[i].attempted ? '1' : '0';
    }
    return code;
}

// A save that did not commit, nothing of it stored: what the cashier is told, and the log.
void sayFailure(SaleDesk& d, SaveResult& r, const Written& w, const std::exception_ptr& cause) {
    db::Database& db = d.db();
    r.midkey.clear();
    r.tickets.clear();
    r.takenOver.clear();
    if (w.refusal) {
        // A check that failed under the lock: nothing was written. A full counter's word goes first.
        r.outcome = SaveResult::Outcome::Stopped;
        r.said = core::Outcome::both(w.counterSaid, w.refusal);
    } else {
        r.outcome = SaveResult::Outcome::Failed;
        try {
            r.numberTaken = saleNumberStored(db, r.tradeno);
        } catch (const db::DbError&) {
            r.numberTaken = false;  // not known now: the retry looks again
        }
        r.said = core::Outcome::info("存檔不成功!請重存!(" + r.code + ")");
        // Why, when the data layer said it: the server out of reach, a total its field cannot hold.
        if (core::reasonHelps(cause)) r.said.message += "\n" + core::errorReason(cause);
        core::logError("前台收銀",
                       "銷貨單 " + trimmed(r.tradeno) + " 存檔不成功(" + r.code + "): " + r.error);
        // The server out of reach is said once a press (core/press.h).
        if (core::isServerUnreachable(cause) && !core::outageToSay()) return;
    }
    d.say(r.said);
}

}  // namespace

SaveResult saveSale(SaleDesk& d, const SaveInput& in, const SaveProbe& probe) {
    SaveResult r;
    r.tradeno = d.outp().str("tradeno");
    GoodsRows goods(d.db());
    if (const core::Outcome stop = completeBuffers(d, goods)) {
        r.outcome = SaveResult::Outcome::Stopped;
        r.said = stop;
        r.code = std::string(kSaveWrites, '0');
        d.say(stop);
        return r;
    }
    const Plan plan = planOf(d, in, goods);
    const Written w = writeSale(d, in, plan, probe, r);
    bool ok = true;
    std::exception_ptr cause;
    for (const db::CommitResult& c : w.results)
        if (!c.ok) {
            ok = false;
            if (r.error.empty()) r.error = c.error;
            if (!cause) cause = c.cause;
        }
    r.code = saveCode(w, ok);
    if (ok) {
        if (probe) probe("committed");
        r.outcome = SaveResult::Outcome::Saved;
        d.ptradeno = r.tradeno;
        d.billed.clear();  // stored with the sale: nothing of them waits any more
        if (!r.takenOver.empty()) d.say(core::Outcome::info(r.takenOver));
        d.dropReopened();  // taken over: nothing of the returned sale waits for this one
        return r;
    }
    sayFailure(d, r, w, cause);
    return r;
}

}  // namespace hd::cashier
