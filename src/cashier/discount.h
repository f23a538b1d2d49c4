#pragma once
// Discounts of the cashier: a discount is a sale line of its own, a line of the discount goods 2/245
// with a negative price and a remark naming its kind; the prices of the other lines never change.
// The save spreads the discount lines over the goods lines above them (sale_save.h).
#include <optional>
#include <string>

#include "cashier/sale_document.h"

namespace hd::cashier {

// What a discount line is made from: the keypad's kind and number, the current line's unit price P
// and quantity Q, and the sale's amount A before the discount.
struct DiscountCase {
    int kind = 0;  // 1 單品折讓, 2 單品折扣%, 3 全單折讓, 4 全單折扣%
    Decimal number;
    bool hasLine = false;         // a current line
    bool lineIsDiscount = false;  // it is itself a discount line
    Decimal P, Q, A;
    Decimals dec;
};

struct DiscountLine {
    std::string rem;    // "(單品折讓)", "單品折扣(90%)", "全單折讓", "全單折扣(90%)"
    Decimal saleprice;  // negative
    Decimal tradeqty;
};

struct DiscountOutcome {
    std::string refusal;  // not empty: say it, nothing changes
    std::optional<DiscountLine> line;
};

// The discount line of a case. A percentage outside 0 to 100, a line discount without a line or on a
// discount line, an amount below 0 or above its line's amount (kind 1) or the sale's (kind 3) are
// refused: each would raise the sale or make it negative.
DiscountOutcome discountLine(const DiscountCase& c);

inline constexpr const char* kNoLinesToDiscount = "S 無商品明細,故不可折扣";
inline constexpr const char* kNoDiscountGoods = "S 折扣代碼(2/245)未設定,無法折扣";

}  // namespace hd::cashier
