// The program from an empty working folder, as a venue starts it: the first account and the login,
// the main menu, a timed goods item made in the goods master, the cashier selling it and taking the
// money, a guest checked in by it and checked out 90 minutes later with the overtime billed into the
// sale. Only the windows are used, by their buttons and typed keys; what they stored is read back
// from the data file afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QRadioButton>
#include <filesystem>
#include <thread>

#include "app/hourdesk/program.h"
#include "core/globals.h"
#include "core/handover.h"
#include "ui/controls/controls.h"
#include "menu/tile.h"
#include "platform/db/database.h"
#include "platform/text/dates.h"
#include "robot.h"
#include "schema/schema.h"
#include "support/tempdir.h"
#include "support/test_access.h"
#include "ui/dialogs/message_drawer.h"

namespace {

using hdtest::Robot;

// The text box of a labelled field (the box itself, or the one inside a labelled field widget).
QLineEdit* box(QWidget& in, const QString& name) {
    QWidget* w = Robot::child(in, name);
    if (!w) return nullptr;
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e;
    auto* e = w->findChild<QLineEdit*>();
    if (!e) ADD_FAILURE() << name.toStdString() << " has no text box";
    return e;
}

void fill(QWidget& in, const QString& name, const QString& text) {
    QLineEdit* e = box(in, name);
    if (!e) return;
    e->setFocus(Qt::MouseFocusReason);
    e->selectAll();
    Robot::keys(e, text);
    QTest::keyClick(e, Qt::Key_Tab);  // leaving the box hands its text to the record
}

// The menu tile with that caption, touched.
void tile(QWidget& menu, const QString& caption) {
    for (auto* t : menu.findChildren<hd::menu::MenuTile*>())
        if (t->caption() == caption && t->isVisible()) return t->Shape1->click();
    ADD_FAILURE() << "no tile " << caption.toStdString();
}

// A picture of a touch picture bar ("i" and its button's name).
void touch(QWidget& w, const QString& picture) { Robot::press(w, picture); }

long long scalar(hd::db::Database& db, const char* sql, hd::db::SqlParams args = {}) {
    long long n = -1;
    db.query(hdtest::sql(sql), args, [&](const hd::db::RowReader& r) {
        n = r.int64(0);
        return false;
    });
    return n;
}

struct WorkingFolder {
    hdtest::TempDir dir;
    std::filesystem::path before = std::filesystem::current_path();
    WorkingFolder() { std::filesystem::current_path(dir.path()); }
    ~WorkingFolder() {
        std::filesystem::current_path(before);
        hd::setWallClock({});
    }
};

TEST(Walk, FromTheFirstAccountToAVisitBilledAtTheCounter) {
    WorkingFolder site;
    std::time_t now = 1767225600;  // a fixed instant: the walk moves it on itself
    hd::setWallClock([&now] { return now; });
    int started = 1;  // runs of the program: the advanced settings take effect at the next
    hd::ui::QtMessageDrawer drawer;
    hd::core::setMessageDrawer(&drawer);

    const std::filesystem::path shots = hdtest::binDir().parent_path() / "e2e-shots";
    Robot cashier(shots);
    Robot& w = cashier;
    // The customer display runs as the program starts it: its own process, beside this one.
    hd::core::setDisplayProgram(hdtest::binDir() / "guestview");
    const std::filesystem::path display = site.dir.path() / "display-shots";
    qputenv("HD_DISPLAY_SHOTS", QByteArray::fromStdString(display.string()));
    auto shown = [display] {
        QFile f(QString::fromStdString((display / "guestview.txt").string()));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };

    // The bootstrap code signs in once and asks for the first account.
    w.inWindow("password", "the bootstrap code", [&](QWidget& login) {
        w.shoot(login, "01-login.png");
        Robot::type(login, "Stextbox1", "7319");
        Robot::type(login, "Stextbox2", "7319");
        Robot::press(login, "Shape2");
    });
    w.inWindow("firstacct", "the first account", [&](QWidget& f) {
        w.shoot(f, "02-first-account.png");
        Robot::type(f, "salesno", "S01");
        Robot::type(f, "salesname", "店長");
        Robot::type(f, "pw1", "abc123");
        Robot::type(f, "pw2", "abc123");
        Robot::press(f, "okbtn");
    });
    w.answer("帳號建立完成", "確定");
    w.inWindow("password", "the first login", [&](QWidget& login) {
        Robot::type(login, "Stextbox1", "S01");
        Robot::type(login, "Stextbox2", "abc123");
        Robot::press(login, "Shape2");
    });

    // A timed item of 60 minutes at 100, made in the goods master.
    w.inWindow("funhk", "the main menu", [&](QWidget& menu) {
        w.shoot(menu, "03-menu.png");
        tile(menu, "品項檔");
    });
    w.inWindow("goods", "a new goods item", [&](QWidget& g) { touch(g, "inewbtn"); });
    w.inWindow("goods", "the item's fields", [&](QWidget& g) {
        fill(g, "fgetkey1", "A001");
        fill(g, "goodname", "計時入場");
        fill(g, "listprice", "100");
        Robot::child<QCheckBox>(g, "tmark")->click();
        fill(g, "tunitqty", "60");
        w.shoot(g, "04-goods.png");
        touch(g, "isavebtn");
    });
    w.inWindow("goods", "leaving the goods master", [&](QWidget& g) { touch(g, "iclosebtn"); });

    // The customer display on, in the advanced settings.
    w.inWindow("funhk", "the advanced settings", [&](QWidget& menu) { tile(menu, "進階參數"); });
    w.inWindow("advmark", "the second screen", [&](QWidget& a) {
        Robot::child<hd::ui::OpKey>(a, "opkey5_178")->button(2)->click();  // 啟動
        Robot::child<hd::ui::OpKey>(a, "opkey5_179")->button(1)->click();  // 是
        Robot::press(a, "okbtn");
    });
    w.answer("進階參數更新完成,請關閉本系統,重新進入", "確定");
    w.inWindow("funhk", "leaving to start again", [&](QWidget& menu) { Robot::press(menu, "Image4"); });
    w.inWindow("password", "the program's end", [&](QWidget& login) { Robot::press(login, "Shape1"); });
    w.then("the program started again", [&] { return started == 2; }, [] {});
    w.inWindow("password", "the second login", [&](QWidget& login) {
        Robot::type(login, "Stextbox1", "S01");
        Robot::type(login, "Stextbox2", "abc123");
        Robot::press(login, "Shape2");
    });

    // The cashier sells it by its code; the display shows the line and the total.
    w.inWindow("funhk", "the menu again", [&](QWidget& menu) { tile(menu, "櫃檯作業"); });
    w.inWindow("output4", "the goods search", [&](QWidget& o) {
        Robot::press(o, "goodsmode");
        Robot::type(o, "intext", "A001", true);
    });
    w.then(
        "the sale line",
        [] {
            QWidget* o = Robot::top();
            auto* total = o && o->objectName() == "output4" ? o->findChild<QLineEdit*>("amount") : nullptr;
            return total && total->text() == "100";
        },
        [&] {
            QWidget& o = *Robot::top();
            w.shoot(o, "05-cashier.png");
            EXPECT_EQ(box(o, "linename")->text(), "計時入場");
            EXPECT_EQ(box(o, "minutes")->text(), "60");
        });
    w.then(
        "the line on the customer display", [&] { return shown().contains("計時入場"); },
        [&] {
            EXPECT_TRUE(shown().contains("tamount=105")) << shown().toStdString();
            Robot::press(*Robot::top(), "checkout");
        });
    // Paid in exact cash: the sale is saved, its change shown, and a new sale starts.
    w.inWindow("payform", "the payment", [&](QWidget& p) {
        w.shoot(p, "05b-payform.png");
        Robot::press(p, "exacttile");
    });
    w.inWindow("stdforms", "the change", [&](QWidget& c) {
        w.shoot(c, "05c-dispret.png");
        Robot::press(c, "okimg");
    });
    w.then(
        "the next sale",
        [] {
            QWidget* o = Robot::top();
            auto* total = o && o->objectName() == "output4" ? o->findChild<QLineEdit*>("amount") : nullptr;
            return total && total->text() == "0";
        },
        [] {});

    // A guest checks in by the timed item, stays 90 minutes and checks out: the overtime is billed
    // into the open sale.
    QString batch;
    w.inWindow("output4", "check-in", [&](QWidget& o) { Robot::press(o, "custin"); });
    w.inWindow("custin", "the entry chooser", [&](QWidget& c) {
        w.shoot(c, "06-custin.png");
        Robot::press(c, "goodsbtn");
    });
    w.inWindow("custin1", "check-in by goods", [&](QWidget& c) {
        fill(c, "goodno", "A001");
        batch = box(c, "midkey")->text();
        w.shoot(c, "07-custin1.png");
        Robot::press(c, "okbtn");
    });
    w.inWindow("custin", "the chooser after the check-in", [&](QWidget& c) { Robot::press(c, "endbtn"); });
    w.inWindow("output4", "check-out after 90 minutes", [&](QWidget& o) {
        now += 90 * 60;
        Robot::press(o, "custout");
    });
    w.inWindow("custout", "the visit's batch key", [&](QWidget& c) {
        EXPECT_FALSE(batch.isEmpty());
        fill(c, "midkey", batch);
        w.shoot(c, "08-custout.png");
        Robot::press(c, "okbtn");
    });
    w.answer("有超時(30分),請做結帳!", "確定");
    w.then(
        "the billed visit",
        [] {
            QWidget* o = Robot::top();
            return o && o->objectName() == "output4";
        },
        [&] {
            QWidget& o = *Robot::top();
            w.shoot(o, "09-cashier-billed.png");
            Robot::press(o, "exitbtn");
        });
    w.answer("此單含出場計費明細尚未結帳,是否確定放棄?", "是");
    w.inWindow("funhk", "leaving the menu", [&](QWidget& menu) {
        Robot::press(menu, "Image4");
    });
    w.inWindow("password", "leaving the program", [&](QWidget& login) { Robot::press(login, "Shape1"); });

    EXPECT_EQ(hd::app::runHourdesk(*qApp), 0);
    started = 2;
    const int rc = hd::app::runHourdesk(*qApp);
    // The display ends with the program's exit from the login.
    for (int i = 0; i < 200 && hd::core::displayAlive(site.dir.path()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(hd::core::displayAlive(site.dir.path()));
    std::error_code ec;
    std::filesystem::copy_file(display / "guestview.png", shots / "10-guestview.png",
                               std::filesystem::copy_options::overwrite_existing, ec);
    EXPECT_FALSE(ec) << "the display drew nothing: " << ec.message();
    EXPECT_TRUE(w.finished());
    EXPECT_FALSE(w.failed());
    EXPECT_EQ(rc, 0);

    // What the windows stored.
    auto db = hd::db::Database::open("data/hourdesk.db", hd::schema::catalogue());
    EXPECT_EQ(scalar(*db, "SELECT COUNT(*) FROM USERMARK"), 1);
    EXPECT_EQ(scalar(*db, "SELECT tunitqty FROM GOODS WHERE goodno = ? AND tmark = 1",
                     {std::string("A001")}),
              60);
    // The sale paid at the counter, stored with its line; entry was not confirmed, so no visit.
    EXPECT_EQ(scalar(*db, "SELECT COUNT(*) FROM OUTP"), 1);
    EXPECT_EQ(scalar(*db, "SELECT CAST(tamount AS INTEGER) FROM OUTP"), 105);
    EXPECT_EQ(scalar(*db, "SELECT CAST(retcash AS INTEGER) FROM OUTP"), 0);
    EXPECT_EQ(scalar(*db, "SELECT COUNT(*) FROM OPITEM WHERE goodno = ?", {std::string("A001")}), 1);
    // The visit stays open: its billing went with the sale that was given up.
    EXPECT_EQ(scalar(*db, "SELECT COUNT(*) FROM MINDATA WHERE goodno = ?", {std::string("A001")}), 1);
}

}  // namespace
