#pragma once
// The JavaScript engine of report expressions and of the site's own programs, behind a module of
// its own (libhdjs.so, the only part of the system that links Qt's QML library): it is loaded the
// first time an expression or a program runs, so a start maps neither it nor the library.
//
// Values cross as QVariant; objects as QObject, whose properties and invokable functions a script
// reaches through Qt's meta-objects.
#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>

namespace hd::js {

// What an evaluation or a call gave: its value, or what the script threw (a thrown error also gives
// its text, line, file and stack).
struct Outcome {
    bool error = false;
    QVariant value;
    QString message;  // the value as text: for an error "SyntaxError: …"
    int line = 0;     // lineNumber of a thrown error
    QString fileName;
    QString stack;
};

class Engine {
public:
    virtual ~Engine() = default;
    // Runs `code` in the global scope; the value as the engine gives a QVariant.
    virtual Outcome evaluate(const QString& code, const QString& fileName = {}, int line = 1) = 0;
    // The function `code` evaluates to, kept for call(): its index, or -1 with `error` set.
    virtual int compileFunction(const QString& code, QString* error) = 0;
    // Calls a function of compileFunction with plain arguments (texts, numbers, logicals). Its value
    // comes back plain: none for undefined and null, a logical, a number (double), a text, a QDate
    // for a Date, else its text.
    virtual Outcome call(int index, const QVariantList& arguments) = 0;
    virtual void setGlobal(const QString& name, const QVariant& value) = 0;
    // `object` as the global `name`: deleted by the engine's collector when `engineOwns`, else kept
    // by the caller, who keeps it alive as long as the engine.
    virtual void setGlobalObject(const QString& name, QObject* object, bool engineOwns) = 0;
    virtual QVariant global(const QString& name) = 0;
    // From any thread: a running script stops with an error while this is on.
    virtual void setInterrupted(bool on) = 0;
    virtual bool isInterrupted() const = 0;
};

// A new engine, with the console functions (console.log …) when `console`. Throws
// hd::libs::Unavailable, naming the module, when it cannot be loaded.
std::unique_ptr<Engine> newEngine(bool console = false);

}  // namespace hd::js

// The module's one function, as it exports it.
extern "C" hd::js::Engine* hd_js_new_engine(bool console);
