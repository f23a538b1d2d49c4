#pragma once
// The member's purchase history `ctmhis`: the history table the main menu built (its alias handed
// over as cTaliasHis) in a read-only grid. The window owns nothing; the menu erases the table.
#include <string>

#include "ui/forms/stdforms.h"

namespace hd::ui {
class ListGrid;
}

namespace hd::members {

class Ctmhis : public ui::StdForms {
    Q_OBJECT
public:
    Ctmhis(db::DataSession& callerSession, const std::string& cTaliasHis, QWidget* parent = nullptr);
    ui::ListGrid* grid = nullptr;
    std::string cTaliasHis;

protected:
    void initFormSet() override;
};

}  // namespace hd::members
