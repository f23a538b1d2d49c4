/*
 * Builds one checkable button for each page the frame has at construction, then keeps buttons and
 * frame in step. A click sets the frame's current page, and the frame's currentChanged signal
 * comes back through sync to check the matching button, so a page change made elsewhere shows here
 * too.
 */
#include "ui/controls/tab_rows.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/controls/dialog_kit.h"
#include "ui/style.h"

namespace hd::ui {

namespace {
constexpr int kTabHeight = 30;
constexpr int kTabFontPx = 15;
}  // namespace

TabRows::TabRows(QWidget* parent, QTabWidget* pages, int perRow, const QString& name)
    : QWidget(parent), pages_(pages) {
    setObjectName(name);
    pages_->tabBar()->hide();
    const int n = pages_->count();
    perRow = std::max(1, perRow);
    // Rounds up to the rows needed, then spreads the pages over them: 20 pages by 9 make 3 rows,
    // and (20 + 2) / 3 gives 7, 7 and 6. With no pages inRow is 0, but the loop that divides by it
    // does not run.
    rows_ = n == 0 ? 0 : (n + perRow - 1) / perRow;
    const int inRow = rows_ == 0 ? 0 : (n + rows_ - 1) / rows_;  // even rows: 27 by 9 is 9, 9, 9

    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    setStyleSheet(ui::css(
        "QPushButton{background:#e8eef2;color:@ink;border:1px solid #9fb3c2;border-radius:4px;}"
        "QPushButton:checked{background:@frame;color:white;border-color:@frame;font-weight:bold;}"));
    QHBoxLayout* row = nullptr;
    for (int i = 0; i < n; ++i) {
        if (i % inRow == 0) {
            row = new QHBoxLayout;
            row->setSpacing(2);
            rows->addLayout(row);
        }
        auto* b = new QPushButton(pages_->tabText(i), this);
        b->setObjectName(QString("tab%1").arg(i + 1));
        b->setCheckable(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setFixedHeight(kTabHeight);
        b->setMinimumWidth(0);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setPixelFont(b, kTabFontPx);
        group->addButton(b, i);
        row->addWidget(b, 1);
        tabs_.push_back(b);
        connect(b, &QPushButton::clicked, this, [this, i] { pages_->setCurrentIndex(i); });
    }
    // A short last row keeps the width of the others' tabs.
    if (row && n % inRow != 0) row->addStretch(inRow - n % inRow);
    connect(pages_, &QTabWidget::currentChanged, this, &TabRows::sync);
    // currentChanged tells only of later changes, so the page already on show is checked here.
    sync(pages_->currentIndex());
}

QPushButton* TabRows::tab(int number) const {
    return number >= 1 && number <= count() ? tabs_[static_cast<size_t>(number - 1)] : nullptr;
}

void TabRows::sync(int current) {
    // The index is -1 when the frame has no page. setChecked does not emit clicked, so the page is
    // not set again from here.
    if (current >= 0 && current < count()) tabs_[static_cast<size_t>(current)]->setChecked(true);
}

}  // namespace hd::ui
