// The sales screen through an outage of its database server, pressed as the cashier presses it, in
// the program's guarded application: the server stopped before 結帳 or while the payment window is
// open, and a restart that refuses the station by its rules or its password. Each failed press says
// one box, in the program's words, naming the server and the cause; the paid sale waits, and the
// press once the server takes the station again stores it without asking for the payment again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "../ui/window_env.h"
#include "cashier/change_display.h"
#include "cashier/output4.h"
#include "cashier/payform.h"
#include "cashier/windows.h"
#include "core/data_errors.h"
#include "platform/db/server.h"
#include "shop.h"
#include "support/pg_cluster.h"
#include "ui/grids/xbrowse.h"

using namespace hd;
using namespace hd::cashier;

namespace {

struct Counter : hdtest::Shop {
    explicit Counter(const std::string& server) : hdtest::Shop(server) {
        g().workDir = dir.path();
        page("P1", "0001", "飲料", {"G1", "G2"});
        registerWindows();
    }
};

// The windows a checkout opens, answered as the cashier would: the payment window paid in cash to
// the total (once `whilePaying` has run inside it), the change display closed.
struct Cashier {
    int payments = 0, changes = 0;
    std::function<void()> whilePaying;
    QTimer timer;
    Cashier() {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget* m = QApplication::activeModalWidget();
            if (!m || m->property("answered").toBool()) return;
            if (auto* p = qobject_cast<PayForm*>(m)) {
                m->setProperty("answered", true);
                ++payments;
                if (whilePaying) std::exchange(whilePaying, {})();
                QLineEdit* cash = p->box(PayBox::Cash);
                cash->setFocus();
                QApplication::processEvents();
                QTest::keyClicks(cash, p->shown("tamount")->text());
                p->box(PayBox::Discount)->setFocus();
                p->tile("oktile")->click();
            } else if (auto* c = qobject_cast<ChangeDisplay*>(m)) {
                m->setProperty("answered", true);
                ++changes;
                c->okImage()->click();
            }
        });
        timer.start();
    }
};

// What the sale line grid shows, painted: every cell's text. A read the paint cannot make is a
// failure here, not a blank row.
std::vector<QString> shownLines(Output4& o) {
    std::vector<QString> cells;
    ui::CursorModel* m = o.lineGrid()->model();
    (void)o.lineGrid()->grab();
    try {
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                cells.push_back(m->data(m->index(r, c), Qt::DisplayRole).toString());
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the grid's read failed: " << e.what();
    }
    return cells;
}

void setRules(hdtest::PgCluster& c, const std::string& rules) {
    std::ofstream(c.dataDir() + "/pg_hba.conf", std::ios::trunc) << rules;
}

TEST(Outage, EachFailedPressSaysOneBoxAndThePaidSaleIsStoredWithoutPayingAgain) {
    std::string why;
    auto cluster = hdtest::PgCluster::startOwn(why);
    if (!cluster && std::getenv("HD_SKIP_POSTGRES")) GTEST_SKIP() << why;
    ASSERT_TRUE(cluster) << why;
    const std::string location = cluster->createDatabase();
    Counter s(location);
    const std::string server = db::serverName(location);
    const std::string trusted = "local all all trust\n";
    struct Trouble {
        const char* name;
        std::function<void()> make;  // the server as the station finds it at the press
        const char* during;          // "payment": made while the payment window is open
        std::string cause;           // the box's second line
    };
    auto restartWith = [&](const std::string& rules) {
        ASSERT_TRUE(cluster->stopServer());
        setRules(*cluster, rules);
        ASSERT_TRUE(cluster->startServer());
    };
    const Trouble troubles[] = {
        {"stopped before 結帳", [&] { ASSERT_TRUE(cluster->stopServer()); }, "",
         "無法連上資料庫伺服器 " + server + ":伺服器沒有回應,請確認伺服器已開啟、網路正常"},
        {"stopped while paying", [&] { ASSERT_TRUE(cluster->stopServer()); }, "payment",
         "無法連上資料庫伺服器 " + server + ":伺服器沒有回應,請確認伺服器已開啟、網路正常"},
        {"restarted refusing the station by its rules", [&] { restartWith("local all all reject\n"); }, "",
         "資料庫伺服器 " + server +
             " 的連線規則不允許本站連線:請在伺服器上以 pg_venue.sh --network 允許本站所在的網路"},
        {"restarted asking a password the station lacks",
         [&] { restartWith("local all all scram-sha-256\n"); }, "",
         "資料庫伺服器 " + server + " 不接受本站的帳號或密碼:請將伺服器最新的 hdserver.pgpass 複製到本站"},
    };
    int stored = 0;
    Output4 w(nullptr, 1024, 768, [&s] { return s.now; });
    hdtest::onModal<Output4>([&](Output4& o) {
        Cashier cashier;
        auto press = [&](const char* area) {
            s.drawer.asked.clear();
            QTest::mouseClick(o.area(area), Qt::LeftButton);
            return s.drawer.asked;
        };
        for (const Trouble& t : troubles) {
            SCOPED_TRACE(t.name);
            o.tile(1)->touchArea()->click();
            const std::vector<QString> sale = shownLines(o);
            ASSERT_FALSE(sale.empty());
            if (*t.during)
                cashier.whilePaying = t.make;
            else
                t.make();
            // The press that meets it: paid, one box, the cause in words; nothing of the driver's.
            const int paid = cashier.payments;
            auto boxes = press("checkout");
            EXPECT_EQ(cashier.payments, paid + 1);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, "存檔不成功!請重存!\n" + t.cause);
            EXPECT_TRUE(o.desk().savePending);
            // The sale stays on the screen as it was last read, and its paint says nothing more.
            s.drawer.asked.clear();
            EXPECT_EQ(shownLines(o), sale);
            EXPECT_TRUE(s.drawer.asked.empty());
            // Pressed again while it lasts: one box again, and no payment asked.
            boxes = press("checkout");
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, "存檔不成功!請重存!\n" + t.cause);
            EXPECT_EQ(cashier.payments, paid + 1);
            // The server takes the station again: the next press stores the sale as it was paid.
            if (t.make && std::string(t.name).rfind("restarted", 0) == 0)
                restartWith(trusted);
            else
                ASSERT_TRUE(cluster->startServer());
            const int changes = cashier.changes;
            boxes = press("checkout");
            EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
            EXPECT_EQ(cashier.payments, paid + 1);
            EXPECT_EQ(cashier.changes, changes + 1);
            EXPECT_FALSE(o.desk().savePending);
            EXPECT_EQ(s.value("SELECT COUNT(*) FROM OUTP"), std::to_string(++stored));
        }
        o.area("exitbtn")->click();
    });
    w.run();
    // Each sale once, paid once, with its line and its stock.
    EXPECT_EQ(
        s.rows("SELECT tradeno, tamount, cashpay FROM OUTP ORDER BY tradeno"),
        (std::vector<std::string>{"A00001 100 100", "A00002 100 100", "A00003 100 100", "A00004 100 100"}));
    EXPECT_EQ(s.value("SELECT COUNT(*) FROM OPITEM"), "4");
    EXPECT_EQ(s.value("SELECT quantity FROM GOODS WHERE goodno = 'G1'"), "6.0");
}

}  // namespace
