/*
 * Builds the window that edits the provider link's settings, and saves them when it is confirmed.
 * The constructor ties each control to its named setting through edits_, which fills the control
 * and later writes it back, so okClick handles no value itself. Closing with the leave button
 * skips the save.
 */
#include "invoices/setunimark.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>

#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "core/settings_file.h"
#include "core/task.h"
#include "invoices/backoffice_kit.h"
#include "invoices/einvoice_xml.h"
#include "invoices/provider_component.h"
#include "invoices/recpseq_window.h"
#include "invoices/window_kit.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/controls/small_classes.h"
#include "ui/dialogs/calendar.h"
#include "ui/forms/adjust.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/window_table.h"
#include "ui/reports/prtseter.h"
#include "ui/reports/report_dispatch.h"
#include "ui/reports/report_window.h"
#include "ui/web/web_page.h"

namespace hd::invoices {

using ui::pictureRow;

Setunimark::Setunimark(QWidget* parent) : StdForms("setunimark", parent) {
    auto* lay = backOfficeColumn(*this, "汎宇介接設定", 10);
    auto* grid = new QGridLayout;
    grid->setSpacing(10);
    sellerId = touchBox(Form1(), "sellerid", 10);
    posId = touchBox(Form1(), "posid", 10);
    posSn = touchBox(Form1(), "possn", 30);
    edits_.text(sellerId, settings::named::einvoiceSellerId);
    edits_.text(posId, settings::named::einvoicePosId);
    edits_.text(posSn, settings::named::einvoicePosSn);
    posSn->setMinimumWidth(420);
    int row = 0;
    // The row counter moves on with each box, so the three boxes fill rows 0 to 2 and the
    // environment choice below lands on row 3.
    for (auto [caption, box] : {std::pair{"SELLERID", sellerId}, {"POSID", posId}, {"POSSN", posSn}}) {
        grid->addWidget(fieldCaption(Form1(), caption), row, 0);
        grid->addWidget(box, row++, 1, Qt::AlignLeft);
        ui::trackKeyboardInput(*this, box, caption);
    }
    auto* mode = new QHBoxLayout;
    test = new QRadioButton("否", Form1());
    production = new QRadioButton("是", Form1());
    // A QButtonGroup is exclusive by default, so choosing one of the two buttons clears the other.
    auto* group = new QButtonGroup(this);
    for (QRadioButton* b : {test, production}) {
        ui::setPixelFont(b, 20);
        group->addButton(b);
        mode->addWidget(b);
    }
    mode->addStretch(1);
    // Only the "是" button is tied to the setting. The "否" button is set from it by hand here,
    // after the setting has been loaded; in the other order it would show the state before
    // loading.
    edits_.onOff(production, settings::named::einvoiceProduction);
    test->setChecked(!production->isChecked());
    grid->addWidget(fieldCaption(Form1(), "正式環境"), row, 0);
    grid->addLayout(mode, row, 1);
    grid->setColumnStretch(1, 1);
    lay->addLayout(grid);
    lay->addStretch(1);
    lay->addLayout(pictureRow(*this,
                              {{"okbtn", "確定", [this] { okClick(); }},
                               {"keyboard", "鍵盤", [this] { ui::keyboardButton(*this); }},
                               {"closebtn", "離開", [this] { done(QDialog::Rejected); }}},
                              120));
    resize(680, 400);
}

// Finds a button by its Qt object name, such as "okbtn"; the result is null when no button under
// the form has that name.
QPushButton* Setunimark::picture(const QString& name) const {
    return Form1()->findChild<QPushButton*>(name);
}

void Setunimark::okClick() {
    // Must come before the save, so that input still pending reaches the controls before they are
    // read.
    commitPendingInput();
    std::string err;
    // On a failed write the window stays open with what was typed, so the user can try again or
    // leave.
    if (!edits_.save(&err)) {
        core::msgbox("W設定檔無法寫入:" + err);
        return;
    }
    core::msgbox("S參數更新完成");
    done(QDialog::Accepted);
}

}  // namespace hd::invoices
