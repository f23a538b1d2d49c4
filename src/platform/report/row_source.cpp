#include "platform/report/row_source.h"

#include <cmath>

namespace hd::report {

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
