/*
 * Builds a dialog that takes a staff number, a name and a password typed twice, and turns them
 * into one staff row and one account row. The OK button runs okClick, which compares the two
 * passwords and hands the text to createFirstAccount; that function does the checking and the
 * saving. A refusal comes back as an Outcome and leaves the window open, while success closes it
 * as accepted. The global data must already be open, since it is dereferenced unchecked.
 */
#include "settings/first_account.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "core/accounts.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/dialogs/zdkeyboard.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"

namespace hd::settings {

core::Outcome createFirstAccount(const std::string& salesno, const std::string& salesname,
                                 std::string& password) {
    core::Globals& g = core::globals();
    if (cp950::trim(salesno).empty())
        return core::Outcome::info("員工帳號不可空白,請輸入員工編號", "salesno");
    // Trimming serves only this blank test: a password of spaces is refused, but " ab" is later
    // hashed with its leading space.
    if (cp950::trim(password).empty()) return core::Outcome::info("員工密碼不可空白,請輸入密碼", "pw1");
    // Tested before any row is touched, so a second account can't be made by this route.
    if (core::anyAccount(*g.data)) return core::Outcome::info("已有帳號,請以帳號登入");
    db::DataSession s(*g.data);
    db::Cursor& staff = s.use("SALES");
    db::Cursor& acct = s.use("USERMARK");
    staff.setBuffering(db::Buffering::Table);
    acct.setBuffering(db::Buffering::Table);
    // One trimmed code serves the lookup, the staff row and logno, so the two rows agree: " A01 "
    // is stored as "A01" in both.
    const std::string code(cp950::trim(salesno));
    // A number already on file keeps its row as it is; the name typed in the window is then
    // ignored.
    if (!staff.locateEqual({{"salesno", db::Value(code)}})) {
        staff.appendBlank();
        staff.replace("salesno", db::Value(code));
        staff.replace("salesname", db::Value(std::string(cp950::trim(salesname))));
        staff.replace("startdate", db::Value(g._xtoday));
    }
    acct.appendBlank();
    acct.replace("logno", db::Value(code));
    acct.replace("logid", db::Value(core::hashPassword(password)));
    // This empties the caller's string even if the save below fails, so another try must supply
    // the password again.
    core::wipe(password);
    acct.replace("smark", db::Value(1));
    acct.replace("costmk", db::Value(1));
    auto r = s.saveTogether({&staff, &acct}, true);
    for (const auto& x : r)
        if (!x.ok) return core::Outcome::info("存檔不成功!請重存!(" + x.error + ")");
    return {};
}

FirstAccount::FirstAccount(QWidget* parent) : StdForms("firstacct", parent) {
    setWindowTitle("第一個帳號建立");
    pcondflag = 3;
    pxytype = 5;
    auto* lay = new QGridLayout(Form1());
    Form1()->setStyleSheet("QLabel{font-size:20px;} QLineEdit{font-size:22px;min-height:48px;}");
    auto* head = new QLabel("尚無任何帳號:請建立第一個管理人員帳號", Form1());
    lay->addWidget(head, 0, 0, 1, 2);
    auto field = [&](int row, const char* caption, const char* name, int max, bool masked) {
        lay->addWidget(new QLabel(caption, Form1()), row, 0);
        auto* e = new QLineEdit(Form1());
        // "salesno" and "pw1" are also the field names createFirstAccount puts in its refusals, so
        // change them together.
        e->setObjectName(name);
        e->setMaxLength(max);
        ui::refuseUnencodable(e);
        if (masked) e->setEchoMode(QLineEdit::Password);
        lay->addWidget(e, row, 1);
        return e;
    };
    salesno = field(1, "員工編號", "salesno", 10, false);
    salesname = field(2, "員工名稱", "salesname", 10, false);
    pw1 = field(3, "密碼", "pw1", 20, true);
    pw2 = field(4, "再輸入一次密碼", "pw2", 20, true);
    QPushButton* ok = ui::touchButton(Form1(), "okbtn", "確定", 140, 64);
    QPushButton* cancel = ui::touchButton(Form1(), "cancelbtn", "取消", 140, 64);
    QPushButton* kb = ui::touchButton(Form1(), "keyboardbtn", "鍵盤", 140, 64);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(kb);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    lay->addLayout(buttons, 5, 0, 1, 2);
    // The empty row 6 takes the spare height and keeps the rows above it together.
    lay->setRowStretch(6, 1);
    // Touch only: the on-screen keyboard types into the box that last had the focus.
    pobjname = "Form1.salesno";
    ui::trackKeyboardInput(*this, salesno, "員工編號");
    ui::trackKeyboardInput(*this, salesname, "員工名稱");
    ui::trackKeyboardInput(*this, pw1, "密碼");
    ui::trackKeyboardInput(*this, pw2, "再輸入一次密碼");
    connect(kb, &QPushButton::clicked, this, [this] { ui::keyboardButton(*this); });
    connect(ok, &QPushButton::clicked, this, [this] { okClick(); });
    connect(cancel, &QPushButton::clicked, this, [this] {
        pw1->clear();
        pw2->clear();
        done(QDialog::Rejected);
    });
    resize(640, 420);
}

bool FirstAccount::okClick() {
    if (pw1->text() != pw2->text()) {
        core::msgbox("S 兩次輸入的密碼不同,請重新輸入");
        pw2->clear();
        pw2->setFocus();
        return false;
    }
    std::string pw = pw1->text().toStdString();
    const core::Outcome problem =
        createFirstAccount(salesno->text().toStdString(), salesname->text().toStdString(), pw);
    // Still needed here, because the early refusals return before createFirstAccount reaches its
    // own wipe.
    core::wipe(pw);
    // An Outcome tests true when it carries a refusal. The boxes stay filled, so the next press
    // reads the password afresh.
    if (problem) {
        ui::showOutcome(problem);
        return false;
    }
    pw1->clear();
    pw2->clear();
    core::msgbox("S帳號建立完成,請以新帳號登入");
    done(QDialog::Accepted);
    return true;
}

}  // namespace hd::settings
