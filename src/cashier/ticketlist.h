#pragma once
// The open sale's ticket numbers `ticketlist` (銷售票券明細瀏覽視窗), checked against TICKET, in its
// caller's data session.
#include "ui/forms/stdforms.h"

namespace hd::ui {
class FGetKey;
class ListGrid;
}  // namespace hd::ui

namespace hd::cashier {

class Ticketlist : public ui::StdForms {
    Q_OBJECT
public:
    explicit Ticketlist(db::DataSession& caller, QWidget* parent = nullptr);
    ui::FGetKey* keyField() const { return key_; }
    ui::ListGrid* list() const { return grid_; }
    // The number in the box, entered as when the box is left.
    void enter();
    void deleteRow();  // 刪除
    void keyboard();   // the keyboard button

private:
    ui::FGetKey* key_;
    ui::ListGrid* grid_;
};

}  // namespace hd::cashier
