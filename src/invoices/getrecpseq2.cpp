/*
 * Imports the government platform's CSV of allotted invoice tracks into allocations, using the
 * path, company and months given in the window. Choosing a file or a company only fills boxes, and
 * the sample button only writes an example file to the temporary folder; allocations are touched
 * only by importClick. That method checks the company code if there is one, then leaves the rest
 * to importTracks and shows the outcome it returns.
 */
#include "invoices/getrecpseq2.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "core/settings_file.h"
#include "core/task.h"
#include "invoices/backoffice_kit.h"
#include "invoices/einvoice_xml.h"
#include "invoices/recpseq_window.h"
#include "invoices/track_import.h"
#include "invoices/window_kit.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/controls/small_classes.h"
#include "ui/dialogs/calendar.h"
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

Getrecpseq2::Getrecpseq2(QWidget* parent) : StdForms("getrecpseq2", parent) {
    auto* lay = backOfficeColumn(*this, "取號作業", 10);
    auto* grid = new QGridLayout;
    grid->setSpacing(10);
    // A path of any length, typed or chosen: the download may sit deep in a folder.
    path = new QLineEdit(QString::fromStdString(core::globals().tempDir().string() + "/"), Form1());
    path->setObjectName("path");
    fitTouch(path, 0);
    QPushButton* browse = ui::touchButton(Form1(), "browsebtn", "瀏覽", 100, 48);
    companyField(*this, company, companyName, 180);
    QPushButton* companyPic = ui::touchButton(Form1(), "companypic", "查", 64, 48);
    bmonth = touchBox(Form1(), "brecpmoth", 5);
    emonth = touchBox(Form1(), "erecpmoth", 5);
    for (ui::STextBox* b : {bmonth, emonth}) b->setFixedWidth(120);
    grid->addWidget(fieldCaption(Form1(), "檔案路徑"), 0, 0);
    grid->addWidget(path, 0, 1, 1, 3);
    grid->addWidget(browse, 0, 4);
    grid->addWidget(fieldCaption(Form1(), "公司代號"), 1, 0);
    auto* companyRow = new QHBoxLayout;
    companyRow->addWidget(company);
    companyRow->addWidget(companyPic);
    companyRow->addStretch(1);
    grid->addLayout(companyRow, 1, 1, 1, 4);
    grid->addWidget(fieldCaption(Form1(), "公司名稱"), 2, 0);
    grid->addWidget(companyName, 2, 1, 1, 4);
    grid->addWidget(fieldCaption(Form1(), "起迄月份"), 3, 0);
    auto* months = new QHBoxLayout;
    months->addWidget(bmonth);
    months->addWidget(fieldCaption(Form1(), "～"));
    months->addWidget(emonth);
    months->addStretch(1);
    grid->addLayout(months, 3, 1, 1, 4);
    // Column 3 lies within the span of the path box, while the browse button sits in column 4. A
    // wider window therefore lengthens the path and leaves the button at its size.
    grid->setColumnStretch(3, 1);
    lay->addLayout(grid);
    // One sentence split over two captions, so the order of the two texts matters.
    for (const char* note :
         {"註:可至財政部平台登入營業人管理專區後台->電子", "發票專用字軌取號->查詢->下載.CSV檔再做匯入"})
        lay->addWidget(fieldCaption(Form1(), note));
    lay->addStretch(1);
    lay->addLayout(pictureRow(*this,
                              {{"iimport", "匯入", [this] { importClick(); }},
                               {"isample", "範例檔", [this] { sampleClick(); }},
                               {"ikeyboard", "鍵盤", [this] { ui::keyboardButton(*this); }},
                               {"iexit", "離開", [this] { done(QDialog::Accepted); }}},
                              120));
    ui::trackKeyboardInput(*this, bmonth, "起迄月份");
    ui::trackKeyboardInput(*this, emonth, "～");
    connect(browse, &QPushButton::clicked, this, &Getrecpseq2::browseClick);
    connect(companyPic, &QPushButton::clicked, this, &Getrecpseq2::companyClick);
    // A default that can be replaced once the window is built; companyClick hands over whatever is
    // set at the time of the press.
    pickCompany = [this] { return ui::pickedKey(this, "seekcompany", QString()); };
    resize(820, 480);
}

void Getrecpseq2::initFormSet() {
    puserright = "1111111111";
}

QPushButton* Getrecpseq2::picture(const QString& name) const {
    return Form1()->findChild<QPushButton*>(name);
}

void Getrecpseq2::browseClick() {
    // A cancelled dialog empties the field.
    path->setText(ui::chooseFile(this, "請選擇欲匯入之資料檔", QString(), "開啟"));
}

void Getrecpseq2::companyClick() {
    takeCompany(*this, company, companyName, pickCompany);
}

void Getrecpseq2::sampleClick() {
    // The result is the path of the file written, and an empty one means that the write failed;
    // the message is chosen by that alone.
    const std::string written = writeTrackSample(core::globals().tempDir().string());
    core::msgbox(written.empty() ? "S 範例檔無法寫入,請檢查暫存路徑" : "S 範例檔存放路徑" + written + " ");
}

void Getrecpseq2::importClick() {
    commitPendingInput();
    // A blank code, or one of spaces only, passes here and is left for importTracks to judge. A
    // code that is filled in has to pass the field's own check first.
    if (!cp950::trim(company->text().toStdString()).empty() && !company->check()) return;
    // The texts go over as typed, without trimming or any check of path and months here.
    // showOutcome is used twice: handed in for messages during the import, and called on the final
    // one. The window stays open afterwards, so another file can follow.
    ui::showOutcome(importTracks(session().db(), path->text().toStdString(), company->text().toStdString(),
                                 bmonth->text().toStdString(), emonth->text().toStdString(),
                                 core::globals()._xtoday, &ui::showOutcome)
                        .said);
}

}  // namespace hd::invoices
