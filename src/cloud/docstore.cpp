/*
 * Builds one JSON document from the rows of a chosen kind and passes it to a helper program for
 * upload. docUpload has docJson collect the items, writes the text to hand-off files, runs the
 * helper and turns its exit into a reply. In docJson a DocWalk carries the session, the name cache
 * and the finished items through the builder for the kind. The builders rely on item(), which
 * writes fields in the order of a key list and takes computed values as ready JSON. item() leaves
 * its object open, so a builder must close it, directly or through withLines.
 */
#include "cloud/docstore.h"

#include <QProcess>
#include <filesystem>
#include <map>
#include <vector>

#include "cloud/message.h"
#include "cloud/step_kit.h"
#include "core/globals.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "core/tables.h"
#include "core/task.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/session.h"
#include "platform/files/private_files.h"
#include "platform/text/cp950.h"

namespace hd::cloud {

namespace {

namespace fs = std::filesystem;

std::string trim(std::string_view s) {
    return std::string(cp950::trim(s));
}

std::string jsonString(std::string_view t) {
    std::string out = "\"";
    // Read as unsigned: the bytes of multi-byte characters are 0x80 and up and pass unchanged. As
    // negative signed chars they would fall under the 0x20 test.
    for (unsigned char c : t) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char b[8];
                    std::snprintf(b, sizeof b, "\\u%04x", c);
                    out += b;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

// `empty` is quoted as well, so a D field without a date sends the string "null", not JSON's null.
// 5 March 2024 gives "2024/03/05".
std::string dateText(const Date& d, const char* empty) {
    if (d.isEmpty()) return jsonString(empty);
    char b[16];
    std::snprintf(b, sizeof b, "%04d/%02d/%02d", d.year(), d.month(), d.day());
    return jsonString(b);
}

// One item from a key list of groups "form:key,key …": t text trimmed, f text at full width,
// n<d> number with d decimals, w<d>/<w> the same right-aligned in w places, D date or "null",
// E date or "", d date, e the empty string, z 0, o 1, v the value given in `given` (as JSON).
// A key written "key_" has one blank after its value, "key^" one after the comma that follows it.
std::string item(db::Cursor* row, std::string_view list, const std::map<std::string, std::string>& given) {
    std::string out = "{";
    std::string separator = ",";
    bool first = true;
    eachListKey(list, [&](std::string_view f, std::string_view k) {
        const std::string form(f);
        std::string key(k);
        // back() needs a key of at least one character. The marks are cut off before any lookup,
        // so "payment_" is sought as "payment" in the row and in `given`.
        const bool blankAfter = key.back() == '_';
        const bool commaBlank = key.back() == '^';
        if (blankAfter || commaBlank) key.pop_back();
        // Without a row or such a field the value falls back by form to empty text, zero or an
        // empty date, and the key is still written.
        const bool has = row && row->fieldIndex(key) >= 0;
        std::string v;
        switch (form[0]) {
            case 't':
                v = jsonString(has ? trim(row->str(key)) : "");
                break;
            case 'f':
                v = jsonString(has ? row->padded(key) : "");
                break;
            case 'n':
            case 'w': {
                const size_t slash = form.find('/');
                // For "n4" slash is npos and the rest of the form is read; for "w4/14" substr
                // gives "4/", and stoi stops at the slash with 4.
                const int d = std::stoi(form.substr(1, slash));
                v = (has ? row->num(key) : Decimal()).round(d).toString(d);
                if (slash != std::string::npos) {
                    const size_t w = std::stoul(form.substr(slash + 1));
                    // The blanks stand outside quotes, where JSON allows them: "w0/10" with 25
                    // gives eight blanks and 25. A longer number is kept whole.
                    if (v.size() < w) v = std::string(w - v.size(), ' ') + v;
                }
                break;
            }
            case 'D':
                v = dateText(has ? row->date(key) : Date(), "null");
                break;
            case 'E':
            case 'd':
                v = dateText(has ? row->date(key) : Date(), "");
                break;
            case 'e':
                v = "\"\"";
                break;
            case 'z':
                v = "0";
                break;
            case 'o':
                v = "1";
                break;
            // The v form, and any letter without a case above. `given` goes out unescaped, so
            // callers must pass finished JSON; a key they leave out becomes an empty string
            // without any error.
            default: {
                auto it = given.find(key);
                v = it == given.end() ? "\"\"" : it->second;
            }
        }
        out += std::string(first ? "" : separator) + "\"" + key + "\":" + v + (blankAfter ? " " : "");
        // Takes effect at the next key, since the comma is written in front of it: "imaxno^" with
        // 3 gives "imaxno":3, then the comma, a blank and the next key.
        separator = commaBlank ? ", " : ",";
        first = false;
    });
    return out;  // the caller closes it (documents add their lines first)
}

// The trimmed `result` of the first live row of `table` whose `key` equals `value`; "" otherwise.
class Names {
public:
    explicit Names(db::DataSession& s) : s_(s) {}
    std::string of(const char* table, const char* key, const std::string& value, const char* result) {
        if (cp950::trim(value).empty()) return {};
        // The id leaves out `key`, so a table must be asked by one key field only, as GOODS is by
        // goodno. Codes enter as passed: a padded and a trimmed form make two entries.
        const std::string id = std::string(table) + "." + result + "." + value;
        if (auto it = cache_.find(id); it != cache_.end()) return it->second;
        const db::Catalogue& cat = s_.db().catalogue();
        const db::TableDef& def = *cat.table(table);
        std::string out;
        s_.db().query(db::Sql("SELECT ") + db::Sql::fieldName(def, result) + db::Sql(" FROM ") +
                          db::Sql::tableName(cat, table) + db::Sql(R"( WHERE "_del" = 0 AND )") +
                          db::Sql::fieldName(def, key) + db::Sql(R"( = ? ORDER BY "_recno" LIMIT 1)"),
                      {value}, [&](const db::RowReader& r) {
                          out = trim(r.text(0));
                          return false;
                      });
        // A code without a live row is kept as "" too, so repeated misses cost one query.
        return cache_[id] = out;
    }

    // A document line's unit: its own, else its goods'.
    std::string unitOf(db::Cursor& line) {
        const std::string own = trim(line.str("unit"));
        return own.empty() ? of("GOODS", "goodno", line.str("goodno"), "unit") : own;
    }

private:
    db::DataSession& s_;
    std::map<std::string, std::string> cache_;
};

// A document's item: its head (left open by item()), its lines as "DataDetail" where it has any.
std::string withLines(std::string head, const std::vector<std::string>& lines) {
    // Without lines the key is left out altogether; no empty array is sent.
    if (!lines.empty()) {
        head += R"(,"DataDetail": [)";
        for (size_t i = 0; i < lines.size(); ++i) head += (i ? "," : "") + lines[i];
        head += "]";
    }
    return head + "}";
}

// The key lists fix both the order and the form of what is sent. A form holds for its keys up to
// the next blank, so each string piece but the last must end in a blank or a comma, or its last
// key would run into the next piece. The forms e, z and o send a constant even where the row has a
// value.
constexpr const char* kMembers =
    "t:ctmno D:datadate t:ctmname e:addressr t:addressc e:addresss,addresss2,addresss3 "
    "t:email,tel1,tel2,fax1 "
    "e:fax2,president t:attention n0:debtday t:rem,idno e:shortname n0:outside t:mobtel e:taccount z:credit "
    "n4:discrate e:areano,placeno,countryno,salesno,salesname o:paytype z:payday "
    "e:paytrem,udcname1,udcname2,udcname3,udcname4,udcname5,kindno D:birthdate v:titleno,deptno t:hobby "
    "z:tall,weight t:ctmkname e:cardno D:stdate,enddate";
// supname, desc2, titleno, deptno and taremk are v keys: goodsItems must supply them under these
// same names, and a renaming has to be made in both places.
constexpr const char* kGoods =
    "t:goodno D:datadate t:goodname,spec,gbarcode,kindno,sgoodno e:model t:unit,size1 n0:stopmark "
    "z:bmark,weightmk "
    "n4:listprice t:stocks n4:cost,scost,discrate t:udcname1,udcname2,udcname3,udcname4,udcname5 "
    "e:punit1,punit2 "
    "z:pquan1,pquan2 n3:gw e:gwunit t:supno v:supname n3:quantity z:safeqty v:desc2 e:desc12 "
    "n4:listprice1,listprice2,listprice3,listprice4,listprice5 e:pgoodno z:pqty e:rem v:titleno,deptno "
    "n0:labelmk z:nodismk n0:notaxmk v:taremk w0/10:rentmk,placemk w4/14:tunitqty w0/10:ticktimes "
    "w4/14:emqty,calprice w0/10:pricemark "
    "w4/14:mgtprice,mgtprice2,mhtprice,mhtprice2,gtprice,gtprice2,htprice,"
    "htprice2";
constexpr const char* kSuppliers =
    "f:supno D:datadate f:supname,addressr,addressc,addresss,email,tel1 e:tel2 f:fax1 e:fax2 "
    "w0/10:paytype,payday,debtday e:rem f:idno e:shortname,areano,president f:attention,mobtel z:credit "
    "e:curtype,countryno,udcname1,udcname2,udcname3,udcname4,udcname5 n0:taxmark n4:discrate "
    "v:titleno,deptno";
constexpr const char* kSaleHeader =
    "t:tradeno,ctmno v:ctmname t:recpno,salesno v:salesname t:stno v:stname t:remark,monthsec,curtype "
    "v:titleno,psalesno,psalesname,deptno t:idno n0:imaxno^ "
    "t:tradetime,schno,machno,useno,crdno,rem,chkcode,badrem,btime,loveid,carryid v:dts t:addresss,sendtype "
    "n0:taxmark n4:amount,tax,moneypay,tpay,tamount,exrate,taxrate,cashpay,retcash,crdpay,billpay,pcardpay "
    "n0:imaxno,outmark n4:othpay1,othpay2,taxamount,othpay3 z:othpay4,othpay5,othpay6 "
    "n4:tax3,saleamo,freeamo,zeroamo v:donamark n0:prtmark d:tradedate E:tradedate2,brecpdate t:sender "
    "n4:discount t:payment_";
// The v keys tradeno, ctmno, stno and tradedate are filled from the sale's head, not from the
// line's own row, so a line agrees with its document.
constexpr const char* kSaleLine =
    "v:tradeno,ctmno,ctmname t:goodno,rem,curtype v:stno,stname,titleno,goodname2 e:tsalesno,tsalesname "
    "t:dtype "
    "v:mkdname,unit e:okind n1:line_no n4:saleprice,tradeqty,cost,discrate,saleprice2,exrate v:gamount "
    "n0:pkno "
    "n4:taxrate,tax2price v:tradedate";
constexpr const char* kPurchaseHeader =
    "t:tradeno,pono,supno v:supname d:tradedate t:recpno,addresss n0:taxmark n4:amount,tax,tamount t:stno "
    "v:stname "
    "n4:moneypay,discount t:clsmark,remark,monthsec,sendtype n4:exrate t:curtype n4:payamo v:payment "
    "n4:discrate,taxrate,tax2 v:psalesno,psalesname,titleno,deptno v:imaxno_";
constexpr const char* kPurchaseLine =
    "v:tradeno,supno,supname n1:line_no v:tradedate t:goodno v:goodname2 E:shipdate n4:saleprice "
    "n3:tradeqty,shipqty t:pono v:unit t:sgateno,gmark,curtype n4:exrate t:recpno,rem n4:taxrate t:gtaxmark "
    "n0:taxamt v:goodno2";
// goodstno is put together in branchStockItems, and stepSpec names it as the key of this kind, so
// it must stay in the list.
constexpr const char* kBranch = "t:stno v:stname t:goodno v:goodname n3:quantity v:goodstno";

// What differs between the kinds in docUpload: the collection and key names for the helper's
// arguments, and the outcome answered when the step fails. Sales and purchases name two
// collections, heads and lines, joined by a comma.
struct StepSpec {
    const char* collections;
    const char* key;
    core::Outcome failure;
};

StepSpec stepSpec(DocKind k) {
    switch (k) {
        case DocKind::Members:
            return {"lq_ctm", "ctmno", core::Outcome::info("客戶檔上傳有問題,請再重新上傳")};
        case DocKind::Goods:
            return {"lq_goods", "goodno", core::Outcome::info("貨品檔上傳有問題,請再重新上傳")};
        case DocKind::Suppliers:
            return {"lq_sup", "supno", core::Outcome::info("廠商檔上傳有問題,請再重新上傳")};
        case DocKind::Sales:
            return {"lq_outp,lq_opitem", "tradeno", core::Outcome::info("銷貨檔上傳有問題,請再重新上傳(0)")};
        case DocKind::Purchases:
            return {"lq_inp,lq_ipitem", "tradeno", core::Outcome::info("進貨單上傳有問題,請再重新上傳(0)")};
        case DocKind::BranchStock:
            return {"lq_dgoods", "goodstno", core::Outcome::info("分倉檔上傳有問題,請再重新上傳")};
    }
    return {"", "", {}};
}

}  // namespace

DocContext readDocContext() {
    core::Globals& g = core::globals();
    DocContext c;
    c.mode = settings::uploadMode() == 0 ? "C1" : "C0";
    // A company code of the site's own is padded to ten places, while the fixed "00" is not.
    // Builders that send the bare code trim it themselves.
    c.company = settings::uploadCompanyOwn() ? cp950::pad(settings::uploadCompany(), 10) : "00";
    c.dept = cp950::pad(settings::uploadDept(), 10);
    c.clerk = cp950::pad(settings::uploadClerk(), 10);
    c.amountDecimals = settings::amountDecimals(g.flags);
    return c;
}

namespace {

// One upload's rows as they are read: the session, the names beside codes, the site's context, and the
// items made so far.
struct DocWalk {
    // Context and callback are held by reference and must outlive the walk. Member order matters
    // too: names, company and dept are initialised from s and ctx, which must stay declared before
    // them.
    DocWalk(db::DataSession& session, const DocContext& context, const Progress& say)
        : s(session), ctx(context), progress(say) {}
    db::DataSession& s;
    const DocContext& ctx;
    const Progress& progress;
    Names names{s};
    const std::string company = jsonString(ctx.company), dept = jsonString(ctx.dept);
    std::vector<std::string> items;

    // An item from each row `sql` selects.
    void walk(const db::Sql& sql, const db::SqlParams& p,
              const std::function<std::string(db::Cursor&)>& one) {
        // The rows sit in a WorkRows of their own, so `one` can open another for a document's
        // lines while this scan is under way. Items keep the order of the query.
        WorkRows w(s, sql, p);
        w->goTop();
        w->scan([&](db::Cursor& r) {
            items.push_back(one(r));
            return true;
        });
    }
    void say(const std::string& what) const {
        if (progress) progress(what);
    }
};

// Members and suppliers: each row's list as it stands, with the site's company and department.
void masterItems(DocWalk& w, const db::Sql& sql, const db::SqlParams& dates, const char* list) {
    w.walk(sql, dates, [&](db::Cursor& r) {
        return item(&r, list, {{"titleno", w.company}, {"deptno", w.dept}}) + "}";
    });
}

void goodsItems(DocWalk& w, const db::SqlParams& dates) {
    w.walk(db::Sql(R"(SELECT *
                      FROM "GOODS"
                      WHERE "_del" = 0 AND "datadate" BETWEEN ? AND ?
                      ORDER BY "goodno")"),
           dates, [&](db::Cursor& r) {
               // Carriage returns go and line feeds stay: a two-line text ended by CR LF is sent
               // with a single \n between its lines.
               std::string desc = r.str("desc2");
               std::erase(desc, '\r');
               // taremk is fixed as the string "0": the inner quotes belong to the JSON, and the
               // row's own value is not read.
               return item(&r, kGoods,
                           {{"supname", jsonString(w.names.of("SUP", "supno", r.str("supno"), "supname"))},
                            {"desc2", jsonString(trim(desc))},
                            {"titleno", w.company},
                            {"deptno", w.dept},
                            {"taremk", "\"0\""}}) +
                      "}";
           });
}

// A sale's lines, each with its head's customer and branch.
std::vector<std::string> saleLines(DocWalk& w, db::Cursor& h, const std::string& ctmname,
                                   const std::string& stname) {
    const std::string tradeno = h.str("tradeno");
    const DocContext& ctx = w.ctx;
    std::vector<std::string> lines;
    WorkRows l(w.s, db::Sql(R"(SELECT *
                          FROM "OPITEM"
                          WHERE "_del" = 0 AND "tradeno" = ?
                          ORDER BY "_recno")"),
               {tradeno});
    l->goTop();
    l->scan([&](db::Cursor& r) {
        const std::string goodno = r.str("goodno");
        // Rounded to the site's amount decimals first, then written with four places: 3 × 12.35 is
        // 37.05, which at no decimals becomes 37 and is sent as 37.0000.
        const Decimal amount = (r.num("tradeqty") * r.num("saleprice")).round(ctx.amountDecimals);
        lines.push_back(item(&r, kSaleLine,
                             {{"tradeno", jsonString(trim(tradeno))},
                              {"ctmno", jsonString(trim(h.str("ctmno")))},
                              {"ctmname", ctmname},
                              {"stno", jsonString(trim(h.str("stno")))},
                              {"stname", stname},
                              {"titleno", jsonString(trim(ctx.company))},
                              {"goodname2", jsonString(w.names.of("GOODS", "goodno", goodno, "goodname"))},
                              {"mkdname", jsonString(w.names.of("GOODS", "goodno", goodno, "kindno"))},
                              {"unit", jsonString(w.names.unitOf(r))},
                              {"gamount", amount.round(4).toString(4)},
                              {"tradedate", dateText(h.date("tradedate"), "")}}) +
                        "}");
        return true;
    });
    return lines;
}

void saleItems(DocWalk& w, const db::SqlParams& dates) {
    const DocContext& ctx = w.ctx;
    w.walk(db::Sql(R"(SELECT *
                      FROM "OUTP"
                      WHERE "_del" = 0 AND "tradedate" BETWEEN ? AND ?
                      ORDER BY "tradeno")"),
           dates, [&](db::Cursor& h) {
               w.say("銷貨檔資料上傳中.." + h.str("tradeno"));
               const std::string ctmname = jsonString(w.names.of("CTM", "ctmno", h.str("ctmno"), "ctmname"));
               const std::string stname = jsonString(w.names.of("STOCK", "stno", h.str("stno"), "stname"));
               // donamark is 1 only with a non-blank loveid and a prtmark of 0; with any other
               // prtmark it is 0, whatever loveid holds.
               const bool dona = !cp950::trim(h.str("loveid")).empty() && h.integer("prtmark") == 0;
               std::string out = item(
                   &h, kSaleHeader,
                   {{"ctmname", ctmname},
                    {"salesname", jsonString(w.names.of("SALES", "salesno", h.str("salesno"), "salesname"))},
                    {"stname", stname},
                    {"titleno", jsonString(trim(ctx.company))},
                    {"psalesno", jsonString(trim(ctx.clerk))},
                    {"psalesname", jsonString(w.names.of("SALES", "salesno", trim(ctx.clerk), "salesname"))},
                    {"deptno", jsonString(trim(ctx.dept))},
                    {"dts", R"("jv")"},
                    {"donamark", dona ? "1" : "0"}});
               return withLines(std::move(out), saleLines(w, h, ctmname, stname));
           });
}

// A purchase's head: its payment with full-width commas, its line count right-aligned in ten places.
std::string purchaseHead(DocWalk& w, db::Cursor& h, const std::string& supname, long long lineCount) {
    const DocContext& ctx = w.ctx;
    std::string payment = trim(h.str("payment"));
    // The loop ends because the full-width comma holds no byte equal to the plain one, so each
    // turn leaves one fewer.
    for (size_t at; (at = payment.find(',')) != std::string::npos;) payment.replace(at, 1, "，");
    std::string imaxno = std::to_string(lineCount);
    // The size is tested first because 10 minus a larger unsigned size would wrap to a huge count.
    // 12 lines give eight blanks and 12, sent as a bare number.
    imaxno = std::string(imaxno.size() < 10 ? 10 - imaxno.size() : 0, ' ') + imaxno;
    return item(&h, kPurchaseHeader,
                {{"supname", supname},
                 {"stname", jsonString(w.names.of("STOCK", "stno", h.str("stno"), "stname"))},
                 {"payment", jsonString(payment)},
                 {"psalesno", jsonString(trim(ctx.clerk))},
                 {"psalesname", jsonString(w.names.of("SALES", "salesno", trim(ctx.clerk), "salesname"))},
                 {"titleno", jsonString(trim(ctx.company))},
                 {"deptno", jsonString(ctx.dept)},
                 {"imaxno", imaxno}});
}

void purchaseItems(DocWalk& w, const db::SqlParams& dates) {
    w.walk(db::Sql(R"(SELECT *
                      FROM "INP"
                      WHERE "_del" = 0 AND "tradedate" BETWEEN ? AND ?
                      ORDER BY "tradeno")"),
           dates, [&](db::Cursor& h) {
               const std::string tradeno = h.str("tradeno");
               w.say("進貨單資料上傳中.." + tradeno);
               const std::string supname = jsonString(w.names.of("SUP", "supno", h.str("supno"), "supname"));
               WorkRows l(w.s, db::Sql(R"(SELECT *
                                     FROM "IPITEM"
                                     WHERE "_del" = 0 AND "tradeno" = ?
                                     ORDER BY "_recno")"),
                          {tradeno});
               // The lines are opened before the head is made because the head sends their number:
               // it counts the live IPITEM rows and does not use the head's own imaxno.
               std::string out = purchaseHead(w, h, supname, l->recCount());
               std::vector<std::string> lines;
               l->goTop();
               l->scan([&](db::Cursor& r) {
                   const std::string goodno = r.str("goodno");
                   lines.push_back(
                       item(&r, kPurchaseLine,
                            {{"tradeno", jsonString(trim(tradeno))},
                             {"supno", jsonString(trim(h.str("supno")))},
                             {"supname", supname},
                             {"tradedate", dateText(h.date("tradedate"), "")},
                             {"goodname2", jsonString(w.names.of("GOODS", "goodno", goodno, "goodname"))},
                             {"unit", jsonString(w.names.unitOf(r))},
                             {"goodno2", jsonString(trim(goodno))}}) +
                       "}");
                   return true;
               });
               return withLines(std::move(out), lines);
           });
}

// Selects by goods code, both ends included, and not by date; the rows of one goodno follow each
// other in order of stno.
void branchStockItems(DocWalk& w, const std::string& goodsFrom, const std::string& goodsTo) {
    w.walk(db::Sql(R"(SELECT *
                      FROM "DGOODS"
                      WHERE "_del" = 0 AND "goodno" BETWEEN ? AND ?
                      ORDER BY "goodno", "stno")"),
           {goodsFrom, goodsTo}, [&](db::Cursor& r) {
               const std::string goodno = r.str("goodno"), stno = r.str("stno");
               w.say("庫存上傳中..." + goodno);
               // The name at its field's full width; "" for a blank code or one without a name.
               auto full = [&](const char* table, const char* key, const std::string& v, const char* field) {
                   const std::string n = w.names.of(table, key, v, field);
                   const int width = w.s.db().catalogue().table(table)->field(field)->width();
                   // The empty test guards the padding, which would otherwise turn a missing name
                   // into a field full of blanks.
                   return cp950::trim(v).empty() || n.empty() ? std::string() : cp950::pad(n, width);
               };
               // goodstno joins both codes trimmed: goodno "A12  " and stno "01" give "A1201".
               return item(&r, kBranch,
                           {{"stname", jsonString(full("STOCK", "stno", stno, "stname"))},
                            {"goodname", jsonString(full("GOODS", "goodno", goodno, "goodname"))},
                            {"goodstno", jsonString(trim(goodno) + trim(stno))}}) +
                      "}";
           });
}

}  // namespace

std::string docJson(db::DataSession& s, DocKind k, const DocContext& ctx, const DateRange& range,
                    const std::string& goodsFrom, const std::string& goodsTo, const Progress& progress) {
    DocWalk w(s, ctx, progress);
    // Bound in the order of the two question marks in the dated queries, with both ends included.
    // Branch stock goes by the goods range and leaves these dates unused.
    const db::SqlParams dates = {range.from.toIso(), range.to.toIso()};
    switch (k) {
        case DocKind::Members:
            masterItems(w, db::Sql(R"(SELECT *
                                      FROM "CTM"
                                      WHERE "_del" = 0 AND "datadate" BETWEEN ? AND ?
                                      ORDER BY "ctmno")"),
                        dates, kMembers);
            break;
        case DocKind::Goods:
            goodsItems(w, dates);
            break;
        case DocKind::Suppliers:
            masterItems(w, db::Sql(R"(SELECT *
                                      FROM "SUP"
                                      WHERE "_del" = 0 AND "datadate" BETWEEN ? AND ?
                                      ORDER BY "supno")"),
                        dates, kSuppliers);
            break;
        case DocKind::Sales:
            saleItems(w, dates);
            break;
        case DocKind::Purchases:
            purchaseItems(w, dates);
            break;
        case DocKind::BranchStock:
            branchStockItems(w, goodsFrom, goodsTo);
            break;
    }
    // Counts documents, not lines: a sale with five lines adds 1. With no rows the text is
    // {"DataCount": 0, "DataItem": []}, and docUpload passes it on like any other.
    std::string out = R"({"DataCount": )" + std::to_string(w.items.size()) + R"(, "DataItem": [)";
    for (size_t i = 0; i < w.items.size(); ++i) out += (i ? "," : "") + w.items[i];
    return out + "]}";
}

core::Reply docUpload(db::DataSession& s, DocKind k, const DocContext& ctx, const DateRange& range,
                      const std::string& goodsFrom, const std::string& goodsTo, const Progress& progress) {
    const StepSpec spec = stepSpec(k);
    const fs::path work = core::globals().workDir;
    const fs::path store = work / "firestore";
    auto fail = [&] { return core::Reply::no(spec.failure); };
    const std::string json = docJson(s, k, ctx, range, goodsFrom, goodsTo, progress);
    // The helper must be the site's own, inside its folder (a link out of it is not followed).
    std::error_code ec;
    fs::path helper;
    // The first name that is a regular file wins. With an error code passed in, a missing file
    // raises no exception and the loop goes on to the next name.
    for (const char* name : {"DocSyncExe.exe", "DocSyncExe"}) {
        const fs::path p = store / name;
        if (fs::is_regular_file(fs::symlink_status(p, ec))) {
            helper = p;
            break;
        }
    }
    // The hand-off holds the members' and the sales' data: its user's alone, and gone once the helper
    // has read it, however the step ends.
    const fs::path ansi = store / "update" / "update_json.txt", utf8 = store / "update" / "update_json1.txt";
    // Set up before the first write, so a half-written pair is removed as well. Removal takes an
    // error code because the destructor may run while TaskCancelled is passing through, and a
    // second exception there would end the program.
    struct HandOff {
        std::vector<fs::path> files;
        ~HandOff() {
            std::error_code gone;
            for (const fs::path& f : files) fs::remove(f, gone);
        }
    } handOff{{ansi, utf8}};
    // The same text twice: in CP950, and in UTF-8 behind a byte order mark. The helper's arguments
    // name only the UTF-8 file, yet a failed write of either one stops the step before the helper
    // starts.
    if (!files::writePrivateFile(ansi, cp950::toCp950(json)) ||
        !files::writePrivateFile(utf8, "\xEF\xBB\xBF" + json))
        return fail();
    if (helper.empty()) return fail();
    // The helper sends the file over the network: it runs while the window keeps painting, and a
    // cancel stops it (the run says which steps went before).
    bool ran = false;
    const bool waited = core::waitOnNetwork("雲端文件上傳", [&](const std::atomic<bool>* cancel) {
        // Created inside the function that waits on it, since a QProcess belongs to the thread
        // that makes it. The waitFor calls need no event loop there.
        QProcess p;
        // The relative paths in the arguments start from here, so the update_json1.txt among them
        // must stay the same file as `utf8` above.
        p.setWorkingDirectory(QString::fromStdString(work.string()));
        p.setProgram(QString::fromStdString(helper.string()));
        p.setArguments({QString::fromStdString(ctx.mode), spec.collections, QString("pkey=") + spec.key,
                        "firestore/update/update_json1.txt", "firestore/error/error.txt"});
        p.start();
        if (!p.waitForStarted()) return;
        // Waits in slices of 100 ms so that a cancel is noticed soon. waitForFinished also answers
        // false for a process that has already ended, hence the state test; without it the loop
        // might not end.
        while (!p.waitForFinished(100)) {
            if (p.state() == QProcess::NotRunning) break;
            if (cancel && cancel->load()) {
                p.kill();
                // Gives the killed process up to five seconds to end before p is destroyed and the
                // hand-off files are removed.
                p.waitForFinished(5000);
                return;
            }
        }
        // Exit codes are one byte here: what the helper meant as -1 arrives as 255.
        ran = p.exitStatus() == QProcess::NormalExit && p.exitCode() < 128;
    });
    // Tested before `ran`: a cancelled helper leaves that false and would otherwise be answered as
    // a failed upload.
    if (!waited) throw core::TaskCancelled();
    return ran ? core::Reply::yes() : fail();
}

}  // namespace hd::cloud
