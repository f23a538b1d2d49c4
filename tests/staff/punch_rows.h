/*
 * Seeds the punch log and reads it back in the same text form, so an expected row and a stored
 * record compare as plain strings. A test writes its starting rows with put, punches against the
 * database, then compares rows with the text of the rows it expects. The two text builders must
 * keep the same fields in the same order, or equal records would differ.
 */
#pragma once
// Punch-log rows for the punch clock's tests: put straight into RNCLASSLOG, and the table read back
// as text, one row a line in record order.
#include <string>
#include <vector>

#include "platform/db/session.h"
#include "platform/text/dates.h"
#include "platform/text/decimal.h"
#include "staff/punch.h"
#include "staff_site.h"

namespace hdtest {

// A punch-log row as text: staff|in date|in|out|ov start|ov end|hours|ov hours|out date|ov end date.
struct Row {
    const char* salesno;
    hd::Date datadate;
    const char *mtime, *mltime = "", *ovmtime = "", *ovmltime = "";
    int mhour = 0;
    // Text, because text() copies it as written while rows() prints one decimal: an expected row
    // needs "0.0", though a seeded one may say "0".
    const char* ovmhour = "0.0";
    hd::Date datadate2 = {}, datadate3 = {};
};

inline void put(hd::db::Database& d, const Row& r) {
    hd::db::DataSession s(d);
    hd::db::Cursor& c = s.use("RNCLASSLOG");
    c.appendBlank();
    c.replace("salesno", hd::db::Value(r.salesno));
    c.replace("datadate", hd::db::Value(r.datadate));
    c.replace("mtime", hd::db::Value(r.mtime));
    c.replace("mltime", hd::db::Value(r.mltime));
    c.replace("ovmtime", hd::db::Value(r.ovmtime));
    c.replace("ovmltime", hd::db::Value(r.ovmltime));
    c.replace("mhour", hd::db::Value(hd::Decimal(r.mhour)));
    // The parse result is dereferenced unchecked, so ovmhour must be a readable number.
    c.replace("ovmhour", hd::db::Value(*hd::Decimal::parse(r.ovmhour)));
    c.replace("datadate2", hd::db::Value(r.datadate2));
    c.replace("datadate3", hd::db::Value(r.datadate3));
}

inline std::string text(const Row& r) {
    return std::string(r.salesno) + "|" + r.datadate.toIso() + "|" + r.mtime + "|" + r.mltime + "|" +
           r.ovmtime + "|" + r.ovmltime + "|" + std::to_string(r.mhour) + "|" + r.ovmhour + "|" +
           r.datadate2.toIso() + "|" + r.datadate3.toIso();
}

// Opens its own session on the table, so a caller's cursors keep their place.
inline std::vector<std::string> rows(hd::db::Database& d) {
    std::vector<std::string> out;
    hd::db::DataSession s(d);
    hd::db::Cursor& c = s.use("RNCLASSLOG");
    for (c.goTop(); !c.eof(); c.skip()) {
        out.push_back(c.str("salesno") + "|" + c.date("datadate").toIso() + "|" + c.str("mtime") + "|" +
                      c.str("mltime") + "|" + c.str("ovmtime") + "|" + c.str("ovmltime") + "|" +
                      std::to_string(c.num("mhour").toInt()) + "|" + c.num("ovmhour").toString(1) + "|" +
                      c.date("datadate2").toIso() + "|" + c.date("datadate3").toIso());
    }
    return out;
}

inline hd::staff::PunchTime at(int m, int d, const char* hhmm) {
    return {day(m, d), hhmm};
}

}  // namespace hdtest
