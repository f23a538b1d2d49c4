// The backup form and the member picker's Showinit, offscreen, on a started working folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QPainter>
#include <fstream>

#include "../core/site.h"
#include "core/backup.h"
#include "core/globals.h"
#include "platform/db/engine.h"
#include "ui/dialogs/getdir.h"
#include "ui/dialogs/pbackup.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/procedures.h"

using namespace hd;
namespace fs = std::filesystem;

namespace {

// Finds the button by its object name and clicks it; the click handler has run when press returns.
// The result of findChild is used without a test, so the name must be that of a button the window
// has.
void press(ui::StdForms& w, const char* name) {
    w.findChild<QPushButton*>(name)->click();
}

TEST(PBackup, TheFormCopiesTheDataFolderIntoTheTarget) {
    hdtest::StartedSite s;
    hdtest::TempDir home;  // the user's own data folder, where backups go by default
    const QByteArray was = qgetenv("XDG_DATA_HOME");
    // Set before the form is built, because the default target checked below lies under this
    // folder. The old value is put back at the end, where a null array means the variable was not
    // set at all.
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(home.path().string()));
    core::Globals& g = core::globals();
    db::Cursor& caller = g.session->use("GOODS");  // the caller's table stays open
    ui::PBackup w;
    EXPECT_EQ(w.pcondflag, 3);
    EXPECT_EQ(w.windowTitle(), "資料庫備份");
    const QString work = QString::fromStdString(g.workDir.string());
    const fs::path root = home.path() / "hourdesk" / "ZD_BACK" / "QW_HKV80";
    EXPECT_EQ(w.source()->text(), work + "/data/");
    EXPECT_EQ(w.target()->text(), QString::fromStdString((root / "BAK").string()) + "/");
    EXPECT_TRUE(w.where()->text().contains(QString::fromStdString(root.string())))
        << w.where()->text().toStdString();

    // 瀏覽: the picker's folder, or an empty field when cancelled.
    QString prompt;
    // The lambda answers in place of a dialog and keeps the prompt it was given. Its empty string
    // is the cancelled case.
    ui::setFolderPicker([&](QWidget*, const QString&, const QString& p) {
        prompt = p;
        return QString();
    });
    press(w, "Command2");
    EXPECT_EQ(prompt, "請選擇一磁碟目錄");
    EXPECT_EQ(w.target()->text(), "");
    ui::setFolderPicker([&](QWidget*, const QString&, const QString&) { return work + "/data"; });
    press(w, "Command2");
    EXPECT_EQ(w.target()->text(), work + "/data");

    // The screen's keyboard types into the field that had the focus.
    w.show();
    // The focus has to be on the source field, and the event delivered, before the keyboard button
    // is clicked, as the runner's answer goes to that field.
    w.source()->setFocus();
    QApplication::processEvents();
    ui::setKeyboardRunner([](const ui::KeyboardCall& c) -> std::optional<db::Value> {
        return db::Value(c.value.text() + "x");
    });
    press(w, "keyboardbtn");
    ui::setKeyboardRunner({});
    EXPECT_EQ(w.source()->text(), work + "/data/x");
    // Takes the x off again, so that the next step compares the real source folder with the
    // target.
    w.source()->setText(work + "/data/");
    w.hide();

    // The target is the source: refused, the data untouched.
    s.drawer.answers = {core::kYes};
    // The target reads work/data and the source work/data/, so the form has to see one folder
    // behind two strings that differ by a slash. The yes is queued first because the question
    // comes up while the click runs.
    press(w, "okbtn");
    EXPECT_NE(s.lastText().find("不可與資料庫來源目錄相同"), std::string::npos) << s.lastText();
    EXPECT_EQ(hd::db::openSqlite((g.dataDir() / "hourdesk.db").string())->integrityCheck(), "ok");

    // A folder of the working folder: refused, whatever it holds stays.
    ui::setFolderPicker([&](QWidget*, const QString&, const QString&) { return work + "/bak"; });
    press(w, "Command2");
    s.drawer.answers = {core::kYes};
    press(w, "okbtn");
    EXPECT_NE(s.lastText().find("不可在系統資料夾"), std::string::npos) << s.lastText();
    EXPECT_FALSE(fs::exists(g.workDir / "bak" / "hourdesk.db"));

    // The folder the window offers is made for it.
    ui::setFolderPicker([&](QWidget*, const QString&, const QString&) {
        return QString::fromStdString((root / "BAK").string()) + "/";
    });
    press(w, "Command2");
    ui::setFolderPicker({});
    s.drawer.answers = {core::kYes};
    press(w, "okbtn");
    EXPECT_EQ(s.lastText(), "資料庫備份完成，請重新進入系統");
    EXPECT_TRUE(fs::exists(root / "BAK" / "hourdesk.db"));
    EXPECT_TRUE(fs::exists(root / "BAK" / "sysinit.ovl"));
    EXPECT_TRUE(g.session->used("GOODS"));
    // The caller's cursor must still move after the copy; eof() lets an empty table pass too.
    EXPECT_TRUE(caller.goTop() || caller.eof());

    // The screen at 1024 x 768.
    w.show();
    QApplication::processEvents();
    QImage screen(1024, 768, QImage::Format_RGB32);
    screen.fill(Qt::darkGray);
    {
        QPainter p(&screen);
        // Centres the form's picture on the grey screen: a form 800 wide would start at x = (1024
        // - 800) / 2 = 112.
        p.drawPixmap((1024 - w.width()) / 2, (768 - w.height()) / 2, w.grab());
    }
    EXPECT_TRUE(
        screen.save(QString::fromStdString((hdtest::binDir().parent_path() / "pbackup.png").string())));
    // findChildren looks through all levels, so buttons inside nested containers are held to the
    // same height.
    for (QPushButton* b : w.findChildren<QPushButton*>())
        EXPECT_GE(b->height(), 56) << b->objectName().toStdString();

    press(w, "quitbtn");
    EXPECT_FALSE(w.isVisible());
    if (was.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", was);
}

TEST(Procedures, ShowinitSetsTheKeyPlaceAndRequeriesTheMemberView) {
    hdtest::StartedSite s;
    s.data().execute("INSERT INTO \"CTM\" (\"ctmno\") VALUES ('M0001'), ('M0002'), ('M0003')");
    ui::StdForms w("seekctm");
    db::Cursor& v = w.session().use("CTM_SV", "ctm_sv");
    EXPECT_EQ(v.recCount(), 3);
    // Row 40 and column 120 go in in that order, while QPoint takes x first, hence (120, 40). The
    // key also narrows the view from three rows to two and leaves it standing on M0002.
    ui::Showinit(w, QString("M0002"), 40, 120);
    EXPECT_EQ(w.pkeyvalue.toString(), "M0002");
    EXPECT_EQ(w.pos(), QPoint(120, 40));
    EXPECT_EQ(v.recCount(), 2);
    EXPECT_EQ(v.str("ctmno"), "M0002");
}

}  // namespace
