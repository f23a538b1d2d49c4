#include "invoices/carriers.h"

#include <algorithm>

#include "core/idcheck.h"
#include "core/msgbox.h"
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

std::string carrierFieldCheck(std::string_view carryid) {
    if (!cp950::trim(carryid).empty() && carrierFails(carryid)) return "S 載具編號格式不正確，請檢查";
    return {};
}

std::string carrierConfirmCheck(db::Database& db, const CarrierEntry& e, CarrierWindow w) {
    const bool checkout = w == CarrierWindow::Checkout;
    // The carrier test of chkcarryid covers the '/', the length of 8 and the characters after it.
    if (!cp950::trim(e.carryid).empty() && carrierFails(e.carryid)) return "S 載具格式錯誤、請確認!";
    const std::string code = trimmed(e.loveid);
    if (!code.empty()) {
        if (checkout && !e.donate) return "S 輸入愛心碼請勾選捐贈!";
        const bool digits =
            std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digits || code.size() > 7) return "S 愛心碼格式錯誤、請確認!";
        if (!loveCodeKnown(db, code)) return "S 愛心碼錯誤、請確認是否輸入正確!";
    }
    if (checkout && e.donate && code.empty()) return "S 勾選捐贈請輸入愛心碼!";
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

// A charity of the list as it will be stored: fields 2 to 6 trimmed.
struct Charity {
    std::string loveid, vat, lovename, shortname, cityname;
};

}  // namespace

long long loveimport(db::Database& db, const std::string& path) {
    const std::string p = trimmed(path);
    importfile::TextLines file;
    if (p.empty() || !file.open(p, importfile::kListFileCap)) {
        const bool missing = p.empty() || file.refusal()->kind == importfile::Refusal::Kind::Missing;
        core::msgbox(missing ? "S 愛心碼匯入檔案不存在,請檢查" : importfile::message(*file.refusal()));
        return -1;
    }
    // The whole list is read and checked before a row of the table changes.
    importfile::CsvReader csv(file);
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
    if (!refusal.empty()) {
        core::msgbox(refusal);
        return -1;
    }

    try {
        core::HeldLock lock(db);  // left before the handler runs: a throw rolls back first
        if (!lock.begin()) {
            core::msgbox("S存檔不成功,請重存!");
            return -1;
        }
        db.execute(R"(UPDATE "LOVECODE" SET "_del" = 1 WHERE "_del" = 0)");
        for (const Charity& c : list)
            db.execute(
                R"(INSERT INTO "LOVECODE" ("loveid", "vat", "lovename", "shortname", )"
                R"("cityname") VALUES (?, ?, ?, ?, ?))",
                {bindField(db, "loveid", c.loveid), bindField(db, "vat", c.vat),
                 bindField(db, "lovename", c.lovename), bindField(db, "shortname", c.shortname),
                 bindField(db, "cityname", c.cityname)});
        lock.unlockdb();
    } catch (const std::exception&) {
        // The guard rolls back: the table keeps its rows.
        core::msgbox("S存檔不成功,請重存!");
        return -1;
    }
    core::msgbox("S 匯入完成:共" + std::to_string(list.size()) + "筆");
    return static_cast<long long>(list.size());
}

db::Cursor& lovecodeSearch(db::DataSession& s, std::string_view code, std::string_view name,
                           const std::string& alias) {
    // Either part left empty matches every code.
    const db::TextCondition match = db::allOf({db::contains(db::Sql(R"("loveid")"), trimmed(code)),
                                               db::contains(db::Sql(R"("lovename")"), trimmed(name))});
    return s.query(db::Sql(R"(SELECT "loveid", "vat", "lovename", "shortname", "cityname" FROM )"
                           R"("LOVECODE" WHERE "_del" = 0 AND )") +
                       match.sql + R"( ORDER BY "_recno")",
                   match.params, alias);
}

}  // namespace hd::invoices
