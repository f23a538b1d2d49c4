// The carrier entry windows, the donation-code search and list, and the import of the list, offscreen
// on a real data file, pressed by their buttons.
#include <gtest/gtest.h>

#include <QVariantMap>
#include <algorithm>
#include <filesystem>

#include "core/globals.h"
#include "invoices/lovecodesfmt.h"
#include "invoices/loveimport.h"
#include "invoices/mocodeadd.h"
#include "love_list.h"
#include "platform/text/cp950.h"
#include "ui/controls/small_classes.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/window_table.h"
#include "window_site.h"

using namespace hd;
using namespace hd::invoices;
using hdtest::onModal;
using hdtest::SaleScreen;
using hdtest::WindowSite;

namespace {

// The tax office's list and one more charity, whose name holds a '%'.
const std::string kList = std::string(hdtest::kLoveList) + "4,百分之百%協會,1688,百分,45678901,桃園市\r\n";

struct CarrierSite : WindowSite {
    void importList() { ASSERT_EQ(loveimport(db(), hdtest::writeFile(dir / "love.csv", kList)).stored, 4); }
    std::vector<std::string> codes() {
        std::vector<std::string> out;
        db().query(
            hdtest::sql("SELECT loveid || ' ' || lovename FROM LOVECODE WHERE _del = 0 ORDER BY _recno"), {},
            [&](const db::RowReader& r) {
                out.push_back(r.text(0));
                return true;
            });
        return out;
    }
};

// Fills the window as a cashier would and presses confirm; "" when it closed, else what it said.
std::string confirm(WindowSite& s, Mocodeadd& w, const char* carrier, const char* code, bool donate) {
    w.carryid->typeText(carrier);
    w.loveid->typeText(code);
    if (w.donamark && w.donamark->isChecked() != donate) w.donamark->click();
    s.drawer.asked.clear();
    w.okBtn->click();
    return w.isVisible() ? s.said() : std::string();
}

TEST(Mocodeadd, BothWindowsRefuseAlike) {
    CarrierSite s;
    s.importList();
    SaleScreen screen;
    for (const hdtest::CarrierCase& c : hdtest::carrierCases()) {
        SCOPED_TRACE(std::string(c.carrier) + " | " + c.code +
                     (c.window == CarrierWindow::TopUp ? " top-up" : " checkout"));
        Mocodeadd w(screen.session(), c.window, &screen);
        w.show();
        EXPECT_EQ(confirm(s, w, c.carrier, c.code, c.donate), WindowSite::shown(c.message));
    }
    // With the list empty every code is refused (an import never empties it: a list of its heading
    // alone is refused).
    ASSERT_EQ(
        loveimport(s.db(), hdtest::writeFile(s.dir / "head.csv", "\xEF\xBB\xBF序號,名稱,愛心碼\r\n")).stored,
        -1);
    s.db().execute(hdtest::sql("UPDATE LOVECODE SET _del = 1"));
    Mocodeadd w(screen.session(), CarrierWindow::TopUp, &screen);
    w.show();
    EXPECT_EQ(confirm(s, w, "", "168", false), "S愛心碼錯誤、請確認是否輸入正確!");
}

TEST(Mocodeadd, TheCheckoutWindowEditsTheOpenSaleAndHandsBackItsCodes) {
    CarrierSite s;
    s.importList();
    SaleScreen screen;
    QVariantMap got;
    onModal<Mocodeadd>([&](Mocodeadd& w) {
        EXPECT_EQ(w.windowTitle(), "載具輸入視窗");
        EXPECT_EQ(w.findChild<QPushButton*>("cancelbtn"), nullptr);  // there is none
        // Leaving the carrier box says a malformed carrier at once.
        w.carryid->setFocus();
        w.carryid->typeText("/ab");
        EXPECT_TRUE(hdtest::leave(w.carryid, w.loveid));
        EXPECT_EQ(s.said(), "S載具編號格式不正確，請檢查");
        hdtest::screenshot(w, "mocodeadd.png");
        EXPECT_EQ(confirm(s, w, " /AB+-.09 ", "168", true), "");
    });
    got = ui::openWindow("mocodeadd", &screen, {120, 300}).toMap();
    EXPECT_EQ(got["cCarryid"].toString(), "/AB+-.09");
    EXPECT_EQ(got["cLoveid"].toString(), "168       ");
    EXPECT_EQ(got["nDonamark"].toInt(), 1);
    db::Cursor& sale = screen.sale();
    EXPECT_EQ(sale.str("carryid") + "|" + sale.str("loveid") + "|" + sale.str("donamark"), "/AB+-.09|168|1");
    // Opened again it shows what was entered; clear and confirm leaves the sale without codes.
    onModal<Mocodeadd>([&](Mocodeadd& w) {
        EXPECT_EQ(w.carryid->text(), "/AB+-.09");
        EXPECT_EQ(w.loveid->text(), "168");
        EXPECT_TRUE(w.donamark->isChecked());
        w.clearBtn->click();
        w.okBtn->click();
    });
    got = ui::openWindow("mocodeadd", &screen, {120, 300}).toMap();
    EXPECT_EQ(got["nDonamark"].toInt(), 0);
    EXPECT_EQ(sale.str("carryid") + "|" + sale.str("loveid") + "|" + sale.str("donamark"), "||0");
    EXPECT_EQ(s.text("SELECT COUNT(*) FROM OUTP"), "0");  // stored with the sale when it is saved
}

TEST(Mocodeadd, TheSearchFillsTheCodeAndTheKeyboardTheFieldLastTouched) {
    CarrierSite s;
    s.importList();
    SaleScreen screen;
    Mocodeadd w(screen.session(), CarrierWindow::Checkout, &screen);
    w.show();
    QStringList listed, heads;
    onModal<Lovecodesfmt>([&](Lovecodesfmt& d) {
        EXPECT_EQ(d.windowTitle(), "愛心碼查詢視窗");
        d.code->setText("16");  // a code holding it anywhere
        onModal<ui::LookPicker>([&](ui::LookPicker& p) {
            EXPECT_EQ(p.windowTitle(), "愛心碼選擇視窗");
            for (int c = 0; c < 2; ++c)
                heads << p.showGrid()->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            listed = hdtest::column(p.showGrid()->model(), 0);
            hdtest::doubleTapAt(p.showGrid()->grid(), 1, 1);
        });
        d.okBtn->click();
    });
    w.searchBtn->click();
    EXPECT_EQ(heads, (QStringList{"愛心碼", "社福團體名稱"}));
    EXPECT_EQ(listed, (QStringList{"168", "1688"}));
    EXPECT_EQ(w.loveid->text(), "1688");
    EXPECT_TRUE(w.donamark->isChecked());  // a code picked in the search ticks the box
    EXPECT_EQ(screen.session().selected(), "outp_v");

    // A name fragment is matched as typed: '%' is a character, not a wildcard.
    onModal<Lovecodesfmt>([&](Lovecodesfmt& d) {
        d.name->setText("%");
        onModal<ui::LookPicker>([&](ui::LookPicker& p) {
            listed = hdtest::column(p.showGrid()->model(), 0);
            p.sideButton("quitbtn")->click();
        });
        d.okBtn->click();
    });
    w.searchBtn->click();
    EXPECT_EQ(listed, QStringList{"1688"});
    EXPECT_EQ(w.loveid->text(), "1688");  // nothing chosen: nothing changes

    ui::setKeyboardRunner([](const ui::KeyboardCall& c) {
        EXPECT_EQ(c.input->objectName(), "carryid");
        return std::optional<db::Value>(db::Value("/7Q8R9SZ"));
    });
    hdtest::leave(w.loveid, w.carryid);
    w.keyboardBtn->click();
    ui::setKeyboardRunner({});
    EXPECT_EQ(w.carryid->text(), "/7Q8R9SZ");
}

TEST(Mocodeadd, TheTopUpWindowStartsBlankAndGoesToTheCodeAfterAnEmptySearch) {
    CarrierSite s;
    s.importList();
    SaleScreen screen;
    QVariantMap got;
    onModal<Mocodeadd>([&](Mocodeadd& w) {
        EXPECT_EQ(w.windowTitle(), "載具愛心碼輸入視窗");
        EXPECT_EQ(w.donamark, nullptr);
        EXPECT_EQ(w.clearBtn, nullptr);
        EXPECT_EQ(w.carryid->text(), "");
        onModal<Lovecodesfmt>([](Lovecodesfmt& d) { d.cancelBtn->click(); });
        w.carryid->setFocus();
        w.searchBtn->click();
        QApplication::setActiveWindow(&w);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), w.loveid);
        EXPECT_EQ(confirm(s, w, "/7Q8R9SZ", "51919", false), "");
    });
    got = ui::openWindow("mocodeadd2", &screen).toMap();
    EXPECT_EQ(got["cCarryid"].toString(), "/7Q8R9SZ");
    EXPECT_EQ(got["cLoveid"].toString(), "51919     ");
    EXPECT_FALSE(got.contains("nDonamark"));
    EXPECT_EQ(screen.sale().str("carryid"), "");  // the open sale is not the top-up's
}

// The copies before the imports are kept to the last three, said in the import's message; other
// copies in bak (a structure update's) stay.
TEST(Loveimport, TheListIsReplacedOnlyForABackOfficeUserWhoSaysYesAndTheDataFileIsCopiedFirst) {
    CarrierSite s;
    s.importList();
    const std::string two = hdtest::writeFile(s.dir / "two.csv", "\xEF\xBB\xBF序號,名稱,愛心碼\r\n1,甲,123\r\n2,乙,456\r\n");
    const std::filesystem::path bak = core::globals().workDir / "bak";
    hdtest::writeFile(bak / "20240101_120000" / "hourdesk.db", "a structure update's copy");
    auto copies = [&] {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : std::filesystem::recursive_directory_iterator(bak, ec))
            if (e.path().filename() == "hourdesk.db" &&
                e.path().parent_path().filename().string().rfind("import-lovecode_", 0) == 0)
                out.push_back(e.path().parent_path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    };
    Loveimport w;
    w.path->setText(QString::fromStdString(two));
    // A cashier who does not sign in: refused, nothing asked, changed or copied.
    core::globals()._xloginsmark = 0;
    w.signIn = [] { return false; };
    w.importBtn->click();
    EXPECT_EQ(s.said(), "S目前帳號無使用此功能的權限,請洽系統管理員");
    // A back-office user: asked with No ready; No (Enter) changes nothing.
    core::globals()._xloginsmark = 1;
    s.drawer.asked.clear();
    w.importBtn->click();
    ASSERT_EQ(s.drawer.asked.size(), 1u);
    EXPECT_EQ(s.said(), "Y匯入將以清冊的 2 筆取代愛心碼資料現有的 4 筆(取代前先備份於 bak),確定匯入?");
    EXPECT_EQ(s.codes().size(), 4u);
    EXPECT_TRUE(copies().empty());
    // Yes: the data file is copied, then the list replaced; again and again, the last three copies stay.
    std::vector<std::string> made;
    for (int i = 0; i < 5; ++i) {
        s.drawer.answers = {core::kYes};
        w.importBtn->click();
        ASSERT_EQ(copies().size(), std::min(i + 1, 3));
        made.push_back(copies().back());
        EXPECT_EQ(s.said(), "S匯入完成:共2筆\n匯入前的資料檔已備份於 " +
                                (bak / made.back() / "hourdesk.db").string() +
                                "(此類匯入只保留最近 3 份備份)");
    }
    EXPECT_EQ(s.codes(), (std::vector<std::string>{"123 甲", "456 乙"}));
    EXPECT_EQ(copies(), std::vector<std::string>(made.begin() + 2, made.end()));
    EXPECT_TRUE(std::filesystem::exists(bak / "20240101_120000" / "hourdesk.db"));
}

TEST(Loveimport, TheWindowImportsEitherEncodingFromAPathOfAnyLength) {
    CarrierSite s;
    // Deep in a folder, as downloads are: far longer than the box's old twenty places.
    const auto deep = s.dir / "下載的檔案" / "國稅局愛心碼清冊" / "2024年05月";
    const std::string big5 = hdtest::writeFile(deep / "love950.csv", cp950::toCp950(kList.substr(3)));
    const std::string utf8 = hdtest::writeFile(deep / "love8.csv", kList);
    core::globals()._xloginsmark = 1;  // a back-office user, who answers Yes to the replacing
    Loveimport w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "愛心碼資料匯入");
    EXPECT_EQ(w.path->text().toStdString(), core::globals()._xtemppath);
    hdtest::screenshot(w, "loveimport.png");
    QString prompt;
    for (const std::string& chosen : {big5, utf8}) {
        ui::setFileChooser([&](QWidget*, const QString& p, const QString& type) {
            prompt = p;
            EXPECT_TRUE(type.isEmpty());  // any file
            return QString::fromStdString(chosen);
        });
        w.browseBtn->click();
        EXPECT_EQ(w.path->text().toStdString(), chosen);
        s.drawer.answers = {core::kYes};
        w.importBtn->click();
        EXPECT_EQ(s.said().rfind("S匯入完成:共4筆\n匯入前的資料檔已備份於 ", 0), 0u) << s.said();
        EXPECT_EQ(s.codes(),
                  (std::vector<std::string>{"7505 財團法人伊甸社會福利基金會", "168 社團法人台灣,陽光協會",
                                            "51919 財團法人創世社會福利基金會", "1688 百分之百%協會"}));
    }
    EXPECT_EQ(prompt, "請選擇欲匯入之資料檔");
    // A cancelled dialog empties the path, and the import then finds no file.
    ui::setFileChooser([](QWidget*, const QString&, const QString&) { return QString(); });
    w.browseBtn->click();
    ui::setFileChooser({});
    EXPECT_EQ(w.path->text(), "");
    w.importBtn->click();
    EXPECT_EQ(s.said(), "S愛心碼匯入檔案不存在,請檢查");
    EXPECT_EQ(s.codes().size(), 4u);
    w.exitBtn->click();
    EXPECT_FALSE(w.isVisible());
}

}  // namespace
