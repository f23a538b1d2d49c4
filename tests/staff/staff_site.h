#pragma once
// A started working folder with the real catalogue for the staff windows: accounts with hashed
// passwords, staff rows, punch-log rows, and acting on modal windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QTimer>
#include <functional>
#include <memory>

#include "../core/site.h"
#include "../ui/window_env.h"
#include "core/accounts.h"
#include "core/globals.h"
#include "platform/text/cp950.h"
#include "ui/forms/show_outcome.h"

namespace hdtest {

struct StaffSite : StartedSite {
    // `server`: the folder's data on that database server; none: the data file.
    explicit StaffSite(const std::string& server = {}) : StartedSite(server) {
        hd::core::Globals& g = hd::core::globals();
        g.flags.setNmark("", 113, 1, "1");  // no question after a save
        g.flags.setNmark("", 31, 1, "2");   // western dates, year first
        g._xtoday = *hd::Date::fromYmd(2024, 5, 6);
    }
    hd::db::Database& db() { return data(); }
    hd::db::DataSession& session() { return *hd::core::globals().session; }

    void account(const std::string& logno, const std::string& password, int smark, bool hashed = true) {
        hd::db::DataSession s(db());
        hd::db::Cursor& u = s.use("USERMARK");
        u.appendBlank();
        u.replace("logno", hd::db::Value(logno));
        u.replace("logid", hd::db::Value(hashed ? hd::core::hashPassword(password) : password));
        u.replace("smark", hd::db::Value(smark));
    }
    void staff(const std::string& no, const std::string& name, const std::string& tel = "",
               const std::string& mobile = "", const std::string& addr = "", const std::string& dept = "") {
        hd::db::DataSession s(db());
        hd::db::Cursor& c = s.use("SALES");
        c.appendBlank();
        c.replace("salesno", hd::db::Value(no));
        c.replace("salesname", hd::db::Value(name));
        c.replace("tel", hd::db::Value(tel));
        c.replace("mobile", hd::db::Value(mobile));
        c.replace("saddr", hd::db::Value(addr));
        c.replace("deptno", hd::db::Value(dept));
    }
    long long count(const char* sql) { return scalar(db(), sql); }
    bool said(const std::string& part) const {
        for (const auto& a : drawer.asked)
            if (a.text.find(part) != std::string::npos) return true;
        return false;
    }
};

// Stations on one working folder at once: `stations` copies of staff_child with `args` after the
// folder, all started before any is waited for; every line they printed.
inline std::vector<std::string> runStations(const std::filesystem::path& folder, int stations,
                                            const QStringList& args) {
    hd::core::setDataCatalogue(&hd::schema::catalogue());
    // the folder and its data file
    EXPECT_TRUE(hd::core::Init1(folder, hd::core::Program::Hourdesk, &hd::ui::showOutcome).ok);
    hd::core::Init0();
    const QString child = QString::fromStdString((binDir() / "staff_child").string());
    std::vector<std::unique_ptr<QProcess>> ps;
    for (int i = 0; i < stations; ++i) {
        auto p = std::make_unique<QProcess>();
        p->start(child, QStringList{QString::fromStdString(folder.string())} + args);
        ps.push_back(std::move(p));
    }
    std::vector<std::string> lines;
    for (auto& p : ps) {
        EXPECT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const auto& l : QString::fromUtf8(p->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
            lines.push_back(l.toStdString());
    }
    return lines;
}

inline hd::Date day(int m, int d) {
    return *hd::Date::fromYmd(2024, m, d);
}

// Acts on the first modal window of type W for which `which` holds, once its event loop runs; a
// window that never comes fails the test and whatever is up is closed, so nothing hangs.
template <class W>
void onModalWhere(std::function<bool(W&)> which, std::function<void(W&)> act, int tries = 500) {
    QTimer::singleShot(0, [which, act, tries] {
        QWidget* m = QApplication::activeModalWidget();
        if (auto* w = qobject_cast<W*>(m); w && w->isVisible() && which(*w)) return act(*w);
        if (tries > 0) return onModalWhere<W>(which, act, tries - 1);
        ADD_FAILURE() << "the modal window did not open";
        if (auto* d = qobject_cast<QDialog*>(m)) d->done(0);
    });
}

}  // namespace hdtest
