#include "display/startup.h"

#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QLockFile>
#include <QSaveFile>

#include "core/datacheck.h"
#include "core/globals.h"
#include "core/handover.h"
#include "core/named/advanced.h"
#include "display/guestview_form.h"
#include "platform/text/cp950.h"
#include "ui/forms/window_errors.h"

namespace hd::display {

namespace {

// The display faces the customer: it never takes the focus from the cashier's program, and the
// window manager keeps it under every other window, so on a station with one screen it covers
// nothing (the cashier says there that it needs a second screen or its place set).
void neverInFront(QWidget& w) {
    w.setAttribute(Qt::WA_ShowWithoutActivating);
    w.setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
    w.setWindowFlag(Qt::WindowStaysOnBottomHint, true);
}

// HD_DISPLAY_SHOTS names a folder where scripted runs (the end-to-end tests) read what the display
// shows: guestview.txt with its values and lines, and guestview.png, both written again whenever
// what is shown changes.
void writeShownState(Guestview& form, QString& last) {
    const QString dir = qEnvironmentVariable("HD_DISPLAY_SHOTS");
    if (dir.isEmpty()) return;
    QString text;
    for (const char* name : {"tamount", "cashpay", "retcash", "itemcount", "vipno", "ctmname", "prepay"})
        text += QString(name) + "=" + form.label(name)->text().trimmed() + "\n";
    text += "scr_line2=" + form.label("scr_line2")->text().trimmed() + "\n";
    if (form.weightBand()->isVisibleTo(&form))
        for (const char* name : {"wqty1", "wqty2", "wqty3"})
            text += QString(name) + "=" + form.label(name)->text().trimmed() + "\n";
    if (auto* list = form.findChild<QListWidget*>())
        for (int i = 0; i < list->count(); ++i) text += "line=" + list->item(i)->text() + "\n";
    if (text == last) return;
    last = text;
    QDir().mkpath(dir);
    form.grab().save(dir + "/guestview.png");
    QSaveFile f(dir + "/guestview.txt");
    if (f.open(QIODevice::WriteOnly)) {
        f.write(text.toUtf8());
        f.commit();
    }
}

}  // namespace

DisplayGeometry displayGeometry() {
    const core::DisplayPlace p = core::displayPlace();
    const int w = settings::number(settings::named::secondScreenWidth),
              h = settings::number(settings::named::secondScreenHeight);
    DisplayGeometry d;
    d.main = QRect(p.left, p.top, p.width, p.height);
    d.form = QSize(w > 0 ? w : 1024, h > 0 ? h : 768);
    return d;
}

DisplayScreen::DisplayScreen() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName("screen");
    setWindowTitle("guestview");
    setWindowIcon(QIcon(":/display/emplogo.svg"));
    const long rgb = static_cast<long>(core::globals()._xformrgb.toInt());
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(static_cast<int>(rgb & 0xff), static_cast<int>((rgb >> 8) & 0xff),
                                        static_cast<int>((rgb >> 16) & 0xff)));
    setPalette(p);
    setAutoFillBackground(true);
    setGeometry(displayGeometry().main);
    neverInFront(*this);
}

int runGuestview(const std::string& version, DisplayMode mode, const core::Tell& tell) {
    ui::installWindowErrorPlace();  // a data error inside the display form is said there
    core::Globals& g = core::globals();
    if (!g.free) return 2;
    g._xverno = version;
    g._checkmode = 3;
    g._helpwidth = 1366;
    if (cp950::trim(g._xsyspath).size() <= 11) g._xsyspath = "data;jpg;prg;rpt;form;upt;lib";

    // Held for the display's life: the cashier program knows from it that a display is alive, also
    // after this process was killed and could not set the flag. A second display started by hand
    // runs without it and takes it over once the first has gone.
    QLockFile lock(QString::fromStdString(core::displayLockPath(g.workDir).string()));
    lock.setStaleLockTime(0);
    lock.tryLock(2000);
    auto stopFlag = [&] {
        if (lock.isLocked()) core::handoverWrite(*g.free, R"(UPDATE "SCR2_DATA" SET "autoexit" = -1)");
    };

    // Started by the counter tile, the display runs only while the tile's flag stands: a cashier
    // that ended before this start told it to stop, and nobody would tell it again.
    const bool fromCounter = qEnvironmentVariableIsSet(core::kDisplayFromCounter);
    if (!core::makeHandoverTables(*g.free, 1) ||
        !core::handoverWrite(
            *g.free, fromCounter ? db::Sql(R"(UPDATE "SCR2_DATA" SET "autoexit" = 1 WHERE "autoexit" >= 0)")
                                 : db::Sql(R"(UPDATE "SCR2_DATA" SET "autoexit" = 1)"))) {
        // Why, as the file tells it: damaged, taking no writes, or held by another program.
        core::Outcome why = core::stationFileTrouble();
        why.message = (g.english() ? "The customer display's exchange tables cannot be made or written.\n"
                                   : "客戶顯示的交換資料表無法建立或寫入。\n") +
                      why.message;
        tell(why);
        return 2;
    }
    if (fromCounter && core::readDisplayFlag(*g.free).value_or(-1) < 0) return 0;

    g._xformrgb = Decimal(208 + 256 * 222 + 65536 * 253);
    g._xtouchmode = "!";
    g.flags.setNmark("", 61, 1, "1");
    g.flags.setNmark("", 113, 1, "1");

    if (!core::dualScreenOn()) {
        stopFlag();  // nothing is shown: the counter tile may start a display again
        return 0;
    }

    DisplayScreen screen;
    screen.show();
    Guestview form(*g.free, &screen, mode);
    neverInFront(form);
    const DisplayGeometry geo = displayGeometry();
    form.resize(geo.form);
    form.move(geo.main.topLeft());
    QString shown;
    form.afterRefresh = [&lock, &form, &shown] {
        if (!lock.isLocked()) lock.tryLock(0);
        writeShownState(form, shown);
    };
    form.run();
    // A stop on the flag leaves the row as the program that asked for it wrote it; every other way
    // out says that no display runs.
    if (form.exitReason() != Guestview::Exit::Flag) stopFlag();
    return 0;
}

}  // namespace hd::display
