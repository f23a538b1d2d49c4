// The JavaScript engine on Qt's QJSEngine, as the module libhdjs.so (see js_engine.h). It links
// nothing of the system but that header: everything it reaches, it reaches through the objects and
// values handed to it.
#include <QDate>
#include <QDateTime>
#include <QJSEngine>
#include <QJSValue>
#include <vector>

#include "platform/script/js_engine.h"

namespace {

using hd::js::Outcome;

// The message is filled for a good value too, so any outcome can be shown as text. The value
// itself is left to the caller, because evaluate() and call() convert it in different ways.
Outcome outcomeOf(const QJSValue& v) {
    Outcome o;
    o.error = v.isError();
    o.message = v.toString();
    if (o.error) {
        o.line = v.property("lineNumber").toInt();
        o.fileName = v.property("fileName").toString();
        o.stack = v.property("stack").toString();
    }
    return o;
}

// Anything not tested for ends as its text: the array [1, 2] comes back as "1,2". Numbers are
// doubles even when whole, and a Date loses its time of day.
QVariant plain(const QJSValue& v) {
    if (v.isUndefined() || v.isNull()) return {};
    if (v.isBool()) return v.toBool();
    if (v.isNumber()) return v.toNumber();
    if (v.isString()) return v.toString();
    if (v.isDate()) return v.toDateTime().date();
    return v.toString();
}

class QtEngine final : public hd::js::Engine {
public:
    explicit QtEngine(bool console) {
        if (console) engine_.installExtensions(QJSEngine::ConsoleExtension);
    }

    Outcome evaluate(const QString& code, const QString& fileName, int line) override {
        const QJSValue r = engine_.evaluate(code, fileName, line);
        Outcome o = outcomeOf(r);
        if (!o.error) o.value = r.toVariant();
        return o;
    }

    // The code has to evaluate to a function, such as "(function (a) { return a + 1; })"; "1 + 1"
    // evaluates to 2 and is refused.
    int compileFunction(const QString& code, QString* error) override {
        QJSValue fn = engine_.evaluate(code);
        if (fn.isError()) {
            if (error) *error = fn.toString();
            return -1;
        }
        if (!fn.isCallable()) {
            if (error) *error = "not an expression";
            return -1;
        }
        // Functions are only ever added, so an index stays good for the engine's life. The first
        // one kept has index 0.
        functions_.push_back(fn);
        return static_cast<int>(functions_.size()) - 1;
    }

    Outcome call(int index, const QVariantList& arguments) override {
        // An index out of range, including the -1 of a failed compile, gives an outcome with
        // neither error nor value.
        if (index < 0 || index >= static_cast<int>(functions_.size())) return {};
        QJSValueList args;
        args.reserve(arguments.size());
        for (const QVariant& a : arguments) args << engine_.toScriptValue(a);
        const QJSValue r = functions_[static_cast<size_t>(index)].call(args);
        Outcome o = outcomeOf(r);
        if (!o.error) o.value = plain(r);
        return o;
    }

    void setGlobal(const QString& name, const QVariant& value) override {
        engine_.globalObject().setProperty(name, engine_.toScriptValue(value));
    }

    void setGlobalObject(const QString& name, QObject* object, bool engineOwns) override {
        if (!object) {
            engine_.globalObject().setProperty(name, QJSValue(QJSValue::NullValue));
            return;
        }
        // newQObject would otherwise leave an object without a parent to the collector, which
        // would delete what the caller still owns.
        if (!engineOwns) QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
        engine_.globalObject().setProperty(name, engine_.newQObject(object));
    }

    QVariant global(const QString& name) override {
        return engine_.globalObject().property(name).toVariant();
    }

    void setInterrupted(bool on) override { engine_.setInterrupted(on); }
    bool isInterrupted() const override { return engine_.isInterrupted(); }

private:
    QJSEngine engine_;
    // Declared after the engine, so the kept functions are destroyed before the engine they belong
    // to.
    std::vector<QJSValue> functions_;
};

}  // namespace

// C linkage keeps the name as newEngine() looks it up, and the visibility exports it. The caller
// owns the object; newEngine() puts it in a unique_ptr.
extern "C" __attribute__((visibility("default"))) hd::js::Engine* hd_js_new_engine(bool console) {
    return new QtEngine(console);
}
