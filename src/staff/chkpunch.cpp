/*
 * Reads punch-log rows into a work table of this window and lets the user browse, clear and print
 * that one table. The constructor creates the table before the grid, since the grid, the read, the
 * clear, the print run and the destructor all reach it through `pgridalias`. A read takes the two
 * date boxes through `parseDate` to `readAttendance`, which swaps the table's rows, and then the
 * grid is reloaded. Reports print what the work table holds, not a fresh query.
 */
#include "staff/chkpunch.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "core/globals.h"
#include "core/msgbox.h"
#include "core/tables.h"
#include "platform/db/text_match.h"
#include "staff/pickers.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/range_selectors.h"
#include "ui/dialogs/calendar.h"
#include "ui/dialogs/ebook.h"
#include "ui/forms/adjust.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/tutorial.h"
#include "ui/grids/listgrid.h"
#include "ui/reports/prtseter.h"
#include "ui/reports/report_dispatch.h"
#include "ui/reports/report_window.h"
#include "ui/style.h"

namespace hd::staff {

// ReportWork builds the work table from these specs. The names must agree with the INSERT in
// `readAttendance` and with the grid's field list, so a renamed column has to change in all three.
// The list is built once and lives on, so the returned reference stays valid.
const std::vector<std::string>& attendanceFields() {
    static const std::vector<std::string> f = {"salesno C(10)",  "salesname C(10)", "datadate D",
                                               "mtime C(10)",    "mltime C(10)",    "ovmtime C(10)",
                                               "ovmltime C(10)", "mhour N(10,0)",   "ovmhour N(10,1)"};
    return f;
}

// Works in two stages: the query fills a temporary cursor, and only when that holds rows is the
// work table emptied and refilled from it. Counting first is what keeps the old rows when nothing
// matches.
long long readAttendance(db::DataSession& s, const std::string& workAlias, const QString& staff,
                         const Date& from, const Date& to) {
    db::Database& d = s.db();
    const db::TableDef& log = *d.catalogue().table("RNCLASSLOG");
    // The name comes from a subselect limited to the first live staff row, so a staff number held
    // twice still gives one line for each punch; a join would double it. COALESCE turns a missing
    // name into empty text.
    db::Sql sql(
        R"(SELECT "salesno", COALESCE((SELECT "SALES"."salesname" FROM "SALES" WHERE "SALES"."_del" = 0
                   AND "SALES"."salesno" = "RNCLASSLOG"."salesno" ORDER BY "SALES"."_recno" LIMIT 1),
                   '') AS "salesname", "datadate", "mtime", "mltime", "ovmtime", "ovmltime", "mhour",
               "ovmhour"
           FROM "RNCLASSLOG"
           WHERE "_del" = 0 AND "datadate" >= ? AND "datadate" <= ?)");
    // The dates stand first because their placeholders come first in the text; the prefix
    // condition appends its SQL and its parameters together, which keeps both in step.
    db::SqlParams params = {from.toIso(), to.toIso()};
    const std::string prefix = staff.trimmed().toStdString();
    if (!prefix.empty()) {
        db::TextCondition c = db::beginsWith(db::Sql::fieldName(log, "salesno"), prefix);
        sql += db::Sql(" AND ") + c.sql;
        params.insert(params.end(), c.params.begin(), c.params.end());
    }
    // `_recno` settles the order of punches on the same date, so repeated reads list them alike.
    sql += R"( ORDER BY "datadate", "_recno")";
    // Kept so that the caller's selected cursor can be selected again after the temporary one is
    // closed.
    const std::string before = s.selected();
    const std::string hits = core::tempfile('C');
    // `salesname` is computed, not a field of RNCLASSLOG, so its type is given here, as wide as in
    // the work table.
    db::Cursor& h = s.query(sql, params, hits, {{"salesname", db::C(10)}});
    const long long n = h.recCount();
    if (n > 0) {
        const db::Sql work = s.ident(workAlias);
        s.execute(db::Sql("DELETE FROM ") + work);
        // Both column lists are written out in the same order because values are matched by
        // position; a column added to one must be added to the other at the same place.
        s.execute(
            db::Sql("INSERT INTO ") + work +
            R"( ("salesno", "salesname", "datadate", "mtime", "mltime", "ovmtime", "ovmltime", "mhour",
                       "ovmhour")
               SELECT "salesno", "salesname", "datadate", "mtime", "mltime", "ovmtime", "ovmltime", "mhour",
                   "ovmhour"
               FROM )" +
            s.ident(hits) + R"( ORDER BY "_recno")");
        // The rows were changed by SQL behind the open cursor, so it has to read them again before
        // the grid does.
        s.at(workAlias).requery();
    }
    // Closed only now, since the INSERT above reads from it.
    s.close(hits);
    // Nothing may have been selected before, or that cursor may be gone, so both are tested.
    if (!before.empty() && s.used(before)) s.select(before);
    return n;
}

Chkpunch::Chkpunch(QWidget* parent, db::DataSession* callerSession)
    : StdForms("chkpunch", parent, callerSession) {
    setWindowTitle("出勤明細查詢作業");
    ui::registerAdjustWindow(
        {"scr_chkpunch", ui::AdjustWindow::Template::Report, "調整處理視窗", {{"出勤明細表", "rpchkpunch"}}});
    pcondflag = 3;
    pxytype = 5;
    session().use("SALES", "sales").setOrder("salesn");
    // Must come before `grid->bind`, which needs the alias.
    const ui::ReportWork work(session(), attendanceFields());
    pgridalias = work.alias;
    pgridtfile = work.file;

    auto* lay = new QGridLayout(Form1());
    lay->setContentsMargins(16, 12, 16, 12);
    auto* title = new QLabel("出勤明細查詢作業", Form1());
    title->setStyleSheet(ui::headingStyle(26));
    lay->addWidget(title, 0, 0, 1, 4);

    auto* staffLabel = new ui::SLabel(Form1(), "slabel1", "員工選擇");
    ui::setPixelFont(staffLabel, 20);
    lay->addWidget(staffLabel, 1, 0);
    staff = new ui::STextBox(Form1(), "staffbox");
    staff->setMaxLength(20);
    lay->addWidget(staff, 1, 1);
    auto* staffSeek = ui::touchButton(Form1(), "staffseek", "選擇", 80, 48);
    lay->addWidget(staffSeek, 1, 2, Qt::AlignLeft);

    dates = new ui::PChoiceX(Form1());
    dates->Slabel1->setCaption("出勤日期 從");
    // The end date starts as `_xtoday`, written by `showDate`; `readClick` reads the box back
    // through `parseDate`.
    dates->xendno->setText(QString::fromStdString(core::globals().showDate(core::globals()._xtoday)));
    lay->addWidget(dates, 2, 0, 1, 2);
    lay->addLayout(ui::calendarPictures(
                       *this, [this](bool end) { dateClick(end); }, 48),
                   2, 2, 1, 2);
    ui::trackKeyboardInput(*this, staff, "員工選擇");
    ui::trackKeyboardInput(*this, dates->xbeginno, "出勤日期 從");
    ui::trackKeyboardInput(*this, dates->xendno, "出勤日期 至");

    grid = new ui::ListGrid(Form1(), "grid1");
    grid->bind(session(), pgridalias.toStdString(),
               {{"員工編號", "salesno", 100},
                {"員工名稱", "salesname", 110},
                {"日期", "datadate", 120},
                {"上班時間", "mtime", 96},
                {"下班時間", "mltime", 96},
                {"加班開始", "ovmtime", 96},
                {"加班結束", "ovmltime", 96},
                {"上班時數", "mhour", 96},
                {"加班時數", "ovmhour", 96}});
    grid->setMinimumHeight(330);
    lay->addWidget(grid, 3, 0, 1, 4);

    // The hidden buttons the read and clear pictures press, and the print bar behind the pictures.
    auto* readBtn = new ui::SCmdBtn(Form1(), "readbtn", "資料代入");
    auto* clearBtn = new ui::SCmdBtn(Form1(), "clearbtn", "清除資料");
    // Hidden buttons still answer `click()`, so the pictures below can press them and run the same
    // slots.
    readBtn->hide();
    clearBtn->hide();
    connect(readBtn, &QPushButton::clicked, this, &Chkpunch::readClick);
    connect(clearBtn, &QPushButton::clicked, this, &Chkpunch::clearClick);
    prtseter = new ui::PrtSeter(Form1());
    prtseter->runbtn = [this](int k, int b, int e, const QString& x) { runReport(k, b, e, x); };
    prtseter->hide();
    lay->addWidget(prtseter, 6, 0, 1, 4);

    lay->addLayout(ui::reportPictures(*this, grid, prtseter,
                                      {{"iread", "資料代入", [readBtn] { readBtn->click(); }},
                                       {"iclear", "清除資料", [clearBtn] { clearBtn->click(); }},
                                       "chkpunch",
                                       "轉換",
                                       "iclose"}),
                   4, 0, 1, 4);
    lay->setColumnStretch(3, 1);

    // Both seams are looked up at the moment of a click, so replacing them after construction
    // takes effect.
    pickStaff = [this] { return seeksales(session(), QString(20, ' '), this); };
    pickDate = [this](const Date& d) { return ui::Calendar::pick(d, this, &session()); };
    connect(staffSeek, &QPushButton::clicked, this, &Chkpunch::staffSeekClick);
    resize(1000, 720);
}

// The session is still there at this point, because the base class is destroyed only after this
// body has run.
Chkpunch::~Chkpunch() {
    ui::eraseReportWork(session(), pgridalias);
}

void Chkpunch::initFormSet() {
    puserright = "1111111111";
}

// A blank answer leaves the typed text as it was; the focus goes back to the box either way.
void Chkpunch::staffSeekClick() {
    const QString no = pickStaff ? pickStaff() : QString();
    if (!no.trimmed().isEmpty()) staff->typeText(no.trimmed());
    staff->setFocus();
}

void Chkpunch::dateClick(bool end) {
    ui::pickDateInto(end ? dates->xendno : dates->xbeginno, pickDate);
}

// The dates are checked in order, so with two bad ones only the first is reported and gets the
// focus. A range typed backwards passes both checks, finds no row and ends in the same message as
// an empty period.
void Chkpunch::readClick() {
    commitPendingInput();
    core::Globals& g = core::globals();
    core::Outcome refusal;
    auto from = g.parseDate(dates->xbeginno->text().trimmed().toStdString(), &refusal);
    if (!from) {
        core::msgbox(refusal);
        dates->xbeginno->setFocus();
        return;
    }
    auto to = g.parseDate(dates->xendno->text().trimmed().toStdString(), &refusal);
    if (!to) {
        core::msgbox(refusal);
        dates->xendno->setFocus();
        return;
    }
    // On zero rows the grid is not reloaded, so the result of the previous read stays on view.
    if (readAttendance(session(), pgridalias.toStdString(), staff->text(), *from, *to) == 0) {
        core::msgbox("S查無資料");
        return;
    }
    grid->reload();
    grid->first();
}

void Chkpunch::clearClick() {
    ui::clearReportWork(session(), pgridalias, grid);
}

void Chkpunch::runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) {
    ui::printReportWork(*this, pgridalias, grid, lnPrint, "rpchkpunch", lnBpageno, lnEpageno, lcXr2exp_prg);
}

}  // namespace hd::staff
