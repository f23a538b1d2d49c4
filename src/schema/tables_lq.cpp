#include "schema/schema.h"

namespace hd::schema {

// Tables of database LQ, in creation order, each with its tags in creation order.
// Fields without a comment are carried: they keep their place and type in the stored format and
// nothing fills them. Settings are cited as flag string/position: 5/76 is position 76 of string 5.
void addTablesLQ(db::Catalogue& c) {
    using namespace hd::db;
    // clang-format off

    // Staff: one row per person who may log in, sell or be named as salesperson. Key salesno, kept unique by
    // the staff window.
    c.addTable({"SALES", Dbc::LQ, {
        {"salesno", C(10)},     // staff number "人員代號", typed; also the login account and salesperson code
        {"salesname", C(10)},   // name "人員名稱"
        {"tel", C(20)},         // telephone "電　　話"; the staff search matches text it contains
        {"mobile", C(20)},      // mobile telephone "手　　機"
        {"saddr", C(60)},       // address "地　　址"; the touch address entry appends to it
        {"startdate", D()},     // start date "到職日期"; shown by the staff picker
        {"emptype", C(30)},     // kind of employment "聘用方式", free text
        {"rem", M()},           // job description "職務說明"
        {"leftdate", D()},      // leaving date "離職日期"; nothing tests it
        {"photopath", C(40)},   // staff photo path "照　　片"; shown on the main menu
        {"comrate", N(10, 4)},
        {"stopmark", I()},
        {"dtgno", C(20)},
        {"email", C(60)},       // e-mail; edited by no window, exchanged with the cloud
        {"deptno", C(10)},      // department code "部門代號", typed or picked from the codes in use
        {"salesno2", C(10)},
    }, {Tag("salesn", "salesno")}});

    // Address tree: county or city (level 1), district (2), road (3). Filled by the address import; no tag.
    c.addTable({"ADDR", Dbc::LQ, {
        {"serno", C(6)},     // node number: level digit 1-3 and a five-digit serial; lists sort by it
        {"fatherno", C(6)},  // serno of the parent node; blank on level 1
        {"name", C(16)},     // name of the county, district or road
        {"areano", C(5)},    // postal code "區域號碼": 3 digits on levels 1-2, the full code on level 3
        {"type", C(4)},      // written by nothing; address maintenance starts with the rows holding "9"
        {"scoop", C(100)},   // remark "備註" shown beside the name in the pick list; blank on levels 1 and 2
    }, {}});

    // Suppliers. Key supno; GOODS.supno and INP.supno name a supplier by it.
    c.addTable({"SUP", Dbc::LQ, {
        {"supno", C(10)},        // supplier number "廠商代號": SEQNO.supseqno when 1/301 is "0", else typed
        {"supname", C(50)},      // supplier name "廠商名稱"
        {"shortname", C(10)},
        {"tel1", C(20)},         // telephone "電    話"
        {"tel2", C(20)},
        {"fax1", C(20)},         // fax "傳    真"
        {"fax2", C(20)},
        {"mobtel", C(20)},       // mobile telephone "行動電話"
        {"email", C(50)},        // e-mail "電子郵件"
        {"addresss", C(50)},     // factory address "工廠地址"
        {"addressc", C(50)},     // company address "公司地址"; searched and listed by text it contains
        {"addressr", C(50)},     // invoice address "發票地址"
        {"attention", C(20)},    // contact person "聯 絡 人"
        {"attention2", C(20)},
        {"attention3", C(20)},
        {"attention4", C(20)},
        {"president", C(20)},
        {"payment", C(40)},      // carried; the purchase's payment text goes to INP.payment, not here
        {"idno", C(10)},         // business number "統一編號"
        {"credit", N(10)},
        {"debt", N(14, 3)},
        {"rem", M()},            // remarks "備　　註"; the only edited field not exchanged with the cloud
        {"initdebt", N(14, 3)},
        {"areano", C(10)},
        {"salesno", C(10)},
        {"paytype", N(1)},       // terms of payment "付款方式": 1 on delivery "貨到", 2 monthly "月結"
        {"payday", N(3)},        // term of the supplier's cheques "票 期", in days
        {"debtday", N(2)},       // closing day "結 帳 日" of the account month; 0 or 31 = month's end
        {"sterm", C(60)},
        {"shipment", C(60)},
        {"lcbank", C(200)},
        {"ttbank", C(200)},
        {"mainprd", C(250)},
        {"countryno", C(10)},
        {"for1", C(200)},
        {"esupname", C(50)},
        {"abbrname", C(10)},
        {"addr1", C(60)},
        {"addr2", C(60)},
        {"addr3", C(60)},
        {"addr4", C(60)},
        {"curtype", C(3)},
        {"datadate", D()},       // record date "建檔日期", today on a new row
        {"dts", C(12)},
        {"rem1", C(50)},
        {"rem2", C(50)},
        {"prepay", N(14, 4)},
        {"discrate", N(10, 4)},  // discount "折 數 %", in percent; no calculation uses it
        {"udcname1", C(20)},
        {"udcname2", C(20)},
        {"udcname3", C(20)},
        {"udcname4", C(20)},
        {"udcname5", C(20)},
        {"taxmark", N(1)},       // VAT "加 值 稅": 1 added, 2 included, 3 exempt; no calculation uses it
        {"pshipday", N(4)},
        {"ctnshort", C(10)},
        {"ctmno", C(10)},
        {"ujmark", I()},
        {"bkaccno", C(30)},
        {"bkaccname", C(60)},
        {"bankno", C(20)},
        {"accname", C(60)},
        {"supkname", C(20)},
        {"tellist", M()},
    }, {Tag("supn", "supno"), Tag("supid", "idno")}});

    // Members. Key ctmno; sales, visits, tickets, bookings and member documents name a member by it.
    c.addTable({"CTM", Dbc::LQ, {
        {"ctmno", C(10)},        // member number "會員代號": SEQNO.ctmseqno when 1/299 is "0", else typed
        {"ctmname", C(50)},      // member name "會員名稱"; the buyer's name on e-invoices
        {"shortname", C(50)},
        {"tel1", C(20)},         // telephone "聯絡電話"; the cashier's phone search matches tel1 or mobtel
        {"tel2", C(20)},         // second telephone; edited by no window, exchanged with the cloud
        {"fax1", C(20)},         // fax "傳真電話"
        {"fax2", C(20)},         // second fax; edited by no window
        {"mobtel", C(20)},       // mobile telephone "行動電話"; shown on the customer display
        {"email", C(50)},        // e-mail "電子郵件"
        {"addresss", C(60)},
        {"addresss2", C(60)},
        {"addresss3", C(60)},
        {"addressc", C(60)},     // address "地　　址"; printed on the mailing labels
        {"addressr", C(60)},
        {"attention", C(30)},    // contact person "聯 絡 人"; shown on the customer display
        {"attention2", C(30)},
        {"attention3", C(30)},
        {"attention4", C(30)},
        {"attention5", C(30)},
        {"attention6", C(30)},
        {"attention7", C(30)},
        {"attention8", C(30)},
        {"attention9", C(30)},
        {"attention1", C(30)},
        {"president", C(30)},
        {"payment", C(40)},
        {"paytype", N(1)},
        {"payday", N(3)},
        {"idno", C(10)},         // personal identity number "身份證號"
        {"debtday", N(2)},       // edited by no window; exchanged with the cloud
        {"credit", N(10)},
        {"usecredit", N(10)},
        {"debt", N(14, 3)},
        {"rem", M()},            // remarks "備　　註"; the import takes at most 250 characters
        {"initdebt", N(14, 3)},
        {"discrate", N(10, 4)},  // member discount "會員折數" in percent, 0 = none; price mode 4/385 "3"
        {"areano", C(10)},       // postal code "郵遞區號"; the mailing labels select and sort by it
        {"salesno", C(10)},      // salesperson "業務代號" (SALES.salesno)
        {"outside", N(2)},       // dealer level "盤商等級" 0-5: the cashier's price column
        {"placeno", C(10)},
        {"datadate", D()},       // record date "建檔日期", today on a new member
        {"kindno", C(10)},
        {"ctmkindno", N(1)},
        {"ectmname", C(50)},
        {"abbrname", C(10)},
        {"contact1", C(20)},
        {"contact2", C(20)},
        {"contact3", C(20)},
        {"sendtel1", C(20)},
        {"sendtel2", C(20)},
        {"sendtel3", C(20)},
        {"addr1", C(80)},
        {"addr2", C(80)},
        {"addr3", C(80)},
        {"addr4", C(80)},
        {"basevalue", N(10)},
        {"startdate", D()},
        {"curtype", C(3)},
        {"tbkname", M()},
        {"taccount", C(20)},
        {"cur_p", C(3)},
        {"prepay", N(14, 4)},    // prepaid balance: top-ups add, sales using the prepayment subtract
        {"dts", C(12)},
        {"website", C(50)},
        {"gradeno", C(10)},
        {"markno", C(10)},
        {"comeinno", C(10)},
        {"okrate", N(14, 4)},
        {"countryno", C(10)},
        {"seqno", C(4)},
        {"atel2", C(100)},
        {"atel3", C(100)},
        {"atel4", C(100)},
        {"atel5", C(100)},
        {"atel6", C(100)},
        {"atel7", C(100)},
        {"atel8", C(100)},
        {"atel9", C(100)},
        {"atel10", C(100)},
        {"aemail2", C(100)},
        {"aemail3", C(100)},
        {"aemail4", C(100)},
        {"aemail5", C(100)},
        {"aemail6", C(100)},
        {"aemail7", C(100)},
        {"aemail8", C(100)},
        {"aemail9", C(100)},
        {"aemail10", C(100)},
        {"taxmark", N(1)},
        {"ctmtype", N(1)},
        {"birthdate", D()},      // birth date "出生日期"
        {"sex", N(1)},           // sex "性別": 1 "男", 2 "女", 3 "公司", 0 none chosen
        {"enddate", D()},        // valid until "有效止日"; empty = no end, expired when before today
        {"smark", N(1)},
        {"srem", C(40)},
        {"cidno", C(10)},
        {"tax", N(10)},
        {"ctmkname", C(20)},     // member class "會員類別", free text
        {"udcname1", C(20)},
        {"udcname2", C(20)},
        {"udcname3", C(20)},
        {"udcname4", C(20)},
        {"udcname5", C(20)},
        {"photo01", C(50)},      // path of the member's photo "照　　片"
        {"photo02", C(50)},
        {"photo03", C(50)},
        {"photo04", C(50)},
        {"ctmnote", C(50)},
        {"ctmnamer", C(80)},     // invoice title "發票抬頭"
        {"ctmnamer2", C(80)},
        {"ctmnamer3", C(80)},
        {"ctmidno", C(10)},      // invoice business number "發票統編"; the cashier searches it
        {"ctmidno2", C(10)},
        {"ctmidno3", C(10)},
        {"sender", C(10)},
        {"deptno", C(10)},
        {"paymday", N(5)},
        {"tax3in", I()},
        {"paytrem", C(20)},
        {"salesno2", C(10)},
        {"deptno2", C(10)},
        {"dtgno", C(20)},
        {"ctmno2", C(10)},
        {"ctmname2", C(80)},
        {"sysfld01", C(30)},
        {"sysfld02", C(30)},
        {"sysfld03", C(30)},
        {"sysfld04", C(30)},
        {"blood", N(1)},         // blood type "血型": 1 A, 2 B, 3 AB, 4 O, 5 other "其他", 0 none chosen
        {"marrymk", N(1)},       // married "已婚": 1 married, 0 not
        {"hobby", C(50)},        // edited by no window; sent by the cloud uploads
        {"aceseundem", C(10)},
        {"eundem", C(20)},       // highest education "最高學歷", free text
        {"birthplace", C(30)},
        {"qseqno", C(4)},
        {"pointqty", N(13, 3)},  // points balance: sales add earned less used points
        {"rctmno1", C(10)},
        {"rctmno2", C(10)},
        {"ujmark", I()},
        {"sex2", I()},
        {"sex3", I()},
        {"sex4", I()},
        {"sex5", I()},
        {"sex6", I()},
        {"sex7", I()},
        {"sex8", I()},
        {"sex9", I()},
        {"sex10", I()},
        {"birthdate2", D()},
        {"birthdate3", D()},
        {"birthdate4", D()},
        {"birthdate5", D()},
        {"birthdate6", D()},
        {"birthdate7", D()},
        {"birthdate8", D()},
        {"birthdate9", D()},
        {"birthdate1", D()},
        {"pidno", C(10)},
        {"recpmk", I()},
        {"crgradeno", C(10)},
        {"crareano", C(10)},     // area; edited by no window; the barcode labels filter by it
        {"crjobname", C(20)},
        {"crcomeinno", C(10)},
        {"tellist", M()},
        {"vipno", C(40)},        // member card number "識別卡號"; not unique, a search takes the first match
        {"password", C(25)},     // pass code "通行密碼"; compared by nothing, never logged
        {"stdate", D()},         // valid from "有效起日"; nothing compares it with today
    }, {
            Tag("ctmm", "ctmname"), Tag("ctmt", "tel1"), Tag("ctmad", "addressc"), Tag("ctmn", "ctmno"),
            Tag("ctmid", "idno"),
            // The main menu's quick search: the other numbers it finds a member by the start of.
            FilteredTag("ctmt2", "tel2"), FilteredTag("ctmf1", "fax1"), FilteredTag("ctmf2", "fax2"),
            FilteredTag("ctmmob", "mobtel")},
        {}, {"ctmname", "addressc"}});

    // Document counters: one row (added by the first counter call); each field holds the last number taken,
    // left-aligned. No tag.
    c.addTable({"SEQNO", Dbc::LQ, {
        {"ctmseqno", C(10)},    // member number CTM.ctmno; mode 1/299, head 1/300
        {"supseqno", C(10)},    // supplier number SUP.supno; mode 1/301, head 1/302
        {"outseqno", C(10)},    // sale number OUTP.tradeno; mode 2/201, head 2/202
        {"recpseqno", C(10)},   // invoice allocation RECPSEQ.tradeno; mode 2/203, head 2/204
        {"casseqno", C(10)},    // cash-book voucher CASH.tradeno (database OI); mode 5/24, head 5/25
        {"inpseqno", C(10)},    // purchase INP.tradeno; mode 5/76, head 5/77
        {"ujinseqno", C(10)},   // consignment-in CTMSIN.tradeno; mode 5/79, head 5/80
        {"ujmopseqno", C(10)},  // consumption UJMOP.tradeno; mode 5/81, head 5/82
        {"adpseqno", C(15)},    // point adjustment ADPOINT.tradeno, 15 wide; mode 5/118, head 5/119
        {"preoseqno", C(10)},   // prepaid receipt PREOUT.cashino; mode 5/154, head 5/155
        {"rentseqno", C(10)},   // rental BORROW.tradeno; mode 5/159, head 5/160
        {"borroseqno", C(10)},  // carried: no counter uses it
        {"srestseqno", C(10)},  // member leave SREST.srno; mode 5/318, head 5/319
    }, {}});

    // Items: goods, timed admission (tmark), tickets (tickmark), rental items (rentmk) and venues (placemk).
    // Key goodno.
    c.addTable({"GOODS", Dbc::LQ, {
        {"goodno", C(20)},         // item number "品項代號", typed; the key
        {"goodname", C(98)},       // item name "品項名稱"
        {"spec", C(98)},           // the goods' 規格 "品項規格"; exchanged
        {"quantity", N(13, 3)},    // stock over all warehouses "目前庫存"; moved together with DGOODS
        {"safeqty", N(13, 3)},     // written only by the download's replace mode; the uploads send 0
        {"stocks", C(15)},         // storage place "存放位置", free text
        {"listprice", N(14, 4)},   // standard sale price "標準售價"; also replaces any price of 0
        {"cur_c", C(3)},
        {"cost", N(14, 4)},        // moving average cost "平均成本"; shown only when USERMARK.costmk is 1
        {"cur_s", C(3)},
        {"unit", C(4)},            // unit of measure "計量單位"; the e-invoice line unit
        {"unitf", C(4)},
        {"supno", C(10)},          // supplier (SUP.supno); edited by no window, exchanged
        {"kindno", C(25)},         // category "類　　別"; also picks the receipt printers of a line
        {"initqty", N(13, 3)},
        {"pquan", N(10, 4)},
        {"pquan1", N(10, 4)},
        {"punit1", C(4)},
        {"pquan2", N(10, 4)},
        {"punit2", C(4)},
        {"desc1", M()},
        {"desc2", M()},            // description "品項描述"
        {"lastout", D()},
        {"lastin", D()},
        {"rem", M()},
        {"nw", N(8, 3)},
        {"gw", N(8, 3)},           // exchanged; shown by no window
        {"gwunit", C(4)},
        {"gweight", N(8, 3)},
        {"meas", N(8, 3)},
        {"photopath", C(50)},      // picture file "照　　片" (JPG), shown in the goods window
        {"discrate", N(10, 4)},    // item discount "折　　數" in percent (price mode 4/385 "2"); 0 = 100
        {"listprice1", N(14, 4)},  // dealer price "盤商價" of level 1 (CTM.outside); level 0 uses listprice
        {"listprice2", N(14, 4)},  // dealer price of level 2
        {"listprice3", N(14, 4)},  // dealer price of level 3
        {"listprice4", N(14, 4)},  // dealer price of level 4
        {"listprice5", N(14, 4)},  // dealer price of level 5
        {"sgoodno", C(30)},        // maker's item number "原廠貨號"
        {"gbarcode", C(25)},       // barcode "條碼編號"
        {"poday", N(10)},
        {"poqty", N(13, 3)},
        {"lowqty", N(13, 3)},
        {"upqty", N(13, 3)},
        {"lastpri", N(14, 4)},
        {"lastcost", N(14, 4)},
        {"artcost", N(14, 4)},
        {"mancost", N(14, 4)},
        {"manucost", N(14, 4)},
        {"oemcost", N(14, 4)},
        {"levelman", N(14, 4)},
        {"levelmau", N(14, 4)},
        {"leveloem", N(14, 4)},
        {"model", C(40)},          // brand "廠　　牌"
        {"size1", C(40)},          // type "型　　別"
        {"mark1", C(40)},
        {"cur_li", C(3)},
        {"cur_lc", C(3)},
        {"totcost", N(14, 4)},
        {"totlevel", N(14, 4)},
        {"grate", N(10, 4)},
        {"packing", C(40)},
        {"dts", C(12)},
        {"datadate", D()},         // creation date "建檔日期"; the uploads select by it
        {"measunit", N(10, 4)},
        {"scost", N(14, 4)},       // standard cost "標準成本"; a sale line's cost when 2/267 is "1"
        {"pkqty", N(13, 4)},
        {"stopmark", N(1)},        // 1 = stopped: not in GOODS_SV, refused by tiles; set only by the download
        {"desc11", M()},
        {"desc12", M()},           // detailed 規格 "詳細規格"
        {"packing2", C(40)},
        {"pdcost", N(14, 3)},
        {"pdcost1", N(14, 3)},
        {"udcname1", C(20)},       // udcname1..5: edited by no window; sent only by the document-store upload
        {"udcname2", C(20)},
        {"udcname3", C(20)},
        {"udcname4", C(20)},
        {"udcname5", C(20)},
        {"udcname6", C(20)},
        {"udcname7", C(20)},
        {"udcname8", C(20)},
        {"udcname9", C(20)},
        {"udcname10", C(20)},
        {"udcname11", C(20)},
        {"udcname12", C(20)},
        {"udcname13", C(20)},
        {"udcname14", C(20)},
        {"udcname15", C(20)},
        {"unitgw", N(14, 4)},
        {"ugwexpress", C(50)},
        {"limitprice", N(14, 4)},
        {"udcname16", C(20)},
        {"udcname17", C(20)},
        {"udcname18", C(20)},
        {"udcname19", C(20)},
        {"udcname20", C(20)},
        {"udcname21", C(20)},
        {"udcname22", C(20)},
        {"udcname23", C(20)},
        {"udcname24", C(20)},
        {"udcname25", C(20)},
        {"udcname26", C(20)},
        {"udcname27", C(20)},
        {"udcname28", C(20)},
        {"udcname29", C(20)},
        {"udcname30", C(20)},
        {"mgoodno", C(20)},
        {"listprice6", N(14, 4)},
        {"listprice7", N(14, 4)},
        {"listprice8", N(14, 4)},
        {"listprice9", N(14, 4)},
        {"listpric10", N(14, 4)},  // carried; the tenth dealer price, spelled in ten characters
        {"cobmk", I()},
        {"scqty", N(13, 3)},
        {"rgoodno", C(20)},
        {"lminqty", N(13, 3)},
        {"gverno", C(20)},
        {"mpqty", N(13, 3)},
        {"uniqty", N(13, 3)},
        {"cccode", C(30)},
        {"maxqty1", N(13, 3)},
        {"maxqty2", N(13, 3)},
        {"maxqty3", N(13, 3)},
        {"maxqty4", N(13, 3)},
        {"maxqty5", N(13, 3)},
        {"maxqty6", N(13, 3)},
        {"maxqty7", N(13, 3)},
        {"maxqty8", N(13, 3)},
        {"maxqty9", N(13, 3)},
        {"maxqty10", N(13, 3)},
        {"discrate1", N(10, 4)},
        {"discrate2", N(10, 4)},
        {"discrate3", N(10, 4)},
        {"discrate4", N(10, 4)},
        {"discrate5", N(10, 4)},
        {"discrate6", N(10, 4)},
        {"discrate7", N(10, 4)},
        {"discrate8", N(10, 4)},
        {"discrate9", N(10, 4)},
        {"discrate10", N(10, 4)},
        {"mprice1", N(14, 4)},
        {"mprice2", N(14, 4)},
        {"mprice3", N(14, 4)},
        {"mprice4", N(14, 4)},
        {"mprice5", N(14, 4)},
        {"mprice6", N(14, 4)},
        {"mprice7", N(14, 4)},
        {"mprice8", N(14, 4)},
        {"mprice9", N(14, 4)},
        {"mprice10", N(14, 4)},
        {"selfmark", I()},
        {"gtaxmark", I()},
        {"pgmark", N(1)},
        {"curtype1", C(3)},
        {"curtype2", C(3)},
        {"curtype3", C(3)},
        {"curtype4", C(3)},
        {"curtype5", C(3)},
        {"curtype6", C(3)},
        {"cprice1", N(14, 4)},
        {"cprice2", N(14, 4)},
        {"cprice3", N(14, 4)},
        {"cprice4", N(14, 4)},
        {"cprice5", N(14, 4)},
        {"cprice6", N(14, 4)},
        {"pointtype", I()},        // points "點數設定": 1 none, 2 earns points, 3 uses points; 0 acts as 1
        {"pointqty", N(14, 4)},    // points per unit sold "單位點數"
        {"mgrate", N(14, 5)},
        {"notaxmk", I()},          // exchanged with the cloud only
        {"staxmk", I()},           // exchanged with the cloud only
        {"stax", N(14, 4)},        // exchanged with the cloud only
        {"shmark", I()},           // exchanged with the cloud only
        {"nonqty", N(13, 3)},
        {"atvday", I()},
        {"gmark", I()},            // carried; GOODS2_SV selects the rows where it is 1
        {"tmark", I()},            // timed item "計時商品": 1 = selling it with entry opens a metered visit
        {"tickmark", I()},         // ticket item "票券": 1 = selling it issues tickets
        {"tunitqty", N(10)},       // allowance in minutes per unit "單位時數"; also the overtime time unit
        {"effdays", N(5)},         // valid days "有效天數" of its tickets; may extend member validity
        {"rentmk", I()},           // rental item "租用": 1 = lent at the rental counter
        {"placemk", I()},          // bookable venue "場地": 1 = booked by time slots
        {"ticktimes", I()},        // uses of one ticket "票券次數"; 0 = single use
        {"ctmno", C(10)},          // member who has the rental item; blank when it is in
        {"bbdate", D()},           // date the rental item was lent
        {"bedate", D()},           // date the rental item is due back
        {"btradeno", C(10)},       // open loan (BORROW.tradeno); not blank = the item is out
        {"labelmk", I()},          // no label "不列標籤": 1 leaves the item off the sale labels
        {"mgtprice", N(14, 4)},    // time price table: member, weekday, first tunitqty minutes
        {"mgtprice2", N(14, 4)},   // member, weekday, each further tunitqty minutes (pro rata)
        {"mhtprice", N(14, 4)},    // member, holiday, first unit
        {"mhtprice2", N(14, 4)},   // member, holiday, each further unit (pro rata)
        {"gtprice", N(14, 4)},     // non-member, weekday, first unit
        {"gtprice2", N(14, 4)},    // non-member, weekday, each further unit (pro rata)
        {"htprice", N(14, 4)},     // non-member, holiday, first unit
        {"htprice2", N(14, 4)},    // non-member, holiday, each further unit (pro rata)
        {"pricemark", I()},        // 1 = priced by the time price table "採計時價目" (with 5/376 on)
        {"emqty", N(8)},           // overtime block in minutes "逾時每 (分)", used when 3/104 is "2"
        {"calprice", N(10, 4)},    // price of one overtime block "(元)"
    }, {Tag("goodn", "goodno"), Tag("goodbc", "gbarcode"), Tag("goodna", "goodname")}});

    // Phrase group titles; the phrases are PHRASE rows. "共用片語" is the common group.
    c.addTable({"PHMST", Dbc::LQ, {
        {"phmstno", C(40)},  // title "標題", the key; unique among live rows
        {"imaxno", I()},     // last line number given in the group; never lowered
        {"datadate", D()},   // creation date "建檔日期"
    }, {CandidateTag("phmstn", "phmstno")}});

    // Canned phrases, one per row, grouped by PHMST title. Pickers list them by phrasename.
    c.addTable({"PHRASE", Dbc::LQ, {
        {"phraseno", C(20)},    // carried; bound only to hidden columns
        {"phrasename", C(60)},  // phrase text "片語內容"; what a pick returns
        {"phmstno", C(40)},     // group title (PHMST.phmstno)
        {"pkno", I()},          // line number "序" within the group, from PHMST.imaxno
    }, {FilteredTag("phrasen", "phmstno + STR(pkno, 10, 0)")}});

    // Sale and return lines. Key tradeno + pkno, unique among live rows.
    c.addTable({"OPITEM", Dbc::LQ, {
        {"tradeno", C(10)},        // sale number (OUTP.tradeno), written on every line at the save
        {"salcno", C(10)},
        {"ctmno", C(10)},          // member of the sale
        {"line_no", N(7, 1)},      // line number; renumbered 1, 2, 3 ... at the save when e-invoicing is on
        {"tradedate", D()},        // sale date
        {"goodno", C(20)},         // goods (GOODS.goodno); the code of 2/245-264 on discount lines
        {"saleprice", N(14, 4)},   // unit price charged; negative on discount lines
        {"tradeqty", N(13, 3)},    // quantity; negative on return lines
        {"cost", N(14, 4)},        // unit cost when added: scost or cost by 2/267
        {"discrate", N(10, 4)},    // percent of the list price charged, set at the save; 100 on return lines
        {"saleprice2", N(14, 4)},  // list price: GOODS.listprice at the save
        {"pquan1", N(11, 5)},
        {"pquan2", N(11, 5)},
        {"pqty1", N(13, 3)},
        {"pqty2", N(13, 3)},
        {"pqty4", N(13, 3)},
        {"punit1", C(4)},
        {"punit2", C(4)},
        {"unit", C(4)},
        {"rem", C(40)},            // line remark: "全單折讓" on a discount line, "超時" on an overtime line
        {"osaleprice", N(14, 4)},
        {"gcost", N(14, 4)},
        {"smark", N(1)},
        {"ctmgno", C(20)},
        {"gmark", C(1)},
        {"exrate", N(10, 4)},      // exchange rate, always 1
        {"curtype", C(3)},         // currency, always "NTD"
        {"shipdate", D()},
        {"recpno", C(10)},
        {"goodno2", C(20)},
        {"goodno3", C(20)},
        {"rem1", M()},
        {"gnote1", C(40)},
        {"gnote2", C(40)},
        {"gnote3", C(40)},
        {"gnote4", C(40)},
        {"gnote5", C(40)},
        {"gnote15", C(40)},
        {"bommark", N(2)},
        {"pkno", I()},             // line key: OUTP.imaxno + 1, never given twice on one sale
        {"lotno", C(30)},
        {"cobmk", N(1)},
        {"okind", C(16)},          // line kind: "折" on discount lines, blank on goods lines
        {"gamount", N(14, 4)},     // line amount round(saleprice × tradeqty)
        {"dtgno", C(20)},
        {"erpuser", C(20)},
        {"prodno", C(20)},
        {"wtradeqty", N(13, 3)},
        {"wunit", C(4)},
        {"wsaleprice", N(14, 4)},
        {"subqty", N(13, 3)},
        {"wqtyscale", N(10, 4)},
        {"sqtyscale", N(10, 4)},
        {"gcaccno", C(10)},
        {"btype", I()},
        {"btradeqty", N(13, 3)},
        {"rem2", C(100)},
        {"prtmark", I()},
        {"goodname2", C(100)},     // goods name at the save; the e-invoice line description
        {"bpkno", I()},
        {"sizemark", I()},
        {"omark", I()},
        {"pgmark", I()},
        {"sizerem", C(100)},
        {"orem", C(100)},
        {"pgrem", C(100)},
        {"saddpri", N(14, 4)},
        {"oaddpri", N(14, 4)},
        {"paddpri", N(14, 4)},
        {"smemo", C(250)},
        {"omemo", C(250)},
        {"pmemo", C(250)},
        {"tsmno", C(10)},
        {"tskno", I()},
        {"tsgno", I()},
        {"primark", I()},
        {"kbmark", I()},
        {"nosmark", I()},
        {"note1", C(60)},
        {"note2", C(60)},
        {"note3", C(60)},
        {"wkmark", I()},
        {"wkprice", N(14, 4)},
        {"wkqty", N(13, 4)},
        {"calfun", C(60)},
        {"inpdate", D()},
        {"hmark", I()},
        {"stax", N(14, 4)},
        {"tgitemno", C(20)},
        {"tcolor", C(10)},
        {"tsize", C(10)},
        {"taxrate", N(10, 4)},     // carried; copied by a whole-ticket return
        {"gtaxmark", C(10)},
        {"taxamt", N(14, 4)},      // carried; copied negated by a whole-ticket return
        {"disprice", N(14, 4)},    // share of the discount lines below, as a positive amount
        {"colormk", I()},
        {"tunitqty", N(10)},       // minutes per unit (GOODS.tunitqty), or the minutes a check-out line bills
        {"tax2price", N(14, 4)},   // e-invoice unit price; net of tax when the sale has a buyer number
        {"dtype", C(2)},           // e-invoice tax kind: "TZ" zero-rated, blank taxable ("TN" is read only)
    }, {
            Tag("opitemn", "tradeno + goodno"), CandidateTag("opitempk", "tradeno + STR(pkno, 5, 0)"),
            Tag("opitemng", "tradeno + STR(line_no, 7, 1)"),
            Tag("opitempkg", "tradeno + STR(pkno, 5, 0) + goodno"),
            // The history's reads: the lines of a range of dates (the transaction detail, the
            // gross profit), and one member's lines in sale order (the cashier's and the member
            // card's history, the member's last price).
            FilteredTag("opitemd", "DTOS(tradedate)"),
            FilteredTag("opitemc", "ctmno + tradeno + STR(line_no, 7, 1)")}});

    // Sale documents of the front cashier: sales, returns (negative, mtradeno names the sale) and voided
    // sales (outmark 1). Key tradeno, unique among live rows.
    c.addTable({"OUTP", Dbc::LQ, {
        {"tradeno", C(10)},        // sale number "帳單單號"; form set by the numbering mode 2/201
        {"salcno", C(10)},
        {"ctmno", C(10)},          // member (CTM.ctmno); copied onto every line
        {"tradedate", D()},        // sale date; checkout sets today again unless 5/166 is "1"
        {"recpno", C(10)},         // invoice number: track letters + 8 digits (the last one); blank when none
        {"addresss", C(80)},       // delivery address "送貨地址"; shown and printed, filled by nothing
        {"taxmark", N(1)},         // tax kind: 1 "三聯" tax added, 2 "二聯" tax included, 3 "零稅" zero-rated
        {"amount", N(14, 4)},      // amount before added tax "小計金額": sum of the rounded line amounts
        {"tax", N(14, 4)},         // added tax: round(amount × taxrate / 100) when taxmark is 1, else 0
        {"salesno", C(10)},        // operator (SALES.salesno)
        {"stno", C(10)},           // warehouse the stock moves in: MACH.stno of the station
        {"moneypay", N(14, 4)},    // amount settled "沖帳金額": tamount - debtamt - discount
        {"discount", N(14, 4)},    // cash discount "現金折讓"
        {"tpay", N(14, 4)},
        {"tdis", N(14, 4)},
        {"clsmark", C(1)},
        {"tamount", N(14, 4)},     // total due "應收總計": amount + tax
        {"unpay", N(13, 3)},
        {"remark", C(50)},         // ticket remark from the remark pad
        {"monthsec", C(10)},       // accounting month YYYYMM; ROC year in four digits when 1/31 is "0"
        {"sendtype", C(100)},      // carried; read by reports and receipts, filled by nothing
        {"signo", C(2)},
        {"sender", C(10)},
        {"discrate", N(10, 4)},
        {"accno", C(10)},
        {"invono", C(10)},
        {"curtype", C(3)},         // currency, always "NTD"
        {"exrate", N(10, 4)},      // exchange rate, always 1
        {"oamount", N(14, 4)},
        {"payment", C(30)},
        {"rpmonth", C(6)},
        {"tradetime", C(5)},       // time of the sale, HH:MM
        {"schno", C(10)},          // shift name of the signed-in user; blank when it is "NOSHOW"
        {"machno", C(10)},         // cashier station "機台" of the signed-in user
        {"idno", C(10)},           // buyer's business number; makes e-invoice line prices net of tax
        {"cashamount", N(14, 4)},
        {"cashpay", N(14, 4)},     // cash received "收現金額"; the cash refund on returns
        {"retcash", N(14, 4)},     // change given "找零金額"
        {"samt", N(14, 4)},
        {"epamt", N(14, 4)},
        {"damt", N(14, 4)},
        {"edamt", N(14, 4)},
        {"crdno", C(20)},          // credit card number "信用卡號"
        {"pcardno", C(20)},
        {"crdpay", N(14, 4)},      // card payment "刷卡金額"
        {"ckpay", N(14, 4)},       // carried; counted among the other payments by the invoice prints
        {"billpay", N(14, 4)},     // voucher payment "禮券金額"
        {"pcardpay", N(14, 4)},    // prepaid-card payment "預付卡額"
        {"debtamt", N(14, 4)},     // amount on account "簽帳金額"
        {"cardtype", N(1)},        // card type "信用卡別": 1 VISA, 2 MASTER, 3 JCB, 4 "大萊", 5 "其它"
        {"tkindno", C(10)},
        {"prepay", N(14, 4)},      // carried; muamt subtracts it
        {"paydate", D()},
        {"udfkey1", C(40)},
        {"udfkey2", C(40)},
        {"udfkey3", C(40)},
        {"udfkey4", C(40)},
        {"udfkey5", C(40)},
        {"deptno", C(2)},          // carried; read by reports and the returns list
        {"caseno", C(10)},
        {"paymdate", D()},
        {"imaxno", I()},           // highest line key (OPITEM.pkno) handed out; a new line takes imaxno + 1
        {"rem", M()},              // invoice remark "發票備註": the invoice numbers taken, joined by "/"
        {"pcashdate", C(10)},
        {"rctmname", C(50)},
        {"rattention", C(30)},
        {"rtel1", C(20)},
        {"rctmno", C(10)},
        {"imaxno2", I()},
        {"stmark", I()},           // 1 when voiding gave the stock back; stock rebuilds skip the sale
        {"upno", C(10)},
        {"ctmgkno", C(10)},
        {"attention", C(30)},
        {"dtgno", C(20)},
        {"erpuser", C(20)},
        {"totqty", N(14, 4)},
        {"fprepay", N(14, 4)},
        {"comamt", N(14, 4)},
        {"remail", C(50)},
        {"rmobtel", C(20)},
        {"udfkey6", C(40)},
        {"udfkey7", C(40)},
        {"udfkey8", C(40)},
        {"titleno", C(10)},
        {"deskno", C(10)},
        {"useno", C(10)},          // serial "序號" shown on the sales screen and printed; filled by nothing
        {"addpoint", N(13, 3)},    // points earned; the save adds addpoint - usepoint to the member
        {"usepoint", N(13, 3)},    // points redeemed
        {"pointnote", M()},
        {"pchanger", C(10)},
        {"outmark", N(1)},         // 0 valid, 1 void
        {"addcash", N(14, 4)},     // carried; the points ledger keeps rows where it is not 0
        {"tkname", C(10)},         // source: "前台收銀" on front-cashier sales, blank on returns
        {"mamt", N(14, 4)},
        {"pamt", N(14, 4)},
        {"disamt", N(14, 4)},
        {"othamt", N(14, 4)},
        {"sendamt", N(14, 4)},
        {"sdamt", N(14, 4)},
        {"kindrem", M()},
        {"rctmno1", C(10)},
        {"rctmno2", C(10)},
        {"tradedate2", D()},       // entry date: tradedate on sales, the day entered on returns
        {"muamt", N(14, 4)},       // cash still due at checkout; printed as "應收:"
        {"othpay1", N(14, 4)},     // other payment 1, captioned by 2/220-227
        {"othpay2", N(14, 4)},     // other payment 2 (2/228-235); prepaid write-off "沖銷預收" (5/120)
        {"otamount", N(14, 4)},
        {"otax", N(14, 4)},
        {"bmaxno", I()},
        {"manqty", I()},
        {"rfax1", C(20)},
        {"hmark", I()},
        {"staxamo", N(14, 4)},
        {"taxamount", N(14, 4)},   // invoice amount "發票金額": tamount, less othpay2 when 5/121 is "1"
        {"taxamount0", N(14, 4)},
        {"totcomm", N(14, 4)},
        {"rmode", I()},
        {"idname1", C(40)},
        {"idname2", C(40)},
        {"idname3", C(40)},
        {"idname4", C(40)},
        {"idname5", C(40)},
        {"rate1", N(10, 4)},
        {"rate2", N(10, 4)},
        {"rate3", N(10, 4)},
        {"rate4", N(10, 4)},
        {"rate5", N(10, 4)},
        {"comm1", N(14, 4)},
        {"comm2", N(14, 4)},
        {"comm3", N(14, 4)},
        {"comm4", N(14, 4)},
        {"comm5", N(14, 4)},
        {"salesname1", C(10)},
        {"salesname2", C(10)},
        {"salesname3", C(10)},
        {"salesname4", C(10)},
        {"salesname5", C(10)},
        {"outbpay", N(14, 4)},
        {"tcashpay", N(14, 4)},
        {"bstartdate", D()},
        {"benddate", D()},
        {"bstime", C(2)},
        {"betime", C(2)},
        {"passtype", C(100)},
        {"passno", C(100)},
        {"bmoney", N(14, 4)},
        {"bpeople", C(10)},
        {"btel", C(15)},
        {"bremark", M()},
        {"bmark", I()},
        {"taxrate", N(10, 4)},     // tax rate in percent: 5, or 2/206-209 when 3/90 is "!"
        {"tax2", N(14, 4)},
        {"focurtype", C(3)},
        {"foexrate", N(10, 4)},
        {"foamount", N(14, 4)},
        {"othpay3", N(14, 4)},     // other payment 3 (2/236-243); points discount "點數折讓" (5/83)
        {"mtradeno", C(10)},       // on a return, the sale returned; blank on sales
        {"vipno", C(40)},
        {"chkcode", C(4)},         // e-invoice random code, four digits
        {"tax3", N(14, 4)},        // e-invoice tax amount
        {"saleamo", N(14, 4)},     // e-invoice taxable sales amount
        {"freeamo", N(14, 4)},     // e-invoice tax-exempt amount; filled by nothing
        {"zeroamo", N(14, 4)},     // e-invoice zero-rated amount
        {"brecpdate", D()},        // date the invoice was voided
        {"badrem", C(50)},         // reason given for the void
        {"btime", C(5)},           // time of the void, HH:MM
        {"loveid", C(10)},         // donation code, at most 7 characters (LOVECODE)
        {"carryid", C(10)},        // e-invoice carrier "載具編號": "/" and 7 characters
        {"transmk", I()},          // 1 = e-invoice uploaded "已上傳"
        {"btransmk", I()},         // 1 = its void uploaded
        {"prtmark", I()},          // 1 = e-invoice proof printed "已列"
        {"donamark", I()},         // 1 = donated "是否捐贈"; needs loveid
        {"editdate", D()},         // date of the last change; the cloud upload selects by it
        {"edittime", C(5)},        // time of the last change, HH:MM
    }, {Tag("outpd", "tradedate"), Tag("outpr", "recpno"), CandidateTag("outpn", "tradeno"),
        // One member's sales by date (the points ledger's sales, the member's documents).
        FilteredTag("outpc", "ctmno + DTOS(tradedate)")}});

    // Touch catalogue pages of the sales screen: one tab with 20 item tiles. Pages sort by tindex + thno.
    c.addTable({"POSGSET", Dbc::LQ, {
        {"thno", C(10)},      // page number "設定編號", typed; the key
        {"thname", C(20)},    // page name "設定名稱", the tab caption
        {"goodno1", C(20)},   // tile [1-1]: an item number or blank
        {"goodno2", C(20)},   // tile [1-2]
        {"goodno3", C(20)},   // tile [1-3]
        {"goodno4", C(20)},   // tile [1-4]
        {"goodno5", C(20)},   // tile [2-1]
        {"goodno6", C(20)},   // tile [2-2]
        {"goodno7", C(20)},   // tile [2-3]
        {"goodno8", C(20)},   // tile [2-4]
        {"goodno9", C(20)},   // tile [3-1]
        {"goodno10", C(20)},  // tile [3-2]
        {"goodno11", C(20)},  // tile [3-3]
        {"goodno12", C(20)},  // tile [3-4]
        {"goodno13", C(20)},  // tile [4-1]
        {"goodno14", C(20)},  // tile [4-2]
        {"goodno15", C(20)},  // tile [4-3]
        {"goodno16", C(20)},  // tile [4-4]
        {"goodno17", C(20)},  // tile [5-1]
        {"goodno18", C(20)},  // tile [5-2]
        {"goodno19", C(20)},  // tile [5-3]
        {"goodno20", C(20)},  // tile [5-4]
        {"goodno21", C(20)},  // goodno21..30: carried; never shown or filled
        {"goodno22", C(20)},
        {"goodno23", C(20)},
        {"goodno24", C(20)},
        {"goodno25", C(20)},
        {"goodno26", C(20)},
        {"goodno27", C(20)},
        {"goodno28", C(20)},
        {"goodno29", C(20)},
        {"goodno30", C(20)},
        {"tindex", C(4)},     // sort key "排　　序"
    }, {Tag("posgsetn", "thno")}});

    // Shifts. Documents store the shift's name (schname), not its number.
    c.addTable({"POSSCH", Dbc::LQ, {
        {"schno", C(10)},    // shift number "班別代號", never typed: the largest + 1, six digits
        {"schname", C(20)},  // shift name "班別名稱"; what the shift picker returns
        {"scbdate", C(5)},   // start time "開始時間", five characters as typed
        {"scedate", C(5)},   // end time "結束時間"
    }, {Tag("posschn", "schno")}});

    // Stock of one item in one warehouse; a pair no document touched has no row.
    c.addTable({"DGOODS", Dbc::LQ, {
        {"stno", C(10)},         // warehouse (STOCK.stno); blank when the document named none
        {"goodno", C(20)},       // item (GOODS.goodno)
        {"quantity", N(13, 3)},  // quantity in stock; may be negative
    }, {Tag("dgoodsg", "stno + goodno"), Tag("dgoodsn", "goodno")}});

    // Row shape of the invoice list, opened through CHKRECP_TV; written by nothing, so every field is
    // carried. No tag.
    c.addTable({"CHKRECP", Dbc::LQ, {
        {"tradedate", D()},
        {"schno", C(10)},
        {"recpno", C(10)},
        {"taxamount", N(14, 4)},
        {"outmark", I()},
        {"tradeno", C(10)},
        {"tax", N(10, 4)},
        {"tamount", N(14, 4)},
        {"amount", N(14, 4)},
        {"idno", C(10)},
    }, {}});

    // Staff punch log: one working day of one staff member with clock-in, clock-out and one overtime
    // stretch.
    c.addTable({"RNCLASSLOG", Dbc::LQ, {
        {"salesno", C(10)},     // staff member (SALES.salesno)
        {"datadate", D()},      // date of the clock-in
        {"mtime", C(10)},       // clock-in "上班時間", HH:MM
        {"mltime", C(10)},      // clock-out "下班時間", HH:MM; blank while at work
        {"ovmtime", C(10)},     // overtime start "加班開始", HH:MM
        {"ovmltime", C(10)},    // overtime end "加班結束", HH:MM
        {"mhour", N(10)},       // hours worked "上班時數", whole hours
        {"ovmhour", N(10, 1)},  // overtime hours "加班時數", one decimal
        {"datadate2", D()},     // date of the clock-out
        {"datadate3", D()},     // date of the overtime end
        {"schno", C(10)},       // carried; the clock-in writes it blank
    }, {Tag("rnclassd", "datadate")}});

    // Period counters of dated sale numbers (numbering modes 2/201 "2" and "3"); one row per period. No tag.
    c.addTable({"OSEQNO", Dbc::LQ, {
        {"seqno", C(10)},  // last number of a period: YYYYMMDD + 2 digits, or YYMM + 4 digits
    }, {}});

    // Purchased invoice-number allocations: one two-month period with track 3 (triplicate) and track 2
    // (duplicate). Key tradeno.
    c.addTable({"RECPSEQ", Dbc::LQ, {
        {"tradeno", C(10)},   // allocation number "配號序號" (SEQNO.recpseqno)
        {"datadate", D()},    // date entered "建檔日期"
        {"titleno", C(10)},   // seller company (COMPANY.titleno in YF)
        {"brecpmoth", C(6)},  // first month of the period "起訖月份", ROC year (3 digits) and month
        {"erecpmoth", C(6)},  // last month of the period, same form; periods start in an odd month
        {"rphead3", C(2)},    // track letters of track 3 "發票字軌"
        {"rphead2", C(2)},    // track letters of track 2
        {"init3", C(8)},      // first number of track 3, 8 digits "起訖號碼"
        {"init2", C(8)},      // first number of track 2
        {"final3", C(8)},     // last number of track 3
        {"final2", C(8)},     // last number of track 2
        {"nowcount3", C(8)},  // last number used on track 3 "目前號碼"; first - 1 on a new allocation
        {"nowcount2", C(8)},  // last number used on track 2
        {"monthno", C(10)},
        {"rpdate3", D()},
        {"rpdate2", D()},
        {"rfixmark", I()},    // 1 = paper invoices of both kinds use track 3; set by no window
        {"clsmark", I()},     // 1 once the last number of a track is taken
        {"machno", C(10)},    // cashier station the allocation belongs to
        {"premark", I()},     // 1 = fetched ahead for the next period "預取"
    }, {Tag("recpseqd", "datadate"), Tag("recpseqn", "tradeno")}});

    // Invoice periods for which an allocation was bought at the cashier.
    c.addTable({"RPHEAD", Dbc::LQ, {
        {"monthno", C(10)},  // the period's last month, ROC year and month digits (11312)
        {"rpbdate", D()},    // first day of the period
        {"rpedate", D()},    // last day of the period
    }, {Tag("rpheadn", "monthno")}});

    // Track letters bought for an invoice period: one duplicate and one triplicate row per set.
    c.addTable({"RPHITEM", Dbc::LQ, {
        {"monthno", C(10)},    // the period (RPHEAD.monthno)
        {"rpbdate", D()},      // first day of the period
        {"rpedate", D()},      // last day of the period
        {"line_no", N(5, 1)},  // line number within the period
        {"taxtype", C(1)},     // invoice kind: "2" duplicate, "3" triplicate
        {"recphead", C(2)},    // the track letters
        {"rem", C(20)},
    }, {Tag("rphitemn", "monthno")}});

    // Tickets sold on a sale (TICKET rows of database HK). Key tradeno + ticketno, kept unique by the
    // cashier.
    c.addTable({"OPITEMT", Dbc::LQ, {
        {"tradeno", C(10)},   // sale number (OUTP.tradeno)
        {"ticketno", C(20)},  // ticket number (TICKET.ticketno)
        {"goodno", C(20)},    // the ticket's goods (GOODS.goodno)
    }, {Tag("opitemtn", "tradeno + ticketno")}});

    // Purchase documents (headers). Key tradeno.
    c.addTable({"INP", Dbc::LQ, {
        {"tradeno", C(10)},        // purchase number "進貨單號"; numbered by 5/76
        {"pono", C(10)},
        {"supno", C(10)},          // supplier "廠商代號" (SUP.supno)
        {"tradedate", D()},        // purchase date "進貨日期"
        {"recpno", C(10)},         // the supplier's invoice number "發票號碼"
        {"addresss", C(50)},       // delivery address "交貨地址"
        {"taxmark", N(1)},         // tax kind: 1 added "三聯", 2 included "二聯", 3 zero-rated "零稅"
        {"amount", N(14, 4)},      // subtotal "進貨小計": sum of quantity × unit cost
        {"tax", N(10)},            // kind 1: ROUND(amount × taxrate / 100, 0) unless typed; else 0
        {"salesno", C(10)},
        {"stno", C(10)},           // receiving warehouse "進貨庫別" (STOCK.stno)
        {"moneypay", N(14, 4)},    // amount paid "實    付"
        {"discount", N(14, 4)},    // allowance "折    讓"
        {"tpay", N(14, 4)},
        {"tdis", N(14, 4)},
        {"clsmark", C(1)},         // carried; the supplier statement counts a purchase marked "a" as negative
        {"tamount", N(14, 4)},     // total "總計金額": amount + tax
        {"unpay", N(14, 4)},
        {"remark", C(50)},         // remark "備    註"
        {"monthsec", C(10)},       // account month "帳款月份", YYYYMM (ROC year when 1/31 is "0")
        {"sendtype", C(12)},       // carried; handed to the purchase print
        {"exrate", N(10, 4)},      // exchange rate, 1 on a new document; 0 counts as 1
        {"curtype", C(3)},         // currency: 5/73, or "NTD" when blank
        {"accno", C(10)},
        {"carcost", N(12, 2)},
        {"toolcost", N(12, 2)},
        {"elsecost", N(12, 2)},
        {"payamo", N(14, 4)},
        {"payment", C(60)},        // payment terms "付款方式" built from SUP.paytype and SUP.payday
        {"invono", C(10)},
        {"discrate", N(10, 4)},
        {"postage", N(10, 2)},
        {"commission", N(14, 4)},
        {"profit", N(14, 4)},
        {"sgateno", C(10)},
        {"billno", C(15)},
        {"ctmno", C(10)},
        {"taxrate", N(10, 4)},     // tax rate in percent (2/206, else 5); a stored 0 counts as 5
        {"tax2", N(14, 4)},        // tax contained in the total of kind 2; 0 otherwise
        {"payrem", C(100)},        // payment note "付款說明"
        {"paydate", D()},          // payment date "付款日期"
        {"imaxno", I()},           // last line serial handed out; a new line takes imaxno + 1 as pkno
    }, {Tag("inpd", "tradedate"), Tag("inpn", "tradeno")},
    // Two live purchases with one number would share their lines: the file refuses the second.
    {{"tradeno"}}});

    // Purchase lines. Key tradeno + line_no.
    c.addTable({"IPITEM", Dbc::LQ, {
        {"tradeno", C(10)},       // purchase number, copied from the header at save
        {"supno", C(10)},         // supplier, copied from the header
        {"line_no", N(5, 1)},     // line number "項次", renumbered 1, 2, 3 ... at save
        {"tradedate", D()},       // purchase date, copied from the header
        {"goodno", C(20)},        // item "貨品代號" (GOODS.goodno)
        {"shipdate", D()},
        {"saleprice", N(14, 4)},  // unit cost "單價"
        {"tradeqty", N(13, 3)},   // quantity "進貨數量"; a line of 0 is dropped at save
        {"shipqty", N(13, 3)},
        {"pono", C(10)},
        {"pquan1", N(10, 4)},
        {"pquan2", N(10, 4)},
        {"pqty1", N(13, 3)},
        {"pqty2", N(13, 3)},
        {"pqty4", N(13, 3)},
        {"punit1", C(4)},
        {"punit2", C(4)},
        {"unit", C(4)},           // carried; the window shows GOODS.unit instead
        {"sgateno", C(10)},
        {"gmark", C(1)},
        {"curtype", C(3)},
        {"exrate", N(10, 4)},
        {"recpno", C(10)},
        {"rem", C(20)},
        {"taxrate", N(10, 4)},    // the header's tax rate, copied at save
        {"gtaxmark", C(10)},
        {"taxamt", N(14, 4)},     // the line's share of the tax, computed at save
        {"pkno", I()},            // line serial, unique within the document
    }, {Tag("ipitemn", "tradeno"), Tag("ipitemng", "tradeno + STR(line_no, 5, 0)")}});

    // Warehouses.
    c.addTable({"STOCK", Dbc::LQ, {
        {"stno", C(10)},    // warehouse number "庫別代號", typed; the key
        {"stname", C(20)},  // warehouse name "庫別名稱"
        {"remark", M()},    // remark "備　　註"; not exchanged with the cloud
    }, {Tag("stockn", "stno")}});

    // Period counters of purchase numbers (modes 5/76 "2" and "3"); one row per period. No tag.
    c.addTable({"ISEQNO", Dbc::LQ, {
        {"seqno", C(10)},  // last number of a period: YYYYMMDD + 2 digits, or YYMM + 4 digits
    }, {}});

    // Cashier stations.
    c.addTable({"MACH", Dbc::LQ, {
        {"machno", C(10)},    // station number "機台編號", typed; the key
        {"machname", C(30)},  // station name "機台名稱"
        {"stno", C(10)},      // the station's warehouse (STOCK.stno); new sales take it
        {"tno", C(10)},       // invoice allocation in use "發票序號" (RECPSEQ.tradeno), while 3/111 is "1"
        {"remark", M()},      // remark "備　　註"
    }, {Tag("machn", "machno")}});

    // Consignment-in documents: goods a member leaves with the venue. Key tradeno.
    c.addTable({"CTMSIN", Dbc::LQ, {
        {"tradeno", C(10)},  // consignment-in number "寄倉單號": SEQNO.ujinseqno when 5/79 is "0", else typed
        {"datadate", D()},   // date "寄倉日期"
        {"ctmno", C(10)},    // member "會員代號" (CTM.ctmno)
        {"remark", C(100)},  // remark "備    註"
        {"imaxno", I()},     // last line serial handed out
    }, {Tag("ctmsinn", "tradeno")}});

    // Consignment-in lines. Key tradeno + line_no; the tag is not unique.
    c.addTable({"UJITEM", Dbc::LQ, {
        {"tradeno", C(10)},      // consignment-in number, copied from the header at save
        {"datadate", D()},       // date, copied from the header
        {"line_no", N(5, 1)},    // line number "項次", renumbered at save
        {"goodno", C(20)},       // item "貨品代號" (GOODS.goodno)
        {"tradeqty", N(14, 3)},  // quantity left "寄倉數量" (one place wider than UJPITEM)
        {"rem", C(60)},          // line remark "備註"
        {"pkno", I()},           // line serial "序"
        {"ctmno", C(10)},        // member, copied from the header
    }, {Tag("ujitemn", "tradeno + goodno")}});

    // What one member has stored of one item; rows are added on first touch and never removed.
    c.addTable({"CGOODS", Dbc::LQ, {
        {"ctmno", C(10)},        // member (CTM.ctmno)
        {"goodno", C(20)},       // item (GOODS.goodno)
        {"quantity", N(13, 3)},  // consigned less consumed; may fall below 0
    }, {Tag("cgoodcn", "ctmno + goodno")}});

    // Consumption documents: a member draws stored goods. Key tradeno.
    c.addTable({"UJMOP", Dbc::LQ, {
        {"tradeno", C(10)},  // consumption number "領用單號": SEQNO.ujmopseqno when 5/81 is "0", else typed
        {"datadate", D()},   // date "領用日期"
        {"ctmno", C(10)},    // member "會員代號" (CTM.ctmno)
        {"remark", C(100)},  // remark "備    註"
        {"imaxno", I()},     // last line serial handed out
    }, {Tag("ujmopn", "tradeno")}});

    // Consumption lines. Key tradeno + line_no; the tag is not unique.
    c.addTable({"UJPITEM", Dbc::LQ, {
        {"tradeno", C(10)},      // consumption number, copied from the header at save
        {"datadate", D()},       // date, copied from the header
        {"line_no", N(5, 1)},    // line number "項次", renumbered at save
        {"goodno", C(20)},       // item "貨品代號" (GOODS.goodno)
        {"tradeqty", N(13, 3)},  // quantity drawn "領用數量"
        {"rem", C(60)},          // line remark "備註"
        {"pkno", I()},           // line serial "序"
        {"ctmno", C(10)},        // member, copied from the header
    }, {Tag("ujpitemn", "tradeno + goodno")}});

    // Manual point adjustments of a member. Key tradeno.
    c.addTable({"ADPOINT", Dbc::LQ, {
        {"tradeno", C(15)},      // adjustment number "異動單號": SEQNO.adpseqno when 5/118 is "0"
        {"tradedate", D()},      // date "異動日期"
        {"ctmno", C(10)},        // member "會員代號" (CTM.ctmno)
        {"cardno", C(20)},       // carried; a hidden column of the search results
        {"addpoint", N(13, 3)},  // points added "加值點數"
        {"usepoint", N(13, 3)},  // points deducted "扣點點數"
        {"remark", M()},         // remark
        {"uniqty", N(13, 3)},
        {"pointchg", N(13, 3)},  // net change "異動點數" = addpoint - usepoint; added to CTM.pointqty
    }, {Tag("adpointn", "tradeno")}});

    // Prepaid top-up receipts; each adds preamt to CTM.prepay. A void keeps the row (outmark 1). Key
    // cashino.
    c.addTable({"PREOUT", Dbc::LQ, {
        {"cashino", C(10)},       // receipt number "收款單號", numbered by 5/154
        {"ctmno", C(10)},         // member "會員代號" (CTM.ctmno)
        {"datadate", D()},        // top-up date "收款日期"
        {"cashpay", N(14, 4)},    // amount paid "預收金額"
        {"subpay", N(14, 4)},     // bonus "贈送金額"
        {"preamt", N(14, 4)},     // amount credited "合計預收" = cashpay + subpay
        {"recpno", C(10)},        // invoice number "發票號碼"
        {"remark", M()},          // remark (back office)
        {"schno", C(10)},         // shift: the current one at the front desk, chosen in the back office
        {"outmark", I()},         // 0 valid, 1 void
        {"taxamount", N(14, 4)},  // invoice amount: cashpay, without the bonus
        {"ctmidno", C(10)},       // buyer's business number "統一編號"
        {"salesno", C(10)},       // cashier "收銀人員" (SALES.salesno)
        {"tradetime", C(5)},      // time of the top-up "收款時間", HH:MM
        {"chkcode", C(4)},        // e-invoice random code, 4 digits
        {"tax3", N(14, 4)},       // e-invoice tax: cashpay - tax2price with a buyer number, else 0
        {"saleamo", N(14, 4)},    // e-invoice taxable amount
        {"freeamo", N(14, 4)},    // e-invoice tax-free amount; left 0
        {"zeroamo", N(14, 4)},    // e-invoice zero-rated amount; set to 0
        {"brecpdate", D()},       // void date
        {"badrem", C(50)},        // void reason
        {"btime", C(5)},          // void time
        {"loveid", C(10)},        // donation code (e-invoice)
        {"carryid", C(10)},       // carrier number (e-invoice)
        {"transmk", I()},
        {"btransmk", I()},
        {"prtmark", I()},         // 1 once the e-invoice proof is printed
        {"tax2price", N(14, 4)},  // the invoice line's unit price: net of tax with a buyer number
        {"dtype", C(2)},          // "TZ" when the invoice tax option 2/205 is zero-rated, else blank
        {"goodname2", C(100)},    // text of the invoice's single line: 5/123, 24 characters, trimmed
    }, {Tag("preoutn", "cashino")}});

    // Loans of rental items; lending and return also set and clear the loan fields of GOODS. Key tradeno.
    c.addTable({"BORROW", Dbc::LQ, {
        {"tradeno", C(10)},  // loan number "借貨單號": SEQNO.rentseqno when 5/159 is "0", else typed
        {"tradedate", D()},  // loan date "借貨日期"
        {"goodno", C(20)},   // item lent "品項代號" (GOODS.goodno with rentmk 1)
        {"pretdate", D()},   // expected return date "預計歸還日"
        {"rem1", C(100)},    // remark; the return replaces it with the remark typed then
        {"rem2", C(100)},
        {"rretdate", D()},   // actual return date "實際歸還日"; blank while the item is out
        {"ctmno", C(10)},    // member who borrowed "會員代號" (CTM.ctmno)
    }, {Tag("borrown", "tradeno")}});

    // Member leave; its days push CTM.enddate later. Key srno.
    c.addTable({"SREST", Dbc::LQ, {
        {"srno", C(10)},       // leave number "請假單號": SEQNO.srestseqno when 5/318 is "0", else typed
        {"datadate", D()},     // entry date "建檔日期"
        {"ctmno", C(10)},      // member "會員代號" (CTM.ctmno)
        {"srtday", N(14, 4)},  // leave days "請假天數" = edate - bdate + 1
        {"bdate", D()},        // first day of leave "請假起日"
        {"edate", D()},        // last day of leave "請假止日"
        {"rem", C(60)},        // remark
    }, {Tag("srestn", "srno")}});

    // What a document moved besides its lines and stock (documents/sale_moves.h), one row beside
    // each sale and return saved since it was kept: what each payment kind kept after the change,
    // the member's prepaid balance written off, the points and the validity days. A return's row is
    // what it took back, negative. The void of a document puts its row back, once (backmk).
    c.addTable({"SALEMOVE", Dbc::LQ, {
        {"tradeno", C(10)},    // the document (OUTP.tradeno)
        {"mtradeno", C(10)},   // the sale a return took back from; blank for a sale
        {"ctmno", C(10)},      // the member whose balances it moved; blank when none did
        {"cashpay", N(14, 4)}, // what each payment kind kept once the change was paid
        {"crdpay", N(14, 4)},
        {"billpay", N(14, 4)},
        {"pcardpay", N(14, 4)},
        {"debtamt", N(14, 4)},
        {"discount", N(14, 4)},
        {"othpay1", N(14, 4)},
        {"othpay2", N(14, 4)},
        {"othpay3", N(14, 4)},
        {"prepaymk", I()},     // 1: other 2 wrote off the member's prepaid balance (5/120 then)
        {"pointsmk", I()},     // 1: other 3 was the points discount (5/83 then)
        {"prepay", N(14, 4)},  // written off CTM.prepay
        {"addpoint", N(13, 3)},// points added to CTM.pointqty
        {"usepoint", N(13, 3)},// points taken off it
        {"effdays", N(10)},    // validity days added to CTM.enddate
        {"stdate", D()},       // CTM.stdate and enddate before the move
        {"enddate", D()},
        {"stdate2", D()},      // and after it
        {"enddate2", D()},
        {"backmk", I()},       // 1 once the void of `tradeno` put it back
    }, {Tag("salemoven", "tradeno"), Tag("salemovem", "mtradeno")}});

    // The validity a prepaid receipt renewed (members/prepaid.h renewValidity), one row beside each
    // receipt saved since it was kept whose renewal moved the member's end date: the dates before
    // and after, and the days it moved. The receipt's void puts them back (documents/sale_moves.h).
    c.addTable({"PREMOVE", Dbc::LQ, {
        {"cashino", C(10)},   // the receipt (PREOUT.cashino)
        {"ctmno", C(10)},     // the member whose dates it moved (CTM.ctmno)
        {"effdays", N(10)},   // days the end date moved
        {"stdate", D()},      // CTM.stdate and enddate before the renewal
        {"enddate", D()},
        {"stdate2", D()},     // and after it
        {"enddate2", D()},
    }, {Tag("premoven", "cashino")}});
    // clang-format on
}

}  // namespace hd::schema
