/*
 * Builds the windows for point adjustments, prepaid receipts and member leave, the front desk
 * entries for top-ups and leave, the balance checks and the reports, and registers them by name.
 * The three document windows share BalanceDocument: their constructors fill its hooks (serial,
 * preview, take, searchDialog), which run later from the bar's new, save and search handlers. A
 * save swaps the previewed number for a taken one and moves the member's balance through the bar's
 * inSave. Windows often share one db::DataSession, so the selected work area is put back after a
 * table is opened or another window has run.
 */
#include "members/balance_windows.h"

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

// Shared by the member box of the documents and by the range windows. The check looks in the alias
// ctm by the order ctmn, so that alias has to be open in the window's session; BalanceDocument and
// MemberRangeWindow see to this in their constructors.
ui::KeyLookupOptions memberKey() {
    return ui::keyLookup("seekctm", "ctm", "ctmno", "ctmn");
}

// A window opened from inside a form set joins that form set's session and sees its open tables.
// With no form set above the parent it falls back on the program-wide session, which must exist by
// then.
db::DataSession& openerSession(QWidget* parent) {
    if (ui::StdForms* f = ui::FrameworkControl::formSetOf(parent)) return f->session();
    return *core::globals().session;
}

std::optional<bal::Member> memberOf(db::Database& db, const std::string& ctmno) {
    return bal::readMember(db, ctmno);
}

// Reads an amount as it stands in a box: "1,250" loses its comma and gives 1250. Blank or
// unreadable text gives 0, so callers get a number in every case and cannot tell a typed 0 from
// text that could not be read.
Decimal parseAmount(const QString& t) {
    QString s = t.trimmed();
    s.remove(',');
    return Decimal::parse(s.toStdString()).value_or(Decimal(0));
}

}  // namespace

// ---- the document windows

BalanceDocument::BalanceDocument(const QString& formSet, const QString& caption, const QString& title,
                                 const QString& alias, const QString& key,
                                 const ui::KeyLookupOptions& keyOptions, bool print, QWidget* parent)
    : MasterWindow(formSet, caption, title, alias, key, print, parent),
      alias_(alias.toStdString()),
      key_(key.toStdString()) {
    // CTM is opened before the member box is built because the box checks its key against this
    // alias. The hooks used by the lambdas below are still empty here; the derived constructors
    // fill them, which works because the lambdas look them up only when they run.
    session().use("CTM", "ctm").setOrder("ctmn");
    QWidget* b = body();
    grid = new QGridLayout(b);
    grid->setContentsMargins(0, 8, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);
    number = keyField(b, "fgetkey1", "", alias + "." + key, keyOptions, true);
    // A serial number is shown while adding but never typed.
    number->text1->when = [this] { return pcondflag == 1 && !(serial && serial()); };
    member = keyField(b, "ctmno", "會員代號", alias + ".ctmno", memberKey(), false);
    memberPic = sidePicture(b, "memberpic", "查", [this] { memberChosen(); });
    // The name is looked up afresh at each refresh instead of being held, and an unknown member
    // number shows as blank.
    memberName = new inventory::ShownText(b, "ctmname", [this] {
        const auto m = memberOf(session().db(), shownMember());
        return q(m ? m->ctmname : std::string());
    });
    memberName->setMinimumWidth(240);
    connect(member->text1, &QLineEdit::textChanged, this, [this] { memberName->refreshFromData(); });
    // Kept in a replaceable function, which memberChosen calls; the ten blanks are the start value
    // handed to the picker.
    pickMember = [this] { return seekctm(session(), QString(10, ' '), this); };
    // The previewed number is written into the new record before refreshForm, so the number box
    // shows it at once. It is provisional: takeNumber writes the final one when the document is
    // saved.
    bar->afterNew = [this] {
        if (serial && serial())
            docs().replace(key_, db::Value(preview ? preview().told(&ui::showOutcome) : std::string()));
        refreshForm();
        number->text1->setFocus();
    };
    // searchVar, keyWidth and searchDialog are read at the time of the search, so a derived
    // constructor may set them after this one has run. Preout replaces this handler with its own.
    bar->seekprg = [this] {
        searchFor(searchVar, keyWidth, searchDialog, true);
        refreshForm();
    };
}

std::string BalanceDocument::shownMember() {
    // What is typed counts before it is written: the name follows the box.
    return member->text1->pending() ? member->text().toStdString() : docs().str("ctmno");
}

// Goes by alias and not by the selected work area, so it reaches the document table even while a
// picker or a report has another table selected.
db::Cursor& BalanceDocument::docs() {
    return session().at(alias_);
}

// Does nothing unless the window is in mode 1 or 3. The picker runs in this window's session and
// may leave another table selected, so the document's alias is selected again before the answer is
// looked at, which covers a cancelled pick too. A blank answer leaves the stored member as it was.
void BalanceDocument::memberChosen() {
    if (pcondflag != 1 && pcondflag != 3) return;
    const QString got = pickMember ? pickMember() : QString();
    session().select(alias_);
    if (inventory::blank(got)) {
        member->text1->setFocus();
        return;
    }
    docs().replace("ctmno", db::Value(inventory::bare(got)));
    refreshForm();
    member->text1->setFocus();
}

// Exchanges the previewed number for the one `take` returns, and is meant for the end of the
// checks before a save. A changed document and a number typed by hand pass straight through with
// true. An empty answer means no number could be had, and the false returned then stops the save.
bool BalanceDocument::takeNumber() {
    if (pcondflag != 1 || !serial || !serial()) return true;
    const std::string n = take ? take().told(&ui::showOutcome) : std::string();
    if (n.empty()) return false;
    docs().replace(key_, db::Value(n));
    number->text1->refreshFromData();
    return true;
}

// Opens the table under alias_, the name docs() looks for, so a derived constructor must call this
// before anything reads or writes the document. The order given here is also the one the later
// seeks by document number go through.
db::Cursor& BalanceDocument::openDocuments(const char* table, const char* order) {
    db::Cursor& c = session().use(table, alias_);
    c.setOrder(order);
    c.setBuffering(db::Buffering::Row);
    return c;
}

void BalanceDocument::placeMemberRow(int row) {
    grid->addWidget(member, row, 0);
    grid->addWidget(memberPic, row, 1);
    grid->addWidget(inventory::captionLabel(body(), "會員名稱"), row, 2);
    grid->addWidget(memberName, row, 3);
}

// Writes the picked date straight into the record. `after` runs between that write and the
// refresh, so a figure worked out from the date, such as the days of leave, is already right when
// the boxes are redrawn. The field name is held by value since the click comes long after this
// call.
QPushButton* BalanceDocument::calendarPicture(const QString& name, const std::string& field,
                                              std::function<void()> after) {
    return sidePicture(body(), name, "日曆", [this, field, after] {
        docs().replace(field, db::Value(ui::Calendar::pick(docs().date(field), this)));
        if (after) after();
        refreshForm();
    });
}

ui::TextGet* BalanceDocument::remarkBox(const QString& name, const QString& source, const QString& caption,
                                        int height) {
    auto* box = new ui::TextGet(body(), name);
    box->penablephrase = true;
    box->bind(source);
    box->setFixedHeight(height);
    track(box, caption);
    return box;
}

// A blank number is accepted for a new document with serial numbering, because takeNumber fills it
// in later during the same save. In the other cases a number of blanks only counts as missing, and
// the message is shown.
bool BalanceDocument::numberGiven(const std::string& message) {
    if (!cp950::trim(docs().str(key_)).empty() || (pcondflag == 1 && serial && serial())) return true;
    core::msgbox(message);
    return false;
}

// Ties the member's balance to the document. On a save the move receives record number 0 for a new
// document and the document's own record number for a changed one, which is how it can tell the
// two apart.
void BalanceDocument::balanceMoves(std::function<void(db::Database&, int64_t, db::Cursor&)> onSave,
                                   std::function<void(db::Database&, int64_t)> onDelete) {
    bar->inSave = [this, onSave] {
        db::Cursor& d = docs();
        onSave(session().db(), pcondflag == 1 ? 0 : d.recno(), d);
        return core::Reply::yes();
    };
    // The delete hook is used to take the document's effect back out of the balance. The empty
    // Outcome returned afterwards refuses nothing, so the delete goes on.
    bar->deleteRefusal = [this, onDelete] {
        onDelete(session().db(), docs().recno());
        return core::Outcome();
    };
}

// adpoint
Adpoint::Adpoint(QWidget* parent)
    : BalanceDocument("adpoint", "點數異動管理系統", "點數異動管理", "adpoint", "tradeno", adpointKey(),
                      false, parent) {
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
    // The net change is worked out by recompute from the two boxes above and cannot be entered, so
    // the stored figure stays in step with them.
    pointchg->text1->when = [] { return false; };
    grid->addWidget(addpoint, 3, 0);
    grid->addWidget(usepoint, 4, 0);
    grid->addWidget(pointchg, 5, 0);
    for (ui::GetKey* k : {addpoint, usepoint})
        connect(k->text1, &QLineEdit::editingFinished, this, [this] { recompute(); });
    grid->addWidget(inventory::captionLabel(b, "備　　註"), 6, 0);
    remark = remarkBox("remark", "adpoint.remark", "備　　註", 130);
    grid->addWidget(remark, 7, 0, 1, 4);
    grid->setRowStretch(8, 1);
    grid->setColumnStretch(3, 1);

    // These hooks decide the numbering: serial() says whether numbers are given out, preview
    // supplies the one shown while adding, and take gets the one that is saved. They are asked
    // again at each use, so a changed setting counts from the next document on.
    serial = [] { return adpointSerial(); };
    preview = [] { return previewAdpointNumber(); };
    take = [this] { return takeAdpointNumber(session().db()); };
    searchVar = "cTradeno";
    keyWidth = 15;
    searchDialog = [this](ui::CallerVar& v) {
        AdpSearch d(session(), v, this);
        d.run();
    };
    // The handler of the base is copied before it is replaced, and the new one calls the copy.
    // Calling bar->afterNew from inside would make the handler call itself without end.
    auto newDoc = bar->afterNew;
    bar->afterNew = [this, newDoc] {
        // The default date goes in before newDoc(), whose refreshForm then brings it to the
        // screen. newDoc() also puts the focus on the number box; with serial numbers that box
        // accepts no typing, so the focus moves on to the date.
        docs().replace("tradedate", db::Value(core::globals()._xtoday));
        newDoc();
        if (serial()) tradedate->text1->setFocus();
    };
    // The order matters: pending typing is written first so that the checks see it, and the number
    // is taken last, so a document refused for its number or its member uses none up. recompute
    // runs once more for an amount whose box has not been left yet.
    bar->beforeSave = [this] {
        commitPendingInput();
        if (!numberGiven("S 異動單號未輸入") || !member->check()) return false;
        recompute();
        return takeNumber();
    };
    balanceMoves([](db::Database& db, int64_t recno,
                    db::Cursor& d) { moveForAdpointSave(db, recno, d.str("ctmno"), d.num("pointchg")); },
                 moveForAdpointDelete);
    a.goTop();
}

// Typing still waiting in the boxes is committed first, as the sum is made from the record's
// fields and not from the text on screen. The result is written to the record and then the box is
// refreshed from it.
void Adpoint::recompute() {
    commitPendingInput();
    docs().replace("pointchg", db::Value(netPointChange(docs().num("addpoint"), docs().num("usepoint"))));
    pointchg->text1->refreshFromData();
}

// preout
Preout::Preout(const QVariantList& args, QWidget* parent)
    : BalanceDocument("preout", "預收款管理系統", "預收款管理系統", "preout", "cashino", preoutKey(), true,
                      parent) {
    // Opening SALES makes it the selected table, so preout is selected again before the fields are
    // built.
    db::Cursor& p = openDocuments("PREOUT", "preoutn");
    session().use("SALES", "sales").setOrder("salesn");
    session().select("preout");
    // The third argument, if the opener passed one, is a member to start a receipt for. With fewer
    // arguments QVariantList::value gives an empty QVariant, startMember_ stays empty and
    // showEvent then does nothing extra.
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
    // One line carries the name and both telephone numbers, read from the member table at each
    // refresh. It takes shownMember(), so it follows the number while it is still being typed.
    auto* contact = new inventory::ShownText(b, "contact", [this] {
        const auto m = memberOf(session().db(), shownMember());
        return m ? q(m->ctmname + "  " + m->tel1 + "  " + m->mobtel) : QString();
    });
    grid->addWidget(inventory::captionLabel(b, "會員名稱 / 聯絡電話 / 行動電話"), 2, 0);
    grid->addWidget(contact, 2, 1, 1, 3);
    // The base has already created this text, but placeMemberRow is not called here and the
    // contact line shows the name. Left visible and outside the grid, it would lie over the top
    // left corner of the body.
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
                                    // Comes before the test of the answer, so preout is selected
                                    // again whether or not a shift was picked. kNoShow or a blank
                                    // answer leaves the field alone.
                                    session().select("preout");
                                    if (got == ui::kNoShow || inventory::blank(got)) return;
                                    docs().replace("schno", db::Value(inventory::bare(got)));
                                    refreshForm();
                                }),
                    3, 3);
    cashpay = field(b, "cashpay", "預收金額", "preout.cashpay");
    subpay = field(b, "subpay", "贈送金額", "preout.subpay");
    preamt = field(b, "preamt", "合計預收", "preout.preamt");
    // The total is the paid amount plus the bonus and is filled in by recompute only, so this box
    // refuses entry.
    preamt->text1->when = [] { return false; };
    // The decimals are passed as a function and not as a number, so the setting in force is asked
    // for when the amounts are shown.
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
    // Receipts are numbered serially unless the setting is '1'; with '1' the number box opens for
    // typing and a blank number is refused on saving.
    serial = [] { return preoutNumbering() != '1'; };
    preview = [] { return previewPreoutNumber(); };
    take = [this] { return takePreoutNumber(session().db()); };
    searchVar = "cCashino";
    searchDialog = [this](ui::CallerVar& v) {
        PreoutSearch d(session(), v, this);
        d.run();
    };
    // As in Adpoint, the copy of the base handler has to be made before the replacement. Date,
    // time and cashier are written before it runs, so its refresh shows them together with the
    // previewed number.
    auto newDoc = bar->afterNew;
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
        // The taxable amount is the money received, without the bonus. With 1000 paid and 100
        // given on top, preamt is 1100 and taxamount is 1000.
        docs().replace("taxamount", db::Value(docs().num("cashpay")));
        return takeNumber();
    };
    // The balance moves by preamt, so the bonus counts for the member as well as the money paid.
    // The recompute in beforeSave has brought that field up to date by then.
    balanceMoves(
        [](db::Database& db, int64_t recno, db::Cursor& d) {
            moveForPreoutSave(db, recno, d.str("ctmno"), d.num("preamt"), d.date("datadate"));
        },
        moveForPreoutDelete);
    bar->printprg = [this] { printClick(); };
    // A number the search found that is not on file shows the last receipt.
    bar->seekprg = [this] {
        ui::CallerVar cCashino{"cCashino", QString(10, ' ')};
        searchDialog(cCashino);
        session().select("preout");
        const std::string no = inventory::bare(cCashino.value.toString());
        // A blank answer means nothing was chosen, and the receipt on screen stays.
        if (cp950::trim(no).empty()) return;
        if (!docs().seek(std::string(cp950::trim(no)), true)) docs().goBottom();
        refreshForm();
    };
    // The slip window shares this window's session, so it can move the selection and the record
    // pointer; printClick puts both back after it.
    slip = [this](const std::string& cashino) {
        PrepaidSlip w(session(), cashino, this);
        w.run();
    };
}

// startMember_ is emptied at once, so showing the window again does not start a second receipt;
// the copy `m` carries the value into the timer. The zero timer lets the show event finish before
// the bar begins a new document. The member is written after newAction, since it has to land in
// the new record and not in the one shown before.
void Preout::showEvent(QShowEvent* e) {
    MasterWindow::showEvent(e);
    if (startMember_.empty()) return;
    const std::string m = startMember_;
    startMember_.clear();
    QTimer::singleShot(0, this, [this, m] {
        bar->newAction();
        docs().replace("ctmno", db::Value(std::string(cp950::rtrim(m))));
        refreshForm();
    });
}

// Adds the paid amount and the bonus: 500 and 50 give 550. Both are read from the record, which is
// why pending typing is committed first.
void Preout::recompute() {
    commitPendingInput();
    docs().replace("preamt", db::Value(docs().num("cashpay") + docs().num("subpay")));
    for (ui::GetKey* k : {cashpay, subpay, preamt}) k->text1->refreshFromData();  // all three alike
}

// The number is copied before the slip runs because the record pointer may have moved when it
// returns. The receipt is then looked up again, and the last one is shown if it can no longer be
// found. With no receipt on screen nothing is printed.
void Preout::printClick() {
    db::Cursor& d = docs();
    if (d.eof()) return;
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
    // The base refreshes only the name when the member number changes, so the telephone and card
    // texts need a connection of their own.
    connect(member->text1, &QLineEdit::textChanged, this, [this] {
        tel->refreshFromData();
        card->refreshFromData();
    });
    bdate = field(b, "bdate", "請假起日", "srest.bdate");
    edate = field(b, "edate", "請假止日", "srest.edate");
    srtday = field(b, "srtday", "請假天數", "srest.srtday");
    // The days come from leaveDays by way of recompute, so the box refuses entry.
    srtday->text1->when = [] { return false; };
    datadate = field(b, "datadate", "建檔日期", "srest.datadate");
    // The three date boxes take rows 2, 3 and 4, beside the telephone and card texts placed above.
    // Each `row++` below then moves on by one: days in row 5, the remark's caption in row 6, the
    // remark in row 7, and row 8 takes the spare height.
    int row = 2;
    // The flag in each tuple tells whether the date counts towards the days. The first and last
    // day recompute them, after typing as well as after a calendar pick; the date of entry does
    // not.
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
        // The days start at 0 in a new leave, the value the save turns away, so a leave whose days
        // were never worked out cannot be stored.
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
    // The save hands the days of leave to the member's move, in the way the other documents hand
    // over points or money.
    balanceMoves([](db::Database& db, int64_t recno,
                    db::Cursor& d) { moveForLeaveSave(db, recno, d.str("ctmno"), d.num("srtday")); },
                 moveForLeaveDelete);
    r.goTop();
}

// Besides the two dates, leaveDays also gets the count now in the record. The dates are read after
// the pending input is committed, so a date still being typed takes part.
void Srest::recompute() {
    commitPendingInput();
    db::Cursor& d = docs();
    d.replace("srtday", db::Value(leaveDays(d.date("bdate"), d.date("edate"), d.num("srtday"))));
    srtday->text1->refreshFromData();
}

// ---- the top-up

namespace {

QLabel* shown(QWidget* parent, const QString& name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setMinimumWidth(220);
    l->setStyleSheet(ui::css("background:@readGround;border:1px solid @readFrame;padding:4px;font-size:18px;"));
    return l;
}

QLabel* entryCaption(ui::StdForms& w, const QString& text) {
    auto* l = new QLabel(text, w.Form1());
    ui::setPixelFont(l, 20);
    return l;
}

// The entry windows of the front desk here: the caption and mode, a grid under the heading.
QGridLayout* entryGrid(ui::StdForms& w, const QString& title, const QString& heading) {
    w.setWindowTitle(title);
    w.pcondflag = 3;
    w.pxytype = 5;
    auto* lay = new QGridLayout(w.Form1());
    lay->setContentsMargins(20, 14, 20, 14);
    lay->setHorizontalSpacing(10);
    lay->setVerticalSpacing(12);
    // The heading fills row 0 across the three columns, so callers start their fields at row 1.
    auto* head = ui::titleLabel(w.Form1(), heading);
    lay->addWidget(head, 0, 0, 1, 3);
    return lay;
}

// Captioned fields a row each from `row` on, with the picture beside a field that has one;
// answers the row after them.
using EntryRow = std::tuple<QString, QWidget*, QWidget*>;
// Caption, field and picture go into columns 0, 1 and 2. Seven entries from row 1 on fill rows 1
// to 7 and the answer is 8, the row where the top-up window puts its buttons.
int entryRows(ui::StdForms& w, QGridLayout* lay, int row, std::initializer_list<EntryRow> rows) {
    for (const auto& [caption, field, picture] : rows) {
        lay->addWidget(entryCaption(w, caption), row, 0);
        lay->addWidget(field, row, 1);
        if (picture) lay->addWidget(picture, row, 2);
        ++row;
    }
    return row;
}

ui::STextBox* amountBox(QWidget* parent, const QString& name) {
    auto* b = new ui::STextBox(parent, name);
    b->setAlignment(Qt::AlignRight);
    b->setMinimumWidth(220);
    ui::setPixelFont(b, 20);
    return b;
}

}  // namespace

// The form runs in the cashier's session and does not open one of its own, so whatever is selected
// there has to be as it was when the window closes; confirm takes care of that. Both numbers are
// kept padded to a width of 10.
GetPremoney::GetPremoney(db::DataSession& cashier, const QString& ctmno, const QString& machno,
                         QWidget* parent)
    : StdForms("getpremoney", parent, &cashier),
      ctmno_(cp950::pad(ctmno.toStdString(), 10)),
      machno_(cp950::pad(machno.toStdString(), 10)) {
    QGridLayout* lay = entryGrid(*this, "預收收款處理視窗", "預收收款輸入視窗");
    // A member who cannot be found does not stop the window: the name stays blank and the balance
    // shows as zero.
    const std::optional<bal::Member> m = bal::readMember(cashier.db(), ctmno_);
    ctmnoText = shown(Form1(), "ctmno");
    ctmnoText->setText(q(std::string(cp950::rtrim(ctmno_))));
    ctmnameText = shown(Form1(), "ctmname");
    ctmnameText->setText(q(m ? m->ctmname : std::string()));
    prepayText = shown(Form1(), "prepay");
    prepayText->setText(q((m ? m->prepay : Decimal(0)).toString(invoices::decimalsInForce().amount)));
    cashpay = amountBox(Form1(), "cashpay");
    subpay = amountBox(Form1(), "subpay");
    preamt = amountBox(Form1(), "preamt");
    // Worked out, never typed: read-only, in the text colour of the amounts beside it.
    preamt->when = [] { return false; };
    preamt->setReadOnly(true);
    preamt->setFocusPolicy(Qt::NoFocus);
    ctmidno = new ui::STextBox(Form1(), "ctmidno");
    ctmidno->setMaxLength(16);
    ui::setPixelFont(ctmidno, 20);
    // The boxes start with a formatted zero and are themselves the store of the amounts: paidLeft,
    // bonusLeft and confirm read them back as text through amount().
    for (ui::STextBox* b : {cashpay, subpay, preamt}) put(b, Decimal(0));
    cashPad = ui::touchButton(Form1(), "cashpad", "鍵盤", 80, 44);
    subPad = ui::touchButton(Form1(), "subpad", "鍵盤", 80, 44);
    idPad = ui::touchButton(Form1(), "idpad", "鍵盤", 80, 44);
    const int r = entryRows(*this, lay, 1,
                            {EntryRow{"會員代號", ctmnoText, nullptr},
                             {"會員名稱", ctmnameText, nullptr},
                             {"預收餘額", prepayText, nullptr},
                             {"預收金額", cashpay, cashPad},
                             {"贈送金額", subpay, subPad},
                             {"合計預收", preamt, nullptr},
                             {"統一編號", ctmidno, idPad}});
    // The buttons must exist before bindPadsAndButtons connects them, so these two calls cannot
    // change places.
    buildButtons(lay, r);
    bindPadsAndButtons();
    resize(720, 640);
}

void GetPremoney::buildButtons(QGridLayout* lay, int r) {
    auto* buttons = new QHBoxLayout;
    carrierPic = ui::touchButton(Form1(), "carrierpic", "載具", 110, 56);
    invoiceToggle = ui::touchButton(Form1(), "invoicetoggle", "發票列印", 120, 56);
    receiptToggle = ui::touchButton(Form1(), "receipttoggle", "收據列印", 120, 56);
    okPic = ui::touchButton(Form1(), "okpic", "確定", 110, 56);
    cancelPic = ui::touchButton(Form1(), "cancelpic", "取消", 110, 56);
    adjustPic = ui::touchButton(Form1(), "adjustpic", "調整", 90, 56);
    for (QPushButton* p : {carrierPic, invoiceToggle, receiptToggle, okPic, cancelPic, adjustPic})
        buttons->addWidget(p);
    connect(adjustPic, &QPushButton::clicked, this, [this] {
        ui::reportFolder();  // the receipt layout that ships, to edit
        ui::editReportLayout("rppreout", this);
    });
    lay->addLayout(buttons, r, 0, 1, 3);
    // Invoice printing is offered if either invoice setting is on. With both off the toggle is
    // hidden and printInvoice stays false, since the user has no button to switch it on; the
    // carrier button needs the electronic invoice setting.
    const bool wizard = settings::invoiceWizard() || settings::einvoiceWizard();
    carrierPic->setVisible(settings::einvoiceWizard());
    invoiceToggle->setVisible(wizard);
    printInvoice = wizard;
    if (!wizard) invoiceToggle->setText("不列發票");
}

// The windows behind the buttons are kept in function fields, and the click handlers read those
// fields at each click, so replacing one takes effect without connecting again.
void GetPremoney::bindPadsAndButtons() {
    amountPad = [this]() -> std::optional<Decimal> {
        const QVariant got = ui::openWindow("priceadd3", this, {110, 515, 0}, "金額輸入視窗");
        const Decimal n = parseAmount(got.toString());
        // An answer of zero, or one that cannot be read, counts as no entry, and the amount in the
        // box is left as it is.
        return n.isZero() ? std::nullopt : std::optional<Decimal>(n);
    };
    idPad_ = [this] { return ui::openWindow("idnoadd3", this, {}, "統一編號輸入視窗").toString(); };
    carrierWindow = [this] {
        const QVariantMap got = ui::openWindow("mocodeadd2", this, {}, "載具愛心碼輸入視窗").toMap();
        return std::pair{got.value("cCarryid").toString().toStdString(),
                         got.value("cLoveid").toString().toStdString()};
    };
    afterSave = [this](const std::string& cashino, bool invoice, bool receipt) {
        printTopUp(session(), cashino, machno_, invoice, receipt, &ui::showOutcome);
    };
    connect(cashpay, &QLineEdit::editingFinished, this, [this] { paidLeft(); });
    connect(subpay, &QLineEdit::editingFinished, this, [this] { bonusLeft(); });
    connect(cashPad, &QPushButton::clicked, this, [this] {
        // Setting the text from code does not raise editingFinished, so paidLeft is called here by
        // hand to bring the bonus and the total along.
        if (auto n = amountPad()) {
            put(cashpay, *n);
            paidLeft();
            cashpay->setFocus();
        }
    });
    connect(subPad, &QPushButton::clicked, this, [this] {
        if (auto n = amountPad()) {
            put(subpay, *n);
            bonusLeft();
            subpay->setFocus();
        }
    });
    connect(idPad, &QPushButton::clicked, this, [this] {
        const QString got = idPad_();
        // A blank answer keeps the number already in the box.
        if (!got.trimmed().isEmpty()) ctmidno->setText(got.trimmed());
    });
    connect(carrierPic, &QPushButton::clicked, this, [this] {
        const auto [carry, love] = carrierWindow();
        // The two codes only wait here; confirm copies them into the top-up.
        pcarryid = carry;
        ploveid = love;
    });
    connect(invoiceToggle, &QPushButton::clicked, this, [this] {
        printInvoice = !printInvoice;
        invoiceToggle->setText(printInvoice ? "發票列印" : "不列發票");
    });
    connect(receiptToggle, &QPushButton::clicked, this, [this] {
        printReceipt = !printReceipt;
        receiptToggle->setText(printReceipt ? "收據列印" : "不列收據");
    });
    connect(okPic, &QPushButton::clicked, this, [this] { confirm(); });
    connect(cancelPic, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

Decimal GetPremoney::amount(ui::STextBox* box) const {
    return parseAmount(box->text());
}

void GetPremoney::put(ui::STextBox* box, const Decimal& d) {
    box->setText(q(d.toString(invoices::decimalsInForce().amount)));
}

// The bonus has to come first because the total is read from both boxes. If topUpBonus answers 100
// for 1000 paid, the bonus box becomes 100 and the total 1100. The bonus now in its box is passed
// along too.
void GetPremoney::paidLeft() {
    put(subpay, topUpBonus(amount(cashpay), amount(subpay)));
    put(preamt, amount(cashpay) + amount(subpay));
}

// Only the total is renewed here. Going through topUpBonus again would put a typed bonus up for
// change as soon as its box is left.
void GetPremoney::bonusLeft() {
    put(preamt, amount(cashpay) + amount(subpay));
}

// Saves the top-up and closes the window. A refusal from the allocation check comes before any
// table is opened and leaves the window up, so the cashier can go on from there; once saveTopUp
// has run, the window closes whether it saved or not.
void GetPremoney::confirm() {
    commitPendingInput();
    db::Database& db = session().db();
    // One date serves both the allocation check and the save, so the two cannot fall on different
    // days around midnight.
    const Date today = Date::today();
    if (const core::Outcome refusal = topUpAllocationRefusal(db, machno_, today)) {
        ui::showOutcome(refusal);
        return;
    }
    const std::string before = session().selected();
    // The receipts are opened under an alias of this window's own, so a PREOUT the cashier's
    // session already holds under another alias keeps its position and its edits.
    const std::string alias = "getpremoney_preout";
    db::Cursor& c = session().use("PREOUT", alias);
    c.setOrder("preoutn");
    c.setBuffering(db::Buffering::Table);
    TopUp t;
    t.ctmno = ctmno_;
    t.machno = machno_;
    t.ctmidno = ctmidno->text().toStdString();
    t.carryid = pcarryid;
    t.loveid = ploveid;
    t.cashpay = amount(cashpay);
    t.subpay = amount(subpay);
    // The total is read from its box, where paidLeft or bonusLeft last put it; it is not added up
    // again here.
    t.preamt = amount(preamt);
    const TopUpResult r = saveTopUp(session(), alias, t, today, timeofday::now(false));
    for (const core::Outcome& o : r.said) ui::showOutcome(o);
    // The table is closed and the earlier selection restored before anything is printed, because
    // printTopUp works in the same session. The test with used() guards against selecting an alias
    // that is no longer open.
    session().close(alias);
    if (!before.empty() && session().used(before)) session().select(before);  // the cashier's open sale
    // Read by the window's registration after run() and handed to the opener as the answer.
    saved_ = r.saved;
    if (r.saved && afterSave) afterSave(r.cashino, printInvoice, printReceipt);
    done(r.saved ? QDialog::Accepted : QDialog::Rejected);
}

// ---- the quick leave entry

Srest2::Srest2(db::DataSession& caller, QWidget* parent) : StdForms("srest2", parent, &caller) {
    QGridLayout* lay = entryGrid(*this, "請假處理", "請假處理");
    // SREST is opened only if the caller's session does not have it, since ok() saves through that
    // alias. Opening a table changes the selection, so the caller's one is put back.
    if (!session().used("srest")) {
        const std::string before = session().selected();
        session().use("SREST", "srest").setOrder("srestn");
        if (!before.empty()) session().select(before);
    }
    number = shown(Form1(), "srno");
    batch = shown(Form1(), "batchno");
    name = shown(Form1(), "ctmname");
    bdate = shown(Form1(), "bdate");
    edate = shown(Form1(), "edate");
    days = shown(Form1(), "srtday");
    ctmno = new ui::STextBox(Form1(), "ctmno");
    ctmno->setMaxLength(10);
    vipno = new ui::STextBox(Form1(), "vipno");
    vipno->setMaxLength(40);
    summary = new ui::STextBox(Form1(), "summary");
    summary->setMaxLength(50);
    summary->penablephrase = true;
    for (ui::STextBox* b : {ctmno, vipno, summary}) ui::setPixelFont(b, 20);
    memberPic = ui::touchButton(Form1(), "memberpic", "查", 64, 44);
    cardPic = ui::touchButton(Form1(), "cardpic", "查", 64, 44);
    bdatePic = ui::touchButton(Form1(), "bdatepic", "日曆", 64, 44);
    edatePic = ui::touchButton(Form1(), "edatepic", "日曆", 64, 44);
    const int r = entryRows(*this, lay, 1,
                            {EntryRow{"請假單號", number, nullptr},
                             {"批次序號", batch, nullptr},
                             {"會員代號", ctmno, memberPic},
                             {"會員卡號", vipno, cardPic},
                             {"會員名稱", name, nullptr},
                             {"請假起日", bdate, bdatePic},
                             {"請假止日", edate, edatePic},
                             {"請假天數", days, nullptr},
                             {"摘要說明", summary, nullptr}});
    // The unit stands beside the days, which are the eighth entry from row 1 on and so lie in row
    // 8. Adding or moving an entry above means changing this row as well.
    lay->addWidget(entryCaption(*this, "天"), 8, 2);
    ui::trackKeyboardInput(*this, ctmno, "會員代號");
    ui::trackKeyboardInput(*this, vipno, "會員卡號");
    ui::trackKeyboardInput(*this, summary, "摘要說明");
    auto* buttons = new QHBoxLayout;
    keyboardPic = ui::touchButton(Form1(), "keyboardpic", "鍵盤", 110, 56);
    okPic = ui::touchButton(Form1(), "okpic", "確定", 110, 56);
    clearPic = ui::touchButton(Form1(), "clearpic", "清除", 110, 56);
    closePic = ui::touchButton(Form1(), "closepic", "關閉", 110, 56);
    for (QPushButton* p : {keyboardPic, okPic, clearPic, closePic}) buttons->addWidget(p);
    lay->addLayout(buttons, r, 0, 1, 3);

    // This is only a preview for display; the number is held in `entry`, and redraw takes it from
    // there.
    entry.srno = previewLeaveNumber().told(&ui::showOutcome);
    const QDateTime at = QDateTime::currentDateTime();
    batch->setText(at.toString("yyyyMMddHHmmss"));
    pickMember = [this] { return seekctm(session(), QString(10, ' '), this); };
    pickCard = [this] { return seekvipno(session(), QString(40, ' '), this); };
    pickDate = [this](const Date& d) { return ui::Calendar::pick(d, this); };
    connect(ctmno, &QLineEdit::editingFinished, this, [this] { memberLeft(); });
    connect(vipno, &QLineEdit::editingFinished, this, [this] { cardLeft(); });
    connect(memberPic, &QPushButton::clicked, this, [this] {
        const QString got = pickMember();
        if (!inventory::blank(got)) {
            // Filling the box from code does not raise editingFinished, so memberLeft is called
            // directly to fetch the name and the card.
            ctmno->setText(got.trimmed());
            memberLeft();
        }
        ctmno->setFocus();
    });
    connect(cardPic, &QPushButton::clicked, this, [this] {
        const QString got = pickCard();
        if (!inventory::blank(got)) {
            vipno->setText(got.trimmed());
            cardLeft();
        }
        vipno->setFocus();
    });
    connect(bdatePic, &QPushButton::clicked, this, [this] { dateClick(false); });
    connect(edatePic, &QPushButton::clicked, this, [this] { dateClick(true); });
    connect(keyboardPic, &QPushButton::clicked, this, [this] { ui::keyboardButton(*this); });
    connect(okPic, &QPushButton::clicked, this, [this] { ok(); });
    connect(clearPic, &QPushButton::clicked, this, [this] { clear(); });
    connect(closePic, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    redraw();
    resize(760, 700);
}

// Copies `entry` to the labels, so it has to be called after each change to it. An empty date is
// shown as blank and is not passed to showDate.
void Srest2::redraw() {
    const core::Globals& g = core::globals();
    number->setText(q(entry.srno));
    bdate->setText(q(entry.bdate.isEmpty() ? std::string() : g.showDate(entry.bdate)));
    edate->setText(q(entry.edate.isEmpty() ? std::string() : g.showDate(entry.edate)));
    days->setText(q(entry.days.toString(0)));
}

// The member number decides the name and the card, and an unknown number blanks both. Writing the
// card box from here does not set off cardLeft, since editingFinished comes from the user and not
// from setText, so the two lookups cannot chase each other.
void Srest2::memberLeft() {
    const auto m = bal::readMember(session().db(), ctmno->text().toStdString());
    name->setText(q(m ? m->ctmname : std::string()));
    vipno->setText(q(m ? std::string(cp950::rtrim(m->vipno)) : std::string()));
}

void Srest2::cardLeft() {
    // An empty card box changes nothing: it would match every member without a card.
    const std::string card = bal::stored(vipno->text().toStdString());
    if (cp950::trim(card).empty()) return;
    // Both stay empty if no member has the card, and the number and the name on screen are then
    // cleared. If several members share a card, the one with the lowest record number is taken;
    // returning false ends the reading after that row.
    std::string no, nm;
    session().db().query(
        R"(SELECT "ctmno", "ctmname"
           FROM "CTM"
           WHERE "_del" = 0 AND "vipno" = ?
           ORDER BY "vipno", "_recno" LIMIT 1)",
        {card}, [&](const db::RowReader& r) {
            no = r.text(0);
            nm = r.text(1);
            return false;
        });
    ctmno->setText(q(no));
    name->setText(q(nm));
}

void Srest2::dateClick(bool end) {
    // A reference into `entry`, so the picked date is stored where the count of days and redraw
    // will read it. False stands for the first day and true for the last, as connected in the
    // constructor.
    Date& d = end ? entry.edate : entry.bdate;
    d = pickDate ? pickDate(d) : d;
    entry.days = leaveDays(entry.bdate, entry.edate, entry.days);
    redraw();
}

// The typed fields enter `entry` only now; the dates and the days are there already from
// dateClick. A refused save shows its message and keeps the window open with the entry. The redraw
// shows `entry` as it stands after the attempt.
void Srest2::ok() {
    entry.ctmno = ctmno->text().toStdString();
    entry.rem = summary->text().toStdString();
    const core::Reply saved = saveQuickLeave(session(), "srest", entry);
    ui::showOutcome(saved.said);
    if (saved) done(QDialog::Accepted);
    redraw();
}

void Srest2::clear() {
    // The entry is emptied before redraw, which would otherwise write the old dates and days back
    // to the labels.
    entry = QuickLeave{};
    for (QLabel* l : {number, name}) l->clear();
    for (ui::STextBox* b : {ctmno, vipno, summary}) b->clear();
    redraw();
    ctmno->setFocus();
}

// ---- range windows

MemberRangeWindow::MemberRangeWindow(const QString& name, const QString& title, db::DataSession& s,
                                     QWidget* parent, bool fromFirst)
    : RangeReport(name, title, "會員代號 從", memberKey(), title, s, parent) {
    // An opener that already has ctm open keeps it; ownsCtm_ is set only when the table was opened
    // here, and it decides whether the destructor closes it.
    if (!session().used("ctm")) {
        // The member table of the key check, for an opener that has none; gone with the window.
        const std::string before = session().selected();
        session().use("CTM", "ctm").setOrder("ctmn");
        ownsCtm_ = true;
        if (!before.empty()) session().select(before);
    }
    if (!fromFirst) range->xbeginno->pdispvalue = 0;
    pickKey = [this] { return seekctm(session(), QString(10, ' '), this); };
    for (ui::BGetKey* b : {range->xbeginno, range->xendno})
        b->setToolTip("按滑鼠二下可瀏覽資料,按滑鼠右鍵可查詢客戶資料");
    resize(900, 560);
}

// Closes ctm only if this window opened it, so a table of the opener stays open. The second test
// covers the case that something else has closed it in the meantime.
MemberRangeWindow::~MemberRangeWindow() {
    if (ownsCtm_ && session().used("ctm")) session().close("ctm");
}

std::string MemberRangeWindow::fromNo() const {
    return range->xbeginno->text().toStdString();
}
std::string MemberRangeWindow::toNo() const {
    return range->xendno->text().toStdString();
}

// Turns the range into a single number box. The second box is hidden but still exists, so a report
// that uses this mode should go by fromNo() and leave toNo() alone, as the movement reports do.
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
    // This window recalculates and prints nothing, so the print bar gives way to two buttons of
    // its own.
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
    commitPendingInput();
    db::Database& db = session().db();
    // The ends of the range are padded to a width of 10 before they go to the recalculation, as
    // the balance reports do with theirs.
    const std::string from = cp950::pad(fromNo(), 10), to = cp950::pad(toNo(), 10);
    if (kind_ == Kind::Points) {
        core::msgbox(recalcPoints(db, from, to) ? "S檢核完畢!" : "S存檔不成功!請重存!(0)");
        return;
    }
    core::msgbox("C目前正在處理會員代號:" + bal::trimmed(from) + ".....");
    const bool ok = recheckPrepay(db, from, to);
    core::msgbox("C預收單檢核完畢");
    core::msgbox(ok ? "S存檔完畢!" : "S存檔不成功!請重存!(0)");
}

namespace {

// The texts of one report: `name` and `title` go to the base window, `caption` becomes the window
// title, and `layout` names the report layout given to xReport2. The pointers refer to string
// literals, so a ReportNames can be returned and copied freely.
struct ReportNames {
    const char* name;
    const char* title;
    const char* caption;
    const char* layout;
};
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
    // Reached only for a value outside the cases above; empty strings keep the pointers usable.
    return {"", "", "", ""};
}

}  // namespace

BalanceReport::BalanceReport(Kind kind, db::DataSession& s, QWidget* parent)
    : MemberRangeWindow(namesOf(kind).name, namesOf(kind).title, s, parent, kind == Kind::Leave),
      kind_(kind) {
    setWindowTitle(namesOf(kind).caption);
    const Date today = core::globals()._xtoday;
    // The two movement reports follow one member, so they get a single box and show the member's
    // name beside it.
    const bool single = kind == Kind::PointMovements || kind == Kind::PrepaidMovements;
    if (single) {
        oneMember();
        memberName = new QLabel(Form1());
        memberName->setObjectName("ctmname");
        memberName->setMinimumWidth(240);
        criteria()->addWidget(new QLabel("會員名稱", Form1()), 1, 0);
        criteria()->addWidget(memberName, 1, 1);
        auto follow = [this] {
            const auto m = bal::readMember(session().db(), fromNo());
            memberName->setText(q(m ? m->ctmname : std::string()));
        };
        // Connected to leaving the box and to each change of its text, so a number set by a picker
        // brings up the name as well as one that is typed.
        connect(range->xbeginno, &QLineEdit::editingFinished, this, follow);
        connect(range->xbeginno, &QLineEdit::textChanged, this, follow);
    }
    // The balance list shows the present state and takes no dates; `dates` stays null for it,
    // which runReport checks before reading the range. skipZero exists for this report alone.
    if (kind == Kind::PrepaidBalance) {
        skipZero = new QCheckBox("排除無餘額", Form1());
        skipZero->setObjectName("skipzero");
        criteria()->addWidget(skipZero, 1, 0);
    } else {
        const char* caption = kind == Kind::PointBalance    ? "出生日期 從"
                              : kind == Kind::PrepaidPeriod ? "收款日期 從"
                              : kind == Kind::Leave         ? "請假日期 從"
                                                            : "查詢期間 從";
        // The range opens with an empty first date and today as the last one.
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
    // DateRange::read has already told the user why a date cannot be read, so the report just
    // ends.
    if (dates && !dates->read(from, to)) return;
    db::DataSession& s = session();
    const std::string before = s.selected();
    report::Values v;
    v.insert(ui::decimalValues());
    // The alias of the table to print. Each case below fills it or leaves it empty, and empty
    // means that the user has been told and there is nothing to print.
    std::string rows;
    switch (kind_) {
        case Kind::PointBalance: {
            long long n = 0;
            rows = pointBalanceTable(s, cp950::pad(fromNo(), 10), cp950::pad(toNo(), 10), from, to, n);
            if (n == 0) {
                // A table without rows is closed here, since clearing the alias makes the common
                // part below skip it.
                s.close(rows);
                rows.clear();
                core::msgbox("S 查無資料");
            }
            break;
        }
        case Kind::PointMovements:
            // A movement report needs its member. This return comes before any table has been
            // built, so there is nothing to close.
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
            // The layout prints the range from these values, which carry the padded numbers.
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
            // The alias is made up here and filled by leaveReportRows, which answers the number of
            // rows. With none, the table still has to be closed.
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
        // The report runs over the selected table from its first row, so both are set just before
        // the call.
        s.select(rows);
        s.at(rows).goTop();
        ui::xReport2(s, lnPrint, names.layout, lnBpageno, lnEpageno, lcXr2exp_prg, nTotpage, v);
        // The report may have closed the table itself, so it is closed only if it is still open.
        if (s.used(rows)) s.close(rows);
    }
    // The caller's table is selected again if it is still open; this also runs when nothing was
    // printed.
    if (!before.empty() && s.used(before)) s.select(before);
}

// Prints one receipt, whose number is fixed when the window opens. The box only displays it and is
// disabled, and runReport goes by cashino_ and not by the text in the box.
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
    // slipTable also receives `v`, so the table must be built before the values are handed to the
    // report. The number is padded to a width of 10 for the lookup.
    const std::string rows = slipTable(s, cp950::pad(cashino_, 10), v);
    int nTotpage = -1;
    ui::xReport2(s, lnPrint, "rppreout", lnBpageno, lnEpageno, lcXr2exp_prg, nTotpage, v);
    s.close(rows);
    if (!before.empty() && s.used(before)) s.select(before);
}

// ---- the window table

void registerBalanceWindows() {
    registerBalancePickers();
    // The layout-adjust windows: the maintenance windows' scripts, the reports' layouts too.
    using T = ui::AdjustWindow::Template;
    for (const char* name : {"scr_adpoint", "scr_preout"})
        ui::registerAdjustWindow({name, T::Maintenance, "調整處理視窗"});
    const std::pair<const char*, const char*> layouts[] = {
        {"scr_pctmpoint", "rpctmpoint"}, {"scr_ppointio", "rppointio"},     {"scr_ppreout", "rppreout"},
        {"scr_pdpreout", "rpdpreout"},   {"scr_pctmprepay", "rpctmprepay"}, {"scr_ppreoutio", "rppreoutio"},
        {"scr_psrest", "rpsrest"}};
    for (const auto& [name, layout] : layouts)
        ui::registerAdjustWindow({name, T::Report, "調整處理視窗", {{"報表格式", layout}}});
    // Wraps a window that needs nothing but its parent and arguments: it is built, run to its end
    // and destroyed, and the opener gets an empty answer. `make` is copied into the result because
    // the registration outlives this function.
    auto plain = [](auto make) {
        return [make](QWidget* parent, const QVariantList& args) {
            auto w = make(parent, args);
            w->run();
            return QVariant();
        };
    };
    ui::registerWindow("adpoint", "點數異動管理系統",
                       plain([](QWidget* p, const QVariantList&) { return std::make_unique<Adpoint>(p); }));
    ui::registerWindow("preout", "預收款管理系統", plain([](QWidget* p, const QVariantList& a) {
                           return std::make_unique<Preout>(a, p);
                       }));
    ui::registerWindow("srest", "請假處理資料建立系統",
                       plain([](QWidget* p, const QVariantList&) { return std::make_unique<Srest>(p); }));
    ui::registerWindow("getpremoney", "預收收款處理視窗", [](QWidget* parent, const QVariantList& args) {
        // The arguments are the member and then the machine number; a missing one arrives as an
        // empty string. The answer tells the opener whether the top-up was saved.
        GetPremoney w(openerSession(parent), args.value(0).toString(), args.value(1).toString(), parent);
        w.run();
        return QVariant(w.saved());
    });
    ui::registerWindow("srest2", "請假處理", [](QWidget* parent, const QVariantList&) {
        Srest2 w(openerSession(parent), parent);
        w.run();
        return QVariant();
    });
    ui::registerWindow("chkctmpoint", "客戶點數檢核計算", [](QWidget* parent, const QVariantList&) {
        BalanceCheck w(BalanceCheck::Kind::Points, openerSession(parent), parent);
        w.run();
        return QVariant();
    });
    ui::registerWindow("chkpreout", "預收檢核處理", [](QWidget* parent, const QVariantList&) {
        BalanceCheck w(BalanceCheck::Kind::Prepaid, openerSession(parent), parent);
        w.run();
        return QVariant();
    });
    const std::pair<const char*, BalanceReport::Kind> reports[] = {
        {"pctmpoint", BalanceReport::Kind::PointBalance},
        {"ppointio", BalanceReport::Kind::PointMovements},
        {"pdpreout", BalanceReport::Kind::PrepaidPeriod},
        {"pctmprepay", BalanceReport::Kind::PrepaidBalance},
        {"ppreoutio", BalanceReport::Kind::PrepaidMovements},
        {"psrest", BalanceReport::Kind::Leave}};
    for (const auto& [name, kind] : reports) {
        // `kind` is copied by name because C++17 does not allow a lambda to capture a structured
        // binding directly. The copy is needed anyway, as the window is opened long after this
        // loop has ended.
        ui::registerWindow(name, namesOf(kind).caption, [kind = kind](QWidget* parent, const QVariantList&) {
            BalanceReport w(kind, openerSession(parent), parent);
            w.run();
            return QVariant();
        });
    }
}

}  // namespace hd::members
