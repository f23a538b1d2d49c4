/*
 * Two touch windows for choosing and correcting the invoice allocation a station prints from.
 * Recpall is the menu: one button collects a bought range and hands it to purchaseAllocation, and
 * two others open Recpseqset with mode '1' or '2'. The mode decides which of the dialog's two
 * input fields is live, and which text okClick passes to recpseqsetOk. Both windows share the
 * caller's data session, so code that opens cursors or dialogs here puts the previously selected
 * work area back afterwards. The rules on numbers are applied by the called functions, while this
 * code gathers input, shows the outcome and decides whether to close.
 */
#include "invoices/recpall.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/globals.h"
#include "core/named/basic.h"
#include "core/tables.h"
#include "invoices/pickers.h"
#include "invoices/recpseq.h"
#include "invoices/recpseq_window.h"
#include "invoices/window_kit.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/controls/text_mask.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"

namespace hd::invoices {

namespace {

bool perStation() {
    return settings::on(settings::named::invoiceByStation);
}

}  // namespace

TrackEntry askTrackEntry(QWidget* parent) {
    // QStringList::value gives an empty text for an index past the end, so an empty or shorter
    // answer becomes blank fields instead of an out-of-range access.
    const QStringList got = ui::openWindow("recpadd", parent).toStringList();
    return {got.value(0).toStdString(), got.value(1).toStdString(), got.value(2).toStdString()};
}

// ---------------------------------------------------------------- recpall

Recpall::Recpall(db::DataSession& callerSession, QWidget* parent)
    : StdForms("recpall", parent, &callerSession) {
    frontDeskWindow(*this, "發票管理視窗", true);
    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(24, 18, 24, 18);
    lay->setSpacing(14);
    lay->addWidget(windowHeading(Form1(), "發票管理視窗"), 0, Qt::AlignHCenter);
    auto* grid = new QGridLayout;
    grid->setSpacing(14);
    purchaseBtn = ui::touchButton(Form1(), "purchasebtn", "購買設定", 220, 96);
    changeBtn = ui::touchButton(Form1(), "changebtn", "更換發票", 220, 96);
    adjustBtn = ui::touchButton(Form1(), "adjustbtn", "調整發票", 220, 96);
    cancelBtn = ui::touchButton(Form1(), "cancelbtn", "取消", 220, 96);
    grid->addWidget(purchaseBtn, 0, 0);
    grid->addWidget(changeBtn, 0, 1);
    grid->addWidget(adjustBtn, 1, 0);
    grid->addWidget(cancelBtn, 1, 1);
    lay->addLayout(grid);
    // Kept as a replaceable function so that purchaseClick does not depend on the keypad window
    // itself; a caller may assign another source of the three texts.
    trackEntry = [this] { return askTrackEntry(this); };
    connect(purchaseBtn, &QPushButton::clicked, this, &Recpall::purchaseClick);
    connect(changeBtn, &QPushButton::clicked, this, [this] { setClick('1'); });
    connect(adjustBtn, &QPushButton::clicked, this, [this] { setClick('2'); });
    connect(cancelBtn, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    resize(520, 320);
}

std::string Recpall::cMachno() {
    // The session may have no such cursor, so the pointer is tested and a blank station goes on to
    // the callers.
    db::Cursor* sale = session().cursor("outp_v");
    return sale ? std::string(cp950::trim(sale->str("machno"))) : std::string();
}

void Recpall::purchaseClick() {
    const std::string station = cMachno();
    // An unset function gives blank entries, which go through the same purchase call as typed
    // ones.
    const TrackEntry e = trackEntry ? trackEntry() : TrackEntry{};
    // After a refusal the menu stays open for another try.
    const Purchase bought =
        purchaseAllocation(session().db(), station, e, core::globals()._xtoday, &ui::showOutcome);
    ui::showOutcome(bought.said);
    // The allocation number is the sign of success: the menu closes with Accepted when one came
    // back, whatever text was shown just before.
    if (!bought.tradeno.empty()) done(QDialog::Accepted);
}

void Recpall::setClick(char mode) {
    // The dialog works in the same session and may change the selected work area, so its name is
    // kept here for the screen underneath.
    const std::string before = session().selected();
    {
        // The inner block destroys the dialog before the selection is restored, so nothing its
        // destructor does to the session can undo the restore.
        Recpseqset d(session(), cMachno(), mode, this);
        d.run();
    }
    // A work area that was closed in the meantime cannot be selected again, hence the check with
    // used().
    if (!before.empty() && session().used(before)) session().select(before);
}

// ---------------------------------------------------------------- recpseqset

Recpseqset::Recpseqset(db::DataSession& callerSession, const std::string& cMachno, char mode, QWidget* parent)
    : StdForms("recpseqset", parent, &callerSession), cMachno_(cMachno), mode_(mode) {
    frontDeskWindow(*this, "發票購買序號參數設定", true);
    session().setVariable("cMachno", db::Value(cMachno_));  // the station's picker reads it
    db::Database& db = session().db();
    // Read once while the window is built. The two grey boxes show the state at opening and are
    // not refreshed later.
    const std::string inUse = allocationInUse(db, cMachno_);
    const auto a = readAllocation(db, inUse);

    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(24, 16, 24, 16);
    lay->setSpacing(10);
    lay->addWidget(windowHeading(Form1(), "發票購買序號參數設定"), 0, Qt::AlignHCenter);
    auto* body = new QHBoxLayout;
    auto* fields = new QGridLayout;
    fields->setVerticalSpacing(12);
    auto shown = [&](int row, const char* name, const char* label, const std::string& text) {
        fields->addWidget(fieldCaption(Form1(), label), row, 0);
        auto* b = new QLineEdit(QString::fromStdString(text), Form1());
        b->setObjectName(name);
        b->setReadOnly(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setStyleSheet("background:#eeeeee;");
        fitTouch(b, 0);
        fields->addWidget(b, row, 1);
        return b;
    };
    nowseqno = shown(0, "nowseqno", "目前購買序號", inUse);
    // The last number is shown only for an allocation that exists and is not closed (clsmark 0).
    // It joins the letters and counter of t2, the track that the adjust mode writes: "AB" and
    // "00000012" appear as AB00000012.
    nowrecpno = shown(1, "nowrecpno", "目前發票序號",
                      a && a->clsmark == 0
                          ? std::string(cp950::trim(a->t2.head)) + std::string(cp950::trim(a->t2.nowcount))
                          : std::string());

    // One field of two by the place of the allocation in use: every allocation, or the station's.
    ui::KeyLookupOptions key = allocationKey();
    if (perStation()) key.pshowform = "seekrecpseq2";
    newseqno = new ui::FGetKey(Form1(), perStation() ? "newseqno2" : "newseqno", "發票購買序號");
    // The cast assigns only the lookup options part of the control; its widgets and its identity
    // as a child of this form stay as constructed.
    static_cast<ui::KeyLookupOptions&>(*newseqno) = key;
    newseqno->label1->hide();
    fitTouch(newseqno->text1, 10);
    // The condition is evaluated when asked, and keypad() relies on it through accepts(): keys do
    // nothing on a field that belongs to the other mode.
    newseqno->text1->when = [this] { return mode_ == '1'; };
    newseqno->text1->installEventFilter(this);
    fields->addWidget(fieldCaption(Form1(), "發票購買序號"), 2, 0);
    auto* pick = new QHBoxLayout;
    pick->addWidget(newseqno, 1);
    seekPic = ui::touchButton(Form1(), "seekpic", "查", 56, 48);
    pick->addWidget(seekPic);
    fields->addLayout(pick, 2, 1);
    fields->addWidget(fieldCaption(Form1(), "調整使用發票"), 3, 0);
    newcount = touchBox(Form1(), "newcount");
    ui::setTextMask(newcount, "99999999");
    newcount->when = [this] { return mode_ == '2'; };
    newcount->setEnabled(mode_ == '2');
    newcount->installEventFilter(this);
    fields->addWidget(newcount, 3, 1);
    fields->setColumnStretch(1, 1);
    body->addLayout(fields, 1);

    auto* keys = new QGridLayout;
    keys->setSpacing(6);
    const char* order[] = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "0"};
    // Ten keys in rows of three: index 9, the "0", lands in row 3, column 0, which leaves columns
    // 1 and 2 of that row for the erase key.
    for (int i = 0; i < 10; ++i) {
        QPushButton* k = ui::touchButton(Form1(), QString("key") + order[i], order[i], 72, 64);
        // The digit is captured by value, since the array and the loop variable are gone when the
        // key is clicked.
        connect(k, &QPushButton::clicked, this, [this, d = QString(order[i])] { keypad(d); });
        keys->addWidget(k, i / 3, i % 3);
    }
    QPushButton* bs = ui::touchButton(Form1(), "keybs", ui::kEraseKeyCaption, 150, 64);
    connect(bs, &QPushButton::clicked, this, [this] { keypad("BS"); });
    keys->addWidget(bs, 3, 1, 1, 2);
    body->addLayout(keys);
    lay->addLayout(body);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    okBtn = ui::touchButton(Form1(), "okbtn", "確定", 140, 64);
    cancelBtn = ui::touchButton(Form1(), "cancelbtn", "取消", 140, 64);
    buttons->addWidget(okBtn);
    buttons->addWidget(cancelBtn);
    lay->addLayout(buttons);
    connect(seekPic, &QPushButton::clicked, this, &Recpseqset::seekClick);
    connect(okBtn, &QPushButton::clicked, this, &Recpseqset::okClick);
    connect(cancelBtn, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    seekPic->setEnabled(mode_ == '1');
    // Gives the keypad a target before any field has received the focus; without it the first taps
    // would be ignored.
    last_ = mode_ == '1' ? static_cast<QLineEdit*>(newseqno->text1) : newcount;
    resize(860, 400);
}

// Watches the two input fields for two things: a focus change, which redirects the keypad and is
// then handled normally, and a tap on the allocation field, which opens the list and is consumed.
// Everything else goes to the base form.
bool Recpseqset::eventFilter(QObject* o, QEvent* e) {
    // The window filters its own events from its first line on, before these fields exist.
    if (newseqno && newcount && (o == newseqno->text1 || o == newcount)) {
        if (e->type() == QEvent::FocusIn) last_ = static_cast<QLineEdit*>(o);
        // A tap on the new-allocation field lists the open allocations.
        if (o == newseqno->text1 && e->type() == QEvent::MouseButtonRelease && mode_ == '1') {
            listClick();
            return true;
        }
    }
    return StdForms::eventFilter(o, e);
}

// Builds the whole new text and gives it to the field as if typed. The cast relies on last_
// pointing only to the two input fields, which are both InputBox objects. The erase key on an
// empty text leaves it empty.
void Recpseqset::keypad(const QString& key) {
    auto* input = static_cast<ui::InputBox*>(last_);
    if (!input || !input->accepts()) return;
    QString t = QString::fromStdString(trimmed(input->text()));
    if (key == "BS")
        t.chop(1);
    else
        t += key;
    // Tested before typing, so a digit that no longer fits the eight places is dropped and the
    // number already there stays as it was.
    if (input == newcount && !ui::fitsTextMask(t, "99999999")) return;
    input->typeText(t);
    input->setFocus();
    // The text was trimmed and extended at its end, so the cursor goes there too and typing can
    // continue from the real keyboard.
    input->setCursorPosition(static_cast<int>(t.size()));
}

void Recpseqset::listClick() {
    if (mode_ != '1') return;
    db::DataSession& s = session();
    const std::string before = s.selected();
    // A fresh alias keeps the list from colliding with a cursor the cashier's session already has
    // open.
    const std::string alias = core::tempfile('C');
    // A null station pointer asks for the open allocations without a station filter.
    selectOpenAllocations(s, alias, perStation() ? &cMachno_ : nullptr);
    // Starts as ten blanks, so a text that is still empty after trimming means that nothing was
    // picked.
    ui::CallerVar cTradeno{"cTradeno", QString(10, ' ')};
    lookrecpseq(s, cTradeno, this);
    // The temporary cursor is closed before the old work area is selected, so the selection does
    // not end on a closed list.
    s.close(alias);
    if (!before.empty() && s.used(before)) s.select(before);
    const std::string got = trimmed(cTradeno.value.toString());
    if (!got.empty()) newseqno->text1->typeText(QString::fromStdString(got));  // a cancel leaves the field
    newseqno->text1->setFocus();
}

void Recpseqset::seekClick() {
    if (mode_ != '1') return;
    newseqno->lookup();
}

void Recpseqset::okClick() {
    // Text still being edited in a field must be stored first, otherwise the lines below could
    // read the value from before the edit.
    commitPendingInput();
    const std::string chosen = mode_ == '1' ? trimmed(newseqno->text()) : std::string();
    const std::string counter = mode_ == '2' ? trimmed(newcount->text()) : std::string();
    // One of the two texts is always empty, the one the mode does not use. A refusal shows its
    // message and leaves the dialog open with the input intact.
    const core::Reply r = recpseqsetOk(session().db(), cMachno_, chosen, counter);
    ui::showOutcome(r.said);
    if (r) done(QDialog::Accepted);
}

}  // namespace hd::invoices
