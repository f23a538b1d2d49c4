/*
 * Builds a frameless notice of fixed size around one block of monospaced text. The constructor
 * sets the form's fields, stacks title, text box and the shared OK row in Form1(), and converts
 * line ends before the text goes in.
 */
#include "ui/dialogs/hintform1.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/dialogs/notice_kit.h"

namespace hd::ui {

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
    // The pair is replaced first: the other way round "a\r\nb" would become "a\n\nb" and show an
    // empty line.
    shown.replace("\r\n", "\n").replace('\r', '\n');
    text_->setPlainText(shown);
    touchScrollBars(text_);
    // Stretch 1 gives the text the spare height.
    lay->addWidget(text_, 1);
    lay->addLayout(noticeOkRow(this));
    setFixedSize(720, 560);
}

}  // namespace hd::ui
