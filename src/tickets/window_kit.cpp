/*
 * Lets windows share tables in their opener's session and close only those they opened themselves,
 * by noting each newly opened alias in a list the caller keeps.
 */
#include "tickets/window_kit.h"

#include <QString>

#include "core/globals.h"
#include "platform/db/session.h"
#include "ui/controls/controls.h"
#include "ui/forms/stdforms.h"

namespace hd::tickets {

db::DataSession& openerSession(QWidget* parent) {
    ui::StdForms* f = ui::FrameworkControl::formSetOf(parent);
    return f ? f->session() : *core::globals().session;
}

void openMissing(db::DataSession& s, const char* table, const char* order, std::vector<std::string>& opened) {
    const std::string alias = QString(table).toLower().toStdString();
    // A table already open keeps its order and is not noted, so closeOpened leaves it open.
    if (s.used(alias)) return;
    s.use(table, alias).setOrder(order);
    opened.push_back(alias);
}

void closeOpened(db::DataSession& s, const std::vector<std::string>& opened) {
    for (const std::string& a : opened)
        if (s.used(a)) s.close(a);
}

}  // namespace hd::tickets
