// The ticket pickers and the ticket search offscreen on a real data file, tapped as a finger does.
#include "tickets/pickers.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QPushButton>

#include "core/tables.h"
#include "ticket_site.h"
#include "ui/controls/controls.h"
#include "ui/grids/showgrid.h"

using namespace hd;
using namespace hd::tickets;
using hdtest::TicketSite;

namespace {

// The caller's session as the ticket window and the cashier hold it: tickets, items and members.
struct Caller : TicketSite {
    db::DataSession s{db()};
    Caller() {
        ticket("A1", "TG", "M1", "2024-06-01", 5);
        ticket("A2", "TS", "", "", 0);
        ticket("B1", "TG", "M2", "", 3);
        ticket("C1", "TX");  // an item not on file
        s.use("TICKET", "ticket");
        s.use("GOODS", "goods").setOrder("goodn");
        s.use("CTM", "ctm").setOrder("ctmn");
        s.select("ticket");
    }
    ~Caller() { s.closeAll(); }
};

// A picker's rows as its grid shows them, and a tap on a cell.
QStringList rowsOf(ui::PickerForm& p) {
    QStringList out;
    auto* m = p.showGrid()->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells << m->data(m->index(r, c), Qt::DisplayRole).toString().trimmed();
        out << cells.join("|");
    }
    return out;
}
void tap(ui::PickerForm& p, int row, int column, bool twice = false) {
    QAbstractItemView* v = p.showGrid()->grid();
    const QRect cell = v->visualRect(v->model()->index(row, column));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell.center());
    if (twice) QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, cell.center());
}

TEST(TicketPickers, SeektickStartsAtTheNumberAndPicksOnThreeColumns) {
    Caller c;
    c.exec("UPDATE TICKET SET atvdate = '2024-06-01' WHERE ticketno = 'A1'");
    struct {
        const char* start;
        QStringList rows;
    } starts[] = {
        {"", {"A1|M1|王小明|十次票|2024/06/01|5", "A2|||單次票||0", "B1|M2|李大華|十次票||3", "C1|||||0"}},
        {"A15", {"A2|||單次票||0", "B1|M2|李大華|十次票||3", "C1|||||0"}},  // none: from the next higher
        {"ZZ", {}},
    };
    for (const auto& st : starts) {
        SCOPED_TRACE(st.start);
        QStringList seen;
        hdtest::onModal<ui::PickerForm>([&](ui::PickerForm& p) {
            seen = rowsOf(p);
            EXPECT_EQ(p.windowTitle(), "票券資料選擇視窗");
            if (!st.start[0]) hdtest::screenshot(p, "tickets-seektick.png");
            p.sideButton("okbtn")->click();
        });
        const QString answer = seektick(c.s, st.start);
        EXPECT_EQ(seen, st.rows);
        EXPECT_EQ(answer.trimmed(), st.rows.isEmpty() ? "" : st.rows.front().section('|', 0, 0));
        if (st.rows.isEmpty()) {
            EXPECT_EQ(answer, QString(20, ' '));  // OK over an empty list: blanks
        }
    }
    // A tap on 客戶代號, 客戶名稱 or 次數 only moves the row; one on 票券號碼, 品項名稱 or 有效日期 picks.
    for (int column : {0, 1, 2, 3, 4, 5}) {
        SCOPED_TRACE(column);
        bool stillUp = false;
        hdtest::onModal<ui::PickerForm>([&](ui::PickerForm& p) {
            tap(p, 2, column);
            stillUp = p.isVisible();
            if (stillUp) {
                EXPECT_EQ(p.showGrid()->currentRow(), 2);
                p.sideButton("quitbtn")->click();
            }
        });
        const QString answer = seektick(c.s, "");
        const bool picks = column == 0 || column == 3 || column == 4;
        EXPECT_EQ(stillUp, !picks);
        EXPECT_EQ(answer.trimmed(), picks ? "B1" : "");
    }
    // The paging pictures: the last row, then the first.
    hdtest::onModal<ui::PickerForm>([&](ui::PickerForm& p) {
        EXPECT_EQ(p.sideButton("endbtn")->text(), "最後");
        p.sideButton("endbtn")->click();
        EXPECT_EQ(p.showGrid()->currentKey().trimmed(), "C1");
        p.sideButton("topbtn")->click();
        p.showGrid()->command1()->click();  // the grid's own OK
    });
    EXPECT_EQ(seektick(c.s, "").trimmed(), "A1");
    EXPECT_EQ(c.s.selected(), "ticket");  // the caller's selection stays
}

TEST(TicketPickers, SeekticketHasThreeColumnsThatAllPick) {
    Caller c;
    for (int column : {0, 1, 2}) {
        QStringList seen;
        hdtest::onModal<ui::PickerForm>([&](ui::PickerForm& p) {
            seen = rowsOf(p);
            if (column == 0) hdtest::screenshot(p, "tickets-seekticket.png");
            tap(p, 0, column);
        });
        EXPECT_EQ(seekticket(c.s, "B").trimmed(), "B1") << column;
        EXPECT_EQ(seen, (QStringList{"B1|十次票|", "C1||"}));
    }
    hdtest::onModal<ui::PickerForm>([&](ui::PickerForm& p) { p.showGrid()->command2()->click(); });
    EXPECT_EQ(seekticket(c.s, ""), "");  // the grid's quit: ""
}

TEST(TicketPickers, LooktickOverTheCallersCursor) {
    Caller c;
    const std::string alias = core::tempfile('C');
    c.s.query("SELECT * FROM TICKET WHERE goodno = 'TG' ORDER BY ticketno", {}, alias);
    c.s.select(alias);
    // A single tap only moves; a double tap on a picking column picks and writes cTicketno.
    ui::CallerVar v{"cTicketno", QString(20, ' ')};
    hdtest::onModal<ui::PickerForm>([&](ui::PickerForm& p) {
        EXPECT_EQ(rowsOf(p), (QStringList{"A1|M1|王小明|十次票|2024/06/01|5", "B1|M2|李大華|十次票||3"}));
        tap(p, 1, 4);
        EXPECT_TRUE(p.isVisible());
        tap(p, 1, 5, true);  // 次數: moves only
        EXPECT_TRUE(p.isVisible());
        tap(p, 1, 3, true);
    });
    EXPECT_EQ(looktick(c.s, &v).trimmed(), "B1");
    EXPECT_EQ(v.value.toString().trimmed(), "B1");
    // Enter on 票券號碼 picks.
    hdtest::onModal<ui::PickerForm>([&](ui::PickerForm& p) {
        p.showGrid()->setCurrentRow(0);
        p.showGrid()->grid()->setFocus();
        QTest::keyClick(p.showGrid()->grid(), Qt::Key_Return);
    });
    EXPECT_EQ(looktick(c.s, &v).trimmed(), "A1");
    // Cancel answers "".
    hdtest::onModal<ui::PickerForm>([&](ui::PickerForm& p) { p.sideButton("quitbtn")->click(); });
    EXPECT_EQ(looktick(c.s, &v), "");
    core::erasetemp(c.s, alias);
    // Over an empty cursor: no rows, OK answers the blank number; the paging pictures do nothing.
    const std::string none = core::tempfile('C');
    c.s.query("SELECT * FROM TICKET WHERE goodno = 'NONE'", {}, none);
    c.s.select(none);
    hdtest::onModal<ui::PickerForm>([&](ui::PickerForm& p) {
        EXPECT_EQ(rowsOf(p), QStringList());
        p.sideButton("endbtn")->click();
        p.sideButton("pgdnbtn")->click();
        p.sideButton("okbtn")->click();
    });
    EXPECT_EQ(looktick(c.s, &v), QString(20, ' '));
    core::erasetemp(c.s, none);
}

TEST(TicketPickers, TicketsfmtSearchPaths) {
    Caller c;
    struct {
        const char* what;
        const char* number;
        const char* item;
        const char* listed;  // what looktick is asked to show, "" when it is not opened
        const char* pick;    // its answer
        const char* answer;  // cTicketno afterwards, trimmed
    } cases[] = {
        {"a number wins over the item", "B1", "TS", "", "", "B1"},
        {"the item alone: its one ticket", "", "TS", "", "", "A2"},
        {"the item alone: several to the list", "", "TG", "A1,B1", "B1", "B1"},
        {"the item alone: none", "", "G1", "", "", ""},
        {"neither: every ticket", "", "", "A1,A2,B1,C1", "C1", "C1"},
        {"several, the list cancelled", "", "TG", "A1,B1", "", ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        ui::CallerVar v{"cTicketno", QString(20, ' ')};
        QString listed;
        hdtest::onModal<Ticketsfmt>([&](Ticketsfmt& d) {
            EXPECT_EQ(d.windowTitle(), "票券查詢視窗");
            EXPECT_EQ(d.pcondflag, 3);
            d.ticketno->text1->typeText(k.number);
            d.goodno->text1->typeText(k.item);
            if (std::string(k.item) == "TG") hdtest::screenshot(d, "tickets-ticketsfmt.png");
            if (k.listed[0])
                hdtest::onModal<ui::PickerForm>([&](ui::PickerForm& p) {
                    QStringList keys;
                    for (const QString& r : rowsOf(p)) keys << r.section('|', 0, 0);
                    listed = keys.join(",");
                    for (int r = 0; r < keys.size(); ++r)
                        if (keys[r] == k.pick) p.showGrid()->setCurrentRow(r);
                    p.sideButton(k.pick[0] ? "okbtn" : "quitbtn")->click();
                });
            d.findChild<QPushButton*>("okbtn")->click();
        });
        Ticketsfmt w(c.s, v);
        w.run();
        EXPECT_EQ(listed, k.listed);
        EXPECT_EQ(v.value.toString().trimmed(), k.answer);
    }
    // A number or item not on file is refused at OK, and cancel leaves cTicketno as it was.
    ui::CallerVar v{"cTicketno", QString("KEEP")};
    hdtest::onModal<Ticketsfmt>([&](Ticketsfmt& d) {
        d.ticketno->text1->typeText("NOPE");
        d.findChild<QPushButton*>("okbtn")->click();
        EXPECT_EQ(c.last(), "W 此資料不在檔內");
        EXPECT_TRUE(d.isVisible());
        // The picture beside the number opens seektick from the first ticket and fills the box.
        d.pickTicket = [] { return QString("A2").leftJustified(20); };
        d.ticketPic->click();
        EXPECT_EQ(d.ticketno->text(), "A2");
        d.findChild<QPushButton*>("quitbtn")->click();
    });
    Ticketsfmt w(c.s, v);
    w.run();
    EXPECT_EQ(v.value.toString(), "KEEP");
    EXPECT_EQ(c.s.selected(), "ticket");
}

TEST(TicketPickers, ByName) {
    Caller c;
    for (const char* name : {"seektick", "seekticket", "looktick", "ticketsfmt"})
        EXPECT_TRUE(ui::pickWindow(name)) << name;
}

}  // namespace
