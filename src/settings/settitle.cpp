/*
 * Builds a window with one line edit for each row of a fixed table of company details, and saves
 * them together. The constructor walks that table, sets each box's limits and registers the box
 * with edits_ under the settings member it edits. The OK handler then needs only one save call on
 * edits_, and it closes the window only when that call succeeds; the cancel handler closes without
 * calling it.
 */
#include "settings/settitle.h"

#include <QGridLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>

#include "core/globals.h"
#include "core/msgbox.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/dialogs/ebook.h"
#include "ui/dialogs/zdkeyboard.h"
#include "ui/forms/tutorial.h"

namespace hd::settings {

const std::array<Settitle::Field, 9>& Settitle::fieldDefs() {
    using V = core::SettingsValues;
    // Built once, on the first call. A row's position decides its grid row, its object name and
    // its index in fields, so reordering rows renames the boxes.
    static const std::array<Field, 9> f = {{
        {"_xtitle", "公司名稱", 60, &V::_xtitle},
        {"_xaddress", "公司地址", 70, &V::_xaddress},
        {"_xtel", "電話", 30, &V::_xtel},
        {"_xfax", "傳真", 30, &V::_xfax},
        {"_xmail", "電子郵件", 70, &V::_xmail},
        {"_xip", "網址", 70, &V::_xip},
        {"_xetitle", "英文名稱", 70, &V::_xetitle},
        {"_xeaddress1", "英文地址一", 70, &V::_xeaddress1},
        {"_xeaddress2", "英文地址二", 70, &V::_xeaddress2},
    }};
    return f;
}

Settitle::Settitle(QWidget* parent) : StdForms("settitle", parent) {
    // The help button passes this title to Ebook::help, so a new wording also changes what help is
    // asked for.
    setWindowTitle("啟動作業設定");
    pcondflag = 3;
    core::Globals& g = core::globals();
    pxytype = g._checkmode == 1 ? 4 : 5;
    auto* lay = new QGridLayout(Form1());
    Form1()->setStyleSheet("QLabel{font-size:18px;} QLineEdit{font-size:18px;min-height:44px;}");
    const auto& defs = fieldDefs();
    for (size_t i = 0; i < defs.size(); ++i) {
        lay->addWidget(new QLabel(defs[i].caption, Form1()), static_cast<int>(i), 0);
        auto* e = new QLineEdit(Form1());
        // Names count from 1 while the table counts from 0: _xtitle is getkey1 and _xeaddress2 is
        // getkey9.
        e->setObjectName(QString("getkey%1").arg(i + 1));
        ui::refuseUnencodable(e);          // the company's name and address are printed
        ui::holdPlaces(e, defs[i].width);  // places, as the field and the printers count them
        edits_.value(e, defs[i].value, defs[i].width);
        lay->addWidget(e, static_cast<int>(i), 1);
        // Form1 owns the box as its Qt parent; this pointer must not be deleted separately.
        fields[i] = e;
    }
    QPushButton* ok = ui::touchButton(Form1(), "okbtn", "確定", 140, 64);
    QPushButton* cancel = ui::touchButton(Form1(), "cancelbtn", "取消", 140, 64);
    // The nine boxes fill grid rows 0 to 8, so the buttons start at row 9; a tenth box would land
    // on this row.
    lay->addWidget(ok, 9, 0);
    lay->addWidget(cancel, 9, 1, Qt::AlignRight);
    QPushButton* kb = ui::touchButton(Form1(), "keyboardbtn", "鍵盤", 140, 64);
    QPushButton* help = ui::touchButton(Form1(), "helpbtn", "說明", 140, 64);
    QPushButton* teach = ui::touchButton(Form1(), "teachbtn", "教學", 140, 64);
    connect(teach, &QPushButton::clicked, this, [] { ui::openTutorial("settitle"); });
    lay->addWidget(teach, 11, 0);
    lay->addWidget(kb, 10, 0);
    lay->addWidget(help, 10, 1, Qt::AlignRight);
    connect(kb, &QPushButton::clicked, this, [] {
        // The desktop's own touch keyboard, as the settings name it; nothing is run through a shell.
        const auto& cmd = ui::ZdKeyboard::systemKeyboard();
        // The empty test comes first, so no start is tried without a program. A detached program
        // is not waited for and outlives this window.
        if (cmd.program.isEmpty() || !QProcess::startDetached(cmd.program, cmd.arguments))
            core::msgbox("S系統觸控鍵盤未設定或無法啟動");
    });
    connect(help, &QPushButton::clicked, this, [this] { ui::Ebook::help(windowTitle(), this); });
    connect(ok, &QPushButton::clicked, this, &Settitle::okClick);
    connect(cancel, &QPushButton::clicked, this, &Settitle::cancelClick);
    resize(900, 700);
}

void Settitle::okClick() {
    // A typed text keeps its whole width in places, blanks included, as the public always has.
    std::string err;
    // On failure the window stays open with the typed texts, so OK can be pressed again.
    if (!edits_.save(&err)) {
        core::msgbox("W設定檔無法寫入:" + err);
        return;
    }
    core::msgbox("S更新完成");
    done(QDialog::Accepted);
}

void Settitle::cancelClick() {
    done(QDialog::Rejected);
}

}  // namespace hd::settings
