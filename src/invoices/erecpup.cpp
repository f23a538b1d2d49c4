/*
 * Shows the provider's portal in a page built into the window, or sends it to the desktop's
 * browser when that page cannot be made. The constructor only lays out the heading, the waiting
 * bar and the hidden fallback widgets; the opening starts in initFormSet, which calls openPage.
 * openPage tries to make the page once and keeps either the page or the refusal, so a later call
 * takes the same route again. The page reports back through its loading and loaded callbacks,
 * which show and hide the waiting bar.
 */
#include "invoices/erecpup.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "core/tables.h"
#include "core/task.h"
#include "invoices/einvoice_xml.h"
#include "invoices/recpseq_window.h"
#include "invoices/window_kit.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/controls/small_classes.h"
#include "ui/dialogs/calendar.h"
#include "ui/dialogs/ebook.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/tutorial.h"
#include "ui/forms/window_table.h"
#include "ui/grids/listgrid.h"
#include "ui/reports/prtseter.h"
#include "ui/reports/report_dispatch.h"
#include "ui/reports/report_window.h"
#include "ui/style.h"
#include "ui/web/web_page.h"

namespace hd::invoices {

Erecpup::Erecpup(QWidget* parent) : StdForms("erecpup", parent) {
    setWindowTitle("電子發票傳輸作業");
    pcondflag = 3;
    pxytype = 5;
    layout_ = new QVBoxLayout(Form1());
    layout_->setContentsMargins(8, 6, 8, 8);
    auto* top = new QHBoxLayout;
    top->addWidget(windowHeading(Form1(), "電子發票傳輸作業"));
    top->addStretch(1);
    QPushButton* close = ui::touchButton(Form1(), "closebtn", "離開", 120, 56);
    top->addWidget(close);
    layout_->addLayout(top);
    // While a page loads: that it does, from where, and a way to stop waiting for it.
    waiting = new QFrame(Form1());
    waiting->setObjectName("waiting");
    waiting->setStyleSheet(ui::css("#waiting{background:@noticeGround;border:1px solid #8a7b3a;}"));
    auto* wl = new QHBoxLayout(waiting);
    wl->setContentsMargins(10, 4, 10, 4);
    auto* texts = new QVBoxLayout;
    QLabel* loadingText = fieldCaption(waiting, "正在開啟加值中心網頁,請稍候…");
    loadingText->setObjectName("loadingtext");
    texts->addWidget(loadingText);
    waitAddress = fieldCaption(waiting, QString());
    waitAddress->setObjectName("waitaddress");
    waitAddress->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(waitAddress);
    wl->addLayout(texts, 1);
    QPushButton* cancelLoad = ui::touchButton(waiting, "cancelload", "取消", 120, 56);
    wl->addWidget(cancelLoad);
    waiting->hide();
    layout_->addWidget(waiting);
    connect(cancelLoad, &QPushButton::clicked, this, [this] {
        // The page is made later, in openPage, and may never be made, so the pointer is tested at
        // the time of the press.
        if (page) page->stop(core::globals().english() ? "cancelled" : "已取消開啟");
    });
    // Shown only when the page cannot be shown here and goes to the desktop's browser instead.
    status = fieldCaption(Form1(), QString());
    status->setObjectName("status");
    status->setWordWrap(true);
    layout_->addWidget(status);
    address = fieldCaption(Form1(), portalAddress());
    address->setObjectName("address");
    address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout_->addWidget(address);
    again = ui::touchButton(Form1(), "openbtn", "重新開啟網頁", 200, 56);
    layout_->addWidget(again, 0, Qt::AlignLeft);
    // Has to stay the last item of the layout, because openPage removes the last item when it puts
    // the page in. In the fallback it stays and keeps the widgets at the top.
    layout_->addStretch(1);
    for (QWidget* w : std::initializer_list<QWidget*>{status, address, again}) w->hide();
    connect(close, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(again, &QPushButton::clicked, this, &Erecpup::openPage);
    resize(1000, 720);
}

void Erecpup::initFormSet() {
    puserright = "1111111111";
    openPage();
}

QPushButton* Erecpup::picture(const QString& name) const {
    return Form1()->findChild<QPushButton*>(name);
}

// The page name is joined on without a separator, so the base address has to end with its own.
QString Erecpup::portalAddress() {
    return QString::fromStdString(settings::einvoiceAddress()) + "webrecphk.aspx";
}

void Erecpup::openPage() {
    // The page inside the window; the engine's module is loaded the first time a portal opens.
    if (!page && !pageRefused) {
        page = ui::makeWebPage(Form1(), &pageWhy);
        // A refusal is final for this window: later calls skip the attempt and go straight to the
        // browser, with pageWhy still holding the reason.
        pageRefused = page == nullptr;
        if (page) {
            page->widget()->setObjectName("webpage");
            // Both callbacks are set before open is called below, so the first load already shows
            // the bar.
            page->loading = [this](const QString& where) {
                waitAddress->setText(where);
                waiting->show();
            };
            page->loaded = [this](bool) { waiting->hide(); };
            // Index 2 is the place after the heading row (0) and the waiting bar (1), above the
            // hidden fallback widgets.
            layout_->insertWidget(2, page->widget(), 1);
            delete layout_->takeAt(layout_->count() - 1);  // the page fills the window, not a stretch
        }
    }
    // Taken by a page made just now as well as by one kept from an earlier call; below this point
    // page is null.
    if (page) {
        page->open(portalAddress());
        return;
    }
    // Without the engine here, the desktop's browser; the line above the address says which.
    for (QWidget* w : std::initializer_list<QWidget*>{status, address, again}) w->show();
    const bool opened = ui::openWebAddress(portalAddress());
    const QString why = pageWhy.isEmpty() ? QString() : "(" + pageWhy + ")";
    status->setText(opened ? "加值中心網頁已在瀏覽器開啟" + why + ":"
                           : "無法開啟加值中心網頁,請檢查網站位址" + why + ":");
    if (!opened) core::msgbox("S 無法開啟網頁:" + portalAddress().toStdString());
}

}  // namespace hd::invoices
