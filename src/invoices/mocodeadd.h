#pragma once
// The carrier entry windows `mocodeadd` (the sale being paid: the open sale's carryid, loveid and
// donamark) and `mocodeadd2` (a prepaid top-up: fields of its own). The tests are carriers.h's, the
// same carrier and code tests in both.
#include <QPushButton>
#include <functional>

#include "invoices/carriers.h"
#include "ui/controls/controls.h"
#include "ui/forms/stdforms.h"

namespace hd::invoices {

// The carrier box of the checkout window says a malformed carrier when it is left.
class CarrierBox : public ui::STextBox {
    Q_OBJECT
public:
    CarrierBox(QWidget* parent, const QString& name, bool sayWhenLeft);

protected:
    bool leaving() override;

private:
    bool say_;
};

class Mocodeadd : public ui::StdForms {
    Q_OBJECT
public:
    // The checkout window works on the current row of the session's `outp_v` when there is one.
    Mocodeadd(db::DataSession& callerSession, CarrierWindow variant, QWidget* parent = nullptr);

    CarrierBox* carryid = nullptr;
    ui::STextBox* loveid = nullptr;
    ui::ChkBox* donamark = nullptr;  // the checkout window only
    QPushButton *keyboardBtn = nullptr, *searchBtn = nullptr, *clearBtn = nullptr, *okBtn = nullptr;

    // What the window handed back on closing: cCarryid, cLoveid, nDonamark.
    CarrierResult result;
    // The donation-code search (lovecodesfmt unless set): the code chosen, blank when none.
    std::function<QString()> search;

    CarrierEntry entry() const;
    void searchClick();
    void clearClick();
    void okClick();

private:
    CarrierWindow variant_;
    bool bound_ = false;
};

}  // namespace hd::invoices
