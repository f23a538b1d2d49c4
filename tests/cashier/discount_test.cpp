// Discounts on the open sale: the line each kind appends, and the discounts refused because they
// would raise the sale or make it negative.
#include "cashier/discount.h"

#include <gtest/gtest.h>

#include "shop.h"

using namespace hd;
using namespace hd::cashier;
using hdtest::dec;

namespace {

struct Discounts : hdtest::Shop {
    Discounts() {
        goods("P2", "雙人套餐", 200);
        goods("P1", "包廂", 1234);
    }
    void give(int kind, const char* number) {
        desk->giveDiscount([=] { return DiscountAnswer{kind, dec(number)}; });
    }
    // "rem qty price okind" of the current line.
    std::string current() {
        db::Cursor& l = desk->items();
        if (!desk->hasCurrentLine()) return "<none>";
        return l.str("goodno") + " " + l.str("rem") + " " + l.num("tradeqty").toString() + " " +
               l.num("saleprice").toString() + " " + l.str("okind");
    }
};

TEST(Discount, EachKindAppendsItsLine) {
    {
        Discounts s;
        s.open();
        s.line("P2", "2");
        s.give(2, "90");  // 10 % off the line's price, per unit
        EXPECT_EQ(s.current(), "DIS 單品折扣(90%) 2 -20 折");
        EXPECT_EQ(s.num("amount"), dec("360"));
        EXPECT_EQ(s.desk->boxes.lineCount, 2);
        EXPECT_EQ(s.lines().back(), "2 2 DIS 2 -20");
        s.give(1, "15");  // an amount off a line: the current line is the discount's
        EXPECT_EQ(s.last(), "折扣明細不可再做單品折扣,請選擇商品明細");
        s.desk->goLine(1);
        s.give(1, "15");
        EXPECT_EQ(s.current(), "DIS (單品折讓) 1 -15 折");
        EXPECT_EQ(s.num("amount"), dec("345"));
    }
    {
        Discounts s;
        s.open();
        s.line("P1");
        s.give(4, "90");  // 1,234 less 10 %: 123.4 rounded
        EXPECT_EQ(s.current(), "DIS 全單折扣(90%) 1 -123 折");
        s.give(4, "90");  // the second on the amount the first left
        EXPECT_EQ(s.current(), "DIS 全單折扣(90%) 1 -111 折");
        s.give(3, "100");
        EXPECT_EQ(s.current(), "DIS 全單折讓 1 -100 折");
        EXPECT_EQ(s.num("amount"), dec("900"));
        EXPECT_EQ(s.head("imaxno"), "4");
    }
}

TEST(Discount, RefusedWhereTheyWouldRaiseTheSaleOrMakeItNegative) {
    struct Case {
        int kind;
        const char* number;
        const char* message;  // "" when nothing is said and nothing changes
    };
    for (const Case& c :
         {Case{2, "101", "折扣百分比須介於 0 至 100 之間"}, Case{4, "150", "折扣百分比須介於 0 至 100 之間"},
          Case{1, "401", "單品折讓金額不可大於該筆明細剩餘金額"},
          Case{3, "401", "全單折讓金額不可大於銷貨金額"}, Case{3, "0", ""}, Case{0, "0", ""}}) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.number);
        Discounts s;
        s.open();
        s.line("P2", "2");
        s.drawer.asked.clear();
        s.give(c.kind, c.number);
        EXPECT_EQ(s.last(), c.message);
        EXPECT_EQ(s.lines().size(), 1u);
        EXPECT_EQ(s.num("amount"), dec("400"));
    }
    // 100 % takes the whole line; a discount on no line, or with no discount goods, is refused.
    Discounts s;
    s.open();
    s.give(3, "10");
    EXPECT_EQ(s.last(), "無商品明細,故不可折扣");
    s.line("P2", "2");
    s.give(2, "100");
    EXPECT_EQ(s.current(), "DIS 單品折扣(100%) 2 0 折");
    s.flag("2", 245, "", 20);
    s.give(3, "10");
    EXPECT_EQ(s.last(), "折扣代碼(2/245)未設定,無法折扣");
    s.flag("2", 245, "DIS", 20);
    s.desk->goLine(0);  // past the last line: no current line for a line discount
    s.give(1, "10");
    EXPECT_EQ(s.last(), "請先選擇要折扣的明細");
}

TEST(Discount, NoAllowanceCancelOrChangeBringsALineOrTheSaleBelowZero) {
    // Steps on a sale of one line G1 of 100 (key 1); "+G2" adds a line of 50. "L<k> n" 單品折讓 n on
    // the line with key k, "P<k> n" 單品折扣% n, "S n" 全單折讓 n, "C<k>" 單筆取消, "$<k> n" the price
    // and "Q<k> n" the quantity of that line. Every step but the last goes through.
    struct Case {
        std::vector<std::string> steps;
        const char* refusal;  // of the last step; "" when it goes through
        const char* amount;   // the sale's amount after it
    };
    const std::string below = kLeftBelowZero.message;
    const std::vector<Case> cases = {
        {{"S 100", "C1"}, below.c_str(), "0"},  // only the discount would be left
        {{"L1 100", "L1 100"}, "單品折讓金額不可大於該筆明細剩餘金額", "0"},  // each against what is left
        {{"S 100", "L1 100"}, "單品折讓金額不可大於該筆明細剩餘金額", "0"},
        {{"L1 50", "P1 40"}, "單品折讓金額不可大於該筆明細剩餘金額", "50"},  // 60 off a line with 50 left
        {{"L1 60", "S 40", "S 1"}, "全單折讓金額不可大於銷貨金額", "0"},
        {{"L1 60", "$1 50"}, below.c_str(), "40"},  // a price lowered under its discount
        {{"S 100", "Q1 0.5"}, below.c_str(), "0"},
        {{"+G2", "L1 100", "C1"}, below.c_str(), "50"},  // the discount spread over both lines
        {{"+G2", "S 150", "S 1"}, "全單折讓金額不可大於銷貨金額", "0"},
        {{"S 100", "C2"}, "", "100"},  // a discount line cancelled gives the amount back
        {{"S 50", "$1 80"}, "", "30"},
        // What is left of a line is what the save's spread leaves it: 100 off G1 takes 67 of it and
        // 33 of G2, which keeps 17.
        {{"+G2", "L1 100", "L2 50"}, "單品折讓金額不可大於該筆明細剩餘金額", "50"},
        {{"+G2", "L1 100", "L2 17"}, "", "33"},
    };
    for (const Case& k : cases) {
        std::string name;
        for (const std::string& st : k.steps) name += st + "; ";
        SCOPED_TRACE(name);
        Discounts s;
        s.open();
        s.line("G1");
        for (size_t i = 0; i < k.steps.size(); ++i) {
            const std::string& st = k.steps[i];
            const long long pk = st.size() > 1 && st[1] >= '0' && st[1] <= '9' ? st[1] - '0' : 0;
            const std::string n = st.find(' ') == std::string::npos ? "" : st.substr(st.find(' ') + 1);
            s.drawer.asked.clear();
            if (pk) s.desk->goLine(pk);
            if (st == "+G2") {
                s.line("G2");
            } else if (st[0] == 'L') {
                s.give(1, n.c_str());
            } else if (st[0] == 'P') {
                s.give(2, n.c_str());
            } else if (st[0] == 'S') {
                s.give(3, n.c_str());
            } else if (st[0] == 'C') {
                s.desk->cancelLine();
            } else {
                const Decimal v = dec(n.c_str());
                const auto pad = [v](const Decimal&) { return std::optional<Decimal>(v); };
                st[0] == '$' ? s.desk->changePrice(pad) : s.desk->changeQuantity(pad);
            }
            if (i + 1 < k.steps.size()) {
                ASSERT_EQ(s.last(), "") << st;
            }
        }
        EXPECT_EQ(s.last(), k.refusal);
        if (*k.refusal) {
            EXPECT_EQ(s.drawer.asked.back().kind, 'S');  // an information box
        }
        EXPECT_EQ(s.num("amount"), dec(k.amount));
    }
}

TEST(Discount, TheLineCopiesItsLineAsItIsThen) {
    Discounts s;
    s.open();
    s.line("P2", "2");
    s.give(2, "50");
    s.desk->goLine(1);
    s.desk->changeQuantity([](const Decimal&) { return std::optional<Decimal>(Decimal(3)); });
    // The discount keeps the quantity it had.
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 P2 3 200", "2 2 DIS 2 -100"}));
    EXPECT_EQ(s.num("amount"), dec("400"));
}

TEST(DiscountLine, KindsAndRounding) {
    DiscountCase c;
    c.dec.price = 1;
    c.dec.amount = 0;
    c.hasLine = true;
    c.P = dec("33.3");
    c.Q = 3;
    c.A = dec("99.9");
    c.kind = 2;
    c.number = dec("85");
    DiscountOutcome o = discountLine(c);
    ASSERT_TRUE(o.line);
    EXPECT_EQ(o.line->rem, "單品折扣(85.0%)");
    EXPECT_EQ(o.line->saleprice, dec("-5"));  // 33.3 × 0.15 = 4.995, to one decimal
    c.kind = 4;
    o = discountLine(c);
    EXPECT_EQ(o.line->saleprice, dec("-15"));  // 99.9 × 0.15 = 14.985, to whole units
    c.kind = 1;
    c.number = dec("12.5");  // typed on a keyboard: used as typed
    o = discountLine(c);
    EXPECT_EQ(o.line->saleprice, dec("-12.5"));
}

}  // namespace
