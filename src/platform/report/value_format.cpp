#include "platform/report/value_format.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include "platform/report/row_source.h"

namespace hd::report {

std::optional<NumberPattern> parseNumberPattern(const QString& format) {
    const QString f = format.trimmed();
    qsizetype s = -1, e = -1;
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        const bool core = c == '#' || c == '0' || ((c == ',' || c == '.') && s >= 0);
        if (core) {
            if (s < 0) s = i;
            e = i + 1;
        } else if (s >= 0) {
            break;
        }
    }
    if (s < 0) return std::nullopt;
    NumberPattern p;
    p.prefix = f.left(s);
    p.suffix = f.mid(e);
    const QString core = f.mid(s, e - s);
    const qsizetype dot = core.indexOf('.');
    const QString ip = dot < 0 ? core : core.left(dot);
    const QString dp = dot < 0 ? QString() : core.mid(dot + 1);
    if (dp.contains('.') || dp.contains(',')) return std::nullopt;
    p.grouping = ip.contains(',');
    p.minInt = static_cast<int>(ip.count('0'));
    p.minDecimals = static_cast<int>(dp.count('0'));
    p.maxDecimals = static_cast<int>(dp.size());
    if (p.maxDecimals > 8) return std::nullopt;
    return p;
}

bool isDatePattern(const QString& format) {
    const QString f = format.trimmed();
    if (f.compare("roc", Qt::CaseInsensitive) == 0) return true;
    return f.contains('y') || f.contains('M') || f.contains('d');
}

namespace {

QString group3(const QString& digits) {
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

QString formatDecimal(Decimal d, const NumberPattern& p) {
    const Decimal r = d.round(p.maxDecimals);
    QString s = QString::fromStdString(r.abs().toString(p.maxDecimals));
    QString ip = s, dp;
    const qsizetype dot = s.indexOf('.');
    if (dot >= 0) {
        ip = s.left(dot);
        dp = s.mid(dot + 1);
    }
    while (dp.size() > p.minDecimals && dp.endsWith('0')) dp.chop(1);
    if (ip == "0" && p.minInt == 0) ip.clear();
    while (ip.size() < p.minInt) ip.prepend('0');
    if (p.grouping) ip = group3(ip);
    QString out = ip;
    if (!dp.isEmpty()) out += '.' + dp;
    if (out.isEmpty()) out = "0";
    if (r.sign() < 0) out.prepend('-');
    return p.prefix + out + p.suffix;
}

QString formatDate(const QDate& d, const QString& format) {
    if (!d.isValid()) return {};
    const QString f = format.trimmed();
    if (f.isEmpty()) return d.toString("yyyy/MM/dd");
    if (f.compare("roc", Qt::CaseInsensitive) == 0)
        return QString("%1/%2/%3")
            .arg(d.year() - 1911, 3, 10, QChar('0'))
            .arg(d.month(), 2, 10, QChar('0'))
            .arg(d.day(), 2, 10, QChar('0'));
    return d.toString(f);
}

}  // namespace

QString formatValue(const QVariant& v, const QString& format, bool blankZero, int decimals) {
    if (!v.isValid() || v.isNull()) return {};
    const int t = v.userType();
    if (t == QMetaType::QDate) return formatDate(v.toDate(), format);
    if (t == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        return format.isEmpty() ? dt.toString("yyyy/MM/dd HH:mm:ss") : dt.toString(format);
    }
    if (t == QMetaType::Bool) return v.toBool() ? "true" : "false";
    if (t == QMetaType::QString) {
        const QString s = v.toString();
        if (!format.isEmpty() && isDatePattern(format)) {
            // A date handed over as text by an expression: "2024/05/01" or "2024-05-01".
            QString iso = s.trimmed();
            iso.replace('/', '-');
            const QDate d = QDate::fromString(iso, Qt::ISODate);
            if (d.isValid()) return formatDate(d, format);
        }
        return s;
    }
    auto num = toDecimal(v);
    if (!num) return v.toString();
    if (blankZero && num->isZero()) return {};
    if (auto p = format.isEmpty() ? std::nullopt : parseNumberPattern(format)) return formatDecimal(*num, *p);
    if (decimals >= 0) return QString::fromStdString(num->toString(decimals));
    return QString::fromStdString(num->toString());
}

QString sheetFormat(const QString& format) {
    const QString f = format.trimmed();
    if (f.isEmpty()) return {};
    if (isDatePattern(f)) {
        if (f.compare("roc", Qt::CaseInsensitive) == 0) return {};
        QString out = f;
        out.replace('M', 'm');  // months are lower case in spreadsheet patterns
        return out;
    }
    auto p = parseNumberPattern(f);
    if (!p) return {};
    auto quote = [](const QString& s) { return s.isEmpty() ? s : "\"" + QString(s).remove('"') + "\""; };
    QString core;
    static const QRegularExpression digit("[#0]");
    const qsizetype s = f.indexOf(digit);
    qsizetype e = s;
    while (e < f.size() && QString("#0,.").contains(f[e])) ++e;
    core = f.mid(s, e - s);
    return quote(p->prefix) + core + quote(p->suffix);
}

}  // namespace hd::report
