#include "ui/maintenance/gendbc.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "core/globals.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/stdforms.h"
#include "ui/style.h"

namespace hd::ui {

Gendbc::Gendbc(QWidget* parent, const QString& name) : QWidget(parent) {
    setObjectName(name);
    const bool en = core::globals().english();
    auto* lay = new QGridLayout(this);
    lay->setContentsMargins(8, 8, 8, 8);
    lay->setHorizontalSpacing(12);
    lay->setVerticalSpacing(8);

    Shape1 = new QFrame(this);
    Shape1->setObjectName("Shape1");
    Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Shape1->setLineWidth(2);
    auto* warn = new QGridLayout(Shape1);
    Image1 = new QLabel(Shape1);
    Image1->setObjectName("Image1");
    Image2 = new QLabel(Shape1);
    Image2->setObjectName("Image2");
    for (QLabel* i : {Image1, Image2})
        i->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
    Slabel1 = new SLabel(Shape1, "Slabel1", en ? "NOTE" : QString::fromUtf8("注   意"));
    Slabel2 = new SLabel(
        Shape1, "Slabel2",
        en ? "run the function,need for Exclusive" : QString::fromUtf8("執行本功能,系統必需於專用狀況下,"));
    Slabel3 = new SLabel(
        Shape1, "Slabel3",
        en ? "please check no user enter the system" : QString::fromUtf8("請確認無使用者,進入本系統,否則會"));
    Slabel4 = new SLabel(
        Shape1, "Slabel4",
        en ? "Cause loss of data,result system errors" : QString::fromUtf8("造成資料遺失,產生系統程式錯誤."));
    Slabel1->setStyleSheet(ui::css("color:@alert;font-weight:bold;"));
    warn->addWidget(Image1, 0, 0, 4, 1);
    warn->addWidget(Slabel1, 0, 1, Qt::AlignCenter);
    warn->addWidget(Slabel2, 1, 1);
    warn->addWidget(Slabel3, 2, 1);
    warn->addWidget(Slabel4, 3, 1);
    warn->addWidget(Image2, 0, 2, 4, 1);
    lay->addWidget(Shape1, 0, 0, 1, 3);

    Getkey1 = new GetKey(this, "Getkey1", en ? "Temp path" : QString::fromUtf8("暫存目錄"));
    Getkey1->text1->setText("BAK\\" + QString(60, ' '));
    lay->addWidget(Getkey1, 1, 0, 1, 3);

    Stextbox1 = new STextBox(this, "Stextbox1");
    Stextbox1->setReadOnly(true);
    Stextbox1->setAlignment(Qt::AlignRight);
    Stextbox1->setFixedWidth(320);
    Shape2 = new QFrame(Stextbox1);
    Shape2->setObjectName("Shape2");
    Shape2->setStyleSheet("background:rgba(31,111,139,150);");
    Shape2->setAttribute(Qt::WA_TransparentForMouseEvents);
    Shape2->setGeometry(0, 0, 0, 40);
    lay->addWidget(Stextbox1, 2, 0, 1, 3, Qt::AlignLeft);

    Scmdbtn1 = touchButton(this, "Scmdbtn1", en ? "Maintain" : QString::fromUtf8("執行維護"), 160);
    Scmdbtn3 = touchButton(this, "Scmdbtn3", en ? "Data update" : QString::fromUtf8("結構更新"), 160);
    Scmdbtn4 = touchButton(this, "Scmdbtn4", en ? "Quit" : QString::fromUtf8("離     開"), 160);
    lay->addWidget(Scmdbtn1, 3, 0);
    lay->addWidget(Scmdbtn3, 3, 1);
    lay->addWidget(Scmdbtn4, 3, 2);
    connect(Scmdbtn1, &QPushButton::clicked, this,
            [this] { maintainButton ? maintainButton(*this) : maintainClick(); });
    connect(Scmdbtn3, &QPushButton::clicked, this,
            [this] { updateButton ? updateButton(*this) : updateClick(); });
    connect(Scmdbtn4, &QPushButton::clicked, this, &Gendbc::quitClick);
}

QString Gendbc::pcheckdbf() {
    StdForms* f = FrameworkControl::formSetOf(this);
    return f && tablesInUse(f->session(), cTables) ? "1" : "0";
}

DbMaintJob Gendbc::job() {
    if (pTablelist) pTablelist(*this);
    while (cTables.size() > ptablecount && ptablecount >= 0) cTables.removeLast();
    StdForms* f = FrameworkControl::formSetOf(this);
    DbMaintJob j;
    j.data = f ? &f->session().db() : nullptr;
    j.session = f ? &f->session() : nullptr;
    j.dbcName = cDbcname;
    j.tables = cTables;
    j.box = Getkey1->text().trimmed();
    j.progress = [this](int n, int total) { showProgress(n, total); };
    return j;
}

void Gendbc::showProgress(int n, int total) {
    Shape2->setGeometry(0, 0, progressWidth(Stextbox1->width(), n, total), Stextbox1->height());
    Stextbox1->setText(progressPercent(n, total));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);  // the bar moves while the work goes on
}

void Gendbc::finish(MaintResult r) {
    last_ = r;
    StdForms* f = FrameworkControl::formSetOf(this);
    if (r == MaintResult::Command) {
        if (f) f->refreshForm();
        Getkey1->text1->setFocus();
        return;
    }
    if (r == MaintResult::Done && f) f->done(QDialog::Accepted);
}

void Gendbc::maintainClick() {
    DbMaintJob j = job();
    if (!j.data) return;
    showProgress(0, 1);
    finish(dbMaintain(j));
}

void Gendbc::updateClick() {
    DbMaintJob j = job();
    if (!j.data) return;
    showProgress(0, 1);
    finish(dbStructureUpdate(j));
}

void Gendbc::quitClick() {
    cDbcname.clear();
    cTables.clear();
    if (StdForms* f = FrameworkControl::formSetOf(this)) f->done(QDialog::Accepted);
}

}  // namespace hd::ui
