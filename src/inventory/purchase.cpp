#include "inventory/purchase.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/counters.h"
#include "core/data_errors.h"
#include "core/globals.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "core/tables.h"
#include "inventory/document_store.h"
#include "inventory/stock.h"
#include "platform/text/cp950.h"

namespace hd::inventory {

namespace {

const Decimal kPercent = *Decimal::parse("0.01");

bool rocYears(char dateFormat) {
    return dateFormat != '1' && dateFormat != '2' && dateFormat != '3';
}

db::SqlValue number(const Decimal& d) {
    return d.toDouble();
}

// A text value as the field of `table` stores it: cut at its width, trailing blanks off.
db::SqlValue stored(db::Database& db, const char* table, const char* field, const std::string& v) {
    return db::Database::toSql(db::Value(v).fitted(*db.tableDef(table)->field(field)), db::FieldType::C);
}

// The next number after `n` in its last `digits` places; "" when they are full.
std::string nextSerial(const std::string& n, int digits) {
    if (n.size() < static_cast<size_t>(digits)) return {};
    const std::string tail = n.substr(n.size() - static_cast<size_t>(digits));
    long long v = 0, limit = 1;
    for (char c : tail) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return {};
        v = v * 10 + (c - '0');
        limit *= 10;
    }
    if (v + 1 >= limit) return {};
    std::string d = std::to_string(v + 1);
    return n.substr(0, n.size() - static_cast<size_t>(digits)) +
           std::string(static_cast<size_t>(digits) - d.size(), '0') + d;
}

int serialDigits(char mode) {
    return mode == '2' ? 2 : mode == '3' ? 4 : 5;
}

// One number of the counter of the mode: type '0' looks, '1' takes.
core::Counted counterNumber(const PurchaseRules& r, const Date& date, char type) {
    if (r.numbering == '2' || r.numbering == '3') {
        if (date.isEmpty()) return {};
        const std::string period = core::periodPrefix(date, r.numbering, rocYears(r.dateFormat));
        return r.numbering == '2' ? core::getbotn("ISEQNO", "seqno", "", type, "", period, 2, '0')
                                  : core::getbotn("ISEQNO", "seqno", "B", type, "", period, 4, '1');
    }
    return core::getbotno("SEQNO", "inpseqno", r.head, type);
}

// The document as it is stored now: its warehouse and lines in line order.
struct StoredLine {
    std::string goodno;
    Decimal qty, price;
};
struct StoredPurchase {
    bool found = false;
    std::string stno;
    std::vector<StoredLine> lines;
};

StoredPurchase readStored(db::Database& db, const std::string& tradeno) {
    StoredPurchase p;
    const db::SqlValue key = stored(db, "INP", "tradeno", tradeno);
    db.query(R"(SELECT "stno" FROM "INP" WHERE "_del" = 0 AND "tradeno" = ?)", {key},
             [&](const db::RowReader& r) {
                 p.found = true;
                 p.stno = r.text(0);
                 return false;
             });
    db.query(
        R"(SELECT "goodno", "tradeqty", "saleprice"
           FROM "IPITEM"
           WHERE "_del" = 0 AND "tradeno" = ?
           ORDER BY "line_no", "_recno")",
        {key}, [&](const db::RowReader& r) {
            p.lines.push_back(
                {r.text(0), Decimal::fromDouble(r.real(1), 3), Decimal::fromDouble(r.real(2), 4)});
            return true;
        });
    return p;
}

void backOutStored(db::Database& db, const StoredPurchase& p, const std::string& stno,
                   const PurchaseRules& r) {
    for (const StoredLine& l : p.lines) backOutLine(db, stno, l.goodno, l.qty, l.price, r.restoreCost, r);
}

// The line order of the save: line_no as written in five places with one decimal, compared as
// text, equal numbers keeping their order.
std::string lineKey(const Decimal& lineNo) {
    std::string s = lineNo.toString(1);
    return s.size() < 5 ? std::string(5 - s.size(), ' ') + s : s;
}

}  // namespace

PurchaseRules PurchaseRules::inForce() {
    const core::Globals& g = core::globals();
    PurchaseRules r;
    r.qtyDec = settings::quantityDecimals(g.flags);
    r.priceDec = settings::priceDecimals(g.flags);
    r.amountDec = settings::amountDecimals(g.flags);
    r.taxTyped = settings::on(settings::named::purchaseTaxTyped);
    r.lastPrice = settings::on(settings::named::purchaseLastPrice);
    r.restoreCost = settings::on(settings::named::purchaseRestoresCost);
    r.byBarcode = settings::purchaseByBarcode();
    const std::string cur = settings::text(settings::named::purchaseCurrency);
    r.currency = cur.empty() ? "NTD" : cur;
    const int mode = settings::choice(settings::named::purchaseNumbering);
    // A mode never set opens as the first choice of the settings page, serial numbers.
    r.numbering = mode >= 1 && mode <= 3 ? char('0' + mode) : '0';
    r.head = settings::storedText(settings::named::purchaseNumberHead);
    if (r.head.empty()) r.head = " ";
    const int kind = settings::choice(settings::named::purchaseTaxKind, g.flags);
    r.newTaxKind = kind == 0 ? 1 : kind == 1 ? 2 : kind == 2 ? 3 : 0;
    const Decimal rate = settings::decimalNumber(settings::named::taxRate, g.flags);
    r.newTaxRate = !rate.isZero() ? rate : Decimal(5);
    r.dateFormat = settings::dateFormChar(g.flags);
    r.renumberAfterDelete = settings::on(settings::named::renumberLines, g.flags);
    return r;
}

// ---------------------------------------------------------------- amounts

Decimal taxRateOf(const Decimal& taxrate) {
    return taxrate.isZero() ? Decimal(5) : taxrate;
}

std::optional<Decimal> linesSubtotal(const std::vector<Decimal>& qty, const std::vector<Decimal>& price,
                                     int perLine) {
    return Decimal::computed([&] {
        Decimal sum;
        for (size_t i = 0; i < qty.size() && i < price.size(); ++i) {
            const Decimal x = qty[i] * price[i];
            sum += perLine < 0 ? x : x.round(perLine);
        }
        return sum;
    });
}

Decimal documentTax(const Decimal& subtotal, int taxKind, const Decimal& rate, bool taxTyped,
                    const Decimal& typedTax) {
    const Decimal computed = (subtotal * rate * kPercent).round(0);
    if (!taxTyped) return taxKind == 1 ? computed : Decimal();
    if (taxKind == 1 && typedTax.isZero()) return computed;
    return typedTax.round(0);
}

LineTaxes lineTaxes(const std::vector<Decimal>& qty, const std::vector<Decimal>& price, int taxKind,
                    const Decimal& rate, const Decimal& tax, const Decimal& total, int amountDec) {
    LineTaxes t;
    const Decimal factor = Decimal(1) + rate * kPercent;
    Decimal sum;
    for (size_t i = 0; i < qty.size(); ++i) {
        const Decimal g = (price[i] * qty[i]).round(amountDec);
        Decimal a;
        if (!g.isZero() && taxKind == 2) a = (g - g / factor).round(amountDec);
        if (!g.isZero() && taxKind == 1) a = (g * factor - g).round(amountDec);
        t.taxamt.push_back(a);
        sum += a;
    }
    if (taxKind == 2) t.tax2 = total - (total / factor).round(amountDec);
    const Decimal diff = taxKind == 2 ? t.tax2 - sum : taxKind == 1 ? tax - sum : Decimal();
    if (!diff.isZero())
        for (size_t i = 0; i < qty.size(); ++i)
            if (!(qty[i] * price[i]).isZero()) {
                t.taxamt[i] += diff;
                break;
            }
    return t;
}

std::string paymentTerms(int paytype, int payday) {
    char days[16];
    std::snprintf(days, sizeof days, "%3d", payday);
    return std::string(paytype == 1 ? "貨到" : "月結") + days + " 天內期票";
}

// ---------------------------------------------------------------- numbers

bool purchaseNumberHeld(db::Database& db, const std::string& tradeno) {
    bool held = false;
    db.query(R"(SELECT 1 FROM "INP" WHERE "_del" = 0 AND "tradeno" = ?)",
             {stored(db, "INP", "tradeno", tradeno)}, [&](const db::RowReader&) {
                 held = true;
                 return false;
             });
    return held;
}

core::Counted previewPurchaseNumber(const PurchaseRules& r, const Date& date) {
    if (r.numbering == '1') return {};
    db::Database& db = *core::globals().data;
    core::Counted n = counterNumber(r, date, '0');
    while (n && purchaseNumberHeld(db, n.number)) n.number = nextSerial(n.number, serialDigits(r.numbering));
    return n;
}

core::Counted takePurchaseNumber(const PurchaseRules& r, const Date& date) {
    db::Database& db = *core::globals().data;
    // A counter set back by hand would hand out numbers on file; each one passed over is taken
    // like any other, and all of them stand or fall with the caller's transaction.
    core::Counted n;
    do {
        n = counterNumber(r, date, '1');
    } while (n && purchaseNumberHeld(db, n.number));
    return n;
}

// ---------------------------------------------------------------- the entry panel

std::string goodsForCode(db::Database& db, const std::string& code, bool byBarcode) {
    const std::string c(cp950::rtrim(code));
    if (cp950::trim(c).empty()) return {};
    std::string found;
    auto first = [&](db::SqlLiteral sql, const char* field) {
        db.query(sql, {stored(db, "GOODS", field, c)}, [&](const db::RowReader& r) {
            found = r.text(0);
            return false;
        });
    };
    if (byBarcode)
        first(
            R"(SELECT "goodno" FROM "GOODS" WHERE "_del" = 0 AND "gbarcode" = ? ORDER BY "_recno" LIMIT 1)",
            "gbarcode");
    if (found.empty())
        first(
            R"(SELECT "goodno" FROM "GOODS" WHERE "_del" = 0 AND "goodno" = ? ORDER BY "_recno" LIMIT 1)",
            "goodno");
    return found;
}

Decimal defaultUnitPrice(db::Database& db, const std::string& goodno, const PurchaseRules& r) {
    Decimal p;
    const db::SqlValue key = stored(db, "GOODS", "goodno", goodno);
    if (r.lastPrice) {
        // The latest purchase date; among lines of one date the latest document and line.
        db.query(
            R"(SELECT "saleprice"
               FROM "IPITEM"
               WHERE "_del" = 0 AND "goodno" = ?
               ORDER BY "tradedate" DESC, "tradeno" DESC, "line_no" DESC LIMIT 1)",
            {key}, [&](const db::RowReader& row) {
                p = Decimal::fromDouble(row.real(0), 4);
                return false;
            });
        return p;
    }
    db.query(
        R"(SELECT "cost" FROM "GOODS" WHERE "_del" = 0 AND "goodno" = ? ORDER BY "_recno" LIMIT 1)",
        {key}, [&](const db::RowReader& row) {
            p = Decimal::fromDouble(row.real(0), 4).round(r.priceDec);
            return false;
        });
    return p;
}

// ---------------------------------------------------------------- posting

void backOutLine(db::Database& db, const std::string& stno, const std::string& goodno, const Decimal& qty,
                 const Decimal& price, bool restoreCost, const PurchaseRules& r) {
    if (restoreCost) {
        // The cost before the purchase, from the stock and cost as they stand before the line
        // leaves; one keyed statement, whatever other stations wrote before. Goods sold since make
        // the stock left smaller than the purchase saw it, and the figure worked back can then run
        // below 0 or above every price paid: such a figure is no cost, and the cost stays.
        const Decimal v = (qty * price).round(r.priceDec);
        const int64_t pd = r.priceDec;
        const db::SqlValue key = stored(db, "GOODS", "goodno", goodno);
        const db::Sql before(R"(round(("cost" * "quantity" - ?) / ("quantity" - ?), ?))");
        const db::SqlParams beforeParams = {number(v), number(qty), pd};
        db::SqlParams p = {number(qty), number(qty), pd, number(v)};
        p.insert(p.end(), beforeParams.begin(), beforeParams.end());
        p.insert(p.end(), beforeParams.begin(), beforeParams.end());
        p.push_back(key);
        p.insert(p.end(), beforeParams.begin(), beforeParams.end());
        p.push_back(key);
        db.execute(db::Sql(R"(UPDATE "GOODS"
               SET "cost" = CASE WHEN round("quantity" - ?, 3) > 0 AND round("cost" * ("quantity" + ?),
                       ?) >= ? THEN CASE WHEN )") +
                       before + " >= 0 AND " + before +
                       R"( <= (SELECT CASE WHEN MAX(i."saleprice") > "GOODS"."cost" THEN MAX(i."saleprice")
                               ELSE "GOODS"."cost" END
                           FROM "IPITEM" i WHERE i."_del" = 0 AND i."goodno" = ?) THEN )" +
                       before + R"( ELSE "cost" END ELSE "cost" END
               WHERE "_del" = 0 AND "goodno" = ?)",
                   p);
    }
    moveStock(db, stno, goodno, -qty);
}

void postLine(db::Database& db, const std::string& stno, const std::string& goodno, const Decimal& qty,
              const Decimal& price, bool average, int taxKind, const Decimal& rate, const PurchaseRules& r) {
    if (average) {
        const Decimal gross = qty * price;
        const Decimal q2 = (taxKind == 2 ? gross / (Decimal(1) + rate * kPercent) : gross).round(r.priceDec);
        const int64_t pd = r.priceDec, qd = r.qtyDec;
        // The value before the purchase at price decimals plus the purchase's, over the stock
        // after it; computed from the row as it stands in the same statement that writes it.
        db.execute(
            R"(UPDATE "GOODS"
               SET "cost" = CASE WHEN round("quantity" * "cost", ?) + ? >= 0 AND round("quantity" + ?, ?) > 0
                   AND round((round("quantity" * "cost", ?) + ?) / round("quantity" + ?, ?),
                       ?) <> 0 THEN round((round("quantity" * "cost", ?) + ?) / round("quantity" + ?, ?),
                       ?) ELSE "cost" END
               WHERE "_del" = 0 AND "goodno" = ?)",
            {pd, number(q2), number(qty), qd, pd, number(q2), number(qty), qd, pd, pd, number(q2),
             number(qty), qd, pd, stored(db, "GOODS", "goodno", goodno)});
    }
    moveStock(db, stno, goodno, qty);
}

// ---------------------------------------------------------------- save and delete

namespace {

// A header the save cannot take: refused with what is missing, before anything is read.
bool refuseHeader(bool numbered, const std::string& tradeno, const Date& date, const PurchaseRules& r,
                  PurchaseResult& out) {
    if (!numbered && cp950::trim(tradeno).empty()) {
        out.outcome = PurchaseResult::Refused;
        out.said = core::Outcome::info("進貨單號無法為空白,故不可存檔", "tradeno");
        return true;
    }
    if (numbered && r.numbering != '0' && date.isEmpty()) {
        // A day or month number needs the date its period comes from.
        out.outcome = PurchaseResult::Refused;
        out.said = core::Outcome::info("進貨日期未輸入,無法取得進貨單號", "tradeno");
        return true;
    }
    return false;
}

// The lines as they will be stored: those with goods and a quantity, in line order, 1..n.
struct KeptLine {
    std::vector<db::Value> row;
    std::string key;
};
struct KeptLines {
    std::vector<KeptLine> lines;
    std::vector<Decimal> qty, price;
    int goodsAt = -1;
};

std::optional<KeptLines> keepLines(db::Cursor& lines) {
    KeptLines k;
    k.goodsAt = lines.fieldIndex("goodno");
    const int qtyAt = lines.fieldIndex("tradeqty");
    const int lineAt = lines.fieldIndex("line_no");
    if (!lines.scan([&](db::Cursor& l) {
            if (cp950::trim(l.str("goodno")).empty() || l.num("tradeqty").isZero()) return true;
            k.lines.push_back({l.row(), lineKey(l.num("line_no"))});
            return true;
        }))
        return std::nullopt;
    std::stable_sort(k.lines.begin(), k.lines.end(),
                     [](const KeptLine& a, const KeptLine& b) { return a.key < b.key; });
    const int priceAt = lines.fieldIndex("saleprice");
    for (size_t i = 0; i < k.lines.size(); ++i) {
        std::vector<db::Value>& row = k.lines[i].row;
        row[static_cast<size_t>(lineAt)] = db::Value(Decimal(static_cast<long long>(i + 1)));
        k.qty.push_back(row[static_cast<size_t>(qtyAt)].number());
        k.price.push_back(row[static_cast<size_t>(priceAt)].number());
    }
    return k;
}

// Tax and totals on the subtotal of the lines kept: a line the save drops counts in no figure.
struct PurchaseTotals {
    int kind = 0;
    Decimal rate, amount, tax, total;
    LineTaxes taxes;
};

std::optional<PurchaseTotals> purchaseTotals(db::Cursor& header, const KeptLines& k, const PurchaseRules& r,
                                             int lineRounding) {
    PurchaseTotals t;
    t.kind = static_cast<int>(header.integer("taxmark"));
    t.rate = taxRateOf(header.num("taxrate"));
    const std::optional<Decimal> amount = linesSubtotal(k.qty, k.price, lineRounding);
    if (!amount) return std::nullopt;
    t.amount = *amount;
    const bool ok = Decimal::computed([&] {
                        t.tax = documentTax(t.amount, t.kind, t.rate, r.taxTyped, header.num("tax"));
                        t.total = t.amount + t.tax;
                        t.taxes = lineTaxes(k.qty, k.price, t.kind, t.rate, t.tax, t.total, r.amountDec);
                        return t.total;
                    }).has_value();
    if (!ok) return std::nullopt;
    return t;
}

// The stored document backed out, the lines posted to stock and cost, and the header and lines
// written, all under the caller's lock. False with `out.said` when the store failed.
bool writePurchase(db::Database& db, db::Cursor& header, db::Cursor& lines, const std::string& tradeno,
                   bool isNew, const KeptLines& k, const PurchaseTotals& t, const PurchaseRules& r,
                   PurchaseResult& out) {
    const Date date = header.date("tradedate");
    const std::string supno = header.str("supno");
    const std::string stno = header.str("stno");
    const StoredPurchase was = readStored(db, tradeno);
    backOutStored(db, was, was.found ? was.stno : stno, r);
    for (size_t i = 0; i < k.lines.size(); ++i)
        postLine(db, stno, k.lines[i].row[static_cast<size_t>(k.goodsAt)].text(), k.qty[i], k.price[i],
                 isNew || r.restoreCost, t.kind, t.rate, r);

    // The header, every field as the window holds it; the stored lines replaced by the window's.
    std::vector<std::vector<db::Value>> rows;
    for (const KeptLine& l : k.lines) rows.push_back(l.row);
    const bool ok = storeDocument(
        db, "INP", "inpn", was.found, header, tradeno,
        [&](db::Cursor& h) {
            h.replace("amount", db::Value(t.amount));
            h.replace("tax", db::Value(t.tax));
            h.replace("tamount", db::Value(t.total));
            h.replace("tax2", db::Value(t.taxes.tax2));
        },
        "IPITEM", lines, rows,
        [&](db::Cursor& li, size_t i) {
            li.replace("tradedate", db::Value(date));
            li.replace("supno", db::Value(supno));
            li.replace("taxrate", db::Value(t.rate));
            li.replace("taxamt", db::Value(t.taxes.taxamt[i]));
        });
    if (!ok) out.said = documentSaveFailed();
    return ok;
}

}  // namespace

PurchaseResult savePurchase(db::DataSession& s, db::Cursor& header, db::Cursor& lines, bool isNew,
                            const PurchaseRules& r, int lineRounding) {
    PurchaseResult out;
    db::Database& db = s.db();
    const bool numbered = isNew && r.numbering != '1';
    std::string tradeno(cp950::rtrim(header.str("tradeno")));
    const Date date = header.date("tradedate");
    if (refuseHeader(numbered, tradeno, date, r, out)) return out;
    const std::optional<KeptLines> kept = keepLines(lines);
    if (!kept) {
        out.said = documentSaveFailed();
        return out;
    }
    const std::optional<PurchaseTotals> totals = purchaseTotals(header, *kept, r, lineRounding);
    if (!totals) {
        // Lines whose sum is past any amount: the field the subtotal goes into says its limit.
        const db::FieldDef& f = *s.db().tableDef("INP")->field("amount");
        out.outcome = PurchaseResult::Refused;
        out.said = core::tooLargeMessage("進貨小計", f.width(), f.decimals());
        return out;
    }

    core::HeldLock lock(db);
    if (!lock.lockfdb(true)) {
        out.said = documentSaveFailed();
        return out;
    }
    try {
        if (numbered) {
            const core::Counted taken = takePurchaseNumber(r, date);
            if (!taken) {
                out.said = taken.said;  // said once the lock's scope has rolled back
                return out;
            }
            tradeno = taken.number;
        } else if (isNew && purchaseNumberHeld(db, tradeno)) {
            out.outcome = PurchaseResult::Refused;
            out.said = documentNumberOnFile();
            return out;
        }
        if (!writePurchase(db, header, lines, tradeno, isNew, *kept, *totals, r, out)) return out;
    } catch (const std::exception&) {
        out.said = core::withReason(documentSaveFailed());
        return out;  // the lock's scope rolls back
    }
    lock.unlockdb();

    // The window's buffers go: the views show what was stored.
    showStored(header, lines, tradeno);
    out.outcome = PurchaseResult::Saved;
    out.tradeno = tradeno;
    return out;
}

PurchaseResult deletePurchase(db::Database& db, const std::string& tradeno, const PurchaseRules& r) {
    PurchaseResult out;
    out.tradeno = tradeno;
    core::HeldLock lock(db);
    if (!lock.lockfdb(true)) {
        out.said = documentSaveFailed();
        return out;
    }
    try {
        // What is stored now goes out of stock, not what the window showed.
        const StoredPurchase was = readStored(db, tradeno);
        if (!was.found) {
            out.said = documentSaveFailed();
            return out;
        }
        backOutStored(db, was, was.stno, r);
        db.execute(R"(UPDATE "IPITEM" SET "_del" = 1 WHERE "_del" = 0 AND "tradeno" = ?)",
                   {stored(db, "IPITEM", "tradeno", tradeno)});
        db.execute(R"(UPDATE "INP" SET "_del" = 1 WHERE "_del" = 0 AND "tradeno" = ?)",
                   {stored(db, "INP", "tradeno", tradeno)});
    } catch (const std::exception&) {
        out.said = core::withReason(documentSaveFailed());
        return out;
    }
    lock.unlockdb();
    out.outcome = PurchaseResult::Saved;
    return out;
}

}  // namespace hd::inventory
