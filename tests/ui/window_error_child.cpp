// A program with the event guard and the window error place, and a window whose button writes a
// row in a transaction and then meets an error on its first press: "data" (an error of the data
// layer: said, rolled back, the window stays and the next press writes) or "fault" (an error of
// the program: the end, as before). Prints the rows and the open transactions when it ends.
//   window_error_child <folder> server <location>
// reads the rows from a database server instead, pressing once after the file <folder>/stopped
// appears (the test stopped the server) and again after <folder>/started does.
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "core/fatal.h"
#include "core/globals.h"
#include "platform/db/database.h"
#include "ui/forms/stdforms.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_errors.h"

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const bool data = std::strcmp(argv[2], "data") == 0;
    const bool server = std::strcmp(argv[2], "server") == 0 && argc >= 4;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    hd::core::globals().workDir = argv[1];
    const hd::core::Tell tell = &hd::ui::showOutcome;  // the last error is said through it
    return hd::core::guardedMain<QApplication>(argc, argv, "errchild", "1", tell, [&](QApplication&) {
        hd::ui::installWindowErrorPlace();
        using namespace hd::db;
        static Catalogue cat;
        cat.addTable({"T", Dbc::LQ, {{"n", N(5)}}, {}});
        hd::core::Globals& g = hd::core::globals();
        g.data = Database::open(server ? std::string(argv[3]) : std::string(argv[1]) + "/data.db", cat);
        g.data->createMissing();
        if (server) {
            hd::ui::StdForms w("readwin");
            auto* lay = new QVBoxLayout(w.Form1());
            auto* read = new QPushButton("讀取", w.Form1());
            lay->addWidget(read);
            long long rows = -1;
            QObject::connect(read, &QPushButton::clicked, [&] {
                g.data->query("SELECT COUNT(*) FROM \"T\"", {}, [&](const RowReader& r) {
                    rows = r.int64(0);
                    return false;
                });
            });
            const std::string dir = argv[1];
            int step = 0;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                const char* wait = step == 0 ? "/stopped" : "/started";
                if (step > 1 || !QFile::exists(QString::fromStdString(dir + wait))) return;
                QTest::mouseClick(read, Qt::LeftButton);
                std::printf("press %d: rows=%lld taken=%d open=%d\n", step + 1, rows,
                            hd::ui::windowErrorsTaken(), w.isVisible() ? 1 : 0);
                std::fflush(stdout);
                if (++step == 2) w.done(0);
            });
            poll.start(50);
            std::printf("ready\n");
            std::fflush(stdout);
            w.run();
            g.data.reset();
            return 0;
        }
        int presses = 0;
        hd::ui::StdForms w("errwin");
        auto* lay = new QVBoxLayout(w.Form1());
        auto* save = new QPushButton("存入", w.Form1());
        lay->addWidget(save);
        QObject::connect(save, &QPushButton::clicked, [&] {
            ++presses;
            g.data->begin();
            g.data->execute("INSERT INTO \"T\" (\"n\") VALUES (?)", {static_cast<int64_t>(presses)});
            if (presses == 1) {
                if (data) throw DbError(DbError::Kind::Io, "disk I/O error");
                throw std::logic_error("broken in the program");
            }
            g.data->commit();
        });
        QTimer::singleShot(100, [&] { QTest::mouseClick(save, Qt::LeftButton); });
        QTimer::singleShot(300, [&] { QTest::mouseClick(save, Qt::LeftButton); });
        QTimer::singleShot(500, [&] { w.done(0); });
        w.run();
        long long rows = 0, first = 0;
        g.data->query("SELECT COUNT(*), MIN(\"n\") FROM \"T\" WHERE \"_del\" = 0", {},
                      [&](const RowReader& r) {
                          rows = r.int64(0);
                          first = r.int64(1);
                          return false;
                      });
        std::printf("presses=%d rows=%lld first=%lld depth=%d taken=%d\n", presses, rows, first,
                    g.data->depth(), hd::ui::windowErrorsTaken());
        std::fflush(stdout);
        g.data.reset();
        return 0;
    });
}
