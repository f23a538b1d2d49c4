// A goods download in replace mode on the data file and on the database server: the downloaded
// fields replace the local row's, and what no page carries stays (a rental item's loan, the ticket
// fields of a back office that does not send them).
#include "../sales/sales_site.h"
#include "cloud/download.h"
#include "support/engines.h"

using namespace hd;
using namespace hd::cloud;

namespace {

// One goods item of a page: every element the reader takes, the kind-3 ones when `kind3`.
std::string goodsPage(const std::string& goodno, const std::string& name, bool kind3) {
    std::string x = "<?xml version=\"1.0\"?><NewDataSet><DataItem>";
    auto el = [&](const std::string& n, const std::string& v) { x += "<" + n + ">" + v + "</" + n + ">"; };
    el("Goodno", goodno);
    el("Goodname", name);
    el("Datadate", "2024-05-06");
    el("Rentmk", "1");
    el("Listprice1", "9");
    for (const char* n :
         {"Spec",      "Gbarcode",  "Kindno",     "Unit",       "Stopmark",   "Cost",       "Scost",
          "Gw",        "Listprice", "Listprice2", "Listprice3", "Listprice4", "Listprice5", "Discrate",
          "Notaxmk",   "Staxmk",    "Stax",       "Shmark",     "Sgoodno",    "Quantity",   "Stocks",
          "Photopath", "Supno",     "Size1",      "Desc2",      "Safeqty",    "Pointtype",  "Pointqty",
          "Tmark",     "Placemk",   "Tunitqty",   "Ticktimes",  "Emqty",      "Calprice",   "Pricemark",
          "Mgtprice",  "Mgtprice2", "Mhtprice",   "Mhtprice2",  "Gtprice",    "Gtprice2",   "Htprice",
          "Htprice2",  "Desc12",    "Model",      "Zmark",      "Weightmk",   "Bkindno",    "Mkindno",
          "Mebprice",  "Webprice",  "Mebmark",    "Pgoodno",    "Pqty"})
        el(n, "");
    if (kind3)
        for (const char* n : {"Tickmark", "Labelmk", "Effdays", "Webqty", "Wsafeqty", "Newmark", "Nodismk"})
            el(n, "0");
    return x + "</DataItem></NewDataSet>";
}

class GoodsReplace : public ::testing::TestWithParam<std::string> {};

TEST_P(GoodsReplace, KeepsWhatNoPageCarries) {
    struct Case {
        const char* what;
        char mode;  // 8/215
        int kind;   // 8/216
        // goodname|listprice1|btradeno|ctmno|bbdate|bedate|tickmark|effdays of the live G1
        const char* after;
    };
    const Case cases[] = {
        {"replace, kind 2: the loan and the ticket fields stay", '0', 2,
         "新名|9|R00007|M1|2024-05-01|2024-05-08|1|30"},
        {"replace, kind 3: the ticket fields come with the page", '0', 3,
         "新名|9|R00007|M1|2024-05-01|2024-05-08|0|0"},
        {"ignore: the local row stays whole", '1', 2, "球拍|5|R00007|M1|2024-05-01|2024-05-08|1|30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HD_ENGINE_LOCATION(server);  // a database of its own for each case
        hdtest::SalesSite site(server);
        site.goods("G1", "球拍", "器材");
        site.db().execute(
            hdtest::sql("UPDATE GOODS SET rentmk = 1, listprice1 = 5, btradeno = 'R00007', "
                        "ctmno = 'M1', bbdate = '2024-05-01', bedate = '2024-05-08', "
                        "tickmark = 1, effdays = 30 WHERE goodno = 'G1'"));
        const PageResult r =
            applyPage(site.session(), Master::Goods, goodsPage("G1", "新名", c.kind == 3), c.mode, c.kind);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(site.texts("SELECT goodname, CAST(listprice1 AS INTEGER), btradeno, ctmno, bbdate, bedate, "
                             "tickmark, CAST(effdays AS INTEGER) FROM GOODS WHERE _del = 0"),
                  std::vector<std::string>{c.after});
        // A replaced row is marked deleted and a new one appended, as the download always did.
        EXPECT_EQ(site.count("SELECT COUNT(*) FROM GOODS WHERE _del <> 0"), c.mode == '0' ? 1 : 0);
        // An item new to the station starts without a loan.
        ASSERT_TRUE(
            applyPage(site.session(), Master::Goods, goodsPage("G2", "新品", c.kind == 3), c.mode, c.kind)
                .ok);
        EXPECT_EQ(site.texts("SELECT goodname, btradeno, bbdate FROM GOODS WHERE _del = 0 AND goodno = 'G2'"),
                  std::vector<std::string>{"新品||"});
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, GoodsReplace, ::testing::ValuesIn(hdtest::kEngines));

}  // namespace
