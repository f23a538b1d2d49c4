/*
 * Names, makes, opens and removes the work tables of a session, and takes the write lock on the
 * data file. Both open procedures end in openAs, which keeps asking while another station holds
 * the table. The free lock procedures and those of HeldLock share takeLock, which changes the
 * wording of the lock question for the length of one begin(). The free ones leave their
 * transaction open, so one that returned true must be followed by unlockdb or a rollback, while
 * HeldLock ties the lock to a scope.
 */
#include "core/tables.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTime>
#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <regex>
#include <set>

#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/basic.h"
#include "core/task.h"
#include "platform/text/cp950.h"

namespace hd::core {

namespace {

// Cuts at the first dot after the last slash or backslash: "/tmp/_AB12.x.csv" gives "_AB12". A
// name that begins with a dot is kept whole, so the result is not emptied by the cut.
std::string bareName(const std::string& pathOrName) {
    std::string s(cp950::trim(pathOrName));
    auto slash = s.find_last_of("/\\");
    if (slash != std::string::npos) s = s.substr(slash + 1);
    auto dot = s.find('.');
    if (dot != std::string::npos && dot > 0) s = s.substr(0, dot);
    return s;
}

bool isPath(const std::string& s) { return s.find_first_of("/\\") != std::string::npos; }

}  // namespace

std::string tempfile(char kind) {
    static std::set<std::string> given;
    static std::mt19937_64 rng{std::random_device{}()};
    static const char alnum[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    Globals& g = globals();
    std::string name;
    do {
        // A name already given out in this process is drawn again, as the failed insert repeats
        // the loop. The set holds the names without the time, which is added later and takes no
        // part in the test.
        name = "_";
        for (int i = 0; i < 9; ++i) name += alnum[rng() % 36];
    } while (!given.insert(name).second);
    if (settings::on(settings::named::timedTempNames, g.flags))
        name += QTime::currentTime().toString("HHmmss").toStdString();
    g._xalias = name;
    if (kind == 'F' || kind == 'f') return (g.tempDir() / name).string();
    return name;
}

db::Cursor* createdbf(db::DataSession& s, const std::string& path, const std::vector<std::string>& cFld,
                      const Tell& tell) {
    // name TYPE[(w[,d])], e.g. "名稱 C(10)", "amt N(13,3)", "day D(8)".
    static const std::regex clause(R"(^\s*(\S+)\s+([CNIDMcnidm])\s*(?:\(\s*(\d+)\s*(?:,\s*(\d+)\s*)?\))?\s*$)");
    // All clauses are read before anything is closed or made, so an unreadable one leaves the
    // session and a table of the same name as they were.
    std::vector<db::FieldDef> fields;
    for (const auto& c : cFld) {
        std::smatch m;
        if (!std::regex_match(c, m, clause)) {
            tell(Outcome::warning("工作檔欄位定義錯誤:" + c));
            return nullptr;
        }
        // A width or decimals left out count as 0, which the cases below take as not given: "name
        // C" becomes C(1), "amt N" becomes N(10,0), and "amt N(13,3)" gives w = 13 and d = 3. For
        // I, D and M the numbers are read and dropped, so "day D(8)" is the same as "day D".
        int w = m[3].matched ? std::stoi(m[3]) : 0, d = m[4].matched ? std::stoi(m[4]) : 0;
        db::FieldType2 k;
        switch (std::toupper(static_cast<unsigned char>(m[2].str()[0]))) {
            case 'C': k = db::C(w > 0 ? w : 1); break;
            case 'N': k = db::N(w > 0 ? w : 10, d); break;
            case 'I': k = db::I(); break;
            case 'D': k = db::D(); break;
            // The pattern lets only C, N, I, D and M through, in either case, so what arrives here
            // is M.
            default: k = db::M(); break;
        }
        fields.push_back({m[1].str(), k});
    }
    std::string alias = bareName(path);
    // Noted before close() and use() change the selection. It is looked up again afterwards
    // because the alias selected before may be the very one closed here.
    std::string before = s.selected();
    s.close(alias);
    s.db().createWorkTable(alias, fields);
    db::Cursor& c = s.use(alias);
    if (!before.empty() && s.used(before)) s.select(before);
    return &c;
}

void erasetemp(db::DataSession& s, const std::string& name) {
    if (!isPath(name)) s.close(name);
    std::string bare = bareName(name);
    // The work table is dropped only when no cursor is open under its bare name.
    if (!s.used(bare)) s.db().dropWorkTable(bare);
    // Files of the name with any extension (exports written beside a work table).
    std::filesystem::path p(name);
    std::error_code ec;
    // A plain name has no folder part, so this search runs only for a name given as a path. Errors
    // go into `ec`, and a file that cannot be removed does not stop the rest.
    if (p.has_parent_path() && std::filesystem::is_directory(p.parent_path(), ec)) {
        for (const auto& e : std::filesystem::directory_iterator(p.parent_path(), ec)) {
            std::string fn = e.path().filename().string();
            std::string stem = p.filename().string();
            // The dot must follow the name directly: for "_AB1" the file "_AB1.csv" goes, while
            // "_AB12.csv" and a file named just "_AB1" stay.
            if (fn.size() > stem.size() && fn.compare(0, stem.size(), stem) == 0 && fn[stem.size()] == '.')
                std::filesystem::remove(e.path(), ec);
        }
    }
}

namespace {

db::Cursor* openAs(db::DataSession& s, const std::string& ctablename, bool exclusive, const Tell& tell) {
    Globals& g = globals();
    std::string name = isPath(ctablename) ? bareName(ctablename) : std::string(cp950::trim(ctablename));
    const bool en = g.english();
    // Tables and views are both accepted. Testing here gives a missing name its own message and
    // leaves the loop below to failures of the opening itself.
    if (!s.db().tableDef(name) && !s.db().catalogue().view(name)) {
        tell(Outcome::warning((en ? "File not found(" : "找不到檔案(") + name + ")"));
        return nullptr;
    }
    for (;;) {
        try {
            return exclusive ? &s.useExclusive(name) : &s.use(name);
        } catch (const db::DbError& e) {
            // Only Busy can pass by waiting, so only it leads to the question and another turn of
            // the loop. Any other DbError is said once with its own text, and exceptions of other
            // types go on to the caller.
            if (e.kind != db::DbError::Kind::Busy) {
                tell(Outcome::warning((en ? "File can not be opened(" : "檔案無法開啟(") + name +
                                      "):" + e.what()));
                return nullptr;
            }
            // Another station holds the table: say who, and let the user wait or stop.
            const Outcome busy = Outcome::of(Outcome::Kind::RetryCancel,
                                             (en ? "File in use(" : "檔案使用中(") + name + "):" + e.what());
            if (tell(busy) != kRetry) return nullptr;
        }
    }
}

}  // namespace

db::Cursor* openfile(db::DataSession& s, const std::string& ctablename, const Tell& tell) {
    return openAs(s, ctablename, false, tell);
}

db::Cursor* openonly(db::DataSession& s, const std::string& ctablename, const Tell& tell) {
    std::string trimmed(cp950::trim(ctablename));
    // This session's own use is tested first, because offering a retry would be pointless: the
    // table cannot become free while the user is being asked.
    if (!isPath(trimmed) && s.used(trimmed)) {
        tell(Outcome::warning(std::string(globals().english() ? "File in use(" : "檔案使用中(") + trimmed +
                              ")"));
        return nullptr;
    }
    return openAs(s, ctablename, true, tell);
}

// A save can stop, so it always asks about the file and offers Cancel. The text handed over by the
// database is not used.
bool LockQuestion::operator()(const std::string&) const {
    return ask(false, true);
}

bool LockQuestion::ask(bool record, bool canGiveUp) const {
    if (TaskControl* t = TaskControl::ofThisThread()) {
        // Asked from a task's work (a write on the companion connection): the window's thread asks,
        // the work waits for the answer. A cancelled task gives up the wait; where the caller cannot
        // stop safely the work ends as a cancel, nothing of it begun.
        auto answer = std::make_shared<int>(-1);
        // The question is copied and the answer shared because a cancel can end the wait while the
        // window's thread is still inside the box. The closure then finishes after this call has
        // returned and must not touch its frame.
        const LockQuestion self = *this;
        t->onWindowThreadWait(
            [self, answer, record, canGiveUp] { *answer = self.ask(record, canGiveUp) ? 1 : 0; });
        // 1 is try again and 0 is give up; -1 means a cancel ended the wait before any answer was
        // stored.
        if (*answer >= 0) return *answer == 1;
        if (canGiveUp) return false;
        throw TaskCancelled();
    }
    // Where the caller may stop and nobody can answer (no windows), stop; where it may not, wait on.
    if (canGiveUp && (!tell || !messageDrawer())) return false;
    if (!tell) return true;
    const bool en = globals().english();
    const std::string text =
        record ? (en ? "The current record is locked, please try again" : "目前記錄被鎖定,請重試")
               : (en ? "The current file is locked, please try again" : "目前檔案被鎖定,請重試");
    const int a = tell(Outcome::of(canGiveUp ? Outcome::Kind::RetryCancel : Outcome::Kind::Info, text));
    // The OK box has no choice to report, so its result is ignored and the caller tries again.
    return !canGiveUp || a == kRetry;
}

namespace {

// Takes `tx`, asking the database's lock question in the lock's words after each refused attempt.
bool takeLock(db::WriteTransaction& tx, bool canGiveUp, bool record) {
    db::Database& db = tx.db();
    // target() gives null when the handler is missing or of another type. The empty LockQuestion
    // then used has no Tell, so a caller that can stop does so at the first refusal and one that
    // cannot keeps trying.
    const LockQuestion* installed = db.lockWait().target<LockQuestion>();
    const LockQuestion question = installed ? *installed : LockQuestion{};
    // The handler in force before is put back however begin() ends.
    struct Restore {
        db::Database& db;
        db::Database::LockWait keep;
        ~Restore() { db.setLockWait(std::move(keep)); }
    } restore{db, db.lockWait()};
    // Captured by value, since this call replaces the handler that `installed` points into.
    db.setLockWait(
        [question, canGiveUp, record](const std::string&) { return question.ask(record, canGiveUp); });
    return tx.begin();
}

// The lock procedures without a scope: the lock stays open for unlockdb(db) (or a rollback).
bool lockOpen(db::Database& db, bool canGiveUp, bool record, const std::function<void()>& then) {
    db::WriteTransaction tx(db);
    if (!takeLock(tx, canGiveUp, record)) return false;
    then();  // a throw lets the lock go again
    // Without this the destructor of `tx` would roll back on return and the lock would be gone.
    tx.leaveOpen();
    return true;
}

}  // namespace

bool lockfdb(db::Database& db, bool canGiveUp) {
    return lockOpen(db, canGiveUp, false, [] {});
}

bool lockrdb(db::Cursor& c, db::Database& db, bool canGiveUp) {
    // The row is read again only after the lock is held: another station may have changed it since
    // the cursor read it, and a counter raised from the old value would repeat a number.
    return lockOpen(db, canGiveUp, true, [&] { c.refreshRow(); });
}

bool appenddb(db::Cursor& c, db::Database& db, bool canGiveUp) {
    return lockOpen(db, canGiveUp, true, [&] { c.appendBlank(); });
}

// Call it once for each lock that returned true. At depth 0 it does nothing, but an extra call
// inside a caller's transaction would commit a level that the caller still counts on.
void unlockdb(db::Database& db) {
    // Only the level the lock opened: a caller's own transaction stays the caller's.
    if (db.depth() > 0) db.commit();
}

bool HeldLock::lockfdb(bool canGiveUp) { return takeLock(*this, canGiveUp, false); }
bool HeldLock::lockrdb(db::Cursor& c, bool canGiveUp) {
    if (!takeLock(*this, canGiveUp, true)) return false;
    c.refreshRow();  // a throw leaves the lock to the destructor
    return true;
}
bool HeldLock::appenddb(db::Cursor& c, bool canGiveUp) {
    if (!takeLock(*this, canGiveUp, true)) return false;
    c.appendBlank();
    return true;
}

void bellbox(const std::string& soundFile) {
    for (const char* player : {"paplay", "aplay"}) {
        QString exe = QStandardPaths::findExecutable(player);
        if (!exe.isEmpty()) {
            QProcess::startDetached(exe, {QString::fromStdString(soundFile)});
            return;
        }
    }
}

std::string graphData(db::Cursor& data, const std::string& xCaption, const std::string& xField,
                      const std::vector<std::string>& yFields) {
    // With the caption "Month" and two series, a row gives " \tMonth\r\n" and then
    // "Jan\t3\t4\r\n"; the first line carries no names for the series.
    std::string out = " \t" + xCaption + "\r\n";
    data.scan([&](db::Cursor& r) {
        out += std::string(cp950::trim(r.str(xField)));
        for (const auto& y : yFields) out += "\t" + r.num(std::string(cp950::trim(y))).toString();
        out += "\r\n";
        return true;
    });
    return out;
}

}  // namespace hd::core

namespace hd::core {

bool Gengraph(db::DataSession& s, const std::string& dataAlias, int, const std::string& xCaption,
              const std::string& xField, const std::string& yFields, const std::string&, const std::string&,
              int, const Tell& tell) {
    const bool en = globals().english();
    if (!s.db().tableDef("graphxy")) {
        tell(Outcome::warning(en ? "Chart template graphxy is not installed"
                                 : "圖表範本 graphxy 不存在,無法產生圖表"));
        return false;
    }
    db::Cursor* data = s.cursor(dataAlias);
    // An alias that is not open ends the call without a message, unlike the missing template
    // above.
    if (!data) return false;
    std::vector<std::string> ys;
    // Splits at commas: "a,b" gives "a" at p = 0 and "b" at p = 2, then p = 4 is past the size 3
    // and ends the loop. An empty list still yields one empty name, and "a," yields "a" and an
    // empty one.
    for (size_t p = 0, q; p <= yFields.size(); p = q + 1) {
        q = yFields.find(',', p);
        if (q == std::string::npos) q = yFields.size();
        ys.push_back(yFields.substr(p, q - p));
    }
    tell(Outcome::of(Outcome::Kind::TextNote, en ? "Chart finishing, please wait.." : "圖表整理中,請稍後"));
    graphData(*data, xCaption, xField, ys);
    tell(Outcome::of(Outcome::Kind::TextNote, en ? "Chart finishing is completed" : "圖表整理完成"));
    return true;
}

bool isgetright(int, int) {
    // The rights arrays are declared empty and nothing fills them.
    return false;
}

}  // namespace hd::core
