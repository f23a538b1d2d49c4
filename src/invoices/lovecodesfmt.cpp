/*
 * Builds the touch window that searches the donation codes by two fragments, and the list that
 * picks one of the hits. Confirm runs the search into a temporary cursor, leaves it selected for
 * the list to read, then closes it and puts the caller's selection back. Both work in the caller's
 * data session. The choice travels by reference in the caller's variable, which must therefore
 * outlive the window.
 */
#include "invoices/lovecodesfmt.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/tables.h"
#include "invoices/carriers.h"
#include "invoices/window_kit.h"
#include "ui/controls/controls.h"
#include "ui/forms/keyboard_button.h"

namespace hd::invoices {

Lovecodesfmt::Lovecodesfmt(db::DataSession& callerSession, ui::CallerVar& cLoveid, QWidget* parent)
    : StdForms("lovecodesfmt", parent, &callerSession), cLoveid_(cLoveid) {
    frontDeskWindow(*this, "愛心碼查詢視窗", false);
    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(24, 16, 24, 16);
    lay->setSpacing(12);
    lay->addWidget(windowHeading(Form1(), "愛心碼查詢視窗"), 0, Qt::AlignHCenter);
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(12);
    grid->addWidget(fieldCaption(Form1(), "愛 心 碼"), 0, 0);
    code = touchBox(Form1(), "loveid", 10);
    grid->addWidget(code, 0, 1);
    grid->addWidget(fieldCaption(Form1(), "社福團體名稱"), 1, 0);
    name = touchBox(Form1(), "lovename", 20);
    grid->addWidget(name, 1, 1);
    grid->setColumnStretch(1, 1);
    lay->addLayout(grid);
    ui::trackKeyboardInput(*this, code, "愛 心 碼");
    ui::trackKeyboardInput(*this, name, "社福團體名稱");
    const DialogButtons row = dialogButtons(*this, lay);
    keyboardBtn = row.keyboard;
    okBtn = row.ok;
    cancelBtn = row.cancel;
    connect(okBtn, &QPushButton::clicked, this, &Lovecodesfmt::okClick);
    connect(cancelBtn, &QPushButton::clicked, this, &Lovecodesfmt::cancelClick);
    // The returned text is dropped here, because the choice reaches the caller through the
    // variable.
    showHits = [this](ui::CallerVar& v) { looklovecode(session(), v, this); };
    resize(600, 300);
}

void Lovecodesfmt::okClick() {
    commitPendingInput();
    db::DataSession& s = session();
    // The search and the select below move the session's selection, which the caller may still be
    // working with.
    const std::string before = s.selected();
    const std::string alias = core::tempfile('C');
    lovecodeSearch(s, code->text().toStdString(), name->text().toStdString(), alias);
    s.select(alias);
    // The list reads whichever cursor is selected, so the select has to come before it and the
    // close after it.
    if (showHits) showHits(cLoveid_);
    s.close(alias);
    // There may have been no selection at all, or its cursor may be gone by now; selecting is
    // tried only when it is still open.
    if (!before.empty() && s.used(before)) s.select(before);
    // Accepted even when the list was left without a choice, so a caller tells the two apart by
    // the variable and not by this result.
    done(QDialog::Accepted);
}

void Lovecodesfmt::cancelClick() {
    cLoveid_.value = QString();
    done(QDialog::Rejected);
}

QString looklovecode(db::DataSession& s, ui::CallerVar& cLoveid, QWidget* parent) {
    ui::LookPicker p("looklovecode", s, {{"愛心碼", "loveid", 160}, {"社福團體名稱", "lovename", 560}},
                     &cLoveid, parent);
    p.setWindowTitle("愛心碼選擇視窗");
    p.setTouchLayout(true);
    p.quitAnswer = ui::PickerForm::QuitAnswer::Blanks;
    ui::ShowGrid* g = p.showGrid();
    g->tapToPick = false;  // a double tap, Enter on a code or OK picks
    g->command1()->setVisible(true);
    g->command2()->setVisible(true);
    const std::pair<const char*, const char*> captions[] = {
        {"topbtn", "最前"}, {"pgupbtn", "上頁"}, {"pgdnbtn", "下頁"}, {"endbtn", "最後"}};
    for (const auto& [button, text] : captions) p.sideButton(button)->setText(QString::fromUtf8(text));
    p.resize(940, 600);
    return p.open().toString();
}

}  // namespace hd::invoices
