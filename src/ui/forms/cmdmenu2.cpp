/*
 * Builds the buttons from one table and runs their presses on the cursor that the form set's
 * session holds under ptablename, looked up anew when it is needed. Search, print, undo and a
 * successful save end in setFlags, which puts the form in mode 2 and redraws it, and then
 * browseState; edit goes to mode 3 and editState. A refused save skips both, so the form stays in
 * its mode with save and undo enabled. Rights are applied when the bar is shown, not while it is
 * built.
 */
#include "ui/forms/cmdmenu2.h"

#include <QHBoxLayout>

#include "core/auditlog.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/basic.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/adjust.h"
#include "ui/forms/stdforms.h"

namespace hd::ui {

namespace {

struct ButtonDef {
    const char* name;
    const char* zh;
    const char* en;
    int right;  // rights position, 0: none
};
// The order here is the order in the bar. A nonzero last column is the position rightsCheck asks
// of the form.
const ButtonDef kButtons[] = {
    {"savebtn", "存檔\\<S", "Save\\<S", 0}, {"abortbtn", "還原\\<U", "Undo\\<U", 0},
    {"prnbtn", "列印\\<P", "Print\\<P", 6}, {"closebtn", "離開\\<C", "Quit\\<C", 0},
    {"editbtn", "修改\\<E", "Edit\\<E", 4}, {"seabtn", "查詢\\<R", "Read\\<R", 3},
    {"showbtn", "調整\\<O", "Modi\\<O", 7},
};

}  // namespace

CmdMenu2::CmdMenu2(QWidget* parent, const QString& name) : QWidget(parent) {
    setObjectName(name);
    const bool en = core::globals().english();
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    for (const ButtonDef& d : kButtons) {
        QPushButton* b =
            touchButton(this, d.name, captionText(en ? QString(d.en) : QString::fromUtf8(d.zh)), 96);
        lay->addWidget(b);
    }
    // The handlers are found by object name, so this has to follow the loop that creates the
    // buttons.
    connect(button("savebtn"), &QPushButton::clicked, this, [this] { saveClick(); });
    connect(button("abortbtn"), &QPushButton::clicked, this, &CmdMenu2::abortClick);
    connect(button("prnbtn"), &QPushButton::clicked, this, &CmdMenu2::prnClick);
    connect(button("closebtn"), &QPushButton::clicked, this, &CmdMenu2::closeClick);
    connect(button("editbtn"), &QPushButton::clicked, this, &CmdMenu2::editClick);
    connect(button("seabtn"), &QPushButton::clicked, this, &CmdMenu2::seaClick);
    connect(button("showbtn"), &QPushButton::clicked, this, &CmdMenu2::showClick);
    // browseState and editState do not touch showbtn, so what is set here holds through mode
    // changes.
    if (settings::on(settings::named::adjustHidden)) {
        button("showbtn")->setEnabled(false);
        button("showbtn")->hide();
    }
    browseState();
}

QPushButton* CmdMenu2::button(const QString& name) const {
    return findChild<QPushButton*>(name);
}

StdForms* CmdMenu2::form() const {
    return FrameworkControl::formSetOf(this);
}

db::Cursor* CmdMenu2::table() const {
    StdForms* f = form();
    return f ? f->session().cursor(ptablename.trimmed().toStdString()) : nullptr;
}

// Changes the enabled state and never the visibility: a button that rightsCheck has hidden stays
// hidden when it is enabled here.
void CmdMenu2::browseState() {
    for (const char* n : {"seabtn", "editbtn", "prnbtn", "closebtn"}) button(n)->setEnabled(true);
    for (const char* n : {"savebtn", "abortbtn"}) button(n)->setEnabled(false);
}

void CmdMenu2::editState() {
    for (const char* n : {"seabtn", "editbtn", "prnbtn", "closebtn"}) button(n)->setEnabled(false);
    for (const char* n : {"savebtn", "abortbtn"}) button(n)->setEnabled(true);
}

void CmdMenu2::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    rightsCheck();
}

// Hides and never shows, so a right gained later does not bring a button back on the next show.
void CmdMenu2::rightsCheck() {
    StdForms* f = form();
    if (!f) return;
    for (const ButtonDef& d : kButtons)
        if (d.right && !f->allowed(d.right)) {
            button(d.name)->setEnabled(false);
            button(d.name)->hide();
        }
}

// Modes 2 (browse) and 3 (edit) are the ones used here. With setPos the master's record number is
// left in pnowpos, 0 at end of file; without it the earlier position stands.
void CmdMenu2::setFlags(int mode, bool updmode, bool setPos) {
    StdForms* f = form();
    if (!f) return;
    f->pnewflag = false;
    f->setProperty("pupdmode", updmode);
    if (setPos)
        if (db::Cursor* c = table()) f->setProperty("pnowpos", c->eof() ? 0LL : c->recno());
    f->setMode(mode);
    f->refreshForm();
}

// A deletes function decides alone when set. Otherwise "('itemno=space(10)')" is stripped to
// "itemno=space10" and cut at '=' to "itemno"; the width is not used. A field the cursor does not
// have marks no row, so a wrong pdelkey drops nothing.
bool CmdMenu2::blankKey(db::Cursor& c) const {
    if (deletes) return deletes(c);
    // "('itemno=space(10)')" → the field before '='; its value blank marks the row.
    QString e = pdelkey.trimmed();
    e.remove('(').remove(')').remove('\'').remove('"');
    const QString field = e.section('=', 0, 0).trimmed().toLower();
    if (field.isEmpty() || c.fieldIndex(field.toStdString()) < 0) return false;
    return c.value(field.toStdString()).isEmptyValue();
}

bool CmdMenu2::saveClick() {
    StdForms* f = form();
    db::Cursor* c = table();
    if (!f || !c) return false;
    // The value still being typed must reach the buffer before the scan, or a key blanked last
    // would not be seen.
    f->commitPendingInput();
    const bool en = core::globals().english();
    db::DataSession& s = f->session();
    const std::string before = s.selected().empty() ? ptablename.trimmed().toStdString() : s.selected();
    s.select(ptablename.trimmed().toStdString());

    // The lines whose key was blanked go with this save.
    std::vector<long long> drop;
    // Record numbers are gathered first and the rows deleted afterwards, so the scan does not walk
    // rows that are being removed under it.
    c->scan([&](db::Cursor& r) {
        if (blankKey(r)) drop.push_back(r.recno());
        return true;
    });
    for (long long r : drop)
        if (c->goRecord(r)) c->deleteRow();
    // Set before the write is tried, so a refused save changes the count too.
    lastDeleted_ = static_cast<int>(drop.size());

    db::Database& db = s.db();
    // When begin fails nothing is written or rolled back, and the press ends in the same refusal
    // as a failed commit.
    bool ok = db.begin();
    if (ok) {
        ok = c->commit(true, true).ok;
        if (ok)
            db.commit();
        else
            db.rollback();  // the buffer keeps every line as typed
    }
    if (!ok) {
        core::msgbox(en ? "WSave unsuccessful,please check and re-save!" : "W存檔不成功!請重存!");
        c->goTop();
        if (s.used(before)) s.select(before);
        f->refreshForm();
        return false;  // still editing: the lines can be put right and saved again
    }
    core::msgbox(en ? "SSave completed!" : "S存檔完畢!");
    if (pviewdbf) c->requery();
    if (s.used(before)) s.select(before);
    setFlags(2, false, false);
    browseState();
    return true;
}

// Drops the buffered changes before the requery, then selects the earlier alias again if it is
// still open.
void CmdMenu2::abortClick() {
    StdForms* f = form();
    db::Cursor* c = table();
    if (!f || !c) return;
    db::DataSession& s = f->session();
    const std::string before = s.selected();
    c->revert(true);
    if (pviewdbf) c->requery();
    if (!before.empty() && s.used(before)) s.select(before);
    setFlags(2, false, false);
    browseState();
}

void CmdMenu2::prnClick() {
    if (printprg) printprg();
    setFlags(2, false, false);
    browseState();
}

void CmdMenu2::seaClick() {
    if (seekprg) seekprg();
    // The position is stored after the search step, so pnowpos is the row the search ended on.
    setFlags(2, false, true);
    browseState();
}

void CmdMenu2::editClick() {
    setFlags(3, true, true);
    editState();
}

void CmdMenu2::closeClick() {
    StdForms* f = form();
    if (!f) return;
    // The log entry is written only where the audit table exists; the window closes either way.
    if (core::auditTableExists())
        core::insertlog(f->windowTitle().toStdString(), core::globals().english() ? "Quit" : "離開處理",
                        "closebtn", "", "");
    f->done(QDialog::Accepted);
}

void CmdMenu2::showClick() {
    if (StdForms* f = form()) adjustFromCommandBar(*f);
}

}  // namespace hd::ui
