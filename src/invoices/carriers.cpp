#include "invoices/carriers.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/idcheck.h"
#include "core/msgbox.h"
#include "invoices/scoped_lock.h"
#include "platform/db/text_match.h"
#include "platform/text/cp950.h"

namespace hd::invoices {

namespace {

std::string trimmed(std::string_view s) {
    return std::string(cp950::trim(s));
}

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
    db.query("SELECT 1 FROM \"LOVECODE\" WHERE \"_del\" = 0 AND \"loveid\" = ? LIMIT 1", {key},
             [&](const db::RowReader&) {
                 found = true;
                 return false;
             });
    return found;
}

std::vector<std::vector<std::string>> csvRecords(std::string_view text) {
    std::vector<std::vector<std::string>> out;
    std::vector<std::string> rec;
    std::string field;
    bool quoted = false, any = false;
    auto endField = [&] {
        rec.push_back(std::move(field));
        field.clear();
    };
    auto endRecord = [&] {
        endField();
        // A line that is empty holds no record.
        if (!(rec.size() == 1 && rec[0].empty())) out.push_back(std::move(rec));
        rec.clear();
        any = false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        any = true;
        if (quoted) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            endField();
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            endRecord();
        } else {
            field += c;
        }
    }
    if (any) endRecord();
    return out;
}

std::optional<std::vector<std::vector<std::string>>> csvFileRecords(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return std::nullopt;
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
    const std::string text = cp950::isValidUtf8(bytes) ? bytes : cp950::fromCp950(bytes);
    auto records = csvRecords(text);
    if (!records.empty()) records.erase(records.begin());  // the heading
    return records;
}

long long loveimport(db::Database& db, const std::string& path) {
    const std::string p = trimmed(path);
    std::error_code ec;
    if (p.empty() || !std::filesystem::is_regular_file(p, ec)) {
        core::msgbox("S 愛心碼匯入檔案不存在,請檢查");
        return -1;
    }
    const auto read = csvFileRecords(p);
    if (!read) {
        core::msgbox("S 愛心碼匯入檔案無法讀取,請檢查");
        return -1;
    }
    const auto& records = *read;

    try {
        ScopedLock lock(db);  // left before the handler runs: a throw rolls back first
        if (!lock.begin()) {
            core::msgbox("S存檔不成功,請重存!");
            return -1;
        }
        db.execute("UPDATE \"LOVECODE\" SET \"_del\" = 1 WHERE \"_del\" = 0");
        for (const auto& r : records) {
            auto at = [&](size_t position) {
                return position <= r.size() ? trimmed(r[position - 1]) : std::string();
            };
            db.execute(
                "INSERT INTO \"LOVECODE\" (\"loveid\", \"vat\", \"lovename\", \"shortname\", "
                "\"cityname\") VALUES (?, ?, ?, ?, ?)",
                {bindField(db, "loveid", at(3)), bindField(db, "vat", at(5)),
                 bindField(db, "lovename", at(2)), bindField(db, "shortname", at(4)),
                 bindField(db, "cityname", at(6))});
        }
        lock.release();
    } catch (const std::exception&) {
        // The guard rolls back: the table keeps its rows.
        core::msgbox("S存檔不成功,請重存!");
        return -1;
    }
    core::msgbox("S 匯入完成");
    return static_cast<long long>(records.size());
}

db::Cursor& lovecodeSearch(db::DataSession& s, std::string_view code, std::string_view name,
                           const std::string& alias) {
    // Either part left empty matches every code.
    const db::TextCondition match = db::allOf({db::contains(db::Sql("\"loveid\""), trimmed(code)),
                                               db::contains(db::Sql("\"lovename\""), trimmed(name))});
    return s.query(db::Sql("SELECT \"loveid\", \"vat\", \"lovename\", \"shortname\", \"cityname\" FROM "
                           "\"LOVECODE\" WHERE \"_del\" = 0 AND ") +
                       match.sql + " ORDER BY \"_recno\"",
                   match.params, alias);
}

}  // namespace hd::invoices
