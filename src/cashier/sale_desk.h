#pragma once
// The cashier's open sale without its window: the window's data session with its tables, the state
// the window keeps for the sale (its boxes and properties), and the procedures that the tiles, the
// main input box and the line buttons run: the new sale, add a line, the line recount, the member
// search, the price, quantity and cancel of a line, the pole display and the customer display.
// Checkout, exit billing, returns and reports use the same procedures over the same views.
//
//   db::DataSession s(db);
//   SaleDesk::openTables(s);
//   SaleDesk desk(s, &ui::showOutcome);
//   desk.startSale();            // the framework's new and the new-sale procedure, as the window's 新增
//   desk.touchTile("G001");      // a line from a tile: priced, recounted, shown on both displays
//   desk.enterText("4710001");   // the main input box: goods by number or barcode, or a member
//
// What the procedures say (a refusal, a warning after which they go on, a question) goes to the
// core::Tell the window hands in, which shows it. Windows the procedures open (the member list, the
// keypads) come in as functions, so the procedures run the same with a window and in tests.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cashier/cashier_rules.h"
#include "cashier/keypad_rules.h"
#include "documents/sale_document.h"
#include "core/handover.h"
#include "core/outcome.h"
#include "core/rights.h"
#include "platform/db/session.h"
#include "platform/device/device_settings.h"
#include "platform/device/serial_port.h"
#include "visits/desk_vars.h"
#include "visits/visits.h"

namespace hd::cashier {

// The boxes of the cashier window that show more than a field of the open sale.
struct SaleBoxes {
    int lineCount = 0;              // line-count box
    Decimal minutes;                // minutes box (rounded to the quantity decimals)
    std::string hours;              // hours box: "(1.50)", empty when the sale has no line left
    std::string taxKind;            // the hidden tax-kind box: "三聯", "二聯" or "零稅"
    std::string searchMode;         // the search-mode box: one of the six mode words
    std::string invoiceNo;          // the next invoice number of `precpseqno` for the sale's tax kind
    std::string standardInvoiceNo;  // the same of the standard allocation 2/210(10)
    // The current-line boxes: the goods name (its first 12 places, no character split), the line
    // number and the quantity of the line last added or changed.
    std::string lineName;
    Decimal lineNo, lineQty;
};

// The price and cost a goods tile gives a new line by its own settings, in place of the desk's.
struct LinePrice {
    Decimal price, cost;
};

// The cashier's answers from the windows the procedures open.
// The member list `lookctm` over the cursor selected in the session (its alias given): the member
// number chosen, "" when cancelled.
using MemberPicker = std::function<std::string(const std::string& alias)>;
// A keypad (the price keypad `priceadd2`, the quantity keypad `qtyadd`) given the value it starts
// with: the number confirmed, nullopt when it was cancelled.
using NumberKeypad = std::function<std::optional<Decimal>(const Decimal& start)>;

class SaleDesk {
public:
    // `tell` shows what the procedures have to say (the window passes ui::showOutcome).
    SaleDesk(db::DataSession& s, core::Tell tell, visits::Clock clock = visits::systemClock());

    // The window's tables in `s`, in the order the window opens them: OUTP_V by row, OPITEM_V and
    // OPITEMT_V whole (optimistic), the rest unbuffered; OUTP_V selected.
    static void openTables(db::DataSession& s);

    db::DataSession& session() { return s_; }
    const visits::Clock& clock() const { return clock_; }
    // Says `o` through the window's Tell (nothing for an outcome with nothing to say); the button
    // pressed comes back.
    int say(const core::Outcome& o) const { return o && tell_ ? tell_(o) : 0; }
    db::Database& db() { return s_.db(); }
    db::Cursor& outp();
    db::Cursor& items();

    // ---- the window's properties
    std::string precpseqno;                         // invoice allocation in use for the open sale
    int pmachtype = 1;                              // invoice printer model: VAL(4/4) + 1
    int pcomport = 1, pdispport = 1, pboxport = 1;  // ports of the invoice printer, pole, drawer
    std::string pportname = "lpt1";
    std::string prunrecp = "列印";
    bool preceipt = true, pcustinmark = false, pcashmark = false, pdebtmark = false;
    bool povermark = false;  // the sale holds overtime lines of a check-out
    std::string ptradeno;    // the last sale saved
    int pfrontmk = 0;
    visits::BilledLines billed;    // the lines check-outs wrote into the open sale
    // The sale a 退貨重開 reopened into the open sale (its lines copied); blank otherwise. Held for
    // as long as the open sale lasts (cashier::holdReopened): its save takes over what the return
    // withdrew of it.
    std::string reopened;
    bool pointScriptSaid = false;  // the points formula's trouble has been told once in this window
    bool noInvoiceSaid = false;    // that the invoice number shown is not taken has been told
    bool savePending = false;      // paid, its save did not commit: the next 結帳 or 存檔 stores it
    bool numbersPending = false;   // paid, but its numbers are not all taken yet: that press takes them
    // Stored, but what follows the save (the print, the new sale) stopped short when the server
    // went: the stored sale takes nothing more, and the next checkout or 新增 begins a new one.
    bool newSalePending = false;
    // A goods tile's press under way: the tile writes the customer display itself when it ends, so
    // the desk's own writes of the press are held back (as the tile holds back the pole display).
    bool handoverHeld = false;

    SaleBoxes boxes;
    Decimals dec;
    NumberFormats formats;

    // ---- devices: the window's serial-port object and the pole display's settings
    device::SerialPort zdmscom;
    device::DeviceSettings devices;

    // ---- the sale

    // The one test every command that changes the open sale (its lines, member, tickets, points)
    // asks first: while a paid sale waits for its save (`savePending`) nothing may change what was
    // paid for. True when refused, said.
    bool changeRefused();
    inline static const core::Outcome kSaleLocked =
        core::Outcome::info("此單已付款但尚未存檔,不可再修改,請先按存檔");

    // The framework's new (a blank header row, the line views read again for it) and the new-sale
    // procedure, as the window's 新增 runs them.
    void startSale();
    // The new-sale procedure alone, after the framework's new: header defaults (no sale number until
    // the checkout takes one), the cutoff, the tax kind, the welcome on the pole display and the window state.
    void newSale();

    // Add a line: the goods priced for the member and appended with the next line key (a tile's own
    // price and cost when given). False (with its message shown) when the goods are not on file or
    // the sale has no line key left.
    bool addLine(const std::string& goodno, const std::string& ctmno,
                 const std::optional<LinePrice>& priced = std::nullopt);
    // The line recount: line count, minutes, hours, `amount`, `tax` (a triplicate sale only; the
    // others keep theirs) and `tamount`. False, with nothing written, when the totals would not fit
    // the header's fields; sayRefusal() then names the total and its limit (ui/forms/number_put.h).
    bool recount();
    void sayRefusal();
    core::Outcome refusal() const;

    // A product tile touched: stopped goods refused; the line added, recounted, made current and
    // shown on the pole display and the customer display with the member block. A goods tile gives
    // the line its own price and cost.
    void touchTile(const std::string& goodno, const std::optional<LinePrice>& priced = std::nullopt);

    // A line for a tile that writes fields of its own into it: stopped goods refused, the line added
    // as addLine adds it for the sale's member and made current; its key, 0 when refused (said).
    // The tile finishes with showTileLine.
    long long addTileLine(const std::string& goodno, const std::optional<LinePrice>& priced = std::nullopt);
    // After a tile wrote lines itself (fields the desk's edits do not set): the recount, the line with
    // key `pkno` made current and shown in the current-line boxes and on both displays. False, with
    // nothing shown, when the totals would not fit the header's fields.
    bool showTileLine(long long pkno);

    // The main input box lost the focus holding `text`: a goods line in mode 新增項目, a member
    // search in the five other modes. False when the box must keep its text (a member refused for
    // being out of date); true when it is emptied.
    bool enterText(const std::string& text, const MemberPicker& pick = {});

    // The line buttons (their callers ask the rights first). The price and quantity buttons do nothing
    // without a current line. The number typed is the size of a discount line's price, which stays
    // negative.
    void changePrice(const NumberKeypad& keypad);
    void changeQuantity(const NumberKeypad& keypad);
    // 單筆取消 of the current line: the others renumbered 1 … n with their keys kept, the totals, the
    // line above made current (the new first when the first or second went), both displays.
    void cancelLine();

    // 折扣 (discount.cpp): the discount keypad opened over the current line, and its answer made a
    // discount line. A refusal is said and the sale stays as it was; an answer of 0 changes nothing.
    void giveDiscount(const std::function<DiscountAnswer()>& keypad);

    // The current line: the line cursor's current row; none at its end.
    bool hasCurrentLine();
    // Makes the line with that key current; the last line when it is gone; none (past the last
    // line) for key 0.
    void goLine(long long pkno);
    long long currentPkno();

    // The member boxes follow the sale's member.
    std::optional<Member> saleMember();

    // ---- the displays

    // The welcome: the WD-304's own text (both texts blank); with `wd2030Too` two blank lines on a
    // WD-2030, which a new sale leaves alone.
    void poleWelcome(bool wd2030Too);
    // The pole-display texts of the current line (none: an empty line) and the sale's total, sent
    // when a pole display is connected.
    void poleUpdate();
    // The sale's total on the pole display, paid and change 0 (a discount, the start of checkout).
    void poleTotal();
    // The customer display's tables rewritten from the open sale; with `withMember` the member block
    // of the sale's member too.
    void handoverRefresh(bool withMember, bool listLines = true);
    // What a failed device or hand-over write leaves: logged once per window.
    void noteFailure(const std::string& what, const std::string& why);

    // ---- the visit windows (visit_handoff.cpp)

    // What the check-in and check-out windows are handed: lcFrontmk '0', lOvermark false, lcNowctm
    // blank, the lines billed into this sale and the sale's clock.
    visits::DeskVars visitVars() const;
    // After the check-out form: its answers taken back, the totals, the last line on the pole
    // display and the customer display (with the member block of lcNowctm), the member lcNowctm
    // onto the sale, the search mode back to its default. A sale left without lines touches
    // neither display.
    void afterCheckOut(const visits::DeskVars& back);
    // After the entry chooser: a check-out its desk counter billed (lcFrontmk '1') sets pfrontmk
    // and the overtime mark and is recounted.
    void afterCheckIn(const visits::DeskVars& back);
    // Whether lines check-outs billed are still on the sale.
    bool holdsBilledLines();
    // Whether the current line of `lines` is one billing wrote for a stay: billed into this sale by
    // a check-out, or an overtime line (copied from a reopened sale). It never makes an entry or a
    // ticket.
    bool billedLine(db::Cursor& lines) const;
    // The open sale takes over what a return withdrew of `tradeno` (its 退貨重開), or no longer does.
    void holdReopened(const std::string& tradeno);
    void dropReopened();
    // The open sale is dropped (a new sale over it, the window left): the visits its check-outs
    // billed stay closed and wait for no save any more (visits::releaseBillings).
    void releaseBilled();

private:
    // Writes the values into the line with key `pk`, recounts and shows it; when the fields or the
    // totals cannot hold them the line stays as it was and the cashier is told which and its limit.
    struct LineEdit {
        const char* field;
        Decimal value;
        const char* caption;
    };
    void editLine(long long pk, const std::vector<LineEdit>& values);
    void showLine();  // the current-line boxes from the current line
    void clearLine();
    void applyTax();  // tax by the tax-kind box, total
    void setTaxKind(const std::string& kind);
    std::string lineGoodsName();
    // The one check of what is left (discount.cpp) over the sale's lines as an edit would leave
    // them: the line with key `pk` gone, or with `qty` and `price`. The refusal, nothing to say when
    // it may go.
    core::Outcome leftRefusalAfter(long long pk, bool gone, const Decimal& qty, const Decimal& price);

    db::DataSession& s_;
    core::Tell tell_;
    visits::Clock clock_;
    bool deviceFailureLogged_ = false;
    core::Outcome refusal_;  // what the last refused recount or line edit said
    bool handoverFailureLogged_ = false;
};

}  // namespace hd::cashier
