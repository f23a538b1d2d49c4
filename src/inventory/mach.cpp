#include "inventory/mach.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "core/globals.h"
#include "core/lookup.h"
#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "inventory/pickers.h"
#include "inventory/search_dialogs.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"

namespace hd::inventory {

Mach::Mach(QWidget* parent) : MasterWindow("mach", "機台檔", "機台檔", "mach", "machno", false, parent) {
    resize(1016, 600);
    db::Cursor& m = session().use("MACH", "mach");
    m.setOrder("machn");
    m.setBuffering(db::Buffering::Row);
    session().use("STOCK", "stock").setOrder("stockn");
    session().select("mach");

    QWidget* b = body();
    auto* grid = new QGridLayout(b);
    grid->setContentsMargins(0, 8, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);
    machno = keyField(b, "fgetkey1", "機台編號", "mach.machno", stationKey(), true);
    codePic = ui::touchButton(b, "codepic", "查", 52, 40);
    connect(codePic, &QPushButton::clicked, this, &Mach::codeClick);
    connect(this, &StdForms::modeChanged, codePic, [this](int mode) { codePic->setEnabled(mode == 1); });
    codePic->setEnabled(false);
    grid->addWidget(machno, 0, 0);
    grid->addWidget(codePic, 0, 1);
    machname = field(b, "machname", "機台名稱", "mach.machname");
    machname->penablephrase = true;
    grid->addWidget(machname, 1, 0);

    warehouse = new QWidget(b);
    warehouse->setObjectName("warehouse");
    auto* wh = new QHBoxLayout(warehouse);
    wh->setContentsMargins(0, 0, 0, 0);
    stno = field(warehouse, "stno", "庫別代號", "mach.stno");
    stno->text1->when = [] { return false; };  // from its picker only
    stockPic = sidePicture(warehouse, "stockpic", "查", [this] { stockClick(); });
    stname = new ShownText(warehouse, "stname", [this] {
        db::DataSession& s = session();
        const QString name = QString::fromStdString(
            core::getfldname(s, stations().value("stno"), "stock", "stno", "stname").text());
        s.select("mach");
        return name;
    });
    stname->setMinimumWidth(240);
    wh->addWidget(stno, 1);
    wh->addWidget(stockPic);
    wh->addWidget(captionLabel(warehouse, "庫別名稱"));
    wh->addWidget(stname, 1);
    grid->addWidget(warehouse, 2, 0, 1, 3);
    warehouse->setVisible(settings::purchaseWizard());

    tno = field(b, "tno", "發票序號", "mach.tno");
    tno->text1->when = [] { return false; };
    recpPic = sidePicture(b, "recppic", "查", [this] { allocationClick(); });
    grid->addWidget(tno, 3, 0);
    grid->addWidget(recpPic, 3, 1);
    grid->addWidget(captionLabel(b, "備　　註"), 4, 0);
    remark = new ui::TextGet(b, "remark");
    remark->penablephrase = true;
    remark->bind("mach.remark");
    remark->setFixedHeight(160);
    track(remark, "備　　註");
    grid->addWidget(remark, 5, 0, 1, 3);
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(2, 1);

    pickStation = [this] { return seekmach(session(), QString(10, ' '), this); };
    // The warehouse and allocation pickers belong to purchasing and invoices: opened by name.
    auto byName = [this](const char* name, ui::GetKey* box) {
        return [this, name, box] {
            const QString got = ui::openPickWindow(name, {}, {this, box->text1, QString(10, ' '), 0, 0, {}});
            return got == ui::kNoShow ? QString() : got;
        };
    };
    pickStock = byName("seekstock", stno);
    pickAllocation = byName("seekrecpseq", tno);
    searchDialog = [this](ui::CallerVar& v) {
        StationSearch d(session(), v, this);
        d.run();
    };
    bar->seekprg = [this] { searchAction(); };
    bar->afterEdit = [this] { machname->text1->setFocus(); };
    bar->beforeSave = [this] {
        if (cp950::trim(stations().str("machno")).empty()) {
            core::msgbox("S 機台編號不可為空白");
            return false;
        }
        return true;
    };
    m.goTop();
}

db::Cursor& Mach::stations() {
    return session().at("mach");
}

void Mach::searchAction() {
    searchFor("cMachno", 10, searchDialog, true);
}

void Mach::codeClick() {
    pickIntoKey(machno, pickStation);
}

void Mach::stockClick() {
    const QString got = pickStock ? pickStock() : QString();
    session().select("mach");
    if (blank(got)) return;  // a closed picker leaves the warehouse as it was
    stations().replace("stno", db::Value(bare(got)));
    stno->text1->refreshFromData();
    stname->refreshFromData();
}

void Mach::allocationClick() {
    const QString got = pickAllocation ? pickAllocation() : QString();
    session().select("mach");
    if (blank(got)) return;
    stations().replace("tno", db::Value(bare(got)));
    tno->text1->refreshFromData();
}

}  // namespace hd::inventory
