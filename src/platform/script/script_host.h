#pragma once
// The one host of the site's own programs: the site scripts that relabel windows (`Scr_<form>`),
// the export programs of report windows (`ex_<form>`), the points formula and the operator
// commands of the maintenance panel. They are JavaScript, run on the engine of js_engine.h.
//
// A script reaches only what its caller hands it:
//   ooKey       the window's form: its controls by object name (letter case aside), each with
//               `caption`, `visible`, `enabled`, `value`, `tooltip`, `name` and `controls`;
//               `ooKey.label1.caption = "會員代號"`
//   rows        a report's prepared rows: `rows.columns`, `rows.each(function (r) { … r.ctmno … })`,
//               `rows.toArray()`
//   values      named values (`values.layout`, `values.firstPage` …), read only
//   helpers     named functions of the caller (`msgbox("S…")`), called as globals
//   variables   the caller's variables, read and set as globals (`nNew_point = 12`)
//   oMscomm1    the one serial port the caller set (see ScriptContext::port)
//   oPrinter    raw jobs to the one printer the caller named (see ScriptContext::printer)
// and the language itself: no files, processes, network or timers.
//
// Preparing a script compiles it without running it, so a syntax error is found with its line
// before a window runs it. A run that takes longer than its time (a few seconds; time spent in a
// helper, such as a message box waiting for the user, does not count; a run that drives a device
// has longer) is interrupted and fails.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace hd::device {
class SerialPort;
class RawPrinter;
}  // namespace hd::device

namespace hd::script {

struct ScriptResult {
    bool ok = true;
    int line = 0;              // line of the error in the script, from 1 (0: not known)
    QString message;           // the engine's text of the error
    bool interrupted = false;  // ran past its time
    QVariant value;            // the script's last value
    QVariantMap variables;     // the context's variables as the script left them
    // "第 3 行: SyntaxError: …" for messages to the user.
    QString describe() const;
};

// The rows handed to an export program, read from the first row on.
class ScriptRows {
public:
    virtual ~ScriptRows() = default;
    virtual QStringList columns() const = 0;
    virtual void rewind() = 0;
    virtual bool next() = 0;  // the next row, the first after rewind(); false past the last
    virtual QVariant value(int column) const = 0;
};

using Helper = std::function<QVariant(const QVariantList& args)>;

struct ScriptContext {
    QObject* ooKey = nullptr;
    ScriptRows* rows = nullptr;
    QVariantMap values;
    std::map<QString, Helper> helpers;
    // The caller's variables the script reads and sets by name (numbers, texts, logicals), as
    // globals: the points formula finds `nOut_amt` and answers in `nNew_point`. Their values after
    // the run come back in ScriptResult::variables.
    QVariantMap variables;

    // `oMscomm1`: this serial port at the port number the caller gave it. The script reads
    // `commPort` (it cannot move to another port), reads and sets `settings` ("9600,n,8,1") and
    // `handshaking` (0 none, 2 RTS/CTS), sets `portOpen`, writes with `output(x)` (a text goes out
    // in code page 950, an array of numbers as those bytes) and reads `inBufferCount`, `input`
    // and `inputBytes()`. A port that will not open or a device that does not take the bytes
    // fails the run. After the run the port is closed and has its former settings back.
    device::SerialPort* port = nullptr;
    // `oPrinter`: `name`, `output(x)` (text in code page 950 or bytes) into the job, `endJob()`
    // sends the job to the printer `printerName` through `printer`. What is left unsent goes out as
    // one job when the run ends well and is dropped when it fails; a refused job fails the run.
    device::RawPrinter* printer = nullptr;
    std::string printerName;
};

class ScriptHost {
public:
    // Compiles without running: ok, or the error with its line.
    static ScriptResult prepare(const QString& source, const QString& name);
    // Compiles and runs. `timeoutMs` < 0 takes the default time.
    static ScriptResult run(const QString& source, const QString& name, const ScriptContext& context,
                            int timeoutMs = -1);

    // The time a run may take; 3 seconds unless set.
    static int defaultTimeoutMs();
    // The time of a run that drives a port or a printer, its waits on the device included: ten
    // times the default.
    static int deviceTimeoutMs();
    static void setDefaultTimeoutMs(int ms);
};

// A site file of `folder` named `name` without regard to letter case, bare or with the extension
// ".js"; empty when there is none.
QString findSiteFile(const QString& folder, const QString& name);
// A site file's text: UTF-8, or code page 950 bytes when the file is not valid UTF-8. nullopt with
// the reason in `error` when it cannot be read (files::CappedFile: a regular file of at most
// kSiteFileCap bytes).
inline constexpr std::uintmax_t kSiteFileCap = 8u << 20;
std::optional<QString> readSiteFile(const QString& path, QString* error = nullptr);

}  // namespace hd::script
