// The booking rules without windows: slot lists, the clash test, numbers, the batch, the searches,
// the status grid, the member report, the 30-day overview and the class generator.
#include <map>
#include <set>

#include "booking_site.h"
#include "bookings/bookings.h"
#include "bookings/reads.h"
#include "core/tables.h"
#include "platform/text/cp950.h"
#include "support/child_processes.h"
#include "ui/forms/show_outcome.h"

namespace hd::bookings {
namespace {

using hdtest::day;

std::vector<Slot> codes(const std::vector<std::string>& cs) {
    std::vector<Slot> out;
    for (const auto& c : cs) out.push_back({cp950::pad(c, 10), "", "", "", 0});
    return out;
}

TEST(Slots, RangesFollowTextOrderOfTheCodes) {
    const auto allSlots = codes({"1", "10", "11", "2", "3"});
    struct Case {
        const char *first, *last;
        Bounds b;
        const char* list;
    };
    const Case cases[] = {
        {"1", "2", Bounds::Stored, "1,10,11,2"},
        {"05", "02", Bounds::Stored, ""},        // first after last
        {"", "10", Bounds::Stored, "1,10"},      // an empty first starts at the first slot
        {"1", "", Bounds::Stored, ""},           // an empty last gives nothing
        {"0", "15", Bounds::Stored, "1,10,11"},  // codes not on file still bound
        {"1", "1", Bounds::Stored, "1"},
        // Typed bounds compare over their own length: "1" takes in 10 and 11 as the end too.
        {"1", "1", Bounds::AsTyped, "1,10,11"},
        {"1         ", "1         ", Bounds::AsTyped, "1"},  // picked: the whole code
        {"10", "2", Bounds::AsTyped, "10,11,2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + ".." + c.last);
        EXPECT_EQ(slotSpan(allSlots, c.first, c.last, c.b).list, c.list);
    }
    // A code on file twice stands twice; a member booking's list is its one code, repeated so.
    const auto twice = codes({"01", "02", "02"});
    EXPECT_EQ(slotSpan(twice, "01", "02", Bounds::Stored).list, "01,02,02");
    EXPECT_EQ(memberSlotList(twice, "02"), "02,02");
    EXPECT_EQ(memberSlotList(twice, "09"), "");
    EXPECT_EQ(memberSlotList(twice, ""), "");
}

TEST(Slots, AListHoldsEveryCodeItContainsAsText) {
    EXPECT_TRUE(holdsSlot("10,11", "1"));  // 1 is part of 10
    EXPECT_FALSE(holdsSlot("1", "10"));
    EXPECT_TRUE(holdsSlot("01,02", "02        "));
    EXPECT_FALSE(holdsSlot("01,02", "          "));
    EXPECT_FALSE(holdsSlot("", "1"));
}

TEST(Slots, CompareOverTheShorterSide) {
    EXPECT_TRUE(agreesOver(cp950::pad("A10", 10), "A1"));
    EXPECT_FALSE(agreesOver(cp950::pad("A10", 10), cp950::pad("A1", 10)));
    EXPECT_TRUE(agreesOver(cp950::pad("ABCDEFGHIJKL", 20), bound10("ABCDEFGHIJ")));
    EXPECT_TRUE(withinOver(cp950::pad("X", 10), "", ""));
    EXPECT_TRUE(withinOver(cp950::pad("B", 10), bound10(""), bound10("C")));
    EXPECT_FALSE(withinOver(cp950::pad("B", 10), bound10(""), bound10("")));  // a cleared 'to' box
}

TEST(Slots, TheStoredSlotsComeInCodeOrder) {
    hdtest::BookingSite site;
    site.slotRows("HKTIME", {"2", "10", "1"});
    std::vector<std::string> got;
    for (const Slot& s : readSlots(site.db(), "HKTIME")) got.emplace_back(cp950::trim(s.rtno));
    EXPECT_EQ(got, (std::vector<std::string>{"1", "10", "2"}));
    EXPECT_EQ(dayHeader(day(12, 25, 2025)), "12/25(四)");
    EXPECT_EQ(dayHeader(day(1, 1, 2026)), "1/1(四)");
    EXPECT_EQ(weekdayChar(day(5, 5)), "日");
}

// ---------------------------------------------------------------- the venue booking save

struct VenueSite : hdtest::BookingSite {
    VenueSite() {
        slotRows("HKTIME", {"1", "10", "11", "2", "3"});
        goods("V1", "大廳");
        goods("V2", "包廂");
    }
    VenuePrepared save(const std::string& goodno, const Date& d, const std::string& b, const std::string& e,
                       const std::string& tradeno = "", long long recno = 0) {
        VenueEntry v{tradeno, goodno, b, e, d, recno == 0, recno};
        return saveVenueBooking(db(), v, "C1", "");
    }
};

TEST(VenueSave, TheClashTestOnTheSameVenueAndDay) {
    VenueSite site;
    site.venueBooking("X0001", day(5, 6), "V1", "10,11");
    site.venueBooking("X0002", day(5, 7), "V1", "1");
    struct Case {
        const char* goodno;
        Date d;
        const char *b, *e;
        bool clash;
    };
    const Case cases[] = {
        {"V1", day(5, 6), "1", "1", true},     // 1 lies in "10,11"
        {"V1", day(5, 7), "10", "10", false},  // 10 does not lie in "1"
        {"V1", day(5, 8), "1", "3", false},    // another day
        {"V2", day(5, 6), "1", "3", false},    // another venue
        {"V1", day(5, 6), "05", "02", false},  // an empty slot list never clashes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.goodno) + " " + c.d.toIso() + " " + c.b);
        const long long before = site.count("SELECT count(*) FROM RSALC");
        const VenuePrepared p = site.save(c.goodno, c.d, c.b, c.e);
        EXPECT_EQ(p.ok, !c.clash);
        EXPECT_EQ(p.refusal, c.clash ? kClash : "");
        EXPECT_EQ(site.count("SELECT count(*) FROM RSALC"), before + (c.clash ? 0 : 1));
    }
    // The empty-list booking was stored with its list empty and its entered codes.
    EXPECT_EQ(site.text("SELECT brtno || '-' || ertno || '-' || rtlist FROM RSALC WHERE brtno = '05'"),
              "05-02-");
}

TEST(VenueSave, AnEditedBookingDoesNotClashWithItselfAndADeletedOneWithNothing) {
    VenueSite site;
    VenuePrepared first = site.save("V1", day(5, 6), "1", "2");
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(first.rtlist, "1,10,11,2");
    const long long rec = site.count("SELECT _recno FROM RSALC");
    EXPECT_TRUE(site.save("V1", day(5, 6), "1", "2", first.tradeno, rec).ok);
    EXPECT_EQ(site.count("SELECT count(*) FROM RSALC"), 1);
    EXPECT_FALSE(site.save("V1", day(5, 6), "2", "2").ok);
    site.exec("UPDATE RSALC SET _del = 1");
    EXPECT_TRUE(site.save("V1", day(5, 6), "2", "2").ok);
}

TEST(VenueSave, SerialNumbersAreTakenAtTheSaveAndARefusalTakesNone) {
    VenueSite site;
    site.counter("rsseqno", "R00041");
    site.flag(164, "R");
    EXPECT_EQ(previewNumber(Family::Venue).number, "R00042");
    ASSERT_EQ(site.save("V1", day(5, 6), "1", "1").tradeno, "R00042");
    EXPECT_FALSE(site.save("V1", day(5, 6), "1", "1").ok);
    EXPECT_EQ(site.counterValue("rsseqno"), "R00042");  // the refusal took no number
    site.flag(164, "M");                                // a changed head continues the count
    EXPECT_EQ(site.save("V1", day(5, 7), "1", "1").tradeno, "M00043");
    // Typed numbers: the number as typed, the counter untouched.
    site.flag(163, "1");
    EXPECT_EQ(site.save("V1", day(5, 8), "1", "1", "T1").tradeno, "T1");
    EXPECT_EQ(site.counterValue("rsseqno"), "M00043");
}

TEST(VenueSave, APreviewNumberAnotherStationTookLeavesOutNoOtherBooking) {
    VenueSite site;
    site.counter("rsseqno", "V00001");
    const std::string preview = previewNumber(Family::Venue).number;
    ASSERT_EQ(preview, "V00002");
    // Another station saves under that number first, holding slot 2.
    ASSERT_TRUE(site.save("V1", day(5, 6), "2", "2").ok);
    EXPECT_EQ(site.text("SELECT tradeno FROM RSALC"), "V00002");
    // This station's new booking of slot 2 carries the preview in its number box: it still clashes.
    VenueEntry v{preview, "V1", "2", "2", day(5, 6), true, 0};
    core::HeldLock lock(site.db());
    ASSERT_TRUE(lock.lockfdb());
    EXPECT_FALSE(prepareVenueSave(site.db(), v).ok);
}

// Stations that book the same venue and slots at once: every day is booked once, whatever the
// timing, and no number is handed out twice.
TEST(VenueSave, TwoStationsNeverBookOneSlotTwice) {
    hdtest::BookingSite site;
    site.slotRows("HKTIME", {"1", "2", "3"});
    site.goods("V1", "大廳");
    const QStringList args{QString::fromStdString(site.dir.path().string()), "40"};
    const std::vector<std::string> lines = hdtest::runAtOnce("booking_child", {args, args, args});
    std::set<std::string> numbers, days;
    std::map<std::string, int> refused;  // day: the stations told it was taken
    for (const std::string& l : lines) {
        if (l.rfind("refused ", 0) == 0) {
            EXPECT_EQ(l.substr(19), std::string(kClash)) << l;
            ++refused[l.substr(8, 10)];
            continue;
        }
        numbers.insert(l.substr(0, l.find(' ')));
        days.insert(l.substr(l.find(' ') + 1));
    }
    // Each day: one station booked it, the two others were told.
    EXPECT_EQ(lines.size(), 120u);
    EXPECT_EQ(refused.size(), 40u);
    for (const auto& [d, n] : refused) EXPECT_EQ(n, 2) << d;
    EXPECT_EQ(numbers.size(), 40u);
    EXPECT_EQ(days.size(), 40u);
    EXPECT_EQ(site.count("SELECT count(*) FROM RSALC"), 40);
    EXPECT_EQ(site.count("SELECT count(DISTINCT datadate) FROM RSALC"), 40);
}

// ---------------------------------------------------------------- the batch booking

TEST(VenueBatch, RefusalsComeInOrderAndWriteNothing) {
    VenueSite site;
    const VenueBatch full{"C1", "V1", "1", "2", day(5, 6), day(5, 8)};
    struct Case {
        std::function<void(VenueBatch&)> change;
        const char* said;
    };
    const Case cases[] = {
        {[](VenueBatch& b) {
             b.ctmno = " ";
             b.goodno = "";
         },
         "S會員代號不可為空白"},
        {[](VenueBatch& b) {
             b.goodno = "  ";
             b.brtno = "";
         },
         "S品項代號不可為空白"},
        {[](VenueBatch& b) { b.to = Date(); }, "S日期和時段不可為空白"},
        {[](VenueBatch& b) { b.ertno = " "; }, "S日期和時段不可為空白"},
    };
    for (const Case& c : cases) {
        VenueBatch b = full;
        c.change(b);
        const BatchResult r = generateVenueBatch(site.db(), b);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, c.said);
    }
    site.flag(163, "1");
    EXPECT_EQ(generateVenueBatch(site.db(), full).message, "S場地預約單號必須為流水號");
    EXPECT_EQ(site.count("SELECT count(*) FROM RSALC"), 0);
    EXPECT_EQ(site.counterValue("rsseqno"), "");
}

TEST(VenueBatch, OneBookingADayOrNoneAtAll) {
    VenueSite site;
    BatchResult r = generateVenueBatch(site.db(), {"C1", "V1", "1", "2", day(5, 6), day(5, 8)});
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.message, "S整批預約產生完畢");
    EXPECT_EQ(r.numbers, (std::vector<std::string>{"V00001", "V00002", "V00003"}));
    EXPECT_EQ(site.texts("SELECT datadate || ' ' || rtlist || ' ' || ctmno FROM RSALC ORDER BY tradeno"),
              (std::vector<std::string>{"2024-05-06 1,10,11,2 C1", "2024-05-07 1,10,11,2 C1",
                                        "2024-05-08 1,10,11,2 C1"}));
    // Another member, the same venue and slots on one day of a new range: the whole batch stops.
    r = generateVenueBatch(site.db(), {"C2", "V1", "2", "3", day(5, 1), day(5, 6)});
    EXPECT_EQ(r.message, kClash);
    EXPECT_EQ(site.count("SELECT count(*) FROM RSALC"), 3);
    // The same member on another venue does not clash; one day writes one booking.
    EXPECT_TRUE(generateVenueBatch(site.db(), {"C1", "V2", "1", "2", day(5, 6), day(5, 6)}).ok);
    // A to-date before the from-date writes nothing and still says it is done.
    r = generateVenueBatch(site.db(), {"C1", "V2", "1", "2", day(6, 6), day(6, 1)});
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.numbers.empty());
    EXPECT_EQ(site.count("SELECT count(*) FROM RSALC"), 4);
    // A range with no slot in it: the rows are written with an empty list and block nothing.
    EXPECT_TRUE(generateVenueBatch(site.db(), {"C1", "V2", "5", "4", day(7, 1), day(7, 2)}).ok);
    EXPECT_EQ(site.text("SELECT count(*) FROM RSALC WHERE rtlist = '' AND brtno = '5' AND ertno = '4'"), "2");
    EXPECT_TRUE(generateVenueBatch(site.db(), {"C2", "V2", "1", "3", day(7, 1), day(7, 2)}).ok);
}

TEST(VenueBatch, ATypedVenueTakesInTheVenuesThatBeginWithIt) {
    VenueSite site;
    site.goods("V10", "大廳二");
    site.venueBooking("X1", day(5, 6), "V10", "2");
    EXPECT_EQ(generateVenueBatch(site.db(), {"C1", "V1", "2", "2", day(5, 6), day(5, 6)}).message, kClash);
    // The code as the picker gives it is the whole code.
    EXPECT_TRUE(
        generateVenueBatch(site.db(), {"C1", cp950::pad("V1", 20), "2", "2", day(5, 6), day(5, 6)}).ok);
}

// ---------------------------------------------------------------- searches

TEST(Searches, MembersAndItemsBeginWithTheTextAndDatesBound) {
    hdtest::BookingSite site;
    site.venueBooking("B3", day(5, 6), "V1", "", "A1");
    site.venueBooking("B1", day(5, 6), "V1", "", "A10");
    site.venueBooking("B2", day(5, 6), "V2", "", "A1B");
    site.venueBooking("B4", day(5, 6), "V1", "", "B1");
    site.venueBooking("B5", day(5, 9), "V1", "", "A1");
    db::DataSession s(site.db());
    auto keys = [&](BookingSearch q) {
        std::vector<std::string> out;
        db::Cursor& c = selectBookings(s, Family::Venue, q, "hits");
        c.scan([&](db::Cursor& r) {
            out.push_back(r.str("tradeno"));
            return true;
        });
        s.close("hits");
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(keys({day(5, 6), day(5, 6), "A1", ""}), (V{"B1", "B2", "B3"}));
    EXPECT_EQ(keys({day(5, 6), day(5, 6), "A1", "V1"}), (V{"B1", "B3"}));
    EXPECT_EQ(keys({day(5, 6), day(5, 9), "", ""}), (V{"B1", "B2", "B3", "B4", "B5"}));
    EXPECT_EQ(keys({day(5, 9), day(5, 6), "", ""}), V{});
}

// ---------------------------------------------------------------- the status grid

struct GridRead {
    std::vector<std::string> rows;  // "date goodno marks"
};
GridRead readGrid(db::DataSession& s, const StatusGrid& g, int k) {
    GridRead out;
    s.at(g.alias).scan([&](db::Cursor& r) {
        std::string marks;
        for (int n = 1; n <= k; ++n) marks += std::to_string(r.integer("rtno" + std::to_string(n)));
        out.rows.push_back(r.date("datadate").toIso().substr(5) + " " + r.str("goodno") + " " + marks);
        return true;
    });
    return out;
}

TEST(StatusGrid, OneRowPerVenueAndDayWithTheHeldSlotsMarked) {
    hdtest::BookingSite site;
    db::DataSession s(site.db());
    EXPECT_EQ(buildStatusGrid(s, day(5, 6), day(5, 6), "", "ZZ", 12, &hd::ui::showOutcome).refusal,
              "S時段未建立，請先建立時段資料");
    std::vector<std::string> cs;
    for (int n = 1; n <= 10; ++n) cs.push_back(n == 10 ? "10" : std::to_string(n));
    site.slotRows("HKTIME", cs);  // in code order: 1, 10, 2, 3 … 9
    site.exec("UPDATE HKTIME SET rem = 'slot ' || rtno");
    site.goods("V1", "大廳");
    site.goods("V2", "包廂");
    site.goods("G1", "紅茶", 0);                     // no venue: never a row, even when booked
    site.venueBooking("B1", day(5, 7), "V1", "10");  // marks 1 and 10
    site.venueBooking("B2", day(5, 7), "V1", "10");  // the same cell twice: one mark
    site.venueBooking("B3", day(5, 8), "V2", "3");
    site.venueBooking("B4", day(5, 8), "V2", "");  // an empty list marks nothing
    site.venueBooking("B5", day(5, 8), "G1", "3");
    StatusGrid g = buildStatusGrid(s, day(5, 6), day(5, 8), "", "ZZ", 12, &hd::ui::showOutcome);
    ASSERT_FALSE(g.alias.empty());
    EXPECT_EQ(readGrid(s, g, 12).rows,
              (std::vector<std::string>{"05-06 V1 000000000000", "05-06 V2 000000000000",
                                        "05-07 V1 110000000000", "05-07 V2 000000000000",
                                        "05-08 V1 000000000000", "05-08 V2 000100000000"}));
    EXPECT_EQ(g.rems[1], "slot 10");
    EXPECT_EQ(g.rems[10], "");  // columns past the last slot have none
    EXPECT_EQ(g.codes[11], "");
    core::erasetemp(s, g.alias);
    // The goods range at 10 places; a range holding no venue gives no row.
    g = buildStatusGrid(s, day(5, 7), day(5, 7), "V2", "V2", 12, &hd::ui::showOutcome);
    EXPECT_EQ(readGrid(s, g, 12).rows, std::vector<std::string>{"05-07 V2 000000000000"});
    core::erasetemp(s, g.alias);
}

TEST(StatusGrid, SlotsPastTheColumnsDoNotShow) {
    hdtest::BookingSite site;
    std::vector<std::string> cs;
    for (int n = 1; n <= 30; ++n) cs.push_back((n < 10 ? "0" : "") + std::to_string(n));
    site.slotRows("HKTIME", cs);  // 01 … 30
    site.goods("V1", "大廳");
    site.venueBooking("B1", day(5, 6), "V1", "24,25,30");
    db::DataSession s(site.db());
    StatusGrid g = buildStatusGrid(s, day(5, 6), day(5, 6), "", "V1", 24, &hd::ui::showOutcome);
    EXPECT_EQ(readGrid(s, g, 24).rows, std::vector<std::string>{"05-06 V1 000000000000000000000001"});
    core::erasetemp(s, g.alias);
}

// ---------------------------------------------------------------- the member booking report

TEST(DetailReport, RangesCheckInAndNames) {
    hdtest::BookingSite site;
    site.slot("HKTIME1", "S1", "09:00", "10:00");
    site.member("C1", "王小明");
    site.goods("ABCDEFGHIJKL", "瑜珈", 0);
    site.goods("G2", "游泳", 0);
    site.memberBooking("M1", day(5, 6), "C1", "ABCDEFGHIJKL", "S1", 1);
    site.memberBooking("M2", day(5, 5), "C9", "G2", "S9", 1);  // no such member or slot
    site.memberBooking("M3", day(5, 6), "C1", "G2", "S1", 0);
    site.memberBooking("M4", Date(), "C1", "G2", "S1", 1);
    site.memberBooking("M5", day(5, 7), "C1", "G2", "S1", 1);  // after the business date
    db::DataSession s(site.db());
    auto rows = [&](DetailReport r) {
        std::vector<std::string> out;
        const std::string a = buildDetailReport(s, r, &hd::ui::showOutcome);
        if (a.empty()) return out;
        s.at(a).scan([&](db::Cursor& c) {
            out.push_back(c.str("tradeno") + "|" + c.str("ctmname") + "|" + c.str("goodname") + "|" +
                          c.str("rbtime") + "-" + c.str("retime"));
            return true;
        });
        core::erasetemp(s, a);
        return out;
    };
    using V = std::vector<std::string>;
    const DetailReport defaults{Date(), day(5, 6), "", "ZZ", "", "C9", "", "S9", 1};
    EXPECT_EQ(rows(defaults), (V{"M4|王小明|游泳|09:00-10:00", "M2||游泳|-", "M1|王小明|瑜珈|09:00-10:00"}));
    DetailReport r = defaults;
    r.checkin = 2;
    EXPECT_EQ(rows(r), (V{"M3|王小明|游泳|09:00-10:00"}));
    r.checkin = 3;
    EXPECT_EQ(rows(r).size(), 4u);
    r.to = Date();  // a cleared 'to' date: bookings without a date alone
    EXPECT_EQ(rows(r), (V{"M4|王小明|游泳|09:00-10:00"}));
    r = defaults;
    r.goodsTo = "ABCDEFGHIJ";  // a 12-place code agrees with it over its first 10 places
    EXPECT_EQ(rows(r), (V{"M1|王小明|瑜珈|09:00-10:00"}));
    r.goodsTo = "ABCDEFGHII";
    EXPECT_TRUE(rows(r).empty());
}

// ---------------------------------------------------------------- the 30-day overview

TEST(Overview, OneRowAndOneStarPerBooking) {
    hdtest::BookingSite site;
    site.slot("HKTIME1", "S1", "09:00", "10:00");
    site.goods("G1", "一二三四五六七八九十");  // 20 places: the label is cut there
    site.goods("G2", "游泳");
    const Date s0 = day(5, 1);
    site.memberBooking("M1", s0, "C1", "G2", "S1");
    site.memberBooking("M2", s0.addDays(29), "C1", "G2", "S1");
    site.memberBooking("M3", s0.addDays(30), "C1", "G2", "S1");  // past the window
    site.memberBooking("M4", s0.addDays(3), "C1", "G2", "S9");   // no such slot
    site.memberBooking("M5", s0.addDays(3), "C1", "G2", "S9");
    site.memberBooking("M6", s0.addDays(4), "C1", "GX", "S1");  // not in GOODS
    site.memberBooking("M7", s0.addDays(5), "C1", "G1", "S1");
    db::DataSession s(site.db());
    std::string alias;
    ASSERT_NE(workTable(s, overviewFields(), alias, &hd::ui::showOutcome), nullptr);
    fillOverview(s, alias, s0, "", "", "", "");
    std::vector<std::string> got;
    s.at(alias).scan([&](db::Cursor& r) {
        std::string stars;
        for (int n = 1; n <= 30; ++n)
            if (r.str("sec" + std::to_string(n)) == "★") stars += std::to_string(n) + ",";
        got.push_back(r.str("tradeno") + " " + r.str("goodno") + " " + stars);
        return true;
    });
    std::sort(got.begin(), got.end());
    EXPECT_EQ(
        got, (std::vector<std::string>{"M1 游泳(09:00~10:00) 1,", "M2 游泳(09:00~10:00) 30,", "M4 游泳(~) 4,",
                                       "M5 游泳(~) 4,", "M7 一二三四五六七八九十 6,"}));
    // The item range opens where a bound is empty and takes in the codes that begin with it.
    fillOverview(s, alias, s0, "G1", "G1", "", "");
    EXPECT_EQ(s.at(alias).recCount(), 1);
    fillOverview(s, alias, s0, "", "", "S9", "");
    EXPECT_EQ(s.at(alias).recCount(), 2);
    core::erasetemp(s, alias);
}

// ---------------------------------------------------------------- the class generator

ClassPlan plan(long long n, Date start, Date end, std::vector<ClassLine> lines) {
    ClassPlan p;
    p.sessions = n;
    p.start = start;
    p.end = end;
    p.lines = std::move(lines);
    p.lines.resize(5);
    return p;
}

std::vector<std::string> shown(const std::vector<ClassRow>& rows) {
    std::vector<std::string> out;
    for (const ClassRow& r : rows)
        out.push_back(r.datadate.toIso().substr(5) + " " + r.rtno + " " + r.goodno);
    return out;
}

TEST(ClassGenerator, TheWalkMakesRowsByWeekdayUntilTheCountOrTheEnd) {
    using V = std::vector<std::string>;
    const Date monday = day(5, 6), thursday = day(5, 9);
    EXPECT_EQ(shown(classRows(plan(3, monday, day(12, 31), {{"S1", "一", "G1"}, {"S2", "一", "G2"}}))),
              (V{"05-06 S1 G1", "05-06 S2 G2", "05-13 S1 G1"}));
    EXPECT_EQ(shown(classRows(plan(10, thursday, thursday.addDays(20), {{"S1", "三", "G1"}}))),
              (V{"05-15 S1 G1", "05-22 S1 G1", "05-29 S1 G1"}));
    EXPECT_TRUE(classRows(plan(3, monday, Date(), {{"S1", "一", "G1"}})).empty());
    EXPECT_TRUE(classRows(plan(3, monday, day(5, 1), {{"S1", "一", "G1"}})).empty());
    EXPECT_TRUE(classRows(plan(-1, monday, day(12, 31), {{"S1", "一", "G1"}})).empty());
    EXPECT_TRUE(classRows(plan(3, monday, day(6, 30), {{"S1", "星期一", "G1"}, {"S2", "1", "G1"}})).empty());
    // A line without an item takes part; its rows carry no item.
    EXPECT_EQ(shown(classRows(plan(2, monday, day(12, 31), {{"S1", "一", "G1"}, {"S2", "二", ""}}))),
              (V{"05-06 S1 G1", "05-07 S2 "}));
}

TEST(ClassGenerator, TheChecksBeforeTheWalk) {
    const Date monday = day(5, 6);
    auto refusal = [](const ClassPlan& p) { return classPlanRefusal(p).boxText(); };
    EXPECT_EQ(refusal(plan(0, monday, monday, {{"S1", "一", "G1"}})),
              "S未設定堂數、課程及開始日期,無法產生明細!");
    EXPECT_EQ(refusal(plan(3, Date(), monday, {{"S1", "一", "G1"}})),
              "S未設定堂數、課程及開始日期,無法產生明細!");
    EXPECT_EQ(refusal(plan(3, monday, monday, {{"", "一", "G1"}})), "S未設定時段,無法產生明細!");
    EXPECT_EQ(refusal(plan(3, monday, monday, {{"S1", "一", ""}})), "S時段、星期設定有誤,請檢查!");
    EXPECT_EQ(refusal(plan(3, monday, monday, {{}, {}, {"S1", "五", "G1"}})), "");
    EXPECT_EQ(refusal(plan(-2, monday, monday, {{"S1", "五", "G1"}})), "");
}

TEST(ClassGenerator, TheSaveNumbersAndWritesEveryRowOrNone) {
    hdtest::BookingSite site;
    site.counter("rsseqno1", "M00041");
    db::DataSession s(site.db());
    std::string alias;
    db::Cursor* w = workTable(s, classWorkFields(), alias, &hd::ui::showOutcome);
    ASSERT_NE(w, nullptr);
    for (int i = 0; i < 3; ++i) {
        w->appendBlank();
        w->replace("datadate", db::Value(day(5, 6 + i)));
        w->replace("brtno", db::Value("S1"));
        w->replace("remark", db::Value("yoga"));
    }
    for (const char* typed : {"1", " "}) {  // any numbering but serial is typed
        site.flag(374, typed);
        EXPECT_EQ(saveClassRows(s, alias).boxText(), "S預約單號設定非流水號,無法產生預約單!");
    }
    EXPECT_EQ(site.counterValue("rsseqno1"), "M00041");
    site.flag(374, "0");
    EXPECT_FALSE(saveClassRows(s, alias));
    EXPECT_EQ(site.texts("SELECT tradeno || ' ' || datadate || ' ' || remark || ' ' || chkmk FROM RSALC1 "
                         "ORDER BY tradeno"),
              (std::vector<std::string>{"M00042 2024-05-06 yoga 0", "M00043 2024-05-07 yoga 0",
                                        "M00044 2024-05-08 yoga 0"}));
    core::erasetemp(s, alias);
}

}  // namespace
}  // namespace hd::bookings
