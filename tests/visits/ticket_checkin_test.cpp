// Check-in by ticket offscreen on a real data file: the reading rules as a scanner meets them, the
// list and its merging, the searches, the confirmation, the customer display and a second station
// spending the last use first.
#include <gtest/gtest.h>

#include "desk.h"

using namespace hd;
using namespace hd::visits;
using hdtest::at;
using hdtest::Desk;
using hdtest::listed;
using hdtest::scan;
using hdtest::Station;

namespace {

TEST(TicketCheckin, ReadingTickets) {
    struct Case {
        const char* what;
        bool merge;
        std::vector<const char*> scans;
        QStringList list;     // 票券明細 afterwards
        const char* refusal;  // the last box, "" for none
    } cases[] = {
        {"valid until today", false, {"V0"}, {"V0"}, ""},
        {"valid until yesterday", false, {"V1"}, {}, "S 此票號已過期!"},
        {"no uses left", false, {"Z0"}, {}, "S 此票號剩餘次數為0,不可入場!"},
        {"a single-use ticket not used yet", false, {"S0"}, {"S0"}, ""},
        {"a single-use ticket with a use date", false, {"S1"}, {}, "S 此票號已使用!"},
        {"read twice", false, {"A1", "A1"}, {"A1"}, "S 此票券號碼已讀入!"},
        {"read twice, merging", true, {"A1", "A1"}, {"A1"}, "S 此票券號碼已讀入!"},
        {"without merging the second replaces the first", false, {"A1", "A2"}, {"A2"}, ""},
        {"merging the same goods", true, {"A1", "A2"}, {"A1", "A2"}, ""},
        {"merging other goods", true, {"A1", "O1"}, {"A1"}, "S 此票券號碼商品不同無法合併!"},
        {"without merging other goods replace", false, {"A1", "O1"}, {"O1"}, ""},
        {"stopped: read, refused only at the confirmation", false, {"X1"}, {"X1"}, ""},
        {"not on file: the key field's refusal", false, {"NOPE"}, {}, "W 此資料不在檔內"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Desk d;
        d.ticket("V0", "TG", 5, "", "2024-05-15");
        d.ticket("V1", "TG", 5, "", "2024-05-14");
        d.ticket("Z0", "TG", 0, "2024-05-01");
        d.ticket("S0", "TS", 0);
        d.ticket("S1", "TS", 0, "2024-05-01");
        d.ticket("A1", "TG", 5);
        d.ticket("A2", "TG", 5);
        d.ticket("O1", "TO", 5);
        d.ticket("X1", "TG", 5, "", "", 1);
        d.run<Custin3>([&](Custin3& w) {
            w.merge->setChecked(c.merge);
            for (const char* t : c.scans) scan(w.ticketno->text1, t);
            EXPECT_EQ(hdtest::listed(w.list), c.list);
            EXPECT_EQ(d.last(), c.refusal);
            // The box is emptied and keeps the focus for the next scan, refused or read.
            EXPECT_EQ(w.ticketno->text(), "");
            EXPECT_TRUE(w.ticketno->text1->hasFocus());
        });
        EXPECT_EQ(d.count("SELECT COUNT(*) FROM MINDATA"), 0);
    }
}

TEST(TicketCheckin, ListMergingAndTheStoppedTicket) {
    Desk d;
    d.ticket("A1", "TG", 5);
    d.ticket("A2", "TG", 5);
    d.ticket("X1", "TG", 5, "", "", 1);
    d.run<Custin3>([&](Custin3& w) {
        w.merge->setChecked(true);
        scan(w.ticketno->text1, "A1");
        scan(w.ticketno->text1, "A2");
        EXPECT_EQ(listed(w.list), (QStringList{"A1", "A2"}));
        // Any change of 合併 starts the list afresh, and so does 清除.
        w.merge->setChecked(false);
        EXPECT_EQ(listed(w.list), QStringList());
        scan(w.ticketno->text1, "A1");
        w.button("clearbtn")->click();
        EXPECT_EQ(listed(w.list), QStringList());
        w.button("okbtn")->click();
        EXPECT_EQ(d.last(), "S 票券明細未輸入,請檢查");
        // A stopped ticket is read, then refused at the confirmation; the list stays.
        scan(w.ticketno->text1, "X1");
        w.button("okbtn")->click();
        EXPECT_EQ(d.last(), "S 票券號碼:X1已停用");
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(listed(w.list), QStringList{"X1"});
        // A number typed and not yet read is read by the touch on 確定.
        w.ticketno->text1->setFocus();
        w.ticketno->text1->typeText("A2");
        w.button("okbtn")->click();
    });
    EXPECT_EQ(d.rows({"mticket", "tradeqty"}), (std::vector<std::string>{",A2|1"}));
    EXPECT_EQ(d.rows({"ticketno", "remains"}, "TICKET"), (std::vector<std::string>{"A1|5", "A2|4", "X1|5"}));
}

TEST(TicketCheckin, OneUseLeftThenNone) {
    Desk d;
    d.ticket("A1", "TG", 1, "", "", 0, "M1");
    d.run<Custin3>([&](Custin3& w) {
        scan(w.ticketno->text1, "A1");
        w.button("okbtn")->click();
    });
    // No member typed: the ticket's owner, not the open sale's.
    EXPECT_EQ(d.rows({"ctmno", "mticket", "muqty"}), (std::vector<std::string>{"M1|,A1|60"}));
    EXPECT_EQ(d.rows({"remains", "usedate", "usetime"}, "TICKET"),
              (std::vector<std::string>{"0|2024-05-15|"}));
    d.run<Custin3>([&](Custin3& w) {
        scan(w.ticketno->text1, "A1");
        EXPECT_EQ(d.last(), "S 此票號剩餘次數為0,不可入場!");
        EXPECT_EQ(w.list->count(), 0);
    });
}

TEST(TicketCheckin, SearchesAndTheMember) {
    Desk d;
    d.ticket("A1", "TG", 5, "", "", 0, "M2");
    d.ticket("A2", "TG", 5, "", "", 0, "M1");
    d.ticket("B1", "TG", 5, "", "", 0, "M1");
    d.ticket("AB", "TG", 5);
    QStringList offered;
    d.picks.push_back("looktick");
    ui::registerPickWindow("looktick", [&](const ui::PickCall& c) {
        offered.clear();
        db::Cursor& l = c.caller->session().at(c.listAlias.toStdString());
        EXPECT_EQ(QString::fromStdString(c.caller->session().selected()).toLower(), c.listAlias.toLower());
        l.scan([&](db::Cursor& r) {
            offered << QString::fromStdString(r.str("ticketno"));
            return true;
        });
        return offered.isEmpty() ? QString() : offered.back().leftJustified(20);
    });
    d.pick("ctmsfmt", "M1        ");
    d.run<Custin3>([&](Custin3& w) {
        w.merge->setChecked(true);
        // Narrowed by the number typed (as its beginning) and by the member typed.
        w.ticketno->text1->setFocus();
        w.ticketno->text1->typeText("A");
        w.button("seekbtn")->click();
        EXPECT_EQ(offered, (QStringList{"A1", "A2", "AB"}));
        EXPECT_EQ(listed(w.list), QStringList{"AB"});  // the pick is read as if scanned
        EXPECT_EQ(w.ticketno->text(), "");
        w.button("ctmseekbtn")->click();
        QApplication::processEvents();
        EXPECT_EQ(w.ctmno->text(), "M1");
        EXPECT_TRUE(w.ticketno->text1->hasFocus());
        w.button("seekbtn")->click();
        EXPECT_EQ(offered, (QStringList{"A2", "B1"}));
        EXPECT_EQ(listed(w.list), (QStringList{"AB", "B1"}));
        w.button("okbtn")->click();
    });
    // A member typed is the visit's, whatever the tickets' owners.
    EXPECT_EQ(d.rows({"ctmno", "mticket", "tradeqty", "muqty"}),
              (std::vector<std::string>{"M1|,AB,B1|2|120"}));
    EXPECT_EQ(d.session->selected(), "outp_v");
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM MINDATA"), 1);
}

TEST(TicketCheckin, TheTicketsOnTheCustomerDisplay) {
    Desk d;
    d.dualScreen();
    d.ticket("A1", "TG", 3, "", "", 0, "M1");
    d.ticket("A2", "TG", 1, "", "", 0, "M1");
    std::string atQuestion;
    d.hook.onAsk = [&](const core::MsgRequest& r) {
        if (r.text.find("會員入場完畢") != std::string::npos) atQuestion = d.display();
    };
    d.hook.answers = {core::kYes};
    d.run<Custin3>([&](Custin3& w) {
        w.merge->setChecked(true);
        scan(w.ticketno->text1, "A1");
        scan(w.ticketno->text1, "A2");
        hdtest::screenshot(w, "visits-custin3.png");
        w.button("okbtn")->click();
    });
    // The uses left after this one, over the tickets that have any: 2 + 0.
    EXPECT_EQ(atQuestion, "M1|王小明|1|2");
    EXPECT_EQ(d.display(), "||0|0");
}

TEST(TicketCheckin, TwoStationsSpendTheLastUseOnce) {
    Desk d;
    d.ticket("A1", "TG", 1);
    Station other(d.dir.path(), {"held", "ticket", "2024-05-15", "A1"});
    ASSERT_TRUE(other.waitFor("held"));
    d.db().setLockAttemptMs(300);
    bool let = false;
    d.hook.onAsk = [&](const core::MsgRequest& r) {
        if (r.text.find("鎖定") == std::string::npos || let) return;
        let = true;
        other.go();
    };
    d.hook.answers = {core::kRetry, core::kRetry, core::kRetry};
    bool open = false;
    d.run<Custin3>([&](Custin3& w) {
        scan(w.ticketno->text1, "A1");  // read while the other station's use is not committed
        EXPECT_EQ(listed(w.list), QStringList{"A1"});
        w.button("okbtn")->click();
        open = w.isVisible();
    });
    EXPECT_TRUE(let);
    EXPECT_EQ(other.result(), "key 20240515100000");
    EXPECT_EQ(d.last(), "S 此票號剩餘次數為0,不可入場!");
    EXPECT_TRUE(open);  // refused under the lock: the window stays for another ticket
    EXPECT_EQ(d.rows({"remains"}, "TICKET"), (std::vector<std::string>{"0"}));
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM MINDATA"), 1);
}

}  // namespace
