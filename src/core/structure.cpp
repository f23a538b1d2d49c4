#include "core/structure.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDateTime>
#include <algorithm>
#include <cstdio>

#include "core/fatal.h"
#include "core/globals.h"
#include "core/msgbox.h"  // the button codes
#include "core/task.h"
#include "platform/db/transaction.h"
#include "platform/files/private_files.h"

namespace hd::core {

namespace {

std::string stamp() { return QDateTime::currentDateTime().toString("yyyyMMdd_HHmmss").toStdString(); }

std::string joined(const std::vector<std::string>& names, size_t most) {
    std::string s;
    for (size_t i = 0; i < names.size() && i < most; ++i) s += (i ? "、" : "") + names[i];
    if (names.size() > most) s += "…";
    return s;
}

}  // namespace

std::filesystem::path copyDataFileInto(db::Database& data, const std::filesystem::path& folder) {
    std::string why;
    if (!files::makePrivateFolder(folder, &why)) throw std::runtime_error(why);
    // A server's data is copied into the data file a restore takes.
    const std::filesystem::path target =
        folder / (data.onServer() ? std::filesystem::path("hourdesk.db")
                                  : std::filesystem::path(data.path()).filename());
    std::filesystem::path part = target;
    part += ".part";
    std::error_code ec;
    std::filesystem::remove(part, ec);
    // The copy holds what the file holds (accounts among it): made private before anything is in it.
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot create " + part.string());
    ::close(fd);
    try {
        data.backupTo(part.string());
        std::filesystem::rename(part, target);
    } catch (...) {
        std::filesystem::remove(part, ec);
        throw;
    }
    return target;
}

std::filesystem::path copyDataFile(db::Database* data) {
    Globals& g = globals();
    std::filesystem::path dir = g.workDir / "bak" / stamp();
    for (int n = 2; std::filesystem::exists(dir); ++n)
        dir = g.workDir / "bak" / (stamp() + "_" + std::to_string(n));
    return copyDataFileInto(data ? *data : *g.data, dir);
}

namespace {

// The copies of `kind` in bak/, oldest first (the stamp in their names sorts so).
std::vector<std::filesystem::path> copiesOf(const CopyKind& kind) {
    std::vector<std::filesystem::path> out;
    const std::string head = std::string(kind.name) + "_";
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(globals().workDir / "bak", ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(head, 0) == 0 && e.is_directory(ec) && !e.is_symlink(ec)) out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

std::filesystem::path newCopyFolder(const CopyKind& kind) {
    const std::filesystem::path bak = globals().workDir / "bak";
    // The new copy's name sorts after every copy of its kind, so that the oldest are the first
    // names: a second copy within the second is numbered, and a clock set back numbers on from the
    // newest name.
    const std::vector<std::filesystem::path> made = copiesOf(kind);
    const std::string newest = made.empty() ? std::string() : made.back().filename().string();
    std::string head = std::string(kind.name) + "_" + stamp();
    if (!newest.empty() && head < newest && newest.rfind(head, 0) != 0) head = newest;
    std::string name = head;
    for (int n = 2; std::filesystem::exists(bak / name) || name <= newest; ++n) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "_%03d", n);
        name = head + suffix;
    }
    const std::filesystem::path dir = bak / name;
    std::string why;
    if (!files::makePrivateFolder(dir, &why)) throw std::runtime_error(why);
    return dir;
}

int dropOldCopies(const CopyKind& kind) {
    std::vector<std::filesystem::path> copies = copiesOf(kind);
    const size_t keep = static_cast<size_t>(std::max(kind.keep, 1));
    for (size_t i = 0; i + keep < copies.size(); ++i) {
        std::error_code ec;
        std::filesystem::remove_all(copies[i], ec);
        if (ec) logError("old copies", copies[i].string() + ": " + ec.message());
    }
    return static_cast<int>(std::min(copies.size(), keep));
}

std::filesystem::path copyDataFile(const CopyKind& kind, db::Database& data) {
    const std::filesystem::path dir = newCopyFolder(kind);
    try {
        const std::filesystem::path copy = copyDataFileInto(data, dir);
        dropOldCopies(kind);
        return copy;
    } catch (...) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        throw;
    }
}

std::vector<std::filesystem::path> reportRestore(const std::vector<db::RestoreResult>& results,
                                                 const Tell& tell) {
    Globals& g = globals();
    const bool en = g.english();
    std::vector<std::filesystem::path> files;
    std::vector<std::string> lines;
    for (const db::RestoreResult& r : results) {
        if (!r.aside.empty()) {
            std::filesystem::path csv = g.workDir / "upd" / (r.table + "_repeat_" + stamp() + ".csv");
            try {
                // The rows set aside, as a list the user opens in the spreadsheet program.
                const db::TableDef* t = g.data->catalogue().table(r.table);
                std::vector<db::FieldDef> fields{{"原記錄號", db::M()}, {"重複原因", db::M()}};
                if (t)
                    for (const db::FieldDef& f : t->fields) fields.push_back({f.name, db::M()});
                const std::string work = "_repeat_list";
                db::DataSession s(*g.data);
                g.data->createWorkTable(work, fields);
                db::Cursor& c = s.use(work);
                for (const auto& a : r.aside) {
                    c.appendBlank();
                    c.replace(0, db::Value(std::to_string(a.recno)));
                    c.replace(1, db::Value(a.reason));
                    for (size_t i = 0; i < a.values.size() && i + 2 < fields.size(); ++i)
                        c.replace(static_cast<int>(i + 2), db::Value(a.values[i]));
                }
                s.copyToCsv(work, csv.string(), false);
                s.close(work);
                g.data->dropWorkTable(work);
                files.push_back(csv);
            } catch (const std::exception& e) {
                csv = en ? "(no list: " + std::string(e.what()) + ")" : "(清單無法寫出:" + std::string(e.what()) + ")";
            }
            const std::string n = std::to_string(r.aside.size());
            lines.push_back(en ? "Table " + r.table + ": " + n +
                                     " rows repeat a unique key and were not restored; they are kept in table " +
                                     r.asideTable + " and listed in " + csv.string()
                               : "資料表 " + r.table + ":" + n + " 筆資料的唯一鍵重複,未回存,已另存於資料表 " +
                                     r.asideTable + ",清單:" + csv.string());
        }
        size_t shown = 0;
        for (const auto& w : r.tooWide) {
            if (++shown > 10) {
                lines.push_back(en ? "… and " + std::to_string(r.tooWide.size() - 10) + " more numbers too wide"
                                   : "…另有 " + std::to_string(r.tooWide.size() - 10) + " 筆數值超出欄位寬度");
                break;
            }
            lines.push_back(en ? "Table " + r.table + " record " + std::to_string(w.recno) + ": " + w.field + " " +
                                     w.value + " is too wide for the field and was stored as 0"
                               : "資料表 " + r.table + " 第 " + std::to_string(w.recno) + " 筆 " + w.field + " 的數值 " +
                                     w.value + " 超出欄位寬度,已存為 0");
        }
    }
    if (!lines.empty()) {
        std::string text = en ? "The restore could not keep everything:" : "資料回存未能全部保留:";
        for (const auto& l : lines) text += "\n" + l;
        tell(Outcome::warning(text));
    }
    return files;
}

namespace {

// One structure update of the open data file, as its steps: each step that stops says why, leaves
// it in `said` and answers false.
class StructureUpdate {
public:
    StructureUpdate(db::Database& d, std::vector<std::string> tables, Outcome& said, const Tell& tell)
        : d_(d), tables_(std::move(tables)), en_(globals().english()), said_(said), tell_(tell) {}

    std::vector<db::RestoreResult> results;
    std::filesystem::path copy;

    bool nothingToUpdate() const { return tables_.empty(); }

    // The user confirms that a backup was made and every user is off.
    bool confirmed() {
        const std::string what =
            en_ ? "The data file holds " + std::to_string(tables_.size()) + " tables in an older layout (" +
                      joined(tables_, 8) + "): a structure update is needed.\n"
                : "資料檔中有 " + std::to_string(tables_.size()) + " 個資料表的結構與本版本不同(" +
                      joined(tables_, 8) + "),需作結構更新。\n";
        const Outcome ask =
            Outcome::of(Outcome::Kind::YesNo, what + "請確認已先作備份及所有使用者已離線,是否繼續");
        if (tell_(ask) == kYes) return true;
        return fail(Outcome::info("請重新確認後再執行本系統!"));
    }

    // The whole file, for this station alone.
    bool fileTaken() {
        auto holder = d_.takeFile();
        if (!holder) return true;
        return fail(Outcome::warning(
            (en_ ? "The data file is in use, the structure was not updated: " : "資料檔使用中,結構未更新:") +
            holder->describe() + (en_ ? "" : ",請其他使用者離線後再執行本系統")));
    }

    // The copy of the file as it was, on the task's thread.
    bool copied(Task& task) {
        try {
            const bool done = onCompanion(task, d_, [&](db::Database& c, TaskControl& t) {
                t.say(en_ ? "Copying the data file" : "資料檔備份中");
                copy = copyDataFile(&c);
            });
            if (!done) return fail(cancelled());
        } catch (const std::exception& e) {
            return fail(
                Outcome::warning((en_ ? "The data file could not be copied, the structure was not updated: "
                                      : "資料檔無法備份,結構未更新:") +
                                 std::string(e.what())));
        }
        return true;
    }

    // One transaction: a failure or a cancel leaves every table as it was. A table whose fields are
    // as declared gets its new indexes in place; any other is carried over row by row.
    bool tablesUpdated(Task& task) {
        try {
            const bool done = onCompanion(task, d_, [&](db::Database& c, TaskControl& t) {
                db::WriteTransaction tx(c);
                tx.mustBegin();
                long long n = 0;
                for (const std::string& table : tables_) {
                    t.progress(n++, static_cast<long long>(tables_.size()));
                    updateTable(c, t, table);
                    if (t.cancelled()) throw TaskCancelled();
                }
                tx.commit();
            });
            if (!done) {
                tell_(Outcome::info(cancelled().message + (en_ ? "\nCopy made before: " : "\n更新前的備份:") +
                                    copy.string()));
                said_ = cancelled();
                return false;
            }
        } catch (const std::exception& e) {
            return fail(Outcome::warning((en_ ? "The structure update failed, the data file is as it was: "
                                              : "資料結構更新失敗,資料檔未變更:") +
                                         std::string(e.what()) +
                                         (en_ ? "\nCopy made before: " : "\n更新前的備份:") + copy.string()));
        }
        return true;
    }

    void sayDone() {
        tell_(Outcome::info(en_ ? "Data structure update is complete\nCopy made before: " + copy.string()
                                : "資料結構更新完成\n更新前的備份:" + copy.string()));
    }

private:
    // `said` keeps it, as the start-up reports why the program ends.
    bool fail(const Outcome& said) {
        said_ = said;
        tell_(said);
        return false;
    }

    Outcome cancelled() const {
        return Outcome::info(en_ ? "The structure update was cancelled; the data file is as it was"
                                 : "資料結構更新已取消,資料檔未變更");
    }

    void updateTable(db::Database& c, TaskControl& t, const std::string& table) {
        if (c.onlyIndexesDiffer(table)) {
            c.updateIndexes(table, [&](const std::string& tag) {
                t.say((en_ ? "Indexing table " : "建立索引 ") + table + " (" + tag + ")");
            });
        } else {
            t.say((en_ ? "Updating table " : "更新資料表 ") + table);
            results.push_back(c.rebuildTable(table));
        }
    }

    db::Database& d_;
    const std::vector<std::string> tables_;
    const bool en_;
    Outcome& said_;
    const Tell& tell_;
};

// The file is marked as this version's.
void markCurrent(db::Database& d) {
    try {
        d.markStructureCurrent();
    } catch (const std::exception&) {
        // Compared again at the next start.
    }
}

}  // namespace

bool updateDataStructure(Outcome& said, const Tell& tell) {
    db::Database& d = *globals().data;
    // One read while the file is as this version left it; otherwise every table is compared.
    if (d.structureCurrent()) return true;
    d.createMissing();  // what the file lacks, and nothing else
    StructureUpdate update(d, d.tablesToUpdate(), said, tell);
    if (update.nothingToUpdate()) {
        markCurrent(d);
        return true;
    }
    if (!update.confirmed()) return false;
    if (!update.fileTaken()) return false;
    struct Release {
        db::Database& d;
        ~Release() { d.releaseFile(); }
    } release{d};
    // The copy and the update on a thread of their own, the window showing how far they are.
    Task task(globals().english() ? "Data structure update" : "資料結構更新");
    if (!update.copied(task)) return false;
    if (!update.tablesUpdated(task)) return false;
    markCurrent(d);
    reportRestore(update.results, tell);
    update.sayDone();
    return true;
}

}  // namespace hd::core
