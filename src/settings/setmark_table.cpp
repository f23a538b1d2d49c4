// The descriptor table of the general settings window `setmark`: every control of its eight pages,
// where it lies in the flag strings and on its page, and the stretches its save rebuilds.
#include "core/globals.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "platform/text/cp950.h"
#include "settings/setting_tables.h"

namespace hd::settings {

namespace {

using K = Kind;

// The invoice printers number their invoice pages by the lines per page: with either printer on,
// it has to be a number of at least 1, or the checkout would divide by nothing.
core::Outcome checkSetmark(const core::SettingsValues& v) {
    // Either printer switches the rule on. The page's click handlers clear one box when the other
    // is ticked, but the stored flags are tested as they come, so both being set is covered too.
    const bool printer =
        on(named::serialInvoicePrinter, v.flags) || on(named::triplicateInvoicePrinter, v.flags);
    // An empty outcome means no objection. With both printers off, a blank or 0 page length
    // passes, since the number is then not demanded.
    if (!printer) return {};
    // The entry is a stretch of a longer flag string, so a short number can come with padding;
    // trimming keeps that padding from failing the digit test below.
    const std::string lines(cp950::trim(named::stretchOf(named::invoiceLinesPerPage, v.flags)));
    // The test for empty comes first because a search in an empty string also finds no wrong
    // character, which would pass blank as a number. Signs and points are refused as well: "-5"
    // and "1.5" both fail, and so does "1 5", whose blank lies inside.
    const bool number = !lines.empty() && lines.find_first_not_of("0123456789") == std::string::npos;
    // The order matters: std::stoi throws on text without digits, so it runs only once the digit
    // test has passed. "05" gives 5 and is accepted; "00" gives 0 and falls through to the
    // warning.
    if (number && std::stoi(lines) >= 1) return {};
    // The English text repeats the Chinese caption in brackets because page 5 labels that box only
    // in Chinese; if the caption there changes, both messages have to follow.
    return core::Outcome::warning(
        core::globals().english()
            ? "Lines per page (每頁筆數) must be a number from 1 while an invoice printer is used"
            : "發票機使用中,「每頁筆數」須為1以上的數字,請重新設定");
}

// clang-format off
std::vector<SettingDef> page1() {
    // The order of the texts carries meaning, here and in the other option lists: the stored
    // choice goes by position, so swapping two texts would turn the meaning of settings already
    // saved.
    const std::vector<const char*> off = {"不使用", "啟動密碼"};
    // Setmark::wire() finds these controls by name. The decimals are built from a prefix and a
    // place: "dec1_250", "spin1_250" and "inc1_250" belong together, where 1 is the first flag
    // string (written "" in the stretches) and 250 the place in it. A bound value is found without
    // its leading underscore, so "_xbkdisk" is looked up as "xbkdisk". Renaming or moving one of
    // them means changing wire() as well.
    return {
        forEntry(named::dateForm, {.page = 1, .caption = "[01]日期型態", .kind = K::Option,
                                   .options = {"台灣年", "月日年", "年月日", "日月年"}, .row = 1, .span = 2}),
        forEntry(named::rightsCheck, {.page = 1, .caption = "[02]密碼檢查", .kind = K::Option, .options = off, .row = 2}),
        {.page = 1, .caption = "[03]暫存目錄", .kind = K::Value, .bound = "_xtemppath", .row = 3, .span = 2},
        // The decimals: a spinner between a decrease and an increase picture that wrap at 0 and 4.
        {.page = 1, .caption = "－", .kind = K::Button, .name = "dec1_250", .row = 4, .width = 44},
        forEntry(named::quantityDecimals, {.page = 1, .caption = "[04]數量小數", .kind = K::Spinner, .row = 4}),
        {.page = 1, .caption = "＋", .kind = K::Button, .name = "inc1_250", .hint = "位(0..4)", .row = 4, .width = 44},
        {.page = 1, .caption = "－", .kind = K::Button, .name = "dec1_251", .row = 5, .width = 44},
        forEntry(named::priceDecimals, {.page = 1, .caption = "[05]單價小數", .kind = K::Spinner, .row = 5}),
        {.page = 1, .caption = "＋", .kind = K::Button, .name = "inc1_251", .hint = "位(0..4)", .row = 5, .width = 44},
        {.page = 1, .caption = "－", .kind = K::Button, .name = "dec1_252", .row = 6, .width = 44},
        forEntry(named::amountDecimals, {.page = 1, .caption = "[06]總價小數", .kind = K::Spinner, .row = 6}),
        {.page = 1, .caption = "＋", .kind = K::Button, .name = "inc1_252", .hint = "位(0..4)", .row = 6, .width = 44},
        forEntry(named::auditLog, {.page = 1, .caption = "[07]異動記錄", .kind = K::Option,
                                   .options = {"不使用", "啟動記錄"}, .row = 7}),
        {.page = 1, .caption = "[08]備份磁碟", .kind = K::Value, .bound = "_xbkdisk", .hint = "[例如 C ]", .row = 8,
         .span = 2},
        {.page = 1, .caption = "備份目錄", .kind = K::Value, .bound = "_xbkdir", .hint = "[例如 ZD_BACK ]", .row = 9,
         .span = 2},
        forEntry(named::askBackupOnExit, {.page = 1, .caption = "結束系統時是否詢問備份", .kind = K::Option,
                                          .options = {"否", "是"}, .row = 10}),
        forEntry(named::screenSize, {.page = 1, .caption = "[09]系統操作解析度", .kind = K::Option,
         .options = {"自動判斷", "1366x768(圖片大小:331*793)", "1280x800(圖片大小:245*793)", "1024x768"}, .row = 11, .span = 2}),
        forEntry(named::screenPicture, {.page = 1, .caption = "圖片路徑", .kind = K::Text, .hint = "(圖片路徑長度50個字元)",
         .row = 12, .span = 2}),
        forEntry(named::windowed, {.page = 1, .caption = "[10]系統是否視窗化", .kind = K::Option,
         .options = {"否", "是"}, .row = 13}),
    };
}

// Combines the numbering rows made by a shared builder with one separate box. The counters bound
// here are fields of the "seqno" cursor, which openSetmarkTables opens before the controls show
// anything.
std::vector<SettingDef> page2() {
    // Each line ties a numbering mode and a head to its counter in SEQNO and gives a control name.
    // The choices differ by line: the sale number has five, the others two, and again the position
    // in the list is what counts.
    std::vector<SettingDef> d = numberingTable(
        2, 1,
        {{"[01]客戶代號", named::memberNumbering, named::memberHead, {"流水號", "自定"}, "seqno.ctmseqno", "name_ctm"},
         {"[02]消費單號", named::saleNumbering, named::saleHead, {"流水號", "自定", "年月日", "年月", "簡碼"}, "seqno.outseqno", "name_out"},
         {"[03]發票設定序號", named::invoiceSettingTyped, named::invoiceSettingHead, {"流水號", "自行輸入"}, "seqno.recpseqno", "name_recp"},
         {"[04]廠商代號", named::serialSupplierNumbers, named::supplierHead, {"流水號", "自定"}, "seqno.supseqno", "name_sup"}});
    // This box has the same caption as the fifth choice of the sale number above. Its row is a
    // fixed 7, so a line added to the numbering table means checking that the two do not meet.
    d.push_back(forEntry(named::einvoiceShortCode, {.page = 2, .caption = "簡碼", .kind = K::Text, .row = 7}));
    return d;
}

// Labels and buttons have no place in a flag string, so they are given a name by hand; entries
// that come from a named setting or a flag place need none.
std::vector<SettingDef> page3() {
    // The driver list is long and therefore runs vertically over three columns. A further driver
    // belongs at its end: put in the middle, it would shift the later positions and stored choices
    // would point at another driver.
    return {
        forEntry(named::labelByCard, {.page = 3, .caption = "[01]條碼列印採", .kind = K::Option,
         .options = {"會員代號", "識別卡號"}, .row = 1}),
        forEntry(named::labelSiteProgram, {.page = 3, .caption = "[02]條碼列印程序檔", .kind = K::Option,
         .options = {"系統預設", "外部修改"}, .row = 2}),
        forEntry(named::labelDriver, {.page = 3, .caption = "[03]服務程式採", .kind = K::Option,
         .options = {"條碼字型", "LabelView", "Sato(cx400)", "Argox(os-214)", "Godex(ez1000)", "CSV", "TSC(TTP)", "Brother QL500"},
         .row = 3, .span = 3, .vertical = true}),
        {.page = 3, .caption = "(服務程式因原廠提版本(型號)不同,產生不同列印結果,非本公司軟體問題,須洽原廠)", .kind = K::Label, .name = "note3_28",
         .row = 4, .span = 3},
        {.page = 3, .caption = "[04]條碼內容輸出長度設定", .kind = K::Label, .name = "head3_29", .row = 5, .span = 2},
        {.page = 3, .caption = "欄位", .kind = K::Label, .name = "head3_len", .hint = "長度", .row = 6},
        forEntry(named::labelCodeLength, {.page = 3, .caption = "條碼編號", .kind = K::Text,
         .hint = "最長可設25個字元,至少5個字元", .row = 7}),
        forEntry(named::labelNameLength, {.page = 3, .caption = "會員名稱", .kind = K::Text,
         .hint = "最長可設40個字元,至少10個字元", .row = 8}),
        forEntry(named::labelMemberLength, {.page = 3, .caption = "會員代號或卡號", .kind = K::Text,
         .hint = "最長可設40個字元,至少10個字元", .row = 9}),
        forEntry(named::labelPrinter, {.page = 3, .caption = "[05]條碼列印機安裝名稱", .kind = K::Text,
         .hint = "(適用:Godex/Tsc)", .row = 10, .span = 3}),
    };
}

// Built in three pieces because the six amount keys come from an array and need a loop, while the
// entries before and after them are written out. The pieces are joined in row order.
std::vector<SettingDef> page4() {
    // Two orders are needed because some settings are the opposite of the question asked. For
    // overtimeKept the question is whether the fee may be cancelled: the first position, the
    // setting off, reads "是", and the setting on reads "否", since the fee is then kept.
    const std::vector<const char*> noYes = {"否", "是"}, yesNo = {"是", "否"};
    // Entries with the same row and column share a cell, as the address box and its button do in
    // row 6. The company fields show the store row that openSetmarkTables made current, or the
    // blank one it appended. The next period's number is given by its place instead of a named
    // entry: from 261 for 10 characters it ends at 270, exactly the stretch 261 to 270 of string 6
    // in setmarkDefinition().
    std::vector<SettingDef> d = {
        forEntry(named::customTaxRate, {.page = 4, .caption = "稅率調整", .kind = K::Text, .row = 1}),
        forEntry(named::taxKind, {.page = 4, .caption = "稅　　別", .kind = K::Option,
         .options = {"外加", "內含", "免稅"}, .row = 1, .col = 1}),
        forEntry(named::taxRate, {.page = 4, .caption = "稅率", .kind = K::Text, .mask = "99.9",
         .hint = "％", .row = 2}),
        forEntry(named::invoiceByStation, {.page = 4, .caption = "發票取號", .kind = K::Option,
         .options = {"標準", "依機台"}, .row = 2, .col = 1}),
        forEntry(named::invoiceAllocation, {.page = 4, .caption = "目前單號", .kind = K::Text, .row = 3}),
        {.page = 4, .caption = "次期單號", .kind = K::Text, .string = "6", .pos = 261, .len = 10, .row = 3, .col = 1},
        {.page = 4, .caption = "門市資料設定", .kind = K::Label, .name = "head_store", .row = 4, .span = 2},
        {.page = 4, .caption = "門市編號", .kind = K::Field, .bound = "company.titleno", .row = 5, .width = 10},
        {.page = 4, .caption = "門市名稱", .kind = K::Field, .bound = "company.titlename", .row = 5, .col = 1,
         .width = 36},
        {.page = 4, .caption = "門市地址", .kind = K::Field, .bound = "company.addresss", .row = 6, .span = 2,
         .width = 60},
        {.page = 4, .caption = "地址", .kind = K::Button, .name = "addrpic", .row = 6, .span = 2},
        {.page = 4, .caption = "門市電話", .kind = K::Field, .bound = "company.tel1", .row = 7, .width = 20},
        {.page = 4, .caption = "統一編號", .kind = K::Field, .bound = "company.idno", .row = 7, .col = 1, .width = 14},
        forEntry(named::otherPayment1Name, {.page = 4, .caption = "[01]前檯結帳其它名稱(一)", .kind = K::Text, .row = 8,
         .span = 2}),
        forEntry(named::otherPayment2Name, {.page = 4, .caption = "(二)", .kind = K::Text, .row = 8, .span = 2}),
        forEntry(named::otherPayment3Name, {.page = 4, .caption = "(三)", .kind = K::Text, .row = 8, .span = 2}),
        forEntry(named::confirmWithPassword, {.page = 4, .caption = "[02]前檯操作時需驗證密碼時採", .kind = K::Option,
         .options = {"驗證帳號", "驗證帳號+密碼"}, .row = 9}),
        forEntry(named::discountGoods, {.page = 4, .caption = "[03]折扣代碼", .kind = K::Text, .hint = "(貨品建立)",
         .row = 9, .col = 1, .width = 12}),
        forEntry(named::printInvoicePreset, {.page = 4, .caption = "[04]結帳發票預設", .kind = K::Option,
         .options = {"列印", "不列印"}, .row = 10}),
        forEntry(named::invoicePresetByKind, {.page = 4, .caption = "[05]前台不列發票預設稅別", .kind = K::Option,
         .options = {"依參數", "零稅"}, .row = 10, .col = 1}),
        forEntry(named::standardCost, {.page = 4, .caption = "[06]前台銷售成本採", .kind = K::Option,
         .options = {"移動加權平均", "標準成本"}, .row = 11}),
        forEntry(named::catalogueFontSize, {.page = 4, .caption = "[08]前台商品目錄按鈕字型大小", .kind = K::Text,
         .typedMax = 2, .row = 11, .col = 1}),
    };
    // The loop below runs to the size of named::amountKeys and indexes this array with the same
    // counter, so there must be at least as many captions as keys. Only the first carries the item
    // number, as all the boxes read as one row.
    const char* keys[] = {"[07]數字鍵盤自訂按鍵設定(一)", "(二)", "(三)", "(四)", "(五)", "(六)"};
    for (size_t k = 0; k < named::amountKeys.size(); ++k)
        d.push_back(forEntry(named::amountKeys[k], {.page = 4, .caption = keys[k], .kind = K::Text, .row = 12,
                                                    .span = 2}));
    // Kept apart so that these entries follow the key row. They use both option orders, so the
    // choice between yesNo and noYes has to be made for each from what its setting means when it
    // is on.
    const std::vector<SettingDef> rest = {
        forEntry(named::defaultMember, {.page = 4, .caption = "[09]前台預設會員代號", .kind = K::Text, .typedMax = 10,
         .hint = "(最長10字元)", .row = 13}),
        forEntry(named::lookupAllMembers, {.page = 4, .caption = "[10]前台查單是否過濾會員編號", .kind = K::Option,
         .options = yesNo, .row = 13, .col = 1}),
        forEntry(named::overtimeMethod, {.page = 4, .caption = "[11]逾時費用計算方式", .kind = K::Option,
         .options = {"標準", "固定", "貨品"}, .row = 14}),
        forEntry(named::overtimePerHour, {.page = 4, .caption = "選固定=逾時(時)*", .kind = K::Text, .mask = "99999",
         .hint = "(不足1小時,以1小時計)", .row = 14, .col = 1}),
        forEntry(named::overtimeKept, {.page = 4, .caption = "[12]逾時費用若未結帳是否可取消", .kind = K::Option,
         .options = yesNo, .row = 15}),
        forEntry(named::showStock, {.page = 4, .caption = "[13]前台是否顯示目前庫存", .kind = K::Option,
         .options = noYes, .row = 15, .col = 1}),
        forEntry(named::insideRemark, {.page = 4, .caption = "[14]入場狀況是否呈現銷貨備註", .kind = K::Option,
         .options = noYes, .row = 16}),
        forEntry(named::memberValidityCheck, {.page = 4, .caption = "[15]前台查詢會員時，是否考慮有效日", .kind = K::Option,
         .options = {"否", "提示", "限制"}, .row = 16, .col = 1}),
        forEntry(named::memberCheckinSlip, {.page = 4, .caption = "[16]前台查詢會員入場時，是否列印入場單", .kind = K::Option,
         .options = noYes, .row = 17}),
        forEntry(named::memberEntryItem, {.page = 4, .caption = "[17]前台採會員入場預設品項代號", .kind = K::Text,
         .typedMax = 10, .row = 17, .col = 1}),
    };
    // A const vector can only be copied from, so the entries are copied onto the end and the list
    // keeps its order.
    d.insert(d.end(), rest.begin(), rest.end());
    return d;
}

// The controls here are named after flag string 4, not after page 5. The triplicate printer's name
// box lies at place 17 of string 4, so it is "text4_17", its choice button "prn4_17", and its
// switch at 16 "chkbox4_16". wire(), probeClick() and printerClick() depend on these names.
std::vector<SettingDef> page5() {
    const std::vector<const char*> noYes = {"否", "是"};
    // The hidden entries fill places 8 to 15 without a gap: 8, then 9-10, 11-12, 13-14 and 15,
    // right before the triplicate switch at 16. They stay in the table because the save rebuilds
    // string 4 from 1 to 399, and their places lie within that range.
    return {
        {.page = 5, .caption = "[01]是否連接發票機", .kind = K::Label, .name = "head4_1", .row = 1, .span = 2},
        forEntry(named::serialInvoicePrinter, {.page = 5, .caption = "二聯發票機連接埠", .kind = K::Check, .row = 2,
         .span = 2}),
        forEntry(named::serialInvoicePort, {.page = 5, .caption = "COM", .kind = K::Port, .row = 2, .span = 2}),
        forEntry(named::serialInvoiceModel, {.page = 5, .caption = "機型", .kind = K::Option,
         .options = {"RPU420", "WP520/560"}, .row = 2, .span = 2}),
        forEntry(named::serialInvoiceCheckCode, {.page = 5, .caption = "發票機偵測檢查機碼", .kind = K::Text, .row = 3, .span = 2}),
        {.page = 5, .caption = "偵測", .kind = K::Button, .name = "probebtn", .row = 3, .span = 2},
        forEntry(named::serialInvoiceProbe, {.page = 5, .caption = "前台結帳偵測發票機有無開機", .kind = K::Option,
         .options = noYes, .row = 4, .span = 2}),
        // Kept as they opened; nothing reads them.
        {.page = 5, .caption = "二聯式發票品項結尾字碼啟動符號", .kind = K::Check, .string = "4", .pos = 8, .len = 1,
         .hidden = true},
        {.page = 5, .caption = "[A]二聯式發票品項為應稅時結尾字碼", .kind = K::Text, .string = "4", .pos = 9, .len = 2,
         .hidden = true},
        {.page = 5, .caption = "[B]二聯式發票品項為免稅時結尾字碼", .kind = K::Text, .string = "4", .pos = 11, .len = 2,
         .hidden = true},
        {.page = 5, .caption = "[C]二聯式發票品項為零稅時結尾字碼", .kind = K::Text, .string = "4", .pos = 13, .len = 2,
         .hidden = true},
        {.page = 5, .caption = "[D]二聯式發票是否列印免稅金額", .kind = K::Option, .string = "4", .pos = 15, .len = 1,
         .options = noYes, .hidden = true},
        forEntry(named::triplicateInvoicePrinter, {.page = 5, .caption = "三聯發票機", .kind = K::Check, .row = 5,
         .span = 2}),
        {.page = 5, .kind = K::Text, .string = "4", .pos = 17, .len = 40, .row = 5, .span = 2},
        {.page = 5, .caption = "...", .kind = K::Button, .name = "prn4_17", .row = 5, .span = 2},
        {.page = 5, .caption = "格式", .kind = K::Button, .name = "layout4_16", .row = 5, .span = 2},
        forEntry(named::triplicateInvoiceViaCom, {.page = 5, .caption = "連接方式", .kind = K::Option,
         .options = {"LPT", "COM"}, .row = 6}),
        forEntry(named::triplicateTaxShown, {.page = 5, .caption = "二聯內含時,是否可選擇列出稅金(採三聯發票機)", .kind = K::Option,
         .options = noYes, .row = 6, .col = 1}),
        forEntry(named::invoiceLinesPerPage, {.page = 5, .caption = "每頁筆數", .kind = K::Text,
         .hint = "(連接方式走COM時，筆數最大為15筆)", .row = 7}),
        forEntry(named::invoiceStoreBlock, {.page = 5, .caption = "發票是否列印門市資訊", .kind = K::Check, .row = 7,
         .col = 1}),
        // The rows a triplicate invoice page takes when printed by its layout (LPT).
        forEntry(named::triplicateRows, {.page = 5, .caption = "三聯發票每頁列數", .kind = K::Text, .digits = true,
         .hint = "(00表8列)", .row = 8, .width = 4}),
        {.page = 5, .caption = "[02]是否連接錢櫃", .kind = K::Label, .name = "head4_62", .row = 9, .span = 2},
        forEntry(named::drawerConnected, {.page = 5, .caption = "錢櫃連接埠", .kind = K::Check, .row = 10, .span = 2}),
        forEntry(named::drawerPort, {.page = 5, .caption = "COM", .kind = K::Port, .row = 10, .span = 2}),
        forEntry(named::drawerViaReceiptPrinter, {.page = 5, .caption = "錢櫃連接結帳USB列表機介面", .kind = K::Check, .row = 11}),
        forEntry(named::drawerAfterReceipt, {.page = 5, .caption = "結帳列收據是否開錢櫃", .kind = K::Check, .row = 11,
         .col = 1}),
        {.page = 5, .caption = "[04]是否連接客顯", .kind = K::Label, .name = "head4_67", .row = 12, .span = 2},
        forEntry(named::poleConnected, {.page = 5, .caption = "客顯連接埠", .kind = K::Check, .row = 13, .span = 2}),
        forEntry(named::polePort, {.page = 5, .caption = "COM", .kind = K::Port, .row = 13, .span = 2}),
        forEntry(named::poleModel, {.page = 5, .kind = K::Option, .options = {"WD-304", "WD-2030"},
         .row = 13, .span = 2}),
        forEntry(named::poleWelcome, {.page = 5, .caption = "客顯歡迎文字", .kind = K::Text, .hint = "(限30個字元)",
         .row = 14, .span = 2}),
    };
}

// Makes four alike blocks of two rows for the receipt printers, then one row each for the label
// printer and the entry slip. The buttons made here do nothing until wire() connects them by name.
std::vector<SettingDef> page6() {
    std::vector<SettingDef> d;
    // Printers count from 1, as in their captions and in scriptClick() and groupClick(); the
    // arrays count from 0, hence the n - 1 at each access.
    for (int n = 1; n <= 4; ++n) {
        const named::ReceiptPrinterPlaces& p = named::receiptPrinters[static_cast<size_t>(n - 1)];
        // Two rows for each printer: printer 1 takes rows 1 and 2, printer 4 takes 7 and 8. The
        // fixed entries after the loop therefore start at row 9, and a fifth printer would collide
        // with them.
        const int row = 2 * n - 1;
        static const char* heads[] = {"[01]是否列印收據1", "[02]是否列印收據2", "[03]是否列印收據3",
                                      "[04]是否列印收據4"};
        static const char* checks[] = {"收據列表機1", "收據列表機2", "收據列表機3", "收據列表機4"};
        // Names of the page's own buttons: "prn4_<name place>", "layout4_<switch place>" …
        static const std::string names[4][5] = {
            {"head4_101", "prn4_102", "layout4_101", "script4_101", "group4_101"},
            {"head4_146", "prn4_147", "layout4_146", "script4_146", "group4_146"},
            {"head4_191", "prn4_192", "layout4_191", "script4_191", "group4_191"},
            {"head4_236", "prn4_237", "layout4_236", "script4_236", "group4_236"}};
        // The numbers follow the sum in wire(), 101 + 45 * (n - 1): printer 3 has its switch at
        // 191 and its name one place further, at 192. The strings are static so that the pointers
        // taken with c_str() below still hold after this function has returned.
        const auto& nm = names[n - 1];
        // The heading leaves the column at its default; the printer's other controls share column
        // 1 over both rows.
        d.push_back(
            {.page = 6, .caption = heads[n - 1], .kind = K::Label, .name = nm[0].c_str(), .row = row});
        // The tick box supplies the visible label for the name box after it, which is why that one
        // has no caption.
        d.push_back(forEntry(p.inUse, {.page = 6, .caption = checks[n - 1], .kind = K::Check, .row = row, .col = 1,
                                       .span = 3}));
        d.push_back(forEntry(p.printer, {.page = 6, .kind = K::Text, .row = row, .col = 1, .span = 3}));
        // printerClick() puts the chosen printer into the name box. When a name is there
        // afterwards, it also sets the port of the same receipt printer to index 0, looked up 40
        // places after the name: 102 leads to "combo4_142".
        d.push_back({.page = 6, .caption = "...", .kind = K::Button, .name = nm[1].c_str(), .row = row, .col = 1,
                     .span = 3});
        // Index 0 stands for no serial port, so a printer chosen by name and a COM port exclude
        // each other after a choice made with the button.
        d.push_back(forEntry(p.port, {.page = 6, .caption = "COM", .kind = K::Port, .row = row + 1, .col = 1,
                                      .span = 3}));
        d.push_back(forEntry(p.copies, {.page = 6, .caption = "份數", .kind = K::Text, .typedMax = 2,
                                        .row = row + 1, .col = 1, .span = 3}));
        // layoutClick() reads this box as it stands on the screen, saved or not, to pick the
        // layout. It looks for place 362 + n, away from the printer's other places. Printer 1
        // gives "rpoutfmtg", or "rpoutfmtgs" when ticked; printer 2 gives "rpoutfmtg2" or
        // "rpoutfmtg2s".
        d.push_back(forEntry(p.small, {.page = 6, .caption = "小版面", .kind = K::Check, .row = row + 1, .col = 1,
                                       .span = 3}));
        // Named after the switch place, not the name place. layoutClick() adds 1 to reach the name
        // box and makes that printer current before it opens the layout.
        d.push_back({.page = 6, .caption = "格式", .kind = K::Button, .name = nm[2].c_str(), .row = row + 1, .col = 1,
                     .span = 3});
        // Opens the site script "rptset" followed by the printer's number, so printer 2 edits
        // "rptset2".
        d.push_back({.page = 6, .caption = "程式", .kind = K::Button, .name = nm[3].c_str(), .row = row + 1, .col = 1,
                     .span = 3});
        // The group has no value entry in this table: the window behind the button stores it by
        // itself in string 3.
        d.push_back({.page = 6, .caption = "組別", .kind = K::Button, .name = nm[4].c_str(), .row = row + 1, .col = 1,
                     .span = 3});
    }
    // The same naming goes on: switch 281 with name 282 for labels, 322 with 323 for entry slips.
    // Neither has a port or a script button. Only the slip has a small layout, read by
    // layoutClick() as "chkbox4_367"; the label printer has the single layout "rpoutfmtlb".
    const std::vector<SettingDef> rest = {
        {.page = 6, .caption = "[05]是否列印標籤", .kind = K::Label, .name = "head4_281", .row = 9},
        forEntry(named::labelPrinterInUse, {.page = 6, .caption = "標籤列表機", .kind = K::Check, .row = 9, .col = 1,
         .span = 3}),
        forEntry(named::labelPrinterName, {.page = 6, .kind = K::Text, .row = 9, .col = 1, .span = 3}),
        {.page = 6, .caption = "...", .kind = K::Button, .name = "prn4_282", .row = 9, .col = 1, .span = 3},
        {.page = 6, .caption = "格式", .kind = K::Button, .name = "layout4_281", .row = 9, .col = 1, .span = 3},
        {.page = 6, .caption = "[06]是否列入場單", .kind = K::Label, .name = "head4_322", .row = 10},
        forEntry(named::entrySlips, {.page = 6, .caption = "列表機名稱", .kind = K::Check, .row = 10, .col = 1,
         .span = 3}),
        forEntry(named::entrySlipPrinter, {.page = 6, .kind = K::Text, .row = 10, .col = 1, .span = 3}),
        {.page = 6, .caption = "...", .kind = K::Button, .name = "prn4_323", .row = 10, .col = 1, .span = 3},
        forEntry(named::entrySlipSmall, {.page = 6, .caption = "小版面", .kind = K::Check, .row = 10, .col = 1,
         .span = 3}),
        {.page = 6, .caption = "格式", .kind = K::Button, .name = "layout4_322", .row = 10, .col = 1, .span = 3},
    };
    d.insert(d.end(), rest.begin(), rest.end());
    return d;
}

std::vector<SettingDef> page7() {
    // The second question concerns goods whose unit of hours is 0: "是" charges them by the minutes
    // actually spent.
    return {
        forEntry(named::validityByItem, {.page = 7, .caption = "[01]結帳時會員有效期是否依品項有效日更新", .kind = K::Option,
         .options = {"否", "是"}, .row = 1}),
        forEntry(named::overtimeZeroUnitByMinute, {.page = 7, .caption = "[02]逾時計算商品單位時數為0時依實際分鐘數計價",
         .kind = K::Option, .options = {"否", "是"}, .row = 2}),
    };
}

// Continues the front desk settings of page 4. The number 8 only links the entries to their tab;
// where the tab stands is decided in setmarkDefinition().
std::vector<SettingDef> page8() {
    std::vector<SettingDef> d = {
        forEntry(named::memberLookupDefault, {.page = 8, .caption = "[01]前台查詢預設", .kind = K::Option,
         .options = {"卡號", "會編", "統編", "電話", "地址", "項目"}, .row = 1}),
        forEntry(named::exitByCard, {.page = 8, .caption = "[02]前台出場預設", .kind = K::Option,
         .options = {"批次序號", "會員卡號"}, .row = 2}),
        forEntry(named::checkinClearsDesk, {.page = 8, .caption = "[03]前台入場完成時，是否清除前檯/雙螢幕畫面資訊",
         .kind = K::Option, .options = {"否", "是"}, .row = 3}),
        // "是" first: '0' allows a repeated entry.
        forEntry(named::oneOpenVisit, {.page = 8, .caption = "[04]前台採會員入場預設是否可重複入場", .kind = K::Option,
         .options = {"是", "否"}, .row = 4}),
        forEntry(named::deskPriceDefault, {.page = 8, .caption = "[05]前台銷售價格預設", .kind = K::Option,
         .options = {"標準售價", "盤商價", "貨品折數", "客戶折數"}, .row = 5}),
    };
    const char* levels[] = {"[06]盤商價名稱(1)", "(2)", "(3)", "(4)", "(5)"};
    // The five names are separate settings and not an array like the quick keys, so pointers let
    // one loop handle them. Their order must match the captions in levels.
    const named::Text* names[] = {&named::dealerLevel1Name, &named::dealerLevel2Name, &named::dealerLevel3Name,
                                  &named::dealerLevel4Name, &named::dealerLevel5Name};
    // The five boxes share row 6 and the hint applies to them all, so only the last one carries it
    // and it reads as the end of the row.
    for (int k = 0; k < 5; ++k)
        d.push_back(forEntry(*names[k], {.page = 8, .caption = levels[k], .kind = K::Text,
                                         .hint = k == 4 ? "(一個中文字或2個英文字)" : "", .row = 6, .width = 4}));
    // This box and the next form one sentence on the screen: the caption, the number of days, the
    // hint, and then the box that turns the reading on.
    d.push_back(forEntry(named::insideDays, {.page = 8, .caption = "[07]前台進出狀況讀取", .kind = K::Text,
                 .hint = "天前未出場資料，啟動", .row = 7, .width = 4}));
    // A text box and not a tick box: the setting is turned on by typing "!", as the hint tells the
    // user.
    d.push_back(forEntry(named::insideByDays, {.page = 8, .kind = K::Text, .hint = "(!表啟動)", .row = 7,
                 .width = 3}));
    // The top-up keypad's six quick keys and the number their amounts are multiplied by.
    const char* topUp[] = {"[08]預收加值鍵盤自訂按鍵設定(一)", "(二)", "(三)", "(四)", "(五)", "(六)"};
    // As with the amount keys on page 4, the captions are indexed by the size of the settings
    // array and must not be fewer than its entries.
    for (size_t k = 0; k < named::topUpKeys.size(); ++k)
        d.push_back(forEntry(named::topUpKeys[k], {.page = 8, .caption = topUp[k], .kind = K::Text, .row = 8,
                                                   .width = 5}));
    // By the hint, 0 counts as 1, so an unset multiplier leaves a key of 500 at 500.
    d.push_back(forEntry(named::topUpMultiplier, {.page = 8, .caption = "預收加值按鍵倍數", .kind = K::Text,
                 .hint = "(0表1倍)", .row = 9, .width = 5}));
    return d;
}

// clang-format on

}  // namespace

// Puts together everything the settings engine needs for this window. Each call builds a fresh
// copy, so setmarkTable() is the way to reach the one in use.
SettingsWindowDef setmarkDefinition() {
    SettingsWindowDef w;
    w.name = "setmark";
    w.caption = "系統參數設定處理";
    // The tabs appear in this order, and each number selects the entries with the same page value.
    // Page 8 thus stands between 4 and 5 without any entry being renumbered.
    w.tabs = {{1, "系統設定"},  {2, "單號設定"},  {3, "列印設定"},  {4, "前檯設定"},
              {8, "前檯設定2"}, {5, "周邊設定1"}, {6, "周邊設定2"}, {7, "結帳設定"}};
    // The pages are joined by number, not in tab order; their entries find their tab through the
    // page value.
    for (auto part : {page1(), page2(), page3(), page4(), page5(), page6(), page7(), page8()})
        w.defs.insert(w.defs.end(), part.begin(), part.end());
    // Each range is a flag string with its first and last place, both included and counted from 1;
    // "" is the first string. {"", 250, 252} covers the three decimals and {"", 31, 31} a single
    // character. Since these are what the save rebuilds, a control added at a place outside them
    // needs its range added here too.
    w.stretches = {{"", 31, 31},    {"", 40, 40},    {"", 104, 104},  {"", 250, 252},
                   {"", 299, 302},  {"2", 11, 12},   {"2", 164, 198}, {"2", 201, 297},
                   {"2", 303, 303}, {"3", 27, 34},   {"3", 39, 111},  {"3", 352, 353},
                   {"4", 1, 399},   {"5", 321, 372}, {"6", 261, 270}, {"6", 331, 332}};
    // The rule sits on the window and not on one entry because it weighs three settings against
    // each other: the two printer switches and the lines per page.
    w.check = checkSetmark;
    w.auditRows = true;
    w.auditCommand = "s參數設定";
    // The user is told to close the program and enter again, so windows already open should not be
    // expected to follow a change made here.
    w.doneMessage = core::Outcome::info("系統參數更新完成,請關閉本系統,重新進入");
    return w;
}

const SettingsWindowDef& setmarkTable() {
    // The static makes the registration happen once, on the first call, and later calls return the
    // same table. Building it on first use also means the named settings it draws on need not be
    // ready during the program's static initialization.
    static const SettingsWindowDef& t = registerSettingsWindow(setmarkDefinition());
    return t;
}

}  // namespace hd::settings
