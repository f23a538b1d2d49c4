/*
 * Builds three entry windows whose documents change a member's points, prepaid amount or leave
 * days, on one shared base. The base constructor lays out the number and member boxes and hooks
 * the button bar; a derived constructor then opens its table, adds its fields and supplies the
 * numbering functions, the search dialog and the balance moves. New fills defaults and shows a
 * previewed number. Save commits what is still in the boxes, checks the document and takes the
 * final number, and the balance moves inside that save. The numbering functions are empty until
 * the derived constructor has run, so the base tests them when they are called.
 */
#include "members/balance_documents.h"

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
#include "members/member_range_window.h"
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

// Gives nullopt when no live member has the number, so callers supply an empty text of their own.
std::optional<bal::Member> memberOf(db::Database& db, const std::string& ctmno) {
    return bal::readMember(db, ctmno);
}

}  // namespace

// Creates the grid but places nothing on it: rows belong to the derived windows. The lambdas set
// here read serial, preview, searchVar and keyWidth when they run, because the derived
// constructors assign them later.
BalanceDocument::BalanceDocument(const QString& formSet, const QString& caption, const QString& title,
                                 const QString& alias, const QString& key,
                                 const ui::KeyLookupOptions& keyOptions, bool print, QWidget* parent)
    : MasterWindow(formSet, caption, title, alias, key, print, parent),
      alias_(alias.toStdString()),
      key_(key.toStdString()) {
    // Alias and order are the ones memberKey() names, so the member box's lookup finds the table
    // open in the order it expects.
    session().use("CTM", "ctm").setOrder("ctmn");
    QWidget* b = body();
    grid = new QGridLayout(b);
    grid->setContentsMargins(0, 8, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);
    // The box is bound to alias and key joined by a dot: "adpoint" and "tradeno" give
    // adpoint.tradeno.
    number = keyField(b, "fgetkey1", "", alias + "." + key, keyOptions, true);
    // A serial number is shown while adding but never typed.
    number->text1->when = [this] { return pcondflag == 1 && !(serial && serial()); };
    member = keyField(b, "ctmno", "會員代號", alias + ".ctmno", memberKey(), false);
    memberPic = sidePicture(b, "memberpic", "查", [this] { memberChosen(); });
    // The closure runs again on a refresh and reads the member anew; an unknown number shows an
    // empty name.
    memberName = new inventory::ShownText(b, "ctmname", [this] {
        const auto m = memberOf(session().db(), shownMember());
        return q(m ? m->ctmname : std::string());
    });
    memberName->setMinimumWidth(240);
    // Refreshing on textChanged makes the name follow the typing, before the box has written to
    // the table.
    connect(member->text1, &QLineEdit::textChanged, this, [this] { memberName->refreshFromData(); });
    // Held as a function so that it can be replaced; the ten blanks are the start value given to
    // the member list.
    pickMember = [this] { return seekctm(session(), QString(10, ' '), this); };
    // The derived windows keep a copy of this function and call it after filling their own
    // defaults, so the refresh here also draws those.
    bar->afterNew = [this] {
        // The previewed number is written for display; takeNumber() overwrites it when the
        // document is saved.
        if (serial && serial())
            docs().replace(key_, db::Value(preview ? preview().told(&ui::showOutcome) : std::string()));
        refreshForm();
        number->text1->setFocus();
    };
    // Preout installs its own version of this hook, the other two windows use this one with their
    // searchVar and keyWidth.
    bar->seekprg = [this] {
        searchFor(searchVar, keyWidth, searchDialog, true);
        refreshForm();
    };
}

std::string BalanceDocument::shownMember() {
    // What is typed counts before it is written: the name follows the box.
    return member->text1->pending() ? member->text().toStdString() : docs().str("ctmno");
}

// Looks the cursor up by alias rather than using the selected one, so a picker or another table
// that changes the selection does not redirect reads and writes. It needs openDocuments() to have
// run first.
db::Cursor& BalanceDocument::docs() {
    return session().at(alias_);
}

// Handles a click on the member picture. The answer is written in the adding state (pcondflag 1)
// and in state 3; in other states the click does nothing and the picker is not opened.
void BalanceDocument::memberChosen() {
    if (pcondflag != 1 && pcondflag != 3) return;
    const QString got = pickMember ? pickMember() : QString();
    // Opening the picker may have changed the selected table, so the documents are selected again
    // before the answer is looked at, even when it is blank.
    session().select(alias_);
    // A blank answer means nothing was chosen: the member already in the document stays.
    if (inventory::blank(got)) {
        member->text1->setFocus();
        return;
    }
    docs().replace("ctmno", db::Value(inventory::bare(got)));
    refreshForm();
    member->text1->setFocus();
}

// Replaces the previewed number with the one really taken from the counter. The two can differ: if
// 00012 was previewed and another station has used it since, the save can end up with 00013.
// Outside adding, or with typed numbers, there is nothing to take and the answer is true.
bool BalanceDocument::takeNumber() {
    if (pcondflag != 1 || !serial || !serial()) return true;
    const std::string n = take ? take().told(&ui::showOutcome) : std::string();
    // An empty text means that no number could be had, so the save stops and the document keeps
    // its previewed number.
    if (n.empty()) return false;
    docs().replace(key_, db::Value(n));
    number->text1->refreshFromData();
    return true;
}

// Opens the table under alias_, the name docs() looks up, so this must come before anything that
// reads or writes the document. The constructors keep the returned cursor to move to the first row
// once the window is built.
db::Cursor& BalanceDocument::openDocuments(const char* table, const char* order) {
    db::Cursor& c = session().use(table, alias_);
    c.setOrder(order);
    c.setBuffering(db::Buffering::Row);
    return c;
}

// Fills columns 0 to 3 of the row. Preout does not call it, because it shows the name in a
// combined contact line instead.
void BalanceDocument::placeMemberRow(int row) {
    grid->addWidget(member, row, 0);
    grid->addWidget(memberPic, row, 1);
    grid->addWidget(inventory::captionLabel(body(), "會員名稱"), row, 2);
    grid->addWidget(memberName, row, 3);
}

// The field name and `after` are captured by value since the click comes long after this call has
// returned. The date is written before `after` runs, so a recount there already sees the new one.
QPushButton* BalanceDocument::calendarPicture(const QString& name, const std::string& field,
                                              std::function<void()> after) {
    return sidePicture(body(), name, "日曆", [this, field, after] {
        docs().replace(field, db::Value(ui::Calendar::pick(docs().date(field), this)));
        if (after) after();
        refreshForm();
    });
}

// Creates and binds the box but leaves placing it to the caller, who knows the grid row.
ui::TextGet* BalanceDocument::remarkBox(const QString& name, const QString& source, const QString& caption,
                                        int height) {
    auto* box = new ui::TextGet(body(), name);
    box->penablephrase = true;
    box->bind(source);
    box->setFixedHeight(height);
    track(box, caption);
    return box;
}

// While adding with serial numbers an empty key passes, because takeNumber() fills it later in the
// same save. In the other cases a key of blanks shows the message and refuses.
bool BalanceDocument::numberGiven(const std::string& message) {
    if (!cp950::trim(docs().str(key_)).empty() || (pcondflag == 1 && serial && serial())) return true;
    core::msgbox(message);
    return false;
}

void BalanceDocument::balanceMoves(std::function<void(db::Database&, int64_t, db::Cursor&)> onSave,
                                   std::function<void(db::Database&, int64_t)> onDelete) {
    // A new document passes record number 0, telling the move that no earlier version of it is
    // stored; a changed one passes its own number. The callbacks return nothing, so this hook
    // answers yes whenever onSave comes back.
    bar->inSave = [this, onSave] {
        db::Cursor& d = docs();
        onSave(session().db(), pcondflag == 1 ? 0 : d.recno(), d);
        return core::Reply::yes();
    };
    // The move for a delete runs inside this hook, while the current row is still the document to
    // be deleted, and a default Outcome is returned afterwards.
    bar->deleteRefusal = [this, onDelete] {
        onDelete(session().db(), docs().recno());
        return core::Outcome();
    };
}

// adpoint
Adpoint::Adpoint(QWidget* parent)
    : BalanceDocument("adpoint", "點數異動管理系統", "點數異動管理", "adpoint", "tradeno", adpointKey(),
                      false, parent) {
    // Must precede the fields, which are bound to the alias "adpoint" opened here.
    db::Cursor& a = openDocuments("ADPOINT", "adpointn");
    session().select("adpoint");
    number->setCaption("異動單號");
    QWidget* b = body();
    grid->addWidget(number, 0, 0);
    placeMemberRow(1);
    tradedate = field(b, "tradedate", "異動日期", "adpoint.tradedate");
    grid->addWidget(tradedate, 2, 0);
    grid->addWidget(calendarPicture("calpic", "tradedate"), 2, 1);
    addpoint = field(b, "addpoint", "加值點數", "adpoint.addpoint");
    usepoint = field(b, "usepoint", "扣點點數", "adpoint.usepoint");
    pointchg = field(b, "pointchg", "異動點數", "adpoint.pointchg");
    // The net change is computed by recompute(), so the box never lets itself be entered.
    pointchg->text1->when = [] { return false; };
    grid->addWidget(addpoint, 3, 0);
    grid->addWidget(usepoint, 4, 0);
    grid->addWidget(pointchg, 5, 0);
    // Leaving either of the two entry boxes recounts the net change shown below them.
    for (ui::GetKey* k : {addpoint, usepoint})
        connect(k->text1, &QLineEdit::editingFinished, this, [this] { recompute(); });
    grid->addWidget(inventory::captionLabel(b, "備　　註"), 6, 0);
    remark = remarkBox("remark", "adpoint.remark", "備　　註", 130);
    grid->addWidget(remark, 7, 0, 1, 4);
    grid->setRowStretch(8, 1);
    grid->setColumnStretch(3, 1);

    serial = [] { return adpointSerial(); };
    preview = [] { return previewAdpointNumber(); };
    take = [this] { return takeAdpointNumber(session().db()); };
    searchVar = "cTradeno";
    // Adjustment numbers are searched with 15 characters instead of the base's default of 10.
    keyWidth = 15;
    searchDialog = [this](ui::CallerVar& v) {
        AdpSearch d(session(), v, this);
        d.run();
    };
    // Keeps the base function before replacing it. The date goes in first, because newDoc()
    // redraws the form and would otherwise leave the box showing the old value.
    auto newDoc = bar->afterNew;
    bar->afterNew = [this, newDoc] {
        docs().replace("tradedate", db::Value(core::globals()._xtoday));
        newDoc();
        // newDoc() puts the focus on the number, which cannot be entered when it is serial, so the
        // focus moves on to the date.
        if (serial()) tradedate->text1->setFocus();
    };
    // The number is taken last: a document refused by one of the checks before it uses up no
    // number from the counter. recompute() runs before that so the stored net change matches the
    // two entries as they stand.
    bar->beforeSave = [this] {
        commitPendingInput();
        if (!numberGiven("S 異動單號未輸入") || !member->check()) return false;
        recompute();
        return takeNumber();
    };
    // The balance moves by the net pointchg, not by the two entries separately.
    balanceMoves([](db::Database& db, int64_t recno,
                    db::Cursor& d) { moveForAdpointSave(db, recno, d.str("ctmno"), d.num("pointchg")); },
                 moveForAdpointDelete);
    a.goTop();
}

// Commits the boxes first, since addpoint and usepoint are read from the row and text still being
// typed would be missed. Only the box of the result is refreshed here.
void Adpoint::recompute() {
    commitPendingInput();
    docs().replace("pointchg", db::Value(netPointChange(docs().num("addpoint"), docs().num("usepoint"))));
    pointchg->text1->refreshFromData();
}

// preout
Preout::Preout(const QVariantList& args, QWidget* parent)
    : BalanceDocument("preout", "預收款管理系統", "預收款管理系統", "preout", "cashino", preoutKey(), true,
                      parent) {
    db::Cursor& p = openDocuments("PREOUT", "preoutn");
    // Opened for the lookup of the cashier box, which names the same alias and order. It comes
    // after the receipts, hence the select that follows.
    session().use("SALES", "sales").setOrder("salesn");
    session().select("preout");
    // QVariantList::value() gives an invalid variant when the list is shorter, which turns into an
    // empty text: without a third argument no receipt is started by itself.
    startMember_ = args.value(2).toString().toStdString();
    number->setCaption("收款單號");
    QWidget* b = body();
    buildReceiptFields(b);
    bindNumberingAndBar();
    p.goTop();
}

void Preout::buildReceiptFields(QWidget* b) {
    grid->addWidget(number, 0, 0);
    datadate = field(b, "datadate", "收款日期", "preout.datadate");
    tradetime = field(b, "tradetime", "收款時間", "preout.tradetime");
    grid->addWidget(datadate, 0, 2);
    grid->addWidget(calendarPicture("calpic", "datadate"), 0, 3);
    grid->addWidget(tradetime, 1, 2);
    grid->addWidget(member, 1, 0);
    grid->addWidget(memberPic, 1, 1);
    // Shows name, telephone and mobile number on one line, two blanks between them, and nothing
    // for an unknown member.
    auto* contact = new inventory::ShownText(b, "contact", [this] {
        const auto m = memberOf(session().db(), shownMember());
        return m ? q(m->ctmname + "  " + m->tel1 + "  " + m->mobtel) : QString();
    });
    grid->addWidget(inventory::captionLabel(b, "會員名稱 / 聯絡電話 / 行動電話"), 2, 0);
    grid->addWidget(contact, 2, 1, 1, 3);
    // The base created the name box, but the contact line already shows the name.
    memberName->hide();
    connect(member->text1, &QLineEdit::textChanged, this, [contact] { contact->refreshFromData(); });
    salesno = keyField(b, "salesno", "收銀人員", "preout.salesno",
                       ui::keyLookup("seeksales", "sales", "salesno", "salesn"), false);
    schno = field(b, "schno", "班　　別", "preout.schno");
    grid->addWidget(salesno, 3, 0);
    grid->addWidget(schno, 3, 2);
    grid->addWidget(sidePicture(b, "schpic", "查",
                                [this] {
                                    const QString got = ui::openPickWindow(
                                        "seekpossch2", {}, {this, schno->text1, QString(10, ' '), 0, 0, {}});
                                    // Selected again before the answer is tested, so that leaving
                                    // the picker without a choice restores the selection too.
                                    session().select("preout");
                                    // Both a window that did not show and a blank answer keep the
                                    // shift already entered.
                                    if (got == ui::kNoShow || inventory::blank(got)) return;
                                    docs().replace("schno", db::Value(inventory::bare(got)));
                                    refreshForm();
                                }),
                    3, 3);
    cashpay = field(b, "cashpay", "預收金額", "preout.cashpay");
    subpay = field(b, "subpay", "贈送金額", "preout.subpay");
    preamt = field(b, "preamt", "合計預收", "preout.preamt");
    preamt->text1->when = [] { return false; };
    // The decimals are passed as a function, so they come from the setting in force when asked
    // for, not from the moment the window was built.
    for (ui::GetKey* k : {cashpay, subpay, preamt})
        ui::showDecimals(k->text1, [] { return invoices::decimalsInForce().amount; });
    for (ui::GetKey* k : {cashpay, subpay})
        connect(k->text1, &QLineEdit::editingFinished, this, [this] { recompute(); });
    grid->addWidget(cashpay, 4, 0);
    grid->addWidget(subpay, 4, 2);
    grid->addWidget(preamt, 5, 0);
    recpno = field(b, "recpno", "發票號碼", "preout.recpno");
    ctmidno = field(b, "ctmidno", "統一編號", "preout.ctmidno");
    grid->addWidget(recpno, 6, 0);
    grid->addWidget(ctmidno, 6, 2);
    grid->addWidget(inventory::captionLabel(b, "備　　註"), 7, 0);
    remark = remarkBox("remark", "preout.remark", "備　　註", 100);
    grid->addWidget(remark, 8, 0, 1, 4);
    grid->setRowStretch(9, 1);
    grid->setColumnStretch(1, 1);
}

void Preout::bindNumberingAndBar() {
    // Any setting other than '1' numbers the receipts serially; with '1' the number is typed.
    serial = [] { return preoutNumbering() != '1'; };
    preview = [] { return previewPreoutNumber(); };
    take = [this] { return takePreoutNumber(session().db()); };
    searchVar = "cCashino";
    searchDialog = [this](ui::CallerVar& v) {
        PreoutSearch d(session(), v, this);
        d.run();
    };
    auto newDoc = bar->afterNew;
    // Date, time and cashier are filled before newDoc() redraws the form, and the focus then skips
    // a serial number as in Adpoint.
    bar->afterNew = [this, newDoc] {
        docs().replace("datadate", db::Value(core::globals()._xtoday));
        docs().replace("tradetime", db::Value(timeofday::now(false)));
        docs().replace("salesno", db::Value(core::globals()._xnowuser));
        newDoc();
        if (serial()) datadate->text1->setFocus();
    };
    bar->beforeSave = [this] {
        commitPendingInput();
        if (!numberGiven("S 收款單號未輸入") || !member->check() || !salesno->check()) return false;
        recompute();
        // The taxed amount is the cash alone, without the gift: 1000 paid with 100 given makes
        // preamt 1100 but taxamount 1000.
        docs().replace("taxamount", db::Value(docs().num("cashpay")));
        return takeNumber();
    };
    // The prepaid balance moves by preamt, so the gift counts towards it. Receipt number and date
    // go along with the save move.
    balanceMoves(
        [](db::Database& db, int64_t recno, db::Cursor& d) {
            moveForPreoutSave(db, recno, d.str("ctmno"), d.str("cashino"), d.num("preamt"), d.date("datadate"));
        },
        moveForPreoutDelete);
    bar->printprg = [this] { printClick(); };
    // A number the search found that is not on file shows the last receipt.
    bar->seekprg = [this] {
        ui::CallerVar cCashino{"cCashino", QString(10, ' ')};
        searchDialog(cCashino);
        session().select("preout");
        const std::string no = inventory::bare(cCashino.value.toString());
        // A search left without a choice keeps the window on the receipt it was showing.
        if (cp950::trim(no).empty()) return;
        if (!docs().seek(std::string(cp950::trim(no)), true)) docs().goBottom();
        refreshForm();
    };
    slip = [this](const std::string& cashino) {
        PrepaidSlip w(session(), cashino, this);
        w.run();
    };
}

// A start member opens a new receipt as soon as the window appears. The zero timer defers this to
// the event loop, after the show event has been handled.
void Preout::showEvent(QShowEvent* e) {
    MasterWindow::showEvent(e);
    if (startMember_.empty()) return;
    const std::string m = startMember_;
    // Cleared at once so that hiding and showing the window again does not start a second receipt;
    // the timer works on its own copy.
    startMember_.clear();
    QTimer::singleShot(0, this, [this, m] {
        bar->newAction();
        // Written after newAction(), which makes the row it belongs to; writing earlier would
        // change the receipt shown before. The form was already drawn by then, so it is refreshed
        // once more.
        docs().replace("ctmno", db::Value(std::string(cp950::rtrim(m))));
        refreshForm();
    });
}

// Adds cash and gift into the total, 1000 and 100 giving 1100, after committing text still in the
// boxes.
void Preout::recompute() {
    commitPendingInput();
    docs().replace("preamt", db::Value(docs().num("cashpay") + docs().num("subpay")));
    for (ui::GetKey* k : {cashpay, subpay, preamt}) k->text1->refreshFromData();  // all three alike
}

void Preout::printClick() {
    db::Cursor& d = docs();
    if (d.eof()) return;
    // Copied before the slip opens, because the slip works in the same session and may move the
    // cursor. The number is then used to find the way back, and the last receipt shows if it is
    // gone.
    const std::string lcCashino = d.str("cashino");
    if (slip) slip(lcCashino);
    session().select("preout");
    if (!d.seek(lcCashino, true)) d.goBottom();
    refreshForm();
}

// srest
Srest::Srest(QWidget* parent)
    : BalanceDocument("srest", "請假處理資料建立系統", "請假資料建立", "srest", "srno", srestKey(), false,
                      parent) {
    db::Cursor& r = openDocuments("SREST", "srestn");
    session().select("srest");
    number->setCaption("請假單號");
    QWidget* b = body();
    grid->addWidget(number, 0, 0);
    placeMemberRow(1);
    tel = new inventory::ShownText(b, "tel1", [this] {
        const auto m = memberOf(session().db(), shownMember());
        return q(m ? m->tel1 : std::string());
    });
    card = new inventory::ShownText(b, "vipno", [this] {
        const auto m = memberOf(session().db(), shownMember());
        return q(m ? m->vipno : std::string());
    });
    grid->addWidget(inventory::captionLabel(b, "會員電話"), 2, 2);
    grid->addWidget(tel, 2, 3);
    grid->addWidget(inventory::captionLabel(b, "會員卡號"), 3, 2);
    grid->addWidget(card, 3, 3);
    // The base refreshes only the name when the member box changes, so telephone and card need
    // their own connection.
    connect(member->text1, &QLineEdit::textChanged, this, [this] {
        tel->refreshFromData();
        card->refreshFromData();
    });
    bdate = field(b, "bdate", "請假起日", "srest.bdate");
    edate = field(b, "edate", "請假止日", "srest.edate");
    srtday = field(b, "srtday", "請假天數", "srest.srtday");
    srtday->text1->when = [] { return false; };
    datadate = field(b, "datadate", "建檔日期", "srest.datadate");
    int row = 2;
    // Puts the three dates on rows 2 to 4, leaving row 5 for the day count. The flag marks the
    // dates that affect the count; the filing date does not, so neither its calendar nor its box
    // triggers recompute().
    for (auto [box, field, recount] : {std::tuple{bdate, "bdate", true}, std::tuple{edate, "edate", true},
                                       std::tuple{datadate, "datadate", false}}) {
        grid->addWidget(box, row, 0);
        grid->addWidget(calendarPicture(QString("cal") + field, field,
                                        recount ? std::function<void()>([this] { recompute(); }) : nullptr),
                        row, 1);
        if (recount) connect(box->text1, &QLineEdit::editingFinished, this, [this] { recompute(); });
        ++row;
    }
    grid->addWidget(srtday, row, 0);
    grid->addWidget(inventory::captionLabel(b, "天"), row++, 1);
    grid->addWidget(inventory::captionLabel(b, "備註原因"), row++, 0);
    rem = remarkBox("rem", "srest.rem", "備註原因", 90);
    grid->addWidget(rem, row++, 0, 1, 4);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(3, 1);

    serial = [] { return leaveSerial(); };
    preview = [] { return previewLeaveNumber(); };
    take = [this] { return takeLeaveNumber(session().db()); };
    searchVar = "cSrno";
    searchDialog = [this](ui::CallerVar& v) {
        SrestSearch d(session(), v, this);
        d.run();
    };
    auto newDoc = bar->afterNew;
    bar->afterNew = [this, newDoc] {
        docs().replace("datadate", db::Value(core::globals()._xtoday));
        // A new leave starts with zero days, and the save refuses zero, so it cannot be stored
        // before its days have been counted.
        docs().replace("srtday", db::Value(Decimal(0)));
        newDoc();
    };
    bar->beforeSave = [this] {
        commitPendingInput();
        if (!numberGiven("S請假單號無法為空白,故不可存檔") || !member->check() || !takeNumber()) return false;
        if (docs().num("srtday").isZero()) {
            core::msgbox("S天數為不可為0");
            return false;
        }
        return true;
    };
    // The leave move works with the day count, not with the two dates.
    balanceMoves([](db::Database& db, int64_t recno,
                    db::Cursor& d) { moveForLeaveSave(db, recno, d.str("ctmno"), d.num("srtday")); },
                 moveForLeaveDelete);
    r.goTop();
}

// Hands leaveDays() the count already stored along with both dates, so the previous value is
// available to it as well as the range.
void Srest::recompute() {
    commitPendingInput();
    db::Cursor& d = docs();
    d.replace("srtday", db::Value(leaveDays(d.date("bdate"), d.date("edate"), d.num("srtday"))));
    srtday->text1->refreshFromData();
}

}  // namespace hd::members
