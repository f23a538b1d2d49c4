/*
 * Shows the lines of a document in an editable grid with insert, delete and copy buttons, over the
 * cursor that pbrowselect names in the form's session. Insert and delete read all rows into
 * memory, change that list, delete the cursor's rows and append the list again; copy only appends.
 * The model, the cursor's position and the view's current row are separate states, so after a
 * change the model is reloaded first, then the cursor is placed, then the view follows it. Row
 * operations and typing depend on the form accepting input, and a numbering field limits how many
 * lines a document can hold.
 */
#include "ui/grids/xbrowse.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "core/globals.h"
#include "core/named/basic.h"
#include "ui/forms/show_outcome.h"

namespace hd::ui {

namespace {

// The numbering field of a line cursor: line_no, else no, a number either way.
const db::FieldDef* numberingField(const db::Cursor& c) {
    // A line_no that is not numeric is passed over and "no" is tried; when both are numeric,
    // line_no wins.
    for (const char* name : {"line_no", "no"}) {
        const db::FieldDef* f = c.def().field(name);
        if (f && (f->type() == db::FieldType::N || f->type() == db::FieldType::I)) return f;
    }
    return nullptr;
}

}  // namespace

// The highest number the numbering field can hold: the whole part of the largest value for its
// width and decimals, so a width of 3 without decimals gives 999. 0 means there is no numbering
// field, and so no limit.
long long lastLineNumber(const db::Cursor& lines) {
    const db::FieldDef* f = numberingField(lines);
    if (!f) return 0;
    if (f->type() == db::FieldType::I) return 2147483647;
    return Decimal::largest(f->width(), f->decimals()).trunc(0).toInt();
}

// Compares the number of rows, not the highest number in use. With a limit of 999, a list of 998
// rows still takes one more, while at 999 the new line would need number 1000 and is refused. An
// empty outcome means there is room.
core::Outcome noRoomForLine(db::Cursor& lines) {
    const long long last = lastLineNumber(lines);
    if (last <= 0 || lines.recCount() < last) return {};
    return core::Outcome::info("本單明細已達 " + std::to_string(last) + " 筆上限,無法再新增明細");
}

// Shows the refusal itself, so it belongs right before a line is added and not in a silent test of
// state.
bool roomForLine(db::Cursor& lines) {
    const core::Outcome no = noRoomForLine(lines);
    if (no) showOutcome(no);
    return !no;
}

XBrowse::XBrowse(QWidget* parent, const QString& name) : QFrame(parent) {
    setObjectName(name);
    grid_ = new GridView(this, "Grid1");
    // Moving to another cell already opens its editor, so an editor may be open whenever a button
    // or key starts a row operation; those paths commit it first.
    grid_->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked |
                           QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    // Two blank columns stand in the grid until bind() sets the real ones.
    grid_->setColumns({{.header = "", .field = ""}, {.header = "", .field = ""}});
    model()->editable = [this](int column) { return columnEditable(column); };

    const bool en = core::globals().english();
    struct B {
        const char* name;
        const char* zh;
        const char* zhTip;
        const char* en;
        const char* enTip;
    };
    const B defs[] = {{"Scmdbtn1", "插入", "插入一行", "Insert", "Insert a row"},
                      {"Scmdbtn2", "刪除", "刪除一行", "Delete", "Delete a row"},
                      {"Scmdbtn3", "複製", "覆製一行", "Copy", "Copy a row"}};
    auto* side = new QVBoxLayout;
    side->setContentsMargins(0, 0, 0, 0);
    for (size_t i = 0; i < 3; ++i) {
        auto* b = new QPushButton(en ? QString(defs[i].en) : QString::fromUtf8(defs[i].zh), this);
        b->setObjectName(defs[i].name);
        b->setToolTip(en ? QString(defs[i].enTip) : QString::fromUtf8(defs[i].zhTip));
        b->setMinimumSize(96, 56);
        QFont f = b->font();
        f.setPixelSize(16);
        b->setFont(f);
        b->setAutoDefault(false);
        // Pressing a button leaves the focus in the grid. No entry rule runs because of it, but an
        // open cell editor is not closed by it either, which is why lineOperation() writes pending
        // typing itself.
        b->setFocusPolicy(Qt::NoFocus);
        buttons_[i] = b;
        side->addWidget(b);
    }
    side->addStretch(1);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(grid_, 1);
    lay->addLayout(side);

    connect(buttons_[0], &QPushButton::clicked, this, [this] { insertLine(); });
    connect(buttons_[1], &QPushButton::clicked, this, [this] { deleteLine(); });
    connect(buttons_[2], &QPushButton::clicked, this, [this] { copyLine(); });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex&) { onCurrentChanged(now); });
    // True means the key is used up and the table view does not see it.
    grid_->keyHook = [this](QKeyEvent* e) {
        // Columns beyond the second have no function keys of their own.
        if (e->key() >= Qt::Key_F3 && e->key() <= Qt::Key_F12 && grid_->currentIndex().column() >= 2) return true;
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            // Enter goes on to the next cell of the line, and never to a default button of the window.
            const QModelIndex cur = grid_->currentIndex();
            // On the last column the cell stays current, and the key is still used up.
            if (cur.isValid() && cur.column() + 1 < model()->columnCount())
                grid_->setCurrentIndex(model()->index(cur.row(), cur.column() + 1));
            return true;
        }
        return addRowBelow(e);
    };
    // Entering the grid from outside it runs the entry rule; coming back from another window, or
    // from the grid's own cell editor, is no entry.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        auto inside = [this](QWidget* w) { return w && (w == grid_ || grid_->isAncestorOf(w)); };
        if (noEntry_ || !inside(now) || inside(old)) return;
        const Qt::FocusReason r = grid_->lastFocusReason();
        if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason) return;
        // When the focus comes from no widget at all, old is null and the move still counts as an
        // entry.
        if (old && old->window() != window()) return;
        if (onEnter) onEnter();
        else enterGrid();
    });
}

db::DataSession* XBrowse::session() const {
    StdForms* f = form();
    return f ? &f->session() : model()->session();
}

void XBrowse::bind(std::vector<GridColumn> columns) {
    grid_->setColumns(std::move(columns));
    model()->setSource(session(), pbrowselect.trimmed().toStdString());
    grid_->followCursor();
}

QPushButton* XBrowse::button(int n) const { return n >= 1 && n <= 3 ? buttons_[static_cast<size_t>(n - 1)] : nullptr; }

void XBrowse::setButtonsVisible(bool on) {
    for (QPushButton* b : buttons_) b->setVisible(on);
}

bool XBrowse::takesInput() const {
    StdForms* f = form();
    return f && f->acceptsInput();
}

// pbrowmark holds one character per column, and '0' locks the column. With "101" the second column
// is locked, and a fourth column, past the end of the text, is open.
bool XBrowse::columnEditable(int column) const {
    if (!takesInput()) return false;
    return column >= pbrowmark.size() || pbrowmark[column] != '0';
}

// Takes the digits at the end of pbrowcolname as a column number counted from 1: "Column12" gives
// 12. A name without such digits, or with 0, gives 1.
int XBrowse::firstColumn() const {
    int i = static_cast<int>(pbrowcolname.size());
    while (i > 0 && pbrowcolname[i - 1].isDigit()) --i;
    bool ok = false;
    int n = pbrowcolname.mid(i).toInt(&ok);
    return ok && n >= 1 ? n : 1;
}

void XBrowse::onCurrentChanged(const QModelIndex& now) {
    if (!now.isValid()) return;
    // Counted from 1 at the top row on screen, not from the start of the list: model row 7 with
    // row 5 at the top gives 3. activateCell() reverses this.
    pactiverow = now.row() - grid_->topRow() + 1;
    pactivecol = now.column() + 1;
    // Past the last row there is no record to note, so pnowrecno keeps its earlier value.
    if (db::Cursor* c = cursor(); c && !c->eof()) pnowrecno = c->recno();
}

// Down on the last line, or in an empty list, appends a line. False leaves the key to its normal
// movement; once an append is tried the answer is true, even when there was no room.
bool XBrowse::addRowBelow(QKeyEvent* e) {
    if (e->key() != Qt::Key_Down || e->modifiers() != Qt::NoModifier || !takesInput()) return false;
    db::Cursor* c = cursor();
    // The last row of the list, not of the rows on screen (a long list shows through a window).
    const int n = model()->listRows();
    const QModelIndex cur = grid_->currentIndex();
    if (!c || (n > 0 && (!cur.isValid() || grid_->currentListRow() != n - 1))) return false;
    // Typing is written before appendBlank() and reload() change the cursor and the rows under the
    // editor.
    grid_->commitOpenEditor();
    if (!roomForLine(*c) || !c->appendBlank()) return true;
    model()->reload();
    grid_->followCursor();
    grid_->setCurrentListRow(model()->listRows() - 1, cur.isValid() ? cur.column() : 0);
    return true;
}

void XBrowse::enterGrid() {
    db::Cursor* c = cursor();
    if (takesInput() && c) {
        if (db::DataSession* s = session()) s->select(model()->alias());
        c->goTop();
        // An empty list gets a first line on entry, so that there is a cell to type into.
        if (c->eof()) c->appendBlank();
        model()->reload();
        grid_->scrollToTop();
        grid_->followCursor();
    }
    activateCell(pactiverow, pactivecol);
}

void XBrowse::activateCell(int row, int column) {
    const int n = model()->rowCount();
    if (n == 0 || model()->columnCount() == 0) return;
    // Row 3 with model row 4 at the top is model row 6; in a model of 5 rows it is clamped to 4,
    // the last.
    const int r = std::clamp(grid_->topRow() + row - 1, 0, n - 1);
    const int col = std::clamp(column - 1, 0, model()->columnCount() - 1);
    grid_->setCurrentIndex(model()->index(r, col));
}

void XBrowse::focusColumn(int column) {
    // The focus change is reported while setFocus() runs. Without the flag it would count as an
    // entry, and enterGrid() would send the cursor to the first row, losing the place a row
    // operation has just set.
    noEntry_ = true;
    grid_->setFocus(Qt::OtherFocusReason);
    noEntry_ = false;
    const QModelIndex cur = grid_->currentIndex();
    if (cur.isValid()) {
        const int col = std::clamp(column - 1, 0, std::max(0, model()->columnCount() - 1));
        grid_->setCurrentIndex(model()->index(cur.row(), col));
    }
}

// The place of the current row in scan order, from 1, or 0 past the end. It is counted because a
// record number says nothing about the place in the list.
int XBrowse::linePosition() {
    db::Cursor* c = cursor();
    if (!c || c->eof()) return 0;
    const long long rn = c->recno();
    int p = 1;
    c->scan([&](db::Cursor& r) {
        if (r.recno() == rn) return false;
        ++p;
        return true;
    });
    return p;
}

// The values are held in memory, since rebuild() deletes the rows they came from.
XBrowse::Rows XBrowse::allRows() {
    Rows rows;
    db::Cursor* c = cursor();
    if (!c) return rows;
    c->scan([&](db::Cursor& r) {
        rows.push_back(r.row());
        return true;
    });
    return rows;
}

int XBrowse::lineField() const {
    db::Cursor* c = cursor();
    const db::FieldDef* f = c ? numberingField(*c) : nullptr;
    return f ? c->fieldIndex(f->name) : -1;
}

// Numbers the rows 1, 2, 3 in list order, in memory only; rebuild() writes them. Nothing changes
// without a numbering field or with pkeepnumbers set.
void XBrowse::renumber(Rows& rows) const {
    const int i = lineField();
    if (i < 0 || pkeepnumbers) return;
    for (size_t n = 0; n < rows.size(); ++n) rows[n][static_cast<size_t>(i)] = db::Value(static_cast<int64_t>(n + 1));
}

void XBrowse::rebuild(const Rows& rows) {
    db::Cursor* c = cursor();
    if (!c) return;
    // The present rows go and the new sequence is appended: in a buffered view the old rows are
    // deletions and the new ones insertions, written when the window saves.
    c->scan([](db::Cursor& r) {
        r.deleteRow();
        return true;
    });
    for (const auto& r : rows) {
        c->appendBlank();
        // Empty values are skipped, as the appended blank row needs no write for them.
        for (int i = 0; i < c->fieldCount() && i < static_cast<int>(r.size()); ++i)
            if (!r[static_cast<size_t>(i)].isEmptyValue()) c->replace(i, r[static_cast<size_t>(i)]);
    }
}

// Takes a list row counted from 0. The reload comes first, because the model must know the new
// number of rows before it can go to one.
void XBrowse::afterRowOperation(int goToRow) {
    model()->reload();
    model()->goListRow(goToRow);
    grid_->followCursor();
    focusColumn(firstColumn());
}

void XBrowse::lineOperation(const std::function<void(db::Cursor&)>& op) {
    // Pending typing first; the lines' cursor selected while the operation runs, then the caller's again.
    if (!takesInput()) return;
    commitToData();
    db::DataSession* s = session();
    db::Cursor* c = cursor();
    if (!s || !c) return;
    const std::string before = s->selected();
    s->select(model()->alias());
    op(*c);
    // The earlier alias is selected again only if it is still open after the operation.
    if (!before.empty() && s->used(before)) s->select(before);
}

bool XBrowse::insertLine() {
    bool added = false;
    lineOperation([this, &added](db::Cursor& c) {
        if (!c.eof() && roomForLine(c)) {
            added = true;
            const int p = linePosition();
            Rows rows = allRows();
            std::vector<db::Value> blank;
            for (const auto& f : c.def().fields) blank.push_back(db::Value::empty(f.type()));
            rows.insert(rows.begin() + p, std::move(blank));
            renumber(rows);
            rebuild(rows);
            afterRowOperation(p);  // the new line, at position p + 1
        }
    });
    return added;
}

void XBrowse::deleteLine() {
    lineOperation([this](db::Cursor& c) {
        // The place is taken before the row is deleted, while the row can still be counted.
        const int p = c.eof() ? static_cast<int>(c.recCount()) : linePosition();
        if (!c.eof()) c.deleteRow();
        Rows rows = allRows();
        // Here renumbering also depends on a setting, unlike in insertLine().
        if (settings::on(settings::named::renumberLines)) renumber(rows);
        rebuild(rows);
        afterRowOperation(p <= 2 ? 0 : p - 2);  // the line before the deleted one
    });
}

// The copy goes to the end of the list, not below the line it came from. Past the end there is no
// line to copy, and a blank one is added.
bool XBrowse::copyLine() {
    bool added = false;
    lineOperation([this, &added](db::Cursor& c) {
        if (!roomForLine(c)) return;
        added = true;
        // The values are read before appendBlank(), which makes the new row current.
        std::vector<db::Value> src;
        for (int i = 0; i < c.fieldCount(); ++i) {
            const db::FieldDef& f = c.def().fields[static_cast<size_t>(i)];
            // Memo texts stay behind; key fields are copied as they are.
            src.push_back(c.eof() || f.type() == db::FieldType::M ? db::Value::empty(f.type()) : c.value(i));
        }
        c.appendBlank();
        for (int i = 0; i < c.fieldCount(); ++i)
            if (!src[static_cast<size_t>(i)].isEmptyValue()) c.replace(i, src[static_cast<size_t>(i)]);
        model()->reload();
        focusColumn(firstColumn());
        if (const int li = lineField(); li >= 0 && !pkeepnumbers) {
            int64_t n = 1;
            c.scan([&](db::Cursor& r) {
                // Only rows whose number differs are written: 1, 2, 5 changes just the third row,
                // to 3.
                if (r.value(li).number() != Decimal(static_cast<long long>(n))) r.replace(li, db::Value(n));
                ++n;
                return true;
            });
        }
        c.goBottom();
        // One step past the last row leaves the cursor at its end, so followCursor() draws no row
        // as current.
        c.skip(1);
        model()->reload();
        grid_->followCursor();
    });
    return added;
}

void XBrowse::refreshFromData() {
    const std::string alias = pbrowselect.trimmed().toStdString();
    db::DataSession* s = session();
    // Typing not yet written is dropped, not committed: the grid is to show the data as it now
    // stands.
    grid_->discardOpenEditor();
    // A changed session or alias needs a new source; a difference in letter case alone does not,
    // and the rows are just read again.
    if (s && (model()->session() != s || QString::fromStdString(model()->alias()).compare(pbrowselect.trimmed(), Qt::CaseInsensitive) != 0))
        model()->setSource(s, alias);
    else
        model()->reload();
    grid_->followCursor();
}

void XBrowse::commitToData() { grid_->commitOpenEditor(); }

}  // namespace hd::ui
