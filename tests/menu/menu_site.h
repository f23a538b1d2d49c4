/*
 * Lets menu tests run on a started site where opening a window runs a recording callback instead
 * of a real form. The constructor sets a few globals and registers one callback for each window
 * name. An opened window is first noted in calls and then handed to the script in answer, if the
 * test has set one. The destructor takes the names out again, and press() clicks a button on a
 * form to set things going.
 */
#pragma once
// A started working folder for the main menu: the real data file, scripted message boxes, and a
// recording window table in which every window the menu may open answers by script.
#include <QAbstractButton>
#include <QApplication>
#include <QVariantList>
#include <functional>
#include <map>
#include <vector>

#include "../core/site.h"
#include "support/test_access.h"
#include "menu/funhk.h"
#include "menu/module_table.h"
#include "menu/second_screen.h"
#include "ui/forms/window_table.h"

namespace hdtest {

struct MenuSite : StartedSite {
    struct Call {
        QString name;
        QVariantList args;
    };
    std::vector<Call> calls;
    // What a window answers, and what it does while it is open (given its parent).
    std::map<QString, std::function<QVariant(QWidget*, const QVariantList&)>> answer;
    std::vector<QString> recorded;

    MenuSite() {
        hd::core::Globals& g = hd::core::globals();
        g._checkmode = 1;
        g._xfunchklist = std::string(33, '0');
        g._xnowuser = "S01";
        g._xcost = 1;
        QStringList names = {"output4",   "ctm",        "sales",       "goods",      "pmebcard",  "posgset",
                             "pdayinout", "ptotinout",  "plabelg2",    "plabelctm",  "plabelc",   "chkgoods",
                             "chkrecp",   "badrecp",    "pdateclass2", "possch",     "pdaygoods", "addredit",
                             "usermark",  "phrase",     "setmark",     "advmark",    "settitle",  "autondx",
                             "ctmhis",    "seekpossch", "updsys",      "updsysfire", "erecpupt",  "erecpup",
                             "erecpup1"};
        for (const hd::menu::ModuleRow& r : hd::menu::moduleTable()) names << r.window;
        // The fixed list and the module table overlap, on updsys for one, and a name left in twice
        // would be registered twice.
        names.removeDuplicates();
        for (const QString& n : names) record(n);
    }
    ~MenuSite() {
        // The callbacks hold this site's address, so none may stay in the window table once the
        // site is gone.
        for (const QString& n : recorded) hd::ui::unregisterWindow(n);
    }
    void record(const QString& name) {
        hd::ui::registerWindow(name, "", [this, name](QWidget* parent, const QVariantList& args) {
            // Noted before the script runs, so a window opened by the script comes later in calls
            // than the one that opened it.
            calls.push_back({name, args});
            auto it = answer.find(name);
            return it == answer.end() ? QVariant() : it->second(parent, args);
        });
        recorded.push_back(name);
    }
    QString lastName() const { return calls.empty() ? QString() : calls.back().name; }
    void member(const std::string& no, const std::string& name,
                const std::vector<std::pair<const char*, std::string>>& more = {}) {
        // An extra field adds a column, a mark and a bound value together, which keeps the three
        // in step. Field names go into the SQL text itself.
        std::string cols = "ctmno, ctmname", marks = "?, ?";
        hd::db::SqlParams p{no, name};
        for (const auto& [f, v] : more) {
            cols += std::string(", ") + f;
            marks += ", ?";
            p.push_back(v);
        }
        data().execute(hdtest::sql("INSERT INTO CTM (" + cols + ") VALUES (" + marks + ")"), p);
    }
};

inline void press(hd::ui::StdForms& f, const QString& path) {
    auto* b = qobject_cast<QAbstractButton*>(f.widgetAt(path));
    // The cast gives null for a widget that is not a button. The assertion leaves press() but not
    // the calling test, which carries on.
    ASSERT_TRUE(b) << path.toStdString();
    b->click();
}

}  // namespace hdtest
