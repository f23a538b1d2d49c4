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
#include "documents/sale_document.h"
#include "documents/sale_moves.h"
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

// `eachLineOf`: the sale whose every line is loaded, however much is left of it (the sale load works
// out what is left of each line itself).
long long load(db::DataSession& s, const std::string& work, const Sql& where, db::SqlParams params,
               bool chosen, const std::string& eachLineOf = {}) {
    const bool eachLine = !eachLineOf.empty();
    const std::string before = s.selected();
    const Sql w = s.ident(work);
    s.execute(Sql("DELETE FROM ") + w);
    LoadColumns c = loadColumns(s, work, chosen);
    // What earlier returns in force took back of each sale and goods (a voided return took nothing),
    // summed once for the load.
    Sql sql = Sql("INSERT INTO ") + w + " (" + c.into + ") SELECT " + c.from +
              R"( FROM "OPITEM" i
           JOIN "OUTP" o ON o."tradeno" = i."tradeno" AND o."_del" = 0
           LEFT JOIN (SELECT ro."mtradeno" AS m, r."goodno" AS g,
                   SUM(r."tradeqty") AS q FROM "OPITEM" r JOIN "OUTP" ro ON ro."tradeno" = r."tradeno"
                   AND ro."_del" = 0 AND ro."outmark" <> 1 WHERE r."_del" = 0 AND ro."mtradeno" <> ''
                   GROUP BY ro."mtradeno", r."goodno") ret ON ret.m = i."tradeno" AND ret.g = i."goodno"
           WHERE i."_del" = 0 AND )" +
              where + (eachLine ? Sql("") : Sql(R"( AND ROUND(i."tradeqty" + COALESCE(ret.q, 0), 3) > 0)")) +
              R"( ORDER BY i."tradedate" DESC, i."tradeno", i."_recno")";
    long long n = s.execute(sql, params);
    db::Cursor& cur = s.at(work);
    cur.requery();
    if (eachLine && n > 0) {
        // One sale's lines in the order stored: what its returns took back of a goods comes off
        // that goods' lines from the last one up, so the lines add up to what is left of the sale.
        const auto left = cashier::linesLeft(s.db(), eachLineOf);
        std::vector<long long> gone;
        size_t i = 0;
        cur.scan([&](db::Cursor& c) {
            const Decimal q = i < left.size() ? left[i].second : Decimal();
            ++i;
            if (q <= Decimal())
                gone.push_back(c.recno());
            else
                c.replace("tradeqty2", Value(q));
            return true;
        });
        for (long long rec : gone)
            if (cur.goRecord(rec)) cur.deleteRow();
        n -= static_cast<long long>(gone.size());
        cur.requery();
    }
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
    const std::string no(cp950::rtrim(tradeno));
    return load(s, work, Sql(R"(i."tradeno" = ?)"), {no}, true, no);
}

namespace {

cashier::Kinds kindsOf(const Refund& r) {
    using cashier::PayBox;
    cashier::Kinds k{};
    cashier::kindOf(k, PayBox::Cash) = r.cash;
    cashier::kindOf(k, PayBox::Card) = r.card;
    cashier::kindOf(k, PayBox::Voucher) = r.bill;
    cashier::kindOf(k, PayBox::Prepaid) = r.pcard;
    cashier::kindOf(k, PayBox::Other1) = r.oth1;
    cashier::kindOf(k, PayBox::Other2) = r.oth2;
    cashier::kindOf(k, PayBox::Other3) = r.oth3;
    return k;
}

}  // namespace

SaleForReturn saleForReturn(db::Database& db, const std::string& tradeno) {
    using cashier::PayBox;
    SaleForReturn out;
    const std::string no(cp950::rtrim(tradeno));
    db.query(R"(SELECT "recpno" FROM "OUTP" WHERE "_del" = 0 AND "tradeno" = ? ORDER BY "_recno" LIMIT 1)",
             {no}, [&](const db::RowReader& r) {
                 out.found = true;
                 out.recpno = trimmed(r.text(0));
                 return false;
             });
    if (!out.found || no.empty()) return out;
    db.query(R"(SELECT COUNT(*) FROM "OUTP" WHERE "_del" = 0 AND "outmark" <> 1 AND "mtradeno" = ?)", {no},
             [&](const db::RowReader& r) {
                 out.returnedBefore = r.int64(0) > 0;
                 return false;
             });
    // What each kind kept of the sale, less what its returns in force gave back of it.
    const cashier::SaleLeft left = cashier::saleLeft(db, no);
    auto k = [&](PayBox b) { return std::max(cashier::kindOf(left.kept, b), Decimal()); };
    out.refund = {left.total,         k(PayBox::Cash),
                  k(PayBox::Card),    k(PayBox::Voucher),
                  k(PayBox::Prepaid), k(PayBox::Other1),
                  k(PayBox::Other2),  left.sale.pointsKind ? Decimal() : k(PayBox::Other3)};
    out.withoutMoney = left.withoutMoney();
    out.pointsDiscount = left.sale.pointsKind;
    out.writeOff = left.sale.prepayKind;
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
    std::string rem;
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
                         static_cast<int>(c.integer("taxmark")), c.str("rem")});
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

// A return document's part of what its sale moved, worked out as it is built and taken under the
// save's lock.
struct Part {
    std::string sale;
    cashier::SaleMoves back;
    bool all = false;  // it leaves nothing of the sale
};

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
    // What is left of each sale as the documents take from it, and of its goods by quantity.
    std::map<std::string, cashier::SaleLeft> left = {};
    std::map<std::string, std::map<std::string, Decimal>> goodsLeft = {};
    std::map<std::string, Decimal> effdays = {};
    std::vector<Part> parts = {};

    Decimal amountOf(const Line& l) const { return -cashier::lineAmount(l.qty2, l.saleprice, dec.amount); }

    const SaleHead& headOf(const std::string& t) {
        auto it = heads.find(t);
        if (it == heads.end()) it = heads.emplace(t, readHead(db, t)).first;
        return it->second;
    }

    cashier::SaleLeft& leftOf(const std::string& t) {
        auto it = left.find(t);
        if (it == left.end()) it = left.emplace(t, cashier::saleLeft(db, t)).first;
        return it->second;
    }

    // The quantities left of each goods of the sale, as the documents of this save take them.
    std::map<std::string, Decimal>& quantitiesOf(const std::string& t) {
        auto it = goodsLeft.find(t);
        if (it != goodsLeft.end()) return it->second;
        std::map<std::string, Decimal>& q = goodsLeft[t];
        std::vector<std::string> goods;
        db.query(R"(SELECT "goodno" FROM "OPITEM" WHERE "_del" = 0 AND "tradeno" = ? ORDER BY "_recno")", {t},
                 [&](const db::RowReader& row) {
                     goods.push_back(trimmed(row.text(0)));
                     return true;
                 });
        const auto lines = cashier::linesLeft(db, t);
        for (size_t i = 0; i < lines.size() && i < goods.size(); ++i) q[goods[i]] += lines[i].second;
        return q;
    }

    Decimal daysOf(const Line& l) {
        if (cashier::overtimeLine(l.rem)) return {};
        auto it = effdays.find(l.goodno);
        if (it == effdays.end()) {
            const std::string d = nameOf(db, "GOODS", "goodno", "effdays", l.goodno);
            it = effdays.emplace(l.goodno, Decimal::parse(d).value_or(Decimal())).first;
        }
        return l.qty2 * it->second;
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

    // The document's part of what its sale moved, on its header: what each kind gives back, the
    // points, and what it settles (its total less what goes back on account and as the discount).
    // `lines` are what it returns of the sale; `split` a whole ticket's refund split.
    void takeBack(const std::string& no, const std::string& sale, const std::vector<const Line*>& lines,
                  const cashier::Kinds* split) {
        cashier::SaleLeft& l = leftOf(sale);
        std::map<std::string, Decimal>& q = quantitiesOf(sale);
        Decimal days;
        for (const Line* x : lines) {
            q[trimmed(x->goodno)] -= x->qty2;
            days += daysOf(*x);
        }
        bool all = true;
        for (const auto& [goodno, qty] : q) all = all && qty <= Decimal();
        const cashier::TakeBack part{-head.num("tamount"), all, days, all ? split : nullptr};
        // The last of the sale: the document's totals are what is left of the sale's, so the
        // returns never add up to more than it (lines rounded one by one, a discount line kept).
        if (cashier::takesAll(l, part)) setTotals(-std::max(l.amount, Decimal()), -std::max(l.tax, Decimal()));
        const Decimal tamount = head.num("tamount");
        cashier::SaleMoves back = cashier::takeBackOf(l, {-tamount, all, days, part.split}, dec);
        back.tradeno = no;
        back.tamount = tamount;
        back.amount = head.num("amount");
        back.tax = head.num("tax");
        for (cashier::PayBox b : cashier::kPayBoxes)
            setHead(cashier::payField(b), cashier::kindOf(back.kept, b));
        setHead("addpoint", back.addpoint);
        setHead("usepoint", back.usepoint);
        setHead("moneypay", tamount - cashier::kindOf(back.kept, cashier::PayBox::OnAccount) -
                                cashier::kindOf(back.kept, cashier::PayBox::Discount));
        l.take(back);
        parts.push_back({sale, std::move(back), all});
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
            takeBack(numbers[i], l.tradeno, {&l}, nullptr);
            addLine(numbers[i], l, 1, false);
        }
    }

    // One document for the whole sale, with its refund split.
    void wholeSale(const std::vector<Line>& lines, const std::string& number, const cashier::Kinds& split) {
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
        } else {
            // Part of the sale went back before: the document covers the lines it returns.
            Decimal a;
            for (const Line& l : lines) a += amountOf(l);
            const Decimal t = cashier::addedTax(h.taxmark, a, h.taxrate, dec.amount);
            setTotals(a, t);
        }
        std::vector<const Line*> all;
        for (const Line& l : lines) all.push_back(&l);
        takeBack(number, first.tradeno, all, &split);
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

// The documents saved in one transaction with what they move: the sales checked again, each
// document's part of what its sale moved, and the goods back in stock.
SaveRun saveAndPost(db::DataSession& w, ReturnDocs& docs, const std::vector<Line>& lines, bool whole,
                    const std::vector<std::string>& numbers) {
    db::Database& db = docs.db;
    const ReturnRequest& r = docs.r;
    SaveRun run;
    bool& reached = run.reached;
    core::Outcome& refusal = run.refusal;
    run.results = w.saveTogether({&docs.head, &docs.item}, true, {}, [&] {
        reached = true;
        try {
            checkStillReturnable(db, lines);
            // Each part against what is left of its sale now, another station's returns counted.
            const std::set<std::string> leaving(numbers.begin(), numbers.end());
            std::map<std::string, cashier::SaleLeft> now;
            for (Part& p : docs.parts) {
                auto it = now.find(p.sale);
                if (it == now.end()) it = now.emplace(p.sale, cashier::saleLeft(db, p.sale, leaving)).first;
                if (core::Outcome no = cashier::applyTakeBack(db, p.back, it->second, p.all))
                    throw Refusal(no);
                it->second.take(p.back);
            }
        } catch (const Refusal& e) {
            refusal = e.said;
            throw;
        }
        // The goods back in the warehouse of the cashier's open sale, its row appended when it has none.
        for (const Line& l : lines)
            inventory::moveStock(db, r.stno, l.goodno, l.qty2, &run.stockAt);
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
    // A refund split gives back no more of a kind than the sale kept of it less its returns.
    if (whole) {
        out.said = cashier::splitRefusal(cashier::saleLeft(s.db(), lines.front().tradeno), kindsOf(r.refund),
                                         dec.amount);
        if (out.said) return out;
    }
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
            docs.wholeSale(lines, numbers[0], kindsOf(r.refund));
    } catch (const Refusal& e) {  // totals the documents cannot hold: nothing is written
        head.revert(true);
        item.revert(true);
        out.said = e.said;
        return out;
    }
    return outcomeOf(saveAndPost(w, docs, lines, whole, numbers), numbers, head, item);
}

}  // namespace hd::sales
