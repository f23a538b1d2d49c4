#pragma once
// What the window tests share: a working folder over the document catalogue with scripted message
// boxes, acting on a modal window once it is up, site files, and screenshots at 1024 x 768.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "../core/scripted_drawer.h"
#include "support/test_access.h"
#include "../platform/db/fixture.h"
#include "core/globals.h"

namespace hdtest {

struct WindowEnv {
    DocDb d;
    ScriptedDrawer drawer;
    WindowEnv() {
        hd::core::resetGlobals();
        hd::core::Globals& g = hd::core::globals();
        g.workDir = d.dir.path();
        g.flags.setNmark("", 113, 1, "1");  // no question after a save
        g._xtoday = *hd::Date::fromYmd(2024, 5, 6);
        g._xtemppath = (d.dir.path() / "temp").string() + "/";
        g.data = std::move(d.db);
        std::filesystem::create_directories(g.workDir / "prg");
    }
    ~WindowEnv() { hd::core::globals().data.reset(); }
    hd::db::Database& db() { return *hd::core::globals().data; }
    std::filesystem::path prg() const { return hd::core::globals().workDir / "prg"; }
    QString path(const std::filesystem::path& p) const { return QString::fromStdString(p.string()); }
    std::string last() const { return drawer.asked.empty() ? "" : drawer.asked.back().text; }
    bool said(const std::string& part) const {
        for (const auto& a : drawer.asked)
            if (a.text.find(part) != std::string::npos) return true;
        return false;
    }
    long long count(const char* sql) {
        long long n = -1;
        db().query(hdtest::sql(sql), {}, [&](const hd::db::RowReader& r) {
            n = r.int64(0);
            return false;
        });
        return n;
    }
    // A back-office user with the settings right: the one who may change site programs.
    void backOffice(bool on = true) { hd::core::globals()._xloginsmark = on ? 1 : 0; }
};

inline void write(const std::filesystem::path& p, const QString& text) {
    std::filesystem::create_directories(p.parent_path());
    QFile f(QString::fromStdString(p.string()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// Acts on the modal window of type W once its event loop runs; a window that never comes fails the
// test and whatever modal window is up is closed, so nothing hangs.
template <class W>
void onModal(std::function<void(W&)> act, int tries = 500) {
    QTimer::singleShot(0, [act, tries] {
        QWidget* m = QApplication::activeModalWidget();
        if (auto* w = qobject_cast<W*>(m)) return act(*w);
        if (tries > 0) return onModal<W>(act, tries - 1);
        ADD_FAILURE() << "the modal window did not open";
        if (auto* d = qobject_cast<QDialog*>(m)) d->done(0);
    });
}

// The window as it sits centred on a 1024 x 768 screen, into the build folder.
inline void screenshot(QWidget& w, const char* file) {
    w.show();
    QApplication::processEvents();
    const QPixmap pm = w.grab();
    EXPECT_LE(pm.width(), 1024) << file;
    EXPECT_LE(pm.height(), 768) << file;
    QImage screen(1024, 768, QImage::Format_RGB32);
    screen.fill(QColor(70, 70, 70));
    QPainter p(&screen);
    p.drawPixmap((1024 - pm.width()) / 2, (768 - pm.height()) / 2, pm);
    p.end();
    EXPECT_TRUE(screen.save(QString::fromStdString((binDir().parent_path() / file).string())));
}

}  // namespace hdtest
