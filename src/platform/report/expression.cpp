/*
 * Turns report expressions into JavaScript functions and runs them under a time limit. The
 * constructor decides which names become parameters, compile() wraps an expression in a function
 * with those parameters, setArgs() converts the current values in the same order, and run() calls
 * one function with them. Engine, parameters and arguments are shared by the compiled expressions,
 * so one setArgs() serves many run() calls. A second thread, started by the first run() with a
 * valid index, watches the start time of the current call and interrupts the engine when it takes
 * too long.
 */
#include "platform/report/expression.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <chrono>

#include "platform/report/row_source.h"
#include "platform/report/value_format.h"
#include "platform/script/js_engine.h"

namespace hd::report {

namespace {

// A value as the engine hands it back, as an expression's value is: none, a logical, a number, a
// text or a date.
QVariant plainValue(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    switch (v.userType()) {
        case QMetaType::Bool:
        case QMetaType::QString:
            return v;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Double:
            // The integer types become double too, so whole numbers beyond 2^53 may lose their
            // last digits.
            return v.toDouble();
        case QMetaType::QDate:
            return v;
        case QMetaType::QDateTime:
            return v.toDateTime().date();
        default:
            return v.toString();
    }
}

// A value as an expression sees it: texts as strings, numbers as numbers, dates as "yyyy/MM/dd",
// empty values as "".
QVariant argumentOf(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return QString();
    const int t = v.userType();
    switch (t) {
        case QMetaType::QString:
            return v.toString();
        case QMetaType::Bool:
            return v.toBool();
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Double:
            return v.toDouble();
        case QMetaType::QDate:
            return v.toDate().toString("yyyy/MM/dd");
        default:
            break;
    }
    // Decimal is a custom metatype whose id is registered at run time, so it cannot be a case
    // label above.
    if (t == qMetaTypeId<Decimal>()) return v.value<Decimal>().toDouble();
    return v.toString();
}

// Functions layouts may call beside JavaScript's own.
class Helpers : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE QString fmt(const QVariant& v, const QString& pattern) const {
        return formatValue(plainValue(v), pattern);
    }
    Q_INVOKABLE QString roc(const QVariant& v) const { return formatValue(plainValue(v), "roc"); }
};

}  // namespace

bool isPlainName(const QString& s) {
    if (s.isEmpty()) return false;
    const QChar f = s[0];
    if (!(f.isLetter() || f == '_' || f == '$')) return false;
    for (QChar c : s)
        if (!(c.isLetterOrNumber() || c == '_' || c == '$')) return false;
    return true;
}

// Words such as eval, NaN and undefined could stand as parameters, but would hide the built-in
// meaning inside the expressions. The comparison is case-sensitive: Class is free, class is not.
bool Evaluator::isReservedWord(const QString& name) {
    static const QSet<QString> words = {
        "break",  "case",   "catch", "class",  "const",      "continue", "debugger", "default", "delete",
        "do",     "else",   "enum",  "export", "extends",    "false",    "finally",  "for",     "function",
        "if",     "import", "in",    "instanceof", "new",    "null",     "return",   "super",   "switch",
        "this",   "throw",  "true",  "try",    "typeof",     "var",      "void",     "while",   "with",
        "yield",  "let",    "static", "implements", "interface", "package", "private", "protected",
        "public", "await",  "arguments", "eval", "undefined", "NaN",     "Infinity",
    };
    return words.contains(name);
}

Evaluator::Evaluator(const QStringList& names)
    : engine_(js::newEngine(true)), helpers_(std::make_unique<Helpers>()) {
    QSet<QString> seen;
    for (const auto& n : names) {
        // A repeated name keeps its first place only: for id, class, id the flags are true, false,
        // false, and the values 7, 8, 9 become the single argument 7.
        const bool ok = isPlainName(n) && !isReservedWord(n) && !seen.contains(n);
        used_.push_back(ok);
        if (ok) {
            seen.insert(n);
            params_ << n;
        }
    }
    // Helpers is owned here, not by the engine's garbage collector.
    engine_->setGlobalObject("__hd", helpers_.get(), false);
    engine_->evaluate(
        "var fmt = function(v, p) { return __hd.fmt(v, p); };"
        "var roc = function(v) { return __hd.roc(v); };");
}

Evaluator::~Evaluator() {
    // The thread uses engine_ and the mutex, so it must have ended before they are destroyed. It
    // does not exist if nothing was ever run.
    if (watcher_.joinable()) {
        {
            std::lock_guard lock(watchMutex_);
            stopWatch_ = true;
        }
        watchWake_.notify_all();
        watcher_.join();
    }
}

namespace {
long long nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

void Evaluator::watch() {
    std::unique_lock lock(watchMutex_);
    while (!stopWatch_) {
        // The lock is released while waiting, so the destructor can set stopWatch_. With checks
        // about 100 ms apart, a limit of 5000 stops a loop after roughly 5.0 to 5.1 seconds.
        watchWake_.wait_for(lock, std::chrono::milliseconds(100));
        const long long start = runStart_.load();
        if (start != 0 && nowMs() - start > limitMs_) engine_->setInterrupted(true);
    }
}

int Evaluator::compile(const QString& expression, QString* error) {
    // The newline keeps a trailing // comment of the expression from swallowing the closing.
    const QString src = "(function(" + params_.join(',') + ") { return (" + expression + "\n); })";
    const int index = engine_->compileFunction(src, error);
    if (index >= 0) functions_ = index + 1;
    return index;
}

void Evaluator::setArgs(const std::vector<QVariant>& values) {
    args_.clear();
    for (size_t i = 0; i < used_.size() && i < values.size(); ++i)
        if (used_[i]) args_ << argumentOf(values[i]);
}

QVariant Evaluator::run(int index, QString* error) {
    // The -1 of a failed compile() ends here, with an invalid value and no error text.
    if (index < 0 || index >= functions_) return {};
    if (!watcher_.joinable()) watcher_ = std::thread([this] { watch(); });
    // The watcher may raise the flag just after the previous call ended; left standing, it would
    // stop this one.
    if (engine_->isInterrupted()) engine_->setInterrupted(false);
    runStart_.store(nowMs());
    const js::Outcome r = engine_->call(index, args_);
    runStart_.store(0);
    // Tested before r.error, so that a stopped run reports the time limit and not the engine's own
    // message.
    if (engine_->isInterrupted()) {
        engine_->setInterrupted(false);
        if (error) *error = QString("the expression ran longer than %1 seconds and was stopped").arg(limitMs_ / 1000.0);
        return {};
    }
    if (r.error) {
        if (error) *error = r.message;
        return {};
    }
    return r.value;
}

}  // namespace hd::report

#include "expression.moc"
