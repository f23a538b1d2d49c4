// What a prepaid receipt's save does to its member's validity, on the data file and on the
// database server: a new receipt renews it, never to an earlier end than the member has; an edited
// receipt leaves it; its void gives back the dates before, or only its days once they moved since.
#include <gtest/gtest.h>

#include "member_site.h"
#include "invoices/invoice_void.h"
#include "members/prepaid.h"
#include "support/engines.h"

using namespace hd;

namespace {

class ReceiptValidity : public ::testing::TestWithParam<std::string> {};

TEST_P(ReceiptValidity, OnlyANewReceiptMovesTheEndAndNeverEarlier) {
    struct Case {
        const char* what;
        const char* stdate;
        const char* enddate;
        const char* stored;  // the date of the stored receipt the save edits; "": a new receipt
        const char* docDate;
        const char* stdateAfter;
        const char* enddateAfter;
    };
    // 30 days a receipt.
    const Case cases[] = {
        {"new, no validity yet", "", "", "", "2024-05-06", "2024-05-06", "2024-06-05"},
        {"new, the end earlier", "2024-01-01", "2024-05-10", "", "2024-05-06", "2024-01-01", "2024-06-05"},
        {"new, a later end paid for", "2024-01-01", "2025-05-05", "", "2024-05-06", "2024-01-01",
         "2025-05-05"},
        {"an invoice number typed into a 2023 receipt", "2023-01-01", "2025-04-30", "2023-12-03",
         "2023-12-03", "2023-01-01", "2025-04-30"},
        {"an edit of this week's receipt", "2024-01-01", "2024-05-10", "2024-05-06", "2024-05-06",
         "2024-01-01", "2024-05-10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HD_ENGINE_LOCATION(server);  // a database of its own for each case
        hdtest::MemberSite site(server);
        core::globals().flags.setNmark("5", 312, 1, "!");
        core::globals().flags.setNmark("5", 313, 3, "30 ");
        site.member({{"ctmno", "A1"}, {"ctmname", "王一"}, {"stdate", c.stdate}, {"enddate", c.enddate}});
        long long recno = 0;
        if (*c.stored) {
            site.exec("INSERT INTO PREOUT (cashino, ctmno, datadate, preamt) VALUES ('P00001', 'A1', ?, 100)",
                      {std::string(c.stored)});
            recno = site.count("SELECT _recno FROM PREOUT");
        }
        ASSERT_TRUE(site.db().begin());
        members::moveForPreoutSave(site.db(), recno, "A1", "", Decimal(100), *Date::fromIso(c.docDate));
        site.db().commit();
        EXPECT_EQ(site.text("SELECT stdate FROM CTM WHERE ctmno = 'A1'"), c.stdateAfter);
        EXPECT_EQ(site.text("SELECT enddate FROM CTM WHERE ctmno = 'A1'"), c.enddateAfter);
        EXPECT_EQ(site.count("SELECT CAST(prepay AS INTEGER) FROM CTM WHERE ctmno = 'A1'"),
                  *c.stored ? 0 : 100);
    }
}

TEST_P(ReceiptValidity, ItsVoidGivesBackWhatItsRenewalMoved) {
    struct Case {
        const char* what;
        const char* stdate;
        const char* enddate;
        bool recorded;        // saved with the record of its renewal (else: by an earlier version)
        const char* movedTo;  // the end date a later document moved the member to; "": none
        const char* afterVoid;  // stdate|enddate
    };
    // 30 days a receipt of 2024-05-06: to 2024-06-05.
    const Case cases[] = {
        {"expired, nothing moved since", "2024-01-01", "2024-05-01", true, "", "2024-01-01|2024-05-01"},
        {"no validity yet", "", "", true, "", "|"},
        {"a later sale's 30 days since: only the receipt's 35 come off", "2024-01-01", "2024-05-01", true,
         "2024-07-05", "2024-01-01|2024-05-31"},
        {"a later end paid for: nothing moved", "2024-01-01", "2025-05-05", true, "", "2024-01-01|2025-05-05"},
        {"saved before the record existed", "2024-01-01", "2024-05-01", false, "", "2024-01-01|2024-06-05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HD_ENGINE_LOCATION(server);
        hdtest::MemberSite site(server);
        core::globals().flags.setNmark("5", 312, 1, "!");
        core::globals().flags.setNmark("5", 313, 3, "30 ");
        site.member({{"ctmno", "A1"}, {"ctmname", "王一"}, {"stdate", c.stdate}, {"enddate", c.enddate}});
        site.exec("INSERT INTO PREOUT (cashino, ctmno, datadate, preamt) VALUES ('P00001', 'A1', '2024-05-06', 100)");
        ASSERT_TRUE(site.db().begin());
        members::moveForPreoutSave(site.db(), 0, "A1", "P00001", Decimal(100), *Date::fromIso("2024-05-06"));
        site.db().commit();
        if (!c.recorded) site.exec("DELETE FROM PREMOVE");
        if (*c.movedTo) site.exec("UPDATE CTM SET enddate = ? WHERE ctmno = 'A1'", {std::string(c.movedTo)});
        ASSERT_EQ(invoices::voidDocument(site.db(), invoices::VoidKind::TopUp, "P00001", {}, {true, false},
                                         *Date::fromIso("2024-05-08"), "10:00")
                      .outcome,
                  invoices::VoidOutcome::Voided);
        EXPECT_EQ(site.text("SELECT stdate || '|' || enddate FROM CTM WHERE ctmno = 'A1'"), c.afterVoid);
        EXPECT_EQ(site.count("SELECT CAST(prepay AS INTEGER) FROM CTM WHERE ctmno = 'A1'"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ReceiptValidity, ::testing::ValuesIn(hdtest::kEngines));

}  // namespace
