/*
 * Reads a track-allocation CSV, checks it, and records its ranges as allocations of one company.
 * importTracks checks the typed values, has readTrackFile check the whole file, keeps the rows of
 * the chosen period and passes them to addAllocations. That one numbers the ranges first, then
 * tests and writes them under a single write lock, and reports refusals after letting it go.
 * Nothing is written until the whole file has passed its checks. writeTrackSample stands apart and
 * writes a file in the same column layout.
 */
#include "invoices/track_import.h"

#include <QSaveFile>
#include <algorithm>
#include <filesystem>

#include "core/counters.h"
#include "core/globals.h"
#include "core/named/basic.h"
#include "core/tables.h"
#include "invoices/recpseq.h"
#include "platform/db/session.h"
#include "platform/text/cp950.h"
#include "platform/text/csv_cell.h"
#include "platform/text/import_file.h"
#include "platform/text/trimmed.h"

namespace hd::invoices {

namespace {

// Characters `from` (1-based) to `to` of a text, as far as it reaches.
std::string chars(const std::string& s, size_t from, size_t to) {
    // Without this test a start beyond the end would make substr throw. A text that ends inside
    // the range gives what it has.
    if (s.size() < from) return {};
    return s.substr(from - 1, to - from + 1);
}

bool digitsOf(const std::string& s, size_t n) {
    return s.size() == n && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "yyy/mm ~ yyy/mm", as the platform writes the period.
bool periodForm(const std::string& p) {
    static const std::string form = "ddd/dd ~ ddd/dd";
    if (p.size() != form.size()) return false;
    for (size_t i = 0; i < p.size(); ++i)
        if (form[i] == 'd' ? (p[i] < '0' || p[i] > '9') : p[i] != form[i]) return false;
    return true;
}

// The stored fields are trimmed because a TrackRow holds trimmed text. The company and the counter
// are not compared, so the same range under another company also counts as recorded.
bool sameRange(const Allocation& a, const TrackRow& r) {
    return trimmed(a.brecpmoth) == r.brecpmoth && trimmed(a.erecpmoth) == r.erecpmoth &&
           trimmed(a.t3.head) == r.head && trimmed(a.t3.init) == r.init && trimmed(a.t3.final) == r.final;
}

}  // namespace

TrackFile readTrackFile(const std::string& path) {
    TrackFile out;
    importfile::TextLines file;
    if (!file.open(path, importfile::kListFileCap)) {
        // Kept apart from the message so that importTracks can answer a missing file with its own
        // wording.
        out.missing = file.refusal()->kind == importfile::Refusal::Kind::Missing;
        out.refusal = core::Outcome::info(importfile::message(*file.refusal()));
        return out;
    }
    importfile::CsvReader csv(file);
    importfile::CsvRecord rec;
    // Drops the rows already accepted, so a refused file never hands back a part of itself.
    auto refuse = [&](const std::string& what) {
        out.refusal =
            core::Outcome::info(importfile::message({importfile::Refusal::Kind::Content, rec.line, what}));
        out.rows.clear();
    };
    if (csv.next(rec) && rec.fields.size() < 7) {
        refuse("不是字軌取號檔的標題列(營業人統編,…,發票起號,發票迄號)");
        return out;
    }
    // Reading can stop at the end of the file or because the reader refused something; the test
    // after the loop tells the two apart.
    while (csv.next(rec)) {
        auto at = [&](size_t position, int width) { return trimmed(cp950::left(rec.at(position), width)); };
        const std::string period = at(4, 60);
        // Cut by position before the form is checked, which chars allows for short texts. "101/01
        // ~ 101/02" gives "10101" from places 1-3 and 5-6, and "10102" from 10-12 and 14-15.
        TrackRow r{chars(period, 1, 3) + chars(period, 5, 6), chars(period, 10, 12) + chars(period, 14, 15),
                   at(5, 10), at(6, 8), at(7, 8)};
        // Each range as the allocation window takes it typed, before any number is taken for it.
        if (!periodForm(period)) {
            refuse("發票期別「" + period + "」不是 yyy/mm ~ yyy/mm");
            return out;
        }
        if (r.head.size() != 2 ||
            !std::all_of(r.head.begin(), r.head.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) {
            refuse("發票字軌「" + r.head + "」不是兩個英文大寫字母");
            return out;
        }
        if (!digitsOf(r.init, 8) || !digitsOf(r.final, 8)) {
            refuse("發票起迄號「" + r.init + "~" + r.final + "」不是8位數字");
            return out;
        }
        // Comparing as text gives the numeric order here, because both have just been checked to
        // be eight digits. Equal numbers pass: a range of one.
        if (r.final < r.init) {
            refuse("發票迄號" + r.final + "小於起號" + r.init);
            return out;
        }
        out.rows.push_back(std::move(r));
    }
    if (csv.refusal()) {
        out.refusal = core::Outcome::info(importfile::message(*csv.refusal()));
        out.rows.clear();
    }
    return out;
}

TrackImport importTracks(db::Database& db, const std::string& path, const std::string& titleno,
                         const std::string& brecpmoth, const std::string& erecpmoth, const Date& today,
                         const core::Tell& tell) {
    const std::string file = trimmed(path), company = trimmed(titleno);
    const std::string bmonth = trimmed(brecpmoth), emonth = trimmed(erecpmoth);
    const core::Outcome missing = core::Outcome::info("匯入檔案不存在,請檢查");
    std::error_code ec;
    // The error_code overload keeps an unreadable path from throwing; it then counts as no file.
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return {-1, missing};
    if (company.empty()) return {-1, core::Outcome::info("公司代號未輸入,請檢查")};
    if (numberOf(bmonth) == 0 || numberOf(emonth) == 0)
        return {-1, core::Outcome::info("起迄月份未輸入,請檢查")};
    // The end must be the month after the begin, compared as plain numbers: 10101 and 10102 pass.
    // 10112 and 10201 do not, as 10112 + 1 is 10113.
    if (numberOf(bmonth) + 1 != numberOf(emonth)) return {-1, core::Outcome::info("起迄月份輸入有誤,請檢查")};
    const TrackFile read = readTrackFile(file);
    // A file that vanishes between the check above and the reading gets the same message as one
    // that was never there.
    if (read.refusal) return {-1, read.missing ? missing : read.refusal};
    std::vector<Allocation> kept;
    for (const TrackRow& r : read.rows) {
        // A row is skipped only when both months differ; one matching month is enough to keep it.
        if (r.brecpmoth != bmonth && r.erecpmoth != emonth) continue;
        Allocation a;
        a.titleno = company;
        a.brecpmoth = r.brecpmoth;
        a.erecpmoth = r.erecpmoth;
        a.datadate = today;
        // The last number used: one below the first, so a range from 00000000 hands it out first.
        a.t3 = {r.head, r.init, r.final, std::to_string(numberOf(r.init) - 1)};
        a.t2 = a.t3;
        kept.push_back(std::move(a));
    }
    TrackImport done = addAllocations(db, std::move(kept), tell);
    // Also said when 0 ranges were added, for instance when each was refused as a duplicate. Only
    // -1 keeps the message that addAllocations gave.
    if (done.added >= 0) done.said = core::Outcome::info("匯入完成");
    return done;
}

TrackImport addAllocations(db::Database& db, std::vector<Allocation> kept, const core::Tell& tell,
                           std::vector<std::string>* addedKeys) {
    // Numbers first, each under the counter's lock: a range refused below keeps the number it took.
    for (Allocation& a : kept) {
        core::Counted no = core::getbotno("SEQNO", "recpseqno",
                                          settings::storedText(settings::named::invoiceSettingHead), '1');
        // Stops before the transaction has begun, so no range is stored; numbers already drawn for
        // earlier ranges stay used.
        if (!no) return {-1, std::move(no.said)};
        a.tradeno = std::move(no.number);
    }
    // The refusals are told once the lock is let go: a box waiting for the user holds no station up.
    std::vector<core::Outcome> refused;
    // Called on the failure path too, so the user hears of the refusals found before the save
    // failed. An empty tell drops them silently.
    auto tellRefused = [&] {
        if (tell)
            for (const core::Outcome& o : refused) tell(o);
    };
    const core::Outcome failed = core::Outcome::info("存檔不成功,請重存!");
    long long added = 0;
    try {
        db::DataSession s(db);
        core::HeldLock lock(db);
        if (!lock.begin()) return {-1, failed};
        // The duplicate and overlap tests run under the write lock, so two stations importing one
        // file at once, or entering one range in two ways, record each number once.
        std::vector<Allocation> stored = liveAllocations(db);
        for (const Allocation& a : kept) {
            const TrackRow row{trimmed(a.brecpmoth), trimmed(a.erecpmoth), trimmed(a.t3.head),
                               trimmed(a.t3.init), trimmed(a.t3.final)};
            bool twice = false;
            for (const Allocation& o : stored) twice = twice || sameRange(o, row);
            if (twice) {
                refused.push_back(core::Outcome::info(
                    "發票期別" + cp950::pad(row.brecpmoth, 6) + "~" + cp950::pad(row.erecpmoth, 6) + "字軌" +
                    row.head + "發票起號" + row.init + "發票迄號" + row.final + "重複不匯入"));
                continue;
            }
            // Not the same range, but some of its numbers in another allocation of the period.
            if (core::Outcome overlap = overlapRefusal(stored, a, "", ",不匯入")) {
                refused.push_back(std::move(overlap));
                continue;
            }
            appendAllocation(s, a);
            // Added to the list being compared against, so a range repeated later in the same
            // batch is refused like one already in the table.
            stored.push_back(a);
            ++added;
        }
        lock.unlockdb();
        // Filled only after the lock is let go without a throw, so a failed save leaves the
        // caller's list untouched. The stored list also holds older allocations, hence the match
        // against the numbers drawn for this batch; refused ranges never entered it.
        if (addedKeys)
            for (const Allocation& a : stored)
                if (!a.tradeno.empty() && std::any_of(kept.begin(), kept.end(), [&](const Allocation& k) {
                        return k.tradeno == a.tradeno;
                    }))
                    addedKeys->push_back(a.tradeno);
    } catch (const std::exception&) {
        tellRefused();
        return {-1, failed};
    }
    tellRefused();
    return {added, {}};
}

std::string writeTrackSample(const std::string& folder) {
    const std::string path = (std::filesystem::path(folder) / "taxrecp.csv").string();
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an earlier sample as it was.
    QSaveFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::WriteOnly)) return {};
    std::vector<std::string> head, sample;
    for (const char* h :
         {"營業人統編", "發票類別號", "發票類別", "發票期別", "發票字軌", "發票起號", "發票迄號"})
        head.push_back(csv::cell(h));
    // The sample row quoted as the platform's own download quotes it.
    for (const char* v : {"11223344", "2", "一般稅額計算", "101/01 ~ 101/02", "SA", "21861400", "21867899"})
        sample.push_back(csv::cell(v, true, csv::Quoting::Always));
    const std::string text = cp950::toCp950(csv::row(head) + "\r\n" + csv::row(sample) + "\r\n");
    f.write(text.data(), static_cast<qint64>(text.size()));
    // commit also returns false when the write before it failed, so that one result covers both
    // steps.
    return f.commit() ? path : std::string();
}

}  // namespace hd::invoices
