#pragma once
// The entry chooser of the cashier `custin`: it opens the check-in windows of checkin_form.h, the
// leave entry and the desk counter, with the cashier's variables.
//
//   Custin w(cashierSession, deskVars(args.value(0)), cashierWindow);   // the cashier's DeskVars
//   w.run();
//   return toVariant(w.vars());   // lcFrontmk '1' when the desk counter handed a sale back
#include <QString>

#include "ui/forms/stdforms.h"
#include "visits/desk_vars.h"

class QPushButton;

namespace hd::visits {

// custin: the entry chooser. Its buttons open the check-ins (on the cashier's clock), the leave entry
// srest2 (5/317) and the desk counter tcounter (5/378, and only with overtime priced by goods, 3/104
// '2'); each leaves the chooser open, but a desk counter that handed a sale back (lcFrontmk '1')
// closes it. The desk counter gets and answers the cashier's variables.
class Custin : public ui::StdForms {
    Q_OBJECT
public:
    Custin(db::DataSession& cashier, DeskVars vars, QWidget* parent = nullptr);
    QPushButton* button(const QString& name) const;
    const DeskVars& vars() const { return vars_; }

    void goodsClick();   // 品項入場
    void memberClick();  // 會員入場
    void ticketClick();  // 票券入場
    void saleClick();    // 銷售入場
    void restClick();    // 請假作業
    void deskClick();    // 桌況前檯
    void endClick();     // 結束作業

private:
    template <class W>
    void openCheckin();
    DeskVars vars_;
};

// custin … custin4 and qtyadd2 in the window table.
void registerCheckinWindows();

}  // namespace hd::visits
