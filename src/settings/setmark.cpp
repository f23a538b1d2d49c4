#include "settings/setmark.h"

#include "core/backup.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "core/site_program.h"
#include "platform/device/invoice_printer.h"
#include "platform/text/cp950.h"
#include "ui/forms/adjust.h"
#include "ui/forms/window_table.h"

namespace hd::settings {

namespace {

// The tables the bound boxes show, unbuffered: a box writes its field when it is left. The store
// row is the first in code order; a table without one gets a blank row to fill.
void openSetmarkTables(db::DataSession& s) {
    s.use("SEQNO", "seqno");
    db::Cursor& company = s.use("COMPANY", "company");
    company.setOrder("titlen");
    company.goTop();
    if (company.eof()) company.appendBlank();
}

QString place(const char* prefix, int position) {
    return QString("%1%2").arg(prefix).arg(position);
}

// The receipt printers' rows by the place of their name box.
constexpr int kReceiptNames[] = {102, 147, 192, 237};

int receiptOf(int namePlace) {
    for (int n = 0; n < 4; ++n)
        if (kReceiptNames[n] == namePlace) return n + 1;
    return 0;
}

}  // namespace

Setmark::Setmark(QWidget* parent, db::DataSession* callerSession)
    : SettingsForm(setmarkTable(), callerSession ? callerSession : core::globals().session.get(), parent,
                   openSetmarkTables) {
    session().select("company");
    resize(1024, 768);
    wire();
}

void Setmark::wire() {
    // The decimals: the pictures beside the spinner step it, wrapping at its ends.
    for (int p : {250, 251, 252}) {
        if (auto* s = control<ui::Spin>(place("spin1_", p))) {
            s->setButtonSymbols(QAbstractSpinBox::NoButtons);
            s->setStyleSheet({});
            s->setMinimumWidth(0);
            s->setFixedWidth(56);
        }
        connect(button(place("dec1_", p)), &QPushButton::clicked, this, [this, p] { stepDecimals(p, -1); });
        connect(button(place("inc1_", p)), &QPushButton::clicked, this, [this, p] { stepDecimals(p, +1); });
    }
    connect(button("addrpic"), &QPushButton::clicked, this, &Setmark::addressClick);
    // An empty backup drive means the user's own folder: the box says which.
    if (auto* disk = control<ui::STextBox>("xbkdisk"))
        disk->setPlaceholderText(QString::fromUtf8("空白:") +
                                 QString::fromStdString(core::defaultBackupDisk().string()));

    // Page 5: one invoice printer at a time; the welcome text only for the WD-304.
    auto* two = control<ui::ChkBox>("chkbox4_1");
    auto* three = control<ui::ChkBox>("chkbox4_16");
    connect(two, &QCheckBox::clicked, this, [three](bool on) {
        if (on) three->setChecked(false);
    });
    connect(three, &QCheckBox::clicked, this, [two](bool on) {
        if (on) two->setChecked(false);
    });
    connect(control<ui::OpKey>("opkey4_70"), &ui::OpKey::valueChanged, this,
            [this](int model) { control("text4_71")->setEnabled(model != 2); });
    connect(button("probebtn"), &QPushButton::clicked, this, &Setmark::probeClick);

    for (int name : {17, 102, 147, 192, 237, 282, 323})
        connect(button(place("prn4_", name)), &QPushButton::clicked, this,
                [this, name] { printerClick(name); });
    for (int sw : {16, 101, 146, 191, 236, 281, 322})
        connect(button(place("layout4_", sw)), &QPushButton::clicked, this, [this, sw] { layoutClick(sw); });
    for (int n = 1; n <= 4; ++n) {
        const int sw = 101 + 45 * (n - 1);
        connect(button(place("script4_", sw)), &QPushButton::clicked, this, [this, n] { scriptClick(n); });
        connect(button(place("group4_", sw)), &QPushButton::clicked, this, [this, n] { groupClick(n); });
    }
}

void Setmark::stepDecimals(int position, int step) {
    auto* s = control<ui::Spin>(place("spin1_", position));
    if (!s) return;
    int v = s->value() + step;
    if (v > s->maximum()) v = s->minimum();
    if (v < s->minimum()) v = s->maximum();
    s->setValue(v);
}

void Setmark::probeClick() {
    const int port = std::max(0, control<ui::Combo>("combo4_2")->currentIndex());
    const QVariant answer =
        ui::openWindow("checkrecp", this, {port},
                       QString::fromUtf8(device::kCheckrecpCaption.data(),
                                         static_cast<qsizetype>(device::kCheckrecpCaption.size())));
    if (!answer.isValid()) return;  // no probe window here: it has said so, the box stays
    QString code = answer.toString();
    code.remove(' ');
    auto* box = control<ui::STextBox>("text4_5");
    bool numeric = false;
    const long long value = code.toLongLong(&numeric);
    if (numeric && value != 0) {
        box->setText(code);  // shown whole; the save keeps its first two places
        return;
    }
    core::msgbox("S 偵測不到發票機,請檢查是否有開機或錢櫃未關上");
    box->setText("0");
}

void Setmark::printerClick(int namePlace) {
    auto* box = control<ui::STextBox>(place("text4_", namePlace));
    // A cancelled choice leaves the port as it was too.
    if (!choosePrinterInto(box)) return;
    // A receipt printer chosen by name prints through that printer, not a serial port.
    if (receiptOf(namePlace) && !box->text().isEmpty())
        control<ui::Combo>(place("combo4_", namePlace + 40))->setCurrentIndex(0);
}

void Setmark::layoutClick(int switchPlace) {
    makePrinterCurrent(control<ui::STextBox>(place("text4_", switchPlace + 1))->text());
    if (switchPlace == 16) {
        // By the connection stored, not the one shown: the site script serves the COM printer.
        if (settings::triplicateInvoiceViaCom() == 0)
            ui::editReportLayout("rprecps", this);
        else {
            core::installDefaultPrograms(core::programFolder());  // the program that ships, if none
            ui::editSiteScript("udf_recppr3", "S匯出檔(", this);
        }
        return;
    }
    QString layout;
    if (switchPlace == 281) {
        layout = "rpoutfmtlb";
    } else if (switchPlace == 322) {
        layout = control<ui::ChkBox>("chkbox4_367")->isChecked() ? "rpoutfmtis" : "rpoutfmti";
    } else {
        const int n = receiptOf(switchPlace + 1);
        layout = QString("rpoutfmtg%1%2")
                     .arg(n > 1 ? QString::number(n) : QString())
                     .arg(control<ui::ChkBox>(place("chkbox4_", 362 + n))->isChecked() ? "s" : "");
    }
    ui::editReportLayout(layout, this);
}

void Setmark::scriptClick(int printer) {
    ui::editSiteScript(QString("rptset%1").arg(printer), "S欄位名稱調整檔(", this);
}

void Setmark::groupClick(int printer) {
    // The print-group editor saves its stretch of string 3 itself; this window's save keeps it.
    ui::openWindow("printgroup", this, {printer}, "列印組別");
}

void Setmark::addressClick() {
    auto* field = control<ui::GetKey>("addresss");
    const QVariant got = ui::openWindow("getaddr", this, {}, "地址輸入");
    const QString address =
        field->text1->text().trimmed() + (got.isValid() ? got.toString().trimmed() : QString());
    field->text1->typeText(address);
    field->text1->setFocus();
    field->text1->setCursorPosition(static_cast<int>(address.size()));
}

}  // namespace hd::settings
