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
#include "ui/dialogs/notices.h"
#include "ui/forms/adjust.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/window_table.h"
#include "ui/reports/prtseter.h"
#include "ui/reports/report_dispatch.h"
#include "ui/reports/report_window.h"
#include "ui/web/web_page.h"

namespace hd::invoices {

using ui::pictureRow;

ProviderLink ProviderLink::fromSettings() {
    // The boxes of a settings window show what is stored (the fill of a new site too).
    auto t = [](const std::string& v) { return std::string(cp950::trim(v)); };
    return {t(settings::storedText(settings::named::einvoiceSellerId)),
            t(settings::storedText(settings::named::einvoicePosId)),
            t(settings::storedText(settings::named::einvoicePosSn)),
            settings::on(settings::named::einvoiceProduction)};
}

bool saveProviderLink(const ProviderLink& link, std::string* error) {
    core::Globals& g = core::globals();
    core::SettingsValues edited = g;
    edited.flags.setNmark("5", 381, 10, cp950::pad(cp950::left(link.sellerId, 10), 10));
    edited.flags.setNmark("5", 391, 10, cp950::pad(cp950::left(link.posId, 10), 10));
    edited.flags.setNmark("6", 230, 30, cp950::pad(cp950::left(link.posSn, 30), 30));
    edited.flags.setNmark("6", 229, 1, link.production ? "1" : "0");
    return core::SettingsFile::update(g.settingsPath(), g, edited,
                                      {{{"5", 381, 400}, {"6", 229, 259}}, {}, {}}, error);
}

Setunimark::Setunimark(QWidget* parent) : StdForms("setunimark", parent) {
    auto* lay = backOfficeColumn(*this, "汎宇介接設定", 10);
    const ProviderLink now = ProviderLink::fromSettings();
    auto* grid = new QGridLayout;
    grid->setSpacing(10);
    sellerId = touchBox(Form1(), "sellerid", 10);
    posId = touchBox(Form1(), "posid", 10);
    posSn = touchBox(Form1(), "possn", 30);
    sellerId->setText(QString::fromStdString(now.sellerId));
    posId->setText(QString::fromStdString(now.posId));
    posSn->setText(QString::fromStdString(now.posSn));
    posSn->setMinimumWidth(420);
    int row = 0;
    for (auto [caption, box] : {std::pair{"SELLERID", sellerId}, {"POSID", posId}, {"POSSN", posSn}}) {
        grid->addWidget(fieldCaption(Form1(), caption), row, 0);
        grid->addWidget(box, row++, 1, Qt::AlignLeft);
        ui::trackKeyboardInput(*this, box, caption);
    }
    auto* mode = new QHBoxLayout;
    test = new QRadioButton("否", Form1());
    production = new QRadioButton("是", Form1());
    auto* group = new QButtonGroup(this);
    for (QRadioButton* b : {test, production}) {
        ui::setPixelFont(b, 20);
        group->addButton(b);
        mode->addWidget(b);
    }
    mode->addStretch(1);
    (now.production ? production : test)->setChecked(true);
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

QPushButton* Setunimark::picture(const QString& name) const {
    return Form1()->findChild<QPushButton*>(name);
}

void Setunimark::okClick() {
    commitPendingInput();
    auto t = [](const ui::STextBox* b) { return std::string(cp950::trim(b->text().toStdString())); };
    std::string err;
    if (!saveProviderLink({t(sellerId), t(posId), t(posSn), production->isChecked()}, &err)) {
        core::msgbox("W設定檔無法寫入:" + err);
        return;
    }
    core::msgbox("S參數更新完成");
    done(QDialog::Accepted);
}

}  // namespace hd::invoices
