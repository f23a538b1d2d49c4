/*
 * Runs the queries, copies and checks behind the goods, supplier, station, warehouse, catalogue
 * and phrase windows. Searches turn the typed criteria into a parameterised condition and hand it
 * to selectInto or selectRange, which fill a fresh work cursor and return its name. Copies go
 * through copyRow, which reads in a session of its own so that the caller's other cursors do not
 * move. The save and delete checks answer with an Outcome that is empty when nothing stands in the
 * way. Catalogue paging rests on the key from tabOrderKey, so the full list and the pages before
 * and after a key agree on one order.
 */
#include "inventory/masters.h"

#include <algorithm>
#include <functional>

#include "core/counters.h"
#include "core/globals.h"
#include "core/lookup.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "core/tables.h"
#include "inventory/purchase_reports.h"
#include "platform/db/text_match.h"
#include "platform/text/cp950.h"
#include "platform/text/trimmed.h"
#include "visits/visits.h"

namespace hd::inventory {

namespace {

// Throws when the catalogue lacks the table, so callers use the result without a null test. The
// reference points into the catalogue of `db` and is not a copy.
const db::TableDef& table(db::Database& db, std::string_view name) {
    const db::TableDef* t = db.catalogue().table(name);
    if (!t) throw db::DbError(db::DbError::Kind::Generic, "the catalogue has no table " + std::string(name));
    return *t;
}

db::Sql column(const db::TableDef& t, std::string_view field) {
    return db::Sql::fieldName(t, field);
}

// The rows of `t` meeting the condition, every field, ordered by `order`, into a fresh work cursor.
std::string selectInto(db::DataSession& s, const db::TableDef& t, const db::TextCondition& where,
                       std::string_view order) {
    const std::string alias = core::tempfile('C');
    // The brackets around the condition matter: without them an OR inside it would let deleted
    // rows through the `_del` test.
    s.query(db::Sql("SELECT ") + db::Sql::fieldList(t) + " FROM " + s.ident(t.name) +
                R"( WHERE "_del" = 0 AND ()" + where.sql + ") ORDER BY " + column(t, order),
            where.params, alias);
    return alias;
}

// Every field of the rows of `t` whose key lies from `from` to `to` (each taken at the key's
// width), both included, that meet the condition and `keep`, in key order; "" when none.
std::string selectRange(db::DataSession& s, const db::TableDef& t, const char* key, const std::string& from,
                        const std::string& to, const db::TextCondition& where,
                        const std::function<bool(db::Cursor&)>& keep = {}) {
    const db::Sql no = column(t, key);
    // `key` must name a field of `t`, since the definition found is used without a null test.
    const int width = t.field(key)->width();
    db::SqlParams p = {cp950::fit(from, width), cp950::fit(to, width)};
    // The two bounds stand first in the parameters because their placeholders come before those of
    // the condition in the statement.
    p.insert(p.end(), where.params.begin(), where.params.end());
    const std::string alias = core::tempfile('C');
    s.query(db::Sql("SELECT ") + db::Sql::fieldList(t) + " FROM " + s.ident(t.name) +
                R"( WHERE "_del" = 0 AND )" + no + " >= ? AND " + no + " <= ? AND (" + where.sql +
                ") ORDER BY " + no,
            p, alias);
    // `keep` judges the rows already fetched, for tests that are not written in SQL.
    return keepRows(s, alias, keep);
}

// Copies `fields` of the stored row of `tableName` whose `key` equals `value` into the current row
// of `target`.
template <size_t N>
bool copyRow(db::Database& db, db::Cursor& target, const char* tableName, const char* key,
             const std::string& value, const std::array<const char*, N>& fields) {
    // The source is read in a separate session, so locating the row moves no cursor of the caller,
    // even when `target` is over the same table.
    db::DataSession probe(db);
    db::Cursor& src = probe.use(tableName, "copysource");
    // A blank key is refused before the search, so a stored row with a blank key is never taken as
    // the source.
    if (cp950::trim(value).empty() || !src.locateEqual({{key, db::Value(value)}})) return false;
    // Every source value is read before the first replace, so the target is not touched until the
    // whole set is in hand.
    std::vector<db::Value> values;
    for (const char* f : fields) values.push_back(src.value(f));
    for (size_t i = 0; i < N; ++i) target.replace(fields[i], values[i]);
    return true;
}

}  // namespace

// ---------------------------------------------------------------- goods

const std::array<const char*, 25>& goodsCopyFields() {
    // The size in the type must match the number of names: a shorter list would still compile but
    // leave null pointers at its end, which copyRow would use as field names.
    static const std::array<const char*, 25> f = {
        "goodname",  "unit",     "stocks", "cost",    "listprice", "spec",    "gbarcode",
        "sgoodno",   "scost",    "model",  "size1",   "kindno",    "desc2",   "desc12",
        "tmark",     "tickmark", "rentmk", "placemk", "tunitqty",  "effdays", "ticktimes",
        "pointtype", "pointqty", "emqty",  "calprice"};
    return f;
}

bool copyGoodsFrom(db::Database& db, db::Cursor& target, const std::string& goodno) {
    return copyRow(db, target, "GOODS", "goodno", goodno, goodsCopyFields());
}

core::Outcome goodsSaveRefusal(db::Cursor& goods) {
    // The number is tested first, and its refusal names the box to return to, as the later one
    // does.
    if (cp950::trim(goods.str("goodno")).empty()) return core::Outcome::info("貨品代號沒有輸入", "goodno");
    const core::Globals& g = core::globals();
    // Check-out prices the overtime of a visit's item without unit minutes by its overtime step: a
    // step of 0 minutes would charge nothing sensible. Only the items a visit is priced on have one:
    // timed items and the member-entry item of 4/370; drinks and towels need none.
    if (settings::choice(settings::named::overtimeMethod, g.flags) == 2 &&
        settings::overtimeZeroUnitByMinute() && goods.num("tunitqty").isZero() &&
        goods.num("emqty").isZero()) {
        // Reached only when both `tunitqty` and `emqty` are 0. With those zeros a `tmark` of 1 is
        // refused, while an item with another `tmark` passes unless its number is the entry
        // item's; an `emqty` of 10 passes either way.
        const std::string goodno(cp950::trim(goods.str("goodno")));
        const std::string entryItem = settings::memberEntryItem();
        if (goods.integer("tmark") == 1 || (!entryItem.empty() && goodno == entryItem))
            return core::Outcome::info("逾時每(分)不可為0", "tunitqty");
    }
    return {};
}

core::Outcome sharedBarcodeQuestion(db::Database& db, db::Cursor& goods) {
    // Trailing blanks are dropped for the comparison but leading ones count; the message shows the
    // code trimmed on both sides.
    const std::string code(cp950::rtrim(goods.str("gbarcode")));
    if (cp950::trim(code).empty()) return {};
    const db::TableDef& t = table(db, "GOODS");
    std::string other, name;
    // The item's own number is excluded, so saving it again with an unchanged barcode asks
    // nothing. When several other items hold the code, the ordering makes the lowest goods number
    // the one named.
    db.query(db::Sql("SELECT ") + column(t, "goodno") + ", " + column(t, "goodname") +
                 R"( FROM GOODS WHERE "_del" = 0 AND )" + column(t, "gbarcode") + " = ? AND " +
                 column(t, "goodno") + " <> ? ORDER BY " + column(t, "goodno") + R"(, "_recno" LIMIT 1)",
             {code, std::string(cp950::rtrim(goods.str("goodno")))}, [&](const db::RowReader& r) {
                 other = trimmed(r.text(0));
                 name = trimmed(r.text(1));
                 // False ends the reading after this row; catalogueTabs returns true to go on to
                 // the next.
                 return false;
             });
    if (other.empty()) return {};
    core::Outcome ask = core::Outcome::noFirst("條碼編號 " + trimmed(code) + " 已是品項 " + other +
                                               (name.empty() ? "" : " " + name) +
                                               " 的條碼,掃描時將帶出該品項。確定仍要存檔?");
    ask.field = "gbarcode";
    return ask;
}

core::Outcome goodsDeleteRefusal(db::Database& db, const std::string& goodno) {
    const db::TableDef& t = table(db, "GOODS");
    std::string loan;
    // The query itself asks for a non-empty loan number, so any row that arrives is an open loan
    // and the first is enough to refuse.
    db.query((db::Sql("SELECT ") + column(t, "btradeno") + R"( FROM GOODS WHERE "_del" = 0 AND )" +
              column(t, "goodno") + " = ? AND " + column(t, "btradeno") + " <> ''"),
             {std::string(cp950::rtrim(goodno))}, [&](const db::RowReader& r) {
                 loan = r.text(0);
                 return false;
             });
    // The loan is tested before the visit, so an item with both is refused for the loan.
    if (!loan.empty()) return core::Outcome::info("此品項借出中(借用單號:" + loan + "),歸還後才能刪除");
    // A stay on the item is priced from it when it leaves: deleted, the guest would leave owing nothing.
    if (const auto visit = visits::visitHoldingGoods(db, goodno))
        return core::Outcome::info(visit->billed ? "此品項之出場計費尚未結帳(批次序號:" + visit->midkey +
                                                       "),結帳後才能刪除"
                                                 : "此品項有入場中之來客(批次序號:" + visit->midkey +
                                                       "),出場後才能刪除");
    return {};
}

bool costRight(db::Database& db, const std::string& account) {
    const std::string who = trimmed(account);
    if (who.empty()) return false;
    db::DataSession probe(db);
    db::Cursor& u = probe.use("USERMARK", "costright");
    // The locate comes first in the condition, so `costmk` is read only from the account's own
    // row; an unknown account gives false.
    return u.locateEqual({{"logno", db::Value(who)}}) && u.integer("costmk") == 1;
}

std::string selectGoods(db::DataSession& s, const GoodsCriteria& c) {
    const db::TableDef& t = table(s.db(), "GOODS");
    // The criteria are joined by AND, and a blank one sets no limit, so four blank criteria select
    // every live row.
    return selectInto(s, t,
                      db::allOf({db::contains(column(t, "goodname"), trimmed(c.name)),
                                 db::contains(column(t, "spec"), trimmed(c.spec)),
                                 db::contains(column(t, "gbarcode"), trimmed(c.barcode)),
                                 db::contains(column(t, "sgoodno"), trimmed(c.maker))}),
                      "goodno");
}

// Picks the live row with the lowest record number for each goods number. The inner `_del` test is
// needed as well as the outer one: if a number stands on deleted record 3 and live record 8, the
// inner query must yield 8. Without its own test it would yield 3, which the outer test then
// drops, and the number would vanish from the list.
std::string everyGoods(db::DataSession& s) {
    const db::TableDef& t = table(s.db(), "GOODS");
    // One row per goods number.
    const std::string alias =
        selectInto(s, t,
                   {db::Sql(R"("_recno" IN (SELECT MIN("_recno") FROM GOODS WHERE "_del" = 0 GROUP BY )") +
                        column(t, "goodno") + ")",
                    {}},
                   "goodno");
    // The empty cursor is closed here because the returned "" gives the caller no name to close it
    // by.
    if (s.at(alias).recCount() == 0) {
        s.close(alias);
        return {};
    }
    return alias;
}

std::string distinctKinds(db::DataSession& s) {
    const std::string alias = core::tempfile('C');
    // A true answer from distinctValues is the case without rows, hence the empty name on that
    // side.
    return core::distinctValues(s, "GOODS", "kindno", alias) ? std::string() : alias;
}

bool kindMatches(std::string_view kindno, std::string_view kind) {
    // Padding both sides makes the match exact for short kinds: "AB" finds "AB" but not "ABC". An
    // eleven-place "ABCDEFGHIJK" is taken as "ABCDEFGHIJ" and finds the items of that kind.
    return cp950::pad(kindno, 10) == cp950::pad(kind, 10);
}

std::string selectGoodsReport(db::DataSession& s, const std::string& from, const std::string& to,
                              const std::string& kind) {
    const db::TableDef& t = table(s.db(), "GOODS");
    const bool anyKind = cp950::trim(kind).empty();
    // The kind is tested on the fetched rows through kindMatches, so its ten-place rule is kept in
    // one place. Capturing by reference is enough, as selectRange has finished with the lambda
    // when it returns.
    return selectRange(s, t, "goodno", from, to, db::allOf({}),
                       [&](db::Cursor& c) { return anyKind || kindMatches(c.str("kindno"), kind); });
}

// ---------------------------------------------------------------- suppliers

const std::array<const char*, 16>& supplierCopyFields() {
    // As with the goods list, the declared 16 must equal the number of names, because copyRow
    // walks the whole array.
    static const std::array<const char*, 16> f = {
        "supname",   "addresss", "addressr", "addressc", "email",   "tel1",     "fax1", "mobtel",
        "attention", "paytype",  "debtday",  "payday",   "taxmark", "discrate", "idno", "rem"};
    return f;
}

bool copySupplierFrom(db::Database& db, db::Cursor& target, const std::string& supno) {
    return copyRow(db, target, "SUP", "supno", supno, supplierCopyFields());
}

std::string selectSuppliers(db::DataSession& s, const SupplierCriteria& c) {
    const db::TableDef& t = table(s.db(), "SUP");
    // The business number "over the length of the shorter": stored numbers are as wide as their
    // field, so a typed beginning finds the numbers that begin with it (a blank one never).
    return selectInto(s, t,
                      db::allOf({db::contains(column(t, "tel1"), trimmed(c.tel)),
                                 db::contains(column(t, "supname"), trimmed(c.name)),
                                 db::contains(column(t, "addressc"), trimmed(c.address)),
                                 db::beginsWith(column(t, "idno"), trimmed(c.idno))}),
                      "supno");
}

std::string selectSupplierReport(db::DataSession& s, const std::string& from, const std::string& to,
                                 const std::string& address) {
    const db::TableDef& t = table(s.db(), "SUP");
    // The address condition goes into the SQL beside the number range, so no `keep` test is
    // passed.
    return selectRange(s, t, "supno", from, to, db::contains(column(t, "addressc"), trimmed(address)));
}

bool serialSupplierNumbers() {
    return settings::on(settings::named::serialSupplierNumbers);
}

core::Counted supplierNumber(char type) {
    return core::getbotno("SEQNO", "supseqno", settings::storedText(settings::named::supplierHead), type);
}

// ---------------------------------------------------------------- stations

std::string selectStations(db::DataSession& s, const std::string& name) {
    const db::TableDef& t = table(s.db(), "MACH");
    // The typed name is trimmed on both sides before the search, so blanks around it do not narrow
    // the result.
    return selectInto(s, t, db::contains(column(t, "machname"), trimmed(name)), "machno");
}

// ---------------------------------------------------------------- warehouses

std::string selectWarehouses(db::DataSession& s, const std::string& name) {
    const db::TableDef& t = table(s.db(), "STOCK");
    return selectInto(s, t, db::contains(column(t, "stname"), trimmed(name)), "stno");
}

// ---------------------------------------------------------------- catalogue pages

int cellField(int row, int column) {
    // Both arguments count from 1: row 1, column 1 gives 1, row 3, column 2 gives 4 * 2 + 2 = 10,
    // and row 5, column 4 gives 20.
    return 4 * (row - 1) + column;
}

std::string tabOrderKey(std::string_view tindex, std::string_view thno) {
    // The fixed widths keep the two parts apart: index "1" with page "23" and index "12" with page
    // "3" would both read "123" if simply joined. The index is compared as text, so "10" sorts
    // before "9".
    return cp950::pad(tindex, 4) + cp950::pad(thno, 10);
}

std::vector<CatalogueTab> catalogueTabs(db::Database& db) {
    std::vector<CatalogueTab> tabs;
    // Rows are read in record order and the sort below is stable, so pages with equal keys stay in
    // record order.
    db.query(R"(SELECT thno, thname, tindex FROM POSGSET WHERE "_del" = 0 ORDER BY "_recno")", {},
             [&](const db::RowReader& r) {
                 tabs.push_back({r.text(0), r.text(1), tabOrderKey(r.text(2), r.text(0))});
                 return true;
             });
    // Sorted here and not in the SQL so that the order comes from cp950::compare, the same
    // comparison tabsAfter and tabsBefore use against their key.
    std::stable_sort(tabs.begin(), tabs.end(), [](const CatalogueTab& a, const CatalogueTab& b) {
        return cp950::compare(a.key, b.key) < 0;
    });
    return tabs;
}

std::vector<CatalogueTab> tabsAfter(db::Database& db, const std::string& key, int count) {
    std::vector<CatalogueTab> out;
    // The loop keeps the temporary list alive until it ends, so its entries can be moved out. The
    // comparison is strict: the page with the key itself is left out, and so is any other page
    // with an equal key.
    for (CatalogueTab& t : catalogueTabs(db))
        if (static_cast<int>(out.size()) < count && cp950::compare(t.key, key) > 0)
            out.push_back(std::move(t));
    return out;
}

std::vector<CatalogueTab> tabsBefore(db::Database& db, const std::string& key, int count) {
    std::vector<CatalogueTab> before;
    for (CatalogueTab& t : catalogueTabs(db))
        if (cp950::compare(t.key, key) < 0) before.push_back(std::move(t));
    // Entries are dropped from the front, which leaves the pages nearest to the key, still in tab
    // order. With 8 pages before the key and a count of 6, the first 2 go.
    if (static_cast<int>(before.size()) > count) before.erase(before.begin(), before.end() - count);
    return before;
}

std::array<CatalogueTile, 20> catalogueTiles(db::Database& db, const std::string& thno) {
    // Value-initialised, so a missing page returns 20 blank tiles, and a cell skipped below keeps
    // its blank.
    std::array<CatalogueTile, 20> tiles{};
    db::DataSession probe(db);
    db::Cursor& page = probe.use("POSGSET", "page");
    if (!page.locateEqual({{"thno", db::Value(thno)}})) return tiles;
    db::Cursor& goods = probe.use("GOODS", "goods");
    goods.setOrder("goodn");
    for (int n = 1; n <= 20; ++n) {
        // Cell fields count from 1 and the array from 0, so `goodno1` fills tile 0 and `goodno20`
        // tile 19.
        CatalogueTile& t = tiles[static_cast<size_t>(n - 1)];
        t.goodno = std::string(cp950::rtrim(page.str("goodno" + std::to_string(n))));
        if (t.goodno.empty()) continue;
        // The number is already in the tile at this point, so one that GOODS lacks still shows,
        // with an empty name and zero amounts.
        if (goods.locateEqual({{"goodno", db::Value(t.goodno)}})) {
            t.goodname = goods.str("goodname");
            t.listprice = goods.num("listprice");
            t.tunitqty = goods.num("tunitqty");
        }
    }
    return tiles;
}

// ---------------------------------------------------------------- phrases

int64_t takePhraseNumber(db::Cursor& phmst) {
    // With `imaxno` at 7 the call returns 8 and leaves 8 in the row. The new value must be in the
    // row before the next call, or two lines of the title would get the same number. A number
    // taken for a line that is then dropped is not handed back here, so gaps can arise.
    const int64_t n = phmst.integer("imaxno") + 1;
    phmst.replace("imaxno", db::Value(n));
    return n;
}

}  // namespace hd::inventory
