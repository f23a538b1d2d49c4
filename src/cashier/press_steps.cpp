/*
 * Adds a goods press's lines to the sale and can take them back. Call markPress before the first
 * pressLine or takeBatch, since dropPressLines restores the counters from that mark.
 */
#include "cashier/press_steps.h"

#include "cashier/sale_desk.h"
#include "core/data_errors.h"

namespace hd::cashier {

PressMark markPress(SaleDesk& d) {
    return {d.outp().integer("imaxno"), d.outp().integer("bmaxno")};
}

void dropPressLines(SaleDesk& d, const PressMark& mark) {
    db::Cursor& lines = d.items();
    while (lines.locate([&](db::Cursor& l) { return l.integer("pkno") > mark.keys; })) lines.deleteRow();
    d.outp().replace("imaxno", db::Value(mark.keys));
    d.outp().replace("bmaxno", db::Value(mark.batches));
}

long long takeBatch(SaleDesk& d) {
    const long long b = d.outp().integer("bmaxno") + 1;
    d.outp().replace("bmaxno", db::Value(static_cast<int64_t>(b)));
    return b;
}

std::optional<LineKey> pressLine(SaleDesk& d, const core::Tell& tell) {
    if (d.changeRefused()) return std::nullopt;  // a paid sale waits for its save
    std::optional<LineKey> key = appendLine(d.outp(), d.items());
    if (!key) tell(lineKeysFull());
    return key;
}

// Rethrows the stored exception so that its type can choose the message.
core::Outcome cannotHold(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const db::FieldOverflow& f) {
        return core::tooLargeMessage(f);
    } catch (...) {
        return core::Outcome::info(core::errorReason(e));
    }
}

}  // namespace hd::cashier
