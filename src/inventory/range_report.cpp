/*
 * Lays out the window shared by the range reports and looks after the work cursors they print. The
 * constructor places the title, the range in row 0 of the criteria grid, the keyboard and help
 * buttons and the print bar. A run goes from the print bar to the subclass's runReport, which
 * selects rows and can pass them to print(). The helpers that open or select a cursor remember the
 * caller's alias first and select it again afterwards if it is still open.
 */
#include "inventory/range_report.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/globals.h"
#include "core/msgbox.h"
#include "inventory/masters.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/range_selectors.h"
#include "ui/dialogs/ebook.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/reports/prtseter.h"
#include "ui/reports/report_dispatch.h"

namespace hd::inventory {

RangeReport::RangeReport(const QString& name, const QString& title, const QString& rangeCaption,
                         const ui::KeyLookupOptions& key, const QString& manual,
                         db::DataSession& callerSession, QWidget* parent)
    : StdForms(name, parent, &callerSession) {
    setWindowTitle(title);
    pcondflag = 3;
    pxytype = 5;
    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(16, 10, 16, 10);
    lay->setSpacing(10);
    auto* head = ui::titleLabel(Form1(), title);
    lay->addWidget(head);
    // Must exist before addRange, which puts the range boxes and their buttons into it.
    criteria_ = new QGridLayout;
    criteria_->setHorizontalSpacing(8);
    criteria_->setVerticalSpacing(12);
    // The lambda looks at pickKey when a button is clicked, so a subclass can set it after this
    // constructor has run. Without a picker the answer is empty and the box just gets the focus.
    range = addRange("pchoice_w1", rangeCaption, key, 0, &fromPic, &toPic,
                     [this] { return pickKey ? pickKey() : QString(); });
    lay->addLayout(criteria_);
    lay->addStretch(1);
    auto* tools = new QHBoxLayout;
    tools->addStretch(1);
    keyboardPic = ui::touchButton(Form1(), "keyboardpic", ui::tr2("鍵盤", "Keyboard"), 96, 52);
    helpPic = ui::touchButton(Form1(), "helppic", ui::tr2("說明", "Help"), 96, 52);
    tools->addWidget(keyboardPic);
    tools->addWidget(helpPic);
    lay->addLayout(tools);
    printBar = new ui::PrtSeter(Form1());
    // runReport is pure virtual here; the call waits inside the lambda until the print bar is
    // used, when the subclass is fully built.
    printBar->runbtn = [this](int k, int b, int e, const QString& x) { runReport(k, b, e, x); };
    lay->addWidget(printBar);

    connect(helpPic, &QPushButton::clicked, this,
            [this, manual] { ui::Ebook::help(manual, this, &session()); });
    connect(keyboardPic, &QPushButton::clicked, this, [this] { ui::keyboardButton(*this); });
}

ui::PChoiceW* RangeReport::addRange(const QString& name, const QString& caption,
                                    const ui::KeyLookupOptions& key, int row, QPushButton** from,
                                    QPushButton** to, std::function<QString()> pick) {
    auto* r = new ui::PChoiceW(Form1(), name);
    r->Slabel1->setCaption(caption);
    // The keyboard caption is the range caption without its "from" word: "廠商代號 從" becomes "廠商代號".
    const QString keyCaption = QString(caption).remove(" 從").trimmed();
    for (ui::BGetKey* b : {r->xbeginno, r->xendno}) {
        // The cast reaches the options base of the box, so the lookup settings are copied and the
        // widget itself is left alone.
        static_cast<ui::KeyLookupOptions&>(*b) = key;
        b->pshowcol = 5;
        b->setMinimumWidth(200);
        ui::trackKeyboardInput(*this, b, keyCaption);
    }
    r->xbeginno->pdispvalue = 1;
    r->xendno->pdispvalue = 2;
    criteria_->addWidget(r, row, 0, 1, 2);
    auto* pics = new QHBoxLayout;
    // Row 0 keeps the plain names "frompic" and "topic"; a range at row 2 gets "frompic2" and
    // "topic2", so object names stay distinct within the window.
    const QString n = row == 0 ? QString() : QString::number(row);
    *from = ui::touchButton(Form1(), "frompic" + n, "從", 64, 44);
    *to = ui::touchButton(Form1(), "topic" + n, "至", 64, 44);
    pics->addWidget(*from);
    pics->addWidget(*to);
    pics->addStretch(1);
    criteria_->addLayout(pics, row, 2);
    // The picker with blanks; a non-blank answer goes into the box.
    auto intoBox = [pick](ui::BGetKey* box) {
        // `pick` was copied into the lambda, as the parameter is gone by the time of a click. A
        // key padded to ten places, such as A1 with eight blanks, enters the box as A1; a blank
        // answer leaves the old text.
        const std::string v = pick ? pick().toStdString() : std::string();
        if (!cp950::trim(v).empty()) box->typeText(QString::fromStdString(std::string(cp950::rtrim(v))));
        box->setFocus();
    };
    connect(*from, &QPushButton::clicked, this, [r, intoBox] { intoBox(r->xbeginno); });
    connect(*to, &QPushButton::clicked, this, [r, intoBox] { intoBox(r->xendno); });
    return r;
}

// Works on a cursor of distinct kinds that stays open while pickKind runs.
void RangeReport::kindInto(ui::GetKey* box, const std::function<QString()>& pickKind) {
    const std::string before = session().selected();
    const std::string list = distinctKinds(session());
    if (list.empty()) {
        ui::showOutcome(kNoGoodsFound);
        return;
    }
    const QString k = pickKind ? pickKind() : QString();
    // Closed before the answer is looked at, so a cancelled pick leaves no cursor behind.
    session().close(list);
    if (!before.empty() && session().used(before)) session().select(before);
    // A blank pick (the list holds no blank kind) changes nothing.
    if (cp950::trim(k.toStdString()).empty()) return;
    box->text1->typeText(QString::fromStdString(std::string(cp950::rtrim(k.toStdString()))));
    box->text1->setFocus();
}

void RangeReport::initFormSet() {
    puserright = "1111111111";
}

void RangeReport::print(const std::string& rows, int lnPrint, const QString& layout, int lnBpageno,
                        int lnEpageno, const QString& lcXr2exp_prg, const report::Values& vars) {
    // Noted before the rows are selected below; afterwards the session would name the work cursor.
    const std::string before = session().selected();
    if (rows.empty()) {
        core::msgbox("W無此資料");
    } else {
        int nTotpage = -1;  // counted before the output
        // The dispatch is given no alias, so it depends on this selection.
        session().select(rows);
        ui::xReport2(session(), lnPrint, layout, lnBpageno, lnEpageno, lcXr2exp_prg, nTotpage, vars);
        // The name in `rows` is spent after this call; a caller that wants to print again has to
        // select again.
        session().close(rows);
    }
    if (!before.empty() && session().used(before)) session().select(before);
}

}  // namespace hd::inventory
