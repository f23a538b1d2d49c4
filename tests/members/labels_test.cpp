// Barcode labels of members and goods over a real data file: the selections, the copies window's
// contract, and each built driver's output read back: the layout as PDF, the SATO and CSV files,
// the Godex job on a file sink; the settings' stops; screenshots of both windows.
#include "members/labels.h"

#include <gtest/gtest.h>

#include <QPrinter>
#include <QProcess>
#include <filesystem>
#include <fstream>

#include "core/globals.h"
#include "core/named/basic.h"
#include "settings/setting_place.h"
#include "member_site.h"
#include "members/windows.h"
#include "platform/device/label_library.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/keyfields.h"
#include "ui/controls/range_selectors.h"
#include "ui/reports/printer.h"
#include "ui/reports/report_dispatch.h"
#include "ui/reports/zdpreview.h"

using namespace hd;
using hdtest::MemberSite;

namespace {

struct Site : MemberSite {
    std::filesystem::path sink = core::globals().workDir / "sink";
    device::FileRawPrinter printers{sink};
    QString preview;
    int pages = 0;
    Site() {
        members::registerWindows();
        exec("INSERT INTO SALES (salesno, salesname) VALUES ('S01', '王經理'), ('S05', '李店員')");
        member({{"ctmno", "A1"},
                {"ctmname", "王一二三四五六七八九十"},
                {"vipno", "V0001"},
                {"salesno", "S01"},
                {"datadate", "2024-01-01"},
                {"ctmkname", "金卡"},
                {"crareano", "北區一"}});
        member({{"ctmno", "B2"},
                {"ctmname", "陳二"},
                {"vipno", ""},
                {"salesno", "S09"},
                {"datadate", "2024-02-01"}});
        member({{"ctmno", "C3"}, {"ctmname", "林三"}, {"datadate", "2024-05-07"}});
        exec(
            "INSERT INTO GOODS (goodno, goodname, gbarcode, kindno, listprice) VALUES "
            "('G1', '兩小時票', '4710001', '票券', 250), ('G2', '飲料', '', '餐飲', 35.5)");
        core::Globals& g = core::globals();
        g.flags.setNmark("3", 27, 1, "0");
        g.flags.setNmark("3", 29, 2, "10");
        g.flags.setNmark("3", 31, 2, "10");
        g.flags.setNmark("3", 33, 2, "12");
        g.flags.setNmark("3", 39, 1, "0");
        g.flags.setNmark("", 251, 1, "1");
        g._xtemppath = (g.workDir / "tmp" / "").string();
        members::setLabelPrinter(&printers);
        ui::reportUi() = {};
        // The preview, written out as PDF to read back.
        ui::reportUi().askExportOptions = [this](ui::CusOptions& o, const QString&) {
            o.cOutputFile = QString::fromStdString((core::globals().workDir / "labels.pdf").string());
            preview = o.cOutputFile;
        };
        ui::reportUi().showPreview = [this](ui::ZdPreview& p) {
            p.finishRendering();
            pages = p.pageCount();
            EXPECT_TRUE(p.exportAs("PDF"));
        };
    }
    ~Site() {
        members::setLabelPrinter(nullptr);
        ui::reportUi() = {};
    }
    void driver(char d) { core::globals().flags.setNmark("3", 28, 1, std::string(1, d)); }
    std::string lastSaid() {
        auto v = said();
        return v.empty() ? std::string() : v.back();
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return cp950::fromCp950(
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    }
};

}  // namespace

TEST(Labels, TextsOfTheDrivers) {
    EXPECT_EQ(members::copiesText(1), "0001");
    EXPECT_EQ(members::copiesText(250), "0250");
    EXPECT_EQ(members::copiesText(9999), "9999");
    EXPECT_EQ(members::priceText(Decimal(250), 1, 10), "250.0");
    EXPECT_EQ(members::priceText(Decimal::fromDouble(35.55, 2), 0, 10), "36");
}

TEST(Labels, MemberLabelsThroughTheFiles) {
    Site site;
    members::LabelWindow w(members::LabelKind::Members, *core::globals().session);
    w.show();
    EXPECT_EQ(w.range->xbeginno->text().trimmed(), "A1");
    EXPECT_EQ(w.sales->xendno->text().trimmed(), "S05");
    hdtest::screenshot(w, "plabelctm.png");
    int copiesOpened = 0;
    w.copiesWindow = [&] {
        ++copiesOpened;
        return true;
    };
    // SATO: the presets take A1 only (B2's salesperson is above the last staff number, C3 is newer).
    site.driver('2');
    w.copies->setText("3");
    w.print();
    ASSERT_FALSE(w.last.file.empty());
    EXPECT_EQ(Site::read(w.last.file),
              cp950::pad("王一二三四", 10) + cp950::pad("A1", 10) + cp950::pad("A1", 10) + "0003\r\n");
    // CSV with the card number as barcode and number.
    site.driver('5');
    core::globals().flags.setNmark("3", 27, 1, "1");
    w.sales->xendno->setText("S99");
    w.copies->setText("1");
    w.print();
    EXPECT_EQ(Site::read(w.last.file),
              "ctmname,gbarcode,vipno,pnw\r\n\"王一二三四\",\"V0001\",\"V0001\",\"0001\"\r\n"
              "\"陳二\",\"\",\"\",\"0001\"\r\n");
    EXPECT_EQ(site.lastSaid(), "W 轉檔完成,檔名:barcode.CSV");  // its folder offered, not spelled out
    // Members' names in a shared temporary folder: the files are their user's alone.
    EXPECT_EQ(std::filesystem::status(w.last.file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The class and the area narrow the selection; a class of another case matches nothing.
    w.category->setText("金");
    w.print();
    EXPECT_EQ(site.lastSaid(), "W 無此資料");
    w.category->setText("金卡");
    w.area->setText("區一");
    w.print();
    EXPECT_EQ(Site::read(w.last.file).find("陳二"), std::string::npos);
    // A cleared end of the member range selects no member.
    w.range->xendno->setText("");
    copiesOpened = 0;
    w.print();
    EXPECT_EQ(site.lastSaid(), "W 無此資料");
    EXPECT_EQ(copiesOpened, 0);
    // The site's own program gets the selection and the print routine's values, without the
    // copies window.
    core::globals().flags.setNmark("3", 39, 1, "1");
    core::globals().flags.setNmark("3", 40, 50, "QL570");
    std::filesystem::create_directories(core::globals().workDir / "prg");
    std::ofstream(core::globals().workDir / "prg" / "PLABELSETC.js")
        << "var no = rows.toArray().map(function (r) { return r.ctmno + 'x' + r.nw; });\n"
           "oPrinter.output([cBctmno.trim(), cEctmno.trim(), cBsalesno.trim(), cEsalesno.trim(), "
           "dBdatadate,\n"
           "    cCtmkname, cCrareano, nPcount, nBartype, nSertype, nBarcodelen, cBarcode_Printer_name, "
           "cPridec,\n"
           "    nCnamelen, nCardnolen, no.join(',')].join('|'));";
    w.range->xendno->setText("C3");
    w.category->setText("");
    w.area->setText("");
    w.copies->setText("2");
    w.print();
    EXPECT_EQ(copiesOpened, 0);
    EXPECT_EQ(Site::read(site.printers.fileFor("QL570").string()),
              "A1|C3||S99||||2|2|6|10|QL570|1|10|12|A1x2,B2x2")
        << ::testing::PrintToString(site.said());
}

// A member or goods whose name, card or barcode begins like a formula is text in the CSV a
// spreadsheet opens: a ' before it, inside its quotes; the price stays a number.
TEST(Labels, TheCsvKeepsWhatBeginsLikeAFormulaAsText) {
    Site site;
    site.exec("DELETE FROM CTM");
    site.exec("DELETE FROM GOODS");
    site.member({{"ctmno", "A1"},
                 {"ctmname", "=1+2"},
                 {"vipno", "@SUM(A1)"},
                 {"salesno", "S01"},
                 {"datadate", "2024-01-01"}});
    site.member({{"ctmno", "A2"},
                 {"ctmname", "-王\"二"},
                 {"vipno", "+886"},
                 {"salesno", "S01"},
                 {"datadate", "2024-01-01"}});
    site.exec(
        "INSERT INTO GOODS (goodno, goodname, gbarcode, listprice) VALUES ('G1', '=HYPERLINK(\"x\")', "
        "'-4710001', -12.5)");
    site.driver('5');
    core::globals().flags.setNmark("3", 27, 1, "1");  // the card number and the goods' own barcode
    members::LabelWindow m(members::LabelKind::Members, *core::globals().session);
    m.show();
    m.copiesWindow = [] { return true; };
    m.sales->xendno->setText("S99");
    m.print();
    EXPECT_EQ(Site::read(m.last.file),
              "ctmname,gbarcode,vipno,pnw\r\n\"'=1+2\",\"'@SUM(A1)\",\"'@SUM(A1)\",\"0001\"\r\n"
              "\"'-王\"\"二\",\"'+886\",\"'+886\",\"0001\"\r\n");
    members::LabelWindow g(members::LabelKind::Goods, *core::globals().session);
    g.show();
    g.copiesWindow = [] { return true; };
    g.print();
    EXPECT_EQ(
        Site::read(g.last.file),
        "gbarcode,goodname,listprice,pnw\r\n\"'-4710001\",\"'=HYPERLINK(\"\"x\"\")\",-12.5000,\"0001\"\r\n");
}

TEST(Labels, GoodsLabelsThroughLayoutAndGodex) {
    Site site;
    members::LabelWindow w(members::LabelKind::Goods, *core::globals().session);
    w.show();
    hdtest::screenshot(w, "plabelg2.png");
    std::string barcodeSeen;
    w.copiesWindow = [&] {
        // The copies window sees the goods' own barcode; one row's copies changed, one row added blank.
        db::Cursor& c = *w.session().current();
        c.goTop();
        barcodeSeen = c.str("gbarcode");
        c.replace("nw", db::Value(Decimal(2)));
        c.appendBlank();
        return true;
    };
    // Godex without a printer name: the stop, nothing sent.
    site.driver('4');
    core::globals().flags.setNmark("3", 40, 50, "");
    w.print();
    // The stop names, on its second line, where the printer is set.
    EXPECT_EQ(site.lastSaid(),
              "W 參數設定之條碼機名稱位設定!\n設定位置:" + settings::settingPlace(settings::named::labelPrinter));
    core::globals().flags.setNmark("3", 40, 50, "GODEX1");
    w.print();
    EXPECT_EQ(barcodeSeen, "4710001");
    const std::string job = Site::read(site.printers.fileFor("GODEX1").string());
    EXPECT_NE(job.find("^Q30,3\r\n^W50\r\n^H10\r\n^S4\r\n^AT\r\n^C1\r\n^R0\r\n~Q+0\r\n^O0\r\n^D0\r\n^E12\r\n~"
                       "R200\r\n^L\r\n^P2\r\n"
                       "BA,24,126,2,4,58,0,1,G1\r\n"),
              std::string::npos)
        << job;  // barcode source '0': the goods number
    EXPECT_NE(job.find("售價250.0"), std::string::npos);
    EXPECT_NE(job.find("^P1\r\nBA,24,126,2,4,58,0,1,G2"), std::string::npos);
    EXPECT_EQ(QString::fromStdString(job).count("\r\nE\r\n"), 2) << job;  // one job per label row
    // The category keeps only its goods; the layout previews one label a row.
    site.driver('0');
    w.category->setText(" 票券 ");
    w.print();
    ASSERT_FALSE(site.preview.isEmpty());
    EXPECT_EQ(site.pages, 1);
    QProcess p;
    p.start("pdftotext", {site.preview, "-"});
    p.waitForFinished(30000);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains("兩小時票") && !text.contains("飲料")) << text.toStdString();
    // A driver value of '8' prints nothing and says nothing.
    site.driver('8');
    site.said();
    w.print();
    EXPECT_TRUE(site.said().empty());
    // The site's program chosen: the shipped one prints the selection's labels as text, each copy
    // one label, on the label printer of the settings.
    core::globals().flags.setNmark("3", 39, 1, "1");
    core::globals().flags.setNmark("3", 40, 50, "QL570");
    w.category->setText("");
    w.copies->setText("2");
    std::filesystem::remove(site.printers.fileFor("QL570"));
    w.print();
    const std::string labels = Site::read(site.printers.fileFor("QL570").string());
    EXPECT_EQ(QString::fromStdString(labels).count("\f"), 4) << labels;  // two goods, two copies each
    EXPECT_NE(labels.find("兩小時票\r\n售價250.0\r\nG1\r\n"), std::string::npos) << labels;
    EXPECT_NE(labels.find("飲料\r\n售價35.5\r\nG2"), std::string::npos) << labels;
    EXPECT_TRUE(site.said().empty());
    // Without a label printer named the program says so and prints nothing.
    core::globals().flags.setNmark("3", 40, 50, "");
    w.print();
    EXPECT_EQ(site.lastSaid(), "W 參數設定之條碼機名稱位設定!");
    // The program missing where none can be put.
    const auto prg = core::globals().workDir / "prg";
    std::filesystem::remove_all(prg);
    std::ofstream(prg) << "not a folder";
    w.print();
    EXPECT_EQ(site.lastSaid(), "W 程序檔:" + prg.string() + "/plabelset 未建立!");
    std::filesystem::remove(prg);
}

namespace {

struct Recorder : device::LabelLibrary {
    std::vector<std::string> calls;
    void call(const device::LabelCall& c) override {
        std::string line = c.function;
        for (const auto& a : c.args) line += "|" + a;
        calls.push_back(line);
    }
};

}  // namespace

TEST(Labels, LibraryDriversCallInOrder) {
    Site site;
    Recorder tsc, argox, bpac;
    device::setLabelLibrary("TSC", &tsc);
    device::setLabelLibrary("Argox", &argox);
    device::setLabelLibrary("b-PAC", &bpac);
    members::LabelWindow m(members::LabelKind::Members, *core::globals().session);
    m.show();  // the range presets
    m.show();
    m.copiesWindow = [] { return true; };
    // TSC with the card number: the number goes trimmed, unlike the other drivers.
    core::globals().flags.setNmark("3", 27, 1, "1");
    core::globals().flags.setNmark("3", 40, 50, "TSC1");
    site.driver('6');
    m.copies->setText("2");
    m.print();
    EXPECT_EQ(tsc.calls,
              (std::vector<std::string>{
                  "openport|TSC1", "setup|50|30|2|10|0|0|0", "clearbuffer",
                  "windowsfont|24|96|50|0|0|0|細明體|王一二三四", "barcode|26|126|39|80|1|0|2|4|V0001",
                  "windowsfont|28|60|50|0|0|0|細明體|V0001", "printlabel|1|2", "closeport"}));
    // b-PAC: the card number keeps the blanks of its column.
    site.driver('7');
    m.print();
    ASSERT_EQ(bpac.calls.size(), 11u);
    EXPECT_EQ(bpac.calls[3], "GetObject.Text|gbarcode|V0001");
    EXPECT_EQ(bpac.calls[6], "GetObject.Text|vipno|" + cp950::pad("V0001", 12));
    EXPECT_EQ(bpac.calls[7], "PrintOut|2|16");
    EXPECT_EQ(bpac.calls.back(), "Release");
    // Argox over goods; a copies window that removes every row opens and closes without printing.
    members::LabelWindow g(members::LabelKind::Goods, *core::globals().session);
    g.show();
    g.show();
    g.copiesWindow = [] { return true; };
    site.driver('3');
    g.print();
    ASSERT_EQ(argox.calls.size(), 13u);  // open, darkness, five calls a row, close
    EXPECT_EQ(argox.calls[2], "A_Prn_Text_TrueType_W|60|62|25|11|Arial|1|10|0|0|0|AB1|售價250.0|1");
    EXPECT_EQ(argox.calls[5], "A_Prn_Barcode|10|22|1|65|2|6|30|78|0|4710001");
    EXPECT_EQ(argox.calls[6], "A_Print_Out|1|1|1|1");
    argox.calls.clear();
    g.copiesWindow = [&g] {
        db::Cursor& c = *g.session().current();
        c.scan([](db::Cursor& r) { return r.deleteRow(); });
        return true;
    };
    g.print();
    EXPECT_EQ(argox.calls,
              (std::vector<std::string>{"A_CreatePrn|1|bacode.prn", "A_Set_Darkness|10", "A_ClosePrn"}));
    // A driver without a bound library says so.
    site.driver('1');
    g.print();
    EXPECT_EQ(site.lastSaid(), "W 此工作站無LabelView的列印程式庫,請改用其他服務程式!");
    for (const char* n : {"TSC", "Argox", "b-PAC"}) device::setLabelLibrary(n, nullptr);
}
