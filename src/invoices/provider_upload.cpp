/*
 * Keeps a work list of e-invoices in the session and sends the ticked ones to the provider, one
 * XML message each. createUploadList makes the table, loadUploadList fills it from OUTP and
 * PREOUT, and uploadInvoices takes the ticked rows, reads each document afresh, builds its
 * message, passes it to the caller's UploadCall and sorts the reply. The void list takes only rows
 * whose transmk is 1, so an issue has to be marked before its void can be listed.
 */
#include "invoices/provider_upload.h"

#include <QXmlStreamWriter>

#include "core/globals.h"
#include "core/tables.h"
#include "core/task.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"

namespace hd::invoices {

namespace {

QString iso(const Date& d) {
    return d.isEmpty() ? QString() : QString::fromStdString(d.toIso());
}

QString fixed(const Decimal& v, int decimals) {
    return QString::fromStdString(v.round(decimals).toString(decimals));
}

// Zeros replace a blank text only; a short one is not padded. With zeros = 4, blanks give "0000"
// and "12" stays "12".
QString orZeros(std::string_view s, int zeros) {
    const QString t = qTrimmed(s);
    return t.isEmpty() ? QString(zeros, '0') : t;
}

// One line, every element written even when empty, the declaration as the provider reads it.
struct Message {
    // Declared before the writer, so that the string exists when the writer is given its address
    // and outlives it.
    QString text;
    QXmlStreamWriter w{&text};
    Message() { w.writeStartElement("Invoice"); }
    void el(const QString& name, const QString& value = {}) { writeElement(w, name, value); }
    // Closes only the Invoice element, so nested elements must be closed by then. It ends the
    // document and is meant to be called once, last.
    std::string finish() {
        w.writeEndElement();
        return "<?xml version='1.0' encoding='utf-8'?>" + text.toStdString();
    }
};

// The provider's texts go into a summary of one line per invoice.
std::string oneLine(std::string s) {
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    return std::string(cp950::trim(s));
}

// Any code other than TN and TZ, a blank one included, counts as "1".
QString taxKind(const std::string& dtype) {
    const std::string t(cp950::trim(dtype));
    return t == "TN" ? "3" : t == "TZ" ? "2" : "1";
}

}  // namespace

std::string providerIssueXml(const XmlSale& x, const ProviderIdentity& id, const Decimals& d,
                             const QDateTime& now) {
    const SaleHeader& h = x.h;
    const bool printed = x.prtmark != 0;
    // Printing takes precedence: once prtmark is set, the carrier fields A25 to A27 go out empty
    // and A24 is "0", whatever the sale holds.
    const bool carrier = !printed && !cp950::trim(h.carryid).empty();
    Message m;
    m.el("A1", "C0401");
    m.el("A2", qTrimmed(h.recpno));
    m.el("A3", iso(h.tradedate));
    m.el("A4", qTrimmed(h.tradetime) + ":00");
    m.el("A5", orZeros(h.idno, 10));
    m.el("A6", orZeros(x.ctmname, 4));
    m.el("A22", "07");
    m.el("A24", printed ? QString("0") : QString::number(x.donamark));
    m.el("A25", carrier ? "3J0002" : "");
    m.el("A26", printed ? QString() : qTrimmed(h.carryid));
    m.el("A27", printed ? QString() : qTrimmed(h.carryid));
    m.el("A28", printed ? "Y" : "N");
    m.el("A29", x.donamark != 0 ? qTrimmed(h.loveid) : QString());
    m.el("A30", qTrimmed(h.chkcode));
    int n = 0;
    for (const SaleLine& l : x.lines) {
        const QString position = QString::number(1000 + ++n).right(3);
        m.w.writeStartElement("B");
        m.el("B1", position);
        m.el("B2", qTrimmed(l.goodname));
        m.el("B3", fixed(l.tradeqty, d.qty));
        m.el("B5", fixed(l.tax2price, d.price));
        // The product is taken from the unrounded quantity and price, so it can differ from B3
        // times B5 as sent. With no decimals, 2 at 10.4 sends a price of "10" but an amount of
        // "21".
        m.el("B6", fixed((l.tradeqty * l.tax2price).round(d.amount), d.amount));
        m.el("B7", position);
        m.el("B13", taxKind(l.dtype));
        m.w.writeEndElement();
    }
    // These three totals are sent as whole numbers whatever d.amount says; C6 and C7 follow
    // d.amount.
    m.el("C1", fixed(h.saleamo, 0));
    m.el("C2", fixed(h.freeamo, 0));
    m.el("C3", fixed(h.zeroamo, 0));
    QString kind = "1";
    // The invoice takes the kind "2" or "3" only when all its lines share it: TN and TN give "3",
    // TN and TZ give "1". The guard matters because every() is true for an empty list and would
    // turn an invoice without lines into "2".
    if (!x.lines.empty()) {
        auto every = [&](const char* t) {
            for (const SaleLine& l : x.lines)
                if (taxKind(l.dtype) != t) return false;
            return true;
        };
        kind = every("2") ? "2" : every("3") ? "3" : "1";
    }
    m.el("C4", kind);
    // The rate is held as a percentage: 5 times 0.01 gives "0.05", which is also what a zero rate
    // sends.
    m.el("C5", h.taxrate.isZero() ? QString("0.05") : fixed(h.taxrate * Decimal::fromDouble(0.01, 2), 2));
    m.el("C6", fixed(h.tax3, d.amount));
    m.el("C7", fixed(h.tamount, d.amount));
    m.el("D1", QString::fromStdString(id.sellerId));
    m.el("D2", QString::fromStdString(id.posSn));
    m.el("D3", QString::fromStdString(id.posId));
    m.el("D4", now.toString("yyyy-MM-dd HH:mm:ss"));
    return m.finish();
}

// Carries no lines or amounts. The invoice is named by its number and its own date, while the
// cancel date and time come from the void's fields, brecpdate and btime.
std::string providerVoidXml(const XmlSale& x, const ProviderIdentity& id, const QDateTime& now) {
    Message m;
    m.el("INVOICE_CODE", "C0501");
    m.el("POSSN", QString::fromStdString(id.posSn));
    m.el("POSID", QString::fromStdString(id.posId));
    m.el("INVOICE_NUMBER", qTrimmed(x.h.recpno));
    m.el("INVOICE_DATE", iso(x.h.tradedate));
    m.el("BUYERID", orZeros(x.h.idno, 10));
    m.el("SELLERID", QString::fromStdString(id.sellerId));
    m.el("CANCEL_DATE", iso(x.brecpdate));
    m.el("CANCEL_TIME", qTrimmed(x.btime) + ":00");
    m.el("CANCEL_REASON", qTrimmed(x.badrem));
    m.el("SYSTIME", now.toString("yyyy-MM-dd HH:mm:ss"));
    return m.finish();
}

UploadReply sortUploadReply(const std::optional<std::string>& reply, bool voided) {
    // The outcome starts as Failed, so each path that does not set another one reports a failure.
    UploadReply r;
    if (!reply) {
        r.message = "未收到回覆";
        return r;
    }
    // A missing element reads as "", so a text that is no XML falls through to Failed with an
    // empty code and message.
    auto element = [&](const char* name) { return oneLine(replyElement(*reply, name).value_or("")); };
    const std::string answer = element("REPLY");
    if (answer == "1") {
        r.outcome = UploadOutcome::Accepted;
        return r;
    }
    r.code = element("ERROR_CODE");
    r.message = element("MESSAGE");
    // The code has to fit the kind of message: E07 on an issue, or E02 on a void, remains a
    // failure.
    if (answer == "-1" && r.code == (voided ? "E07" : "E02")) r.outcome = UploadOutcome::AlreadyUploaded;
    return r;
}

std::string createUploadList(db::DataSession& s, const core::Tell& tell) {
    const std::string path = core::tempfile('F');
    // Copied out of the shared global at once, so a later change of _xalias cannot alter what is
    // returned.
    const std::string alias = core::globals()._xalias;
    // loadUploadList names these same columns in its insert, so the two lists have to change
    // together.
    if (!core::createdbf(s, path,
                         {"selmk N(1,0)", "tradedate D", "schno C(10)", "tradeno C(10)", "recpno C(10)",
                          "tamount N(14,4)", "tax N(14,4)", "amount N(14,4)", "idno C(10)", "transmk N(1,0)",
                          "btransmk N(1,0)", "prtmark N(1,0)", "ttype C(10)"},
                         tell))
        return {};
    return alias;
}

long long loadUploadList(db::DataSession& s, const std::string& alias, const Date& from, const Date& to,
                         bool voided, bool prepay) {
    const db::SqlParams p{db::Database::toSql(db::Value(from), db::FieldType::D),
                          db::Database::toSql(db::Value(to), db::FieldType::D)};
    // Each condition starts at FROM so that the count and the insert share it and cannot drift
    // apart. Both tables' conditions take the two dates in the same order, which lets p serve all
    // the statements.
    const db::Sql sales = voided ? db::Sql(
                                       R"( FROM "OUTP"
                                          WHERE "_del" = 0 AND "tradedate" >= ? AND "tradedate" <= ?
                                              AND TRIM("recpno") <> '' AND "outmark" = 1 AND "transmk" = 1)")
                                 : db::Sql(
                                       R"( FROM "OUTP"
                                          WHERE "_del" = 0 AND "tradedate" >= ? AND "tradedate" <= ?
                                              AND TRIM("recpno") <> '' AND "outmark" = 0)");
    // The top-ups' e-invoices, by the same rules on their own table.
    const db::Sql topUps = voided ? db::Sql(
                                        R"( FROM "PREOUT"
                                           WHERE "_del" = 0 AND "datadate" >= ? AND "datadate" <= ?
                                               AND TRIM("recpno") <> '' AND "outmark" = 1 AND "transmk" = 1)")
                                  : db::Sql(
                                        R"( FROM "PREOUT"
                                           WHERE "_del" = 0 AND "datadate" >= ? AND "datadate" <= ?
                                               AND TRIM("recpno") <> '' AND "outmark" = 0)");
    long long found = 0;
    auto count = [&](const db::Sql& where) {
        s.db().query(db::Sql("SELECT COUNT(*)") + where, p, [&](const db::RowReader& r) {
            found += r.int64(0);
            return false;
        });
    };
    // Counting comes before the delete, so a search that finds nothing keeps the old rows and
    // their ticks.
    count(sales);
    if (prepay) count(topUps);
    if (found == 0) return 0;
    const db::Sql work = s.ident(alias);
    s.execute(db::Sql("DELETE FROM ") + work);
    const db::Sql into = db::Sql("INSERT INTO ") + work +
                         R"( ("selmk", "tradedate", "schno", "tradeno", "recpno", "tamount", "tax",
                                    "amount", "idno", "transmk", "btransmk", "prtmark", "ttype") )";
    // Columns are matched by position with the insert list; the leading 0 is selmk, unticked. The
    // closing literal is the ttype from which uploadInvoices later tells the kind of document.
    s.execute(into +
                  R"(SELECT 0, "tradedate", "schno", "tradeno", "recpno", "tamount", "tax", "amount",
                         "idno", "transmk", "btransmk", "prtmark", '銷貨')" +
                  sales + R"( ORDER BY "tradedate", "_recno")",
              p);
    // Top-ups go in after the sales, and the upload reads by "_recno", so they are sent last. The
    // net amount is worked out here: 105 paid with 5 tax gives 100.
    if (prepay)
        s.execute(
            into +
                R"(SELECT 0, "datadate", "schno", "cashino", "recpno", "taxamount", "tax3",
                       "taxamount" - "tax3", "ctmidno", "transmk", "btransmk", "prtmark", '預收')" +
                topUps + R"( ORDER BY "datadate", "_recno")",
            p);
    db::Cursor& w = s.at(alias);
    // The rows were written by SQL and not through the cursor, so it has to requery before its
    // count is used.
    w.requery();
    w.goTop();
    return w.recCount();
}

UploadSummary uploadInvoices(db::DataSession& s, const std::string& alias, bool voided, const Decimals& d,
                             const ProviderIdentity& id, const UploadCall& call,
                             const std::function<void(const std::string&)>& progress,
                             const std::function<QDateTime()>& clock) {
    struct Row {
        std::string number, listed;  // the document and its invoice number as listed
        InvoiceDocument kind;
    };
    // The ticked rows are copied out first, so the list query is finished before the slow calls
    // and the database writes begin.
    std::vector<Row> ticked;
    s.db().query(db::Sql(R"(SELECT "tradeno", "recpno", "ttype" FROM )") + s.ident(alias) +
                     R"( WHERE "selmk" = 1 ORDER BY "_recno")",
                 {}, [&](const db::RowReader& r) {
                     // The document number loses only its trailing blanks because it is the key
                     // for reading the document again; leading ones may belong to it.
                     ticked.push_back({std::string(cp950::rtrim(r.text(0))),
                                       std::string(cp950::trim(r.text(1))), documentOfType(r.text(2))});
                     return true;
                 });
    UploadSummary out;
    db::Database& db = s.db();
    // One window for the run; each call waits in it. A cancel ends the run there: what was
    // answered stays marked, the rest waits for the next upload.
    core::Task task(voided ? "作廢發票上傳" : "交易發票上傳");
    long long at = 0;
    for (const auto& [tradeno, listed, kind] : ticked) {
        // Shows the rows done before this one, starting at 0. Rows skipped below advance it too,
        // though they do not count as processed.
        task.progress(at++, static_cast<long long>(ticked.size()));
        task.say((voided ? "作廢發票(" : "交易發票(") + listed + ")上傳中....");
        if (progress) progress((voided ? "作廢發票(" : "交易發票(") + listed + ")上傳中....");
        // A sale or a top-up: read as one invoice, sent through the same messages.
        const std::optional<XmlSale> sale = readXmlDocument(db, kind, tradeno);
        // From here on the number just read is used for marking and for the summary; the listed
        // one serves only the progress texts.
        const std::string recpno = sale ? std::string(cp950::trim(sale->h.recpno)) : std::string();
        // Voided, deleted or un-invoiced since the load: not this kind's any more.
        if (!sale || recpno.empty() || (sale->outmark == 1) != voided) continue;
        const QDateTime now = clock ? clock() : QDateTime::currentDateTime();
        const std::string xml =
            voided ? providerVoidXml(*sale, id, now) : providerIssueXml(*sale, id, d, now);
        std::optional<std::string> answer;
        try {
            // An empty call function gives no answer, so the row is counted as failed.
            answer = call ? call(xml) : std::nullopt;
        } catch (const core::TaskCancelled&) {
            // Leaving here skips the counting below, so the cancelled row appears in neither the
            // counts nor the text.
            out.cancelled = true;
            break;
        }
        const UploadReply reply = sortUploadReply(answer, voided);
        ++out.processed;
        std::string note = reply.code + reply.message;
        if (reply.outcome == UploadOutcome::Accepted) {
            // Marked only now that the provider has answered, in a transaction of its own, and only
            // while the sale still holds the invoice that was sent.
            bool marked = false;
            if (db::WriteTransaction tx(db); tx.begin()) {
                marked = markTransferred(db, kind, tradeno, voided, recpno) > 0;
                tx.commit();
            }
            // When the transaction cannot begin or no row matches, the note says so, yet the
            // invoice still counts as accepted because the provider has taken it.
            if (!marked) note = "已上傳,未能寫入上傳記號";
            ++out.accepted;
        } else if (reply.outcome == UploadOutcome::AlreadyUploaded) {
            ++out.already;
        } else {
            ++out.failed;
        }
        // An issue line is number;document;note and a void line number;note. An accepted one has
        // an empty note and ends at its last semicolon.
        out.text += recpno + ";" + (voided ? std::string() : tradeno + ";") + note + "\r";
    }
    // Right-aligned to ten places, so 3 becomes nine blanks and "3" and the totals line up.
    auto count = [](int n) { return QString("%1").arg(n, 10).toStdString(); };
    if (out.cancelled) out.text += std::string("已取消上傳:其餘勾選的發票未上傳") + "\r";
    out.text += "上傳成功:" + count(out.accepted) + "\r" + "已上傳過:" + count(out.already) + "\r" +
                "上傳失敗:" + count(out.failed) + "\r" + "共處理" + count(out.processed);
    return out;
}

}  // namespace hd::invoices
