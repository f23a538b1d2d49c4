#pragma once
// The cashier's rules that need no open sale: number formats, the business-day cutoff, the goods
// and member rows a sale reads, the price and cost of a new line, the goods a typed or scanned text
// names, and the member searches of the main input box. The settings they depend on come from the
// flag strings in force.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/counters.h"
#include "documents/sale_document.h"
#include "platform/db/database.h"
#include "platform/text/dates.h"
#include "platform/text/decimal.h"

namespace hd::cashier {

// ---------------------------------------------------------------- number formats

// cQtydec, cPridec and cAmodec (one digit each from 1/250, 1/251, 1/252) and their masks: 13 nines
// for quantities, 14 for prices and amounts, with the decimals after a point (12 − q, 13 − p,
// 13 − a nines before it).
struct NumberFormats {
    std::string cQtydec, cPridec, cAmodec;
    std::string cQtypic, cPripic, cAmopic;
};
NumberFormats numberFormats(const Decimals& d);

// ---------------------------------------------------------------- search modes

// The meaning of the main input box, shown in the search-mode box.
enum class SearchMode { Card, Member, TaxId, Phone, Address, Goods, None };
std::string modeWord(SearchMode m);         // "卡號查詢" … "新增項目"; "" for None
SearchMode modeOfWord(std::string_view w);  // None for a text of none of the six words
// The mode a new sale starts with, by 4/381 '0' … '5'; None for another value.
SearchMode defaultSearchMode();

// ---------------------------------------------------------------- new sale

// The business-day cutoff of a sale opened on `today` at `hhmm`: only with 5/165 and 5/166 '1' and
// 5/168(5), trimmed, five characters: 5/167 '1' moves a time at or before the cutoff to yesterday,
// '0' a time at or after it to tomorrow. Otherwise `today`.
Date cutoffDate(const Date& today, std::string_view hhmm);

// ---------------------------------------------------------------- goods and members

struct Goods {
    std::string goodno, goodname;
    Decimal listprice[6];  // listprice, listprice1 … listprice5
    Decimal discrate, cost, scost, quantity, tunitqty;
    int stopmark = 0;
};
std::optional<Goods> readGoods(db::Database& db, std::string_view goodno);
// The goods a typed or scanned text names: the goods number equal to it, else the first goods (in
// goods-number order) whose barcode equals it. Exact and case-sensitive, trailing blanks aside; a
// text wider than the field matches nothing there.
std::optional<Goods> findGoodsByText(db::Database& db, std::string_view text);

struct Member {
    std::string ctmno, ctmname, vipno, ctmidno, tel1, mobtel, addressc, attention, rem, photo01;
    Date enddate;
    Decimal pointqty, prepay, discrate;
    int outside = 0;  // dealer level
};
std::optional<Member> readMember(db::Database& db, std::string_view ctmno);
// Out of date: an end date that is set and before the business date.
bool outOfDate(const Member& m, const Date& today);

// The unit price of a new line for the sale's member (none: level 0, factor 1), by 4/385: '0' the
// list price; '1' the dealer column of the member's level (0 to 5; another level prices as 0); '2'
// that column × the goods' discount rate; '3' that column × the member's discount rate (rates in
// percent, 0 for none; products rounded to the unit-price decimals); another value the list price.
// A price of 0 becomes the list price.
Decimal priceFor(const Goods& g, const Member* m, std::string_view mode4385, int priceDecimals);
// The unit cost of a new line: the standard cost with 2/267 '1', else the moving average cost.
Decimal costFor(const Goods& g, std::string_view mode2267);

// ---------------------------------------------------------------- member searches

struct MemberSearch {
    std::vector<std::string> ctmno;  // the members matched, in member-number order
    core::Outcome notFound;          // the mode's message when none matched
};
// The members a text finds in a member mode: card number (cut or padded to 40, `ctmno` not blank),
// member number or the first 10 places of the name (10), tax ID (10), phone or mobile (20), or a part
// of the address. Deleted members never match; comparisons keep the letter case.
MemberSearch searchMembers(db::Database& db, SearchMode mode, std::string_view text);

}  // namespace hd::cashier
