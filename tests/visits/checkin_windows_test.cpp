// The check-in windows offscreen on a real data file, pressed by their buttons: the rows each kind
// writes and the entry slip read back from its PDF, the entry chooser, check-in by goods, paid sale
// and member, the customer display's member block, a refused commit and second stations.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>

#include "desk.h"

using namespace hd;
using namespace hd::visits;
using hdtest::at;
using hdtest::Desk;
using hdtest::scan;
using hdtest::Station;

namespace {

// The order here is the order of the columns in the expected row strings, joined by bars, so a
// change here means rewriting those strings. An empty column leaves nothing between its bars:
// "20240515095900|M9|2024-05-15|10:00:00||G60||0|A|2|0" has no tradeno and no mticket, then muqty
// 0, schno A, tradeqty 2 and ctminmk 0.
const std::vector<std::string> kRowFields = {"midkey",  "ctmno", "indate", "mtime",    "tradeno", "goodno",
                                             "mticket", "muqty", "schno",  "tradeqty", "ctminmk"};

// Adds one line to a sale and creates the sale's header with the first one. The member counts only
// in the call that creates the header: S0001 built from three lines keeps the M5 of its first
// call, though the later two pass none.
void saleLine(Desk& d, const std::string& tradeno, const std::string& goodno, double qty, int tunitqty,
              const std::string& ctmno = "") {
    d.exec(
        "INSERT INTO OUTP (tradeno, ctmno) SELECT ?, ? WHERE NOT EXISTS (SELECT 1 FROM OUTP WHERE tradeno = "
        "?)",
        {tradeno, ctmno, tradeno});
    // pkno is the number of lines the sale already has plus one, so the lines of a sale are
    // numbered 1, 2, 3 in the order of the calls.
    d.exec(
        "INSERT INTO OPITEM (tradeno, goodno, tradeqty, tunitqty, pkno) VALUES (?, ?, ?, ?, "
        "(SELECT COUNT(*) + 1 FROM OPITEM WHERE tradeno = ?))",
        {tradeno, goodno, qty, static_cast<int64_t>(tunitqty), tradeno});
}

// The window's 確定 at 10:00:00: the batch key was taken when it opened at 09:59:00.
template <class W>
void confirmAtTen(Desk& d, W& w) {
    // The clock moves before the click because the confirm reads it. With the two times apart, a
    // row shows which one went where: midkey 20240515095900 is the opening, mtime 10:00:00 the
    // confirm.
    d.clockAt = at("2024-05-15", "10:00:00");
    w.button("okbtn")->click();
}

// ---------------------------------------------------------------- the rows and the slip

TEST(CheckinWindows, TheRowsOfEachKindAndTheirSlips) {
    // One kind of check-in from its preparation to its results. checkIn has to end with the
    // confirm, since the rows and the PDF are read as soon as it returns.
    struct Case {
        const char* kind;
        // May be left empty, as in the goods cases, and is then not called.
        std::function<void(Desk&)> setUp;
        std::function<void(Desk&)> checkIn;  // opens the window and confirms
        // Compared as a whole list, so a row too many, a row missing or another order fails the
        // case.
        std::vector<std::string> rows;
        std::vector<const char*> slip;     // in the slip's text, blanks squeezed
        // "2024/05/15 1" catches a leave time from 10 o'clock on that should not be there. The
        // entry time does not match it, because 時間 stands between its date and its hour.
        std::vector<const char*> notSlip;  // not in it
    } cases[] = {
        {"goods: 2 × 60 minutes promised on the slip, 0 kept",
         {},
         [](Desk& d) {
             // The 2 entered replaces the 1 that the scan puts in. The slip then promises 2 × 60 =
             // 120 minutes, so 10:00 becomes 12:00, while the row stores muqty 0.
             ui::setKeypadRunner([](QWidget*, const ui::KeypadCall&) { return Decimal(2); });
             d.run<Custin1>([&](Custin1& w) {
                 scan(w.goodno->text1, "G60");
                 w.button("qtybtn")->click();
                 confirmAtTen(d, w);
             });
         },
         {"20240515095900|M9|2024-05-15|10:00:00||G60||0|A|2|0"},
         {"批次序號 20240515095900", "入場日期 2024/05/15 時間 10:00:00", "預計離場 2024/05/15 12:00:00",
          "會員 M9", "服務人員 S01 班別 A", "計時一小時", "G60 2 120", "合計時數(分) 120"},
         {}},
        {"goods without unit minutes: no leave",
         {},
         [](Desk& d) {
             d.run<Custin1>([&](Custin1& w) {
                 scan(w.goodno->text1, "N");  // the quantity becomes 1
                 confirmAtTen(d, w);
             });
         },
         {"20240515095900|M9|2024-05-15|10:00:00||N||0|A|1|0"},
         {"預計離場\n銷售單號", "飲料", "N 1"},
         {"2024/05/15 1"}},
        {"ticket: three merged, 180 minutes, one use off each",
         [](Desk& d) {
             for (const char* t : {"A1", "A2", "A3"}) d.ticket(t, "TG", 5);
         },
         [](Desk& d) {
             d.run<Custin3>([&](Custin3& w) {
                 // With merge on, the three scans end in one row instead of a batch per ticket:
                 // mticket ",A1,A2,A3" with its leading comma, tradeqty 3 and muqty 3 × 60 = 180,
                 // which puts the leave at 13:00.
                 w.merge->setChecked(true);
                 for (const char* t : {"A1", "A2", "A3"}) scan(w.ticketno->text1, t);
                 confirmAtTen(d, w);
             });
         },
         {"20240515095900||2024-05-15|10:00:00||TG|,A1,A2,A3|180|A|3|0"},
         {"預計離場 2024/05/15 13:00:00", "十次票", "TG 3 180", "票券 A1 每張 5 次"},
         {}},
        {"paid sale: a row per timed line, the leave from the first",
         [](Desk& d) {
             // The two timed lines give 2 × 60 = 120 and 1 × 30 = 30 minutes, 150 on the slip, but
             // the leave is 10:00 plus the first line's 120, so 12:00 and not 12:30. The untimed N
             // gets no row. M5 belongs to the sale's header; the rows carry the M9 of the
             // cashier's open sale.
             saleLine(d, "S0001", "G60", 2, 60, "M5");
             saleLine(d, "S0001", "N", 1, 0);
             saleLine(d, "S0001", "G30", 1, 30);
         },
         [](Desk& d) {
             d.run<Custin2>([&](Custin2& w) {
                 scan(w.tradeno->text1, "S0001");
                 confirmAtTen(d, w);
             });
         },
         {"20240515095900|M9|2024-05-15|10:00:00|S0001|G60||120|A|2|0",
          "20240515095900|M9|2024-05-15|10:00:00|S0001|G30||30|A|1|0"},
         {"預計離場 2024/05/15 12:00:00", "銷售單號 S0001", "G60 2 120", "G30 1 30", "合計時數(分) 150"},
         {"飲料"}},
        {"member by card: the member's number, the entry goods of 4/370",
         [](Desk& d) { d.flag("4", 369, "1"); },
         [](Desk& d) {
             d.run<Custin4>([&](Custin4& w) {
                 scan(w.member, "CARD1");
                 // The card is resolved to its member at the scan, before the confirm, which is
                 // why the row holds M1 and not CARD1.
                 EXPECT_EQ(w.ctmname->text(), "王小明");
                 confirmAtTen(d, w);
             });
         },
         {"20240515095900|M1|2024-05-15|10:00:00||MEM||0|A|1|1"},
         {"會員 M1", "會員入場", "MEM 1"},
         {"2024/05/15 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Desk d;
        // Switched on before setUp, so that a case can still change the flags behind the slip.
        d.slipOn();
        // Calling an empty std::function throws, so the cases without preparation are passed over
        // here.
        if (c.setUp) c.setUp(d);
        c.checkIn(d);
        EXPECT_EQ(d.rows(kRowFields), c.rows) << d.last();
        const QString slip = d.slip();
        for (const char* want : c.slip)
            EXPECT_TRUE(slip.contains(hdtest::squeeze(QString::fromUtf8(want)))) << want << "\n"
                                                                                 << slip.toStdString();
        for (const char* not_ : c.notSlip)
            EXPECT_FALSE(slip.contains(hdtest::squeeze(QString::fromUtf8(not_)))) << not_ << "\n"
                                                                                  << slip.toStdString();
        // The cashier's sale header is the current cursor again.
        EXPECT_EQ(d.session->selected(), "outp_v");
        // Comparing addresses works because the loop takes the cases by reference; with a copy in
        // c this would never be true.
        if (&c == &cases[0]) {  // the full slip kept beside the screenshots, to be looked at
            const QString kept =
                QString::fromStdString((hdtest::binDir().parent_path() / "visits-rpoutfmti.pdf").string());
            // QFile::copy does not overwrite, so the file of an earlier run has to go first. The
            // result is not checked, since on a first run there is nothing to remove.
            QFile::remove(kept);
            EXPECT_TRUE(QFile::copy(d.pdf, kept));
        }
    }
}

TEST(CheckinWindows, TheSmallSlipAndNoSlip) {
    {  // the small layout by 4/367
        Desk d;
        d.slipOn(true);
        // G30 once is 30 minutes, so the small slip has to show 10:00 plus 30 minutes as the
        // leave.
        d.run<Custin1>([&](Custin1& w) {
            scan(w.goodno->text1, "G30");
            confirmAtTen(d, w);
        });
        const QString slip = d.slip();
        EXPECT_TRUE(slip.contains("20240515095900")) << slip.toStdString();
        EXPECT_TRUE(slip.contains(hdtest::squeeze("離場 2024/05/15 10:30:00"))) << slip.toStdString();
        EXPECT_FALSE(slip.contains("服務人員"));
        EXPECT_TRUE(d.hook.texts.empty());  // the printed slip carries the key: no note beside it
    }
    // Three ways to end up without a printed slip. printer goes to flag 4/323 and p369 to flag
    // 4/369; member chooses the member window, where 4/369 decides about the slip, instead of the
    // goods window.
    struct {
        const char* what;
        const char* printer;
        const char* p369;
        bool member;
        const char* said;
    } none[] = {
        {"a blank printer name: nothing, said nothing", "", "1", false, ""},
        {"a member check-in with 4/369 '0'", "SLIP", "0", true, ""},
        {"a printer this station lacks: the preview, said once", "LOST", "1", false,
         "S 入場單改在預覽視窗顯示:印表機「LOST」未安裝。"},
    };
    for (const auto& c : none) {
        SCOPED_TRACE(c.what);
        Desk d;
        d.slipOn();
        // Set after slipOn, so that the case's own printer and 4/369 are the values in force when
        // the window confirms.
        d.flag("4", 323, c.printer, 40);
        d.flag("4", 369, c.p369);
        if (c.member)
            d.run<Custin4>([&](Custin4& w) {
                scan(w.member, "M1");
                confirmAtTen(d, w);
            });
        else
            d.run<Custin1>([&](Custin1& w) {
                scan(w.goodno->text1, "G60");
                confirmAtTen(d, w);
            });
        // The entry is saved whatever becomes of the slip: one row in each of the three cases,
        // with no PDF beside it.
        EXPECT_EQ(d.count("SELECT COUNT(*) FROM MINDATA"), 1);
        EXPECT_FALSE(QFileInfo::exists(d.pdf));
        EXPECT_EQ(d.last().substr(0, std::string(c.said).size()), c.said);
        // The preview stands in for a printer that is named but not installed. A blank name and a
        // switched-off member slip open none.
        EXPECT_EQ(d.previews.size(), std::string(c.printer) == "LOST" ? 1u : 0u);
        // Without a slip the check-in says it is made, with the key the guest needs at check-out.
        const std::string key = d.rows({"midkey"}).at(0);
        // An ASSERT, because the next line indexes the list and must not run on an empty one.
        ASSERT_EQ(d.hook.texts.size(), 1u);
        EXPECT_EQ(d.hook.texts[0], checkinDoneNote(key));
    }
}

// ---------------------------------------------------------------- a refused commit

TEST(CheckinWindows, ARefusedCommitLeavesNothingAndClosesTheWindow) {
    // A second station holds the write lock while this window confirms, and the lock question is
    // answered with cancel. Everything the check-in would have changed is then compared with its
    // state before: the rows, the ticket's uses, the PDF and the customer display.
    Desk d;
    d.slipOn();
    d.dualScreen();
    d.ticket("A1", "TG", 3);
    // The display is given a member first so that "unchanged" can be told from "blanked": on an
    // empty display the comparison at the end would also pass after a wipe.
    core::showMember(core::memberBlock("M9"));  // what the customer display shows before
    const std::string shown = d.display();
    Station holder(d.dir.path(), {"hold"});
    ASSERT_TRUE(holder.waitFor("held"));
    // Shortens the wait for the lock to 200 ms, so the lock question comes soon instead of after
    // the usual wait.
    d.db().setLockAttemptMs(200);
    d.hook.answers = {core::kCancel};  // "R目前檔案被鎖定,請重試": give up
    bool closed = false;
    d.run<Custin3>([&](Custin3& w) {
        scan(w.ticketno->text1, "A1");
        confirmAtTen(d, w);
        // Taken inside the callback, where the window can still be asked; the check itself follows
        // after the run.
        closed = !w.isVisible();
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(d.last(), "S 入場失敗");
    // The holder has to finish before the tables are read, so that the counts below are not taken
    // while its lock is still held.
    holder.go();
    EXPECT_EQ(holder.result(), "held");
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM MINDATA"), 0);
    // Three uses left and an empty usedate: the scan alone takes nothing off the ticket, and the
    // failed save has left no trace on it.
    EXPECT_EQ(d.rows({"remains", "usedate"}, "TICKET"), (std::vector<std::string>{"3|"}));
    EXPECT_FALSE(QFileInfo::exists(d.pdf));
    EXPECT_EQ(d.display(), shown);
    EXPECT_FALSE(d.said("會員入場完畢"));
}

// ---------------------------------------------------------------- batch keys

TEST(CheckinWindows, TwoStationsInOneSecondKeepTwoBatches) {
    Desk d;
    // Set before the window opens, since the key comes from the second of opening. The other
    // station is given the same date and time, so both start with 20240515100000.
    d.clockAt = at("2024-05-15", "10:00:00");
    Station other(d.dir.path(), {"goods", "2024-05-15", "10:00:00", "G60"});
    ASSERT_TRUE(other.waitFor("ready"));
    d.run<Custin1>([&](Custin1& w) {
        EXPECT_EQ(w.keyBox()->text(), "20240515100000");
        EXPECT_EQ(w.dateBox()->text(), "113.05.15");  // the date form of 1/31
        scan(w.goodno->text1, "G30");
        // The other station saves between this window's opening and its confirm. The key on screen
        // was free when it was shown and is taken when it is saved, so the save itself has to move
        // on to the suffix -01.
        other.go();
        EXPECT_EQ(other.result(), "key 20240515100000");
        w.button("okbtn")->click();
        EXPECT_EQ(w.keyBox()->text(), "20240515100000-01");  // 批次序號 shows the key stored
    });
    EXPECT_EQ(d.rows({"midkey", "goodno"}),
              (std::vector<std::string>{"20240515100000|G60", "20240515100000-01|G30"}));
    // Closing the other station's batch leaves this one inside.
    ASSERT_TRUE(closebatch(d.db(), "20240515100000", fixedClock(at("2024-05-15", "10:30:00"))).ok);
    // The closed batch has its mltime and the -01 batch has none, so closing compares the whole
    // key; a match on the beginning of the key would have closed both.
    EXPECT_EQ(d.rows({"midkey", "mltime"}),
              (std::vector<std::string>{"20240515100000|10:30:00", "20240515100000-01|"}));
}

// ---------------------------------------------------------------- the entry chooser

TEST(CheckinWindows, TheEntryChooser) {
    qputenv("HD_QUIT_AFTER_MS", "1");  // the not-built notice does not wait
    // Flag 5/317 brings in restbtn and 5/378 deskbtn, giving five, six and seven buttons. The
    // order of the layouts matters, because each window has to be higher than the one before.
    struct {
        const char* p317;
        const char* p378;
        std::vector<const char*> shown;
    } layouts[] = {
        {"0", "0", {"goodsbtn", "memberbtn", "ticketbtn", "salebtn", "endbtn"}},
        {"1", "0", {"goodsbtn", "memberbtn", "ticketbtn", "salebtn", "restbtn", "endbtn"}},
        {"1", "1", {"goodsbtn", "memberbtn", "ticketbtn", "salebtn", "restbtn", "deskbtn", "endbtn"}},
    };
    int previousHeight = 0;
    for (const auto& l : layouts) {
        Desk d;
        d.flag("5", 317, l.p317);
        d.flag("5", 378, l.p378);
        // Shown without entering its modal loop, since only the layout is looked at. The show is
        // needed: a child widget does not count as visible while its window is hidden.
        Custin w(*d.session, {}, nullptr);
        w.show();
        std::vector<const char*> shown;
        for (const char* b :
             {"goodsbtn", "memberbtn", "ticketbtn", "salebtn", "restbtn", "deskbtn", "endbtn"})
            if (w.button(b)->isVisible()) shown.push_back(b);
        EXPECT_EQ(shown, l.shown);
        EXPECT_GT(w.height(), previousHeight);  // the window holds the buttons shown, no more
        previousHeight = w.height();
        if (std::string(l.p378) == "1") hdtest::screenshot(w, "visits-custin.png");
    }

    Desk d;
    d.flag("5", 317, "1");
    d.flag("5", 378, "1");
    // Each check-in opens over the chooser and leaves it open.
    int opened = 0;
    // A start value the window does not answer with, so a run that hands nothing back cannot pass
    // for "0" or "1".
    std::string answer = "unset";
    // Runs the chooser once: act is armed before run() because run() blocks until the window
    // closes. If act leaves it open, endClick closes it, otherwise run() would not return. The
    // answer is read from the window's variables afterwards.
    auto chooser = [&](const std::function<void(Custin&)>& act) {
        visits::DeskVars sent;
        sent.clock = d.clock();
        Custin w(*d.session, sent, nullptr);
        hdtest::onModal<Custin>([&](Custin& x) {
            act(x);
            if (x.isVisible()) x.endClick();
        });
        w.run();
        answer = w.vars().lcFrontmk;
    };
    chooser([&](Custin& w) {
        // Each button is paired with a step that arms a handler for the window it should open. The
        // handler counts the window and closes it, so four in opened means that all four types
        // came up.
        const std::pair<const char*, std::function<void()>> buttons[] = {
            {"goodsbtn", [&] { hdtest::onModal<Custin1>([&](Custin1& c) { ++opened, c.closeClick(); }); }},
            {"memberbtn", [&] { hdtest::onModal<Custin4>([&](Custin4& c) { ++opened, c.closeClick(); }); }},
            {"ticketbtn", [&] { hdtest::onModal<Custin3>([&](Custin3& c) { ++opened, c.closeClick(); }); }},
            {"salebtn", [&] { hdtest::onModal<Custin2>([&](Custin2& c) { ++opened, c.closeClick(); }); }},
        };
        for (const auto& [name, expect] : buttons) {
            // Has to come before the click: the click returns only after the check-in window has
            // closed, and by then it is too late to arm anything.
            expect();
            d.session->select("mindata");  // the check-in selects the sale header again
            w.button(name)->click();
            EXPECT_EQ(d.session->selected(), "outp_v") << name;
            EXPECT_TRUE(w.isVisible()) << name;
        }
        // The leave entry and the desk counter are not built: they say so.
        w.button("restbtn")->click();
        EXPECT_TRUE(w.isVisible());
        // The desk counter only with overtime priced by goods.
        for (const char* method : {"0", "1"}) {
            // Of the values tried for 3/104, "0" and "1" are refused and "2" lets the button
            // through to the registered window.
            d.flag("3", 104, method);
            w.button("deskbtn")->click();
            EXPECT_EQ(d.last(), "S 逾時計算方式採非貨品，無法進入桌況前台！");
            EXPECT_TRUE(w.isVisible());
        }
        d.flag("3", 104, "2");
        // The desk counter gets the cashier's variables and answers them.
        auto desk = [](const char* frontmk) {
            return [frontmk](QWidget*, const QVariantList& args) {
                // The variables are unpacked, changed in one field and packed again, so whatever
                // else the chooser sent goes back with the answer.
                visits::DeskVars v = visits::deskVars(args.value(0));
                v.lcFrontmk = frontmk;
                return visits::toVariant(v);
            };
        };
        ui::registerWindow("tcounter", "桌況前檯", desk("0"));
        w.button("deskbtn")->click();
        EXPECT_TRUE(w.isVisible());  // back without a sale handed over
        // Registering the same name again replaces the counter that answers "0" with one that
        // answers "1". The chooser stays for the first and closes for the second, passing the "1"
        // on as its own answer.
        ui::registerWindow("tcounter", "桌況前檯", desk("1"));
        w.button("deskbtn")->click();  // a sale handed back to the cashier: the chooser goes too
        EXPECT_FALSE(w.isVisible());
    });
    // Taken out so that the name is free for the counter with its own recording, registered
    // further down.
    ui::unregisterWindow("tcounter");
    EXPECT_EQ(opened, 4);
    EXPECT_EQ(answer, "1");
    chooser([](Custin& w) { w.button("endbtn")->click(); });
    EXPECT_EQ(answer, "0");

    // By name, as the cashier's 入場 opens it: in the cashier's session, its variables (the clock, the
    // billed lines) handed through to the desk counter and answered back.
    ui::StdForms cashier("output4", nullptr, d.session.get());
    visits::DeskVars sent;
    sent.clock = d.clock();
    // One billed batch goes in and the counter adds a second under another key. That separates the
    // two directions: atDesk must equal what was sent, and back must hold both.
    sent.billed["20240515090000"] = {7};
    visits::DeskVars atDesk;
    ui::registerWindow("tcounter", "桌況前檯", [&](QWidget*, const QVariantList& args) {
        atDesk = visits::deskVars(args.value(0));
        visits::DeskVars v = atDesk;
        v.lcFrontmk = "1";
        v.billed["20240515093000"] = {8};
        return visits::toVariant(v);
    });
    // Armed before openWindow, which blocks until the chooser closes. The press on deskbtn is
    // enough to close it, because this counter answers "1".
    hdtest::onModal<Custin>([](Custin& w) { w.button("deskbtn")->click(); });
    const visits::DeskVars back =
        visits::deskVars(ui::openWindow("custin", &cashier, {visits::toVariant(sent)}));
    // The registered function refers to locals of this test, so it must not stay behind under the
    // name.
    ui::unregisterWindow("tcounter");
    EXPECT_EQ(atDesk.billed, sent.billed);
    EXPECT_EQ(atDesk.clock().serial(), d.clockAt.serial());
    EXPECT_EQ(back.lcFrontmk, "1");
    EXPECT_EQ(back.billed.size(), 2u);
    // Without a cashier's open sale no check-in opens: said, the variables come back as they went.
    for (const char* name : {"custin", "custin1", "custin2", "custin3", "custin4"}) {
        // A null parent means no cashier and so no open sale. For the chooser the billed lines are
        // compared as well, since a cashier would take the answer as its new variables.
        const QVariant none = ui::openWindow(name, nullptr, {visits::toVariant(sent)});
        EXPECT_EQ(d.last(), "S 入場處理須由前台收銀開啟") << name;
        if (std::string(name) == "custin") {
            EXPECT_EQ(visits::deskVars(none).billed, sent.billed);
        }
    }
    // The environment belongs to the whole process, so without this the tests that follow would
    // run with the shortened wait.
    qunsetenv("HD_QUIT_AFTER_MS");
}

// ---------------------------------------------------------------- check-in by goods

TEST(CheckinWindows, GoodsQuantityAndRefusals) {
    Desk d;
    // The keypad is the cashier's qtyadd opened by qtyadd2 with 110, 515 and the quantity.
    std::vector<ui::KeypadCall> calls;
    // Read by the runner at each press, so one runner serves the whole test: a number is a
    // quantity entered, nullopt a cancel and a zero Decimal an entered 0.
    std::optional<Decimal> answer;
    ui::setKeypadRunner([&](QWidget*, const ui::KeypadCall& c) {
        calls.push_back(c);
        return answer;
    });
    ui::PickCall seekCall;
    // The pick comes back padded with blanks, like a fixed-width field, and the box is expected to
    // show it trimmed as "G30".
    d.pick("seekgoodt", "G30                 ", &seekCall);
    d.run<Custin1>([&](Custin1& w) {
        EXPECT_EQ(w.quantity->text(), "0");
        // Picked: the goods and its name, and a quantity of 0 becomes 1.
        w.button("seekbtn")->click();
        EXPECT_EQ(seekCall.value, "");  // from a blank start
        EXPECT_EQ(w.goodno->text(), "G30");
        EXPECT_EQ(w.goodname->text(), "計時半小時");
        EXPECT_EQ(w.quantity->text(), "1");
        answer = Decimal(3);
        w.button("qtybtn")->click();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].name, "qtyadd");
        EXPECT_EQ(calls[0].args, (QVariantList{110, 515}));
        // The keypad starts from the quantity on screen, here the 1 that picking the goods put in
        // place of 0.
        EXPECT_EQ(calls[0].start, Decimal(1));
        EXPECT_EQ(w.qty(), Decimal(3));
        hdtest::screenshot(w, "visits-custin1.png");
        // A cancelled keypad, or 0, keeps the quantity.
        answer = std::nullopt;
        w.button("qtybtn")->click();
        answer = Decimal();
        w.button("qtybtn")->click();
        EXPECT_EQ(w.qty(), Decimal(3));
        // Typed goods keep a quantity already entered.
        scan(w.goodno->text1, "G60");
        EXPECT_EQ(w.goodname->text(), "計時一小時");
        EXPECT_EQ(w.qty(), Decimal(3));
        // A cancelled search blanks the name only.
        d.pick("seekgoodt", "");
        w.button("seekbtn")->click();
        EXPECT_EQ(w.goodno->text(), "G60");
        EXPECT_EQ(w.goodname->text(), "");
        // 清除: no goods, quantity 0.
        w.button("clearbtn")->click();
        EXPECT_EQ(w.goodno->text(), "");
        EXPECT_EQ(w.quantity->text(), "0");
        w.button("okbtn")->click();
        EXPECT_EQ(d.last(), "S 商品代號未輸入,請檢查");
        // A number not on file is refused at the touch on 確定 as on leaving the box.
        w.goodno->text1->setFocus();
        // Typed without completing the entry, so the number is still unchecked when 確定 is pressed,
        // and the press has to bring up the refusal itself.
        w.goodno->text1->typeText("NOPE");
        w.button("okbtn")->click();
        EXPECT_EQ(d.hook.asked.back().text, "此資料不在檔內");
        EXPECT_TRUE(w.isVisible());
    });
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM MINDATA"), 0);
    // qtyadd2 by name: the quantity entered, "0" for a cancel.
    answer = std::nullopt;
    // The third argument is the starting quantity. A cancel gives "0" and not the 2 it started
    // from, and an entered 2.5 comes back with its decimals.
    EXPECT_EQ(ui::openWindow("qtyadd2", nullptr, {110, 515, "2"}).toString(), "0");
    answer = *Decimal::parse("2.5");
    EXPECT_EQ(ui::openWindow("qtyadd2", nullptr, {110, 515, "2"}).toString(), "2.5");
}

// ---------------------------------------------------------------- check-in by paid sale

TEST(CheckinWindows, PaidSale) {
    struct Case {
        const char* what;
        std::function<void(Desk&)> setUp;
        const char* typed;
        // For 1.5 × 60 the minutes come from the unrounded quantity, 90, while tradeqty is stored
        // as 2; minutes taken from the rounded quantity would be 120. A refused case lists what
        // was in the table before, which is the row K1 for S0003.
        std::vector<std::string> rows;  // tradeno, goodno, tradeqty, muqty, ctmno
        // An empty text means that the check-in goes through, and the window is then expected to
        // be closed.
        const char* refusal;            // and the window stays open
    } cases[] = {
        {"1.5 × 60: stored as 2 and 90",
         [](Desk& d) { saleLine(d, "S0001", "G60", 1.5, 60, "M5"); },
         "S0001",
         {"S0001|G60|2|90|M9"},
         ""},
        {"only untimed lines",
         [](Desk& d) { saleLine(d, "S0002", "N", 1, 0); },
         "S0002",
         {},
         "S 此銷售單沒有計時商品,故不可入場!"},
        {"entered at its own checkout",
         [](Desk& d) {
             saleLine(d, "S0003", "G60", 1, 60);
             // K1 is an earlier entry that already carries S0003. The refusal must leave it as the
             // sole row, which is why the case expects one row with a blank member.
             d.visit("K1", "", "2024-05-14", "10:00:00", "G60", "", "", 0, "S0003", 60);
         },
         "S0003",
         {"S0003|G60|1|60|"},
         "S 此張銷售單號已入場,請檢查!"},
        {"blank", {}, "", {}, "S 銷售單號未輸入,請檢查"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Desk d;
        if (c.setUp) c.setUp(d);
        bool open = false;
        d.run<Custin2>([&](Custin2& w) {
            scan(w.tradeno->text1, c.typed);
            w.button("okbtn")->click();
            open = w.isVisible();
        });
        EXPECT_EQ(d.rows({"tradeno", "goodno", "tradeqty", "muqty", "ctmno"}), c.rows);
        EXPECT_EQ(open, c.refusal[0] != 0);
        if (c.refusal[0]) {
            // rfind from position 0 finds the text only at the very start, so this is a test for a
            // prefix and the message may go on after it.
            EXPECT_EQ(d.last().rfind(c.refusal, 0), 0u) << d.last();
        }
    }
    // A number not in OUTP is the key field's refusal; the search fills the box.
    Desk d;
    saleLine(d, "S0009", "G60", 1, 60);
    ui::PickCall call;
    d.pick("seekoutp", "S0009     ", &call);
    d.run<Custin2>([&](Custin2& w) {
        w.tradeno->text1->setFocus();
        // S9 is on no sale. The refusal leaves it in the box, and the search then starts from that
        // text, which call.value shows.
        w.tradeno->text1->typeText("S9");
        w.button("okbtn")->click();
        EXPECT_EQ(d.hook.asked.back().text, "此資料不在檔內");
        w.button("seekbtn")->click();
        EXPECT_EQ(call.value, "S9");
        EXPECT_EQ(call.row, 1);
        EXPECT_EQ(call.col, 1);
        EXPECT_EQ(w.tradeno->text(), "S0009");
        hdtest::screenshot(w, "visits-custin2.png");
        w.button("clearbtn")->click();
        EXPECT_EQ(w.tradeno->text(), "");
    });
}

// ---------------------------------------------------------------- member check-in

TEST(CheckinWindows, MemberChecks) {
    // The first three cases are about the member's end date and the others about visits still
    // open. visits holds earlier rows of the same member, and an empty outdate makes such a row an
    // open one.
    struct Case {
        const char* what;
        // The end date is inclusive against the business date 2024-05-15: that day still enters
        // and 2024-05-14 is refused. An empty date sets no end.
        const char* enddate;
        // With "1" an open visit holds the member back, whether it dates from yesterday, today or
        // past midnight. With "0" the same open row of today does not.
        const char* p384;
        std::vector<std::vector<std::string>> visits;  // midkey, indate, outdate
        const char* refusal;
    } cases[] = {
        {"no end date", "", "0", {}, ""},
        {"ends on the business date", "2024-05-15", "0", {}, ""},
        {"ended the day before", "2024-05-14", "0", {}, "S 此會員已過有效日，無法入場!"},
        {"open row of yesterday",
         "",
         "1",
         {{"K0", "2024-05-14", ""}},
         "S 此會員有未出場資料，請先進行出場!\n批次序號:K0,"},
        {"open row entered past midnight",
         "",
         "1",
         {{"K1", "2024-05-16", ""}},
         "S 此會員有未出場資料，請先進行出場!\n批次序號:K1,"},
        {"open row of today", "", "1", {{"K0", "2024-05-15", ""}}, "S 此會員有未出場資料，請先進行出場!"},
        {"open row of today, not held with 4/384 '0'", "", "0", {{"K0", "2024-05-15", ""}}, ""},
        {"row of today with its exit", "", "1", {{"K0", "2024-05-15", "2024-05-15"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Desk d;
        d.member("M7", "CARD7", "陳七", c.enddate);
        d.flag("4", 384, c.p384);
        for (const auto& v : c.visits)
            d.visit(v[0], "M7", v[1], "08:00:00", "MEM", v[2], v[2].empty() ? "" : "09:00:00", 60);
        bool open = false;
        d.run<Custin4>([&](Custin4& w) {
            scan(w.member, "CARD7");
            w.button("okbtn")->click();
            open = w.isVisible();
        });
        // The earlier rows have the keys K0 and K1, so the pattern counts just the row this
        // check-in made, whose key begins with the year.
        EXPECT_EQ(d.count("SELECT COUNT(*) FROM MINDATA WHERE midkey LIKE '2024%'"), c.refusal[0] ? 0 : 1);
        EXPECT_EQ(open, c.refusal[0] != 0);
        if (c.refusal[0]) {
            EXPECT_EQ(d.last().rfind(c.refusal, 0), 0u) << d.last();
        }
    }
}

TEST(CheckinWindows, MemberWindow) {
    Desk d;
    // The path is relative to the station's data directory, where the picture is written below.
    // Both have to be in place before the member is picked.
    d.exec("UPDATE CTM SET photo01 = 'jpg/m1.png' WHERE ctmno = 'M1'");
    {
        QImage face(20, 20, QImage::Format_RGB32);
        face.fill(Qt::red);
        std::filesystem::create_directories(d.dir.path() / "jpg");
        ASSERT_TRUE(face.save(QString::fromStdString((d.dir.path() / "jpg" / "m1.png").string())));
    }
    const QString noPhoto = ":/hd/jpg/NOPHOTO.PNG";
    ui::PickCall call;
    d.pick("seekctm", "M1        ", &call);
    d.run<Custin4>([&](Custin4& w) {
        EXPECT_EQ(w.goodno->text(), "MEM");  // 4/370
        EXPECT_EQ(w.photoFile(), noPhoto);
        w.button("ctmseekbtn")->click();
        // The member search starts from the box's text filled up to ten blanks, unlike the goods
        // search, which gets an empty text from a blank start.
        EXPECT_EQ(call.value, QString(10, ' '));
        EXPECT_EQ(w.member->text(), "M1");
        EXPECT_EQ(w.ctmname->text(), "王小明");
        EXPECT_TRUE(w.photoFile().endsWith("jpg/m1.png"));
        hdtest::screenshot(w, "visits-custin4.png");
        d.pick("seekctm", "");  // cancelled: the member shown goes, the text stays
        w.button("ctmseekbtn")->click();
        EXPECT_EQ(w.member->text(), "M1");
        EXPECT_EQ(w.ctmname->text(), "");
        EXPECT_EQ(w.photoFile(), noPhoto);
        w.button("clearbtn")->click();
        EXPECT_EQ(w.member->text(), "");
        w.button("okbtn")->click();
        EXPECT_EQ(d.last(), "S 會員代號未輸入,請檢查");
        // A text no member has: admitted as it is, a blank name, the no-photo picture.
        scan(w.member, "X999");
        EXPECT_EQ(w.ctmname->text(), "");
        EXPECT_EQ(w.photoFile(), noPhoto);
        // The box was filled with MEM at opening, so it has to be emptied by hand. The saved row
        // is then "X999||1|1": no goods, but still quantity 1 and ctminmk 1.
        w.goodno->text1->typeText("");  // a blank goods number is allowed
        w.button("okbtn")->click();
    });
    EXPECT_EQ(d.rows({"ctmno", "goodno", "tradeqty", "ctminmk"}), (std::vector<std::string>{"X999||1|1"}));
}

// The 14 characters typed are stored as the first ten, GUEST-1234. The second check-in is refused
// only if the search for open visits uses the shortened form too; looking for the full text would
// find nothing and admit the guest twice.
TEST(CheckinWindows, AnUnknownMemberLongerThanItsFieldEntersOnceADay) {
    Desk d;
    d.flag("4", 384, "1");
    // Both passes share one Desk, so the row of the first is still open when the second comes.
    // That is why again is also the expected state of the window.
    for (const bool again : {false, true}) {
        bool open = false;
        d.run<Custin4>([&](Custin4& w) {
            // What code page 950 cannot hold is left out where it is typed.
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("😀"));
            QApplication::sendEvent(w.member, &key);
            EXPECT_EQ(w.member->text(), "");
            EXPECT_NE(d.last().find("無法輸入"), std::string::npos);
            scan(w.member, "GUEST-12345678");
            w.button("okbtn")->click();
            open = w.isVisible();
            // The refused window stays open and has to be closed here, or the run would not end.
            if (open) w.closeClick();
        });
        EXPECT_EQ(open, again);
        if (again) {
            EXPECT_EQ(d.last(), "S 此會員有未出場資料，請先進行出場!");
        }
    }
    EXPECT_EQ(d.rows({"ctmno", "ctminmk"}), (std::vector<std::string>{"GUEST-1234|1"}));
}

TEST(CheckinWindows, TheMemberOnTheCustomerDisplay) {
    for (int answer : {core::kNo, core::kYes}) {
        SCOPED_TRACE(answer == core::kYes ? "Yes blanks it again" : "No leaves it shown");
        Desk d;
        d.dualScreen();
        d.slipOn();
        d.flag("4", 369, "1");
        // A setting of the form class and not of one window, so it has to be set before the
        // check-in. 250 ms is long enough to measure and to let the 30 ms timer below run.
        CheckinForm::displayPauseMs = 250;
        QElapsedTimer clock;
        bool loopRan = false;
        std::string shownAtQuestion;
        qint64 pause = 0;
        // Starts as true, so the check fails if the question never comes; in the same way pause
        // starts at 0 and shownAtQuestion empty.
        bool slipBeforeQuestion = true;
        // Runs when a question is asked, so it catches the display and the PDF as they are at that
        // moment. Other questions are passed over so that they do not overwrite the values.
        d.hook.onAsk = [&](const core::MsgRequest& r) {
            if (r.text.find("會員入場完畢") == std::string::npos) return;
            pause = clock.elapsed();
            shownAtQuestion = d.display();
            slipBeforeQuestion = QFileInfo::exists(d.pdf);
        };
        d.hook.answers = {answer};
        d.run<Custin4>([&](Custin4& w) {
            scan(w.member, "CARD1");
            clock.start();
            // Due after 30 ms of the 250 ms pause. It can fire only if events are handled during
            // the pause, so a pause that blocked the thread would leave loopRan false when the
            // question comes.
            QTimer::singleShot(30, [&] { loopRan = true; });  // the window's loop runs meanwhile
            w.button("okbtn")->click();
            EXPECT_TRUE(w.isVisible());  // still open during the pause, taking nothing
            EXPECT_FALSE(w.Form1()->isEnabled());
        });
        EXPECT_EQ(d.last(), "Y 會員入場完畢,是否更新入場資訊?");
        EXPECT_GE(pause, 250);
        EXPECT_TRUE(loopRan);
        EXPECT_EQ(shownAtQuestion, "M1|王小明|0|0");
        EXPECT_FALSE(slipBeforeQuestion);  // the slip follows the question
        EXPECT_TRUE(QFileInfo::exists(d.pdf));
        // Yes empties the number and the name and leaves the two zeros; No keeps the block that
        // was shown at the question.
        EXPECT_EQ(d.display(), answer == core::kYes ? "||0|0" : "M1|王小明|0|0");
    }
}

// ---------------------------------------------------------------- second stations

// A second station writes its check-in under the write lock and holds it; this window's save then
// waits for the lock, and the station commits when the lock question comes: the window's checks
// ran before and found nothing, its save finds the other's rows.
struct Race {
    // A reference, and the hook below holds this, so the Desk has to outlive the Race. Declaring
    // the Race after the Desk takes care of it, since locals are destroyed in reverse order.
    Desk& d;
    Station other;
    // "held" goes in front of the caller's arguments, and the wait for it ends only when the other
    // station has its row written and the lock taken. The window is opened after that, so its save
    // is sure to meet the lock.
    Race(Desk& desk, const QStringList& args) : d(desk), other(desk.dir.path(), QStringList{"held"} + args) {
        EXPECT_TRUE(other.waitFor("held")) << other.out.join("\n").toStdString();
        d.db().setLockAttemptMs(300);
        d.hook.onAsk = [this](const core::MsgRequest& r) {
            // Acts on the lock question alone and only once. The question can come again while the
            // other station is still committing, and let_ keeps it from being released a second
            // time.
            if (r.text.find("鎖定") == std::string::npos || let_) return;
            let_ = true;
            other.go();
        };
        // More than one retry, since the lock may still be held when the first is used.
        d.hook.answers = {core::kRetry, core::kRetry, core::kRetry};
    }
    // Empties the hook, which would otherwise be left pointing at a Race that no longer exists.
    ~Race() { d.hook.onAsk = {}; }
    bool let_ = false;
};

TEST(CheckinWindows, TwoStationsAdmitAMemberOnce) {
    Desk d;
    d.flag("4", 384, "1");
    // The other station enters the member by card and this window by number. Both mean M1, so the
    // open visit has to be recognised by the resolved member and not by the text scanned.
    Race race(d, {"member", "2024-05-15", "CARD1"});
    bool open = false;
    d.run<Custin4>([&](Custin4& w) {
        scan(w.member, "M1");
        w.button("okbtn")->click();
        open = w.isVisible();
    });
    // Shows that the lock question did come, so the save really ran into the other station instead
    // of the window being refused by its earlier check.
    EXPECT_TRUE(race.let_);
    EXPECT_EQ(race.other.result(), "key 20240515100000");
    EXPECT_EQ(d.last(), hdtest::said(kOpenVisitRefusal));
    EXPECT_TRUE(open);
    EXPECT_EQ(d.rows({"ctmno"}), (std::vector<std::string>{"M1"}));
}

TEST(CheckinWindows, TwoStationsEnterASaleOnce) {
    Desk d;
    saleLine(d, "S0001", "G60", 1, 60);
    Race race(d, {"sale", "2024-05-15", "S0001"});
    d.run<Custin2>([&](Custin2& w) {
        scan(w.tradeno->text1, "S0001");
        w.button("okbtn")->click();
    });
    EXPECT_EQ(race.other.result(), "key 20240515100000");
    EXPECT_EQ(d.last(), "S 此張銷售單號已入場,請檢查!");
    // Distinct keys are counted because a sale may write several rows per batch; one key means
    // that only the other station's entry was stored.
    EXPECT_EQ(d.count("SELECT COUNT(DISTINCT midkey) FROM MINDATA"), 1);
}

}  // namespace
