/*
 * Gets a number from one of three sources, tried in order: the installed runner, a window
 * registered under the call's name, and a plain entry dialog built here. A cancel comes back as
 * nullopt, which keeps it apart from a confirmed 0.
 */
#include "ui/dialogs/keypads.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "ui/controls/dialog_kit.h"
#include "ui/forms/window_table.h"

namespace hd::ui {

namespace {

KeypadRunner& runner() {
    static KeypadRunner r;
    return r;
}

std::optional<Decimal> answerOf(const QVariant& v) {
    // An invalid or null result, blank text and NOSHOW in either letter case count as a cancel; "
    // 12.5 " is trimmed and parsed.
    if (!v.isValid() || v.isNull()) return std::nullopt;
    const QString t = v.toString().trimmed();
    if (t.isEmpty() || t.compare("NOSHOW", Qt::CaseInsensitive) == 0) return std::nullopt;
    return Decimal::parse(t.toStdString());
}

}  // namespace

void setKeypadRunner(KeypadRunner r) {
    runner() = std::move(r);
}

std::optional<Decimal> openKeypad(QWidget* parent, const KeypadCall& call) {
    if (runner()) return runner()(parent, call);
    if (ui::windowRegistered(call.name)) {
        // The call is const, so its list is copied before the start value is appended as the last
        // argument.
        QVariantList args = call.args;
        args << QString::fromStdString(call.start.toString());
        return answerOf(ui::openWindow(call.name, parent, args));
    }
    return plainNumberEntry(parent, call);
}

std::optional<Decimal> plainNumberEntry(QWidget* parent, const KeypadCall& call) {
    QDialog d(parent, Qt::Dialog | Qt::FramelessWindowHint);
    d.setObjectName(call.name);
    d.setWindowTitle(call.caption);
    auto* lay = new QVBoxLayout(&d);
    lay->addWidget(ui::touchLabel(&d, "caption", call.caption, 22));
    auto* box = new QLineEdit(&d);
    box->setObjectName("numberbox");
    ui::setPixelFont(box, 28);
    box->setMinimumHeight(56);
    box->setAlignment(Qt::AlignRight);
    // With 2 decimals the pattern is \d{0,9}(\.\d{0,2})?, which takes 12.34 but not 12.345; with 0
    // no decimal point can be typed.
    const QString places = call.decimals > 0 ? QString("(\\.\\d{0,%1})?").arg(call.decimals) : QString();
    box->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,9}" + places), box));
    box->setText(QString::fromStdString(call.start.toString()));
    // With the start value selected, the first digit typed replaces it.
    box->selectAll();
    lay->addWidget(box);
    auto* row = new QHBoxLayout;
    QPushButton* ok = ui::touchButton(&d, "okbtn", "確定", 140, 64);
    QPushButton* quit = ui::touchButton(&d, "quitbtn", "取消", 140, 64);
    row->addWidget(ok);
    row->addWidget(quit);
    lay->addLayout(row);
    QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
    QObject::connect(quit, &QPushButton::clicked, &d, &QDialog::reject);
    QObject::connect(box, &QLineEdit::returnPressed, &d, &QDialog::accept);
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    // An empty box confirmed answers 0: nothing entered.
    return Decimal::parse(box->text().trimmed().toStdString()).value_or(Decimal());
}

}  // namespace hd::ui
