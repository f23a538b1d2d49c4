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
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/range_selectors.h"
#include "ui/dialogs/ebook.h"
#include "ui/forms/keyboard_button.h"
#include "ui/reports/prtseter.h"
#include "ui/reports/report_dispatch.h"

namespace hd::inventory {

const std::array<PGoods::Layout, 6>& PGoods::layouts() {
    static const std::array<Layout, 6> l = {{{"一般表格", "rpgoods", "貨品基本資料表"},
                                             {"規格表", "rpgood1", "貨品規格表"},
                                             {"圖片表", "rpgood3", "貨品圖片表"},
                                             {"單價表", "rpgood4", "貨品單價表"},
                                             {"成本表", "rpgood5", "貨品成本表"},
                                             {"圖片表(含成本)", "rpgood6", "貨品成本圖片表"}}};
    return l;
}

PGoods::PGoods(db::DataSession& callerSession, QWidget* parent) : StdForms("pgoods", parent, &callerSession) {
    setWindowTitle("品項資料列印");
    pcondflag = 3;
    pxytype = 5;
    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(16, 10, 16, 10);
    lay->setSpacing(10);
    auto* title = new QLabel("品項資料列印", Form1());
    title->setObjectName("titlelabel");
    title->setStyleSheet("font-size:26px;font-weight:bold;color:#1f4f6b;");
    lay->addWidget(title);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(12);
    range = new ui::PChoiceW(Form1());
    range->Slabel1->setCaption("品項代號 從");
    for (ui::BGetKey* b : {range->xbeginno, range->xendno}) {
        b->pshowform = "seekgood";
        b->pshowselect = "goods";
        b->pshowkey = "goodno";
        b->pshoworder = "goodn";
        b->setMinimumWidth(220);
        ui::trackKeyboardInput(*this, b, "品項代號");
    }
    range->xbeginno->pdispvalue = 1;
    range->xendno->pdispvalue = 2;
    grid->addWidget(range, 0, 0, 1, 2);
    auto* pics = new QHBoxLayout;
    fromPic = ui::touchButton(Form1(), "frompic", "從", 64, 44);
    toPic = ui::touchButton(Form1(), "topic", "至", 64, 44);
    pics->addWidget(fromPic);
    pics->addWidget(toPic);
    pics->addStretch(1);
    grid->addLayout(pics, 0, 2);
    kind = new ui::GetKey(Form1(), "kindno", "類　　別");
    kind->text1->setMaxLength(25);
    ui::trackKeyboardInput(*this, kind->text1, "類　　別");
    grid->addWidget(kind, 1, 0);
    kindPic = ui::touchButton(Form1(), "kindpic", "選", 64, 44);
    grid->addWidget(kindPic, 1, 1, Qt::AlignLeft);
    auto* typeLabel = new QLabel("報表類型", Form1());
    typeLabel->setStyleSheet("font-size:17px;");
    grid->addWidget(typeLabel, 2, 0, Qt::AlignTop);
    layout = new ui::OpKey(Form1(), "opkey1", 6, Qt::Vertical);
    QStringList captions;
    for (const Layout& l : layouts()) captions << QString::fromUtf8(l.caption);
    layout->setCaptions(captions);
    layout->setValue(1);
    grid->addWidget(layout, 3, 0, 1, 2);
    lay->addLayout(grid);
    lay->addStretch(1);

    auto* tools = new QHBoxLayout;
    helpPic = ui::touchButton(Form1(), "helppic", "說明", 96, 52);
    keyboardPic = ui::touchButton(Form1(), "keyboardpic", "鍵盤", 96, 52);
    tools->addStretch(1);
    tools->addWidget(keyboardPic);
    tools->addWidget(helpPic);
    lay->addLayout(tools);
    printBar = new ui::PrtSeter(Form1());
    printBar->runbtn = [this](int k, int b, int e, const QString& x) { runReport(k, b, e, x); };
    lay->addWidget(printBar);

    pickGoods = [this] { return seekgood(session(), QString(20, ' '), this); };
    pickKind = [this] { return lookkind(session(), this); };
    auto intoBox = [this](ui::BGetKey* box) {
        const QString v = pickGoods ? pickGoods() : QString();
        if (!cp950::trim(v.toStdString()).empty())
            box->typeText(QString::fromStdString(std::string(cp950::rtrim(v.toStdString()))));
        box->setFocus();
    };
    connect(fromPic, &QPushButton::clicked, this, [this, intoBox] { intoBox(range->xbeginno); });
    connect(toPic, &QPushButton::clicked, this, [this, intoBox] { intoBox(range->xendno); });
    connect(kindPic, &QPushButton::clicked, this, &PGoods::kindClick);
    connect(helpPic, &QPushButton::clicked, this,
            [this] { ui::Ebook::help("貨品資料列印", this, &session()); });
    connect(keyboardPic, &QPushButton::clicked, this, [this] { ui::keyboardButton(*this); });
    resize(980, 640);
}

void PGoods::initFormSet() {
    puserright = "1111111111";
    // The cost layouts only for an account with the cost right.
    const bool costs = costRight(session().db(), core::globals()._xnowuser);
    layout->button(5)->setEnabled(costs);
    layout->button(6)->setEnabled(costs);
}

void PGoods::kindClick() {
    const std::string before = session().selected();
    const std::string list = distinctKinds(session());
    if (list.empty()) return;
    const QString k = pickKind ? pickKind() : QString();
    session().close(list);
    if (!before.empty() && session().used(before)) session().select(before);
    // A blank pick (the list holds no blank kind) changes nothing.
    if (cp950::trim(k.toStdString()).empty()) return;
    kind->text1->typeText(QString::fromStdString(std::string(cp950::rtrim(k.toStdString()))));
    kind->text1->setFocus();
}

void PGoods::runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) {
    commitPendingInput();
    const core::Globals& g = core::globals();
    const std::string before = session().selected();
    const std::string rows =
        selectGoodsReport(session(), range->xbeginno->text().toStdString(),
                          range->xendno->text().toStdString(), kind->text().toStdString());
    if (rows.empty()) {
        core::msgbox("W無此資料");
        if (!before.empty() && session().used(before)) session().select(before);
        return;
    }
    int option = std::clamp(layout->value(), 1, 6);
    if (option >= 5 && !costRight(session().db(), g._xnowuser)) option = 1;
    const Layout& l = layouts()[static_cast<size_t>(option - 1)];
    int nTotpage = -1;
    session().select(rows);
    ui::xReport2(session(), lnPrint, l.name, lnBpageno, lnEpageno, lcXr2exp_prg, nTotpage,
                 {{"cPtype", QString::fromUtf8(l.title)},
                  {"cQtydec", QString::fromStdString(g.getmark(250, 1))},
                  {"cPridec", QString::fromStdString(g.getmark(251, 1))},
                  {"cAmodec", QString::fromStdString(g.getmark(252, 1))}});
    session().close(rows);
    if (!before.empty() && session().used(before)) session().select(before);
}

}  // namespace hd::inventory
