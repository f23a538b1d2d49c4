#include "cloud/download.h"

#include <QXmlStreamReader>
#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "cloud/message.h"
#include "core/auditlog.h"
#include "core/globals.h"
#include "core/named/advanced.h"
#include "core/task.h"
#include "inventory/stock.h"
#include "platform/db/database.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/text/cp950.h"

namespace hd::cloud {

namespace {

// One element of a page and the field it fills: 'T' text, 'H' text trimmed, 'N' number, 'Y' a
// year-first date, 'C' a compact date, 'S' sex (1 and 2 exchanged). `kind3`: read only then.
struct Column {
    const char* element;
    const char* field;
    char conv;
    bool kind3 = false;
};

struct TableSpec {
    const char* table;
    const char* item;
    const char* key;  // "" for tables replaced whole
    std::vector<Column> columns;
};

const TableSpec& spec(Master m) {
    static const TableSpec members{"CTM",
                                   "DataItem",
                                   "ctmno",
                                   {{"Ctmno", "ctmno", 'T'},
                                    {"Ctmname", "ctmname", 'T'},
                                    {"Datadate", "datadate", 'Y'},
                                    {"Birthdate", "birthdate", 'Y'},
                                    {"Idno", "idno", 'T'},
                                    {"Addressc", "addressc", 'T'},
                                    {"Email", "email", 'T'},
                                    {"Tel1", "tel1", 'T'},
                                    {"Fax1", "fax1", 'T'},
                                    {"Mobtel", "mobtel", 'T'},
                                    {"Attention", "attention", 'T'},
                                    {"Ctmkname", "ctmkname", 'T'},
                                    {"Discrate", "discrate", 'N'},
                                    {"Cardno", "vipno", 'T'},
                                    {"Rem", "rem", 'T'},
                                    {"Sex", "sex", 'S'},
                                    {"Prepay", "prepay", 'N'},
                                    {"Pointqty", "pointqty", 'N'},
                                    {"Debtday", "debtday", 'N'},
                                    {"Outside", "outside", 'N'},
                                    {"Tel2", "tel2", 'T'},
                                    {"Areano", "areano", 'T'},
                                    {"Marrymk", "marrymk", 'N'},
                                    {"Blood", "blood", 'N'},
                                    {"Ctmname2", "ctmnamer", 'T'},
                                    {"Idno2", "ctmidno", 'T'},
                                    {"Stdate", "stdate", 'Y'},
                                    {"Enddate", "enddate", 'Y'},
                                    {"Password", "password", 'T'},
                                    {"Salesno", "salesno", 'T'},
                                    {"Photo01", "photo01", 'T'}}};
    static const TableSpec goods{"GOODS",
                                 "DataItem",
                                 "goodno",
                                 {{"Goodno", "goodno", 'T'},
                                  {"Goodname", "goodname", 'T'},
                                  {"Datadate", "datadate", 'Y'},
                                  {"Spec", "spec", 'T'},
                                  {"Gbarcode", "gbarcode", 'T'},
                                  {"Kindno", "kindno", 'T'},
                                  {"Unit", "unit", 'T'},
                                  {"Stopmark", "stopmark", 'N'},
                                  {"Cost", "cost", 'N'},
                                  {"Scost", "scost", 'N'},
                                  {"Gw", "gw", 'N'},
                                  {"Listprice", "listprice", 'N'},
                                  {"Listprice1", "listprice1", 'N'},
                                  {"Listprice2", "listprice2", 'N'},
                                  {"Listprice3", "listprice3", 'N'},
                                  {"Listprice4", "listprice4", 'N'},
                                  {"Listprice5", "listprice5", 'N'},
                                  {"Discrate", "discrate", 'N'},
                                  {"Notaxmk", "notaxmk", 'N'},
                                  {"Staxmk", "staxmk", 'N'},
                                  {"Stax", "stax", 'N'},
                                  {"Shmark", "shmark", 'N'},
                                  {"Sgoodno", "sgoodno", 'T'},
                                  {"Quantity", "quantity", 'N'},
                                  {"Stocks", "stocks", 'T'},
                                  {"Photopath", "photopath", 'T'},
                                  {"Supno", "supno", 'T'},
                                  {"Size1", "size1", 'T'},
                                  {"Desc2", "desc2", 'T'},
                                  {"Safeqty", "safeqty", 'N'},
                                  {"Pointtype", "pointtype", 'N'},
                                  {"Pointqty", "pointqty", 'N'},
                                  {"Tmark", "tmark", 'N'},
                                  {"Rentmk", "rentmk", 'N'},
                                  {"Placemk", "placemk", 'N'},
                                  {"Tunitqty", "tunitqty", 'N'},
                                  {"Ticktimes", "ticktimes", 'N'},
                                  {"Emqty", "emqty", 'N'},
                                  {"Calprice", "calprice", 'N'},
                                  {"Pricemark", "pricemark", 'N'},
                                  {"Mgtprice", "mgtprice", 'N'},
                                  {"Mgtprice2", "mgtprice2", 'N'},
                                  {"Mhtprice", "mhtprice", 'N'},
                                  {"Mhtprice2", "mhtprice2", 'N'},
                                  {"Gtprice", "gtprice", 'N'},
                                  {"Gtprice2", "gtprice2", 'N'},
                                  {"Htprice", "htprice", 'N'},
                                  {"Htprice2", "htprice2", 'N'},
                                  {"Desc12", "desc12", 'T'},
                                  {"Model", "model", 'T'},
                                  {"Tickmark", "tickmark", 'N', true},
                                  {"Labelmk", "labelmk", 'N', true},
                                  {"Effdays", "effdays", 'N', true}}};
    static const TableSpec suppliers{"SUP",
                                     "SupItem",
                                     "supno",
                                     {{"Supno", "supno", 'T'},
                                      {"Supname", "supname", 'T'},
                                      {"DataDate", "datadate", 'C'},
                                      {"Tel1", "tel1", 'T'},
                                      {"Fax1", "fax1", 'T'},
                                      {"Mobtel", "mobtel", 'T'},
                                      {"Addresss", "addresss", 'T'},
                                      {"Addressc", "addressc", 'T'},
                                      {"Addressr", "addressr", 'T'},
                                      {"Attention", "attention", 'T'},
                                      {"Idno", "idno", 'T'},
                                      {"Paytype", "paytype", 'N'},
                                      {"Debtday", "debtday", 'N'},
                                      {"Discrate", "discrate", 'N'},
                                      {"Payday", "payday", 'N'},
                                      {"Taxmark", "taxmark", 'N'},
                                      {"Email", "email", 'T'}}};
    static const TableSpec shifts{"POSSCH",
                                  "PosschItem",
                                  "",
                                  {{"Schno", "schno", 'T'},
                                   {"Schname", "schname", 'T'},
                                   {"Scbdate", "scbdate", 'H'},
                                   {"Scedate", "scedate", 'H'}}};
    static const TableSpec warehouses{
        "STOCK", "StockItem", "", {{"Stno", "stno", 'T'}, {"Stname", "stname", 'T'}}};
    static const TableSpec staff{"SALES",
                                 "SaleItem",
                                 "",
                                 {{"Salesno", "salesno", 'T'},
                                  {"Salesname", "salesname", 'T'},
                                  {"Email", "email", 'T'},
                                  {"Startdate", "startdate", 'C'},
                                  {"Photopath", "photopath", 'T'}}};
    switch (m) {
        case Master::Members:
            return members;
        case Master::Goods:
            return goods;
        case Master::Suppliers:
            return suppliers;
        case Master::Shifts:
            return shifts;
        case Master::Warehouses:
            return warehouses;
        case Master::Staff:
            return staff;
    }
    return members;
}

// The number at the start of a text; 0 when it does not begin with one.
Decimal leadingDecimal(std::string_view t) {
    size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    size_t j = i;
    if (j < t.size() && (t[j] == '-' || t[j] == '+')) ++j;
    const size_t digits = j;
    while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j]))) ++j;
    if (j < t.size() && t[j] == '.') {
        ++j;
        while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j]))) ++j;
    }
    if (j == digits || (j == digits + 1 && t[digits] == '.')) return Decimal();
    std::string n(t.substr(i, j - i));
    if (n.back() == '.') n.pop_back();
    return Decimal::parse(n).value_or(Decimal());
}

Date yearFirstDate(std::string_view t) {
    const std::string s(cp950::trim(t));
    if (s.empty() || s.rfind("1900", 0) == 0) return {};
    int parts[3] = {0, 0, 0};
    size_t i = 0;
    for (int p = 0; p < 3; ++p) {
        const size_t start = i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && i - start < 4) {
            parts[p] = parts[p] * 10 + (s[i] - '0');
            ++i;
        }
        if (i == start || (p == 0 && i - start != 4)) return {};
        if (p < 2) {
            if (i >= s.size() || std::isdigit(static_cast<unsigned char>(s[i]))) return {};
            ++i;  // one separator
        }
    }
    return Date::fromYmd(parts[0], parts[1], parts[2]).value_or(Date());
}

Date compactDate(std::string_view t) {
    if (cp950::trim(t).empty() || t.size() < 8) return {};
    for (int i = 0; i < 8; ++i)
        if (!std::isdigit(static_cast<unsigned char>(t[i]))) return {};
    auto n = [&](int at, int len) { return std::stoi(std::string(t.substr(at, len))); };
    return Date::fromYmd(n(0, 4), n(4, 2), n(6, 2)).value_or(Date());
}

// The texts of the listed elements in document order, and the number of items.
bool readPage(const std::string& xml, const TableSpec& t, int kind, long long& items,
              std::map<std::string, std::vector<std::string>>& texts, std::string& error) {
    std::set<std::string> wanted;
    for (const Column& c : t.columns)
        if (!c.kind3 || kind == 3) wanted.insert(c.element);
    QXmlStreamReader r(QString::fromStdString(xml));
    items = 0;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement) continue;
        const std::string name = r.name().toString().toStdString();
        if (name == t.item)
            ++items;
        else if (wanted.count(name))
            texts[name].push_back(r.readElementText(QXmlStreamReader::IncludeChildElements).toStdString());
    }
    if (r.hasError()) {
        error = "not well-formed: " + r.errorString().toStdString();
        return false;
    }
    for (const std::string& w : wanted)
        if (static_cast<long long>(texts[w].size()) != items) {
            error = "the element " + w + " does not stand once in every item";
            return false;
        }
    return true;
}

db::SqlValue bound(const db::FieldDef& f, const db::Value& v) {
    return db::Database::toSql(v.fitted(f), f.type());
}

}  // namespace

PageResult applyPage(db::DataSession& s, Master m, const std::string& xml, char mode, int kind) {
    PageResult res;
    const TableSpec& t = spec(m);
    std::map<std::string, std::vector<std::string>> texts;
    if (!readPage(xml, t, kind, res.rows, texts, res.error)) return res;
    db::Database& db = s.db();
    const db::Catalogue& cat = db.catalogue();
    const db::TableDef& def = *cat.table(t.table);
    std::vector<const Column*> cols;
    db::Sql fields(""), marks("");
    for (const Column& c : t.columns) {
        if (c.kind3 && kind != 3) continue;
        if (!cols.empty()) fields += ", ", marks += ", ";
        cols.push_back(&c);
        fields += db::Sql::fieldName(def, c.field);
        marks += "?";
    }
    const db::Sql table = db::Sql::tableName(cat, t.table);
    const db::Sql insert = db::Sql("INSERT INTO ") + table + " (" + fields + ") VALUES (" + marks + ")";
    // A replaced row keeps what no page carries (a rental item's loan, the ticket fields of a kind
    // that does not send them, a member's or supplier's local fields): those come from the row it
    // replaces.
    db::Sql local(""), localMarks("");
    for (const db::FieldDef& f : def.fields) {
        const bool carried =
            std::any_of(cols.begin(), cols.end(), [&](const Column* c) { return f.name == c->field; });
        if (carried) continue;
        local += db::Sql(", ") + db::Sql::fieldName(def, f.name);
        localMarks += ", ?";
    }
    const db::Sql replacing =
        db::Sql("INSERT INTO ") + table + " (" + fields + local + ") VALUES (" + marks + localMarks + ")";
    db::WriteTransaction tx(db);
    if (!tx.begin()) {
        res.error = "the data is locked";
        return res;
    }
    try {
        for (long long n = 0; n < res.rows; ++n) {
            db::SqlParams values;
            db::SqlValue key;
            for (const Column* c : cols) {
                const db::FieldDef& f = *def.field(c->field);
                const std::string& text = texts[c->element][static_cast<size_t>(n)];
                db::Value v;
                switch (c->conv) {
                    case 'N':
                        v = leadingDecimal(text);
                        break;
                    case 'S': {
                        const Decimal x = leadingDecimal(text);
                        v = x == Decimal(1) ? Decimal(2) : x == Decimal(2) ? Decimal(1) : x;
                        break;
                    }
                    case 'Y':
                        v = yearFirstDate(text);
                        break;
                    case 'C':
                        v = compactDate(text);
                        break;
                    case 'H':
                        v = std::string(cp950::trim(text));
                        break;
                    default:
                        v = text;
                }
                if (f.type() == db::FieldType::I)
                    v = db::Value(static_cast<int64_t>(v.number().round(0).toInt()));
                values.push_back(bound(f, v));
                if (*t.key && std::string(c->field) == t.key) key = values.back();
            }
            if (*t.key) {
                const db::Sql where =
                    db::Sql(R"( WHERE "_del" = 0 AND )") + db::Sql::fieldName(def, t.key) + db::Sql(" = ?");
                // The local row of the key (the first, should there be several), its fields no page
                // carries as they stand.
                std::optional<db::SqlParams> kept;
                db.query(
                    db::Sql("SELECT 1") + local + " FROM " + table + where + R"( ORDER BY "_recno" LIMIT 1)",
                    {key}, [&](const db::RowReader& r) {
                        kept.emplace();
                        for (int i = 1; i < r.columnCount(); ++i) kept->push_back(r.value(i));
                        return false;
                    });
                if (kept && mode != '0') continue;
                if (kept) {
                    db.execute(db::Sql("UPDATE ") + table + db::Sql(R"( SET "_del" = 1)") + where, {key});
                    values.insert(values.end(), kept->begin(), kept->end());
                    db.execute(replacing, values);
                    continue;
                }
            }
            db.execute(insert, values);
        }
        tx.commit();
    } catch (const std::exception& e) {
        tx.rollback();
        res.error = e.what();
        return res;
    }
    res.ok = true;
    return res;
}

DownloadContext readDownloadContext() {
    DownloadContext c;
    c.mode = settings::choice(settings::named::downloadMode) == 0 ? '0' : '1';
    c.kind = settings::choice(settings::named::downloadBackOffice);
    c.keys = {
        settings::text(settings::named::downloadApiKey), settings::text(settings::named::downloadCryptKey),
        settings::text(settings::named::downloadCompany), settings::text(settings::named::downloadDept)};
    const int size = settings::number(settings::named::downloadBatch);
    c.pageSize = size > 0 ? size : 100;
    c.companyFilter = settings::on(settings::named::downloadCompanyFilter);
    return c;
}

Selection selection(Master m, const DownloadChoice& c, const DownloadContext& ctx) {
    std::vector<std::string> conds;
    auto dateRange = [&](const DateRange& r) {
        const std::string d = "ISNULL(CONVERT(varchar(8), datadate, 112), '')";
        conds.push_back(d + " >= " + sqlLiteral(r.from.dtos()));
        conds.push_back(d + " <= " + sqlLiteral(r.to.dtos()));
    };
    auto company = [&] {
        if (ctx.companyFilter) conds.push_back("titleno = " + sqlLiteral(ctx.keys.company));
    };
    std::string table, order;
    switch (m) {
        case Master::Members:
            table = "lq_ctm", order = "ctmno";
            dateRange(c.memberRange);
            company();
            if (!cp950::trim(c.memberClass).empty())
                conds.push_back("ctmkname = " + sqlLiteral(c.memberClass));
            if (!cp950::trim(c.memberFrom).empty()) conds.push_back("ctmno >= " + sqlLiteral(c.memberFrom));
            if (!cp950::trim(c.memberTo).empty()) conds.push_back("ctmno <= " + sqlLiteral(c.memberTo));
            break;
        case Master::Goods:
            table = "lq_goods", order = "goodno";
            dateRange(c.goodsRange);
            company();
            if (!cp950::trim(c.goodsKind).empty()) conds.push_back("kindno = " + sqlLiteral(c.goodsKind));
            break;
        case Master::Suppliers:
            table = "lq_sup", order = "supno";
            dateRange(c.supplierRange);
            company();
            break;
        case Master::Shifts:
            table = "lq_possch";
            break;
        case Master::Warehouses:
            table = "lq_stock";
            break;
        case Master::Staff:
            table = "lq_sales";
            break;
    }
    Selection s;
    std::string joined;
    for (const std::string& x : conds) joined += (joined.empty() ? "" : " and ") + x;
    s.countQuery = "SELECT * FROM " + table + (joined.empty() ? "" : " WHERE " + joined) +
                   (order.empty() ? "" : " ORDER BY " + order);
    s.condition = joined;
    if (m == Master::Shifts || m == Master::Staff)
        s.condition = table + ".deptno = " + sqlLiteral(ctx.keys.dept) + " and " + table +
                      ".titleno = " + sqlLiteral(ctx.keys.company);
    if (m == Master::Warehouses) s.condition = table + ".titleno = " + sqlLiteral(ctx.keys.company);
    return s;
}

core::Reply recalculateStock(db::Database& db) {
    const std::optional<inventory::RebuildResult> r = inventory::rebuildStockInBackground(db);
    if (!r) return core::Reply::no(core::Outcome::info("重新計算庫存已取消,庫存未變更"));
    if (!r->ok) return core::Reply::no(core::Outcome::info("存檔不成功,請重存!"));
    return core::Reply::yes(core::Outcome::info("更新完成"));
}

namespace {

constexpr const char* kCaption = "下載資料處理";

struct TableRun {
    Master m;
    bool ticked;
    const char* word;
    const char* progress;
};

// One table: the count, the pages, their application. False when the run ends here.
bool downloadTable(db::DataSession& s, WebService& ws, const DownloadContext& ctx, const DownloadChoice& c,
                   const TableRun& t, const core::Tell& tell, const Progress& progress) {
    if (ctx.kind == 0 || ctx.kind == 1) return true;
    if (t.m == Master::Warehouses && ctx.kind != 3) return true;
    const Selection sel = selection(t.m, c, ctx);
    const std::string mode = t.m == Master::Warehouses ? "0" : ctx.callMode();
    const std::string reply = ws.dataCount(mode, sel.countQuery, ctx.keys);
    const CountReply count = countReply(reply);
    if (!count.ok) {
        tell(core::Outcome::info(std::string("無法建立通道,請重新進入系統") + t.word +
                                 (t.m == Master::Members ? cp950::cut(reply, 40) : std::string())));
        return false;
    }
    if (count.count <= 0) {
        tell(core::Outcome::info("無資料"));
        return false;
    }
    const long long pages = (count.count + ctx.pageSize - 1) / ctx.pageSize;
    const bool whole = t.m == Master::Shifts || t.m == Master::Warehouses || t.m == Master::Staff;
    if (whole && progress) progress(t.progress);
    std::vector<std::string> kept;  // whole tables: every page first, then one replacement
    bool broken = false;
    for (long long page = 1; page <= pages; ++page) {
        if (!whole && progress) progress(t.progress);
        const int p = static_cast<int>(page);
        std::string r;
        switch (t.m) {
            case Master::Members:
                r = ws.dataPage(mode, ctx.keys, "lq_ctm", "ctmno", sel.condition, ctx.pageSize, p);
                break;
            case Master::Goods:
                r = ws.dataPage(mode, ctx.keys, "lq_goods", "goodno", sel.condition, ctx.pageSize, p);
                break;
            case Master::Suppliers:
                r = ws.download("Download_jv_sup", mode, ctx.keys, ctx.pageSize, p, sel.condition);
                break;
            case Master::Shifts:
                r = ws.download("Download_jv_possch", mode, ctx.keys, ctx.pageSize, p, sel.condition);
                break;
            case Master::Warehouses:
                r = ws.download("Download_jv_stock", mode, ctx.keys, ctx.pageSize, p, sel.condition);
                break;
            case Master::Staff:
                r = ws.download("Download_jv_sales", mode, ctx.keys, ctx.pageSize, p, sel.condition);
                break;
        }
        if (r.find("xml") != std::string::npos) {
            if (whole) {
                kept.push_back(std::move(r));
                continue;
            }
            const PageResult pr = applyPage(s, t.m, r, ctx.mode, ctx.kind);
            if (!pr.ok) {
                tell(core::Outcome::info(std::string("下載資料無法寫入,此頁未更新(") + t.word + " " +
                                         std::to_string(page) + ")"));
                broken = true;
                break;
            }
        } else if (r == "1") {
            tell(core::Outcome::info("無法建立通道,請重新進入系統"));
            broken = true;
            break;
        } else if (r == "2") {
            tell(core::Outcome::info("驗證失敗"));
            broken = true;
            break;
        }
    }
    // A table replaced whole is emptied only once every page came through, and refilled in the same
    // transaction: a broken channel never leaves the shifts, warehouses or staff empty.
    if (whole && !broken) {
        db::Database& db = s.db();
        const db::Catalogue& cat = db.catalogue();
        const char* table = spec(t.m).table;
        db::WriteTransaction tx(db);
        bool ok = tx.begin();
        if (ok) {
            try {
                db.execute(db::Sql("UPDATE ") + db::Sql::tableName(cat, table) +
                           db::Sql(R"( SET "_del" = 1 WHERE "_del" = 0)"));
                for (const std::string& page : kept)
                    if (!(ok = applyPage(s, t.m, page, ctx.mode, ctx.kind).ok)) break;
            } catch (const std::exception&) {
                ok = false;
            }
            if (ok)
                tx.commit();
            else
                tx.rollback();
        }
        if (!ok) tell(core::Outcome::info(std::string("下載資料無法寫入,資料未更新(") + t.word + ")"));
    }
    return true;
}

}  // namespace

DownloadEnd downloadRun(db::DataSession& s, const DownloadChoice& c, const core::Tell& tell,
                        const Progress& progress) {
    const DownloadContext ctx = readDownloadContext();
    std::unique_ptr<WebService> ws = createComponent();
    if (!ws) {
        tell(core::Outcome::info("API傳輸元件尚未安裝"));
        return DownloadEnd::NoComponent;
    }
    // One window for the run; a cancelled call ends it after the tables done, which stay written.
    core::Task task("下載資料處理");
    const Progress say = [&](const std::string& line) {
        task.say(line);
        if (progress) progress(line);
    };
    const TableRun tables[] = {{Master::Members, c.members, "CTM22", "客戶檔資料下載中.."},
                               {Master::Goods, c.goods, "GOODS", "貨品檔資料下載中.."},
                               {Master::Suppliers, c.suppliers, "SUP", "廠商檔資料下載中.."},
                               {Master::Shifts, c.shifts, "POSSCH", "班別資料下載中.."},
                               {Master::Warehouses, c.warehouses, "STOCK", "庫別資料下載中.."},
                               {Master::Staff, c.staff, "SALES", "員工資料下載中.."}};
    std::vector<std::string> done;
    try {
        for (const TableRun& t : tables) {
            if (!t.ticked) continue;
            if (t.m == Master::Members) core::insertlog(kCaption, "", "Scmdbtn3", "後檯整批下載_開始", "");
            if (!downloadTable(s, *ws, ctx, c, t, tell, say)) return DownloadEnd::Ended;
            if (t.m == Master::Members) core::insertlog(kCaption, "", "Scmdbtn3", "後檯整批下載_更新結束", "");
            done.push_back(std::string(t.progress).substr(0, std::string(t.progress).find("資料")));
        }
    } catch (const core::TaskCancelled&) {
        tell(cancelledRun(done));
        return DownloadEnd::Cancelled;
    }
    if (c.goods && settings::purchaseWizard()) tell(recalculateStock(s.db()).said);
    tell(core::Outcome::info("下載處理結束!"));
    return DownloadEnd::Finished;
}

}  // namespace hd::cloud
