#pragma once
// The process form `prbom1`, `prbom1k` the tiles open, answering as a map of the caller's variables.
#include <QString>

#include "tiles/bom_tile.h"
#include "ui/forms/stdforms.h"

class QLineEdit;
class QTableWidget;

namespace hd::tiles {

// The process form: the product's items to tick (and their 規格 text to type), the quantity and
// the amount of the product. 確定 leaves lnCancelmk 1 and the answers; 取消 leaves lnCancelmk 0.
class ProcessWindow : public ui::StdForms {
    Q_OBJECT
public:
    ProcessWindow(const QString& name, ProcessForm form, QWidget* parent = nullptr);
    const ProcessForm& answer() const { return form_; }
    QTableWidget* items() const { return items_; }
    QLineEdit* quantityBox() const { return qty_; }
    QLineEdit* amountBox() const { return amount_; }
    void okClick();
    void cancelClick();

private:
    ProcessForm form_;
    QTableWidget* items_;
    QLineEdit *qty_, *amount_;
};

}  // namespace hd::tiles
