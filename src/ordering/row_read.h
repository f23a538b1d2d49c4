#pragma once
// Reading the restaurant rows: a blank field is 0 or empty, texts lose their padding.
#include <string>

#include "platform/db/database.h"
#include "platform/text/cp950.h"
#include "platform/text/decimal.h"

namespace hd::ordering::rows {

inline Decimal money(const db::RowReader& r, int i) {
    return r.isNull(i) ? Decimal(0) : Decimal::fromDouble(r.real(i), 4);
}
inline int num(const db::RowReader& r, int i) {
    return r.isNull(i) ? 0 : static_cast<int>(r.int64(i));
}
inline long long key(const db::RowReader& r, int i) {
    return r.isNull(i) ? 0 : static_cast<long long>(r.int64(i));
}
inline std::string text(const db::RowReader& r, int i) {
    return r.isNull(i) ? std::string() : std::string(cp950::rtrim(r.text(i)));
}

}  // namespace hd::ordering::rows
