#include "menu/quick_search.h"

#include <algorithm>

#include "platform/db/catalogue.h"
#include "platform/db/text_match.h"
#include "platform/text/cp950.h"

namespace hd::menu {

namespace {

// The card's fields of the first row the condition finds, in member-number order.
std::optional<MemberCard> firstMember(db::Database& db, const db::TextCondition& where) {
    const db::TableDef* t = db.catalogue().table("CTM");
    if (!t) return std::nullopt;
    const char* fields[] = {"ctmno", "ctmname", "sex", "birthdate", "photo01", "mobtel", "tel1", "addressc"};
    db::Sql sql("SELECT ");
    for (size_t i = 0; i < std::size(fields); ++i) {
        if (i) sql += ", ";
        sql += db::Sql::fieldName(*t, fields[i]);
    }
    sql += db::Sql(" FROM ") + db::Sql::tableName(db.catalogue(), "CTM") + R"( WHERE "_del" = 0 AND ()" +
           where.sql + ") ORDER BY " + db::Sql::fieldName(*t, "ctmno") + R"(, "_recno" LIMIT 1)";
    std::optional<MemberCard> card;
    db.query(sql, where.params, [&](const db::RowReader& r) {
        auto v = [&](int i) { return db::Database::fromSql(r.value(i), *t->field(fields[i])); };
        MemberCard c;
        c.ctmno = v(0).text();
        c.ctmname = v(1).text();
        c.sex = static_cast<int>(v(2).integer());
        c.birthdate = v(3).date();
        c.photo01 = v(4).text();
        c.mobtel = v(5).text();
        c.tel1 = v(6).text();
        c.addressc = v(7).text();
        card = std::move(c);
        return false;
    });
    return card;
}

}  // namespace

namespace {

constexpr size_t kCandidates = 2000;  // beyond this many candidates, the members are walked in order

// The live members whose `field` begins with `key`, by its index: their record numbers, or nullopt
// beyond `atMost`. The index is walked from the key on while the keys begin with it (in the
// order of code page 950 every text that begins with the key follows it).
std::optional<std::vector<int64_t>> beginning(db::Database& db, const db::TableDef& t, const char* field,
                                              const std::string& key, size_t atMost) {
    const db::Sql f = db::Sql::fieldName(t, field);
    const std::string head = cp950::toCp950(key);
    std::vector<int64_t> out;
    bool over = false;
    db.query(db::Sql(R"(SELECT "_recno", )") + f + " FROM " + db::Sql::tableName(db.catalogue(), "CTM") +
                 R"( WHERE "_del" = 0 AND )" + f + " >= ? ORDER BY " + f,
             {key}, [&](const db::RowReader& r) {
                 if (cp950::toCp950(r.text(1)).compare(0, head.size(), head) != 0) return false;
                 if (out.size() >= atMost) {
                     over = true;
                     return false;
                 }
                 out.push_back(r.int64(0));
                 return true;
             });
    if (over) return std::nullopt;
    return out;
}

}  // namespace

std::optional<MemberCard> findMember(db::Database& db, std::string_view text) {
    const std::string key(cp950::trim(text));
    const db::TableDef* t = db.catalogue().table("CTM");
    if (key.empty() || !t) return std::nullopt;
    std::vector<db::TextCondition> any;
    for (const char* f : {"ctmno", "tel1", "tel2", "fax1", "fax2", "mobtel"})
        any.push_back(db::beginsWith(db::Sql::fieldName(*t, f), key));
    for (const char* f : {"ctmname", "addressc"}) any.push_back(db::contains(db::Sql::fieldName(*t, f), key));
    const db::TextCondition all = db::anyOf(any);
    // The candidates from the indexes: the numbers by their start, the name and address by the
    // index of their parts. Every member that matches is among them; the condition itself then
    // picks, so a search costs the same on a thousand members and on a million.
    std::vector<int64_t> candidates;
    bool bounded = true;
    for (const char* f : {"ctmno", "tel1", "tel2", "fax1", "fax2", "mobtel"}) {
        const auto found = beginning(db, *t, f, key, kCandidates);
        if (!found) {
            bounded = false;
            break;
        }
        candidates.insert(candidates.end(), found->begin(), found->end());
    }
    for (const char* f : {"ctmname", "addressc"}) {
        if (!bounded) break;
        const auto found = db.containing("CTM", f, key, kCandidates);
        if (!found) {
            bounded = false;
            break;
        }
        candidates.insert(candidates.end(), found->begin(), found->end());
    }
    if (!bounded) return firstMember(db, all);  // many match: the walk in member order meets one soon
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    std::optional<MemberCard> best;
    for (size_t from = 0; from < candidates.size(); from += 500) {
        db::TextCondition part = all;
        db::Sql in(R"( AND "_recno" IN ()");
        for (size_t i = from; i < std::min(candidates.size(), from + 500); ++i) {
            if (i > from) in += ", ";
            in += "?";
            part.params.emplace_back(candidates[i]);
        }
        part.sql = db::Sql("(") + part.sql + ")" + in + ")";
        const auto card = firstMember(db, part);
        if (card && (!best || cp950::compare(card->ctmno, best->ctmno) < 0)) best = card;
    }
    return best;
}

std::optional<MemberCard> readMember(db::Database& db, std::string_view ctmno) {
    const std::string key(cp950::rtrim(ctmno));
    const db::TableDef* t = db.catalogue().table("CTM");
    if (key.empty() || !t) return std::nullopt;
    return firstMember(db, {db::Sql::fieldName(*t, "ctmno") + " = ?", {key}});
}

std::optional<StaffRow> readStaff(db::Database& db, std::string_view salesno) {
    const std::string key(cp950::rtrim(salesno));
    const db::TableDef* t = db.catalogue().table("SALES");
    if (key.empty() || !t) return std::nullopt;
    std::optional<StaffRow> row;
    const db::Sql sql = db::Sql("SELECT ") + db::Sql::fieldName(*t, "salesno") + ", " +
                        db::Sql::fieldName(*t, "salesname") + ", " + db::Sql::fieldName(*t, "photopath") +
                        " FROM " + db::Sql::tableName(db.catalogue(), "SALES") + R"( WHERE "_del" = 0 AND )" +
                        db::Sql::fieldName(*t, "salesno") + R"( = ? ORDER BY "_recno" LIMIT 1)";
    db.query(sql, {key}, [&](const db::RowReader& r) {
        row = StaffRow{r.text(0), r.text(1), r.text(2)};
        return false;
    });
    return row;
}

}  // namespace hd::menu
