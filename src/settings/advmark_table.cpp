// The descriptor table of the advanced settings window `advmark`: every control of its 29 pages,
// where it lies in flag strings 4 to 8 and on its page, and the stretches its save rebuilds.
#include <set>

#include "core/globals.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "platform/text/cp950.h"
#include "settings/setting_tables.h"

namespace hd::settings {

namespace {

using K = Kind;

// The position of a text in these lists is the digit it stands for: the first is '0', the second
// '1' and so on. Reordering a list, or inserting a text before its end, changes what digits
// already stored in the flag strings mean, so a new choice goes at the end.
const std::vector<const char*> kNoYes = {"否", "是"};
// For places where '0' is the active state, such as pointsPrefill, where '0' fills the points in
// by itself. With kNoYes on such a place the window would show 否 for a stored '0', and picking 是
// would store the digit that switches the feature off.
const std::vector<const char*> kYesNo = {"是", "否"};  // '0' is yes
// This list and kSerialTyped differ only in the wording of the second choice. '0' is the running
// number in both, so swapping one for the other changes the caption a user reads, not the digit
// stored.
const std::vector<const char*> kSerialOwn = {"流水號", "自定"};
const std::vector<const char*> kSerialTyped = {"流水號", "自行輸入"};
// Shared by uploadBackOffice on page 25 and downloadBackOffice on page 26, so a digit names the
// same system on both. Two hints on the download page quote captions from this list; a caption
// changed here has to be changed in those hints too.
const std::vector<const char*> kBackOffices = {"Tessaro", "Velkin", "Nimbra", "雲端版Qorvi", "雲端firebase"};

// A module's switch: '0' off, '1' on.
// clang-format off
SettingDef onOff(int page, const char* caption, const named::Switch& module, const char* off = "不使用") {
    // forEntry takes the place in the flag strings from `module`, so only the page side is written
    // here. The row is fixed at 1: a page has room for one such switch, and its other controls
    // start at row 2. `off` changes only the wording of '0', since some modules say 不啟動 rather
    // than 不使用.
    return forEntry(module, {.page = page, .caption = caption, .kind = K::Option, .options = {off, "啟動"}, .row = 1});
}
// clang-format on

std::vector<SettingDef> join(std::initializer_list<std::vector<SettingDef>> parts) {
    // Appends the parts in the order they are written; an empty part adds nothing. That order
    // matters within a page, because controls that share a row and give no column have nothing but
    // their sequence to tell which comes first. A label therefore has to stand before the ticks it
    // heads.
    std::vector<SettingDef> d;
    // The elements of an initializer_list are const, so the definitions are copied out of the
    // parts, not moved.
    for (const auto& p : parts) d.insert(d.end(), p.begin(), p.end());
    return d;
}

// clang-format off
std::vector<SettingDef> invoiceToCashBook() {
    // Pages 1 to 4. Buttons and labels have no place in the flag strings, so they carry a name
    // instead. Advmark::wire finds prn5_28 and layout5_28 by exactly these names; renaming one
    // here without changing it there breaks the lookup. The numbering table of page 3 starts at
    // row 2 and the next control is put on row 4, because the table takes a heading row and then
    // one row for its single document.
    return join({
        {onOff(1, "[01]發票精靈", named::invoiceWizard)},
        {onOff(2, "[01]出勤精靈", named::attendanceWizard)},
        {onOff(3, "[01]票券精靈", named::ticketWizard)},
        numberingTable(3, 2, {{"[01]票券號碼", named::ticketNumbersSerial, named::ticketNumberHead, kSerialOwn, "hkseqno.tickseqno", {}, 20}}, "3"),
        {
            forEntry(named::ticketsMadeAtCheckout, {.page = 3, .caption = "[02]前台結帳若商品為票券,產生票號方式",
             .kind = K::Option, .options = {"自行建立", "自動產生"}, .row = 4}),
            forEntry(named::ticketsPrintedAtCheckout, {.page = 3, .caption = "[03]前台結帳是否直接列票券",
             .kind = K::Option, .options = kNoYes, .row = 5}),
            forEntry(named::ticketPrinter, {.page = 3, .caption = "[04]前台票券列表機名稱", .kind = K::Text, .row = 6,
             .width = 36}),
            {.page = 3, .caption = "...", .kind = K::Button, .name = "prn5_28", .row = 6},
            {.page = 3, .caption = "格式", .kind = K::Button, .name = "layout5_28", .row = 6},
        },
        {onOff(4, "[01]收支精靈", named::cashBookWizard)},
        {
            forEntry(named::cashBookCountsDesk, {.page = 4, .caption = "[02]收支明細統計是否考慮前檯收入", .kind = K::Option,
             .options = kNoYes, .row = 2}),
            forEntry(named::cashBookDeskAccount, {.page = 4, .caption = "對應之費用科目", .kind = K::Text, .typedMax = 20,
             .row = 2, .width = 14}),
            {.page = 4, .caption = "[03]收支明細統計前檯銷售收入考慮", .kind = K::Label, .name = "head5_18", .row = 3},
            forEntry(named::cashBookDeskCash, {.page = 4, .caption = "現金", .kind = K::Check, .row = 3}),
            forEntry(named::cashBookDeskVouchers, {.page = 4, .caption = "禮券", .kind = K::Check, .row = 3}),
            forEntry(named::cashBookDeskCards, {.page = 4, .caption = "刷卡", .kind = K::Check, .row = 3}),
            forEntry(named::cashBookDeskOther1, {.page = 4, .caption = "其它一", .kind = K::Check, .row = 3}),
            forEntry(named::cashBookDeskOther2, {.page = 4, .caption = "其它二", .kind = K::Check, .row = 3}),
            forEntry(named::cashBookDeskOther3, {.page = 4, .caption = "其它三", .kind = K::Check, .row = 3}),
        },
        numberingTable(4, 4, {{"[01]收支單號", named::cashVoucherNumbersOwn, named::cashVoucherNumberHead, kSerialOwn, "seqno.casseqno"}}, "4"),
    });
}

// Pages 5, 8 and 9; pages 6 and 7 are in pointsPrepayment. The parts need not follow page order,
// since each definition names its own page.
std::vector<SettingDef> purchaseRentalConsignment() {
    // A counter such as "seqno.inpseqno" is a table alias and a field. Only the aliases seqno and
    // hkseqno are opened, by openAdvmarkTables in advmark.cpp, so a counter kept in a third table
    // has to be opened there as well. Page 9 passes two documents to one numberingTable call, each
    // with its own switch, number head and counter, so consigning and drawing goods count
    // independently of each other.
    return join({
        {
            onOff(5, "[01]進貨精靈", named::purchaseWizard),
            forEntry(named::purchaseTaxTyped, {.page = 5, .caption = "[02]稅金是否可輸入", .kind = K::Option,
             .options = kNoYes, .row = 2}),
            forEntry(named::purchaseLastPrice, {.page = 5, .caption = "[03]進貨單價預設", .kind = K::Option,
             .options = {"依貨品檔平均成本", "依最近進貨價格"}, .row = 3}),
            forEntry(named::purchaseRestoresCost, {.page = 5, .caption = "[04]自動計算移動加權平均修改/刪除是否還原",
             .kind = K::Option, .options = kNoYes, .row = 4}),
            forEntry(named::purchaseByBarcode, {.page = 5, .caption = "[05]單據明細輸入時,貨品比對的方式", .kind = K::Option,
             .options = {"標準", "依貨品條碼編號"}, .row = 5}),
            forEntry(named::purchaseCurrency, {.page = 5, .caption = "[06]母幣別", .kind = K::Text, .typedMax = 20,
             .row = 6, .width = 8}),
        },
        // Modes '2' and '3' number purchases from the period counters; the box still edits inpseqno.
        numberingTable(5, 7, {{"[01]進貨單號", named::purchaseNumbering, named::purchaseNumberHead, {"流水號", "自定", "年月日", "年月"}, "seqno.inpseqno"}}, "5"),
        {onOff(8, "[01]借還精靈", named::loanWizard, "不啟動")},
        numberingTable(8, 2, {{"[01]借用單號", named::loanNumbersSerial, named::loanNumberHead, kSerialTyped, "seqno.rentseqno"}}, "8"),
        {onOff(9, "[01]寄倉精靈", named::consignWizard)},
        numberingTable(9, 2,
                       {{"[01]寄倉單號", named::consignNumbersSerial, named::consignNumberHead, kSerialOwn, "seqno.ujinseqno"},
                        {"[02]領用單號", named::drawNumbersSerial, named::drawNumberHead, kSerialOwn, "seqno.ujmopseqno"}},
                       "9"),
    });
}

// Pages 6 and 7. Pairs of boxes on one row read as a sentence through their hints: on row 5, 100
// and 1 read "100 元= 1 點", the dollars that earn points. Row 7 runs the other way, from points to
// dollars, so the two rates are set separately and need not match.
std::vector<SettingDef> pointsPrepayment() {
    // The button setpointbtn belongs to the third choice of pointsBasis, 計算公式:
    // Advmark::pointsFormulaClick opens the script set_point, which works out the points in that
    // case. The two options about printing a balance on the receipt give their string, place and
    // length directly instead of through forEntry: places 116 and 147 of string 5. Both lie inside
    // the stretch 1 to 320 that advmarkDefinition lists for that string; if one is moved, the
    // stretch has to cover the new place too.
    return join({
        {
            onOff(6, "[01]點數精靈", named::pointsWizard, "不啟動"),
            forEntry(named::pointsAdded, {.page = 6, .caption = "[02]加點方式", .kind = K::Option,
             .options = {"自行輸入", "自動計算"}, .row = 2}),
            forEntry(named::pointsBasis, {.page = 6, .caption = "[03]加點金額換算依", .kind = K::Option,
             .options = {"標準公式", "商品點數", "計算公式"}, .row = 3}),
            {.page = 6, .caption = "公式設定", .kind = K::Button, .name = "setpointbtn", .row = 3},
            forEntry(named::pointsAmount, {.page = 6, .caption = "[04]加點金額", .kind = K::Option,
             .options = {"依收款總額", "依商品金額"}, .row = 4}),
            forEntry(named::pointsPerDollars, {.page = 6, .caption = "[05]標準換算", .kind = K::Text, .digits = true,
             .hint = "元=", .row = 5, .width = 6}),
            forEntry(named::pointsForDollars, {.page = 6, .kind = K::Text, .digits = true, .hint = "點", .row = 5,
             .width = 6}),
            forEntry(named::pointsRedeemed, {.page = 6, .caption = "[06]扣點方式依", .kind = K::Option,
             .options = {"自行輸入", "結帳點數換算", "商品點數"}, .row = 6}),
            forEntry(named::redeemPoints, {.page = 6, .caption = "[07]標準換算", .kind = K::Text, .hint = "點=",
             .row = 7, .width = 6}),
            forEntry(named::redeemDollars, {.page = 6, .kind = K::Text, .hint = "元", .row = 7, .width = 6}),
            forEntry(named::pointsShortNotice, {.page = 6, .caption = "[08]前檯作業點數依貨品計算不足是否提示",
             .kind = K::Option, .options = {"不提示", "限制出貨", "提示警示訊息"}, .row = 8}),
            {.page = 6, .caption = "[09]加點金額排除項目", .kind = K::Label, .name = "head5_109", .row = 9},
            forEntry(named::pointsLeaveOutCash, {.page = 6, .caption = "收現金額", .kind = K::Check, .row = 9}),
            forEntry(named::pointsLeaveOutVouchers, {.page = 6, .caption = "禮券金額", .kind = K::Check, .row = 9}),
            forEntry(named::pointsLeaveOutCards, {.page = 6, .caption = "刷卡金額", .kind = K::Check, .row = 9}),
            forEntry(named::pointsLeaveOutOther1, {.page = 6, .caption = "其它一", .kind = K::Check, .row = 9}),
            forEntry(named::pointsLeaveOutOther2, {.page = 6, .caption = "其它二", .kind = K::Check, .row = 9}),
            forEntry(named::pointsLeaveOutOther3, {.page = 6, .caption = "其它三", .kind = K::Check, .row = 9}),
            forEntry(named::pointsDiscountTyped, {.page = 6, .caption = "[10]扣點金額不可修改", .kind = K::Option,
             .options = kYesNo, .row = 10}),
            {.page = 6, .caption = "[11]結帳單是否列出點數餘額", .kind = K::Option, .string = "5", .pos = 116, .len = 1,
             .options = kNoYes, .row = 11},
            forEntry(named::pointsPrefill, {.page = 6, .caption = "[12]扣點點數自動預設點數", .kind = K::Option,
             .options = kYesNo, .row = 12}),
        },
        numberingTable(6, 13, {{"[01]異動單號", named::pointDocumentsSerial, named::pointDocumentHead, kSerialTyped, "seqno.adpseqno", {}, 15}}, "6"),
        {
            onOff(7, "[01]預收精靈", named::prepayWizard, "不啟動"),
            forEntry(named::prepayOffInvoice, {.page = 7, .caption = "[02]前檯收款沖預收是否不計發票", .kind = K::Option,
             .options = kNoYes, .row = 2}),
            forEntry(named::prepayPrefill, {.page = 7, .caption = "[03]前檯收款沖預收時是否自動帶餘額", .kind = K::Option,
             .options = {"否", "餘額", "銷售總額"}, .row = 3}),
            forEntry(named::prepayInvoiceItem, {.page = 7, .caption = "[04]預收發票品名", .kind = K::Text,
             .hint = "(長度限24個字元)", .row = 4}),
            {.page = 7, .caption = "[05]結帳單是否列出預收餘額", .kind = K::Option, .string = "5", .pos = 147, .len = 1,
             .options = kNoYes, .row = 5},
            forEntry(named::prepayBonusByRate, {.page = 7, .caption = "[06]預收贈送金額預設", .kind = K::Option,
             .options = {"手動", "收取金額比例"}, .row = 6}),
            forEntry(named::prepayBonusRate, {.page = 7, .caption = ",比例", .kind = K::Text, .typedMax = 24,
             .hint = "%", .row = 6, .width = 8}),
            forEntry(named::prepayValidity, {.page = 7, .caption = "[07]預收加值自動計算會員有效起止日", .kind = K::Text,
             .typedMax = 24, .hint = "(!表啟動),加值有效止日延長天數", .row = 7, .width = 3}),
            forEntry(named::prepayValidityDays, {.page = 7, .kind = K::Text, .typedMax = 24, .hint = "天", .row = 7,
             .width = 5}),
        },
        numberingTable(7, 8, {{"[01]預收單號", named::prepayNumbering, named::prepayNumberHead, {"流水號", "自行輸入", "簡碼"}, "seqno.preoseqno"}}, "7"),
        {forEntry(named::prepayShortCode, {.page = 7, .caption = "簡碼", .kind = K::Text, .hint = "(長度2碼)",
          .row = 9, .col = 2})},
    });
}

// Pages 10 to 14 and page 17; pages 15 and 16 are in displayCamera.
std::vector<SettingDef> venueToRights() {
    // The overnight settings of page 12 build on each other: the switch on row 1, whether opening
    // hours pass midnight on row 2, which day such a sale counts for on row 3 ('0' the same day,
    // '1' the next), and the time of the change on row 4. The mask 99:99 holds that time to two
    // digits, a colon and two digits.
    return join({
        {onOff(10, "[01]場地租借精靈", named::venueWizard)},
        numberingTable(10, 2, {{"[01]預約單號", named::venueBookingNumbersSerial, named::venueBookingNumberHead, kSerialTyped, "hkseqno.rsseqno"}}, "10"),
        {
            onOff(11, "[01]銷貨毛利分析精靈", named::profitWizard),
            forEntry(named::memberBoxShown, {.page = 11, .caption = "[02]交易明細查詢顯示會員欄位", .kind = K::Option,
             .options = kNoYes, .row = 2}),
            onOff(12, "[01]跨夜精靈", named::overnightWizard),
            forEntry(named::overnightHours, {.page = 12, .caption = "[02]營業時間是否有跨夜", .kind = K::Option,
             .options = kNoYes, .row = 2}),
            forEntry(named::overnightNextDay, {.page = 12, .caption = "跨夜方式", .kind = K::Option,
             .options = {"當天", "隔天"}, .row = 3}),
            forEntry(named::overnightCutoff, {.page = 12, .caption = "設定時間", .kind = K::Text, .mask = "99:99",
             .row = 4, .width = 6}),
            onOff(13, "[01]會員匯入精靈", named::memberImportWizard),
            onOff(14, "[01]提醒精靈", named::reminderWizard),
            forEntry(named::reminderValidityDays, {.page = 14, .caption = "[02]會員有效日期", .kind = K::Text,
             .typedMax = 5, .hint = "天內須提醒", .row = 2, .width = 6}),
            onOff(17, "[01]權限精靈", named::rightsWizard, "不啟動"),
        },
    });
}

// Pages 15 and 16. Neither has a numbering table, so one plain list is enough and join is not
// needed.
std::vector<SettingDef> displayCamera() {
    // `shared` records places inside a text that another feature reads as well, with a note of who
    // reads them. Place 208 lies within the picture path, so typing another path can also change
    // how the cloud upload picks its goods names. The width and height on row 11 go with the
    // second choice of row 10, 自訂; the pair on row 3 is the size of the window itself.
    return {
        onOff(15, "[01]雙螢幕精靈", named::secondScreenWizard, "不啟動"),
        // "是" first: '0' uses the customer display.
        forEntry(named::secondScreenInUse, {.page = 15, .caption = "[02]是否使用雙螢幕功能", .kind = K::Option,
         .options = kYesNo, .row = 2}),
        {.page = 15, .caption = "[03]視窗版面", .kind = K::Label, .name = "head5_180", .row = 3},
        forEntry(named::secondScreenWidth, {.page = 15, .caption = "寬度(Width)", .kind = K::Text, .row = 3, .width = 6}),
        forEntry(named::secondScreenHeight, {.page = 15, .caption = "高度(Height)", .kind = K::Text,
         .hint = "(pixels)", .row = 3, .width = 6}),
        {.page = 15, .caption = "[04]視窗位置", .kind = K::Label, .name = "head5_190", .row = 4},
        forEntry(named::secondScreenTop, {.page = 15, .caption = "上界Top(Y)", .kind = K::Text, .row = 4, .width = 6}),
        forEntry(named::secondScreenLeft, {.page = 15, .caption = "左界LeFt(X)", .kind = K::Text,
         .hint = "(pixels)", .row = 4, .width = 6}),
        {.page = 15, .caption = "[05]顯示圖片", .kind = K::Label, .name = "head5_200", .row = 5},
        forEntry(named::secondScreenPicture, {.page = 15, .caption = "圖片檔案路徑", .kind = K::Text, .typedMax = 30,
         .hint = "(長度為30個字元)", .row = 5,
         .shared = {{208, "the cloud upload: uploaded sale lines take their goods names from the goods master"}}}),
        forEntry(named::secondScreenPhotoFit, {.page = 15, .caption = "[06]照片顯示方式", .kind = K::Option,
         .options = {"裁切", "等比例", "自動填滿"}, .row = 6}),
        forEntry(named::secondScreenRefresh, {.page = 15, .caption = "[07]資料更新間隔時間", .kind = K::Text,
         .typedMax = 20, .hint = "秒", .row = 7, .width = 8}),
        forEntry(named::secondScreenLines, {.page = 15, .caption = "[08]螢幕顯示最多呈現", .kind = K::Text,
         .typedMax = 20, .hint = "筆(00表全部)", .row = 8, .width = 8}),
        forEntry(named::secondScreenMember, {.page = 15, .caption = "[09]會員資訊是否呈現", .kind = K::Option,
         .options = kNoYes, .row = 9}),
        forEntry(named::secondScreenPhotoSized, {.page = 15, .caption = "[10]會員照片大小採", .kind = K::Option,
         .options = {"預設", "自訂"}, .row = 10}),
        forEntry(named::secondScreenPhotoWidth, {.page = 15, .caption = "寬度(Width)", .kind = K::Text, .row = 11, .width = 6}),
        forEntry(named::secondScreenPhotoHeight, {.page = 15, .caption = "高度(Height)", .kind = K::Text,
         .hint = "(pixels)", .row = 11, .width = 6}),

        onOff(16, "[01]照相精靈", named::cameraWizard, "不啟動"),
        // The photo folder is typed, not the keyboard's target.
        forEntry(named::photoFolder, {.page = 16, .caption = "[02]照片存檔位置", .kind = K::Text, .typedMax = 60,
         .keyboardTarget = false, .hint = "（ 路徑以英文為主，ex:C:\\Temp\\JPG\\ ）", .row = 2, .width = 40}),
        forEntry(named::photoNameDated, {.page = 16, .caption = "[03]照片命名方式", .kind = K::Option,
         .options = {"會員代號", "會員代號+拍攝日期"}, .row = 3}),
        forEntry(named::cameraVersion1, {.page = 16, .caption = "[04]照相連接版本", .kind = K::Option,
         .options = {"版本1", "版本2"}, .row = 4}),
    };
}

// Page 18. The boxes of this page lie in string 6, part of which the window setunimark, opened by
// its More button, saves on its own.
std::vector<SettingDef> einvoice() {
    // One note used for three shared places: 178 in the issue folder, and 213 and 217 in the void
    // folder. It points to a string literal, which lives as long as the program, so the
    // definitions may keep the pointer after this function returns.
    const char* adjustment = "the back-office sale adjustment: its payment captions and points-discount field";
    // Advmark::wire finds prn6_53, layout6_53 and morebtn by these names. It shows morebtn only
    // while the control opkey6_98 has the value 3, and the number is written out there. If the
    // upload routes on row 9 are reordered or one is added in front, that test has to follow, or
    // the button appears for the wrong route.
    return {
        onOff(18, "[01]電子發票精靈", named::einvoiceWizard),
        forEntry(named::einvoiceFormat, {.page = 18, .caption = "[02]發票列印採", .kind = K::Option,
         .options = {"傳統列印", "電子發票格式"}, .row = 2}),
        // The seller's key of the proof's QR code: shown masked, the keyboard opens masked.
        forEntry(named::einvoiceQrKey, {.page = 18, .caption = "[03]QR Code金鑰(AESKey)", .kind = K::Text,
         .typedMax = 50, .masked = true, .hint = "(最長50個字元)", .row = 3, .width = 40}),
        forEntry(named::einvoicePrinter, {.page = 18, .caption = "[04]電子發票輸出列表機", .kind = K::Text, .row = 4,
         .width = 36}),
        {.page = 18, .caption = "...", .kind = K::Button, .name = "prn6_53", .row = 4},
        {.page = 18, .caption = "格式", .kind = K::Button, .name = "layout6_53", .row = 4},
        forEntry(named::einvoiceLines, {.page = 18, .caption = "列印電子發票時,是否列印明細", .kind = K::Option,
         .options = kNoYes, .row = 5}),
        forEntry(named::drawerViaEinvoicePrinter, {.page = 18, .caption = "錢櫃接電子發票列印機(USB)", .kind = K::Check,
         .row = 6}),
        forEntry(named::einvoicePrinterCustom, {.page = 18, .caption = "機型", .kind = K::Option, .options = {"標準", "自訂"},
         .row = 6}),
        forEntry(named::invoicePriceDecimals, {.page = 18, .caption = "[05]單價遇二聯稅別反算時,小數取到", .kind = K::Spinner,
         .hint = "位(0..4)", .row = 7}),
        forEntry(named::einvoiceUploadWizard, {.page = 18, .caption = "[06]電子發票傳輸精靈", .kind = K::Option,
         .options = {"不使用", "啟動"}, .row = 8}),
        forEntry(named::einvoiceRoute, {.page = 18, .caption = "[07]電子發票上傳介接方式", .kind = K::Option,
         .options = {"財政部", "鯨躍(web)", "汎宇"}, .row = 9}),
        {.page = 18, .caption = "More", .kind = K::Button, .name = "morebtn", .row = 9},
        forEntry(named::einvoiceAddress, {.page = 18, .caption = "[08]電子發票上傳網站位址", .kind = K::Text,
         .typedMax = 50, .hint = "(最長50個字元)(採鯨躍平台才需設定)", .row = 10, .width = 36}),
        {.page = 18, .caption = "[09]電子發票採財政部格式匯出路徑", .kind = K::Label, .name = "head6_149", .row = 11},
        forEntry(named::einvoiceIssueFolder, {.page = 18, .caption = "發票開立(C0401)", .kind = K::Text,
         .hint = "(最長40個字元)", .row = 11, .width = 36, .shared = {{178, adjustment}}}),
        forEntry(named::einvoiceVoidFolder, {.page = 18, .caption = "發票作廢(C0501)", .kind = K::Text,
         .hint = "(最長40個字元)", .row = 12, .width = 36, .shared = {{213, adjustment}, {217, adjustment}}}),
        forEntry(named::einvoiceBlankFolder, {.page = 18, .caption = "空白字軌(E0402)", .kind = K::Text,
         .hint = "(最長60個字元)", .row = 13, .width = 36}),
        forEntry(named::einvoiceNumbersTyped, {.page = 18, .caption = "[10]透過第三方傳輸時，發票取號是否可自行輸入",
         .kind = K::Option, .options = kNoYes, .row = 14}),
    };
}

std::vector<SettingDef> leaveToChangeRecord() {
    // The spinner for seatsPerDesk starts at 0, so a shop that does not use the desk module can
    // leave it there. That the number is at least 1 once the module is on depends on two controls
    // together, so it is tested in checkAdvmark and not by the spinner's own limits.
    return join({
        {onOff(19, "[01]請假精靈", named::leaveWizard)},
        numberingTable(19, 2, {{"[01]請假單號", named::leaveNumbersSerial, named::leaveNumberHead, kSerialOwn, "seqno.srestseqno"}}, "19"),
        {onOff(20, "[01]入場精靈", named::entryWizard), onOff(21, "[01]預約精靈", named::bookingWizard)},
        numberingTable(21, 2, {{"[01]預約單號", named::memberBookingNumbersSerial, named::memberBookingNumberHead, kSerialOwn, "hkseqno.rsseqno1"}}, "21"),
        {
            onOff(22, "[01]價目精靈", named::timedPriceWizard),
            onOff(23, "[01]桌位精靈", named::deskWizard),
            forEntry(named::seatsPerDesk, {.page = 23, .caption = "[02]每桌人數", .kind = K::Spinner, .min = 0,
             .max = 10, .hint = "位(0..10)", .row = 2}),
            onOff(24, "[01]異動紀錄", named::changeLog, "不啟動"),
        },
    });
}

// The cloud pages: the keys and codes, the same block over string 7 and string 8. The keys are
// shown masked, and typed, not the keyboard's target.
// The keys and codes of a cloud exchange page: its string's 2 to 211.
struct CloudKeys {
    // "7" or "8". cloudBlock uses it to build the heading's name and to choose the clerk's
    // definition, so it has to be the string in which the four entries below lie.
    const char* string;
    // References, not copies: a CloudKeys must not outlive the entries it is given. The callers
    // pass entries from namespace hd::named and use the struct for a single call.
    const named::Text& api;
    const named::Text& crypt;
    const named::Text& dept;
    const named::Text& company;
};

// Gives rows 2 to 5 of a cloud page, so a caller's own controls go on from row 6. Both pages share
// this layout; a row added here moves the start of the rest on both, and the row numbers in upload
// and download have to be raised with it.
std::vector<SettingDef> cloudBlock(int page, const CloudKeys& k) {
    // The heading's name contains the string, head7_2 or head8_2, so the two pages do not use the
    // same name twice. Its span of 2 also keeps it out of the widening in advmarkDefinition, which
    // touches only a span of 1. The clerk's string is compared through string_view because == on
    // two const char* compares addresses, not text. The download clerk is written out as place 202
    // with length 10, so it ends at 202 + 10 - 1 = 211, the last place of the block.
    return {
        {.page = page, .caption = "[02]API介接傳輸設定", .kind = K::Label,
         .name = std::string("head") + k.string + "_2", .row = 2, .span = 2},
        forEntry(k.api, {.page = page, .caption = "API上傳金鑰", .kind = K::Text, .typedMax = 70,
         .masked = true, .keyboardTarget = false, .row = 3, .width = 50}),
        forEntry(k.crypt, {.page = page, .caption = "API加密金鑰", .kind = K::Text, .typedMax = 70,
         .masked = true, .keyboardTarget = false, .row = 4, .width = 50}),
        forEntry(k.dept, {.page = page, .caption = "部門代號", .kind = K::Text, .typedMax = 10, .row = 5}),
        forEntry(k.company, {.page = page, .caption = "公司代號", .kind = K::Text, .typedMax = 10, .row = 5}),
        // The upload's clerk is read; the download page keeps its own, which nothing reads.
        std::string_view(k.string) == "7"
            ? forEntry(named::uploadClerk, {.page = page, .caption = "經辦代號", .kind = K::Text, .typedMax = 10,
                                            .row = 5})
            : SettingDef{.page = page, .caption = "經辦代號", .kind = K::Text, .string = k.string, .pos = 202,
                         .len = 10, .typedMax = 10, .row = 5},
    };
}

// Page 25. The list is put together in row order: the switch on row 1, the key block on rows 2 to
// 5, the ticks on rows 6 and 7, the remaining options on rows 8 to 13.
std::vector<SettingDef> upload() {
    std::vector<SettingDef> d = {onOff(25, "[01]上傳精靈", named::uploadWizard)};
    // The braces fill CloudKeys in member order: string, API key, encryption key, department,
    // company. Two entries of the same type swapped here would still compile, and each box would
    // then edit the other one's place.
    const std::vector<SettingDef> keys = cloudBlock(
        25, {"7", named::uploadApiKey, named::uploadCryptKey, named::uploadDept, named::uploadCompany});
    d.insert(d.end(), keys.begin(), keys.end());
    d.push_back({.page = 25, .caption = "[03]上傳限制", .kind = K::Label, .name = "head7_212", .row = 6});
    // A blank label that stands at the start of row 7 where row 6 has its heading, so the second
    // row of ticks also begins after a label.
    d.push_back({.page = 25, .caption = " ", .kind = K::Label, .name = "head7_217", .row = 7});
    // Paired by index with `left` below: kinds[k] is the caption of the tick that writes left[k].
    // A new kind has to be added at the same position in both arrays and the loop's limit of 9
    // raised; an order that differs would put a caption on another kind's switch.
    const char* kinds[] = {"銷貨單", "進貨單", "客戶檔", "貨品檔", "廠商檔", "班別檔", "庫別檔", "員工檔", "分倉檔"};
    // Pointers, so the loop hands forEntry the named entries themselves and not copies of them.
    const named::Switch* left[] = {&named::uploadNoSales,    &named::uploadNoPurchases, &named::uploadNoMembers,
                                   &named::uploadNoGoods,    &named::uploadNoSuppliers, &named::uploadNoShifts,
                                   &named::uploadNoWarehouses, &named::uploadNoStaff,   &named::uploadNoBranchStock};
    // The first five ticks, k = 0 to 4, go on row 6 and the other four on row 7. For example, k =
    // 5 gives 班別檔 with uploadNoShifts as the first tick of row 7, right after the blank label.
    for (int k = 0; k < 9; ++k)
        d.push_back(forEntry(*left[k], {.page = 25, .caption = kinds[k], .kind = K::Check, .row = k < 5 ? 6 : 7}));
    // Kept apart from the first part so that it can be appended after the ticks. uploadMode and
    // uploadVoided share row 8; the comma that opens the second caption makes the two read as one
    // line.
    const std::vector<SettingDef> rest = {
        forEntry(named::uploadMode, {.page = 25, .caption = "[04]資料上傳方式", .kind = K::Option,
         .options = {"取代", "忽略"}, .row = 8}),
        // "是" first: '0' uploads voided sales.
        forEntry(named::uploadVoided, {.page = 25, .caption = "，銷貨是否上傳作廢資料", .kind = K::Option,
         .options = kYesNo, .row = 8}),
        // Opens on the kind stored, as every option group does.
        forEntry(named::uploadBackOffice, {.page = 25, .caption = "[05]連結後檯系統", .kind = K::Option,
         .options = kBackOffices, .row = 9}),
        forEntry(named::uploadCompanyOwn, {.page = 25, .caption = "[06]上傳時公司代號依", .kind = K::Option,
         .options = {"預設", "依參數"}, .row = 10}),
        forEntry(named::uploadCostRule, {.page = 25, .caption = "[07]交易上傳時單位成本處理方式", .kind = K::Option,
         .options = {"單據成本", "平均成本", "標準成本"}, .row = 11}),
        forEntry(named::uploadByChangeDate, {.page = 25, .caption = "[08]交易上傳時日期依", .kind = K::Option,
         .options = {"銷貨日期", "異動日期"}, .row = 12}),
        forEntry(named::uploadAtExit, {.page = 25, .caption = "[09]系統結束是否自動上傳", .kind = K::Option,
         .options = kNoYes, .row = 13}),
    };
    d.insert(d.end(), rest.begin(), rest.end());
    return d;
}

// Page 26, built like upload but on string 8 and with its own rows from 6 on.
std::vector<SettingDef> download() {
    std::vector<SettingDef> d = {onOff(26, "[01]下載精靈", named::downloadWizard)};
    // The same five members in the same order as on the upload page, with the download's entries.
    // The string has to be "8": it is also what makes cloudBlock choose the written-out clerk
    // instead of uploadClerk.
    const std::vector<SettingDef> keys = cloudBlock(
        26, {"8", named::downloadApiKey, named::downloadCryptKey, named::downloadDept, named::downloadCompany});
    d.insert(d.end(), keys.begin(), keys.end());
    // Ends with the label of row 9 because the ticks appended next share that row, and the label
    // has to come before them.
    const std::vector<SettingDef> middle = {
        forEntry(named::downloadBatch, {.page = 26, .caption = "批次下載筆數", .kind = K::Text, .typedMax = 20,
         .row = 6, .width = 8}),
        forEntry(named::downloadMode, {.page = 26, .caption = "[03]資料下載方式", .kind = K::Option,
         .options = {"取代", "忽略", "更新"}, .row = 7}),
        // Opens on the kind stored, as every option group does.
        forEntry(named::downloadBackOffice, {.page = 26, .caption = "[04]連結後檯系統", .kind = K::Option,
         .options = kBackOffices, .row = 8}),
        {.page = 26, .caption = "[05]下載限制", .kind = K::Label, .name = "head8_217", .row = 9},
    };
    d.insert(d.end(), middle.begin(), middle.end());
    const char* kinds[] = {"客戶檔", "貨品檔", "廠商檔", "班別檔", "庫別檔", "員工檔"};
    // Goes with kinds by index, as in upload, but with six kinds in another order: here 客戶檔 is
    // first and there are no sales or purchases. The arrays of the two pages cannot be exchanged.
    const named::Switch* left[] = {&named::downloadNoCustomers, &named::downloadNoGoods,
                                   &named::downloadNoSuppliers, &named::downloadNoShifts,
                                   &named::downloadNoWarehouses, &named::downloadNoStaff};
    // Only the last tick, k = 5, carries the hint, so it closes the row and speaks for all six: a
    // tick leaves that kind out of the download. If a kind is added, both the limit 6 and this 5
    // have to change.
    for (int k = 0; k < 6; ++k)
        d.push_back(forEntry(*left[k], {.page = 26, .caption = kinds[k], .kind = K::Check,
                                        .hint = k == 5 ? "(勾選排除下載)" : "", .row = 9}));
    // The last two options name places 225 and 226 of string 8 directly. They are the end of the
    // stretch 1 to 226 in advmarkDefinition; from 227 on, the places belong to the picture
    // ordering settings of page 29.
    const std::vector<SettingDef> rest = {
        {.page = 26, .caption = "[06]客戶/貨品/廠商下載是否過濾", .kind = K::Label, .name = "head8_223", .row = 10},
        forEntry(named::downloadCompanyFilter, {.page = 26, .caption = "公司代號", .kind = K::Check,
         .hint = "(僅針對雲端版Qorvi及雲端firebase)", .row = 10}),
        forEntry(named::downloadCategories, {.page = 26, .caption = "[07]客戶/貨品下載是否提供過濾類別條件", .kind = K::Option,
         .options = kNoYes, .row = 11}),
        {.page = 26, .caption = "[08]採firebase存取時，下載方式", .kind = K::Option, .string = "8", .pos = 225, .len = 1,
         .options = {"手動", "自動"}, .row = 12},
        {.page = 26, .caption = "下載採", .kind = K::Option, .string = "8", .pos = 226, .len = 1,
         .options = {"建檔日", "異動日"}, .hint = "(僅針對雲端版Qorvi)", .row = 13},
    };
    d.insert(d.end(), rest.begin(), rest.end());
    return d;
}
// The goods tiles' own places (page 28): how each kind of tile prices, costs and shows a line.
std::vector<SettingDef> goodsTiles() {
    // Common to the local and the server goods tile, so a digit means the same price on both: '4',
    // for example, is 會員價目. The plain tile offers only the first four, in the same order, so '0'
    // to '3' agree there as well.
    const std::vector<const char*> sixModes = {"定價", "經銷價", "商品折扣", "會員折扣", "會員價目", "最近售價"};
    // The places of this page are scattered over several strings, which is why advmarkDefinition
    // lists many short stretches for it. On row 9 the three boxes captioned 長度 look alike; each
    // belongs to the start box just before it, so goods number, price and remark must stay in
    // pairs. On row 10 a share is carried over only when both ticks of the same kind are set, (一)
    // and (二), for the local side and the server side separately.
    return {
        forEntry(named::goodsTilePriceMode, {.page = 28, .caption = "[01]商品按鈕價格採", .kind = K::Option,
         .options = sixModes, .row = 1}),
        forEntry(named::goodsTileSecondScreen, {.page = 28, .caption = "[02]商品按鈕顯示於", .kind = K::Option,
         .options = {"客顯", "雙螢幕"}, .row = 2}),
        forEntry(named::goodsTileScreenLines, {.page = 28, .caption = "雙螢幕列出明細", .kind = K::Check, .row = 2}),
        forEntry(named::sqlTilePriceMode, {.page = 28, .caption = "[03]主機商品按鈕價格採", .kind = K::Option,
         .options = sixModes, .row = 3}),
        {.page = 28, .caption = "[04]主機商品按鈕", .kind = K::Label, .name = "head4_402", .row = 4},
        forEntry(named::sqlTilePole, {.page = 28, .caption = "寫入客顯", .kind = K::Check, .row = 4}),
        forEntry(named::sqlTileLineEdit, {.page = 28, .caption = "按後修改數量單價", .kind = K::Check, .row = 4}),
        forEntry(named::plainTilePriceMode, {.page = 28, .caption = "[05]一般商品按鈕價格採", .kind = K::Option,
         .options = {"定價", "經銷價", "商品折扣", "會員折扣"}, .row = 5}),
        forEntry(named::plainTileStandardCost, {.page = 28, .caption = "成本採", .kind = K::Option,
         .options = {"平均成本", "標準成本"}, .row = 5}),
        {.page = 28, .caption = "[06]一般商品按鈕", .kind = K::Label, .name = "head6_337", .row = 6},
        forEntry(named::plainTileLineEdit, {.page = 28, .caption = "按後修改數量單價", .kind = K::Check, .row = 6}),
        forEntry(named::plainTileMerge, {.page = 28, .caption = "同品項累加數量", .kind = K::Check, .row = 6}),
        forEntry(named::plainTileTaxByLine, {.page = 28, .caption = "逐筆計算稅額", .kind = K::Check, .row = 6}),
        {.page = 28, .caption = "[07]一般商品按鈕顯示", .kind = K::Label, .name = "head1_114", .row = 7},
        forEntry(named::poleDisplay, {.page = 28, .caption = "寫入客顯(含點餐)", .kind = K::Check, .row = 7}),
        forEntry(named::plainTileDisplay, {.page = 28, .caption = "寫入雙螢幕", .kind = K::Check, .row = 7}),
        // "是" first: '0' hands the lines over.
        forEntry(named::plainTileHandover, {.page = 28, .caption = "雙螢幕交接", .kind = K::Option,
         .options = kYesNo, .row = 7}),
        forEntry(named::groupTileDiscountItem, {.page = 28, .caption = "[08]組合商品促銷折扣品項", .kind = K::Text,
         .typedMax = 20, .hint = "(貨品代號)", .row = 8, .width = 20}),
        forEntry(named::combinedBarcodes, {.page = 28, .caption = "[09]組合條碼拆解", .kind = K::Check, .row = 9}),
        forEntry(named::combinedGoodsFrom, {.page = 28, .caption = "貨號起", .kind = K::Text, .digits = true, .row = 9,
         .width = 3}),
        forEntry(named::combinedGoodsLength, {.page = 28, .caption = "長度", .kind = K::Text, .digits = true, .row = 9,
         .width = 3}),
        forEntry(named::combinedPriceFrom, {.page = 28, .caption = "價格起", .kind = K::Text, .digits = true, .row = 9,
         .width = 3}),
        forEntry(named::combinedPriceLength, {.page = 28, .caption = "長度", .kind = K::Text, .digits = true, .row = 9,
         .width = 3}),
        forEntry(named::combinedRemarkFrom, {.page = 28, .caption = "備註起", .kind = K::Text, .digits = true, .row = 9,
         .width = 3}),
        forEntry(named::combinedRemarkLength, {.page = 28, .caption = "長度", .kind = K::Text, .digits = true,
         .row = 9, .width = 3}),
        {.page = 28, .caption = "[10]商品抽成帶入", .kind = K::Label, .name = "head5_414", .row = 10},
        forEntry(named::localShares, {.page = 28, .caption = "單機(一)", .kind = K::Check, .row = 10}),
        forEntry(named::localSharesToo, {.page = 28, .caption = "單機(二)", .kind = K::Check, .row = 10}),
        forEntry(named::serverShares, {.page = 28, .caption = "主機(一)", .kind = K::Check, .row = 10}),
        forEntry(named::serverSharesToo, {.page = 28, .caption = "主機(二)", .kind = K::Check,
         .hint = "(兩項皆勾選才帶入)", .row = 10}),
        {.page = 28, .caption = "[11]商品按鈕其他", .kind = K::Label, .name = "head7_229", .row = 11},
        forEntry(named::localTilePacks, {.page = 28, .caption = "選擇包裝", .kind = K::Check, .row = 11}),
        forEntry(named::assembledGoods, {.page = 28, .caption = "組合商品帶出組件", .kind = K::Check, .row = 11}),
        forEntry(named::serverHeadCount, {.page = 28, .caption = "主機模式詢問人數", .kind = K::Check, .row = 11}),
        forEntry(named::promotions, {.page = 28, .caption = "促銷", .kind = K::Check, .row = 11}),
        forEntry(named::taxTileTaxPerLine, {.page = 28, .caption = "[12]稅額按鈕逐筆計算稅額", .kind = K::Text,
         .hint = "(!表啟動)", .row = 12, .width = 3}),
        forEntry(named::taxTilePole, {.page = 28, .caption = "稅額按鈕寫入客顯", .kind = K::Check, .row = 12}),
        forEntry(named::scaleTileInvoice, {.page = 28, .caption = "[13]秤重按鈕顯示於八位數顯示器", .kind = K::Option,
         .options = kNoYes, .row = 13}),
        forEntry(named::pointsTilePoleTotal, {.page = 28, .caption = "[14]點數按鈕八位數顯示", .kind = K::Option,
         .options = {"小計", "總計"}, .row = 14}),
        // A blank reads as the average cost, so the box shows the character as stored.
        forEntry(named::tileStandardCost, {.page = 28, .caption = "[15]商品按鈕成本採", .kind = K::Text,
         .hint = "(0表標準成本,否則平均成本)", .row = 15, .width = 3}),
    };
}

// The process and rental tiles' and the ordering screens' own places (page 29).
std::vector<SettingDef> processAndOrdering() {
    // Places where a single character switches something on are text boxes here, not ticks, so the
    // user sees the exact character. The meaning differs from box to box: '!' turns on the header
    // tax rate and the delivery price, while for rentalDealerPrices it is '0' that turns dealer
    // prices off. The hint beside each box is what tells the user which rule applies.
    return {
        {.page = 29, .caption = "[01]製程按鈕", .kind = K::Label, .name = "head6_343", .row = 1},
        forEntry(named::processTilePole, {.page = 29, .caption = "寫入客顯", .kind = K::Check, .row = 1}),
        forEntry(named::processTileLineEdit, {.page = 29, .caption = "按後修改數量單價", .kind = K::Check, .row = 1}),
        // '0' the 30 full-width places.
        forEntry(named::processTilePoleText, {.page = 29, .caption = "[02]製程按鈕客顯文字", .kind = K::Option,
         .options = {"全形30字", "單價及總計"}, .row = 2}),
        // '0' the form prbom1.
        forEntry(named::processTilePlainForm, {.page = 29, .caption = "[03]製程按鈕組件視窗", .kind = K::Option,
         .options = {"標準(prbom1)", "簡易(prbom1k)"}, .row = 3}),
        forEntry(named::processTileStandardCost, {.page = 29, .caption = "製程按鈕成本採", .kind = K::Option,
         .options = {"平均成本", "標準成本"}, .row = 3}),
        forEntry(named::rentalTilePole, {.page = 29, .caption = "[04]租借按鈕寫入客顯", .kind = K::Check, .row = 4}),
        forEntry(named::rentalTilePoleKind, {.page = 29, .caption = "客顯文字", .kind = K::Option,
         .options = {"30字", "單價及總計", "八位數顯示器"}, .row = 4}),
        forEntry(named::rentalTileLineEdit, {.page = 29, .caption = "[05]租借按鈕按後修改數量單價", .kind = K::Check,
         .row = 5}),
        // A blank prices by dealer level, so the box shows the character as stored.
        forEntry(named::rentalDealerPrices, {.page = 29, .caption = "租借按鈕依經銷價", .kind = K::Text,
         .hint = "(0表否)", .row = 5, .width = 3}),
        forEntry(named::orderTaxFromHeader, {.page = 29, .caption = "[06]點餐稅率採單據稅率", .kind = K::Text,
         .hint = "(!表啟動,否則5%)", .row = 6, .width = 3}),
        forEntry(named::deliveryPrice, {.page = 29, .caption = "[07]點餐外送採外送價", .kind = K::Text,
         .hint = "(!表啟動)", .row = 7, .width = 3}),
        {.page = 29, .caption = "[08]圖片點餐按鈕保留", .kind = K::Label, .name = "head8_227", .row = 8},
        forEntry(named::pictureColours, {.page = 29, .caption = "顏色", .kind = K::Check, .row = 8}),
        forEntry(named::pictureBackColour, {.page = 29, .caption = "背景顏色", .kind = K::Check, .row = 8}),
        forEntry(named::pictureFont, {.page = 29, .caption = "文字顏色及字型", .kind = K::Check, .row = 8}),
    };
}
// clang-format on

}  // namespace

// Set as the window's `check` in advmarkDefinition. It judges the edited values it is given, not
// the stored ones, so switching the module on and typing the seats in the same session are tested
// together. An empty outcome means no objection.
core::Outcome checkAdvmark(const core::SettingsValues& edited) {
    const bool desks = on(named::deskWizard, edited.flags);
    // Trimmed because the number lies in a stretch of a flag string and may have blanks around it.
    // The std::string keeps its own copy of the text for the tests below.
    const std::string seats(cp950::trim(named::stretchOf(named::seatsPerDesk, edited.flags)));
    // std::stoi throws on text without a number, so this decides first whether it may be called.
    // The test for empty is needed on its own: find_first_not_of returns npos for an empty string
    // too, and a blank box would pass as a number. A minus sign is not in the list of digits, so
    // "-1" counts as no number.
    const bool number = !seats.empty() && seats.find_first_not_of("0123456789") == std::string::npos;
    // The order matters: with the module off nothing else is looked at, and stoi runs only when
    // `number` is true. With the module on, "4" passes, while "0", a blank and "x" all lead to the
    // message below.
    if (!desks || (number && std::stoi(seats) >= 1)) return {};
    return core::Outcome::info(core::globals().english()
                                   ? "The desk module needs at least 1 person per desk, please set it again"
                                   : "桌位精靈啟動時，人數最少需1人，請重新設定");
}

// Builds the whole definition by value. The definitions have to be complete before the two passes
// over w.defs, because a control added after them would keep its narrow span.
SettingsWindowDef advmarkDefinition() {
    SettingsWindowDef w;
    w.name = "advmark";
    w.caption = "進階系統參數設定";
    // The numbers are the `page` values used in the definitions above, so a page renumbered here
    // has to be renumbered there. The page argument of the Advmark constructor is limited to 1 to
    // 27 by kPages in advmark.cpp, so pages 28 and 29 are reached by their tabs and not by that
    // argument.
    w.tabs = {{1, "發票精靈"},  {2, "出勤精靈"},  {3, "票券精靈"},  {4, "收支精靈"},  {5, "進貨精靈"},
              {6, "點數精靈"},  {7, "預收精靈"},  {8, "借還精靈"},  {9, "寄倉精靈"},  {10, "場地租借"},
              {11, "報表精靈"}, {12, "跨夜精靈"}, {13, "會員匯入"}, {14, "提醒精靈"}, {15, "雙 螢 幕"},
              {16, "照相精靈"}, {17, "權限精靈"}, {18, "電子發票"}, {19, "請假精靈"}, {20, "入場精靈"},
              {21, "預約精靈"}, {22, "價目精靈"}, {23, "桌位精靈"}, {24, "異動紀錄"}, {25, "上傳精靈"},
              {26, "下載精靈"}, {27, "預留精靈"}, {28, "商品按鈕"}, {29, "製程點餐"}};
    // With 29 tabs this gives three rows, of 10, 10 and 9.
    w.tabsPerRow = 10;
    // Each function is called once, and its definitions are copied in the order listed. A new
    // group of pages has to be added to this list to appear in the window at all.
    for (auto part : {invoiceToCashBook(), purchaseRentalConsignment(), pointsPrepayment(), venueToRights(),
                      displayCamera(), einvoice(), leaveToChangeRecord(), upload(), download(), goodsTiles(),
                      processAndOrdering()})
        w.defs.insert(w.defs.end(), part.begin(), part.end());
    // A row of one item spans the page, so that a wide box does not push the columns of the
    // numbering table (or of a row of two items) off the screen.
    std::set<std::pair<int, int>> columned;
    // A first pass of its own, since the control with a column may stand later in the list than
    // the others of its row. On page 7, for instance, the short code with column 2 on row 9 comes
    // after the numbering table that it stands beside.
    for (const SettingDef& d : w.defs)
        if (d.col > 0) columned.insert({d.page, d.row});
    // Widens a control only if it has no column, still has a span of 1, and no control of its row
    // has a column. The QR key box on row 3 of page 18 gets a span of 4, while the heading of the
    // cloud block keeps its 2. The loop goes by reference so the change stays in w.defs.
    for (SettingDef& d : w.defs)
        if (d.col == 0 && d.span == 1 && !columned.contains({d.page, d.row})) d.span = 4;
    // String, first place and last place, both included: {"4", 400, 400} is a single character.
    // The gaps are deliberate limits of the save: in string 6, for example, places 229 to 259 and
    // 261 to 270 are in no stretch and keep what is stored, which leaves room for windows that
    // save places of their own. A new control needs its place inside a stretch, and a stretch must
    // not be widened over places that another window writes.
    w.stretches = {{"4", 400, 400},
                   {"5", 1, 320},
                   {"5", 373, 380},
                   {"6", 1, 228},
                   {"6", 260, 260},
                   {"6", 271, 330},
                   {"7", 1, 227},
                   {"8", 1, 226},
                   // the goods tiles' and ordering screens' own places
                   {"", 114, 118},
                   {"2", 304, 304},
                   {"3", 354, 354},
                   {"4", 401, 405},
                   {"5", 401, 420},
                   {"6", 334, 347},
                   {"6", 349, 349},
                   {"6", 353, 372},
                   {"7", 228, 230},
                   {"8", 227, 229},
                   {"8", 399, 399},
                   {"9", 131, 131}};
    // Only the function is stored here; it runs later with the values then being edited, and picks
    // the language of its message at that time.
    w.check = checkAdvmark;
    w.auditRows = false;  // the save of this window writes no audit row; its opening does
    // Asks the user to close the program and start it again, because the new settings are meant to
    // be taken up at the next start.
    w.doneMessage = core::Outcome::info("進階參數更新完成,請關閉本系統,重新進入");
    return w;
}

// The Advmark constructor passes this table to SettingsForm, so the first window opened builds and
// registers it and later ones reuse it.
const SettingsWindowDef& advmarkTable() {
    // A static local is initialised once, on the first call, so the window is not registered twice
    // however often it is opened. The kNoYes-style lists above are set up during program start,
    // before main; calling this from another file's static initialiser could find them still
    // empty.
    static const SettingsWindowDef& t = registerSettingsWindow(advmarkDefinition());
    return t;
}

}  // namespace hd::settings
