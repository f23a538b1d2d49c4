// The cashier's side of the visit windows: what it hands them and what it does with their answers.
#include <algorithm>

#include "cashier/cashier_rules.h"
#include "cashier/reads.h"
#include "cashier/sale_desk.h"
#include "core/globals.h"
#include "core/handover.h"
#include "documents/sale_standing.h"
#include "platform/text/cp950.h"
#include "platform/text/trimmed.h"

namespace hd::cashier {

visits::DeskVars SaleDesk::visitVars() const {
    visits::DeskVars v;
    v.billed = billed;
    v.clock = clock_;
    return v;
}

bool SaleDesk::holdsBilledLines() {
    if (billed.empty()) return false;
    db::Cursor& l = items();
    const long long keep = currentPkno();
    bool any = false;
    l.scan([&](db::Cursor& r) {
        const long long pk = r.integer("pkno");
        for (const auto& [midkey, keys] : billed)
            for (long long k : keys) any = any || k == pk;
        return !any;
    });
    goLine(keep);
    return any;
}

bool SaleDesk::billedLine(db::Cursor& lines) const {
    if (overtimeLine(lines.str("rem"))) return true;
    const long long pk = lines.integer("pkno");
    for (const auto& [midkey, keys] : billed)
        if (std::find(keys.begin(), keys.end(), pk) != keys.end()) return true;
    return false;
}

void SaleDesk::holdReopened(const std::string& tradeno) {
    dropReopened();
    reopened = trimmed(tradeno);
    // Another station holding it (a second reopening of a sale whose return was voided meanwhile):
    // this sale still takes over at its save, but exits elsewhere are not held for it.
    if (!reopened.empty()) cashier::holdReopened(db(), reopened);
}

void SaleDesk::dropReopened() {
    if (!reopened.empty()) cashier::dropReopened(db(), reopened);
    reopened.clear();
}

void SaleDesk::releaseBilled() {
    if (!billed.empty()) {
        std::vector<std::string> batches;
        for (const auto& [midkey, keys] : billed) batches.push_back(midkey);
        // Not written (the file refused): the batches wait, and the next exit of one bills it again.
        visits::releaseBillings(db(), batches, visits::billingOwner(db()));
    }
    billed.clear();
}

void SaleDesk::afterCheckOut(const visits::DeskVars& back) {
    // Lines billed earlier and still unpaid keep the sale an overtime sale.
    const bool earlier = povermark && holdsBilledLines();
    billed = back.billed;
    povermark = back.lOvermark || (earlier && holdsBilledLines());
    recount();
    db::Cursor& l = items();
    const bool lines = l.goBottom() && !l.eof();
    if (lines) {
        showLine();
        poleUpdate();
        if (core::dualScreenOn()) {
            core::LineSync sync;
            for (bool more = l.goTop(); more && !l.eof(); more = l.skip())
                sync.lines.push_back({static_cast<int>(l.integer("pkno")), l.str("goodno"), l.str("rem"),
                                      l.num("tradeqty"), l.num("saleprice"), l.num("tunitqty")});
            sync.current = static_cast<int>(sync.lines.size()) - 1;
            sync.itemcount = 1;
            sync.tamount = outp().num("tamount");
            sync.member = core::memberBlock(back.lcNowctm);
            if (!core::syncLines(sync)) noteFailure("客顯資料", "銷售明細無法寫入");
            l.goBottom();
        }
    } else {
        clearLine();
    }
    if (!cp950::trim(back.lcNowctm).empty()) outp().replace("ctmno", back.lcNowctm);
    if (SearchMode m = defaultSearchMode(); m != SearchMode::None) boxes.searchMode = modeWord(m);
}

void SaleDesk::afterCheckIn(const visits::DeskVars& back) {
    billed = back.billed;
    if (back.lcFrontmk != "1") return;
    pfrontmk = 1;
    povermark = back.lOvermark;
    recount();
    db::Cursor& l = items();
    if (l.goBottom() && !l.eof())
        showLine();
    else
        clearLine();
}

}  // namespace hd::cashier
