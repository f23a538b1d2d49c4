/*
 * Shows the desks' seats in a grid and turns taps into check-ins, exits or changes of seat. fill()
 * keeps what deskGrid answers twice: as cell text in the work table behind the grid, and in
 * picture_ with the batch of each seat. A tap reads the text to decide what the seat allows, while
 * the batch goes along to seatExit or changeSeats, so that a guest who has changed meanwhile is
 * noticed. In mode 換桌 taps only collect two positions until they are confirmed. The work table
 * lives in the cashier's session, so this window must close it and leave outp_v selected.
 */
#include "visits/tcounter.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/globals.h"
#include "core/init.h"
#include "core/msgbox.h"
#include "core/tables.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"
#include "ui/grids/listgrid.h"
#include "visits/window_parts.h"

namespace hd::visits {

namespace {

// These texts are the state as well as the caption: changing() compares the label with
// kModeChange, so the label must be set from these constants alone.
constexpr const char* kModeInOut = "入/出場";
constexpr const char* kModeChange = "換桌";

std::string field(int k) {
    return "locatno" + std::to_string(k);
}

QString shown(const Seat& s) {
    // Desk "A1" padded with blanks and seat "2" give "A1-2".
    return q(std::string(cp950::rtrim(s.deskno)) + "-" + s.locatno);
}

}  // namespace

Tcounter::Tcounter(db::DataSession& cashier, DeskVars vars, QWidget* parent)
    : StdForms("tcounter", parent, &cashier), vars_(std::move(vars)) {
    setWindowTitle("桌況櫃台");
    pcondflag = 3;
    pxytype = 5;
    // The session rules again, the business date with them.
    core::Init2();
    shown_ = seatsPerDesk(core::globals().flags);

    // The grid's work table: the desk and the cell text of every seat.
    pgridalias = q(core::tempfile('C'));
    pgridtfile = pgridalias;
    // The condition 1 = 0 yields no row: the query only creates the fields, and `types` gives them
    // their widths. Both must name the same eleven fields.
    const db::SqlLiteral sql(
        R"(SELECT '' AS "deskno", '' AS "locatno1", '' AS "locatno2", '' AS "locatno3", '' AS "locatno4",
               '' AS "locatno5", '' AS "locatno6", '' AS "locatno7", '' AS "locatno8", '' AS "locatno9",
               '' AS "locatno10"
           WHERE 1 = 0)");
    std::vector<db::FieldDef> types{{"deskno", db::C(10)}};
    for (int k = 1; k <= 10; ++k) types.push_back({field(k), db::C(30)});
    session().query(sql, {}, pgridalias.toStdString(), types);

    QVBoxLayout* lay = titledColumn(*this, "桌況櫃台");
    auto* top = new QHBoxLayout;
    top->addWidget(ui::touchLabel(Form1(), "modecaption", "模式:", 20));
    mode = ui::touchLabel(Form1(), "mode", kModeInOut, 20);
    mode->setStyleSheet("font-weight:bold;color:#b03a2e;");
    top->addWidget(mode);
    top->addStretch(1);
    rowButton(
        Form1(), top, "querybtn", "查詢桌位資料", [this] { fill(); }, 160, 56);
    rowButton(
        Form1(), top, "changebtn", "換桌", [this] { changeClick(); }, 100, 56);
    rowButton(
        Form1(), top, "exitbtn", "出場處理", [this] { exitClick(); }, 120, 56);
    lay->addLayout(top);

    changeRow_ = new QWidget(Form1());
    auto* change = new QHBoxLayout(changeRow_);
    change->setContentsMargins(0, 0, 0, 0);
    const auto box = [this, change](const char* name, const QString& caption) {
        change->addWidget(ui::touchLabel(changeRow_, QString(name) + "caption", caption, 18));
        auto* b = new QLineEdit(changeRow_);
        b->setObjectName(name);
        b->setReadOnly(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumHeight(44);
        b->setMaximumWidth(180);
        b->setStyleSheet("font-size:18px;");
        change->addWidget(b);
        return b;
    };
    oldBox = box("oldpos", "原位置");
    newBox = box("newpos", "換至");
    rowButton(
        changeRow_, change, "confirmbtn", "確認", [this] { confirmChange(); }, 90, 50);
    rowButton(
        changeRow_, change, "clearbtn", "清除", [this] { clearChange(); }, 90, 50);
    rowButton(
        changeRow_, change, "cancelbtn", "取消", [this] { cancelChange(); }, 90, 50);
    change->addStretch(1);
    lay->addWidget(changeRow_);

    grid = new ui::ListGrid(Form1(), "grid1");
    std::vector<ui::GridColumn> cols{{.header = "桌號", .field = "deskno", .width = 110}};
    // Grid column k is seat k, with the desk in column 0. cellTapped(), shownBatch() and the
    // hiding below count on it, so a column put in between would shift the seats.
    for (int k = 1; k <= 10; ++k)
        cols.push_back(
            {.header = QString("位置%1").arg(k), .field = field(k), .width = 120, .align = Qt::AlignCenter});
    grid->bind(session(), pgridalias.toStdString(), cols);
    grid->setRowHeight(52);
    grid->setTextPx(17);
    // Seats beyond shown_ are filled like the others and merely hidden, which keeps the column
    // numbers unchanged.
    for (int k = 1; k <= 10; ++k) grid->setColumnHidden(k, k > shown_);
    connect(grid, &ui::ListGrid::cellClicked, this, [this](int r, int c) { cellTapped(r, c); });
    lay->addWidget(grid, 1);

    auto* nav = new QHBoxLayout;
    rowButton(
        Form1(), nav, "firstbtn", "最前", [this] { grid->first(); }, 100, 56);
    rowButton(
        Form1(), nav, "pgupbtn", "上頁", [this] { grid->pageUp(); }, 100, 56);
    rowButton(
        Form1(), nav, "pgdnbtn", "下頁", [this] { grid->pageDown(); }, 100, 56);
    rowButton(
        Form1(), nav, "lastbtn", "最後", [this] { grid->last(); }, 100, 56);
    nav->addStretch(1);
    rowButton(
        Form1(), nav, "closebtn", "關閉", [this] { closeClick(); }, 100, 56);
    lay->addLayout(nav);

    // Sets the starting state: no positions, mode 入/出場, the change row hidden.
    cancelChange();
    fill();
    resize(1016, 728);
}

Tcounter::~Tcounter() {
    // Closing by button or after an exit has already closed the table; this catches the other ways
    // out, and used() keeps it from being closed twice.
    if (session().used(pgridalias.toStdString())) session().close(pgridalias.toStdString());
}

QPushButton* Tcounter::button(const QString& name) const {
    return Form1()->findChild<QPushButton*>(name);
}

bool Tcounter::changing() const {
    return mode->text() == kModeChange;
}

void Tcounter::fill() {
    const std::vector<DeskRow> rows = deskGrid(session().db());
    // With no desks the grid and picture_ both keep their former content, so they still agree with
    // each other.
    if (rows.empty()) {
        core::msgbox("S查無資料");
        return;
    }
    picture_ = rows;
    db::Cursor& g = session().at(pgridalias.toStdString());
    g.scan([](db::Cursor& c) {
        c.deleteRow();
        return true;
    });
    // Rows go in by the order of `rows`, so grid row r is picture_[r]. Sorting or filtering the
    // work table alone would pair a seat with another guest's batch.
    for (const DeskRow& r : rows) {
        g.appendBlank();
        g.replace("deskno", db::Value(r.deskno));
        // Seats count from 1 and the cells from 0: seat 1 is cells[0].
        for (int k = 1; k <= 10; ++k) g.replace(field(k), db::Value(r.cells[k - 1]));
    }
    g.goTop();
    grid->reload();
    // The session is shared, so the cashier's sale is made the selected cursor again, if it is
    // open.
    if (session().used("outp_v")) session().select("outp_v");
}

void Tcounter::cellTapped(int row, int column) {
    if (column < 1 || column > 10 || row < 0) return;
    const QString cell = grid->cellText(row, column).trimmed();
    const Seat seat{grid->cellText(row, 0).trimmed().toStdString(), seatNumber(column)};
    // A closed seat is refused in both modes, before the mode is looked at.
    if (cell == kSeatClosed) {
        core::msgbox("S此位置尚未開放，無法操作");
        return;
    }
    const bool free = cell == kSeatFree;
    if (!changing()) {
        if (free) {
            ui::openWindow("tcustin", this,
                           {q(seat.deskno), q(seat.locatno), QVariant::fromValue(vars_.clock)}, "入場處理");
            // Runs whatever the check-in window answered, so the grid is fresh after a cancelled
            // one too.
            fill();
        } else if (core::msgbox("Y 是否要出場?") == core::kYes) {
            // A successful exit closes the work table and the window, so nothing may touch the
            // grid after this call.
            seatExitAt(row, column);
        }
        return;
    }
    // The first tap sets the old position and must hit a taken seat. Later taps set the new one,
    // free or taken, each replacing the last: tapping A1-1, A1-2, A1-3 leaves A1-1 to A1-3. The
    // old position stands until it is cleared.
    if (!oldPos_) {
        if (free) {
            core::msgbox("S 空桌無法換桌，請重新操作");
            oldPos_.reset();
        } else {
            oldPos_ = seat;
            oldShown_ = shownBatch(row, column);
        }
    } else {
        newPos_ = seat;
        newShown_ = shownBatch(row, column);
        if (newPos_->deskno == oldPos_->deskno && newPos_->locatno == oldPos_->locatno) {
            core::msgbox("S 無法跟原桌換桌，請重新操作");
            // newShown_ keeps its batch here, which has no effect as it is read only when newPos_
            // is set.
            newPos_.reset();
        }
    }
    showPositions();
}

// Column 3 reads batches[2]. A cell outside the picture gives "", the same as a free seat.
std::string Tcounter::shownBatch(int row, int column) const {
    return row >= 0 && row < static_cast<int>(picture_.size()) && column >= 1 && column <= 10
               ? picture_[static_cast<size_t>(row)].batches[static_cast<size_t>(column - 1)]
               : std::string();
}

void Tcounter::exitClick() {
    // The seat of the grid's current cell, when it is a taken one.
    const QModelIndex i = grid->currentIndex();
    // The desk column, like no current cell at all, leaves the text empty and ends in the message
    // below.
    const QString cell =
        i.isValid() && i.column() >= 1 ? grid->cellText(i.row(), i.column()).trimmed() : QString();
    if (changing() || cell.isEmpty() || cell == kSeatClosed || cell == kSeatFree) {
        core::msgbox("S 請先點選要出場的位置");
        return;
    }
    if (core::msgbox("Y 是否要出場?") != core::kYes) return;
    seatExitAt(i.row(), i.column());
}

void Tcounter::seatExitAt(int row, int column) {
    const Seat seat{grid->cellText(row, 0).trimmed().toStdString(), seatNumber(column)};
    // The batch is the one from the last fill, not read anew: only so can a change of guest since
    // then be told.
    if (!seatExit(session(), seat, shownBatch(row, column), vars_, core::globals().flags, &ui::showOutcome)) {
        fill();  // the seat changed since the grid was filled: the cashier sees it as it is now
        return;
    }
    if (session().used(pgridalias.toStdString())) session().close(pgridalias.toStdString());
    if (session().used("outp_v")) session().select("outp_v");
    // Accepted tells the caller that an exit went into the sale; closeClick() answers Rejected.
    done(QDialog::Accepted);
}

void Tcounter::showPositions() {
    oldBox->setText(oldPos_ ? shown(*oldPos_) : QString());
    newBox->setText(newPos_ ? shown(*newPos_) : QString());
}

// Positions already chosen stay, so a second press in this mode loses nothing.
void Tcounter::changeClick() {
    mode->setText(kModeChange);
    changeRow_->show();
}

void Tcounter::clearChange() {
    oldPos_.reset();
    newPos_.reset();
    showPositions();
}

void Tcounter::cancelChange() {
    clearChange();
    mode->setText(kModeInOut);
    changeRow_->hide();
}

void Tcounter::confirmChange() {
    if (!oldPos_ || !newPos_) {
        core::msgbox("S 未填入完整換桌資訊，請重新操作");
        return;
    }
    // Both batches go along, "" standing for a seat that was free, so the seats can be compared
    // with what the cashier saw.
    switch (changeSeats(session().db(), *oldPos_, oldShown_, *newPos_, newShown_)) {
        // The positions stay chosen, so 確認 can be pressed again.
        case SeatChange::Failed:
            ui::showOutcome(kSeatChangeFailed);
            return;
        // Moved means that the guests had moved, not that this change was made; the chosen
        // positions are dropped because they rest on an outdated grid.
        case SeatChange::Moved:
            // Someone sits elsewhere than the grid showed: nothing moved, the seats as they are now.
            ui::showOutcome(kSeatChanged);
            clearChange();
            fill();
            return;
        case SeatChange::Changed:
            break;
    }
    // Only Changed comes this far, as the other results have returned.
    core::msgbox("S換桌完成");
    clearChange();
    fill();
}

void Tcounter::closeClick() {
    if (session().used(pgridalias.toStdString())) session().close(pgridalias.toStdString());
    if (session().used("outp_v")) session().select("outp_v");
    // Rejected only says that no exit was made here; seat changes confirmed before stand.
    done(QDialog::Rejected);
}

}  // namespace hd::visits
