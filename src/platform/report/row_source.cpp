/*
 * Stands between a report and its row source to hold columns back, and turns report values into
 * Decimals. The index map built in the constructor serves value() and readsColumns(), so the
 * wrapped source meets only its own column numbers.
 */
#include "platform/report/row_source.h"

#include <cmath>

namespace hd::report {

// With columns a, b, c and b withheld, Leave shows a, c with from_ = {0, 2}; Empty shows a, b, c
// with from_ = {0, -1, 2}.
WithheldColumns::WithheldColumns(std::unique_ptr<RowSource> rows, const QStringList& withheld, Mode mode)
    : rows_(std::move(rows)) {
    const std::vector<Column> all = rows_->columns();
    for (int i = 0; i < static_cast<int>(all.size()); ++i) {
        const bool held = withheld.contains(all[static_cast<size_t>(i)].name, Qt::CaseInsensitive);
        if (held && mode == Mode::Leave) continue;
        columns_.push_back(all[static_cast<size_t>(i)]);
        from_.push_back(held ? -1 : i);
    }
}

QVariant WithheldColumns::value(int i) const {
    if (i < 0 || i >= static_cast<int>(from_.size()) || from_[static_cast<size_t>(i)] < 0) return {};
    return rows_->value(from_[static_cast<size_t>(i)]);
}

// Withheld columns are dropped from the list, so the wrapped source is not asked to read them.
void WithheldColumns::readsColumns(const std::vector<int>& columns) {
    std::vector<int> reads;
    for (int i : columns)
        if (i >= 0 && i < static_cast<int>(from_.size()) && from_[static_cast<size_t>(i)] >= 0)
            reads.push_back(from_[static_cast<size_t>(i)]);
    rows_->readsColumns(reads);
}

// Texts are trimmed before parsing; an overflow ends as nullopt, like an empty value.
std::optional<Decimal> toDecimal(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    const int t = v.userType();
    if (t == qMetaTypeId<Decimal>()) return v.value<Decimal>();
    try {
        switch (t) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::Short: return Decimal(static_cast<long long>(v.toLongLong()));
            case QMetaType::ULongLong: return Decimal(static_cast<long long>(v.toULongLong()));
            case QMetaType::Double:
            case QMetaType::Float: {
                const double d = v.toDouble();
                // Tested before the conversion: NaN, infinity and sizes beyond 1e18 give nullopt.
                if (!std::isfinite(d) || std::fabs(d) > 1e18) return std::nullopt;
                return Decimal::fromDouble(d);
            }
            case QMetaType::QString: return Decimal::parse(v.toString().trimmed().toStdString());
            default: return std::nullopt;
        }
    } catch (const DecimalOverflow&) {
        return std::nullopt;
    }
}

QVariant decimalValue(Decimal d) { return QVariant::fromValue(d); }

}  // namespace hd::report
