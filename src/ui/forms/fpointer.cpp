/*
 * Moves the master cursor and then lets afterMove bring the buttons, the detail views and the form
 * into step with the new row. Previous and next first call refind, which for a view master reads
 * the rows again and finds the current key, so the step starts from stored data. First and last
 * need no key and just requery before they jump. The mode handed to onoffbtn tells which end, if
 * any, the move is known to have reached.
 */
#include "ui/forms/fpointer.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMessageBox>

#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/basic.h"
#include "ui/forms/cmdmenu.h"
#include "platform/text/cp950.h"
#include "ui/forms/stdforms.h"

namespace hd::ui {

namespace {
struct Def {
    const char *name, *zh;
    char key;
    const char *zhTip, *en, *enTip;
};
// The order here is the order in the bar; the letter goes to accessCaption as the button's access
// key.
const Def kDefs[] = {
    {"topbtn", "首筆", 'I', "最前一筆", "Top", "Top data"},
    {"backbtn", "上筆", 'J', "上筆", "Back", "Back data"},
    {"nextbtn", "下筆", 'K', "下筆", "Next", "Next data"},
    {"endbtn", "尾筆", 'L', "最後一筆", "End", "End data"},
    {"browbtn", "瀏灠", 'M', "瀏灠", "Brow", "Brower data"},
};

// The plain boxes of previous and next: exclamation icon, one OK button, title 訊息視窗.
void notice(const char* zh, const char* en) {
    const bool e = core::globals().english();
    core::MsgRequest r;
    r.kind = 'S';
    r.text = e ? en : zh;
    r.title = e ? "Message window" : "訊息視窗";
    r.icon = core::MsgRequest::Icon::Exclamation;
    r.buttons = {core::kOk};
    core::showBox(r);
}
}  // namespace

FPointer::FPointer(QWidget* parent, const QString& name) : QWidget(parent) {
    setObjectName(name);
    const bool en = core::globals().english();
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    for (const auto& d : kDefs) {
        auto* b = new QPushButton(this);
        b->setObjectName(d.name);
        b->setText(accessCaption(en ? QString(d.en) : QString::fromUtf8(d.zh), QChar(d.key)));
        b->setToolTip(en ? d.enTip : QString::fromUtf8(d.zhTip));
        b->setMinimumSize(72, 56);
        b->setStyleSheet("font-size:18px;");
        lay->addWidget(b);
    }
    if (settings::on(settings::named::browseHidden)) button("browbtn")->hide();
    connect(button("topbtn"), &QPushButton::clicked, this, &FPointer::topClick);
    connect(button("backbtn"), &QPushButton::clicked, this, &FPointer::backClick);
    connect(button("nextbtn"), &QPushButton::clicked, this, &FPointer::nextClick);
    connect(button("endbtn"), &QPushButton::clicked, this, &FPointer::endClick);
}

QPushButton* FPointer::button(const QString& name) const { return findChild<QPushButton*>(name); }

StdForms* FPointer::form() const { return FrameworkControl::formSetOf(this); }

// Mode 1 switches off first and previous and leaves next and last on; mode 2 is the reverse. An
// unknown mode returns before the hook and the signal, so followers hear nothing of it.
void FPointer::onoffbtn(int mode) {
    bool first, last;
    switch (mode) {
        case 1: first = false, last = true; break;
        case 2: first = true, last = false; break;
        case 3: first = last = true; break;
        default: return;
    }
    button("topbtn")->setEnabled(first);
    button("backbtn")->setEnabled(first);
    button("nextbtn")->setEnabled(last);
    button("endbtn")->setEnabled(last);
    if (onButtons) onButtons(mode);
    emit buttonsChanged();
}

// Call it once the master stands on its row: the details are read again for that row and set to
// their first line, and the redraw comes last so that it shows both. Blank names and aliases that
// are not open are passed over.
void FPointer::afterMove(int mode) {
    StdForms* f = form();
    onoffbtn(mode);
    if (potom && f) {
        std::vector<db::Cursor*> ds;
        for (const QString& n : pitemtables)
            if (!n.trimmed().isEmpty())
                if (db::Cursor* d = f->session().cursor(n.trimmed().toStdString())) ds.push_back(d);
        for (db::Cursor* d : ds) d->requery();
        for (db::Cursor* d : ds) d->goTop();
    }
    if (f) f->refreshForm();
}

// False means there is no row to step from: no master, no key at or above the old one, or end of
// file. With "A005" deleted elsewhere and "A003" and "A007" left, it stops on "A007", and a step
// back then gives "A003". This relies on the view being in ascending order of pmainkey.
bool FPointer::refind() {
    StdForms* f = form();
    db::Cursor* m = f ? f->session().cursor(ptablename.toStdString()) : nullptr;
    if (!m) return false;
    if (pviewdbf && !pmainkey.trimmed().isEmpty()) {
        std::string key = pmainkey.trimmed().toStdString();
        // Taken before the requery, which replaces the rows this value is read from.
        std::string value = m->padded(key);
        m->requery();
        // The first row, in the master's order, whose key is not below the one we were on.
        if (!m->locate([&](db::Cursor& c) { return hd::cp950::compare(c.padded(key), value) >= 0; })) return false;
    }
    return !m->eof();
}

void FPointer::topClick() {
    StdForms* f = form();
    db::Cursor* m = f ? f->session().cursor(ptablename.toStdString()) : nullptr;
    if (!m) return;
    std::string keep = f->session().selected();
    if (pviewdbf) m->requery();
    m->goTop();
    // End of file straight after goTop means an empty master; the press stops here and the buttons
    // keep their state.
    if (m->eof()) {
        core::msgbox(core::globals().english() ? "WFile without any data" : "S檔內無任何資料");
        return;
    }
    if (!keep.empty()) f->session().select(keep);
    afterMove(1);
}

// The same path as topClick from the other end, finishing in mode 2.
void FPointer::endClick() {
    StdForms* f = form();
    db::Cursor* m = f ? f->session().cursor(ptablename.toStdString()) : nullptr;
    if (!m) return;
    std::string keep = f->session().selected();
    if (pviewdbf) m->requery();
    m->goBottom();
    if (m->eof()) {
        core::msgbox(core::globals().english() ? "WFile without any data" : "S檔內無任何資料");
        return;
    }
    if (!keep.empty()) f->session().select(keep);
    afterMove(2);
}

// The first row is recognised by stepping past it. From row 2 a press lands on row 1 and reports
// mode 3, so previous stays enabled; the next press runs into bof, gives the notice, returns to
// row 1 and reports mode 1.
void FPointer::backClick() {
    StdForms* f = form();
    db::Cursor* m = f ? f->session().cursor(ptablename.toStdString()) : nullptr;
    if (!m) return;
    if (!refind()) {
        notice("檔內無任何資料", "File without any data");
        return;
    }
    m->skip(-1);
    if (m->bof()) {
        if (onBell) onBell();
        else QApplication::beep();
        notice("已最上一筆", "The first data");
        m->goTop();
        afterMove(1);
        return;
    }
    afterMove(3);
}

// Differs from backClick in testing the row count itself, since refind also fails when rows remain
// but all their keys are below the old one.
void FPointer::nextClick() {
    StdForms* f = form();
    db::Cursor* m = f ? f->session().cursor(ptablename.toStdString()) : nullptr;
    if (!m) return;
    bool there = refind();
    if (m->recCount() == 0) {
        if (onBell) onBell();
        else QApplication::beep();
        notice("檔內無任何資料", "File without any data");
        return;
    }
    // The skip that follows then runs past the end, so the user gets the last-row notice and stays
    // on the last row.
    if (!there) m->goBottom();  // past the end while rows remain: go on from the last one
    m->skip(1);
    if (m->eof()) {
        if (onBell) onBell();
        else QApplication::beep();
        m->goBottom();
        notice("已最後一筆", "Has been for the last data");
        afterMove(2);
        return;
    }
    afterMove(3);
}

}  // namespace hd::ui
