#include "schema/schema.h"

namespace hd::schema {

// Tables of database HK, in creation order, each with its tags in creation order. No HK tag is
// unique or filtered; the windows keep keys unique. Fields without a comment are carried: they keep
// their place and type in the stored format and nothing fills them. Settings are cited as flag
// string/position: 5/76 is position 76 of string 5.
void addTablesHK(db::Catalogue& c) {
    using namespace hd::db;
    // clang-format off

    // Three pairs of goods number and name; read and written by nothing. No tag.
    c.addTable({"GOODSQVIEW", Dbc::HK, {
        {"goodno1", C(20)},
        {"goodname1", C(40)},
        {"goodno2", C(20)},
        {"goodname2", C(40)},
        {"goodno3", C(20)},
        {"goodname3", C(40)},
    }, {}});

    // Document counters of this database: one row, added by the first counter call; each counter holds a
    // head character and five digits. No tag.
    c.addTable({"HKSEQNO", Dbc::HK, {
        {"adpseqno", C(10)},    // carried; point adjustments use SEQNO.adpseqno of LQ
        {"mispointse", C(10)},
        {"vipcnastse", C(10)},
        {"vipsetseqn", C(10)},
        {"loseseqno", C(10)},
        {"wkmsgno", C(10)},
        {"sveventno", C(10)},
        {"tpseqno", C(10)},
        {"tpointseqn", C(10)},
        {"chgpseqno", C(15)},
        {"tickseqno", C(20)},   // last ticket number (TICKET.ticketno); head 5/5
        {"rsseqno", C(10)},     // last venue booking number (RSALC.tradeno); mode 5/163, head 5/164
        {"rsseqno1", C(10)},    // last member booking number (RSALC1.tradeno); mode 5/374, head 5/375
    }, {}});

    // Login accounts with their rights, one per staff number. Key logno.
    c.addTable({"USERMARK", Dbc::HK, {
        {"logno", C(10)},   // account "員工帳號": a staff number (SALES.salesno)
        {"logid", C(100)},  // password "員工密碼": a salted hash (core/accounts.h), never the password
        {"smark", I()},     // 1 = manager "管理人員" (opens the main menu), 0 = counter user
        {"prtno", I()},     // receipt printer "出單機編號": 0 = all, 1-4 = only that one
        {"machno", C(10)},  // the account's cashier station "機台編號" (MACH.machno)
        {"costmk", I()},    // 1 = may see costs "查看成本"
        {"funchk01", I()},  // "結帳"; each funchkNN: 1 = refused, 0 = allowed
        {"funchk02", I()},  // "入場"
        {"funchk03", I()},  // "出場"
        {"funchk04", I()},  // "進出狀況"
        {"funchk05", I()},  // "調整數量"
        {"funchk06", I()},  // "調整價格"
        {"funchk07", I()},  // "查單"
        {"funchk08", I()},  // "票號明細"
        {"funchk09", I()},  // "退貨"
        {"funchk10", I()},  // "員工打卡"
        {"funchk11", I()},  // "換班作業"
        {"funchk12", I()},  // "品項管理"
        {"funchk13", I()},  // "日銷貨統計"
        {"funchk14", I()},  // "日商品統計"
        {"funchk15", I()},  // "租用櫃台"
        {"funchk16", I()},  // "統編輸入"
        {"funchk17", I()},  // "折扣"
        {"funchk18", I()},  // "開啟錢櫃"
        {"funchk19", I()},  // "單據送單"
        {"funchk20", I()},  // "發票更換"
        {"funchk21", I()},  // "單筆取消"
        {"funchk22", I()},  // "整筆取消"
        {"funchk23", I()},  // "點數調整"
        {"funchk24", I()},  // "預收作業"
        {"funchk25", I()},  // "會員管理"
        {"funchk26", I()},  // "員工管理"
        {"funchk27", I()},  // "會員列印"
        {"funchk28", I()},  // "商品目錄"
        {"funchk29", I()},  // "交易明細"
        {"funchk30", I()},  // "發票作廢"
        {"funchk31", I()},  // "密碼建立"
        {"funchk32", I()},  // "一般參數"
        {"funchk33", I()},  // "進階參數"
    }, {Tag("usern", "logno")}});

    // Phonetic word list of the on-screen keyboard; installation data, written by nothing.
    c.addTable({"WORDSET", Dbc::HK, {
        {"wdname", C(10)},  // the word; candidates are listed in wdname order
        {"s1", C(10)},      // first phonetic symbol
        {"s2", C(10)},      // second phonetic symbol; blank when there are fewer
        {"s3", C(10)},      // third phonetic symbol
        {"s4", C(10)},      // fourth phonetic symbol
        {"s5", C(10)},
    }, {Tag("wordsetn", "wdname")}});

    // Shape of the keyboard's candidate grid, eight words to a row; its rows are never used. No tag.
    c.addTable({"WORDSET8", Dbc::HK, {
        {"wdname1", C(10)},  // wdname1..8: the candidate words of a grid row
        {"wdname2", C(10)},
        {"wdname3", C(10)},
        {"wdname4", C(10)},
        {"wdname5", C(10)},
        {"wdname6", C(10)},
        {"wdname7", C(10)},
        {"wdname8", C(10)},
        {"line_no", I()},    // row number; WORDSET8_TV admits only rows where it is not 0
    }, {}});

    // Tickets: passes for one or more timed entries of a ticket item. Key ticketno.
    c.addTable({"TICKET", Dbc::HK, {
        {"ticketno", C(20)},  // ticket number "票券號碼": from HKSEQNO.tickseqno, or typed
        {"datadate", D()},    // issue date "發行日期"
        {"goodno", C(20)},    // the ticket item "品項代號" (GOODS.goodno)
        {"atvdate", D()},     // valid until "有效日期": issue date + GOODS.effdays; blank = no limit
        {"tradeno", C(10)},   // sale that sold it "銷售單號" (OUTP.tradeno)
        {"tradedate", D()},   // sale date "銷售日期"; set = sold
        {"usedate", D()},     // date of the latest entry "使用日期"; set = used
        {"usetime", C(5)},    // time of use "時間"; typed in the ticket window only
        {"stopmk", I()},      // 1 = stopped "停用"
        {"ctmno", C(10)},     // owner "客戶代號" (CTM.ctmno)
        {"remark", M()},      // free remark "備註"
        {"remains", I()},     // entries left "剩餘次數": GOODS.ticktimes at issue, never below 0
    }, {Tag("ticketn", "ticketno")}});

    // Visits: one timed item of one visit; the rows with one midkey form an entry batch. Inside while mltime
    // is blank.
    c.addTable({"MINDATA", Dbc::HK, {
        {"midkey", C(20)},    // entry batch "批次序號": YYYYMMDDhhmmss, then six blanks; not unique
        {"ctmno", C(10)},     // member of the visit (CTM.ctmno); blank when none
        {"indate", D()},      // entry date
        {"mtime", C(10)},     // entry time hh:mm:ss
        {"outdate", D()},     // exit date; blank while inside
        {"mltime", C(10)},    // exit time hh:mm:ss; blank while inside
        {"tradeno", C(10)},   // sale that paid for the row (OUTP.tradeno); a sale enters only once
        {"goodno", C(20)},    // the timed item (GOODS.goodno) whose prices apply at exit
        {"mticket", M()},     // tickets spent: ",number" per ticket; blank for other entries
        {"muqty", N(10)},     // allowed minutes prepaid for the row
        {"useqty", N(10)},    // minutes used, written at exit
        {"schno", C(10)},     // shift name at entry; blank from the card kiosk
        {"tradeqty", N(10)},  // quantity of the item (units or persons)
        {"ctminmk", I()},     // 1 = member entry (member window, seat check-in, card kiosk)
        {"indate2", D()},     // calendar date of the entry time `mtime`; the stay counts from the two
                              // (`indate` holds the business date where the day runs past midnight);
                              // empty on rows stored before: `indate` with `mtime` then
        {"billkey", C(40)},   // while an exit billed into a cashier's open sale waits for its save:
                              // the program holding the lines; blank once stored, dropped or none
    }, {Tag("mindatan", "midkey"), Tag("mindatac", "ctmno"),
        // The check-ins' tests under the write lock: a member's open visit (an empty exit date), and
        // a paid sale already entered, each one look-up however long the visit history is.
        FilteredTag("mindatai", "ctmno + DTOS(outdate)"), FilteredTag("mindatat", "tradeno")}});

    // Venue bookings: one venue on one date over a range of HKTIME slots. Key tradeno.
    c.addTable({"RSALC", Dbc::HK, {
        {"tradeno", C(10)},  // booking number "預約單號": from HKSEQNO.rsseqno, or typed
        {"datadate", D()},   // booked date "預約日期"
        {"ctmno", C(10)},    // member who booked "會員代號" (CTM.ctmno)
        {"goodno", C(20)},   // the venue "品項代號" (GOODS.goodno with placemk 1)
        {"brtno", C(10)},    // first slot "起始時段" (HKTIME.rtno)
        {"ertno", C(10)},    // last slot "終止時段" (HKTIME.rtno)
        {"remark", M()},     // free remark "備註"
        {"rtlist", M()},     // booked slot codes joined by ","; the clash check searches it
    }, {Tag("rsalcn", "tradeno")}});

    // Venue time slots. Key rtno.
    c.addTable({"HKTIME", Dbc::HK, {
        {"rtno", C(10)},   // slot code "時段代號"; slots sort by it as text
        {"rbtime", C(5)},  // start time "時間(起)", free text
        {"retime", C(5)},  // end time "時間(迄)", free text
        {"rem", C(100)},   // description "說明"
        {"pkno", I()},     // line key "序": largest in the table + 1
    }, {Tag("hktimen", "rtno")}});

    // E-invoice donation codes, replaced as a whole by each import.
    c.addTable({"LOVECODE", Dbc::HK, {
        {"loveid", C(10)},     // donation code "愛心碼" (digits)
        {"vat", C(10)},        // the organisation's VAT number; import only
        {"lovename", C(100)},  // the organisation's name "社福團體名稱"
        {"shortname", C(60)},  // short name; import only
        {"cityname", C(30)},   // city; import only
    }, {Tag("lovecoden", "loveid")}});

    // Member-booking time slots; the layout and rules of HKTIME.
    c.addTable({"HKTIME1", Dbc::HK, {
        {"rtno", C(10)},   // slot code "時段代號"
        {"rbtime", C(5)},  // start time "時間(起)", free text
        {"retime", C(5)},  // end time "時間(迄)", free text
        {"rem", C(100)},   // description "說明"
        {"pkno", I()},     // line key "序": largest in the table + 1
    }, {Tag("hktimen", "rtno")}});

    // Member bookings: one item, one member, one HKTIME1 slot on one date. Key tradeno.
    c.addTable({"RSALC1", Dbc::HK, {
        {"tradeno", C(10)},  // booking number "預約單號": from HKSEQNO.rsseqno1, or typed
        {"datadate", D()},   // booked date "預約日期"
        {"ctmno", C(10)},    // member "會員代號" (CTM.ctmno)
        {"goodno", C(20)},   // booked item "品項代號" (GOODS.goodno)
        {"brtno", C(10)},    // the slot "時段" (HKTIME1.rtno)
        {"ertno", C(10)},    // carried: no member-booking window uses it
        {"remark", M()},     // free remark "備註"
        {"rtlist", M()},     // the slot code of brtno, trimmed; blank on generated rows
        {"chkmk", I()},      // 1 = arrived "已報到", 0 = not yet
        {"chkdate", D()},    // date of arrival "報到日期"
    }, {Tag("rsalcn", "tradeno")}});

    // Holiday calendar months. Key hmonth.
    c.addTable({"HOLIDAY", Dbc::HK, {
        {"hmonth", C(6)},   // the month "月份": YYYYMM (ROC year in four digits when 1/31 is "0")
        {"imaxno", C(10)},  // last line number (HOLITEM.pkno), a number right-aligned in ten characters
    }, {Tag("holidayn", "hmonth")}});

    // Holiday dates; exit pricing compares holdate alone, whatever the month.
    c.addTable({"HOLITEM", Dbc::HK, {
        {"hmonth", C(6)},      // the month (HOLIDAY.hmonth)
        {"line_no", N(5, 1)},  // line number "項次"
        {"holdate", D()},      // the holiday "公休日期"
        {"holdnote", C(40)},   // description "說明"; "星期六" or "星期日" when filled from the weekends
        {"holdrem", C(40)},    // remark "備註"
        {"pkno", I()},         // line key "序" within the month: HOLIDAY.imaxno + 1
    }, {Tag("hmonth", "hmonth")}});

    // Desks of the desk counter. Key deskno.
    c.addTable({"HKTABLE", Dbc::HK, {
        {"deskno", C(10)},    // desk number "桌位代號"; never blank
        {"deskname", C(20)},  // desk name "桌位名稱"
        {"imaxno", I()},      // highest seat line key (HKITEM.pkno) of the desk
    }, {Tag("hktablen", "deskno")}});

    // Seats of a desk, at most the number in 5/379-380. A seat with a member is occupied.
    c.addTable({"HKITEM", Dbc::HK, {
        {"deskno", C(10)},  // the desk (HKTABLE.deskno)
        {"locatno", C(5)},  // seat code "位置代號" "01" to "10", unique within the desk
        {"ctmno", C(10)},   // member seated (CTM.ctmno); blank = empty seat
        {"midkey", C(20)},  // entry batch of the seated member (MINDATA.midkey); moves with ctmno
        {"pkno", I()},      // line key of the seat within the desk
    }, {Tag("hkitempk", "deskno + STR(pkno, 5, 0)")}});

    // Member change log, written while 4/400 is "1"; append-only.
    c.addTable({"MSEARCHLOG", Dbc::HK, {
        {"datadate", D()},    // date of the change "異動日期"
        {"ttime", C(8)},      // time "時間" hh:mm:ss (hh:mm on a failed save)
        {"psalesno", C(10)},  // operator "異動人員" (staff number)
        {"ctmno", C(10)},     // member number (CTM.ctmno)
        {"ctmname", C(100)},  // member name at the time of the change
        {"chgtype", C(10)},   // kind "異動別": "新增", "修改" or "刪除"
        {"bchgmemo", M()},    // the record before, one "label:value" line per field; never the password
        {"echgmemo", M()},    // the record after, same form
        {"chgmemo", C(100)},  // outcome: "存檔成功", "存檔失敗!", "刪除成功" or "放棄刪除/刪除失敗"
    }, {Tag("msearchd", "DTOS(datadate) + ttime")}});

    // What a void or a return withdrew of the sale it takes off the books: a ticket stopped, or the
    // pay a visit inside lost. One row each, under the document whose save withdrew it, so the void
    // of a return gives back exactly that, and the sale a 退貨重開 reopens takes it over.
    c.addTable({"WITHDRAWN", Dbc::HK, {
        {"tradeno", C(10)},   // the document whose save withdrew it: a return, or the voided sale
        {"mtradeno", C(10)},  // the sale it was withdrawn from (OUTP.tradeno)
        {"goodno", C(20)},    // the goods (GOODS.goodno)
        {"ticketno", C(20)},  // the ticket stopped (TICKET.ticketno); blank for a visit
        {"midkey", C(20)},    // the visit's batch (MINDATA.midkey); blank for a ticket
        {"mrecno", I()},      // the visit row (MINDATA record number)
        {"muqty", N(10)},     // allowed minutes the visit lost
        {"fullqty", N(10)},   // allowed minutes the visit had from that sale before anything was withdrawn
        {"backmk", I()},      // 1 once the void of `tradeno` gave it back (or found it used meanwhile)
        {"takeno", C(10)},    // the reopened sale that took it over; blank while withdrawn
    }, {Tag("withdrawnt", "tradeno"), Tag("withdrawnm", "mtradeno"), Tag("withdrawnk", "midkey")}});
    // clang-format on
}

}  // namespace hd::schema
