#include "invoices/carriers.h"

#include <algorithm>

#include "core/idcheck.h"
#include "core/tables.h"
#include "platform/db/text_match.h"
#include "platform/text/cp950.h"
#include "platform/text/import_file.h"
#include "platform/text/trimmed.h"

namespace hd::invoices {

namespace {

bool carrierFails(std::string_view carryid) {
    return core::chkcarryid(carryid) != 0;
}

// A value fitted to its LOVECODE field, as the engine binds it.
db::SqlValue bindField(db::Database& db, const char* field, const std::string& v) {
    return db.fieldValue("LOVECODE", field, db::Value(v));
}

}  // namespace

core::Outcome carrierFieldCheck(std::string_view carryid) {
    if (!cp950::trim(carryid).empty() && carrierFails(carryid))
        return core::Outcome::info("載具編號格式不正確，請檢查", "carryid");
    return {};
}

core::Outcome carrierConfirmCheck(db::Database& db, const CarrierEntry& e, CarrierWindow w) {
    const bool checkout = w == CarrierWindow::Checkout;
    // The carrier test of chkcarryid covers the '/', the length of 8 and the characters after it.
    if (!cp950::trim(e.carryid).empty() && carrierFails(e.carryid))
        return core::Outcome::info("載具格式錯誤、請確認!", "carryid");
    const std::string code = trimmed(e.loveid);
    if (!code.empty()) {
        if (checkout && !e.donate) return core::Outcome::info("輸入愛心碼請勾選捐贈!", "donamark");
        const bool digits =
            std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digits || code.size() > 7) return core::Outcome::info("愛心碼格式錯誤、請確認!", "loveid");
        if (!loveCodeKnown(db, code)) return core::Outcome::info("愛心碼錯誤、請確認是否輸入正確!", "loveid");
    }
    if (checkout && e.donate && code.empty()) return core::Outcome::info("勾選捐贈請輸入愛心碼!", "loveid");
    return {};
}

CarrierResult carrierResult(const CarrierEntry& e) {
    return {trimmed(e.carryid), cp950::pad(cp950::trim(e.loveid), 10), e.donate ? 1 : 0};
}

bool loveCodeKnown(db::Database& db, std::string_view code) {
    const std::string key = trimmed(code);
    if (key.empty()) return false;
    bool found = false;
    db.query(R"(SELECT 1 FROM "LOVECODE" WHERE "_del" = 0 AND "loveid" = ? LIMIT 1)", {key},
             [&](const db::RowReader&) {
                 found = true;
                 return false;
             });
    return found;
}

namespace {

// The widest field a charity's record fills (the name, C(100)): no field of the list is kept longer
// as it is read.
constexpr size_t kWidestCharityField = 100;

// A charity of the list as it will be stored: fields 2 to 6 trimmed.
struct Charity {
    std::string loveid, vat, lovename, shortname, cityname;
};

}  // namespace

LoveImport loveimport(db::Database& db, const std::string& path,
                      const std::function<bool(long long rows, long long onFile)>& ready) {
    const std::string p = trimmed(path);
    importfile::TextLines file;
    if (p.empty() || !file.open(p, importfile::kListFileCap)) {
        const bool missing = p.empty() || file.refusal()->kind == importfile::Refusal::Kind::Missing;
        return {-1, missing ? core::Outcome::info("愛心碼匯入檔案不存在,請檢查")
                            : core::Outcome::info(importfile::message(*file.refusal()))};
    }
    // The whole list is read and checked before a row of the table changes.
    importfile::CsvReader csv(file, kWidestCharityField);
    std::vector<Charity> list;
    std::string refusal;
    importfile::CsvRecord r;
    if (csv.next(r) && r.fields.size() < 3)
        refusal = importfile::message({importfile::Refusal::Kind::Content, r.line,
                                       "不是愛心碼清冊的標題列(序號,社福團體名稱,愛心碼,…)"});
    while (refusal.empty() && csv.next(r)) {
        auto at = [&](size_t position) { return trimmed(r.at(position)); };
        Charity c{at(3), at(5), at(2), at(4), at(6)};
        // The code as the carrier windows take it when typed: up to seven digits.
        const std::string code = cp950::fit(c.loveid, 10);
        const bool digits =
            !code.empty() && code.size() <= 7 &&
            std::all_of(code.begin(), code.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
        if (!digits) {
            refusal = importfile::message(
                {importfile::Refusal::Kind::Content, r.line, "愛心碼「" + code + "」不是1至7位數字"});
            break;
        }
        list.push_back(std::move(c));
    }
    if (refusal.empty() && csv.refusal()) refusal = importfile::message(*csv.refusal());
    // A list of no charity (an empty file, or its heading alone) would empty the table and refuse
    // every donation code: it is no list, and nothing is asked.
    if (refusal.empty() && list.empty())
        refusal = importfile::message({importfile::Refusal::Kind::Content, 0, "沒有任何愛心碼資料列"});
    if (!refusal.empty()) return {-1, core::Outcome::info(refusal)};
    if (ready) {
        long long onFile = 0;
        db.query(R"(SELECT COUNT(*) FROM "LOVECODE" WHERE "_del" = 0)", {}, [&](const db::RowReader& row) {
            onFile = row.int64(0);
            return false;
        });
        if (!ready(static_cast<long long>(list.size()), onFile)) return {-1, {}};
    }

    const core::Outcome failed = core::Outcome::info("存檔不成功,請重存!");
    try {
        core::HeldLock lock(db);  // left before the handler runs: a throw rolls back first
        if (!lock.begin()) return {-1, failed};
        db.execute(R"(UPDATE "LOVECODE" SET "_del" = 1 WHERE "_del" = 0)");
        for (const Charity& c : list)
            db.execute(
                R"(INSERT INTO "LOVECODE" ("loveid", "vat", "lovename", "shortname", "cityname")
                   VALUES (?, ?, ?, ?, ?))",
                {bindField(db, "loveid", c.loveid), bindField(db, "vat", c.vat),
                 bindField(db, "lovename", c.lovename), bindField(db, "shortname", c.shortname),
                 bindField(db, "cityname", c.cityname)});
        lock.unlockdb();
    } catch (const std::exception&) {
        // The guard rolls back: the table keeps its rows.
        return {-1, failed};
    }
    return {static_cast<long long>(list.size()),
            core::Outcome::info("匯入完成:共" + std::to_string(list.size()) + "筆")};
}

db::Cursor& lovecodeSearch(db::DataSession& s, std::string_view code, std::string_view name,
                           const std::string& alias) {
    // Either part left empty matches every code.
    const db::TextCondition match = db::allOf({db::contains(db::Sql(R"("loveid")"), trimmed(code)),
                                               db::contains(db::Sql(R"("lovename")"), trimmed(name))});
    return s.query(db::Sql(R"(SELECT "loveid", "vat", "lovename", "shortname", "cityname"
                              FROM "LOVECODE"
                              WHERE "_del" = 0 AND )") +
                       match.sql + R"( ORDER BY "_recno")",
                   match.params, alias);
}

}  // namespace hd::invoices
