/*
 * Builds a menu of daily reports and module windows from one table of buttons, showing only those
 * whose module is switched on. A click goes one of two ways: openReport checks a right first and
 * restores the caller's selected table afterwards, while openModule passes arguments and may close
 * the menu when the window returns. The menu works on the session of the screen that opened it, so
 * what a report selects there matters to that screen.
 */
#include "cashier/dateopt.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "cashier/desk_kit.h"
#include "core/globals.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "core/rights.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"

namespace hd::cashier {

Dateopt::Dateopt(db::DataSession& caller, QWidget* parent) : StdForms("dateopt", parent, &caller) {
    deskFrame(*this, "日報表操作視窗");
    auto* v = new QVBoxLayout(Form1());
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(0);
    struct B {
        const char* name;
        const char* caption;
        bool shown;
    };
    // The module switches are read once, as the menu opens.
    const bool rental = settings::loanWizard(), entry = settings::on(settings::named::entryWizard),
               booking = settings::bookingWizard();
    // With all three switches off, four of the seven rows are hidden, leaving the two statistics
    // and 結束作業.
    const B buttons[] = {{"pdateclass2", "日銷貨統計", true}, {"pdaygoods", "日商品統計", true},
                         {"brcontrol", "租用櫃台", rental},   {"counter", "入場前檯", entry},
                         {"srsalce", "預約查詢", booking},    {"rsalcgen", "整批預約", booking},
                         {"exitbtn", "結束作業", true}};
    // Hidden buttons are created too, so button() finds each name and the connects below never get
    // a null pointer.
    for (const B& b : buttons) {
        QPushButton* p = ui::touchButton(Form1(), b.name, b.caption, 260, 64);
        v->addWidget(p);
        p->setVisible(b.shown);
    }
    connect(button("pdateclass2"), &QPushButton::clicked, this,
            [this] { openReport("pdateclass2", static_cast<int>(core::FunRight::DailySales)); });
    connect(button("pdaygoods"), &QPushButton::clicked, this,
            [this] { openReport("pdaygoods", static_cast<int>(core::FunRight::DailyGoods)); });
    connect(button("brcontrol"), &QPushButton::clicked, this,
            [this] { openReport("brcontrol", static_cast<int>(core::FunRight::RentalCounter)); });
    connect(button("counter"), &QPushButton::clicked, this, [this] { openModule("counter", {}); });
    connect(button("srsalce"), &QPushButton::clicked, this, [this] { openModule("srsalce", {1, 2, 1}); });
    connect(button("rsalcgen"), &QPushButton::clicked, this, [this] { openModule("rsalcgen", {1, 2, 1}); });
    connect(button("exitbtn"), &QPushButton::clicked, this, [this] { done(0); });
    // Just tall enough for its rows.
    adjustSize();
    // Fixed only after the rows are hidden, since a hidden button takes no room in the layout.
    setFixedSize(sizeHint());
}

// Null when no button has that object name.
QPushButton* Dateopt::button(const QString& name) const {
    return Form1()->findChild<QPushButton*>(name);
}

// Captions of the shown rows, in the order they were created. isVisibleTo asks whether a row would
// show along with the window, so the list is right even before the menu is on screen; isVisible
// would then give none.
QStringList Dateopt::rows() const {
    QStringList r;
    for (QPushButton* b : Form1()->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        if (b->isVisibleTo(this)) r << b->text();
    return r;
}

// Without the right nothing opens and the menu stays. The select is skipped when outp_v is not
// open in the session.
void Dateopt::openReport(const QString& window, int right) {
    if (!ui::checkRight(static_cast<core::FunRight>(right))) return;
    ui::openWindow(window, this);
    // The sales screen finds its own header selected again.
    if (session().used("outp_v")) session().select("outp_v");
}

void Dateopt::openModule(const QString& window, const QVariantList& args) {
    ui::openWindow(window, this, args);
    // Looked at once the window is back: "1" closes this menu as well, with the same 0 as 結束作業;
    // otherwise it stays for another choice.
    if (core::globals().lcQuitmk == "1") done(0);
}

}  // namespace hd::cashier
