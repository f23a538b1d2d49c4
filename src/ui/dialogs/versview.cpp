/*
 * Shows the program's version in a small fixed window. The constructor builds everything at once:
 * picture, version line and keys; the version text comes from the program's globals, and the
 * developer key hands this window to developerClick.
 */
#include "ui/dialogs/versview.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/globals.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/adjust.h"

namespace hd::ui {

VersView::VersView(QWidget* parent, db::DataSession* callerSession)
    : StdForms("versview", parent, callerSession) {
    setWindowTitle(QString::fromUtf8("版本資訊"));
    pscrprg = "scr_versview";
    psetbackcolor = 0;
    pxytype = 5;
    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(24, 20, 24, 20);
    lay->setSpacing(14);
    auto* pic = new QLabel(Form1());
    pic->setObjectName("image1");
    pic->setAlignment(Qt::AlignCenter);
    // Without the icon resource the label stays empty and the rest of the window is unchanged.
    if (QFileInfo::exists(":/icons/hourdesk.svg"))
        pic->setPixmap(QIcon(":/icons/hourdesk.svg").pixmap(96, 96));
    lay->addWidget(pic);
    auto* row = new QHBoxLayout;
    row->addWidget(touchLabel(Form1(), "slabel1", QString::fromUtf8("版        序")));
    QLabel* ver = touchLabel(Form1(), "slabel2", versionText());
    row->addWidget(ver, 1);
    lay->addLayout(row);
    auto* keys = new QHBoxLayout;
    dev_ = touchButton(Form1(), "cmddev", QString::fromUtf8("開發"), 120);
    // The button is created on every machine and only hidden, so developerButton() is not null
    // after construction.
    dev_->setVisible(developerMachine());
    connect(dev_, &QPushButton::clicked, this, &VersView::developer);
    keys->addWidget(dev_);
    keys->addStretch(1);
    QPushButton* close = touchButton(Form1(), "cmdclose", QString::fromUtf8("關閉"), 160);
    connect(close, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    keys->addWidget(close);
    lay->addLayout(keys);
    // Taken last, when the layout holds all its widgets. The larger of each dimension wins: a hint
    // of 380 x 200 would give 460 x 200.
    setFixedSize(lay->sizeHint().expandedTo(QSize(460, 0)));
}

QString VersView::versionText() const {
    return "Ver " + QString::fromStdString(core::globals()._xverno);
}

void VersView::developer() {
    developerClick(*this);
}

}  // namespace hd::ui
