/*
 * Holds the two menu pages as fixed data and turns a page, a module number, the setting flags and
 * the cost right into what each shared slot shows and does. fill walks moduleTable, keeps the rows
 * of the asked page and module, places each through slotIndex, and lets the row's rule choose a
 * window or a notice, or clear the slot. The rules other than OnlyWhenOn read their switches
 * through the local on, which first swaps in the main menu's reading. The tables are function
 * statics built on first use, and fill keeps no state between calls.
 */
#include "menu/module_table.h"

#include <stdexcept>
#include <string_view>

#include "settings/setting_place.h"

namespace hd::menu {

// A blank window name is accepted here; empty() later reports such an action as nothing to do.
SlotAction SlotAction::open(QString window, QVariantList args) {
    SlotAction a;
    a.kind = Kind::Window;
    a.window = std::move(window);
    a.args = std::move(args);
    return a;
}

SlotAction SlotAction::say(core::Outcome notice) {
    SlotAction a;
    a.kind = Kind::Notice;
    a.notice = std::move(notice);
    return a;
}

bool SlotAction::empty() const {
    switch (kind) {
        case Kind::Window:
            return window.trimmed().isEmpty();
        // An outcome that tests false or has no message text counts as no action, so a slot filled
        // through say() can still end up hidden.
        case Kind::Notice:
            return !notice || notice.message.empty();
        default:
            return true;
    }
}

// Searches kSlots because the positions have gaps between rows: 26 is index 4 and 32 is index 5,
// while 27 gives -1. A caller must test for -1 before indexing with the result, as fill does.
int slotIndex(int slot) {
    for (size_t i = 0; i < kSlots.size(); ++i)
        if (kSlots[i] == slot) return static_cast<int>(i);
    return -1;
}

// Any page other than 2 gets the buttons of page 1. The reference stays valid for the rest of the
// run, since both lists are statics.
const std::vector<PageButton>& pageButtons(int page) {
    // The last number of a button is the module that moduleTable carries in its second column for
    // the same page; if the two disagree, fill finds no rows for that module. Tile 21 here is
    // module 7, whose rows are slots 22 to 26.
    static const std::vector<PageButton> one = {
        {11, "系統維護", "mod101.png", 1}, {12, "出勤模組", "mod102.png", 2},
        {13, "票券模組", "mod103.png", 3}, {14, "收支模組", "mod104.png", 4},
        {15, "進貨精靈", "mod105.png", 5}, {16, "寄倉精靈", "mod106.png", 6},
        {21, "預收精靈", "mod107.png", 7}, {31, "點數精靈", "mod108.png", 8},
        {41, "報表模組", "mod109.png", 9},
    };
    static const std::vector<PageButton> two = {
        {11, "場地租用", "mod201.png", 1}, {12, "借還精靈", "mod202.png", 2},
        {13, "電子發票", "mod203.png", 3}, {14, "請假模組", "mod204.png", 4},
        {15, "預約精靈", "mod205.png", 5}, {16, "價目精靈", "mod206.png", 6},
        {21, "桌位精靈", "mod207.png", 7}, {31, "傳輸精靈", "mod208.png", 8},
    };
    return page == 2 ? two : one;
}

const std::vector<ModuleRow>& moduleTable() {
    using R = SlotRule;
    namespace n = settings::named;
    // A row that leaves out the rule gets Switch, and with an empty switch that rule opens the
    // window unconditionally. OnlyWhenOn, CostRight, EinvoiceUpload and UploadTarget dereference
    // the switch without a test, so their rows must name one. Keep page, module and slot unique
    // together: fill would let a later row overwrite an earlier one.
    static const std::vector<ModuleRow> t = {
        // ---- page 1
        {1, 1, 22, "銷貨調整", "m0406.PNG", "outpadj", {}, ""},
        {1, 1, 23, "機台檔", "t0101.PNG", "mach", {}, ""},
        {1, 1, 24, "會員匯入", "t0303.png", "ctmimport", n::memberImportWizard, "會員匯入", R::OnlyWhenOn},
        {1, 1, 25, "會員異動查詢", "t0305.png", "msearchlog", {}, ""},
        {1, 2, 22, "出勤查詢", "t0103.PNG", "chkpunch", n::attendanceWizard, "出勤模組"},
        {1, 3, 22, "票券管理", "t0504.PNG", "ticket", n::ticketWizard, "票券模組"},
        {1, 3, 23, "票券明細", "t0202.PNG", "pdticket", n::ticketWizard, "票券模組"},
        {1, 4, 22, "科目檔", "t0502.PNG", "costi", n::cashBookWizard, "收支模組"},
        {1, 4, 23, "收支檔", "t0403.PNG", "cash", n::cashBookWizard, "收支模組"},
        {1, 4, 24, "收支明細", "t0206.PNG", "pcashd", n::cashBookWizard, "收支模組"},
        {1, 5, 22, "廠商檔", "t0105.PNG", "sup", n::purchaseWizard, "進貨模組"},
        {1, 5, 23, "庫別檔", "t0401.PNG", "stock", n::purchaseWizard, "進貨模組"},
        {1, 5, 24, "進貨單", "t0104.PNG", "input", n::purchaseWizard, "進貨模組"},
        {1, 5, 25, "進貨明細", "t0202.PNG", "pdayia", n::purchaseWizard, "進貨模組"},
        {1, 5, 26, "廠商對帳單", "t0105.PNG", "psupde3", n::purchaseWizard, "進貨模組"},
        {1, 5, 32, "付款明細", "t0504.PNG", "pdaysis", n::purchaseWizard, "進貨模組"},
        {1, 5, 33, "貨品庫存", "t0501.PNG", "pgqty", n::purchaseWizard, "進貨模組"},
        {1, 5, 34, "分倉庫存", "t0204.PNG", "pdgqty", n::purchaseWizard, "進貨模組"},
        {1, 5, 35, "庫存檢核", "t0404.PNG", "chkqty", n::purchaseWizard, "進貨模組"},
        {1, 6, 22, "寄倉管理", "t0105.PNG", "ctmsin", n::consignWizard, "寄倉模組"},
        {1, 6, 23, "領用單", "t0401.PNG", "ujmop", n::consignWizard, "寄倉模組"},
        {1, 6, 24, "寄倉庫存表", "t0104.PNG", "pcgoods", n::consignWizard, "寄倉模組"},
        {1, 7, 22, "預收檔", "t0305.PNG", "preout", n::prepayWizard, "預收模組"},
        {1, 7, 23, "預收明細", "t0206.PNG", "pdpreout", n::prepayWizard, "預收模組"},
        {1, 7, 24, "預收餘額", "t0302.PNG", "pctmprepay", n::prepayWizard, "預收模組"},
        {1, 7, 25, "預收狀況", "t0206.PNG", "ppreoutio", n::prepayWizard, "預收模組"},
        {1, 7, 26, "預收檢核", "t0405.PNG", "chkpreout", n::prepayWizard, "預收模組"},
        {1, 8, 22, "點數異動", "t0101.PNG", "adpoint", n::pointsWizard, "點數模組"},
        {1, 8, 23, "餘額明細", "t0206.PNG", "pctmpoint", n::pointsWizard, "點數模組"},
        {1, 8, 24, "異動明細", "t0302.PNG", "ppointio", n::pointsWizard, "點數模組"},
        {1, 8, 25, "點數檢核", "t0405.PNG", "chkctmpoint", n::pointsWizard, "點數模組"},
        {1, 9, 22, "毛利分析", "t0506.PNG", "pprofit", n::profitWizard, "毛利分析模組", R::CostRight},
        // ---- page 2
        {2, 1, 22, "時段建立", "t0305.PNG", "hktime", n::venueWizard, "場地租用模組"},
        {2, 1, 23, "場地預約單", "t0201.PNG", "rsalc", n::venueWizard, "場地租用模組"},
        {2, 1, 24, "預約狀況表", "t0203.PNG", "pdayrsalc", n::venueWizard, "場地租用模組"},
        {2, 2, 22, "借用單", "t0201.PNG", "borrow", n::loanWizard, "借還模組"},
        {2, 2, 23, "借用明細表", "t0202.PNG", "pdaybor", n::loanWizard, "借還模組"},
        {2, 3, 22, "電子發票傳輸", "t0610.PNG", "erecpupt", n::einvoiceUploadWizard, "電子發票上傳模組",
         R::EinvoiceUpload},
        {2, 3, 23, "愛心碼匯入", "t0615.png", "loveimport", n::einvoiceWizard, "電子發票模組", R::Einvoice},
        {2, 3, 24, "發票配號檔", "t0606.png", "recpseq", n::einvoiceWizard, "電子發票模組", R::Einvoice},
        {2, 3, 25, "空白發票轉檔", "t0607.png", "pblankrecp", n::einvoiceWizard, "電子發票模組", R::Einvoice},
        {2, 4, 22, "請假管理", "t0105.PNG", "srest", n::leaveWizard, "請假模組"},
        {2, 4, 23, "請假紀錄表", "t0203.PNG", "psrest", n::leaveWizard, "請假模組"},
        {2, 5, 22, "時段建立", "t0305.PNG", "hktime1", n::bookingWizard, "預約模組"},
        {2, 5, 23, "會員預約單", "t0201.PNG", "rsalc1", n::bookingWizard, "預約模組"},
        {2, 5, 24, "預約明細表", "t0203.PNG", "pdayrsalc1", n::bookingWizard, "預約模組"},
        {2, 5, 25, "整批預約", "t0305.PNG", "rsalcgen", n::bookingWizard, "預約模組"},
        {2, 5, 26, "預約查詢", "t0101.PNG", "srsalce", n::bookingWizard, "預約模組"},
        {2, 6, 22, "公休檔建立", "t0305.PNG", "holiday", {}, ""},
        {2, 7, 22, "桌位建立", "t0201t.PNG", "hktable", n::deskWizard, "桌位模組"},
        {2, 8, 22, "上傳精靈", "upload.PNG", "updsysfire", n::uploadWizard, "上傳模組", R::UploadTarget},
        {2, 8, 23, "下載精靈", "download.PNG", "downsys", n::downloadWizard, "下載模組"},
    };
    return t;
}

core::Outcome moduleNotice(const std::string& moduleName, std::string_view string, int position) {
    return settings::moduleOffNotice(moduleName, string, position);
}
core::Outcome moduleNotice(const std::string& moduleName, const settings::named::Entry& module) {
    return moduleNotice(moduleName, module.string, module.pos);
}

namespace {

// The main menu's reading of a module switch, the entry at its place that reads it (off only while
// it holds '0'; a blank or another character is on), where the module's own windows read the switch
// as on only at '1'; a switch that reads so itself is its own.
settings::named::Switch menuReading(const settings::named::Switch& module) {
    // The first entry whose reading names this switch stands in for it. This search comes before
    // the test of off below, so a dedicated menu entry wins even over a switch that is already off
    // at '0'.
    for (const settings::named::Entry& e : settings::named::kAdvanced)
        if (std::string_view(e.reading) == module.e.name) return {e};
    if (module.e.off == '0') return module;
    // Reading the switch the module's way instead would show a blank setting as off in the menu. A
    // new row whose switch is not off at '0' therefore needs its reading entry in kAdvanced,
    // unless its rule is OnlyWhenOn, which does not come through here.
    throw std::logic_error(std::string("no main menu reading of ") + module.e.name);
}

// A plain on(...) in this namespace reads the menu's way, while settings::on(...) takes the switch
// exactly as given. fill uses both, so the qualifier changes the result.
bool on(const core::Flags& f, const settings::named::Switch& s) {
    return settings::on(menuReading(s), f);
}

bool einvoiceOn(const core::Flags& f) {
    return on(f, settings::named::einvoiceWizard) || on(f, settings::named::einvoiceUploadWizard);
}

// The window of the e-invoice transfer slot by string 6 position 98; any other value than '1' or
// '2' takes the government platform's files, the first choice.
const char* einvoiceWindow(const core::Flags& f) {
    const int v = settings::choice(settings::named::einvoiceRoute, f);
    if (v == 1) return "erecpup";
    if (v == 2) return "erecpup1";
    return "erecpupt";
}

}  // namespace

// Slots without a matching row keep their default SlotFill, whose action is None. An unknown page
// or module thus gives a page of empty slots, not an error.
PageFill fill(int page, int pmainid, const core::Flags& flags, int xcost) {
    PageFill out;
    for (const ModuleRow& r : moduleTable()) {
        if (r.page != page || r.module != pmainid) continue;
        const int i = slotIndex(r.slot);
        // Guards the array index below: a row with a position outside kSlots is passed over.
        if (i < 0) continue;
        SlotFill& s = out.place[static_cast<size_t>(i)];
        s.caption = QString::fromUtf8(r.caption);
        s.picture = QString::fromUtf8(r.picture);
        const bool hasSwitch = r.flag.has_value();
        // Built before the rule is known, and used by the rules that blame the row's own switch.
        // The Einvoice rule makes its own notice instead.
        const core::Outcome notice = hasSwitch ? moduleNotice(r.moduleName, *r.flag) : core::Outcome();
        switch (r.rule) {
            case SlotRule::Switch:
                s.action =
                    !hasSwitch || on(flags, *r.flag) ? SlotAction::open(r.window) : SlotAction::say(notice);
                break;
            case SlotRule::OnlyWhenOn:
                // Uses the switch's own reading, not the menu's. When it is off the whole SlotFill
                // is reset, because caption and picture were already written above and would
                // otherwise remain on a slot with no action.
                if (settings::on(*r.flag, flags))
                    s.action = SlotAction::open(r.window);
                else
                    s = SlotFill{};
                break;
            // The module switch is tested before the cost right: a switched-off module gives its
            // own notice whatever xcost is, and a switched-on one with xcost 0 gives the cost
            // notice.
            case SlotRule::CostRight:
                if (!on(flags, *r.flag))
                    s.action = SlotAction::say(notice);
                else if (xcost == 1)
                    s.action = SlotAction::open(r.window);
                else
                    s.action = SlotAction::say(costNotice());
                break;
            case SlotRule::Einvoice:
                // Either switch is enough here, so these rows still open with einvoiceWizard at
                // '0' and einvoiceUploadWizard at '1'. The notice names einvoiceWizard, the
                // general switch of the two.
                s.action =
                    einvoiceOn(flags)
                        ? SlotAction::open(r.window)
                        : SlotAction::say(moduleNotice("電子發票模組", settings::named::einvoiceWizard));
                break;
            case SlotRule::EinvoiceUpload:
                // Two tests in order: with both switches '0' the general notice appears; with
                // einvoiceWizard '1' and the upload switch '0' the first test passes and the next
                // one gives the upload notice.
                if (!einvoiceOn(flags)) {
                    s.action = SlotAction::say(moduleNotice("電子發票模組", settings::named::einvoiceWizard));
                } else if (!on(flags, *r.flag)) {
                    s.action = SlotAction::say(notice);
                } else {
                    // The window comes from the route setting, not from the row, so editing the
                    // row's window column does not change what opens.
                    s.action = SlotAction::open(einvoiceWindow(flags));
                }
                break;
            case SlotRule::UploadTarget:
                if (!on(flags, *r.flag))
                    s.action = SlotAction::say(notice);
                else if (settings::choice(settings::named::uploadBackOffice, flags) == 4)
                    s.action = SlotAction::open("updsysfire");
                else
                    s.action = SlotAction::open("updsys", {0});
                break;
        }
    }
    return out;
}

}  // namespace hd::menu
