// The members, goods and staff steps of the upload run: for each record an existence query, then an insert
// or (with the replace mark) an update command. No command text goes to the audit log or a message:
// it carries the member's password.
#include <optional>
#include <vector>

#include "cloud/message.h"
#include "cloud/step_kit.h"
#include "cloud/upload.h"
#include "core/auditlog.h"
#include "core/msgbox.h"
#include "core/tables.h"
#include "platform/db/cursor.h"
#include "platform/db/session.h"
#include "platform/text/cp950.h"

namespace hd::cloud {

namespace {

// One column of a command: the back office's column, the local field or a value of the run
// ("=dept" …), the literal form, and the kinds that carry it (bit 2 and bit 3).
struct Col {
    const char* column;
    const char* source;  // a field; "" the column's own name; "=…" a value of the run
    const char*
        form;  // "T" trimmed, "S" as stored, "w/d" a number, "W" whole, "Z" date or NULL, "D" date or ''
    int kinds = 0b1100;
};

constexpr int k2 = 0b0100, k3 = 0b1000;

struct Master {
    const char* table;      // local table
    const char* remote;     // lq_ctm, lq_goods
    const char* number;     // ctmno, goodno
    const char* keyColumn;  // cnokey, gnokey
    const char* word;       // CTM, GOODS (the channel message)
    const char* failure;    // the step's failure message (a notice)
    std::vector<Col> cols;
    // Columns the updates leave out, by kind.
    std::vector<std::string> notUpdated2, notUpdated3;
    bool ranged = true;            // by creation date in number order; else every row in stored order
    bool storedNumber = false;     // kind 3 finds the record by its number as stored, not trimmed
    bool alwaysUpdate = false;     // a present record is updated whatever the ignore mark
    bool kind3ByCompany = true;    // the kind 3 update names the company too
    std::string failureCode = "";  // shown after the message in brackets; empty: none
};

db::Value fieldValue(db::Cursor& c, const std::string& field) {
    return c.fieldIndex(field) >= 0 ? c.value(field) : db::Value();
}

std::string literal(const Col& col, db::Cursor& row, const RunContext& ctx, const std::string& key) {
    const std::string src = *col.source ? col.source : col.column;
    const std::string form = col.form;
    db::Value v;
    if (src == "=dept")
        v = ctx.dept;
    else if (src == "=clerk")
        v = ctx.clerk;
    else if (src == "=company")
        v = ctx.company;
    else if (src == "=key")
        v = key;
    else if (src == "=empty")
        v = std::string();
    else if (src == "=zero")
        v = Decimal();
    else if (src == "=sex") {
        const long long sex = fieldValue(row, "sex").integer();
        v = Decimal(sex == 1 ? 2 : sex == 2 ? 1 : sex);
    } else
        v = fieldValue(row, src);
    if (form == "T") return sqlLiteral(cp950::trim(v.text()));
    if (form == "S") {
        // As stored: a field at its full width.
        const db::FieldDef* f = src[0] == '=' ? nullptr : row.def().field(src);
        return sqlLiteral(f && f->type() == db::FieldType::C ? cp950::pad(v.text(), f->width()) : v.text());
    }
    if (form == "Z") {
        const Date d = v.date();
        if (d.isEmpty() || d.year() == 1900) return "NULL";
        return sqlLiteral(d.dtos());
    }
    if (form == "D") return v.date().isEmpty() ? "''" : sqlLiteral(v.date().dtos());
    const Decimal n = v.isText() ? Decimal() : v.number();
    // Numbers keep their fixed width, leading blanks and all, as the messages write them.
    if (form == "W") return numberForm(n, 10, 0);
    const size_t slash = form.find('/');
    return numberForm(n, std::stoi(form.substr(0, slash)), std::stoi(form.substr(slash + 1)));
}

StepResult uploadMaster(db::DataSession& s, WebService& ws, const RunContext& ctx, const DateRange& range,
                        const Master& m) {
    StepResult res;
    const std::string alias = core::tempfile('U');
    const db::Sql from = db::Sql("SELECT * FROM ") + db::Sql::tableName(s.db().catalogue(), m.table);
    db::Cursor& rows =
        m.ranged ? s.query(from + db::Sql(R"( WHERE "_del" = 0 AND "datadate" BETWEEN ? AND ? ORDER BY )") +
                               db::Sql::fieldName(*s.db().catalogue().table(m.table), m.number),
                           {range.from.toIso(), range.to.toIso()}, alias)
                 : s.query(from + db::Sql(R"( WHERE "_del" = 0 ORDER BY "_recno")"), {}, alias);
    const int bit = ctx.kind == 2 ? k2 : k3;
    const std::string mode = ctx.mode();
    bool failed = false;
    rows.goTop();
    rows.scan([&](db::Cursor& r) {
        if (ctx.kind != 2 && ctx.kind != 3) return true;
        const std::string number =
            m.storedNumber ? r.padded(m.number) : std::string(cp950::trim(r.str(m.number)));
        const std::string key = prefixedKey(ctx.company, number);
        const std::string query = std::string("SELECT ") + m.number + " FROM " + m.remote + " WHERE " +
                                  (ctx.kind == 2 ? m.keyColumn : m.number) + " = " +
                                  sqlLiteral(ctx.kind == 2 ? key : number);
        const std::optional<long long> found =
            backOfficeCount(ws, mode, query, ctx.keys,
                            core::Outcome::info(std::string("無法建立通道,請重新進入系統") + m.word), res);
        if (!found) return false;
        if (*found > 0 && ctx.mark == '1' && !m.alwaysUpdate) return true;
        std::string command;
        if (*found > 0) {
            const std::vector<std::string>& skip = ctx.kind == 2 ? m.notUpdated2 : m.notUpdated3;
            for (const Col& c : m.cols) {
                if (!(c.kinds & bit) || std::find(skip.begin(), skip.end(), c.column) != skip.end()) continue;
                command += std::string(command.empty() ? "" : ",") + c.column + "=" + literal(c, r, ctx, key);
            }
            command =
                std::string("UPDATE ") + m.remote + " SET " + command + " WHERE " +
                (ctx.kind == 2 ? std::string(m.keyColumn) + " = " + sqlLiteral(key)
                               : std::string(m.number) + " = " + sqlLiteral(number) +
                                     (m.kind3ByCompany ? " AND titleno = " + sqlLiteral(ctx.company) : ""));
        } else {
            std::string names, values;
            for (const Col& c : m.cols) {
                if (!(c.kinds & bit)) continue;
                names += std::string(names.empty() ? "" : ",") + c.column;
                values += (values.empty() ? "" : ",") + literal(c, r, ctx, key);
            }
            command = std::string("INSERT INTO ") + m.remote + " (" + names + ") VALUES (" + values + ")";
        }
        return recordSent(ws.sendSqlcmd(mode, command, ctx.keys), res, failed);
    });
    if (s.used(alias)) s.close(alias);
    if (failed)
        stepFailed(m.failureCode,
                   core::Outcome::info(m.failureCode.empty() ? std::string(m.failure)
                                                             : m.failure + ("(" + m.failureCode + ")")),
                   res);
    return res;
}

}  // namespace

StepResult uploadStaff(db::DataSession& s, WebService& ws, const RunContext& ctx) {
    static const Master m{.table = "SALES",
                          .remote = "lq_sales",
                          .number = "salesno",
                          .keyColumn = "snokey",
                          .word = "lq_sales",
                          .failure = "員工檔上傳有問題,請再重新上傳",
                          .cols =
                              {
                                  {"salesno", "", "S"},
                                  {"salesname", "", "S"},
                                  {"tel", "=empty", "S"},
                                  {"mobile", "=empty", "S"},
                                  {"email", "", "S"},
                                  {"saddr", "=empty", "S"},
                                  {"startdate", "", "D"},
                                  {"idno", "=empty", "S"},
                                  {"sex", "=zero", "W"},
                                  {"snokey", "=key", "S", k2},
                                  {"titleno", "=company", "S"},
                              },
                          .notUpdated2 = {"salesno", "snokey"},
                          .notUpdated3 = {"salesno", "snokey"},
                          .ranged = false,
                          .storedNumber = true,
                          .alwaysUpdate = true,
                          .kind3ByCompany = false,
                          .failureCode = "0"};
    return uploadMaster(s, ws, ctx, {}, m);
}

StepResult uploadMembers(db::DataSession& s, WebService& ws, const RunContext& ctx, const DateRange& range) {
    core::insertlog("上傳資料處理", "", "Scmdbtn3", "後檯整批上傳_開始", "");
    static const Master m{.table = "CTM",
                          .remote = "lq_ctm",
                          .number = "ctmno",
                          .keyColumn = "cnokey",
                          .word = "CTM",
                          .failure = "客戶檔上傳有問題,請再重新上傳",
                          .cols =
                              {
                                  {"ctmno", "", "T"},
                                  {"ctmname", "", "T"},
                                  {"tel1", "", "T"},
                                  {"fax1", "", "T"},
                                  {"mobtel", "", "T"},
                                  {"email", "", "T"},
                                  {"addressc", "", "T"},
                                  {"attention", "", "T"},
                                  {"idno", "", "T"},
                                  {"rem", "", "T"},
                                  {"discrate", "", "10/4"},
                                  {"datadate", "", "Z"},
                                  {"birthdate", "", "Z"},
                                  {"sex", "=sex", "W"},
                                  {"outside", "", "2/0"},
                                  {"tel2", "", "T"},
                                  {"debtday", "", "2/0"},
                                  {"prepay", "", "14/4"},
                                  {"ctmkname", "", "T"},
                                  {"cardno", "vipno", "T"},
                                  {"pointqty", "", "14/4"},
                                  {"deptno", "=dept", "S"},
                                  {"logno", "=empty", "T"},
                                  {"logid", "=empty", "T"},
                                  {"passok", "=zero", "5/0"},
                                  {"psalesno", "=clerk", "S"},
                                  {"titleno", "=company", "S"},
                                  {"cnokey", "=key", "S", k2},
                                  {"areano", "", "T"},
                                  {"marrymk", "", "W"},
                                  {"blood", "", "W"},
                                  {"ctmname2", "ctmnamer", "T"},
                                  {"idno2", "ctmidno", "T"},
                                  {"stdate", "", "D"},
                                  {"enddate", "", "D"},
                                  {"password", "", "T"},
                                  {"salesno", "", "T"},
                                  {"photo01", "", "T"},
                              },
                          .notUpdated2 = {"ctmno", "cnokey"},
                          .notUpdated3 = {"ctmno", "cnokey", "titleno"}};
    return uploadMaster(s, ws, ctx, range, m);
}

StepResult uploadGoods(db::DataSession& s, WebService& ws, const RunContext& ctx, const DateRange& range) {
    static const Master m{.table = "GOODS",
                          .remote = "lq_goods",
                          .number = "goodno",
                          .keyColumn = "gnokey",
                          .word = "GOODS",
                          .failure = "貨品檔上傳有問題,請再重新上傳",
                          .cols =
                              {
                                  {"goodno", "", "T"},
                                  {"goodname", "", "T"},
                                  {"spec", "", "T"},
                                  {"quantity", "", "13/3"},
                                  {"stocks", "", "T"},
                                  {"listprice", "", "14/4"},
                                  {"cost", "", "14/4"},
                                  {"unit", "", "T"},
                                  {"kindno", "", "T"},
                                  {"photopath", "", "T"},
                                  {"discrate", "", "10/4"},
                                  {"listprice1", "", "14/4"},
                                  {"listprice2", "", "14/4"},
                                  {"listprice3", "", "14/4"},
                                  {"listprice4", "", "14/4"},
                                  {"listprice5", "", "14/4"},
                                  {"gbarcode", "", "T"},
                                  {"stopmark", "", "W"},
                                  {"notaxmk", "", "W"},
                                  {"staxmk", "", "W"},
                                  {"stax", "", "14/4"},
                                  {"shmark", "", "W"},
                                  {"datadate", "", "Z"},
                                  {"zmark", "=zero", "W"},
                                  {"scost", "", "14/4"},
                                  {"size1", "", "T"},
                                  {"titleno", "=company", "S"},
                                  {"gnokey", "=key", "S", k2},
                                  {"desc2", "", "T"},
                                  {"desc12", "", "T", k3},
                                  {"model", "", "T", k3},
                                  {"tmark", "", "W", k3},
                                  {"gw", "", "9/4"},
                                  {"supno", "", "T"},
                                  {"sgoodno", "", "T"},
                                  {"deptno", "=dept", "S"},
                                  {"bkindno", "=empty", "T"},
                                  {"mkindno", "=empty", "T"},
                                  {"mebprice", "=zero", "14/4"},
                                  {"webprice", "=zero", "14/4"},
                                  {"mebmark", "=zero", "W"},
                                  {"webqty", "=zero", "13/3", k3},
                                  {"wsafeqty", "=zero", "13/3", k3},
                                  {"newmark", "=zero", "W", k3},
                                  {"effdays", "", "W", k3},
                                  {"tickmark", "", "W", k3},
                                  {"pgoodno", "=empty", "T", k3},
                                  {"weightmk", "=zero", "W", k3},
                                  {"labelmk", "", "W", k3},
                                  {"nodismk", "=zero", "W", k3},
                                  {"safeqty", "=zero", "13/3", k3},
                                  {"pqty", "=zero", "14/4", k3},
                                  {"pointtype", "", "W", k3},
                                  {"pointqty", "", "13/3", k3},
                                  {"rentmk", "", "W"},
                                  {"placemk", "", "W"},
                                  {"tunitqty", "", "14/4"},
                                  {"ticktimes", "", "W"},
                                  {"emqty", "", "14/4"},
                                  {"calprice", "", "14/4"},
                                  {"pricemark", "", "W"},
                                  {"mgtprice", "", "14/4"},
                                  {"mgtprice2", "", "14/4"},
                                  {"mhtprice", "", "14/4"},
                                  {"mhtprice2", "", "14/4"},
                                  {"gtprice", "", "14/4"},
                                  {"gtprice2", "", "14/4"},
                                  {"htprice", "", "14/4"},
                                  {"htprice2", "", "14/4"},
                              },
                          .notUpdated2 = {"goodno", "titleno", "gnokey"},
                          .notUpdated3 = {"goodno", "titleno"}};
    return uploadMaster(s, ws, ctx, range, m);
}

}  // namespace hd::cloud
