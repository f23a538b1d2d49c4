// The allocation master and the allocation and seller pickers, offscreen on a real data file,
// pressed by their pictures and tapped as a finger would.
#include <gtest/gtest.h>

#include "core/counters.h"
#include "core/globals.h"
#include "invoices/pickers.h"
#include "invoices/recpseq_window.h"
#include "ui/controls/keyfields.h"
#include "ui/forms/window_table.h"
#include "window_site.h"

using namespace hd;
using namespace hd::invoices;
using hdtest::onModal;
using hdtest::WindowSite;

namespace {

// Exercises the master that keeps the ranges of invoice numbers, and the pickers that choose one
// of them or a company. Host lends the pickers a session and a parent, while the master window
// brings its own. A handler queued with onModal works the picker from inside its modal loop, and
// the choice comes back from the call or through a caller's variable. The master's tests mix
// typing with getrecp, which takes numbers as a cashier would, because a save may not put a
// counter below a number already handed out.
struct Host : ui::StdForms {
    Host() : StdForms("host") {
        pcondflag = 3;
        show();
    }
};

QStringList headers(QAbstractItemModel* m) {
    QStringList out;
    for (int c = 0; c < m->columnCount(); ++c)
        out << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return out;
}

QString cell(QAbstractItemModel* m, int row, int col) {
    return m->data(m->index(row, col), Qt::DisplayRole).toString();
}

// Each counter is the range's first number less one, so no number is handed out yet: 00000051 goes
// with 00000050. R00001 is given no station, so a station's list has a row to leave out.
void threeAllocations(WindowSite& s) {
    s.addAllocation("R00001", "AB", "00000001", "00000050", "00000000");
    s.addAllocation("R00002", "CD", "00000051", "00000100", "00000050");
    s.addAllocation("R00003", "EF", "00000001", "00000050", "00000000");
    s.setField("R00002", "machno", db::Value("M1"));
    s.setField("R00002", "datadate", db::Value(*Date::fromYmd(2024, 5, 2)));
    s.setField("R00003", "machno", db::Value("M2"));
}

// ---------------------------------------------------------------- pickers

TEST(AllocationPickers, TheListStartsAtTheValueShowsBothTracksAndPicksOnTheNumber) {
    WindowSite s;
    threeAllocations(s);
    Host host;
    QStringList heads, numbers, row0;
    bool openAfterDate = false;
    onModal<ui::SeekPicker>([&](ui::SeekPicker& p) {
        EXPECT_EQ(p.windowTitle(), "發票資料瀏覽視窗");
        QAbstractItemModel* m = p.showGrid()->model();
        heads = headers(m);
        numbers = hdtest::column(m, 0);
        for (int c = 0; c < 6; ++c) row0 << cell(m, 0, c);
        hdtest::tapAt(p.showGrid()->grid(), 1, 1);  // a tap on a date only moves the row
        openAfterDate = p.isVisible();
        hdtest::tapAt(p.showGrid()->grid(), 1, 0);
    });
    // Starting at R00002 leaves two rows, so the tap on row 1 picks R00003; its six characters
    // come back filled up to ten.
    EXPECT_EQ(seekrecpseq(host.session(), "R00002", &host), QString("R00003").leftJustified(10));
    EXPECT_EQ(heads, (QStringList{"序號", "建檔日期", "發票月份(起)", "發票月份(終)", "二聯", "三聯"}));
    EXPECT_EQ(numbers, (QStringList{"R00002", "R00003"}));
    EXPECT_EQ(row0, (QStringList{"R00002", "2024/05/02", "11305", "11306", "CD00000051~00000100",
                                 "CD00000051~00000100"}));
    EXPECT_TRUE(openAfterDate);
    // A double tap on a range picks; the cancel picture answers nothing.
    onModal<ui::SeekPicker>([](ui::SeekPicker& p) { hdtest::doubleTapAt(p.showGrid()->grid(), 0, 4); });
    // With an empty value the list starts at the beginning, so row 0 is R00001 here, where it was
    // R00002 above.
    EXPECT_EQ(seekrecpseq(host.session(), "", &host).trimmed(), "R00001");
    onModal<ui::SeekPicker>([](ui::SeekPicker& p) { p.sideButton("quitbtn")->click(); });
    // A cancel answers an empty text, not ten blanks. lookrecpseq differs: its cancel puts ten
    // blanks into the caller's variable.
    EXPECT_EQ(seekrecpseq(host.session(), "", &host), "");
}

TEST(AllocationPickers, TheStationListShowsOnlyTheStationsAllocations) {
    WindowSite s;
    threeAllocations(s);
    Host host;
    QStringList listed;
    auto list = [&](const char* station) {
        // seekrecpseq2 is not handed the station: it takes it from cMachno in the session, so the
        // variable has to be set before the call.
        host.session().setVariable("cMachno", db::Value(std::string(station)));
        onModal<ui::SeekPicker>([&](ui::SeekPicker& p) {
            listed = hdtest::column(p.showGrid()->model(), 0);
            p.sideButton("okbtn")->click();
        });
        return seekrecpseq2(host.session(), "", &host);
    };
    EXPECT_EQ(list("M1").trimmed(), "R00002");
    EXPECT_EQ(listed, QStringList{"R00002"});
    // A station whose allocations all came from the master has none: OK answers no number.
    EXPECT_EQ(list("M9").trimmed(), "");
    EXPECT_TRUE(listed.isEmpty());
}

TEST(AllocationPickers, ThePreparedListAnswersThroughTheCallersVariable) {
    WindowSite s;
    threeAllocations(s);
    s.setField("R00003", "clsmark", db::Value(1));
    Host host;
    db::DataSession& ss = host.session();
    // A null station lists the open allocations of all stations; a station's address, as further
    // down, narrows them to its own.
    selectOpenAllocations(ss, "open", nullptr);
    QStringList listed;
    bool ends = true;
    onModal<ui::LookPicker>([&](ui::LookPicker& p) {
        EXPECT_EQ(p.windowTitle(), "發票購買序號選擇視窗");
        listed = hdtest::column(p.showGrid()->model(), 0);
        // Visibility has to be read while the picker is up; once it has closed, both buttons would
        // count as hidden.
        ends = p.sideButton("topbtn")->isVisible() || p.sideButton("endbtn")->isVisible();
        hdtest::doubleTapAt(p.showGrid()->grid(), 1, 5);
    });
    ui::CallerVar cTradeno{"cTradeno", QString(10, ' ')};
    lookrecpseq(ss, cTradeno, &host);
    EXPECT_EQ(listed, (QStringList{"R00001", "R00002"}));  // the used-up one is not offered
    EXPECT_FALSE(ends);
    EXPECT_EQ(cTradeno.value.toString().trimmed(), "R00002");
    // Either cancel: ten blanks.
    for (bool own : {false, true}) {
        // The call names no list, so the one shown is the session's selected work area, and it is
        // selected anew before each picker.
        ss.select("open");
        onModal<ui::LookPicker>([own](ui::LookPicker& p) {
            (own ? p.showGrid()->command2() : p.sideButton("quitbtn"))->click();
        });
        lookrecpseq(ss, cTradeno, &host);
        EXPECT_EQ(cTradeno.value.toString(), QString(10, ' '));
    }
    const std::string station = "M1";
    selectOpenAllocations(ss, "mine", &station);
    EXPECT_EQ(ss.at("mine").recCount(), 1);
}

TEST(AllocationPickers, TheCompanyListPicksOnATapOnEitherCell) {
    WindowSite s;
    s.company("T2", "分店");
    Host host;
    QStringList heads, names;
    onModal<ui::SeekPicker>([&](ui::SeekPicker& p) {
        EXPECT_EQ(p.windowTitle(), "公司資料選擇視窗");
        heads = headers(p.showGrid()->model());
        names = hdtest::column(p.showGrid()->model(), 1);
        // A tap on the name picks here, unlike the allocation list, where a tap on the date just
        // moves the row.
        hdtest::tapAt(p.showGrid()->grid(), 1, 1);
    });
    EXPECT_EQ(seekcompany(host.session(), "", &host).trimmed(), "T2");
    EXPECT_EQ(heads, (QStringList{"公司代號", "公司名稱"}));
    EXPECT_EQ(names, (QStringList{"本店", "分店"}));
    onModal<ui::SeekPicker>([&](ui::SeekPicker& p) {
        names = hdtest::column(p.showGrid()->model(), 0);
        p.sideButton("quitbtn")->click();
    });
    // Started at T2 the list leaves T1 out, and the cancel answers an empty text although a value
    // was handed in.
    EXPECT_EQ(seekcompany(host.session(), "T2", &host), "");
    EXPECT_EQ(names, QStringList{"T2"});
}

// ---------------------------------------------------------------- the master

struct MasterSite : WindowSite {
    // Joins an allocation into one text, the columns ending in 3 before those ending in 2, so that
    // one comparison covers both tracks. In SQL a NULL operand makes the whole || result NULL, so
    // a missing value spoils the comparison.
    std::string row(const std::string& no) {
        return text(
            "SELECT titleno || '|' || brecpmoth || '|' || erecpmoth || '|' || rphead3 || init3 || final3 || "
            "nowcount3 || '|' || rphead2 || init2 || final2 || nowcount2 || '|' || datadate FROM RECPSEQ "
            "WHERE "
            "tradeno = ?",
            {no});
    }
};

void type(ui::GetKey* k, const char* t) {
    k->text1->typeText(t);
}

TEST(RecpseqWindow, ANewAllocationIsSavedWithBothTracksAndTakesItsNumberAtTheSave) {
    MasterSite s;
    Recpseq w;
    w.show();
    w.touch("inewbtn");
    EXPECT_EQ(w.tradeno->text(), "R00001");  // a look
    EXPECT_FALSE(w.tradeno->text1->accepts());
    // Asking getbotno does not use the number up: it gives R00001 here and again after the two
    // refusals, and R00002 once the save has taken it.
    EXPECT_EQ(core::getbotno("SEQNO", "recpseqno", "R", '0').number, "R00001");
    w.titleno->text1->typeText("T1");
    EXPECT_EQ(w.titlename->text(), "本店");
    type(w.brecpmoth, "11305");
    type(w.erecpmoth, "11306");
    type(w.rphead3, "AB");
    type(w.init3, "00000001");
    // Refused before a number is taken: the range backwards, then no current number.
    type(w.final3, "00000000");
    // The end 00000000 lies below the start 00000001, and that is told first although the counter
    // box is still empty too.
    w.touch("isavebtn");
    EXPECT_EQ(s.said(), "W發票終止號碼不可小於啟始號碼");
    type(w.final3, "00000050");
    w.touch("isavebtn");
    EXPECT_EQ(s.said(), "W目前號碼請填入起始號碼-1");
    EXPECT_EQ(w.pcondflag, 1);
    EXPECT_EQ(core::getbotno("SEQNO", "recpseqno", "R", '0').number, "R00001");
    type(w.nowcount3, "00000000");
    w.touch("isavebtn");
    EXPECT_EQ(w.pcondflag, 2);
    // Made here, it carries the business date it was made on, as every other route gives it.
    ASSERT_FALSE(core::globals()._xtoday.isEmpty());
    // The letters and range were typed for the 3 track alone; the save gave the same letters,
    // range and counter to the 2 track.
    EXPECT_EQ(s.row("R00001"), "T1|11305|11306|AB000000010000005000000000|AB000000010000005000000000|" +
                                   core::globals()._xtoday.toIso());
    EXPECT_EQ(core::getbotno("SEQNO", "recpseqno", "R", '0').number, "R00002");
    // The counter was saved as 00000000, the start less one, so the first number handed out is
    // 00000001.
    EXPECT_EQ(getrecp(s.db(), '1', 2, "R00001"), "AB00000001");
}

TEST(RecpseqWindow, NoSaveMovesACounterBelowANumberHandedOut) {
    MasterSite s;
    s.addAllocation("R00001", "AB", "00000001", "00000050", "00000010");
    Recpseq w;
    w.show();
    // A cashier takes a number while the master is open: the edit starts from the counter as it is.
    EXPECT_EQ(getrecp(s.db(), '1', 2, "R00001"), "AB00000011");
    w.touch("ieditbtn");
    // The window opened on 00000010; the 11 shows that the edit reads the row again and does not
    // start from what was on screen.
    EXPECT_EQ(w.nowcount3->text(), "00000011");
    type(w.nowcount3, "00000020");
    w.touch("isavebtn");
    EXPECT_EQ(w.pcondflag, 2);
    EXPECT_EQ(s.field("R00001", "nowcount3"), "00000020");
    EXPECT_EQ(s.field("R00001", "nowcount2"), "00000020");

    // Back under the counter: refused, both counters stay.
    w.touch("ieditbtn");
    type(w.nowcount3, "00000005");
    // 00000005 is below the stored 00000020, and the message names that number with its letters.
    w.touch("isavebtn");
    EXPECT_EQ(s.said(), "W目前號碼不可小於已開出的發票號碼AB00000020");
    EXPECT_EQ(w.pcondflag, 3);
    w.touch("iabortbtn");
    // A number taken on the duplicate track during the edit counts as well.
    w.touch("ieditbtn");
    type(w.nowcount3, "00000021");
    EXPECT_EQ(getrecp(s.db(), '1', 2, "R00001"), "AB00000021");
    EXPECT_EQ(getrecp(s.db(), '1', 2, "R00001"), "AB00000022");
    // The typed 00000021 was free when it was typed, but 21 and 22 have gone out since; the save
    // measures against the counter as it stands now.
    w.touch("isavebtn");
    EXPECT_EQ(s.said(), "W目前號碼不可小於已開出的發票號碼AB00000022");
    w.touch("iabortbtn");
    // So does a number on a sale of the period, which an adjust may have left above the counter.
    s.addDocument("OUTP", "tradeno", "S1", "AB00000030");
    w.touch("ieditbtn");
    type(w.nowcount3, "00000025");
    w.touch("isavebtn");
    EXPECT_EQ(s.said(), "W目前號碼不可小於已開出的發票號碼AB00000030");
    type(w.nowcount3, "00000030");
    // A counter equal to the highest number issued is allowed: 25 was refused against 30, 30 is
    // saved, and the next number is 31.
    w.touch("isavebtn");
    EXPECT_EQ(w.pcondflag, 2);
    EXPECT_EQ(getrecp(s.db(), '1', 1, "R00001"), "AB00000031");
}

TEST(RecpseqWindow, ARefusalInsideTheSaveIsShownOnceItsWriteLockIsLetGo) {
    MasterSite s;
    s.addAllocation("R00001", "AB", "00000001", "00000050", "00000010");
    Recpseq w;
    w.show();
    w.touch("ieditbtn");
    type(w.nowcount3, "00000011");
    // A cashier takes two numbers after the window's own check and before the save writes the row.
    const auto check = w.bar->beforeSave;
    // The window's own check passes first, 11 against a counter of 10; the two numbers taken after
    // it move the counter to 12, which the check inside the save has to notice. The earlier
    // function was copied into check because the new one calls it.
    w.bar->beforeSave = [&] {
        const bool ok = check();
        getrecp(s.db(), '1', 2, "R00001");
        getrecp(s.db(), '1', 2, "R00001");
        return ok;
    };
    // Notes how deep the write transactions are nested whenever a box comes up. A box waits for a
    // person, and a write transaction open meanwhile would hold up the other stations.
    struct LockDrawer : hdtest::ScriptedDrawer {
        db::Database* db = nullptr;
        std::vector<int> depths;  // the write transactions open at each box
        int ask(const core::MsgRequest& r) override {
            depths.push_back(db->depth());
            return ScriptedDrawer::ask(r);
        }
    } drawer;
    drawer.db = &s.db();
    w.touch("isavebtn");
    ASSERT_EQ(drawer.asked.size(), 1u);
    EXPECT_EQ(std::string(1, drawer.asked[0].kind) + drawer.asked[0].text,
              "W目前號碼不可小於已開出的發票號碼AB00000012");
    EXPECT_EQ(drawer.depths, std::vector<int>{0});
    // Nothing written: the counters stand where the cashier left them, the edit stays open.
    EXPECT_EQ(w.pcondflag, 3);
    EXPECT_EQ(s.field("R00001", "nowcount3"), "00000012");
    EXPECT_EQ(s.field("R00001", "nowcount2"), "00000012");
}

TEST(RecpseqWindow, TheProvidersTrackCannotBeTypedWhenTheSiteSaysSo) {
    MasterSite s;
    Recpseq w;
    w.show();
    w.touch("inewbtn");
    struct Case {
        const char *einvoice, *route, *typed;
        bool open;
    };
    // The track is closed in two of the five cases, where 6/1 is '1', 6/98 is '1' or '2' and 6/260
    // is '0'. Changing one of the three opens it, and the boxes follow the settings without the
    // window being opened again.
    for (const Case& c : {Case{"1", "1", "0", false}, Case{"1", "2", "0", false}, Case{"1", "2", "1", true},
                          Case{"1", "0", "0", true}, Case{"0", "1", "0", true}}) {
        s.flags().setNmark("6", 1, 1, c.einvoice);
        s.flags().setNmark("6", 98, 1, c.route);
        s.flags().setNmark("6", 260, 1, c.typed);
        for (ui::GetKey* k : {w.rphead3, w.init3, w.final3})
            EXPECT_EQ(k->text1->accepts(), c.open) << c.einvoice << c.route << c.typed;
        EXPECT_TRUE(w.nowcount3->text1->accepts());
    }
    w.touch("iabortbtn");
}

TEST(RecpseqWindow, TheFetchPictureOpensTheImportOrTheProviderFetchByName) {
    MasterSite s;
    s.addAllocation("R00001", "AB", "00000001", "00000050", "00000000");
    std::vector<QString> opened;
    for (const char* name : {"getrecpseq1", "getrecpseq2"})
        ui::registerWindow(name, {}, [&opened, name](QWidget* parent, const QVariantList&) {
            opened.push_back(name);
            // It works on the master's row in the master's session.
            ui::FrameworkControl::formSetOf(parent)->session().at("recpseq").replace("rphead3",
                                                                                     db::Value("ZZ"));
            return QVariant();
        });
    Recpseq w;
    w.show();
    w.touch("ieditbtn");
    s.flags().setNmark("6", 98, 1, "0");
    // Setting 6/98 decides the name at the press: '0' opens getrecpseq2, '1' opens getrecpseq1.
    w.fun->touch("fetchbtn");
    s.flags().setNmark("6", 98, 1, "1");
    w.fun->touch("fetchbtn");
    EXPECT_EQ(opened, (std::vector<QString>{"getrecpseq2", "getrecpseq1"}));
    EXPECT_EQ(w.rphead3->text(), "ZZ");
    w.touch("iabortbtn");
    // The entries refer to opened, which ends with the test, so they are taken out of the table.
    for (const char* name : {"getrecpseq1", "getrecpseq2"}) ui::unregisterWindow(name);
}

TEST(RecpseqWindow, SearchAndTypedNumbers) {
    MasterSite s;
    s.addAllocation("R00001", "AB", "00000001", "00000050", "00000000");
    s.addAllocation("R00002", "CD", "00000001", "00000050", "00000000");
    Recpseq w;
    w.show();
    onModal<Recpisfmt>([](Recpisfmt& d) {
        EXPECT_EQ(d.windowTitle(), "發票配號資料查詢視窗");
        d.key->text1->typeText("R00002");
        d.ok();
    });
    w.touch("iseabtn");
    EXPECT_EQ(w.tradeno->text(), "R00002");

    // Typed numbers: the number is typed while adding, and must be given.
    s.flags().setNmark("2", 203, 1, "1");
    w.touch("inewbtn");
    EXPECT_TRUE(w.tradeno->text1->accepts());
    type(w.nowcount3, "00000000");
    w.touch("isavebtn");
    EXPECT_EQ(s.said(), "S配號序號不可為空白");
    w.tradeno->text1->typeText("X1");
    w.touch("isavebtn");
    EXPECT_EQ(w.pcondflag, 2);
    EXPECT_EQ(s.field("X1", "nowcount2"), "00000000");
    // R00001 is still next although rows R00001 and R00002 exist: addAllocation wrote them past
    // the counter, and X1 was typed.
    EXPECT_EQ(core::getbotno("SEQNO", "recpseqno", "R", '0').number, "R00001");  // no counter used
}

TEST(RecpseqWindow, StandsInTheWindowTableWithItsPickersAndIsPhotographed) {
    MasterSite s;
    s.addAllocation("R00001", "AB", "00000001", "00000050", "00000012");
    s.setField("R00001", "titleno", db::Value("T1"));
    std::map<QString, QString> captions;
    for (const ui::WindowEntry& e : ui::registeredWindows()) captions[e.name] = e.caption;
    EXPECT_EQ(captions["recpseq"], "發票配號資料");
    EXPECT_EQ(captions["recpall"], "發票管理視窗");
    EXPECT_EQ(captions["loveimport"], "愛心碼資料匯入");
    EXPECT_EQ(captions["mocodeadd"], "載具輸入視窗");
    for (const char* pick : {"seekrecpseq", "seekrecpseq2", "lookrecpseq", "seekcompany", "looklovecode"})
        EXPECT_TRUE(ui::pickWindow(pick)) << pick;
    onModal<Recpseq>([](Recpseq& w) {
        EXPECT_EQ(w.windowTitle(), "發票配號資料");
        EXPECT_EQ(w.titlename->text(), "本店");
        hdtest::screenshot(w, "recpseq.png");
        w.touch("iclosebtn");
    });
    ui::openWindow("recpseq", nullptr);
}

}  // namespace
