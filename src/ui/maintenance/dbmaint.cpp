/*
 * Runs the upkeep of the data file. dbMaintain packs the listed tables and, as the box asks,
 * empties them or runs an operator's command; dbStructureUpdate rebuilds a database and puts its
 * rows back from a copy. Both turn down what they can before changing anything, then hold the file
 * through WholeFile, do their changes in a single WriteTransaction and rebuild the indexes only
 * after the commit. Their steps hand back an optional MaintResult: empty means go on, a value ends
 * the run with that result. A command typed with a leading "@" takes a shorter path of its own,
 * without WholeFile.
 */
#include "ui/maintenance/dbmaint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

#include "core/data_errors.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/structure.h"
#include "core/task.h"
#include "platform/db/server.h"
#include "platform/db/transaction.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/site_scripts.h"

namespace hd::ui {

namespace {

// Shared by the whole process and changed only by ChineseTexts, which turns it on for the length
// of a run and then puts back what was there. While it is on, en() answers false whatever language
// the globals name.
bool g_chinese = false;

bool en() {
    return !g_chinese && core::globals().english();
}
void say(const QString& zh, const QString& english) {
    core::msgbox((en() ? english : zh).toStdString());
}

// The holder goes on a line of its own and is left out when empty, as when a transaction cannot
// begin and nobody can be named.
QString inUseText(const QString& dbc, const QString& holder) {
    return (en() ? "WDatabase:" + dbc + " is in use. Please make sure that no one is using it"
                 : QString::fromUtf8("W資料庫:") + dbc +
                       QString::fromUtf8("使用中,請離線後,確認無使用者正在使用")) +
           (holder.isEmpty() ? QString() : "\n" + holder);
}

void refusedInUse() {
    say(QString::fromUtf8("W本系統目前有使用使用中,請使用者離線後,再執行"),
        "WThis system users, the user is offline, and then perform");
}

// A folder below `base` by a path whose steps are matched without regard to letter case.
QString folderIn(const QString& base, const QString& rel) {
    // Each step is looked up on disk, so the result carries the spelling of the real folders:
    // "bak\Old" below /srv/hd gives /srv/hd/BAK/old if they are named so. A step that is not there
    // ends the walk with an empty string, which callers read as "no such folder"; an empty `rel`
    // gives `base` back unchanged.
    QString path = base;
    for (const QString& step : QString(rel).replace('\\', '/').split('/', Qt::SkipEmptyParts)) {
        if (step == ".") continue;
        if (step == "..") {
            // The parent is worked out from the path text, since the listing below leaves out "."
            // and ".." and would never match this step.
            path = QFileInfo(path).absolutePath();
            continue;
        }
        QString found;
        for (const QString& e : QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (e.compare(step, Qt::CaseInsensitive) == 0) found = e;
        if (found.isEmpty()) return {};
        path += "/" + found;
    }
    return path;
}

// Answers the full path with the name as it is spelled on disk, or an empty string when no file
// matches. The folder must exist already; folderIn finds it.
QString fileIn(const QString& folder, const QString& name) {
    for (const QString& e : QDir(folder).entryList(QDir::Files))
        if (e.compare(name, Qt::CaseInsensitive) == 0) return folder + "/" + e;
    return {};
}

QString workDir() {
    return QString::fromStdString(core::globals().workDir.string());
}

// The copy of the data file in bak/<YYYYMMDD_hhmmss>/ that every change of many rows makes first;
// false (said) when it cannot be made, and then nothing may change.
void sayNotCopied(const std::exception& e) {
    core::msgbox((en() ? "WThe data file could not be copied first, nothing was changed: "
                       : QString::fromUtf8("W資料檔無法先行備份,資料未變更:"))
                     .toStdString() +
                 e.what());
}

// Callers must stop on false. The reason has been shown by then, so they return their failure
// without a second message.
bool copyFirst(db::Database& data) {
    try {
        core::copyDataFile(&data);
        return true;
    } catch (const std::exception& e) {
        sayNotCopied(e);
        return false;
    }
}

}  // namespace

// The flag is or-ed in, so objects may nest: inside a run that is already in Chinese, one made
// with false leaves it on. Each keeps the value it found, so they must end in the reverse order of
// their making, as locals do.
ChineseTexts::ChineseTexts(bool on) : was_(g_chinese) {
    g_chinese = g_chinese || on;
}
ChineseTexts::~ChineseTexts() {
    g_chinese = was_;
}

// Counts the rows not marked deleted; rows with _del set stay in the table until it is packed and
// are not part of the answer. The query runs under an alias of its own, so cursors the caller has
// open under other names are left alone.
long long liveRows(db::DataSession& s, const std::string& table) {
    const std::string alias = "_hd_count";
    long long n = 0;
    db::Cursor& c =
        s.query(db::Sql("SELECT count(*) AS n FROM ") + s.ident(table) + R"( WHERE "_del" = 0)", {}, alias);
    // Read before the close: `c` refers to the session's cursor, which must not be used once its
    // alias is closed.
    n = c.integer("n");
    s.close(alias);
    return n;
}

// The list is never empty: a job that names no databases yields one entry made of its own name and
// tables. maintainTables relies on this when it takes dbs.front().
std::vector<DbTables> jobDatabases(const DbMaintJob& job) {
    if (!job.databases.empty()) return job.databases;
    return {{job.dbcName, job.tables}};
}

// An empty answer means the file is now held and the caller must release it, as WholeFile does. A
// text means it was not taken, and there is nothing to give back.
std::optional<QString> takeWholeFile(db::Database& data, const std::vector<DbTables>& databases) {
    const auto file = data.takeFile();
    if (!file) return std::nullopt;
    // The warning names the database of the first listed table another process holds.
    for (const DbTables& d : databases)
        for (const QString& t : d.tables) {
            const std::string name = t.trimmed().toStdString();
            // Taking the table is only a probe to learn who holds it. A table that can be taken is
            // not the cause, so it is released at once and the search goes on with the next.
            if (auto h = data.uses().acquireExclusive(name))
                return inUseText(d.dbc, QString::fromStdString(h->describe()));
            data.uses().releaseExclusive(name);
        }
    // The file open, no table: every database of it is in use, the first one is named.
    return inUseText(databases.empty() ? dataFileName(data) : databases.front().dbc,
                     QString::fromStdString(file->describe()));
}

// A refusal is shown here, so the caller only tests the object and returns. It must stay in scope
// through the whole run, the index rebuild included, because its end releases the file.
WholeFile::WholeFile(db::Database& data, const std::vector<DbTables>& databases) : data_(data) {
    if (const auto refusal = takeWholeFile(data, databases))
        core::msgbox(refusal->toStdString());
    else
        taken_ = true;
}

// Only a hold this object obtained is given back; after a refusal the file belongs to someone
// else.
WholeFile::~WholeFile() {
    if (taken_) data_.releaseFile();
}

// A sign-in that reports success is not enough: the global mark is read again afterwards and must
// be 1. With no signIn given, a user without the mark is refused straight away.
bool backOfficeUser(const std::function<bool()>& signIn) {
    if (core::globals()._xloginsmark == 1) return true;
    if (signIn && signIn() && core::globals()._xloginsmark == 1) return true;
    core::msgbox("S 目前帳號無使用此功能的權限,請洽系統管理員");
    return false;
}

// Builds the question an import asks once it knows its row counts: `rows` coming in, `onFile`
// going out. True comes only after the guard has passed, the user has agreed and the copy is made,
// so the caller may replace rows on true alone. The function keeps a reference to `data` and the
// pointer `copied`, so both must outlive it; `copied` may be null when the text about the copy is
// not wanted.
std::function<bool(long long rows, long long onFile)> replacingWhole(db::Database& data, std::string source,
                                                                     std::string what, core::CopyKind kind,
                                                                     std::function<bool()> guard,
                                                                     std::string* copied) {
    return [&data, source = std::move(source), what = std::move(what), kind, guard = std::move(guard),
            copied](long long rows, long long onFile) {
        if (guard && !guard()) return false;
        const std::string q =
            en() ? "The import replaces the " + std::to_string(onFile) + " rows of " + what + " with the " +
                       std::to_string(rows) + " rows of the " + source +
                       " (a copy is made first in bak). Import?"
                 : "匯入將以" + source + "的 " + std::to_string(rows) + " 筆取代" + what + "現有的 " +
                       std::to_string(onFile) + " 筆(取代前先備份於 bak),確定匯入?";
        // Asked before the copy is made, so a refused import leaves no new copy behind and does
        // not use up one of the kind.keep places.
        if (!core::askNoFirst(q)) return false;
        try {
            const std::filesystem::path copy = core::copyDataFile(kind, data);
            if (copied)
                *copied = en() ? "The data file before the import: " + copy.string() + " (the last " +
                                     std::to_string(kind.keep) + " such copies are kept)"
                               : "匯入前的資料檔已備份於 " + copy.string() + "(此類匯入只保留最近 " +
                                     std::to_string(kind.keep) + " 份備份)";
            return true;
        } catch (const std::exception& e) {
            sayNotCopied(e);
            return false;
        }
    };
}

// Saving and finding a copy both go through this name: copyBeforeUpdate writes bak/<name>, and
// restoreSource looks for the same name in the folder given. On a server the name is fixed, as the
// location is no local file path.
QString dataFileName(const db::Database& data) {
    if (data.onServer()) return "hourdesk.db";
    return QFileInfo(QString::fromStdString(data.path())).fileName();
}

// The mark of a data file is its _hd_schema table. A file that cannot be opened or read as a
// database counts as "no" instead of raising an error.
bool isDataFile(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) return false;
    try {
        return db::openSqlite(path.toStdString())->hasTable("_hd_schema");
    } catch (const std::exception&) {
        return false;
    }
}

// The product is taken in 64 bits, so a wide bar times many tables cannot overflow int. Width 300
// at 3 of 7 gives 900 / 7 = 128, rounded down; with nothing to do the bar is full.
int progressWidth(int width, int n, int total) {
    return total <= 0 ? width : static_cast<int>(1LL * width * n / total);
}

// The number is padded to four places so the text keeps its width as it grows: 1 of 3 gives "
// 33%", the end " 100%". A total of 0 counts as finished.
QString progressPercent(int n, int total) {
    const int pct = total <= 0 ? 100 : static_cast<int>(100LL * n / total);
    return QString::number(pct).rightJustified(4, ' ') + "%";
}

// Looks at this session's own cursors, by alias and by the table behind it, since a table may be
// open under another name. Other processes are takeWholeFile's concern.
bool tablesInUse(db::DataSession& s, const QStringList& tables) {
    for (const std::string& a : s.aliases()) {
        db::Cursor* c = s.cursor(a);
        for (const QString& t : tables)
            if (QString::fromStdString(a).compare(t.trimmed(), Qt::CaseInsensitive) == 0 ||
                (c && QString::fromStdString(c->tableName()).compare(t.trimmed(), Qt::CaseInsensitive) == 0))
                return true;
    }
    return false;
}

bool refuseTablesInUse(db::DataSession& s, const QStringList& tables) {
    if (!tablesInUse(s, tables)) return false;
    refusedInUse();
    return true;
}

// "BAK\" and "SMP\", in capitals, mean folders below the work folder; other text is a path. With
// the data in /srv/hd/data, "..\old" leads to /srv/hd/old. The answer is the file there that bears
// the data file's name, or empty when the folder or the file is missing.
QString restoreSource(const db::Database& data, const QString& box) {
    const QString b = box.trimmed();
    QString folder;
    if (b.compare("BAK\\", Qt::CaseSensitive) == 0 || b.compare("SMP\\", Qt::CaseSensitive) == 0) {
        folder = folderIn(workDir(), b);
    } else {
        const QString path = QString(b).replace('\\', '/');
        // A relative folder is taken from the data folder, where the update works.
        folder = QDir::isAbsolutePath(path)
                     ? folderIn("/", path)
                     : folderIn(QString::fromStdString(core::globals().dataDir().string()), path);
    }
    if (folder.isEmpty()) return {};
    return fileIn(folder, dataFileName(data));
}

// With an empty `table` the command works over the whole file and has no replaceAll; with one,
// that table is the default for count and pack. The helpers refer to this function's arguments and
// locals, which is sound because the script runs before it returns.
script::ScriptResult runOperatorCommand(db::Database& data, db::DataSession& s, const QString& command,
                                        const QString& table) {
    script::ScriptContext ctx;
    ctx.helpers = standardHelpers();
    // Checks the name against the catalogue before it reaches SQL or pack: an unknown table raises
    // an error here and nothing is run.
    auto tableArg = [&](const QVariantList& a) {
        const QString t = a.isEmpty() ? table : a[0].toString();
        if (!data.tableDef(t.trimmed().toStdString()))
            throw std::invalid_argument("no table " + t.toStdString());
        return t.trimmed().toStdString();
    };
    // A helper that fails says so in the script, as an exception with the command's line.
    auto guarded = [](std::function<QVariant(const QVariantList&)> f) {
        return [f](const QVariantList& a) -> QVariant {
            try {
                return f(a);
            } catch (const std::exception& e) {
                core::msgbox(std::string("W") + e.what());
                return QVariant();
            }
        };
    };
    ctx.helpers["count"] = guarded([&](const QVariantList& a) { return QVariant(liveRows(s, tableArg(a))); });
    ctx.helpers["pack"] = guarded(
        [&](const QVariantList& a) { return QVariant(static_cast<qlonglong>(data.pack(tableArg(a)))); });
    ctx.helpers["reindex"] = guarded([&](const QVariantList&) {
        data.reindex();
        return QVariant(true);
    });
    // The full check reads every page of the file: on a connection and thread of its own, with its
    // bar and Cancel, the panel painting on.
    ctx.helpers["check"] = guarded([&](const QVariantList&) -> QVariant {
        std::string result;
        // `result` is filled by the task and read only when runTask answers true, so a cancelled
        // check never shows a partial answer.
        const bool done = core::runTask(en() ? "Data check" : "資料檢查", [&](core::TaskControl& t) {
            t.say(en() ? "Checking the data file" : "資料檔檢查中");
            t.progress(0, 0);
            result = db::isServerLocation(data.path())
                         ? db::fullCheckFile(data.path(), t.cancelFlag())
                         : db::fullCheckSqlite(data.path(), t.cancelFlag(),
                                               [&](long long n, long long total) { t.progress(n, total); });
        });
        if (!done) {
            say("S資料檢查已取消", "SThe data check was cancelled");
            return QVariant();
        }
        return QVariant(QString::fromStdString(result));
    });
    ctx.helpers["say"] = [](const QVariantList& a) -> QVariant {
        return core::msgbox("S" + (a.isEmpty() ? std::string() : a[0].toString().toStdString()));
    };
    if (!table.isEmpty()) {
        ctx.values.insert("table", table);
        ctx.helpers["replaceAll"] = guarded([&](const QVariantList& a) -> QVariant {
            if (a.size() < 2) throw std::invalid_argument("replaceAll(field, value)");
            const db::TableDef* t = data.tableDef(table.toStdString());
            // A missing table leaves `f` null too, so the one test below covers both and `t` may
            // be used after it.
            const db::FieldDef* f = t ? t->field(a[0].toString().trimmed().toLower().toStdString()) : nullptr;
            if (!f) throw std::invalid_argument("no field " + a[0].toString().toStdString());
            db::Value v;
            // The value arrives as script data and is turned into the field's own type. A number
            // or date that cannot be read becomes the type's default value, not an error; a whole
            // number that cannot be read becomes 0.
            switch (f->type()) {
                case db::FieldType::N:
                    v = db::Value(Decimal::parse(a[1].toString().toStdString()).value_or(Decimal()));
                    break;
                case db::FieldType::I:
                    v = db::Value(static_cast<int64_t>(a[1].toLongLong()));
                    break;
                case db::FieldType::D:
                    v = db::Value(Date::fromIso(a[1].toString().toStdString()).value_or(Date()));
                    break;
                default:
                    v = db::Value(a[1].toString().toStdString());
                    break;
            }
            db::WriteTransaction tx(data);
            tx.mustBegin();
            // Rows marked deleted keep their old value and are not in the count returned. The
            // names come from the catalogue and the value is bound as a parameter, so the
            // operator's text never becomes part of the SQL.
            const int64_t n = s.execute(db::Sql("UPDATE ") + s.ident(t->name) + " SET " +
                                            db::Sql::fieldName(*t, f->name) + R"( = ? WHERE "_del" = 0)",
                                        {db::Database::toSql(v.fitted(*f), f->type())});
            tx.commit();
            return QVariant(static_cast<qlonglong>(n));
        });
    }
    return script::ScriptHost::run(command, "operator", ctx);
}

namespace {

// "@<command>": the operator's command over the file, or "@QUIT".
MaintResult runBoxCommand(const DbMaintJob& job, const QString& r) {
    // Ends the session of commands before any rights are asked for or a copy is made, as it
    // touches no data.
    if (r.trimmed().compare("QUIT", Qt::CaseInsensitive) == 0) {
        say(QString::fromUtf8("S結束資料維護"), "SComplete the data maintenance");
        return MaintResult::Command;
    }
    if (!backOfficeUser(job.signIn)) return MaintResult::Refused;
    // A command may change any row: the file is copied first.
    if (!copyFirst(*job.data)) return MaintResult::Failed;
    const script::ScriptResult res = runOperatorCommand(*job.data, *job.session, r);
    if (!res.ok) {
        core::msgbox((QString::fromUtf8("W指令執行錯誤:") + res.describe()).toStdString());
        return MaintResult::Command;
    }
    say(QString::fromUtf8("S完成") + r + QString::fromUtf8("指令,請繼續<@QUIT結束>"),
        "SComplete " + r + " command,please continue<@QUIT>");
    return MaintResult::Command;
}

// What the box asks of each table: "ZAP" empties them, "#<table>@<command>" runs the command over
// one, "DEMO" makes sample data.
struct MaintBox {
    QString text;
    bool zap = false;
    QString hashTable, hashCommand;
};

// The first "@" parts table from command: "#opitem@count()" gives "opitem" and "count()", and
// later "@" signs stay in the command. "ZAP" must match exactly, in capitals. Text that fits no
// form leaves the fields empty, and the run then only packs.
MaintBox readMaintBox(const QString& b) {
    MaintBox m{b, b == "ZAP", {}, {}};
    if (b.startsWith('#') && b.contains('@')) {
        m.hashTable = b.mid(1, b.indexOf('@') - 1);
        m.hashCommand = b.mid(b.indexOf('@') + 1);
    }
    return m;
}

// This table keeps its rows through a ZAP. askZap leaves it out of the row count and maintainTable
// out of the deletion, so both must use this one test.
bool isHelpTable(const QString& t) {
    return t.trimmed().compare("helpzd", Qt::CaseInsensitive) == 0;
}

// Emptying every table is asked first, with what would go.
std::optional<MaintResult> askZap(db::DataSession& s, const QStringList& all) {
    long long rows = 0, accounts = 0;
    try {
        for (const QString& t : all)
            if (!isHelpTable(t)) {
                // Counted while WholeFile holds the file, so the figures in the question match
                // what will be deleted.
                const long long n = liveRows(s, t.trimmed().toStdString());
                rows += n;
                if (t.trimmed().compare("USERMARK", Qt::CaseInsensitive) == 0) accounts = n;
            }
    } catch (const std::exception& e) {
        core::msgbox(std::string("W") + e.what());
        return MaintResult::Failed;
    }
    const int total = static_cast<int>(all.size());
    QString ask =
        en() ? QString(
                   "ZAP empties %1 tables: %2 rows will be deleted (a copy is made first in "
                   "bak). Empty them?")
                   .arg(total)
                   .arg(rows)
             : QString::fromUtf8("ZAP 將清空 %1 個資料表,共 %2 筆資料將被刪除(清空前先備份於 bak),確定清空?")
                   .arg(total)
                   .arg(rows);
    // Login accounts get a line of their own because emptying that table touches who can sign in,
    // which a plain row total would hide.
    if (accounts > 0)
        ask += en() ? QString("\nThe %1 login accounts go too.").arg(accounts)
                    : QString::fromUtf8("\n其中含登入帳號 %1 筆。").arg(accounts);
    if (!core::askNoFirst(ask.toStdString())) return MaintResult::Cancelled;
    return std::nullopt;
}

// One table of the run, open alone under `alias`: packed, then what the box asks.
void maintainTable(const DbMaintJob& job, const MaintBox& box, const QString& table,
                   const std::string& alias) {
    db::DataSession& s = *job.session;
    const std::string name = table.toStdString();
    s.useExclusive(name, alias);
    job.data->pack(name);
    // There is no condition on _del: the table is emptied outright, not merely marked.
    if (box.zap && !isHelpTable(table)) s.execute(db::Sql("DELETE FROM ") + s.ident(name));
    if (box.text == "DEMO") core::msgbox(en() ? "YSample data generation" : "Y範例資料產生");
    if (!box.hashTable.isEmpty() && box.hashTable == table) {
        s.select(alias);
        const script::ScriptResult res = runOperatorCommand(*job.data, s, box.hashCommand, table);
        if (!res.ok) core::msgbox((QString::fromUtf8("W指令執行錯誤:") + res.describe()).toStdString());
    }
    // The alias is the same for every table of the run, so it must be free again before the next
    // one is opened.
    s.close(alias);
}

// One transaction for the run: a failure leaves every table as it was.
std::optional<MaintResult> maintainTables(const DbMaintJob& job, const MaintBox& box,
                                          const std::vector<DbTables>& dbs, int total) {
    db::DataSession& s = *job.session;
    db::WriteTransaction tx(*job.data);
    // Nothing has been changed yet at this point, so the refusal needs no rollback.
    if (!tx.begin()) {
        core::msgbox(inUseText(dbs.front().dbc, {}).toStdString());
        return MaintResult::Refused;
    }
    const std::string alias = "_hd_maint";
    int n = 0;
    // Declared outside the try so that the message in the catch can name the table the run had
    // reached.
    QString table;
    try {
        for (const DbTables& d : dbs)
            for (const QString& listed : d.tables) {
                table = listed.trimmed();
                maintainTable(job, box, table, alias);
                if (job.progress) job.progress(++n, total);
            }
        tx.commit();
    } catch (const std::exception& e) {
        // The failed table may still be open under the alias; it is closed before the changes are
        // rolled back.
        s.close(alias);
        tx.rollback();
        core::msgbox(
            (en() ? "WTable " + table + " could not be maintained, nothing was changed: "
                  : QString::fromUtf8("W資料表 ") + table + QString::fromUtf8(" 維護失敗,資料未變更:"))
                .toStdString() +
            e.what());
        return MaintResult::Failed;
    }
    return std::nullopt;
}

}  // namespace

MaintResult dbMaintain(const DbMaintJob& job) {
    const ChineseTexts texts(job.chineseTexts);
    const QString b = job.box.trimmed();
    db::Database& data = *job.data;
    // Handled before the table list is built: the command is not tied to the job's tables and
    // skips the checks below.
    if (b.startsWith('@')) return runBoxCommand(job, b.mid(1));
    const std::vector<DbTables> dbs = jobDatabases(job);
    QStringList all;
    for (const DbTables& d : dbs) all << d.tables;
    // Our own open cursors are looked for first, as maintainTable must later open each table
    // exclusively in this same session.
    if (refuseTablesInUse(*job.session, all)) return MaintResult::Refused;
    const int total = static_cast<int>(all.size());
    const MaintBox box = readMaintBox(b);
    const bool emptiesOrRuns = box.zap || !box.hashTable.isEmpty();
    // Emptying tables and commands over them are a back-office matter.
    if (emptiesOrRuns && !backOfficeUser(job.signIn)) return MaintResult::Refused;
    // Taken before askZap and the copy, so no one else can change the file between the question,
    // the copy and the work. It is given back on every return below.
    const WholeFile file(data, dbs);
    if (!file) return MaintResult::InUse;
    if (box.zap)
        if (const auto stop = askZap(*job.session, all)) return *stop;
    if (emptiesOrRuns && !copyFirst(data)) return MaintResult::Failed;
    if (const auto stop = maintainTables(job, box, dbs, total)) return *stop;
    // The indexes are rebuilt once, all of them, after the last table.
    if (reindexCommitted(data)) say(QString::fromUtf8("S資料索引完成"), "SCompletion of the data index");
    return MaintResult::Done;
}

namespace {

// Every table of the database that holds rows here must be in the source, or the update would
// leave it empty; those that are not, said. The copy just made into bak holds them all.
bool sourceHoldsAll(const DbMaintJob& job, db::Dbc dbc, const QString& source) {
    db::Database& data = *job.data;
    QStringList missing;
    std::unique_ptr<db::Engine> src;
    try {
        if (!source.isEmpty()) src = db::openSqlite(source.toStdString());
        // Opening may succeed on a file that is no database; only a first read shows it. The
        // answer itself is not used.
        if (src) src->hasTable("_hd_schema");  // a file that is no data file fails here
    } catch (const std::exception&) {
        // With no source left, every table found here is reported as missing below, so an
        // unreadable file is refused by the same message as an incomplete one.
        src.reset();
    }
    // The job's tables are joined with all others of the database, because the rebuild covers the
    // whole database and not just the listed ones. Names are compared without case so none is
    // checked twice.
    QStringList names = job.tables;
    for (const db::TableDef* t : data.catalogue().tables(dbc))
        if (!names.contains(QString::fromStdString(t->name), Qt::CaseInsensitive))
            names << QString::fromStdString(t->name);
    for (const QString& n : names) {
        const db::TableDef* t = data.tableDef(n.trimmed().toStdString());
        if (!t || !data.hasTable(t->name)) continue;  // new in this version: nothing to lose
        if (!src || !src->hasTable(t->name)) missing << QString::fromStdString(t->name);
    }
    if (missing.isEmpty()) return true;
    core::msgbox(("W回存來源" + source + "缺少資料表:" + missing.join(",") + ",結構未更新").toStdString());
    return false;
}

// Another file named in the box: it must be there and hold every table.
bool otherSourceReady(const DbMaintJob& job, db::Dbc dbc, const QString& box) {
    const QString source = restoreSource(*job.data, box);
    if (source.isEmpty()) {
        core::msgbox(("W回存來源不存在:" + box + dataFileName(*job.data) + ",結構未更新").toStdString());
        return false;
    }
    return sourceHoldsAll(job, dbc, source);
}

// The rows of another file in place of these: asked first, with what goes; No stands ready.
std::optional<MaintResult> askReplaceRows(const DbMaintJob& job, db::Dbc dbc, const QString& box) {
    db::Database& data = *job.data;
    // Counts what the replacement would remove, over the whole database as the catalogue knows it.
    // Tables not yet in the file are passed over, since querying them would fail.
    long long rows = 0;
    try {
        for (const db::TableDef* t : data.catalogue().tables(dbc))
            if (data.hasTable(t->name)) rows += liveRows(*job.session, t->name);
    } catch (const std::exception& e) {
        core::msgbox(std::string("W") + e.what());
        return MaintResult::Failed;
    }
    const QString source = restoreSource(data, box);
    const QString ask =
        en() ? QString(
                   "The rows of %1 replace database %2: its %3 rows now go (a copy is made first in bak). "
                   "Go on?")
                   .arg(source, job.dbcName)
                   .arg(rows)
             : QString::fromUtf8(
                   "結構更新將以 %1 的資料取代資料庫 %2:目前 %3 筆資料將被刪除(更新前先備份於 "
                   "bak),確定繼續?")
                   .arg(source, job.dbcName)
                   .arg(rows);
    // A database without live rows has nothing to lose, so the update goes on without asking.
    if (rows > 0 && !core::askNoFirst(ask.toStdString())) return MaintResult::Cancelled;
    return std::nullopt;
}

// The copies an update makes first: the file in bak and the dated one.
struct UpdateCopies {
    QString bakFile;
    std::filesystem::path dated;
};

// The copy into bak and into a dated folder of it, through the online backup. A copy that fails
// is said and stops the update before anything is rebuilt.
std::optional<UpdateCopies> copyBeforeUpdate(db::Database& data) {
    const QString fileName = dataFileName(data);
    // An existing folder is found in any letter case, so a "BAK" already there is used and no
    // second folder is made beside it.
    QString bak = folderIn(workDir(), "bak");
    if (bak.isEmpty()) {
        QDir(workDir()).mkpath("bak");
        bak = workDir() + "/bak";
    }
    UpdateCopies copies{bak + "/" + fileName, {}};
    try {
        // The new copy takes the old one's place only when complete; then the rest of bak goes.
        core::copyDataFileInto(data, bak.toStdString());
        // Only plain files are listed, so the dated folders of earlier copies stay. The file just
        // written is kept by its name.
        for (const QString& e : QDir(bak).entryList(QDir::Files))
            if (e != fileName) QFile::remove(bak + "/" + e);
        // The dated copy is named to the second, so a second update of the day keeps the first.
        copies.dated = core::copyDataFile(&data);
    } catch (const std::exception& e) {
        core::msgbox(("W備份失敗,結構未更新:" + QString::fromStdString(e.what())).toStdString());
        return std::nullopt;
    }
    return copies;
}

// The rebuild and the restore in one transaction: a failure leaves the database as it was.
// What the restore could not put back goes into `results`.
std::optional<MaintResult> rebuildFrom(const DbMaintJob& job, db::Dbc dbc, const QString& source,
                                       const std::filesystem::path& dated,
                                       std::vector<db::RestoreResult>& results) {
    db::Database& data = *job.data;
    const int total = static_cast<int>(job.tables.size());
    db::WriteTransaction tx(data);
    if (!tx.begin()) {
        core::msgbox(inUseText(job.dbcName, {}).toStdString());
        return MaintResult::Refused;
    }
    // Collects only the tables with something to tell: rows set aside or numbers too wide. A table
    // restored whole adds nothing, so an empty list means there is nothing to report.
    auto restore = [&](const std::string& table) {
        db::RestoreResult r = data.appendFrom(source.toStdString(), table);
        if (!r.aside.empty() || !r.tooWide.empty()) results.push_back(std::move(r));
    };
    try {
        // Part of the transaction like the restore after it, so a table that fails to come back
        // also undoes the rebuild.
        data.createDatabase(dbc);
        // Holds the catalogue names already restored, so the second loop does not append the same
        // rows again.
        QStringList done;
        for (int n = 1; n <= total; ++n) {
            const std::string table = job.tables[n - 1].trimmed().toStdString();
            if (const db::TableDef* t = data.catalogue().table(table)) {
                restore(t->name);
                done << QString::fromStdString(t->name);
            }
            // Stands outside the test, so a listed table the catalogue does not know still moves
            // the bar and it reaches its end.
            if (job.progress) job.progress(n, total);
        }
        // The database's other tables come back too, so nothing of it is lost.
        for (const db::TableDef* t : data.catalogue().tables(dbc))
            if (!done.contains(QString::fromStdString(t->name), Qt::CaseInsensitive)) restore(t->name);
        tx.commit();
    } catch (const std::exception& e) {
        tx.rollback();
        core::msgbox(("W資料結構更新失敗,資料未變更:" + QString::fromStdString(e.what()) +
                      QString::fromUtf8("\n更新前的備份:") + QString::fromStdString(dated.string()))
                         .toStdString());
        return MaintResult::Failed;
    }
    return std::nullopt;
}

}  // namespace

MaintResult dbStructureUpdate(const DbMaintJob& job) {
    const ChineseTexts texts(job.chineseTexts);
    db::Database& data = *job.data;
    if (refuseTablesInUse(*job.session, job.tables)) return MaintResult::Refused;
    const auto dbc = db::dbcFromName(job.dbcName.trimmed().toStdString());
    if (!dbc) {
        core::msgbox(("W資料庫:" + job.dbcName + "不存在").toStdString());
        return MaintResult::Refused;
    }
    const QString b = job.box.trimmed();
    // For this box the source does not exist until copyBeforeUpdate has written it, so its tables
    // are checked after the copy. Any other source is checked before the file is even taken.
    const bool fromBak = b == "BAK\\";
    // The rows of another file in place of these are a back-office matter; the update from the
    // copy just made keeps them.
    if (!fromBak && !backOfficeUser(job.signIn)) return MaintResult::Refused;
    if (!fromBak && !otherSourceReady(job, *dbc, b)) return MaintResult::Refused;
    const WholeFile file(data, jobDatabases(job));
    if (!file) return MaintResult::InUse;
    if (!fromBak)
        if (const auto stop = askReplaceRows(job, *dbc, b)) return *stop;
    core::msgbox(en() ? "CData compilation, please wait!" : "C資料整理中,請稍後!");
    const std::optional<UpdateCopies> copies = copyBeforeUpdate(data);
    if (!copies) return MaintResult::Failed;
    const QString source = fromBak ? copies->bakFile : restoreSource(data, b);
    // Nothing has been rebuilt yet: a copy that lacks a table stops the update here, with the data
    // as it was.
    if (fromBak && !sourceHoldsAll(job, *dbc, source)) return MaintResult::Refused;
    core::msgbox(en() ? "CPlease wait data reply!" : "C資料回覆中請稍後!");
    std::vector<db::RestoreResult> results;
    if (const auto stop = rebuildFrom(job, *dbc, source, copies->dated, results)) return *stop;
    const bool indexed = reindexCommitted(data);
    // What the restore could not put back (a unique key repeated, a number too wide) is said.
    core::reportRestore(results, &showOutcome);
    if (indexed) say(QString::fromUtf8("S資料結構更新完成"), "SData structure update is complete");
    return MaintResult::Done;
}

// Call it only after the commit. A data error is shown as a warning and answered with false, since
// the rows are already stored and only the indexes are behind; callers then leave out their
// message of success.
bool reindexCommitted(db::Database& data) {
    try {
        data.reindex();
        return true;
    } catch (const std::exception&) {
        // Errors that do not come from the data are passed on unchanged, so a fault in the program
        // is not reported as an index problem.
        if (!core::isDataError(std::current_exception())) throw;
        showOutcome(core::withReason(core::Outcome::warning(
            en() ? "The data was saved, but its indexes could not be rebuilt; rebuild them again later:"
                 : "資料已存妥,但索引重建失敗,請稍後再執行重建索引:")));
        return false;
    }
}

}  // namespace hd::ui
