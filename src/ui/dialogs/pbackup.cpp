/*
 * Lets the user pick a source and a target folder and hands both to the backup run. The
 * constructor builds the two folder rows, the line about weekly backups, the warnings and the
 * buttons. The browse buttons and the on-screen keyboard only fill the fields; nothing is copied
 * until confirm() reads them.
 */
#include "ui/dialogs/pbackup.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/backup.h"
#include "core/globals.h"
#include "ui/controls/dialog_kit.h"
#include "ui/dialogs/getdir.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"

namespace hd::ui {

PBackup::PBackup(QWidget* parent, db::DataSession* callerSession)
    : StdForms("pbackup", parent, callerSession) {
    setWindowTitle("資料庫備份");
    pcondflag = 3;  // the folder fields take input
    const QString work = QString::fromStdString(core::globals().workDir.string());
    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(24, 16, 24, 16);
    lay->setSpacing(14);
    lay->addWidget(touchLabel(Form1(), "slabel1", "資料庫備份", 28));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(14);
    // Builds one folder row and returns its field. Captions are numbered from r + 2 because
    // slabel1 is the heading, so rows 0 and 1 get slabel2 and slabel3.
    auto row = [&](int r, const char* caption, const QString& value, const char* box, const char* button) {
        grid->addWidget(touchLabel(Form1(), QString("slabel%1").arg(r + 2), caption), r, 0);
        auto* t = new STextBox(Form1(), box);
        t->setText(value);
        t->setMinimumHeight(kTouchKey - 8);
        setPixelFont(t, kTouchTextPx);
        grid->addWidget(t, r, 1);
        QPushButton* b = touchButton(Form1(), button, "瀏覽", 110);
        grid->addWidget(b, r, 2);
        // The field pointer is captured by value, since t is a local that is gone by the time the
        // button is touched.
        connect(b, &QPushButton::clicked, this, [this, t] { browse(t); });
        return t;
    };
    // The target is never inside the working folder: by default the backup medium's BAK.
    defaultTarget_ = QString::fromStdString(core::pbackupDefaultTarget().string()) + "/";
    source_ = row(0, "資料庫來源", work + "/data/", "Stextbox1", "Command1");
    // defaultTarget_ has to be filled before this row; confirm() later compares the field with it,
    // trailing slash included.
    target_ = row(1, "資料存放目錄", defaultTarget_, "Stextbox2", "Command2");
    grid->setColumnStretch(1, 1);
    lay->addLayout(grid);
    // Where the backups go, so that the user finds them.
    const core::RotationPlace place = core::rotationPlace();
    // A disk setting that is empty or holds only spaces counts as not set, and the remark about
    // the user's own folder is then added.
    where_ = touchLabel(Form1(), "slabel7",
                        "每週備份位置:" + QString::fromStdString(place.root.string()) +
                            (core::globals()._xbkdisk.find_first_not_of(' ') == std::string::npos
                                 ? QString("(未設定備份磁碟,存放於本使用者的資料夾)")
                                 : QString()),
                        18);
    where_->setWordWrap(true);
    // Lets the user select the path and copy it.
    where_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lay->addWidget(where_);

    lay->addSpacing(10);
    lay->addWidget(touchLabel(Form1(), "slabel4", "注意", 22));
    lay->addWidget(touchLabel(Form1(), "slabel5", "1.執行本功能,系統必需於專用狀況下", 20));
    lay->addWidget(touchLabel(Form1(), "slabel6", "2.請確認無其他使用者，以免造成資料的流失", 20));
    lay->addStretch(1);

    auto* buttons = new QHBoxLayout;
    QPushButton* kb = touchButton(Form1(), "keyboardbtn", "鍵盤", 150);
    buttons->addWidget(kb);
    buttons->addStretch(1);
    QPushButton* ok = touchButton(Form1(), "okbtn", "確定", 150);
    QPushButton* quit = touchButton(Form1(), "quitbtn", "離開", 150);
    buttons->addWidget(ok);
    buttons->addWidget(quit);
    lay->addLayout(buttons);
    // A folder typed on the screen's keyboard goes into the field that last had the focus.
    trackKeyboardInput(*this, source_, "資料庫來源");
    trackKeyboardInput(*this, target_, "資料存放目錄");
    connect(kb, &QPushButton::clicked, this, [this] { keyboardButton(*this); });
    connect(ok, &QPushButton::clicked, this, [this] { confirm(); });
    // Leaving also ends as accepted, so the dialog's result does not tell whether a backup was
    // made.
    connect(quit, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    resize(900, 520);
}

void PBackup::browse(STextBox* field) {
    // The picker starts in the process's current directory, whatever the field holds.
    field->typeText(getDir(this, QDir::currentPath(), "請選擇一磁碟目錄"));
}

bool PBackup::confirm() {
    // Comes first because the lines below read both fields, and input still pending would
    // otherwise be missed.
    commitPendingInput();
    // The folder the window offers is made when it is missing; any other must be there.
    if (target_->text().trimmed() == defaultTarget_) QDir().mkpath(defaultTarget_);
    // The window stays open whether the run succeeds or not, as nothing here calls done().
    return core::pbackupRun(source_->text().toStdString(), target_->text().toStdString(), &showOutcome);
}

}  // namespace hd::ui
