#pragma once
// How a field's value becomes text: number patterns such as #,##0.00 and date patterns such as
// yyyy/MM/dd or roc (the Republic of China year, 113/05/01).
#include <QString>
#include <QVariant>
#include <optional>

namespace hd::report {

struct NumberPattern {
    QString prefix, suffix;  // literal text around the number
    bool grouping = false;   // thousands separated by ','
    int minInt = 1;          // digits before the point, padded with zeros
    int minDecimals = 0;     // '0' after the point
    int maxDecimals = 0;     // '0' and '#' after the point
};

// "#,##0.00", "0", "0.0#", "NT$#,##0", "#,##0元"; nullopt when the text holds no number pattern.
std::optional<NumberPattern> parseNumberPattern(const QString& format);

// True when the pattern is for dates (holds y, M or d, or is "roc").
bool isDatePattern(const QString& format);

// The text of a value. `decimals` is used for numbers without a pattern (-1: as few as needed).
QString formatValue(const QVariant& v, const QString& format = QString(), bool blankZero = false,
                    int decimals = -1);

// The same pattern for a spreadsheet cell: number patterns with their literal text quoted, date
// patterns in the spreadsheet's letters. Empty when the pattern has no spreadsheet form.
QString sheetFormat(const QString& format);

}  // namespace hd::report
