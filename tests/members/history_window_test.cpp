// The member's purchase history window over the history table the menu builds: the columns with
// their masks, the header values on the first line of a sale only, the row pictures; a screenshot.
#include "members/history_window.h"

#include <gtest/gtest.h>

#include "core/globals.h"
#include "core/tables.h"
#include "member_site.h"
#include "members/windows.h"
#include "menu/history.h"
#include "ui/forms/window_table.h"
#include "ui/grids/listgrid.h"

using namespace hd;
using hdtest::MemberSite;

TEST(Ctmhis, ShowsTheHistoryTableWithItsMasks) {
    MemberSite site;
    core::Globals& g = core::globals();
    g.flags.setNmark("", 250, 1, "0");
    g.flags.setNmark("", 252, 1, "2");
    site.exec("INSERT INTO GOODS (goodno, goodname) VALUES ('G1', '兩小時票')");
    site.exec(
        "INSERT INTO OUTP (tradeno, tradedate, ctmno, outmark, tamount, schno, tradetime, recpno) VALUES "
        "('T001', '2024-05-01', 'M001', 0, 1250, '早班', '10:00', 'AB001'), "
        "('T002', '2024-05-02', 'M001', 1, 70, '早班', '11:00', 'AB002')");
    site.exec(
        "INSERT INTO OPITEM (tradeno, tradedate, ctmno, pkno, goodno, tradeqty, saleprice, tunitqty) VALUES "
        "('T001', '2024-05-01', 'M001', 1, 'G1', 3, 33.333, 120), "
        "('T001', '2024-05-01', 'M001', 2, 'G1', 1, 1150, 60), "
        "('T002', '2024-05-02', 'M001', 1, 'G1', 1, 70, 60)");
    members::registerWindows();
    db::DataSession s(site.db());
    core::tempfile('F');
    const std::string alias = g._xalias;
    menu::historyTable(s, alias, "M001", 2, core::dateForm());
    members::Ctmhis w(s, alias);
    ASSERT_EQ(w.grid->rowCount(), 2);  // the voided sale is not there
    const std::string d = g.showDate(*Date::fromYmd(2024, 5, 1));
    EXPECT_EQ(w.grid->cellText(0, 0).toStdString(), d);
    EXPECT_EQ(w.grid->cellText(0, 2), "1250.00");
    EXPECT_EQ(w.grid->cellText(0, 5), "3");
    EXPECT_EQ(w.grid->cellText(0, 9), "100.00");
    EXPECT_EQ(w.grid->cellText(0, 8), "AB001");
    EXPECT_EQ(w.grid->cellText(1, 0), "");  // the sale's further line shows line values only
    EXPECT_EQ(w.grid->cellText(1, 2), "");
    EXPECT_EQ(w.grid->cellText(1, 6), "兩小時票");
    EXPECT_EQ(w.grid->cellText(1, 9), "1150.00");
    hdtest::screenshot(w, "ctmhis.png");
    core::erasetemp(s, alias);
}
