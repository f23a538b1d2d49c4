#include "menu/quick_search.h"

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
    sql += db::Sql(" FROM ") + db::Sql::tableName(db.catalogue(), "CTM") + " WHERE \"_del\" = 0 AND (" +
           where.sql + ") ORDER BY " + db::Sql::fieldName(*t, "ctmno") + ", \"_recno\" LIMIT 1";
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

std::optional<MemberCard> findMember(db::Database& db, std::string_view text) {
    const std::string key(cp950::trim(text));
    const db::TableDef* t = db.catalogue().table("CTM");
    if (key.empty() || !t) return std::nullopt;
    std::vector<db::TextCondition> any;
    for (const char* f : {"ctmno", "tel1", "tel2", "fax1", "fax2", "mobtel"})
        any.push_back(db::beginsWith(db::Sql::fieldName(*t, f), key));
    for (const char* f : {"ctmname", "addressc"}) any.push_back(db::contains(db::Sql::fieldName(*t, f), key));
    return firstMember(db, db::anyOf(any));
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
                        " FROM " + db::Sql::tableName(db.catalogue(), "SALES") + " WHERE \"_del\" = 0 AND " +
                        db::Sql::fieldName(*t, "salesno") + " = ? ORDER BY \"_recno\" LIMIT 1";
    db.query(sql, {key}, [&](const db::RowReader& r) {
        row = StaffRow{r.text(0), r.text(1), r.text(2)};
        return false;
    });
    return row;
}

}  // namespace hd::menu
