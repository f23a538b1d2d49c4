/*
 * Works out which invoice numbers of a company's period are not on documents and writes them as
 * runs to a CSV file. blankRuns takes the period's allocations, cuts the used numbers out of each
 * range and joins the stretches that touch within a track. writeBlankFile checks its input,
 * settles the path and turns each run into one line. The file is opened only after at least one
 * run has been found.
 */
#include "invoices/blank_numbers.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>

#include "core/globals.h"
#include "core/named/advanced.h"
#include "platform/files/folder_path.h"
#include "settings/setting_place.h"
#include "invoices/recpseq.h"
#include "platform/text/cp950.h"
#include "platform/text/csv_cell.h"
#include "platform/text/trimmed.h"

namespace hd::invoices {

namespace {

// A value as the file holds it: without trailing blanks and without double quotes, through the one
// cell writer.
std::string csvValue(std::string_view s) {
    std::string out(cp950::rtrim(s));
    out.erase(std::remove(out.begin(), out.end(), '"'), out.end());
    return csv::cell(out);
}

// The width is a minimum: 7 becomes 00007, while 100000 keeps its six digits.
std::string fiveDigits(long long n) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%05lld", n);
    return buf;
}

}  // namespace

// Last month of the two-month period, with the year counted from 1911. March 2024 gives 113 and 3,
// raised to 4, hence 11304. The highest odd month is 11, so the year never rolls over.
std::string periodEndMonth(const Date& d) {
    int m = d.month();
    if (m % 2 == 1) ++m;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03d%02d", d.year() - 1911, m);
    return buf;
}

std::vector<BlankRun> blankRuns(db::Database& db, const std::string& titleno, const std::string& month) {
    std::vector<std::string> keys;
    db.query(
        R"(SELECT "tradeno"
           FROM "RECPSEQ"
           WHERE "_del" = 0 AND TRIM("erecpmoth") = ? AND TRIM("titleno") = ?
           ORDER BY "tradeno", "_recno")",
        {trimmed(month), trimmed(titleno)}, [&](const db::RowReader& r) {
            keys.push_back(r.text(0));
            return true;
        });
    // The free stretches of each allocation, with where their first number stands among the
    // candidates (allocation, offset).
    struct Piece {
        long long from, to;
        std::pair<size_t, long long> at;
    };
    // Grouped by track, since the same digits under two tracks are different invoices and must not
    // be joined.
    std::map<std::string, std::vector<Piece>> byTrack;
    for (size_t i = 0; i < keys.size(); ++i) {
        const auto a = readAllocation(db, keys[i]);
        if (!a || trimmed(a->t3.head).empty() || trimmed(a->t3.init).empty() || trimmed(a->t3.final).empty())
            continue;
        const long long lo = numberOf(a->t3.init), hi = numberOf(a->t3.final);
        if (hi < lo) continue;
        const std::set<long long> used = numbersOnDocuments(db, *a, 1);
        long long next = lo;
        auto add = [&](long long from, long long to) {
            if (from <= to) byTrack[trimmed(a->t3.head)].push_back({from, to, {i, from - lo}});
        };
        // Relies on the set's ascending order and on its numbers lying within lo to hi. With 100
        // to 149 and 100 and 103 used, the stretch before 100 is empty and dropped by add, then
        // 101 to 102 is kept, and the call after the loop adds 104 to 149.
        for (long long n : used) {
            add(next, n - 1);
            next = n + 1;
        }
        add(next, hi);
    }
    struct Run {
        std::string head;
        long long from, to;
        std::pair<size_t, long long> at;
    };
    std::vector<Run> runs;
    for (auto& [head, pieces] : byTrack) {
        std::sort(pieces.begin(), pieces.end(), [](const Piece& x, const Piece& y) {
            return std::tie(x.from, x.at) < std::tie(y.from, y.at);
        });
        for (const Piece& p : pieces) {
            // The + 1 joins neighbours as well as overlaps: 101 to 150 and 151 to 200 become 101
            // to 200. The max keeps a stretch lying inside the run from shortening it. The head is
            // compared because runs holds the tracks one after another.
            if (!runs.empty() && runs.back().head == head && p.from <= runs.back().to + 1)
                runs.back().to = std::max(runs.back().to, p.to);
            else
                runs.push_back({head, p.from, p.to, p.at});
        }
    }
    // The map handed the runs over by track name; this puts them back in the order of the
    // allocations, then by offset within one. A joined run stands where its lowest piece stood.
    std::stable_sort(runs.begin(), runs.end(), [](const Run& x, const Run& y) { return x.at < y.at; });
    std::vector<BlankRun> out;
    out.reserve(runs.size());
    for (const Run& r : runs) out.push_back({r.head, eightDigits(r.from), eightDigits(r.to)});
    return out;
}

std::string blankFilePath(const std::string& folder, const std::string& titleno, const std::string& month) {
    return files::fileInFolder(folder, "E0402_" + trimmed(titleno) + "_" + trimmed(month) + ".csv",
                               core::globals().workDir)
        .string();
}

core::Outcome writeBlankFile(db::Database& db, const std::string& folder, const std::string& titleno,
                             const std::string& month,
                             const std::function<void(const std::string&)>& progress) {
    const core::Outcome failed = core::Outcome::info("轉檔失敗!");
    if (trimmed(month).empty()) return core::Outcome::info("發票月份未輸入!");
    if (trimmed(titleno).empty()) return core::Outcome::info("公司代號未輸入,請檢查");
    if (trimmed(folder).empty())
        return settings::withSettingPlace(core::Outcome::info("空白發票轉出路徑不能為空,請檢查參數"),
                                          settings::named::einvoiceBlankFolder);
    // The code and the month become part of the file's name: neither may lead out of the folder.
    const std::string file = blankFilePath(folder, titleno, month);
    if (file.empty()) return failed;
    const std::vector<BlankRun> runs = blankRuns(db, titleno, month);
    // Leaves before the file is touched, so an earlier file of the same name stays as it is.
    if (runs.empty()) return core::Outcome::info("無此期間資料");
    std::string idno;
    db.query(
        R"(SELECT "idno" FROM "COMPANY" WHERE "_del" = 0 AND TRIM("titleno") = ? ORDER BY "_recno" LIMIT 1)",
        {trimmed(titleno)}, [&](const db::RowReader& r) {
            idno = r.text(0);
            return false;
        });
    if (progress) progress("空白發票(" + trimmed(month) + ")轉檔中....");
    const std::string bridno = csvValue(cp950::left(idno, 8)), monthno = csvValue(cp950::left(month, 5));
    std::string text = "line_no,bridno,monthno,rphead,bno,eno,rtype\r\n";
    long long line = 0;
    // The counter is raised before use, so the first run is 00001 and the heading is not counted.
    for (const BlankRun& r : runs)
        text += csv::row({fiveDigits(++line), bridno, monthno, csvValue(r.head), csvValue(r.bno),
                          csvValue(r.eno), "07"}) +
                "\r\n";
    const QString path = QString::fromStdString(file);
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed run does
    // not leave a half-written file under the final name.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return failed;
    f.write(text.data(), static_cast<qint64>(text.size()));
    // commit also fails when an earlier write failed, which is why the result of write is not
    // tested by itself.
    if (!f.commit() || !QFile::exists(path)) return failed;
    return core::Outcome::info("轉檔完成!");
}

}  // namespace hd::invoices
