#pragma once
// A started working folder for the goods, catalogue, phrase, supplier and station windows: the
// real catalogue, rows put straight into its tables, message boxes answered by script and the
// windows of the subsystem registered by name.
#include <QApplication>
#include <QPrinter>
#include <QProcess>
#include <QTimer>
#include <map>
#include <string>
#include <vector>

#include "../core/site.h"
#include "../ui/window_env.h"
#include "core/globals.h"
#include "inventory/windows.h"
#include "platform/db/session.h"
#include "platform/text/cp950.h"
#include "support/test_access.h"
#include "ui/reports/printer.h"
#include "ui/reports/report_dispatch.h"

namespace hdtest {

struct InventorySite : StartedSite {
    // `server`: the folder's data on that database server; none: the data file.
    explicit InventorySite(const std::string& server = {}) : StartedSite(server) {
        hd::core::Globals& g = hd::core::globals();
        g.flags.setNmark("", 113, 1, "1");  // no question after a save
        g.flags.setNmark("", 61, 1, "1");   // range boxes preset by a query
        g._xtoday = *hd::Date::fromYmd(2024, 5, 6);
        g._xtouchmode = "!";
        g._xnowuser = "S01";
        hd::inventory::registerWindows();
    }
    hd::db::Database& db() { return data(); }
    void exec(const std::string& sql, const hd::db::SqlParams& p = {}) { db().execute(hdtest::sql(sql), p); }
    void flag(const char* string, int pos, const char* v) {
        hd::core::globals().flags.setNmark(string, pos, 1, v);
    }
    long long count(const std::string& sql) { return scalar(db(), sql.c_str()); }
    // The first column of the first row as text; "" when there is none.
    std::string text(const std::string& sql, const hd::db::SqlParams& p = {}) {
        std::string out;
        db().query(hdtest::sql(sql), p, [&](const hd::db::RowReader& r) {
            out = r.text(0);
            return false;
        });
        return out;
    }
    // An item with its name and any further fields (values as SQL takes them).
    void goods(const std::string& no, const std::string& name,
               const std::map<std::string, hd::db::SqlValue>& more = {}) {
        std::string cols = "goodno, goodname", marks = "?, ?";
        hd::db::SqlParams p = {no, name};
        for (const auto& [k, v] : more) {
            cols += ", " + k;
            marks += ", ?";
            p.push_back(v);
        }
        exec("INSERT INTO GOODS (" + cols + ") VALUES (" + marks + ")", p);
    }
    // The account of the signed-in user with or without the cost right.
    void account(const std::string& logno, int costmk) {
        exec("INSERT INTO USERMARK (logno, costmk) VALUES (?, ?)", {logno, static_cast<int64_t>(costmk)});
    }
    // A back-office user with the settings right: the one who may change site programs.
    void backOffice() { hd::core::globals()._xloginsmark = 1; }
    std::string lastMessage() const {
        return drawer.asked.empty()
                   ? ""
                   : std::string(1, drawer.asked.back().kind) + " " + drawer.asked.back().text;
    }
    bool said(const std::string& part) const {
        for (const auto& a : drawer.asked)
            if (a.text.find(part) != std::string::npos) return true;
        return false;
    }
};

// Reports printed into printed.pdf of the working folder (set up after the site), read back as text.
struct PdfPrinter {
    QString printed;
    PdfPrinter() {
        hd::ui::reportUi() = {};
        printed = QString::fromStdString((hd::core::globals().workDir / "printed.pdf").string());
        QPrinter& p = hd::ui::currentPrinter();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(printed);
    }
    ~PdfPrinter() { hd::ui::reportUi() = {}; }
    // Blanks out: the layouts place words by position.
    QString pdfText() const {
        QProcess p;
        p.start("pdftotext", {"-layout", printed, "-"});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput())
            .normalized(QString::NormalizationForm_KC)
            .remove(' ')
            .remove('\n');
    }
};

// The keys of a selection's rows, trailing blanks off; the selection is closed.
inline std::vector<std::string> keys(hd::db::DataSession& s, const std::string& alias, const char* field) {
    std::vector<std::string> out;
    if (alias.empty()) return out;
    hd::db::Cursor& c = s.at(alias);
    for (c.goTop(); !c.eof(); c.skip()) out.push_back(std::string(hd::cp950::rtrim(c.str(field))));
    s.close(alias);
    return out;
}

// Gives the window the focus in `input`, as a touch would.
inline void focusOn(QWidget& window, QWidget* input) {
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    input->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
}

}  // namespace hdtest
