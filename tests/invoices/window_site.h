#pragma once
// A started working folder for the invoice windows: the fixture's allocations and documents, a
// seller, the subsystem's windows registered by name, and a stand-in for the sales screen whose
// data session holds the open sale the menu and the carrier window work on.
#include <QApplication>
#include <QVBoxLayout>

#include "../members/member_site.h"  // taps, keys and grid columns as the window system delivers them
#include "fixture.h"
#include "invoices/windows.h"
#include "ui/forms/stdforms.h"

namespace hdtest {

struct WindowSite : InvoiceSite {
    WindowSite() {
        hd::core::Globals& g = hd::core::globals();
        g.flags.setNmark("", 113, 1, "1");  // no question after a save
        g.flags.setNmark("", 31, 1, "2");   // dates year/month/day
        g._xtoday = *hd::Date::fromYmd(2024, 5, 20);
        flags().setNmark("2", 203, 1, "0");  // allocation numbers from the counter
        flags().setNmark("2", 204, 1, "R");
        company("T1", "本店");
        hd::invoices::registerWindows();
    }
    void company(const std::string& no, const std::string& name) {
        data().execute(hdtest::sql("INSERT INTO COMPANY (titleno, titlename) VALUES (?, ?)"), {no, name});
    }
    void exec(const std::string& sql, const hd::db::SqlParams& p = {}) {
        data().execute(hdtest::sql(sql), p);
    }
    std::string text(const std::string& sql, const hd::db::SqlParams& p = {}) {
        std::string out;
        data().query(hdtest::sql(sql), p, [&](const hd::db::RowReader& r) {
            out = r.isNull(0) ? "" : r.text(0);
            return false;
        });
        return out;
    }
    // Every message shown so far as kind letter and text, and forgets them.
    std::vector<std::string> messages() {
        std::vector<std::string> out;
        for (const auto& a : drawer.asked) out.push_back(std::string(1, a.kind) + a.text);
        drawer.asked.clear();
        return out;
    }
};

// The sales screen as the invoice windows see it: a window whose session holds the open sale
// (outp_v, buffered by row) of a station.
struct SaleScreen : hd::ui::StdForms {
    explicit SaleScreen(const std::string& machno = "M1") : StdForms("output4") {
        pcondflag = 3;
        new QVBoxLayout(Form1());
        hd::db::Cursor& sale = session().use("OUTP_V", "outp_v");
        sale.setBuffering(hd::db::Buffering::Row);
        sale.appendBlank();
        sale.replace("machno", hd::db::Value(machno));
        resize(200, 100);
        show();
        QApplication::processEvents();
    }
    hd::db::Cursor& sale() { return session().at("outp_v"); }
};

}  // namespace hdtest
