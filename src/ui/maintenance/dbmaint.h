#pragma once
// The work of the database maintenance panel, without a window: maintain (pack, re-index, and the
// typed operator commands) and structure update (copy to bak, rebuild from the catalogue, pour the
// rows back) over one database of the data file. Messages go through msgbox; the panel only
// shows the progress.
//
// The box text B decides:
//   "@<command>"        maintain runs one operator command and nothing else ("@QUIT" ends);
//   "ZAP"               maintain empties every listed table but helpzd, after asking;
//   "DEMO"              maintain asks the sample-data question per table (it changes nothing);
//   "#<TABLE>@<command>" maintain runs the command while that table is open;
//   "BAK\", "SMP\" or a folder ending in "\"   the restore source of the structure update.
//
// Whatever empties or replaces rows ("@", "#", "ZAP", a restore from anything but the copy just
// made in bak) first passes the one guard backOfficeUser (a back-office user signed in, or signing
// in through the job's signIn), then asks where it asks (No stands ready: Enter or an unanswered box
// changes nothing), then copies the data file into bak/<YYYYMMDD_hhmmss>/, and only then changes it.
//
// Operator commands are JavaScript run by the script host, with the helpers
//   count(table), pack(table), reindex(), check(), say(text)
// (check() is the full check of the file, in a task with its bar and Cancel: "ok" when sound, else
// the problems; nothing when cancelled, which it says)
// and, in the "#" form, the open table as values.table with count() and
// replaceAll(field, value) over it.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "core/outcome.h"
#include "core/structure.h"
#include "platform/db/database.h"
#include "platform/db/session.h"
#include "platform/script/script_host.h"

namespace hd::ui {

// One database and the tables of it that a run walks, in their order.
struct DbTables {
    QString dbc;  // LQ, YF, HK or OI
    QStringList tables;
};

struct DbMaintJob {
    db::Database* data = nullptr;
    db::DataSession* session = nullptr;  // the panel's: a listed table open in it refuses the work
    QString dbcName;                     // cDbcname: LQ, YF, HK or OI
    QStringList tables;                  // cTable1 … cTableN
    QString box;                         // B, trimmed
    // progress(n, N) after the n-th table of all that the run walks.
    std::function<void(int done, int total)> progress;
    // Several databases in one run (the console's four); empty: dbcName with its tables.
    std::vector<DbTables> databases;
    // Asked when an operator command or ZAP finds no back-office user signed in (at start-up);
    // true when one signed in.
    std::function<bool()> signIn;
    // The messages in Chinese whatever string 0 position 97 says (the console's are).
    bool chineseTexts = false;
    // How work outside the window folders (the console's structure update) says what it has to
    // say and asks its questions: the window that runs it gives ui::showOutcome.
    core::Tell tell;
};

// While one lives, the work's messages are in Chinese in either language setting.
class ChineseTexts {
public:
    explicit ChineseTexts(bool on);
    ~ChineseTexts();
    ChineseTexts(const ChineseTexts&) = delete;
    ChineseTexts& operator=(const ChineseTexts&) = delete;

private:
    bool was_;
};

enum class MaintResult {
    Done,       // the work ran to its end
    Command,    // an operator command ran (or "@QUIT"): the panel stays for the next one
    Refused,    // said why; nothing was changed
    InUse,      // another process holds the data file: said, naming it; nothing was changed
    Cancelled,  // the user answered no
    Failed,     // said what failed; with a structure update nothing was changed
};

// Maintain: pack (and "ZAP", "DEMO", "#…@…") every table of the job in one transaction with the
// whole data file taken, then re-index. A failure rolls every table back and names the table.
MaintResult dbMaintain(const DbMaintJob& job);
MaintResult dbStructureUpdate(const DbMaintJob& job);
// The indexes rebuilt after maintenance that has committed: a failure is said (the data stands as
// the maintenance left it; the indexes can be rebuilt again later) and false comes back, but the
// window goes on.
bool reindexCommitted(db::Database& data);

// The databases a job walks.
std::vector<DbTables> jobDatabases(const DbMaintJob& job);
// The whole data file for this process while it lives; refused, it says takeWholeFile's message
// and holds nothing.
class WholeFile {
public:
    WholeFile(db::Database& data, const std::vector<DbTables>& databases);
    ~WholeFile();
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;
    explicit operator bool() const { return taken_; }

private:
    db::Database& data_;
    bool taken_ = false;
};

// Takes the whole data file for this process. Refused: the message ("W資料庫:" + the database of
// the first listed table another process holds, or the first database when it holds only the file,
// + "使用中,…", with the holder), nothing taken.
std::optional<QString> takeWholeFile(db::Database& data, const std::vector<DbTables>& databases);
// The one guard in front of every action that empties, replaces or restores data: a back-office
// user is signed in (`_xloginsmark` 1), or signs in through `signIn`; otherwise the refusal
// "S 目前帳號無使用此功能的權限,請洽系統管理員" is said and false comes back.
bool backOfficeUser(const std::function<bool()>& signIn);
// The steps before an import replaces a whole table (`what`, "地址資料") by the rows of its file
// (`source`, "檔案"), as the hook its `ready` takes once the file has passed whole: `guard` (the one
// guard, backOfficeUser), then the question with the rows of both (No ready), then the copy of the
// data file as a copy of `kind` (core::copyDataFile: the import's last few copies are kept). Where
// the copy was made, and how many of the kind are kept, goes into `*copied` for the import's own
// message to say.
std::function<bool(long long rows, long long onFile)> replacingWhole(db::Database& data, std::string source,
                                                                     std::string what, core::CopyKind kind,
                                                                     std::function<bool()> guard,
                                                                     std::string* copied);
// Live rows of a table.
long long liveRows(db::DataSession& s, const std::string& table);
// Whether a file (that exists) is a data file of this system.
bool isDataFile(const QString& path);
// The name of the data file, as its copies and restore sources have it (a server's data: hourdesk.db).
QString dataFileName(const db::Database& data);

// pcheckdbf: whether a listed table is open (by alias or as the table of a cursor) in the session.
bool tablesInUse(db::DataSession& s, const QStringList& tables);
// The same, saying the refusal when one is.
bool refuseTablesInUse(db::DataSession& s, const QStringList& tables);

// The progress after table n of N: the bar's width out of `width`, and the percentage as the panel
// shows it ("  50%").
int progressWidth(int width, int n, int total);
QString progressPercent(int n, int total);

// The restore source of a structure update for box text B: the data file there (the data file's
// own name, letter case aside); empty when the folder or the file is not there.
QString restoreSource(const db::Database& data, const QString& box);

// One operator command; `table` is the table the "#" form has open (empty for "@").
script::ScriptResult runOperatorCommand(db::Database& data, db::DataSession& s, const QString& command,
                                        const QString& table = {});

}  // namespace hd::ui
