#pragma once
// A started working folder for the member windows: members put straight into CTM, a second
// connection to the data file as another station, message boxes answered by script.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableView>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../core/site.h"
#include "support/test_access.h"
#include "../ui/window_env.h"
#include "platform/db/database.h"
#include "schema/schema.h"

namespace hdtest {

struct MemberSite : StartedSite {
    // `server`: the folder's data on that database server; none: the data file.
    explicit MemberSite(const std::string& server = {}) : StartedSite(server) {
        hd::core::Globals& g = hd::core::globals();
        g.flags.setNmark("", 113, 1, "1");  // no question after a save
        g.flags.setNmark("", 31, 1, "2");   // dates year/month/day
        g._xtoday = *hd::Date::fromYmd(2024, 5, 6);
        g._xnowuser = "S01";
    }
    hd::db::Database& db() { return data(); }
    void exec(const std::string& sql, const hd::db::SqlParams& p = {}) { db().execute(hdtest::sql(sql), p); }
    // A member with the given fields (names as in CTM).
    void member(const std::map<std::string, std::string>& fields) {
        std::string names, marks;
        hd::db::SqlParams values;
        for (const auto& [k, v] : fields) {
            names += (names.empty() ? "" : ", ") + k;
            marks += marks.empty() ? "?" : ", ?";
            values.push_back(v);
        }
        exec("INSERT INTO CTM (" + names + ") VALUES (" + marks + ")", values);
    }
    // The first column of every row of a query, as text.
    std::vector<std::string> texts(const std::string& sql, const hd::db::SqlParams& p = {}) {
        std::vector<std::string> out;
        db().query(hdtest::sql(sql), p, [&](const hd::db::RowReader& r) {
            out.push_back(r.isNull(0) ? "" : r.text(0));
            return true;
        });
        return out;
    }
    std::string text(const std::string& sql, const hd::db::SqlParams& p = {}) {
        auto t = texts(sql, p);
        return t.empty() ? "" : t.front();
    }
    long long count(const std::string& sql) { return scalar(db(), sql.c_str()); }
    // Every message shown since the last call, as kind letter, blank and text ("S 查無資料").
    std::vector<std::string> said() {
        std::vector<std::string> out;
        for (const auto& a : drawer.asked) out.push_back(std::string(1, a.kind) + " " + a.text);
        drawer.asked.clear();
        return out;
    }
    // Another station on the same data file.
    std::unique_ptr<hd::db::Database> second() {
        return hd::db::Database::open(db().path(), hd::schema::catalogue());
    }
};

// Answers every box with its default button while it is in force, and keeps each as kind letter,
// blank and text, with whether this station still held a transaction (the write lock) when it
// was shown. The drawer before it is put back when it goes.
struct LockWatch : hd::core::MessageDrawer {
    hd::db::Database& db;
    hd::core::MessageDrawer* before = hd::core::messageDrawer();
    std::vector<std::string> boxes;
    std::vector<std::string> underLock;  // the boxes shown while the lock was held
    std::function<void(const hd::core::MsgRequest&)> onAsk;  // acts before each box is answered
    explicit LockWatch(hd::db::Database& d) : db(d) { hd::core::setMessageDrawer(this); }
    ~LockWatch() override { hd::core::setMessageDrawer(before); }
    int ask(const hd::core::MsgRequest& r) override {
        if (onAsk) onAsk(r);
        boxes.push_back(std::string(1, r.kind) + " " + r.text);
        if (db.depth() > 0) underLock.push_back(boxes.back());
        return r.defaultCode();
    }
    void textWindow(const std::string&, bool) override {}
};

// Moves the focus into `w`, then on to `next`; true when it went.
inline bool leave(QWidget* w, QWidget* next) {
    w->setFocus();
    QApplication::processEvents();
    next->setFocus();
    QApplication::processEvents();
    return QApplication::focusWidget() != w;
}

// Taps and keys as the window system delivers them.
inline void mouseAt(QWidget* w, QEvent::Type t, QPoint at) {
    QMouseEvent e(t, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                  t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
inline void tapAt(QTableView* v, int row, int col) {
    const QPoint at = v->visualRect(v->model()->index(row, col)).center();
    mouseAt(v->viewport(), QEvent::MouseButtonPress, at);
    mouseAt(v->viewport(), QEvent::MouseButtonRelease, at);
}
inline void doubleTapAt(QTableView* v, int row, int col) {
    tapAt(v, row, col);
    const QPoint at = v->visualRect(v->model()->index(row, col)).center();
    mouseAt(v->viewport(), QEvent::MouseButtonDblClick, at);
    mouseAt(v->viewport(), QEvent::MouseButtonRelease, at);
}
inline void doubleTap(QWidget* w) {
    const QPoint at(w->width() / 2, w->height() / 2);
    mouseAt(w, QEvent::MouseButtonPress, at);
    mouseAt(w, QEvent::MouseButtonRelease, at);
    mouseAt(w, QEvent::MouseButtonDblClick, at);
    mouseAt(w, QEvent::MouseButtonRelease, at);
}
inline void keyTo(QWidget* w, int k) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}
// The texts of one column of a grid, trimmed.
inline QStringList column(QAbstractItemModel* m, int col) {
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->data(m->index(r, col), Qt::DisplayRole).toString().trimmed();
    return out;
}

}  // namespace hdtest
