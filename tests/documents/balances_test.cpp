// A member's balances move only as keyed adds inside the saving document's transaction: what the
// save commits stands, a rolled-back save moves nothing, and a move outside a save is refused.
#include "documents/balances.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "../cashier/fixture.h"
#include "platform/db/transaction.h"

using namespace hd;
using hdtest::dec;

namespace {

struct BalanceSite : hdtest::CashierSite {
    BalanceSite() { member("M1", "甲", {{"pointqty", 10.0}, {"prepay", 100.0}}); }
    Decimal points() { return balance("pointqty"); }
    Decimal prepay() { return balance("prepay"); }
    Decimal balance(const char* field) {
        std::string t;
        data().query(hdtest::sql(std::string("SELECT ") + field + " FROM CTM WHERE ctmno = 'M1'"), {},
                     [&](const db::RowReader& r) {
                         t = r.text(0);
                         return false;
                     });
        return Decimal::parse(t).value_or(Decimal(-1));
    }
};

TEST(BalanceMoves, ACommittedSaveMovesAndARolledBackOneDoesNot) {
    BalanceSite s;
    {
        db::WriteTransaction tx(s.data());
        ASSERT_TRUE(tx.begin());
        EXPECT_TRUE(members::movePoints(s.data(), "M1  ", dec("5.5")));
        EXPECT_TRUE(members::movePrepay(s.data(), "M1", Decimal(-30)));
        tx.commit();
    }
    EXPECT_EQ(s.points(), dec("15.5"));
    EXPECT_EQ(s.prepay(), Decimal(70));
    {
        db::WriteTransaction tx(s.data());
        ASSERT_TRUE(tx.begin());
        EXPECT_TRUE(members::movePoints(s.data(), "M1", Decimal(100)));
    }  // left without commit: the save failed
    EXPECT_EQ(s.points(), dec("15.5"));
}

TEST(BalanceMoves, OutsideASaveOrWithoutAMemberNothingMoves) {
    BalanceSite s;
    EXPECT_THROW(members::movePoints(s.data(), "M1", Decimal(1)), std::logic_error);
    EXPECT_THROW(members::movePrepay(s.data(), "M1", Decimal(1)), std::logic_error);
    db::WriteTransaction tx(s.data());
    ASSERT_TRUE(tx.begin());
    EXPECT_FALSE(members::movePoints(s.data(), "   ", Decimal(1)));  // a sale without a member
    EXPECT_FALSE(members::movePrepay(s.data(), "M9", Decimal(1)));   // a member since deleted
    tx.commit();
    EXPECT_EQ(s.points(), Decimal(10));
    EXPECT_EQ(s.prepay(), Decimal(100));
}

}  // namespace
