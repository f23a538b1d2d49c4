/*
 * Shows a note with two buttons and turns one exchange with the printer into the window's answer,
 * which travels in pkeyvalue. Each press of 檢查 runs the exchange on the window's own port; a
 * failed one leaves the window open, while a code or 關閉 ends it through done(). The registered
 * opener builds the window from its argument list and passes on what run() returns.
 */
#include "cashier/checkrecp.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "cashier/devices.h"
#include "core/fatal.h"
#include "platform/device/invoice_printer.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"

namespace hd::cashier {

namespace {
QString text(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
}  // namespace

Checkrecp::Checkrecp(int port, QWidget* parent) : StdForms("checkrecp", parent), port_(port) {
    setWindowTitle(text(device::kCheckrecpCaption));
    // The title bar has no close button, which leaves 檢查 and 關閉 as the visible ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    pcondflag = 3;
    pxytype = 5;
    own_.setPortMap(stationPorts());
    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(20, 18, 20, 18);
    lay->setSpacing(14);
    QLabel* note = ui::touchLabel(Form1(), "label1", text(device::kCheckrecpNote), 20);
    note->setAlignment(Qt::AlignCenter);
    lay->addWidget(note);
    auto* row = new QHBoxLayout;
    check_ = ui::touchButton(Form1(), "checkbtn", "檢查", 150, 60);
    close_ = ui::touchButton(Form1(), "closebtn", "關閉", 150, 60);
    connect(check_, &QPushButton::clicked, this, &Checkrecp::checkClick);
    connect(close_, &QPushButton::clicked, this, &Checkrecp::closeClick);
    row->addWidget(check_);
    row->addWidget(close_);
    lay->addLayout(row);
    // Preset, so that a window ended without either button still answers "0".
    pkeyvalue = "0";
    adjustSize();
}

void Checkrecp::checkClick() {
    const device::CheckrecpAnswer a = device::checkrecp(own_, port_);
    // Two texts come back on failure: a.error goes to the log if there is one, a.message to the
    // user.
    if (a.kind != device::CheckrecpAnswer::Kind::Code) {
        if (!a.error.empty()) core::logError("發票機機碼偵測", a.error);
        ui::showOutcome(core::Outcome::info(a.message));  // the window stays for another try
        return;
    }
    // Set before done(), which ends the window with the answer as it then stands.
    pkeyvalue = QString::fromStdString(a.code);
    done(1);
}

void Checkrecp::closeClick() {
    pkeyvalue = "0";
    done(0);
}

void registerCheckrecp() {
    ui::registerWindow("checkrecp", text(device::kCheckrecpCaption),
                       [](QWidget* parent, const QVariantList& args) {
                           // A missing argument becomes port 0, as value(0) of an empty list
                           // converts to 0.
                           Checkrecp w(args.value(0).toInt(), parent);
                           return w.run();
                       });
}

}  // namespace hd::cashier
