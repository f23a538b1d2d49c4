#pragma once
// One row in every table of the venue's data, each field as full as a busy site fills it: codes and
// keys to their width in digits, names of a dozen Chinese characters, times of day, amounts of five
// places, a date (`day`, "YYYY-MM-DD"). Windows then draw their grids and boxes with rows in them, so that a
// text cut by its column or its box shows.
#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "schema/schema.h"
#include "support/test_access.h"

namespace hdtest {

inline hd::db::SqlValue fullValue(const hd::db::FieldDef& f, const std::string& day) {
    using hd::db::FieldType;
    const int n = f.width();
    switch (f.type()) {
        case FieldType::C: {
            if (f.name.find("time") != std::string::npos && n >= 5)
                return std::string("12:34:56").substr(0, size_t(n));
            if (n <= 20) return std::string("12345678901234567890").substr(0, size_t(n));
            // A name: a Chinese character takes two places.
            const std::string chars = "一二三四五六七八九十甲乙";
            return chars.substr(0, size_t(std::min(n / 2, 12)) * 3);
        }
        case FieldType::N: {
            const int whole = std::max(1, std::min(5, n - f.decimals() - (f.decimals() > 0 ? 1 : 0) - 1));
            return std::stod(std::string("12345").substr(0, size_t(whole)));
        }
        case FieldType::I:
            return int64_t{1};
        case FieldType::D:
            return day;
        case FieldType::M:
            return std::string("備註");
    }
    return {};
}

// Every table of the four databases (not the free tables) gets the row; the tables that refused it,
// with why.
inline std::vector<std::string> seedOneRowEach(hd::db::Database& db, const std::string& day) {
    std::vector<std::string> refused;
    for (const hd::db::TableDef& t : hd::schema::catalogue().tables()) {
        if (t.dbc == hd::db::Dbc::Free || !db.hasTable(t.name)) continue;
        std::string marks;
        hd::db::SqlParams values;
        for (const hd::db::FieldDef& f : t.fields) {
            marks += marks.empty() ? "?" : ", ?";
            // The visit is inside still: no exit recorded.
            const bool exit = t.name == "MINDATA" && (f.name == "outdate" || f.name == "mltime");
            values.push_back(exit ? hd::db::SqlValue(std::string()) : fullValue(f, day));
        }
        const hd::db::Sql insert = hd::db::Sql::tableName(hd::schema::catalogue(), t.name);
        try {
            db.execute(sql("INSERT INTO " + insert.text() + " (" + hd::db::Sql::fieldList(t).text() +
                           ") VALUES (" + marks + ")"),
                       values);
        } catch (const std::exception& e) {
            refused.push_back(t.name + ": " + e.what());
        }
    }
    return refused;
}

}  // namespace hdtest
