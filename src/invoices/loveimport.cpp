/*
 * Builds the window that takes the path of a donation-code list, typed or chosen, and starts the
 * import that replaces the stored codes. The click does not ask its questions first: it hands the
 * import a callback holding the sign-in, the confirmation and the copy, so the import decides when
 * they come. Whatever happens, the click ends in one message to the user, and the window stays
 * open for another try.
 */
#include "invoices/loveimport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/globals.h"
#include "invoices/carriers.h"
#include "invoices/window_kit.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/small_classes.h"
#include "ui/dialogs/console_login.h"
#include "ui/forms/show_outcome.h"
#include "ui/maintenance/dbmaint.h"

namespace hd::invoices {

Loveimport::Loveimport(QWidget* parent) : StdForms("loveimport", parent) {
    frontDeskWindow(*this, "愛心碼資料匯入", false);
    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(24, 16, 24, 16);
    lay->setSpacing(10);
    lay->addWidget(windowHeading(Form1(), "愛心碼資料匯入"), 0, Qt::AlignHCenter);
    lay->addWidget(fieldCaption(Form1(), "匯入說明:"));
    for (const char* note : {"1.資料檔案採用CSV格式匯入", "2.下載請至國稅局的網站->查詢愛心碼頁面",
                             "->下載社福團體愛心碼清冊(.CSV)"}) {
        // The third text continues the second note, which is why it has no number of its own.
        QLabel* l = fieldCaption(Form1(), note);
        l->setIndent(24);
        lay->addWidget(l);
    }
    lay->addSpacing(8);
    lay->addWidget(fieldCaption(Form1(), "匯入檔案路徑及名稱"));
    // The list may sit deep in a download folder.
    lay->addLayout(
        ui::pathRow(Form1(), QString::fromStdString(core::globals()._xtemppath), 20, path, browseBtn));
    lay->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    importBtn = ui::touchButton(Form1(), "importbtn", "匯入資料", 150, 60);
    exitBtn = ui::touchButton(Form1(), "exitbtn", "結束作業", 150, 60);
    buttons->addWidget(importBtn);
    buttons->addWidget(exitBtn);
    lay->addLayout(buttons);
    connect(browseBtn, &QPushButton::clicked, this, &Loveimport::browseClick);
    connect(importBtn, &QPushButton::clicked, this, &Loveimport::importClick);
    connect(exitBtn, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    resize(760, 420);
}

void Loveimport::browseClick() {
    // A cancelled dialog empties the field.
    path->setText(ui::chooseFile(this, "請選擇欲匯入之資料檔", QString(), "開啟"));
}

void Loveimport::importClick() {
    // The whole list goes: once the file has passed, the guard, the question with No ready and the
    // copy of the data file.
    std::string copied;
    // The callback keeps a pointer to `copied` and fills it while the import runs, so the string
    // must live until the import has returned.
    const auto ready = ui::replacingWhole(
        session().db(), "清冊", "愛心碼資料", {"import-lovecode", core::kKeptCopies},
        [this] { return ui::backOfficeUserFor(this, signIn); }, &copied);
    core::Outcome said = loveimport(session().db(), path->text().toStdString(), ready).said;
    // Still empty when the import ended before a copy was reported; the message then gets no extra
    // line.
    if (!copied.empty()) said.message += "\n" + copied;
    ui::showOutcome(said);
}

}  // namespace hd::invoices
