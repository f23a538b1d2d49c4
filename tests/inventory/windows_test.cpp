// The windows of the subsystem by name, the windows of others they open by name, the adjust
// windows, and the function bar's pictures.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>

#include "core/globals.h"
#include "fixture.h"
#include "inventory/goods.h"
#include "inventory/phrase.h"
#include "ui/controls/controls.h"
#include "ui/controls/keyfields.h"
#include "ui/forms/adjust.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/window_table.h"
#include "ui/grids/xbrowse.h"

using namespace hd;
using namespace hd::inventory;
using hdtest::InventorySite;

namespace {

// Works the inventory windows the way an operator would, against data each test puts in through
// its own InventorySite. Windows are reached by name through the window table; for a modal one a
// handler is queued with onModal before the call that opens it, because that call does not return
// until the window closes. Results are read from messages, controls or SQL. The window table and
// the keyboard runner are shared by the tests, so what a test puts into them it takes out again.
TEST(Windows, TheMastersStandInTheWindowTableAndTheirRightsComeFirst) {
    InventorySite site;
    std::map<QString, QString> captions;
    for (const ui::WindowEntry& e : ui::registeredWindows()) captions[e.name] = e.caption;
    EXPECT_EQ(captions["goods"], "品項檔");
    EXPECT_EQ(captions["posgset"], "商品目錄");
    EXPECT_EQ(captions["phrase"], "片語建立");
    EXPECT_EQ(captions["sup"], "廠商資料");
    EXPECT_EQ(captions["mach"], "收銀機資料");
    for (const char* pick :
         {"seekgood", "seeksup", "seekmach", "seekposgset", "seekphra", "lookphrase", "lookkind"})
        EXPECT_TRUE(ui::pickWindow(pick)) << pick;
    // A refused front-desk right opens nothing.
    core::globals()._xfunchklist = std::string(33, '1');
    // The rights string carries 33 marks, '1' throughout here. openWindow answers with the refusal
    // box in place of the window, so no onModal handler is queued for it.
    ui::openWindow("goods", nullptr, {1, 3, 1});
    EXPECT_EQ(site.lastMessage(), "S 目前帳號無使用此功能的權限,請洽系統管理員");
    ui::openWindow("posgset", nullptr);
    EXPECT_EQ(site.drawer.asked.size(), 2u);
    // Allowed: the window opens (and is closed here by its picture).
    core::globals()._xfunchklist = std::string(33, '0');
    // Nothing after openWindow runs while the window is up, so the checks and the closing press
    // have to be queued first.
    hdtest::onModal<Goods>([](Goods& w) {
        EXPECT_EQ(w.pcondflag, 2);
        w.touch("iclosebtn");
    });
    ui::openWindow("goods", nullptr, {1, 3, 1});
}

TEST(Windows, TheDealerAndTimedPriceWindowsOpenByNameWithTheirArguments) {
    InventorySite site;
    site.goods("A1", "a");
    Goods w;
    w.show();
    // While they are missing, the not-built notice names them.
    ui::unregisterWindow("moreprice");
    QString noticed;
    hdtest::onModal<QDialog>([&](QDialog& d) {
        noticed = d.windowTitle();
        d.accept();
    });
    w.pricePic->click();
    EXPECT_EQ(noticed, "盤商價");
    QVariantList got;
    QWidget* parent = nullptr;
    ui::registerWindow("moreprice", {}, [&](QWidget* p, const QVariantList& args) {
        parent = p;
        got = args;
        // It works on the goods master's row, in its session.
        auto* f = ui::FrameworkControl::formSetOf(p);
        // The 9 goes into the master's own row while that row is being edited, so isavebtn stores
        // it and the SELECT further down finds it in GOODS.
        f->session().at("goods").replace("listprice1", db::Value(Decimal(9)));
        return QVariant();
    });
    w.touch("ieditbtn");
    w.pricePic->click();
    EXPECT_EQ(parent, &w);
    EXPECT_EQ(got, QVariantList{3});
    ui::registerWindow("tpricelist", {}, [&](QWidget*, const QVariantList& args) {
        got = args;
        return QVariant();
    });
    w.timedPriceBtn->click();
    EXPECT_EQ(got, QVariantList{QString("A1")});
    w.touch("isavebtn");
    EXPECT_EQ(site.count("SELECT CAST(listprice1 AS INTEGER) FROM GOODS"), 9);
    ui::unregisterWindow("moreprice");
    ui::unregisterWindow("tpricelist");
}

TEST(Windows, TheDatePictureWritesThePickedDateAndACancelKeepsIt) {
    InventorySite site;
    site.goods("A1", "a", {{"datadate", "2024-01-02"}});
    Goods w;
    w.show();
    w.touch("ieditbtn");
    // The picker hands back a date in either case, so a cancel is a result equal to the date it
    // was given, and 2024-01-02 stays.
    w.datePicker = [](const Date& d) { return d; };  // cancelled: the date handed over
    w.datePic->click();
    EXPECT_EQ(w.goods().date("datadate"), *Date::fromYmd(2024, 1, 2));
    w.datePicker = [](const Date&) { return *Date::fromYmd(2024, 2, 3); };
    w.datePic->click();
    w.touch("isavebtn");
    EXPECT_EQ(site.text("SELECT datadate FROM GOODS"), "2024-02-03");
}

TEST(Windows, TheAdjustWindowsOfGoodsAndTheirReport) {
    InventorySite site;
    site.backOffice();
    ui::AdjustWindow* seen = nullptr;
    std::vector<QString> layouts;
    hdtest::onModal<ui::AdjustWindow>([&](ui::AdjustWindow& a) {
        seen = &a;
        for (const auto& l : a.layouts()) layouts.push_back(l.name);
        EXPECT_EQ(a.kind(), ui::AdjustWindow::Template::Report);
        a.closeClick();
    });
    EXPECT_TRUE(ui::openAdjustWindow("scr_pgoods", nullptr, "pgoods"));
    // The pointer tells that the handler ran; it is not followed once openAdjustWindow has
    // returned.
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(layouts,
              (std::vector<QString>{"rpgoods", "rpgood1", "rpgood3", "rpgood4", "rpgood5", "rpgood6"}));
    // The goods master's adjust picture acts in every mode and opens its own.
    Goods w;
    w.show();
    w.touch("inewbtn");
    bool opened = false;
    hdtest::onModal<ui::AdjustWindow>([&](ui::AdjustWindow& a) {
        // Taken while the window is alive and asserted after the click, so a handler that was not
        // reached fails the test too.
        opened = a.objectName().compare("scr_goods", Qt::CaseInsensitive) == 0 &&
                 a.kind() == ui::AdjustWindow::Template::Maintenance;
        a.closeClick();
    });
    w.fun->touch("adjbtn");
    EXPECT_TRUE(opened);
    w.touch("iabortbtn");
}

TEST(Windows, TheKeyboardEditsTheCurrentLineOfThePhraseGrid) {
    InventorySite site;
    site.exec("INSERT INTO PHMST (phmstno, imaxno) VALUES ('T', 1)");
    site.exec("INSERT INTO PHRASE (phmstno, phrasename, pkno) VALUES ('T', '舊句', 1)");
    Phrase w;
    std::string handed;
    ui::setKeyboardRunner([&](const ui::KeyboardCall& c) -> std::optional<db::Value> {
        handed = c.value.text();
        return db::Value("新句");
    });
    w.show();
    w.touch("ieditbtn");
    // The keyboard works on the focused grid's current line, so both the focus and row 0 have to
    // be set before keybtn is pressed.
    hdtest::focusOn(w, w.grid->grid());
    w.grid->grid()->setCurrentIndex(w.grid->model()->index(0, 0));
    w.fun->touch("keybtn");
    // The runner refers to handed on this test's stack, so it is taken out as soon as the keyboard
    // has been used.
    ui::setKeyboardRunner({});
    EXPECT_EQ(handed, "舊句");
    w.touch("isavebtn");
    EXPECT_EQ(site.text("SELECT phrasename FROM PHRASE WHERE _del = 0"), "新句");
}

}  // namespace
