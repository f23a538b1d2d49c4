#pragma once
// A UTF-8 text of the system as a QString (`q`), and the same without the blanks around it
// (`qTrimmed`, the text a box shows of a stored field); `trimmed` of a QString's text. One place
// for each, so that no window converts by a rule of its own.
//
//   q("  會員 ") == "  會員 "      qTrimmed("  會員 ") == "會員"      trimmed(QString(" A ")) == "A"
#include <QString>
#include <string>
#include <string_view>

#include "platform/text/trimmed.h"

namespace hd {

inline QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline QString qTrimmed(std::string_view s) { return q(cp950::trim(s)); }
inline std::string trimmed(const QString& s) { return trimmed(std::string_view(s.toStdString())); }

}  // namespace hd
