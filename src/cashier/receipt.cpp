/*
 * Prints a sale's receipts and goods labels, for a fresh sale or as a reprint. Both entry points
 * turn the sale header into named layout values and pass them with the lines to printReceipts().
 * There the lines are merged into a work table, copied per printer, and sent to a serial port
 * script or to a printed layout; labels are built from the unmerged lines. A reprint tries the
 * e-invoice proof first. The work tables live in the caller's session, so they are erased after
 * use and the caller's selected alias is put back.
 */
#include "cashier/receipt.h"

#include <QDate>
#include <algorithm>
#include <map>

#include "cashier/keypad_rules.h"
#include "cashier/reads.h"
#include "core/globals.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "core/tables.h"
#include "documents/sale_document.h"
#include "invoices/einvoice_proof.h"
#include "invoices/invoice_print.h"
#include "invoices/sale_data.h"
#include "platform/script/script_host.h"
#include "platform/script/table_rows.h"
#include "platform/text/cp950.h"
#include "platform/text/trimmed.h"
#include "ui/reports/report_dispatch.h"

namespace hd::cashier {

namespace {

// Holds the one replaceable runner for serial receipts. While it is empty, printReceipts() uses
// runReceiptScript().
SerialReceiptRunner& runner() {
    static SerialReceiptRunner r;
    return r;
}

// The pointer goes into the given vector and is valid until that vector changes; null means no
// such field.
const db::FieldDef* fieldOf(const std::vector<db::FieldDef>& fields, std::string_view name) {
    for (const db::FieldDef& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

// The fields of `base` and the ones added that it lacks.
std::vector<db::FieldDef> withFields(std::vector<db::FieldDef> base, const std::vector<db::FieldDef>& more) {
    // Added fields go after the base ones, so field i of the source stays field i of the new
    // table, and the builders can copy rows by position. A field present in both keeps the base
    // definition.
    for (const db::FieldDef& f : more)
        if (!fieldOf(base, f.name)) base.push_back(f);
    return base;
}

// What receipts and labels need from a goods row. A labelmk of 1 keeps the goods off the labels of
// a fresh sale.
struct Goods {
    std::string goodname, kindno;
    long long labelmk = 0;
};

// Looks goods up once per number and table build. A number without a goods row is remembered too,
// with blank texts, so it is not queried again.
Goods goodsOf(db::Database& db, std::map<std::string, Goods>& known, const std::string& goodno) {
    auto it = known.find(goodno);
    if (it != known.end()) return it->second;
    Goods g;
    if (auto r = readFirst(db, "GOODS", db::Sql(R"("goodno" = ?)"), {keyText(goodno, 20)}, R"("goodno")")) {
        g.goodname = cp950::cut(std::string(cp950::rtrim(r->text("goodname"))), 60);
        g.kindno = r->text("kindno");
        g.labelmk = r->integer("labelmk");
    }
    return known.emplace(goodno, g).first->second;
}

using Row = std::vector<db::Value>;

// Takes the rows into memory first, so the builders can open and fill other work tables without a
// scan of the lines still running. Values stand in field order.
std::vector<Row> rowsOf(db::Cursor& c) {
    std::vector<Row> rows;
    c.scan([&](db::Cursor& l) {
        Row r;
        for (int i = 0; i < l.fieldCount(); ++i) r.push_back(l.value(i));
        rows.push_back(std::move(r));
        return true;
    });
    c.goTop();
    return rows;
}

int indexOf(const db::Cursor& c, std::string_view field) {
    const auto& f = c.def().fields;
    for (size_t i = 0; i < f.size(); ++i)
        if (f[i].name == field) return static_cast<int>(i);
    return -1;
}

// A copy of the work table `from` holding the rows `keep` answers true for.
std::string copyWhere(db::DataSession& s, const std::string& from,
                      const std::function<bool(db::Cursor&)>& keep) {
    db::Cursor& src = s.at(from);
    // The caller owns the copy and has to erase it by the returned name.
    const std::string name = core::tempfile('C');
    s.db().createWorkTable(name, src.def().fields);
    db::Cursor& t = s.use(name);
    src.scan([&](db::Cursor& r) {
        // True here means go on with the scan; the row is merely left out.
        if (!keep(r)) return true;
        t.appendBlank();
        // Copying by position works because the new table was created from the source's own field
        // list.
        for (int i = 0; i < r.fieldCount(); ++i) t.replace(i, r.value(i));
        return true;
    });
    src.goTop();
    t.goTop();
    return name;
}

// Counts by walking the rows, then leaves the cursor on the first one, ready for printing.
long long rowCount(db::DataSession& s, const std::string& alias) {
    long long n = 0;
    s.at(alias).scan([&](db::Cursor&) {
        ++n;
        return true;
    });
    s.at(alias).goTop();
    return n;
}

// Printer 1 has no number in its layout name: it gives "rpoutfmtg", while printer 3 with small
// paper gives "rpoutfmtg3s".
QString layoutName(const ReceiptPrinter& p) {
    QString name = "rpoutfmtg";
    if (p.number > 1) name += QString::number(p.number);
    if (p.small) name += "s";
    return name;
}

core::Outcome warning(const QString& text) {
    return core::Outcome::warning(text.toStdString());
}

}  // namespace

ReceiptSettings ReceiptSettings::inForce() {
    ReceiptSettings s;
    const int only = core::globals()._xprtno;
    for (int i = 0; i < 4; ++i) {
        ReceiptPrinter& p = s.printers[static_cast<size_t>(i)];
        const auto& at = settings::named::receiptPrinters[static_cast<size_t>(i)];
        p.number = i + 1;
        p.inUse = settings::on(at.inUse);
        p.printer = settings::text(at.printer);
        p.port = settings::number(at.port);
        p.copies = settings::number(at.copies);
        p.small = settings::on(at.small);
        // The fill is a group of its own, not a blank one.
        p.group = settings::storedText(settings::named::receiptPrintGroups[static_cast<size_t>(i)]);
        // A station number from 1 to 4 leaves just that printer in use: with 2, printers 1, 3 and
        // 4 are switched off. Other values leave the settings as they are.
        if (only >= 1 && only <= 4 && only != p.number) {
            p.inUse = false;
            p.printer.clear();
        }
    }
    s.labelInUse = settings::on(settings::named::labelPrinterInUse);
    s.labelPrinter = settings::text(settings::named::labelPrinterName);
    return s;
}

// A blank group takes every kind, including goods without one. With a group of "A01,B02", kind B02
// prints, while C03 and a blank kind do not.
bool inPrintGroup(const std::string& group, const std::string& kindno) {
    const std::string g(cp950::trim(group));
    if (g.empty()) return true;
    const std::string k(cp950::trim(kindno));
    return !k.empty() && g.find(k) != std::string::npos;
}

// Merges lines that agree in goods number, remark and price, then writes them sorted and
// renumbered. The caller erases the returned table; totalMinutes may be null.
std::string buildReceiptTable(db::DataSession& s, db::Cursor& lines, bool withKind, Decimal* totalMinutes) {
    db::Database& db = s.db();
    std::vector<db::FieldDef> more = {{"rem3", db::C(100)}, {"goodname", db::C(60)}};
    if (withKind) more.push_back({"kindno", db::C(25)});
    const std::vector<db::FieldDef> fields = withFields(lines.def().fields, more);
    // These positions are used directly as indexes below, so the lines cursor must have all five
    // fields.
    const int goodno = indexOf(lines, "goodno"), rem = indexOf(lines, "rem"),
              price = indexOf(lines, "saleprice"), qty = indexOf(lines, "tradeqty"),
              minutes = indexOf(lines, "tunitqty");

    struct Merged {
        std::string key;
        Row row;
    };
    std::vector<Merged> merged;
    // Maps a key to an index, not a pointer, because `merged` may move its rows as it grows.
    std::map<std::string, size_t> at;
    Decimal total;
    for (Row& r : rowsOf(lines)) {
        // A line's minutes: its quantity times the unit minutes, in whole minutes.
        const Decimal m =
            (r[static_cast<size_t>(qty)].number() * r[static_cast<size_t>(minutes)].number()).round(0);
        // From here the field holds the line's total minutes instead of the unit minutes: quantity
        // 2 at 30 minutes becomes 60.
        r[static_cast<size_t>(minutes)] = db::Value(m);
        total += m;
        // Fixed widths of 20, 40 and 14 make the key sort by goods number, then remark, then
        // price. The price is written with four decimals and padded on the left, so 9 sorts before
        // 35.
        const std::string key = cp950::pad(r[static_cast<size_t>(goodno)].text(), 20) +
                                cp950::pad(r[static_cast<size_t>(rem)].text(), 40) +
                                cp950::padLeft(r[static_cast<size_t>(price)].number().toString(4), 14);
        auto it = at.find(key);
        if (it == at.end()) {
            at.emplace(key, merged.size());
            // The key is already built, so the row can be moved out of the temporary list.
            merged.push_back({key, std::move(r)});
            continue;
        }
        Row& first = merged[it->second].row;
        // Quantity and minutes are added up; the remaining fields stay as the first line had them.
        // Lines of 2 and 1 at 30 unit minutes give one row with quantity 3 and 90 minutes.
        first[static_cast<size_t>(qty)] =
            db::Value(first[static_cast<size_t>(qty)].number() + r[static_cast<size_t>(qty)].number());
        first[static_cast<size_t>(minutes)] = db::Value(first[static_cast<size_t>(minutes)].number() + m);
    }
    std::stable_sort(merged.begin(), merged.end(),
                     [](const Merged& a, const Merged& b) { return cp950::compare(a.key, b.key) < 0; });
    if (totalMinutes) *totalMinutes = total;

    const std::string name = core::tempfile('C');
    db.createWorkTable(name, fields);
    db::Cursor& t = s.use(name);
    std::map<std::string, Goods> known;
    int n = 0;
    for (const Merged& m : merged) {
        t.appendBlank();
        for (size_t i = 0; i < m.row.size(); ++i) t.replace(static_cast<int>(i), m.row[i]);
        // Written after the field copy, so it replaces the old line number: merged rows count 1,
        // 2, 3 without gaps.
        t.replace("line_no", db::Value(Decimal(++n)));
        // The merge key itself is stored here; its 74 places fit in the field's 100.
        t.replace("rem3", db::Value(cp950::cut(m.key, 100)));
        const Goods g = goodsOf(db, known, m.row[static_cast<size_t>(goodno)].text());
        t.replace("goodname", db::Value(g.goodname));
        // Filled for a fresh sale, where printReceipts() compares it with each printer's group.
        if (withKind) t.replace("kindno", db::Value(g.kindno));
    }
    t.goTop();
    return name;
}

// Writes one row per label to print, not per sale line. The caller erases the returned table.
std::string buildLabelTable(db::DataSession& s, db::Cursor& lines) {
    db::Database& db = s.db();
    const std::vector<db::FieldDef> fields =
        withFields(lines.def().fields, {{"goodname", db::C(60)}, {"labelmk", db::I()}});
    const int goodno = indexOf(lines, "goodno"), qty = indexOf(lines, "tradeqty");
    const int qtyDecimals = Decimals::inForce().qty;
    const std::string name = core::tempfile('C');
    db.createWorkTable(name, fields);
    db::Cursor& t = s.use(name);
    std::map<std::string, Goods> known;
    for (const Row& r : rowsOf(lines)) {
        const Decimal q = r[static_cast<size_t>(qty)].number();
        // Lines with a zero or negative quantity, such as returned goods, get no label.
        if (q <= Decimal()) continue;
        // Rounds a part quantity up: 2.4 rounds to 2, which is less, so it becomes 3, while 2.6
        // rounds to 3 and stays.
        Decimal whole = q.round(0);
        if (whole < q) whole += Decimal(1);
        const long long count = whole.toInt();
        const Goods g = goodsOf(db, known, r[static_cast<size_t>(goodno)].text());
        for (long long i = 1; i <= count; ++i) {
            t.appendBlank();
            for (size_t f = 0; f < r.size(); ++f) t.replace(static_cast<int>(f), r[f]);
            // Replaces the line's own lotno in the label table with a running count. With no
            // quantity decimals, three labels read 1/3, 2/3 and 3/3.
            t.replace("lotno", db::Value(std::to_string(i) + "/" + whole.toString(qtyDecimals)));
            t.replace("goodname", db::Value(g.goodname));
            t.replace("labelmk", db::Value(static_cast<int64_t>(g.labelmk)));
        }
    }
    t.goTop();
    return name;
}

// Setting an empty runner brings back the printing by the site's script.
void setSerialReceiptRunner(SerialReceiptRunner r) {
    runner() = std::move(r);
}

// Returns the number of printers in use that were attempted, which is 0 when there are no lines. A
// printer counts even if its port does not open or its name is missing.
int printReceipts(db::DataSession& s, db::Cursor& lines, report::Values values, ReceiptKind kind,
                  device::SerialPort& port, const core::Tell& tell) {
    auto say = [&](const core::Outcome& o) {
        if (o && tell) tell(o);
    };
    const ReceiptSettings set = ReceiptSettings::inForce();
    ui::reportFolder();  // the shipped layouts a site lacks
    // Opening the work tables changes the session's selection, so the caller's alias is noted
    // first and restored at the end.
    const std::string selected = s.selected();
    Decimal minutes;
    const std::string receipt = buildReceiptTable(s, lines, kind == ReceiptKind::Sale, &minutes);
    const long long rows = rowCount(s, receipt);
    values["nTottunitqty"] = invoices::layoutMoney(minutes);
    values["nMaxline_no"] = static_cast<qlonglong>(rows);
    if (kind == ReceiptKind::Reprint) values["nFcount"] = static_cast<qlonglong>(rows);
    // Labels start from the original lines, since each line keeps its own count. A blank alias
    // means that no labels are wanted.
    const std::string labels = set.labelInUse ? buildLabelTable(s, lines) : std::string();
    // The company data and business date the layouts read besides the sale's values.
    values = ui::reportValues(values, 0);
    // A reprint has no tax-kind box: the layouts that show it print nothing there.
    if (!values.contains("cTaxtype")) values["cTaxtype"] = QString();

    int served = 0;
    for (const ReceiptPrinter& p : set.printers) {
        if (!p.inUse || rows == 0) continue;
        ++served;
        const auto& places = settings::named::receiptPrinters[static_cast<size_t>(p.number - 1)];
        // A copy per printer, so that one printer's nCopynum does not reach the next printer or
        // the labels.
        report::Values v = values;
        v["nCopynum"] = p.copies;
        // A reprint ignores the groups and goes to each printer in use. Its table was built
        // without the added kindno, so the kind of sale has to be tested before that field is
        // read.
        const std::string list = copyWhere(s, receipt, [&](db::Cursor& r) {
            return kind == ReceiptKind::Reprint || inPrintGroup(p.group, r.str("kindno"));
        });
        if (p.port > 0) {
            // A port that does not open skips its printer without a word.
            port.setCommPort(p.port);
            // The port is opened as a test and closed again before the copies are run; the script
            // is handed a closed port.
            const bool opens = port.open();
            port.close();
            for (int c = 1; opens && c <= p.copies; ++c) {
                say(core::Outcome::of(core::Outcome::Kind::TextNote,
                                      "列印結帳單" + std::to_string(p.number) + "中...."));
                SerialReceipt job{p.number, p.port, c, list, v};
                if (runner())
                    runner()(s, port, job);
                else
                    say(runReceiptScript(s, port, job));
            }
        } else if (p.copies > 0 && p.printer.empty()) {
            say(core::Outcome::warning("收據印表機" + std::to_string(p.number) +
                                       "未設定印表機名稱,無法列印\n" +
                                       invoices::settingLine(places.printer)));
        } else {
            const invoices::Document doc{.caption = "收據" + std::to_string(p.number),
                                         .layout = layoutName(p),
                                         .printer = p.printer,
                                         .printerSetting = places.printer.e};
            // A failed copy ends the loop, so one fault is not reported again for the remaining
            // copies.
            for (int c = 1; c <= p.copies; ++c) {
                const invoices::DocumentPrint r = invoices::printDocument(s, list, doc, v, tell);
                say(r.said);
                // Shown once in the preview, whatever its copies.
                if (r.failed() || r.previewed) break;
            }
        }
        core::erasetemp(s, list);
    }

    if (!labels.empty()) {
        // A fresh sale leaves out goods marked with labelmk 1; a reprint prints their labels as
        // well.
        const std::string kept = copyWhere(s, labels, [&](db::Cursor& r) {
            return kind == ReceiptKind::Reprint || r.integer("labelmk") != 1;
        });
        // Checked before the printer name, so a sale without labels to print does not warn about a
        // missing one.
        if (rowCount(s, kept) > 0) {
            if (set.labelPrinter.empty()) {
                say(core::Outcome::warning("標籤印表機未設定印表機名稱,無法列印\n" +
                                           invoices::settingLine(settings::named::labelPrinterName)));
            } else {
                const invoices::Document doc{.caption = "標籤",
                                             .layout = "rpoutfmtlb",
                                             .printer = set.labelPrinter,
                                             .printerSetting = settings::named::labelPrinterName.e};
                say(invoices::printDocument(s, kept, doc, values, tell).said);
            }
        }
        core::erasetemp(s, kept);
        core::erasetemp(s, labels);
    }
    core::erasetemp(s, receipt);
    // The alias may have been closed meanwhile, so it is selected again only if still in use.
    if (!selected.empty() && s.used(selected)) s.select(selected);
    return served;
}

// Reads the header cursor's current row. The names on the left are what layouts and scripts look
// up, so renaming one here leaves them without its value.
report::Values saleReceiptValues(db::Database& db, db::Cursor& h) {
    report::Values v;
    auto text = [&](const char* name, const char* field) { v[name] = invoices::layoutText(h.str(field)); };
    auto money = [&](const char* name, const char* field) { v[name] = invoices::layoutMoney(h.num(field)); };
    text("cCtmno", "ctmno");
    text("cTradeno", "tradeno");
    text("cStno", "stno");
    text("cRecpno", "recpno");
    text("cSalesno", "salesno");
    text("cSendtype", "sendtype");
    text("cIdno", "idno");
    text("cRemark", "remark");
    text("cUseno", "useno");
    money("nRetcash", "retcash");
    money("nCashpay", "cashpay");
    money("nTaxrate", "taxrate");
    money("nAmount", "amount");
    money("nTax", "tax");
    money("nTamount", "tamount");
    money("nCrdpay", "crdpay");
    money("nBillpay", "billpay");
    money("nPcardpay", "pcardpay");
    money("nOthpay1", "othpay1");
    money("nOthpay2", "othpay2");
    money("nOthpay3", "othpay3");
    money("nDiscount", "discount");
    money("nDebtamt", "debtamt");
    // Adds up seven means of payment besides cash and credit card, which have their own values:
    // billpay 100, discount 20 and othpay1 30 with the rest zero give 150.
    v["nOthpay"] =
        invoices::layoutMoney(h.num("billpay") + h.num("discount") + h.num("pcardpay") + h.num("othpay1") +
                              h.num("othpay2") + h.num("othpay3") + h.num("debtamt"));
    // A sale without a customer skips the query. With no customer row the name is blank and the
    // points and prepayment are zero, so the layouts still find those values.
    const std::string ctmno = trimmed(h.str("ctmno"));
    std::optional<Record> m;
    if (!ctmno.empty())
        m = readFirst(db, "CTM", db::Sql(R"("ctmno" = ?)"), {keyText(ctmno, 10)}, R"("ctmno")");
    v["cCtmname"] = invoices::layoutText(m ? m->text("ctmname") : std::string());
    v["nPointqty"] = invoices::layoutMoney(m ? m->num("pointqty") : Decimal());
    v["nCprepay"] = invoices::layoutMoney(m ? m->num("prepay") : Decimal());
    // The condition is true for each row, so the order decides: the live row with the lowest
    // _recno is taken.
    const std::optional<Record> company = readFirst(db, "COMPANY", db::Sql("1 = 1"), {}, R"("_recno")");
    v["cCpytel"] = invoices::layoutText(company ? company->text("tel1") : std::string());
    v["dTradedate"] = invoices::layoutDate(h.date("tradedate"));
    v["cTradetime"] = invoices::layoutText(h.str("tradetime"));
    return v;
}

void printSaleReceipt(db::DataSession& s, db::Cursor& header, db::Cursor& lines, const std::string& taxKind,
                      const std::string& time, device::SerialPort& port, const core::Tell& tell) {
    // Has to come before the values are built, because they read the time from the header.
    // "14:35:20" is stored as "14:35" in the caller's cursor.
    header.replace("tradetime", db::Value(time.substr(0, 5)));
    report::Values v = saleReceiptValues(s.db(), header);
    v["cTaxtype"] = invoices::layoutText(taxKind);
    printReceipts(s, lines, std::move(v), ReceiptKind::Sale, port, tell);
}

namespace {

// The reprint of a stored sale's invoice: its e-invoice proof, printed or shown (true), or why there
// is none to print (`why`). A proof that fails says so through `tell` at once.
bool reprintInvoice(db::DataSession& s, db::Cursor& head, db::Cursor& lines, const core::Tell& tell,
                    std::string& why) {
    // The tests run from the plainest reason to the finest: no invoice number, voided, on paper,
    // then no proof wanted. The first that applies sets `why`, and nothing is printed.
    const invoices::SaleHeader h = invoices::readSale(head);
    const std::string recpno = trimmed(h.recpno);
    if (recpno.empty()) {
        why = "銷貨單" + trimmed(h.tradeno) + "沒有開立發票";
    } else if (head.integer("outmark") == 1) {
        why = "發票" + recpno + "已作廢,不能重印";
    } else if (!h.einvoice()) {
        // What the sale was invoiced on, not what the station prints now. A paper invoice's form
        // carries its number: printed again, the sale would take a second form.
        why = "發票" + recpno + "是紙本統一發票,印在預印號碼的發票上,重印會用掉另一張發票,不能重印";
    } else if (!invoices::proofWanted(h)) {
        // A filled carrier number means the invoice was stored in a carrier; a blank one is
        // reported as donated.
        why = "發票" + recpno + (cp950::trim(h.carryid).empty() ? "已捐贈" : "已存入載具") + ",沒有證明聯";
    } else {
        // When printing the proof fails, `why` stays empty, so reprintSale() does not add a second
        // message to the one told here.
        const core::Reply r = invoices::printProof(s, head, lines, tell);
        if (r.said && tell) tell(r.said);
        return r.ok;
    }
    return false;
}

}  // namespace

void reprintSale(db::DataSession& s, const std::string& tradeno, device::SerialPort& port,
                 const core::Tell& tell) {
    auto say = [&](const core::Outcome& o) {
        if (o && tell) tell(o);
    };
    const std::string no = trimmed(tradeno);
    if (no.empty()) {
        say(core::Outcome::info("請先點選要重印的銷貨單號"));
        return;
    }
    const std::string selected = s.selected();
    const std::string head = core::tempfile('C'), items = core::tempfile('C');
    // Should several live headers share the number, the one with the lowest _recno is reprinted.
    db::Cursor& h =
        s.query(R"(SELECT * FROM "OUTP" WHERE "_del" = 0 AND "tradeno" = ? ORDER BY "_recno" LIMIT 1)",
                {keyText(no, 10)}, head);
    if (h.goTop() && !h.eof()) {
        db::Cursor& l = s.query(
            R"(SELECT * FROM "OPITEM" WHERE "_del" = 0 AND "tradeno" = ? ORDER BY "line_no", "_recno")",
            {keyText(no, 10)}, items);
        std::string why;
        const bool invoice = reprintInvoice(s, h, l, tell, why);
        // The lines cursor went through the invoice step first, so it is set back to its first row
        // for the receipts.
        l.goTop();
        const int receipts =
            printReceipts(s, l, saleReceiptValues(s.db(), h), ReceiptKind::Reprint, port, tell);
        // Nothing came out: why not, each part of the sale.
        if (!invoice && receipts == 0 && !why.empty())
            say(core::Outcome::info(why + ";收據印表機都未啟用,沒有收據可重印\n" +
                                    invoices::settingLine(settings::named::receiptPrinters[0].inUse)));
        // The items cursor is opened in this branch alone, so it is erased here; the header cursor
        // exists either way and is erased below.
        core::erasetemp(s, items);
    } else {
        say(core::Outcome::info("查無銷貨單" + no));
    }
    core::erasetemp(s, head);
    if (!selected.empty() && s.used(selected)) s.select(selected);
}

// ---------------------------------------------------------------- the serial printers' scripts

core::Outcome runReceiptScript(db::DataSession& s, device::SerialPort& port, const SerialReceipt& job) {
    // Printer 2 runs the script "rptset2" from the prg folder under the work folder.
    const QString name = QString("rptset%1").arg(job.printer);
    const QString folder = QString::fromStdString((core::globals().workDir / "prg").string());
    const QString path = script::findSiteFile(folder, name);
    QString why;
    // A missing file and an unreadable one both leave the source empty and end in the same
    // warning; the reading error is added after a colon when there is one.
    const std::optional<QString> source = path.isEmpty() ? std::nullopt : script::readSiteFile(path, &why);
    if (!source)
        return warning(QString("收據%1的列印程式 %2 不存在或無法讀取%3")
                           .arg(job.printer)
                           .arg(name, why.isEmpty() ? "" : ":" + why));
    script::TableRows rows(s.at(job.listAlias));
    // Selects the port without opening it; the script gets it as it is.
    port.setCommPort(job.port);
    script::ScriptContext ctx;
    ctx.rows = &rows;
    for (auto it = job.values.begin(); it != job.values.end(); ++it) {
        // Amounts as numbers and dates as ISO text: what a script can print.
        const QVariant& x = it.value();
        // Decimal is the program's own type, so it is compared by its registered meta type and
        // passed as a double; other values go through unchanged apart from dates.
        if (x.metaType() == QMetaType::fromType<Decimal>())
            ctx.values.insert(it.key(), x.value<Decimal>().toDouble());
        else if (x.metaType().id() == QMetaType::QDate)
            ctx.values.insert(it.key(), x.toDate().toString(Qt::ISODate));
        else
            ctx.values.insert(it.key(), x);
    }
    // nCount is the copy now being printed and nCopynum the number of copies set for the printer,
    // so on the first of two they are 1 and 2.
    ctx.variables = {{"cTaliasx", QString::fromStdString(job.listAlias)},
                     {"nPortno", job.port},
                     {"nCount", job.copy},
                     {"nCopynum", job.values.value("nCopynum")}};
    ctx.port = &port;  // oMscomm1, at the printer's port
    // The context points to the local `rows` and to the caller's port, so both must stay alive
    // until the run returns.
    const script::ScriptResult r = script::ScriptHost::run(*source, name, ctx);
    if (!r.ok) return warning("收據列印程式" + path + "執行錯誤," + r.describe());
    // An empty outcome means there is nothing to say, and printReceipts() then tells the user
    // nothing.
    return {};
}

}  // namespace hd::cashier
