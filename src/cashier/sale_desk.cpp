/*
 * Runs the open sale at the cashier's desk: changes its header row (outp_v) and lines (opitem_v)
 * and keeps the totals, the screen's boxes, the pole display and the second screen in step.
 * openTables comes first, then startSale, then the line methods. A line change typically runs
 * through changeRefused, the write, recount, and then showLine, poleUpdate and handoverRefresh.
 * When recount refuses the totals, the write has to be taken back. Walking the lines moves the
 * cursor, so methods remember the current line's pkno and return to it with goLine.
 */
#include "cashier/sale_desk.h"

#include "cashier/reads.h"
#include "core/data_errors.h"
#include "core/fatal.h"
#include "core/globals.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "core/named/devices.h"
#include "core/rights.h"
#include "core/tables.h"
#include "invoices/recpseq.h"
#include "invoices/sale_data.h"
#include "platform/db/text_match.h"
#include "platform/device/pole_display.h"
#include "platform/text/cp950.h"
#include "ui/forms/number_put.h"

namespace hd::cashier {

namespace {

// addLine says the first when a goods number cannot be read; enterText says the second when typed
// text matches no goods.
const core::Outcome kNoGoodsAtTile = core::Outcome::info("無此貨品,請重新輸入");
const core::Outcome kNoGoodsTyped = core::Outcome::info("無此品項,請重新輸入");
const core::Outcome kStopped = core::Outcome::info("此品項目前停用狀態,請選擇其它品項");

// A port position: the number its two places hold, 1 for 0.
int portAt(const settings::named::Number& port) {
    return device::windowPort(settings::number(port));
}

// Trimmed before comparing, so blanks stored around the kind do not hide a discount line.
bool isDiscountLine(db::Cursor& items) {
    return cp950::trim(items.str("okind")) == "折";
}

}  // namespace

// Reads the station's settings once; a port or device setting changed later does not reach this
// object. No table is opened and no sale begun here: outp() and items() need openTables to have
// run on the same session.
SaleDesk::SaleDesk(db::DataSession& s, core::Tell tell, visits::Clock clock)
    : s_(s), tell_(std::move(tell)), clock_(std::move(clock)) {
    core::Globals& g = core::globals();
    dec = Decimals::inForce();
    formats = numberFormats(dec);
    devices = settings::stationDevices();
    std::string problem;
    zdmscom.setPortMap(device::PortMap::parse(g._xcomports, &problem));
    if (!problem.empty()) noteFailure("序列埠設定", problem);
    // 1 RPU420, 2 WP520/560: the model's second option, any other stored value the first
    pmachtype = settings::serialInvoiceModel() == 1 ? 2 : 1;
    pcomport = portAt(settings::named::serialInvoicePort);
    pdispport = portAt(settings::named::polePort);
    pboxport = portAt(settings::named::drawerPort);
}

// Works on the session passed in. The header is buffered by row and the two line views by table,
// so that many changed lines can wait together; startSale's revert calls rely on this buffering to
// drop a half-begun sale.
void SaleDesk::openTables(db::DataSession& s) {
    s.use("OUTP_V").setBuffering(db::Buffering::Row);
    s.use("OPITEM_V").setBuffering(db::Buffering::Table);
    s.use("OPITEMT_V").setBuffering(db::Buffering::Table);
    s.use("COMPANY");
    const std::pair<const char*, const char*> ordered[] = {
        {"POSGSET", "posgsetn"}, {"GOODS", "goodn"},    {"CTM", "ctmn"},         {"SALES", "salesn"},
        {"POSSCH", "posschn"},   {"OUTP", ""},          {"SUP", "supn"},         {"OPITEM", "opitemn"},
        {"DGOODS", "dgoodsg"},   {"TICKET", "ticketn"}, {"MINDATA", "mindatan"}, {"MACH", "machn"},
        {"SREST", "srestn"}};
    for (const auto& [table, tag] : ordered) {
        db::Cursor& c = s.use(table);
        // OUTP has an empty tag here and is left without a set order.
        if (*tag) c.setOrder(tag);
    }
    // Ends with the header selected, as enterText also does after closing its list of members.
    s.select("outp_v");
}

db::Cursor& SaleDesk::outp() {
    return s_.at("outp_v");
}

db::Cursor& SaleDesk::items() {
    return s_.at("opitem_v");
}

// Logs a failure once, since the displays are refreshed at nearly every change of a line and a
// dead one would fill the log. 客顯資料 has a flag of its own; all other names share the second, so of
// a port setting problem and a pole failure the first to come is the one logged.
void SaleDesk::noteFailure(const std::string& what, const std::string& why) {
    bool& logged = what == "客顯資料" ? handoverFailureLogged_ : deviceFailureLogged_;
    if (logged) return;
    logged = true;
    core::logError("前台收銀", what + ": " + why);
}

// ---------------------------------------------------------------- the new sale

bool SaleDesk::changeRefused() {
    // A sale stored while what follows its save stopped short (the server went): the new sale
    // begins now; a server still out of reach is said where the change was asked for.
    if (newSalePending) startSale();
    // Tested after startSale, because newSale clears savePending: once the delayed sale has begun,
    // the change asked for goes ahead on it.
    if (!savePending) return false;
    say(kSaleLocked);
    return true;
}

// Appends the blank header before the lines are requeried and before newSale, which fills the
// current header row.
void SaleDesk::startSale() {
    db::Cursor& h = outp();
    h.appendBlank();
    try {
        items().requery();
        // The view may be closed in this session, so it is asked for with cursor(), whose null is
        // passed over, and not with at().
        if (db::Cursor* t = s_.cursor("opitemt_v")) t->requery();
        newSale();
    } catch (...) {
        // Begun halfway (the server went): the blank row goes again, so no move of the header
        // ever stores it, and the next press begins the sale anew.
        h.revert(false);
        items().revert(true);
        if (db::Cursor* t = s_.cursor("opitemt_v")) t->revert(true);
        // Set again here because newSale clears it in its first statement and may fail after that.
        // changeRefused reads it and calls startSale at the next change.
        newSalePending = true;
        throw;
    }
}

// Fills a header row that startSale has just appended, and resets the state kept outside the
// tables. The database reads among the steps can throw; startSale then undoes the row.
void SaleDesk::newSale() {
    newSalePending = false;
    core::Globals& g = core::globals();
    db::Cursor& h = outp();
    db::Database& d = db();
    // The clock is read once, so the sale's time and the date worked out from it belong to the
    // same moment, even around midnight.
    const visits::Instant now = clock_();
    const std::string hhmm = now.time().substr(0, 5);

    h.replace("amount", Decimal());
    h.replace("tax", Decimal());
    // The station and its warehouse.
    const std::string machno(cp950::rtrim(g._xmachno));
    std::string stno;
    if (!machno.empty())
        if (auto m = readFirst(d, "MACH", db::Sql(R"("machno" = ?)"), {keyText(machno, 10)}, R"("machno")"))
            stno = m->text("stno");
    h.replace("machno", machno);
    h.replace("stno", stno);
    precpseqno = invoices::allocationInUse(d, machno);
    boxes.lineCount = 0;
    boxes.minutes = Decimal();
    // A default of None leaves the box with the search mode of the sale before.
    if (SearchMode m = defaultSearchMode(); m != SearchMode::None) boxes.searchMode = modeWord(m);
    h.replace("schno", g._xschno == "NOSHOW" ? std::string() : g._xschno);
    h.replace("salesno", g._xnowuser);
    povermark = false;
    savePending = false;
    numbersPending = false;
    releaseBilled();
    dropReopened();
    h.replace("ctmno", settings::text(settings::named::defaultMember, g.flags));
    h.replace("tradetime", hhmm);
    // No number until the checkout takes it: a number shown before then could be taken meanwhile
    // (by a return, by another station) and the sale stored under another.
    h.replace("tradeno", "");
    h.replace("tradedate", cutoffDate(now.date, hhmm));
    poleWelcome(false);
    // Must come before taxmark is read below: setTaxKind writes it, and both invoice numbers are
    // looked up by it.
    setTaxKind(taxKindOfSetting(std::string(1, settings::optionChar(settings::named::taxKind, g.flags))));
    prunrecp = "列印";
    pcashmark = pdebtmark = pcustinmark = false;
    preceipt = true;
    h.replace("taxrate", defaultTaxRate());
    say(putTotals(h, Decimal(), Decimal()));  // a new sale owes nothing yet
    const int taxmark = static_cast<int>(h.integer("taxmark"));
    boxes.invoiceNo = invoices::getnowrecp(d, precpseqno, taxmark);
    boxes.standardInvoiceNo =
        invoices::getnowrecp(d, settings::text(settings::named::invoiceAllocation, g.flags), taxmark);
}

// Changes the box and the header's taxmark together, since recount goes by the box and newSale's
// invoice lookup by the header. Tax already worked out is not redone here; that takes applyTax or
// recount.
void SaleDesk::setTaxKind(const std::string& kind) {
    if (kind.empty()) return;  // a setting of none of the three kinds: the box keeps its text
    boxes.taxKind = kind;
    outp().replace("taxmark", Decimal(taxmarkOf(kind)));
}

// ---------------------------------------------------------------- lines

bool SaleDesk::addLine(const std::string& goodno, const std::string& ctmno,
                       const std::optional<LinePrice>& priced) {
    // Adds a line of quantity 1 and leaves it current, without touching the totals: the caller
    // must run recount, and remove the line if that is refused. False means nothing was added and
    // the reason has been said.
    if (changeRefused()) return false;
    db::Database& d = db();
    const std::optional<Member> member = readMember(d, ctmno);
    const std::optional<Goods> goods = readGoods(d, goodno);
    if (!goods) {
        say(kNoGoodsAtTile);
        return false;
    }
    core::Globals& g = core::globals();
    // A price handed in brings its own cost and passes over the standard-cost setting; the same
    // holds for the member's price below.
    const Decimal cost =
        priced ? priced->cost
               : costFor(*goods, settings::on(settings::named::standardCost, g.flags) ? "1" : "0");
    const Decimal price =
        priced ? priced->price
               : priceFor(*goods, member ? &*member : nullptr,
                          std::string(1, settings::optionChar(settings::named::deskPriceDefault)), dec.price);
    db::Cursor& lines = items();
    if (!appendLine(outp(), lines)) {
        say(lineKeysFull());
        return false;
    }
    lines.replace("goodno", goods->goodno);
    lines.replace("tradeqty", Decimal(1));
    lines.replace("saleprice", price);
    // Both price fields start equal, and changePrice also sets them together.
    lines.replace("saleprice2", price);
    lines.replace("cost", cost);
    lines.replace("tunitqty", goods->tunitqty);
    return true;
}

// Sums the lines into the header and the boxes, and returns to the line that was current. On false
// the header's totals and the boxes are as before and the reason is in refusal_. A success does
// not clear refusal_, so a caller can take its change back, recount, and still say why it was
// refused.
bool SaleDesk::recount() {
    const long long pk = currentPkno();
    const std::vector<LineValues> lines = linesOf(items());
    goLine(pk);
    db::Cursor& h = outp();
    LineSums sums;
    // computed gives no value when the sum cannot be worked out; the tax is then skipped too, and
    // putTotals gets the empty amount to refuse. The sums are set inside the call, so the boxes
    // below may use them only after that test.
    const auto amount = Decimal::computed([&] {
        sums = sumLines(lines, dec);
        return sums.amount;
    });
    const auto tax =
        !amount ? std::nullopt
        : boxes.taxKind == kTriplicate
            ? Decimal::computed([&] { return addedTax(1, *amount, h.num("taxrate"), dec.amount); })
            : std::optional(h.num("tax"));
    // Totals the header cannot hold are refused before anything is written.
    if (core::Outcome r = putTotals(h, amount, tax)) {
        refusal_ = std::move(r);
        return false;
    }
    boxes.lineCount = sums.count;
    boxes.minutes = sums.minutes.round(dec.qty);
    boxes.hours = hoursText(boxes.minutes);
    return true;
}

// Falls back to the message for a total too large when no reason was recorded.
core::Outcome SaleDesk::refusal() const {
    return refusal_ ? refusal_ : core::tooLargeMessage("總計金額", 14, 4);
}

void SaleDesk::sayRefusal() {
    say(refusal());
}

// Works the tax out from the amount already in the header, without summing the lines. Only the
// triplicate kind has tax computed; for the others the stored tax is written back as it is.
void SaleDesk::applyTax() {
    db::Cursor& h = outp();
    const Decimal amount = h.num("amount");
    const auto tax =
        boxes.taxKind == kTriplicate
            ? Decimal::computed([&] { return addedTax(1, amount, h.num("taxrate"), dec.amount); })
            : std::optional(h.num("tax"));
    say(putTotals(h, amount, tax));
}

bool SaleDesk::hasCurrentLine() {
    db::Cursor& l = items();
    return !l.eof() && !l.bof();
}

// Gives 0 when no line is current, which goLine takes to mean the place past the last line; the
// two form a pair for saving and restoring the position.
long long SaleDesk::currentPkno() {
    return hasCurrentLine() ? items().integer("pkno") : 0;
}

// A key that is found becomes current, a key no longer there gives the last line, and 0 gives the
// place past it. With keys 1, 2 and 4, goLine(2) stands on 2, goLine(3) on the last line and
// goLine(0) past the end. As a missing key lands on another line, callers about to write compare
// currentPkno with the key first. On an empty table goBottom is already at the end, so no skip
// follows.
void SaleDesk::goLine(long long pkno) {
    db::Cursor& l = items();
    if (pkno > 0 && l.locate([pkno](db::Cursor& c) { return c.integer("pkno") == pkno; })) return;
    l.goBottom();
    if (pkno <= 0 && !l.eof()) l.skip();  // no line: past the last
}

std::string SaleDesk::lineGoodsName() {
    if (!hasCurrentLine()) return {};
    auto g = readGoods(db(), items().str("goodno"));
    return g ? g->goodname : std::string();
}

// With no current line the three boxes are emptied; with goods that cannot be read only the name
// is blank.
void SaleDesk::showLine() {
    if (!hasCurrentLine()) return clearLine();
    boxes.lineName = cp950::cut(lineGoodsName(), 12);
    boxes.lineNo = items().num("line_no");
    boxes.lineQty = items().num("tradeqty");
}

void SaleDesk::clearLine() {
    boxes.lineName.clear();
    boxes.lineNo = Decimal();
    boxes.lineQty = Decimal();
}

void SaleDesk::touchTile(const std::string& goodno, const std::optional<LinePrice>& priced) {
    if (cp950::trim(goodno).empty() || changeRefused()) return;
    if (auto g = readGoods(db(), goodno); g && g->stopmark == 1) {
        say(kStopped);
        return;
    }
    const bool added = addLine(goodno, outp().str("ctmno"), priced);
    // recount comes back to the line it started on, here the new one, and the deleteRow below
    // depends on that.
    const bool tooLarge = added && !recount();
    if (tooLarge) items().deleteRow();  // a line the totals cannot hold does not stay on the sale
    if (!added || tooLarge) {
        goLine(0);
        recount();
        items().goBottom();  // nothing added: the last line is current
        if (tooLarge) sayRefusal();
    }
    showLine();
    poleUpdate();
    handoverRefresh(true);
}

// The first half of touchTile, for a caller that has more to do to the line before it is totalled.
// Returns the new line's key, or 0 when nothing was added. Until showTileLine runs, the totals do
// not include the line.
long long SaleDesk::addTileLine(const std::string& goodno, const std::optional<LinePrice>& priced) {
    if (cp950::trim(goodno).empty() || changeRefused()) return 0;
    if (auto g = readGoods(db(), goodno); g && g->stopmark == 1) {
        say(kStopped);
        return 0;
    }
    if (!addLine(goodno, outp().str("ctmno"), priced)) return 0;
    return currentPkno();
}

// The second half: on false the line is still on the sale and nothing has been said, so the caller
// has to remove it and say the refusal.
bool SaleDesk::showTileLine(long long pkno) {
    if (!recount()) return false;
    goLine(pkno);
    showLine();
    poleUpdate();
    handoverRefresh(false);
    return true;
}

bool SaleDesk::enterText(const std::string& text, const MemberPicker& pick) {
    const std::string t(cp950::trim(text));
    const SearchMode mode = modeOfWord(boxes.searchMode);
    // False tells the caller that the text was not used up. True means it was dealt with, even if
    // nothing was found and a message was said.
    if (mode == SearchMode::None) return false;  // the text does nothing
    if (t.empty()) return true;
    if (changeRefused()) return false;  // the text waits in its box
    db::Database& d = db();
    if (mode != SearchMode::Goods) {
        // ---- member search
        const MemberSearch found = searchMembers(d, mode, t);
        std::optional<Member> member;
        if (found.ctmno.empty()) {
            say(found.notFound);
        } else if (mode == SearchMode::Address && found.ctmno.size() > 1) {
            // Several hits: the cashier picks one from the list; a cancel says nothing.
            const std::string alias = core::tempfile('C');
            const db::TableDef& ctm = *d.catalogue().table("CTM");
            const db::TextCondition part = db::contains(db::Sql::fieldName(ctm, "addressc"), t);
            s_.query(
                db::Sql(R"(SELECT * FROM "CTM" WHERE "_del" = 0 AND ()") + part.sql + R"() ORDER BY "ctmno")",
                part.params, alias);
            // Without a picker the choice is blank, the same as a cancel, and no member is set.
            const std::string chosen = pick ? pick(alias) : std::string();
            s_.close(alias);
            s_.select("outp_v");
            if (!cp950::trim(chosen).empty()) member = readMember(d, chosen);
        } else {
            // Reached with one hit, or with several in a mode other than the address search, where
            // the first is taken.
            member = readMember(d, found.ctmno.front());
        }
        if (member) {
            if (outOfDate(*member, core::globals()._xtoday)) {
                // 0 lets an expired member pass silently, 1 warns and still takes the member, and
                // any other value warns and stops before the header is changed.
                const int rule = settings::choice(settings::named::memberValidityCheck);
                if (rule == 1) {
                    say(core::Outcome::info("此會員已過有效日!"));
                } else if (rule != 0) {
                    say(core::Outcome::info("此會員已過有效日，請確認!"));
                    return false;
                }
            }
            // Lines already on the sale keep their prices; the new member counts for the lines
            // added from now on, as addLine is given the header's ctmno.
            outp().replace("ctmno", member->ctmno);
            applyTax();
        }
        if (core::dualScreenOn() &&
            !core::showMember(member ? core::memberBlock(member->ctmno) : core::MemberBlock{}))
            noteFailure("客顯資料", "會員資料無法寫入");
        return true;
    }
    // ---- a goods number or barcode
    bool added = false;
    if (auto g = findGoodsByText(d, t))
        added = addLine(g->goodno, outp().str("ctmno"));
    else
        say(kNoGoodsTyped);
    // As in touchTile, recount has come back to the new line, so deleteRow takes that one.
    if (added && !recount()) {
        items().deleteRow();
        goLine(0);
        sayRefusal();
        added = false;
    }
    // The line shown: the one just added, else the one added last while it is still on the sale.
    if (!added) {
        recount();
        const long long last = outp().integer("imaxno");
        db::Cursor& l = items();
        if (!(last > 0 && l.locate([last](db::Cursor& c) { return c.integer("pkno") == last; }))) goLine(0);
    }
    if (added) showLine();
    poleUpdate();
    handoverRefresh(true);
    return true;
}

void SaleDesk::changePrice(const NumberKeypad& keypad) {
    if (!hasCurrentLine() || changeRefused()) return;
    const long long pk = currentPkno();
    const std::optional<Decimal> typed = keypad ? keypad(items().num("saleprice")) : std::nullopt;
    if (!typed || typed->isZero()) return;
    // The cursor may have moved while the keypad was open, so the line is looked up again, and
    // nothing is changed if it has gone.
    goLine(pk);
    if (currentPkno() != pk) return;
    // The number typed is the size of the price; a discount line stays a discount.
    const Decimal price = isDiscountLine(items()) ? -typed->abs() : typed->abs();
    // Typing 30 on a discount line stores -30; typing -30 on a goods line stores 30.
    editLine(pk, {{"saleprice", price, "單價"}, {"saleprice2", price, "單價"}});
}

void SaleDesk::changeQuantity(const NumberKeypad& keypad) {
    if (!hasCurrentLine() || changeRefused()) return;
    const long long pk = currentPkno();
    // A cancelled keypad changes nothing (it is told from a typed 1), nor does 0 or less.
    const std::optional<Decimal> typed = keypad ? keypad(items().num("tradeqty")) : std::nullopt;
    if (!typed || *typed <= Decimal()) return;
    goLine(pk);
    if (currentPkno() != pk) return;
    editLine(pk, {{"tradeqty", *typed, "數量"}});
}

// Writes all the values or none. The fields' limits and the discounts are checked before the
// write, the totals after it, and a refusal of the totals puts the old values back. The caller
// must have made sure that line pk exists, since goLine would otherwise stand on another one.
void SaleDesk::editLine(long long pk, const std::vector<LineEdit>& values) {
    db::Cursor& l = items();
    ui::NumberPut fields;
    std::vector<LineEdit> was;
    for (const LineEdit& e : values) {
        fields.check(l, e.field, e.caption, e.value);
        // The old values are collected before anything is written; they are what a refused edit is
        // restored from.
        was.push_back({e.field, l.num(e.field), e.caption});
    }
    refusal_ = fields.refusal();
    // A price or quantity lowered under the discounts the sale holds is refused as a discount would be.
    Decimal qty = l.num("tradeqty"), price = l.num("saleprice");
    // The discount check needs both numbers as they will be: a value not being edited keeps what
    // the line holds now.
    for (const LineEdit& e : values) {
        if (std::string_view(e.field) == "tradeqty") qty = e.value;
        if (std::string_view(e.field) == "saleprice") price = e.value;
    }
    // A value its field cannot hold takes precedence over the discount refusal and is said further
    // down.
    if (const core::Outcome no = leftRefusalAfter(pk, false, qty, price); !refusal_ && no) {
        goLine(pk);
        say(no);
        return;
    }
    goLine(pk);
    auto write = [&](const std::vector<LineEdit>& vs) {
        goLine(pk);
        for (const LineEdit& e : vs) l.replace(e.field, e.value);
    };
    // The comma makes the order: the values are written only when no field refused them, and
    // recount then judges the new totals.
    if (refusal_ || (write(values), !recount())) {
        // What the fields or the totals cannot hold leaves the line as it was.
        const core::Outcome said = refusal_;
        write(was);
        recount();
        // The second recount may have put its own reason in refusal_, so the first one is set back
        // before it is said.
        refusal_ = said;
        sayRefusal();
        return;
    }
    goLine(pk);
    showLine();
    poleUpdate();
    handoverRefresh(false);
}

// Refusals come first and leave the lines as they are; then the row is deleted, the rest
// renumbered and totalled, and a neighbouring line made current.
void SaleDesk::cancelLine() {
    if (changeRefused()) return;
    db::Cursor& l = items();
    const long long pk = currentPkno();
    int count = 0, place = 0;
    // Finds the line's place counted from 1, needed after the delete to choose the line to show.
    // The walk ends past the last line, hence the goLine after it.
    for (bool more = l.goTop(); more && !l.eof(); more = l.skip()) {
        ++count;
        if (l.integer("pkno") == pk) place = count;
    }
    if (count == 0) {
        say(core::Outcome::warning("未輸入明細"));
        return;
    }
    goLine(pk);
    // There are lines but none is current, so there is nothing to delete and nothing is said.
    if (place == 0) return;
    if (const core::Outcome no =
            visits::overtimeRefusal(visits::SaleAct::DeleteLine, povermark, l.str("rem"))) {
        say(no);
        return;
    }
    // A goods line goes only while the discounts below it still have something to take from.
    if (const core::Outcome no = leftRefusalAfter(pk, true, Decimal(), Decimal())) {
        goLine(pk);
        say(no);
        return;
    }
    goLine(pk);
    l.deleteRow();
    // The lines left keep their order and keys; their numbers run 1 … n again.
    int n = 0;
    for (bool more = l.goTop(); more && !l.eof(); more = l.skip()) l.replace("line_no", Decimal(++n));
    db::Cursor& h = outp();
    if (n > 0) {
        const LineSums sums = sumLines(linesOf(l), dec);
        boxes.lineCount = sums.count;
        boxes.minutes = sums.minutes.round(dec.qty);
        boxes.hours = hoursText(boxes.minutes);
        const Decimal tax =
            boxes.taxKind == kTriplicate ? addedTax(1, sums.amount, h.num("taxrate"), dec.amount) : Decimal();
        say(putTotals(h, sums.amount, tax));
        // The line before the deleted one becomes current, or the first if there is none before
        // it. Deleting the 4th of 5 gives target 3, reached by two skips from the top; deleting
        // the 1st or the 2nd gives 1.
        const int target = place <= 2 ? 1 : place - 1;
        l.goTop();
        for (int i = 1; i < target; ++i) l.skip();
        showLine();
        poleUpdate();
        handoverRefresh(false);
        return;
    }
    // The last line went: the sale's totals and tax kind as at its start; the sale stays.
    boxes.lineCount = 0;
    boxes.minutes = Decimal();
    boxes.hours.clear();
    say(putTotals(h, Decimal(), Decimal()));
    setTaxKind(taxKindOfSetting(std::string(1, settings::optionChar(settings::named::taxKind))));
    clearLine();
    poleUpdate();
    handoverRefresh(false);
}

std::optional<Member> SaleDesk::saleMember() {
    return readMember(db(), outp().str("ctmno"));
}

// ---------------------------------------------------------------- the displays

void SaleDesk::poleWelcome(bool wd2030Too) {
    // A WD2030 is greeted only when the caller asks for it. newSale does not, so at the start of a
    // sale that model is sent nothing.
    const device::PoleSettings& pole = devices.pole;
    if (!pole.connected || (pole.model == device::PoleModel::WD2030 && !wd2030Too)) return;
    const device::pole::Texts t = pole.model == device::PoleModel::WD2030 ? device::pole::wd2030Welcome()
                                                                          : device::pole::wd304Welcome();
    const device::SendResult r = device::senddisp(zdmscom, t.first, t.second, pdispport, pole);
    if (r.failed()) noteFailure("客顯器", r.error);
}

void SaleDesk::poleUpdate() {
    const device::PoleSettings& pole = devices.pole;
    if (!pole.connected) return;
    std::string name;
    Decimal qty, amount;
    // With no current line the name stays empty and the quantity and amount zero, but the sale's
    // total is still sent.
    if (hasCurrentLine()) {
        name = lineGoodsName();
        qty = items().num("tradeqty");
        amount = lineAmount(qty, items().num("saleprice"), dec.amount);
    }
    const std::string q = invoices::fitNumber(qty, 5, dec.qty);
    const std::string a = invoices::fitNumber(amount, 7, dec.amount);
    const std::string total = invoices::fitNumber(outp().num("tamount"), 7, dec.amount);
    // The WD2030 gets the line's amount and the total; the other model also gets the name and
    // quantity.
    const device::pole::Texts t = pole.model == device::PoleModel::WD2030
                                      ? device::pole::wd2030Item(a, total)
                                      : device::pole::wd304Item(name, q, a, total);
    const device::SendResult r = device::senddisp(zdmscom, t.first, t.second, pdispport, pole);
    if (r.failed()) noteFailure("客顯器", r.error);
}

// Sends the second screen the whole list of lines each time. It takes the count and total from
// boxes and the header, so recount has to run before it. While handoverHeld is set nothing is
// sent.
void SaleDesk::handoverRefresh(bool withMember, bool listLines) {
    if (handoverHeld || !core::dualScreenOn()) return;
    db::Cursor& l = items();
    const long long pk = currentPkno();
    core::LineSync sync;
    for (bool more = l.goTop(); more && !l.eof(); more = l.skip()) {
        // The position counts from 0, as the size is taken before the line is added: the third
        // line gives 2. With no current line pk is 0 and sync.current keeps its starting value.
        if (l.integer("pkno") == pk) sync.current = static_cast<int>(sync.lines.size());
        sync.lines.push_back({static_cast<int>(l.integer("pkno")), l.str("goodno"), l.str("rem"),
                              l.num("tradeqty"), l.num("saleprice"), l.num("tunitqty")});
    }
    // The walk left the cursor past the last line; without this the next edit would find no
    // current line.
    goLine(pk);
    sync.itemcount = boxes.lineCount;
    sync.tamount = outp().num("tamount");
    if (withMember) sync.member = core::memberBlock(outp().str("ctmno"));
    sync.listLines = listLines;
    if (!core::syncLines(sync)) noteFailure("客顯資料", "銷售明細無法寫入");
}

}  // namespace hd::cashier
