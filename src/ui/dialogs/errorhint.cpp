/*
 * Builds a fixed, frameless notice that leads the user through clearing a fault of the invoice
 * printer. The constructor stacks a title, a heading with a warning icon, the texts of steps(), a
 * note and the OK row, then fixes the size.
 */
#include "ui/dialogs/errorhint.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "ui/controls/dialog_kit.h"
#include "ui/dialogs/notice_kit.h"

namespace hd::ui {

// Built on the first call and kept, so the reference stays valid. The numbers are part of the
// texts: a changed order means renumbering them.
const QStringList& ErrorHint::steps() {
    static const QStringList s = {QString::fromUtf8("[1]首先請關閉發票機,並離開點餐系統"),
                                  QString::fromUtf8("[2]將連接線USB/RS232,重新連接"),
                                  QString::fromUtf8("[3]開啟發票機,並檢查是否有錯誤燈"),
                                  QString::fromUtf8("[4]若有錯誤燈,請先行排除"),
                                  QString::fromUtf8("[5]結帳前錢櫃,請先行關起來"),
                                  QString::fromUtf8("[6]以上排除後,再進入點餐系統操作")};
    return s;
}

ErrorHint::ErrorHint(QWidget* parent, db::DataSession* callerSession)
    : StdForms("errorhint", parent, callerSession) {
    setWindowTitle(QString::fromUtf8("錯誤提示視窗"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    pxytype = 5;
    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(24, 16, 24, 20);
    lay->setSpacing(10);
    // A frameless window has no title bar, so the title is repeated inside; setWindowTitle must
    // have run before.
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
    head->addWidget(heading, 1);
    lay->addLayout(head);
    // Names count from 1: "step1" holds steps()[0].
    for (int i = 0; i < steps().size(); ++i)
        lay->addWidget(touchLabel(Form1(), QString("step%1").arg(i + 1), steps()[i]));
    QLabel* note = touchLabel(Form1(), "slabel3", QString::fromUtf8("(PORT號若有變更請再檢查參數)"), 20);
    note->setStyleSheet("color:#505050;");
    lay->addWidget(note);
    lay->addLayout(noticeOkRow(this));
    // Measured once all rows are in. A hint of 480 x 420 becomes 560 x 420; a wider one is kept.
    setFixedSize(lay->sizeHint().expandedTo(QSize(560, 0)));
}

}  // namespace hd::ui
