#pragma once
// Every window the main menu opens, as a user reaches it: the main page's tiles, the menu's
// pictures, each module page's buttons and slots, and every window of the module table by its name
// (a new site has most modules switched off, and their windows must open all the same once on).
// The tour pictures them; the sweep types into and presses everything on them.
#include <QString>
#include <QVariantList>
#include <functional>
#include <set>
#include <vector>

#include "menu/funhk.h"
#include "menu/module_table.h"
#include "ui/forms/window_table.h"

namespace hdtest {

struct Visit {
    QString what;                                 // for the failure message and the picture's file name
    std::function<void(hd::menu::Funhk&)> press;  // what the user touches in the menu
    bool opensWindow = true;                      // a registered window is expected on top
};

// `counter`: the counter tile too (the sales screen, which the walk covers on its own for the tour).
inline std::vector<Visit> menuVisits(bool counter) {
    std::vector<Visit> visits;
    // The main page's tiles, but the cloud backup, which ends the program.
    std::vector<const char*> tiles = {"S12", "S13", "S14", "S15", "S21", "S22", "S23",
                                      "S24", "S25", "S26", "S31", "S32", "S33", "S34",
                                      "S35", "S36", "S41", "S42", "S43", "S44", "S45"};
    if (counter) tiles.insert(tiles.begin(), "S11");
    for (const char* t : tiles)
        visits.push_back({QString("tile-") + t, [t](hd::menu::Funhk& m) { m.tileClick(t); }});
    visits.push_back({"company", [](hd::menu::Funhk& m) { m.keyImage(); }});
    visits.push_back({"indexes", [](hd::menu::Funhk& m) { m.updateImage(); }});
    visits.push_back({"shift", [](hd::menu::Funhk& m) { m.shiftClick(); }});
    // Each page's module buttons as touched.
    for (int page : {1, 2})
        for (const hd::menu::PageButton& b : hd::menu::pageButtons(page))
            visits.push_back({QString("page%1-module%2").arg(page).arg(b.module),
                              [page, m = b.module](hd::menu::Funhk& f) {
                                  f.pageImage(page);
                                  f.pageButton(page, m);
                              },
                              false});
    // Every slot of every module as touched on its page: on a new site most say their module is off.
    for (const hd::menu::ModuleRow& r : hd::menu::moduleTable())
        visits.push_back({QString("page%1-module%2-slot%3").arg(r.page).arg(r.module).arg(r.slot),
                          [p = r.page, m = r.module, slot = r.slot](hd::menu::Funhk& f) {
                              f.pageImage(p);
                              f.pageButton(p, m);
                              f.slotClick(p, slot);
                          },
                          false});
    std::set<QString> names;
    for (const hd::menu::ModuleRow& r : hd::menu::moduleTable()) names.insert(QString::fromUtf8(r.window));
    for (const char* extra : {"erecpup", "erecpup1", "updsys"}) names.insert(extra);
    for (const QString& n : names) {
        const QVariantList args = n == "updsys" ? QVariantList{0} : QVariantList{};
        visits.push_back({n, [n, args](hd::menu::Funhk& m) { hd::ui::openWindow(n, &m, args); }});
    }
    return visits;
}

}  // namespace hdtest
