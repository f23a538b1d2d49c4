/*
 * Shows the ticket rows of the caller's `opitemt_v` in a grid and lets the cashier add or delete
 * them. A number typed in the box, or keyed on the on-screen keyboard, goes through enter(), which
 * hands it to enterTicket with the session and today's date, shows the answer and reloads the
 * grid. Deleting works on the same cursor, so both paths change the rows the caller holds in its
 * session. The window keeps no list of its own, and each change has to be followed by a reload.
 */
#include "cashier/ticketlist.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "cashier/desk_kit.h"
#include "cashier/lookups.h"
#include "core/globals.h"
#include "core/lookup.h"
#include "platform/text/qtext.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"
#include "ui/grids/listgrid.h"

namespace hd::cashier {

Ticketlist::Ticketlist(db::DataSession& caller, QWidget* parent) : StdForms("ticketlist", parent, &caller) {
    deskFrame(*this, "銷售票券明細瀏覽視窗");
    auto* v = new QVBoxLayout(Form1());
    v->addWidget(deskTitle(Form1(), "銷售票券明細瀏覽視窗"));
    auto* top = new QHBoxLayout;
    key_ = new ui::FGetKey(Form1(), "fgetkey1", "票券號碼");
    key_->pshowselect = "ticket";
    key_->pshowkey = "ticketno";
    key_->pshoworder = "ticketn";
    key_->pexitcond = ".t.";  // a number missing from TICKET is told by the entry itself
    key_->picker = [](const ui::PickCall&) { return ui::kNoShow; };
    key_->text1->setMaxLength(20);
    // Leaving the box is what enters a number; there is no separate confirm button.
    key_->text1->afterLeave = [this] { enter(); };
    top->addWidget(key_, 1);
    QPushButton* kb = ui::touchPicture(Form1(), "keyboardbtn", "鍵盤", "keyboard.jpg", 96, 56);
    connect(kb, &QPushButton::clicked, this, [this] { keyboard(); });
    top->addWidget(kb);
    v->addLayout(top);
    ui::trackKeyboardInput(*this, key_->text1, "票券號碼");

    grid_ = new ui::ListGrid(Form1(), "grid1");
    // The column expressions run after the constructor has returned, so they capture this pointer
    // by value; a reference to a local here would dangle.
    db::DataSession* s = &session();
    // Only "goodno" takes the row's goods number; any other key name looks up by the row's
    // `ticketno`.
    auto lookup = [s](db::Cursor& c, const char* alias, const char* key, const char* field) {
        return core::getfldname(*s, c.value(key == std::string("goodno") ? "goodno" : "ticketno"), alias, key,
                                field);
    };
    const auto shownDate = [](const db::Value& v) { return q(core::globals().showDate(v.date())); };
    grid_->bind(
        session(), "opitemt_v",
        {{"票券號碼", "ticketno", 200},
         {.header = "發行日期",
          .field = {},
          .width = 110,
          .expr = [=](db::Cursor& c) { return shownDate(lookup(c, "ticket", "ticketno", "datadate")); }},
         {.header = "品項名稱",
          .field = {},
          .width = 220,
          .expr = [=](db::Cursor& c) { return q(lookup(c, "goods", "goodno", "goodname").text()); }},
         {.header = "單位時數(分)",
          .field = {},
          .width = 110,
          .expr =
              [=](db::Cursor& c) { return q(lookup(c, "goods", "goodno", "tunitqty").number().toString(0)); },
          .align = Qt::AlignRight | Qt::AlignVCenter},
         {.header = "有效日期", .field = {}, .width = 110, .expr = [=](db::Cursor& c) {
              return shownDate(lookup(c, "ticket", "ticketno", "atvdate"));
          }}});
    v->addWidget(grid_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(pagingRow(Form1(), grid_), 1);
    QPushButton* del = ui::touchButton(Form1(), "deletebtn", "刪除", 96, 56);
    connect(del, &QPushButton::clicked, this, [this] { deleteRow(); });
    bottom->addWidget(del);
    QPushButton* end = ui::touchButton(Form1(), "endbtn2", "結束(&E)", 120, 56);
    connect(end, &QPushButton::clicked, this, [this] { done(0); });
    bottom->addWidget(end);
    v->addLayout(bottom);
    resize(860, 560);
}

void Ticketlist::enter() {
    const QString typed = key_->text1->text();
    const TicketEntry e = enterTicket(session(), typed.toStdString(), core::globals()._xtoday);
    ui::showOutcome(e.said);
    if (e.outcome == TicketEntry::Outcome::Refused) return;  // the number stays in the box
    grid_->reload();
    // Added and Listed go to the first row; any other outcome that gets here leaves the position
    // to the reload.
    if (e.outcome == TicketEntry::Outcome::Added || e.outcome == TicketEntry::Outcome::Listed) grid_->first();
    key_->text1->clear();
    key_->text1->setFocus(Qt::OtherFocusReason);
}

// The row number only guards and restores the grid's place: what is deleted is the cursor's
// current record, so cursor and grid must stand on the same row.
void Ticketlist::deleteRow() {
    db::Cursor& list = session().at("opitemt_v");
    const int row = grid_->currentRow();
    if (row < 0 || list.eof()) return;
    if (!list.deleteRow()) return;
    grid_->reload();
    // Stays at the same place, or on the new last row: deleting row 4 of 0 to 4 gives min(4, 3) =
    // 3, and deleting the only row gives -1.
    grid_->setCurrent(std::min(row, grid_->rowCount() - 1));
    grid_->setFocus(Qt::OtherFocusReason);
}

void Ticketlist::keyboard() {
    // Whatever the box holds is entered first; then the keyboard's text is.
    if (!key_->text1->text().trimmed().isEmpty()) enter();
    // Names the box as the keyboard's target, so it must be set before keyboardButton runs.
    pobjname = ui::objectPath(key_->text1);
    if (ui::keyboardButton(*this)) enter();
    // Clears even a refused number, which enter() alone would leave in the box.
    key_->text1->clear();
    key_->text1->setFocus(Qt::OtherFocusReason);
}

}  // namespace hd::cashier
