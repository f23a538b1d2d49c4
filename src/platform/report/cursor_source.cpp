/*
 * Serves report rows from a cursor in one of two ways, chosen at the first next() after
 * construction or a rewind: a forward stream where the cursor allows it, otherwise the cursor's
 * own row-by-row walk. The cursor is held by reference and must outlive this object.
 */
#include "platform/report/cursor_source.h"

#include <QDate>

namespace hd::report {

CursorRowSource::CursorRowSource(db::Cursor& cursor) : cursor_(cursor) {
    for (const auto& f : cursor.def().fields) {
        Column c;
        c.name = QString::fromStdString(f.name);
        c.width = f.width();
        c.decimals = f.decimals();
        switch (f.type()) {
            case db::FieldType::C:
            case db::FieldType::M: c.type = ColumnType::Text; break;
            case db::FieldType::N: c.type = ColumnType::Number; break;
            case db::FieldType::I: c.type = ColumnType::Integer; break;
            case db::FieldType::D: c.type = ColumnType::Date; break;
        }
        columns_.push_back(c);
    }
}

bool CursorRowSource::next() {
    if (!started_) {
        started_ = true;
        // Decided here rather than in the constructor, so a column list given through
        // readsColumns() before the first row still counts.
        streamed_ = cursor_.canStream();
        if (streamed_)
            stream_ = reads_ ? cursor_.stream(*reads_) : cursor_.stream();
        else
            cursor_.restart();
    }
    if (!streamed_) return cursor_.next();
    // The stream is dropped at its end while `streamed_` stays true, so further calls keep
    // returning false instead of walking the cursor.
    if (!stream_) return false;
    if (stream_->next()) return true;
    stream_.reset();
    cursor_.goEof();
    return false;
}

QVariant CursorRowSource::value(int i) const {
    return toVariant(stream_ ? stream_->value(i) : cursor_.value(i));
}

// Touches no row itself; the next call of next() opens a new stream or restarts the cursor.
bool CursorRowSource::rewind() {
    started_ = false;
    stream_.reset();
    return true;
}

QVariant CursorRowSource::toVariant(const db::Value& v) {
    if (v.isNumber()) return QVariant::fromValue(v.number());
    if (v.isInt()) return QVariant(static_cast<qlonglong>(v.integer()));
    if (v.isDate()) {
        const Date d = v.date();
        if (d.isEmpty()) return {};
        return QDate(d.year(), d.month(), d.day());
    }
    return QString::fromStdString(v.text());
}

}  // namespace hd::report
