// The document-store upload: the JSON text of each kind, the two files, the helper run by its
// argument list from the site's folder, and the window.
#include "cloud/docstore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../sales/sales_site.h"
#include "../ui/window_env.h"
#include "cloud/updsysfire.h"
#include "platform/db/cursor.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/range_selectors.h"

using namespace hd;
using namespace hd::cloud;
using hdtest::day;
namespace fs = std::filesystem;

namespace {

// A sales site with the folder the upload works in: update for the hand-off files, error for the
// helper's report, and the helper program beside them. The flags are set before any test calls
// readDocContext().
struct StoreSite : hdtest::SalesSite {
    fs::path store;
    StoreSite() {
        store = dir.path() / "firestore";
        fs::create_directories(store / "update");
        fs::create_directories(store / "error");
        core::globals().flags.setNmark("7", 221, 1, "0");
        core::globals().flags.setNmark("7", 224, 1, "0");
        // Ten characters wide, which is why the member's deptno is expected as D1 followed by
        // eight blanks.
        core::globals().flags.setNmark("7", 182, 10, "D1");
    }
    // A helper that records its arguments, keeps what it was handed (with the hand-off's mode) and
    // ends with `code`.
    void helper(int code) {
        // Writes a small shell script in place of the real helper. Its paths are relative, so it
        // works only when started from the site folder. It copies the two files up one level
        // because the upload clears the update folder afterwards. calls.txt grows with each run;
        // modes.txt holds the last run only.
        const fs::path p = store / "DocSyncExe";
        // The unnamed stream closes at the end of this statement. That has to happen before the
        // script is run, as a file still open for writing cannot be executed.
        std::ofstream(p)
            << "#!/bin/sh\necho \"$PWD|$*\" >> firestore/calls.txt\n"
               "stat -c %a firestore/update/update_json.txt firestore/update/update_json1.txt "
               "> firestore/modes.txt\n"
               "cp firestore/update/update_json.txt firestore/update/update_json1.txt firestore/\n"
               "exit "
            << code << "\n";
        fs::permissions(p, fs::perms::owner_all);
    }
    // Binary, so the byte order mark and line ends come through unchanged. A file that is not
    // there reads as empty text.
    std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    DateRange today() const { return {day(5, 6), day(5, 6)}; }
};

}  // namespace

TEST(CloudDocStore, JsonOfMembersAndSales) {
    StoreSite site;
    // Quotes and a backslash in the name, to show that they are escaped: the text must parse and
    // give the same name back.
    site.member("M1", "Say \"hi\" \\ ok");
    {
        db::DataSession s(site.db());
        db::Cursor& c = s.use("CTM");
        c.goTop();
        // Dated inside the range that today() asks for, and checked below in its written form
        // 2024/05/06.
        c.replace("datadate", db::Value(day(5, 6)));
    }
    site.goods("G1", "咖啡", "飲料");
    site.sale({.tradeno = "R001", .date = day(5, 6), .lines = {{"G1", "2", "50"}}});
    site.sale({.tradeno = "R002", .date = day(5, 6), .lines = {}});
    const DocContext ctx = readDocContext();
    EXPECT_EQ(ctx.mode, "C1");
    const std::string members = docJson(site.session(), DocKind::Members, ctx, site.today());
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(members), &err);
    ASSERT_EQ(err.error, QJsonParseError::NoError) << members;
    EXPECT_EQ(doc.object()["DataCount"].toInt(), 1);
    const QJsonObject m = doc.object()["DataItem"].toArray()[0].toObject();
    EXPECT_EQ(m["ctmname"].toString(), "Say \"hi\" \\ ok");
    // An empty date goes out as the quoted word null. A real JSON null would read as an empty
    // string here.
    EXPECT_EQ(m["birthdate"].toString(), "null");
    EXPECT_EQ(m["datadate"].toString(), "2024/05/06");
    EXPECT_EQ(m["titleno"].toString(), "00");
    EXPECT_EQ(m["deptno"].toString(), "D1        ");
    // rfind from position 0 tests the beginning of the text. It fixes the exact blanks and key
    // order, which parsing would hide.
    EXPECT_EQ(members.rfind("{\"DataCount\": 1, \"DataItem\": [{\"ctmno\":\"M1\",", 0), 0u);

    const std::string sales = docJson(site.session(), DocKind::Sales, ctx, site.today());
    EXPECT_TRUE(QJsonDocument::fromJson(QByteArray::fromStdString(sales), &err).isObject()) << sales;
    // The sales are searched as raw text, since parsing would lose the blanks, the key order and
    // trailing zeros. imaxno is looked for twice, each time by the key that follows it.
    EXPECT_NE(sales.find("\"imaxno\":1, \"tradetime\""), std::string::npos);
    EXPECT_NE(sales.find(",\"imaxno\":1,\"outmark\":0,"), std::string::npos);
    EXPECT_NE(sales.find("\"DataDetail\": [{\"tradeno\":\"R001\""), std::string::npos);
    EXPECT_NE(sales.find("\"goodname2\":\"咖啡\",\"tsalesno\""), std::string::npos);
    // 2 x 50 = 100, written with four decimals.
    EXPECT_NE(sales.find("\"gamount\":100.0000,"), std::string::npos);
    // A line without a unit of its own sends its goods' unit.
    EXPECT_NE(sales.find("\"unit\":\"個\""), std::string::npos);
    EXPECT_NE(sales.find("\"tradedate2\":\"\""), std::string::npos);
    // The sale without lines ends with its payment, one blank and the brace.
    EXPECT_NE(sales.find("\"payment\":\"\" }]}"), std::string::npos);
    EXPECT_EQ(docJson(site.session(), DocKind::Suppliers, ctx, site.today()),
              "{\"DataCount\": 0, \"DataItem\": []}");
}

// Three exit codes are tried: 0 and 1 count as done and 255 as failed. A helper that was not run
// at all gives a message without the (0) at its end.
TEST(CloudDocStore, HelperRunsFromTheSiteFolderWithItsArguments) {
    StoreSite site;
    site.helper(0);
    const DocContext ctx = readDocContext();
    // There are no members here, yet the step still runs and sends an empty document.
    EXPECT_TRUE(docUpload(site.session(), DocKind::Members, ctx, site.today()));
    const std::string calls = site.read(site.store / "calls.txt");
    EXPECT_EQ(calls,
              site.dir.path().string() +
                  "|C1 lq_ctm pkey=ctmno firestore/update/update_json1.txt firestore/error/error.txt\n");
    // Both files carry the same text, but this one, the one named in the helper's arguments,
    // begins with the UTF-8 byte order mark.
    EXPECT_EQ(site.read(site.store / "update_json1.txt"), "\xEF\xBB\xBF{\"DataCount\": 0, \"DataItem\": []}");
    EXPECT_EQ(site.read(site.store / "update_json.txt"), "{\"DataCount\": 0, \"DataItem\": []}");
    // The members' data was the helper's alone to read, and went once it had finished.
    EXPECT_EQ(site.read(site.store / "modes.txt"), "600\n600\n");
    EXPECT_TRUE(fs::is_empty(site.store / "update"));
    // A step that went well says nothing by itself.
    EXPECT_TRUE(site.drawer.asked.empty());

    site.helper(255);  // -1 as this system's exit codes carry it
    const core::Reply sales = docUpload(site.session(), DocKind::Sales, ctx, site.today());
    EXPECT_FALSE(sales);
    EXPECT_EQ(sales.said, core::Outcome::info("銷貨檔上傳有問題,請再重新上傳(0)"));
    EXPECT_TRUE(fs::is_empty(site.store / "update"));  // a failed step leaves none behind either
    site.helper(1);
    EXPECT_TRUE(docUpload(site.session(), DocKind::Goods, ctx, site.today()));
    // A helper that is a link out of the folder is not run.
    fs::remove(site.store / "DocSyncExe");
    // The target would end with 0 and so count as a success; the refusal below therefore shows
    // that the link was not followed. The script had to be removed first, as a link cannot be made
    // over an existing name.
    fs::create_symlink("/bin/true", site.store / "DocSyncExe");
    const core::Reply suppliers = docUpload(site.session(), DocKind::Suppliers, ctx, site.today());
    EXPECT_FALSE(suppliers);
    EXPECT_EQ(suppliers.said.message, "廠商檔上傳有問題,請再重新上傳");
    EXPECT_TRUE(fs::is_empty(site.store / "update"));
}

TEST(CloudDocStore, WindowRunsTheTickedStepsInOrderAndSaysTheEnd) {
    StoreSite site;
    site.helper(0);
    site.goods("G1", "咖啡", "飲料");
    site.goods("G9", "茶", "飲料");
    // Set before the window is made, which must come up with the suppliers' box already disabled.
    core::globals().flags.setNmark("7", 216, 1, "1");  // suppliers restricted
    Updsysfire w;
    w.show();
    EXPECT_FALSE(w.Chkbox[2]->isEnabled());
    // The range starts out as the first and last goods on file, which is why G1 and G9 were put in
    // above.
    EXPECT_EQ(w.Pchoice_w1->xbeginno->text(), "G1");
    EXPECT_EQ(w.Pchoice_w1->xendno->text(), "G9");
    ui::registerPickWindow("seekgood", [](const ui::PickCall& c) {
        EXPECT_TRUE(c.value.trimmed().isEmpty());
        // Padded as a stored key would be; the box must show it without the blanks.
        return QString("G5                  ");
    });
    w.findChild<QPushButton*>("pchoice_w1_seek2")->click();
    EXPECT_EQ(w.Pchoice_w1->xendno->text(), "G5");
    // A pick window that was not shown must leave the box as it was, so G5 stays.
    ui::registerPickWindow("seekgood", [](const ui::PickCall&) { return ui::kNoShow; });
    w.findChild<QPushButton*>("pchoice_w1_seek2")->click();
    EXPECT_EQ(w.Pchoice_w1->xendno->text(), "G5");
    ui::unregisterPickWindow("seekgood");
    // An unknown goods number is refused as a key box refuses it, also at the press of "上傳":
    // the branch stock does not go with it.
    w.Pchoice_w1->xendno->typeText("GX");
    EXPECT_FALSE(w.Pchoice_w1->xendno->check());
    EXPECT_TRUE(site.said("此資料不在檔內"));
    w.Chkbox[5]->setChecked(true);
    w.Pchoice_w1->xendno->typeText("GX");
    w.Scmdbtn3->click();
    // The refused number stops the whole press: no helper ran and the closing message was not
    // said, although a step was ticked.
    EXPECT_FALSE(fs::exists(site.store / "calls.txt"));
    EXPECT_NE(site.lastText(), "上傳處理結束!");
    w.Chkbox[5]->setChecked(false);
    w.Pchoice_w1->xendno->typeText("G9");
    EXPECT_TRUE(w.Pchoice_w1->xendno->check());
    hdtest::screenshot(w, "cloud-updsysfire.png");
    // Now the range is good but nothing is ticked: the end is said at once and no helper runs.
    w.Scmdbtn3->click();
    EXPECT_EQ(site.lastText(), "上傳處理結束!");
    EXPECT_FALSE(fs::exists(site.store / "calls.txt"));
    // Ticked out of order on purpose. The steps must run in the order of the boxes: members,
    // sales, branch stock.
    w.Chkbox[3]->setChecked(true);
    w.Chkbox[0]->setChecked(true);
    w.Chkbox[5]->setChecked(true);
    w.Scmdbtn3->click();
    const std::string calls = site.read(site.store / "calls.txt");
    EXPECT_NE(calls.find("lq_ctm pkey=ctmno"), std::string::npos);
    // The helper adds a line to calls.txt for each run, so an earlier position in the text means
    // an earlier run.
    EXPECT_LT(calls.find("lq_ctm"), calls.find("lq_outp,lq_opitem pkey=tradeno"));
    EXPECT_LT(calls.find("lq_outp"), calls.find("lq_dgoods pkey=goodstno"));
    EXPECT_EQ(site.lastText(), "上傳處理結束!");
}

TEST(CloudDocStore, JsonOfGoodsSuppliersPurchasesAndBranchStock) {
    StoreSite site;
    // Adds one record to a table, leaving the fields not named blank. Its session ends with the
    // call, before the upload reads the data through the site's own.
    auto row = [&](const char* table, std::initializer_list<std::pair<const char*, db::Value>> values) {
        db::DataSession s(site.db());
        db::Cursor& c = s.use(table);
        c.appendBlank();
        for (const auto& [field, v] : values) c.replace(field, v);
    };
    site.goods("G1", "咖啡", "飲料");
    {
        db::DataSession s(site.db());
        db::Cursor& g = s.use("GOODS");
        g.goTop();
        g.replace("datadate", db::Value(day(5, 6)));
        g.replace("supno", db::Value("S1"));
        g.replace("desc2", db::Value(std::string("line one\r\nline two")));
    }
    row("SUP",
        {{"supno", db::Value("S1")}, {"supname", db::Value("豆行")}, {"datadate", db::Value(day(5, 6))}});
    row("STOCK", {{"stno", db::Value("W1")}, {"stname", db::Value("倉一")}});
    row("INP", {{"tradeno", db::Value("P001")},
                {"supno", db::Value("S1")},
                {"stno", db::Value("W1")},
                {"tradedate", db::Value(day(5, 6))},
                {"payment", db::Value("cash,card")}});
    // Two lines for the one purchase, without name, unit or date of their own. What the JSON shows
    // for those must come from the goods record and from the purchase's head.
    for (const char* qty : {"3", "4"})
        row("IPITEM", {{"tradeno", db::Value("P001")},
                       {"goodno", db::Value("G1")},
                       {"tradeqty", db::Value(*Decimal::parse(qty))}});
    site.stock("W1", "G1", "7");
    // Stock without a branch number, to show that such a row is still sent although no branch name
    // can be found for it.
    site.stock("", "G1", "1");
    const DocContext ctx = readDocContext();
    QJsonParseError err;
    // Checks that a text parses and returns its DataItem array; the kind and the text are printed
    // when it does not.
    auto items = [&](DocKind k, const std::string& json) {
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json), &err);
        EXPECT_EQ(err.error, QJsonParseError::NoError) << static_cast<int>(k) << json;
        return doc.object()["DataItem"].toArray();
    };

    const std::string goods = docJson(site.session(), DocKind::Goods, ctx, site.today());
    const QJsonObject g = items(DocKind::Goods, goods)[0].toObject();
    // The goods carry only the supplier's number, so the name is looked up. It arrives without
    // padding here, unlike in the suppliers' own document below.
    EXPECT_EQ(g["supname"].toString(), "豆行");
    EXPECT_EQ(g["desc2"].toString(), "line one\nline two");  // the returns of a stored memo go
    EXPECT_EQ(g["taremk"].toString(), "0");

    const QJsonArray sup =
        items(DocKind::Suppliers, docJson(site.session(), DocKind::Suppliers, ctx, site.today()));
    // ASSERT and not EXPECT, because the next check reads the first element.
    ASSERT_EQ(sup.size(), 1);
    EXPECT_EQ(sup[0].toObject()["supname"].toString().toStdString(),
              cp950::pad("豆行", 50));  // at full width

    const std::string purchases = docJson(site.session(), DocKind::Purchases, ctx, site.today());
    const QJsonObject p = items(DocKind::Purchases, purchases)[0].toObject();
    EXPECT_EQ(p["supname"].toString(), "豆行");
    EXPECT_EQ(p["stname"].toString(), "倉一");
    EXPECT_EQ(p["payment"].toString(), "cash，card");  // a comma would split the helper's fields
    // The number of lines, 2, right-aligned over ten places. Searched in the raw text, since
    // parsing drops the blanks.
    EXPECT_NE(purchases.find("\"imaxno\":         2"), std::string::npos) << purchases;
    const QJsonArray lines = p["DataDetail"].toArray();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1].toObject()["goodname2"].toString(), "咖啡");
    EXPECT_EQ(lines[1].toObject()["unit"].toString(), "個");
    EXPECT_EQ(lines[1].toObject()["tradedate"].toString(), "2024/05/06");

    // The last two arguments are the goods range, used here for the single number G1. It gives two
    // rows, one for each stock record.
    const QJsonArray branch = items(
        DocKind::BranchStock, docJson(site.session(), DocKind::BranchStock, ctx, site.today(), "G1", "G1"));
    ASSERT_EQ(branch.size(), 2);
    // Ordered by goods, then branch: the row without a branch first, its branch name blank.
    EXPECT_EQ(branch[0].toObject()["stname"].toString(), "");
    // The key of a row is the goods number followed directly by the branch number: G1 and W1 give
    // G1W1.
    EXPECT_EQ(branch[1].toObject()["goodstno"].toString(), "G1W1");
    EXPECT_EQ(branch[1].toObject()["stname"].toString().toStdString(), cp950::pad("倉一", 20));
    EXPECT_EQ(branch[1].toObject()["goodname"].toString().toStdString(), cp950::pad("咖啡", 98));
}
