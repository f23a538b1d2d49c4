#pragma once
// The booking windows over a started working folder: the subsystem's windows registered by name,
// pick windows of other subsystems answered by stand-ins that the test sets, dates as year/month/day.
#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <functional>
#include <set>

#include "../platform/report/report_fixture.h"
#include "booking_site.h"
#include "bookings/windows.h"
#include "ui/controls/controls.h"
#include "ui/forms/window_table.h"
#include "ui/reports/printer.h"
#include "ui/reports/report_dispatch.h"

namespace hdtest {

struct WindowSite : BookingSite {
    WindowSite() {
        hd::bookings::registerWindows();
        hd::ui::reportUi() = {};
        printed = QString::fromStdString((hd::core::globals().workDir / "printed.pdf").string());
        QPrinter& p = hd::ui::currentPrinter();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(printed);
    }
    ~WindowSite() {
        for (const QString& n : picks) hd::ui::unregisterPickWindow(n);
        for (const QString& n : windows) hd::ui::unregisterWindow(n);
        hd::ui::reportUi() = {};
    }
    // A pick window of the test's own under `name`, gone with the site.
    void pickStub(const QString& name, hd::ui::Picker p) {
        hd::ui::registerPickWindow(name, std::move(p));
        picks.insert(name);
    }
    void windowStub(const QString& name, hd::ui::WindowOpener o) {
        hd::ui::registerWindow(name, name, std::move(o));
        windows.insert(name);
    }
    // Every message since the last call as kind letter and text, and forgets them.
    std::vector<std::string> messages() {
        std::vector<std::string> out;
        for (const auto& a : drawer.asked) out.push_back(std::string(1, a.kind) + a.text);
        drawer.asked.clear();
        return out;
    }
    // The text of the printed PDF, blanks and line ends out.
    QString pdfText() {
        return hdtest::pdfText(printed).normalized(QString::NormalizationForm_KC).remove(' ').remove('\n');
    }
    QString printed;
    std::set<QString> picks, windows;
};

inline void settle() {
    QApplication::processEvents();
}

}  // namespace hdtest
