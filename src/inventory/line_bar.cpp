#include "inventory/line_bar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

#include "ui/controls/dialog_kit.h"
#include "ui/grids/xbrowse.h"

namespace hd::inventory {

LineBar::LineBar(QWidget* parent, ui::XBrowse* grid, Steps steps, const QString& name)
    : QWidget(parent), grid_(grid) {
    setObjectName(name);
    auto* dl = new QHBoxLayout(this);
    dl->setContentsMargins(0, 0, 0, 0);
    const std::pair<const char*, const char*> own[] = {{"dellinebtn", "刪除一行"},
                                                       {"closepanelbtn", "關閉明細"},
                                                       {"copylinebtn", "複製一行"},
                                                       {"insertlinebtn", "插入一行"}};
    const std::function<void()> acts[] = {steps.deleteLine, steps.closePanel, steps.copyLine,
                                          steps.insertLine};
    for (size_t i = 0; i < 4; ++i) {
        QPushButton* p = ui::touchButton(this, own[i].first, own[i].second, 110, 60);
        connect(p, &QPushButton::clicked, this, [act = acts[i]] {
            if (act) act();
        });
        dl->addWidget(p);
    }
    const std::pair<const char*, const char*> moves[] = {
        {"firstlinebtn", "首行"}, {"pguplinebtn", "上頁"}, {"pgdnlinebtn", "下頁"}, {"lastlinebtn", "末行"}};
    for (const auto& [n, caption] : moves) {
        QPushButton* p = ui::touchButton(this, n, caption, 90, 60);
        dl->addWidget(p);
        const QString which = n;
        connect(p, &QPushButton::clicked, this, [this, which] {
            const int rows = grid_->model()->rowCount();
            if (rows == 0) return;
            if (which == "firstlinebtn") {
                goLine(0);
            } else if (which == "lastlinebtn") {
                goLine(rows - 1);
            } else {
                QKeyEvent e(QEvent::KeyPress, which == "pguplinebtn" ? Qt::Key_PageUp : Qt::Key_PageDown,
                            Qt::NoModifier);
                QApplication::sendEvent(grid_->grid(), &e);
            }
        });
    }
    dl->addStretch(1);
}

void LineBar::goLine(int row) {
    grid_->model()->goRow(row);
    grid_->grid()->followCursor();
}

}  // namespace hd::inventory
