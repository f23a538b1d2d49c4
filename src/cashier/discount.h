#pragma once
// Discounts of the cashier: a discount is a sale line of its own, a line of the discount goods 2/245
// with a negative price and a remark naming its kind; the prices of the other lines never change.
// The save spreads the discount lines over the goods lines above them (sale_save.h).
#include <optional>
#include <string>
#include <vector>

#include "documents/sale_document.h"
#include "cashier/sale_save.h"
#include "core/outcome.h"

namespace hd::cashier {

// What a discount line is made from: the keypad's kind and number, the current line's unit price P
// and quantity Q, and the sale's amount A before the discount.
struct DiscountCase {
    int kind = 0;  // 1 單品折讓, 2 單品折扣%, 3 全單折讓, 4 全單折扣%
    Decimal number;
    bool hasLine = false;         // a current line
    bool lineIsDiscount = false;  // it is itself a discount line
    Decimal P, Q, A;              // A: the sale's amount, the discounts on it included
    std::optional<Decimal> left;  // what is left of the current line after the sale's discounts
                                  // (saleLeft); its amount Q × P when not given
    Decimals dec;
};

struct DiscountLine {
    std::string rem;    // "(單品折讓)", "單品折扣(90%)", "全單折讓", "全單折扣(90%)"
    Decimal saleprice;  // negative
    Decimal tradeqty;
};

struct DiscountOutcome {
    core::Outcome refusal;  // something to say: say it, nothing changes
    std::optional<DiscountLine> line;
};

// The discount line of a case. A percentage outside 0 to 100, a line discount without a line or on a
// discount line, an amount below 0, a line discount of more than is left of its line (kinds 1 and
// 2) and a sale discount of more than is left of the sale (kind 3) are refused: each would raise the
// sale or bring a line or the sale below zero.
DiscountOutcome discountLine(const DiscountCase& c);

// ---- what is left of the sale

// What each line of the sale nets after its discount lines, as the save spreads them (sale_save.h):
// a goods line's amount less its share, 0 for a discount line. In line order.
std::vector<Decimal> linesLeft(std::vector<SpreadLine> lines);
// The one check every allowance, cancel and change of a line passes, on the sale's lines as they
// would be: no discount line takes more than the goods lines above it have left, none takes from
// nothing, and the sale's amount is not below zero. Nothing when they may stand, else the refusal.
core::Outcome leftRefusal(const std::vector<SpreadLine>& lines);
inline const core::Outcome kLeftBelowZero =
    core::Outcome::info("折扣將大於剩餘的銷貨金額,無法執行,請先取消折扣明細");

inline const core::Outcome kNoLinesToDiscount = core::Outcome::info("無商品明細,故不可折扣");
inline const core::Outcome kNoDiscountGoods = core::Outcome::info("折扣代碼(2/245)未設定,無法折扣");

}  // namespace hd::cashier
