/*
 * Lays out the print window of one document: its number as a label, a help button and a print bar.
 * A run started in the bar comes back through the runbtn hook to runReport(), which each derived
 * window implements. The number is put in once, at construction.
 */
#include "inventory/document_print.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/controls/dialog_kit.h"
#include "ui/dialogs/ebook.h"
#include "ui/reports/prtseter.h"
#include "ui/style.h"

namespace hd::inventory {

DocumentPrint::DocumentPrint(const QString& name, const QString& caption, const QString& numberCaption,
                             db::DataSession& callerSession, const QString& cTradeno, QWidget* parent)
    : StdForms(name, parent, &callerSession) {
    setWindowTitle(caption);
    pcondflag = 3;
    pxytype = 5;
    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(16, 10, 16, 10);
    lay->setSpacing(12);
    auto* head = ui::titleLabel(Form1(), caption);
    lay->addWidget(head);
    auto* row = new QHBoxLayout;
    auto* cap = new QLabel(numberCaption, Form1());
    cap->setStyleSheet("font-size:18px;");
    tradeno = new QLabel(cTradeno, Form1());
    tradeno->setObjectName("tradeno");
    tradeno->setMinimumHeight(44);
    tradeno->setStyleSheet(ui::fieldStyle(18));
    row->addWidget(cap);
    row->addWidget(tradeno, 1);
    lay->addLayout(row);
    lay->addStretch(1);
    auto* tools = new QHBoxLayout;
    tools->addStretch(1);
    helpPic = ui::touchButton(Form1(), "helppic", ui::tr2("說明", "Help"), 96, 52);
    tools->addWidget(helpPic);
    lay->addLayout(tools);
    printBar = new ui::PrtSeter(Form1());
    // The hook is stored here, not called: runReport() is pure virtual and can be reached only
    // once the derived object is built.
    printBar->runbtn = [this](int k, int b, int e, const QString& x) { runReport(k, b, e, x); };
    lay->addWidget(printBar);
    connect(helpPic, &QPushButton::clicked, this,
            [this, caption] { ui::Ebook::help(caption, this, &session()); });
    resize(860, 320);
}

void DocumentPrint::initFormSet() {
    // A fixed value, so it does not vary with the user or the document.
    puserright = "1111111111";
}

}  // namespace hd::inventory
