#pragma once
// The donation-code search `lovecodesfmt` with its list `looklovecode`, over LOVECODE.
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "ui/forms/stdforms.h"
#include "ui/grids/showgrid.h"

namespace hd::invoices {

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

}  // namespace hd::invoices
