#include "settings/getpass.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>

#include "core/accounts.h"
#include "core/datacheck.h"
#include "core/globals.h"
#include "core/handover.h"
#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "core/sitefiles.h"
#include "platform/text/cp950.h"
#include "staff/keypad.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/first_paint.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/main_frame.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_errors.h"
#include "ui/style.h"

namespace hd::settings {

namespace {
// The keypad keeps the focus in the box it types into: touch buttons never take it.
QPushButton* touchButton(QWidget* parent, const QString& name, const QString& text, int w = 88, int h = 64) {
    return ui::touchButton(parent, name, text, w, h);
}
}  // namespace

Getpass::Getpass(int width, int height, LoginHooks hooks, QWidget* parent)
    : StdForms("password", parent), hooks_(std::move(hooks)) {
    setWindowTitle("系統登入處理");
    // A dialog of the main frame: the window manager keeps it over the frame, so the frame never
    // covers it when a window opened from the frame closes.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(false);
    pcondflag = 3;
    resize(width, height);

    auto* outer = new QGridLayout(Form1());
    auto* panel = new QWidget(Form1());
    panel->setObjectName("panel");
    panel->setStyleSheet(ui::css("#panel{background:@fieldGround;border:2px solid @frame;border-radius:12px;}"
                         "QLabel{font-size:20px;} QLineEdit{font-size:22px;min-height:48px;}"));
    outer->addWidget(panel, 0, 0, Qt::AlignCenter);

    auto* lay = new QGridLayout(panel);
    lay->setContentsMargins(24, 24, 24, 24);
    lay->setSpacing(10);
    auto* title = new QLabel("系統登入", panel);
    title->setObjectName("loginh");
    title->setStyleSheet(ui::headingStyle(28));
    lay->addWidget(title, 0, 0, 1, 3);
    firstHint_ = new QLabel(panel);
    firstHint_->setObjectName("firsthint");
    firstHint_->setWordWrap(true);
    firstHint_->setStyleSheet("font-size:16px;color:#7a4b00;background:#fff6dc;border:1px solid #e0b050;"
                              "border-radius:6px;padding:4px;");
    firstHint_->setMaximumWidth(460);
    firstHint_->setVisible(false);  // until the accounts are read
    lay->addWidget(firstHint_, 1, 0, 1, 3);
    // A site's own picture in place of the heading: in the working folder or along the search path.
    if (const std::filesystem::path udf = core::findSiteFile("udflogin.png"); !udf.empty())
        title->setPixmap(ui::picturePixmap(QString::fromStdString(udf.string())));
    buildLoginFields(panel, lay);
    buildKeypad(panel, lay);
    buildServerRowAndButtons(panel, lay);
    if (!cp950::trim(core::globals()._xschno).empty())
        shift_->setText(QString::fromStdString(core::globals()._xschno));
    pobjname = "Form1.panel.Stextbox1";
    account_->setFocus();
    showServer();
    // The accounts are read once the window stands (painted): a file that cannot give them is said
    // over it.
    ui::afterFirstPaint(this, [this] { showFirstHint(); });
}

void Getpass::buildLoginFields(QWidget* panel, QGridLayout* lay) {
    lay->addWidget(new QLabel("帳號", panel), 2, 0);
    account_ = new QLineEdit(panel);
    account_->setObjectName("Stextbox1");
    account_->setMaxLength(10);
    ui::refuseUnencodable(account_);
    lay->addWidget(account_, 2, 1, 1, 2);
    lay->addWidget(new QLabel("密碼", panel), 3, 0);
    password_ = new QLineEdit(panel);
    password_->setObjectName("Stextbox2");
    password_->setEchoMode(QLineEdit::Password);
    password_->setMaxLength(20);
    ui::refuseUnencodable(password_);
    lay->addWidget(password_, 3, 1, 1, 2);
    lay->addWidget(new QLabel("班別", panel), 4, 0);
    shift_ = new QLineEdit(panel);
    shift_->setObjectName("Getkey3");
    shift_->setEnabled(false);
    shift_->setMaxLength(20);
    lay->addWidget(shift_, 4, 1);
    auto* pick = touchButton(panel, "Image5", "選班", 88, 48);
    connect(pick, &QPushButton::clicked, this, &Getpass::shiftClick);
    lay->addWidget(pick, 4, 2);
}

void Getpass::buildKeypad(QWidget* panel, QGridLayout* lay) {
    auto* keys = new QWidget(panel);
    keys->setObjectName("keypad");
    auto* kl = new QGridLayout(keys);
    kl->setSpacing(6);
    const char* grid[4][4] = {{"7", "8", "9", "BACK"}, {"4", "5", "6", "CLEAR"}, {"1", "2", "3", "A"}, {"0", "A1", "A2", ""}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            QString k = grid[r][c];
            if (k.isEmpty()) continue;
            QString name = k == "BACK" ? "KBACKSPACE" : k == "CLEAR" ? "KCLEAR" : "KBTN" + k;
            QString text = k == "BACK" ? "←" : k == "CLEAR" ? "清除" : k == "A1" ? "▼" : k == "A2" ? "▲" : k;
            auto* b = touchButton(keys, name, text);
            connect(b, &QPushButton::clicked, this, [this, k] { keypad(k); });
            kl->addWidget(b, r, c);
        }
    lay->addWidget(keys, 5, 0, 1, 3);
}

void Getpass::buildServerRowAndButtons(QWidget* panel, QGridLayout* lay) {
    // The server the station cannot reach, named, with the button that tries it again.
    serverDown_ = new QLabel(panel);
    serverDown_->setObjectName("serverdown");
    serverDown_->setWordWrap(true);
    serverDown_->setStyleSheet(ui::css("font-size:18px;color:@alert;"));
    retry_ = touchButton(panel, "retrybtn", "重試連線", 160, 64);
    lay->addWidget(serverDown_, 7, 0, 1, 2);
    lay->addWidget(retry_, 7, 2);
    connect(retry_, &QPushButton::clicked, this, &Getpass::retryClick);

    auto* kb = touchButton(panel, "Image2", "鍵盤", 120, 64);
    auto* ok = touchButton(panel, "Shape2", "登入", 160, 64);
    login_ = ok;
    auto* quit = touchButton(panel, "Shape1", "離開", 160, 64);
    ok->setStyleSheet(ui::css("font-size:22px;background:@frame;color:white;"));
    auto* row = new QHBoxLayout;
    row->addWidget(kb);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(quit);
    lay->addLayout(row, 6, 0, 1, 3);

    connect(kb, &QPushButton::clicked, this, &Getpass::keyboardClick);
    connect(ok, &QPushButton::clicked, this, &Getpass::loginClick);
    connect(quit, &QPushButton::clicked, this, &Getpass::exitClick);
    connect(account_, &QLineEdit::returnPressed, this, [this] { password_->setFocus(); });
    connect(password_, &QLineEdit::returnPressed, this, &Getpass::loginClick);
    ui::trackKeyboardInput(*this, account_, "帳號");
    ui::trackKeyboardInput(*this, password_, "密碼");
}

void Getpass::showServer() {
    const bool down = !hooks_.serverDown.empty();
    serverDown_->setVisible(down);
    retry_->setVisible(down);
    login_->setEnabled(!down);
    const bool en = core::globals().english();
    if (down && !hooks_.serverWhy.empty())
        serverDown_->setText(QString::fromStdString(hooks_.serverWhy));  // the button beside it tries again
    else if (down)
        serverDown_->setText(QString::fromStdString(
            (en ? "The database server " + hooks_.serverDown +
                      " (hdserver.conf) cannot be reached. Check that it runs and the "
                      "network, then press 重試連線."
                : "無法連上資料庫伺服器 " + hooks_.serverDown +
                      " (hdserver.conf),請確認伺服器已開啟、網路正常後按「重試連線」。")));
}

void Getpass::retryClick() {
    if (hooks_.serverDown.empty()) return;
    const core::Reply opened =
        hooks_.reconnect ? hooks_.reconnect() : core::Reply::no(core::Outcome::warning("not built"));
    if (opened) {
        hooks_.serverDown.clear();
        showServer();
        showFirstHint();  // the accounts can be read now
        account_->setFocus();
        return;
    }
    if (opened.said) {
        // Said as the reconnect words it (the server and the cause); the label follows it.
        core::msgbox(opened.said);
        hooks_.serverWhy = opened.said.message;
    }
    showServer();
}

namespace {
// How the first account is made, while no account exists; empty once one does, and when the
// accounts cannot be read (that is said, as any read the data refuses).
QString firstAccountHint() {
    core::Globals& g = core::globals();
    bool any = true;
    if (g.data)
        ui::runAction([&] { any = core::anyAccount(*g.data); },
                      core::Outcome::warning("帳號資料無法讀取,無法判斷是否需要建立第一個帳號!"));
    if (any) return {};
    const std::string boot(cp950::trim(g._xbootcode));
    if (boot.empty())
        return "尚無任何帳號,開機碼也已清除:請系統管理員在工作資料夾的 sysinit.ovl 設定開機碼"
               " (_xbootcode),再以開機碼登入建立第一個帳號。";
    const QString code = QString::fromStdString(boot);
    return "新安裝尚無帳號:帳號與密碼都輸入開機碼 " + code +
           " 再按「登入」,開啟「第一個帳號建立」視窗建立管理人員帳號,之後以該帳號登入(有帳號後開機碼即失效)。";
}
}  // namespace

void Getpass::showFirstHint() {
    const QString hint = firstAccountHint();
    firstHint_->setText(hint);
    firstHint_->setVisible(!hint.isEmpty());
}

void Getpass::waitForLogin() {
    account_->clear();
    password_->clear();
    showFirstHint();
    ui::bringToFront(*this);
    account_->setFocus();
}

QLineEdit* Getpass::target() const { return pobjname.endsWith("Stextbox2") ? password_ : account_; }

void Getpass::notBuilt(const char* what) { core::msgbox(std::string("S") + what + "尚未建置"); }

void Getpass::keypad(const QString& key) {
    QLineEdit* t = target();
    // The pad's buttons by the names the keypad rule knows them by.
    QString k = key == "BACK" ? "←" : key == "CLEAR" ? "清除" : key == "A1" ? "A-" : key == "A2" ? "A+" : key;
    staff::PadState s = staff::pressKey({t->text(), t->cursorPosition()}, k, staff::PadRules::Login);
    t->setText(s.text);
    t->setFocus();
    t->setCursorPosition(s.cursor);
}

void Getpass::keyboardClick() {
    ui::keyboardButton(*this);
}

void Getpass::shiftClick() {
    if (!hooks_.seekpossch) {
        notBuilt("班別選擇視窗");
        return;
    }
    QString name = hooks_.seekpossch();
    if (!name.trimmed().isEmpty()) {
        shift_->setText(name.trimmed());
        account_->setFocus();
    }
}

void Getpass::loginClick() {
    core::Globals& g = core::globals();
    if (!g.data) {
        if (!hooks_.serverDown.empty())
            core::msgbox("W無法連上資料庫伺服器 " + hooks_.serverDown + ",請按「重試連線」");
        return;
    }
    std::string code = account_->text().toStdString();
    QString typed = password_->text();
    std::string pw = typed.toStdString();
    core::wipe(typed);
    core::Outcome said;
    core::LoginOutcome out = core::login(*g.data, code, pw, shift_->text().toStdString(), &said);
    switch (out) {
        case core::LoginOutcome::NoAccount:
            // On a new installation the refusal says how the first account is made.
            showFirstHint();
            core::msgbox("W無此帳號,請重新輸入" +
                         (firstHint_->text().isEmpty() ? std::string() : "\n\n" + firstHint_->text().toStdString()));
            account_->clear();
            account_->setFocus();
            return;
        case core::LoginOutcome::WrongPassword:
            core::msgbox("W密碼不符;請重新輸入");
            password_->clear();
            password_->setFocus();
            return;
        case core::LoginOutcome::Busy:
            core::msgbox("W帳號資料目前無法讀取(資料庫維護中?),請稍後再試");
            return;
        case core::LoginOutcome::Slowed:
            ui::showOutcome(said);
            password_->clear();
            password_->setFocus();
            return;
        case core::LoginOutcome::Unreadable:
            // Not a wait: the account table itself is damaged. Said as the data check says damage,
            // with the backup to restore, each time a login meets it; nothing more is written.
            ui::showOutcome(
                core::Outcome::warning("「登入」未完成!\n" + core::damageMet("USERMARK: " + said.message)));
            return;
        default: break;
    }
    account_->clear();
    password_->clear();  // the typed password does not stay behind in the box
    account_->setFocus();
    g.lcQuitmk.assign(1, '0');  // created at the first login; every window on the way down reads it
    pfuture1 = true;
    if (out == core::LoginOutcome::Bootstrap) {
        // The bootstrap code exists to make the first account; it leads straight there.
        if (hooks_.firstAccount) hooks_.firstAccount();
        else notBuilt("帳號建立視窗");
        waitForLogin();
        return;
    }
    if (g._xhintmark == 1) {
        if (hooks_.hintform) hooks_.hintform();
    }
    const int w = width(), h = height();
    if (g._xloginsmark == 1) {
        if (hooks_.funhk) hooks_.funhk(w, h);
        else notBuilt("主選單");
    } else {
        if (hooks_.output4) hooks_.output4(w, h);
        else notBuilt("前台收銀");
    }
    waitForLogin();
}

void Getpass::exitClick() {
    core::Globals& g = core::globals();
    core::stopCustomerDisplay();  // only while the second screen is in use or a display still runs
    // Without the data (the server never reached) there is nothing to upload or back up.
    if (g.data && settings::on(settings::named::uploadWizard) &&
        settings::on(settings::named::uploadAtExit) && hooks_.updsys)
        hooks_.updsys(1);
    if (g.data && settings::on(named::askBackupOnExit, g.flags) &&
        core::msgbox("Y 離開系統是否進行備份(Y/N)?") == core::kYes) {
        // The backup says what happened. One that stopped or failed keeps the program running, so the
        // user can put it right and leave again.
        if (!hooks_.backup7) {
            notBuilt("備份");
            return;
        }
        if (!hooks_.backup7()) return;
    }
    pfuture1 = false;
    done(QDialog::Accepted);
    emit exitRequested();
}

}  // namespace hd::settings
