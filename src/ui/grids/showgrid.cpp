/*
 * Shows the rows of a database cursor in a table view and builds the pick windows and the search
 * dialog on it. The model moves the session's own cursor to read a block of rows, keeps their
 * texts and puts the cursor back; long ways are counted in slices between events. A list row is a
 * place in the whole list, a model row a place in the window the view holds, and the two must be
 * converted at each crossing. Current row and cursor follow each other, with a flag that breaks
 * the circle. The pick windows set their answer before they close.
 */
#include "ui/grids/showgrid.h"

#include <QApplication>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <climits>

#include "core/data_errors.h"
#include "core/fatal.h"
#include "core/field_decimals.h"
#include "core/globals.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/keyfields.h"
#include "ui/forms/number_put.h"
#include "ui/grids/grid_fit.h"

namespace hd::ui {

namespace {

QFont touchFont(const QFont& base, int px = 16) {
    QFont f = base;
    f.setPixelSize(px);
    return f;
}

// The two pictures of the pick grid's buttons: a tick for OK, a cross for quit.
QIcon pictureIcon(bool ok) {
    // Strokes 7 pixels wide with round caps reach 3.5 pixels beyond their points, so the points
    // keep away from the edge of the 48 pixel square: the tick's right end at 39 paints to 42.5.
    QPixmap pm(48, 48);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(
        QPen(ok ? QColor(0, 140, 60) : QColor(200, 40, 40), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (ok) {
        p.drawPolyline(QPolygonF({QPointF(9, 25), QPointF(20, 36), QPointF(39, 12)}));
    } else {
        p.drawLine(12, 12, 36, 36);
        p.drawLine(36, 12, 12, 36);
    }
    return QIcon(pm);
}

QPushButton* touchButton(QWidget* parent, const QString& name, const QString& caption,
                         const QString& tip = {}) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(tip.isEmpty() ? caption : tip);
    b->setMinimumSize(96, 56);
    b->setFont(touchFont(b->font(), 18));
    // In a Qt dialog an auto-default button can be pressed by Enter typed elsewhere; without
    // focus, too, a tap leaves the keyboard where it was, in the grid or a text box.
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

bool isNumeric(const db::FieldDef& f) {
    return f.type() == db::FieldType::N || f.type() == db::FieldType::I;
}

}  // namespace

// Text fields come whole, with their trailing blanks if the value has them. For a number the
// field's name, width and decimals decide the places shown, which may be fewer than it stores;
// editText gives the fuller form. An empty date is an empty text.
QString shownText(const db::FieldDef& f, const db::Value& v) {
    switch (f.type()) {
        case db::FieldType::C:
        case db::FieldType::M:
            return QString::fromStdString(v.text());
        case db::FieldType::N:
            return QString::fromStdString(core::shownNumber(v.number(), f.name, f.width(), f.decimals()));
        case db::FieldType::I:
            return QString::number(v.integer());
        case db::FieldType::D: {
            Date d = v.date();
            if (d.isEmpty()) return {};
            return QString::fromStdString(core::globals().showDate(d));
        }
    }
    return {};
}

// Differs from shownText for type N alone. It gives an editor its starting text, and setData
// compares old and new values in this form, so that a place the cell does not show still counts as
// a change.
QString editText(const db::FieldDef& f, const db::Value& v) {
    if (f.type() != db::FieldType::N) return shownText(f, v);
    return QString::fromStdString(core::editedNumber(v.number(), f.name, f.width(), f.decimals()));
}

// No value means that the text cannot be read as the field's type. Text fields take it untrimmed,
// so blanks typed at either end are kept. An integer is held against the field's limits here,
// before it is converted; for type N that check is left to setData, which can then name the limit.
std::optional<db::Value> typedValue(const db::FieldDef& f, const QString& text) {
    const std::string t = text.trimmed().toStdString();
    switch (f.type()) {
        case db::FieldType::C:
        case db::FieldType::M:
            return db::Value(text.toStdString());
        case db::FieldType::N: {
            auto d = typedNumber(text);
            if (!d) return std::nullopt;
            return db::Value(*d);
        }
        case db::FieldType::I: {
            auto d = typedNumber(text);
            if (!d || !NumberShape::of(f).holds(*d)) return std::nullopt;
            return db::Value(static_cast<int64_t>(d->round(0).toInt()));
        }
        case db::FieldType::D: {
            // Emptying the cell is a valid answer for a date and clears it, unlike a text that
            // cannot be read, which is refused below.
            if (t.empty()) return db::Value(Date());
            // Typed in the form the dates are shown in, as in every text box.
            auto d = core::globals().parseDate(t);
            if (!d || d->isEmpty()) return std::nullopt;
            return db::Value(*d);
        }
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- CursorModel

CursorModel::CursorModel(QObject* parent) : QAbstractTableModel(parent) {
    // A timer of zero milliseconds fires once the waiting events are handled, so input and
    // painting get their turn between two slices of counting. It is single shot: countOn starts it
    // again while the target is not reached.
    counter_ = new QTimer(this);
    counter_->setSingleShot(true);
    counter_->setInterval(0);
    connect(counter_, &QTimer::timeout, this, &CursorModel::countOn);
}

// Looked up by alias at each use, with no pointer kept, so the session may close or reopen the
// cursor between two events. Null is a normal answer and callers must test for it.
db::Cursor* CursorModel::cursor() const {
    if (!session_ || alias_.empty()) return nullptr;
    return session_->cursor(alias_);
}

// Drops the rows read, to be read again when next asked for. The old texts replace lastRead_ as a
// whole and are not merged into it; a second call in a row finds the cache empty and leaves them
// there. It is const because reading, and so painting, may call it.
void CursorModel::forget() const {
    // What was read stays at hand for a read that fails (the server out of reach): the grid goes
    // on showing the rows it last read rather than blank ones.
    if (!cache_.empty()) lastRead_ = std::move(cache_);
    // A container that was moved from holds unspecified contents until it is cleared.
    cache_.clear();
    // The record ids go with the texts: after a change of the rows another record may stand at the
    // same place.
    marks_.clear();
}

void CursorModel::setSource(db::DataSession* session, const std::string& alias) {
    beginResetModel();
    session_ = session;
    alias_ = alias;
    forget();
    rowsRead_ = 0;
    current_ = -1;
    top_ = 0;
    target_ = -1;
    follow_ = -1;
    afterCount_.clear();
    db::Cursor* c = cursor();
    // No cursor counts as a known count of 0. An unknown count is something else: the list then
    // starts with one block of rows as a provisional number, and counted_ stays false until
    // setCount.
    const std::optional<long long> known = c ? c->knownCount() : 0;
    // A view with a condition is counted once the grid is up: its first block shows at once.
    count_ = known ? static_cast<int>(std::min<long long>(*known, INT_MAX)) : kBlock;
    counted_ = known.has_value();
    endResetModel();
    // Counted once the event loop comes round, unless the window counts it first.
    if (!known)
        QMetaObject::invokeMethod(
            this,
            [this] {
                // By the time this event comes the window may have counted the rows or begun to; a
                // second count would start the work again.
                if (!counted_ && target_ < 0) reload();
            },
            Qt::QueuedConnection);
}

void CursorModel::setColumns(std::vector<GridColumn> columns) {
    beginResetModel();
    columns_ = std::move(columns);
    forget();
    // forget() has just moved the old texts here. They stand in the order of the old columns, and
    // a failed read would show them under the wrong headers.
    lastRead_.clear();
    endResetModel();
}

int CursorModel::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, and Qt expects 0 for them.
    if (parent.isValid()) return 0;
    return windowed() ? windowRows() : count_;
}
int CursorModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

// The way back from listRow(), with -1 for a row outside the window. With the window at 200 and 15
// rows in it, list row 203 is model row 3 and list row 215 is -1.
int CursorModel::modelRow(int listRow) const {
    const int r = listRow - top();
    return listRow >= 0 && r >= 0 && r < rowCount() ? r : -1;
}

// Remembers the record and not its place, so restore finds it again even where rows before it have
// come or gone. Past the end there is no record, which the flag notes.
CursorModel::Mark CursorModel::mark(db::Cursor& c) const {
    if (c.eof()) return {true, 0};
    return {false, c.rowId()};
}

void CursorModel::restore(db::Cursor& c, const Mark& m) const {
    // A record that cannot be found again leaves the cursor at the end, not on some other row that
    // would pass for the old one.
    if (m.eof || !c.goRowId(m.id)) c.goEof();
}

// The cursor must stand on the row already. The first source that applies wins: the button's
// caption, the expression, then the field. A field the cursor does not have gives an empty cell,
// and that test must come before the field's definition is dereferenced below.
QString CursorModel::cellOf(db::Cursor& c, int column, bool forEdit) const {
    const GridColumn& col = columns_[static_cast<size_t>(column)];
    if (!col.button.isEmpty()) return col.button;
    if (col.expr) return col.expr(c);
    if (col.field.empty() || c.fieldIndex(col.field) < 0) return {};
    // The column's own form is for showing; an editor gets the field's text.
    if (col.shown && !forEdit) return col.shown(c.value(col.field));
    const db::FieldDef& f = *c.def().field(col.field);
    return forEdit ? editText(f, c.value(col.field)) : shownText(f, c.value(col.field));
}

// Tells whether a cell's editor must start from another text than the cell shows. readRows then
// keeps that second text, and data() asks again before it hands it out.
bool CursorModel::editsApart(db::Cursor& c, int column) const {
    const GridColumn& col = columns_[static_cast<size_t>(column)];
    if (col.shown) return true;
    if (!col.button.isEmpty() || col.expr || col.field.empty() || c.fieldIndex(col.field) < 0) return false;
    // A number shown with fewer places than its field stores is typed from all it holds.
    const db::FieldDef& f = *c.def().field(col.field);
    return f.type() == db::FieldType::N && !core::shownWhole(f.name, f.width(), f.decimals());
}

// Returns how many rows lie between the wanted row and the nearest known place; from and markRow
// tell reach() where to start. In a counted list of 1000 rows, row 700 is 700 from the first and
// 299 from the last; if row 690 has been read, the answer is 10 from there.
long long CursorModel::nearest(db::Cursor& c, int row, From& from, int& markRow) const {
    // The places known: the first row, the last (where the count is the cursor's own: known, and
    // no filter hides rows from it), the rows read before and the places the cursor counted.
    long long best = row;
    from = From::First;
    markRow = -1;
    if (counted_ && !c.filtered() && count_ - 1 - row < best) {
        best = std::max(0, count_ - 1 - row);
        from = From::Last;
    }
    auto near = marks_.lower_bound(row);
    // lower_bound gives the first read row at or after the wanted one; the second pass looks at
    // the one before it. No other read row can be nearer.
    for (int k = 0; k < 2; ++k) {
        if (near != marks_.end() && std::abs(static_cast<long long>(near->first) - row) < best) {
            best = std::abs(static_cast<long long>(near->first) - row);
            from = From::Read;
            markRow = near->first;
        }
        if (near == marks_.begin()) break;
        --near;
    }
    // The cursor is asked only where a distance is left. A negative answer means that it has no
    // place to offer, and a place no nearer than what was found is passed over.
    if (const long long placed = best > 0 ? c.distanceTo(row) : -1; placed >= 0 && placed < best) {
        best = placed;
        from = From::Place;
    }
    return best;
}

// Leaves the cursor on the given list row, or returns false. It does not put the cursor back: a
// caller that only reads must take a mark before and restore it after.
bool CursorModel::reach(db::Cursor& c, int row) const {
    // From the nearest place the cursor steps the rest, which the layer turns into one indexed
    // query.
    From from;
    int markRow;
    nearest(c, row, from, markRow);
    switch (from) {
        case From::Read:
            // The difference carries its sign: for row 700 a read row 690 skips 10 forward and a
            // read row 710 skips 10 back.
            if (c.goRowId(marks_.at(markRow))) return row == markRow || c.skip(row - markRow);
            marks_.erase(markRow);  // gone meanwhile: from the next nearest
            // Each repeat has one mark fewer, so the search ends at the latest with one of the
            // places that need no mark.
            return reach(c, row);
        case From::Last:
            if (!c.goBottom()) return false;
            // From the last row the step goes back: in 1000 rows, row 700 is skip(700 - 999), or
            // -299.
            return row == count_ - 1 || c.skip(row - (count_ - 1));
        case From::Place:
            return c.goOrdinal(row);
        case From::First:
            break;
    }
    if (!c.goTop()) return false;
    return row == 0 || c.skip(row);
}

// Only one target is kept, and a newer one replaces it. Nothing is counted in this call, so a
// paint may make it; the work starts when the timer fires.
void CursorModel::countToward(long long row) const {
    target_ = row;
    if (!counter_->isActive()) counter_->start();
}

// Does one slice of the counting and decides what comes next: another slice, the count of the
// list, or the cursor's delayed move to the row the user chose.
void CursorModel::countOn() {
    db::Cursor* c = cursor();
    // The cursor may have been closed between two slices; the target then goes as well.
    if (!c || target_ < 0) {
        target_ = -1;
        return;
    }
    bool near = true;
    try {
        near = c->countToward(target_, kCountSliceMs);
    } catch (...) {
        if (!core::isDataError(std::current_exception())) throw;
        // Logged as a failed read is; the rows stay as they were shown.
        core::logError("grid " + alias_, core::errorText(std::current_exception()));
        // Both wishes are dropped, or the timer would run into the same failure again and again. A
        // later paint or reload asks anew.
        target_ = -1;
        follow_ = -1;
        return;
    }
    if (!near) {
        counter_->start();
        return;
    }
    target_ = -1;
    // Until the list is counted, reaching the target settles the number of rows first. setCount
    // redraws the rows and runs what waited for it, so nothing more is done here.
    if (!counted_) {
        // The count toward the end: the list's rows.
        const std::optional<long long> n = c->countedRows();
        if (n)
            setCount(static_cast<int>(std::min<long long>(*n, INT_MAX)));
        else
            reload();
        return;
    }
    windowChanged();  // the rows far away come now
    if (follow_ >= 0) {
        From from;
        int markRow;
        // The target reached may have been a block that a paint asked for while the chosen row
        // lies elsewhere. If that row is still far, the counting goes on toward it.
        if (c->placesUsable() && nearest(*c, follow_, from, markRow) > kFarRows) {
            countToward(follow_);
            return;
        }
        const int r = follow_;
        // Cleared before the move, so that the next count does not take the cursor there a second
        // time.
        follow_ = -1;
        goListRow(r);
    }
}

// Moves the cursor to the row made current in the view. A near row is reached at once. For a far
// one the cursor stays where it is, and countOn makes the move once the place is known, which
// keeps the window answering meanwhile.
void CursorModel::follow(int row) {
    const int r = listRow(row);
    if (db::Cursor* c = cursor(); c && c->placesUsable() && r >= 0) {
        From from;
        int markRow;
        if (nearest(*c, r, from, markRow) > kFarRows) {
            follow_ = r;
            countToward(r);
            return;
        }
    }
    // A near row cancels an earlier far one; otherwise that count would later pull the cursor away
    // from the row now chosen.
    follow_ = -1;
    goRow(row);
}

void CursorModel::readBlock(int first) const {
    db::Cursor* c = cursor();
    if (!c) return;
    // After a read that failed the grid waits a moment before it asks again: a paint asks for every
    // cell, and each would meet the outage anew.
    if (readsHeldUntil_ > 0 && QDateTime::currentMSecsSinceEpoch() < readsHeldUntil_) return;
    try {
        readRows(*c, first);
        // Zero also tells rowAt that the last read went well. Left standing, it would make rowAt
        // show old texts for rows that are no longer there.
        readsHeldUntil_ = 0;
    } catch (...) {
        // Only failures of the data are held back here; any other exception goes on to the caller.
        if (!core::isDataError(std::current_exception())) throw;
        // Said by the press that met it, if any; the paint only logs it, once an outage.
        if (readsHeldUntil_ == 0) core::logError("grid " + alias_, core::errorText(std::current_exception()));
        // Set after the log, which is written only while this is zero. A retry that fails again
        // renews the wait without a second entry.
        readsHeldUntil_ = QDateTime::currentMSecsSinceEpoch() + kReadHoldMs;
    }
}

// Reads one block from the given list row into the cache. Unless only the row being edited may be
// read, the cursor travels over the block and then goes back to its record.
void CursorModel::readRows(db::Cursor& cur, int first) const {
    db::Cursor* c = &cur;
    // The whole cache goes at once, and before the block is read, so the rows read now are not
    // among those dropped.
    if (cache_.size() > 40 * static_cast<size_t>(kBlock)) forget();  // keep what is kept small
    auto readRow = [&](int r) {
        CachedRow row;
        // Rows in which each cell edits as it shows get no second list of texts at all, so edits
        // may be empty and its size must be tested before use.
        bool masked = false;
        for (int i = 0; i < static_cast<int>(columns_.size()); ++i) {
            row.cells.push_back(cellOf(*c, i));
            masked = masked || editsApart(*c, i);
        }
        if (masked)
            for (int i = 0; i < static_cast<int>(columns_.size()); ++i)
                row.edits.push_back(editsApart(*c, i) ? cellOf(*c, i, true) : QString());
        cache_[r] = std::move(row);
        marks_[r] = c->rowId();
        ++rowsRead_;
    };
    if (c->buffering() == db::Buffering::Row && c->hasChanges()) {
        // Moving would save the row being typed into: only that row is read, where it stands.
        if (current_ >= first && current_ < first + kBlock && !c->eof()) readRow(current_);
        return;
    }
    if (c->placesUsable()) {
        // Far from every place: counted toward between events, the cells empty meanwhile.
        if (target_ == first) return;
        From from;
        int markRow;
        if (nearest(*c, first, from, markRow) > kFarRows) {
            countToward(first);
            return;
        }
    }
    // Taken before the first move: the user's place in the session must outlast a paint.
    const Mark m = mark(*c);
    int r = first;
    const int end = std::min(first + kBlock, count_);
    // The block is read in one fetch where the cursor does not hold it yet.
    const db::Cursor::ReadAhead ahead(*c, static_cast<size_t>(std::max(0, end - first)));
    try {
        if (!reach(*c, first)) return;
        for (; r < end && !c->eof(); ++r) {
            readRow(r);
            // No step after the block's last row, as the loop would not read the row reached.
            if (r + 1 < end) c->skip(1);
        }
    } catch (...) {
        // A second failure while going back is swallowed, so that the first one, which tells the
        // cause, is what the bare throw below passes on.
        try {
            restore(*c, m);  // the cursor back where it stood, as far as it can go
        } catch (...) {
        }
        throw;
    }
    restore(*c, m);
    // For a block from 80 to 120, a cursor that ends after row 94 stops the loop at r = 95, and
    // the list is cut to 95 rows.
    if (r < end) {
        // Fewer rows than counted: a filter hides some. The count shrinks once painting is over.
        QMetaObject::invokeMethod(
            const_cast<CursorModel*>(this), [self = const_cast<CursorModel*>(this), r] { self->trimTo(r); },
            Qt::QueuedConnection);
    }
}

void CursorModel::trimTo(int rows) {
    // The call was queued, and a recount may have shortened the list in the meantime.
    if (rows >= count_) return;
    for (auto* kept : {&cache_, &lastRead_})
        for (auto it = kept->begin(); it != kept->end();)
            it = it->first >= rows ? kept->erase(it) : std::next(it);
    // Rows beyond the new end have no record any more; reach() must not start from them.
    marks_.erase(marks_.lower_bound(rows), marks_.end());
    // In a window, list rows and model rows differ, so the loss cannot be told to the view as a
    // range of list rows, and the model is reset. A short list reports just the rows removed,
    // which lets the view keep its place.
    if (windowed() || rows > kWholeRows) {
        beginResetModel();
        count_ = rows;
        // The count is set first because the last possible top comes from it: cut to 700 rows with
        // 15 in the window, a top of 900 becomes 685.
        top_ = std::clamp(top_, 0, std::max(0, count_ - windowRows()));
        // With no rows left this gives -1, which stands for no current row.
        if (current_ >= rows) current_ = rows - 1;
        endResetModel();
        emit windowMoved();
        return;
    }
    beginRemoveRows({}, rows, count_ - 1);
    count_ = rows;
    if (current_ >= rows) current_ = rows - 1;
    endRemoveRows();
}

// Takes a list row and reads its block on demand. The pointer goes into the cache or the last
// texts read, so it must be used before anything else reads rows or forgets them.
const CursorModel::CachedRow* CursorModel::rowAt(int row) const {
    if (row < 0 || row >= count_) return nullptr;
    auto it = cache_.find(row);
    if (it == cache_.end()) {
        // Blocks start at multiples of their size: were it 20, row 57 would read from 40, so
        // neighbouring cells share one read.
        readBlock(row - row % kBlock);
        it = cache_.find(row);
        if (it == cache_.end()) {
            // Only a read that failed shows the row as it was last read; a row the read did not
            // find (a filter hides it) is none.
            if (readsHeldUntil_ == 0) return nullptr;
            auto last = lastRead_.find(row);
            return last == lastRead_.end() ? nullptr : &last->second;
        }
    }
    return &it->second;
}

// Takes a list row, unlike data(), which gets the view's model rows. A row or column out of range
// is an empty text.
QString CursorModel::text(int listRow, int column) const {
    const CachedRow* r = rowAt(listRow);
    if (!r || column < 0 || column >= static_cast<int>(r->cells.size())) return {};
    return r->cells[static_cast<size_t>(column)];
}

// The view asks with model rows, so each use of the cache or of the current row goes through
// listRow() first.
QVariant CursorModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= static_cast<int>(columns_.size())) return {};
    const GridColumn& col = columns_[static_cast<size_t>(index.column())];
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: {
            const CachedRow* r = rowAt(listRow(index.row()));
            if (!r) return QVariant(QString());
            const auto i = static_cast<size_t>(index.column());
            // A row with a second list holds an empty text there for the columns that edit as they
            // show. Without asking editsApart again, such a cell would open an empty editor.
            if (role == Qt::EditRole && i < r->edits.size())
                if (db::Cursor* c = cursor(); c && editsApart(*c, index.column()))
                    return QVariant(r->edits[i]);
            return QVariant(r->cells[i]);
        }
        case Qt::TextAlignmentRole: {
            db::Cursor* c = cursor();
            const db::FieldDef* f = c && !col.field.empty() ? c->def().field(col.field) : nullptr;
            // A button is centred whatever the column says; then the column's own alignment
            // counts, and only then the field's type, with numbers to the right.
            if (!col.button.isEmpty()) return int(Qt::AlignCenter);
            if (col.align) return int(col.align | Qt::AlignVCenter);
            return int((f && isNumeric(*f) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        }
        case Qt::BackgroundRole:
            // Without a highlight colour the model gives neither background nor text colour, and
            // the view's own are used. With one, the text is black on both grounds.
            if (!highlight.isValid()) return {};
            return listRow(index.row()) == current_ ? highlight : others;
        case Qt::ForegroundRole:
            if (!highlight.isValid()) return {};
            return QColor(Qt::black);
    }
    return {};
}

QVariant CursorModel::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, o, role);
    if (o == Qt::Horizontal) {
        if (section < 0 || section >= static_cast<int>(columns_.size())) return {};
        return columns_[static_cast<size_t>(section)].header;
    }
    return listRow(section) == current_ ? QStringLiteral("▶") : QString();  // the record mark
}

// A cell can be edited only where the column has a plain field and the editable callback is set
// and agrees; a grid without the callback is read only.
Qt::ItemFlags CursorModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const GridColumn& col = columns_[static_cast<size_t>(index.column())];
    if (col.field.empty() || col.expr || col.readOnly || !col.button.isEmpty()) return f;
    if (editable && editable(index.column())) f |= Qt::ItemIsEditable;
    return f;
}

// Writes one typed cell through to the cursor: read the text, go to the row, check the limits, ask
// accept, replace. False means that the cell keeps its value, true that it holds the typed one.
bool CursorModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    const GridColumn& col = columns_[static_cast<size_t>(index.column())];
    db::Cursor* c = cursor();
    if (!c || c->fieldIndex(col.field) < 0) return false;
    const db::FieldDef& f = *c->def().field(col.field);
    const bool number = f.type() == db::FieldType::N || f.type() == db::FieldType::I;
    auto v = typedValue(f, value.toString());
    // A number that cannot be read goes on, so that the check below can refuse it with a message;
    // other types are refused here without one.
    if (!v && !number) return false;
    // The cursor may stand elsewhere, for instance while a far row is still being counted toward,
    // and both the comparison and the write work on the row it stands on.
    if (!goRow(index.row())) return false;
    // A number too wide for its field, or too long to read as one, is refused with the column's
    // caption and the field's limit, and the cell keeps its value. The editor closing under the
    // message commits again: that second time says nothing.
    static bool refusing = false;
    if (number) {
        NumberPut put;
        put.check(columns_[static_cast<size_t>(index.column())].header, NumberShape::of(f),
                  v ? Decimal::computed([&] { return v->number(); }) : std::nullopt);
        if (put.refusal()) {
            if (!refusing) {
                refusing = true;
                put.fits();
                refusing = false;
            }
            return false;
        }
    }
    // Untouched cells are not written: a row stays unchanged when only looked at (compared at the
    // places the field stores, not those the cell shows).
    if (editText(f, c->value(col.field)) == editText(f, v->fitted(f))) return true;
    // The callback may open a message, and the loss of focus then commits the editor again; that
    // nested call gets false here. refusing is static, so it holds for other grids too.
    if (accept) {
        if (refusing) return false;
        refusing = true;
        const bool ok = accept(index.row(), col.field, *v);
        refusing = false;
        // The callback may have moved the cursor; writing without going back could change another
        // record.
        if (!ok || !goRow(index.row())) return false;
    }
    if (!c->replace(col.field, *v)) return false;
    // Read again and not patched in, so that the cell shows what the field now holds and columns
    // computed from it follow.
    reloadRow(index.row());
    return true;
}

// For new contents in the same number of rows: the view repaints but keeps its current index,
// which a model reset would take away. The vertical header goes along because the record mark may
// now belong to another row.
void CursorModel::windowChanged() {
    const int rows = rowCount(), last = static_cast<int>(columns_.size()) - 1;
    if (rows > 0 && last >= 0) emit dataChanged(index(0, 0), index(rows - 1, last));
    if (rows > 0) emit headerDataChanged(Qt::Vertical, 0, rows - 1);
}

// Counts the rows afresh and drops the texts read. The number may be known on return or only
// later; code that needs it must go through afterCount.
void CursorModel::reload() {
    db::Cursor* c = cursor();
    readsHeldUntil_ = 0;  // asked to read afresh: the next paint tries again
    if (c && c->placesUsable()) {
        // A list of a few screens is counted at once; a longer one the cursor cannot count at
        // once is counted toward its end between events, the rows shown meanwhile as they stood.
        if (const std::optional<long long> n = c->countBelow(kFarRows)) {
            setCount(static_cast<int>(std::min<long long>(*n, INT_MAX)));
        } else {
            // From here on afterCount makes its callers wait, and countOn takes what it reaches as
            // the new count.
            counted_ = false;
            follow_ = -1;
            forget();
            windowChanged();
            // Beyond any row number, so the counting runs on until the rows end.
            countToward(LLONG_MAX);
        }
        return;
    }
    // A cursor that offers no places is counted in one go. Qt's row numbers are int, so a larger
    // count is cut to the greatest int.
    setCount(c ? static_cast<int>(std::min<long long>(c->recCount(), INT_MAX)) : 0);
}

// Runs at once when the count is known; otherwise the function waits for setCount, which runs the
// waiting ones in the order they came.
void CursorModel::afterCount(std::function<void()> then) {
    if (counted_) return then();
    afterCount_.push_back(std::move(then));
}

// Takes the final count and brings view and listeners into line. counted_ is set first, so that a
// waiting function which calls afterCount again runs at once. The waiting list is moved out before
// it is run, so an addition made meanwhile does not disturb the loop.
void CursorModel::setCount(int n) {
    counted_ = true;
    forget();
    // The reset is kept for a changed number, since it costs the view its current index;
    // windowMoved then has the view find its row again. With the same number a repaint is enough.
    if (n != count_) {
        beginResetModel();
        count_ = n;
        top_ = std::clamp(top_, 0, std::max(0, count_ - windowRows()));
        if (current_ >= n) current_ = n - 1;
        endResetModel();
        emit windowMoved();  // the view stands on the current row again
    } else {
        windowChanged();
    }
    emit currentRowChanged(current_);  // the row drawn may hold another record now
    // What waited for the count (a move to the last row, the view following the cursor).
    for (auto waiting = std::move(afterCount_); auto& then : waiting) then();
}

// Takes a model row, while cache and marks are kept by list row. The old text stays in lastRead_
// for a failing read, and the repaint asked for at the end brings the new one.
void CursorModel::reloadRow(int row) {
    const int r = listRow(row);
    if (auto it = cache_.find(r); it != cache_.end()) {
        lastRead_[r] = std::move(it->second);
        cache_.erase(it);
    }
    marks_.erase(r);
    readsHeldUntil_ = 0;
    if (row >= 0 && row < rowCount() && !columns_.empty())
        emit dataChanged(index(row, 0), index(row, static_cast<int>(columns_.size()) - 1));
}

void CursorModel::setWindowRows(int rows) {
    rows = std::max(1, rows);
    if (rows == span_) return;
    // The view shows the whole list, so the size is only noted.
    if (!windowed()) {
        span_ = rows;
        return;
    }
    // A list shorter than the room it gets fills just part of it, so the old and new sizes are
    // compared after both are held to the count.
    const int before = windowRows();
    const int after = std::min(rows, count_);
    if (after > before) {
        // The window grows at its end, or starts earlier where the list ends.
        top_ = std::min(top_, count_ - after);
        // With 100 rows, a window grown from 10 to 14 at top 90 now starts at 86. The model adds
        // rows 10 to 13 at its end, although the old rows show other records too.
        beginInsertRows({}, before, after - 1);
        // The new size takes effect between begin and end, where Qt expects the number of rows to
        // change.
        span_ = rows;
        endInsertRows();
        // The top may have moved up, so the rows that were there before are repainted as well.
        windowChanged();
    } else if (after < before) {
        beginRemoveRows({}, after, before - 1);
        span_ = rows;
        endRemoveRows();
    } else {
        span_ = rows;
    }
    emit windowMoved();
}

// Moves the window over a long list; the model keeps its number of rows and only their contents
// change. With 1000 rows and 15 in the window the last top is 985.
void CursorModel::setTop(int row) {
    if (!windowed()) return;
    row = std::clamp(row, 0, std::max(0, count_ - windowRows()));
    // This also ends the circle of window and scroll bar, in which each sets the other.
    if (row == top_) return;
    top_ = row;
    windowChanged();
    emit windowMoved();
}

bool CursorModel::goRow(int row) {
    // Tested before the conversion: with the window at 200, a row of -1 would turn into list row
    // 199.
    return row >= 0 && goListRow(listRow(row));
}

// Moves the session's cursor and leaves it there. Arriving past the last row counts as a failure.
bool CursorModel::goListRow(int row) {
    db::Cursor* c = cursor();
    if (!c || row < 0) return false;
    return reach(*c, row) && !c->eof();
}

// Finds the list row of the record the cursor stands on, or -1 where it is on none or the list
// does not hold it. The cursor ends on the same record, even if it had to travel for the search.
int CursorModel::cursorListRow() {
    db::Cursor* c = cursor();
    if (!c || c->eof()) return -1;
    if (c->buffering() == db::Buffering::Row && c->hasChanges()) return current_;  // cannot move
    const int64_t id = c->rowId();
    // The rows read are looked through by record id; this needs no move of the cursor.
    for (const auto& [row, i] : marks_)
        if (i == id) return row;
    const Mark m = mark(*c);
    int found = -1;
    // Tests one guess by going there, so the cursor must be put back after the guesses.
    auto at = [&](int row) { return row >= 0 && row < count_ && goListRow(row) && c->rowId() == id; };
    // Cheap guesses first: the row shown as current, the first row, the last; then the place the
    // engine counts; a walk only where it cannot (a filter, rows deleted in the buffer).
    if (at(current_))
        found = current_;
    else if (at(0))
        found = 0;
    else if (!c->filtered() && at(count_ - 1))
        found = count_ - 1;
    // ordinal() asks for the place of the record under the cursor, so the cursor has to be back on
    // it first.
    restore(*c, m);
    if (found < 0)
        if (const std::optional<long long> o = c->ordinal(); o && *o < count_) found = static_cast<int>(*o);
    if (found < 0) {
        int i = 0;
        // Counts the rows up to the record; returning false ends the walk there.
        c->scan([&](db::Cursor& r) {
            if (r.rowId() == id) {
                found = i;
                return false;
            }
            ++i;
            return true;
        });
        restore(*c, m);
    }
    return found;
}

// Moves the mark and the highlight, not the cursor. Only the old and the new row are repainted,
// and modelRow gives -1 for one outside the window, which needs no painting.
void CursorModel::setCurrentRow(int row) {
    if (row == current_) return;
    const int old = current_;
    current_ = row;
    const int last = static_cast<int>(columns_.size()) - 1;
    for (int r : {modelRow(old), modelRow(row)}) {
        if (r < 0) continue;
        if (last >= 0)
            emit dataChanged(index(r, 0), index(r, last), {Qt::BackgroundRole, Qt::ForegroundRole});
        emit headerDataChanged(Qt::Vertical, r, r);
    }
    // Sent also when neither row is on screen, since listeners such as followChosenRow go by the
    // row and not by what shows.
    emit currentRowChanged(current_);
}

// ---------------------------------------------------------------- CellDelegate

QWidget* CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& o,
                                    const QModelIndex& i) const {
    QWidget* w = QStyledItemDelegate::createEditor(parent, o, i);
    if (w) {
        w->setFont(touchFont(w->font()));
        // The cell being typed into stands out, aligned as the column is.
        w->setStyleSheet("background: rgb(255, 255, 210); border: 2px solid rgb(0, 120, 215);");
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setAlignment(Qt::Alignment(i.data(Qt::TextAlignmentRole).toInt()));
        // Kept so that GridView can write or drop an open editor before the rows change under it.
        editor_ = w;
    }
    return w;
}

void CellDelegate::destroyEditor(QWidget* editor, const QModelIndex& i) const {
    // Only the editor on record is forgotten; the destruction of an older one must not lose a
    // newer one.
    if (editor == editor_) editor_ = nullptr;
    QStyledItemDelegate::destroyEditor(editor, i);
}

void CellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& i) const {
    // The base class writes through the model's setData and does not hand back its result, so the
    // signal also comes after a refused value.
    QStyledItemDelegate::setModelData(editor, model, i);
    emit cellWritten(i);
}

// A button column is only painted as a button, with no widget in the cell. The press itself comes
// in through the clicked signal in GridView's constructor.
void CellDelegate::paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const {
    auto* m = qobject_cast<const CursorModel*>(i.model());
    if (m && i.column() < static_cast<int>(m->columns().size()) &&
        !m->columns()[static_cast<size_t>(i.column())].button.isEmpty()) {
        QStyleOptionButton b;
        b.rect = o.rect.adjusted(4, 3, -4, -3);
        b.text = m->columns()[static_cast<size_t>(i.column())].button;
        b.state = QStyle::State_Enabled | QStyle::State_Raised;
        b.fontMetrics = o.fontMetrics;
        const QWidget* w = o.widget;
        (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_PushButton, &b, p, w);
        return;
    }
    QStyledItemDelegate::paint(p, o, i);
}

// ---------------------------------------------------------------- GridView

GridView::GridView(QWidget* parent, const QString& name) : QTableView(parent) {
    setObjectName(name);
    model_ = new CursorModel(this);
    delegate_ = new CellDelegate(this);
    // Qt makes a new selection model with setModel, so the connection to currentChanged further
    // down has to come after it.
    setModel(model_);
    setItemDelegate(delegate_);
    setFont(touchFont(font()));
    QHeaderView* v = verticalHeader();
    v->setSectionResizeMode(QHeaderView::Fixed);
    v->setMinimumSectionSize(GridView::kRowHeight);
    v->setDefaultSectionSize(kRowHeight);
    v->setFixedWidth(28);
    v->setDefaultAlignment(Qt::AlignCenter);
    v->setSectionsClickable(false);
    QHeaderView* h = horizontalHeader();
    h->setSectionResizeMode(QHeaderView::Fixed);
    h->setFixedHeight(40);
    h->setHighlightSections(false);
    h->setSectionsClickable(false);
    h->setFont(touchFont(h->font()));
    h->setStretchLastSection(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    touchScrollBars(this);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex&) { onCurrentChanged(now); });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        if (!i.isValid() || i.column() >= static_cast<int>(model_->columns().size())) return;
        const GridColumn& col = model_->columns()[static_cast<size_t>(i.column())];
        // The callback gets the model row. In a long list that is the place on screen, not in the
        // list.
        if (!col.button.isEmpty() && col.onButton) col.onButton(i.row());
    });
    connect(model_, &CursorModel::windowMoved, this, [this] { onWindowMoved(); });
    installGridFit(*this);
}

void GridView::setColumns(std::vector<GridColumn> columns) {
    model_->setColumns(std::move(columns));
    // The wished widths go in before the fit, which may then widen or narrow them.
    for (int i = 0; i < static_cast<int>(model_->columns().size()); ++i)
        setColumnWidth(i, model_->columns()[static_cast<size_t>(i)].width);
    fitGrid(*this);
}

void GridView::onCurrentChanged(const QModelIndex& now) {
    // While the grid itself places the current index, the cursor must not be moved in return;
    // whoever sets the flag calls or keeps setCurrentRow right on its own.
    if (following_) return;
    // The cursor goes first, so that listeners to the change of row find it there already, unless
    // the row is far and still to be counted toward.
    if (now.isValid()) model_->follow(now.row());
    model_->setCurrentRow(now.isValid() ? model_->listRow(now.row()) : -1);
}

// To be called before the data is saved or the rows are changed by other means, since typed text
// is not in the cursor until it is committed. Closing without a hint opens no editor in a
// neighbouring cell.
void GridView::commitOpenEditor() {
    if (QWidget* e = delegate_->openEditor()) {
        commitData(e);
        closeEditor(e, QAbstractItemDelegate::NoHint);
    }
}

void GridView::discardOpenEditor() {
    // This hint closes the editor without writing, so the cell shows its stored value again.
    if (QWidget* e = delegate_->openEditor()) closeEditor(e, QAbstractItemDelegate::RevertModelCache);
}

// Makes the row of the cursor's record the current one, the opposite way to onCurrentChanged. When
// the list is still being counted the whole call is put off until the count is there.
void GridView::followCursor() {
    // The row's place in a list still being counted is known once it is.
    if (!model_->counted()) return model_->afterCount([this] { followCursor(); });
    const int row = model_->cursorListRow();
    db::Cursor* c = model_->cursor();
    // The record is remembered by id, because changing the index may close an editor whose write
    // moves the cursor.
    const int64_t at = c ? c->rowId() : 0;
    following_ = true;
    if (row >= 0) {
        const QModelIndex i = showListRow(row);
        setCurrentIndex(i);
        // The editor of the cell left is written as it closes, on its own row: the cursor comes back.
        if (c && c->rowId() != at) c->goRowId(at);
        scrollTo(i);
    } else {
        // The cursor stands on no row of the list, so the view shows none either.
        selectionModel()->clearCurrentIndex();
        selectionModel()->clearSelection();
    }
    following_ = false;
    // onCurrentChanged returned early while the flag was set, so the mark is moved here.
    model_->setCurrentRow(row);
}

// Takes the current row away from view and model only; the flag keeps the cursor out of it, which
// stays on its record.
void GridView::clearCurrentRow() {
    following_ = true;
    selectionModel()->clearCurrentIndex();
    selectionModel()->clearSelection();
    following_ = false;
    model_->setCurrentRow(-1);
}

// Calls chosen with the cursor standing on the new current row, or with null where there is none
// or it cannot be reached. The cursor is lent for that call alone and is moved back afterwards.
// The connection ends with the context object or the model.
void followChosenRow(GridView& grid, QObject* context, std::function<void(db::Cursor* row)> chosen) {
    CursorModel* m = grid.cursorModel();
    QObject::connect(m, &CursorModel::currentRowChanged, context, [m, chosen = std::move(chosen)](int row) {
        db::Cursor* c = m->cursor();
        if (row < 0 || !c) return chosen(nullptr);
        // Read on its row; the cursor then stands where it stood (a reload follows it after).
        const bool past = c->eof();
        const int64_t at = c->rowId();
        chosen(m->goListRow(row) ? c : nullptr);
        // Past the end there is no record to return to by id; the last row and one step on lead
        // there again.
        if (past) {
            c->goBottom();
            c->skip(1);
        } else if (c->rowId() != at) {
            c->goRowId(at);
        }
    });
}

// A model row, taken from the topmost pixel. An empty grid gives -1 there, which becomes 0.
int GridView::topRow() const {
    int r = rowAt(0);
    return r < 0 ? 0 : r;
}

// Brings a list row on screen and returns its index in the current column; the index is invalid
// for a row the list does not have. It may move the window, so indexes taken before may then stand
// for other records.
QModelIndex GridView::showListRow(int row, ScrollHint hint) {
    // Without a current index the column is -1 and becomes 0; the upper end is kept from falling
    // below 0 when there are no columns.
    const int col = std::clamp(currentIndex().column(), 0, std::max(0, model_->columnCount() - 1));
    if (!model_->windowed()) {
        const QModelIndex i = model_->index(row, col);
        if (i.isValid()) QTableView::scrollTo(i, hint);
        return i;
    }
    const int rows = model_->rowCount(), top = model_->top();
    if (row < top || row >= top + rows) {
        // With ten rows from 100 on, row 150 puts the top at 145 when centred and otherwise at
        // 141, as the last row shown. Row 40 lies above and becomes the first. setTop clamps what
        // goes beyond the ends.
        if (hint == PositionAtCenter)
            model_->setTop(row - rows / 2);
        else if (hint == PositionAtBottom || row >= top + rows)
            model_->setTop(row - rows + 1);
        else
            model_->setTop(row);
    }
    return model_->index(model_->modelRow(row), col);
}

void GridView::setCurrentListRow(int row, int column) {
    const int rows = model_->listRows();
    if (rows == 0) return;
    const QModelIndex at = showListRow(std::clamp(row, 0, rows - 1));
    // A negative column keeps the one that is current.
    setCurrentIndex(column < 0 ? at : model_->index(at.row(), std::min(column, model_->columnCount() - 1)));
}

// Gives -1 also when the current row has been scrolled out of the window. The model's currentRow()
// still knows it then.
int GridView::currentListRow() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? model_->listRow(i.row()) : -1;
}

void GridView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    // The window of a long list is the rows on screen: every row of the model shows already.
    if (model_->windowed()) return;
    QTableView::scrollTo(index, hint);
}

void GridView::onWindowMoved() {
    // The current row stays the same row of the list: where the window holds it, else none.
    if (QWidget* e = delegate_->openEditor()) {
        commitData(e);
        closeEditor(e, QAbstractItemDelegate::NoHint);
    }
    // The model keeps the current row as a place in the list, so it can be found again after the
    // window moved; -1 means that it lies outside now.
    const int r = model_->modelRow(model_->currentRow());
    // Put back to its former value and not to false: followCursor can cause this call through
    // showListRow and still needs the flag afterwards.
    const bool wasFollowing = following_;
    following_ = true;
    // The same row in its new place: no editor is opened for it on the way.
    const EditTriggers triggers = editTriggers();
    setEditTriggers(NoEditTriggers);
    if (r >= 0)
        setCurrentIndex(model_->index(r, std::max(0, currentIndex().column())));
    else
        selectionModel()->clearCurrentIndex();
    setEditTriggers(triggers);
    following_ = wasFollowing;
    barToWindow();
}

// Makes the scroll bar stand for the whole list, one step a row. With 1000 rows and 15 in the
// window it runs from 0 to 985, and its value is the window's top.
void GridView::barToWindow() {
    if (!model_->windowed()) return;
    QScrollBar* bar = verticalScrollBar();
    // Setting range and value makes Qt call scrollContentsBy; the flag marks that as no scroll by
    // the user.
    placingBar_ = true;
    const int rows = model_->rowCount();
    bar->setRange(0, std::max(0, model_->listRows() - rows));
    bar->setPageStep(std::max(1, rows));
    bar->setSingleStep(1);
    bar->setValue(model_->top());
    verticalHeader()->setOffset(0);
    placingBar_ = false;
}

void GridView::updateGeometries() {
    // The base class sizes the bar for the few rows of the model, which could shift its value.
    // That must not move the window, and barToWindow then sets the bar for the list again.
    placingBar_ = true;
    QTableView::updateGeometries();
    placingBar_ = false;
    barToWindow();
}

void GridView::scrollContentsBy(int dx, int dy) {
    if (!model_->windowed()) {
        QTableView::scrollContentsBy(dx, dy);
        return;
    }
    // The bar stands for the list: the window moves, the rows of the model stay where they are.
    if (dy != 0 && !placingBar_) model_->setTop(verticalScrollBar()->value());
    // Sideways the columns do scroll as in any table; the vertical part is held at 0.
    if (dx != 0) QTableView::scrollContentsBy(dx, 0);
}

// Qt knows only the rows of the window and would stop at its edge, so in a long list the moves up
// and down are worked out in list rows, and showListRow moves the window after them.
QModelIndex GridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if (!model_->windowed()) return QTableView::moveCursor(action, modifiers);
    const int rows = model_->rowCount(), last = model_->listRows() - 1;
    int from = currentListRow();
    if (from < 0 && (action == MovePageDown || action == MovePageUp))
        // The current row is off the screen (the scroll bar moved the list): a page on from what
        // the screen shows.
        from = action == MovePageDown ? model_->top() + rows - 1 : model_->top();
    else if (from < 0)
        from = model_->currentRow() >= 0 ? model_->currentRow() : model_->top();
    int to = from;
    switch (action) {
        case MoveUp:
            to = from - 1;
            break;
        case MoveDown:
            to = from + 1;
            break;
        case MovePageUp:
            to = from - rows;
            break;
        case MovePageDown:
            to = from + rows;
            break;
        case MoveHome:
            if (modifiers & Qt::ControlModifier) to = 0;
            break;
        case MoveEnd:
            if (modifiers & Qt::ControlModifier) {
                // The last row of a list still being counted: once it is.
                if (!model_->counted()) {
                    model_->afterCount([this] { setCurrentListRow(model_->listRows() - 1); });
                    // The current index stays for now; the move follows once the count is there.
                    return currentIndex();
                }
                to = last;
            }
            break;
        default: {
            // Along the row: the view's own move within the row on screen.
            const QModelIndex here = showListRow(from);
            // When the current row was off the screen, the first key press only brings it back,
            // and the next one moves along it.
            if (!currentIndex().isValid() && here.isValid()) return here;
            return QTableView::moveCursor(action, modifiers);
        }
    }
    to = std::clamp(to, 0, std::max(0, last));
    // Taken before showListRow, because a move of the window may clear the current index.
    const int col = currentIndex().isValid() ? currentIndex().column() : 0;
    // Without Ctrl, Home and End stay in their row and change the column; the view works out
    // which, and only the row is set here.
    if ((action == MoveHome || action == MoveEnd) && !(modifiers & Qt::ControlModifier)) {
        const QModelIndex along = QTableView::moveCursor(action, modifiers);
        const QModelIndex here = showListRow(to);
        return model_->index(here.row(), along.isValid() ? along.column() : col);
    }
    const QModelIndex i = showListRow(to);
    return model_->index(i.row(), col);
}

void GridView::keyPressEvent(QKeyEvent* e) {
    // A hook that returns true has used the key. Accepting the event keeps Qt from passing it on
    // to the parent widgets.
    if (keyHook && keyHook(e)) {
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

void GridView::focusInEvent(QFocusEvent* e) {
    lastReason_ = e->reason();
    QTableView::focusInEvent(e);
}

// ---------------------------------------------------------------- ShowGrid

ShowGrid::ShowGrid(QWidget* parent, const QString& name) : QFrame(parent) {
    setObjectName(name);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    grid_ = new GridView(this, "Grid1");
    grid_->cursorModel()->highlight = QColor(128, 255, 255);
    // The current row is told by the model's highlight colour over its whole width; a selection
    // would paint a single cell over it.
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setColumns({{.header = "", .field = ""}, {.header = "", .field = ""}});
    const bool en = core::globals().english();
    ok_ = new QPushButton(this);
    ok_->setObjectName("Command1");
    ok_->setIcon(pictureIcon(true));
    quit_ = new QPushButton(this);
    quit_->setObjectName("Command2");
    quit_->setIcon(pictureIcon(false));
    ok_->setToolTip(en ? "OK" : "確定");
    quit_->setToolTip(en ? "Quit" : "離開");
    for (QPushButton* b : {ok_, quit_}) {
        b->setIconSize(QSize(36, 36));
        b->setMinimumSize(88, 56);
        b->setAutoDefault(false);
    }
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    lay->addWidget(grid_, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok_);
    row->addWidget(quit_);
    lay->addLayout(row);

    connect(grid_, &QAbstractItemView::doubleClicked, this, &ShowGrid::onDoubleClicked);
    connect(grid_, &QAbstractItemView::clicked, this, &ShowGrid::onClicked);
    connect(ok_, &QPushButton::clicked, this, [this] {
        // A window may put its own action on the button; without one it does what a double click
        // on the first column does.
        if (command1Click)
            command1Click();
        else
            runColumn1();
    });
    connect(quit_, &QPushButton::clicked, this, [this] {
        if (command2Click)
            command2Click();
        else
            quit();
    });
    grid_->keyHook = [this](QKeyEvent* e) {
        if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
        // Enter on column 1 is its double click; elsewhere it does nothing (and never reaches a
        // default button of the window).
        if (grid_->currentIndex().isValid() && grid_->currentIndex().column() == 0) runColumn1();
        return true;
    };
}

void ShowGrid::bind(const std::string& alias, std::vector<GridColumn> columns) {
    StdForms* f = formSetOf(this);
    if (!f) return;
    bind(f->session(), alias, std::move(columns));
}

// The columns go in before the source, so that no row of the new cursor is read for the old ones.
// The cursor's own position then decides the current row.
void ShowGrid::bind(db::DataSession& session, const std::string& alias, std::vector<GridColumn> columns) {
    grid_->setColumns(std::move(columns));
    model()->setSource(&session, alias);
    grid_->followCursor();
}

void ShowGrid::bindSelected(std::vector<GridColumn> columns) {
    StdForms* f = formSetOf(this);
    if (!f) return;
    // The alias selected at this moment is bound; selecting another cursor later does not change
    // the grid.
    bind(f->session(), f->session().selected(), std::move(columns));
}

// A model row, as setCurrentRow takes it. In a long list it differs from the list row, and goRow
// makes the conversion.
int ShowGrid::currentRow() const {
    QModelIndex i = grid_->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void ShowGrid::setCurrentRow(int row) {
    if (row < 0 || row >= model()->rowCount()) return;
    int col = std::max(0, grid_->currentIndex().column());
    grid_->setCurrentIndex(model()->index(row, col));
}

// Reads from the cursor and not from the cached texts, and leaves the cursor on the row. A text
// field comes padded, so the value can differ from what the cell shows.
QString ShowGrid::cellValue(int row, int column) {
    db::Cursor* c = cursor();
    if (!c || column < 0 || column >= model()->columnCount()) return {};
    if (row >= 0) {
        model()->goRow(row);
    } else {
        // Without a row the cursor is put past the last one, and the fields are read there.
        c->goBottom();
        c->skip(1);
    }
    const GridColumn& col = model()->columns()[static_cast<size_t>(column)];
    if (col.expr) return col.expr(*c);
    if (col.field.empty() || c->fieldIndex(col.field) < 0) return {};
    const db::FieldDef& f = *c->def().field(col.field);
    if (f.type() == db::FieldType::C) return QString::fromStdString(c->padded(col.field));
    return shownText(f, c->value(col.field));
}

// A PickerForm has a member for this; any other form carries it as a dynamic property, which its
// own code can look up by that name.
void ShowGrid::setShowMark(bool on) {
    StdForms* f = formSetOf(this);
    if (auto* p = qobject_cast<PickerForm*>(f))
        p->pshowmark = on;
    else if (f)
        f->setProperty("pshowmark", on);
}

// The answer must be in pkeyvalue by now. It is reported before the form is closed, so a receiver
// still finds the form as it was.
void ShowGrid::release(int result) {
    StdForms* f = formSetOf(this);
    if (!f) return;
    emit answered(f->pkeyvalue);
    f->done(result);
}

void ShowGrid::pick() {
    StdForms* f = formSetOf(this);
    if (!f) return;
    f->pkeyvalue = currentKey();
    setShowMark(true);
    release(QDialog::Accepted);
}

void ShowGrid::quit() {
    StdForms* f = formSetOf(this);
    if (!f) return;
    f->pkeyvalue = QStringLiteral("NOSHOW");
    setShowMark(false);
    release(QDialog::Rejected);
}

void ShowGrid::runColumn1() {
    if (column1DblClick)
        column1DblClick();
    else
        pick();
}

// In a grid answered by tap the first click has done the work. Otherwise column 0 answers, column
// 1 does so too unless it has an action of its own, and the rest act only where the window asks
// for it.
void ShowGrid::onDoubleClicked(const QModelIndex& i) {
    if (!i.isValid() || tapToPick) return;  // the tap has answered already
    if (i.column() == 0) {
        runColumn1();
    } else if (i.column() == 1) {
        if (column2DblClick) {
            column2DblClick();
            return;
        }
        grid_->setCurrentIndex(model()->index(i.row(), 0));
        runColumn1();
        release(QDialog::Accepted);
    } else if (otherDblClick) {
        // Made current first, since the action takes no row and has to ask the grid.
        setCurrentRow(i.row());
        otherDblClick();
    }
}

void ShowGrid::onClicked(const QModelIndex& i) {
    if (!tapToPick || !i.isValid()) return;
    // A tap on a button cell belongs to the column's own action and must not pick the row as well.
    if (!model()->columns()[static_cast<size_t>(i.column())].button.isEmpty()) return;
    grid_->setCurrentIndex(model()->index(i.row(), 0));
    runColumn1();
}

// Sends the grid a real PageUp key, so the button pages just as the keyboard does, including
// keyHook and the moves through a long list. sendEvent returns when the key is handled, so the
// event can live on the stack.
void ShowGrid::pageUp() {
    grid_->setFocus();
    // A long list without a current row on screen pages from what it shows (GridView::moveCursor).
    if (!grid_->currentIndex().isValid() && model()->rowCount() > 0 && !model()->windowed()) setCurrentRow(0);
    QKeyEvent e(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
    QApplication::sendEvent(grid_, &e);
}

void ShowGrid::pageDown() {
    grid_->setFocus();
    if (!grid_->currentIndex().isValid() && model()->rowCount() > 0 && !model()->windowed()) setCurrentRow(0);
    QKeyEvent e(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(grid_, &e);
}

void ShowGrid::syncToCursor() {
    grid_->followCursor();
}

// The order matters: the reload counts and forgets first, and following then looks the record up
// among the new rows. If the count takes longer, followCursor waits for it.
void ShowGrid::refreshFromData() {
    model()->reload();
    grid_->followCursor();
}

// ---------------------------------------------------------------- PickerForm

PickerForm::PickerForm(const QString& name, db::DataSession& callerSession, QWidget* parent)
    : StdForms(name, parent, &callerSession) {
    pcondflag = 3;
    pxytype = 5;
    auto* lay = new QHBoxLayout(Form1());
    lay->setContentsMargins(8, 8, 8, 8);
    grid_ = new ShowGrid(Form1(), "showgrid1");
    lay->addWidget(grid_, 1);
    sidePanel_ = new QWidget(Form1());
    sidePanel_->setObjectName("touchbar");
    side_ = new QVBoxLayout(sidePanel_);
    side_->setContentsMargins(0, 0, 0, 0);
    const bool en = core::globals().english();
    struct B {
        const char* name;
        const char* zh;
        const char* en;
    };
    const B buttons[] = {{"okbtn", "確定", "OK"},     {"quitbtn", "離開", "Quit"},
                         {"pgupbtn", "上頁", "PgUp"}, {"pgdnbtn", "下頁", "PgDn"},
                         {"topbtn", "首筆", "First"}, {"endbtn", "末筆", "Last"}};
    for (const B& b : buttons) {
        QPushButton* btn = touchButton(sidePanel_, b.name, en ? QString(b.en) : QString::fromUtf8(b.zh));
        btn->setMinimumSize(120, 72);
        side_->addWidget(btn);
        if (QString(b.name) == "quitbtn") side_->addSpacing(24);
    }
    side_->addStretch(1);
    sideButton("okbtn")->setIcon(pictureIcon(true));
    sideButton("quitbtn")->setIcon(pictureIcon(false));
    sideButton("pgupbtn")->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    sideButton("pgdnbtn")->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    sideButton("topbtn")->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
    sideButton("endbtn")->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));
    for (QPushButton* b : sidePanel_->findChildren<QPushButton*>()) b->setIconSize(QSize(32, 32));
    connect(sideButton("okbtn"), &QPushButton::clicked, this, [this] { choose(); });
    connect(sideButton("quitbtn"), &QPushButton::clicked, this, [this] { cancel(); });
    connect(sideButton("pgupbtn"), &QPushButton::clicked, this, [this] { grid_->pageUp(); });
    connect(sideButton("pgdnbtn"), &QPushButton::clicked, this, [this] { grid_->pageDown(); });
    connect(sideButton("topbtn"), &QPushButton::clicked, this, [this] { goFirst(); });
    connect(sideButton("endbtn"), &QPushButton::clicked, this, [this] { goLast(); });
    lay->addWidget(sidePanel_);
    // Hidden until setTouchLayout shows it; up to then the grid's own two buttons are in use.
    sidePanel_->hide();
    // Enter, a double click and the grid's buttons are led to choose() and cancel(), which also
    // fill the caller's variable; the grid's own pick() and quit() know nothing of it.
    grid_->column1DblClick = [this] { choose(); };
    grid_->command2Click = [this] { cancel(); };
    resize(800, 600);
}

// Found by object name, so the names in the constructor's table must match those used elsewhere.
// An unknown name gives null.
QPushButton* PickerForm::sideButton(const QString& name) const {
    return sidePanel_->findChild<QPushButton*>(name);
}

// Replaces the hook that ShowGrid set, so Enter no longer runs the first column's action. It still
// reports the key as used, which keeps it from a default button.
void PickerForm::enterPicksNothing() {
    grid_->grid()->keyHook = [](QKeyEvent* e) {
        return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    };
}

void PickerForm::pagingCaptions() {
    const std::pair<const char*, const char*> captions[] = {
        {"topbtn", "最前"}, {"pgupbtn", "上頁"}, {"pgdnbtn", "下頁"}, {"endbtn", "最後"}};
    for (const auto& [name, text] : captions)
        if (QPushButton* b = sideButton(name)) b->setText(QString::fromUtf8(text));
}

void PickerForm::bothButtonSets() {
    // Comes first: it hides the grid's own buttons and turns picking by tap on, and the lines
    // after it take both back.
    setTouchLayout(true);
    grid_->tapToPick = false;
    grid_->command1()->setVisible(true);
    grid_->command2()->setVisible(true);
    pagingCaptions();
}

void PickerForm::setTouchLayout(bool on) {
    touch_ = on;
    sidePanel_->setVisible(on);
    grid_->tapToPick = on;
    grid_->command1()->setVisible(!on);
    grid_->command2()->setVisible(!on);
    // The two standard answers change with the layout, a tap window giving an empty text and a
    // button window NOSHOW. Blanks, set on purpose, stays. An answer of its own must therefore be
    // set after this call.
    if (on && quitAnswer == QuitAnswer::NoShow) quitAnswer = QuitAnswer::Empty;
    if (!on && quitAnswer == QuitAnswer::Empty) quitAnswer = QuitAnswer::NoShow;
}

// Only kept here; initFormSet hands them to initPicker when the form is set up.
void PickerForm::setArguments(const QVariant& value, int row, int column) {
    argValue_ = value;
    argRow_ = row;
    argCol_ = column;
}

QVariant PickerForm::open(const QVariant& value, int row, int column) {
    setArguments(value, row, column);
    return run();
}

void PickerForm::initFormSet() {
    initPicker(argValue_, argRow_, argCol_);
}

// The start value is also the answer until something else is chosen. Row and column are for
// pickers that override this.
void PickerForm::initPicker(const QVariant& value, int, int) {
    pkeyvalue = value;
    grid_->refreshFromData();
}

// The width of the first column's field, where that is a text field; else 0, which makes the
// answer of blanks an empty text.
int PickerForm::keyWidth() {
    db::Cursor* c = grid_->cursor();
    if (!c || grid_->model()->columns().empty()) return 0;
    const std::string& field = grid_->model()->columns().front().field;
    const db::FieldDef* f = field.empty() ? nullptr : c->def().field(field);
    return f && f->type() == db::FieldType::C ? f->width() : 0;
}

// Works out the answer and stores it in both places before release() closes the form, since the
// caller reads them after that.
void PickerForm::choose() {
    QVariant v;
    const int row = grid_->currentRow();
    if (resultOf) {
        db::Cursor* c = grid_->cursor();
        // Without a current row the cursor stays where it is, and resultOf reads it there.
        if (c && row >= 0) grid_->model()->goRow(row);
        v = c ? resultOf(*c) : QVariant(QString());
    } else {
        v = grid_->cellValue(row, 0);
    }
    pkeyvalue = v;
    pshowmark = true;
    if (callerVar) callerVar->value = v;
    grid_->release(QDialog::Accepted);
}

void PickerForm::cancel() {
    switch (quitAnswer) {
        case QuitAnswer::NoShow:
            pkeyvalue = QStringLiteral("NOSHOW");
            break;
        case QuitAnswer::Empty:
            pkeyvalue = QString();
            break;
        case QuitAnswer::Blanks:
            // As wide as the key itself: for a field of 8 characters, eight blanks.
            pkeyvalue = QString(keyWidth(), ' ');
            break;
    }
    pshowmark = false;
    // Without that wish the caller's variable keeps the value it had before the window opened.
    if (callerVar && clearVarOnQuit) callerVar->value = QString();
    grid_->release(QDialog::Rejected);
}

// Moves the cursor and lets the grid follow it, so the row shown as current and the record
// answered with stay the same.
void PickerForm::goFirst() {
    if (db::Cursor* c = grid_->cursor()) c->goTop();
    grid_->refreshFromData();
}

void PickerForm::goLast() {
    if (db::Cursor* c = grid_->cursor()) c->goBottom();
    grid_->refreshFromData();
}

// ---------------------------------------------------------------- SeekPicker

SeekPicker::SeekPicker(const QString& name, db::DataSession& callerSession, const std::string& view,
                       std::vector<GridColumn> columns, QWidget* parent)
    : PickerForm(name, callerSession, parent), callerSelected_(callerSession.selected()) {
    // The picker's own view: under its name, or beside a cursor of that name the caller has open.
    alias_ = view;
    // With "v" and "v_2" both in use the picker takes "v_3", and the caller's cursors are left as
    // they are.
    for (int n = 2; session().used(alias_); ++n) alias_ = view + "_" + std::to_string(n);
    // Opened as the window is made, with the empty start value: every row from the first key on.
    session().use(view, alias_);
    showGrid()->bind(session(), alias_, std::move(columns));
}

// Closes the picker's view and selects again what the caller had selected. Each is looked up
// first, as it may have been closed while the picker was open.
SeekPicker::~SeekPicker() {
    if (session().used(alias_)) session().close(alias_);
    if (!callerSelected_.empty() && session().used(callerSelected_)) session().select(callerSelected_);
}

db::Cursor& SeekPicker::view() {
    return session().at(alias_);
}

void SeekPicker::initPicker(const QVariant& value, int, int) {
    // Set before the requery, as a start value is of use to the view's condition only then. A null
    // becomes an empty text.
    if (useValue) pkeyvalue = value.isNull() ? QVariant(QString()) : value;
    view().requery();
    showGrid()->refreshFromData();
}

void SeekPicker::goFirst() {
    view().goTop();
    showGrid()->refreshFromData();
}

void SeekPicker::goLast() {
    view().goBottom();
    showGrid()->refreshFromData();
}

// Opens the picker, waits for the answer and returns the key as text; leaving it gives an empty
// one. The view is closed as the picker goes out of scope, after the text has been taken.
QString touchSeek(const QString& name, db::DataSession& s, const std::string& view, const QString& title,
                  std::vector<GridColumn> columns, const QString& start, QWidget* parent, QSize size) {
    SeekPicker p(name, s, view, std::move(columns), parent);
    p.setWindowTitle(title);
    p.setTouchLayout(true);
    p.quitAnswer = PickerForm::QuitAnswer::Empty;
    if (size.isValid()) p.resize(size);
    return p.open(start).toString();
}

// ---------------------------------------------------------------- LookPicker

LookPicker::LookPicker(const QString& name, db::DataSession& callerSession, std::vector<GridColumn> columns,
                       CallerVar* var, QWidget* parent)
    : PickerForm(name, callerSession, parent), columns_(std::move(columns)) {
    // The variable belongs to the caller and must outlive the window. Quitting empties it, while
    // the form's own answer is blanks as wide as the key.
    callerVar = var;
    clearVarOnQuit = true;
    quitAnswer = QuitAnswer::Blanks;
}

void LookPicker::initPicker(const QVariant& value, int, int) {
    pkeyvalue = value.isNull() ? QVariant(QString()) : value;
    // Bound when the window starts up and not in the constructor, so it takes the cursor selected
    // at that time. The columns are copied, which lets the same picker be opened again.
    showGrid()->bindSelected(columns_);
}

// ---------------------------------------------------------------- SearchDialog

SearchDialog::SearchDialog(const QString& name, db::DataSession& callerSession, CallerVar& var,
                           QWidget* parent)
    : StdForms(name, parent, &callerSession), var_(var) {
    pcondflag = 3;
    pxytype = 5;
    const bool en = core::globals().english();
    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(16, 16, 16, 16);
    criteria_ = new QFormLayout;
    criteria_->setVerticalSpacing(12);
    key_ = new QLineEdit(Form1());
    key_->setObjectName("keybox");
    refuseUnencodable(key_);
    key_->setMinimumHeight(44);
    key_->setFont(touchFont(key_->font(), 18));
    auto* keyLabel = new QLabel(en ? "Key" : QString::fromUtf8("代號"), Form1());
    keyLabel->setFont(touchFont(keyLabel->font(), 18));
    criteria_->addRow(keyLabel, key_);
    lay->addLayout(criteria_);
    lay->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton* okb = touchButton(Form1(), "okbtn", en ? "OK" : QString::fromUtf8("確定"));
    QPushButton* quitb = touchButton(Form1(), "quitbtn", en ? "Quit" : QString::fromUtf8("離開"));
    okb->setIcon(pictureIcon(true));
    quitb->setIcon(pictureIcon(false));
    row->addWidget(okb);
    row->addWidget(quitb);
    lay->addLayout(row);
    connect(okb, &QPushButton::clicked, this, [this] { ok(); });
    connect(quitb, &QPushButton::clicked, this, [this] { quit(); });
    // The default list of hits. It binds the cursor that searchHits has selected and writes the
    // choice into the variable itself, so nothing is copied back here. A window may set another
    // function instead.
    showHits = [](SearchDialog& d, CallerVar& v) {
        LookPicker list(d.objectName() + "_list", d.session(), d.listColumns, &v, &d);
        list.setWindowTitle(d.windowTitle());
        list.open(v.value);
    };
    resize(640, 420);
}

namespace {

// A criterion row: the box, and a picture button to its right when there is one.
void addBoxRow(QFormLayout* form, int at, QLabel* label, QWidget* box, QWidget* beside) {
    // QFormLayout puts a row at the end when its number is out of range, which is what
    // addCriterion asks for with -1.
    if (!beside) {
        form->insertRow(at, label, box);
        return;
    }
    auto* row = new QHBoxLayout;
    row->addWidget(box, 1);
    row->addWidget(beside);
    form->insertRow(at, label, row);
}

}  // namespace

FGetKey* SearchDialog::useKeyField(const QString& caption, const KeyLookupOptions& options, QWidget* beside) {
    auto* field = new FGetKey(Form1(), "fgetkey1", caption);
    // Assigns only the part of the field that holds the lookup options; the widget itself stays as
    // built.
    static_cast<KeyLookupOptions&>(*field) = options;
    field->label1->hide();  // the caption stands in the label column, as the criteria's do
    field->text1->setMinimumHeight(44);
    field->text1->setFont(touchFont(field->text1->font(), 18));
    auto* label = new QLabel(caption, Form1());
    label->setFont(touchFont(label->font(), 18));
    // The layout deletes the widgets of the row, the old key box among them. key_ points to a
    // deleted box until it is set again below, so nothing may use it in between.
    criteria_->removeRow(0);  // the plain key box and its label go
    addBoxRow(criteria_, 0, label, field, beside);
    key_ = field->text1;
    return field;
}

QLineEdit* SearchDialog::addCriterion(const QString& name, const QString& caption, QWidget* beside) {
    auto* box = new QLineEdit(Form1());
    // criterion() finds the box by this name, so it must be unique in the form.
    box->setObjectName(name);
    refuseUnencodable(box);
    return addCriterion(box, caption, beside);
}

// For a box the caller has made; it must have its object name already if criterion() is to find
// it. The form takes it over as its child.
QLineEdit* SearchDialog::addCriterion(QLineEdit* box, const QString& caption, QWidget* beside) {
    box->setParent(Form1());
    box->setMinimumHeight(44);
    box->setFont(touchFont(box->font(), 18));
    auto* label = new QLabel(caption, Form1());
    label->setFont(touchFont(label->font(), 18));
    addBoxRow(criteria_, -1, label, box, beside);
    return box;
}

QString SearchDialog::criterion(const QString& name) const {
    auto* box = Form1()->findChild<QLineEdit*>(name);
    // A name that no box has reads the same as an empty box.
    return box ? box->text().trimmed() : QString();
}

// A typed key goes before the other criteria and is handed on as it stands, though blanks alone do
// not count as one. Without a key the search runs. The dialog then closes as accepted even when
// nothing was found, with the variable unchanged.
void SearchDialog::ok() {
    // Text still being entered is taken in first, so that beforeOk and the search see it.
    commitPendingInput();
    if (beforeOk && !beforeOk(*this)) return;
    if (!key_->text().trimmed().isEmpty()) {
        var_.value = key_->text();
        done(QDialog::Accepted);
        return;
    }
    if (selectHits)
        searchHits(
            session(), [this] { return selectHits(*this); }, keyField,
            [this](const QString& key) { var_.value = key; },
            [this] {
                if (showHits) showHits(*this, var_);
            });
    done(QDialog::Accepted);
}

// select opens a cursor of hits and returns its alias, or an empty text for none. One hit goes to
// oneHit as a padded key, several are left to severalHits, and no hit calls neither. The hits are
// closed at the end, so a callback must not keep the cursor.
void searchHits(db::DataSession& s, const std::function<std::string()>& select, const std::string& keyField,
                const std::function<void(const QString& key)>& oneHit,
                const std::function<void()>& severalHits) {
    const std::string before = s.selected();
    const std::string alias = select ? select() : std::string();
    if (db::Cursor* c = alias.empty() ? nullptr : s.cursor(alias)) {
        const long long n = c->recCount();
        if (n == 1) {
            c->goTop();
            if (oneHit) oneHit(QString::fromStdString(c->padded(keyField)));
        } else if (n > 1) {
            // A list that binds to the selected cursor, as LookPicker does, finds the hits this
            // way.
            s.select(alias);
            c->goTop();
            if (severalHits) severalHits();
        }
        s.close(alias);
    }
    // The caller's selection comes back last, after the hits are closed, and only if that cursor
    // is still open.
    if (!before.empty() && s.used(before)) s.select(before);
}

void SearchDialog::quit() {
    // The caller's variable is not touched, unlike on leaving the list of hits.
    done(QDialog::Rejected);
}

}  // namespace hd::ui
