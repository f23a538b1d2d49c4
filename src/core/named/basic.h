#pragma once
// The named settings of flag strings 1, 2, 3, 9, 0 and a to j (entry.h tells the kinds and their
// readers). Each comment says what the place means as its settings window shows it.
#include "core/named/entry.h"

namespace hd::settings::named {

// clang-format off
inline constexpr std::array kBasic = std::to_array<Entry>({
    // ---- string 1
    // Decimals of quantities, unit prices and amounts: 0 to 4 places, as the general settings'
    // spinners allow (a stored digit beyond reads 4).
    {.name = "quantityDecimals", .string = "", .pos = 250, .kind = Kind::Digit, .max = 4},
    {.name = "priceDecimals", .string = "", .pos = 251, .kind = Kind::Digit, .max = 4},
    {.name = "amountDecimals", .string = "", .pos = 252, .kind = Kind::Digit, .max = 4},
    // The date form ("[01]日期型態"): 0 the year of the Republic with '.', 1 month/day/year,
    // 2 year/month/day, 3 day/month/year; any other reads as 0.
    {.name = "dateForm", .string = "", .pos = 31, .kind = Kind::Choice, .max = 3},
    // The rights check ("[02]密碼檢查"): '1' makes every window look its rights up.
    {.name = "rightsCheck", .string = "", .pos = 40},
    // The pick tile's goods window takes the switch as off for '0' alone (a blank checks rights).
    {.name = "pickTileRightsCheck", .string = "", .pos = 40, .off = '0', .reading = "rightsCheck"},
    // '0' renumbers the remaining lines of a grid after a line is removed; any other keeps the gap.
    {.name = "renumberLines", .string = "", .pos = 26, .on = '0'},
    // '!' hides the browse button of the record pointer bar.
    {.name = "browseHidden", .string = "", .pos = 29, .on = '!'},
    // The conversion type of a report when its caller passes 0 (0: the spreadsheet list).
    {.name = "reportConversion", .string = "", .pos = 58, .kind = Kind::Digit},
    // '0': choosing a printer opens the page set-up of the current printer.
    {.name = "pageSetupOnPick", .string = "", .pos = 60, .on = '0'},
    // '1' (set so at every start): key checks and first-and-last lookups use queries.
    {.name = "keyLookupsByQuery", .string = "", .pos = 61},
    // '1' with `pkillmark`: a removed master row is marked (delmark, deldate) instead.
    {.name = "markRemovedRows", .string = "", .pos = 76},
    // '1': the next printed report asks for its page range.
    {.name = "askPageRange", .string = "", .pos = 78},
    // '1': key boxes turn what is typed to upper case.
    {.name = "upperCaseKeys", .string = "", .pos = 80},
    // '1': the printer buttons show the page set-up of this system, not the platform's dialog.
    {.name = "ownPageSetup", .string = "", .pos = 85},
    // '0': a layout's page-number mark is not looked for.
    {.name = "pageNumbersOff", .string = "", .pos = 92, .on = '0'},
    // '0': the version upgrade check runs at start (a blank: no check at all).
    {.name = "versionCheck", .string = "", .pos = 105, .on = '0'},
    // Where phrase lookups come from: '0' the phrase window, '2' the server's phrase table, any
    // other (a blank too, 1) the phrase table of the station.
    {.name = "phraseSource", .string = "", .pos = 106, .kind = Kind::Choice, .max = 2, .fallback = 1},
    // '!': the settings changes of a save are also shown in a box.
    {.name = "showSettingsChanges", .string = "", .pos = 107, .on = '!'},
    // '!': the print bar hides its export button.
    {.name = "exportHidden", .string = "", .pos = 108, .on = '!'},
    // '1': the adjust button of the record and print bars never shows.
    {.name = "adjustHidden", .string = "", .pos = 111},
    // The page count of a report: 1 or 2 the counting method, anything else as the caller asks.
    {.name = "pageCountMethod", .string = "", .pos = 112, .kind = Kind::Choice, .max = 2},
    // '1' (set so at every start): the record command bar does not ask to go on after a save.
    {.name = "noQuestionAfterSave", .string = "", .pos = 113},
    // Numbering of members ("[01]客戶代號"): '1' typed (自定), otherwise serial, with the head
    // character after it.
    {.name = "memberNumbering", .string = "", .pos = 299, .kind = Kind::Choice, .max = 1},
    {.name = "memberHead", .string = "", .pos = 300, .kind = Kind::Text},
    // Numbering of suppliers ("[04]廠商代號"): '0' serial (a blank: typed), with the head character
    // after it.
    {.name = "serialSupplierNumbers", .string = "", .pos = 301, .on = '0'},
    {.name = "supplierHead", .string = "", .pos = 302, .kind = Kind::Text},
    // The mark the supplier statement's layout gets as cPmark (one character, as stored).
    {.name = "statementMark", .string = "", .pos = 273, .kind = Kind::Text},
    // The goods and SQL tiles: '0' prices every member as dealer level 0 (no dealer prices).
    {.name = "noDealerPrices", .string = "", .pos = 274, .on = '0'},
    // The kind of the pole display's lines (plain tiles and ordering); the tax tile's at 344, with
    // '0' at 345 for the unit price (its switch is at 117).
    {.name = "poleKind", .string = "", .pos = 387, .kind = Kind::Choice, .fallback = -1},
    {.name = "taxTilePoleKind", .string = "", .pos = 344, .kind = Kind::Choice, .fallback = -1},
    {.name = "taxTilePoleTotal", .string = "", .pos = 345, .off = '0'},
    // '!': the tax tile hands its lines to the kitchen.
    {.name = "taxTileToKitchen", .string = "", .pos = 399, .on = '!'},
    // The ordering screens' customer display: '1' at 199 and '0' at 200.
    {.name = "orderCustomerDisplay", .string = "", .pos = 199},
    {.name = "orderCustomerDisplayToo", .string = "", .pos = 200, .on = '0'},
    // The payment window's older drawer key: '1' on at 297; '0' at 397 the drawer's serial port,
    // otherwise the printer named at 304 (40 places) while 303 is '1'.
    {.name = "oldDrawerKey", .string = "", .pos = 297},
    {.name = "oldDrawerKeySerial", .string = "", .pos = 397, .on = '0'},
    {.name = "oldDrawerKeyPrinterOn", .string = "", .pos = 303},
    {.name = "oldDrawerKeyPrinter", .string = "", .pos = 304, .len = 40, .kind = Kind::Text},
    // The audit log ("[07]異動記錄"): '1' starts it (the table is made and archived at start, the
    // windows write their entry rows); the writer of the rows lets every value but '0' through.
    {.name = "auditLog", .string = "", .pos = 104},
    {.name = "auditRows", .string = "", .pos = 104, .off = '0', .reading = "auditLog"},
    // ---- string 2
    // Numbering of sales ("[02]消費單號"): 0 serial, 1 typed at checkout, 2 year-month-day, 3
    // year-month, 4 short code; the head character after it.
    {.name = "saleNumbering", .string = "2", .pos = 201, .kind = Kind::Choice, .max = 4},
    {.name = "saleHead", .string = "2", .pos = 202, .kind = Kind::Text},
    // Invoice setting numbers ("[03]發票設定序號"): '1' typed, otherwise serial; the head character.
    {.name = "invoiceSettingTyped", .string = "2", .pos = 203},
    {.name = "invoiceSettingHead", .string = "2", .pos = 204, .kind = Kind::Text},
    // Tax kind of new sales, purchases and prepayment invoices ("稅　　別"): 0 added on top,
    // 1 included, 2 exempt.
    {.name = "taxKind", .string = "2", .pos = 205, .kind = Kind::Choice, .max = 2},
    // Purchases take any other character than '0' to '2' as no tax kind (-1).
    {.name = "purchaseTaxKind", .string = "2", .pos = 205, .kind = Kind::Choice, .max = 2, .fallback = -1,
     .reading = "taxKind"},
    // The custom tax rate in percent ("稅率").
    {.name = "taxRate", .string = "2", .pos = 206, .len = 4, .kind = Kind::Decimal},
    // The standard invoice allocation of the cashier (a setting number).
    {.name = "invoiceAllocation", .string = "2", .pos = 210, .len = 10, .kind = Kind::Text},
    // Rows of a triplicate invoice page; 0 or none: 8 (a place of its own, on the general settings'
    // peripherals page).
    {.name = "triplicateRows", .string = "2", .pos = 11, .len = 2, .kind = Kind::Number, .fallback = 0},
    // "[01]前檯結帳其它名稱(一) (二) (三)": the names of the three other payments; not set, each
    // window keeps its own caption.
    {.name = "otherPayment1Name", .string = "2", .pos = 220, .len = 8, .kind = Kind::Text},
    {.name = "otherPayment2Name", .string = "2", .pos = 228, .len = 8, .kind = Kind::Text},
    {.name = "otherPayment3Name", .string = "2", .pos = 236, .len = 8, .kind = Kind::Text},
    // "[02]前檯操作時需驗證密碼時採": '1' a manager confirms with account and password.
    {.name = "confirmWithPassword", .string = "2", .pos = 244},
    // "[03]折扣代碼": the goods code under which a whole-sale discount is recorded.
    {.name = "discountGoods", .string = "2", .pos = 245, .len = 20, .kind = Kind::Text},
    // "[04]結帳發票預設": '0' the payment window prints the invoice; "[05]前台不列發票預設稅別": '0'
    // the preset follows [04], '1' the invoice is always printed.
    {.name = "printInvoicePreset", .string = "2", .pos = 265, .on = '0'},
    {.name = "invoicePresetByKind", .string = "2", .pos = 266, .on = '0'},
    // "[06]前台銷售成本採": '1' the standard cost, '0' the moving average.
    {.name = "standardCost", .string = "2", .pos = 267},
    // "[07]數字鍵盤自訂按鍵設定(一) … (六)": what the amount keypad's six quick keys add, five places
    // each (the key shows the text without its blanks); none or 0 keeps 1000, 500, 100, 50, 10, 5.
    {.name = "amountKey1", .string = "2", .pos = 268, .len = 5, .kind = Kind::Text},
    {.name = "amountKey2", .string = "2", .pos = 273, .len = 5, .kind = Kind::Text},
    {.name = "amountKey3", .string = "2", .pos = 278, .len = 5, .kind = Kind::Text},
    {.name = "amountKey4", .string = "2", .pos = 283, .len = 5, .kind = Kind::Text},
    {.name = "amountKey5", .string = "2", .pos = 288, .len = 5, .kind = Kind::Text},
    {.name = "amountKey6", .string = "2", .pos = 293, .len = 5, .kind = Kind::Text},
    // The top-up keypad's quick keys, read the same way from 174 on, the sixth at 169, and the
    // number their amounts are multiplied by at 164 (0 or none: 1).
    {.name = "topUpMultiplier", .string = "2", .pos = 164, .len = 5, .kind = Kind::Decimal},
    {.name = "topUpKey1", .string = "2", .pos = 174, .len = 5, .kind = Kind::Text},
    {.name = "topUpKey2", .string = "2", .pos = 179, .len = 5, .kind = Kind::Text},
    {.name = "topUpKey3", .string = "2", .pos = 184, .len = 5, .kind = Kind::Text},
    {.name = "topUpKey4", .string = "2", .pos = 189, .len = 5, .kind = Kind::Text},
    {.name = "topUpKey5", .string = "2", .pos = 194, .len = 5, .kind = Kind::Text},
    {.name = "topUpKey6", .string = "2", .pos = 169, .len = 5, .kind = Kind::Text},
    // '1': the punch clock is used.
    {.name = "punchClock", .string = "2", .pos = 401},
    // The scale tile's own scale: '1' on, the port at 2 (two places); its tries at 0/5.
    {.name = "scaleTileScale", .string = "2", .pos = 1},
    {.name = "scaleTilePort", .string = "2", .pos = 2, .len = 2, .kind = Kind::Number},
    // The label tile: '1' prints at once, '0' recomputes the expiry date, any other character
    // (-1) neither.
    {.name = "labelTilePrint", .string = "2", .pos = 339, .kind = Kind::Choice, .fallback = -1},
    // The tax tile in a foreign currency ('1'), its price converted by the rate ('1' at 344).
    {.name = "taxTileForeign", .string = "2", .pos = 340},
    {.name = "taxTileForeignPrice", .string = "2", .pos = 344},
    // How the ordering screens price for members (a code character).
    {.name = "orderMemberPricing", .string = "2", .pos = 353, .kind = Kind::Choice},
    // '1': the picture menu asks for the quantity; '1': a discount shows as an amount.
    {.name = "askQtyOnPicture", .string = "2", .pos = 392},
    {.name = "discountShowsAmount", .string = "2", .pos = 394},
    // "結束系統時是否詢問備份": '1' asks for a backup when the system is left.
    {.name = "askBackupOnExit", .string = "2", .pos = 303},
    // ---- string 3
    // "[01]條碼列印採": '1' the card number, otherwise the member or goods code.
    {.name = "labelByCard", .string = "3", .pos = 27},
    // "[03]服務程式採": the label driver, 0 barcode font, 1, 2 … the printer programs.
    {.name = "labelDriver", .string = "3", .pos = 28, .kind = Kind::Choice},
    // "[02]條碼列印程序檔": '1' the site print program prints the labels.
    {.name = "labelSiteProgram", .string = "3", .pos = 39},
    // "[04]條碼內容輸出長度設定": the places a label gives the code, the member's name and the
    // member code or card (0 or none: the label's own length).
    {.name = "labelCodeLength", .string = "3", .pos = 29, .len = 2, .kind = Kind::Number},
    {.name = "labelNameLength", .string = "3", .pos = 31, .len = 2, .kind = Kind::Number},
    {.name = "labelMemberLength", .string = "3", .pos = 33, .len = 2, .kind = Kind::Number},
    // "[05]條碼列印機安裝名稱": the label printer.
    {.name = "labelPrinter", .string = "3", .pos = 40, .len = 50, .kind = Kind::Text},
    // "稅率調整": '!' the custom tax rate (taxRate) applies at the cashier and to prepayments.
    {.name = "customTaxRate", .string = "3", .pos = 90, .on = '!'},
    // '1': ordering lines keep the goods' no-discount mark.
    {.name = "orderNoDiscountMark", .string = "3", .pos = 381},
    // '!': the SQL tile taxes each line.
    {.name = "sqlTileTaxPerLine", .string = "3", .pos = 386, .on = '!'},
    // "[08]前台商品目錄按鈕字型大小": font size of the catalogue keys; 0 or none keeps 12.
    {.name = "catalogueFontSize", .string = "3", .pos = 91, .len = 2, .kind = Kind::Number},
    // "[09]前台預設會員代號": the member of every new sale.
    {.name = "defaultMember", .string = "3", .pos = 93, .len = 10, .kind = Kind::Text},
    // "[10]前台查單是否過濾會員編號": '0' only the sale's member's lines (read: anything but '0'
    // lists all).
    {.name = "lookupAllMembers", .string = "3", .pos = 103, .off = '0'},
    // "[11]逾時費用計算方式": 0 standard, 1 fixed per hour (overtimePerHour), 2 by goods.
    {.name = "overtimeMethod", .string = "3", .pos = 104, .kind = Kind::Choice, .max = 2},
    // The exit billing prices overtime in proportion only at '0': any other character (a blank
    // too, 1) charges by the hour.
    {.name = "exitOvertimeMethod", .string = "3", .pos = 104, .kind = Kind::Choice, .max = 2, .fallback = 1,
     .reading = "overtimeMethod"},
    {.name = "overtimePerHour", .string = "3", .pos = 105, .len = 5, .kind = Kind::Text},
    // "[12]逾時費用若未結帳是否可取消": '1' a sale holding overtime cannot be left or cut.
    {.name = "overtimeKept", .string = "3", .pos = 110},
    // "發票取號": '1' invoice numbers by station, otherwise the standard allocation.
    {.name = "invoiceByStation", .string = "3", .pos = 111},
    // "[13]前台是否顯示目前庫存": '1' the cashier's lines show the stock.
    {.name = "showStock", .string = "3", .pos = 352},
    // "[14]入場狀況是否呈現銷貨備註": '1' the list of guests inside shows the sale's remark (read:
    // anything but '0').
    {.name = "insideRemark", .string = "3", .pos = 353, .off = '0'},
    // The kinds of goods receipt printers 1 to 4 print ("列印組別", set at the cashier): kind codes
    // each followed by a comma, read as stored (the '0' fill is a group of its own).
    {.name = "receiptPrintGroup1", .string = "3", .pos = 112, .len = 60, .kind = Kind::Text},
    {.name = "receiptPrintGroup2", .string = "3", .pos = 172, .len = 60, .kind = Kind::Text},
    {.name = "receiptPrintGroup3", .string = "3", .pos = 232, .len = 60, .kind = Kind::Text},
    {.name = "receiptPrintGroup4", .string = "3", .pos = 292, .len = 60, .kind = Kind::Text},
    // ---- string 9
    // '1': the goods tile adds to the line of the same goods.
    {.name = "goodsTileMerge", .string = "9", .pos = 393},
    // The attendance module: anything but '0' sends the punches up.
    {.name = "attendanceUpload", .string = "9", .pos = 130, .off = '0'},
    // The goods tile's promotion terms: time-limited ('1' at 299), by quantity ('1' at 300), paired
    // ('1' at 305); the SQL tile's quantity tiers ('1' at 338), the goods tile's ('1' at 392); '1'
    // at 397 warns of low stock after a sale.
    {.name = "promotionsTimeLimited", .string = "9", .pos = 299},
    {.name = "promotionsByQuantity", .string = "9", .pos = 300},
    {.name = "pairedPromotions", .string = "9", .pos = 305},
    {.name = "sqlTileTiers", .string = "9", .pos = 338},
    {.name = "goodsTileTiers", .string = "9", .pos = 392},
    {.name = "lowStockWarning", .string = "9", .pos = 397},
    // ---- string 0
    // English captions and messages: '!' in place 97.
    {.name = "english", .string = "0", .pos = 97, .on = '!'},
    // '!': the keyboard layouts of English and Chinese are loaded, and phrase boxes switch them.
    {.name = "keyboardLayouts", .string = "0", .pos = 129, .on = '!'},
    // '!': temporary table names end with the time of day.
    {.name = "timedTempNames", .string = "0", .pos = 195, .on = '!'},
    // The tiles' scale (string 0 from 171): 171 the pole display shows the total (anything but
    // '0') or the unit price ('0'); 172 '1' the scale module; 173 '0' the goods are weighed at the
    // press; 174 the port and 177 the tries (two places each); 176 '1' catties; 183 '0' the plain
    // tiles weigh too; 184 '1' the weight as text; 189 the catty form; 192 '1' the tare of the
    // goods, 193 '1' shown; 201 '1' asks the tare, 202 '1' shows it; 5 the scale tile's tries.
    {.name = "poleShowsTotal", .string = "0", .pos = 171, .off = '0'},
    // The tare tile reads it as '0' the unit price, '1' the total, '2' the weight, any other (-1)
    // nothing.
    {.name = "poleShows", .string = "0", .pos = 171, .kind = Kind::Choice, .max = 2, .fallback = -1,
     .reading = "poleShowsTotal"},
    {.name = "scaleModule", .string = "0", .pos = 172},
    {.name = "weighAtPress", .string = "0", .pos = 173, .on = '0'},
    {.name = "scalePort", .string = "0", .pos = 174, .len = 2, .kind = Kind::Number},
    {.name = "weightInCatties", .string = "0", .pos = 176},
    {.name = "scaleTries", .string = "0", .pos = 177, .len = 2, .kind = Kind::Number},
    {.name = "plainTilesWeigh", .string = "0", .pos = 183, .on = '0'},
    // '1': the people-count tile also opens a new line for editing.
    {.name = "peopleTileLineEdit", .string = "0", .pos = 181},
    {.name = "weightAsText", .string = "0", .pos = 184},
    {.name = "cattyForm", .string = "0", .pos = 189, .kind = Kind::Choice},
    {.name = "scaleTare", .string = "0", .pos = 192},
    {.name = "scaleTareShown", .string = "0", .pos = 193},
    {.name = "askTare", .string = "0", .pos = 201},
    {.name = "tareShown", .string = "0", .pos = 202},
    {.name = "scaleTileTries", .string = "0", .pos = 5, .len = 2, .kind = Kind::Number},
    // '!' at 200: the pole display shows the line's remark.
    {.name = "poleRemark", .string = "0", .pos = 200, .on = '!'},
    // The ordering screens: '1' at 196 and 197 remind of what is left; '!' at 186 turns the
    // check of who holds a table off; tastes on sale only: '!' at 204 (server), 199 (own file).
    {.name = "remindLeft", .string = "0", .pos = 196},
    {.name = "remindLeftToo", .string = "0", .pos = 197},
    {.name = "tableHolderUnchecked", .string = "0", .pos = 186, .on = '!'},
    {.name = "tastesOnSaleServer", .string = "0", .pos = 204, .on = '!'},
    {.name = "tastesOnSaleLocal", .string = "0", .pos = 199, .on = '!'},
    // '!': a table is held in the name of the machine, otherwise of the program's run.
    {.name = "tableLockByHost", .string = "0", .pos = 96, .on = '!'},
    // The currency sign of the ordering screens: '!' at 95 takes the three places from 92, else "NT".
    {.name = "ownCurrencySign", .string = "0", .pos = 95, .on = '!'},
    {.name = "currencySign", .string = "0", .pos = 92, .len = 3, .kind = Kind::Text},
    // ---- strings a to j
    // The SQL tile's promotion terms: time-limited ('1' at a/111), by quantity ('1' at a/112), the
    // preset price yields ('0' at a/113); the goods tile's preset yields with '0' at a/241.
    {.name = "sqlTileTimeLimited", .string = "a", .pos = 111},
    {.name = "sqlTileByQuantity", .string = "a", .pos = 112},
    {.name = "sqlTilePresetYields", .string = "a", .pos = 113, .on = '0'},
    {.name = "goodsTilePresetYields", .string = "a", .pos = 241, .on = '0'},
    // '1' with the promotions on: the promotion hint window opens for a goods key.
    {.name = "promotionHint", .string = "f", .pos = 362},
    // ---- places of the goods tiles and the ordering screens' own (the advanced settings' pages
    // 商品按鈕 and 製程點餐 show them)
    // The plain tiles and the ordering screens write the pole display: '1'.
    {.name = "poleDisplay", .string = "", .pos = 114},
    // The goods tiles' cost: '0' the standard cost `scost`, otherwise the average cost; the rental
    // tiles price by dealer level, anything but '0'; the tax tile writes the pole display ('1'); the
    // process tile's cost, '1' the standard cost.
    {.name = "tileStandardCost", .string = "", .pos = 115, .on = '0'},
    {.name = "rentalDealerPrices", .string = "", .pos = 116, .off = '0'},
    {.name = "taxTilePole", .string = "", .pos = 117},
    {.name = "processTileStandardCost", .string = "", .pos = 118},
    // '!': the tax tile sums the taxable amount line by line.
    {.name = "taxTileTaxPerLine", .string = "2", .pos = 304, .on = '!'},
    // The goods tile's price mode: 0 the list price, 1 the dealer's, 2 the goods' discount, 3 the
    // member's discount, 4 the member's price list, 5 the member's last price.
    {.name = "goodsTilePriceMode", .string = "3", .pos = 354, .kind = Kind::Choice},
    // '1': the group tile's promotions (with f/362 '1' the hint window too).
    {.name = "promotions", .string = "9", .pos = 131},
});
// clang-format on

inline constexpr Digit quantityDecimals = pick<Kind::Digit>(kBasic, "quantityDecimals");
inline constexpr Digit priceDecimals = pick<Kind::Digit>(kBasic, "priceDecimals");
inline constexpr Digit amountDecimals = pick<Kind::Digit>(kBasic, "amountDecimals");
inline constexpr Choice dateForm = pick<Kind::Choice>(kBasic, "dateForm");
inline constexpr Switch rightsCheck = pick<Kind::Switch>(kBasic, "rightsCheck");
inline constexpr Switch pickTileRightsCheck = pick<Kind::Switch>(kBasic, "pickTileRightsCheck");
inline constexpr Switch renumberLines = pick<Kind::Switch>(kBasic, "renumberLines");
inline constexpr Switch browseHidden = pick<Kind::Switch>(kBasic, "browseHidden");
inline constexpr Digit reportConversion = pick<Kind::Digit>(kBasic, "reportConversion");
inline constexpr Switch pageSetupOnPick = pick<Kind::Switch>(kBasic, "pageSetupOnPick");
inline constexpr Switch keyLookupsByQuery = pick<Kind::Switch>(kBasic, "keyLookupsByQuery");
inline constexpr Switch markRemovedRows = pick<Kind::Switch>(kBasic, "markRemovedRows");
inline constexpr Switch askPageRange = pick<Kind::Switch>(kBasic, "askPageRange");
inline constexpr Switch upperCaseKeys = pick<Kind::Switch>(kBasic, "upperCaseKeys");
inline constexpr Switch ownPageSetup = pick<Kind::Switch>(kBasic, "ownPageSetup");
inline constexpr Switch pageNumbersOff = pick<Kind::Switch>(kBasic, "pageNumbersOff");
inline constexpr Switch versionCheck = pick<Kind::Switch>(kBasic, "versionCheck");
inline constexpr Choice phraseSource = pick<Kind::Choice>(kBasic, "phraseSource");
inline constexpr Switch showSettingsChanges = pick<Kind::Switch>(kBasic, "showSettingsChanges");
inline constexpr Switch exportHidden = pick<Kind::Switch>(kBasic, "exportHidden");
inline constexpr Switch adjustHidden = pick<Kind::Switch>(kBasic, "adjustHidden");
inline constexpr Choice pageCountMethod = pick<Kind::Choice>(kBasic, "pageCountMethod");
inline constexpr Switch noQuestionAfterSave = pick<Kind::Switch>(kBasic, "noQuestionAfterSave");
inline constexpr Choice memberNumbering = pick<Kind::Choice>(kBasic, "memberNumbering");
inline constexpr Text memberHead = pick<Kind::Text>(kBasic, "memberHead");
inline constexpr Switch serialSupplierNumbers = pick<Kind::Switch>(kBasic, "serialSupplierNumbers");
inline constexpr Text supplierHead = pick<Kind::Text>(kBasic, "supplierHead");
inline constexpr Text statementMark = pick<Kind::Text>(kBasic, "statementMark");
inline constexpr Switch tileStandardCost = pick<Kind::Switch>(kBasic, "tileStandardCost");
inline constexpr Switch processTileStandardCost = pick<Kind::Switch>(kBasic, "processTileStandardCost");
inline constexpr Switch poleDisplay = pick<Kind::Switch>(kBasic, "poleDisplay");
inline constexpr Choice poleKind = pick<Kind::Choice>(kBasic, "poleKind");
inline constexpr Switch taxTilePole = pick<Kind::Switch>(kBasic, "taxTilePole");
inline constexpr Choice taxTilePoleKind = pick<Kind::Choice>(kBasic, "taxTilePoleKind");
inline constexpr Switch taxTilePoleTotal = pick<Kind::Switch>(kBasic, "taxTilePoleTotal");
inline constexpr Switch rentalDealerPrices = pick<Kind::Switch>(kBasic, "rentalDealerPrices");
inline constexpr Switch taxTileToKitchen = pick<Kind::Switch>(kBasic, "taxTileToKitchen");
inline constexpr Switch orderCustomerDisplay = pick<Kind::Switch>(kBasic, "orderCustomerDisplay");
inline constexpr Switch orderCustomerDisplayToo = pick<Kind::Switch>(kBasic, "orderCustomerDisplayToo");
inline constexpr Switch oldDrawerKey = pick<Kind::Switch>(kBasic, "oldDrawerKey");
inline constexpr Switch oldDrawerKeySerial = pick<Kind::Switch>(kBasic, "oldDrawerKeySerial");
inline constexpr Switch oldDrawerKeyPrinterOn = pick<Kind::Switch>(kBasic, "oldDrawerKeyPrinterOn");
inline constexpr Text oldDrawerKeyPrinter = pick<Kind::Text>(kBasic, "oldDrawerKeyPrinter");
inline constexpr Switch auditLog = pick<Kind::Switch>(kBasic, "auditLog");
inline constexpr Switch auditRows = pick<Kind::Switch>(kBasic, "auditRows");
inline constexpr Choice saleNumbering = pick<Kind::Choice>(kBasic, "saleNumbering");
inline constexpr Text saleHead = pick<Kind::Text>(kBasic, "saleHead");
inline constexpr Switch invoiceSettingTyped = pick<Kind::Switch>(kBasic, "invoiceSettingTyped");
inline constexpr Text invoiceSettingHead = pick<Kind::Text>(kBasic, "invoiceSettingHead");
inline constexpr Choice taxKind = pick<Kind::Choice>(kBasic, "taxKind");
inline constexpr Choice purchaseTaxKind = pick<Kind::Choice>(kBasic, "purchaseTaxKind");
inline constexpr DecimalNumber taxRate = pick<Kind::Decimal>(kBasic, "taxRate");
inline constexpr Text invoiceAllocation = pick<Kind::Text>(kBasic, "invoiceAllocation");
inline constexpr Number triplicateRows = pick<Kind::Number>(kBasic, "triplicateRows");
inline constexpr Text otherPayment1Name = pick<Kind::Text>(kBasic, "otherPayment1Name");
inline constexpr Text otherPayment2Name = pick<Kind::Text>(kBasic, "otherPayment2Name");
inline constexpr Text otherPayment3Name = pick<Kind::Text>(kBasic, "otherPayment3Name");
inline constexpr std::array<Text, 3> otherPaymentNames = {otherPayment1Name, otherPayment2Name, otherPayment3Name};
inline constexpr std::array<Text, 6> amountKeys = {
    pick<Kind::Text>(kBasic, "amountKey1"), pick<Kind::Text>(kBasic, "amountKey2"),
    pick<Kind::Text>(kBasic, "amountKey3"), pick<Kind::Text>(kBasic, "amountKey4"),
    pick<Kind::Text>(kBasic, "amountKey5"), pick<Kind::Text>(kBasic, "amountKey6")};
inline constexpr DecimalNumber topUpMultiplier = pick<Kind::Decimal>(kBasic, "topUpMultiplier");
inline constexpr std::array<Text, 6> topUpKeys = {
    pick<Kind::Text>(kBasic, "topUpKey1"), pick<Kind::Text>(kBasic, "topUpKey2"),
    pick<Kind::Text>(kBasic, "topUpKey3"), pick<Kind::Text>(kBasic, "topUpKey4"),
    pick<Kind::Text>(kBasic, "topUpKey5"), pick<Kind::Text>(kBasic, "topUpKey6")};
inline constexpr Number labelCodeLength = pick<Kind::Number>(kBasic, "labelCodeLength");
inline constexpr Number labelNameLength = pick<Kind::Number>(kBasic, "labelNameLength");
inline constexpr Number labelMemberLength = pick<Kind::Number>(kBasic, "labelMemberLength");
inline constexpr Switch confirmWithPassword = pick<Kind::Switch>(kBasic, "confirmWithPassword");
inline constexpr Text discountGoods = pick<Kind::Text>(kBasic, "discountGoods");
inline constexpr Switch printInvoicePreset = pick<Kind::Switch>(kBasic, "printInvoicePreset");
inline constexpr Switch invoicePresetByKind = pick<Kind::Switch>(kBasic, "invoicePresetByKind");
inline constexpr Switch standardCost = pick<Kind::Switch>(kBasic, "standardCost");
inline constexpr Switch punchClock = pick<Kind::Switch>(kBasic, "punchClock");
inline constexpr Switch scaleTileScale = pick<Kind::Switch>(kBasic, "scaleTileScale");
inline constexpr Number scaleTilePort = pick<Kind::Number>(kBasic, "scaleTilePort");
inline constexpr Choice labelTilePrint = pick<Kind::Choice>(kBasic, "labelTilePrint");
inline constexpr Switch taxTileTaxPerLine = pick<Kind::Switch>(kBasic, "taxTileTaxPerLine");
inline constexpr Switch taxTileForeign = pick<Kind::Switch>(kBasic, "taxTileForeign");
inline constexpr Switch taxTileForeignPrice = pick<Kind::Switch>(kBasic, "taxTileForeignPrice");
inline constexpr Choice orderMemberPricing = pick<Kind::Choice>(kBasic, "orderMemberPricing");
inline constexpr Switch askQtyOnPicture = pick<Kind::Switch>(kBasic, "askQtyOnPicture");
inline constexpr Switch discountShowsAmount = pick<Kind::Switch>(kBasic, "discountShowsAmount");
inline constexpr Switch askBackupOnExit = pick<Kind::Switch>(kBasic, "askBackupOnExit");
inline constexpr Switch labelByCard = pick<Kind::Switch>(kBasic, "labelByCard");
inline constexpr Choice labelDriver = pick<Kind::Choice>(kBasic, "labelDriver");
inline constexpr Switch labelSiteProgram = pick<Kind::Switch>(kBasic, "labelSiteProgram");
inline constexpr Text labelPrinter = pick<Kind::Text>(kBasic, "labelPrinter");
inline constexpr Switch customTaxRate = pick<Kind::Switch>(kBasic, "customTaxRate");
inline constexpr Switch orderNoDiscountMark = pick<Kind::Switch>(kBasic, "orderNoDiscountMark");
inline constexpr Switch sqlTileTaxPerLine = pick<Kind::Switch>(kBasic, "sqlTileTaxPerLine");
inline constexpr Number catalogueFontSize = pick<Kind::Number>(kBasic, "catalogueFontSize");
inline constexpr Text defaultMember = pick<Kind::Text>(kBasic, "defaultMember");
inline constexpr Switch lookupAllMembers = pick<Kind::Switch>(kBasic, "lookupAllMembers");
inline constexpr Choice overtimeMethod = pick<Kind::Choice>(kBasic, "overtimeMethod");
inline constexpr Choice exitOvertimeMethod = pick<Kind::Choice>(kBasic, "exitOvertimeMethod");
inline constexpr Text overtimePerHour = pick<Kind::Text>(kBasic, "overtimePerHour");
inline constexpr Switch overtimeKept = pick<Kind::Switch>(kBasic, "overtimeKept");
inline constexpr Switch invoiceByStation = pick<Kind::Switch>(kBasic, "invoiceByStation");
inline constexpr Switch showStock = pick<Kind::Switch>(kBasic, "showStock");
inline constexpr Switch insideRemark = pick<Kind::Switch>(kBasic, "insideRemark");
inline constexpr Switch attendanceUpload = pick<Kind::Switch>(kBasic, "attendanceUpload");
inline constexpr Switch promotions = pick<Kind::Switch>(kBasic, "promotions");
inline constexpr Switch promotionsTimeLimited = pick<Kind::Switch>(kBasic, "promotionsTimeLimited");
inline constexpr Switch promotionsByQuantity = pick<Kind::Switch>(kBasic, "promotionsByQuantity");
inline constexpr Switch pairedPromotions = pick<Kind::Switch>(kBasic, "pairedPromotions");
inline constexpr Switch sqlTileTiers = pick<Kind::Switch>(kBasic, "sqlTileTiers");
inline constexpr Switch goodsTileTiers = pick<Kind::Switch>(kBasic, "goodsTileTiers");
inline constexpr Switch lowStockWarning = pick<Kind::Switch>(kBasic, "lowStockWarning");
inline constexpr Switch english = pick<Kind::Switch>(kBasic, "english");
inline constexpr Switch keyboardLayouts = pick<Kind::Switch>(kBasic, "keyboardLayouts");
inline constexpr Switch timedTempNames = pick<Kind::Switch>(kBasic, "timedTempNames");
inline constexpr Switch poleShowsTotal = pick<Kind::Switch>(kBasic, "poleShowsTotal");
inline constexpr Choice poleShows = pick<Kind::Choice>(kBasic, "poleShows");
inline constexpr Switch scaleModule = pick<Kind::Switch>(kBasic, "scaleModule");
inline constexpr Switch weighAtPress = pick<Kind::Switch>(kBasic, "weighAtPress");
inline constexpr Number scalePort = pick<Kind::Number>(kBasic, "scalePort");
inline constexpr Switch weightInCatties = pick<Kind::Switch>(kBasic, "weightInCatties");
inline constexpr Number scaleTries = pick<Kind::Number>(kBasic, "scaleTries");
inline constexpr Switch plainTilesWeigh = pick<Kind::Switch>(kBasic, "plainTilesWeigh");
inline constexpr Switch weightAsText = pick<Kind::Switch>(kBasic, "weightAsText");
inline constexpr Choice cattyForm = pick<Kind::Choice>(kBasic, "cattyForm");
inline constexpr Switch scaleTare = pick<Kind::Switch>(kBasic, "scaleTare");
inline constexpr Switch scaleTareShown = pick<Kind::Switch>(kBasic, "scaleTareShown");
inline constexpr Switch askTare = pick<Kind::Switch>(kBasic, "askTare");
inline constexpr Switch tareShown = pick<Kind::Switch>(kBasic, "tareShown");
inline constexpr Number scaleTileTries = pick<Kind::Number>(kBasic, "scaleTileTries");
inline constexpr Switch poleRemark = pick<Kind::Switch>(kBasic, "poleRemark");
inline constexpr Switch remindLeft = pick<Kind::Switch>(kBasic, "remindLeft");
inline constexpr Switch remindLeftToo = pick<Kind::Switch>(kBasic, "remindLeftToo");
inline constexpr Switch tableHolderUnchecked = pick<Kind::Switch>(kBasic, "tableHolderUnchecked");
inline constexpr Switch tastesOnSaleServer = pick<Kind::Switch>(kBasic, "tastesOnSaleServer");
inline constexpr Switch tastesOnSaleLocal = pick<Kind::Switch>(kBasic, "tastesOnSaleLocal");
inline constexpr Switch tableLockByHost = pick<Kind::Switch>(kBasic, "tableLockByHost");
inline constexpr Switch ownCurrencySign = pick<Kind::Switch>(kBasic, "ownCurrencySign");
inline constexpr Text currencySign = pick<Kind::Text>(kBasic, "currencySign");
inline constexpr Switch sqlTileTimeLimited = pick<Kind::Switch>(kBasic, "sqlTileTimeLimited");
inline constexpr Switch sqlTileByQuantity = pick<Kind::Switch>(kBasic, "sqlTileByQuantity");
inline constexpr Switch sqlTilePresetYields = pick<Kind::Switch>(kBasic, "sqlTilePresetYields");
inline constexpr Switch goodsTilePresetYields = pick<Kind::Switch>(kBasic, "goodsTilePresetYields");
inline constexpr Switch promotionHint = pick<Kind::Switch>(kBasic, "promotionHint");
inline constexpr std::array<Text, 4> receiptPrintGroups = {
    pick<Kind::Text>(kBasic, "receiptPrintGroup1"), pick<Kind::Text>(kBasic, "receiptPrintGroup2"),
    pick<Kind::Text>(kBasic, "receiptPrintGroup3"), pick<Kind::Text>(kBasic, "receiptPrintGroup4")};
inline constexpr Switch noDealerPrices = pick<Kind::Switch>(kBasic, "noDealerPrices");
inline constexpr Choice goodsTilePriceMode = pick<Kind::Choice>(kBasic, "goodsTilePriceMode");
inline constexpr Switch goodsTileMerge = pick<Kind::Switch>(kBasic, "goodsTileMerge");
inline constexpr Switch peopleTileLineEdit = pick<Kind::Switch>(kBasic, "peopleTileLineEdit");

}  // namespace hd::settings::named

namespace hd::settings {

// Decimals shown and rounded to: quantities, unit prices, amounts (0 to 4).
inline int quantityDecimals(const core::Flags& f = flagsInForce()) {
    return digit(named::quantityDecimals, f);
}
inline int priceDecimals(const core::Flags& f = flagsInForce()) {
    return digit(named::priceDecimals, f);
}
inline int amountDecimals(const core::Flags& f = flagsInForce()) {
    return digit(named::amountDecimals, f);
}

// Dates carry the year of the Republic: the date form is none of month/day/year, year/month/day,
// day/month/year (a blank opens as the first choice, as the settings window shows it).
inline bool rocYears(const core::Flags& f = flagsInForce()) {
    const int form = choice(named::dateForm, f);
    return form < 1 || form > 3;
}
// The date form as the one character that date routines take: '0' to '3' (beyond: as stored).
inline char dateFormChar(const core::Flags& f = flagsInForce()) {
    return char('0' + choice(named::dateForm, f));
}

// The tiles' and ordering screens' scale: its serial port and how often it is asked (at least once).
inline int scalePort(const core::Flags& f = flagsInForce()) {
    return number(named::scalePort, f);
}
inline int scaleTries(const core::Flags& f = flagsInForce()) {
    return std::max(1, number(named::scaleTries, f));
}
// The font size of the cashier's catalogue keys: 12 for 0 or none.
inline int catalogueFontSize(const core::Flags& f = flagsInForce()) {
    const int n = number(named::catalogueFontSize, f);
    return n > 0 ? n : 12;
}
// The currency sign of the ordering screens.
inline std::string currencySign(const core::Flags& f = flagsInForce()) {
    return on(named::ownCurrencySign, f) ? text(named::currencySign, f) : "NT";
}

// The name of other payment n (1 to 3), empty while it is not set (blank, or only the '0' fill).
inline std::string otherPaymentName(int n, const core::Flags& f = flagsInForce()) {
    return text(named::otherPaymentNames.at(static_cast<size_t>(n - 1)), f);
}

// The tax rate of new sales at the cashier and of prepayment invoices: the custom rate under its
// switch (the number the stretch begins with), otherwise 5 (%).
inline Decimal cashierTaxRate(const core::Flags& f = flagsInForce()) {
    return on(named::customTaxRate, f) ? decimalNumber(named::taxRate, f) : Decimal(5);
}

}  // namespace hd::settings
