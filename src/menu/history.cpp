/*
 * Reads a member's sale lines with one SQL query into a work table, then rewrites the rows in
 * place for display. historyTable builds the query, copies the result into memory, passes it to
 * historyRows and writes the differences back by position. The blanking in historyRows compares
 * neighbouring rows only, so it relies on the query's order keeping the lines of a sale together.
 */
#include "menu/history.h"

#include "platform/db/catalogue.h"
#include "platform/text/cp950.h"

namespace hd::menu {

// Takes the rows by value, so the caller's copy stays as read; historyTable needs that copy to
// find which values changed.
std::vector<HistoryRow> historyRows(std::vector<HistoryRow> rows, int amountDecimals,
                                    const core::DateForm& dates) {
    std::string previous;
    bool first = true;
    for (HistoryRow& r : rows) {
        // Kept before the blanking below empties the field; otherwise the third line of a sale
        // would be compared with an empty number.
        const std::string tradeno = r["tradeno"].text();
        // With amountDecimals 0, 3 pieces at 33.4 give 100.2, shown as 100.
        r["amount"] = db::Value((r["tradeqty"].number() * r["saleprice"].number()).round(amountDecimals));
        r["tradedate2"] = db::Value(dates.show(r["tradedate"].date()));
        r["tamount2"] = db::Value(r["tamount"].number().toString(amountDecimals));
        if (!cp950::trim(r["goodname"].text()).empty()) r["goodname2"] = r["goodname"];
        r["recpno"] = db::Value(r["recpno2"].text());
        // The lines of one sale follow each other: the header's values stay on its first line.
        if (!first && tradeno == previous) {
            for (const char* f : {"tradedate2", "tradeno", "schno", "tradetime", "recpno", "tamount2"})
                r[f] = db::Value(std::string());
            // This column is a number, so it becomes 0, while the text column tamount2 is emptied.
            r["tamount"] = db::Value(Decimal(0));
        }
        previous = tradeno;
        first = false;
    }
    return rows;
}

db::Cursor& historyTable(db::DataSession& s, const std::string& alias, const std::string& ctmno,
                         int amountDecimals, const core::DateForm& dates) {
    const db::Catalogue& cat = s.db().catalogue();
    const db::TableDef& line = *cat.table("OPITEM");
    const db::TableDef& head = *cat.table("OUTP");
    const db::TableDef& goods = *cat.table("GOODS");
    const db::Sql opitem = db::Sql::tableName(cat, "OPITEM"), outp = db::Sql::tableName(cat, "OUTP");
    auto lineField = [&](const std::string& f) { return opitem + "." + db::Sql::fieldName(line, f); };
    auto headField = [&](const char* f) { return outp + "." + db::Sql::fieldName(head, f); };

    db::Sql sql("SELECT ");
    // The line's columns come from the catalogue, so a field added to OPITEM appears here without
    // a change.
    for (size_t i = 0; i < line.fields.size(); ++i) {
        if (i) sql += ", ";
        sql += lineField(line.fields[i].name);
    }
    // The goods name is a subquery, not a join: a missing item still leaves the sale line in the
    // result, and several records with one goodno do not multiply it.
    sql += db::Sql(", ") + lineField("tunitqty") + R"( AS "pointqty", )" + headField("schno") + ", " +
           headField("sendtype") + ", " + headField("tamount") + ", " + headField("tradetime") + ", " +
           headField("outmark") + ", " + headField("recpno") + R"( AS "recpno2", (SELECT "g".)" +
           db::Sql::fieldName(goods, "goodname") + " FROM " + db::Sql::tableName(cat, "GOODS") +
           R"( AS "g" WHERE "g".)" + db::Sql::fieldName(goods, "goodno") + " = " + lineField("goodno") +
           R"( AND "g"."_del" = 0
              ORDER BY "g"."_recno" LIMIT 1) AS "goodname", 0 AS "amount", '' AS "tradedate2",
                  '' AS "tamount2"
              FROM )" +
           opitem + " JOIN " + outp + " ON " + headField("tradeno") + " = " + lineField("tradeno") + " AND " +
           outp + R"(."_del" = 0 WHERE )" + opitem + R"(."_del" = 0 AND )" + lineField("ctmno") + " = ? AND " +
           headField("outmark") + " <> 1 ORDER BY " + headField("tradedate") + ", " + lineField("tradeno") +
           ", " + lineField("pkno") + ", " + opitem + R"(."_recno")";
    // These columns are expressions, aliases or literals such as 0 and '', so their type and width
    // are stated here.
    const std::vector<db::FieldDef> hints = {{"pointqty", db::N(10, 0)},
                                             {"goodname", db::C(98)},
                                             {"amount", db::N(14, 4)},
                                             {"tradedate2", db::C(10)},
                                             {"tamount2", db::C(20)}};
    db::Cursor& c = s.query(sql, {std::string(cp950::rtrim(ctmno))}, alias, hints);

    std::vector<HistoryRow> read;
    c.scan([&](db::Cursor& row) {
        HistoryRow r;
        for (int i = 0; i < row.fieldCount(); ++i) r[row.def().fields[static_cast<size_t>(i)].name] = row.value(i);
        read.push_back(std::move(r));
        return true;
    });
    const std::vector<HistoryRow> shown = historyRows(read, amountDecimals, dates);
    size_t i = 0;
    // Row i of the table is paired with shown[i] by position, so this scan must visit the rows in
    // the order of the first one.
    c.scan([&](db::Cursor& row) {
        if (i >= shown.size()) return false;
        for (const auto& [name, v] : shown[i]) {
            // Writes only columns the table has and whose value differs: a total of 500 blanked to
            // 0 is written, an untouched pkno is not.
            const auto was = read[i].find(name);
            if (row.fieldIndex(name) >= 0 && (was == read[i].end() || !(was->second == v))) row.replace(name, v);
        }
        ++i;
        return true;
    });
    c.goTop();
    s.select(c.alias());
    return c;
}

}  // namespace hd::menu
