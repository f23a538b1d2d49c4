#pragma once
// The check-in windows' bench: a started working folder with goods, members and tickets, the
// cashier's data session with an open sale (member M9, staff S01, shift A), a clock the test moves,
// the slip printer "SLIP" writing a PDF, pick windows answered by the test, and a drawer that can
// act when a box is asked (a second station let go while this one waits for the lock).
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <map>
#include <type_traits>

#include "../platform/report/report_fixture.h"
#include "../ui/window_env.h"
#include "cashier/sale_desk.h"
#include "core/handover.h"
#include "fixture.h"
#include "invoices/invoice_print.h"
#include "platform/report/outputs.h"
#include "ui/controls/controls.h"
#include "ui/controls/keyfields.h"
#include "ui/dialogs/keypads.h"
#include "ui/forms/window_table.h"
#include "ui/reports/printer.h"
#include "ui/reports/report_dispatch.h"
#include "ui/reports/zdpreview.h"
#include "visits/checkin_form.h"
#include "visits/custin.h"

namespace hdtest {

// Answers like the scripted drawer, and first lets the test act on the box.
struct HookDrawer : ScriptedDrawer {
    std::function<void(const hd::core::MsgRequest&)> onAsk;
    int ask(const hd::core::MsgRequest& r) override {
        if (onAsk) onAsk(r);
        return ScriptedDrawer::ask(r);
    }
};

// The station's one printer, "SLIP": each print written as the PDF the test reads.
struct SlipPrinter : hd::invoices::LayoutOutput {
    QString pdf;
    hd::invoices::PrinterCheck printerFor(const std::string& printer) override {
        return hd::invoices::checkPrinter(printer, {"SLIP"}, "SLIP");
    }
    hd::report::RenderResult print(const hd::report::Layout& layout, hd::report::RowSource& rows,
                                   const hd::report::RenderOptions& options, const std::string&) override {
        return hd::report::writePdf(layout, rows, pdf, options);
    }
};

struct Desk : VisitSite {
    hd::visits::Instant clockAt = at("2024-05-15", "09:59:00");
    std::unique_ptr<hd::db::DataSession> session;
    HookDrawer hook;  // takes over from the site's drawer
    QString pdf;
    SlipPrinter slipPrinter;
    std::vector<QString> previews;  // the titles of the previews the station opened
    std::vector<QString> picks;     // the pick windows this test registered

    Desk() {
        hd::core::Globals& g = hd::core::globals();
        g._xtoday = day("2024-05-15");
        standardStock();
        member("M9", "CARD9", "林櫃台", "");
        flag("4", 370, "MEM", 10);
        session = std::make_unique<hd::db::DataSession>(db());
        hd::cashier::SaleDesk::openTables(*session);
        hd::db::Cursor& o = session->at("outp_v");
        o.appendBlank();
        for (auto [f, v] :
             {std::pair{"tradeno", "T0001"}, {"ctmno", "M9"}, {"salesno", "S01"}, {"schno", "A"}})
            o.replace(f, hd::db::Value(std::string(v)));
        session->select("outp_v");
        hd::visits::CheckinForm::displayPauseMs = 20;
        pdf = QString::fromStdString((dir.path() / "slip.pdf").string());
        slipPrinter.pdf = pdf;
        hd::invoices::setInvoiceOutput(&slipPrinter);
        hd::invoices::forgetPrinterNotices();
        hd::ui::reportUi() = {};
        // A slip without its printer is shown in the preview; the test notes the preview's title.
        hd::ui::reportUi().showPreview = [this](hd::ui::ZdPreview& w) {
            previews.push_back(w.windowTitle());
            w.finishRendering();
        };
        hd::visits::registerCheckinWindows();
    }
    ~Desk() {
        for (const QString& n : picks) hd::ui::unregisterPickWindow(n);
        hd::invoices::setInvoiceOutput(nullptr);
        hd::ui::reportUi() = {};
        hd::ui::setKeypadRunner({});
        session->closeAll();
        session.reset();
    }
    hd::visits::Clock clock() {
        return [this] { return clockAt; };
    }
    void flag(const char* s, int pos, const std::string& v, int len = 0) {
        hd::core::globals().flags.setNmark(s, pos, len > 0 ? len : static_cast<int>(v.size()), v);
    }
    // The entry slip on printer SLIP, full layout ('0') or small.
    void slipOn(bool small = false) {
        flag("4", 322, "1");
        flag("4", 323, "SLIP", 40);
        flag("4", 367, small ? "1" : "0");
    }
    void dualScreen() {
        flag("5", 178, "1");
        flag("5", 179, "0");
    }
    // A pick window that answers `answer` and keeps what it was handed.
    void pick(const QString& name, QString answer, hd::ui::PickCall* call = nullptr) {
        picks.push_back(name);
        hd::ui::registerPickWindow(name, [answer, call](const hd::ui::PickCall& c) {
            if (call) *call = c;
            return answer;
        });
    }
    // The slip's text, blanks squeezed; "" when none was printed.
    QString slip() const { return QFileInfo::exists(pdf) ? squeeze(pdfText(pdf)) : QString(); }
    bool said(const std::string& part) const {
        for (const auto& a : hook.asked)
            if (a.text.find(part) != std::string::npos) return true;
        return false;
    }
    std::string last() const {
        return hook.asked.empty() ? ""
                                  : std::string(1, hook.asked.back().kind) + " " + hook.asked.back().text;
    }
    // The customer display's row: the member block and the ticket fields.
    std::string display() {
        std::string out;
        hd::core::globals().free->query(
            hdtest::sql("SELECT ctmno, ctmname, isticket, ticktime FROM SCR2_DATA WHERE _del = 0 LIMIT 1"),
            {}, [&](const hd::db::RowReader& r) {
                out = r.text(0) + "|" + r.text(1) + "|" + r.text(2) + "|" + r.text(3);
                return false;
            });
        return out;
    }

    // Opens a window of the desk modally, acts on it once it is up and leaves it by its close button
    // when the act left it open (a check-in that is being finished closes by itself).
    template <class W>
    void run(const std::function<void(W&)>& act) {
        W w(*session, clock(), nullptr);
        onModal<W>([&](W& x) {
            x.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&x));  // focus moves as it does on a screen
            act(x);
            if (!x.isVisible()) return;
            if constexpr (std::is_base_of_v<hd::visits::CheckinForm, W>)
                x.closeClick();
            else
                x.endClick();
        });
        w.run();
        QApplication::processEvents();
    }
};

// Typed into a box as a scanner does: the text and Enter.
inline void scan(QLineEdit* box, const QString& text) {
    box->setFocus();
    static_cast<hd::ui::InputBox*>(box)->typeText(text);
    QTest::keyClick(box, Qt::Key_Return);
    QApplication::processEvents();
}

inline QStringList listed(QListWidget* l) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i) out << l->item(i)->text().section(QChar(0x3000), 0, 0);
    return out;
}

}  // namespace hdtest
