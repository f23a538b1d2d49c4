#include "tickets/batch.h"

#include <cctype>
#include <cmath>
#include <stdexcept>

#include "core/msgbox.h"
#include "platform/db/database.h"
#include "platform/db/session.h"
#include "platform/db/text_match.h"
#include "platform/text/cp950.h"
#include "platform/text/decimal.h"
#include "tickets/ticket.h"

namespace hd::tickets {

namespace {

bool allDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// `digits` plus k, in as many places as `digits` has, carries beyond them dropped.
std::string addInPlace(std::string digits, long long k) {
    std::string add = std::to_string(k);
    int carry = 0;
    auto a = static_cast<long long>(add.size()) - 1;
    for (auto i = static_cast<long long>(digits.size()) - 1; i >= 0; --i, --a) {
        int sum =
            (digits[static_cast<size_t>(i)] - '0') + carry + (a >= 0 ? add[static_cast<size_t>(a)] - '0' : 0);
        carry = sum / 10;
        digits[static_cast<size_t>(i)] = static_cast<char>('0' + sum % 10);
        if (a < 0 && carry == 0) break;
    }
    return digits;
}

const char* const kExists = "S此票券號碼已產生過";

}  // namespace

double leadingNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    size_t j = i;
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) ++j;
    const size_t digitsFrom = j;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
    if (j < text.size() && text[j] == '.') {
        ++j;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
    }
    if (j == digitsFrom || (j == digitsFrom + 1 && text[digitsFrom] == '.')) return 0;
    std::string n = text.substr(i, j - i);
    if (n[0] == '+') n.erase(0, 1);
    if (n.back() == '.') n.pop_back();
    const auto d = Decimal::parse(n);
    return d ? d->toDouble() : 0;
}

long long ticketCount(const std::string& count) {
    return static_cast<long long>(std::ceil(leadingNumber(count)));
}

int countDigits(long long count) {
    return static_cast<int>(std::to_string(count < 0 ? -count : count).size());
}

std::string startRefusal(const std::string& start, long long count) {
    const std::string s(cp950::trim(start));
    if (static_cast<long long>(s.size()) <= countDigits(count) + 1) return "S 起始號碼輸入有誤請檢查";
    return {};
}

NumberRun typedRun(const std::string& start, long long count) {
    NumberRun run;
    const std::string s(cp950::trim(start));
    run.refusal = startRefusal(s, count);
    if (!run.refusal.empty()) return run;
    const size_t tail = static_cast<size_t>(countDigits(count)) + 1;
    const std::string head = s.substr(0, s.size() - tail), digits = s.substr(s.size() - tail);
    if (!allDigits(digits)) {
        run.refusal = "S 尾碼" + std::to_string(tail) + "碼不為數字,請檢查";
        return run;
    }
    // A start of digits only counts over its whole length; any other keeps its head and counts the tail.
    const bool whole = allDigits(s);
    for (long long k = 0; k < count; ++k)
        run.numbers.push_back(whole ? addInPlace(s, k) : head + addInPlace(digits, k));
    return run;
}

BatchOutcome generateBatch(db::DataSession& s, const BatchRequest& r) {
    const std::string start(cp950::trim(r.start));
    const double asked = leadingNumber(r.count);
    if (start.empty() || asked == 0) return BatchOutcome::Nothing;
    const long long count = ticketCount(r.count);
    const bool serial = serialTicketNumbers();
    NumberRun run;
    if (serial) {
        run.refusal = startRefusal(start, count);
        if (run.refusal.empty())
            for (long long k = 0; k < count; ++k) {
                std::string no = ticketNumber('1');  // taken under the counter's lock, never given back
                if (no.empty()) return BatchOutcome::Refused;  // the counter is full and said so
                run.numbers.push_back(std::move(no));
            }
    } else {
        run = typedRun(start, count);
    }
    if (!run.refusal.empty()) {
        core::msgbox(run.refusal);
        return BatchOutcome::Refused;
    }

    db::Database& d = s.db();
    const db::Catalogue& cat = d.catalogue();
    const db::TableDef& tk = *cat.table("TICKET");
    const std::string goodno(cp950::rtrim(r.goodno));
    int64_t remains = 0;
    if (!cp950::trim(goodno).empty()) {
        const db::TableDef& g = *cat.table("GOODS");
        d.query(db::Sql("SELECT ") + db::Sql::fieldName(g, "ticktimes") + " FROM " +
                    db::Sql::tableName(cat, "GOODS") + " WHERE \"_del\" = 0 AND " +
                    db::Sql::fieldName(g, "goodno") + " = ? LIMIT 1",
                {goodno}, [&](const db::RowReader& row) {
                    remains = row.int64(0);
                    return false;
                });
    }
    const Date until =
        r.issued.isEmpty() ? Date() : r.issued.addDays(static_cast<int>(leadingNumber(r.days)));

    const std::string alias = "ttickadd_run";
    db::Cursor& rows = s.use("TICKET", alias);
    rows.setBuffering(db::Buffering::Table);
    for (const std::string& no : run.numbers) {
        rows.appendBlank();
        rows.replace("ticketno", db::Value(no));
        rows.replace("goodno", db::Value(goodno));
        rows.replace("datadate", db::Value(r.issued));
        rows.replace("atvdate", db::Value(until));
        rows.replace("remains", db::Value(remains));
    }
    // Inside the save, after the run is written: each number finds itself once and nothing else.
    const db::Sql ticketno = db::Sql::fieldName(tk, "ticketno");
    auto test = [&] {
        for (const std::string& no : run.numbers) {
            const db::TextCondition c = db::beginsWith(ticketno, no);
            int64_t n = 0;
            d.query(db::Sql("SELECT COUNT(*) FROM ") + db::Sql::tableName(cat, "TICKET") +
                        " WHERE \"_del\" = 0 AND " + c.sql,
                    c.params, [&](const db::RowReader& row) {
                        n = row.int64(0);
                        return false;
                    });
            if (n > 1) throw std::runtime_error(kExists);
        }
        // Rows without a number are what an interrupted add leaves behind.
        d.execute(db::Sql("UPDATE ") + db::Sql::tableName(cat, "TICKET") +
                  " SET \"_del\" = 1 WHERE \"_del\" = 0 AND " + ticketno + " = ''");
    };
    const std::vector<db::CommitResult> saved = s.saveTogether({&rows}, false, {}, test);
    const bool ok = saved.empty() || saved.front().ok;
    if (!ok) rows.revert(true);
    s.close(alias);
    if (!ok) {
        const std::string& why = saved.front().error;
        core::msgbox(why == kExists ? why : "S 票券資料無法存檔: " + why);
        return BatchOutcome::Refused;
    }
    return BatchOutcome::Done;
}

}  // namespace hd::tickets
