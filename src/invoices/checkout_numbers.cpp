#include "invoices/checkout_numbers.h"

#include "core/globals.h"
#include "core/handover.h"
#include "core/named/advanced.h"
#include "invoices/recpseq.h"
#include "platform/text/cp950.h"

namespace hd::invoices {

namespace {

int taxmarkOf(const std::string& box) {
    const std::string_view t = cp950::trim(box);
    if (t == "三聯") return 1;
    if (t == "二聯") return 2;
    return 3;
}

void say(const core::Tell& tell, const core::Outcome& o) {
    if (tell) tell(o);
}

void appendNumber(db::Cursor& outp, const std::string& number) {
    outp.replace("recpno", db::Value(number));
    outp.replace("rem", db::Value(outp.str("rem") + "/" + number));
}

// The allocation in use of the sale's station and its refusal for the sale, if any.
struct InUse {
    std::string key;
    std::optional<Allocation> row;
    int track(InvoiceDevice device) const { return trackFor(device, 0, row ? row->rfixmark : 0); }
    bool bothTracks() const { return !(row && row->rfixmark == 1); }
};

InUse inUse(db::Database& db, const std::string& machno) {
    InUse u;
    u.key = allocationInUse(db, machno);
    u.row = readAllocation(db, u.key);
    return u;
}

bool sameState(const InUse& a, const InUse& b) {
    if (a.key != b.key || a.row.has_value() != b.row.has_value()) return false;
    if (!a.row) return true;
    const Allocation &x = *a.row, &y = *b.row;
    return x.brecpmoth == y.brecpmoth && x.erecpmoth == y.erecpmoth && x.rfixmark == y.rfixmark &&
           x.t3.head == y.t3.head && x.t3.init == y.t3.init && x.t3.final == y.t3.final &&
           x.t3.nowcount == y.t3.nowcount && x.t2.head == y.t2.head && x.t2.init == y.t2.init &&
           x.t2.final == y.t2.final && x.t2.nowcount == y.t2.nowcount;
}

// Runs the invoice-change action and reads the allocation in use again. False when it was refused
// or changed nothing (nothing more can come of trying again, and checkout must not hang on it); an
// allocation now in use that is refused for the sale is told and the change runs again.
bool changeInvoice(db::Database& db, const std::string& machno, const Date& saleDate,
                   const InvoiceChange& change, InUse& u, const core::Tell& tell) {
    for (;;) {
        if (!change) return false;
        const InUse before = inUse(db, machno);  // as it stands now, after the takes so far
        if (!change()) return false;
        u = inUse(db, machno);
        if (sameState(before, u)) return false;
        const core::Outcome refusal =
            checkAllocation(u.row, u.key, saleDate, u.bothTracks(), CheckStyle::Checkout);
        if (!refusal) return true;
        say(tell, refusal);
    }
}

}  // namespace

core::Reply prnbtn(db::Database& db, db::Cursor& outp, const PrnbtnInput& in) {
    const int taxmark = taxmarkOf(in.taxKindBox);
    outp.replace("moneypay", db::Value(in.totalBox));
    outp.replace("taxmark", db::Value(Decimal(taxmark)));
    outp.replace("curtype", db::Value("NTD"));
    outp.replace("exrate", db::Value(Decimal(1)));
    if (taxmark == 3) return core::Reply::yes();

    const InUse u = inUse(db, outp.str("machno"));
    const int rfixmark = u.row ? u.row->rfixmark : 0;
    if (core::Outcome refusal =
            checkAllocation(u.row, u.key, in.saleDate, rfixmark != 1, CheckStyle::PrintButton))
        return core::Reply::no(std::move(refusal));
    const int track = trackFor(InvoiceDevice::Triplicate, taxmark, rfixmark);
    int pages = 1;
    if (track == 1) {
        // An unset string holds "00" here: no page count can come of it.
        const int perPage = settings::invoiceLinesPerPage();
        if (perPage < 1)
            return core::Reply::no(
                core::Outcome::info("三聯發票每頁筆數(4/59)未設定,請至系統參數設定後再結帳"));
        pages = in.lines > 0 ? (in.lines + perPage - 1) / perPage : 1;
    }
    std::string list;
    for (int p = 0; p < pages; ++p) {
        const std::string n = getrecp(db, '1', track, u.key);
        if (n == kNoData) return core::Reply::no(kUsedUp);
        outp.replace("recpno", db::Value(n));
        list += n + "/";
    }
    if (track == 1 && in.lines > 0) outp.replace("rem", db::Value(list));
    return core::Reply::yes();
}

core::Reply serialCheckoutNumbers(db::Database& db, db::Cursor& outp, const std::vector<SerialRow>& rows,
                                  bool printing, const InvoiceChange& change, const core::Tell& tell) {
    const std::string machno = outp.str("machno");
    const Date saleDate = outp.date("tradedate");
    InUse u = inUse(db, machno);
    if (core::Outcome refusal = checkAllocation(u.row, u.key, saleDate, u.bothTracks(), CheckStyle::Checkout))
        return core::Reply::no(std::move(refusal));
    if (!printing) return core::Reply::yes();
    const core::Outcome lastForms = core::Outcome::info("發票號碼本次列完後,請輸入另一組新的號碼");
    size_t lastEnd = 0;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].endsForm()) lastEnd = i + 1;
    for (size_t i = 0; i < lastEnd; ++i) {
        // The track a form end takes from is the one tested.
        while (getrecp(db, '2', u.track(InvoiceDevice::Serial), u.key) == kNoData) {
            say(tell, lastForms);
            if (!changeInvoice(db, machno, saleDate, change, u, tell)) return core::Reply::no({});
        }
        if (!rows[i].endsForm()) continue;
        for (;;) {
            const std::string n = getrecp(db, '1', u.track(InvoiceDevice::Serial), u.key);
            if (n != kNoData) {
                appendNumber(outp, n);
                break;
            }
            say(tell, kUsedUp);
            if (!changeInvoice(db, machno, saleDate, change, u, tell)) return core::Reply::no({});
        }
    }
    // The rows after the last form: the cashier hears that the numbers ran out with this invoice,
    // and may change them now; every form already has its number, so a refusal stops nothing.
    if (lastEnd < rows.size() && getrecp(db, '2', u.track(InvoiceDevice::Serial), u.key) == kNoData) {
        say(tell, lastForms);
        changeInvoice(db, machno, saleDate, change, u, tell);
    }
    return core::Reply::yes();
}

core::Outcome takeEinvoiceNumber(db::Database& db, const std::string& machno, const Date& saleDate,
                                 std::string& number) {
    const InUse u = inUse(db, machno);
    core::Outcome refusal = checkAllocation(u.row, u.key, saleDate, true, CheckStyle::Checkout);
    if (!refusal) {
        number = getrecp(db, '1', trackFor(InvoiceDevice::EInvoice, 0, 0), u.key);
        if (number == kNoData) refusal = kUsedUp;
    }
    return refusal;
}

core::Reply einvoiceCheckoutNumber(db::Database& db, db::Cursor& outp, bool printing) {
    if (!printing) return core::Reply::yes();
    std::string n;
    if (core::Outcome refusal = takeEinvoiceNumber(db, outp.str("machno"), outp.date("tradedate"), n))
        return core::Reply::no(std::move(refusal));
    appendNumber(outp, n);
    return core::Reply::yes();
}

}  // namespace hd::invoices
