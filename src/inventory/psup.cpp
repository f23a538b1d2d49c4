/*
 * Prints suppliers chosen by a number range and an address text, in one of two layouts. The
 * constructor adds the address and layout controls to the criteria grid inherited from
 * RangeReport; runReport reads them, has the suppliers selected and hands the result to print.
 */
#include "inventory/psup.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "inventory/master_window.h"
#include "inventory/masters.h"
#include "inventory/pickers.h"
#include "inventory/search_dialogs.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/range_selectors.h"
#include "ui/forms/keyboard_button.h"

namespace hd::inventory {

PSup::PSup(db::DataSession& callerSession, QWidget* parent)
    : RangeReport("psup", "廠商資料列印", "廠商代號 從", supplierKey(), "廠商資料列印", callerSession,
                  parent) {
    for (ui::BGetKey* b : {range->xbeginno, range->xendno}) b->setMaxLength(10);
    address = new ui::GetKey(Form1(), "address", "地　　址");
    address->penablephrase = true;
    address->text1->setMaxLength(50);
    ui::trackKeyboardInput(*this, address->text1, "地　　址");
    criteria()->addWidget(address, 1, 0, 1, 2);
    addressPic = ui::touchButton(Form1(), "addrpic", "址", 64, 44);
    criteria()->addWidget(addressPic, 1, 2, Qt::AlignLeft);
    auto* way = new QHBoxLayout;
    way->addWidget(captionLabel(Form1(), "列印方式"));
    layout = new ui::OpKey(Form1(), "opkey1", 2);
    layout->setCaptions({"一般", "地址"});
    // Values count from 1 in caption order: 1 is 一般 and prints rpsup, 2 is 地址 and prints rpsup1.
    layout->setValue(1);
    way->addWidget(layout);
    way->addStretch(1);
    criteria()->addLayout(way, 2, 0, 1, 3);
    // Ten blanks fill the whole key width and sort before digits and letters, so the list opens at
    // its start.
    pickKey = [this] { return seeksup(session(), QString(10, ' '), this); };
    // The 50 repeats the field's own maximum length; change both together.
    connect(addressPic, &QPushButton::clicked, this, [this] { appendAddress(*this, address->text1, 50); });
    resize(980, 560);
}

void PSup::runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) {
    // Must come before the fields are read, so that an entry still being typed counts in the
    // selection.
    commitPendingInput();
    // Nothing selected is said, and nothing printed.
    print(selectSupplierReport(session(), range->xbeginno->text().toStdString(),
                               range->xendno->text().toStdString(), address->text().toStdString()),
          lnPrint, layout->value() == 2 ? "rpsup1" : "rpsup", lnBpageno, lnEpageno, lcXr2exp_prg);
}

}  // namespace hd::inventory
