/*
 * Builds the back-office window that writes a company's blank invoice numbers for a period to a
 * file. The window holds only the input: convert checks the company, takes the target folder from
 * the settings and leaves the reading and writing to writeBlankFile. That call reports its
 * progress through a callback, which shows the text in the status label while the click is still
 * running. Its outcome is shown at the end.
 */
#include "invoices/pblankrecp.h"

#include <QApplication>
#include <QGridLayout>

#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "core/settings_file.h"
#include "core/task.h"
#include "invoices/backoffice_kit.h"
#include "invoices/blank_numbers.h"
#include "invoices/einvoice_xml.h"
#include "invoices/recpseq_window.h"
#include "invoices/window_kit.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/controls/small_classes.h"
#include "ui/dialogs/ebook.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"
#include "ui/reports/prtseter.h"
#include "ui/reports/report_dispatch.h"
#include "ui/reports/report_window.h"
#include "ui/web/web_page.h"

namespace hd::invoices {

using ui::pictureRow;

Pblankrecp::Pblankrecp(QWidget* parent) : StdForms("pblankrecp", parent) {
    auto* lay = backOfficeColumn(*this, "空白發票轉檔處理", 12);
    auto* grid = new QGridLayout;
    grid->setSpacing(10);
    monthBox = touchBox(Form1(), "recpmonth", 20);
    monthBox->setText(QString::fromStdString(periodEndMonth(Date::today())));
    monthBox->setFixedWidth(200);
    // Fills in the two member pointers, so it has to run before the lines below that size and
    // place those fields.
    companyField(*this, company, companyName, 200);
    companyName->setMinimumWidth(360);
    grid->addWidget(fieldCaption(Form1(), "發票月份"), 0, 0);
    grid->addWidget(monthBox, 0, 1, Qt::AlignLeft);
    grid->addWidget(fieldCaption(Form1(), "公司代號"), 1, 0);
    grid->addWidget(company, 1, 1, Qt::AlignLeft);
    grid->addWidget(fieldCaption(Form1(), "客戶名稱"), 2, 0);
    grid->addWidget(companyName, 2, 1);
    grid->setColumnStretch(1, 1);
    lay->addLayout(grid);
    status = fieldCaption(Form1(), "");
    status->setObjectName("status");
    lay->addWidget(status);
    lay->addStretch(1);
    lay->addLayout(pictureRow(*this,
                              {{"iconvert", "轉檔", [this] { convertClick(); }},
                               {"ikeyboard", "鍵盤", [this] { ui::keyboardButton(*this); }},
                               {"iexit", "離開", [this] { done(QDialog::Accepted); }}},
                              120));
    ui::trackKeyboardInput(*this, monthBox, "發票月份");
    resize(720, 400);
}

void Pblankrecp::initFormSet() {
    puserright = "1111111111";
}

// Finds a button by its object name, such as "iconvert", and gives null for a name that no button
// under the form carries.
QPushButton* Pblankrecp::picture(const QString& name) const {
    return Form1()->findChild<QPushButton*>(name);
}

void Pblankrecp::convertClick() {
    commitPendingInput();
    // Only a code that was filled in is checked here, and a failed check ends the click. A blank
    // one, spaces included, goes on to writeBlankFile as it is.
    if (!cp950::trim(company->text().toStdString()).empty() && !company->check()) return;
    const std::string folder = settings::text(settings::named::einvoiceBlankFolder);
    const core::Outcome said =
        writeBlankFile(session().db(), folder, company->text().toStdString(), monthBox->text().toStdString(),
                       [this](const std::string& text) {
                           status->setText(QString::fromStdString(text));
                           // The write keeps the event loop from running, so the label would not
                           // repaint without this. User input is held back meanwhile; otherwise a
                           // second click on convert could start another run inside this one.
                           QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                       });
    // The wait text goes before the message opens, so it does not stand behind a finished run.
    status->clear();
    ui::showOutcome(said);
}

}  // namespace hd::invoices
