/*
 * Builds three small notice windows, each entirely in its constructor: form fields first, then
 * labels and buttons stacked in Form1(), then a fixed size. The first two share one OK row, while
 * the about window has its own row with a close button and a developer button. Each closing button
 * ends its dialog as accepted, so the result carries no choice.
 */
#include "ui/dialogs/notices.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/globals.h"
#include "core/msgbox.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/adjust.h"

namespace hd::ui {

namespace {

// The button belongs to Form1(), but the row has no parent until the caller passes it to
// addLayout, which takes ownership.
QHBoxLayout* okRow(StdForms* w, const QString& caption = QString::fromUtf8("確定")) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton* ok = touchButton(w->Form1(), "cmdok", caption, 160);
    // The window is the context object, so the connection cannot outlive the pointer the lambda
    // holds.
    QObject::connect(ok, &QPushButton::clicked, w, [w] { w->done(QDialog::Accepted); });
    row->addWidget(ok);
    row->addStretch(1);
    return row;
}

}  // namespace

// ---------------------------------------------------------------- errorhint

const QStringList& ErrorHint::steps() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const QStringList s = {
        QString::fromUtf8("[1]首先請關閉發票機,並離開點餐系統"), QString::fromUtf8("[2]將連接線USB/RS232,重新連接"),
        QString::fromUtf8("[3]開啟發票機,並檢查是否有錯誤燈"),   QString::fromUtf8("[4]若有錯誤燈,請先行排除"),
        QString::fromUtf8("[5]結帳前錢櫃,請先行關起來"),         QString::fromUtf8("[6]以上排除後,再進入點餐系統操作")};
    return s;
}

ErrorHint::ErrorHint(QWidget* parent, db::DataSession* callerSession) : StdForms("errorhint", parent, callerSession) {
    setWindowTitle(QString::fromUtf8("錯誤提示視窗"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    pxytype = 5;
    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(24, 16, 24, 20);
    lay->setSpacing(10);
    // The heading reuses the window title, so setWindowTitle has to come before this line.
    QLabel* title = touchLabel(Form1(), "slabel1", windowTitle(), 26);
    title->setAlignment(Qt::AlignCenter);
    lay->addWidget(title);
    auto* head = new QHBoxLayout;
    auto* pic = new QLabel(Form1());
    pic->setObjectName("image1");
    pic->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(64, 64));
    head->addWidget(pic);
    QLabel* heading = touchLabel(Form1(), "slabel2", QString::fromUtf8("發票機簡易障礙排除"), 26);
    heading->setStyleSheet("color:#a01010;font-weight:bold;");
    // The stretch gives the heading the width left beside the picture.
    head->addWidget(heading, 1);
    lay->addLayout(head);
    // Object names count from 1 while the list counts from 0: steps()[0] becomes "step1" and the
    // last entry "step6".
    for (int i = 0; i < steps().size(); ++i) lay->addWidget(touchLabel(Form1(), QString("step%1").arg(i + 1), steps()[i]));
    QLabel* note = touchLabel(Form1(), "slabel3", QString::fromUtf8("(PORT號若有變更請再檢查參數)"), 20);
    note->setStyleSheet("color:#505050;");
    lay->addWidget(note);
    lay->addLayout(okRow(this));
    // Taken after the last row is added, so the size hint covers them all. The width is at least
    // 560 and the height follows the content: a hint of 480 by 400 gives 560 by 400.
    setFixedSize(lay->sizeHint().expandedTo(QSize(560, 0)));
}

// ---------------------------------------------------------------- hintform1

HintForm1::HintForm1(const QString& txResult, QWidget* parent, db::DataSession* callerSession)
    : StdForms("hintform1", parent, callerSession) {
    setWindowTitle(QString::fromUtf8("找零金額顯示"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    pcondflag = 3;
    psetbackcolor = 0;  // it shows only the text: no form colour
    pxytype = 5;
    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(20, 16, 20, 20);
    lay->setSpacing(10);
    QLabel* title = touchLabel(Form1(), "slabel1", QString::fromUtf8("電子發票上傳處理視窗"), 26);
    title->setAlignment(Qt::AlignCenter);
    lay->addWidget(title);
    text_ = new QPlainTextEdit(Form1());
    text_->setObjectName("textget1");
    QFont f("Monospace");
    f.setStyleHint(QFont::TypeWriter);
    f.setPixelSize(20);
    text_->setFont(f);
    QString shown = txResult;
    // Line ends become single newlines. "\r\n" goes first, because replacing lone returns first
    // would turn each pair into two newlines and add blank lines.
    shown.replace("\r\n", "\n").replace('\r', '\n');
    text_->setPlainText(shown);
    // The text box takes the height that the title and the button leave in the fixed window.
    lay->addWidget(text_, 1);
    lay->addLayout(okRow(this));
    setFixedSize(720, 560);
}

// ---------------------------------------------------------------- versview

VersView::VersView(QWidget* parent, db::DataSession* callerSession) : StdForms("versview", parent, callerSession) {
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
    // Without the icon resource the label stays in the layout with no picture, and the rest of the
    // window is unaffected.
    if (QFileInfo::exists(":/icons/hourdesk.svg")) pic->setPixmap(QIcon(":/icons/hourdesk.svg").pixmap(96, 96));
    lay->addWidget(pic);
    auto* row = new QHBoxLayout;
    row->addWidget(touchLabel(Form1(), "slabel1", QString::fromUtf8("版        序")));
    QLabel* ver = touchLabel(Form1(), "slabel2", versionText());
    row->addWidget(ver, 1);
    lay->addLayout(row);
    auto* keys = new QHBoxLayout;
    dev_ = touchButton(Form1(), "cmddev", QString::fromUtf8("開發"), 120);
    // Decided once, while the window is built. A hidden button takes no room in the layout, and
    // the stretch after it keeps the close button at the right.
    dev_->setVisible(developerMachine());
    connect(dev_, &QPushButton::clicked, this, &VersView::developer);
    keys->addWidget(dev_);
    keys->addStretch(1);
    QPushButton* close = touchButton(Form1(), "cmdclose", QString::fromUtf8("關閉"), 160);
    connect(close, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    keys->addWidget(close);
    lay->addLayout(keys);
    // The layout decides the height; the width does not go below 460.
    setFixedSize(lay->sizeHint().expandedTo(QSize(460, 0)));
}

// Reads the global at each call, but the label keeps the text it was given at construction.
QString VersView::versionText() const { return "Ver " + QString::fromStdString(core::globals()._xverno); }

void VersView::developer() {
    developerClick(*this);
}

}  // namespace hd::ui
