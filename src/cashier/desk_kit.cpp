/*
 * Gives the small front desk windows a common look: deskFrame() sets up the window itself, while
 * deskTitle() and pagingRow() return widgets that the caller places in its own layout.
 */
#include "cashier/desk_kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <utility>

#include "ui/controls/dialog_kit.h"
#include "ui/forms/stdforms.h"
#include "ui/grids/listgrid.h"
#include "ui/style.h"

namespace hd::cashier {

void deskFrame(ui::StdForms& w, const QString& caption) {
    w.setWindowTitle(caption);  // recorded by the audit log, not shown
    w.setWindowFlag(Qt::FramelessWindowHint, true);
    w.pcondflag = 3;
    w.pxytype = 2;
    // The #Form1 selector keeps the border and background on the form alone; a bare rule would
    // also reach its child widgets.
    w.Form1()->setStyleSheet("QWidget#Form1{background:#eef2f7;border:2px solid #41618a;}");
}

QLabel* deskTitle(QWidget* parent, const QString& text) {
    QLabel* l = ui::touchLabel(parent, "titlelabel", text, 24);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(ui::css("color:@caption;font-weight:bold;"));
    return l;
}

QWidget* pagingRow(QWidget* parent, ui::ListGrid* grid) {
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    // Captions and object names are matched by position, so both arrays must keep the same order:
    // 最後, the fourth, becomes endbtn. Each action holds the bare grid pointer, so the grid must
    // live as long as the buttons can be pressed.
    const std::pair<const char*, std::function<void()>> keys[] = {{"最前", [grid] { grid->first(); }},
                                                                  {"上頁", [grid] { grid->pageUp(); }},
                                                                  {"下頁", [grid] { grid->pageDown(); }},
                                                                  {"最後", [grid] { grid->last(); }}};
    const char* names[] = {"topbtn", "pgupbtn", "pgdnbtn", "endbtn"};
    int i = 0;
    for (const auto& [caption, act] : keys) {
        QPushButton* b = ui::touchButton(row, names[i++], caption, 96, 56);
        QObject::connect(b, &QPushButton::clicked, row, act);
        h->addWidget(b);
    }
    h->addStretch(1);
    return row;
}

}  // namespace hd::cashier
