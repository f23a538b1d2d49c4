#include "core/lookup.h"

#include "core/globals.h"
#include "core/tables.h"
#include "platform/text/cp950.h"

namespace hd::core {

namespace {

db::Value lookupRow(db::DataSession& s, const std::vector<std::pair<std::string, db::Value>>& keys,
                    const std::string& alias, const std::string& resultField, bool reselect, const std::string& then) {
    std::string before = s.selected();
    db::Cursor* c = s.cursor(alias);
    if (!c) return db::Value(std::string());
    s.select(alias);
    const db::FieldDef* rf = c->def().field(resultField);
    db::Value result = rf ? db::Value::empty(rf->type()) : db::Value(std::string());
    if (c->locateEqual(keys) && rf) result = c->value(resultField);
    if (reselect) {
        if (!before.empty() && s.used(before)) s.select(before);
    } else {
        std::string target = then.empty() ? before : then;
        if (!target.empty()) s.select(target);
    }
    return result;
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
    db::Cursor* t = s.cursor(table);
    bool opened = false;
    if (!t) {
        t = &s.use(table, tempfile('C'));
        opened = true;
    }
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
    const db::FieldDef* kf = t->def().field(keyField);
    // Over the shorter side: a key value finds the longer keys that begin with it.
    t->locate([&](db::Cursor& c) {
        if (taken >= rowCount) return true;
        std::string v(cp950::rtrim(c.str(keyField)));
        (void)kf;
        if (!cp950::equalPrefix(v, key)) return false;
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
    if (opened) s.close(t->alias());
    if (!before.empty() && s.used(before)) s.select(before);
    if (resultType == 'N') return result;
    return db::Value(list);
}

std::string getmemotrim(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '\r' && c != '\n') out += c;
    return std::string(cp950::trim(out));
}

}  // namespace hd::core
