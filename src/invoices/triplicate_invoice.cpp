/*
 * Prints a sale's three-part invoice, either through a site program that drives a serial port or
 * through a report layout. printTriplicate reads the sale, copies its lines to a temporary table
 * padded to full forms, and gathers the header values by name. Both ways of printing then use that
 * table and those values. The table is erased after printing, whether or not it succeeded.
 */
#include "invoices/triplicate_invoice.h"

#include "core/globals.h"
#include "core/handover.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "core/numbers.h"
#include "core/site_program.h"
#include "core/tables.h"
#include "invoices/invoice_print.h"
#include "platform/report/row_source.h"
#include "platform/script/table_rows.h"
#include "platform/text/cp950.h"
#include "settings/setting_place.h"

namespace hd::invoices {

namespace {

QVariant text(const std::string& s) {
    return layoutText(s);
}
QVariant money(const Decimal& d) {
    return layoutMoney(d);
}

// Looks up one name by key, which is bound as a parameter. A blank key returns "" without asking
// the database, and so does a key with no row; the callback returns false to stop after the first
// row.
std::string nameOf(db::Database& db, db::SqlLiteral sql, const std::string& key) {
    std::string out;
    if (cp950::trim(key).empty()) return out;
    db.query(db::Sql(sql), {std::string(cp950::rtrim(key))}, [&](const db::RowReader& r) {
        out = r.text(0);
        return false;
    });
    return out;
}

}  // namespace

int triplicateRowsPerPage() {
    const int n = settings::number(settings::named::triplicateRows);
    // A setting of zero or less falls back to 8, so callers can divide by the result.
    return n > 0 ? n : 8;
}

std::string triplicateLines(db::DataSession& s, db::Cursor& opitem_v, int rowsPerPage) {
    const std::string alias = copyLines(s, opitem_v);
    db::Cursor& t = s.at(alias);
    long long n = 0;
    t.scan([&](db::Cursor& r) {
        r.replace("goodname2", db::Value(goodsName(s.db(), r.str("goodno"))));
        ++n;
        return true;
    });
    // Fills the last form with blank rows, the first of them saying that nothing follows. 10 lines
    // at 8 to a form get 6 rows, making 16; exactly 8 lines get none, and so no such mark. The
    // test for a positive row count comes first because it guards the remainder against division
    // by zero.
    for (long long i = 0; rowsPerPage > 0 && n % rowsPerPage != 0; ++i, ++n) {
        t.appendBlank();
        if (i == 0) t.replace("goodname2", db::Value("--- 以下空白 ---"));
    }
    // The scan and the appended rows have moved the cursor; the copy is handed back standing on
    // its first row.
    t.goTop();
    return alias;
}

// Splits the tax out of the amount only when taxmark is 2 and the setting asks for it; otherwise
// the sale's own figures are used as stored.
PrintedTax printedTax(const SaleHeader& sale, bool taxOutOfAmount, int amountDecimals) {
    if (sale.taxmark == 2 && taxOutOfAmount) {
        // The rate is the sale's own: a fixed 5 % would print a wrong tax on any other rate.
        const Decimal net = (sale.amount / (Decimal(1) + sale.taxrate / 100)).round(amountDecimals);
        // The tax is what rounding leaves, not a second rounded product, so both parts add up to
        // the amount again. An amount of 100 at 5 % with 0 decimals gives 95.238…, so 95 net and 5
        // tax.
        return {sale.amount - net, net};
    }
    return {sale.tax, sale.amount};
}

report::Values triplicateValues(db::Database& db, const SaleHeader& h, const Decimals& d) {
    // Worked out once, so that the amount, the tax, the total and the total in words below rest on
    // the same split.
    const PrintedTax pt = printedTax(h, settings::on(settings::named::triplicateTaxShown), d.amount);
    const Seller first = firstSeller(db);
    const std::string salesname = nameOf(db,
                                         R"(SELECT "salesname"
                                            FROM "SALES"
                                            WHERE "_del" = 0 AND "salesno" = ?
                                            ORDER BY "_recno" LIMIT 1)",
                                         h.salesno);
    report::Values v;
    v["lcTradedate"] = text(h.tradedate.isEmpty() ? std::string() : h.tradedate.dtos());
    v["dTradedate"] = layoutDate(h.tradedate);
    v["lcTradetime"] = text(h.tradetime);
    v["cCtmno"] = text(h.ctmno);
    v["cCtmname"] = text(nameOf(
        db, R"(SELECT "ctmname" FROM "CTM" WHERE "_del" = 0 AND "ctmno" = ? ORDER BY "_recno" LIMIT 1)",
        h.ctmno));
    v["cIdno"] = text(h.idno);
    v["cSalesno"] = text(h.salesno);
    // An unknown salesperson is given as ten blanks, not as an empty text.
    v["cSalesname"] = text(salesname.empty() ? std::string(10, ' ') : salesname);
    v["cTradeno"] = text(h.tradeno);
    v["cRecpno"] = text(h.recpno);
    v["cAddresss"] = text(h.addresss);
    v["cSendtype"] = text(h.sendtype);
    v["cRemark"] = text(h.remark);
    v["nAmount"] = money(pt.untaxed);
    v["nTax"] = money(pt.tax);
    v["nTamount"] = money(pt.untaxed + pt.tax);
    v["nTaxrate"] = money(h.taxrate);
    v["nTaxmark"] = money(Decimal(h.taxmark));
    v["cCapprice"] = text(core::capprice(pt.untaxed + pt.tax));
    addPaymentValues(v, h);
    v["lcTitleno"] = text(first.titleno);
    v["lcTitlename"] = text(first.titlename);
    v["lcTaddresss"] = text(first.addresss);
    v["lcTtel1"] = text(first.tel1);
    v["lcTidno"] = text(first.idno);
    return v;
}

core::Reply runTriplicateProgram(db::DataSession& s, const std::string& alias, report::Values values,
                                 device::SerialPort& port, int portNumber, const core::Tell& tell) {
    const QString name = "udf_recppr3";
    // Comes before the run, which would otherwise find no program in a folder that has not been
    // given the default ones yet.
    core::installDefaultPrograms(core::programFolder());
    script::TableRows rows(s.at(alias));
    s.at(alias).goTop();
    port.setCommPort(portNumber);
    script::ScriptContext ctx;
    ctx.rows = &rows;
    ctx.variables = values;
    ctx.port = &port;
    const core::SiteProgramRun run = core::runSiteProgram(name, ctx, tell);
    // Both are needed: a program that was never found has printed nothing, whatever its result
    // says.
    if (run.result.ok && run.found) return core::Reply::yes();
    // The program prints when the printer hangs on a serial port; the layout when it does not.
    const std::string place = "\n三聯發票機連接方式為 COM 時由此程式列印,以報表格式列印請至 " +
                              settings::settingPlace(settings::named::triplicateInvoiceViaCom) + " 選「LPT」";
    // A missing program and one that failed get different messages, but both end with where to
    // switch to printing by layout.
    if (!run.found)
        return core::Reply::no(
            core::Outcome::warning(("程序檔:" + run.path + " 未建立!").toStdString() + place));
    return core::Reply::no(core::Outcome::warning(
        ("三聯發票列印程式" + run.path + "執行錯誤,發票未印出:" + run.result.describe()).toStdString() +
        place));
}

Document triplicateDocument() {
    Document d;
    d.caption = "三聯發票";
    d.layout = "rprecps";
    d.countPages = true;  // the layout is told its pages
    return d;
}

core::Reply printTriplicate(db::DataSession& s, db::Cursor& outp_v, db::Cursor& opitem_v,
                            device::SerialPort& zdmscom, int pcomport, const core::Tell& tell) {
    const SaleHeader h = readSale(outp_v);
    const int perPage = triplicateRowsPerPage();
    // The lines are copied with the same row count that the page count below divides by, so the
    // padded rows make whole forms.
    const std::string alias = triplicateLines(s, opitem_v, perPage);
    report::Values values = triplicateValues(s.db(), h, decimalsInForce());
    core::Reply printed;
    if (settings::triplicateInvoiceViaCom() == 1) {
        // The program is told the forms its lines fill.
        values["nTotpage"] = static_cast<int>((s.at(alias).recCount() + perPage - 1) / perPage);
        printed = runTriplicateProgram(s, alias, values, zdmscom, pcomport, tell);
    } else {
        // The page count is asked of the layout itself; no page range is asked for an invoice. The
        // printer is the station's default one.
        const DocumentPrint r = printDocument(s, alias, triplicateDocument(), values, tell);
        printed = r.failed() ? core::Reply::no(r.said) : core::Reply::yes();
    }
    // Both branches put a failure into the reply and do not return early, so the temporary table
    // is erased after a refused print too.
    core::erasetemp(s, alias);
    return printed;
}

}  // namespace hd::invoices
