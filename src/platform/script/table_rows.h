#pragma once
// A cursor's rows as the site's programs read them (the points formula, the serial receipt and
// invoice programs, the label programs): texts without trailing blanks, numbers, dates.
#include <QVariant>
#include <vector>

#include "platform/db/cursor.h"
#include "platform/script/script_host.h"

namespace hd::script {

QVariant scriptValue(const db::Value& v);
// The current row by field name.
QVariantMap rowOf(db::Cursor& c);

// Every row of a cursor, read once as it is made.
class TableRows : public ScriptRows {
public:
    explicit TableRows(db::Cursor& rows);
    QStringList columns() const override { return columns_; }
    void rewind() override { at_ = -1; }
    bool next() override { return ++at_ < static_cast<int>(rows_.size()); }
    QVariant value(int column) const override;

private:
    QStringList columns_;
    std::vector<QVariantMap> rows_;
    int at_ = -1;
};

}  // namespace hd::script
