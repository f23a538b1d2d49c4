/*
 * Builds the window that edits one catalogue page at a time: a number, a caption, a sort field and
 * twenty goods cells, all bound to the cursor `posgset`. Each cell pairs a key field with a button
 * that runs cellSearch, which lists goods in a cursor of their own and types the pick back into
 * the cell. The page search and the goods list run through replaceable functions set in the
 * constructor. The picker reads whichever cursor is selected, so cellSearch selects `posgset`
 * again at its end.
 */
#include "inventory/posgset.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "inventory/masters.h"
#include "inventory/pickers.h"
#include "inventory/search_dialogs.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/keyfields.h"
#include "ui/forms/show_outcome.h"

namespace hd::inventory {

Posgset::Posgset(QWidget* parent)
    : MasterWindow("posgset", "商品目錄設定", "商品目錄設定", "posgset", "thno", false, parent) {
    db::Cursor& p = session().use("POSGSET", "posgset");
    p.setOrder("posgsetn");
    p.setBuffering(db::Buffering::Row);
    bar->ptestblank = true;  // the table enforces nothing: a second blank page is refused too

    auto* lay = new QVBoxLayout(body());
    lay->setContentsMargins(0, 4, 0, 0);
    lay->setSpacing(10);
    auto* head = new QHBoxLayout;
    QWidget* b = body();
    thno = keyField(b, "fgetkey1", "設定編號", "posgset.thno", pageKey(), true);
    thname = field(b, "thname", "設定名稱", "posgset.thname");
    tindex = field(b, "tindex", "排　　序", "posgset.tindex");
    head->addWidget(thno, 3);
    head->addWidget(thname, 4);
    head->addWidget(tindex, 2);
    lay->addLayout(head);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(14);
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 4; ++c) {
            // Row 2, column 3 gives n = 7: the field is posgset.goodno7, the control sits at
            // cells[6] and the grid place is (1, 2).
            const int n = cellField(r, c);
            const QString caption = QString("[%1-%2]").arg(r).arg(c);
            ui::FGetKey* k = keyField(b, QString("cell%1").arg(n), caption,
                                      QString("posgset.goodno%1").arg(n), goodsKey(), false, 52);
            cells[static_cast<size_t>(n - 1)] = k;
            // n is captured by value because the click comes long after the loop has ended.
            QPushButton* pic =
                sidePicture(b, QString("cellpic%1").arg(n), "查", [this, n] { cellSearch(n); });
            cellPics[static_cast<size_t>(n - 1)] = pic;
            auto* h = new QHBoxLayout;
            h->setSpacing(2);
            h->addWidget(k, 1);
            h->addWidget(pic);
            grid->addLayout(h, r - 1, c - 1);
        }
    lay->addLayout(grid);
    lay->addStretch(1);

    searchDialog = [this](ui::CallerVar& v) {
        PageSearch d(session(), v, this);
        d.run();
    };
    // No caller variable is passed: cellSearch takes the pick from the return value.
    goodsList = [this] { return lookgood(session(), nullptr, this); };
    bar->seekprg = [this] { searchAction(); };
    p.goTop();
}

db::Cursor& Posgset::pages() {
    return session().at("posgset");
}

void Posgset::searchAction() {
    // No page of that number, or no number at all: the first page.
    searchFor("cThno", 10, searchDialog, false, true);
}

void Posgset::cellSearch(int n) {
    // The goods cursor must exist before goodsList runs, since lookgood lists the selected cursor.
    // An empty name means there is nothing to list and nothing to close.
    const std::string list = everyGoods(session());
    if (list.empty()) {
        ui::showOutcome(kNoGoodsFound);
    } else {
        // With no goodsList set, the empty string counts as a cancel.
        const QString picked = goodsList ? goodsList() : QString();
        // Closed before the pick is looked at, so a cancel leaves no cursor behind either.
        session().close(list);
        ui::FGetKey* k = cells[static_cast<size_t>(n - 1)];
        // A cancelled or blank pick leaves the cell as it was. The stored key loses its trailing
        // blanks but keeps leading ones.
        if (!cp950::trim(picked.toStdString()).empty()) {
            k->text1->typeText(QString::fromStdString(std::string(cp950::rtrim(picked.toStdString()))));
            k->text1->commitToData();
            k->text1->setFocus();
        }
    }
    session().select("posgset");
}

}  // namespace hd::inventory
