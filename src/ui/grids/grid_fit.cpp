#include "ui/grids/grid_fit.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "ui/grids/showgrid.h"

namespace hd::ui {

namespace {

// The widest line of the text, rounded up: the painter lays text out in fractions of a pixel and
// elides a text that is wider by any of them.
int widest(const QFontMetrics& fm, const QString& text) {
    const QFontMetricsF f(fm);
    qreal w = 0;
    for (const QString& line : text.split('\n')) w = std::max(w, f.horizontalAdvance(line));
    return static_cast<int>(std::ceil(w));
}

class GridFit : public QObject {
public:
    explicit GridFit(GridView& grid) : QObject(&grid), grid_(grid) {
        setObjectName("gridfit");
        grid.installEventFilter(this);
        grid.viewport()->installEventFilter(this);
        CursorModel* m = grid.cursorModel();
        // The texts on screen change with the rows and with the scroll. A change is fitted once
        // the event loop comes round, so that changes in a row make one fit, which reads the rows
        // the paint reads next.
        connect(m, &QAbstractItemModel::modelReset, this, [this] { fitSoon(); });
        connect(m, &QAbstractItemModel::layoutChanged, this, [this] { fitSoon(); });
        connect(m, &QAbstractItemModel::rowsInserted, this, [this] { fitSoon(); });
        connect(m, &QAbstractItemModel::rowsRemoved, this, [this] { fitSoon(); });
        connect(m, &QAbstractItemModel::dataChanged, this, [this] { fitSoon(); });
        connect(grid.verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fitSoon(); });
    }

    void fitSoon() {
        if (pending_) return;
        pending_ = true;
        QTimer::singleShot(0, this, [this] {
            pending_ = false;
            fit();
        });
    }

    int leastRow = GridView::kRowHeight;

    void fit() {
        // One fit at a time: a fit that resizes the viewport comes back here.
        if (fitting_ || !grid_.isVisible()) return;
        fitting_ = true;
        fitColumns();
        fitRows();
        fitting_ = false;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if ((o == grid_.viewport() && e->type() == QEvent::Resize) || (o == &grid_ && e->type() == QEvent::Show))
            fit();
        return false;
    }

private:
    void fitRows() {
        // As many rows as fit at the least height, sharing the room: no row shows in part. The
        // rows are of one height, which the header gives every row it holds at once; a long list
        // holds only the rows on screen (its window).
        const int room = grid_.viewport()->height();
        const int rows = std::max(1, room / leastRow);
        const int h = std::max(leastRow, room / rows);
        QHeaderView* v = grid_.verticalHeader();
        if (v->minimumSectionSize() > leastRow) v->setMinimumSectionSize(leastRow);
        if (v->defaultSectionSize() != h) v->setDefaultSectionSize(h);
        grid_.cursorModel()->setWindowRows(rows);
    }

    void fitColumns() {
        CursorModel* m = grid_.cursorModel();
        const std::vector<GridColumn>& cols = m->columns();
        const int n = std::min(static_cast<int>(cols.size()), m->columnCount());
        if (n == 0) return;
        QHeaderView* h = grid_.horizontalHeader();
        QStyle* style = grid_.style();
        const int headMargin = style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        // A cell's text is drawn inside the style's margin on each side, in the column's width less
        // its grid line.
        const int cellMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid_) + 1;
        const int gridLine = grid_.showGrid() ? 1 : 0;
        const QFontMetrics headFont = h->fontMetrics(), cellFont = grid_.fontMetrics();
        // The rows on screen, no more than the room holds at the least height: measuring reads
        // only rows that painting reads too.
        const int first = grid_.rowAt(0);
        int last = grid_.rowAt(grid_.viewport()->height() - 1);
        if (first >= 0 && last < 0) last = m->rowCount() - 1;
        last = std::min(last, first + grid_.viewport()->height() / std::max(1, leastRow));
        std::vector<int> width(static_cast<size_t>(n), 0), need(static_cast<size_t>(n), 0);
        int total = 0, slack = 0;
        for (int c = 0; c < n; ++c) {
            if (grid_.isColumnHidden(c)) continue;
            const GridColumn& col = cols[static_cast<size_t>(c)];
            int& needs = need[static_cast<size_t>(c)];
            if (!h->isHidden() && !col.header.isEmpty()) needs = widest(headFont, col.header) + 2 * headMargin;
            if (!col.button.isEmpty()) {
                // The button drawn in the cell: its caption inside its frame, inside the cell's margin.
                QStyleOptionButton b;
                b.text = col.button;
                b.fontMetrics = cellFont;
                const QSize s = style->sizeFromContents(
                    QStyle::CT_PushButton, &b, {widest(cellFont, col.button), cellFont.height()}, &grid_);
                needs = std::max(needs, s.width() + 8);
            } else {
                for (int r = first; r >= 0 && r <= last; ++r) {
                    const QString text = m->data(m->index(r, c), Qt::DisplayRole).toString();
                    if (!text.isEmpty()) needs = std::max(needs, widest(cellFont, text) + 2 * cellMargin + gridLine);
                }
            }
            width[static_cast<size_t>(c)] = std::max(col.width, needs);
            total += width[static_cast<size_t>(c)];
            slack += width[static_cast<size_t>(c)] - needs;
        }
        // Over the room: the columns that want more than they need give way, each by its share.
        const int over = std::min(total - grid_.viewport()->width(), slack);
        if (over > 0) {
            int taken = 0, spared = 0;
            for (int c = 0; c < n; ++c) {
                const int spare = width[static_cast<size_t>(c)] - need[static_cast<size_t>(c)];
                if (grid_.isColumnHidden(c) || spare <= 0) continue;
                spared += spare;
                // Shares rounded on the running sum, so that they add up to what is over.
                const int upTo = static_cast<int>(static_cast<long long>(over) * spared / slack);
                width[static_cast<size_t>(c)] -= upTo - taken;
                taken = upTo;
            }
        }
        for (int c = 0; c < n; ++c)
            if (!grid_.isColumnHidden(c) && grid_.columnWidth(c) != width[static_cast<size_t>(c)])
                grid_.setColumnWidth(c, width[static_cast<size_t>(c)]);
    }

    GridView& grid_;
    bool fitting_ = false, pending_ = false;
};

GridFit* fitOf(const GridView& grid) {
    return grid.findChild<GridFit*>("gridfit", Qt::FindDirectChildrenOnly);
}

}  // namespace

void installGridFit(GridView& grid) {
    if (!fitOf(grid)) new GridFit(grid);
}

void fitGrid(GridView& grid) {
    if (GridFit* f = fitOf(grid)) f->fit();
}

void setLeastRowHeight(GridView& grid, int px) {
    installGridFit(grid);
    GridFit* f = fitOf(grid);
    f->leastRow = std::max(1, px);
    grid.verticalHeader()->setMinimumSectionSize(f->leastRow);
    grid.verticalHeader()->setDefaultSectionSize(f->leastRow);
    f->fit();
}

int rowsShown(const GridView& grid) {
    return std::max(1, grid.viewport()->height() / std::max(1, grid.verticalHeader()->defaultSectionSize()));
}

}  // namespace hd::ui
