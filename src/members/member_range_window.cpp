/*
 * Builds the windows that ask for one member or a range of member numbers and then check balances
 * or print a report. MemberRangeWindow sets up the shared entry fields and makes sure the session
 * has a ctm cursor for the key check; the other classes adapt it in their constructors.
 * BalanceCheck hides the print bar and works from its own button. BalanceReport and PrepaidSlip
 * implement runReport, which has a work table made, hands the layout name and values to
 * ui::xReport2, closes the table and selects the earlier alias again.
 */
#include "members/member_range_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "core/tables.h"
#include "invoices/invoice_print.h"
#include "invoices/sale_data.h"
#include "members/balance_data.h"
#include "members/ctm_pickers.h"
#include "members/leave.h"
#include "members/point_documents.h"
#include "members/prepaid.h"
#include "members/topup_print.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/controls/range_selectors.h"
#include "ui/controls/shown_decimals.h"
#include "ui/dialogs/calendar.h"
#include "ui/forms/adjust.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"
#include "ui/reports/prtseter.h"
#include "ui/reports/report_dispatch.h"
#include "ui/style.h"

namespace hd::members {

namespace {

ui::KeyLookupOptions memberKey() {
    return ui::keyLookup("seekctm", "ctm", "ctmno", "ctmn");
}

}  // namespace

MemberRangeWindow::MemberRangeWindow(const QString& name, const QString& title, db::DataSession& s,
                                     QWidget* parent, bool fromFirst)
    : RangeReport(name, title, "會員代號 從", memberKey(), title, s, parent) {
    if (!session().used("ctm")) {
        // The member table of the key check, for an opener that has none; gone with the window.
        const std::string before = session().selected();
        session().use("CTM", "ctm").setOrder("ctmn");
        // Tells the destructor that the cursor was opened here. One that the opener already had
        // must stay open for it.
        ownsCtm_ = true;
        if (!before.empty()) session().select(before);
    }
    if (!fromFirst) range->xbeginno->pdispvalue = 0;
    pickKey = [this] { return seekctm(session(), QString(10, ' '), this); };
    for (ui::BGetKey* b : {range->xbeginno, range->xendno})
        b->setToolTip("按滑鼠二下可瀏覽資料,按滑鼠右鍵可查詢客戶資料");
    resize(900, 560);
}

MemberRangeWindow::~MemberRangeWindow() {
    // The alias is tested again because the session outlives this window's control of it and the
    // cursor may already be closed.
    if (ownsCtm_ && session().used("ctm")) session().close("ctm");
}

std::string MemberRangeWindow::fromNo() const {
    return range->xbeginno->text().toStdString();
}
std::string MemberRangeWindow::toNo() const {
    return range->xendno->text().toStdString();
}

// Turns the range into a single entry. The upper field is hidden, not removed, so toNo() can still
// be called but means nothing here; the one-member reports read fromNo() alone.
void MemberRangeWindow::oneMember() {
    range->Slabel1->setCaption("會員代號");
    range->Slabel2->hide();
    range->xendno->hide();
    range->xendno->pdispvalue = 0;
    toPic->hide();
    fromPic->setText("查");
}

BalanceCheck::BalanceCheck(Kind kind, db::DataSession& s, QWidget* parent)
    : MemberRangeWindow(kind == Kind::Points ? "chkctmpoint" : "chkpreout",
                        kind == Kind::Points ? "會員點數檢核計算" : "預收檢核處理系統", s, parent),
      kind_(kind) {
    setWindowTitle(kind == Kind::Points ? "客戶點數檢核計算" : "預收檢核處理");
    printBar->hide();
    okPic = ui::touchButton(Form1(), "okpic", "確定", 110, 56);
    closePic = ui::touchButton(Form1(), "closepic", "關閉", 110, 56);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(okPic);
    row->addWidget(closePic);
    criteria()->addLayout(row, 2, 0, 1, 3);
    connect(okPic, &QPushButton::clicked, this, [this] { check(); });
    connect(closePic, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
}

void BalanceCheck::check() {
    // Comes before the numbers are read, so that an entry still pending counts in the range.
    commitPendingInput();
    db::Database& db = session().db();
    const std::string from = cp950::pad(fromNo(), 10), to = cp950::pad(toNo(), 10);
    if (kind_ == Kind::Points) {
        core::msgbox(recalcPoints(db, from, to) ? "S檢核完畢!" : "S存檔不成功!請重存!(0)");
        return;
    }
    core::msgbox("C目前正在處理會員代號:" + bal::trimmed(from) + ".....");
    // The result is held while the completion message is shown, so the user reads last whether the
    // save succeeded.
    const bool ok = recheckPrepay(db, from, to);
    core::msgbox("C預收單檢核完畢");
    core::msgbox(ok ? "S存檔完畢!" : "S存檔不成功!請重存!(0)");
}

namespace {

struct ReportNames {
    const char* name;
    const char* title;
    const char* caption;
    const char* layout;
};
// The one place that ties a kind to its window name, title, caption and layout; the constructor,
// caption() and runReport all read it. A new kind needs a case here as well as in runReport,
// otherwise it gets the empty strings at the end and prints with no layout name.
ReportNames namesOf(BalanceReport::Kind k) {
    switch (k) {
        case BalanceReport::Kind::PointBalance:
            return {"pctmpoint", "會員點數餘額明細", "客戶點數餘額明細表", "rpctmpoint"};
        case BalanceReport::Kind::PointMovements:
            return {"ppointio", "會員點數異動明細", "客戶點數異動明細表", "rppointio"};
        case BalanceReport::Kind::PrepaidPeriod:
            return {"pdpreout", "期間預收明細表", "期間預收明細表", "rpdpreout"};
        case BalanceReport::Kind::PrepaidBalance:
            return {"pctmprepay", "會員預收餘額表", "會員預收餘額表", "rpctmprepay"};
        case BalanceReport::Kind::PrepaidMovements:
            return {"ppreoutio", "會員預收進出狀況", "會員預收進出狀況", "rppreoutio"};
        case BalanceReport::Kind::Leave:
            return {"psrest", "請假紀錄表", "請假紀錄表", "rpsrest"};
    }
    return {"", "", "", ""};
}

}  // namespace

const char* BalanceReport::caption(Kind kind) {
    return namesOf(kind).caption;
}

// Only the leave report passes true for fromFirst, so it keeps the first field's pdispvalue as the
// base class left it, while the other kinds have it set to 0.
BalanceReport::BalanceReport(Kind kind, db::DataSession& s, QWidget* parent)
    : MemberRangeWindow(namesOf(kind).name, namesOf(kind).title, s, parent, kind == Kind::Leave),
      kind_(kind) {
    setWindowTitle(namesOf(kind).caption);
    const Date today = core::globals()._xtoday;
    const bool single = kind == Kind::PointMovements || kind == Kind::PrepaidMovements;
    if (single) {
        oneMember();
        memberName = new QLabel(Form1());
        memberName->setObjectName("ctmname");
        memberName->setMinimumWidth(240);
        criteria()->addWidget(new QLabel("會員名稱", Form1()), 1, 0);
        criteria()->addWidget(memberName, 1, 1);
        auto follow = [this] {
            // Looks the member up again at every change, so a half-typed number that matches no
            // member clears the name instead of leaving the previous one beside it.
            const auto m = bal::readMember(session().db(), fromNo());
            memberName->setText(q(m ? m->ctmname : std::string()));
        };
        connect(range->xbeginno, &QLineEdit::editingFinished, this, follow);
        // textChanged also fires when code sets the text, which editingFinished does not, so a
        // number filled in by a picker updates the name too.
        connect(range->xbeginno, &QLineEdit::textChanged, this, follow);
    }
    // The prepaid balance has no period, so it gets the check box in place of the dates. runReport
    // relies on this split: it tests dates before reading it and touches skipZero for this kind
    // alone.
    if (kind == Kind::PrepaidBalance) {
        skipZero = new QCheckBox("排除無餘額", Form1());
        skipZero->setObjectName("skipzero");
        criteria()->addWidget(skipZero, 1, 0);
    } else {
        const char* caption = kind == Kind::PointBalance    ? "出生日期 從"
                              : kind == Kind::PrepaidPeriod ? "收款日期 從"
                              : kind == Kind::Leave         ? "請假日期 從"
                                                            : "查詢期間 從";
        // The period opens with an empty first date and today as its last.
        dates = new DateRange(Form1(), caption, Date(), today);
        criteria()->addWidget(dates, 2, 0, 1, 3);
        ui::trackKeyboardInput(*this, dates->range->xbeginno, caption);
        ui::trackKeyboardInput(*this, dates->range->xendno, caption);
    }
}

void BalanceReport::runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) {
    commitPendingInput();
    const ReportNames names = namesOf(kind_);
    Date from, to;
    // When the period cannot be read the report ends here, before a work table exists.
    if (dates && !dates->read(from, to)) return;
    db::DataSession& s = session();
    const std::string before = s.selected();
    report::Values v;
    v.insert(ui::decimalValues());
    // The alias of the work table. Empty means there is nothing to print, and the code after the
    // switch tests just that, so a case that finds no data must leave it empty.
    std::string rows;
    switch (kind_) {
        case Kind::PointBalance: {
            long long n = 0;
            rows = pointBalanceTable(s, cp950::pad(fromNo(), 10), cp950::pad(toNo(), 10), from, to, n);
            // A table without rows is still open, so it is closed here; clearing the alias then
            // keeps it from the print step.
            if (n == 0) {
                s.close(rows);
                rows.clear();
                core::msgbox("S 查無資料");
            }
            break;
        }
        case Kind::PointMovements:
            // Tested before a table is made, so the return has nothing to close and no selection
            // to put back.
            if (bal::trimmed(fromNo()).empty()) {
                core::msgbox("W請輸入客戶代號!");
                return;
            }
            if (auto t = pointMovementTable(s, fromNo(), from, to, &ui::showOutcome))
                rows = *t;
            else
                core::msgbox("S查無資料");
            break;
        case Kind::PrepaidPeriod:
            rows = periodTable(s, fromNo(), toNo(), from, to, v);
            if (rows.empty()) ui::showOutcome(core::Outcome::info("無資料"));
            break;
        case Kind::PrepaidBalance:
            rows = prepayBalanceTable(s, fromNo(), toNo(), skipZero->isChecked());
            v["lcBctmno"] = q(cp950::pad(fromNo(), 10));
            v["lcEctmno"] = q(cp950::pad(toNo(), 10));
            break;
        case Kind::PrepaidMovements:
            if (bal::trimmed(fromNo()).empty()) {
                core::msgbox("S會員代號不可為空白!");
                return;
            }
            rows = prepayMovementTable(s, fromNo(), from, to, &ui::showOutcome);
            if (rows.empty()) {
                ui::showOutcome(core::Outcome::info("無資料"));
                break;
            }
            v["lcCtmno"] = q(fromNo());
            v["lcBdayno"] = invoices::layoutDate(from);
            v["lcEdayno"] = invoices::layoutDate(to);
            break;
        case Kind::Leave: {
            // Here the alias is chosen first and leaveReportRows fills it, whereas the other cases
            // receive the alias from the function that makes the table. It returns the number of
            // rows, and 0 is handled as for the point balance.
            rows = core::tempfile('C');
            if (leaveReportRows(s, fromNo(), toNo(), from, to, rows) == 0) {
                s.close(rows);
                rows.clear();
                core::msgbox("S查無資料");
            }
            break;
        }
    }
    if (!rows.empty()) {
        int nTotpage = -1;
        s.select(rows);
        // Filling the table can leave its cursor on a later row, so the report is started from the
        // first.
        s.at(rows).goTop();
        ui::xReport2(s, lnPrint, names.layout, lnBpageno, lnEpageno, lcXr2exp_prg, nTotpage, v);
        // The table is closed before the earlier alias is selected, and both steps test that their
        // alias is still in use.
        if (s.used(rows)) s.close(rows);
    }
    if (!before.empty() && s.used(before)) s.select(before);
}

// The slip number is fixed by the caller. The disabled field only shows it, without trailing
// blanks; runReport takes the number from cashino_, not from the field.
PrepaidSlip::PrepaidSlip(db::DataSession& s, const std::string& lcCashino, QWidget* parent)
    : MemberRangeWindow("ppreout", "預收款單列印", s, parent), cashino_(lcCashino) {
    setWindowTitle("預收單據列印");
    oneMember();
    range->Slabel1->setCaption("收款單號");
    range->xbeginno->pdispvalue = 0;
    range->xbeginno->setText(q(std::string(cp950::rtrim(lcCashino))));
    range->xbeginno->setEnabled(false);
    fromPic->hide();
    keyboardPic->setEnabled(false);
}

void PrepaidSlip::runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) {
    db::DataSession& s = session();
    const std::string before = s.selected();
    report::Values v;
    v.insert(ui::decimalValues());
    // slipTable receives v before xReport2 does, so the table must be made first and the same v
    // handed on to the layout.
    const std::string rows = slipTable(s, cp950::pad(cashino_, 10), v);
    int nTotpage = -1;
    ui::xReport2(s, lnPrint, "rppreout", lnBpageno, lnEpageno, lcXr2exp_prg, nTotpage, v);
    s.close(rows);
    if (!before.empty() && s.used(before)) s.select(before);
}

}  // namespace hd::members
