/*
 * Prints what a saved prepaid top-up calls for: the drawer is opened, an invoice goes out by one
 * of three routes, and then the receipt slip. printTopUp reads the stored receipt again and picks
 * the route: the e-invoice proof, the serial invoice printer or the triplicate form. An invoice
 * number is taken and written into PREOUT by takeInvoiceNumber before its invoice is printed, so a
 * print that fails later leaves the number with the receipt. Failures are reported through `tell`
 * and do not undo the top-up. The routes share the device overrides in `devices_`, and the
 * session's selected alias is put back at the end.
 */
#include "members/topup_print.h"

#include <filesystem>

#include "core/globals.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "core/named/devices.h"
#include "core/tables.h"
#include "invoices/einvoice_proof.h"
#include "invoices/invoice_print.h"
#include "invoices/recpseq.h"
#include "invoices/sale_data.h"
#include "invoices/serial_invoice.h"
#include "invoices/triplicate_invoice.h"
#include "members/balance_data.h"
#include "members/prepaid.h"
#include "platform/device/device_settings.h"
#include "platform/device/drawer.h"
#include "platform/device/invoice_printer.h"
#include "platform/text/cp950.h"
#include "ui/reports/report_dispatch.h"

namespace hd::members {

namespace {

// Replaces the station's devices where an entry is set; an unset port or printer falls back to the
// real one. It holds for each later print until setTopUpDevices is called again.
TopUpDevices devices_;

// The serial-port object of a top-up: the tests' one, else one over the station's port map.
class TopUpPort {
public:
    // The reference may point into this object, so the caller keeps its TopUpPort alive until the
    // device call has returned.
    device::SerialPort& get() { return devices_.port ? *devices_.port : own_; }

private:
    // The port map is parsed when the object is made. As each job makes its own, a changed map
    // takes effect with the next job.
    device::SerialPort own_{device::PortMap::parse(core::globals()._xcomports)};
};

// A serial port setting; 0 reads as port 1.
int port4(const settings::named::Number& port) {
    const int n = settings::number(port);
    return n == 0 ? 1 : n;
}

// A copy of one PREOUT row as it stood when read. Its recpno is therefore the value from before
// takeInvoiceNumber wrote a new one; proof() sets the new number in its own copy.
struct Receipt {
    std::string cashino, ctmno, ctmidno, salesno, tradetime, chkcode, recpno, carryid, loveid, dtype,
        goodname2;
    Date datadate;
    Decimal cashpay, taxamount, tax2price, tax3, saleamo, zeroamo, freeamo;
};

// Reads the first undeleted row with this number, by _recno, and hands back nothing when there is
// none.
std::optional<Receipt> readReceipt(db::Database& db, const std::string& cashino) {
    std::optional<Receipt> out;
    db.query(
        R"(SELECT "cashino", "ctmno", "ctmidno", "salesno", "tradetime", "chkcode", "recpno", "carryid",
               "loveid", "dtype", "goodname2", "datadate", "cashpay", "taxamount", "tax2price", "tax3",
               "saleamo", "zeroamo", "freeamo"
           FROM "PREOUT"
           WHERE "_del" = 0 AND "cashino" = ?
           ORDER BY "_recno" LIMIT 1)",
        {bal::stored(cashino)}, [&](const db::RowReader& r) {
            Receipt x;
            // The pointers follow the order of the SELECT: columns 0 to 10 are texts, 11 is the
            // date and 12 to 18 are amounts. A column added to the query needs its place here, and
            // the loop bounds and the offset 12 must move with it.
            std::string* t[] = {&x.cashino, &x.ctmno,   &x.ctmidno, &x.salesno, &x.tradetime, &x.chkcode,
                                &x.recpno,  &x.carryid, &x.loveid,  &x.dtype,   &x.goodname2};
            for (int i = 0; i < 11; ++i) *t[i] = r.text(i);
            // A date that cannot be read becomes an empty Date instead of stopping the print.
            x.datadate = Date::fromIso(r.text(11)).value_or(Date());
            Decimal* n[] = {&x.cashpay, &x.taxamount, &x.tax2price, &x.tax3,
                            &x.saleamo, &x.zeroamo,   &x.freeamo};
            for (int i = 0; i < 7; ++i) *n[i] = Decimal::fromDouble(r.real(12 + i), 4);
            out = x;
            return false;
        });
    return out;
}

std::string itemName() {
    return settings::prepayInvoiceItem();
}

// The next invoice number of the track after the checks, written into the receipt at once; or no
// number and why, said once the lock is let go.
struct InvoiceNumber {
    std::string recpno;
    core::Outcome said;
};
// Takes a number in two stages: the allocation is checked without the lock, so a refusal holds up
// no other station, and only then is the number drawn under it. An empty recpno means that none
// was taken, and `said` then holds the reason for the caller to show.
InvoiceNumber takeInvoiceNumber(db::Database& db, const std::string& cashino, const std::string& machno,
                                int track, bool bothTracks, invoices::CheckStyle style) {
    const std::string no = invoices::allocationInUse(db, machno);
    const core::Outcome refusal =
        invoices::checkAllocation(invoices::readAllocation(db, no), no, Date::today(), bothTracks, style);
    if (refusal) return {{}, refusal};
    // The number is taken and written into the receipt in one write transaction: no invoice is
    // printed with a number its receipt does not carry, and a number its receipt could not take
    // goes back to the allocation. The cashier may stop waiting for another station's lock: the
    // top-up is saved already, and only its invoice is not printed.
    core::HeldLock lock(db);
    if (!lock.lockfdb(true)) return {{}, core::Outcome::info("發票號碼無法取得,發票未列印")};
    const std::string recpno = invoices::getrecp(db, '1', track, no);
    if (recpno.empty() || recpno == invoices::kNoData) return {{}, invoices::kUsedUp};
    // No row changed means the receipt is gone. Returning here without unlockdb() is what gives
    // the drawn number back; only the path that wrote the receipt reaches unlockdb() and keeps
    // both changes.
    if (db.execute(R"(UPDATE "PREOUT" SET "recpno" = ? WHERE "_del" = 0 AND "cashino" = ?)",
                   {recpno, bal::stored(cashino)}) == 0)
        return {{}, core::Outcome::info("找不到預收單" + bal::trimmed(cashino) + ",發票未列印")};
    lock.unlockdb();
    return {recpno, {}};
}

// Opens the drawer as set for a prepaid top-up. Both a serial port and a raw printer are handed
// over along with the station's drawer setting; CUPS serves as the printer unless `devices_` names
// another.
void drawer() {
    TopUpPort own;
    device::CupsRawPrinter cups;
    device::SerialPort& port = own.get();
    device::RawPrinter& printers = devices_.printers ? *devices_.printers : cups;
    const device::DeviceSettings d = settings::stationDevices();
    device::openDrawer(device::DrawerPlace::PrepaidTopUp, d.drawer, port4(settings::named::drawerPort), port,
                       printers);
}

// Prints the top-up as text rows on the serial invoice printer. The number comes first, and
// without one nothing is sent. The rows carry the receipt number, not the invoice number, which is
// recorded in PREOUT only.
void serialInvoice(db::DataSession& s, const Receipt& r, const std::string& machno, const core::Tell& tell) {
    db::Database& db = s.db();
    const InvoiceNumber n = takeInvoiceNumber(db, r.cashino, machno, 2, true, invoices::CheckStyle::Checkout);
    if (n.recpno.empty()) {
        tell(n.said);
        return;
    }
    // The printed date is the day of printing, while the time is the one stored with the receipt.
    TopUpInvoiceText t{Date::today().dtos(), r.tradetime, r.ctmidno, r.salesno, r.cashino,
                       itemName(),           r.taxamount};
    std::vector<device::InvoiceRow> rows;
    for (const std::string& line : topUpSerialRows(t)) {
        device::InvoiceRow row{line, device::InvoiceRow::Kind::Text};
        // The total row is recognised by its label, so the label here and the one in
        // topUpSerialRows must change together. The blank rows behind it stay plain text.
        if (line.find("合計") != std::string::npos) row.kind = device::InvoiceRow::Kind::InvoiceEnd;
        rows.push_back(row);
    }
    std::optional<device::StoreBlock> store;
    if (const auto b = invoices::storeBlockInForce(db, machno))
        store = device::StoreBlock{b->name, b->taxId, b->address, b->tel};
    TopUpPort own;
    device::SerialPort& port = own.get();
    // Setting 1 selects the WP520; every other value is driven as an RPU420.
    const auto model =
        settings::serialInvoiceModel() == 1 ? device::InvoiceModel::WP520 : device::InvoiceModel::RPU420;
    const device::SendResult sent =
        device::sendSerialInvoice(port, port4(settings::named::serialInvoicePort), rows, model, store);
    if (sent.status == device::SendResult::Status::Failed)
        tell(core::Outcome::warning("發票機列印失敗:" + sent.error + "\n發票機連接埠" +
                                    invoices::settingLine(settings::named::serialInvoicePort)));
}

// Prints a form with one item line, filled up with blank lines to a whole page. It goes either
// through the site's program on the serial port or through the report layout.
void triplicate(db::DataSession& s, const Receipt& r, const std::string& machno, const core::Tell& tell) {
    db::Database& db = s.db();
    const std::string alloc = invoices::allocationInUse(db, machno);
    const auto a = invoices::readAllocation(db, alloc);
    const int rfix = a ? a->rfixmark : 0;
    const int tax = settings::choice(settings::named::taxKind);
    // Turns the tax setting into the mark the form uses: 1 becomes 2, 2 becomes 3, and every other
    // value becomes 1. The mark also helps choose the track below.
    const int taxmark = tax == 1 ? 2 : tax == 2 ? 3 : 1;
    const int track = invoices::trackFor(invoices::InvoiceDevice::Triplicate, taxmark, rfix);
    std::string recpno;
    // Track 0 takes no number: the form is still printed, with an empty invoice number. For other
    // tracks a refusal ends the job before any work table exists.
    if (track != 0) {
        InvoiceNumber n =
            takeInvoiceNumber(db, r.cashino, machno, track, rfix != 1, invoices::CheckStyle::PrintButton);
        if (n.recpno.empty()) {
            tell(n.said);
            return;
        }
        recpno = std::move(n.recpno);
    }
    int perPage = settings::invoiceLinesPerPage();
    // A page length of 0 or less becomes 8. This also protects the remainder in the filling loop
    // and the page count from a division by zero.
    if (perPage <= 0) perPage = 8;
    const std::string path = core::tempfile('F');
    // The alias is copied out of the globals before createdbf, and everything below uses the copy,
    // so later changes of the global do not redirect the writes or the final erase.
    const std::string lines = core::globals()._xalias;
    core::createdbf(s, path, {"goodname2 C(40)", "tradeqty N(14,4)", "saleprice N(14,4)"}, tell);
    db::Cursor& c = s.at(lines);
    c.appendBlank();
    c.replace("goodname2", db::Value(itemName()));
    c.replace("tradeqty", db::Value(Decimal(1)));
    c.replace("saleprice", db::Value(r.taxamount));
    // Fills the page after the item row. With 8 lines a page, i runs from 1 to 7 and adds seven
    // rows, eight in all; the first of them says that the rest is blank. With 1 line a page, 1 % 1
    // is 0 and nothing is added.
    for (int i = 1; i % perPage != 0; ++i) {
        c.appendBlank();
        if (i == 1) c.replace("goodname2", db::Value("     ----- 以下空白 -----"));
    }
    const invoices::Seller seller = invoices::sellerOf(db, a ? a->titleno : std::string());
    // The names are those the layout looks up. There is one item, so the amount, the taxed amount
    // and the total are all the receipt's taxamount, and the tax is passed as 0.
    report::Values v{{"cTradeno", invoices::layoutText(r.cashino)},
                     {"cRecpno", invoices::layoutText(recpno)},
                     {"cCtmno", invoices::layoutText(r.ctmno)},
                     {"cIdno", invoices::layoutText(r.ctmidno)},
                     {"cSalesno", invoices::layoutText(r.salesno)},
                     {"cTradetime", invoices::layoutText(r.tradetime)},
                     {"dTradedate", invoices::layoutDate(Date::today())},
                     {"nCashpay", invoices::layoutMoney(r.cashpay)},
                     {"nTaxamount", invoices::layoutMoney(r.taxamount)},
                     {"nAmount", invoices::layoutMoney(r.taxamount)},
                     {"nTamount", invoices::layoutMoney(r.taxamount)},
                     {"nTax", invoices::layoutMoney(Decimal(0))},
                     {"lnTaxmark", taxmark},
                     {"cNowtitlename", invoices::layoutText(seller.titlename)},
                     {"cNowidno", invoices::layoutText(seller.idno)},
                     {"cNowtel1", invoices::layoutText(seller.tel1)},
                     {"cNowaddresss", invoices::layoutText(seller.addresss)},
                     {"nChkrpno", invoices::layoutMoney(seller.chkrpno)},
                     {"nRecpform", invoices::layoutMoney(seller.recpform)}};
    if (settings::triplicateInvoiceViaCom() == 1) {
        // The triplicate printer on the serial port of 4/2-3, driven by the site's program.
        TopUpPort own;
        device::SerialPort& port = own.get();
        // Rounds up to whole pages: 8 rows at 8 a page give 15 / 8, which is 1, and a ninth row
        // would give 16 / 8, which is 2.
        v["nTotpage"] = static_cast<int>((c.recCount() + perPage - 1) / perPage);
        const core::Outcome failed =
            invoices::runTriplicateProgram(s, lines, v, port, port4(settings::named::serialInvoicePort), tell)
                .said;
        if (failed) tell(failed);
    } else {
        // As the checkout's: no page range is asked for an invoice, and the setting stays as it is.
        if (const invoices::DocumentPrint r =
                invoices::printDocument(s, lines, invoices::triplicateDocument(), v, tell);
            r.failed())
            tell(r.said);
    }
    // Both branches only report a failure and carry on, so the work table is erased after a failed
    // print too.
    core::erasetemp(s, lines);
}

// Prints the e-invoice proof. The receipt is recast as a sale with one line, so that the routines
// for sales can build the QR payload, the pictures and the layout values. The steps depend on each
// other: number, encryption, payload, pictures, then paper, and each failure ends the job with its
// reason.
void proof(db::DataSession& s, const Receipt& receipt, const std::string& machno, const core::Tell& tell) {
    db::Database& db = s.db();
    Receipt r = receipt;
    InvoiceNumber n = takeInvoiceNumber(db, r.cashino, machno, 2, true, invoices::CheckStyle::Checkout);
    if (n.recpno.empty()) {
        tell(n.said);
        return;
    }
    r.recpno = std::move(n.recpno);
    // The allocation gives the seller's title and the invoice period. If it cannot be read, both
    // are passed on as empty strings.
    const auto a = invoices::readAllocation(db, invoices::allocationInUse(db, machno));
    const invoices::Seller seller = invoices::sellerOf(db, a ? a->titleno : std::string());
    const invoices::ProofPeriod period{a ? a->brecpmoth : std::string(), a ? a->erecpmoth : std::string()};
    invoices::SaleHeader h;
    h.tradeno = r.cashino;
    h.tradedate = r.datadate;
    h.tradetime = r.tradetime;
    h.ctmno = r.ctmno;
    h.idno = r.ctmidno;
    h.salesno = r.salesno;
    h.recpno = r.recpno;
    h.chkcode = r.chkcode;
    h.carryid = r.carryid;
    h.loveid = r.loveid;
    h.cashpay = h.tamount = h.amount = h.taxamount = r.cashpay;
    h.tax = h.tax3 = r.tax3;
    h.saleamo = r.saleamo;
    h.zeroamo = r.zeroamo;
    h.freeamo = r.freeamo;
    invoices::SaleLine line;
    line.line_no = Decimal(1);
    line.tradeqty = Decimal(1);
    line.saleprice = line.tax2price = r.tax2price;
    line.goodname2 = line.goodname = itemName();
    // The encryption covers the invoice number just taken, so it cannot be done earlier. A refusal
    // here comes when the receipt already carries that number.
    const auto encrypted = invoices::qrEncrypt(r.recpno, r.chkcode, settings::einvoiceQrKey());
    if (!encrypted) {
        tell(core::Outcome::warning("電子發票證明聯列印失敗:" + invoices::qrKeyRefusal()));
        return;
    }
    const invoices::Decimals d = invoices::decimalsInForce();
    const invoices::ProofPayload payload = invoices::proofPayload(h, {line}, seller, period, *encrypted, d);
    const invoices::ProofPictures pictures = invoices::drawProofPictures(payload, r.recpno);
    if (!pictures.error.isEmpty()) {
        tell(core::Outcome::warning(pictures.error.toStdString()));
        return;
    }
    const QString &f1 = pictures.left, &f2 = pictures.right;
    // The receipt's own values are added after proofValues has filled the map, so they win where a
    // name is in both.
    report::Values v = invoices::proofValues(h, seller, period, payload, f1, f2, d);
    v["lcTradeno"] = invoices::layoutText(r.cashino);
    v["lcCtmno"] = invoices::layoutText(r.ctmno);
    v["lcSalesno"] = invoices::layoutText(r.salesno);
    v["lcCarryid"] = invoices::layoutText(r.carryid);
    v["lcLoveid"] = invoices::layoutText(r.loveid);
    v["lcDtype"] = invoices::layoutText(r.dtype);
    v["lnTax2Price"] = invoices::layoutMoney(r.tax2price);
    // The item table: the receipt's row with the quantity and the unit price of its one item.
    const std::string items = core::tempfile('C');
    // The query runs after the number was written, so the copied row already has its recpno. It
    // picks the row by the same order as readReceipt. The quantity and price are computed columns,
    // which is why their types are given.
    db::Cursor& c =
        s.query(db::Sql(R"(SELECT *, 1 AS "tradeqty", "tax2price" AS "saleprice"
                           FROM "PREOUT"
                           WHERE "_del" = 0 AND "cashino" = ?
                           ORDER BY "_recno" LIMIT 1)"),
                {bal::stored(r.cashino)}, items, {{"tradeqty", db::N(13, 3)}, {"saleprice", db::N(14, 4)}});
    c.replace("goodname2", db::Value(itemName()));
    bool printed = false;
    // Which documents are printed depends on whether the receipt has a ctmidno. One that went to
    // paper is enough to count as printed, but a failure resets that and stops: if the first
    // prints and the second fails, prtmark is left alone.
    for (const invoices::Document& doc : invoices::proofDocuments(!bal::trimmed(r.ctmidno).empty())) {
        const invoices::DocumentPrint p = invoices::printDocument(s, items, doc, v, tell);
        if (p.failed()) {
            tell(p.said);
            printed = false;
            break;
        }
        printed = printed || p.printed;
    }
    s.close(items);
    // Marked printed only when it went to paper.
    if (!printed) return;
    // This is a second, short transaction. The one that took the number ended before the drawing
    // and printing, so other stations do not wait on this printer.
    core::HeldLock lock(db);
    if (!lock.lockfdb()) return;
    db.execute(R"(UPDATE "PREOUT" SET "prtmark" = 1 WHERE "_del" = 0 AND "cashino" = ?)",
               {bal::stored(r.cashino)});
    lock.unlockdb();
}

// Prints the receipt slip from the rows of slipTable, which also adds the slip's named values to
// the decimal settings already in `v`. The rows are a work cursor this function must close, and it
// does so after a failed print as well.
void receiptSlip(db::DataSession& s, const std::string& cashino, const core::Tell& tell) {
    report::Values v;
    v.insert(ui::decimalValues());
    const std::string rows = slipTable(s, cashino, v);
    ui::reportFolder();  // the receipt layout that ships, for a folder without its own
    invoices::Document doc;
    doc.caption = "預收收據";
    doc.layout = "rppreout";
    if (const invoices::DocumentPrint r = invoices::printDocument(s, rows, doc, v, tell); r.failed())
        tell(r.said);
    s.close(rows);
}

// Sets two texts at the edges of a 24-column row, counting a Chinese character as two columns.
// "合計:" is 5 wide and "$100" is 4, so 15 spaces go between. Texts that fill the row or overrun it
// are joined without a space and are not cut.
std::string fit(const std::string& left, const std::string& right) {
    const int gap = 24 - cp950::width(left) - cp950::width(right);
    return left + std::string(gap > 0 ? gap : 0, ' ') + right;
}

}  // namespace

void setTopUpDevices(const TopUpDevices& d) {
    devices_ = d;
}

// Builds eleven rows for a 24-column printer: six with text and five blank. Numbers are trimmed
// after fitNumber so that fit() alone decides the spacing.
std::vector<std::string> topUpSerialRows(const TopUpInvoiceText& t) {
    const invoices::Decimals d = invoices::decimalsInForce();
    const std::string price = bal::trimmed(invoices::fitNumber(t.amount, 6, d.price));
    const std::string qty = bal::trimmed(invoices::fitNumber(Decimal(1), 3, d.qty));
    // The amount is rounded to the amount decimals, while the unit price keeps its own. With no
    // amount decimals, 99.6 gives an amount of 100.
    const Decimal amount = t.amount.round(d.amount);
    // The widths add up to the row. In the second one, the label takes 5, the tax number 8, the
    // next label with its space 6 and the staff number 5, which makes 24; hence the cut to 5.
    std::vector<std::string> rows = {
        cp950::pad(t.date + " " + t.time, 24),
        cp950::pad("統編:" + cp950::pad(bal::trimmed(t.idno), 8) + " 人員:" + cp950::cut(t.salesno, 5), 24),
        cp950::pad("序:" + cp950::pad(t.cashino, 10) + " 頁:1/1", 24),
        cp950::pad(t.item, 24),
        fit("$" + price + "*" + qty, bal::trimmed(invoices::fitNumber(amount, 6, d.amount)) + "TX"),
        fit("合計:", "$" + bal::trimmed(invoices::fitNumber(amount, 8, d.amount))),
    };
    for (int i = 0; i < 5; ++i) rows.push_back(std::string(24, ' '));
    return rows;
}

// The invoice is printed only if it was asked for and one of the two invoice wizards is on. The
// slip depends on `receipt` alone, so it comes out even when the invoice was refused.
void printTopUp(db::DataSession& s, const std::string& cashino, const std::string& machno, bool invoice,
                bool receipt, const core::Tell& tell) {
    const std::string before = s.selected();
    core::Globals& g = core::globals();
    invoice = invoice && (settings::invoiceWizard(g.flags) || settings::einvoiceWizard(g.flags));
    if (invoice) {
        // The drawer opens on the invoice path only, and before the receipt is read, so it does
        // not wait for the number or the printer.
        if (settings::on(settings::named::drawerConnected, g.flags)) drawer();
        if (const auto r = readReceipt(s.db(), cashino)) {
            // The first route that fits wins: a station set for e-invoices prints the proof even
            // if a serial or triplicate printer is also set. With none of the three, no invoice
            // number is taken.
            if (settings::einvoiceWizard(g.flags) && settings::einvoiceFormat(g.flags))
                proof(s, *r, machno, tell);
            else if (settings::serialInvoicePrinter(g.flags))
                serialInvoice(s, *r, machno, tell);
            else if (settings::triplicateInvoicePrinter(g.flags))
                triplicate(s, *r, machno, tell);
        }
    }
    if (receipt) receiptSlip(s, cashino, tell);
    // Printing opens and closes work tables, which can change the selection. The old alias is
    // selected again only if it is still open.
    if (!before.empty() && s.used(before)) s.select(before);
}

}  // namespace hd::members
