#include "core/lookup.h"

#include "core/globals.h"
#include "core/tables.h"
#include "platform/text/cp950.h"

namespace hd::core {

namespace {

// Whether a value of the field can equal `v` as it stands. The sought value is never fitted to the
// field: a text wider than the field, or a number the field cannot hold exactly, equals no row
// (cut or rounded it would find a shorter or another key).
bool holdable(const db::FieldDef& f, const db::Value& v) {
    switch (f.type()) {
        case db::FieldType::C:
            return cp950::width(cp950::rtrim(v.text())) <= f.width();
        case db::FieldType::N:
        case db::FieldType::I: {
            if (v.isText() && !cp950::trim(v.text()).empty() && !Decimal::parse(cp950::trim(v.text())))
                return false;
            const Decimal d = v.number();
            if (f.type() == db::FieldType::I)
                return d.round(0) == d && d >= Decimal(INT32_MIN) && d <= Decimal(INT32_MAX);
            return d.round(f.decimals()) == d && d.fits(f.width(), f.decimals());
        }
        case db::FieldType::D:
            return !v.isText() || cp950::trim(v.text()).empty() || Date::fromIso(cp950::trim(v.text()));
        case db::FieldType::M:
            return true;
    }
    return true;
}

db::Value lookupRow(db::DataSession& s, const std::vector<std::pair<std::string, db::Value>>& keys,
                    const std::string& alias, const std::string& resultField, bool reselect, const std::string& then) {
    std::string before = s.selected();
    db::Cursor* c = s.cursor(alias);
    if (!c) return db::Value(std::string());
    s.select(alias);
    const db::FieldDef* rf = c->def().field(resultField);
    db::Value result = rf ? db::Value::empty(rf->type()) : db::Value(std::string());
    bool possible = true;
    for (const auto& [field, value] : keys) {
        const db::FieldDef* kf = c->def().field(field);
        if (!kf) throw db::DbError(db::DbError::Kind::Generic, alias + " has no field " + field);
        possible = possible && holdable(*kf, value);
    }
    if (possible && c->locateEqual(keys)) {
        if (rf) result = c->value(resultField);
    } else if (!possible) {
        // No row can hold the value: the table ends up at its end, as after a search that failed.
        c->goBottom();
        c->skip();
    }
    if (reselect) {
        if (!before.empty() && s.used(before)) s.select(before);
    } else {
        std::string target = then.empty() ? before : then;
        if (!target.empty()) s.select(target);
    }
    return result;
}

// The stored key (trailing blanks dropped) begins with the sought one: a blank or a shorter key
// never does.
bool beginsWith(std::string_view stored, std::string_view key) {
    const int w = cp950::width(key);
    return cp950::width(stored) >= w && cp950::equalExact(cp950::left(stored, w), key);
}

}  // namespace

db::Value getfldname(db::DataSession& s, const db::Value& value, const std::string& alias,
                     const std::string& keyField, const std::string& resultField) {
    return lookupRow(s, {{keyField, value}}, alias, resultField, true, "");
}

db::Value get2fldname(db::DataSession& s, const db::Value& v1, const db::Value& v2, const std::string& alias,
                      const std::string& key1, const std::string& key2, const std::string& resultField) {
    return lookupRow(s, {{key1, v1}, {key2, v2}}, alias, resultField, true, "");
}

db::Value get3fldname(db::DataSession& s, const db::Value& v1, const db::Value& v2, const db::Value& v3,
                      const std::string& alias, const std::string& key1, const std::string& key2,
                      const std::string& key3, const std::string& resultField) {
    return lookupRow(s, {{key1, v1}, {key2, v2}, {key3, v3}}, alias, resultField, true, "");
}

db::Value getname(db::DataSession& s, const db::Value& value, const std::string& table, const std::string& keyField,
                  const std::string& resultField, const std::string& thenSelect) {
    return lookupRow(s, {{keyField, value}}, table, resultField, false, thenSelect);
}

db::Value getbfldname(db::DataSession& s, const std::string& keyValue, const std::string& table,
                      const std::string& keyField, const std::string& resultFields, char resultType, int rowCount) {
    std::string key(cp950::trim(keyValue));
    if (key.empty()) return db::Value(std::string());
    std::string before = s.selected();
    // A work cursor of its own over the table: the caller's cursor of that table, its position and
    // its pending edits stay as they are.
    const std::string work = tempfile('C');
    db::Cursor& t = s.use(table, work);
    std::vector<std::string> parts;
    for (size_t p = 0, q; p <= resultFields.size(); p = q + 1) {
        q = resultFields.find('+', p);
        if (q == std::string::npos) q = resultFields.size();
        std::string f(cp950::trim(resultFields.substr(p, q - p)));
        if (!f.empty()) parts.push_back(f);
    }
    db::Value result = resultType == 'N' ? db::Value(Decimal()) : db::Value(std::string());
    std::string list;
    int taken = 0;
    try {
        t.locate([&](db::Cursor& c) {
            if (taken >= rowCount) return true;
            if (!beginsWith(cp950::rtrim(c.str(keyField)), key)) return false;
            ++taken;
            if (resultType == 'N') {
                result = c.value(parts.empty() ? keyField : parts.front());
            } else if (resultType == 'D') {
                list += globals().showDate(c.date(parts.empty() ? keyField : parts.front()));
                if (rowCount > 1) list += ",";
            } else {
                for (const auto& f : parts) list += c.padded(f);
                if (rowCount > 1) list += ",";
            }
            return false;
        });
    } catch (...) {
        s.close(work);
        throw;
    }
    s.close(work);
    if (!before.empty() && s.used(before)) s.select(before);
    if (resultType == 'N') return result;
    return db::Value(list);
}

bool anyRow(db::Database& db, const db::Sql& sql, const db::SqlParams& params) {
    bool any = false;
    db.query(sql, params, [&](const db::RowReader&) {
        any = true;
        return false;
    });
    return any;
}

Outcome distinctValues(db::DataSession& s, const std::string& table, const std::string& field,
                       const std::string& alias) {
    const db::Sql from = db::Sql::tableName(s.db().catalogue(), table);
    const db::Sql f = db::Sql::fieldName(*s.db().catalogue().table(table), field);
    // Asked first: an empty table is said, a table of blank values gives an empty list.
    if (!anyRow(s.db(), db::Sql("SELECT 1 FROM ") + from + R"( WHERE "_del" = 0 LIMIT 1)"))
        return Outcome::info("查無資料");
    if (s.used(alias)) s.close(alias);
    s.query(db::Sql("SELECT DISTINCT ") + f + " FROM " + from + R"( WHERE "_del" = 0 AND )" + f +
                " <> '' ORDER BY " + f,
            {}, alias);
    return {};
}

std::string getmemotrim(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '\r' && c != '\n') out += c;
    return std::string(cp950::trim(out));
}

}  // namespace hd::core
