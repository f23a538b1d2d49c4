#include "platform/report/expression.h"

#include <QDate>
#include <QDateTime>
#include <QSet>

#include <chrono>

#include "platform/report/row_source.h"
#include "platform/report/value_format.h"

namespace hd::report {

namespace {

// Functions layouts may call beside JavaScript's own.
class Helpers : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE QString fmt(const QJSValue& v, const QString& pattern) const {
        return formatValue(Evaluator::fromJs(v), pattern);
    }
    Q_INVOKABLE QString roc(const QJSValue& v) const { return formatValue(Evaluator::fromJs(v), "roc"); }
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

Evaluator::Evaluator(const QStringList& names) : helpers_(std::make_unique<Helpers>()) {
    QSet<QString> seen;
    for (const auto& n : names) {
        const bool ok = isPlainName(n) && !isReservedWord(n) && !seen.contains(n);
        used_.push_back(ok);
        if (ok) {
            seen.insert(n);
            params_ << n;
        }
    }
    engine_.installExtensions(QJSEngine::ConsoleExtension);
    // Helpers is owned here, not by the engine's garbage collector.
    QJSEngine::setObjectOwnership(helpers_.get(), QJSEngine::CppOwnership);
    QJSValue h = engine_.newQObject(helpers_.get());
    engine_.globalObject().setProperty("__hd", h);
    engine_.evaluate("var fmt = function(v, p) { return __hd.fmt(v, p); };"
                     "var roc = function(v) { return __hd.roc(v); };");
}

Evaluator::~Evaluator() {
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
        watchWake_.wait_for(lock, std::chrono::milliseconds(100));
        const long long start = runStart_.load();
        if (start != 0 && nowMs() - start > limitMs_) engine_.setInterrupted(true);
    }
}

int Evaluator::compile(const QString& expression, QString* error) {
    // The newline keeps a trailing // comment of the expression from swallowing the closing.
    const QString src = "(function(" + params_.join(',') + ") { return (" + expression + "\n); })";
    QJSValue fn = engine_.evaluate(src);
    if (fn.isError()) {
        if (error) *error = fn.toString();
        return -1;
    }
    if (!fn.isCallable()) {
        if (error) *error = "not an expression";
        return -1;
    }
    functions_.push_back(fn);
    return static_cast<int>(functions_.size()) - 1;
}

void Evaluator::setArgs(const std::vector<QVariant>& values) {
    args_.clear();
    for (size_t i = 0; i < used_.size() && i < values.size(); ++i)
        if (used_[i]) args_ << toJs(values[i]);
}

QVariant Evaluator::run(int index, QString* error) {
    if (index < 0 || index >= static_cast<int>(functions_.size())) return {};
    if (!watcher_.joinable()) watcher_ = std::thread([this] { watch(); });
    if (engine_.isInterrupted()) engine_.setInterrupted(false);
    runStart_.store(nowMs());
    QJSValue r = functions_[static_cast<size_t>(index)].call(args_);
    runStart_.store(0);
    if (engine_.isInterrupted()) {
        engine_.setInterrupted(false);
        if (error) *error = QString("the expression ran longer than %1 seconds and was stopped").arg(limitMs_ / 1000.0);
        return {};
    }
    if (r.isError()) {
        if (error) *error = r.toString();
        return {};
    }
    return fromJs(r);
}

QJSValue Evaluator::toJs(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return QJSValue(QString());
    const int t = v.userType();
    switch (t) {
        case QMetaType::QString: return QJSValue(v.toString());
        case QMetaType::Bool: return QJSValue(v.toBool());
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Double: return QJSValue(v.toDouble());
        case QMetaType::QDate: return QJSValue(v.toDate().toString("yyyy/MM/dd"));
        default: break;
    }
    if (t == qMetaTypeId<Decimal>()) return QJSValue(v.value<Decimal>().toDouble());
    return QJSValue(v.toString());
}

QVariant Evaluator::fromJs(const QJSValue& v) {
    if (v.isUndefined() || v.isNull()) return {};
    if (v.isBool()) return v.toBool();
    if (v.isNumber()) return v.toNumber();
    if (v.isString()) return v.toString();
    if (v.isDate()) return v.toDateTime().date();
    return v.toString();
}

}  // namespace hd::report

#include "expression.moc"
