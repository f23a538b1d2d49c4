// The program from an empty working folder, as a venue starts it: the first account and the login,
// the main menu, a timed goods item made in the goods master, the cashier selling it and taking the
// money, a guest checked in by it and checked out 90 minutes later with the overtime billed into the
// sale. Only the windows are used, by their buttons and typed keys; what they stored is read back
// from the data file afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/hourdesk/program.h"
#include "core/globals.h"
#include "core/handover.h"
#include "invoices/invoice_print.h"
#include "menu/tile.h"
#include "platform/db/database.h"
#include "platform/db/server.h"
#include "platform/report/outputs.h"
#include "platform/text/cp950.h"
#include "platform/text/dates.h"
#include "robot.h"
#include "schema/schema.h"
#include "settings/setting_place.h"
#include "support/pg_cluster.h"
#include "support/tempdir.h"
#include "support/test_access.h"
#include "ui/controls/controls.h"
#include "ui/dialogs/message_drawer.h"

namespace {

using hdtest::Robot;
using hdtest::box;
using hdtest::choose;
using hdtest::fill;
using hdtest::key;
using hdtest::tab;
using hdtest::tile;
using hdtest::touch;


long long scalar(hd::db::Database& db, const char* sql, hd::db::SqlParams args = {}) {
    long long n = -1;
    db.query(hdtest::sql(sql), args, [&](const hd::db::RowReader& r) {
        n = r.int64(0);
        return false;
    });
    return n;
}

// The e-invoice printer, printing to PDF files as a printer driver would.
struct PdfPrinter : hd::invoices::LayoutOutput {
    std::filesystem::path folder;
    std::vector<QString> files;
    std::vector<hd::report::Values> values;
    hd::report::RenderResult print(const hd::report::Layout& layout, hd::report::RowSource& rows,
                                   const hd::report::RenderOptions& options, const std::string&) override {
        values.push_back(options.values);
        files.push_back(QString::fromStdString(
            (folder / (std::to_string(files.size() + 1) + "-" +
                       QFileInfo(layout.fileName).completeBaseName().toStdString() + ".pdf"))
                .string()));
        return hd::report::writePdf(layout, rows, files.back(), options);
    }
};

// What a program prints on its standard output.
QByteArray run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
    return p.readAllStandardOutput();
}

// The QR key of the venue's e-invoices, as the e-invoice platform's tool makes it.
const char* kQrKey = "3A1F9C07B24D6E8815C0A9D3E7F26B41";

// A new venue's folder; on a server, with the setting that names a new database of the test
// cluster (the data is then there, and no data file is made).
struct WorkingFolder {
    hdtest::TempDir dir;
    std::filesystem::path before = std::filesystem::current_path();
    std::string data = "data/hourdesk.db";  // where the program keeps the data
    explicit WorkingFolder(bool server) {
        std::filesystem::current_path(dir.path());
        if (!server) return;
        hdtest::PgCluster* cluster = hdtest::PgCluster::get();
        if (!cluster) throw std::runtime_error(hdtest::PgCluster::why());
        data = cluster->createDatabase();
        std::ofstream conf(dir.path() / hd::db::kServerSettingFile);
        for (const auto& [k, v] : hd::db::serverValues(data)) conf << k << " = " << v << "\n";
    }
    ~WorkingFolder() {
        std::filesystem::current_path(before);
        hd::setWallClock({});
    }
};

class Walk : public ::testing::TestWithParam<bool> {};

TEST_P(Walk, FromTheFirstAccountToAVisitBilledAtTheCounter) {
    const bool server = GetParam();
    if (server && !hdtest::PgCluster::get() && std::getenv("HD_SKIP_POSTGRES"))
        GTEST_SKIP() << hdtest::PgCluster::why();
    WorkingFolder site(server);
    std::time_t now = 1767225600;  // a fixed instant: the walk moves it on itself
    hd::setWallClock([&now] { return now; });
    int started = 1;  // runs of the program: the advanced settings take effect at the next
    hd::ui::QtMessageDrawer drawer;
    hd::core::setMessageDrawer(&drawer);

    const std::filesystem::path shots =
        hdtest::binDir().parent_path() / (server ? "e2e-shots-server" : "e2e-shots");
    Robot cashier(shots);
    Robot& w = cashier;
    // The customer display runs as the program starts it: its own process, beside this one.
    hd::core::setDisplayProgram(hdtest::binDir() / "guestview");
    const std::filesystem::path display = site.dir.path() / "display-shots";
    qputenv("HD_DISPLAY_SHOTS", QByteArray::fromStdString(display.string()));
    auto shown = [display] {
        QFile f(QString::fromStdString((display / "guestview.txt").string()));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };

    // The bootstrap code signs in once and asks for the first account.
    hdtest::firstAccount(w, true);
    w.inWindow("password", "the first login", [&](QWidget& login) {
        Robot::type(login, "Stextbox1", "S01");
        Robot::type(login, "Stextbox2", "abc123");
        Robot::press(login, "Shape2");
    });

    // The company's texts, through the company picture of the menu.
    w.inWindow("funhk", "the main menu", [&](QWidget& menu) {
        w.shoot(menu, "03-menu.png");
        for (auto* b : menu.findChildren<QToolButton*>("Image2"))  // (the search bar has one too)
            if (b->parentWidget()->objectName() != "Container2") b->click();
    });
    w.inWindow("settitle", "the company", [&](QWidget& t) {
        fill(t, "getkey1", "歡樂時光館");
        fill(t, "getkey2", "台北市中山區南京東路一段1號");
        fill(t, "getkey3", "02-25551234");
        w.shoot(t, "03b-settitle.png");
        Robot::press(t, "okbtn");
    });
    w.answer("更新完成", "確定");

    // A timed item of 60 minutes at 100, made in the goods master.
    w.inWindow("funhk", "the goods master", [&](QWidget& menu) {
        EXPECT_EQ(std::string(hd::cp950::rtrim(hd::core::globals()._xtitle)), "歡樂時光館");
        tile(menu, "品項檔");
    });
    // A new item of the goods master: its code, name and price, then what `more` fills.
    auto newGoods = [&](const QString& code, const QString& name, const QString& price, const char* shot,
                        std::function<void(QWidget&)> more) {
        w.inWindow("goods", "a new goods item " + code.toStdString(),
                   [&](QWidget& g) { touch(g, "inewbtn"); });
        w.inWindow("goods", "the fields of " + code.toStdString(), [=, &w](QWidget& g) {
            fill(g, "fgetkey1", code);
            fill(g, "goodname", name);
            fill(g, "listprice", price);
            if (more) more(g);
            if (shot) w.shoot(g, shot);
            touch(g, "isavebtn");
        });
    };
    newGoods("A001", "計時入場", "100", "04-goods.png", [](QWidget& g) {
        Robot::child<QCheckBox>(g, "tmark")->click();
        fill(g, "tunitqty", "60");
    });
    // The goods the discounts of the sales are kept under.
    newGoods("DIS", "折扣", "0", nullptr, {});
    w.inWindow("goods", "leaving the goods master", [&](QWidget& g) { touch(g, "iclosebtn"); });

    // A member, made in the member master.
    QString member;
    w.inWindow("funhk", "the member master", [&](QWidget& menu) { tile(menu, "會員檔"); });
    w.inWindow("ctm", "a new member", [&](QWidget& c) { touch(c, "inewbtn"); });
    w.inWindow("ctm", "the member's fields", [&](QWidget& c) {
        if (QLineEdit* no = box(c, "fgetkey1"); no && no->text().trimmed().isEmpty())
            fill(c, "fgetkey1", "M001");
        fill(c, "ctmname", "王小明");
        w.shoot(c, "04b-member.png");
        touch(c, "isavebtn");
    });
    w.inWindow("ctm", "leaving the member master", [&](QWidget& c) {
        member = box(c, "fgetkey1")->text().trimmed();
        touch(c, "iclosebtn");
    });

    // The discount goods named in the general settings.
    w.inWindow("funhk", "the general settings", [&](QWidget& menu) { tile(menu, "一般參數"); });
    w.inWindow("setmark", "the discount code", [&](QWidget& m) {
        tab(m, "前檯設定");
        fill(m, "text2_245", "DIS");
        // A new site's own rate is unset; the sales take 5 % until 稅率調整 is "!".
        EXPECT_EQ(box(m, "text2_206")->text(), "0000");
        // The store, the seller its invoices name.
        fill(m, "titleno", "T01");
        fill(m, "titlename", "歡樂時光館");
        fill(m, "addresss", "台北市中山區南京東路一段1號");
        fill(m, "tel1", "02-25551234");
        fill(m, "idno", "12345675");
        w.shoot(m, "04c-setmark.png");
        Robot::press(m, "okbtn");
    });
    w.answer("系統參數更新完成,請關閉本系統,重新進入", "確定");

    // The customer display on, in the advanced settings.
    w.inWindow("funhk", "the advanced settings", [&](QWidget& menu) { tile(menu, "進階參數"); });
    w.inWindow("advmark", "the second screen and the points", [&](QWidget& a) {
        tab(a, "雙 螢 幕");
        choose(a, "opkey5_178", 2);  // 啟動
        choose(a, "opkey5_179", 1);  // 是
        w.shoot(a, "04d-advmark-display.png");
        // A point for every 10 paid, counted at the save; a point pays 1 at checkout.
        tab(a, "點數精靈");
        choose(a, "opkey5_83", 2);  // 啟動
        choose(a, "opkey5_84", 2);  // 自動計算
        choose(a, "opkey5_85", 1);  // 標準公式
        choose(a, "opkey5_86", 1);  // 依收款總額
        fill(a, "text5_87", "10");
        fill(a, "text5_92", "1");
        choose(a, "opkey5_97", 2);  // 結帳點數換算
        fill(a, "text5_98", "1");
        fill(a, "text5_103", "1");
        w.shoot(a, "04e-advmark-points.png");
        // Tickets sold as goods.
        tab(a, "票券精靈");
        choose(a, "opkey5_3", 2);   // 啟動
        choose(a, "opkey5_26", 2);  // 自動產生: the sale makes the tickets
        // E-invoices, printed as their proof, on the printer named.
        tab(a, "電子發票");
        choose(a, "opkey6_1", 2);  // 啟動
        choose(a, "opkey6_2", 2);  // 電子發票格式
        fill(a, "text6_3", kQrKey);
        fill(a, "text6_53", "PDF");
        w.shoot(a, "04f-advmark-einvoice.png");
        Robot::press(a, "okbtn");
    });
    w.answer("進階參數更新完成,請關閉本系統,重新進入", "確定");
    w.inWindow("funhk", "leaving to start again", [&](QWidget& menu) { Robot::press(menu, "Image4"); });
    w.inWindow("password", "the program's end", [&](QWidget& login) { Robot::press(login, "Shape1"); });
    w.then(
        "the program started again", [&] { return started == 2; }, [] {});
    w.inWindow("password", "the second login", [&](QWidget& login) {
        Robot::type(login, "Stextbox1", "S01");
        Robot::type(login, "Stextbox2", "abc123");
        Robot::press(login, "Shape2");
    });

    // A ticket of ten entries, made in the goods master now that tickets are on.
    w.inWindow("funhk", "the goods master again", [&](QWidget& menu) { tile(menu, "品項檔"); });
    newGoods("K001", "十次票", "900", "04h-goods-ticket.png", [](QWidget& g) {
        Robot::child<QCheckBox>(g, "tickmark")->click();
        fill(g, "ticktimes", "10");
        fill(g, "effdays", "90");
    });
    w.inWindow("goods", "leaving the goods master again", [&](QWidget& g) { touch(g, "iclosebtn"); });

    // The invoice numbers bought for January and February, entered as an allocation, and made the
    // station's in the general settings.
    QString allocation;
    w.inWindow("funhk", "the e-invoice module", [&](QWidget& menu) {
        // 模組二 (its name is the search bar's 更新 as well)
        for (auto* b : menu.findChildren<QToolButton*>("Image3"))
            if (b->parentWidget()->objectName() != "Container2") b->click();
        tile(menu, "電子發票");
    });
    w.inWindow("funhk", "the allocations", [&](QWidget& menu) { tile(menu, "發票配號檔"); });
    w.inWindow("recpseq", "a new allocation", [&](QWidget& r) { touch(r, "inewbtn"); });
    w.inWindow("recpseq", "the allocation's numbers", [&](QWidget& r) {
        fill(r, "brecpmoth", "11501");
        fill(r, "erecpmoth", "11502");
        fill(r, "rphead3", "AB");
        fill(r, "init3", "00000001");
        fill(r, "final3", "00000050");
        fill(r, "nowcount3", "00000000");
        w.shoot(r, "04g-recpseq.png");
        touch(r, "isavebtn");
    });
    w.inWindow("recpseq", "leaving the allocations", [&](QWidget& r) {
        allocation = box(r, "fgetkey1")->text().trimmed();
        touch(r, "iclosebtn");
    });
    // The cashier makes it the allocation in use through the invoice management, on its keypad.
    w.inWindow("funhk", "the menu again", [&](QWidget& menu) { tile(menu, "櫃檯作業"); });
    // One screen here: the display's window lies on the cashier's, which says so once.
    w.answer("客戶顯示的視窗", "確定");
    w.inWindow("output4", "the invoice management", [&](QWidget& o) { Robot::press(o, "invoicechange"); });
    w.inWindow("recpall", "changing the allocation", [&](QWidget& r) {
        w.shoot(r, "04i-recpall.png");
        Robot::press(r, "changebtn");
    });
    w.inWindow("recpseqset", "the allocation chosen", [&](QWidget& r) {
        EXPECT_EQ(box(r, "nowseqno")->text().trimmed(), "");  // none chosen yet: the fill reads as not set
        for (QChar c : allocation) Robot::press(r, QString("key") + c);
        w.shoot(r, "04j-recpseqset.png");
        Robot::press(r, "okbtn");
    });
    w.answer("系統參數更新完成:本機即起使用發票購買序號", "確定");
    w.inWindow("recpall", "leaving the invoice management",
               [&](QWidget& r) { Robot::press(r, "cancelbtn"); });

    // The cashier sells it by its code; the display shows the line and the total.
    w.inWindow("output4", "the member on the sale", [&](QWidget& o) {
        Robot::press(o, "ctmmode");
        Robot::type(o, "intext", member, true);
    });
    w.inWindow("output4", "the goods search", [&](QWidget& o) {
        EXPECT_EQ(box(o, "ctmno")->text().trimmed(), member);
        Robot::press(o, "goodsmode");
        Robot::type(o, "intext", "A001", true);
    });
    w.then(
        "the sale line", [] { return hdtest::cashierShows("100"); },
        [&] {
            QWidget& o = *Robot::top();
            w.shoot(o, "05-cashier.png");
            EXPECT_EQ(box(o, "linename")->text(), "計時入場");
            EXPECT_EQ(box(o, "minutes")->text(), "60");
        });
    w.then(
        "the line on the customer display", [&] { return shown().contains("計時入場"); },
        [&] {
            EXPECT_TRUE(shown().contains("tamount=105")) << shown().toStdString();
            Robot::press(*Robot::top(), "checkout");
        });
    // Paid in exact cash: the sale is saved, its change shown, and a new sale starts.
    w.inWindow("payform", "the payment", [&](QWidget& p) {
        w.shoot(p, "05b-payform.png");
        Robot::press(p, "exacttile");
    });
    w.inWindow("stdforms", "the change", [&](QWidget& c) {
        w.shoot(c, "05c-dispret.png");
        Robot::press(c, "okimg");
    });
    w.then(
        "the next sale", [] { return hdtest::cashierShows("0"); }, [] {});

    // A guest checks in by the timed item, stays 90 minutes and checks out: the overtime is billed
    // into the open sale.
    QString batch;
    struct {
        QString total, discounted, due, shown;
    } sale2;
    w.inWindow("output4", "check-in", [&](QWidget& o) { Robot::press(o, "custin"); });
    w.inWindow("custin", "the entry chooser", [&](QWidget& c) {
        w.shoot(c, "06-custin.png");
        Robot::press(c, "goodsbtn");
    });
    w.inWindow("custin1", "check-in by goods", [&](QWidget& c) {
        fill(c, "goodno", "A001");
        batch = box(c, "midkey")->text();
        w.shoot(c, "07-custin1.png");
        Robot::press(c, "okbtn");
    });
    w.inWindow("custin", "the chooser after the check-in", [&](QWidget& c) { Robot::press(c, "endbtn"); });
    w.inWindow("output4", "check-out after 90 minutes", [&](QWidget& o) {
        now += 90 * 60;
        Robot::press(o, "custout");
    });
    w.inWindow("custout", "the visit's batch key", [&](QWidget& c) {
        EXPECT_FALSE(batch.isEmpty());
        fill(c, "midkey", batch);
        w.shoot(c, "08-custout.png");
        Robot::press(c, "okbtn");
    });
    w.answer("有超時(30分),請做結帳!", "確定");
    // The billed visit is the member's: a tenth off the whole sale (the keypad takes the share paid,
    // 90 %), 5 points and the rest in cash.
    w.then(
        "the billed visit", [] { return Robot::top() && Robot::top()->objectName() == "output4"; },
        [&] {
            QWidget& o = *Robot::top();
            w.shoot(o, "09-cashier-billed.png");
            Robot::press(o, "ctmmode");
            Robot::type(o, "intext", member, true);
        });
    w.inWindow("output4", "the discount", [&](QWidget& o) {
        sale2.total = box(o, "amount")->text();
        Robot::press(o, "discount");
    });
    w.inWindow("disadd", "ten per cent off the sale", [&](QWidget& d) {
        w.shoot(d, "09b-disadd.png");
        key(d, "9");
        key(d, "0");
        key(d, "全單折扣%");
    });
    w.inWindow("output4", "the discounted sale", [&](QWidget& o) {
        w.shoot(o, "09c-cashier-discounted.png");
        sale2.discounted = box(o, "amount")->text();
        Robot::press(o, "checkout");
    });
    w.inWindow("payform", "the points", [&](QWidget& p) { Robot::press(p, "oth3tile"); });
    w.inWindow("getusepoint", "5 points", [&](QWidget& g) {
        w.shoot(g, "09d-getusepoint.png");
        Robot::press(g, "clearbtn");
        key(g, "5");
        Robot::press(g, "okbtn");
    });
    w.inWindow("payform", "the rest in cash", [&](QWidget& p) {
        sale2.due = box(p, "tamount")->text();
        Robot::type(p, "cashpay", QString::number(sale2.due.toInt() - 5), true);
        w.shoot(p, "09e-payform-points.png");
    });
    // The customer sees the payment and the member before the sale is stored.
    w.then(
        "the payment on the customer display",
        [&] { return shown().contains("cashpay=" + QString::number(sale2.due.toInt())); },
        [&] {
            sale2.shown = shown();
            Robot::press(*Robot::top(), "oktile");
        });
    w.inWindow("stdforms", "the change of the second sale", [&](QWidget& c) { Robot::press(c, "okimg"); });
    w.then(
        "the sale after", [] { return hdtest::cashierShows("0"); }, [] {});

    // The member checks in by the member card.
    w.inWindow("output4", "check-in by member", [&](QWidget& o) { Robot::press(o, "custin"); });
    w.inWindow("custin", "the entry chooser again", [&](QWidget& c) { Robot::press(c, "memberbtn"); });
    w.inWindow("custin4", "check-in by member", [&](QWidget& c) {
        // The site's default goods of a member's entry is a new site's fill of zeros: not set, so
        // the box is left for the cashier.
        EXPECT_EQ(hd::core::globals().getNmark("4", 370, 10), "0000000000");
        EXPECT_EQ(box(c, "goodno")->text().trimmed().toStdString(), "");
        fill(c, "member", member);
        EXPECT_EQ(box(c, "goodno")->text().trimmed().toStdString(), "");
        fill(c, "goodno", "A001");
        w.shoot(c, "09f-custin4.png");
        Robot::press(c, "okbtn");
    });
    w.answer("會員入場完畢,是否更新入場資訊?", "是");  // the member leaves the customer display
    w.inWindow("custin", "the chooser after the member", [&](QWidget& c) { Robot::press(c, "endbtn"); });

    // Ten minutes on, the ten-entry ticket is sold, its ticket made by the sale, and a guest checks
    // in on it.
    w.inWindow("output4", "the ticket sold", [&](QWidget& o) {
        w.shoot(o, "09g-cashier-after-member.png");
        now += 10 * 60;
        Robot::press(o, "goodsmode");
        Robot::type(o, "intext", "K001", true);
    });
    w.then(
        "the ticket line", [] { return hdtest::cashierShows("900"); },
        [&] { Robot::press(*Robot::top(), "checkout"); });
    w.inWindow("payform", "the ticket paid", [&](QWidget& p) { Robot::press(p, "exacttile"); });
    w.inWindow("stdforms", "the change of the ticket", [&](QWidget& c) { Robot::press(c, "okimg"); });
    w.inWindow("output4", "check-in by ticket", [&](QWidget& o) {
        EXPECT_EQ(box(o, "amount")->text(), "0");
        Robot::press(o, "custin");
    });
    w.inWindow("custin", "the entry chooser for the ticket",
               [&](QWidget& c) { Robot::press(c, "ticketbtn"); });
    w.inWindow("custin3", "the ticket search", [&](QWidget& c) { Robot::press(c, "seekbtn"); });
    w.inWindow("looktick", "the ticket sold", [&](QWidget& l) {
        w.shoot(l, "09h-looktick.png");
        Robot::press(l, "okbtn");
    });
    w.inWindow("custin3", "the ticket read", [&](QWidget& c) {
        w.shoot(c, "09i-custin3.png");
        Robot::press(c, "okbtn");
    });
    w.answer("會員入場完畢,是否更新入場資訊?", "是");
    w.inWindow("custin", "the chooser after the ticket", [&](QWidget& c) { Robot::press(c, "endbtn"); });
    w.inWindow("output4", "leaving the sales screen", [&](QWidget& o) { Robot::press(o, "exitbtn"); });
    w.inWindow("funhk", "leaving the menu", [&](QWidget& menu) { Robot::press(menu, "Image4"); });
    w.inWindow("password", "leaving the program", [&](QWidget& login) { Robot::press(login, "Shape1"); });

    PdfPrinter printer;
    printer.folder = site.dir.path();
    hd::invoices::setInvoiceOutput(&printer);
    EXPECT_EQ(hd::app::runHourdesk(*qApp), 0);
    started = 2;
    const int rc = hd::app::runHourdesk(*qApp);
    hd::invoices::setInvoiceOutput(nullptr);
    // The display ends with the program's exit from the login.
    for (int i = 0; i < 200 && hd::core::displayAlive(site.dir.path()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(hd::core::displayAlive(site.dir.path()));
    std::error_code ec;
    std::filesystem::copy_file(display / "guestview.png", shots / "10-guestview.png",
                               std::filesystem::copy_options::overwrite_existing, ec);
    EXPECT_FALSE(ec) << "the display drew nothing: " << ec.message();
    EXPECT_TRUE(w.finished());
    EXPECT_FALSE(w.failed());
    EXPECT_EQ(rc, 0);
    for (const std::string& m : w.messages) EXPECT_EQ(m.find("此資料不在檔內"), std::string::npos) << m;

    // What the windows stored.
    EXPECT_EQ(std::filesystem::exists("data/hourdesk.db"), !server);
    auto db = hd::db::Database::open(site.data, hd::schema::catalogue());
    auto rows = [&](const char* sql) { return hdtest::rows(*db, sql); };
    EXPECT_EQ(scalar(*db, "SELECT COUNT(*) FROM USERMARK"), 1);
    EXPECT_EQ(scalar(*db, "SELECT tunitqty FROM GOODS WHERE goodno = ? AND tmark = 1", {std::string("A001")}),
              60);
    EXPECT_EQ(member.toStdString(), "00001");
    EXPECT_EQ(rows("SELECT goodno, tickmark, CAST(ticktimes AS INTEGER), CAST(effdays AS INTEGER), "
                   "CAST(listprice AS INTEGER) FROM GOODS WHERE goodno = 'K001'"),
              (std::vector<std::string>{"K001 1 10 90 900"}));
    // Sale 1: 100 and 5 % tax, in cash; 10 points for 105 paid at a point for every 10.
    // Sale 2: the visit of 90 minutes on a 60-minute item, 100 and 50 for the half hour over; 90 %
    // of 150 is 135, spread over the lines as 10 and 5 off; 6.75 tax is 7; 142 paid as 5 points and
    // 137 in cash, earning 14 points (the points paid count, as the settings leave them in).
    // Sale 3: the ticket, 900 and 45 tax, to no member (its 94 points go to nobody).
    EXPECT_EQ(sale2.total.toStdString(), "150");
    EXPECT_EQ(sale2.discounted.toStdString(), "135");
    EXPECT_EQ(
        rows(
            "SELECT tradeno, ctmno, CAST(amount AS INTEGER), CAST(tax AS INTEGER), CAST(tamount AS INTEGER), "
            "CAST(cashpay AS INTEGER), CAST(othpay3 AS INTEGER), CAST(usepoint AS INTEGER), "
            "CAST(addpoint AS INTEGER), CAST(retcash AS INTEGER) FROM OUTP ORDER BY tradeno"),
        (std::vector<std::string>{"000001 00001 100 5 105 105 0 0 10 0",
                                  "000002 00001 135 7 142 137 5 5 14 0",
                                  "000003  900 45 945 945 0 0 94 0"}));
    EXPECT_EQ(
        rows("SELECT tradeno, goodno, CAST(tradeqty AS INTEGER), CAST(saleprice AS INTEGER), "
             "CAST(disprice AS INTEGER), okind FROM OPITEM ORDER BY tradeno, pkno"),
        (std::vector<std::string>{"000001 A001 1 100 0 ", "000002 A001 1 100 10 ", "000002 A001 1 50 5 ",
                                  "000002 DIS 1 -15 0 折", "000003 K001 1 900 0 "}));
    EXPECT_EQ(rows("SELECT ctmno, CAST(pointqty AS INTEGER) FROM CTM"),
              (std::vector<std::string>{"00001 19"}));
    EXPECT_EQ(rows("SELECT goodno, CAST(quantity AS INTEGER) FROM GOODS ORDER BY goodno"),
              (std::vector<std::string>{"A001 -3", "DIS -1", "K001 -1"}));
    // The sale made the ticket, and the check-in by it used one of its ten entries.
    const std::vector<std::string> tickets =
        rows("SELECT ticketno, goodno, tradeno, CAST(remains AS INTEGER), usedate, atvdate FROM TICKET");
    ASSERT_EQ(tickets.size(), 1u);
    const std::string ticketno = tickets[0].substr(0, tickets[0].find(' '));
    EXPECT_EQ(tickets[0], ticketno + " K001 000003 9 2026-01-01 2026-04-01");
    // The visit by goods closed after its 90 minutes (billed at the exit, so no sale paid its
    // entry); the member's visit open since then; the ticket's visit ten minutes later.
    EXPECT_EQ(rows("SELECT midkey, ctmno, indate, mtime, outdate, mltime, goodno, CAST(useqty AS INTEGER), "
                   "tradeno, mticket, CAST(tradeqty AS INTEGER) FROM MINDATA ORDER BY midkey"),
              (std::vector<std::string>{
                  "20260101000000  2026-01-01 00:00:00 2026-01-01 01:30:00 A001 90   1",
                  "20260101013000 00001 2026-01-01 01:30:00   A001 0   1",
                  "20260101014000  2026-01-01 01:40:00   K001 0  ," + ticketno + " 1"}));
    // Each sale took the next e-invoice number once, and its proof was printed: the codes read off
    // the PDF are the sale's.
    EXPECT_EQ(
        rows("SELECT tradeno, recpno, chkcode <> '' FROM OUTP ORDER BY tradeno"),
        (std::vector<std::string>{"000001 AB00000001 1", "000002 AB00000002 1", "000003 AB00000003 1"}));
    EXPECT_EQ(rows("SELECT tradeno, nowcount2 FROM RECPSEQ"),
              (std::vector<std::string>{allocation.toStdString() + " 00000003"}));
    ASSERT_EQ(printer.files.size(), 3u);
    for (size_t i = 0; i < printer.files.size(); ++i) {
        SCOPED_TRACE(printer.files[i].toStdString());
        EXPECT_TRUE(printer.files[i].endsWith("rprecpe21.pdf"));
        EXPECT_EQ(printer.values[i]["cRecpno"].toString().toStdString(), "AB0000000" + std::to_string(i + 1));
        run("pdftoppm", {"-r", "600", "-gray", "-png", "-singlefile", printer.files[i], printer.files[i]});
        const QByteArray codes =
            run("zbarimg", {"--raw", "-q", "--nodbus", "-Sbinary", printer.files[i] + ".png"});
        for (const char* name : {"cQrcode1", "cQrcode2", "cBarcode"}) {
            const std::string code = hd::cp950::toCp950(printer.values[i][name].toString().toStdString());
            EXPECT_TRUE(codes.contains(QByteArray::fromStdString(code))) << name << " " << code;
        }
        // The seller is the store of the general settings.
        EXPECT_EQ(printer.values[i]["cNowidno"].toString().trimmed().toStdString(), "12345675");
        const QString text = QString::fromUtf8(run("pdftotext", {"-layout", printer.files[i], "-"}));
        EXPECT_TRUE(text.contains(QString::fromUtf8(i == 0 ? "總計 105" : i == 1 ? "總計 142" : "總計 945")));
        EXPECT_TRUE(text.contains(QString::fromUtf8("歡樂時光館"))) << text.toStdString();
    }
    std::filesystem::copy_file(printer.files.back().toStdString() + ".png", shots / "11-einvoice-proof.png",
                               std::filesystem::copy_options::overwrite_existing, ec);

    // The customer saw the second sale's lines, its member and the payment before it was stored.
    for (const char* part : {"tamount=142", "cashpay=142", "retcash=0", "itemcount=3", "ctmname=王小明",
                             "line=計時入場         1       50", "line=折扣             1      -15"})
        EXPECT_TRUE(sale2.shown.contains(QString::fromUtf8(part)))
            << part << " in " << sale2.shown.toStdString();
}

// A newcomer's invoices from a new folder: the e-invoice module on, an allocation entered in 發票配號檔,
// another bought in 購買設定 and the first made the station's in 更換發票, but the proof's format
// left unset. The cashier shows the next number yet cannot take it: the first sale says so and
// names the missing setting by its page and caption, and stores no number. With the format set, the
// next sale takes the number and the allocation's counter moves.
TEST(Walk, ASiteMissingItsInvoiceSettingSaysWhichAndIssuesOnceItIsSet) {
    WorkingFolder site(false);
    std::time_t now = 1767225600;
    hd::setWallClock([&now] { return now; });
    int started = 1;
    hd::ui::QtMessageDrawer drawer;
    hd::core::setMessageDrawer(&drawer);
    Robot w(hdtest::binDir().parent_path() / "e2e-shots-invoice");

    hdtest::firstAccount(w, false);
    auto login = [&w](const std::string& what) {
        w.inWindow("password", what, [](QWidget& l) {
            Robot::type(l, "Stextbox1", "S01");
            Robot::type(l, "Stextbox2", "abc123");
            Robot::press(l, "Shape2");
        });
    };
    auto restart = [&](int run) {
        w.inWindow("funhk", "leaving to start again", [](QWidget& menu) { Robot::press(menu, "Image4"); });
        w.inWindow("password", "the program's end", [](QWidget& l) { Robot::press(l, "Shape1"); });
        w.then("run " + std::to_string(run), [&started, run] { return started == run; }, [] {});
        login("the login of run " + std::to_string(run));
    };
    login("the first login");
    // The store (the seller of the invoices and of the allocations), and the goods sold.
    w.inWindow("funhk", "the general settings", [](QWidget& menu) { tile(menu, "一般參數"); });
    w.inWindow("setmark", "the store", [](QWidget& m) {
        tab(m, "前檯設定");
        fill(m, "titleno", "T01");
        fill(m, "titlename", "歡樂時光館");
        fill(m, "idno", "12345675");
        Robot::press(m, "okbtn");
    });
    w.answer("系統參數更新完成,請關閉本系統,重新進入", "確定");
    w.inWindow("funhk", "the goods master", [](QWidget& menu) { tile(menu, "品項檔"); });
    w.inWindow("goods", "a new goods item", [](QWidget& g) { touch(g, "inewbtn"); });
    w.inWindow("goods", "the goods' fields", [](QWidget& g) {
        fill(g, "fgetkey1", "G001");
        fill(g, "goodname", "飲料");
        fill(g, "listprice", "100");
        touch(g, "isavebtn");
    });
    w.inWindow("goods", "leaving the goods master", [](QWidget& g) { touch(g, "iclosebtn"); });
    // The e-invoice module on, as a newcomer finds it; the proof's format left as it was.
    w.inWindow("funhk", "the advanced settings", [](QWidget& menu) { tile(menu, "進階參數"); });
    w.inWindow("advmark", "the e-invoice module", [](QWidget& a) {
        tab(a, "電子發票");
        choose(a, "opkey6_1", 2);  // 啟動
        Robot::press(a, "okbtn");
    });
    w.answer("進階參數更新完成,請關閉本系統,重新進入", "確定");
    restart(2);

    // The allocation entered in its window.
    QString allocation;
    w.inWindow("funhk", "the e-invoice module", [](QWidget& menu) {
        for (auto* b : menu.findChildren<QToolButton*>("Image3"))
            if (b->parentWidget()->objectName() != "Container2") b->click();
        tile(menu, "電子發票");
    });
    w.inWindow("funhk", "the allocations", [](QWidget& menu) { tile(menu, "發票配號檔"); });
    w.inWindow("recpseq", "a new allocation", [](QWidget& r) { touch(r, "inewbtn"); });
    w.inWindow("recpseq", "the allocation's numbers", [](QWidget& r) {
        fill(r, "brecpmoth", "11501");
        fill(r, "erecpmoth", "11502");
        fill(r, "rphead3", "AB");
        fill(r, "init3", "12345001");
        fill(r, "final3", "12345050");
        fill(r, "nowcount3", "12345000");
        touch(r, "isavebtn");
    });
    w.inWindow("recpseq", "leaving the allocations", [&](QWidget& r) {
        allocation = box(r, "fgetkey1")->text().trimmed();
        touch(r, "iclosebtn");
    });
    // Another range bought at the counter (購買設定), then the first made the station's (更換發票).
    w.inWindow("funhk", "the cashier", [](QWidget& menu) { tile(menu, "櫃檯作業"); });
    w.inWindow("output4", "the invoice management", [](QWidget& o) { Robot::press(o, "invoicechange"); });
    w.inWindow("recpall", "buying numbers", [](QWidget& r) { Robot::press(r, "purchasebtn"); });
    w.inWindow("recpadd", "the numbers bought", [](QWidget& r) {
        Robot::type(r, "recphead", "CD");
        Robot::type(r, "bno", "00000001");
        Robot::type(r, "eno", "00000050");
        Robot::press(r, "okbtn");
    });
    w.answer("新增購買發票序號", "確定");
    w.inWindow("output4", "the invoice management again", [](QWidget& o) { Robot::press(o, "invoicechange"); });
    w.inWindow("recpall", "changing the allocation", [](QWidget& r) { Robot::press(r, "changebtn"); });
    w.inWindow("recpseqset", "the allocation entered first", [&](QWidget& r) {
        for (QChar c : allocation) Robot::press(r, QString("key") + c);
        Robot::press(r, "okbtn");
    });
    w.answer("系統參數更新完成:本機即起使用發票購買序號", "確定");
    w.inWindow("recpall", "leaving the invoice management", [](QWidget& r) { Robot::press(r, "cancelbtn"); });

    // A sale, where the cashier shows a number no device will take.
    QString shown;
    auto sell = [&](const std::string& what) {
        w.inWindow("output4", what, [](QWidget& o) {
            Robot::press(o, "goodsmode");
            Robot::type(o, "intext", "G001", true);
        });
        w.then(
            what + ": the line", [] { return hdtest::cashierShows("100"); },
            [&shown] {
                shown = box(*Robot::top(), "invoiceno")->text().trimmed();
                Robot::press(*Robot::top(), "checkout");
            });
    };
    auto pay = [&w](const std::string& what) {
        w.inWindow("payform", what + ": paid", [](QWidget& p) { Robot::press(p, "exacttile"); });
        w.inWindow("stdforms", what + ": the change", [](QWidget& c) { Robot::press(c, "okimg"); });
        w.then(what + ": the next sale", [] { return hdtest::cashierShows("0"); }, [] {});
    };
    std::string notice, firstShown;
    sell("the first sale");
    w.then(
        "the missing setting said",
        [] {
            auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            return b && b->text().contains("不會被取用");
        },
        [&] {
            auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            notice = b->text().toStdString();
            firstShown = shown.toStdString();
            b->buttons().front()->click();
        });
    pay("the first sale");
    // The format of the proof set where the notice says, and the proof's printer.
    w.inWindow("output4", "leaving the cashier", [](QWidget& o) { Robot::press(o, "exitbtn"); });
    w.inWindow("funhk", "the advanced settings again", [](QWidget& menu) { tile(menu, "進階參數"); });
    const QString exports = QString::fromStdString(site.dir.path().string()) + "/";
    w.inWindow("advmark", "the proof's format", [&](QWidget& a) {
        tab(a, "電子發票");
        choose(a, "opkey6_2", 2);  // 電子發票格式
        fill(a, "text6_3", kQrKey);
        fill(a, "text6_53", "PDF");
        fill(a, "text6_271", exports);  // the blank numbers' file (E0402)
        Robot::press(a, "okbtn");
    });
    w.answer("進階參數更新完成,請關閉本系統,重新進入", "確定");
    restart(3);
    w.inWindow("funhk", "the cashier again", [](QWidget& menu) { tile(menu, "櫃檯作業"); });
    sell("the second sale");
    pay("the second sale");
    w.inWindow("output4", "leaving the cashier at last", [](QWidget& o) { Robot::press(o, "exitbtn"); });
    // The numbers the period left unused, filed under the store the general settings made.
    w.inWindow("funhk", "the blank numbers", [](QWidget& menu) {
        for (auto* b : menu.findChildren<QToolButton*>("Image3"))
            if (b->parentWidget()->objectName() != "Container2") b->click();
        tile(menu, "電子發票");
        tile(menu, "空白發票轉檔");
    });
    QString storeShown;
    w.inWindow("pblankrecp", "the store's blank numbers", [&](QWidget& p) {
        fill(p, "recpmonth", "11502");
        fill(p, "titleno", "T01");
        storeShown = Robot::child<QLabel>(p, "titlename")->text();
        Robot::press(p, "iconvert");
    });
    w.answer("轉檔完成!", "確定");
    w.inWindow("pblankrecp", "leaving the blank numbers", [](QWidget& p) { Robot::press(p, "iexit"); });
    w.inWindow("funhk", "leaving the menu", [](QWidget& menu) { Robot::press(menu, "Image4"); });
    w.inWindow("password", "leaving the program", [](QWidget& l) { Robot::press(l, "Shape1"); });

    PdfPrinter printer;
    printer.folder = site.dir.path();
    hd::invoices::setInvoiceOutput(&printer);
    for (; started <= 3; ++started) EXPECT_EQ(hd::app::runHourdesk(*qApp), 0) << "run " << started;
    hd::invoices::setInvoiceOutput(nullptr);
    EXPECT_TRUE(w.finished());
    EXPECT_FALSE(w.failed());

    // The first sale said which number it would not take and where the missing setting is made.
    EXPECT_EQ(firstShown.substr(0, 2), "AB") << firstShown;
    for (const std::string& part : {firstShown, hd::settings::settingPlace("6", 2), std::string("電子發票格式")})
        EXPECT_NE(notice.find(part), std::string::npos) << part << " in " << notice;
    EXPECT_EQ(std::count_if(w.messages.begin(), w.messages.end(),
                            [](const std::string& m) { return m.find("不會被取用") != std::string::npos; }),
              1);
    auto db = hd::db::Database::open(site.data, hd::schema::catalogue());
    EXPECT_EQ(hdtest::rows(*db, "SELECT tradeno, recpno FROM OUTP ORDER BY tradeno"),
              (std::vector<std::string>{"000001 ", "000002 AB12345001"}));
    EXPECT_EQ(hdtest::rows(*db, "SELECT rphead2, nowcount2 FROM RECPSEQ ORDER BY tradeno"),
              (std::vector<std::string>{"AB 12345001", "CD 00000000"}));
    EXPECT_EQ(printer.files.size(), 1u);
    // The store's code named the file, its name showed beside the code, its business number
    // stands as the branch of every line.
    EXPECT_EQ(storeShown.toStdString(), "歡樂時光館");
    std::ifstream blank(site.dir.path() / "E0402_T01_11502.csv");
    const std::string lines{std::istreambuf_iterator<char>(blank), {}};
    EXPECT_NE(lines.find("\r\n00001,12345675,11502,"), std::string::npos) << lines;
}

// The same walk on a data file and on a server's database: every window works alike on both.
INSTANTIATE_TEST_SUITE_P(Engines, Walk, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "Server" : "DataFile";
                         });

}  // namespace
