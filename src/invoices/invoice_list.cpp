/*
 * Builds the work tables behind two invoice lists and turns the ticked rows of one of them into
 * XML files. For each list a create function makes the empty table and returns its alias, and a
 * load function refills it from the sales and, on request, the top-ups. The columns differ, so a
 * load needs the alias from its own create function. transferInvoices reads the ticks from the
 * export table, writes the files and marks the documents, and exportMessage puts its tally into
 * words.
 */
#include "invoices/invoice_list.h"

#include <algorithm>
#include <filesystem>

#include "core/globals.h"
#include "core/tables.h"
#include "invoices/einvoice_xml.h"
#include "platform/db/database.h"
#include "platform/db/text_match.h"
#include "platform/text/cp950.h"

namespace hd::invoices {

// Returns the alias to load with, or an empty text when the table could not be made, which the
// caller has to test first.
std::string createInvoiceList(db::DataSession& s, const core::Tell& tell) {
    const std::string path = core::tempfile('F');
    // Taken from the shared globals right after tempfile and kept in a local, before anything else
    // can change it.
    const std::string alias = core::globals()._xalias;
    if (!core::createdbf(s, path,
                         {"tradedate D", "schno C(10)", "tradeno C(10)", "recpno C(10)", "taxamount N(14,4)"},
                         tell))
        return {};
    return alias;
}

namespace {

// The plain list matches the shift with BeginsWith and the export list with OverShorter; a blank
// shift drops the condition for both.
enum class ShiftMatch { BeginsWith, OverShorter };

// The selection both lists share: live rows of the void mark, within the dates, of the shift.
db::Sql selection(const InvoiceListCriteria& c, const db::Sql& dateColumn, ShiftMatch match,
                  db::SqlParams& p) {
    // The values must stand in the order of the question marks: void mark, last day, then first
    // day and shift where given. Live rows from the 1st to the 5th give 0, the 5th, the 1st. A new
    // condition has to add its text and its value at the same point. The assignment also replaces
    // whatever p held before.
    p = {static_cast<int64_t>(c.voided ? 1 : 0), db::Database::toSql(db::Value(c.to), db::FieldType::D)};
    db::Sql where = db::Sql(R"( WHERE "_del" = 0 AND "outmark" = ? AND )") + dateColumn + " <= ?";
    if (c.from) {
        where += db::Sql(" AND ") + dateColumn + " >= ?";
        p.push_back(db::Database::toSql(db::Value(*c.from), db::FieldType::D));
    }
    const std::string shift(cp950::trim(c.schno));
    if (!shift.empty()) {
        const db::TextCondition t = match == ShiftMatch::BeginsWith
                                        ? db::beginsWith(db::Sql(R"("schno")"), shift)
                                        : db::overShorter(db::Sql(R"("schno")"), shift);
        where += db::Sql(" AND ") + t.sql;
        p.insert(p.end(), t.params.begin(), t.params.end());
    }
    return where;
}

// The rows were changed by SQL and not through the cursor, so it has to be requeried before its
// count and position fit the table.
long long requeried(db::DataSession& s, const std::string& alias) {
    db::Cursor& w = s.at(alias);
    w.requery();
    w.goTop();
    return w.recCount();
}

}  // namespace

// Empties the table first, so a repeated load replaces the rows and does not add to them. Each
// insert sorts only its own kind by date, so the top-ups are added after the sales and not mixed
// in among them.
long long loadInvoiceList(db::DataSession& s, const std::string& alias, const InvoiceListCriteria& c) {
    const db::Sql work = s.ident(alias);
    s.execute(db::Sql("DELETE FROM ") + work);
    auto append = [&](const db::Sql& select, const db::Sql& dateColumn) {
        db::SqlParams p;
        const db::Sql where = selection(c, dateColumn, ShiftMatch::BeginsWith, p);
        s.execute(db::Sql("INSERT INTO ") + work +
                      R"( ("tradedate", "schno", "tradeno", "recpno", "taxamount") )" + select +
                      where + " ORDER BY " + dateColumn + R"(, "_recno")",
                  p);
    };
    append(db::Sql(R"(SELECT "tradedate", "schno", "tradeno", "recpno", "taxamount" FROM "OUTP")"),
           db::Sql(R"("tradedate")"));
    // The columns are matched by position: the top-up's cashino lands in tradeno and its cashpay
    // in taxamount.
    if (c.prepay)
        append(
            db::Sql(R"(SELECT "datadate", "schno", "cashino", "recpno", "cashpay" FROM "PREOUT")"),
            db::Sql(R"("datadate")"));
    return requeried(s, alias);
}

std::string createExportList(db::DataSession& s, const core::Tell& tell) {
    const std::string path = core::tempfile('F');
    const std::string alias = core::globals()._xalias;
    if (!core::createdbf(
            s, path,
            {"tradedate D", "schno C(10)", "tradeno C(10)", "recpno C(10)", "taxamount N(14,4)",
             "ttype C(10)", "transmk N(1,0)", "btransmk N(1,0)", "selmk N(1,0)", "prtmark N(1,0)"},
            tell))
        return {};
    return alias;
}

long long loadExportList(db::DataSession& s, const std::string& alias, const InvoiceListCriteria& c) {
    const db::Sql work = s.ident(alias);
    s.execute(db::Sql("DELETE FROM ") + work);
    auto append = [&](const db::Sql& select, const db::Sql& dateColumn, const std::string& type) {
        db::SqlParams p;
        const db::Sql where = selection(c, dateColumn, ShiftMatch::OverShorter, p);
        // The type fills the question mark right after SELECT, ahead of those in the WHERE part,
        // so it goes to the front of the values.
        p.insert(p.begin(), type);
        s.execute(
            db::Sql("INSERT INTO ") + work +
                R"( ("ttype", "tradedate", "schno", "tradeno", "recpno", "taxamount", "transmk", "btransmk",
                           "selmk", "prtmark")
                   SELECT ?, )" +
                select + where + R"( AND TRIM("recpno") <> '' ORDER BY )" + dateColumn + R"(, "_recno")",
            p);
    };
    // The two zeros fill selmk and prtmark, so loading again clears the ticks. Unlike the plain
    // list, this one leaves out rows with a blank invoice number.
    append(db::Sql(R"("tradedate", "schno", "tradeno", "recpno", "taxamount", "transmk", "btransmk", 0, 0
                      FROM "OUTP")"),
           db::Sql(R"("tradedate")"), "銷貨");
    if (c.prepay)
        append(db::Sql(R"("datadate", "schno", "cashino", "recpno", "taxamount", "transmk", "btransmk", 0, 0
                          FROM "PREOUT")"),
               db::Sql(R"("datadate")"), "預收");
    return requeried(s, alias);
}

// Handles the rows one by one without opening a transaction, so a row that fails leaves the files
// and marks of the earlier ones in place.
ExportResult transferInvoices(db::DataSession& s, const std::string& alias, bool voided, const Decimals& d,
                              const XmlFolders& folders, const std::string& workDir,
                              const std::function<void(const std::string&)>& progress) {
    struct Row {
        std::string number, recpno;
        InvoiceDocument kind;
    };
    // The rows are gathered before any is handled, so the query has ended when the loop starts to
    // read and update the same database.
    std::vector<Row> ticked;
    s.db().query(db::Sql(R"(SELECT "tradeno", "recpno", "ttype" FROM )") + s.ident(alias) +
                     R"( WHERE "selmk" = 1 ORDER BY "_recno")",
                 {}, [&](const db::RowReader& r) {
                     // The number is the key by which the document is found, so only its trailing
                     // blanks are cut. The invoice number serves just the progress text.
                     ticked.push_back({std::string(cp950::rtrim(r.text(0))),
                                       std::string(cp950::trim(r.text(1))), documentOfType(r.text(2))});
                     return true;
                 });
    ExportResult out;
    out.ticked = static_cast<int>(ticked.size());
    db::Database& db = s.db();
    const std::string type = voided ? "C0501" : "C0401";
    for (const Row& r : ticked) {
        if (progress) progress((voided ? "作廢發票(" : "交易發票(") + r.recpno + ")轉檔" + type + "中....");
        const XmlWrite w = writeInvoiceXml(db, r.kind, r.number, type, d, folders, workDir);
        if (w.result != XmlWrite::Result::Written) {
            // Counts any result but Written; the three cases below also keep a reason for the
            // message.
            ++out.skipped;
            if (w.result == XmlWrite::Result::NoSellerId) out.noSellerId = true;
            if (w.result == XmlWrite::Result::NoDocument) ++out.missing;
            if (w.result == XmlWrite::Result::CannotWrite) {
                const std::string folder = std::filesystem::path(w.path).parent_path().string();
                // A folder is listed once, however many of its files failed.
                if (std::find(out.folders.begin(), out.folders.end(), folder) == out.folders.end())
                    out.folders.push_back(folder);
            }
            continue;
        }
        // The mark of the document's own table: a top-up's receipt number is not a sale's.
        markTransferred(db, r.kind, r.number, voided);
        // Reached only after the file was written and the mark requested. A row counts as either
        // written or skipped, so the two add up to ticked: 5 ticked with 2 refused gives 3 and 2.
        ++out.written;
    }
    return out;
}

// Warns only when rows were ticked and none was written. With 3 of 5 written it is still plain
// information, but the reasons for the other 2 are added to the counts.
core::Outcome exportMessage(const ExportResult& r) {
    if (r.ticked == 0) return core::Outcome::info("未選擇任何發票,沒有轉檔");
    std::string why;
    for (const std::string& f : r.folders) why += "\n無法寫入資料夾:" + f;
    if (r.noSellerId) why += "\n公司資料(第一筆)未設定統一編號";
    if (r.missing > 0) why += "\n查無單據:" + std::to_string(r.missing) + "筆";
    const std::string counts =
        "寫入" + std::to_string(r.written) + "筆,未寫入" + std::to_string(r.skipped) + "筆";
    if (r.written == 0) return core::Outcome::warning("轉檔失敗!沒有寫入任何檔案(" + counts + ")" + why);
    return core::Outcome::info("轉檔完成!" + counts + why);
}

}  // namespace hd::invoices
