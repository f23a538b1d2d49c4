/*
 * Asks for one key and hands it to the opener in pkeyvalue. The search button may fill the key box
 * through searchDialog, OK accepts with the box's text padded to width_, and cancel rejects with
 * an empty value. Derived dialogs supply the names, the lookup options and the width through the
 * protected constructor.
 */
#include "inventory/copy_from.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/style.h"

namespace hd::inventory {

CopyFrom::CopyFrom(const QString& name, const QString& title, const QString& keyCaption,
                   const ui::KeyLookupOptions& options, int width, db::DataSession& callerSession,
                   QWidget* parent)
    : StdForms(name, parent, &callerSession), width_(width) {
    setWindowTitle(title);
    pcondflag = 3;
    pxytype = 5;
    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(16, 12, 16, 12);
    auto* head = new QLabel(title, Form1());
    head->setStyleSheet(ui::headingStyle(22));
    lay->addWidget(head);
    auto* row = new QHBoxLayout;
    key = new ui::FGetKey(Form1(), "fgetkey1", keyCaption);
    // The cast limits the assignment to the lookup options the field inherits; the widget as a
    // whole is a QObject and can't be assigned.
    static_cast<ui::KeyLookupOptions&>(*key) = options;
    key->text1->setMinimumHeight(44);
    row->addWidget(key, 1);
    searchPic = ui::touchButton(Form1(), "searchpic", ui::tr2("查詢", "Find"), 72, 44);
    row->addWidget(searchPic);
    lay->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    okPic = ui::touchButton(Form1(), "okbtn", ui::tr2("確定", "OK"), 110, 56);
    cancelPic = ui::touchButton(Form1(), "cancelbtn", ui::tr2("取消", "Cancel"), 110, 56);
    buttons->addWidget(okPic);
    buttons->addWidget(cancelPic);
    lay->addLayout(buttons);
    connect(searchPic, &QPushButton::clicked, this, &CopyFrom::searchClick);
    connect(okPic, &QPushButton::clicked, this, &CopyFrom::okClick);
    connect(cancelPic, &QPushButton::clicked, this, &CopyFrom::cancelClick);
    resize(600, 220);
}

void CopyFrom::searchClick() {
    ui::CallerVar v{"found", QString()};
    if (searchDialog) searchDialog(v);
    // The variable starts empty, so without a searchDialog, or when it leaves the variable alone,
    // nothing is found and the text already in the box stays.
    const std::string found(cp950::trim(v.value.toString().toStdString()));
    if (!found.empty()) key->text1->typeText(QString::fromStdString(found));
    key->text1->setFocus();
}

void CopyFrom::okClick() {
    // With a width of 10, the key A12 is answered as A12 and seven blanks. An empty box gives ten
    // blanks, which differs from the empty string cancel leaves.
    pkeyvalue = QString::fromStdString(cp950::pad(key->text().toStdString(), width_));
    done(QDialog::Accepted);
}

void CopyFrom::cancelClick() {
    pkeyvalue = QString();
    done(QDialog::Rejected);
}

}  // namespace hd::inventory
