// The program from an empty working folder, as a venue starts it: the first account and the login,
// the main menu, a timed goods item made in the goods master, and the cashier selling it. Only the
// windows are used, by their buttons and typed keys; what they stored is read back from the data
// file afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <filesystem>

#include "app/hourdesk/program.h"
#include "core/globals.h"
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

TEST(Walk, FirstAccountGoodsAndASaleLineThroughTheWindows) {
    WorkingFolder site;
    std::time_t now = 1767225600;  // a fixed instant: the walk moves it on itself
    hd::setWallClock([&now] { return now; });
    hd::ui::QtMessageDrawer drawer;
    hd::core::setMessageDrawer(&drawer);

    const std::filesystem::path shots = hdtest::binDir().parent_path() / "e2e-shots";
    Robot cashier(shots);
    Robot& w = cashier;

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

    // The cashier sells it by its code.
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
            Robot::press(o, "exitbtn");
        });
    w.inWindow("funhk", "leaving the menu", [&](QWidget& menu) {
        Robot::press(menu, "Image4");
    });
    w.inWindow("password", "leaving the program", [&](QWidget& login) { Robot::press(login, "Shape1"); });

    const int rc = hd::app::runHourdesk(*qApp);
    EXPECT_TRUE(w.finished());
    EXPECT_FALSE(w.failed());
    EXPECT_EQ(rc, 0);

    // What the windows stored.
    auto db = hd::db::Database::open("data/hourdesk.db", hd::schema::catalogue());
    EXPECT_EQ(scalar(*db, "SELECT COUNT(*) FROM USERMARK"), 1);
    EXPECT_EQ(scalar(*db, "SELECT tunitqty FROM GOODS WHERE goodno = ? AND tmark = 1",
                     {std::string("A001")}),
              60);
}

}  // namespace
