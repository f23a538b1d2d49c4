/*
 * Signs a back-office user in before a maintenance console is let through. The dialog takes the
 * two fields and hands them to consoleSignIn, which compares against the bootstrap code when the
 * folder has no data file and otherwise asks core::login. A login leaves its result in
 * core::globals(), so a SignedInValues copy is made first and written back when the account is not
 * accepted. okClick turns the answer into a message or closes the dialog.
 */
#include "ui/dialogs/console_login.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

#include "core/accounts.h"
#include "core/globals.h"
#include "core/init.h"
#include "core/msgbox.h"
#include "core/signin_guard.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/maintenance/dbmaint.h"

namespace hd::ui {

// The copy and restore() must name the same seven globals. A further value set by the login needs
// a line in both, or a refused account would leave it changed.
SignedInValues::SignedInValues() {
    const core::Globals& g = core::globals();
    user_ = g._xnowuser, rights_ = g._xfunchklist, machno_ = g._xmachno, schno_ = g._xschno;
    prtno_ = g._xprtno, smark_ = g._xloginsmark, cost_ = g._xcost;
}

void SignedInValues::restore() const {
    core::Globals& g = core::globals();
    g._xnowuser = user_, g._xfunchklist = rights_, g._xmachno = machno_, g._xschno = schno_;
    g._xprtno = prtno_, g._xloginsmark = smark_, g._xcost = cost_;
}

namespace {
// Handed to signInFailed and to core::login alike, so both ways of checking name the same place.
constexpr const char* kCaption = "後台帳號確認";
}

ConsoleSignIn consoleSignIn(const std::string& account, std::string& password, core::Outcome* said) {
    // Before the start has opened them (the console of the marker), the station's free tables are
    // opened for the check: the failures are counted across restarts and written to the audit log.
    const core::StationTables tables;
    core::Globals& g = core::globals();
    const SignedInValues before;  // put back when this account may not use the console
    ConsoleSignIn out = ConsoleSignIn::Unreadable;
    std::unique_ptr<db::Database> own;
    db::Database* data = g.data.get();
    // Both tests are needed: a database already open goes to core::login whatever the folder
    // holds, and a data file not yet open is opened further down.
    if (!data && !core::folderHasData()) {
        // No data file: no account exists, so the bootstrap code alone signs in.
        if (const int wait = core::signInWait(account)) {
            // The wait is asked for before the code is compared, so even the right code is refused
            // until it has run out.
            core::wipe(password);
            if (said) *said = core::signInWaitRefusal(wait);
            return ConsoleSignIn::Slowed;
        }
        const std::string boot(cp950::trim(g._xbootcode));
        // An empty bootstrap code matches nothing. The account must equal the code and so must the
        // password; codeMatches is kept apart from match because the failure record tells a wrong
        // account from a wrong password.
        const bool codeMatches = !boot.empty() && std::string(cp950::trim(account)) == boot;
        const bool match = codeMatches && std::string(cp950::trim(password)) == boot;
        // Wiped only after the comparison, and before the branch, so that success and failure both
        // leave it wiped.
        core::wipe(password);
        if (!match) {
            core::signInFailed(account, kCaption, codeMatches ? "密碼不符" : "無此帳號");
            return ConsoleSignIn::NoMatch;
        }
        core::signInSucceeded(account);
        // Stands in for what core::login would set. The account is padded to 10 places, and smark
        // 1 is the same back-office value the switch below tests.
        g._xnowuser = cp950::pad(account, 10);
        g._xprtno = 0;
        g._xmachno.clear();
        g._xloginsmark = 1;
        return ConsoleSignIn::Ok;
    }
    try {
        // `own` keeps a database opened here alive until this function returns; g.data stays null.
        // A missing catalogue or an exception leaves `data` null, which is answered as Unreadable.
        if (!data && core::dataCatalogue()) {
            own = db::Database::open(core::folderDataLocation(), *core::dataCatalogue());
            data = own.get();
        }
    } catch (const std::exception&) {
        data = nullptr;
    }
    if (!data) {
        core::wipe(password);
        return ConsoleSignIn::Unreadable;
    }
    core::Outcome refusal;
    switch (core::login(*data, account, password, g._xschno, &refusal, kCaption)) {
        case core::LoginOutcome::Ok:
        case core::LoginOutcome::Bootstrap:
            // An accepted password is not enough: with _xloginsmark 0, say, the answer is
            // NotBackOffice although the login itself succeeded.
            out = g._xloginsmark == 1 ? ConsoleSignIn::Ok : ConsoleSignIn::NotBackOffice;
            break;
        case core::LoginOutcome::NoAccount:
        case core::LoginOutcome::WrongPassword:
            out = ConsoleSignIn::NoMatch;
            break;
        case core::LoginOutcome::Busy:
        case core::LoginOutcome::Unreadable:
            out = ConsoleSignIn::Unreadable;
            break;
        case core::LoginOutcome::Slowed:
            out = ConsoleSignIn::Slowed;
            if (said) *said = refusal;
            break;
    }
    // One restore after the switch serves all the refusals, including the login that succeeded for
    // an account without back-office rank.
    if (out != ConsoleSignIn::Ok) before.restore();
    return out;
}

ConsoleLogin::ConsoleLogin(QWidget* parent) : QDialog(parent) {
    setObjectName("consolelogin");
    setWindowTitle(tr2("後台帳號確認", "Back-office sign-in"));
    setModal(true);
    auto* lay = new QGridLayout(this);
    setStyleSheet("QLabel{font-size:20px;} QLineEdit{font-size:22px;min-height:48px;}");
    lay->addWidget(
        new QLabel(tr2("維護主控台須以後台帳號登入", "The maintenance console needs a back-office account"),
                   this),
        0, 0, 1, 2);
    lay->addWidget(new QLabel(tr2("帳號", "Account"), this), 1, 0);
    account_ = new QLineEdit(this);
    account_->setObjectName("account");
    account_->setMaxLength(10);
    refuseUnencodable(account_);
    lay->addWidget(account_, 1, 1);
    lay->addWidget(new QLabel(tr2("密碼", "Password"), this), 2, 0);
    password_ = new QLineEdit(this);
    password_->setObjectName("password");
    password_->setMaxLength(20);
    password_->setEchoMode(QLineEdit::Password);
    lay->addWidget(password_, 2, 1);
    ok_ = touchButton(this, "okbtn", tr2("確定", "OK"), 140);
    cancel_ = touchButton(this, "cancelbtn", tr2("取消", "Cancel"), 140);
    auto* keys = new QHBoxLayout;
    keys->addStretch(1);
    keys->addWidget(ok_);
    keys->addWidget(cancel_);
    lay->addLayout(keys, 3, 0, 1, 2);
    connect(ok_, &QPushButton::clicked, this, [this] { okClick(); });
    connect(cancel_, &QPushButton::clicked, this, &ConsoleLogin::reject);
    connect(account_, &QLineEdit::returnPressed, password_, qOverload<>(&QWidget::setFocus));
    connect(password_, &QLineEdit::returnPressed, this, [this] { okClick(); });
    resize(560, 280);
}

// The Cancel button, Escape and closing the window all come through here, so the password field is
// emptied whichever way the user gives up.
void ConsoleLogin::reject() {
    QString typed = password_->text();
    core::wipe(typed);
    password_->clear();
    QDialog::reject();
}

// The password field is emptied before the check runs, so each new try needs the password typed
// again while the account stays. `wait` is filled only for Slowed, the one case that shows it.
bool ConsoleLogin::okClick() {
    QString typed = password_->text();
    std::string pw = typed.toStdString();
    core::wipe(typed);
    password_->clear();
    core::Outcome wait;
    const ConsoleSignIn out = consoleSignIn(account_->text().toStdString(), pw, &wait);
    core::wipe(pw);
    switch (out) {
        case ConsoleSignIn::Ok:
            accept();
            return true;
        case ConsoleSignIn::NoMatch:
            core::msgbox(
                tr2("W帳號或密碼不符,請重新輸入", "WThe account or the password is wrong").toStdString());
            break;
        case ConsoleSignIn::NotBackOffice:
            core::msgbox("S 目前帳號無使用此功能的權限,請洽系統管理員");
            break;
        case ConsoleSignIn::Unreadable:
            core::msgbox(
                tr2("W帳號資料目前無法讀取(資料庫維護中?),請稍後再試",
                    "WThe accounts cannot be read now (maintenance under way?); please try again later")
                    .toStdString());
            break;
        case ConsoleSignIn::Slowed:
            core::msgbox(wait);
            break;
    }
    // The dialog stays open after a refusal; the focus goes to the field that was just emptied.
    password_->setFocus();
    return false;
}

// Accepted is reached only through okClick with the answer Ok. The new user's values stay in the
// globals afterwards; a caller that wants the former user back must hold its own SignedInValues.
bool signInBackOffice(QWidget* parent) {
    ConsoleLogin w(parent);
    return w.exec() == QDialog::Accepted;
}

// An empty `signIn` is replaced by the dialog over `parent`; a given one is passed on as it is, so
// the guard can run without this window.
bool backOfficeUserFor(QWidget* parent, const std::function<bool()>& signIn) {
    return backOfficeUser(signIn ? signIn : std::function<bool()>([parent] { return signInBackOffice(parent); }));
}

}  // namespace hd::ui
