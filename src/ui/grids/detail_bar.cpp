/*
 * Builds a row of eight touch buttons for a line grid. The first four run callbacks supplied by
 * the window; the other four go to move(), which drives the grid itself. The grid is held by plain
 * pointer and must outlive any press of a move button.
 */
#include "ui/grids/detail_bar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>

#include "ui/controls/dialog_kit.h"
#include "ui/grids/xbrowse.h"

namespace hd::ui {

DetailBar::DetailBar(QWidget* parent, XBrowse* grid, Steps steps, const QString& name)
    : QWidget(parent), grid_(grid) {
    setObjectName(name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    const std::pair<const char*, const char*> lines[] = {{"dellinebtn", "刪除一行"},
                                                         {"closepanelbtn", "關閉明細"},
                                                         {"copylinebtn", "複製一行"},
                                                         {"insertlinebtn", "插入一行"}};
    // Matched to `lines` by index, so both arrays must keep the same order: entry 2 is copylinebtn
    // and steps.copyLine.
    const std::function<void()> acts[] = {steps.deleteLine, steps.closePanel, steps.copyLine,
                                          steps.insertLine};
    for (size_t i = 0; i < 4; ++i) {
        QPushButton* b = touchButton(this, lines[i].first, lines[i].second, 110, 60);
        b->setFocusPolicy(Qt::NoFocus);
        // Each slot holds its own copy of the step, as `steps` and `acts` end with the
        // constructor. A step left empty makes its button do nothing.
        connect(b, &QPushButton::clicked, this, [act = acts[i]] {
            if (act) act();
        });
        row->addWidget(b);
    }
    const std::pair<const char*, const char*> moves[] = {
        {"firstlinebtn", "首行"}, {"pguplinebtn", "上頁"}, {"pgdnlinebtn", "下頁"}, {"lastlinebtn", "末行"}};
    for (const auto& [button, caption] : moves) {
        QPushButton* b = touchButton(this, button, caption, 90, 60);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, n = QString(button)] { move(n); });
        row->addWidget(b);
    }
    row->addStretch(1);
}

QPushButton* DetailBar::button(const QString& name) const {
    return findChild<QPushButton*>(name);
}

void DetailBar::move(const QString& button) {
    const int rows = grid_->model()->rowCount();
    // An empty grid has no row to go to; the last row would work out as -1.
    if (rows == 0) return;
    if (button == "firstlinebtn" || button == "lastlinebtn") {
        // Rows count from 0, so with 20 rows the last is 19.
        grid_->model()->goRow(button == "firstlinebtn" ? 0 : rows - 1);
        grid_->grid()->followCursor();
        return;
    }
    QKeyEvent e(QEvent::KeyPress, button == "pguplinebtn" ? Qt::Key_PageUp : Qt::Key_PageDown,
                Qt::NoModifier);
    // Paging is left to the grid's own key handling. sendEvent delivers at once and does not take
    // ownership, so an event on the stack is enough.
    QApplication::sendEvent(grid_->grid(), &e);
}

}  // namespace hd::ui
