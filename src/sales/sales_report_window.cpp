/*
 * Builds the shared frame of the sales report windows and three reports on it: a list of
 * transaction lines, goods statistics over a range of dates, and the totals of one day. The base
 * lays out the title, an input grid, a body area and a print bar whose run callback leads to the
 * window's own runReport. Filters are read through dateIn, rows land in a work table of the data
 * session, and its alias goes to dispatch for output. The transaction list prints what its read
 * button fetched earlier, while the other two gather their rows when the report is run.
 */
#include "sales/sales_report_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "core/tables.h"
#include "core/task.h"
#include "documents/sale_document.h"
#include "members/ctm_pickers.h"
#include "sales/reports.h"
#include "sales/returns.h"
#include "sales/window_kit.h"
#include "staff/pickers.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/dialogs/calendar.h"
#include "ui/dialogs/ebook.h"
#include "ui/forms/adjust.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/tutorial.h"
#include "ui/grids/listgrid.h"
#include "ui/reports/prtseter.h"
#include "ui/reports/report_dispatch.h"

namespace hd::sales {

// ---------------------------------------------------------------- the shared shape

SalesReportWindow::SalesReportWindow(const QString& name, const QString& title, const QString& manual,
                                     db::DataSession& callerSession, QWidget* parent)
    : StdForms(name, parent, &callerSession) {
    setWindowTitle(title);
    setWindowFlag(Qt::FramelessWindowHint);
    pcondflag = 3;
    pxytype = 5;
    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(16, 10, 16, 10);
    lay->setSpacing(10);
    auto* head = ui::titleLabel(Form1(), title);
    lay->addWidget(head);
    // inputs_ and body_ are left empty here; the constructors of the derived windows fill them.
    // body_ takes the stretch, so spare height goes there and the buttons and print bar stay at
    // the bottom.
    inputs_ = new QGridLayout;
    inputs_->setHorizontalSpacing(8);
    inputs_->setVerticalSpacing(12);
    lay->addLayout(inputs_);
    body_ = new QVBoxLayout;
    lay->addLayout(body_, 1);
    auto* tools = new QHBoxLayout;
    tools->addStretch(1);
    auto* keyboard = ui::touchButton(Form1(), "keyboardpic", ui::tr2("鍵盤", "Keyboard"), 96, 52);
    auto* help = ui::touchButton(Form1(), "helppic", ui::tr2("說明", "Help"), 96, 52);
    auto* teach = ui::touchButton(Form1(), "teachpic", ui::tr2("教學", "Tutorial"), 96, 52);
    for (QPushButton* b : {keyboard, help, teach}) tools->addWidget(b);
    lay->addLayout(tools);
    printBar = new ui::PrtSeter(Form1());
    // runReport is reached only when the bar calls back, by which time the derived window is fully
    // built; calling it from this constructor would not reach the derived version.
    printBar->runbtn = [this](int k, int b, int e, const QString& x) { runReport(k, b, e, x); };
    lay->addWidget(printBar);
    connect(keyboard, &QPushButton::clicked, this, [this] { ui::keyboardButton(*this); });
    // manual, and name in the line below, are references to the constructor's arguments. The
    // lambdas copy them because a click comes long after the constructor has returned.
    connect(help, &QPushButton::clicked, this, [this, manual] { ui::Ebook::help(manual, this, &session()); });
    connect(teach, &QPushButton::clicked, this, [name] { ui::openTutorial(name); });
    // Default pickers, held in members so that they can be replaced. shiftBox looks pickShift up
    // at each click, so a replacement set after construction still takes effect.
    pickDate = [this](const Date& d) { return ui::Calendar::pick(d, this, &session()); };
    pickShift = [this] { return staff::seekpossch(session(), this); };
}

void SalesReportWindow::initFormSet() {
    puserright = "1111111111";
}

ui::STextBox* SalesReportWindow::dateBox(int row, int column, const QString& caption, const Date& preset,
                                         const QString& name) {
    // The box goes into inputs_ at the given row and column, so callers must leave room between
    // two on one row: Chkgoods puts its second date at column 3. pickDate is handed over by
    // address, not as a copy.
    return dateRow(*this, inputs_, row, column, caption, preset, name, &pickDate);
}

// Fills columns 0 to 2 of the row with label, box and seek button; anything else on that row must
// start at column 3 or later, as the staff field of Chkgoods does.
ui::STextBox* SalesReportWindow::shiftBox(int row) {
    auto* l = new ui::SLabel(Form1(), "lbl_schno", "班別");
    ui::setPixelFont(l, 20);
    auto* box = new ui::STextBox(Form1(), "schno");
    box->setMaxLength(20);
    auto* seek = ui::touchButton(Form1(), "seekschno", "查", 72, 44);
    inputs_->addWidget(l, row, 0);
    inputs_->addWidget(box, row, 1);
    inputs_->addWidget(seek, row, 2, Qt::AlignLeft);
    ui::trackKeyboardInput(*this, box, "班別");
    connect(seek, &QPushButton::clicked, this, [this, box] {
        const QString name = pickShift ? pickShift() : QString();
        // An empty pick leaves the text of the box as it was. Focus returns to the box in either
        // case.
        if (!name.trimmed().isEmpty()) box->typeText(name.trimmed());
        box->setFocus();
    });
    return box;
}

// Three results: a date; an empty Date() for a blank box, which counts as valid input; or nullopt
// for text that does not parse, after the message is shown and the box has focus again. Callers
// therefore just return on nullopt and need no message of their own.
std::optional<Date> SalesReportWindow::dateIn(ui::STextBox* box) {
    core::Outcome refusal;
    const std::string t = box->text().trimmed().toStdString();
    if (t.empty()) return Date();
    auto d = core::globals().parseDate(t, &refusal);
    if (!d) {
        core::msgbox(refusal);
        box->setFocus();
    }
    return d;
}

// ---------------------------------------------------------------- chkgoods

Chkgoods::Chkgoods(db::DataSession& callerSession, QWidget* parent)
    : SalesReportWindow("chkgoods", "交易明細查詢系統", "交易明細查詢系統", callerSession, parent) {
    // Takes back the frameless flag that the base constructor has set for all these windows.
    setWindowFlag(Qt::FramelessWindowHint, false);
    ui::registerAdjustWindow(
        {"scr_chkgoods", ui::AdjustWindow::Template::Report, "調整處理視窗", {{"交易明細表", "rpchkgoods"}}});
    core::Globals& g = core::globals();
    const std::string path = core::tempfile('F');
    // This alias stays the same for the life of the window: the grid is bound to it, and
    // readClick, clearClick, runReport and the destructor go by it. Reading anew replaces the
    // table behind it, not the name.
    pgridalias = QString::fromStdString(g._xalias);
    pgridtfile = QString::fromStdString(path);
    // An empty table is made at once, so the grid has something to bind to and runReport finds
    // zero records rather than no table before the first read.
    core::createdbf(session(), path, detailFields(), &ui::showOutcome);

    from = dateBox(0, 0, "查詢日期 從", Date(), "bdate");
    to = dateBox(0, 3, "至", g._xtoday, "edate");
    shift = shiftBox(1);
    member = new ui::FGetKey(Form1(), "ctmno", "會員代號");
    // The cast assigns only the KeyLookupOptions part of the widget, leaving the rest of it
    // untouched. The staff field below is set up the same way.
    static_cast<ui::KeyLookupOptions&>(*member) = ui::keyLookup("seekctm", "ctm", "ctmno", "ctmn");
    auto* memberSeek = ui::touchButton(Form1(), "seekctm", "查", 72, 44);
    inputs()->addWidget(member, 2, 0, 1, 2);
    inputs()->addWidget(memberSeek, 2, 2, Qt::AlignLeft);
    staff = new ui::FGetKey(Form1(), "salesno", "操作人員");
    static_cast<ui::KeyLookupOptions&>(*staff) = ui::keyLookup("seeksales", "sales", "salesno", "salesn");
    auto* staffSeek = ui::touchButton(Form1(), "seeksales", "查", 72, 44);
    staffName = new ui::STextBox(Form1(), "salesname");
    staffName->setEnabled(false);
    inputs()->addWidget(staff, 1, 3, 1, 2);
    inputs()->addWidget(staffSeek, 1, 5, Qt::AlignLeft);
    auto* nameLabel = new ui::SLabel(Form1(), "lbl_salesname", "人員名稱");
    ui::setPixelFont(nameLabel, 20);
    inputs()->addWidget(nameLabel, 2, 3);
    inputs()->addWidget(staffName, 2, 4);
    inputs()->setColumnStretch(6, 1);
    ui::trackKeyboardInput(*this, member->text1, "會員代號");
    ui::trackKeyboardInput(*this, staff->text1, "操作人員");
    // The member box has no settings page: it lies inside the ticket printer's name.
    if (!settings::on(settings::named::memberBoxShown)) {
        // Hidden rather than left out: readClick asks member->isHidden() and the seek handler uses
        // the pointer, so the widget must exist either way.
        member->hide();
        memberSeek->hide();
    }

    grid = new ui::ListGrid(Form1(), "grid1");
    // The decimals are read once, here, and copied into the column functions; a window already
    // open keeps the ones it started with.
    const cashier::Decimals dec = cashier::Decimals::inForce();
    const int qty = dec.qty, amo = dec.amount;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // Makes the text function of a numeric column, used by the columns below whose field name is
    // empty. Only the pointer to the field name is kept, so it must be a string literal or
    // something else that outlives the grid.
    auto number = [](const char* field, int d) {
        return [field, d](db::Cursor& c) { return QString::fromStdString(c.num(field).toString(d)); };
    };
    grid->bind(
        session(), pgridalias.toStdString(),
        {{"建檔日期", "tradedate2", 100},
         {"單據單號", "tradeno", 100},
         {.header = "單據金額", .field = "tamount2", .width = 90, .align = Qt::AlignRight | Qt::AlignVCenter},
         {"班別", "schno", 70},
         {"時間", "tradetime", 60},
         {"數量", "", 60, number("tradeqty", qty), false, {}, {}, right},
         {"商品名稱", "goodname2", 180},
         {"單位時數", "", 70, number("tunitqty", qty), false, {}, {}, right},
         {"發票號碼", "recpno", 100},
         {"小計金額", "", 90, number("amount", amo), false, {}, {}, right}});
    grid->setMinimumHeight(300);
    body()->addWidget(grid);
    auto* pics = new QHBoxLayout;
    QPushButton* read = ui::touchButton(Form1(), "iread", "讀取", 96, 52);
    QPushButton* clear = ui::touchButton(Form1(), "iclear", "清除", 96, 52);
    pics->addWidget(read);
    pics->addWidget(clear);
    connect(read, &QPushButton::clicked, this, &Chkgoods::readClick);
    connect(clear, &QPushButton::clicked, this, &Chkgoods::clearClick);
    pagingPictures(Form1(), grid, pics, 96, 52);
    pics->addStretch(1);
    body()->addLayout(pics);

    // The text in the box is read at the moment of the click, so the picker is given what has been
    // typed so far.
    pickMember = [this] { return members::seekctm(session(), member->text(), this); };
    pickStaff = [this] { return staff::seeksales(session(), staff->text(), this); };
    connect(memberSeek, &QPushButton::clicked, this, [this] {
        const QString no = pickMember ? pickMember() : QString();
        if (!no.trimmed().isEmpty()) member->text1->typeText(no.trimmed());
        member->text1->setFocus();
    });
    connect(staffSeek, &QPushButton::clicked, this, [this] {
        const QString no = pickStaff ? pickStaff() : QString();
        // Unlike the member picker, an empty result here also clears the name shown beside the
        // number; the number in the box itself is not changed.
        if (no.trimmed().isEmpty()) {
            staffName->clear();
            staff->text1->setFocus();
            return;
        }
        staff->text1->typeText(no.trimmed());
        staffName->setText(QString::fromStdString(
            nameOf(session().db(), "SALES", "salesno", "salesname", no.trimmed().toStdString())));
    });
    resize(1000, 720);
}

// Empties the table through a Task first and then erases it. Nothing is done if the alias is no
// longer open, and an exception while emptying is swallowed, since erasing the table follows
// anyway and a destructor must not let it out.
Chkgoods::~Chkgoods() {
    if (!session().used(pgridalias.toStdString())) return;
    try {
        core::Task task(ui::tr2("關閉", "Closing").toStdString());
        core::emptyWorkTable(task, session(), pgridalias.toStdString());
    } catch (const std::exception&) {
        // Dropped whole below.
    }
    core::erasetemp(session(), pgridalias.toStdString());
}

void Chkgoods::readClick() {
    // Comes before the boxes are read, so that input still pending is counted in the filter.
    commitPendingInput();
    auto f = dateIn(from);
    if (!f) return;
    auto t = dateIn(to);
    if (!t) return;
    // All box texts are copied into the filter here, on the window's thread, so the reader on the
    // companion thread never touches a widget. A hidden member box gives an empty member number,
    // whatever it holds.
    DetailFilter filter{*f, *t, shift->text(), staff->text(),
                        member->isHidden() ? QString() : member->text()};
    // Read on a thread of its own into a new list, which takes the old one's place only when
    // complete: a cancel leaves the rows shown before.
    db::DataSession& s = session();
    core::Task task(ui::tr2("交易明細查詢", "Transaction detail query").toStdString());
    // Declared outside the companion call because the new table must live on after it, until
    // open() below. It is optional so that a restart can throw it away and build another.
    std::optional<db::DataSession::WorkFill> fill;
    long long n = 0;
    const bool done = core::onCompanion(task, s.db(), [&](db::Database& reader, core::TaskControl& t) {
        t.say(ui::tr2("讀取交易明細…", "Reading the transaction lines…").toStdString());
        // Starts an empty fill, dropping the old one before the new is made. It serves both the
        // first start and sink.restart, so rows delivered before a restart do not appear twice.
        // The work is passed to the window's thread because the fill belongs to the window's
        // session.
        auto fresh = [&] {
            t.onWindowThread([&] {
                fill.reset();
                fill.emplace(s, core::tempfile('C'), detailFieldDefs());
            });
        };
        fresh();
        sales::DetailSink sink;
        sink.batch = [&](std::vector<db::SqlParams>& rows) {
            // The lambda owns the moved rows, and the reader's vector is then set to a known empty
            // state for the next batch. The return value says whether to go on: false once the
            // task is cancelled.
            t.onWindowThread([&fill, batch = std::move(rows)] { fill->add(batch); });
            rows = {};
            return !t.cancelled();
        };
        sink.restart = fresh;
        sink.progress = [&](long long done, long long total) { t.progress(done, total); };
        sink.cancelled = [&] { return t.cancelled(); };
        n = detailRows(reader, filter, sink);
    });
    if (!done) {
        core::msgbox(ui::tr2("S查詢已取消,清單未變更", "SThe query was cancelled; the list is as it was")
                         .toStdString());
        return;
    }
    // With no rows found the list shown before also stays, as nothing of the old table has been
    // touched up to this point.
    if (n == 0 || !fill) {
        core::msgbox("S查無資料");
        return;
    }
    // The list of before goes a stretch at a time: a year of lines dropped at once would freeze.
    task.say(ui::tr2("清除前次的清單…", "Clearing the list of before…").toStdString());
    core::emptyWorkTable(task, s, pgridalias.toStdString());
    // The old table must give up the alias before the new one opens under it. The grid is bound to
    // the alias, so a reload is then enough to show the new rows, and first() moves it to the top.
    core::erasetemp(s, pgridalias.toStdString());
    fill->open(pgridalias.toStdString());
    grid->reload();
    grid->first();
}

// Removes the rows but keeps the table open under its alias, so the grid stays bound and a later
// print reports that there is no data.
void Chkgoods::clearClick() {
    core::Task task(ui::tr2("清除", "Clear").toStdString());
    core::emptyWorkTable(task, session(), pgridalias.toStdString());
    grid->reload();
}

// Prints the rows in the list, not the filter boxes: dates changed after the last read have no
// effect until the read button is pressed again.
void Chkgoods::runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) {
    db::Cursor& work = session().at(pgridalias.toStdString());
    if (work.recCount() == 0) {
        core::msgbox("S明細無資料");
        return;
    }
    dispatch(session(), pgridalias.toStdString(), lnPrint, "rpchkgoods", lnBpageno, lnEpageno, lcXr2exp_prg,
             {});
    // The report ran over the same alias the grid shows, so the grid is loaded afresh afterwards.
    grid->reload();
}

// ---------------------------------------------------------------- pdaygoods

Pdaygoods::Pdaygoods(db::DataSession& callerSession, QWidget* parent)
    : SalesReportWindow("pdaygoods", "商品統計表", "日商品統計表", callerSession, parent) {
    ui::registerAdjustWindow({"scr_pdaygoods",
                              ui::AdjustWindow::Template::Report,
                              "調整處理視窗",
                              {{"商品統計表", "rpdaygoods"}, {"小版面", "rpdaygoodss"}}});
    from = dateBox(0, 0, "營業日期 從", Date(), "bdate");
    to = dateBox(1, 0, "至", core::globals()._xtoday, "edate");
    shift = shiftBox(2);
    small = new ui::ChkBox(Form1(), "smallmark", "小版面");
    inputs()->addWidget(small, 3, 1);
    inputs()->setColumnStretch(3, 1);
    resize(760, 520);
}

void Pdaygoods::runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) {
    commitPendingInput();
    auto f = dateIn(from);
    if (!f) return;
    auto t = dateIn(to);
    if (!t) return;
    const QString lcSchno = shift->text().trimmed();
    // The totals of the same dates and shift as the run before (a preview, then its export) are
    // the ones just made: kept for the next output while the window is open.
    const QString inputs = QString::fromStdString(f->toIso() + "|" + t->toIso() + "|") + lcSchno;
    // The key is both dates and the shift. A preview followed by an export with the same three
    // skips the query, while changing the shift from A to B runs it again. The small-layout box is
    // not in the key, since both layouts print the same rows. The used() test covers an alias that
    // has been closed in the meantime.
    if (inputs != lastInputs_ || lastRows_.empty() || !session().used(lastRows_)) {
        forgetRows();
        core::Task task(ui::tr2("商品統計表", "Goods statistics").toStdString());
        task.say(ui::tr2("統計中…", "Counting…").toStdString());
        const std::string alias = core::tempfile('C');
        // Lives outside both callbacks because they share it by reference: the query is given it
        // first, and the clean-up passes it to dropGroups.
        std::string groups;
        db::Cursor* c = core::queryInBackground(
            task, session(),
            [&](db::Database& reader, core::TaskControl& tc) {
                return goodsStatisticsRows(reader, *f, *t, lcSchno, groups, &tc);
            },
            alias, [&](db::Database& reader) { dropGroups(reader, groups); });
        // A null cursor is treated as a cancel. The earlier rows were already forgotten above, so
        // the next run queries again even with unchanged inputs.
        if (!c) {
            core::msgbox(ui::tr2("S查詢已取消", "SThe query was cancelled").toStdString());
            return;
        }
        if (c->recCount() == 0) {
            // An empty result is closed here because it never becomes lastRows_, and forgetRows
            // closes nothing else. It is not remembered either, so the same inputs are asked again
            // next time.
            session().close(alias);
            core::msgbox("S 查無資料");
            return;
        }
        // Alias and key are set together, and only after a result with rows, so lastInputs_ always
        // describes the table in lastRows_.
        lastRows_ = alias;
        lastInputs_ = inputs;
    }
    dispatch(session(), lastRows_, lnPrint, small->isChecked() ? "rpdaygoodss" : "rpdaygoods", lnBpageno,
             lnEpageno, lcXr2exp_prg,
             {{"lcBdayno", shownDate(*f)}, {"lcEdayno", shownDate(*t)}, {"lcSchno", lcSchno}});
}

// Closes the kept table if it is still open and clears alias and key as a pair. With nothing kept
// it does nothing, so the first run and the destructor can call it freely.
void Pdaygoods::forgetRows() {
    if (!lastRows_.empty() && session().used(lastRows_)) session().close(lastRows_);
    lastRows_.clear();
    lastInputs_.clear();
}

// The kept rows live in the session and would stay open after the window. Exceptions stop here,
// since one leaving a destructor would end the program.
Pdaygoods::~Pdaygoods() {
    try {
        forgetRows();
    } catch (...) {
    }
}

// ---------------------------------------------------------------- pdateclass2

Pdateclass2::Pdateclass2(db::DataSession& callerSession, QWidget* parent)
    : SalesReportWindow("pdateclass2", "日銷貨統計表", "日銷貨統計表", callerSession, parent) {
    ui::registerAdjustWindow({"scr_pdateclass2",
                              ui::AdjustWindow::Template::Report,
                              "調整處理視窗",
                              {{"日銷貨統計表", "rpdateclass2"}, {"小版面", "rpdateclass2s"}}});
    date = dateBox(0, 0, "營業日期", core::globals()._xtoday, "ddate");
    shift = shiftBox(1);
    small = new ui::ChkBox(Form1(), "smallmark", "小版面");
    inputs()->addWidget(small, 2, 1);
    inputs()->setColumnStretch(3, 1);
    resize(760, 480);
}

// Counts anew on each run and keeps nothing between runs, unlike Pdaygoods: a preview and its
// export each make and erase their own table.
void Pdateclass2::runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) {
    commitPendingInput();
    auto d = dateIn(date);
    if (!d) return;
    const QString lcSchno = shift->text().trimmed();
    DailyTotals t;
    // One call yields both the alias of the rows and the totals in t, so the two belong to the
    // same count. An empty alias means there is nothing to print and nothing to erase.
    const std::string rows = dailyStatistics(session(), *d, lcSchno, &t);
    if (rows.empty()) {
        core::msgbox("S 查無資料");
        return;
    }
    // The totals stay Decimal until this point and become doubles only as named values for the
    // report.
    auto v = [](const Decimal& x) { return x.toDouble(); };
    dispatch(session(), rows, lnPrint, small->isChecked() ? "rpdateclass2s" : "rpdateclass2", lnBpageno,
             lnEpageno, lcXr2exp_prg,
             {{"dDate", shownDate(*d)},
              {"lcSchno", lcSchno},
              {"nTotdqty", v(t.count)},
              {"nTottax", v(t.tax)},
              {"nTottamo", v(t.tamount)},
              {"nTotcashpay", v(t.cashpay)},
              {"nTotdiscount", v(t.discount)},
              {"nTotbillpay", v(t.billpay)},
              {"nTotpcardpay", v(t.pcardpay)},
              {"nTotcrdpay", v(t.crdpay)},
              {"nTotothpay1", v(t.othpay1)},
              {"nTotothpay2", v(t.othpay2)},
              {"nTotothpay3", v(t.othpay3)},
              {"nTotdebtamt", v(t.debtamt)},
              {"nTotretcash", v(t.retcash)}});
    // Must follow dispatch, which works on these rows. The early return above ensures that the
    // alias is not empty here.
    core::erasetemp(session(), rows);
}

}  // namespace hd::sales
