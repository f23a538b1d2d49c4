/*
 * Asks for a member range and a goods range and prints the stored goods that fall in both. The
 * base class brings the member range and the print bar; the constructor adds the goods range and
 * the pickers. runReport collects the rows under an alias of their own, prints them through the
 * rpcgoods layout and closes that alias again.
 */
#include "consignment/pcgoods.h"

#include "consignment/consign.h"
#include "platform/text/cp950.h"
#include "ui/controls/keyfields.h"
#include "ui/controls/range_selectors.h"
#include "ui/forms/window_table.h"
#include "ui/reports/prtseter.h"
#include "ui/reports/report_dispatch.h"

namespace hd::consignment {

StoredGoodsReport::StoredGoodsReport(db::DataSession& callerSession, QWidget* parent)
    : RangeReport("pcgoods", "會員寄倉庫存", "會員代號 從", ui::keyLookup("seekctm", "ctm", "ctmno", "ctmn"),
                  "會員寄倉庫存", callerSession, parent) {
    goodsRange =
        addRange("pchoice_w2", "貨品代號 從", ui::keyLookup("seekgood", "goods", "goodno", "goodn"), 1,
                 &goodsFromPic, &goodsToPic, [this] { return pickGoods ? pickGoods() : QString(); });
    // The from boxes start empty, the to boxes at the highest number on file.
    for (ui::PChoiceW* r : {range, goodsRange}) {
        r->xbeginno->pdispvalue = 0;
        for (ui::BGetKey* b : {r->xbeginno, r->xendno}) b->setMaxLength(10);
    }
    auto pick = [this](const char* name) {
        const QString got = ui::openPickWindow(name, {}, {this, nullptr, QString(10, ' '), 0, 0, {}});
        return got == ui::kNoShow ? QString() : got;
    };
    pickKey = [pick] { return pick("seekctm"); };
    // No export from this report.
    printBar->button("exportbtn")->hide();
    pickGoods = [pick] { return pick("seekgood"); };
    resize(860, 420);
}

void StoredGoodsReport::runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) {
    const std::string bc = range->xbeginno->text().toStdString(), ec = range->xendno->text().toStdString();
    const std::string bg = goodsRange->xbeginno->text().toStdString(),
                      eg = goodsRange->xendno->text().toStdString();
    report::Values v = ui::decimalValues();
    // Cuts and pads to exactly ten places for the layout: "A12" becomes "A12" and seven blanks.
    // The selection below gets the texts as typed.
    auto ten = [](const std::string& s) { return QString::fromStdString(cp950::pad(cp950::cut(s, 10), 10)); };
    v["lcBctmno"] = ten(bc);
    v["lcEctmno"] = ten(ec);
    v["lcBgoodno"] = ten(bg);
    v["lcEgoodno"] = ten(eg);
    const std::string rows = selectStoredGoods(session(), bc, ec, bg, eg);
    // Every run prints, also an empty one: the layout says there is nothing.
    const std::string before = session().selected();
    int nTotpage = -1;
    session().select(rows);
    ui::xReport2(session(), lnPrint, "rpcgoods", lnBpageno, lnEpageno, lcXr2exp_prg, nTotpage, v);
    session().close(rows);
    // The earlier area is selected again only if there was one and it is still open.
    if (!before.empty() && session().used(before)) session().select(before);
}

}  // namespace hd::consignment
