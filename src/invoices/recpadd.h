#pragma once
// The purchase keypad recpadd: the track and the first and last number of a bought range typed on
// a touch keypad (digits, letters with a capitals key, "(", ")", "."), or fetched from the
// e-invoice provider with 取號 (6/1 '1' and 6/98 '1' or '2'). It only collects the three texts.
#include <QPushButton>
#include <functional>
#include <optional>

#include "invoices/invoice_menu.h"
#include "ui/forms/stdforms.h"

namespace hd::ui {
class STextBox;
}

namespace hd::invoices {

// The provider's range for the period of `today` (6/98: '1' web, '2' component), the fetch the
// invoice windows install (both routes); without one the fetch is said not to be built.
using RangeFetcher = std::function<std::optional<TrackEntry>(char route, const InvoicePeriod& period)>;
void setRangeFetcher(RangeFetcher f);
const RangeFetcher& rangeFetcher();

class Recpadd : public ui::StdForms {
    Q_OBJECT
public:
    explicit Recpadd(QWidget* parent = nullptr);
    ui::STextBox *recphead = nullptr, *bno = nullptr, *eno = nullptr;
    bool pcapmark = true;
    TrackEntry answer;                            // cRecphead, cBno, cEno; empty after 取消
    QPushButton* key(const QString& name) const;  // "key0", "keyA", "keybs", "keycaps", "okbtn", "fetchbtn"…
    void press(const QString& text);              // a character key
    void backspace();
    void fetchClick();
};

}  // namespace hd::invoices
