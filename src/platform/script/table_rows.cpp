#include "platform/script/table_rows.h"

#include <QDate>

#include "platform/text/cp950.h"

namespace hd::script {

QVariant scriptValue(const db::Value& v) {
    if (v.isText()) return QString::fromStdString(std::string(cp950::rtrim(v.text())));
    if (v.isNumber()) return v.number().toDouble();
    if (v.isInt()) return static_cast<qlonglong>(v.integer());
    const Date d = v.date();
    return d.isEmpty() ? QVariant() : QVariant(QDate(d.year(), d.month(), d.day()));
}

QVariantMap rowOf(db::Cursor& c) {
    QVariantMap m;
    for (int i = 0; i < c.fieldCount(); ++i)
        m.insert(QString::fromStdString(c.def().fields[static_cast<size_t>(i)].name),
                 scriptValue(c.value(i)));
    return m;
}

TableRows::TableRows(db::Cursor& rows) {
    for (const auto& f : rows.def().fields) columns_ << QString::fromStdString(f.name);
    rows.scan([&](db::Cursor& c) {
        rows_.push_back(rowOf(c));
        return true;
    });
}

QVariant TableRows::value(int column) const {
    return at_ >= 0 && at_ < static_cast<int>(rows_.size())
               ? rows_[static_cast<size_t>(at_)].value(columns_.value(column))
               : QVariant();
}

}  // namespace hd::script
