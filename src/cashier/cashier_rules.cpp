/*
 * Holds the cashier's rules for finding goods and members, pricing a sale, dating it and
 * formatting its numbers. Lookups read a database record and turn it into a Goods or Member value,
 * and priceFor, costFor and outOfDate then work on those values alone, without the database.
 * Search modes pass between setting, screen word and enum value by their position from 0 to 5.
 * Input that cannot be matched yields an empty result or SearchMode::None, and searchMembers adds
 * the message to show.
 */
#include "cashier/cashier_rules.h"

#include "cashier/reads.h"
#include "cashier/sale_number.h"
#include "core/counters.h"
#include "core/globals.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "platform/db/text_match.h"
#include "platform/text/cp950.h"
#include "platform/text/trimmed.h"

namespace hd::cashier {

namespace {

// A negative count becomes 0; cast to size_t as it is, it would ask for an enormous string.
std::string nines(int n) {
    return std::string(static_cast<size_t>(std::max(n, 0)), '9');
}

// The mask is whole + 1 characters long with or without decimals, the point included: mask(12, 0)
// is thirteen nines, mask(12, 2) is ten nines, the point and two nines.
std::string mask(int whole, int decimals) {
    if (decimals <= 0) return nines(whole + 1);
    return nines(whole - decimals) + "." + nines(decimals);
}

}  // namespace

// Quantities get a mask one place narrower than prices and amounts.
NumberFormats numberFormats(const Decimals& d) {
    NumberFormats f;
    f.cQtydec = std::to_string(d.qty);
    f.cPridec = std::to_string(d.price);
    f.cAmodec = std::to_string(d.amount);
    f.cQtypic = mask(12, d.qty);
    f.cPripic = mask(13, d.price);
    f.cAmopic = mask(13, d.amount);
    return f;
}

// ---------------------------------------------------------------- search modes

namespace {
// The order is fixed by the numeric values of SearchMode, since the functions below index this
// list with them. A new mode needs its word at the matching position and the limit of 6 raised.
const char* const kModeWords[] = {"卡號查詢", "會員查詢", "統編查詢", "電話查詢", "地址查詢", "新增項目"};
}

// A value outside 0 to 5 gives an empty word instead of reading past the list.
std::string modeWord(SearchMode m) {
    const int i = static_cast<int>(m);
    return i >= 0 && i < 6 ? kModeWords[i] : "";
}

// Blanks at both ends are ignored; otherwise the word must match exactly, or the result is None.
SearchMode modeOfWord(std::string_view w) {
    const std::string_view t = cp950::trim(w);
    for (int i = 0; i < 6; ++i)
        if (t == kModeWords[i]) return static_cast<SearchMode>(i);
    return SearchMode::None;
}

SearchMode defaultSearchMode() {
    // The setting is a plain number, so its range is checked before the cast.
    const int c = settings::choice(settings::named::memberLookupDefault);
    if (c >= 0 && c <= 5) return static_cast<SearchMode>(c);
    return SearchMode::None;
}

// ---------------------------------------------------------------- new sale

Date cutoffDate(const Date& today, std::string_view hhmm) {
    const std::string cutoff = settings::overnightCutoff();
    // The date moves only with both settings on and a cutoff of five characters. The times are
    // compared as text, which follows the clock only if hhmm has the same zero-filled form.
    if (!settings::overnightWizard() || !settings::overnightHours() || cutoff.size() != 5) return today;
    const int way = settings::overnightNextDay();
    // Way 1 books the early hours to the day before: with cutoff 05:00, a sale at 02:30 on the
    // 10th is dated the 9th. Way 0 books the late hours ahead: with cutoff 22:00, a sale at 23:15
    // on the 10th is dated the 11th. The cutoff minute itself counts as inside in both; another
    // way leaves the date alone.
    if (way == 1 && hhmm <= cutoff) return today.addDays(-1);
    if (way == 0 && hhmm >= cutoff) return today.addDays(1);
    return today;
}

// ---------------------------------------------------------------- goods and members

namespace {

// Fields of a record into a struct, by name.
template <class T>
struct Fields {
    // Each pair ties a column name to the struct member it fills, so supporting another plain
    // field takes one more entry and no code.
    std::vector<std::pair<const char*, std::string T::*>> texts;
    std::vector<std::pair<const char*, Decimal T::*>> numbers;
    std::vector<std::pair<const char*, int T::*>> integers;
    T read(const Record& r) const {
        T t;
        for (const auto& [f, m] : texts) t.*m = r.text(f);
        for (const auto& [f, m] : numbers) t.*m = r.num(f);
        for (const auto& [f, m] : integers) t.*m = static_cast<int>(r.integer(f));
        return t;
    }
};

Goods goodsOf(const Record& r) {
    static const Fields<Goods> f{{{"goodno", &Goods::goodno}, {"goodname", &Goods::goodname}},
                                 {{"discrate", &Goods::discrate},
                                  {"cost", &Goods::cost},
                                  {"scost", &Goods::scost},
                                  {"quantity", &Goods::quantity},
                                  {"tunitqty", &Goods::tunitqty}},
                                 {{"stopmark", &Goods::stopmark}}};
    Goods g = f.read(r);
    static const char* const dealer[] = {"listprice",  "listprice1", "listprice2",
                                         "listprice3", "listprice4", "listprice5"};
    // The six prices share one array, which the member table cannot address by element, so they
    // are read here. Index 0 is listprice and index 1 to 5 the column with that digit, the order
    // priceFor relies on.
    for (int i = 0; i < 6; ++i) g.listprice[i] = r.num(dealer[i]);
    return g;
}

Member memberOf(const Record& r) {
    static const Fields<Member> f{
        {{"ctmno", &Member::ctmno},
         {"ctmname", &Member::ctmname},
         {"vipno", &Member::vipno},
         {"ctmidno", &Member::ctmidno},
         {"tel1", &Member::tel1},
         {"mobtel", &Member::mobtel},
         {"addressc", &Member::addressc},
         {"attention", &Member::attention},
         {"rem", &Member::rem},
         {"photo01", &Member::photo01}},
        {{"pointqty", &Member::pointqty}, {"prepay", &Member::prepay}, {"discrate", &Member::discrate}},
        {{"outside", &Member::outside}}};
    Member m = f.read(r);
    // Read apart because the table covers only texts, decimals and integers.
    m.enddate = r.date("enddate");
    return m;
}

std::optional<Goods> goodsWhere(db::Database& db, const db::Sql& where, std::string_view key, int width) {
    // The width counts cp950 places after trailing blanks are cut, so a double-byte character
    // takes two.
    if (cp950::width(cp950::rtrim(key)) > width) return std::nullopt;  // the field cannot hold it
    auto r = readFirst(db, "GOODS", where, {keyText(key, width)}, R"("goodno")");
    if (!r) return std::nullopt;
    return goodsOf(*r);
}

// The factor of a discount rate in percent: 1 for 0 (no discount).
Decimal factor(const Decimal& discrate) {
    // A rate of 85 gives 0.85, so the rate is the share still paid, not the part taken off.
    return discrate.isZero() ? Decimal(1) : discrate / Decimal(100);
}

}  // namespace

std::optional<Goods> readGoods(db::Database& db, std::string_view goodno) {
    if (cp950::trim(goodno).empty()) return std::nullopt;
    return goodsWhere(db, db::Sql(R"("goodno" = ?)"), goodno, 20);
}

// The goods number wins over a barcode of the same text. A text of 22 places is too wide for the
// number, so the first search finds nothing and the barcode search, up to 25 places, still runs.
std::optional<Goods> findGoodsByText(db::Database& db, std::string_view text) {
    if (cp950::trim(text).empty()) return std::nullopt;
    if (auto g = goodsWhere(db, db::Sql(R"("goodno" = ?)"), text, 20)) return g;
    return goodsWhere(db, db::Sql(R"("gbarcode" = ?)"), text, 25);
}

std::optional<Member> readMember(db::Database& db, std::string_view ctmno) {
    if (cp950::trim(ctmno).empty()) return std::nullopt;
    auto r = readFirst(db, "CTM", db::Sql(R"("ctmno" = ?)"), {keyText(ctmno, 10)}, R"("ctmno")");
    if (!r) return std::nullopt;
    return memberOf(*r);
}

// The end date itself is still valid, and a member without one does not run out.
bool outOfDate(const Member& m, const Date& today) {
    return !m.enddate.isEmpty() && m.enddate < today;
}

Decimal priceFor(const Goods& g, const Member* m, std::string_view mode4385, int priceDecimals) {
    // No member, or a level outside 0 to 5, falls back to level 0, which also keeps the array
    // index in range.
    const int level = m && m->outside >= 0 && m->outside <= 5 ? m->outside : 0;
    const Decimal dealer = g.listprice[level];
    Decimal price;
    // Mode "2" applies the goods' rate and "3" the member's. With a level price of 200, a goods
    // rate of 90 gives 180 and a member rate of 85 gives 170; without a member, "3" leaves 200.
    // Only these two round, and an unknown mode takes the base price.
    if (mode4385 == "0")
        price = g.listprice[0];
    else if (mode4385 == "1")
        price = dealer;
    else if (mode4385 == "2")
        price = (dealer * factor(g.discrate)).round(priceDecimals);
    else if (mode4385 == "3")
        price = (dealer * factor(m ? m->discrate : Decimal())).round(priceDecimals);
    else
        price = g.listprice[0];
    // A price of 0 counts as not filled in, so the base price replaces it, without a discount.
    return price.isZero() ? g.listprice[0] : price;
}

Decimal costFor(const Goods& g, std::string_view mode2267) {
    return mode2267 == "1" ? g.scost : g.cost;
}

// ---------------------------------------------------------------- member searches

MemberSearch searchMembers(db::Database& db, SearchMode mode, std::string_view text) {
    MemberSearch out;
    const std::string t = trimmed(text);
    auto firstWhere = [&](const db::Sql& where, const db::SqlParams& p, int limit = 1) {
        // Collects numbers only, in ctmno order; with the default limit the lowest matching number
        // is the one returned.
        for (const Record& r : readRows(db, "CTM", where, p, R"("ctmno")", limit))
            out.ctmno.push_back(r.text("ctmno"));
    };
    switch (mode) {
        case SearchMode::Card:
            // Cards not yet tied to a member number are left out, since the number is what the
            // search returns.
            firstWhere(db::Sql(R"("vipno" = ? AND "ctmno" <> '')"), {keyText(t, 40)});
            out.notFound = core::Outcome::info("無止卡號,請重新輸入");
            break;
        case SearchMode::Member: {
            // The number, or the name over its first 10 places as the system cuts it.
            const std::string key(cp950::rtrim(cp950::cut(t, 10)));
            const db::TableDef& ctm = *db.catalogue().table("CTM");
            const db::TextCondition name = db::beginsWith(db::Sql::fieldName(ctm, "ctmname"), key);
            // The values must follow the order of the question marks: the number first, then those
            // of the name condition.
            db::SqlParams p{key};
            p.insert(p.end(), name.params.begin(), name.params.end());
            eachRow(db, "CTM", db::Sql(R"("ctmno" = ? OR ()") + name.sql + ")", p, R"("ctmno")",
                    [&](const Record& r) {
                        const std::string no = r.text("ctmno");
                        // The SQL finds names that merely begin with the key; this test narrows
                        // them to names whose first 10 places equal it. "ABC" does not accept
                        // "ABCD", while "ABCDEFGHIJ" accepts "ABCDEFGHIJKL". The first row in
                        // number order that passes, by number or by name, ends the search.
                        if (no == key || cp950::rtrim(cp950::cut(r.text("ctmname"), 10)) == key) {
                            out.ctmno.push_back(no);
                            return false;
                        }
                        return true;
                    });
            out.notFound = core::Outcome::info("無此會員,請重新輸入");
            break;
        }
        case SearchMode::TaxId:
            firstWhere(db::Sql(R"("ctmidno" = ?)"), {keyText(t, 10)});
            out.notFound = core::Outcome::info("查無資料,請重新輸入");
            break;
        case SearchMode::Phone:
            firstWhere(db::Sql(R"("tel1" = ? OR "mobtel" = ?)"), {keyText(t, 20), keyText(t, 20)});
            out.notFound = core::Outcome::info("查無資料,請重新輸入");
            break;
        case SearchMode::Address: {
            const db::TableDef& ctm = *db.catalogue().table("CTM");
            const db::TextCondition part = db::contains(db::Sql::fieldName(ctm, "addressc"), t);
            // Two rows are enough to tell a single match from several, so the result is not a full
            // list.
            firstWhere(part.sql, part.params, 2);  // one or several
            out.notFound = core::Outcome::info("查無資料,請重新輸入");
            break;
        }
        case SearchMode::Goods:
        case SearchMode::None:
            break;
    }
    // Each search sets its message beforehand; it is cleared here once something was found.
    if (!out.ctmno.empty()) out.notFound = {};
    return out;
}

}  // namespace hd::cashier
