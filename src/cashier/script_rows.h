#pragma once
// A cursor's rows as the site's scripts read them (the points formula, the serial receipt scripts):
// texts without trailing blanks, numbers, dates. Internal to src/cashier.
#include <QVariant>
#include <vector>

#include "platform/db/cursor.h"
#include "platform/script/script_host.h"

namespace hd::cashier {

QVariant scriptValue(const db::Value& v);
// The current row by field name.
QVariantMap rowOf(db::Cursor& c);

// Every row of a cursor, read once as it is made.
class LineRows : public script::ScriptRows {
public:
    explicit LineRows(db::Cursor& items);
    QStringList columns() const override { return columns_; }
    void rewind() override { at_ = -1; }
    bool next() override { return ++at_ < static_cast<int>(rows_.size()); }
    QVariant value(int column) const override;

private:
    QStringList columns_;
    std::vector<QVariantMap> rows_;
    int at_ = -1;
};

}  // namespace hd::cashier
