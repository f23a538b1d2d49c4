/*
 * Prints the goods list over a goods range and a kind, in one of six layouts picked from an option
 * list. One table supplies the captions, layout names and titles, and the option number ties the
 * buttons to it. The cost right is asked twice: when the form is set up, to disable the cost
 * options, and again when printing starts.
 */
#include "inventory/pgoods.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/globals.h"
#include "core/msgbox.h"
#include "inventory/masters.h"
#include "inventory/pickers.h"
#include "inventory/search_dialogs.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/range_selectors.h"
#include "ui/dialogs/ebook.h"
#include "ui/forms/keyboard_button.h"
#include "ui/reports/prtseter.h"
#include "ui/reports/report_dispatch.h"

namespace hd::inventory {

// Option n stands at index n - 1. The cost layouts must stay at options 5 and 6, since initFormSet
// and runReport test for those numbers.
const std::array<PGoods::Layout, 6>& PGoods::layouts() {
    static const std::array<Layout, 6> l = {{{"一般表格", "rpgoods", "貨品基本資料表"},
                                             {"規格表", "rpgood1", "貨品規格表"},
                                             {"圖片表", "rpgood3", "貨品圖片表"},
                                             {"單價表", "rpgood4", "貨品單價表"},
                                             {"成本表", "rpgood5", "貨品成本表"},
                                             {"圖片表(含成本)", "rpgood6", "貨品成本圖片表"}}};
    return l;
}

PGoods::PGoods(db::DataSession& callerSession, QWidget* parent)
    : RangeReport("pgoods", "品項資料列印", "品項代號 從", goodsKey(), "貨品資料列印", callerSession,
                  parent) {
    kind = new ui::GetKey(Form1(), "kindno", "類　　別");
    kind->text1->setMaxLength(25);
    ui::trackKeyboardInput(*this, kind->text1, "類　　別");
    criteria()->addWidget(kind, 1, 0);
    kindPic = ui::touchButton(Form1(), "kindpic", "選", 64, 44);
    criteria()->addWidget(kindPic, 1, 1, Qt::AlignLeft);
    auto* typeLabel = new QLabel("報表類型", Form1());
    typeLabel->setStyleSheet("font-size:17px;");
    criteria()->addWidget(typeLabel, 2, 0, Qt::AlignTop);
    layout = new ui::OpKey(Form1(), "opkey1", 6, Qt::Vertical);
    QStringList captions;
    for (const Layout& l : layouts()) captions << QString::fromUtf8(l.caption);
    layout->setCaptions(captions);
    layout->setValue(1);
    criteria()->addWidget(layout, 3, 0, 1, 2);
    pickKey = [this] { return seekgood(session(), QString(20, ' '), this); };
    pickKind = [this] { return lookkind(session(), this); };
    connect(kindPic, &QPushButton::clicked, this, &PGoods::kindClick);
    resize(980, 640);
}

void PGoods::initFormSet() {
    RangeReport::initFormSet();
    // The cost layouts only for an account with the cost right.
    const bool costs = costRight(session().db(), core::globals()._xnowuser);
    layout->button(5)->setEnabled(costs);
    layout->button(6)->setEnabled(costs);
}

// Hands over pickKind as it stands at the click, so a function set after construction is the one
// used.
void PGoods::kindClick() {
    kindInto(kind, pickKind);
}

void PGoods::runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) {
    commitPendingInput();
    const core::Globals& g = core::globals();
    // The clamp keeps the table index within 0 to 5 whatever the option list holds; a value of 0
    // becomes option 1.
    int option = std::clamp(layout->value(), 1, 6);
    // The right is checked here too, so printing does not depend on the buttons being disabled.
    // Without it, option 6 falls back to 1 and prints rpgoods under its own title.
    if (option >= 5 && !costRight(session().db(), g._xnowuser)) option = 1;
    const Layout& l = layouts()[static_cast<size_t>(option - 1)];
    print(selectGoodsReport(session(), range->xbeginno->text().toStdString(),
                            range->xendno->text().toStdString(), kind->text().toStdString()),
          lnPrint, l.name, lnBpageno, lnEpageno, lcXr2exp_prg,
          [&] {
              // The title travels as the report value cPtype beside the decimal values, so it
              // changes with the layout. The lambda runs at once, while l is still in scope.
              report::Values v = ui::decimalValues();
              v["cPtype"] = QString::fromUtf8(l.title);
              return v;
          }());
}

}  // namespace hd::inventory
