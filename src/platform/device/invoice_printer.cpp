/*
 * Probes the serial invoice printer and builds the bytes of an invoice for it. Both probes open
 * the port through a Transmission and then run statusExchange() on it; chkrecpmach() compares the
 * answer with the expected code, while checkrecp() reports it. For an invoice,
 * serialInvoiceBytes() puts together the whole byte string, store block, rows and form ends,
 * before sendSerialInvoice() transmits it in one piece.
 */
#include "platform/device/invoice_printer.h"

#include "platform/text/cp950.h"

namespace hd::device {

namespace {

constexpr int kRow = 24;

// Padded before the conversion, since the width is counted in code page 950. The WP520 gets no
// line feeds between rows, so a row of any other length would shift all that follow.
std::string padRow(std::string_view text) {
    return cp950::toCp950(cp950::pad(text, kRow));
}

void appendStoreBlock(std::string& out, InvoiceModel model, const std::optional<StoreBlock>& store) {
    if (model == InvoiceModel::RPU420) {
        if (!store) {
            out += "\x1b\x64\x04";  // ESC d 4: four lines fed where the block would stand
            return;
        }
        for (const std::string* field : {&store->name, &store->taxId, &store->address, &store->tel}) {
            out += cp950::toCp950(cp950::trim(*field));
            out += '\n';
        }
        return;
    }
    if (!store) {
        // Four rows of 24 blanks, 96 in all, hold the place of the block.
        out += std::string(4 * kRow, ' ');
        return;
    }
    out += padRow(cp950::trim(store->name));
    out += padRow(cp950::trim(store->taxId));
    const std::string_view address = cp950::trim(store->address);
    const std::string head = cp950::cut(address, kRow);
    out += padRow(head);
    // An address wider than 24 takes a second row, making the block five rows. The rest starts at
    // head.size(), not at 24, because the bytes of this text and its printed width can differ.
    if (cp950::width(address) > kRow) out += padRow(address.substr(head.size()));
    out += padRow(cp950::trim(store->tel));
}

void appendFormEnd(std::string& out, InvoiceModel model, int rowNumber) {
    if (model == InvoiceModel::RPU420) {
        // ESC d n feeds the form to its end, ESC o cuts, FF moves to the next form.
        const int n = 25 - rowNumber % 25 + 7;
        out += "\x1b\x64";
        out += char(n);
        out += "\x1b\x6f\x0c";
    } else {
        out += "\x1b\x0c";
    }
}

}  // namespace

StatusReply statusExchange(SerialPort& port, std::chrono::milliseconds wait) {
    StatusReply reply;
    if (!port.write(kPrinterInit) || !port.write(kStatusRequest)) {
        reply.error = port.lastError();
        return reply;
    }
    // Silence is no error: ok stays true with empty bytes, and the callers decide what a missing
    // answer means.
    reply.ok = true;
    if (port.waitForInput(wait)) reply.bytes = port.input();
    return reply;
}

std::string chkrecpmach(SerialPort& zdmscom, int port, const InvoicePrinterSettings& settings,
                        std::chrono::milliseconds wait) {
    if (!settings.probeAtCheckout) return "0";
    if (port == 0) return "1";
    Transmission t(zdmscom, port, FlowControl::RtsCts);
    if (!t.opened()) return "1";
    const StatusReply reply = statusExchange(zdmscom, wait);
    // DeviceSettings::read() already replaces 0 by 22; this covers settings filled in another way.
    const int expected = settings.checkCode == 0 ? 22 : settings.checkCode;
    return reply.ok && reply.code() && *reply.code() == expected ? "0" : "1";
}

CheckrecpAnswer checkrecp(SerialPort& own, int port, std::chrono::milliseconds wait) {
    CheckrecpAnswer answer;
    if (port == 0) {
        answer.kind = CheckrecpAnswer::Kind::PortUnset;
        answer.message = kCheckrecpPortUnset;
        return answer;
    }
    Transmission t(own, port);
    StatusReply reply;
    // If the port did not open, the reply keeps ok false and the branch below reports the device
    // error.
    if (t.opened()) reply = statusExchange(own, wait);
    if (!t.opened() || !reply.ok) {
        answer.kind = CheckrecpAnswer::Kind::DeviceError;
        answer.message = kCheckrecpDeviceError;
        answer.error = own.lastError();
        return answer;
    }
    answer.code = std::to_string(reply.code() ? int(*reply.code()) : 0);
    return answer;
}

std::string serialInvoiceBytes(const std::vector<InvoiceRow>& rows, InvoiceModel model,
                               const std::optional<StoreBlock>& store) {
    std::string out(kPrinterInit);
    appendStoreBlock(out, model, store);
    int number = 0;
    for (const InvoiceRow& row : rows) {
        // Blank rows count too, and the count runs on across page ends; appendFormEnd() takes it
        // modulo 25.
        ++number;
        if (!cp950::trim(row.text).empty()) {
            out += padRow(row.text);
            if (model == InvoiceModel::RPU420) out += '\n';
        }
        if (row.kind == InvoiceRow::Kind::Text) continue;
        appendFormEnd(out, model, number);
        // Only a page end is followed by a store block; after the last row none is added, as the
        // next invoice starts with its own.
        if (row.kind == InvoiceRow::Kind::PageEnd) appendStoreBlock(out, model, store);
    }
    return out;
}

SendResult sendSerialInvoice(SerialPort& zdmscom, int port, const std::vector<InvoiceRow>& rows,
                             InvoiceModel model, const std::optional<StoreBlock>& store) {
    if (port == 0) return SendResult::notSent();
    return transmit(zdmscom, port, serialInvoiceBytes(rows, model, store));
}

}  // namespace hd::device
