/*
 * Gets one range of invoice numbers, fetched from the provider or typed, and saves it as one
 * allocation of a company. fetchClick only fills the track, range and counter boxes; saveClick
 * reads those boxes back, so fetched and typed numbers pass the same checks. The boxes and the
 * prefetch tick are all that the two steps share. Saving a prefetched range also records the key
 * of the new allocation in the settings file.
 */
#include "invoices/getrecpseq1.h"

#include <QCheckBox>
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
#include "invoices/provider_component.h"
#include "invoices/provider_range.h"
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

Getrecpseq1::Getrecpseq1(QWidget* parent) : StdForms("getrecpseq1", parent) {
    auto* lay = backOfficeColumn(*this, "取號作業", 10);
    auto* grid = new QGridLayout;
    grid->setSpacing(10);
    companyField(*this, company, companyName, 180);
    QPushButton* companyPic = ui::touchButton(Form1(), "companypic", "查", 64, 48);
    bmonth = touchBox(Form1(), "brecpmoth", 5);
    emonth = touchBox(Form1(), "erecpmoth", 5);
    rphead = touchBox(Form1(), "rphead3", 2);
    init = touchBox(Form1(), "init3", 8);
    final = touchBox(Form1(), "final3", 8);
    nowcount = touchBox(Form1(), "nowcount3", 8);
    for (ui::STextBox* b : {bmonth, emonth, rphead, init, final, nowcount}) b->setFixedWidth(140);
    prefetch = new QCheckBox("預取", Form1());
    ui::setPixelFont(prefetch, 20);
    // Sets one or two widgets side by side at the left of a grid cell. A null second widget or
    // caption is left out, so the single boxes use it too.
    auto pair = [&](QWidget* a, QWidget* b, const char* between) {
        auto* h = new QHBoxLayout;
        h->addWidget(a);
        if (between) h->addWidget(fieldCaption(Form1(), between));
        if (b) h->addWidget(b);
        h->addStretch(1);
        return h;
    };
    grid->addWidget(fieldCaption(Form1(), "公司代號"), 0, 0);
    grid->addLayout(pair(company, companyPic, nullptr), 0, 1);
    grid->addWidget(fieldCaption(Form1(), "公司名稱"), 1, 0);
    grid->addWidget(companyName, 1, 1);
    grid->addWidget(fieldCaption(Form1(), "起迄月份"), 2, 0);
    auto* months = pair(bmonth, emonth, "～");
    // The row holds the first month (0), the caption (1), the second month (2) and the stretch
    // (3), so index 3 puts the tick box right after the months and before the stretch.
    months->insertWidget(3, prefetch);
    grid->addLayout(months, 2, 1);
    grid->addWidget(fieldCaption(Form1(), "發票字軌"), 3, 0);
    grid->addLayout(pair(rphead, nullptr, nullptr), 3, 1);
    grid->addWidget(fieldCaption(Form1(), "起迄號碼"), 4, 0);
    grid->addLayout(pair(init, final, "～"), 4, 1);
    grid->addWidget(fieldCaption(Form1(), "目前號碼"), 5, 0);
    grid->addLayout(pair(nowcount, nullptr, nullptr), 5, 1);
    grid->setColumnStretch(1, 1);
    lay->addLayout(grid);
    lay->addStretch(1);
    lay->addLayout(pictureRow(*this,
                              {{"fetchbtn", "取號", [this] { fetchClick(); }},
                               {"savebtn", "存檔", [this] { saveClick(); }},
                               {"keyboard", "鍵盤", [this] { ui::keyboardButton(*this); }},
                               {"closebtn", "離開", [this] { done(QDialog::Rejected); }}},
                              120));
    // Without 6/260 '1' only a fetch fills the track and the range.
    const bool typed = settings::einvoiceNumbersTyped();
    // A disabled box still takes setText, so fetchClick can fill it. The counter is not in this
    // list and stays open to typing in both cases, which is why saveClick checks it against the
    // range.
    for (ui::STextBox* b : {rphead, init, final}) b->setEnabled(typed);
    for (auto [b, label] : {std::pair{bmonth, "起迄月份"},
                            {emonth, "～"},
                            {rphead, "發票字軌"},
                            {init, "起迄號碼"},
                            {final, "～"},
                            {nowcount, "目前號碼"}})
        ui::trackKeyboardInput(*this, b, label);
    connect(companyPic, &QPushButton::clicked, this, &Getrecpseq1::companyClick);
    // Kept as a member so that another picker can be put in its place; companyClick passes on
    // whichever is set.
    pickCompany = [this] { return ui::pickedKey(this, "seekcompany", QString()); };
    resize(760, 520);
}

void Getrecpseq1::initFormSet() {
    puserright = "1111111111";
}

QPushButton* Getrecpseq1::picture(const QString& name) const {
    return Form1()->findChild<QPushButton*>(name);
}

void Getrecpseq1::companyClick() {
    takeCompany(*this, company, companyName, pickCompany);
}

// Stores nothing. When a month is blank, the fetch is cancelled or no range comes back, it returns
// with the boxes as they were. That the months follow each other is checked only in saveClick.
void Getrecpseq1::fetchClick() {
    commitPendingInput();
    const std::string b(cp950::trim(bmonth->text().toStdString())),
        e(cp950::trim(emonth->text().toStdString()));
    if (b.empty() || e.empty()) {
        core::msgbox("S 始迄月份輸入有問題,請檢查");
        return;
    }
    InvoicePeriod period;
    period.brecpmoth = cp950::pad(b, 5);
    period.erecpmoth = cp950::pad(e, 5);
    const std::string base = settings::einvoiceAddress();
    std::optional<TrackEntry> got;
    try {
        // Route 2 asks the component, which gets the prefetch tick but not the typed months; any
        // other route asks the web address, which gets the months but not the tick.
        got = settings::choice(settings::named::einvoiceRoute) == 2
                  ? componentRange(base, ProviderIdentity::fromSettings(), prefetch->isChecked())
                  : fetchWebRange(base, period);
    } catch (const core::TaskCancelled&) {
        core::msgbox("S已取消讀取號碼");
        return;
    }
    if (!got) {
        core::msgbox("S 讀取號碼有誤請檢查網路是否正常或是號碼已取完!");
        return;
    }
    rphead->setText(QString::fromStdString(got->cRecphead));
    init->setText(QString::fromStdString(got->cBno));
    final->setText(QString::fromStdString(got->cEno));
    // The counter starts one below the first number, the state of a range from which nothing is
    // used yet: a range from 12345650 gives 12345649.
    nowcount->setText(QString::number(numberOf(got->cBno) - 1));
}

// A refused check returns with the window open and nothing stored, so the entry can be corrected
// and saved again. Only a run that reaches the end closes the window as accepted.
void Getrecpseq1::saveClick() {
    commitPendingInput();
    auto t = [](const ui::STextBox* b) { return std::string(cp950::trim(b->text().toStdString())); };
    const std::string code(cp950::trim(company->text().toStdString()));
    if (code.empty()) {
        core::msgbox("S 公司代號未輸入,請檢查");
        return;
    }
    if (!company->check()) return;
    if (numberOf(t(bmonth)) == 0 || numberOf(t(emonth)) == 0) {
        core::msgbox("S 起迄月份未輸入,請檢查");
        return;
    }
    // The months must be neighbours as plain numbers: 11301 with 11302 passes, 11301 with 11303 is
    // refused. The sum does not carry into a new year, so 11312 with 11401 is refused too.
    if (numberOf(t(bmonth)) + 1 != numberOf(t(emonth))) {
        core::msgbox("S 起迄月份輸入有誤,請檢查");
        return;
    }
    Allocation a;
    a.titleno = code;
    a.brecpmoth = t(bmonth);
    a.erecpmoth = t(emonth);
    a.datadate = core::globals()._xtoday;
    a.t3 = {t(rphead), t(init), t(final), t(nowcount)};
    // Both sets start out equal, so the one range check on t3 below holds for t2 as well.
    a.t2 = a.t3;
    a.premark = prefetch->isChecked() ? 1 : 0;
    // A counter outside the range would hand out numbers never bought, or none at all.
    if (core::Outcome range = counterRangeRefusal(a.t3)) {
        ui::showOutcome(range);
        return;
    }
    std::vector<std::string> keys;
    // The list holds this single allocation, so added is 1 once it is stored. A negative count
    // means failure, with the text to show in said.
    const TrackImport run = addAllocations(session().db(), {a}, &ui::showOutcome, &keys);
    const long long added = run.added;
    if (added < 0) {
        ui::showOutcome(run.said);
        return;
    }
    if (added == 1 && a.premark && !keys.empty()) {
        core::Globals& g = core::globals();
        // The change is made on a copy, so that update gets the present values and the edited ones
        // side by side.
        core::SettingsValues edited = g;
        // Ten characters from position 261 end at 270, which is the span named to update below;
        // the two have to be changed together.
        edited.flags.setNmark("6", 261, 10, cp950::pad(cp950::trim(keys.front()), 10));
        std::string err;
        // A failed write only warns, because the allocation is already in the database by now; the
        // save still ends as done.
        if (!core::SettingsFile::update(g.settingsPath(), g, edited, {{{"6", 261, 270}}, {}, {}}, &err))
            core::msgbox("W設定檔無法寫入:" + err);
    }
    core::msgbox("S 匯入完成");
    done(QDialog::Accepted);
}

}  // namespace hd::invoices
