/*
 * Lets the user tick a product's process items, type their spec texts and set a quantity and an
 * amount. The constructor fills the widgets from form_, and nothing flows back until okClick
 * copies it there. Both ways out set lnCancelmk, turn form_ into the variables in pkeyvalue and
 * then call done, so a caller can read the result from pkeyvalue or from answer().
 */
#include "tiles/process_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include "cashier/keypad_kit.h"
#include "core/named/basic.h"
#include "platform/text/qtext.h"
#include "tiles/window_kit.h"
#include "ui/controls/dialog_kit.h"

namespace hd::tiles {

ProcessWindow::ProcessWindow(const QString& name, ProcessForm form, QWidget* parent)
    : StdForms(name, parent, cashier::callerSessionOf(parent)), form_(std::move(form)) {
    QGridLayout* lay = cashier::keypadFrame(*this, "加工項目選擇");
    lay->addWidget(cashier::keypadTitle(Form1(), "加工項目選擇  " + q(form_.goodname)), 0, 0, 1, 4);
    items_ = new QTableWidget(static_cast<int>(form_.items.size()), 3, Form1());
    items_->setObjectName("grid1");
    items_->setHorizontalHeaderLabels({"選擇", "加工項目", "規格說明"});
    items_->verticalHeader()->hide();
    items_->verticalHeader()->setDefaultSectionSize(ui::kTouchRow);
    items_->horizontalHeader()->setStretchLastSection(true);
    items_->setColumnWidth(0, 70);
    items_->setColumnWidth(1, 220);
    ui::setPixelFont(items_, 20);
    // Row r and form_.items[r] belong together. okClick writes back by row number, so the rows
    // must keep this order and count.
    for (int r = 0; r < static_cast<int>(form_.items.size()); ++r) {
        const ProcessItem& it = form_.items[static_cast<size_t>(r)];
        auto* pick = new QCheckBox(items_);
        pick->setObjectName(QString("chomk%1").arg(r + 1));
        pick->setChecked(it.chomk == 1);
        pick->setStyleSheet("QCheckBox::indicator { width: 32px; height: 32px; }");
        items_->setCellWidget(r, 0, pick);
        auto* name = new QTableWidgetItem(q(it.mkname));
        // Without the editable flag the name is read-only, while the spec cell next to it keeps
        // the default flags and can be typed into.
        name->setFlags(Qt::ItemIsEnabled);
        items_->setItem(r, 1, name);
        items_->setItem(r, 2, new QTableWidgetItem(q(it.mkspec)));
    }
    items_->setMinimumSize(560, 300);
    lay->addWidget(items_, 1, 0, 1, 4);
    lay->addWidget(ui::touchLabel(Form1(), "qtylabel", "數量"), 2, 0);
    qty_ = entryBox(Form1(), "qtybox", cashier::kQuantityEntry, "數量", settings::quantityDecimals());
    // The boxes start from lnTradeqty and lnSaleprice, but okClick stores into lnPrtradeqty and
    // lnPramount, so the starting values remain beside the answers.
    qty_->setText(q(form_.lnTradeqty.toString()));
    lay->addWidget(qty_, 2, 1);
    lay->addWidget(ui::touchLabel(Form1(), "amountlabel", "金額"), 2, 2);
    amount_ = entryBox(Form1(), "amountbox", cashier::kMoneyEntry, "金額", settings::amountDecimals());
    amount_->setText(q(form_.lnSaleprice.toString()));
    lay->addWidget(amount_, 2, 3);
    okAndCancel(
        *this, lay, 3, 2, 130, [this] { okClick(); }, [this] { cancelClick(); });
    adjustSize();
}

void ProcessWindow::okClick() {
    for (int r = 0; r < items_->rowCount(); ++r) {
        ProcessItem& it = form_.items[static_cast<size_t>(r)];
        // The unchecked cast relies on the constructor having put a QCheckBox into column 0 of
        // each row.
        it.chomk = static_cast<QCheckBox*>(items_->cellWidget(r, 0))->isChecked() ? 1 : 0;
        it.mkspec = items_->item(r, 2) ? items_->item(r, 2)->text().toStdString() : std::string();
    }
    form_.lnPrtradeqty = typed(qty_);
    form_.lnPramount = typed(amount_);
    form_.lnCancelmk = 1;
    // Has to follow the last change to form_, since the variables are made from its values at this
    // moment.
    pkeyvalue = toVariables(form_);
    done(1);
}

// Ticks and typed texts are not copied, so form_ keeps the values it was opened with, apart from
// the flag.
void ProcessWindow::cancelClick() {
    form_.lnCancelmk = 0;
    pkeyvalue = toVariables(form_);
    done(0);
}

}  // namespace hd::tiles
