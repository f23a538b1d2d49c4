// A program under the program's own guard and window error place, whose window has one button for
// each library the program opens on first use, each pressing the program's own call into it: the
// server connection test (libpq), an HTTP post (libcurl), a raw print job (CUPS), a spreadsheet
// (libxlsxwriter), a barcode (zint), the e-invoice proof's QR code (libqrencode), the conversion to
// Simplified Chinese (OpenCC), a password hash (libcrypto) and an exchange on Qt's network access
// (the module libhdnet.so). The buttons are pressed in turn, each
// twice; after each press the child prints what the window said, then "end" and its exit code.
//   library_child <folder>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/accounts.h"
#include "core/fatal.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/platform_utils.h"
#include "invoices/einvoice_proof.h"
#include "platform/db/server.h"
#include "platform/device/raw_printer.h"
#include "platform/net/http.h"
#include "platform/net/qt_exchange.h"
#include "platform/report/codes.h"
#include "platform/report/list_export.h"
#include "platform/report/row_source.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/stdforms.h"
#include "ui/forms/window_errors.h"

namespace {

struct Said : hd::core::MessageDrawer {
    std::string last;
    int ask(const hd::core::MsgRequest& r) override {
        last = r.text;
        return r.defaultCode();
    }
    void textWindow(const std::string& text, bool) override { last = text; }
};

std::string oneLine(std::string s) {
    for (char& c : s)
        if (c == '\n') c = '|';
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::string folder = argv[1];
    hd::core::globals().workDir = folder;
    Said said;
    hd::core::setMessageDrawer(&said);
    return hd::core::guardedMain<QApplication>(
        argc, argv, "libchild", "1", &hd::ui::showOutcome, [&](QApplication&) {
            hd::ui::installWindowErrorPlace();
            const std::vector<std::pair<const char*, std::function<void()>>> calls = {
                {"libpq",
                 [] {
                     hd::db::ServerLogin login;  // no server listens there
                     login.server = "127.0.0.1:1";
                     login.database = login.user = login.password = "none";
                     login.sslmode = "disable";  // as a folder's setting may say: the library is asked
                     hd::db::testServerConnection(login, 1);
                 }},
                {"libcurl",
                 [] {
                     hd::net::HttpPost post;
                     post.url = "http://127.0.0.1:1/";
                     post.connectTimeoutMs = 1000;
                     hd::net::postForm(post);
                 }},
                {"libcups",
                 [] {
                     hd::device::CupsRawPrinter printer(std::chrono::seconds(1), "127.0.0.1", 1);
                     std::string error;
                     printer.print("none", "x", &error);
                 }},
                {"libxlsxwriter",
                 [&folder] {
                     hd::report::MemoryRowSource rows({{"a", hd::report::ColumnType::Text, 4, 0}},
                                                      {{QVariant("x")}});
                     hd::report::writeRowsXlsx(rows, QString::fromStdString(folder + "/rows.xlsx"));
                 }},
                {"libzint", [] { hd::report::barcodeBars("code128", "12345"); }},
                {"libqrencode",
                 [&folder] {
                     hd::invoices::writeQrPicture("AB12345678", 6,
                                                  QString::fromStdString(folder + "/qr.png"));
                 }},
                {"libopencc", [] { hd::core::toSimplified("會員資料"); }},
                {"libcrypto", [] { hd::core::hashPassword("abc123"); }},
                {"libhdnet",
                 [] {
                     hd::net::QtExchange get;  // nothing listens there
                     get.url = "http://127.0.0.1:1/";
                     get.timeoutMs = 1000;
                     hd::net::exchange(get);
                 }},
            };
            hd::ui::StdForms w("libwin");
            auto* lay = new QVBoxLayout(w.Form1());
            std::vector<QPushButton*> buttons;
            for (const auto& [name, call] : calls) {
                auto* b = new QPushButton(name, w.Form1());
                b->setObjectName(name);
                QObject::connect(b, &QPushButton::clicked, call);
                lay->addWidget(b);
                buttons.push_back(b);
            }
            QTimer::singleShot(0, [&] {
                for (int round = 0; round < 2; ++round)
                    for (QPushButton* b : buttons) {
                        said.last.clear();
                        QTest::mouseClick(b, Qt::LeftButton);
                        std::printf("press %s: %s\n", qPrintable(b->objectName()),
                                    said.last.empty() ? "-" : oneLine(said.last).c_str());
                        std::fflush(stdout);
                    }
                std::printf("end %d\n", w.isVisible() ? 1 : 0);
                std::fflush(stdout);
                w.done(0);
            });
            w.run();
            return 0;
        });
}
