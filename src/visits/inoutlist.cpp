#include "visits/inoutlist.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/globals.h"
#include "core/named/basic.h"
#include "platform/text/cp950.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/show_outcome.h"
#include "ui/grids/listgrid.h"
#include "visits/checkin_form.h"
#include "visits/window_parts.h"

namespace hd::visits {

Inoutlist::Inoutlist(db::DataSession& cashier, const QString& alias, long long groups, QWidget* parent)
    : StdForms("inoutlist", parent, &cashier), pfuture1(alias) {
    setWindowTitle("進出狀況資料瀏覽視窗");
    pxytype = 5;
    QVBoxLayout* lay = titledColumn(*this, "進出狀況資料瀏覽視窗");
    heading = ui::touchLabel(Form1(), "heading",
                             groups == 0 ? QString() : QString("目前 %1 組客人").arg(groups), 20);
    lay->addWidget(heading);

    const bool remark = settings::on(settings::named::insideRemark);
    // Without the remark its room goes to the time and the goods name.
    const int wide = remark ? 0 : 55;
    grid = new ui::ListGrid(Form1(), "grid1");
    std::vector<ui::GridColumn> cols{{"入場日期", "indate", 110},     {"時間", "mtime", 90 + wide},
                                     {"會員名稱", "ctmname", 120},    {"商品名稱", "goodname", 120 + wide},
                                     {"使用時數(分)", "useqty", 110}, {"使用時數(時)", "usehour", 110},
                                     {"批次序號", "midkey", 150}};
    if (remark) cols.push_back({"備註", "remark", 110});
    grid->bind(session(), alias.toStdString(), cols);
    grid->setRowHeight(44);
    connect(grid, &ui::ListGrid::cellClicked, this, [this](int r, int c) { cellTapped(r, c); });
    // A double tap on the time closes the list, as a pick grid does.
    connect(grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.column() == 1) done(QDialog::Rejected);
    });
    lay->addWidget(grid, 1);

    auto* bar = new QHBoxLayout;
    rowButton(
        Form1(), bar, "topbtn", "最前", [this] { grid->first(); }, 100, 56);
    rowButton(
        Form1(), bar, "pgupbtn", "上頁", [this] { grid->pageUp(); }, 100, 56);
    rowButton(
        Form1(), bar, "pgdnbtn", "下頁", [this] { grid->pageDown(); }, 100, 56);
    rowButton(
        Form1(), bar, "endbtn", "最後", [this] { grid->last(); }, 100, 56);
    bar->addStretch(1);
    rowButton(
        Form1(), bar, "printbtn", "補印", [this] { reprint(); }, 100, 56);
    // The list's OK only closes it: its way out, also for the close box.
    closeButton = rowButton(
        Form1(), bar, "okbtn", "確定", [this] { done(QDialog::Accepted); }, 100, 56);
    lay->addLayout(bar);

    // The first row's batch is chosen as the list opens.
    if (grid->rowCount() > 0) {
        grid->setCurrent(0);
        cellTapped(0, 0);
    }
    resize(1016, 640);
}

QPushButton* Inoutlist::button(const QString& name) const {
    return Form1()->findChild<QPushButton*>(name);
}

void Inoutlist::cellTapped(int row, int column) {
    if (column != 0 || row < 0) return;
    grid->setCurrent(row);
    db::Cursor* c = session().cursor(pfuture1.toStdString());
    if (c && !c->eof()) ptradeno = QString::fromStdString(std::string(cp950::rtrim(c->str("midkey"))));
}

void Inoutlist::reprint() {
    if (cp950::trim(ptradeno.toStdString()).empty()) return;
    db::Cursor* outp = session().cursor("outp_v");
    const std::string salesno = outp && !outp->eof() ? std::string(cp950::rtrim(outp->str("salesno"))) : "";
    // The settings decide whether a slip prints at all; the reprint always takes the full layout.
    ui::showOutcome(printEntrySlip(session(), batchSlip(session().db(), ptradeno.toStdString(), salesno), false,
                                   &ui::showOutcome, "rpoutfmti")
                        .said);
    grid->setFocus();
}

}  // namespace hd::visits
