#pragma once
// The five promotions of a goods ordered from its menu: the timed sale (sold only inside its
// window), the timed promotion (a price inside its window and days), the quantity promotion (enough
// of the goods ordered offers an add-on goods at a promotion price), the amount threshold (a price
// once the order's earlier lines reach an amount) and the combination promotion (a list of
// companion goods to take at their promotion prices). The rules are plain functions; the press
// (order_button.h) runs them over the open sale.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/text/dates.h"
#include "platform/text/decimal.h"

namespace hd::ordering {

enum class Promotion { Timed = 1, Quantity = 2, TimedSale = 3, Threshold = 4, Combination = 5 };

// One promotion row of a goods as a press reads it (the fields a table lacks stay empty).
struct PromotionRow {
    Date begdate, enddate;
    std::string begin, end;     // "HH:MM"
    std::array<int, 10> day{};  // day1 … day10
    Decimal promprice, promdis;
    std::string gsize;            // timed sale and timed promotion: the size it prices
    Decimal tradeqty, tradeqty2;  // quantity and combination: needed, offered
    std::string rnmno2;           // the add-on or companion goods: menu number …
    long long gpkno2 = 0;         // … and goods key
    int dstype = 0;               // amount threshold: only 2 is read
    Decimal setamo;               // amount threshold
    std::string promno;           // combination
};

// "HH:MM" of an hour and a minute, two digits each.
std::string timeOfDay(long long hour, long long minute);

// Inside the row's dates (inclusive) and, on the day, its times (inclusive, compared as text).
bool inWindow(const PromotionRow& r, const Date& today, const std::string& hhmm);

// The day rule over the first `examined` day flags (10 for the timed promotion, 8 for the others):
// every day when they are all 0; otherwise today's weekday flag, then (timed promotion) day9 on a
// holiday, and last day8, which keeps it off on a holiday whatever the others said.
bool dayRuleApplies(const PromotionRow& r, Promotion kind, const Date& today, bool holiday);

// The price rule: the promotion's base price for a line whose base price is `saleprice2`, or
// nullopt when the row changes nothing (price and discount both 0).
std::optional<Decimal> promotionBase(const Decimal& saleprice2, const Decimal& promprice,
                                     const Decimal& promdis, int priceDecimals);

// The price and discount that apply to the chosen size: the first row's, or, with a size chosen
// (`sizeNames` not blank), the first row whose size is that name, zeros when none is.
std::pair<Decimal, Decimal> sizedPrice(const std::vector<PromotionRow>& rows, const std::string& sizeNames);

// The goods' rows of a promotion table (menu number, goods key), in their stored order.
std::vector<PromotionRow> readPromotions(db::Database& rn, Promotion kind, const std::string& tsmno,
                                         long long gpkno);
// Every row of a combination, in line order.
std::vector<PromotionRow> readCombination(db::Database& rn, const std::string& promno);
// The first row inside its window, of dstype 2 for the amount threshold.
std::optional<PromotionRow> firstActive(const std::vector<PromotionRow>& rows, Promotion kind,
                                        const Date& today, const std::string& hhmm);

// ---- the pickers a quantity or combination promotion opens

// What the add-on picker is shown.
struct AddOnOffer {
    std::string mgoodname2;  // the ordered goods' menu name
    std::string goodno, goodname;
    Decimal listprice, cost;
    long long kpkno = 0;
    Decimal promprice, promdis;
    Decimal selqty, selqty2;  // needed and offered quantity
    Decimal counted;          // the goods' quantity counted in the order
};
// Its answer: a quantity (1 unless changed) and the confirmation (1 = taken).
struct AddOnAnswer {
    Decimal qty = Decimal(1);
    int ok = 0;
};

// One companion of a combination, as the combination picker shows and answers it.
struct Companion {
    std::string rnmno2;
    long long gpkno2 = 0;
    std::string goodno, goodname2, mkdname;
    Decimal saleprice;  // its menu list price
    Decimal promprice;  // the price it is taken at
    Decimal selqty;     // the quantity offered; the picker may change it
    bool chkmark = false;
};

class PromotionPickers {
public:
    virtual ~PromotionPickers() = default;
    virtual AddOnAnswer addOn(const AddOnOffer& offer) = 0;
    // Sets `chkmark` (and may change `selqty`) of the rows taken.
    virtual void companions(std::vector<Companion>& rows) = 0;
};

}  // namespace hd::ordering
