#include "cashier/checkout.h"

#include "cashier/devices.h"
#include "cashier/lookups.h"
#include "cashier/reads.h"
#include "cashier/sale_number.h"
#include "core/data_errors.h"
#include "core/fatal.h"
#include "core/globals.h"
#include "core/handover.h"
#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "core/press.h"
#include "core/tables.h"
#include "invoices/einvoice_proof.h"
#include "invoices/invoice_print.h"
#include "invoices/recpseq.h"
#include "invoices/sale_data.h"
#include "invoices/serial_invoice.h"
#include "invoices/triplicate_invoice.h"
#include "platform/device/invoice_printer.h"
#include "platform/device/pole_display.h"
#include "platform/text/cp950.h"
#include "platform/text/trimmed.h"
#include "settings/setting_place.h"
#include "ui/forms/window_errors.h"
#include "ui/reports/report_dispatch.h"

namespace hd::cashier {

namespace {

// The ticket units the sale sells: its quantities of ticket goods.
Decimal ticketUnits(SaleDesk& d) {
    std::vector<std::pair<std::string, Decimal>> lines;
    d.items().scan([&](db::Cursor& c) {
        // What billing wrote for a stay sells no ticket.
        if (!d.billedLine(c)) lines.emplace_back(c.str("goodno"), c.num("tradeqty"));
        return true;
    });
    Decimal units;
    for (const auto& [goodno, qty] : lines) {
        auto g = readFirst(d.db(), "GOODS", db::Sql(R"("goodno" = ?)"), {keyText(goodno, 20)}, R"("goodno")");
        if (g && g->integer("tickmark") == 1) units += qty;
    }
    return units;
}

long long ticketRows(SaleDesk& d) {
    long long n = 0;
    if (db::Cursor* t = d.session().cursor("opitemt_v"))
        t->scan([&](db::Cursor&) {
            ++n;
            return true;
        });
    return n;
}

bool firstLineHasGoods(SaleDesk& d) {
    bool goods = false;
    d.items().scan([&](db::Cursor& c) {
        goods = !trimmed(c.str("goodno")).empty();
        return false;  // the first line only
    });
    return goods;
}

// Whether the sale stored under the open sale's number is this sale itself: the same station, day,
// time, clerk and total. A commit the server took while the connection went before its answer
// leaves the sale stored though the save was told it failed.
bool storedAsThisSale(SaleDesk& d) {
    db::Cursor& h = d.outp();
    const std::string no = trimmed(h.str("tradeno"));
    if (no.empty()) return false;
    const auto row =
        readFirst(d.db(), "OUTP", db::Sql(R"("tradeno" = ?)"), {keyText(no, 10)}, R"("tradeno")");
    return row && trimmed(row->text("machno")) == trimmed(h.str("machno")) &&
           row->date("tradedate") == h.date("tradedate") &&
           trimmed(row->text("tradetime")) == trimmed(h.str("tradetime")) &&
           trimmed(row->text("salesno")) == trimmed(h.str("salesno")) &&
           row->num("tamount") == h.num("tamount");
}

// The lines a save keeps (quantity and goods), as the serial invoice will print them.
std::vector<invoices::SaleLine> keptLines(SaleDesk& d) {
    std::vector<invoices::SaleLine> lines = invoices::readLines(d.db(), d.items());
    std::erase_if(
        lines, [](const invoices::SaleLine& l) { return l.tradeqty.isZero() || trimmed(l.goodno).empty(); });
    return lines;
}

}  // namespace

PathChoice invoicePath() {
    const bool serial = settings::serialInvoicePrinter(), triplicate = settings::triplicateInvoicePrinter(),
               einvoice = settings::einvoiceWizard(), einvoiceFormat = settings::einvoiceFormat();
    if (serial && triplicate)
        return {std::nullopt,
                core::Outcome::info("發票設定有誤:二聯式發票機與三聯式發票機不可同時使用\n請至 " +
                                    settings::settingPlace(settings::named::serialInvoicePrinter) + " 與 " +
                                    settings::settingPlace(settings::named::triplicateInvoicePrinter) +
                                    " 只勾選一項")};
    if (!serial && !triplicate && !einvoiceFormat) return {InvoicePath::A, {}};
    if (triplicate) return {InvoicePath::B, {}};
    if (serial) return {InvoicePath::C, {}};
    if (einvoice && einvoiceFormat) return {InvoicePath::D, {}};
    return {std::nullopt, core::Outcome::info(
                              "發票設定有誤:電子發票格式列印需先啟用電子發票\n請至 " +
                              settings::settingPlace(settings::named::einvoiceWizard) + " 選「啟動」,或至 " +
                              settings::settingPlace(settings::named::einvoiceFormat) + " 改選「傳統列印」")};
}

core::Outcome noInvoiceNotice(const std::string& shown) {
    std::string s = "收銀畫面上的發票號碼 " + shown +
                    " 不會被取用,本筆銷貨不開立發票:本站沒有開立發票的方式。請設定下列其中一項:\n"
                    "・" +
                    settings::settingPlace(settings::named::serialInvoicePrinter) +
                    " 勾選(二聯式發票機)\n"
                    "・" +
                    settings::settingPlace(settings::named::triplicateInvoicePrinter) +
                    " 勾選(三聯式發票機)\n"
                    "・" +
                    settings::settingPlace(settings::named::einvoiceWizard) + " 選「啟動」,並在 " +
                    settings::settingPlace(settings::named::einvoiceFormat) +
                    " 選「電子發票格式」(電子發票證明聯)";
    if (!settings::invoiceWizard() && !settings::einvoiceWizard())
        s += "\n發票模組也未啟用:印製紙本發票另需 " + settings::settingPlace(settings::named::invoiceWizard) +
             " 選「啟動」";
    return core::Outcome::info(s);
}

namespace {
SaveProbe& processProbe() {
    static SaveProbe probe;
    return probe;
}
}  // namespace

void setCheckoutProbe(SaveProbe probe) {
    processProbe() = std::move(probe);
}

Checkout::Checkout(SaleDesk& desk, CheckoutSeams seams, visits::Clock clock)
    : d_(desk), seams_(std::move(seams)), clock_(std::move(clock)) {
    if (!seams_.probe) seams_.probe = processProbe();
}

CheckoutResult Checkout::refuse(const core::Outcome& said, bool resetSearch) {
    d_.say(said);
    CheckoutResult r;
    r.end = CheckoutResult::End::Refused;
    r.said = said;
    r.resetSearch = resetSearch;
    return r;
}

CheckoutResult Checkout::run() {
    const core::PressScope press;  // the press of 結帳, or one of its own
    return guarded([this] { return steps(); });
}

CheckoutResult Checkout::retrySave() {
    const core::PressScope press;
    return guarded([this] { return retrySteps(); });
}

CheckoutResult Checkout::guarded(const std::function<CheckoutResult()>& steps) {
    try {
        return steps();
    } catch (...) {
        const std::exception_ptr e = std::current_exception();
        if (!core::isDataError(e)) throw;
        const core::Outcome message = core::Outcome::info("存檔不成功!請重存!");
        ui::sayActionFailed(message, e);  // what it left open rolled back; the buffers stay
        CheckoutResult r;
        r.end = d_.savePending ? CheckoutResult::End::SaveFailed : CheckoutResult::End::Refused;
        r.said = ui::actionFailure(message, e);
        r.save.outcome = SaveResult::Outcome::Failed;
        r.save.said = r.said;
        r.save.error = core::errorText(e);
        try {
            r.save.tradeno = d_.outp().str("tradeno");
        } catch (const std::exception&) {
            // The row not at hand with the server gone: the number is not needed to say the failure.
        }
        return r;
    }
}

CheckoutResult Checkout::steps() {
    if (d_.savePending) return retrySteps();
    // The sale before was stored but its new sale could not be begun: it is now, and this press
    // checks out nothing (there is nothing rung up yet).
    if (d_.newSalePending) d_.startSale();
    SaleFacts f;
    if (auto stop = checkSale(f)) return *stop;
    if (auto stop = takePayment(f)) return *stop;
    // Paid: an error from here on leaves the sale for the next press, which asks no payment again.
    d_.savePending = true;
    d_.numbersPending = true;
    return afterPayment(f);
}

CheckoutResult Checkout::afterPayment(const SaleFacts& f) {
    if (auto stop = checkBeforeNumbering(f)) {
        d_.savePending = d_.numbersPending = false;  // refused: the sale goes through checkout again
        return *stop;
    }
    return numberAndSave(f);
}

std::optional<CheckoutResult> Checkout::checkSale(SaleFacts& f) {
    db::Cursor& h = d_.outp();
    // ---- the sale and the settings
    if (!firstLineHasGoods(d_)) return refuse(core::Outcome::info("無消費明細,故不可結帳"));
    // Money goes back only through the returns window: a sale below zero pays out nothing.
    if (h.num("tamount") < Decimal()) return refuse(kNegativeSale);
    const bool tickets = settings::ticketWizard();
    if (tickets && settings::ticketsMadeAtCheckout() && !settings::ticketNumbersSerial())
        return refuse(core::Outcome::info("票券編碼需採用流水號!"), true);
    const Decimal units = tickets ? ticketUnits(d_) : Decimal();
    if (tickets) {
        const long long rows = ticketRows(d_);
        if (Decimal(rows) != units && !settings::ticketsMadeAtCheckout() && !d_.povermark)
            return refuse(core::Outcome::info("票券明細數量(" + std::to_string(rows) + ")與銷售票券數(" +
                                              units.round(0).toString(0) + "),請檢查!"),
                          true);
        if (!settings::ticketsMadeAtCheckout())
            if (const core::Outcome no = ticketGoodsRefusal(d_, !d_.povermark)) return refuse(no, true);
    }
    const PathChoice path = invoicePath();
    if (!path.path) return refuse(path.refusal);
    if (*path.path == InvoicePath::A && !d_.noInvoiceSaid) {
        // The cashier shows the number the next invoice would get, but no device takes it: said
        // once in this window, with the settings that would.
        const std::string shown = trimmed(d_.boxes.invoiceNo);
        if (!shown.empty()) {
            d_.noInvoiceSaid = true;
            d_.say(noInvoiceNotice(shown));
        }
    }
    f = {tickets, units, path};
    return std::nullopt;
}

std::optional<CheckoutResult> Checkout::takePayment(const SaleFacts& f) {
    db::Cursor& h = d_.outp();
    const bool tickets = f.tickets;
    const Decimal& units = f.units;
    // ---- the total on the pole display, then the payment
    d_.poleTotal();
    PaymentAnswer a;
    while (a.lPaymark && a.lSermark) {
        const std::optional<PaymentAnswer> got = seams_.payment ? seams_.payment() : std::nullopt;
        if (!got) {
            a.lPaymark = false;
            break;
        }
        a = *got;
    }
    if (!settings::invoiceWizard() && !settings::einvoiceWizard()) a.cPrtype = "不列印";
    d_.prunrecp = a.cPrtype;
    if (!a.lReceiptmark) d_.preceipt = false;
    if (tickets && a.lCustinmark && units > Decimal())
        return refuse(core::Outcome::info("明細中有購買票券,無法直接入場!"));
    if (!a.lPaymark) {
        CheckoutResult r;
        r.end = CheckoutResult::End::Cancelled;
        return r;
    }
    d_.pcustinmark = a.lCustinmark;
    if (!settings::overnightHours()) {
        const visits::Instant now = clock_();
        h.replace("tradetime", now.time().substr(0, 5));
        h.replace("tradedate", now.date);
    }
    h.replace("muamt", muamt(paymentsOf(h), h.num("tamount")));
    return std::nullopt;
}

std::optional<CheckoutResult> Checkout::checkBeforeNumbering(const SaleFacts& f) {
    db::Cursor& h = d_.outp();
    db::Database& db = d_.db();
    const PathChoice& path = f.path;
    // ---- what would refuse the sale later is asked before a number is taken
    if (const core::Outcome stop = pointsShortage(d_)) return refuse(stop);
    const bool printing = d_.prunrecp == "列印";
    const Date saleDate = h.date("tradedate");
    const std::string allocation = invoices::allocationInUse(db, h.str("machno"));
    const std::optional<invoices::Allocation> alloc = invoices::readAllocation(db, allocation);
    const bool shared = alloc && alloc->rfixmark == 1;
    switch (*path.path) {
        case InvoicePath::A:
            break;
        case InvoicePath::B: {
            const int taxmark = taxmarkOf(d_.boxes.taxKind);
            if (taxmark == 3) break;
            const core::Outcome no = invoices::checkAllocation(alloc, allocation, saleDate, !shared,
                                                               invoices::CheckStyle::PrintButton);
            if (no) return refuse(no);
            if (invoices::trackFor(invoices::InvoiceDevice::Triplicate, taxmark, shared ? 1 : 0) == 1 &&
                settings::invoiceLinesPerPage() < 1)
                return refuse(core::Outcome::info("三聯發票每頁筆數(4/59)未設定,請至系統參數設定後再結帳"));
            break;
        }
        case InvoicePath::C: {
            if (printing && device::chkrecpmach(d_.zdmscom, d_.pcomport, d_.devices.invoice) == "1") {
                if (seams_.errorHint) seams_.errorHint();
                CheckoutResult r;
                r.end = CheckoutResult::End::Refused;  // the printer window is what is shown
                return r;
            }
            const core::Outcome no = invoices::checkAllocation(alloc, allocation, saleDate, !shared,
                                                               invoices::CheckStyle::Checkout);
            if (no) return refuse(no);
            break;
        }
        case InvoicePath::D:
            if (printing) {
                const core::Outcome no = invoices::checkAllocation(alloc, allocation, saleDate, true,
                                                                   invoices::CheckStyle::Checkout);
                if (no) return refuse(no);
            }
            break;
    }
    if (numberingMode() == '1') {
        // The number the cashier gives is checked before anything is taken.
        std::string number = trimmed(h.str("tradeno"));
        if (number.empty() && seams_.askNumber) number = trimmed(seams_.askNumber(number));
        if (const core::Outcome no = customNumberRefusal(db, number)) return refuse(no);
        h.replace("tradeno", number);
    }
    return std::nullopt;
}

CheckoutResult Checkout::numberAndSave(const SaleFacts& f) {
    db::Cursor& h = d_.outp();
    const PathChoice& path = f.path;
    // ---- the numbers, then the save
    // A number refused: the sale goes through checkout again.
    auto refused = [this](const core::Reply& step) {
        d_.savePending = d_.numbersPending = false;
        return stopped(step);
    };
    if (const core::Reply taken = takeNumber(); !taken) return refused(taken);
    if (seams_.numbered) seams_.numbered(h.str("tradeno"));
    // Numbers an earlier refused checkout took stay used but are not this sale's: it lists only the
    // forms it now numbers.
    h.replace("recpno", "");
    h.replace("rem", "");
    if (const core::Reply numbered = invoiceStep(*path.path); !numbered) return refused(numbered);
    // Numbered: a save that does not get through is tried again under these numbers.
    d_.numbersPending = false;
    if (seams_.probe) seams_.probe("numbered");
    return saveAndFinish();
}

CheckoutResult Checkout::stopped(const core::Reply& step) {
    CheckoutResult r;
    r.end = CheckoutResult::End::Refused;
    r.said = step.said;
    return r;
}

core::Reply Checkout::takeNumber() {
    if (numberingMode() == '1') return core::Reply::yes();  // the sale keeps the number it was given
    db::Cursor& h = d_.outp();
    const SaleNumber taken = takeSaleNumber(d_.db(), h.date("tradedate"));
    d_.say(taken.said);
    if (taken.number.empty()) return core::Reply::no(taken.said);  // said why
    h.replace("tradeno", taken.number);
    return core::Reply::yes(taken.said);
}

core::Reply Checkout::invoiceStep(InvoicePath path) {
    db::Cursor& h = d_.outp();
    db::Database& db = d_.db();
    const bool printing = d_.prunrecp == "列印";
    core::Reply r;
    switch (path) {
        case InvoicePath::A:
            return core::Reply::yes();
        case InvoicePath::B: {
            const LineSums sums = sumLines(linesOf(d_.items()), d_.dec);
            r = invoices::prnbtn(db, h,
                                 {sums.count, d_.boxes.taxKind, h.num("tamount"), h.date("tradedate")});
            break;
        }
        case InvoicePath::C: {
            const auto rows =
                invoices::serialInvoiceRows(invoices::readSale(h), keptLines(d_), invoices::decimalsInForce(),
                                            settings::prepayOffInvoice());
            r = invoices::serialCheckoutNumbers(db, h, rows, printing, seams_.invoiceChange,
                                                [this](const core::Outcome& o) { return d_.say(o); });
            break;
        }
        case InvoicePath::D:
            return core::Reply::yes();  // taken inside the save (saveAndFinish)
    }
    d_.say(r.said);
    return r;
}

CheckoutResult Checkout::retrySteps() {
    CheckoutResult r;
    if (!d_.savePending) return r;
    db::Cursor& h = d_.outp();
    // The last save's commit went through though its answer was lost with the connection: the sale
    // is stored, once, and is finished as saved.
    if (!d_.numbersPending && storedAsThisSale(d_)) {
        r.save.tradeno = h.str("tradeno");
        h.revert(true);
        d_.items().revert(true);
        if (db::Cursor* t = d_.session().cursor("opitemt_v")) t->revert(true);
        d_.savePending = false;
        d_.ptradeno = r.save.tradeno;
        r.end = CheckoutResult::End::Saved;
        r.save.outcome = SaveResult::Outcome::Saved;
        finishSaved(r.save);
        return r;
    }
    // What is saved must be what was paid for: the lines as the header totals them, covered by the
    // payments taken. Otherwise the sale goes through checkout (and its payment window) again.
    const LineSums sums = sumLines(linesOf(d_.items()), d_.dec);
    if (sums.amount != h.num("amount") || h.num("tamount") < Decimal() ||
        !paymentCovers(paymentsOf(h), h.num("tamount"))) {
        d_.savePending = d_.numbersPending = false;
        return refuse(kPaidNoLonger);
    }
    // Paid before the numbers were all taken: the steps after the payment, without asking it again.
    if (d_.numbersPending) {
        SaleFacts f;
        if (auto stop = checkSale(f)) {
            d_.savePending = d_.numbersPending = false;
            return *stop;
        }
        return afterPayment(f);
    }
    // Another sale stored under this number meanwhile: the sale takes the next one. Mode '1' asks
    // the cashier for another.
    if (saleNumberStored(d_.db(), h.str("tradeno"))) {
        if (numberingMode() == '1') {
            const std::string number =
                seams_.askNumber ? trimmed(seams_.askNumber(h.str("tradeno"))) : std::string();
            if (const core::Outcome no = customNumberRefusal(d_.db(), number)) return refuse(no);
            h.replace("tradeno", number);
        } else if (const core::Reply taken = takeNumber(); !taken) {
            return stopped(taken);
        }
    }
    return saveAndFinish();
}

CheckoutResult Checkout::saveAndFinish() {
    CheckoutResult r;
    SaveInput in{clock_(), d_.pcustinmark, {}};
    const PathChoice path = invoicePath();
    if (path.path == InvoicePath::D && d_.prunrecp == "列印") {
        // The e-invoice number is taken with the sale, in its transaction: a save that does not
        // commit, or a station that dies before it does, spends no number.
        db::Cursor& h = d_.outp();
        in.inside = [machno = h.str("machno"), date = h.date("tradedate"), tradeno = h.str("tradeno"),
                     rem = h.str("rem")](db::Database& db) {
            std::string number;
            core::Outcome refusal = invoices::takeEinvoiceNumber(db, machno, date, number);
            if (!refusal)
                db.execute(R"(UPDATE "OUTP" SET "recpno" = ?, "rem" = ? WHERE "_del" = 0 AND "tradeno" = ?)",
                           {number, rem + "/" + number, tradeno});
            return refusal;
        };
    }
    r.save = saveSale(d_, in, seams_.probe);
    switch (r.save.outcome) {
        case SaveResult::Outcome::Saved:
            d_.savePending = false;
            r.end = CheckoutResult::End::Saved;
            finishSaved(r.save);
            return r;
        case SaveResult::Outcome::Stopped:
            // Refused before anything was written: the sale goes through checkout again.
            d_.savePending = d_.numbersPending = false;
            r.end = CheckoutResult::End::Refused;
            r.said = r.save.said;
            return r;
        case SaveResult::Outcome::Failed:
            // Nothing stored: the sale, its payments and numbers stay for 存檔, and both displays
            // keep showing it; no drawer opens for it.
            d_.savePending = true;
            r.end = CheckoutResult::End::SaveFailed;
            r.said = r.save.said;
            return r;
    }
    return r;
}

void Checkout::finishSaved(const SaveResult& r) {
    try {
        afterSave(r);
    } catch (...) {
        const std::exception_ptr e = std::current_exception();
        if (!core::isDataError(e)) throw;
        // The sale is stored, once; what follows it stopped short (the server went right after the
        // commit). It takes nothing more: the next checkout or 新增 begins the new sale.
        d_.newSalePending = true;
        try {
            d_.outp().revert(true);
            d_.items().revert(true);
            if (db::Cursor* t = d_.session().cursor("opitemt_v")) t->revert(true);
        } catch (const std::exception&) {
            // Nothing of the stored sale is waiting to be written; the new sale begins anew.
        }
        ui::sayActionFailed(core::Outcome::info("此單 " + trimmed(r.tradeno) +
                                                " 已存檔,但列印及開新單未完成,請於伺服器恢復後按「新增」"),
                            e);
    }
}

void Checkout::afterSave(const SaveResult& r) {
    db::DataSession& s = d_.session();
    db::Cursor& h = d_.outp();
    // The drawer opens once the sale is stored, before the printing.
    openDrawerAt(d_, device::DrawerPlace::Checkout);
    // The saved sale found again, with its lines and tickets as stored.
    h.requery();
    h.locateEqual({{"tradeno", db::Value(r.tradeno)}});
    d_.items().requery();
    if (db::Cursor* t = s.cursor("opitemt_v")) t->requery();
    if (seams_.probe) seams_.probe("printing");
    if (d_.prunrecp == "列印") printStep("發票列印", [this] { printInvoice(); });
    d_.items().goTop();
    if (d_.preceipt && seams_.receipt) printStep("收據列印", [this] { seams_.receipt(); });
    if (settings::on(settings::named::drawerAfterReceipt) && seams_.drawerButton) seams_.drawerButton();
    printStep("入場單列印", [this, &r] { printEntrySlip(r); });
    if (settings::ticketWizard() && settings::on(settings::named::ticketsPrintedAtCheckout) &&
        !settings::ticketPrinter().empty()) {
        printStep("票券列印", [this, &r, &s] {
            if (seams_.tickets)
                seams_.tickets(r.tradeno);
            else
                d_.say(printSaleTickets(s, r.tradeno, [this](const core::Outcome& o) { return d_.say(o); }));
        });
    }
    s.select("outp_v");
    // The counts and the current line go before the new sale is drawn: the change and the desk
    // question stand over the next sale, which shows nothing of the saved one.
    SaleBoxes& b = d_.boxes;
    b.lineCount = 0;
    b.minutes = Decimal();
    b.hours.clear();
    b.lineName.clear();
    b.lineNo = b.lineQty = Decimal();
    if (seams_.newSale)
        seams_.newSale();
    else
        d_.startSale();
    if (seams_.changeDisplay) seams_.changeDisplay(r.tradeno);
    if (settings::deskWizard() && d_.pfrontmk == 1 &&
        d_.say(core::Outcome::of(core::Outcome::Kind::YesNo, "是否返回桌況畫面?")) == core::kYes &&
        seams_.deskStatus)
        seams_.deskStatus();
    resetDisplays();
}

void Checkout::printStep(const char* what, const std::function<void()>& print) {
    try {
        print();
    } catch (...) {
        const std::exception_ptr e = std::current_exception();
        if (core::isDataError(e) || !core::isOutsideError(e)) throw;
        core::logError("checkout", std::string(what) + ": " + core::errorText(e));
        d_.say(core::Outcome::warning(std::string(what) + "未完成:" + core::errorReason(e)));
    }
}

void Checkout::printInvoice() {
    db::DataSession& s = d_.session();
    db::Cursor& h = d_.outp();
    if (settings::einvoiceWizard() && settings::einvoiceFormat()) {
        // A sale kept on a carrier or donated prints no proof.
        if (invoices::proofWanted(invoices::readSale(h)))
            d_.say(invoices::printProof(s, h, d_.items(), [this](const core::Outcome& o) {
                       return d_.say(o);
                   }).said);
        return;
    }
    if (settings::triplicateInvoicePrinter() && !settings::serialInvoicePrinter()) {
        d_.say(invoices::printTriplicate(s, h, d_.items(), d_.zdmscom, d_.pcomport,
                                         [this](const core::Outcome& o) { return d_.say(o); })
                   .said);
        return;
    }
    PortInvoicePrinter printer(d_.zdmscom, d_.pcomport, static_cast<device::InvoiceModel>(d_.pmachtype));
    d_.say(invoices::printSerialInvoice(d_.db(), invoices::readSale(h),
                                        invoices::readLines(d_.db(), d_.items()), printer)
               .said);
}

void Checkout::printEntrySlip(const SaveResult& r) {
    const std::string printer = settings::entrySlipPrinter();
    if (!settings::on(settings::named::entrySlips) || printer.empty() || !d_.pcustinmark || r.midkey.empty())
        return;
    db::DataSession& s = d_.session();
    const std::string alias = core::tempfile('C');
    // The visit rows of this save with the goods name and the allowed minutes.
    db::Cursor& rows = s.query(
        R"(SELECT "MINDATA".*, COALESCE((SELECT "goodname" FROM "GOODS" WHERE "GOODS"."_del" = 0
                   AND "GOODS"."goodno" = "MINDATA"."goodno" ORDER BY "GOODS"."_recno" LIMIT 1),
                   '') AS "goodname", "MINDATA"."muqty" AS "tunitqty"
           FROM "MINDATA"
           WHERE "MINDATA"."_del" = 0 AND "MINDATA"."midkey" = ?
           ORDER BY "MINDATA"."_recno")",
        {r.midkey}, alias, {{"goodname", db::C(100)}, {"tunitqty", db::N(10, 0)}});
    if (rows.recCount() > 0) {
        rows.goTop();
        const Date indate = rows.date("indate");
        const std::string mtime = rows.str("mtime");
        // The leave counts from the moment of the save, not from the business date the sale carries.
        const std::optional<visits::Leave> leave =
            visits::expectedLeave(rows.date("indate2"), mtime, rows.num("muqty"));
        report::Values v;
        v["lcTradeno"] = invoices::layoutText(r.tradeno);
        v["ldIndate"] = invoices::layoutDate(indate);
        v["lcSalesno"] = invoices::layoutText(d_.outp().str("salesno"));
        v["lcMtime"] = invoices::layoutText(mtime);
        v["ldOutdate"] = leave ? invoices::layoutDate(leave->date) : QVariant();
        v["lcOuttime"] = invoices::layoutText(leave ? leave->time : std::string());
        v["lcMidkey"] = invoices::layoutText(r.midkey);
        const invoices::Document doc{.caption = "入場單",
                                     .layout = settings::entrySlipSmall() ? "rpoutfmtis" : "rpoutfmti",
                                     .printer = printer,
                                     .printerSetting = settings::named::entrySlipPrinter.e};
        // The slips read the company data (_xtitle …) as every layout does.
        d_.say(invoices::printDocument(s, alias, doc, ui::reportValues(v, 0), [this](const core::Outcome& o) {
                   return d_.say(o);
               }).said);
    }
    core::erasetemp(s, alias);
}

void Checkout::resetDisplays() {
    if (d_.devices.pole.connected) {
        const device::SendResult p = device::senddisp(d_.zdmscom, std::string(30, ' '), std::string(30, ' '),
                                                      d_.pdispport, d_.devices.pole);
        if (p.failed()) d_.noteFailure("客顯器", p.error);
    }
    if (core::dualScreenOn() && !core::checkoutReset()) d_.noteFailure("客顯資料", "結帳清除無法寫入");
}

core::Outcome printSaleTickets(db::DataSession& s, const std::string& tradeno, const core::Tell& tell) {
    const std::string no = trimmed(tradeno);
    if (no.empty()) return {};
    const invoices::Document ticket{.caption = "票券",
                                    .layout = "rpticktot",
                                    .printer = settings::ticketPrinter(),
                                    .printerSetting = settings::named::ticketPrinter.e};
    db::Database& db = s.db();
    const std::vector<Record> tickets = readRows(
        db, "TICKET", db::Sql(R"("tradeno" = ? AND "ticketno" <> '')"), {keyText(no, 10)}, R"("ticketno")");
    if (tickets.empty()) return {};
    const std::optional<Record> company = readFirst(db, "COMPANY", db::Sql("1 = 1"), {}, R"("_recno")");
    const std::string alias = core::tempfile('C');
    db.createWorkTable(alias, db.tableDef("TICKET")->fields);
    s.use(alias).appendBlank();
    core::Outcome failed;
    invoices::DocumentRun run(s, tell);  // without the ticket printer, the tickets in one preview
    for (const Record& t : tickets) {
        const auto g = readFirst(db, "GOODS", db::Sql(R"("goodno" = ?)"), {keyText(t.text("goodno"), 20)},
                                 R"("goodno")");
        report::Values v;
        v["cTicketno"] = invoices::layoutText(t.text("ticketno"));
        v["cGoodno"] = invoices::layoutText(t.text("goodno"));
        v["cGoodname"] = invoices::layoutText(g ? g->text("goodname") : std::string());
        v["nTunitqty"] = invoices::layoutMoney(g ? g->num("tunitqty") : Decimal());
        v["dAtvdate"] = invoices::layoutDate(t.date("atvdate"));
        v["nTotpage"] = 0;
        v["xTitle"] = invoices::layoutText(company ? company->text("titlename") : std::string());
        v["xAddress"] = invoices::layoutText(company ? company->text("addresss") : std::string());
        v["xFax"] = invoices::layoutText(company ? company->text("fax1") : std::string());
        v["xTel"] = invoices::layoutText(company ? company->text("tel1") : std::string());
        if (const invoices::DocumentPrint r = run.print(alias, ticket, v); r.failed()) {
            failed = r.said;
            break;
        }
    }
    run.finish();
    core::erasetemp(s, alias);
    return failed;
}

}  // namespace hd::cashier
