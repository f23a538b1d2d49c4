#include "sales/returns.h"

#include <map>
#include <set>
#include <stdexcept>

#include "cashier/sale_number.h"
#include "core/counters.h"
#include "core/globals.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "core/numbers.h"
#include "core/tables.h"
#include "documents/balances.h"
#include "documents/sale_document.h"
#include "documents/sale_standing.h"
#include "inventory/stock.h"
#include "platform/text/cp950.h"
#include "platform/text/trimmed.h"

namespace hd::sales {

namespace {

using db::Sql;
using db::Value;

Decimal num(const db::RowReader& r, int i) {
    return r.isNull(i) ? Decimal() : Decimal::fromDouble(r.real(i), 4);
}

const db::TableDef& tableDef(db::Database& db, const char* name) {
    return *db.catalogue().table(name);
}

// The columns of the work table that a load fills, and what fills them.
struct LoadColumns {
    Sql into{""}, from{""};
};

LoadColumns loadColumns(db::DataSession& s, const std::string& work, bool chosen) {
    db::Database& db = s.db();
    const db::TableDef& item = tableDef(db, "OPITEM");
    const db::TableDef& w = *db.tableDef(work);
    LoadColumns c;
    bool first = true;
    for (const db::FieldDef& f : item.fields) {
        if (!first) {
            c.into += ", ";
            c.from += ", ";
        }
        first = false;
        c.into += Sql::fieldName(w, f.name);
        // The invoice number is the sale's: lines do not carry it.
        c.from += f.name == "recpno" ? Sql(R"(o."recpno")") : Sql("i.") + Sql::fieldName(item, f.name);
    }
    c.into += R"(, "tradeqty2", "chomark", "salesno", "schno", "taxmark")";
    c.from += R"(, ROUND(i."tradeqty" + COALESCE(ret.q, 0), 3), )";
    c.from += chosen ? Sql("1") : Sql("0");
    c.from += R"(, o."salesno", o."schno", o."taxmark")";
    return c;
}

long long load(db::DataSession& s, const std::string& work, const Sql& where, db::SqlParams params,
               bool chosen) {
    const std::string before = s.selected();
    const Sql w = s.ident(work);
    s.execute(Sql("DELETE FROM ") + w);
    LoadColumns c = loadColumns(s, work, chosen);
    // What earlier returns in force took back of each sale and goods (a voided return took nothing),
    // summed once for the load.
    Sql sql =
        Sql("INSERT INTO ") + w + " (" + c.into + ") SELECT " + c.from +
        R"( FROM "OPITEM" i
           JOIN "OUTP" o ON o."tradeno" = i."tradeno" AND o."_del" = 0
           LEFT JOIN (SELECT ro."mtradeno" AS m, r."goodno" AS g,
                   SUM(r."tradeqty") AS q FROM "OPITEM" r JOIN "OUTP" ro ON ro."tradeno" = r."tradeno"
                   AND ro."_del" = 0 AND ro."outmark" <> 1 WHERE r."_del" = 0 AND ro."mtradeno" <> ''
                   GROUP BY ro."mtradeno", r."goodno") ret ON ret.m = i."tradeno" AND ret.g = i."goodno"
           WHERE i."_del" = 0 AND )" +
        where +
        R"( AND ROUND(i."tradeqty" + COALESCE(ret.q, 0), 3) > 0
           ORDER BY i."tradedate" DESC, i."tradeno", i."_recno")";
    const long long n = s.execute(sql, params);
    db::Cursor& cur = s.at(work);
    cur.requery();
    if (n == 0) {
        // One empty row, which the save passes over.
        cur.appendBlank();
        if (chosen) cur.replace("chomark", Value(1));
    }
    cur.goTop();
    if (!before.empty() && s.used(before)) s.select(before);
    return n;
}

}  // namespace

QDateTime systemNow() {
    return QDateTime::currentDateTime();
}

std::vector<std::string> returnsWorkFields(db::Database& db) {
    std::vector<std::string> f;
    for (const db::FieldDef& d : tableDef(db, "OPITEM").fields) f.push_back(d.name + " " + d.typeText());
    for (const char* extra :
         {"tradeqty2 N(13,3)", "chomark N(1)", "salesno C(10)", "schno C(10)", "taxmark N(1)"})
        f.emplace_back(extra);
    return f;
}

std::string createReturnsWork(db::DataSession& s, const core::Tell& tell) {
    const std::string path = core::tempfile('F');
    const std::string alias = core::globals()._xalias;
    core::createdbf(s, path, returnsWorkFields(s.db()), tell);
    return alias;
}

long long loadGoodsLines(db::DataSession& s, const std::string& work, const std::string& goodno) {
    return load(s, work, Sql(R"(i."goodno" = ? AND o."outmark" <> 1)"), {std::string(cp950::rtrim(goodno))},
                false);
}

long long loadDateLines(db::DataSession& s, const std::string& work, const Date& day, int days) {
    const Date from = day.addDays(-std::max(0, days));
    return load(
        s, work,
        Sql(R"(i."tradedate" >= ? AND i."tradedate" <= ? AND o."outmark" <> 1 AND o."mtradeno" = '')"),
        {from.toIso(), day.toIso()}, false);
}

long long loadSaleLines(db::DataSession& s, const std::string& work, const std::string& tradeno) {
    return load(s, work, Sql(R"(i."tradeno" = ?)"), {std::string(cp950::rtrim(tradeno))}, true);
}

SaleForReturn saleForReturn(db::Database& db, const std::string& tradeno) {
    SaleForReturn out;
    const std::string no(cp950::rtrim(tradeno));
    db.query(
        R"(SELECT "recpno", "tamount", "cashpay", "crdpay", "billpay", "pcardpay", "othpay1", "othpay2",
               "othpay3"
           FROM "OUTP"
           WHERE "_del" = 0 AND "tradeno" = ?
           ORDER BY "_recno" LIMIT 1)",
        {no}, [&](const db::RowReader& r) {
            out.found = true;
            out.recpno = trimmed(r.text(0));
            Refund& f = out.refund;
            f = {num(r, 1), num(r, 2), num(r, 3), num(r, 4), num(r, 5), num(r, 6), num(r, 7), num(r, 8)};
            return false;
        });
    if (!out.found || no.empty()) return out;
    Decimal back;  // what earlier returns refunded (negative)
    db.query(
        R"(SELECT COUNT(*), COALESCE(SUM("tamount"), 0)
           FROM "OUTP"
           WHERE "_del" = 0 AND "outmark" <> 1 AND "mtradeno" = ?)",
        {no}, [&](const db::RowReader& r) {
            out.returnedBefore = r.int64(0) > 0;
            back = num(r, 1);
            return false;
        });
    if (out.returnedBefore) {
        // Only what is left is refunded, in cash unless the user splits it otherwise.
        const Decimal left = out.refund.total + back;
        out.refund = {left, left, 0, 0, 0, 0, 0, 0};
    }
    return out;
}

std::string nameOf(db::Database& db, const char* table, const char* key, const char* field,
                   const std::string& value) {
    const db::TableDef* t = db.catalogue().table(table);
    if (!t) return {};
    std::string out;
    db.query(Sql("SELECT ") + Sql::fieldName(*t, field) + " FROM " + Sql::tableName(db.catalogue(), table) +
                 R"( WHERE "_del" = 0 AND )" + Sql::fieldName(*t, key) + R"( = ? ORDER BY "_recno" LIMIT 1)",
             {std::string(cp950::rtrim(value))}, [&](const db::RowReader& r) {
                 out = std::string(cp950::rtrim(r.text(0)));
                 return false;
             });
    return out;
}

// ---------------------------------------------------------------- numbering

cashier::SaleNumber returnNumber(const Date& businessDate) {
    core::Globals& g = core::globals();
    db::Database& db = *g.data;
    if (cashier::numberingMode() != '1') return cashier::takeSaleNumber(db, businessDate);
    // Numbers typed at the cashier: the returns window has no number box, so a return takes the
    // serial form, passing over numbers a stored sale holds.
    const std::string head = settings::text(settings::named::saleHead, g.flags);
    core::HeldLock lock(db);
    if (!lock.lockfdb()) return {};
    for (long long tries = 0; tries < 100000; ++tries) {
        core::Counted no = core::getbotno("SEQNO", "outseqno", head, '1');
        if (!no) return {{}, std::move(no.said)};  // said once the lock is let go
        if (!cashier::saleNumberStored(db, no.number)) {
            lock.unlockdb();
            return {no.number, {}};
        }
    }
    return {};
}

// ---------------------------------------------------------------- the save

namespace {

struct Line {
    std::string tradeno, goodno, ctmno;
    Decimal qty2, tradeqty, saleprice, taxrate, taxamt, tunitqty;
    int taxmark = 0;
};

struct SaleHead {
    std::string ctmno;
    int taxmark = 0;
    Decimal amount, tax, tamount, moneypay, discount, taxrate;
};

SaleHead readHead(db::Database& db, const std::string& tradeno) {
    SaleHead h;
    db.query(
        R"(SELECT "ctmno", "taxmark", "amount", "tax", "tamount", "moneypay", "discount", "taxrate"
           FROM "OUTP"
           WHERE "_del" = 0 AND "tradeno" = ?
           ORDER BY "_recno" LIMIT 1)",
        {tradeno}, [&](const db::RowReader& r) {
            h.ctmno = trimmed(r.text(0));
            h.taxmark = static_cast<int>(r.int64(1));
            h = {h.ctmno, h.taxmark, num(r, 2), num(r, 3), num(r, 4), num(r, 5), num(r, 6), num(r, 7)};
            return false;
        });
    return h;
}

// Thrown inside the save's transaction to roll it back; what the window says comes with it.
struct Refusal : std::runtime_error {
    explicit Refusal(core::Outcome o) : std::runtime_error(o.message), said(std::move(o)) {}
    core::Outcome said;
};

// Inside the save's transaction: the sales are still returnable, and no (sale, goods) has been
// returned past what was sold, counting the documents just written.
void checkStillReturnable(db::Database& db, const std::vector<Line>& lines) {
    std::set<std::string> sales;
    std::set<std::pair<std::string, std::string>> pairs;
    for (const Line& l : lines) {
        sales.insert(l.tradeno);
        pairs.insert({l.tradeno, l.goodno});
    }
    for (const std::string& t : sales) {
        bool found = false;
        db.query(
            R"(SELECT "outmark", "recpno" FROM "OUTP" WHERE "_del" = 0 AND "tradeno" = ? LIMIT 1)",
            {t}, [&](const db::RowReader& r) {
                found = true;
                if (r.int64(0) == 1) throw Refusal(core::Outcome::info("此張銷貨已作廢,不可做退貨"));
                if (!trimmed(r.text(1)).empty())
                    throw Refusal(core::Outcome::info("此張銷貨有開立發票,不可做退貨,請用作廢處理"));
                return false;
            });
        if (!found) throw Refusal(core::Outcome::info("無此銷貨單號,請確認"));
    }
    for (const auto& [t, g] : pairs) {
        Decimal sold, back;
        db.query(
            R"(SELECT COALESCE(SUM("tradeqty"), 0)
               FROM "OPITEM"
               WHERE "_del" = 0 AND "tradeno" = ? AND "goodno" = ?)",
            {t, g}, [&](const db::RowReader& r) {
                sold = Decimal::fromDouble(r.real(0), 3);
                return false;
            });
        db.query(
            R"(SELECT COALESCE(SUM(i."tradeqty"), 0)
               FROM "OPITEM" i
               JOIN "OUTP" o ON o."tradeno" = i."tradeno" AND o."_del" = 0 AND o."outmark" <> 1
               WHERE i."_del" = 0 AND o."mtradeno" = ? AND i."goodno" = ?)",
            {t, g}, [&](const db::RowReader& r) {
                back = Decimal::fromDouble(r.real(0), 3);
                return false;
            });
        if (sold + back < Decimal())
            throw Refusal(core::Outcome::info("退貨數大於可退數量,可能已由其它機台退貨,請重新讀入"));
    }
}

// The lines of the work table chosen for return; `invoiced` when one of them is on an invoice.
std::vector<Line> chosenLines(db::DataSession& s, const std::string& work, bool& invoiced) {
    std::vector<Line> lines;
    s.at(work).scan([&](db::Cursor& c) {
        if (c.integer("chomark") != 1) return true;
        if (!trimmed(c.str("recpno")).empty()) invoiced = true;
        if (trimmed(c.str("goodno")).empty()) return true;
        lines.push_back({trimmed(c.str("tradeno")), std::string(cp950::rtrim(c.str("goodno"))),
                         trimmed(c.str("ctmno")), c.num("tradeqty2"), c.num("tradeqty"), c.num("saleprice"),
                         c.num("taxrate"), c.num("taxamt"), c.num("tunitqty"),
                         static_cast<int>(c.integer("taxmark"))});
        return true;
    });
    return lines;
}

// Why the chosen lines cannot go back as they stand; empty when they can.
core::Outcome linesRefusal(const std::vector<Line>& lines, bool invoiced) {
    using core::Outcome;
    if (invoiced) return Outcome::info("選擇的銷貨明細,已有開發票,不可做退貨,請用作廢處理");
    if (lines.empty()) return Outcome::info("未選擇任何一筆做退貨");
    for (const Line& l : lines) {
        if (l.qty2 <= Decimal()) return Outcome::info("退貨數須大於0,請重新輸入");
        if (l.qty2 > l.tradeqty) return Outcome::info("退貨數大於銷貨數量,請重新輸入");
    }
    return {};
}

// `count` return numbers; none when one cannot be taken (those taken before stay used), with what
// the numbering said told.
std::vector<std::string> takeNumbers(const Date& businessDate, size_t count, const core::Tell& tell) {
    std::vector<std::string> numbers;
    for (size_t i = 0; i < count; ++i) {
        const cashier::SaleNumber no = returnNumber(businessDate);
        if (no.said && tell) tell(no.said);
        if (no.number.empty()) return {};
        numbers.push_back(no.number);
    }
    return numbers;
}

// The return documents as they are written: their header and line cursors and what every
// document carries.
struct ReturnDocs {
    const ReturnRequest& r;
    const cashier::Decimals& dec;
    core::Globals& g;
    db::Database& db;
    db::Cursor& head;
    db::Cursor& item;
    Date today;
    std::string hhmm, monthsec;
    std::map<std::string, SaleHead> heads = {};

    Decimal amountOf(const Line& l) const { return -cashier::lineAmount(l.qty2, l.saleprice, dec.amount); }

    const SaleHead& headOf(const std::string& t) {
        auto it = heads.find(t);
        if (it == heads.end()) it = heads.emplace(t, readHead(db, t)).first;
        return it->second;
    }

    void header(const std::string& no, const std::string& sale, const std::string& ctmno, int lineCount) {
        head.appendBlank();
        for (const auto& [f, v] :
             std::initializer_list<std::pair<const char*, Value>>{{"tradeno", Value(no)},
                                                                  {"mtradeno", Value(sale)},
                                                                  {"ctmno", Value(ctmno)},
                                                                  {"salesno", Value(r.salesno)},
                                                                  {"tradedate", Value(r.businessDate)},
                                                                  {"tradedate2", Value(today)},
                                                                  {"tradetime", Value(hhmm)},
                                                                  {"monthsec", Value(monthsec)},
                                                                  {"stno", Value(r.stno)},
                                                                  {"schno", Value(g._xschno)},
                                                                  {"curtype", Value("NTD")},
                                                                  {"exrate", Value(Decimal(1))},
                                                                  {"imaxno", Value(lineCount)}})
            head.replace(f, v);
    }

    void setHead(const char* f, const Decimal& v) { head.replace(f, Value(v)); }
    // The return's amount, tax and total, as every sale document's are put.
    void setTotals(const Decimal& amount, const Decimal& tax) {
        if (core::Outcome no = cashier::putTotals(head, amount, tax)) throw Refusal(std::move(no));
    }

    void addLine(const std::string& no, const Line& l, int n, bool wholeForm) {
        item.appendBlank();
        for (const auto& [f, v] : std::initializer_list<std::pair<const char*, Value>>{
                 {"tradeno", Value(no)},
                 {"pkno", Value(n)},
                 {"line_no", Value(Decimal(n))},
                 {"goodno", Value(l.goodno)},
                 {"ctmno", Value(l.ctmno)},
                 {"tunitqty", Value(l.tunitqty)},
                 {"tradeqty", Value(-l.qty2)},
                 {"saleprice", Value(l.saleprice)},
                 {"saleprice2", Value(l.saleprice)},
                 {"gamount", Value(amountOf(l))},
                 {"discrate", Value(Decimal(100))},
                 {"tradedate", Value(r.businessDate)},
                 {"curtype", Value("NTD")},
                 {"exrate", Value(Decimal(1))},
                 {"taxrate", Value(wholeForm ? l.taxrate : Decimal())},
                 {"taxamt", Value(wholeForm ? -l.taxamt : Decimal())}})
            item.replace(f, v);
    }

    // A document of its own for every line, each numbered by `numbers`.
    void eachLineAlone(const std::vector<Line>& lines, const std::vector<std::string>& numbers) {
        for (size_t i = 0; i < lines.size(); ++i) {
            const Line& l = lines[i];
            const Decimal a = amountOf(l);
            // Front-desk lines keep a rate of 0: the tax of a line of a tax-added sale is at the
            // sale's rate then, so the refund is what the customer paid.
            const Decimal rate = l.taxrate.isZero() ? headOf(l.tradeno).taxrate : l.taxrate;
            const Decimal t = cashier::addedTax(l.taxmark, a, rate, dec.amount);
            header(numbers[i], l.tradeno, l.ctmno, 1);
            head.replace("taxmark", Value(l.taxmark));
            setHead("taxrate", cashier::defaultTaxRate());
            setTotals(a, t);
            setHead("moneypay", a + t);
            setHead("cashpay", a + t);
            addLine(numbers[i], l, 1, false);
        }
    }

    // One document for the whole sale, with its refund split.
    void wholeSale(const std::vector<Line>& lines, const std::string& number) {
        const char* kPayments[] = {"cashpay", "crdpay",  "billpay", "pcardpay",
                                   "othpay1", "othpay2", "othpay3"};
        const Line& first = lines.front();
        const SaleHead& h = headOf(first.tradeno);
        const SaleForReturn before = saleForReturn(db, first.tradeno);
        header(number, first.tradeno, first.ctmno, static_cast<int>(lines.size()));
        head.replace("taxmark", Value(h.taxmark));
        setHead("taxrate", h.taxrate);
        if (!before.returnedBefore) {
            // The sale's own total taken back as it stands, whatever rounding made it.
            setHead("amount", -h.amount);
            setHead("tax", -h.tax);
            setHead("tamount", -h.tamount);
            setHead("moneypay", -h.moneypay);
            setHead("discount", -h.discount);
        } else {
            // Part of the sale went back before: the document covers the lines it returns.
            Decimal a;
            for (const Line& l : lines) a += amountOf(l);
            const Decimal t = cashier::addedTax(h.taxmark, a, h.taxrate, dec.amount);
            setTotals(a, t);
            setHead("moneypay", a + t);
        }
        const Decimal refunds[] = {r.refund.cash, r.refund.card, r.refund.bill, r.refund.pcard,
                                   r.refund.oth1, r.refund.oth2, r.refund.oth3};
        for (size_t i = 0; i < 7; ++i) setHead(kPayments[i], -refunds[i]);
        int n = 0;
        for (const Line& l : lines) addLine(number, l, ++n, true);
    }
};

// How the save of the documents went: the cursors' results, whether the posting step was
// reached and how far the stock got, and a refusal said in the transaction.
struct SaveRun {
    std::vector<db::CommitResult> results;
    bool reached = false;
    inventory::StockStep stockAt = inventory::StockStep::Done;
    core::Outcome refusal;
    std::string withdrawn;  // what the returned sales sold that stopped with the return
};

// The documents saved in one transaction with what they move: the sales checked again, the
// prepaid refund, and the goods back in stock.
SaveRun saveAndPost(db::DataSession& w, ReturnDocs& docs, const std::vector<Line>& lines, bool whole,
                    const std::vector<std::string>& numbers) {
    const ReturnRequest& r = docs.r;
    db::Database& db = docs.db;
    SaveRun run;
    bool& reached = run.reached;
    core::Outcome& refusal = run.refusal;
    // A whole-ticket refund of the prepaid write-off (other 2 under 5/120 '1') goes back to the
    // member's balance, as the balance's own rule counts it: never more than the sale wrote off.
    const bool refundsPrepay = whole && settings::prepayWizard() && !r.refund.oth2.isZero();
    const std::string prepayMember = refundsPrepay ? docs.headOf(lines.front().tradeno).ctmno : std::string();
    run.results = w.saveTogether({&docs.head, &docs.item}, true, {}, [&] {
        reached = true;
        try {
            checkStillReturnable(db, lines);
            if (refundsPrepay) {
                Decimal left;  // the sale's write-off less its returns' refunds, this one's included
                db.query(
                    R"(SELECT COALESCE(SUM("othpay2"), 0)
                       FROM "OUTP"
                       WHERE "_del" = 0 AND "outmark" <> 1 AND ("tradeno" = ? OR "mtradeno" = ?))",
                    {lines.front().tradeno, lines.front().tradeno}, [&](const db::RowReader& row) {
                        left = num(row, 0);
                        return false;
                    });
                if (left < Decimal())
                    throw Refusal(core::Outcome::info("退款之沖銷預收金額不可大於原銷貨之沖銷預收金額"));
                members::movePrepay(db, prepayMember, r.refund.oth2);
            }
        } catch (const Refusal& e) {
            refusal = e.said;
            throw;
        }
        // The goods back in the warehouse of the cashier's open sale, its row appended when it has none.
        for (const Line& l : lines)
            inventory::moveStock(db, r.stno, l.goodno, l.qty2, inventory::MissingRow::Append, &run.stockAt);
        // What the sales sold beyond what they keep now stops with the return: tickets, visits inside,
        // each kept under the return document of its goods, so that document's void gives it back.
        std::vector<std::string> sales;
        std::map<std::string, std::vector<cashier::WithdrawBy>> by;
        for (size_t i = 0; i < lines.size(); ++i) {
            const Line& l = lines[i];
            if (!by.count(l.tradeno)) sales.push_back(l.tradeno);
            by[l.tradeno].push_back(
                {numbers[whole ? 0 : i], l.goodno, l.qty2, (l.qty2 * l.tunitqty).round(0)});
        }
        for (const std::string& sale : sales)
            if (const std::string n = cashier::withdrawSold(db, sale, by[sale]).notice(); !n.empty())
                run.withdrawn += (run.withdrawn.empty() ? "" : "\n") + n;
    });
    return run;
}

// What the window tells of the save: the numbers saved, or the refusal, or the step that failed.
ReturnOutcome outcomeOf(const SaveRun& run, const std::vector<std::string>& numbers, db::Cursor& head,
                        db::Cursor& item) {
    ReturnOutcome out;
    const auto& results = run.results;
    bool ok = true;
    for (const auto& res : results) ok = ok && res.ok;
    if (ok) {
        out.kind = ReturnOutcome::Saved;
        out.said = core::Outcome::info(run.withdrawn.empty() ? "存檔成功!" : "存檔成功!\n" + run.withdrawn);
        out.numbers = numbers;
        return out;
    }
    head.revert(true);
    item.revert(true);
    out.kind = ReturnOutcome::Failed;
    if (run.refusal) {
        out.said = run.refusal;
        return out;
    }
    std::string code;
    if (run.reached) {
        code = std::string("11") + (run.stockAt != inventory::StockStep::Goods ? '1' : '0') +
               (run.stockAt != inventory::StockStep::Warehouse ? '1' : '0');
    } else {
        for (const auto& res : results) code += (res.ok || !res.attempted) ? '1' : '0';
        code += "11";
    }
    out.said = core::Outcome::info("存檔不成功!請重存!(" + code + ")");
    return out;
}

}  // namespace

ReturnOutcome saveReturns(db::DataSession& s, const std::string& work, const ReturnRequest& r) {
    ReturnOutcome out;
    const cashier::Decimals dec = cashier::Decimals::inForce();
    bool invoiced = false;
    const std::vector<Line> lines = chosenLines(s, work, invoiced);
    out.said = linesRefusal(lines, invoiced);
    if (out.said) return out;
    const bool whole = !trimmed(r.wholeSale).empty();
    // Numbers first, outside the transaction: a number taken stays used when the save fails.
    const std::vector<std::string> numbers = takeNumbers(r.businessDate, whole ? 1 : lines.size(), r.tell);
    if (numbers.empty()) {
        out.said = core::Outcome::info("無法取得退貨單號,未存檔");
        return out;
    }

    core::Globals& g = core::globals();
    db::Database& db = s.db();
    db::DataSession w(db);
    db::Cursor& head = w.use("OUTP", "ret_outp");
    db::Cursor& item = w.use("OPITEM", "ret_opitem");
    head.setBuffering(db::Buffering::Table);
    item.setBuffering(db::Buffering::Table);
    const QDateTime now = r.now ? r.now() : systemNow();
    const Date today = *Date::fromYmd(now.date().year(), now.date().month(), now.date().day());
    const std::string hhmm = now.toString("HH:mm").toStdString();
    const std::string monthsec = core::getdebtm(0, r.businessDate, settings::dateFormChar(g.flags));
    ReturnDocs docs{r, dec, g, db, head, item, today, hhmm, monthsec};
    try {
        if (!whole)
            docs.eachLineAlone(lines, numbers);
        else
            docs.wholeSale(lines, numbers[0]);
    } catch (const Refusal& e) {  // totals the documents cannot hold: nothing is written
        head.revert(true);
        item.revert(true);
        out.said = e.said;
        return out;
    }
    return outcomeOf(saveAndPost(w, docs, lines, whole, numbers), numbers, head, item);
}

}  // namespace hd::sales
