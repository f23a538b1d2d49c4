/*
 * Builds the warehouse window over a row-buffered STOCK cursor and ties the tool bar's search,
 * edit and save to it. The boxes are bound to the cursor by its alias, "stock", so they and
 * warehouses() work on the same record. Picker and search dialog are called through function
 * members set in the constructor, so a replacement takes effect at the next click.
 */
#include "inventory/stock_master.h"

#include <QGridLayout>

#include "core/msgbox.h"
#include "inventory/pickers.h"
#include "inventory/search_dialogs.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"

namespace hd::inventory {

StockMaster::StockMaster(QWidget* parent)
    : MasterWindow("stock", "庫別檔", "庫別檔", "stock", "stno", false, parent) {
    resize(1016, 520);
    db::Cursor& m = session().use("STOCK", "stock");
    m.setOrder("stockn");
    m.setBuffering(db::Buffering::Row);

    QWidget* b = body();
    auto* grid = new QGridLayout(b);
    grid->setContentsMargins(0, 8, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);
    stno = keyField(b, "fgetkey1", "庫別代號", "stock.stno", stockKey(), true);
    codePic = ui::touchButton(b, "codepic", "查", 52, 40);
    connect(codePic, &QPushButton::clicked, this, &StockMaster::codeClick);
    // The code picker works in mode 1 only. The signal tells of changes, so the starting state is
    // set by hand on the next line.
    connect(this, &StdForms::modeChanged, codePic, [this](int mode) { codePic->setEnabled(mode == 1); });
    codePic->setEnabled(false);
    grid->addWidget(stno, 0, 0);
    grid->addWidget(codePic, 0, 1);
    stname = field(b, "stname", "庫別名稱", "stock.stname");
    stname->penablephrase = true;
    grid->addWidget(stname, 1, 0);
    grid->addWidget(captionLabel(b, "備　　註"), 2, 0);
    remark = new ui::TextGet(b, "remark");
    remark->penablephrase = true;
    remark->bind("stock.remark");
    remark->setFixedHeight(160);
    track(remark, "備　　註");
    grid->addWidget(remark, 3, 0, 1, 3);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(2, 1);

    pickStock = [this] { return seekstock(session(), QString(10, ' '), this); };
    searchDialog = [this](ui::CallerVar& v) {
        StockSearch d(session(), v, this);
        d.run();
    };
    bar->seekprg = [this] { searchAction(); };
    bar->afterEdit = [this] { stname->text1->setFocus(); };
    bar->beforeSave = [this] {
        // The code is read from the cursor and trimmed, so one made of blanks alone is refused
        // too; returning false stops the save.
        if (cp950::trim(warehouses().str("stno")).empty()) {
            core::msgbox("S 庫別代號不可為空白");
            return false;
        }
        return true;
    };
    m.goTop();
}

db::Cursor& StockMaster::warehouses() {
    return session().at("stock");
}

void StockMaster::searchAction() {
    searchFor("cStno", 10, searchDialog, true);
}

void StockMaster::codeClick() {
    // An empty answer from the picker means that nothing was chosen.
    pickIntoKey(stno, pickStock);
}

}  // namespace hd::inventory
