/*
 * Carries the running sale to the customer display through two free tables: one row with totals,
 * member and run flag, and one table of sale lines. The event calls get the file from writerFile,
 * which checks the settings, holds this program's cashier mark and makes the tables, and then
 * write through handoverWrite, a transaction for each statement. The display's lock file and the
 * cashiers' mark files tell who is alive. The run flag steers the display: it is set to 1 before a
 * launch and to -1 for a stop.
 */
#include "core/handover.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <chrono>
#include <limits>
#include <map>
#include <memory>
#include <thread>

#include "core/free_tables.h"
#include "core/globals.h"
#include "core/lookup.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "core/running_mark.h"
#include "platform/db/transaction.h"
#include "platform/text/cp950.h"

namespace hd::core {

namespace {

constexpr const char* kRow = "SCR2_DATA";
constexpr const char* kLines = "SCR2_DATAI";

// Set by setDisplayProgram; while it is empty, launchDisplay looks for the program itself.
std::filesystem::path g_displayProgram;

// A value fitted to its field of a hand-over table, as the engine binds it.
db::SqlValue bindField(const char* table, const char* field, const db::Value& v) {
    // Both names must stand in freeCatalogue(), as the pointers are used at once. Fitting a value
    // may throw, so callers bind inside their try block.
    const db::FieldDef* f = freeCatalogue().table(table)->field(field);
    return db::Database::toSql(v.fitted(*f), f->type());
}

bool hasRow(db::Database& free) {
    return anyRow(free, R"(SELECT 1 FROM "SCR2_DATA" WHERE "_del" = 0 LIMIT 1)");
}

// Reads only, so the usual call of makeHandoverTables finds everything in place and starts no
// write transaction.
bool tablesReady(db::Database& free) {
    for (const char* t : {kRow, kLines})
        if (!free.hasTable(t) || !free.tableMatches(t)) return false;
    return hasRow(free);
}

// This program's cashier mark, taken at its first write into a working folder and held while it
// runs there.
std::unique_ptr<RunningMark>& ownMark() {
    static std::unique_ptr<RunningMark> mark;
    return mark;
}
std::filesystem::path& ownMarkFolder() {
    static std::filesystem::path folder;
    return folder;
}

void holdCashierMark(const std::filesystem::path& workDir) {
    std::unique_ptr<RunningMark>& mark = ownMark();
    // A mark that is not held, or that belongs to another working folder, is given up and taken
    // anew; otherwise the mark stays as it is for the later writes.
    if (mark && mark->held() && ownMarkFolder() == workDir) return;
    mark.reset();
    ownMarkFolder() = workDir;
    mark = std::make_unique<RunningMark>(cashierMarkPath(workDir, static_cast<long long>(::getpid())));
}

constexpr std::string_view kCashierMark = "guestview.cashier-";

// Whether a live program other than this one holds a cashier mark in the folder.
bool cashierAliveBut(const std::filesystem::path& workDir, const std::filesystem::path& own) {
    // With the error code, a folder that cannot be opened gives no entries instead of an
    // exception, and the answer is false.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(workDir, ec)) {
        const std::string name = e.path().filename().string();
        // rfind from position 0 tests the start of the name. An empty `own` equals no entry, so
        // then no mark is left out.
        if (name.rfind(kCashierMark, 0) != 0 || e.path() == own) continue;
        if (markHeld(e.path())) return true;
    }
    return false;
}

// The program's free-table file, with the tables made, when the second screen is in use.
db::Database* writerFile() {
    Globals& g = globals();
    if (!g.free || !dualScreenOn()) return nullptr;
    // Taken before the tables are touched, so other cashiers of the folder can see this one from
    // its first write on. A row made here gets the flag -1: no display has been started for it
    // yet.
    holdCashierMark(g.workDir);
    if (!makeHandoverTables(*g.free, -1)) return nullptr;
    return g.free.get();
}

// The marks are filled by position. The order of these eight fields is the order in which
// addMember pushes its values; change both together.
constexpr db::SqlLiteral kMemberSet =
    R"("ctmno" = ?, "vipno" = ?, "mobtel" = ?, "enddate" = ?, "ctmname" = ?, "attention" = ?, "prepay" = ?,
           "photopath" = ?)";

void addMember(db::SqlParams& p, const MemberBlock& m) {
    p.push_back(bindField(kRow, "ctmno", m.ctmno));
    p.push_back(bindField(kRow, "vipno", m.vipno));
    p.push_back(bindField(kRow, "mobtel", m.mobtel));
    p.push_back(bindField(kRow, "enddate", m.enddate));
    p.push_back(bindField(kRow, "ctmname", m.ctmname));
    p.push_back(bindField(kRow, "attention", m.attention));
    p.push_back(bindField(kRow, "prepay", m.prepay.round(settings::amountDecimals())));
    p.push_back(bindField(kRow, "photopath", m.photopath));
}

// `extraSet` follows the eight member fields in the statement, so it must start with a comma and
// its values go behind theirs. Both parts are written by one UPDATE, and the display cannot read
// one without the other.
bool writeMember(const MemberBlock& m, const db::Sql& extraSet = db::Sql(db::SqlLiteral("")),
                 db::SqlParams extra = {}) {
    db::Database* free = writerFile();
    if (!free) return false;
    try {
        db::SqlParams p;
        addMember(p, m);
        p.insert(p.end(), extra.begin(), extra.end());
        return handoverWrite(*free, db::Sql(R"(UPDATE "SCR2_DATA" SET )") + kMemberSet + extraSet, p);
    } catch (const std::exception&) {
        return false;  // a value that fits no field: the display keeps what it had
    }
}

// The checkout, the whole cancel: the row blank and the lines gone for good, so that the table
// does not grow by every sale rung up.
bool resetSale() {
    db::Database* free = writerFile();
    // No run flag is given, so the display runs on with an empty screen. The lines are removed
    // only after the row was blanked.
    return free && blankHandoverRow(*free, std::nullopt) && removeHandoverLines(*free);
}

// Looks a goods name up once for each map: a number not found, or a query that failed, is
// remembered with an empty name and not asked again. syncLines makes a new map at each call, so a
// changed name shows at the next sync.
std::string goodsName(const std::string& goodno, std::map<std::string, std::string>& known) {
    const std::string key(cp950::rtrim(goodno));
    if (auto it = known.find(key); it != known.end()) return it->second;
    std::string name;
    Globals& g = globals();
    if (g.data && !key.empty()) {
        try {
            g.data->query(
                R"(SELECT "goodname"
                   FROM "GOODS"
                   WHERE "_del" = 0 AND "goodno" = ?
                   ORDER BY "_recno" LIMIT 1)",
                {key}, [&](const db::RowReader& r) {
                    name = r.text(0);
                    // Returning false ends the query after this row.
                    return false;
                });
        } catch (const db::DbError&) {
        }
    }
    known[key] = name;
    return name;
}

// A display line as stored, for the comparison with the line it should show.
struct StoredLine {
    int64_t recno = 0, pkno = 0;
    std::vector<db::Value> values;  // goodname2, rem, tradeqty, saleprice, tunitqty, fitted
};
// The order shared by lineValues, sqlOf and the column lists of the SELECT, UPDATE and INSERT
// below, all of which go by position.
constexpr const char* kLineFields[] = {"goodname2", "rem", "tradeqty", "saleprice", "tunitqty"};

std::vector<db::Value> lineValues(const HandoverLine& l, const std::string& name) {
    std::vector<db::Value> v{db::Value(name), db::Value(l.rem), db::Value(l.tradeqty), db::Value(l.saleprice),
                             db::Value(l.tunitqty)};
    const db::TableDef* t = freeCatalogue().table(kLines);
    // Stored values were fitted when written. Comparing an unfitted one, such as a quantity with
    // more than 3 decimals, could find a difference at each sync and write the line again and
    // again.
    for (size_t i = 0; i < v.size(); ++i) v[i] = v[i].fitted(*t->field(kLineFields[i]));
    return v;
}

db::SqlParams sqlOf(const std::vector<db::Value>& values, size_t room = 0) {
    const db::TableDef* t = freeCatalogue().table(kLines);
    db::SqlParams p;
    p.reserve(values.size() + room);
    for (size_t i = 0; i < values.size(); ++i)
        p.push_back(db::Database::toSql(values[i], t->field(kLineFields[i])->type()));
    return p;
}

// Brings the display lines level with the sale by differences: changed lines are updated, missing
// ones appended, and those no longer on the sale marked. The steps commit one by one, so a false
// return may leave earlier steps written; the next call starts from what is stored then and
// finishes the work.
bool syncDisplayLines(db::Database& free, const LineSync& s, std::map<std::string, std::string>& names) {
    const db::TableDef* t = freeCatalogue().table(kLines);
    std::vector<StoredLine> stored;
    free.query(
        R"(SELECT "_recno", "pkno", "goodname2", "rem", "tradeqty", "saleprice", "tunitqty"
           FROM "SCR2_DATAI"
           WHERE "_del" = 0
           ORDER BY "_recno")",
        {}, [&](const db::RowReader& r) {
            StoredLine l{r.int64(0), r.int64(1), {}};
            // The five values follow the record number and the key, hence the 2.
            for (int i = 0; i < 5; ++i)
                l.values.push_back(db::Database::fromSql(r.value(2 + i), *t->field(kLineFields[i])));
            stored.push_back(std::move(l));
            return true;
        });
    // Each line of the sale goes to the first display line with its key, or to a new one at the end.
    std::vector<std::vector<db::Value>> appends;
    std::vector<int64_t> appendKeys;
    for (const HandoverLine& l : s.lines) {
        std::vector<db::Value> want = lineValues(l, !l.name.empty() ? l.name : goodsName(l.goodno, names));
        // `pkno` ties a sale line to its display line. Two sale lines with the same key would both
        // land on the first match, so keys must differ within a sale.
        auto it =
            std::find_if(stored.begin(), stored.end(), [&](const StoredLine& x) { return x.pkno == l.pkno; });
        if (it != stored.end()) {
            // An unchanged line costs no write, which matters as the whole sale is passed at each
            // call.
            if (it->values == want) continue;
            db::SqlParams p = sqlOf(want, 1);
            p.emplace_back(it->recno);
            int64_t n = 0;
            if (!handoverWrite(free,
                               R"(UPDATE "SCR2_DATAI"
                                  SET "goodname2" = ?, "rem" = ?, "tradeqty" = ?, "saleprice" = ?,
                                      "tunitqty" = ?
                                  WHERE "_recno" = ? AND "_del" = 0)",
                               p, &n))
                return false;
            if (n > 0) continue;  // else the display removed it meanwhile: append it again
        }
        appends.push_back(std::move(want));
        appendKeys.push_back(l.pkno);
    }
    // Keeps the parameters of one statement bounded, at six a row. 1200 new lines go in as 500,
    // 500 and 200, each batch in its own transaction.
    constexpr size_t kRowsPerInsert = 500;
    for (size_t from = 0; from < appends.size(); from += kRowsPerInsert) {
        db::Sql sql(
            R"(INSERT INTO "SCR2_DATAI" ("goodname2", "rem", "tradeqty", "saleprice", "tunitqty", "pkno")
               VALUES )");
        db::SqlParams p;
        for (size_t i = from; i < std::min(appends.size(), from + kRowsPerInsert); ++i) {
            if (i == from)
                sql += "(?, ?, ?, ?, ?, ?)";
            else
                sql += ", (?, ?, ?, ?, ?, ?)";
            db::SqlParams row = sqlOf(appends[i]);
            p.insert(p.end(), row.begin(), row.end());
            // The key goes last, as "pkno" is the last column of the INSERT.
            p.push_back(appendKeys[i]);
        }
        if (!handoverWrite(free, sql, p)) return false;
    }
    // Lines no longer on the sale get delmark 1 (the display drops them), the others 0.
    if (s.lines.empty())
        return handoverWrite(
            free, R"(UPDATE "SCR2_DATAI" SET "delmark" = 1 WHERE "_del" = 0 AND "delmark" <> 1)");
    // Starts with the mark of the first line; the loop adds one for each further line. This needs
    // at least one line, which the return above ensures.
    db::Sql keys("?");
    db::SqlParams p;
    for (const HandoverLine& l : s.lines) {
        if (!p.empty()) keys += ", ?";
        p.push_back(int64_t{l.pkno});
    }
    db::SqlParams twice = p;
    twice.insert(twice.end(), p.begin(), p.end());
    const db::Sql mark = db::Sql(R"(CASE WHEN "pkno" IN ()") + keys + ") THEN 0 ELSE 1 END";
    return handoverWrite(free,
                         db::Sql(R"(UPDATE "SCR2_DATAI" SET "delmark" = )") + mark +
                             R"( WHERE "_del" = 0 AND "delmark" <> )" + mark,
                         twice);
}

}  // namespace

// Rounds to a whole count and holds it within int: 3000000000 becomes 2147483647 instead of
// wrapping.
int itemCount(const Decimal& totalQuantity) {
    const long long n = totalQuantity.round(0).toInt();
    return static_cast<int>(
        std::clamp<long long>(n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool dualScreenOn() {
    return settings::on(settings::named::secondScreenWizard) &&
           settings::on(settings::named::secondScreenInUse);
}

// Runs one statement in its own transaction. A transaction that cannot begin and a database error
// both give false, and `changed` is set only after the commit. Other exceptions pass through to
// the caller.
bool handoverWrite(db::Database& free, const db::Sql& sql, const db::SqlParams& params, int64_t* changed) {
    try {
        db::WriteTransaction tx(free);
        if (!tx.begin()) return false;
        int64_t n = free.execute(sql, params);
        tx.commit();
        if (changed) *changed = n;
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}

// Tries without a transaction first, then makes what is missing, rebuilds a table of another shape
// and adds the one row, all in one transaction. `newRowFlag` counts only when there is no row yet;
// an existing row keeps its run flag.
bool makeHandoverTables(db::Database& free, int newRowFlag) {
    try {
        if (tablesReady(free)) return true;
        db::WriteTransaction tx(free);
        if (!tx.begin()) return false;
        // Looked at again under the lock: the other program may have made them meanwhile, and
        // making a table anew would drop its rows.
        for (const char* t : {kRow, kLines}) {
            if (!free.hasTable(t))
                free.createFreeTable(t);
            else if (!free.tableMatches(t))
                free.rebuildTable(t);
        }
        if (!hasRow(free))
            free.execute(R"(INSERT INTO "SCR2_DATA" ("autoexit") VALUES (?))", {int64_t{newRowFlag}});
        tx.commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Empties the sale, member, ticket and weighing fields in one statement. Without `autoexit` the
// run flag stays, so a display goes on running; with it, flag and blank row arrive together.
bool blankHandoverRow(db::Database& free, std::optional<int> autoexit) {
    const db::Sql sql(
        R"(UPDATE "SCR2_DATA"
           SET "scr_line1" = '', "scr_line2" = '', "scr_line3" = '', "itemcount" = 0, "tamount" = 0,
               "cashpay" = 0, "retcash" = 0, "ctmno" = '', "vipno" = '', "mobtel" = '', "enddate" = '',
               "ctmname" = '', "attention" = '', "prepay" = 0, "photopath" = '', "isticket" = 0,
               "ticktime" = 0, "wqty1" = 0, "wqty2" = 0, "wqty3" = 0, "wunit" = '')");
    if (!autoexit) return handoverWrite(free, sql);
    return handoverWrite(free, sql + R"(, "autoexit" = ?)", {int64_t{*autoexit}});
}

bool removeHandoverLines(db::Database& free) {
    return handoverWrite(free, R"(DELETE FROM "SCR2_DATAI")");
}

// nullopt stands for both no row and a failed read. A caller that needs a number chooses its own,
// as startCustomerDisplay takes -1.
std::optional<int> readDisplayFlag(db::Database& free) {
    std::optional<int> flag;
    try {
        free.query(R"(SELECT "autoexit" FROM "SCR2_DATA" WHERE "_del" = 0 ORDER BY "_recno" LIMIT 1)",
                   {}, [&](const db::RowReader& r) {
                       flag = static_cast<int>(r.int64(0));
                       return false;
                   });
    } catch (const db::DbError&) {
    }
    return flag;
}

int settingInt(const std::string& text) {
    return settings::named::leadingNumber(text);
}

int displayRefreshMs() {
    const Decimal seconds = settings::decimalNumber(settings::named::secondScreenRefresh);
    if (seconds.sign() <= 0) return 1000;
    // 0.5 seconds gives 500 ms. A setting that rounds to 0 ms, like 0.0001, falls back to 1000, so
    // the display does not refresh without pause; the upper limit is one day.
    long long ms = (seconds * Decimal(1000)).round(0).toInt();
    return ms > 0 ? static_cast<int>(std::min(ms, 86400000LL)) : 1000;
}

std::filesystem::path displayLockPath(const std::filesystem::path& workDir) {
    return workDir / "guestview.lock";
}

// Tries to take the display's lock without waiting. Getting it means that no display runs, and it
// is given back at once so that a starting display finds it free. Only a lock held by another
// counts as alive; failures of another sort, such as a folder without write permission, answer
// false.
bool displayAlive(const std::filesystem::path& workDir) {
    QLockFile probe(QString::fromStdString(displayLockPath(workDir).string()));
    probe.setStaleLockTime(0);  // the display holds it for hours: only a dead holder makes it stale
    if (probe.tryLock(0)) {
        probe.unlock();
        return false;
    }
    return probe.error() == QLockFile::LockFailedError;
}

std::filesystem::path cashierMarkPath(const std::filesystem::path& workDir, long long process) {
    // Process 4711 gets "guestview.cashier-4711.lock". The name has to begin with kCashierMark, by
    // which cashierAliveBut finds the marks of other cashiers.
    return workDir / (std::string(kCashierMark) + std::to_string(process) + ".lock");
}

bool cashierAlive(const std::filesystem::path& workDir) {
    // With an empty path no mark is passed over, this program's own included.
    return cashierAliveBut(workDir, {});
}

void releaseCashierMark() {
    ownMark().reset();
    ownMarkFolder().clear();
}

DisplayPlace displayPlace() {
    namespace named = settings::named;
    const int w = settings::number(named::secondScreenWidth), h = settings::number(named::secondScreenHeight);
    DisplayPlace p;
    p.left = settings::number(named::secondScreenLeft);
    p.top = settings::number(named::secondScreenTop);
    // The display's window is as large as the layout it shows, so it fits a monitor of that size.
    p.width = w > 0 ? w : 1024;
    p.height = h > 0 ? h : 768;
    return p;
}

// Reads the customer's fields for the display. The block stays blank without a data file, for a
// blank number and for a customer not found. Writing such a block clears the member from the
// screen.
MemberBlock memberBlock(const std::string& ctmno) {
    MemberBlock m;
    Globals& g = globals();
    const std::string key(cp950::rtrim(ctmno));
    if (!g.data || key.empty()) return m;
    const db::TableDef* t = g.data->catalogue().table("CTM");
    if (!t) return m;
    try {
        g.data->query(
            R"(SELECT "ctmno", "vipno", "mobtel", "enddate", "ctmname", "attention", "prepay", "photo01"
               FROM "CTM"
               WHERE "_del" = 0 AND "ctmno" = ?
               ORDER BY "_recno" LIMIT 1)",
            {key}, [&](const db::RowReader& r) {
                auto v = [&](int i, const char* f) {
                    return db::Database::fromSql(r.value(i), *t->field(f));
                };
                m.ctmno = v(0, "ctmno").text();
                m.vipno = v(1, "vipno").text();
                m.mobtel = v(2, "mobtel").text();
                m.enddate = v(3, "enddate").date();
                m.ctmname = v(4, "ctmname").text();
                m.attention = v(5, "attention").text();
                m.prepay = v(6, "prepay").number();
                m.photopath = v(7, "photo01").text();
                return false;
            });
    } catch (const db::DbError&) {
        // A fresh block, so that a read that broke off halfway shows no half-filled member.
        return MemberBlock{};
    }
    return m;
}

// With no quantity or amount decimals and one price decimal, 2 at 3.5 reads "2 X 3.5=7"; a weight
// stands in brackets behind the quantity. The amount comes from the full values, not from the
// rounded texts beside it.
std::string scrLine2(const Decimal& qty, const Decimal& price, const std::optional<std::string>& weight) {
    const int ad = settings::amountDecimals();
    return qty.toString(settings::quantityDecimals()) + (weight ? "(" + *weight + ")" : std::string()) +
           " X " + price.toString(settings::priceDecimals()) + "=" + (qty * price).round(ad).toString(ad);
}

// ---------------------------------------------------------------- the writes by event

bool ensureHandover() {
    // The work is done by writerFile itself: mark, tables and first row are in place when it
    // returns a file.
    return writerFile() != nullptr;
}

void setDisplayProgram(std::filesystem::path program) {
    g_displayProgram = std::move(program);
}

namespace {

// Takes the program set by setDisplayProgram, or else the first executable "guestview" beside this
// program and then in the working folder. True means that the process was started, not that its
// window is up.
bool launchDisplay(const std::filesystem::path& workDir) {
    QString program;
    if (!g_displayProgram.empty()) {
        program = QString::fromStdString(g_displayProgram.string());
    } else {
        QStringList dirs;
        // applicationDirPath needs an application object; without one only the working folder is
        // searched.
        if (QCoreApplication::instance()) dirs << QCoreApplication::applicationDirPath();
        dirs << QString::fromStdString(workDir.string());
        for (const QString& d : dirs) {
            QFileInfo f(d + "/guestview");
            if (f.isFile() && f.isExecutable()) {
                program = f.absoluteFilePath();
                break;
            }
        }
    }
    if (program.isEmpty()) return false;
    // Detached with no inherited standard streams: the display outlives this program and must not
    // hold its terminal or pipes open.
    QProcess p;
    p.setProgram(program);
    p.setWorkingDirectory(QString::fromStdString(workDir.string()));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Tells the display through its environment that a cashier program launched it.
    env.insert(QString::fromLatin1(kDisplayFromCounter), "1");
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    return p.startDetached();
}

}  // namespace

// Leaves one display running for the folder. One that is alive with a flag of 0 or more is kept;
// one told to stop is waited for; then the row is blanked with flag 1, and a new display is
// launched unless the old one stayed.
DisplayStart startCustomerDisplay() {
    if (!dualScreenOn()) return DisplayStart::Off;
    Globals& g = globals();
    // Whether this program hands over to the display for the first time (its mark comes with its
    // first write).
    const bool firstContact = !(ownMark() && ownMark()->held() && ownMarkFolder() == g.workDir);
    // This call takes the cashier mark, so `firstContact` has to be worked out before it;
    // afterwards it would be false.
    db::Database* free = writerFile();
    if (!free) return DisplayStart::Failed;
    // A flag that cannot be read counts as a stop, which leads to a newly set row instead of trust
    // in an unknown state.
    const int flag = readDisplayFlag(*free).value_or(-1);
    bool alive = displayAlive(g.workDir);
    if (alive && flag >= 0) {
        // A display that no live cashier writes to shows what a cashier that is gone left: this
        // program takes it over from a blank row.
        if (firstContact && !cashierAliveBut(g.workDir, cashierMarkPath(g.workDir, ::getpid())) &&
            blankHandoverRow(*free, std::nullopt))
            removeHandoverLines(*free);
        return DisplayStart::Running;
    }
    if (alive) {
        // Told to stop, it goes at its next refresh; a new display must not stand beside it.
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::milliseconds(std::min(displayRefreshMs() + 1000, 5000));
        // The wait is one refresh and a second more, at most 5 seconds: a refresh of 1000 ms waits
        // up to 2000, one of 30000 up to 5000.
        while (alive && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            alive = displayAlive(g.workDir);
        }
    }
    // Must come before the launch: a new display that found the old -1 would read it as the order
    // to stop.
    if (!blankHandoverRow(*free, 1) || !removeHandoverLines(*free)) return DisplayStart::Failed;
    if (alive) return DisplayStart::Running;  // it stayed: it reads the new flag and carries on
    return launchDisplay(g.workDir) ? DisplayStart::Started : DisplayStart::Failed;
}

// Writes the current line and the totals into the row, and the member if one is given, then brings
// the line table level when `listLines` is set. The row goes first: if that write fails, the lines
// are left alone.
bool syncLines(const LineSync& s) {
    db::Database* free = writerFile();
    if (!free) return false;
    try {
        std::map<std::string, std::string> names;
        std::string line1, line2;
        // An index outside the lines, such as -1 for an empty sale, leaves both texts empty, which
        // clears them on the display.
        if (s.current >= 0 && s.current < static_cast<int>(s.lines.size())) {
            const HandoverLine& cur = s.lines[static_cast<size_t>(s.current)];
            // A text given for the event wins over the line's own name, and the goods table is
            // asked only when both are empty.
            line1 = !s.line1.empty() ? s.line1 : !cur.name.empty() ? cur.name : goodsName(cur.goodno, names);
            line2 = scrLine2(cur.tradeqty, cur.saleprice);
        }
        // Payment and weighing are set back to zero here, since those shown belong to an earlier
        // step than the changed sale.
        db::Sql sql(
            R"(UPDATE "SCR2_DATA"
               SET "scr_line1" = ?, "scr_line2" = ?, "scr_line3" = '', "itemcount" = ?, "tamount" = ?,
                   "cashpay" = 0, "retcash" = 0, "wqty1" = 0, "wqty2" = 0, "wqty3" = 0, "wunit" = '')");
        db::SqlParams p{bindField(kRow, "scr_line1", line1), bindField(kRow, "scr_line2", line2),
                        int64_t{s.itemcount},
                        bindField(kRow, "tamount", s.tamount.round(settings::amountDecimals()))};
        if (s.member) {
            sql += ", ";
            sql += kMemberSet;
            addMember(p, *s.member);
        }
        if (!handoverWrite(*free, sql, p)) return false;
        return !s.listLines || syncDisplayLines(*free, s, names);
    } catch (const std::exception&) {
        return false;
    }
}

// Puts the second text line and the weights into one statement, so that they appear together. They
// stay until syncLines, showPayment or a blanked row clears them.
bool showWeighing(const std::string& line2, const HandoverWeights& w) {
    db::Database* free = writerFile();
    if (!free) return false;
    try {
        return handoverWrite(*free,
                             R"(UPDATE "SCR2_DATA"
                                SET "scr_line2" = ?, "wqty1" = ?, "wqty2" = ?, "wqty3" = ?, "wunit" = ?)",
                             {bindField(kRow, "scr_line2", line2), bindField(kRow, "wqty1", w.gross),
                              bindField(kRow, "wqty2", w.tare), bindField(kRow, "wqty3", w.net),
                              bindField(kRow, "wunit", w.unit)});
    } catch (const std::exception&) {
        return false;  // a weight that fits no field: the display shows none
    }
}

bool showMember(const MemberBlock& member) {
    return writeMember(member);
}

// Shows total, payment and change and takes the weighing off the screen. Text lines, member and
// display lines keep what they had.
bool showPayment(const Decimal& tamount, const Decimal& cashpay, const Decimal& retcash) {
    db::Database* free = writerFile();
    if (!free) return false;
    try {
        const int ad = settings::amountDecimals();
        return handoverWrite(
            *free,
            R"(UPDATE "SCR2_DATA"
               SET "tamount" = ?, "cashpay" = ?, "retcash" = ?, "wqty1" = 0, "wqty2" = 0, "wqty3" = 0,
                   "wunit" = '')",
            {bindField(kRow, "tamount", tamount.round(ad)), bindField(kRow, "cashpay", cashpay),
             bindField(kRow, "retcash", retcash.round(ad))});
    } catch (const std::exception&) {
        return false;
    }
}

bool showCheckinMember(const MemberBlock& member) {
    return writeMember(member);
}

bool showTicketCheckin(const MemberBlock& member, int ticktime) {
    return writeMember(member, db::Sql(R"(, "isticket" = 1, "ticktime" = ?)"), {int64_t{ticktime}});
}

bool clearTicketCheckin() {
    // Blanks the member together with the ticket fields, so the last guest's name does not stay on
    // the screen.
    return writeMember(MemberBlock{}, db::Sql(R"(, "isticket" = 0, "ticktime" = 0)"));
}

bool checkoutReset() {
    return resetSale();
}

bool saleCancelled() {
    return resetSale();
}

// Tells the display to stop by the flag -1 in a blanked row; the process itself is not ended from
// here. It can block for about 3 seconds while the file is busy, and gives up after that.
void stopCustomerDisplay() {
    db::Database* free = writerFile();
    // Switched off in the settings while it ran, the display is told to stop all the same: nothing
    // else ever would.
    Globals& g = globals();
    // writerFile gives nothing once the second screen is switched off, so the file is taken
    // directly, and only if a display is really alive.
    if (!free && g.free && displayAlive(g.workDir) && makeHandoverTables(*g.free, -1)) free = g.free.get();
    if (!free) return;
    // A stop skipped while the display reads the file would leave it showing for ever: the stop
    // waits for the file a while, as no other write does.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!blankHandoverRow(*free, -1)) {
        if (std::chrono::steady_clock::now() >= until) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The lines go after the flag, since the stop matters more; if removing them fails,
    // startCustomerDisplay removes them before its next launch.
    removeHandoverLines(*free);
}

// Stops the display if this program was the last cashier writing to it, then gives the mark back.
// The mark goes last: stopCustomerDisplay writes through writerFile, which would take a new mark
// if it were already released.
void endCashier() {
    Globals& g = globals();
    // A program that wrote nothing into this folder has no say over its display and leaves it
    // running.
    const bool wrote = ownMark() && ownMark()->held() && ownMarkFolder() == g.workDir;
    // The display this program started or took over ends with it, unless another cashier of the
    // folder writes to it too; also when the second screen was switched off meanwhile.
    if (wrote && !cashierAliveBut(g.workDir, cashierMarkPath(g.workDir, ::getpid()))) stopCustomerDisplay();
    releaseCashierMark();
}

}  // namespace hd::core
