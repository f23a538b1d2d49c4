#pragma once
// The carrier entry windows `mocodeadd` (the sale being paid: the open sale's carryid, loveid and
// donamark) and `mocodeadd2` (a prepaid top-up: fields of its own), the donation-code search
// `lovecodesfmt` with its list `looklovecode`, and the import `loveimport` of the tax office's list.
// The tests are carriers.h's, the same carrier and code tests in both entry windows.
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "invoices/carriers.h"
#include "ui/controls/controls.h"
#include "ui/grids/showgrid.h"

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

// lovecodesfmt: a code and a name fragment; confirm lists the rows holding both in looklovecode,
// whose choice is left in `cLoveid`; cancel leaves it blank.
class Lovecodesfmt : public ui::StdForms {
    Q_OBJECT
public:
    Lovecodesfmt(db::DataSession& callerSession, ui::CallerVar& cLoveid, QWidget* parent = nullptr);
    QLineEdit *code = nullptr, *name = nullptr;
    QPushButton *keyboardBtn = nullptr, *cancelBtn = nullptr, *okBtn = nullptr;
    // The list over the hits (looklovecode unless set), the hits' alias selected.
    std::function<void(ui::CallerVar& cLoveid)> showHits;
    void okClick();
    void cancelClick();

private:
    ui::CallerVar& cLoveid_;
};

// looklovecode: the rows of the caller's selected cursor (愛心碼, 社福團體名稱). A choice sets
// `cLoveid` and answers the code; cancel answers 10 blanks and blanks `cLoveid`.
QString looklovecode(db::DataSession& callerSession, ui::CallerVar& cLoveid, QWidget* parent = nullptr);

// loveimport: the path of the list (typed, or chosen in the open-file dialog at any length) and
// the import, which replaces LOVECODE.
class Loveimport : public ui::StdForms {
    Q_OBJECT
public:
    explicit Loveimport(QWidget* parent = nullptr);
    QLineEdit* path = nullptr;
    QPushButton *browseBtn = nullptr, *importBtn = nullptr, *exitBtn = nullptr;
    // The sign-in of a back-office user when none is signed in (the console's sign-in unless set).
    std::function<bool()> signIn;
    void browseClick();
    void importClick();
};

}  // namespace hd::invoices
