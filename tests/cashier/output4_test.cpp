// The sales screen offscreen on a real data file, pressed by its tiles, tabs and buttons.
#include "cashier/output4.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "../ui/window_env.h"
#include "cashier/dateopt.h"
#include "cashier/layout.h"
#include "cashier/ticketlist.h"
#include "cashier/windows.h"
#include "core/accounts.h"
#include "fixture.h"
#include "staff/chklogin.h"
#include "support/fit_check.h"
#include "ui/controls/controls.h"
#include "ui/controls/keyfields.h"
#include "ui/dialogs/keypads.h"
#include "ui/forms/cmdmenu.h"
#include "ui/forms/fpointer.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/window_table.h"
#include "ui/grids/grid_fit.h"
#include "ui/grids/listgrid.h"
#include "ui/grids/xbrowse.h"

using namespace hd;
using namespace hd::cashier;

namespace {

struct Screen : hdtest::CashierSite {
    Screen() {
        goods("G1", "美式咖啡", 60);
        goods("G2", "拿鐵咖啡", 80, {{"tunitqty", int64_t{30}}});
        goods("G3", "一小時包廂計時方案特惠", 300, {{"tunitqty", int64_t{60}}});
        goods("S1", "停售品", 10, {{"stopmark", int64_t{1}}});
        flag("2", 201, "0");
        flag("2", 202, "A", 1);
        ui::setKeypadRunner({});
    }
    ~Screen() { ui::setKeypadRunner({}); }
    // Opens the window, acts on it once it is up, then leaves it by its exit button.
    void run(const std::function<void(Output4&)>& act) {
        Output4 w(nullptr, 1366, 768, [this] { return now; });
        hdtest::onModal<Output4>([&](Output4& o) {
            act(o);
            if (o.isVisible()) o.area("exitbtn")->click();
        });
        w.run();
    }
    static QString text(Output4& w, const char* box) { return w.box(box)->text(); }
    static void type(Output4& w, const QString& t) {
        w.inputBox()->setFocus();
        w.inputBox()->insert(t);  // typed, scanned or from the keyboard
        QTest::keyClick(w.inputBox(), Qt::Key_Return);
    }
    static int visibleTiles(Output4& w) {
        int n = 0;
        for (int i = 1; i <= kTiles; ++i) n += w.tile(i)->isVisibleTo(&w) ? 1 : 0;
        return n;
    }
    static QStringList captions(Output4& w) {
        QStringList c;
        for (int n = 1; n <= kTabs; ++n) c << w.tabCaption(n)->text();
        return c;
    }
};

TEST(Output4, OpensOnTheFirstPagesWithANewSale) {
    Screen s;
    s.page("P2", "0002", "飲料 ", {"G1", "G2", "", "NOPE", "S1"});
    s.page("P1", "0001", "包廂", {"G3"});
    s.page("P0", "0002", "甜點", {"G2"});  // the same index: by number
    s.exec("INSERT INTO SEQNO (outseqno) VALUES ('A00007')");
    s.run([&](Output4& w) {
        EXPECT_EQ(w.size(), QSize(1024, 768));
        EXPECT_EQ(w.windowTitle(), "前台收銀管理系統");
        EXPECT_EQ(Screen::captions(w), (QStringList{"包廂", "甜點", "飲料", "", "", ""}));
        EXPECT_EQ(w.pithno(2), "0002P0        ");
        EXPECT_EQ(Screen::visibleTiles(w), 1);  // page 1 on the tiles
        EXPECT_EQ(w.tile(1)->nameLabel()->text(), "一小時包廂計時方案特惠");
        EXPECT_EQ(w.tile(1)->priceBox()->text(), "300");
        EXPECT_EQ(w.tile(1)->minutesBox()->text(), "60");
        // The sale is open: only save and undo on the command bar, the navigator off.
        EXPECT_EQ(w.pcondflag, 1);
        EXPECT_TRUE(w.commandBar()->button("savebtn")->isEnabled());
        EXPECT_FALSE(w.commandBar()->button("newbtn")->isEnabled());
        EXPECT_FALSE(w.navigator()->button("nextbtn")->isEnabled());
        EXPECT_EQ(Screen::text(w, "tradeno"), "");  // numbered by its checkout
        EXPECT_EQ(Screen::text(w, "searchmode"), "新增項目");
        EXPECT_EQ(Screen::text(w, "salesno"), "U01");
        EXPECT_FALSE(Screen::text(w, "clock").isEmpty());

        w.area("tab3")->click();
        EXPECT_EQ(Screen::visibleTiles(w), 4);  // G1, G2, the goods not on file and S1; position 3 hides
        EXPECT_TRUE(w.tile(4)->isVisibleTo(&w));
        EXPECT_EQ(w.tile(4)->nameLabel()->text(), "");
        EXPECT_EQ(w.tile(4)->pgoodno, "NOPE");
        w.tile(1)->touchArea()->click();
        w.tile(2)->touchArea()->click();
        w.tile(5)->touchArea()->click();  // stopped: refused at the tile
        EXPECT_EQ(s.last(), "此品項目前停用狀態,請選擇其它品項");
        w.tile(4)->touchArea()->click();
        EXPECT_EQ(s.last(), "無此貨品,請重新輸入");
        EXPECT_EQ(w.lineGrid()->model()->rowCount(), 2);
        EXPECT_EQ(Screen::text(w, "linecount"), "2");
        EXPECT_EQ(Screen::text(w, "minutes"), "30");
        EXPECT_EQ(Screen::text(w, "hours"), "(0.50)");
        EXPECT_EQ(Screen::text(w, "amount"), "140");
        EXPECT_EQ(Screen::text(w, "tamount"), "147");  // 三聯: 5% on top
        EXPECT_EQ(Screen::text(w, "linename"), "拿鐵咖啡");
        EXPECT_EQ(Screen::text(w, "lineno"), "2");
        EXPECT_EQ(w.lineGrid()->model()->data(w.lineGrid()->model()->index(1, 1), Qt::DisplayRole).toString(),
                  "拿鐵咖啡");
    });
    // Leaving undoes the sale: nothing of it is stored.
    EXPECT_EQ(hdtest::scalar(s.data(), "SELECT COUNT(*) FROM OUTP"), 0);
    EXPECT_EQ(hdtest::scalar(s.data(), "SELECT COUNT(*) FROM OPITEM"), 0);
}

TEST(Output4, CataloguePagingBySix) {
    struct Case {
        int pages;
        std::vector<const char*> presses;  // "n" next, "p" previous
        QString firstCaption;              // tab 1 afterwards
        int filled;                        // tabs with a page
        const char* message;
    } cases[] = {
        {7, {"n"}, "P7", 1, ""},
        {7, {"n", "n"}, "P7", 1, "已為最後一頁"},
        {7, {"n", "p"}, "P1", 6, ""},
        {6, {"n"}, "", 0, ""},
        {6, {"n", "p"}, "P1", 6, "已為最前頁"},
        {13, {"n", "n"}, "P13", 1, ""},
        {13, {"n", "n", "p"}, "P7", 6, ""},
        {13, {"p"}, "P1", 6, "已為最前頁"},
        {0, {"n", "p"}, "", 0, "已為最前頁"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pages) + " pages, " + std::to_string(c.presses.size()) + " presses");
        Screen s;
        for (int i = 1; i <= c.pages; ++i) {
            const std::string no = "P" + std::to_string(i);
            const std::string idx = std::string(i < 10 ? "000" : "00") + std::to_string(i);
            s.page(no, idx, no, {i % 2 ? "G1" : "G2"});
        }
        s.run([&](Output4& w) {
            s.drawer.asked.clear();
            for (const char* p : c.presses) w.area(*p == 'n' ? "nextpage" : "prevpage")->click();
            EXPECT_EQ(Screen::captions(w).front(), c.firstCaption);
            EXPECT_EQ(Screen::captions(w).filter(QRegularExpression(".+")).size(), c.filled);
            EXPECT_EQ(s.last(), c.message);
        });
    }
    // A page with goods only in positions 21 to 30: every tile hidden.
    Screen s;
    s.page("P1", "0001", "後段", {"G1", "G2"}, 21);
    s.run([&](Output4& w) { EXPECT_EQ(Screen::visibleTiles(w), 0); });
}

TEST(Output4, InputBoxTakesTextBeforeAButtonAndUnderTheModeShownThen) {
    Screen s;
    s.member("M001", "王大明", {{"vipno", std::string("CARD1")}, {"addressc", std::string("台中市一路")}});
    s.member("M002", "李小美", {{"addressc", std::string("台中市二路")}});
    ui::setKeypadRunner([](QWidget*, const ui::KeypadCall& c) -> std::optional<Decimal> {
        return c.name == "qtyadd" ? std::optional<Decimal>(Decimal(2)) : std::nullopt;
    });
    QString listAlias;
    ui::registerPickWindow("lookctm", [&](const ui::PickCall& c) {
        listAlias = c.listAlias;
        return QString("M002      ");
    });
    s.run([&](Output4& w) {
        Screen::type(w, "G1");
        EXPECT_EQ(w.lineGrid()->model()->rowCount(), 1);
        EXPECT_TRUE(w.inputBox()->text().isEmpty());
        // Emptied for the next entry, the box keeps nothing of the last one (typed all day, its undo
        // steps would grow with every sale).
        EXPECT_FALSE(w.inputBox()->isUndoAvailable());
        // Typed, not yet entered: the quantity button takes it first, then changes the new line.
        QTest::keyClicks(w.inputBox(), "G2");
        w.area("qtybtn")->click();
        EXPECT_EQ(s.lines(&w.desk()), (std::vector<std::string>{"1 1 G1 1 60", "2 2 G2 2 80"}));
        // A card number typed in goods mode, then the card button: read as a card when the box is left.
        QTest::keyClicks(w.inputBox(), "CARD1");
        w.area("cardmode")->click();
        EXPECT_EQ(w.inputBox()->text(), "CARD1");
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w.inputBox(), &out);
        EXPECT_EQ(Screen::text(w, "ctmno"), "M001");
        EXPECT_EQ(Screen::text(w, "ctmname"), "王大明");
        EXPECT_EQ(Screen::text(w, "vipno"), "CARD1");
        // The on-screen keyboard's text is an entry of the box.
        w.area("goodsmode")->click();
        ui::setKeyboardRunner([](const ui::KeyboardCall& c) -> std::optional<db::Value> {
            EXPECT_EQ(c.input->objectName(), "intext");
            return db::Value("G1");
        });
        w.inputBox()->setFocus();
        w.area("keyboardbtn")->click();
        ui::setKeyboardRunner({});
        EXPECT_EQ(s.lines(&w.desk()).size(), 3u);
        EXPECT_TRUE(w.inputBox()->text().isEmpty());
        EXPECT_FALSE(w.inputBox()->isUndoAvailable());
        // Several addresses: the member list over them.
        w.area("addrmode")->click();
        Screen::type(w, "台中市");
        EXPECT_FALSE(listAlias.isEmpty());
        EXPECT_EQ(Screen::text(w, "ctmno"), "M002");
        EXPECT_EQ(Screen::text(w, "vipno"), "");
    });
    ui::unregisterPickWindow("lookctm");
}

TEST(Output4, LineButtonsRightsAndTheKeypadSeam) {
    Screen s;
    std::vector<QString> opened;
    ui::setKeypadRunner([&](QWidget*, const ui::KeypadCall& c) -> std::optional<Decimal> {
        opened.push_back(c.name + " " + QString::fromStdString(c.start.toString()));
        if (c.name == "qtyadd") return std::nullopt;  // cancelled
        return Decimal(55);
    });
    s.run([&](Output4& w) {
        Screen::type(w, "G1");
        Screen::type(w, "G2");
        w.lineGrid()->grid()->setCurrentIndex(w.lineGrid()->model()->index(0, 0));  // the cashier taps line 1
        w.area("qtybtn")->click();
        w.area("pricebtn")->click();
        EXPECT_EQ(opened, (std::vector<QString>{"qtyadd 1", "priceadd2 60"}));
        EXPECT_EQ(s.lines(&w.desk()), (std::vector<std::string>{"1 1 G1 1 55", "2 2 G2 1 80"}));
        // A right refused: the message and nothing else.
        s.g()._xfunchklist[static_cast<size_t>(core::FunRight::CancelLine) - 1] = '1';
        w.area("cancelline")->click();
        EXPECT_EQ(s.last(), "目前帳號無使用此功能的權限,請洽系統管理員");
        EXPECT_EQ(s.lines(&w.desk()).size(), 2u);
        s.g()._xfunchklist = std::string(33, '0');
        w.area("cancelline")->click();
        EXPECT_EQ(s.lines(&w.desk()), (std::vector<std::string>{"1 2 G2 1 80"}));
        // Tickets: the module off, then numbered by the system.
        s.flag("5", 3, "0");
        w.area("ticketlist")->click();
        EXPECT_TRUE(s.last().find("票券") != std::string::npos);
        s.flag("5", 3, "1");
        s.flag("5", 26, "1");
        w.area("ticketlist")->click();
        EXPECT_EQ(s.last(), "票券採用自行建立,方可使用!");
    });
}

TEST(Output4, WholeSaleCancelAndTheExitUnderTheOvertimeRule) {
    Screen s;
    s.exec("INSERT INTO SEQNO (outseqno) VALUES ('A00100')");
    s.run([&](Output4& w) {
        Screen::type(w, "G1");
        w.area("cancelsale")->click();
        EXPECT_EQ(w.lineGrid()->model()->rowCount(), 0);
        EXPECT_EQ(Screen::text(w, "tradeno"), "");  // no number until a checkout takes one
        EXPECT_EQ(Screen::text(w, "linecount"), "0");
        EXPECT_EQ(w.pcondflag, 1);
        // The overtime rule keeps the window and the sale.
        Screen::type(w, "G2");
        w.desk().povermark = true;
        s.flag("3", 110, "1");
        w.area("exitbtn")->click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(s.last(), "此單為出場超時單,請先結帳號才可退出");
        w.area("cancelsale")->click();
        EXPECT_EQ(w.lineGrid()->model()->rowCount(), 1);
        s.flag("3", 110, "0");
    });
    EXPECT_EQ(hdtest::scalar(s.data(), "SELECT COUNT(*) FROM OUTP"), 0);
}

TEST(Output4, SizesModulesAndTheStockColumn) {
    Screen s;
    s.flag("5", 321, "2");
    s.flag("5", 83, "0");
    s.flag("5", 120, "1");
    s.flag("3", 352, "1");
    s.flag("3", 91, "16");
    s.page("P1", "0001", "頁", {"G1"});
    s.run([&](Output4& w) {
        EXPECT_EQ(w.tile(1)->nameLabel()->font().pointSize(), 16);
        EXPECT_EQ(w.size(), QSize(1280, 800));
        EXPECT_EQ(w.area("checkout")->geometry(),
                  layout::scaled(layout::area("checkout")->rect, {1280, 800}));
        EXPECT_FALSE(w.box("pointqty")->isVisibleTo(&w));
        EXPECT_FALSE(w.area("pointbtn")->isVisibleTo(&w));
        EXPECT_TRUE(w.box("prepay")->isVisibleTo(&w));
        EXPECT_GT(w.box("ctmrem")->width(), w.box("prepay")->width() * 3 / 2);  // widened into the room
        EXPECT_EQ(w.lineGrid()->model()->columnCount(), 8);
        EXPECT_TRUE(w.lineGrid()->grid()->isColumnHidden(5));  // 附
    });
    s.flag("5", 321, "0");
    s.flag("3", 91, "00");
    s.g()._checkmode = 1;
    s.run([&](Output4& w) {
        EXPECT_EQ(w.size(), QSize(1366, 768));
        EXPECT_EQ(w.tile(1)->nameLabel()->font().pointSize(), 12);
    });
}

TEST(Output4, TheLineGridShowsWholeLinesAndTheirTextsWhole) {
    Screen s;
    std::vector<std::string> codes;
    for (int i = 1; i <= 8; ++i) {
        codes.push_back("H" + std::to_string(i));
        s.goods(codes.back(), i == 3 ? "一小時包廂計時方案特惠組合" : "飲品" + std::to_string(i), 1200 * i);
    }
    s.page("P1", "0001", "飲品", codes);
    s.run([&](Output4& w) {
        ASSERT_EQ(w.size(), QSize(1024, 768));
        for (int i = 1; i <= 8; ++i) w.tile(i)->touchArea()->click();
        ASSERT_EQ(w.lineGrid()->model()->rowCount(), 8);
        QApplication::processEvents();  // the grid fits itself to its new lines
        ui::GridView& g = *w.lineGrid()->grid();
        const int rows = ui::rowsShown(g), h = g.verticalHeader()->defaultSectionSize();
        EXPECT_GE(rows, 5);  // four and a half lines before
        EXPECT_GE(h, ui::kTouchHeight);
        EXPECT_LT(g.viewport()->height() - rows * h, rows);  // no line shows in part
        for (const std::string& f : hdtest::fitFaults(*w.lineGrid())) ADD_FAILURE() << f;
        hdtest::screenshot(w, "cashier-lines.png");
    });
}

TEST(Output4, TenCharacterCodesShowWholeOnTheCountersScreen) {
    Screen s;
    s.run([&](Output4& w) {
        ASSERT_EQ(w.size(), QSize(1024, 768));
        for (const char* name :
             {"ctmno", "salesno", "stno", "useno", "invoiceno", "stdinvoiceno", "recpno"}) {
            QLineEdit* b = w.box(name);
            b->setText("AB00000001");  // an e-invoice number; member and staff codes are as long
            // The frame, the 1 px padding and the box's own margin on both sides.
            EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), b->width() - 8) << name;
        }
    });
}

TEST(Output4, OpenedByNameAndAShotOfASale) {
    Screen s;
    s.page("P1", "0001", "咖啡", {"G1", "G2", "G3"});
    s.page("P2", "0002", "包廂", {"G3"});
    s.member("M001", "王大明",
             {{"vipno", std::string("0912345678")},
              {"tel1", std::string("02-2345-6789")},
              {"enddate", std::string("2026-12-31")},
              {"pointqty", 120.0}});
    s.flag("3", 93, "M001", 10);
    hd::cashier::registerWindows();
    EXPECT_TRUE(ui::windowRegistered("output4"));
    bool shot = false;
    hdtest::onModal<Output4>([&](Output4& w) {
        for (int n : {1, 2, 2, 3}) w.tile(n)->touchArea()->click();
        Screen::type(w, "G3");
        hdtest::screenshot(w, "cashier_output4.png");
        shot = true;
        w.area("exitbtn")->click();
    });
    ui::openWindow("output4", nullptr, {1024, 768});
    EXPECT_TRUE(shot);
    ui::unregisterWindow("output4");
}

}  // namespace

TEST(Output4, StaffButtonsPunchAndShiftChange) {
    Screen s;
    s.run([&](Output4& w) {
        s.flag("5", 2, "0");
        w.area("punch")->click();
        // Said with the place of the switch.
        EXPECT_EQ(s.last().rfind("出勤精靈未啟動,無法使用員工打卡:", 0), 0u) << s.last();
        EXPECT_NE(s.last().find("進階參數 → 出勤精靈 → [01]出勤精靈"), std::string::npos) << s.last();
        // The shift keypad cancelled: refused, and the sale keeps the session's shift.
        s.g()._xschno = "000007";
        s.exec("INSERT INTO POSSCH (schno, schname) VALUES ('000007', '早班')");
        hdtest::onModal<staff::Chklogin2>([](staff::Chklogin2& k) { k.cancelClick(); });
        w.area("shiftchange")->click();
        EXPECT_EQ(s.last(), "請輸入正確的登入資訊或班別有誤,無法換班");
        EXPECT_EQ(w.desk().outp().str("schno"), "000007");
    });
}

namespace {

TEST(Output4, ReturnsReopenAReturnedSaleAndHistorySaysWhenThereIsNone) {
    Screen s;
    {
        db::DataSession u(s.data());
        db::Cursor& c = u.use("USERMARK");
        c.appendBlank();
        c.replace("logno", db::Value("BOSS"));
        c.replace("logid", db::Value(core::hashPassword("pw")));
        c.replace("smark", db::Value(1));
    }
    s.flag("2", 244, "1");  // account and password
    s.exec("INSERT INTO OUTP (tradeno, imaxno) VALUES ('R7', 7)");
    // R7 was sold to a member: the history of a sale without one has nothing to list.
    s.exec(
        "INSERT INTO OPITEM (tradeno, line_no, pkno, goodno, tradeqty, saleprice, ctmno) VALUES ('R7', 1, 7, "
        "'G2', 2, 80, 'C1')");
    QVariantList handed;
    ui::registerWindow("backoutp", "退貨", [&](QWidget*, const QVariantList& a) {
        handed = a;
        return QVariant("R7");  // a return-and-reopen of R7
    });
    s.run([&](Output4& w) {
        // History of a sale without a member, while no sale without one was ever stored.
        w.area("history")->click();
        EXPECT_EQ(s.last(), "目前尚無銷售資料");
        // Returns start from an empty sale.
        w.tile(1)->touchArea()->click();
        w.desk().addLine("G1", "");
        w.area("returns")->click();
        EXPECT_EQ(s.last(), "有消費明細,故不可做作廢");
        w.area("cancelsale")->click();
        hdtest::onModal<staff::Chklogin2>([](staff::Chklogin2& k) {
            k.accountBox->setText("BOSS");
            k.passwordBox->setText("pw");
            k.okClick();
        });
        w.area("returns")->click();
        ASSERT_EQ(handed.size(), 2);
        EXPECT_EQ(handed[0].toString(), "U01");
        // The work table was the returns window's, and is gone now.
        EXPECT_FALSE(w.session().used(handed[1].toString().toStdString()));
        EXPECT_EQ(s.lines(&w.desk()), (std::vector<std::string>{"1 7 G2 2 80"}));
        EXPECT_EQ(Screen::text(w, "amount"), "160");
        w.desk().addLine("G1", "");
        EXPECT_EQ(w.desk().items().integer("pkno"), 8);
        w.area("cancelsale")->click();
    });
    ui::unregisterWindow("backoutp");
}

}  // namespace

namespace {

TEST(Output4, TicketNumbersAndTheDailyMenuOpenInTheSalesSession) {
    Screen s;
    hd::cashier::registerWindows();
    s.flag("5", 3, "1");
    s.flag("5", 26, "0");
    s.exec("INSERT INTO TICKET (ticketno, goodno) VALUES ('T9', 'G1')");
    core::globals().lcQuitmk = "0";
    bool listed = false, menu = false;
    ui::registerWindow("counter", "入場前檯", [](QWidget*, const QVariantList&) {
        core::globals().lcQuitmk = "1";  // its end button
        return QVariant();
    });
    s.flag("5", 320, "1");
    s.run([&](Output4& w) {
        hdtest::onModal<Ticketlist>([&](Ticketlist& t) {
            t.keyField()->text1->setText("T9");
            t.enter();
            listed = t.list()->rowCount() == 1;
            t.findChild<QPushButton*>("endbtn2")->click();
        });
        w.area("ticketlist")->click();
        EXPECT_EQ(w.session().at("opitemt_v").recCount(), 1);
        // The entry counter's end closes the menu and the sales screen.
        hdtest::onModal<Dateopt>([&](Dateopt& m) {
            menu = true;
            m.button("counter")->click();
        });
        w.area("dateopt")->click();
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_TRUE(listed);
    EXPECT_TRUE(menu);
    core::globals().lcQuitmk = "0";
    ui::unregisterWindow("counter");
}

}  // namespace
