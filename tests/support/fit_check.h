#pragma once
// What a window shows that a user cannot read or take, measured as drawn: the caption of a button,
// the text of a label, a grid's column header or a visible cell wider (or a label taller) than the
// room the widget gives it (QFontMetrics against its rect, and against what its parents leave of
// it), a grid's column that runs past the grid's right edge where the texts of all its columns would
// fit the grid (or where it cannot scroll), and a touch control under the touch height (push
// buttons, check boxes and radio buttons), narrower than its mark and caption or with its mark
// drawn smaller than a finger's.
// Each find names the window, the widget and the text.
//
// By design and so not measured: a label that wraps its words, a label of rich text or a picture,
// a button without a caption, what is hidden, a label or mark scrolled wholly out of view, and
// columns a grid scrolls to because their texts together need more than its width (a month of days).
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ui/controls/controls.h"

namespace hdtest {

namespace fit {

inline std::string str(const QString& s) {
    return s.toStdString();
}

// The widest line of the text at those metrics.
inline int widest(const QFontMetrics& fm, const QString& text) {
    int w = 0;
    for (const QString& line : text.split('\n')) w = std::max(w, fm.horizontalAdvance(line));
    return w;
}

// What the widget's parents, up to the window, leave of its rectangle (in its own coordinates).
inline QRect shownPart(const QWidget& w, const QWidget& window) {
    QRect r = w.rect();
    QPoint at(0, 0);
    for (const QWidget* p = &w; p && p != &window; p = p->parentWidget()) {
        at += p->pos();
        const QWidget* up = p->parentWidget();
        if (!up) break;
        r &= up->rect().translated(-at);
    }
    return r;
}

inline std::string name(const QWidget& window, const QWidget& w) {
    return str(window.objectName()) + "." + str(w.objectName().isEmpty() ? w.metaObject()->className()
                                                                          : w.objectName());
}

inline void buttons(QWidget& window, std::vector<std::string>& out) {
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(&window)) continue;
        QString text = b->text();
        text.remove('&');
        const std::string which = name(window, *b) + " \"" + str(b->text()) + "\" ";
        const bool push = qobject_cast<QPushButton*>(b), tool = qobject_cast<QToolButton*>(b);
        const bool mark = qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b);
        if ((push || mark) && b->height() < hd::ui::kTouchHeight)
            out.push_back(which + std::to_string(b->height()) + " px high");
        if (mark) {
            // The box or circle itself is what shows it can be touched.
            QStyleOptionButton o;
            o.initFrom(b);
            const auto indicator =
                qobject_cast<QCheckBox*>(b) ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator;
            const QSize drawn = b->style()->subElementRect(indicator, &o, b).size();
            if (std::min(drawn.width(), drawn.height()) < hd::ui::kTouchMark)
                out.push_back(which + "mark drawn " + std::to_string(drawn.width()) + "x" +
                              std::to_string(drawn.height()) + " px");
        }
        if (text.isEmpty()) continue;
        const int needs = widest(b->fontMetrics(), text);
        if (push || tool) {
            // A tool button's own size for its caption counts its margins; a push button's is at
            // least a standard button's width, so its text is measured against the room inside its
            // frame.
            const int room = tool ? b->width() - (b->sizeHint().width() - needs) : b->width() - 8;
            if (needs > room)
                out.push_back(which + "needs " + std::to_string(needs) + " px of " + std::to_string(room));
        } else if (mark) {
            // The caption is drawn in the room the style leaves it beside the mark (less than the
            // size hint counts where a style sheet draws a larger mark), cut to what the box's
            // parents leave of it.
            QStyleOptionButton o;
            o.initFrom(b);
            o.text = b->text();
            o.icon = b->icon();
            o.iconSize = b->iconSize();
            const auto contents = qobject_cast<QCheckBox*>(b) ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents;
            const QRect shown = shownPart(*b, window);
            const QRect room = b->style()->subElementRect(contents, &o, b) & shown;
            if (!shown.isEmpty() && needs > room.width())
                out.push_back(which + "needs " + std::to_string(needs) + " px of " + std::to_string(room.width()) +
                              " beside its mark");
        }
    }
}

inline void labels(QWidget& window, std::vector<std::string>& out) {
    for (QLabel* l : window.findChildren<QLabel*>()) {
        if (!l->isVisibleTo(&window) || l->wordWrap() || l->text().isEmpty()) continue;
        if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
            continue;
        // The room QLabel draws its text in: inside its frame, margin and indent.
        const QFontMetrics fm = l->fontMetrics();
        int indent = l->indent();
        if (indent < 0) indent = l->frameWidth() > 0 ? fm.horizontalAdvance('x') / 2 : 0;
        QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        const Qt::Alignment a = l->alignment();
        if (a & Qt::AlignLeft) room.setLeft(room.left() + indent);
        if (a & Qt::AlignRight) room.setRight(room.right() - indent);
        const QRect shown = shownPart(*l, window);
        if (shown.isEmpty()) continue;  // scrolled out of view, not cut
        room &= shown;
        const QString text = QString(l->text()).remove('&');
        const int lines = static_cast<int>(text.count('\n')) + 1;
        const int wide = widest(fm, text);
        // A line needs the em of its font; further lines their spacing.
        const int high = l->fontInfo().pixelSize() + (lines - 1) * fm.lineSpacing();
        const std::string which = name(window, *l) + " \"" + str(l->text()) + "\" ";
        if (wide > room.width() + 1)
            out.push_back(which + "needs " + std::to_string(wide) + " px of " + std::to_string(room.width()));
        else if (high > room.height() + 1)
            out.push_back(which + "needs " + std::to_string(high) + " px high of " +
                          std::to_string(room.height()));
    }
}

// What a cell's text needs to be drawn whole: a cell elides a text wider than its room by any
// fraction of a pixel, and its room is the column less its grid line and the style's margins.
inline int cellNeeds(const QAbstractItemView& v, const QFontMetrics& fm, const QString& text) {
    const QFontMetricsF f(fm);
    qreal w = 0;
    for (const QString& line : text.split('\n')) w = std::max(w, f.horizontalAdvance(line));
    const int margin = v.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &v) + 1;
    const auto* t = qobject_cast<const QTableView*>(&v);
    return static_cast<int>(std::ceil(w)) + 2 * margin + (t && t->showGrid() ? 1 : 0);
}

inline void grids(QWidget& window, std::vector<std::string>& out) {
    for (QAbstractItemView* v : window.findChildren<QAbstractItemView*>()) {
        if (!v->isVisibleTo(&window) || !v->model()) continue;
        QHeaderView* h = nullptr;
        if (auto* t = qobject_cast<QTableView*>(v)) h = t->horizontalHeader();
        if (auto* t = qobject_cast<QTreeView*>(v)) h = t->header();
        if (!h) continue;
        QAbstractItemModel* m = v->model();
        const std::string grid = name(window, *v);
        const int viewWidth = std::min(v->viewport()->width(), shownPart(*v->viewport(), window).right() + 1);
        const int headerMargin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        // The rows on screen.
        auto* table = qobject_cast<QTableView*>(v);
        const int first = table ? table->rowAt(0) : -1;
        int last = table ? table->rowAt(v->viewport()->height() - 1) : -1;
        if (first >= 0 && last < 0) last = m->rowCount() - 1;
        // What each column's header and cells on screen need, and what they are given.
        struct Column {
            int c, needs;
            std::string text;  // the find, empty when the column shows whole
        };
        std::vector<Column> cols;
        int needed = 0;
        for (int c = 0; c < m->columnCount(); ++c) {
            if (h->isSectionHidden(c) || h->sectionSize(c) <= 0) continue;
            const QString head = m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            const std::string col = grid + " column " + std::to_string(c + 1) + " \"" + str(head) + "\" ";
            const int size = h->sectionSize(c);
            Column k{c, 0, {}};
            if (h->isVisibleTo(&window) && !head.isEmpty()) {
                k.needs = widest(h->fontMetrics(), head) + 2 * headerMargin;
                if (k.needs > size)
                    k.text = col + "header needs " + std::to_string(k.needs) + " px of " + std::to_string(size);
            }
            for (int r = first; r >= 0 && r <= last; ++r) {
                const QModelIndex i = m->index(r, c);
                const QString text = m->data(i, Qt::DisplayRole).toString();
                if (text.isEmpty()) continue;
                const QVariant f = m->data(i, Qt::FontRole);
                const QFontMetrics fm(f.isValid() ? f.value<QFont>() : v->font());
                const int needs = cellNeeds(*v, fm, text);
                k.needs = std::max(k.needs, needs);
                if (needs > size && k.text.empty())
                    k.text = col + "row " + std::to_string(r + 1) + " \"" + str(text) + "\" needs " +
                             std::to_string(needs) + " px of " + std::to_string(size);
            }
            needed += k.needs;
            const int right = h->sectionViewportPosition(c) + size;
            if (right > viewWidth + 1 && k.text.empty())
                k.text = col + "runs past the grid's right edge (" + std::to_string(right) + " px of " +
                         std::to_string(viewWidth) + ")";
            cols.push_back(k);
        }
        // Columns past the right edge are a fault where their texts would all fit the grid, or
        // where the grid cannot scroll to them; a grid whose texts need more (a month of days)
        // scrolls by design.
        const bool mustScroll = needed > viewWidth;
        for (const Column& k : cols) {
            if (k.text.empty()) continue;
            const bool past = k.text.find("runs past") != std::string::npos;
            if (past && mustScroll && v->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) continue;
            out.push_back(k.text);
        }
    }
}

}  // namespace fit

// Every find of the window, each naming the window, the widget and its text.
inline std::vector<std::string> fitFaults(QWidget& window) {
    std::vector<std::string> out;
    fit::buttons(window, out);
    fit::labels(window, out);
    fit::grids(window, out);
    return out;
}

}  // namespace hdtest
