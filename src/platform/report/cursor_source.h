#pragma once
// The rows of a data-layer cursor as a report's row source: every field, in the cursor's order,
// from its first row. The cursor is left after its last row. A cursor without pending changes or a
// filter is read through one query, forward, converting only the fields the report reads; one
// with edits in its buffer is walked, so the report shows what was typed.
#include <memory>
#include <optional>

#include "platform/db/cursor.h"
#include "platform/report/row_source.h"

namespace hd::report {

class CursorRowSource : public RowSource {
public:
    explicit CursorRowSource(db::Cursor& cursor);
    std::vector<Column> columns() const override { return columns_; }
    bool next() override;
    QVariant value(int i) const override;
    bool rewind() override;
    void readsColumns(const std::vector<int>& columns) override { reads_ = columns; }

    // One field value as a report value (empty dates become null).
    static QVariant toVariant(const db::Value& v);

private:
    db::Cursor& cursor_;
    std::vector<Column> columns_;
    std::unique_ptr<db::Cursor::Stream> stream_;
    std::optional<std::vector<int>> reads_;
    bool started_ = false, streamed_ = false;
};

}  // namespace hd::report
