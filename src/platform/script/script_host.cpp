/*
 * Runs a site program in an engine made for that one run, with a time limit and only the objects
 * its caller handed over. ScriptHost::run compiles the source first, starts the watchdog, builds
 * handles for the form, rows, helpers and devices, and passes them to a JavaScript prelude that
 * hides them behind plain script objects. Then it sets the caller's variables, evaluates the
 * source, reads the variables back and sends what is left for the printer. Device handles report a
 * failure as a text, which the prelude throws as an Error; errorOf traces it to the script's own
 * line. The default time limit is shared by all runs.
 */
#include "platform/script/script_host.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/files/capped_file.h"
#include "platform/script/js_engine.h"
#include "platform/script/script_objects.h"
#include "platform/text/cp950.h"

namespace hd::script {

namespace {

// Atomic, so it can be changed while another thread starts a run. A run reads it once when its
// watchdog starts, so a change does not affect one already going.
std::atomic<int> g_timeoutMs{3000};

// The script inside a branch that is never taken: evaluating it compiles every line and runs none,
// and the script keeps its own line numbers (it starts on line 1).
QString neverRun(const QString& source) {
    // The closing brace needs a line of its own: a script that ends in a // comment would swallow
    // it otherwise.
    return "if (false) {" + source + "\n}";
}

// The error with the line of the script where it happened: an error thrown inside the host's own
// code (a control's setter) is placed at the script's line that called it.
ScriptResult errorOf(const js::Outcome& e, const QString& name) {
    ScriptResult r;
    r.ok = false;
    r.message = e.message;
    r.line = e.line;
    // Only an error placed in another file, such as the prelude, needs the search. The first
    // matching frame is the innermost one of the script: for the name "Scr_A", the frame
    // "f@Scr_A:7" splits into "Scr_A" and 7, so the line becomes 7. With no match the engine's
    // line stays.
    if (!e.fileName.isEmpty() && !e.fileName.endsWith(name)) {
        for (const QString& frame : e.stack.split('\n')) {
            const int at = frame.lastIndexOf('@');
            const QString where = frame.mid(at + 1);
            const int colon = where.lastIndexOf(':');
            if (at >= 0 && colon > 0 && where.left(colon).endsWith(name)) {
                r.line = where.mid(colon + 1).toInt();
                break;
            }
        }
    }
    return r;
}

// Interrupts the engine when the script has run past its time. The clock stops while a helper
// runs, so a message box that waits for the user does not use the script's time up.
class Watchdog {
public:
    Watchdog(js::Engine& engine, int ms)
        : engine_(engine), left_(std::chrono::milliseconds(ms)), since_(Clock::now()) {
        // Started in the constructor's body, when the members that watch() reads are all set.
        thread_ = std::thread([this] { watch(); });
    }
    ~Watchdog() {
        {
            // The flag is set under the lock so that the watcher cannot miss it between testing
            // stop_ and starting to wait. The join then makes sure that the thread no longer uses
            // the engine.
            std::lock_guard l(m_);
            stop_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    // With 3000 ms to spend, a script that runs 1000 ms and then waits 60 seconds in a helper has
    // 2000 ms left: pausing takes off the time run so far, and resuming counts from a new start.
    // Repeating the same state changes nothing.
    void pause(bool paused) {
        {
            std::lock_guard l(m_);
            const auto now = Clock::now();
            if (paused && !paused_) left_ -= now - since_;
            if (!paused && paused_) since_ = now;
            paused_ = paused;
        }
        // The watcher may be sleeping until the old deadline, or without one while paused, and has
        // to work out its wait again.
        cv_.notify_all();
    }
    bool fired() const { return fired_; }

private:
    using Clock = std::chrono::steady_clock;
    void watch() {
        std::unique_lock l(m_);
        // Each wake-up tests everything afresh, so one that comes early or without cause does no
        // harm.
        while (!stop_) {
            if (paused_) {
                cv_.wait(l);
                continue;
            }
            const auto deadline = since_ + left_;
            if (Clock::now() >= deadline) {
                // Set before the interrupt, so that run() finds it already true when the script
                // stops because of it.
                fired_ = true;
                engine_.setInterrupted(true);
                return;
            }
            cv_.wait_until(l, deadline);
        }
    }
    js::Engine& engine_;
    std::mutex m_;
    std::condition_variable cv_;
    Clock::duration left_;
    Clock::time_point since_;
    bool paused_ = false, stop_ = false;
    std::atomic<bool> fired_{false};
    std::thread thread_;
};

// Builds ooKey, rows, values and the helpers in the engine. The handles stay inside closures, so a
// script reaches controls only by name and helpers only by theirs.
const char* kPrelude = R"JS(
(function (global, root, rows, values, bridge, helperNames, port, printer) {
    var members = ["name", "caption", "visible", "enabled", "value", "tooltip", "controls"];
    function wrap(handle) {
        return new Proxy({}, {
            get: function (t, key) {
                if (typeof key !== "string") return undefined;
                var k = key.toLowerCase();
                if (members.indexOf(k) >= 0) return handle[k];
                if (k === "tostring") return function () { return "[control " + handle.name + "]"; };
                var c = handle.child(key);
                return c ? wrap(c) : undefined;
            },
            set: function (t, key, v) {
                var k = String(key).toLowerCase();
                if (members.indexOf(k) < 0 || k === "name" || k === "controls")
                    throw new TypeError("cannot set " + key + " of control " + handle.name);
                handle[k] = v;
                return true;
            }
        });
    }
    if (root) global.ooKey = wrap(root);
    if (rows) {
        var r = {
            columns: rows.columns(),
            each: function (fn) {
                rows.rewind();
                var n = 0;
                while (rows.next()) fn(rows.current(), n++);
                return n;
            },
            toArray: function () {
                var out = [];
                this.each(function (row) { out.push(row); });
                return out;
            }
        };
        global.rows = Object.freeze(r);
    }
    global.values = Object.freeze(values || {});
    function check(error) {
        if (error) throw new Error(error);
    }
    // A text, or anything with a length (an array, a typed array) as byte values.
    function put(handle, x) {
        if (typeof x !== "string" && x !== null && x !== undefined && typeof x.length === "number")
            check(handle.writeBytes(Array.prototype.slice.call(x)));
        else
            check(handle.writeText(String(x)));
    }
    if (port) {
        global.oMscomm1 = Object.freeze({
            get commPort() { return port.commPort(); },
            set commPort(n) { check(port.setCommPort(Number(n))); },
            get settings() { return port.settings(); },
            set settings(t) { check(port.setSettings(String(t))); },
            get handshaking() { return port.handshaking(); },
            set handshaking(n) { check(port.setHandshaking(Number(n))); },
            get portOpen() { return port.isOpen(); },
            set portOpen(on) { if (on) check(port.open()); else port.close(); },
            get inBufferCount() { return port.inBufferCount(); },
            get input() { return port.input(); },
            inputBytes: function () { return port.inputBytes(); },
            output: function (x) { put(port, x); return true; }
        });
    }
    if (printer) {
        global.oPrinter = Object.freeze({
            get name() { return printer.name(); },
            output: function (x) { put(printer, x); return true; },
            endJob: function () { check(printer.endJob()); return true; }
        });
    }
    helperNames.forEach(function (n) {
        global[n] = function () { return bridge.call(n, Array.prototype.slice.call(arguments)); };
    });
})
)JS";

// The caller's port after a run as before it: closed, with its flow control and line settings.
class PortGuard {
public:
    explicit PortGuard(device::SerialPort& port)
        : port_(port), flow_(port.flowControl()), line_(port.lineOverride()) {}
    // Runs however run() is left, early returns included. The port is closed first, so the former
    // settings go back to a closed port and not to a line in use. A port that was open before the
    // run ends closed too.
    ~PortGuard() {
        port_.close();
        port_.setFlowControl(flow_);
        port_.setLineOverride(line_);
    }
    // A copy would close the port and put the settings back a second time.
    PortGuard(const PortGuard&) = delete;
    PortGuard& operator=(const PortGuard&) = delete;

private:
    device::SerialPort& port_;
    device::FlowControl flow_;
    std::optional<device::LineSettings> line_;
};

// Null gives null, so one test of the result covers both a missing object and one that is not a
// widget.
QWidget* asWidget(QObject* o) {
    return qobject_cast<QWidget*>(o);
}

}  // namespace

// Running out of time is told before anything else, as the engine's own text would only say that
// it was stopped. An unknown line (0) is left out.
QString ScriptResult::describe() const {
    if (ok) return {};
    if (interrupted) return QString::fromUtf8("執行超過時間,已中止");
    return line > 0 ? QString::fromUtf8("第 %1 行: %2").arg(line).arg(message) : message;
}

int ScriptHost::defaultTimeoutMs() {
    return g_timeoutMs;
}
int ScriptHost::deviceTimeoutMs() {
    return 10 * g_timeoutMs;
}
void ScriptHost::setDefaultTimeoutMs(int ms) {
    g_timeoutMs = ms;
}

// Only the syntax is judged: a misspelt control or helper name passes here and fails when the
// script runs.
ScriptResult ScriptHost::prepare(const QString& source, const QString& name) {
    const js::Outcome f = js::newEngine()->evaluate(neverRun(source), name, 1);
    if (f.error) return errorOf(f, name);
    return {};
}

ScriptResult ScriptHost::run(const QString& source, const QString& name, const ScriptContext& context,
                             int timeoutMs) {
    // Declared before the watchdog, so it is destroyed after it; the watcher thread holds a
    // reference to the engine.
    const std::unique_ptr<js::Engine> engine = js::newEngine();
    // A syntax error returns here, before the clock starts and before the port is touched.
    const js::Outcome compiled = engine->evaluate(neverRun(source), name, 1);
    if (compiled.error) return errorOf(compiled, name);

    std::optional<Watchdog> dog;
    const bool device = context.port || context.printer;
    // With the default of 3000 ms, -1 gives 3000 without a device and 30000 with a port or
    // printer; 500 gives 500 in both cases. Building the script's objects below already counts.
    dog.emplace(*engine, timeoutMs >= 0 ? timeoutMs : device ? deviceTimeoutMs() : defaultTimeoutMs());
    // The lambda refers to `dog` itself, so the watchdog must stay in place as long as the script
    // can call a helper.
    HelperBridge bridge(context.helpers, [&dog](bool in) { dog->pause(in); });
    std::optional<RowsHandle> rows;
    if (context.rows) rows.emplace(*context.rows);
    QStringList names;
    for (const auto& [n, h] : context.helpers) names << n;
    std::optional<PortGuard> portGuard;
    std::optional<PortHandle> port;
    if (context.port) {
        // The guard comes before the handle, so it records the port's settings before the script
        // can change them.
        portGuard.emplace(*context.port);
        port.emplace(*context.port);
    }
    std::optional<PrinterHandle> printer;
    if (context.printer) printer.emplace(*context.printer, context.printerName);
    // The prelude's arguments go in as globals that it takes away again, so that the handles live
    // only in its closures. Those of rows, the devices and the bridge are ours; the engine must not
    // delete them. The control handles are the engine's.
    engine->setGlobalObject("__hd_root", context.ooKey ? new ControlHandle(context.ooKey) : nullptr, true);
    // What the caller did not give goes in as null, and the prelude then defines no global for it.
    // The names listed in `n` below must keep the order of the prelude's parameters, as apply()
    // passes them by position after the global object.
    engine->setGlobalObject("__hd_rows", rows ? &*rows : nullptr, false);
    engine->setGlobal("__hd_values", context.values);
    engine->setGlobalObject("__hd_bridge", &bridge, false);
    engine->setGlobal("__hd_names", names);
    engine->setGlobalObject("__hd_port", port ? &*port : nullptr, false);
    engine->setGlobalObject("__hd_printer", printer ? &*printer : nullptr, false);
    const js::Outcome done =
        engine->evaluate(QStringLiteral("(function (g) {"
                                        "  var n = [\"__hd_root\", \"__hd_rows\", \"__hd_values\", "
                                        "           \"__hd_bridge\", \"__hd_names\", \"__hd_port\", "
                                        "           \"__hd_printer\"];"
                                        "  var a = [g].concat(n.map(function (k) { return g[k]; }));"
                                        "  n.forEach(function (k) { delete g[k]; });"
                                        "  (") +
                             kPrelude + ").apply(null, a);\n})(this)",
                         "prelude", 1);
    if (done.error) return errorOf(done, name);

    // Set after the prelude, so a variable that shares its name with a helper or with `rows`
    // replaces it.
    for (auto it = context.variables.cbegin(); it != context.variables.cend(); ++it)
        engine->setGlobal(it.key(), it.value());
    // The source goes in unwrapped this time, so that its last value is the result and its
    // variables are true globals.
    const js::Outcome result = engine->evaluate(source, name, 1);
    // The flag has to be read before the watchdog is gone. Ending the watchdog here keeps reading
    // the variables and sending the last print job off the script's time.
    const bool fired = dog->fired();
    dog.reset();
    // A run whose time ran out fails even if the engine reports no error. Returning here also
    // drops a print job not yet sent, together with the handle that holds it.
    if (result.error || fired) {
        ScriptResult r = errorOf(result, name);
        r.interrupted = fired;
        if (fired && r.message.isEmpty()) r.message = "Interrupted";
        return r;
    }
    ScriptResult r;
    r.value = result.value;
    // Only the names the caller passed in come back: with nNew_point given as 0, a script that
    // sets it to 12 returns 12, while other globals it made are lost with the engine.
    for (auto it = context.variables.cbegin(); it != context.variables.cend(); ++it)
        r.variables.insert(it.key(), engine->global(it.key()));
    // What the program wrote to its printer and did not send yet is its last job.
    if (printer && printer->pending()) {
        // A refused job fails the run, but the value and the variables read above stay in the
        // result.
        if (const QString error = printer->endJob(); !error.isEmpty()) {
            r.ok = false;
            r.message = error;
        }
    }
    return r;
}

// The name is compared with the folder's own entries and is not joined to a path, so one with a
// folder part such as "sub/a" finds nothing. If both "a" and "a.js" are there, the first one
// listed is taken.
QString findSiteFile(const QString& folder, const QString& name) {
    const QString n = name.trimmed();
    if (n.isEmpty()) return {};
    const QDir dir(folder);
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files))
        if (fi.fileName().compare(n, Qt::CaseInsensitive) == 0 ||
            fi.fileName().compare(n + ".js", Qt::CaseInsensitive) == 0)
            return fi.absoluteFilePath();
    return {};
}

std::optional<QString> readSiteFile(const QString& path, QString* error) {
    files::Unread why;
    const std::optional<std::string> bytes =
        files::CappedFile::readAll(path.toStdString(), kSiteFileCap, &why);
    if (!bytes) {
        if (error) *error = QString::fromStdString(files::unreadText(why));
        return std::nullopt;
    }
    // UTF-8 has to be tested first, as the other decoding is the fallback for bytes that fail this
    // test. Plain ASCII passes it and reads the same either way.
    if (cp950::isValidUtf8(*bytes)) return QString::fromStdString(*bytes);
    return QString::fromStdString(cp950::fromCp950(*bytes));
}

// ---------------------------------------------------------------- handles

QString ControlHandle::name() const {
    return target_ ? target_->objectName() : QString();
}

QString ControlHandle::caption() const {
    QObject* o = target_;
    if (!o) return {};
    // A control's own `caption` property goes before the text of the Qt class it may derive from.
    if (o->metaObject()->indexOfProperty("caption") >= 0) return o->property("caption").toString();
    if (auto* l = qobject_cast<QLabel*>(o)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(o)) return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(o)) return g->title();
    // "Form1" answers for the window around it, even when it is only a widget inside; for a
    // window, window() is the widget itself.
    if (QWidget* w = asWidget(o); w && (w->isWindow() || w->objectName() == "Form1"))
        return w->window()->windowTitle();
    return {};
}

// Follows the same order as caption(), so a caption that was set is read back from the same place.
// Any other kind of control is left alone without an error.
void ControlHandle::setCaption(const QString& c) {
    QObject* o = target_;
    if (!o) return;
    if (o->metaObject()->indexOfProperty("caption") >= 0) {
        o->setProperty("caption", c);
    } else if (auto* l = qobject_cast<QLabel*>(o)) {
        l->setText(c);
    } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
        b->setText(c);
    } else if (auto* g = qobject_cast<QGroupBox*>(o)) {
        g->setTitle(c);
    } else if (QWidget* w = asWidget(o); w && (w->isWindow() || w->objectName() == "Form1")) {
        w->window()->setWindowTitle(c);
    }
}

bool ControlHandle::visible() const {
    QWidget* w = asWidget(target_);
    // isHidden() asks whether the control itself was hidden. isVisible() would also be false for
    // each control of a window not shown yet.
    return w && !w->isHidden();
}
void ControlHandle::setVisible(bool on) {
    if (QWidget* w = asWidget(target_)) w->setVisible(on);
}
bool ControlHandle::enabled() const {
    QWidget* w = asWidget(target_);
    // Also false while a parent is disabled, so a control can read false right after it was set to
    // true.
    return w && w->isEnabled();
}
void ControlHandle::setEnabled(bool on) {
    if (QWidget* w = asWidget(target_)) w->setEnabled(on);
}
QString ControlHandle::tooltip() const {
    QWidget* w = asWidget(target_);
    return w ? w->toolTip() : QString();
}
void ControlHandle::setTooltip(const QString& t) {
    if (QWidget* w = asWidget(target_)) w->setToolTip(t);
}

// A labelled field answers for its box.
QObject* ControlHandle::valueTarget() const {
    QObject* o = target_;
    if (!o) return nullptr;
    // These kinds hold a value themselves, so their children are not searched.
    if (qobject_cast<QLineEdit*>(o) || qobject_cast<QPlainTextEdit*>(o) || qobject_cast<QTextEdit*>(o) ||
        qobject_cast<QComboBox*>(o) || qobject_cast<QAbstractButton*>(o) ||
        qobject_cast<QAbstractSpinBox*>(o) || o->metaObject()->indexOfProperty("value") >= 0)
        return o;
    // Looks only at direct children. A labelled field without a value of its own is read and set
    // through its "text1" child; with no such child the control stands for itself, as a plain
    // label does.
    for (QObject* c : o->children())
        if (c->objectName().compare("text1", Qt::CaseInsensitive) == 0) return c;
    return o;
}

// A button that can be checked gives true or false, any other button its text. A spin box has no
// case of its own and is read through its `value` property, so it gives a number.
QVariant ControlHandle::value() const {
    QObject* o = valueTarget();
    if (!o) return {};
    if (auto* e = qobject_cast<QLineEdit*>(o)) return e->text();
    if (auto* e = qobject_cast<QPlainTextEdit*>(o)) return e->toPlainText();
    if (auto* e = qobject_cast<QTextEdit*>(o)) return e->toPlainText();
    if (auto* c = qobject_cast<QComboBox*>(o)) return c->currentText();
    if (auto* b = qobject_cast<QAbstractButton*>(o))
        return b->isCheckable() ? QVariant(b->isChecked()) : QVariant(b->text());
    if (o->metaObject()->indexOfProperty("value") >= 0) return o->property("value");
    if (auto* l = qobject_cast<QLabel*>(o)) return l->text();
    return {};
}

void ControlHandle::setValue(const QVariant& v) {
    QObject* o = valueTarget();
    if (!o) return;
    if (auto* e = qobject_cast<QLineEdit*>(o)) {
        e->setText(v.toString());
        // Must follow setText(), which clears the modified mark.
        e->setModified(true);  // written to its field like typed text
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(o)) {
        e->setPlainText(v.toString());
        e->document()->setModified(true);
    } else if (auto* e = qobject_cast<QTextEdit*>(o)) {
        e->setPlainText(v.toString());
    } else if (auto* c = qobject_cast<QComboBox*>(o)) {
        // The text must match an entry exactly. With no match an editable box takes it as typed
        // text, and a fixed list keeps its present choice.
        const int i = c->findText(v.toString());
        if (i >= 0)
            c->setCurrentIndex(i);
        else if (c->isEditable())
            c->setEditText(v.toString());
    } else if (auto* b = qobject_cast<QAbstractButton*>(o); b && b->isCheckable()) {
        // A button that cannot be checked does not get here: it goes on to the property test, and
        // its text is not changed.
        b->setChecked(v.toBool());
    } else if (o->metaObject()->indexOfProperty("value") >= 0) {
        o->setProperty("value", v);
    } else if (auto* l = qobject_cast<QLabel*>(o)) {
        l->setText(v.toString());
    }
}

// Lists named widgets at every depth, so a name used in two containers appears twice. Names
// starting with "qt_" belong to Qt's own inner widgets.
QStringList ControlHandle::controls() const {
    QStringList out;
    if (!target_) return out;
    for (QObject* c : target_->findChildren<QObject*>())
        if (qobject_cast<QWidget*>(c) && !c->objectName().isEmpty() && !c->objectName().startsWith("qt_"))
            out << c->objectName();
    return out;
}

// Each match gives a new handle, which the prelude wraps again, so two reads of ooKey.label1 are
// different script objects. The prelude tests its member names first, so a control called "value"
// cannot be reached this way. Null becomes undefined in the script.
QObject* ControlHandle::child(const QString& name) const {
    if (!target_ || name.isEmpty()) return nullptr;
    auto named = [&](QObject* c) {
        return qobject_cast<QWidget*>(c) && c->objectName().compare(name, Qt::CaseInsensitive) == 0;
    };
    // Its own controls first, then those inside layout-only containers below it.
    for (QObject* c : target_->children())
        if (named(c)) return new ControlHandle(c);
    for (QObject* c : target_->findChildren<QObject*>())
        if (named(c)) return new ControlHandle(c);
    return nullptr;
}

// A new map for each row, so rows kept by toArray() do not change as reading goes on. If two
// columns share a name, the later one's value stays.
QVariantMap RowsHandle::current() const {
    QVariantMap m;
    const QStringList cols = rows_.columns();
    for (int i = 0; i < cols.size(); ++i) m.insert(cols[i], rows_.value(i));
    return m;
}

QVariant HelperBridge::call(const QString& name, const QVariantList& args) {
    auto it = helpers_.find(name);
    // An unknown name gives an empty value, not an error.
    if (it == helpers_.end()) return {};
    // The two pause calls belong together: a clock left stopped would let the script run on
    // without a limit.
    pause_(true);
    QVariant r = it->second(args);
    pause_(false);
    return r;
}

}  // namespace hd::script
