#pragma once
// The rows of a data-layer cursor as a report's row source: every field, in the cursor's order,
// from its first row. The cursor is left after its last row.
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

    // One field value as a report value (empty dates become null).
    static QVariant toVariant(const db::Value& v);

private:
    db::Cursor& cursor_;
    std::vector<Column> columns_;
    bool started_ = false;
};

}  // namespace hd::report
