/*
 * Runs the check-out dialog and the pick list of open visits. The leave and OK handlers copy both
 * boxes into form_, let it decide, and write its values back, so the boxes show what the form
 * settled on. Leaving a box can find the exit ready, and then the OK path runs at once. A
 * successful OK closes the dialog as accepted, and the close button closes it as rejected. Both
 * raise closing_ first, which turns the leave checks and OK into no-ops from then on.
 */
#include "visits/custout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/globals.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/grids/showgrid.h"
#include "ui/style.h"
#include "visits/window_parts.h"

namespace hd::visits {

namespace {

// A box whose leave runs the form's check of it: false keeps the focus there.
class ExitBox : public ui::STextBox {
public:
    ExitBox(QWidget* parent, const QString& name, int places) : ui::STextBox(parent, name) {
        setMaxLength(places);
        ui::setPixelFont(this, 22);
        setMinimumHeight(48);
    }
    // Unset, leaving is allowed. Both handlers the dialog installs return true even when the form
    // did nothing, so the focus is not held in a box.
    std::function<bool()> onLeave;

protected:
    bool leaving() override { return onLeave ? onLeave() : true; }
};

QLabel* caption(QWidget* parent, const char* text) {
    QLabel* l = ui::touchLabel(parent, {}, text, 20);
    l->setStyleSheet(ui::css("color:@caption;"));
    return l;
}

}  // namespace

// vars is moved into vars_ before form_ is built from vars_, which works because vars_ is declared
// first in the class. Keep that order: the parameter is empty-handed after the move.
Custout::Custout(db::DataSession& cashierSession, DeskVars vars, QWidget* parent)
    : StdForms("custout", parent, &cashierSession),
      vars_(std::move(vars)),
      form_(cashierSession, vars_, core::globals().flags, &ui::showOutcome) {
    setWindowTitle("出場處理");
    pcondflag = 3;
    pxytype = 5;
    pgetkey = "Form1.midkey";

    QVBoxLayout* lay = titledColumn(*this, "出場處理", 28);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    grid->addWidget(caption(Form1(), "出場日期"), 0, 0);
    exitDate = ui::touchLabel(Form1(), "exitdate", {}, 22);
    exitDate->setStyleSheet(ui::css("background:#eef2f6;border:1px solid @entryFrame;border-radius:3px;padding:4px 8px;"));
    grid->addWidget(exitDate, 0, 1);
    auto* batch = new ExitBox(Form1(), "midkey", 20);
    auto* card = new ExitBox(Form1(), "cardno", 40);
    // The members have the base type, which has no onLeave; the local pointers are kept to set the
    // handlers.
    batchBox = batch;
    cardBox = card;
    batch->onLeave = [this] { return leaveBatch(); };
    card->onLeave = [this] { return leaveCard(); };
    grid->addWidget(caption(Form1(), "批次序號"), 1, 0);
    grid->addWidget(batchBox, 1, 1);
    grid->addWidget(caption(Form1(), "會員卡號"), 2, 0);
    grid->addWidget(cardBox, 2, 1);
    grid->setColumnStretch(1, 1);
    lay->addLayout(grid);
    ui::trackKeyboardInput(*this, batchBox, "批次序號");
    ui::trackKeyboardInput(*this, cardBox, "會員卡號");

    auto* buttons = new QHBoxLayout;
    okBtn = rowButton(Form1(), buttons, "okbtn", "確定", [this] { okClick(); });
    clearBtn = rowButton(Form1(), buttons, "clearbtn", "清除", [this] { clearClick(); });
    keyBtn = rowButton(Form1(), buttons, "keybtn", "鍵盤", [this] { keyboardClick(); });
    buttons->addStretch(1);
    closeBtn = rowButton(Form1(), buttons, "closebtn", "關閉", [this] { closeClick(); });
    lay->addLayout(buttons);
    resize(640, 360);
}

Custout::~Custout() = default;

// The date comes from the clock the cashier handed in, not from the system date, and is read once
// when the form is set up.
void Custout::initFormSet() {
    exitDate->setText(q(core::globals().showDate(vars_.clock().date)));
    focusFirst();
}

void Custout::focusFirst() {
    (form_.cardFirst() ? cardBox : batchBox)->setFocus(Qt::OtherFocusReason);
}

void Custout::fromBoxes() {
    form_.batch = batchBox->text().toStdString();
    form_.card = cardBox->text().toStdString();
}

// The batch loses its trailing blanks on the way back; the card text goes back just as the form
// holds it.
void Custout::toBoxes() {
    batchBox->setText(q(std::string(cp950::rtrim(form_.batch))));
    cardBox->setText(q(form_.card));
}

// A picker that is set replaces the window altogether. Otherwise the window is opened by name over
// the given cursor alias, and its no-show answer becomes an empty string, so the form sees one
// kind of "nothing chosen".
std::string Custout::pick(const std::string& alias) {
    if (picker) return picker(alias);
    ui::PickCall call;
    call.caller = this;
    call.field = cardBox;
    call.listAlias = q(alias);
    const QString chosen = ui::openPickWindow("lookctmin", {}, call);
    return chosen == ui::kNoShow ? std::string() : chosen.toStdString();
}

bool Custout::leaveBatch() {
    // Closing takes the focus from the box, which can run its leave again; without this test an
    // exit could start while the dialog is going away.
    if (closing_) return true;
    fromBoxes();
    const bool now = form_.leaveBatch();
    toBoxes();
    // The boxes must be written back before this call, because okClick reads them again and would
    // otherwise overwrite what form_ has just worked out.
    if (now) okClick();
    return true;
}

// Works as leaveBatch does, but the form also gets the picker, so the pick list may open while the
// box is still being left.
bool Custout::leaveCard() {
    if (closing_) return true;
    fromBoxes();
    const bool now = form_.leaveCard([this](const std::string& alias) { return pick(alias); });
    toBoxes();
    if (now) okClick();
    return true;
}

void Custout::okClick() {
    if (closing_) return;
    fromBoxes();
    const bool done = form_.ok([this](const std::string& alias) { return pick(alias); });
    toBoxes();
    // When the form does not finish, the dialog stays open with the form's values in the boxes,
    // ready for another try.
    if (!done) return;
    closing_ = true;
    StdForms::done(QDialog::Accepted);
}

void Custout::clearClick() {
    batchBox->clear();
    form_.clear();
    focusFirst();
}

void Custout::keyboardClick() {
    ui::keyboardButton(*this);
}

void Custout::closeClick() {
    closing_ = true;
    StdForms::done(QDialog::Rejected);
}

// ---------------------------------------------------------------- lookctmin

QString lookctmin(db::DataSession& callerSession, QWidget* parent, ui::CallerVar* cMidkey) {
    ui::LookPicker p("lookctmin", callerSession,
                     {{"會員代號", "ctmno", 120},
                      {"入場日期", "indate", 120},
                      {"會員名稱", "ctmname", 200},
                      {"會員卡號", "vipno", 170},
                      {"批次序號", "midkey", 200}},
                     cMidkey, parent);
    p.setWindowTitle("會員入場資料選擇視窗");
    p.setTouchLayout(true);
    // With the next line, quitting without a choice returns an empty answer and also clears the
    // caller's variable, so no earlier batch key is left there to be taken for a choice.
    p.quitAnswer = ui::PickerForm::QuitAnswer::Empty;
    p.clearVarOnQuit = true;
    p.sideButton("topbtn")->hide();
    p.sideButton("endbtn")->hide();
    // The answer is the batch key of the current row without trailing blanks, whichever column was
    // tapped.
    p.resultOf = [](db::Cursor& c) { return QVariant(q(std::string(cp950::rtrim(c.str("midkey"))))); };
    // A double tap or OK chooses; a single tap only moves.
    ui::ShowGrid* g = p.showGrid();
    g->tapToPick = false;
    // The three handlers cover the first column, the second and the rest, so a double tap anywhere
    // in a row chooses. They hold p by reference and are valid only while this function runs.
    g->column1DblClick = [&p] { p.choose(); };
    g->column2DblClick = [&p] { p.choose(); };
    g->otherDblClick = [&p] { p.choose(); };
    p.resize(960, 560);
    return p.open().toString();
}

}  // namespace hd::visits
