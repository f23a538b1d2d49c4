/*
 * Shows an already filled table in a grid with buttons for first, last, page up, page down and
 * leave. The constructor does all the work: it hands the caller's session to the base form, binds
 * the grid to the given alias in that session and connects the buttons. The alias must therefore
 * be open in the caller's session before the window is built, and stay open while the window is in
 * use.
 */
#include "members/history_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "core/globals.h"
#include "core/handover.h"
#include "core/named/basic.h"
#include "ui/controls/dialog_kit.h"
#include "ui/grids/listgrid.h"
#include "ui/style.h"

namespace hd::members {

Ctmhis::Ctmhis(db::DataSession& callerSession, const std::string& alias, QWidget* parent)
    : StdForms("ctmhis", parent, &callerSession), cTaliasHis(alias) {
    setWindowTitle(" 會員歷史交易明細");
    pcondflag = 3;
    // The masks of the quantity and amount columns.
    const int qtyDec = settings::quantityDecimals();
    const int amoDec = settings::amountDecimals();
    // The mask returned here keeps its own copy of the number of decimals, so the grid can go on
    // calling it after the constructor has returned. A changed decimals setting shows only in a
    // window opened later.
    auto masked = [](int decimals) {
        return
            [decimals](const db::Value& v) { return QString::fromStdString(v.number().toString(decimals)); };
    };
    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(12, 10, 12, 10);
    auto* title = new QLabel(" 會員歷史交易明細", Form1());
    title->setStyleSheet(ui::headingStyle(26));
    lay->addWidget(title);
    grid = new ui::ListGrid(Form1(), "grid1");
    grid->bind(
        session(), cTaliasHis,
        {{"建檔日期", "tradedate2", 100},
         {"單據單號", "tradeno", 104},
         {.header = "單據金額", .field = "tamount2", .width = 96, .align = Qt::AlignRight | Qt::AlignVCenter},
         {"班別", "schno", 64},
         {"時間", "tradetime", 60},
         {.header = "數量", .field = "tradeqty", .width = 64, .shown = masked(qtyDec)},
         {"商品名稱", "goodname2", 130},
         {.header = "單位時數", .field = "pointqty", .width = 80, .shown = masked(qtyDec)},
         {"發票號碼", "recpno", 100},
         {.header = "小計金額", .field = "amount", .width = 96, .shown = masked(amoDec)}});
    lay->addWidget(grid, 1);
    auto* pics = new QHBoxLayout;
    pics->addStretch(1);
    auto pic = [&](const char* name, const char* caption, auto act) {
        QPushButton* b = ui::touchButton(Form1(), name, caption, 108, 56);
        connect(b, &QPushButton::clicked, this, act);
        pics->addWidget(b);
    };
    pic("itop", "最前", [this] {
        // The history table is made the selected one before the jump, here and in the button for
        // the last row.
        session().select(cTaliasHis);
        grid->first();
    });
    pic("ipgup", "上頁", [this] { grid->pageUp(); });
    pic("ipgdn", "下頁", [this] { grid->pageDown(); });
    pic("iend", "最後", [this] {
        session().select(cTaliasHis);
        grid->last();
    });
    pic("iclose", "離開", [this] { done(QDialog::Accepted); });
    lay->addLayout(pics);
    resize(1000, 700);
}

void Ctmhis::initFormSet() {
    puserright = "1111111111";
}

}  // namespace hd::members
