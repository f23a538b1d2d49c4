#pragma once
// A started working folder for the booking tests: slots, venues, members and bookings put
// straight into their tables, the booking numbers serial, message boxes answered by script.
#include <map>
#include <string>
#include <vector>

#include "../members/member_site.h"
#include "bookings/bookings.h"
#include "core/globals.h"
#include "support/test_access.h"

namespace hdtest {

inline hd::Date day(int m, int d, int y = 2024) {
    return *hd::Date::fromYmd(y, m, d);
}

struct BookingSite : MemberSite {
    BookingSite() {
        flag(163, "0");  // venue numbers serial, head V
        flag(164, "V");
        flag(374, "0");  // member numbers serial, head M
        flag(375, "M");
    }
    void flag(int pos, const char* v) { hd::core::globals().flags.setNmark("5", pos, 1, v); }
    // The last message as its kind letter and text.
    std::string last() const {
        return drawer.asked.empty() ? ""
                                    : std::string(1, drawer.asked.back().kind) + drawer.asked.back().text;
    }

    void slot(const char* table, const std::string& code, const std::string& b = "",
              const std::string& e = "", const std::string& rem = "", int pkno = 0) {
        exec(
            std::string("INSERT INTO ") + table + " (rtno, rbtime, retime, rem, pkno) VALUES (?, ?, ?, ?, ?)",
            {code, b, e, rem, static_cast<int64_t>(pkno)});
    }
    void slotRows(const char* table, const std::vector<std::string>& codes) {
        int n = 0;
        for (const auto& c : codes) slot(table, c, "", "", "", ++n);
    }
    void goods(const std::string& no, const std::string& name, int placemk = 1) {
        exec("INSERT INTO GOODS (goodno, goodname, placemk) VALUES (?, ?, ?)",
             {no, name, static_cast<int64_t>(placemk)});
    }
    void member(const std::string& no, const std::string& name) {
        MemberSite::member({{"ctmno", no}, {"ctmname", name}});
    }
    void venueBooking(const std::string& no, const hd::Date& d, const std::string& goodno,
                      const std::string& rtlist, const std::string& ctmno = "C1") {
        exec("INSERT INTO RSALC (tradeno, datadate, ctmno, goodno, rtlist) VALUES (?, ?, ?, ?, ?)",
             {no, d.toIso(), ctmno, goodno, rtlist});
    }
    void memberBooking(const std::string& no, const hd::Date& d, const std::string& ctmno,
                       const std::string& goodno, const std::string& brtno, int chkmk = 0) {
        exec("INSERT INTO RSALC1 (tradeno, datadate, ctmno, goodno, brtno, chkmk) VALUES (?, ?, ?, ?, ?, ?)",
             {no, d.toIso(), ctmno, goodno, brtno, static_cast<int64_t>(chkmk)});
    }
    void counter(const char* field, const std::string& v) {
        if (count("SELECT count(*) FROM HKSEQNO") == 0) exec("INSERT INTO HKSEQNO (rsseqno) VALUES ('')");
        exec(std::string("UPDATE HKSEQNO SET ") + field + " = ?", {v});
    }
    std::string counterValue(const char* field) {
        return text(std::string("SELECT ") + field + " FROM HKSEQNO");
    }
};

}  // namespace hdtest
