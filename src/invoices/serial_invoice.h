#pragma once
// The uniform invoice of the serial invoice printer (RPU420, WP520/560): rows of 24 places of code
// page 950, seven sale lines to a form. The printout carries no number: checkout takes one number
// per form along these rows, so each printed form matches one number.
//
// Forms end only at the layout's own rows, the continuation row "*續下頁*" and the change row
// "找零:". A goods name that holds either text is an ordinary row and ends nothing.
#include <optional>
#include <string>
#include <vector>

#include "core/outcome.h"
#include "invoices/sale_data.h"

namespace hd::invoices {

struct SerialRow {
    enum class Kind {
        Text,
        PageEnd,     // "*續下頁*": the form ends, the next one starts with the store block
        InvoiceEnd,  // "找零:": the last form ends
    };
    std::string text;  // UTF-8, at most 24 places of code page 950; blank rows are counted, not printed
    Kind kind = Kind::Text;
    bool endsForm() const { return kind != Kind::Text; }
};

// The store's name, business number, address and telephone, printed at the head of every form
// when 4/61 is '1'.
struct StoreBlock {
    std::string name, taxId, address, tel;
};

// The rows of the sale's serial invoice. `prepaymentOffInvoice`: 5/121 is '1'.
std::vector<SerialRow> serialInvoiceRows(const SaleHeader& sale, const std::vector<SaleLine>& lines,
                                         const Decimals& decimals, bool prepaymentOffInvoice);

// With 4/61 '1', the COMPANY row of the seller of the allocation in use at `machno`; else none (a
// seller without a row gives a blank block).
std::optional<StoreBlock> storeBlockInForce(db::Database& db, std::string_view machno);

// The serial invoice printer as the invoice print needs it. The device layer provides it: the
// cashier's serial-port object (`zdmscom`) on the invoice printer's port (`pcomport`), its flow
// control kept, writing ESC @, then the store block at the start and after each page end, each
// non-blank row, and each form end, in the protocol of the model (`pmachtype`).
class SerialInvoicePrinter {
public:
    virtual ~SerialInvoicePrinter() = default;
    // False with `error` when the port cannot be opened or does not take the bytes.
    virtual bool send(const std::vector<SerialRow>& rows, const std::optional<StoreBlock>& store,
                      std::string& error) = 0;
};

// Builds the saved sale's serial invoice and sends it. A failure is a no with what to say (kind W).
core::Reply printSerialInvoice(db::Database& db, const SaleHeader& sale, const std::vector<SaleLine>& lines,
                               SerialInvoicePrinter& printer);

}  // namespace hd::invoices
