/*
 * Lays a saved sale out as the rows of the serial invoice printer and sends them to it.
 * serialInvoiceRows works only on the values handed in: it writes a header, two rows for each sale
 * line, a break between forms, then the totals and the blank feed. printSerialInvoice fetches the
 * settings and the store block, passes everything to the printer object, and turns a refused send
 * into a warning that carries the port's own error.
 */
#include "invoices/serial_invoice.h"

#include <algorithm>

#include "core/globals.h"
#include "core/named/advanced.h"
#include "invoices/invoice_print.h"
#include "invoices/recpseq.h"
#include "platform/text/cp950.h"

namespace hd::invoices {

namespace {

constexpr int kWidth = 24;
constexpr int kLinesPerForm = 7;

std::string cut(std::string_view s) {
    return cp950::cut(s, kWidth);
}

// `left`, blanks, then `right` ending at the row's last place.
std::string spread(const std::string& left, const std::string& right) {
    // A left of 6 places and a right of 4 get 14 blanks between them. When the two together pass
    // 24 the gap is 0, and the cut shortens the right text.
    const int gap = std::max(0, kWidth - cp950::width(left) - cp950::width(right));
    return cut(left + std::string(static_cast<size_t>(gap), ' ') + right);
}

std::string whole(const Decimal& n) {
    return n.round(0).toString(0);
}

bool multipleOf7(const Decimal& lineNo) {
    // A fractional line number never ends a form; toInt is reached only with a whole one. 7 and 14
    // pass; 0, negatives and 7.5 do not.
    if (lineNo != lineNo.round(0)) return false;
    const long long n = lineNo.toInt();
    return n > 0 && n % kLinesPerForm == 0;
}

void header(std::vector<SerialRow>& rows, const SaleHeader& s, int page, int pages) {
    rows.push_back({cut(s.tradedate.dtos() + " " + s.tradetime + "      ")});
    rows.push_back(
        {cut("統編:" + cp950::pad(cp950::trim(s.idno), 8) + " 人員:" + cp950::left(s.salesno, 5))});
    rows.push_back({cut("序:" + cp950::pad(s.tradeno, 10) + " 頁:" + std::to_string(page) + "/" +
                        std::to_string(pages))});
}

}  // namespace

std::vector<SerialRow> serialInvoiceRows(const SaleHeader& sale, const std::vector<SaleLine>& lines,
                                         const Decimals& d, bool prepaymentOffInvoice) {
    std::vector<SerialRow> rows;
    const int n = static_cast<int>(lines.size());
    // Rounded up, and at least 1: 7 lines give 1 page, 8 give 2, and a sale without lines still
    // gets its header and totals.
    const int pages = std::max(1, (n + kLinesPerForm - 1) / kLinesPerForm);
    int page = 1;
    header(rows, sale, page, pages);
    Decimal sum;
    for (const SaleLine& l : lines) {
        const std::string okind(cp950::rtrim(l.okind));
        // A kind mark takes the first 2 places and leaves the name 22, so the row stays within 24.
        rows.push_back(
            {okind.empty() ? cut(l.goodname) : cp950::left(okind, 2) + cp950::cut(l.goodname, 22)});
        // Each line is rounded to whole units before it is added, so the printed total equals the
        // sum of the printed line amounts.
        const Decimal amount = (l.saleprice * l.tradeqty).round(0);
        sum += amount;
        rows.push_back(
            {spread("$" + fitNumber(l.saleprice, 6, d.price) + "*" + fitNumber(l.tradeqty, 3, d.qty),
                    fitNumber(amount, 7, 0) + "T")});
        if (page < pages && multipleOf7(l.line_no)) {
            rows.push_back({std::string(16, ' ') + "*續下頁*", SerialRow::Kind::PageEnd});
            for (int i = 0; i < 7; ++i) rows.push_back({});
            header(rows, sale, ++page, pages);
        }
    }
    auto total = [&](const char* label, const std::string& amount,
                     SerialRow::Kind kind = SerialRow::Kind::Text) {
        rows.push_back({spread(label, "$" + amount), kind});
    };
    total("合計:", fitNumber(sum, 8, 0));
    total("其它收款:", whole(sale.otherPayments()));
    total("應收:", whole(sale.muamt));
    const Decimal off = sale.notInvoiced(prepaymentOffInvoice);
    // With nothing kept off the invoice both rows are left out, so the totals part is two rows
    // shorter.
    if (!off.isZero()) {
        total("不計發票:", off.toString(d.amount));
        total("發票金額:", (sale.tamount - off).toString(d.amount));
    }
    total("收現:", whole(sale.cashpay));
    total("找零:", whole(sale.retcash), SerialRow::Kind::InvoiceEnd);
    // Each line missing from the last form is made up with its two blank rows, plus three for
    // feed. 8 lines leave 1 on the last form, so 6 are missing and 15 blank rows follow; a full
    // form gives 0 missing and just the 3.
    const int missing = (kLinesPerForm - n % kLinesPerForm) % kLinesPerForm;
    rows.resize(rows.size() + 3 + 2 * static_cast<size_t>(missing));
    return rows;
}

std::optional<StoreBlock> storeBlockInForce(db::Database& db, std::string_view machno) {
    // No value means no block is wanted; a block with empty fields means one is wanted but no
    // allocation or seller was found.
    if (!settings::on(settings::named::invoiceStoreBlock)) return std::nullopt;
    const auto a = readAllocation(db, allocationInUse(db, machno));
    const Seller s = a ? sellerOf(db, a->titleno) : Seller{};
    return StoreBlock{s.titlename, s.idno, s.addresss, s.tel1};
}

core::Reply printSerialInvoice(db::Database& db, const SaleHeader& sale, const std::vector<SaleLine>& lines,
                               SerialInvoicePrinter& printer) {
    const bool off = settings::prepayOffInvoice();
    const auto rows = serialInvoiceRows(sale, lines, decimalsInForce(), off);
    std::string error;
    if (printer.send(rows, storeBlockInForce(db, sale.machno), error)) return core::Reply::yes();
    // What the port answered, then where the port is set.
    return core::Reply::no(
        core::Outcome::warning("發票列印失敗,請檢查發票機是否開機、連接埠是否正確:" + error +
                               "\n發票機連接埠" + settingLine(settings::named::serialInvoicePort)));
}

}  // namespace hd::invoices
