/*
 * Sends local sales and purchases to the back office as text messages and drives the whole upload
 * run. uploadRun reads one RunContext, creates the web service and walks a table of steps; each
 * ticked step gets the same context and hands back a StepResult that decides whether the next one
 * starts. In the sales and purchases steps a document travels in a fixed order: its header, a
 * count query asking whether the back office holds it, then its lines. The message builders
 * combine a local row with an element list and set by name the values that need a rule.
 */
#include "cloud/upload.h"

#include <functional>
#include <map>

#include "cloud/message.h"
#include "cloud/step_kit.h"
#include "core/auditlog.h"
#include "core/globals.h"
#include "core/named/advanced.h"
#include "core/tables.h"
#include "core/task.h"
#include "platform/db/cursor.h"
#include "platform/db/session.h"
#include "platform/text/cp950.h"

namespace hd::cloud {

namespace {

constexpr const char* kCaption = "上傳資料處理";
constexpr const char* kCommand = "Scmdbtn3";

std::string trim(std::string_view s) {
    return std::string(cp950::trim(s));
}

// The caption, the command name and "DBF" are the same in each entry, so the mark is what tells
// apart the places that write one. The remark carries the service's reply and, where it helps to
// trace a refusal, the message that was sent.
void audit(const std::string& document, const std::string& mark, const std::string& remark = "") {
    core::insertlog(kCaption, document, kCommand, mark, "", "", "DBF", remark);
}

// Parsed once, on the first call, and shared by reference afterwards. A prefix such as "T:" or
// "14/4:" holds for the comma-separated names behind it, up to the next prefix. The names that
// salesHeaderMessage sets in its record, such as Tnokey or Spaydate, are spelled exactly as here,
// so a rename has to be made in both places.
const std::vector<Element>& headerElements() {
    static const std::vector<Element> e = elements(
        "T:Tradeno,Salcno,Ctmno D:Tradedate T:Recpno,Addresss 1/0:Taxmark 14/4:Amount,Tax T:Salesno,Stno "
        "14/4:Moneypay,Discount,Tpay,Tdis T:Clsmark 14/4:Tamount,Unpay "
        "T:Remark,Monthsec,Sendtype,Signo,Sender "
        "10/4:Discrate T:Accno,Invono,Curtype 10/4:Exrate 14/4:Oamount "
        "T:Payment,Rpmonth,Tradetime,Schno,Machno "
        "T:Idno 14/4:Cashamount,Cashpay,Retcash,Mamt,Pamt,Disamt,Othamt,Sendamt,Sdamt,Samt,Epamt,Damt,Edamt "
        "T:Crdno,Pcardno 14/4:Crdpay,Ckpay,Billpay,Pcardpay,Debtamt 2/0:Cardtype T:Tkindno 14/4:Prepay "
        "D:Paydate "
        "T:Udfkey1,Udfkey2,Udfkey3,Udfkey4,Udfkey5,Deptno,Caseno D:Paymdate 5/0:Imaxno M:Rem "
        "T:Pcashdate,Rctmname,Rattention,Rtel1,Rctmno 5/0:Imaxno2 1/0:Stmark "
        "T:Upno,Ctmgkno,Attention,Dtgno,Erpuser "
        "14/4:Totqty,Fprepay,Comamt T:Remail,Rmobtel,Udfkey6,Udfkey7,Udfkey8,Titleno,Deskno,Useno "
        "13/3:Addpoint,Usepoint M:Pointnote T:Pchanger 1/0:Outmark 14/4:Addcash T:Tkname,Rctmno1,Rctmno2 "
        "D:Tradedate2 14/4:Muamt,Othpay1,Othpay2,Otamount,Otax 5/0:Bmaxno,Manqty T:Rfax1 1/0:Hmark "
        "14/4:Staxamo,Taxamount,Taxamount0 10/4:Taxrate 14/4:Tax2 10/0:Othpay3 T:Mtradeno,Chkcode "
        "14/4:Tax3,Saleamo,Freeamo,Zeroamo D:Brecpdate T:Badrem,Btime 1/0:Donamark T:Loveid,Carryid "
        "1/0:Transmk,Prtmark,Btransmark E:Payrem D:Spaydate T:Paytime 14/4:Othpay4 T:Psalesno,Tnokey "
        "E:Cardchk,Atvday,Receiptno,Batchnum,Approvalno");
    return e;
}

// Works like the header list. Cost, Unit, Goodname2, Mkdname and Tnokey are the names
// salesLinesMessage sets itself.
const std::vector<Element>& lineElements() {
    static const std::vector<Element> e = elements(
        "T:Tradeno 5/1:Line_no T:Salcno,Ctmno D:Tradedate T:Goodno 14/4:Saleprice 13/3:Tradeqty 14/4:Cost "
        "10/4:Discrate 14/4:Saleprice2 13/3:Pquan1,Pquan2,Pqty1,Pqty2,Pqty4 T:Punit1,Punit2,Unit,Rem "
        "14/4:Osaleprice,Gcost 1/0:Smark T:Ctmgno,Gmark 10/4:Exrate T:Curtype D:Shipdate T:Recpno "
        "14/4:Gamount "
        "T:Gtaxmark 14/4:Taxamt T:Prodno,Rem2 5/0:Pkno T:Okind,Goodno2,Goodno3 M:Rem1 "
        "T:Gnote1,Gnote2,Gnote3,Gnote4,Gnote5,Gnote15 1/0:Bommark,Cobmk T:Dtgno,Erpuser 1/0:Prtmark "
        "T:Goodname2 "
        "5/0:Bpkno 1/0:Sizemark,Omark,Pgmark T:Sizerem,Orem,Pgrem 14/4:Saddpri,Oaddpri,Paddpri "
        "T:Smemo,Omemo,Pmemo,Tsmno 5/0:Tskno,Tsgno 1/0:Primark,Kbmark,Nosmark T:Note1,Note2,Note3,Lotno "
        "14/4:Stax,Disprice 10/4:Taxrate T:Tcolor,Tsize,Tgitemno 1/0:Hmark 13/3:Wtradeqty 14/4:Tax2price "
        "T:Dtype "
        "1/0:Wkmark T:Mkdname 14/4:Wkprice 13/3:Wkqty T:Calfun,Tnokey");
    return e;
}

// What the lines take from the goods master: the first row with the goods number.
struct GoodsFacts {
    bool found = false;
    Decimal cost, scost;
    std::string unit, goodname, kindno;
};

// Deleted goods are left out, and the lowest "_recno" wins when a number occurs twice, so the
// answer does not depend on the order in which the database returns rows. Without a match the
// facts come back with `found` false, and the callers must test that before using the rest.
GoodsFacts goodsFacts(db::DataSession& s, const std::string& goodno) {
    GoodsFacts g;
    WorkRows w(s,
               db::Sql(R"(SELECT "goodname", "unit", "kindno", "cost", "scost"
                          FROM "GOODS"
                          WHERE "_del" = 0 AND "goodno" = ?
                          ORDER BY "_recno" LIMIT 1)"),
               {goodno});
    if (w->recCount() == 0) return g;
    w->goTop();
    g.found = true;
    g.cost = w->num("cost");
    g.scost = w->num("scost");
    g.unit = w->padded("unit");
    g.goodname = w->padded("goodname");
    // The kind number is trimmed because it goes out as Mkdname, while the unit and the name keep
    // their field width.
    g.kindno = trim(w->str("kindno"));
    return g;
}

bool blank(std::string_view s) {
    return cp950::trim(s).empty();
}

// Titleno and Psalesno close this list; purchaseHeaderMessage fills them from the run context.
const std::vector<Element>& purchaseHeaderElements() {
    static const std::vector<Element> e = elements(
        "T:Tradeno,Pono,Supno D:Tradedate T:Recpno,Addresss 1/0:Taxmark 14/4:Amount,Tax T:Salesno,Stno "
        "14/4:Moneypay,Discount,Tpay,Tdis T:Clsmark 14/4:Tamount,Unpay T:Remark,Monthsec,Sendtype "
        "10/4:Exrate T:Curtype,Accno 14/4:Carcost,Toolcost,Elsecost,Payamo T:Payment,Invono 10/4:Discrate "
        "10/2:Postage 14/4:Commission,Profit T:Sgateno,Billno,Ctmno 10/4:Taxrate 14/4:Tax2 T:Payrem "
        "D:Paydate 5/0:Imaxno T:Titleno,Psalesno");
    return e;
}

// Tradeno and Titleno are set by purchaseLinesMessage; the other names are left to the line's own
// row.
const std::vector<Element>& purchaseLineElements() {
    static const std::vector<Element> e = elements(
        "T:Tradeno 5/1:Line_no T:Supno D:Tradedate T:Goodno D:Shipdate 14/4:Saleprice 13/3:Tradeqty,Shipqty "
        "T:Pono 13/3:Pquan1,Pquan2,Pqty1,Pqty2,Pqty4 T:Punit1,Punit2,Unit,Sgateno,Gmark,Curtype "
        "10/4:Exrate T:Recpno,Gtaxmark 14/4:Taxamt T:Rem 5/0:Pkno 10/4:Taxrate T:Titleno");
    return e;
}

}  // namespace

// For example, company "00" and number "A001  " give "00A001". Because the blanks between the
// parts go too, a padded and an unpadded number lead to the same key.
std::string prefixedKey(const std::string& company, const std::string& number) {
    return trim(company) + trim(number);
}

// Read once per run, so a setting changed while the run is going does not mix two ways of sending.
RunContext readRunContext() {
    RunContext c;
    c.mark = settings::uploadMode() == 1 ? '1' : '0';
    const int kind = settings::choice(settings::named::uploadBackOffice);
    // A stored kind above 4 counts as 0: a 7 in the settings becomes 0, and the sales and
    // purchases steps then send nothing.
    c.kind = kind <= 4 ? kind : 0;
    c.dept = cp950::pad(settings::uploadDept(), 10);
    // The company's own number is padded to ten places, but the fallback "00" is not. prefixedKey
    // trims, so both forms work as a key prefix.
    c.company = settings::uploadCompanyOwn() ? cp950::pad(settings::uploadCompany(), 10) : "00";
    c.clerk = cp950::pad(settings::uploadClerk(), 10);
    c.keys = {settings::text(settings::named::uploadApiKey), settings::text(settings::named::uploadCryptKey),
              c.company, c.dept};
    return c;
}

// `dept` is passed in because uploadSales may take it from the sale when the settings name none;
// the header and the keys of the call must carry the same one.
std::string salesHeaderMessage(db::Cursor& sale, const RunContext& ctx, const std::string& dept) {
    Record r{&sale, {}};
    const std::string tradeno = sale.str("tradeno");
    r.values["Idno"] = cp950::cut(sale.padded("idno"), 8);
    r.values["Deptno"] = dept;
    r.values["Titleno"] = ctx.company;
    // The field is looked up first because the table may lack it; zero is sent in that case.
    r.values["Btransmark"] = sale.fieldIndex("btransmk") >= 0 ? sale.num("btransmk") : Decimal();
    r.values["Spaydate"] = sale.date("tradedate");
    r.values["Paytime"] = sale.padded("tradetime");
    r.values["Othpay4"] = Decimal();
    r.values["Psalesno"] = ctx.clerk;
    r.values["Tnokey"] = prefixedKey(ctx.company, tradeno);
    return message("Outp", "Outps", "OutpItem", itemBody(headerElements(), r));
}

// Moves the cursor of `lines` and leaves it at the end of the scan, so a caller that walks the
// lines again has to go back to the top first.
std::string salesLinesMessage(db::DataSession& s, db::Cursor& sale, db::Cursor& lines,
                              const RunContext& ctx) {
    const int costRule = settings::choice(settings::named::uploadCostRule);
    const std::string key = prefixedKey(ctx.company, sale.str("tradeno"));
    // Goods are looked up once per number for this message, including numbers that are not found:
    // ten lines with the same goods cost one query.
    std::map<std::string, GoodsFacts> goods;
    std::vector<std::string> bodies;
    lines.goTop();
    lines.scan([&](db::Cursor& l) {
        const std::string goodno = l.str("goodno");
        auto it = goods.find(goodno);
        if (it == goods.end()) it = goods.emplace(goodno, goodsFacts(s, goodno)).first;
        const GoodsFacts& gf = it->second;
        Record r{&l, {}};
        // A rule the settings form never writes sends the document's own cost.
        if (costRule == 1)
            r.values["Cost"] = gf.found ? gf.cost : Decimal();
        else if (costRule == 2)
            r.values["Cost"] = gf.found ? gf.scost : Decimal();
        // The line's own unit has precedence, and the master fills in only when it is blank. If
        // the goods are not found either, an empty unit goes out.
        if (blank(l.str("unit"))) r.values["Unit"] = gf.found ? gf.unit : std::string();
        if (ctx.kind == 2) r.values["Goodname2"] = gf.found ? gf.goodname : std::string();
        r.values["Mkdname"] = gf.found ? gf.kindno : std::string();
        // The same key as in the sales header, which ties the lines to their document.
        r.values["Tnokey"] = key;
        bodies.push_back(itemBody(lineElements(), r));
        return true;
    });
    return message("Outp", "Outps", "OutpItem", details(bodies));
}

// Sends one sale at a time and stops at the first refusal, so the sales before it stay sent and
// the later ones are not tried. In the scan callback, returning true moves on to the next sale and
// returning false ends the scan.
StepResult uploadSales(db::DataSession& s, WebService& ws, const RunContext& ctx, const DateRange& range,
                       const Progress& progress) {
    StepResult res;
    // The range is applied either to the date of the last edit or to the date of the sale; with
    // the edit date, an old sale that was changed within the range is included.
    const bool byChange = settings::on(settings::named::uploadByChangeDate);
    const bool skipVoided = settings::choice(settings::named::uploadVoided) == 1;
    const db::SqlParams p = {range.from.toIso(), range.to.toIso()};
    WorkRows sales(
        s,
        byChange ? db::Sql(R"(SELECT *
                              FROM "OUTP"
                              WHERE "_del" = 0 AND "editdate" BETWEEN ? AND ?
                              ORDER BY "tradeno")")
                 : db::Sql(R"(SELECT *
                              FROM "OUTP"
                              WHERE "_del" = 0 AND "tradedate" BETWEEN ? AND ?
                              ORDER BY "tradeno")"),
        p);
    // Slot 0 stands for the header and slot 4 for the lines; this step leaves the slots between
    // them true.
    bool flags[5] = {true, true, true, true, true};
    const std::string mode = ctx.mode();
    sales->goTop();
    sales->scan([&](db::Cursor& sale) {
        if (skipVoided && sale.integer("outmark") == 1) return true;
        const std::string tradeno = sale.str("tradeno");
        if (progress) progress("銷貨檔資料上傳中.." + tradeno);
        // A department in the settings overrides the sale's own. With a blank setting the keys
        // therefore differ from sale to sale, which is why they are built inside the scan.
        const std::string dept = blank(ctx.dept) ? sale.padded("deptno") : ctx.dept;
        const std::string key = prefixedKey(ctx.company, tradeno);
        const Keys k{ctx.keys.apiKey, ctx.keys.apiSecret, ctx.company, dept};
        WorkRows lines(
            s, db::Sql(R"(SELECT * FROM "OPITEM" WHERE "_del" = 0 AND "tradeno" = ? ORDER BY "_recno")"),
            {tradeno});
        // A sale without lines is passed over before anything is sent, and it does not count in
        // `sent`.
        if (lines->recCount() == 0) return true;
        // Kinds 0 and 1 read the sales but send none of them.
        if (ctx.kind < 2) return true;
        const std::string header = salesHeaderMessage(sale, ctx, dept);
        // The header has to go first: the count query below looks for it, and the lines follow
        // only when it is found.
        const std::string reply = ws.upload("Upload_jv_outp", mode, header, k);
        if (replyFailed(reply)) {
            audit(tradeno, "上傳銷貨主檔1", reply + "\r\n" + header);
            flags[0] = false;
            return false;
        }
        // Of the kinds that get this far, only 2 and 3 take lines, so for kind 4 the sale is
        // complete with its header.
        if (ctx.kind != 2 && ctx.kind != 3) {
            ++res.sent;
            return true;
        }
        // Kind 2 finds a sale by the company-prefixed key, kind 3 by the bare number in its padded
        // form.
        const std::string query =
            ctx.kind == 2
                ? "SELECT tradeno FROM lq_outp WHERE tnokey = " + sqlLiteral(key)
                : "SELECT tradeno FROM lq_outp WHERE tradeno = " + sqlLiteral(sale.padded("tradeno"));
        const std::optional<long long> found =
            backOfficeCount(ws, mode, query, k, core::Outcome::info("無法建立通道,請重新進入系統outp"), res);
        // No answer is different from a count of zero: without an answer the scan stops, while
        // zero lets it go on with the next sale.
        if (!found) {
            audit(ctx.kind == 2 ? key : tradeno, ctx.kind == 2 ? "Get_data_count_2" : "Get_data_count_3");
            return false;
        }
        // The back office does not list the header, so no lines are sent; the sale still counts
        // because its header message went through.
        if (*found <= 0) {
            ++res.sent;
            return true;
        }
        const std::string linesMessage = salesLinesMessage(s, sale, *lines, ctx);
        const std::string linesReply = ws.upload("Upload_jv_opitem", mode, linesMessage, k);
        bool resetFailed = false;
        // For kind 3 a command follows the lines and clears wsalcno and pkno in the rows just
        // uploaded. It is sent even when the reply to the lines was a failure, and both replies
        // are judged together below.
        if (ctx.kind == 3) {
            std::string command;
            const std::string where = sqlLiteral(sale.padded("tradeno"));
            lines->goTop();
            lines->scan([&](db::Cursor&) {
                command += "UPDATE lq_opitem SET wsalcno = '', pkno = 0 WHERE tradeno = " + where + ";";
                return true;
            });
            resetFailed = replyFailed(ws.sendSqlcmd(mode, command, k));
            if (resetFailed) {
                audit(tradeno, ctx.mark == '1' ? "上傳銷貨明細11" : "上傳銷貨明細1",
                      linesReply + "\r\n" + linesMessage);
                flags[0] = false;
            }
        }
        // A failed reset lands here as well, so it clears both slot 0 and slot 4 and gives
        // "01110", while refused lines alone give "11110".
        if (resetFailed || replyFailed(linesReply)) {
            audit(tradeno, ctx.mark == '1' ? "傳銷貨明細15" : "上傳銷貨明細5", linesReply);
            flags[4] = false;
            return false;
        }
        ++res.sent;
        return true;
    });
    // Turns the flags into text in slot order: a refused header gives "01111", a step without
    // refusals "11111". The code is shown to the user in the message below.
    for (bool f : flags) res.failureCode += f ? '1' : '0';
    if (!res.runEnded && res.failureCode != "11111")
        res.said = core::Outcome::info("銷貨檔上傳有問題,請再重新上傳(" + res.failureCode + ")");
    return res;
}

// Sets only the company and the clerk; unlike a sale, a purchase gets no prefixed key.
std::string purchaseHeaderMessage(db::Cursor& inp, const RunContext& ctx) {
    Record r{&inp, {}};
    r.values["Titleno"] = ctx.company;
    r.values["Psalesno"] = ctx.clerk;
    return message("Inp", "Inps", "InpItem", itemBody(purchaseHeaderElements(), r));
}

std::string purchaseLinesMessage(db::Cursor& inp, db::Cursor& lines, const RunContext& ctx) {
    std::vector<std::string> bodies;
    const std::string tradeno = inp.padded("tradeno");
    lines.goTop();
    lines.scan([&](db::Cursor& l) {
        Record r{&l, {}};
        // Takes the number from the header row in its padded form, so header and lines carry an
        // identical text.
        r.values["Tradeno"] = tradeno;
        r.values["Titleno"] = ctx.company;
        bodies.push_back(itemBody(purchaseLineElements(), r));
        return true;
    });
    return message("Inp", "Inps", "InpItem", details(bodies));
}

// Follows the pattern of uploadSales with a shorter path. The purchases are read and reported for
// each kind, but the check on kind 3 lets the others pass without sending.
StepResult uploadPurchases(db::DataSession& s, WebService& ws, const RunContext& ctx, const DateRange& range,
                           const Progress& progress) {
    StepResult res;
    WorkRows docs(s,
                  db::Sql(R"(SELECT *
                             FROM "INP"
                             WHERE "_del" = 0 AND "tradedate" BETWEEN ? AND ?
                             ORDER BY "tradeno")"),
                  {range.from.toIso(), range.to.toIso()});
    // Header, three slots purchases never set, lines.
    bool flags[5] = {true, true, true, true, true};
    const std::string mode = "0";
    docs->goTop();
    docs->scan([&](db::Cursor& inp) {
        const std::string tradeno = inp.str("tradeno");
        if (progress) progress("進貨檔資料上傳中.." + tradeno);
        if (ctx.kind != 3) return true;
        // The header goes out before the lines are read, so a purchase without lines is still sent
        // and counted.
        if (replyFailed(ws.upload("Upload_jv_inp", mode, purchaseHeaderMessage(inp, ctx), ctx.keys))) {
            flags[0] = false;
            return false;
        }
        WorkRows lines(
            s, db::Sql(R"(SELECT * FROM "IPITEM" WHERE "_del" = 0 AND "tradeno" = ? ORDER BY "_recno")"),
            {tradeno});
        const std::optional<long long> found = backOfficeCount(
            ws, mode, "SELECT tradeno FROM lq_inp WHERE tradeno = " + sqlLiteral(inp.padded("tradeno")),
            ctx.keys, core::Outcome::info("無法建立通道,請重新進入系統inp"), res);
        if (!found) return false;
        // Lines are sent only if the header was found and there are any; otherwise the purchase is
        // finished with its header.
        if (*found > 0 && lines->recCount() > 0 &&
            replyFailed(
                ws.upload("Upload_jv_ipitem", mode, purchaseLinesMessage(inp, *lines, ctx), ctx.keys))) {
            flags[4] = false;
            return false;
        }
        ++res.sent;
        return true;
    });
    for (bool f : flags) res.failureCode += f ? '1' : '0';
    if (!res.runEnded && res.failureCode != "11111")
        res.said = core::Outcome::info("進貨檔上傳有問題,請再重新上傳(" + res.failureCode + ")");
    return res;
}

// Finished means that the ticked steps ran, not that each succeeded: a refused document is told to
// the user, and the next step starts all the same.
RunEnd uploadRun(db::DataSession& s, const RunChoice& choice, const core::Tell& tell,
                 const Progress& progress) {
    const RunContext ctx = readRunContext();
    audit("", choice.goods ? "上傳_貨品上傳" : "");
    // Checked before the task window is opened, so a missing component shows its message without a
    // window flashing up.
    std::unique_ptr<WebService> ws = createComponent();
    if (!ws) {
        tell(core::Outcome::info("API傳輸元件尚未安裝"));
        return RunEnd::NoComponent;
    }
    // One window for the run: each call waits in it, and its Cancel ends the run after the
    // records already sent, which stay sent.
    core::Task task("上傳資料處理");
    // Passes each line to the run's window and then to the caller's callback, if there is one. It
    // refers to `task`, so it must not outlive this function.
    const Progress say = [&](const std::string& line) {
        task.say(line);
        if (progress) progress(line);
    };
    std::vector<std::string> done;
    struct Step {
        bool ticked;
        const char* name;
        std::function<StepResult()> run;
    };
    // The order of this table is the order of the run. The lambdas capture by reference and are
    // called only while uploadRun is active.
    const Step steps[] = {
        {choice.sales, "銷貨單", [&] { return uploadSales(s, *ws, ctx, choice.salesRange, say); }},
        {choice.purchases, "進貨單", [&] { return uploadPurchases(s, *ws, ctx, choice.purchaseRange, say); }},
        {choice.members, "客戶檔", [&] { return uploadMembers(s, *ws, ctx, choice.memberRange); }},
        {choice.goods, "貨品檔", [&] { return uploadGoods(s, *ws, ctx, choice.goodsRange); }},
        {choice.suppliers, "廠商檔", [&] { return uploadSuppliers(s, *ws, ctx, choice.supplierRange); }},
        {choice.shifts, "班別檔", [&] { return uploadShifts(s, *ws, ctx); }},
        {choice.staff, "員工檔", [&] { return uploadStaff(s, *ws, ctx); }},
        {choice.warehouses, "庫別檔", [&] { return uploadWarehouses(s, *ws, ctx); }},
        {choice.attendance, "出勤檔", [&] { return uploadAttendance(s, *ws, ctx, choice.attendanceRange, say); }},
    };
    long long n = 0, ticked = 0;
    for (const Step& st : steps) ticked += st.ticked ? 1 : 0;
    // A cancel arrives as an exception from inside a step. That step has not reached `done` yet,
    // so the closing message names only the steps that came to their end.
    try {
        for (const Step& st : steps) {
            if (!st.ticked) continue;
            // Counts ticked steps only: with three ticked the window gets 0 of 3, 1 of 3 and 2 of
            // 3 as each one starts.
            task.progress(n++, ticked);
            task.say(st.name);
            const StepResult r = st.run();
            // Told before the test for a broken channel; the other way round, the run would end
            // without giving the reason.
            if (r.said) tell(r.said);
            if (r.runEnded) return RunEnd::ChannelFailed;
            done.push_back(st.name);
        }
    } catch (const core::TaskCancelled&) {
        tell(cancelledRun(done));
        return RunEnd::Cancelled;
    }
    return RunEnd::Finished;
}

// Two finished steps read "銷貨單、進貨單"; an empty list is replaced by a word for none, so the sentence
// stays complete.
core::Outcome cancelledRun(const std::vector<std::string>& done) {
    std::string list;
    for (const std::string& d : done) list += (list.empty() ? "" : "、") + d;
    return core::Outcome::info(
        core::globals().english()
            ? "The exchange was cancelled. Done before the cancel: " +
                  (list.empty() ? std::string("none") : list)
            : "資料交換已取消。已完成的項目:" + (list.empty() ? std::string("無") : list) +
                  "(已傳送的資料保留,其餘下次再傳)");
}

}  // namespace hd::cloud
