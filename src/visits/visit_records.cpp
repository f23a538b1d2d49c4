// The visit table's rows, the batch key, members, goods facts, the leave time, the entry slip and
// the shared save of a check-in.
#include <QDateTime>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "core/globals.h"
#include "core/handover.h"
#include "core/named/advanced.h"
#include "platform/text/cp950.h"
#include "platform/text/trimmed.h"
#include "visits/store.h"
#include "visits/visits.h"

namespace hd::visits {

namespace {

// `serial` and `plusMinutes` must count from the same day, as one undoes the other; the date
// itself cancels out in differences.
const Date& origin() {
    static const Date d = *Date::fromYmd(2000, 1, 1);
    return d;
}

// Division rounded down, where C++ cuts toward zero. For -60 / 86400 the plain quotient is 0, but
// the remainder is not zero and the signs differ, so the result is -1. `plusMinutes` needs this to
// keep the seconds of the day from going negative before the origin.
long long floorDiv(long long a, long long b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// `visitRow` reads these columns by position, so the order here and the indexes there must change
// together.
const std::vector<const char*> kVisitFields = {"midkey", "ctmno",   "indate",   "mtime",   "outdate",
                                               "mltime", "tradeno", "goodno",   "mticket", "muqty",
                                               "useqty", "schno",   "tradeqty", "ctminmk", "indate2",
                                               "_recno"};

VisitRow visitRow(const store::Row& r) {
    VisitRow v;
    v.midkey = r[0].text();
    v.ctmno = r[1].text();
    v.indate = r[2].date();
    v.mtime = r[3].text();
    v.outdate = r[4].date();
    v.mltime = r[5].text();
    v.tradeno = r[6].text();
    v.goodno = r[7].text();
    v.mticket = r[8].text();
    v.muqty = r[9].number();
    v.useqty = r[10].number();
    v.schno = r[11].text();
    v.tradeqty = r[12].number();
    v.ctminmk = static_cast<int>(r[13].integer());
    v.indate2 = r[14].date();
    v.recno = r[15].integer();
    return v;
}

}  // namespace

// ---------------------------------------------------------------- the clock

std::optional<Instant> Instant::at(const Date& d, std::string_view hhmmss) {
    auto s = timeofday::toSeconds(hhmmss);
    // An empty date is turned down as well as a malformed time, so an `Instant` made here can
    // always be counted with.
    if (d.isEmpty() || !s) return std::nullopt;
    return Instant{d, *s};
}

std::string Instant::time() const {
    return timeofday::fromSeconds(seconds);
}

long long Instant::serial() const {
    // Widened before the multiplication: in 32 bits the product would overflow past 24855 days,
    // about 68 years from the origin.
    return static_cast<long long>(origin().daysTo(date)) * 86400 + seconds;
}

// Goes through the serial number so that day, month and year ends need no special case. From
// 2000-01-01 23:50 (85800 seconds), 20 minutes more give 87000: one whole day and 600 seconds,
// which is 00:10 on January 2.
Instant Instant::plusMinutes(long long minutes) const {
    const long long s = serial() + minutes * 60;
    const long long days = floorDiv(s, 86400);
    return Instant{origin().addDays(static_cast<int>(days)), static_cast<int>(s - days * 86400)};
}

Clock systemClock() {
    return [] {
        // Date and time of day both come from this one reading; two readings around midnight could
        // pair the old date with the new time.
        const QDateTime now = QDateTime::fromSecsSinceEpoch(wallNow());
        const QDate d = now.date();
        return Instant{*Date::fromYmd(d.year(), d.month(), d.day()),
                       now.time().msecsSinceStartOfDay() / 1000};
    };
}

Clock fixedClock(Instant at) {
    return [at] { return at; };
}

long long minutesUsed(const Instant& entry, const Instant& exit) {
    const long long secs = exit.serial() - entry.serial();
    return secs > 0 ? secs / 60 : 0;
}

// ---------------------------------------------------------------- the batch key

std::string batchStamp(const Instant& at) {
    const std::string t = at.time();
    // Skips the colons of "HH:MM:SS" by taking the pairs at 0, 3 and 6: "09:05:07" becomes
    // "090507" after the eight digits of the date.
    return at.date.dtos() + t.substr(0, 2) + t.substr(3, 2) + t.substr(6, 2);
}

std::string takeBatchKey(db::Database& db, std::string_view stamp) {
    // Outside a transaction another writer could take the same key between this look and the
    // insert, so the call is refused outright.
    if (db.depth() == 0)
        throw std::logic_error("a batch key is taken inside the write transaction of its batch");
    const std::string base = cp950::left(trimmed(stamp), 14);
    // One range of the batch key's index: the stamp itself and its "-NN" forms ('-' sorts just
    // before '.'), so the test costs the same however long the visit history is.
    std::set<std::string> held;
    for (const auto& r : store::select(db, "MINDATA", {"midkey"}, R"(AND "midkey" >= ? AND "midkey" < ?)",
                                       {base, base + "."})) {
        // The range also admits the stamp followed by any character sorting below '.', a blank for
        // one. Trailing blanks are therefore cut, and only the bare stamp and its "-" forms count
        // as held.
        const std::string k(cp950::rtrim(r[0].text()));
        if (k == base || k.rfind(base + "-", 0) == 0) held.insert(k);
    }
    if (!held.count(base)) return base;
    // Takes the lowest free number, gaps included: with the stamp, "-01" and "-03" held, the key
    // is "-02". Two digits are a minimum width, so 100 gives "-100", and the longest form,
    // "-99999", fits `seq` with its end mark.
    for (int n = 1; n <= 99999; ++n) {
        char seq[8];
        std::snprintf(seq, sizeof seq, "-%02d", n);
        std::string k = base + seq;
        if (!held.count(k)) return k;
    }
    throw std::runtime_error("no batch key left for " + base);
}

// ---------------------------------------------------------------- rows

std::optional<Instant> entryInstant(const Date& indate, const Date& indate2, std::string_view mtime) {
    return Instant::at(indate2.isEmpty() ? indate : indate2, mtime);
}

std::optional<Instant> entryInstant(const VisitRow& r) {
    return entryInstant(r.indate, r.indate2, r.mtime);
}

OpenSale openSale(db::DataSession& s, const std::string& alias) {
    OpenSale o;
    // Without a cursor under the alias every field stays empty, which reads the same as a sale
    // with nothing filled in.
    if (db::Cursor* c = s.cursor(alias)) {
        o.tradeno = c->str("tradeno");
        o.ctmno = c->str("ctmno");
        o.salesno = c->str("salesno");
        o.schno = c->str("schno");
    }
    return o;
}

std::vector<VisitRow> batchRows(db::Database& db, std::string_view midkey) {
    std::vector<VisitRow> out;
    for (const auto& r : store::select(db, "MINDATA", kVisitFields, R"(AND "midkey" = ? ORDER BY "_recno")",
                                       {store::bind(db, "MINDATA", "midkey", std::string(midkey))}))
        out.push_back(visitRow(r));
    return out;
}

bool memberVisit(db::Database& db, std::string_view midkey) {
    auto r = store::first(db, "MINDATA", {"ctminmk"}, R"(AND "midkey" = ? ORDER BY "_recno" LIMIT 1)",
                          {store::bind(db, "MINDATA", "midkey", std::string(midkey))});
    // A batch without rows counts as not a member visit.
    return r && (*r)[0].integer() != 0;
}

std::optional<GoodsInUse> visitHoldingGoods(db::Database& db, std::string_view goodno) {
    const auto r = store::first(db, "MINDATA", {"midkey", "mltime"},
                                R"(AND "goodno" = ? AND ("mltime" = '' OR "billkey" <> '') ORDER BY "_recno" LIMIT 1)",
                                {store::key(goodno)});
    if (!r) return std::nullopt;
    // `billed` follows from the exit time alone: the query lets a row with an exit time through
    // only if its `billkey` is set, and a row without one is still inside.
    return GoodsInUse{trimmed((*r)[0].text()), !trimmed((*r)[1].text()).empty()};
}

// ---------------------------------------------------------------- members

std::optional<Member> findMember(db::Database& db, std::string_view text) {
    const std::string t(cp950::rtrim(text));
    // Leading blanks stay in the text that is compared; the full trim serves only to turn away a
    // blank text, which could otherwise match members without a card number.
    if (cp950::trim(t).empty()) return std::nullopt;
    static const std::vector<const char*> fields = {"ctmno",  "vipno",     "ctmname", "photo01",
                                                    "mobtel", "attention", "enddate", "prepay"};
    auto r = store::first(db, "CTM", fields, R"(AND "ctmno" = ? ORDER BY "ctmno", "_recno" LIMIT 1)", {t});
    // The card number is tried only after the member number found nobody, so a text that is one
    // member's number and another's card finds the first.
    if (!r)
        r = store::first(db, "CTM", fields, R"(AND "vipno" = ? ORDER BY "vipno", "_recno" LIMIT 1)", {t});
    if (!r) return std::nullopt;
    const store::Row& v = *r;
    // Filled by position: the order of `fields` must match the order in which `Member` declares
    // its members.
    return Member{v[0].text(), v[1].text(), v[2].text(), v[3].text(),
                  v[4].text(), v[5].text(), v[6].date(), v[7].number()};
}

core::Outcome validityRefusal(const Member& m, const Date& today) {
    // The end date itself is still valid: the refusal starts on the day after it.
    if (!m.enddate.isEmpty() && m.enddate < today) return core::Outcome::info("此會員已過有效日，無法入場!");
    return {};
}

core::Outcome openVisitRefusal(db::Database& db, std::string_view ctmno, const Date& today,
                               bool ofTodayOnly) {
    if (ofTodayOnly)
        return store::exists(db, "MINDATA", R"(AND "ctmno" = ? AND "outdate" = '' AND "indate" = ? LIMIT 1)",
                             {store::key(ctmno), today.toIso()})
                   ? kOpenVisitRefusal
                   : core::Outcome{};
    // The member's latest open visit, whatever its date: a visit entered before midnight, or on a
    // window opened the day before, is still inside.
    const auto open = store::first(db, "MINDATA", {"midkey", "indate"},
                                   R"(AND "ctmno" = ? AND "outdate" = '' ORDER BY "indate" DESC, "_recno" DESC
                                      LIMIT 1)",
                                   {store::key(ctmno)});
    if (!open) return {};
    // The newest entry date sorts first, so a member with open visits of today and of an earlier
    // day gets the plain message.
    if ((*open)[1].date() == today) return kOpenVisitRefusal;
    // Not of today: the cashier is told which batch to check out.
    core::Outcome o = kOpenVisitRefusal;
    // `o` is a copy, so the batch and date are added to this one refusal and not to the shared
    // constant.
    o.message += "\n批次序號:" + trimmed((*open)[0].text()) +
                 ",入場日期:" + core::globals().showDate((*open)[1].date());
    return o;
}

// ---------------------------------------------------------------- goods facts

namespace {

// `timedFrom` reads these nine by position and `writeTimedPrices` binds the first eight by index,
// so the order must match the pointer lists in both, with the mark last.
const std::vector<const char*> kTimedFields = {"mgtprice", "mgtprice2", "mhtprice", "mhtprice2", "gtprice",
                                               "gtprice2", "htprice",   "htprice2", "pricemark"};

// `at` is the column where the nine timed fields begin in `r`; they must be selected side by side
// in the order of `kTimedFields`.
TimedPrices timedFrom(const store::Row& r, size_t at) {
    TimedPrices p;
    Decimal* prices[] = {&p.mgtprice, &p.mgtprice2, &p.mhtprice, &p.mhtprice2,
                         &p.gtprice,  &p.gtprice2,  &p.htprice,  &p.htprice2};
    for (size_t i = 0; i < 8; ++i) *prices[i] = r[at + i].number();
    p.pricemark = static_cast<int>(r[at + 8].integer());
    return p;
}

}  // namespace

std::optional<TimedPrices> timedPrices(db::Database& db, std::string_view goodno) {
    auto r = store::first(db, "GOODS", kTimedFields, R"(AND "goodno" = ? ORDER BY "_recno" LIMIT 1)",
                          {store::key(goodno)});
    if (!r) return std::nullopt;
    return timedFrom(*r, 0);
}

// The result is worked out from two things: how the transaction ended and whether the row was
// found inside it. `found` lives outside the lambda to carry the second one out.
TimedWrite writeTimedPrices(db::Database& db, std::string_view goodno, const TimedPrices& p) {
    const Decimal* prices[] = {&p.mgtprice, &p.mgtprice2, &p.mhtprice, &p.mhtprice2,
                               &p.gtprice,  &p.gtprice2,  &p.htprice,  &p.htprice2};
    bool found = false;
    const store::Write w = store::inWrite(db, [&] {
        // The row the window showed: the first with the key, read again under the lock.
        auto r = store::first(db, "GOODS", {"_recno"}, R"(AND "goodno" = ? ORDER BY "_recno" LIMIT 1)",
                              {store::key(goodno)});
        found = r.has_value();
        if (!found) return false;
        // All ten places start as the record number; the first nine are then overwritten, which
        // leaves the tenth for the WHERE clause.
        db::SqlParams v(10, db::SqlValue((*r)[0].integer()));  // the last one: the record number
        for (size_t i = 0; i < 8; ++i) v[i] = store::bind(db, "GOODS", kTimedFields[i], *prices[i]);
        v[8] = store::bind(db, "GOODS", "pricemark", Decimal(p.pricemark == 1 ? 1 : 0));
        // These nine fields alone: a pending edit of the row elsewhere keeps all of its own.
        db.execute(
            R"(UPDATE "GOODS"
               SET "mgtprice" = ?, "mgtprice2" = ?, "mhtprice" = ?, "mhtprice2" = ?, "gtprice" = ?,
                   "gtprice2" = ?, "htprice" = ?, "htprice2" = ?, "pricemark" = ?
               WHERE "_recno" = ? AND "_del" = 0)",
            v);
        return true;
    });
    if (w == store::Write::Committed) return TimedWrite::Written;
    // `found` is also false when the transaction failed before the lookup, so a missing row is
    // reported only together with a refused write.
    return w == store::Write::Refused && !found ? TimedWrite::NoRow : TimedWrite::Failed;
}

std::optional<GoodsFacts> goodsFacts(db::Database& db, std::string_view goodno) {
    std::vector<const char*> fields = {"goodno",   "goodname", "listprice", "tunitqty", "emqty",
                                       "calprice", "tmark",    "tickmark",  "ticktimes"};
    // The timed fields follow the nine fields above, which is why `timedFrom` is called with 9
    // below. A field added to the first list shifts that number.
    fields.insert(fields.end(), kTimedFields.begin(), kTimedFields.end());
    auto r = store::first(db, "GOODS", fields, R"(AND "goodno" = ? ORDER BY "_recno" LIMIT 1)",
                          {store::key(goodno)});
    if (!r) return std::nullopt;
    const store::Row& v = *r;
    GoodsFacts g;
    g.goodno = v[0].text();
    g.goodname = v[1].text();
    g.listprice = v[2].number();
    g.tunitqty = v[3].number();
    g.emqty = v[4].number();
    g.calprice = v[5].number();
    g.tmark = static_cast<int>(v[6].integer());
    g.tickmark = static_cast<int>(v[7].integer());
    g.ticktimes = static_cast<int>(v[8].integer());
    g.timed = timedFrom(v, 9);
    return g;
}

bool isHoliday(db::Database& db, const Date& d) {
    if (d.isEmpty()) return false;
    return store::exists(db, "HOLITEM", R"(AND "holdate" = ? LIMIT 1)", {d.toIso()});
}

// ---------------------------------------------------------------- leave time, slip

std::optional<Leave> expectedLeave(const Date& entered, std::string_view mtime, const Decimal& minutes) {
    // Rounded before the test, so an allowance of 0.4 minutes counts as 0 and gives no leave time.
    const long long m = minutes.round(0).toInt();
    if (m == 0) return std::nullopt;
    auto in = Instant::at(entered, mtime);
    if (!in) return std::nullopt;
    // The date moves along with the time: an entry at 23:30 with 60 minutes leaves at 00:30 on the
    // following day.
    Instant out = in->plusMinutes(m);
    return Leave{out.date, out.time()};
}

std::optional<SlipPrint> slipPrinting(const core::Flags& f, bool memberCheckin) {
    if (!settings::on(settings::named::entrySlips, f)) return std::nullopt;
    if (memberCheckin && !settings::on(settings::named::memberCheckinSlip, f)) return std::nullopt;
    std::string printer = settings::entrySlipPrinter(f);
    // With slips switched on but no printer named there is still nothing to print to, and callers
    // get the same empty result as for slips switched off.
    if (printer.empty()) return std::nullopt;
    return SlipPrint{printer, settings::entrySlipSmall(f) ? "rpoutfmtis" : "rpoutfmti"};
}

db::Cursor& slipCursor(db::DataSession& s, const Slip& slip, const std::string& alias) {
    // The cursor and work table of an earlier slip under this alias go first, so that the rows of
    // two slips never mix.
    s.close(alias);
    db::Database& db = s.db();
    if (db.isWorkTable(alias)) db.dropWorkTable(alias);
    db.createWorkTable(alias, {{"goodno", db::C(20)},
                               {"goodname", db::C(100)},
                               {"tradeqty", db::N(13, 3)},
                               {"tunitqty", db::N(10, 0)},
                               {"ticketno", db::C(20)},
                               {"remains", db::N(4, 0)},
                               {"tmark", db::I()}});
    db::Cursor& c = s.use(alias);
    for (const SlipRow& r : slip.rows) {
        c.appendBlank();
        c.replace("goodno", r.goodno);
        c.replace("goodname", r.goodname);
        c.replace("tradeqty", r.tradeqty);
        c.replace("tunitqty", r.tunitqty);
        c.replace("ticketno", r.ticketno);
        c.replace("remains", Decimal(r.remains));
        c.replace("tmark", r.tmark);
    }
    // Appending leaves the cursor on the last row; callers receive it standing on the first.
    c.goTop();
    return c;
}

// ---------------------------------------------------------------- the save

namespace {

// The reading rules once more under the lock, then one use off, dated with the entry date. Returns
// the refusal.
core::Outcome spendTicket(db::Database& db, const std::string& ticketno, const Date& today, const Date& entry,
                          int* left) {
    // The ticket is read afresh here because it may have been used or stopped since the window
    // read it.
    auto t = findTicket(db, ticketno);
    if (!t) return core::Outcome::info("票券號碼:" + trimmed(ticketno) + "不在檔內");
    if (core::Outcome no = ticketRefusal(*t, today, true)) return no;
    db.execute(
        R"(UPDATE "TICKET"
           SET "usedate" = ?, "remains" = CASE WHEN "remains" > 0 THEN "remains" - 1 ELSE "remains" END
           WHERE "_recno" = ? AND "_del" = 0)",
        {entry.toIso(), static_cast<int64_t>(t->recno)});
    // Repeats in code what the UPDATE did, as `t` was read before it: 3 uses become 2, and 0 stays
    // 0. Only positive remainders are summed, so tickets that had 3 and 1 uses add 2 to `*left`.
    const int after = t->remains > 0 ? t->remains - 1 : t->remains;
    if (after > 0) *left += after;
    return {};
}

}  // namespace

// The open visit, sale and seat are checked before anything is written, but tickets are checked
// and spent one by one. A refusal at the second ticket comes after the first was already updated,
// so the caller must roll back on a returned refusal just as on an exception.
core::Outcome writeCheckin(db::Database& db, const CheckinSave& c, std::string* midkey, int* ticktime,
                           Written* written) {
    Written progress;
    // Lets the code below record its progress without testing for null each time.
    if (!written) written = &progress;
    *written = {};
    if (!c.openVisitMember.empty())
        if (core::Outcome no = openVisitRefusal(db, c.openVisitMember, c.today, c.openVisitOfToday)) return no;
    if (!trimmed(c.paidSale).empty()) {
        // A sale whose visits a void or a return took entered then, whoever pays for them now.
        if (store::exists(db, "MINDATA", R"(AND "tradeno" = ? LIMIT 1)", {store::key(c.paidSale)}) ||
            cashier::visitsWithdrawn(db, c.paidSale))
            return core::Outcome::info("此張銷售單號已入場,請檢查!");
        // Voided by another station since the window looked.
        if (core::Outcome off = withdrawnSaleRefusal(cashier::saleStanding(db, c.paidSale))) return off;
    }
    // The desk counter offered the seat as it stood at its last filling: another station may have
    // seated someone there since. A seat line that is gone lets the visit go on without a seat.
    if (c.seat &&
        store::exists(db, "HKITEM", R"(AND "deskno" = ? AND "locatno" = ? AND "ctmno" <> '' LIMIT 1)",
                      {store::key(c.seat->deskno), store::key(c.seat->locatno)}))
        return kSeatTaken;
    int left = 0;
    // Tickets are dated with the first row's entry date, which may differ from `c.today`, the date
    // their expiry is checked against.
    const Date entry = c.rows.empty() ? c.today : c.rows.front().indate;
    for (const std::string& t : c.tickets)
        if (core::Outcome no = spendTicket(db, t, c.today, entry, &left)) return no;
    // Taken once for the whole check-in, after the last check, so that all its rows and the seat
    // carry one key.
    const std::string key = takeBatchKey(db, c.stamp);
    for (const VisitRow& r : c.rows) {
        // The exit fields and used minutes are written blank whatever `r` holds: an empty
        // `outdate` and `mltime` are what mark a visit as still inside for the other queries here.
        // Its `midkey` is ignored in favour of the key just taken.
        store::insert(db, "MINDATA",
                      {{"midkey", key},
                       {"ctmno", r.ctmno},
                       {"indate", r.indate},
                       {"mtime", r.mtime},
                       {"outdate", Date()},
                       {"mltime", ""},
                       {"tradeno", r.tradeno},
                       {"goodno", r.goodno},
                       {"mticket", r.mticket},
                       {"muqty", r.muqty.round(0)},
                       {"useqty", Decimal()},
                       {"schno", r.schno},
                       {"tradeqty", r.tradeqty.round(0)},
                       {"ctminmk", r.ctminmk},
                       {"indate2", r.indate2}});
    }
    // Set only after the last row, so a failure halfway through the rows still reports them as not
    // written.
    written->rows = true;
    if (c.seat) {
        db.execute(
            R"(UPDATE "HKITEM"
               SET "ctmno" = ?, "midkey" = ?
               WHERE "_del" = 0 AND "deskno" = ? AND "locatno" = ?)",
            {store::bind(db, "HKITEM", "ctmno",
                         db::Value(c.rows.empty() ? std::string() : c.rows.front().ctmno)),
             store::bind(db, "HKITEM", "midkey", db::Value(key)), store::key(c.seat->deskno),
             store::key(c.seat->locatno)});
        written->seat = true;
    }
    // Both results are handed out only on success and either pointer may be null; a refusal leaves
    // the caller's values untouched.
    if (midkey) *midkey = key;
    if (ticktime) *ticktime = left;
    return {};
}

// Wraps `writeCheckin` in a transaction and turns its three endings into a result for the window.
// `refusal` and `written` are kept outside the lambda because they are needed after the
// transaction has ended.
SaveResult saveCheckin(db::Database& db, const CheckinSave& c) {
    SaveResult res;
    core::Outcome refusal;
    Written written;
    switch (store::inWrite(db, [&] {
        refusal = writeCheckin(db, c, &res.midkey, &res.ticktime, &written);
        // An `Outcome` tests true when it holds a refusal, so the lambda returns true, meaning
        // commit, only when there is none.
        return !refusal;
    })) {
        case store::Write::Committed:
            res.outcome = SaveOutcome::Saved;
            return res;
        case store::Write::Refused:
            res.outcome = SaveOutcome::Refused;
            res.said = refusal;
            break;
        case store::Write::Failed:
            res.outcome = SaveOutcome::Failed;
            res.said = kCheckinFailed;
            // With the visit rows in and the seat update failing, the text ends in " (10)". The
            // digits tell how far the work got, not what is stored.
            if (c.seat)
                res.said.message +=
                    std::string(" (") + (written.rows ? '1' : '0') + (written.seat ? '1' : '0') + ")";
            break;
    }
    // `writeCheckin` may have filled these before the commit failed, and a key that is not on file
    // must not reach the caller.
    res.midkey.clear();
    res.ticktime = 0;
    return res;
}

}  // namespace hd::visits
