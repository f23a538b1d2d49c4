/*
 * Queues audit rows in memory, writes them to the free table SYSZDLOG, and moves a table grown too
 * large out to a CSV file. insertlog builds a row, appends it to the shared queue and has
 * writePending drain that queue from the front, so a row that met a locked table goes out ahead of
 * later ones. flushAuditLog drains what is left with a longer wait. archiveAuditLog works on the
 * table itself and doesn't touch the queue: it takes the table exclusively, copies the rows out,
 * syncs the file and only then deletes them.
 */
#include "core/auditlog.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSysInfo>
#include <QTime>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <deque>

#include "core/fatal.h"
#include "core/free_tables.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/basic.h"
#include "platform/db/transaction.h"
#include "platform/text/cp950.h"

namespace hd::core {

namespace {
const char* kTable = "SYSZDLOG";

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The file's content and its name in the folder on the disk, or an exception.
void syncFile(const std::filesystem::path& file) {
    // The folder is synced as well as the file, because a new file's directory entry is separate
    // from its content. EINVAL is let through: fsync gives it for objects that don't support
    // syncing.
    for (const std::filesystem::path& p : {file, file.parent_path()}) {
        const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || (::fsync(fd) != 0 && errno != EINVAL)) {
            if (fd >= 0) ::close(fd);
            throw std::runtime_error("cannot sync " + p.string());
        }
        ::close(fd);
    }
}

std::string osUser() {
    // An unset or empty USER falls through to the login name; with neither, the row gets an empty
    // user.
    if (const char* u = std::getenv("USER"); u && *u) return u;
    if (const char* u = getlogin()) return u;
    return {};
}
}  // namespace

bool auditTableExists() {
    Globals& g = globals();
    return g.free && g.free->hasTable(kTable);
}

void Crtzdlog() {
    Globals& g = globals();
    if (!g.free || auditTableExists()) return;
    g.free->createFreeTable(kTable);
}

std::string auditCommand(const std::string& word, bool english) {
    static const struct {
        const char *word, *zh, *en;
    } words[] = {{"NEWBTN", "新增", "New"},      {"SEABTN", "查詢", "Inquiry"}, {"EDITBTN", "修改", "Modify"},
                 {"DELBTN", "刪除", "Delete"},   {"SAVEBTN", "存檔", "Save"},   {"ABORTBTN", "放棄", "Abort"},
                 {"PRNBTN", "列印", "Print"},    {"SHOWBTN", "調整", "Adjustment"}};
    // Only the lookup key is trimmed and uppercased: " savebtn " finds SAVEBTN and gives "存檔",
    // while an unknown word goes back exactly as it came, blanks and case included.
    std::string w = upper(std::string(cp950::trim(word)));
    for (const auto& e : words)
        if (w == e.word) return english ? e.en : e.zh;
    return word;
}

namespace {

// Rows that could not be written yet (another station held the table): written, in order, before
// the next row and at shutdown.
std::deque<db::SqlParams>& pending() {
    // Held in memory only, so rows still here when the process ends are gone.
    static std::deque<db::SqlParams> rows;
    return rows;
}
constexpr size_t kMostPending = 10000;
constexpr int kWaitMs = 300;  // a window opening waits no longer than this for the log

// Writes the rows kept back, oldest first, each as one statement. False when some are left.
bool writePending(int waitMs) {
    Globals& g = globals();
    // Without the free database or its session nothing can be written, which counts as success
    // only when nothing is waiting.
    if (!g.free || !g.freeSession) return pending().empty();
    // The lock wait belongs to the shared database object, so the earlier value is put back below.
    // The catch in between lets that happen after a failed write too.
    const int before = g.free->lockAttemptMs();
    g.free->setLockAttemptMs(waitMs);
    bool ok = true;
    try {
        // Inside the try, so a table that cannot be created keeps the rows queued just as a locked
        // one does.
        if (!auditTableExists()) Crtzdlog();
        while (!pending().empty()) {
            g.freeSession->execute("INSERT INTO SYSZDLOG (datadate, sysname, tradeno, starttime, cmdname, hostid, "
                                   "osuser, dbuser, okmark, rem, transnote) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                   pending().front());
            // Removed only after its INSERT returned. If execute throws, the row stays at the
            // front and the next call starts with it.
            pending().pop_front();
        }
    } catch (const std::exception& e) {
        ok = false;
        static bool said = false;  // once a run: the rows are kept, nobody needs to act
        if (!said) logError("audit log", std::string("rows kept to write later: ") + e.what());
        said = true;
    }
    g.free->setLockAttemptMs(before);
    return ok;
}

}  // namespace

void insertlog(const std::string& caption, const std::string& document, const std::string& command,
               const std::string& mark, const std::string& note, const std::string&, const std::string&,
               const std::string& remark) {
    try {
        Globals& g = globals();
        if (!settings::on(settings::named::auditRows, g.flags) || !g.free || !g.freeSession) return;
        const db::TableDef* t = freeCatalogue().table(kTable);
        std::string host = cp950::trim(QSysInfo::machineHostName().toStdString()).data();
        std::string user(cp950::trim(osUser()));
        // The date, a slash, the note and the trimmed run id, with nothing between the last two:
        // note "A" and run id "R1" on 2 January 2024 end in "/AR1".
        std::string trans = g._xtoday.dtos() + "/" + note + std::string(cp950::trim(g._xsysrunid));
        // The order must match both the table definition's fields, which fit and convert these by
        // position, and the column list of the INSERT in writePending. The check below compares
        // only the counts, so two swapped values would pass it.
        const db::Value values[] = {db::Value(Date::today()),
                                    db::Value(caption),
                                    db::Value(document),
                                    db::Value(QTime::currentTime().toString("HH:mm:ss").toStdString()),
                                    db::Value(auditCommand(command, g.english())),
                                    db::Value(host),
                                    db::Value(user),
                                    db::Value(g._xnowuser),
                                    db::Value(mark),
                                    db::Value(remark),
                                    db::Value(trans)};
        if (t->fields.size() != std::size(values)) throw std::logic_error("the audit table has other fields");
        db::SqlParams row;
        for (size_t i = 0; i < t->fields.size(); ++i)
            row.push_back(db::Database::toSql(values[i].fitted(t->fields[i]), t->fields[i].type()));
        // At the limit the oldest waiting row is dropped to make room, so a table locked for long
        // costs the earliest entries, not memory without bound.
        if (pending().size() >= kMostPending) pending().pop_front();
        pending().push_back(std::move(row));
        writePending(kWaitMs);
    } catch (const std::exception& e) {
        logError("audit log", e.what());  // the log never takes a window down
    }
}

void flushAuditLog() {
    if (pending().empty()) return;
    // Shutdown can afford up to 5000 ms for a lock, against 300 ms for an ordinary row.
    if (!writePending(globals().free ? 5000 : 0))
        logError("audit log", std::to_string(pending().size()) + " rows could not be written before the end");
}

std::filesystem::path archiveAuditLog(const Tell& tell) {
    Globals& g = globals();
    if (!g.free || !g.freeSession) return {};
    if (!auditTableExists()) Crtzdlog();
    long long rows = 0;
    g.free->query(R"(SELECT COUNT(*) FROM "SYSZDLOG")", {}, [&](const db::RowReader& r) {
        rows = r.int64(0);
        return false;
    });
    // Exactly 10000 rows are left alone; the archive starts at 10001.
    if (rows <= 10000) return {};
    tell(Outcome::of(Outcome::Kind::TextNote, "封存異動記錄檔中,請稍後........."));
    const Outcome wait =
        Outcome::of(Outcome::Kind::YesNo, "異動記錄檔使用中無法封存,下次封存(是)或要等待(否)");
    db::DataSession& s = *g.freeSession;
    const std::string alias = "_zdlog_archive";
    for (;;) {
        try {
            s.useExclusive(kTable, alias);
            break;
        } catch (const db::DbError& e) {
            // Only a busy table leads to the question; other database errors go to the caller. Yes
            // postpones the archive, any other answer tries again.
            if (e.kind != db::DbError::Kind::Busy) throw;
            if (tell(wait) == kYes) return {};
        }
    }
    std::filesystem::path upd = g.workDir / "upd";
    std::error_code ec;
    std::filesystem::create_directories(upd, ec);
    std::string stem = "zdlog" + g._xtoday.dtos() + "_" + QTime::currentTime().toString("HH").toStdString();
    std::filesystem::path file = upd / (stem + ".csv");
    // With zdlog20240102_09.csv present the name becomes zdlog20240102_09_2.csv, then _3, until
    // one is free.
    for (int n = 2; std::filesystem::exists(file); ++n) file = upd / (stem + "_" + std::to_string(n) + ".csv");
    std::filesystem::path written;
    bool began = false;
    // Declared outside the try so that the catch can roll it back.
    db::WriteTransaction tx(*g.free);
    try {
        // Copy and removal in one write transaction: a row another station adds meanwhile waits for
        // the end and stays; only the rows copied go.
        while (!(began = tx.begin()))
            if (tell(wait) == kYes) break;
        // False here means the user chose to postpone: the table is untouched and the returned
        // path stays empty.
        if (began) {
            // The highest record number fixes the range for both the copy and the DELETE; an empty
            // table gives 0.
            int64_t last = 0;
            g.free->query(R"(SELECT COALESCE(MAX("_recno"), 0) FROM "SYSZDLOG")", {},
                                   [&](const db::RowReader& r) {
                                       last = r.int64(0);
                                       return false;
                                   });
            s.query("SELECT datadate, sysname, tradeno, starttime, cmdname, hostid, osuser, dbuser, okmark, "
                    R"(transnote FROM SYSZDLOG WHERE "_del" = 0 AND "_recno" <= ? ORDER BY "_recno")",
                    {last}, "_zdlog_rows");
            s.copyToCsv("_zdlog_rows", file.string(), false);
            s.close("_zdlog_rows");
            // The file is whole and on the disk: only now may the rows go.
            syncFile(file);
            // Has no "_del" condition, unlike the copy: rows marked deleted go too, without
            // reaching the CSV.
            g.free->execute(R"(DELETE FROM "SYSZDLOG" WHERE "_recno" <= ?)", {last});
            tx.commit();
            // Set only after the commit, so a returned path means the rows have left the table.
            written = file;
        }
    } catch (const std::exception& e) {
        tx.rollback();  // before the box: the log is not held while it waits
        s.close("_zdlog_rows");
        // The rows are still in the table, so a leftover CSV would duplicate them at the next
        // archive.
        std::filesystem::remove(file, ec);
        tell(Outcome::warning(std::string("異動記錄檔封存失敗,記錄保留:") + e.what()));
    }
    s.close(alias);
    return written;
}

}  // namespace hd::core
