#include "staff/chklogin.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>

#include "core/accounts.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/basic.h"
#include "core/signin_guard.h"
#include "platform/text/cp950.h"
#include "staff/pickers.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/keyboard_button.h"
#include "ui/style.h"

namespace hd::staff {

namespace {

StaffCheckResult checkNow(db::Database& data, PadKind kind, const std::string& typed, const std::string& code,
                          const QString& password) {
    StaffCheckResult r;
    const bool withPassword = kind != PadKind::Chklogin3;
    try {
        if (!core::anyAccount(data)) {
            if (kind == PadKind::Class2) return r;
            const std::string boot = core::globals()._xbootcode;
            const std::string bootTrimmed(cp950::trim(boot));
            if (bootTrimmed.empty() || std::string(cp950::trim(typed)) != bootTrimmed) return r;
            if (withPassword && std::string(cp950::trim(password.toStdString())) != bootTrimmed) return r;
            r.verdict = StaffCheck::Confirmed;
            r.who = {true, QString::fromStdString(boot), 1, withPassword};
            return r;
        }
        if (cp950::trim(typed).empty()) return r;
        // Stored texts keep no trailing blanks; leading ones and the letter case count.
        const std::string stored(cp950::rtrim(code));
        const std::string pw = password.toStdString();
        data.query(
            R"(SELECT "logid", "smark" FROM "USERMARK" WHERE "_del" = 0 AND "logno" = ? ORDER BY "_recno")",
            {stored}, [&](const db::RowReader& row) {
                if (withPassword && !core::verifyPassword(pw, row.text(0))) return true;
                r.verdict = StaffCheck::Confirmed;
                r.who = {true, QString::fromStdString(code), static_cast<int>(row.int64(1)), withPassword};
                return false;
            });
    } catch (const db::DbError&) {
        r.verdict = StaffCheck::Unreadable;
    }
    return r;
}

}  // namespace

StaffCheckResult checkStaff(db::Database& data, PadKind kind, const QString& account,
                            const QString& password) {
    const std::string typed = account.toStdString();
    const std::string code = cp950::pad(typed, 10);
    if (const int wait = core::signInWait(code)) {
        StaffCheckResult r;
        r.verdict = StaffCheck::Slowed;
        r.waitSeconds = wait;
        return r;
    }
    StaffCheckResult r = checkNow(data, kind, typed, code, password);
    if (r.verdict == StaffCheck::Confirmed)
        core::signInSucceeded(code);
    else if (r.verdict == StaffCheck::Refused)
        core::signInFailed(code, "人員刷卡確認視窗",
                           kind == PadKind::Chklogin3 ? "無此帳號" : "帳號或密碼不符");
    return r;
}

namespace {

QLineEdit* padBox(QWidget* parent, const char* name, bool masked) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    b->setMinimumHeight(52);
    ui::setPixelFont(b, ui::kTouchTextPx);
    if (masked) b->setEchoMode(QLineEdit::Password);
    ui::refuseUnencodable(b);
    return b;
}

}  // namespace

Chklogin2::Chklogin2(PadKind kind, QWidget* parent, db::DataSession* callerSession)
    : StdForms("chklogin2", parent, callerSession), kind_(kind) {
    setWindowTitle("人員刷卡確認視窗");  // named in the audit log only; no title bar shows it
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    pcondflag = 3;
    pxytype = 5;
    Form1()->setObjectName("Form1");
    Form1()->setStyleSheet(ui::css("#Form1{background:@fieldGround;border:2px solid @frame;}"));

    auto* lay = new QGridLayout(Form1());
    lay->setContentsMargins(18, 18, 18, 18);
    lay->setHorizontalSpacing(8);
    lay->setVerticalSpacing(8);
    prompt = ui::touchLabel(Form1(), "Slabel1", "人員帳號", 24);
    prompt->setStyleSheet(ui::headingStyle(0));
    lay->addWidget(prompt, 0, 0, 1, 4);
    int row = 1;
    // Every box with its caption before it.
    auto caption = [&](const char* name, const QString& text) {
        lay->addWidget(ui::touchLabel(Form1(), name, text, 20), row, 0);
    };
    caption("accountcaption", "人員帳號");
    accountBox = padBox(Form1(), "Stextbox1", kind == PadKind::Chklogin3);
    lay->addWidget(accountBox, row++, 1, 1, 3);
    std::vector<QLineEdit*> boxes = {accountBox};
    if (kind != PadKind::Chklogin3) {
        caption("passwordcaption", "人員密碼");
        passwordBox = padBox(Form1(), "Stextbox2", true);
        lay->addWidget(passwordBox, row++, 1, 1, 3);
        boxes.push_back(passwordBox);
    }
    if (kind == PadKind::Class2) {
        caption("shiftcaption", "換入班別");
        shiftBox = padBox(Form1(), "Stextbox3", false);
        shiftBox->setPlaceholderText("按「班別」選擇");
        lay->addWidget(shiftBox, row, 1, 1, 2);
        auto* sch = ui::touchButton(Form1(), "schbtn", "班別", 110, 52);
        connect(sch, &QPushButton::clicked, this, &Chklogin2::shiftClick);
        lay->addWidget(sch, row++, 3);
        boxes.push_back(shiftBox);
    }

    struct Key {
        const char* name;
        QString caption;
        QString rule;
    };
    const std::vector<std::vector<Key>> keys = {
        {{"key7", "7", "7"}, {"key8", "8", "8"}, {"key9", "9", "9"}, {"keyback", "←", "←"}},
        {{"key4", "4", "4"}, {"key5", "5", "5"}, {"key6", "6", "6"}, {"keyclear", "清除", "清除"}},
        {{"key1", "1", "1"}, {"key2", "2", "2"}, {"key3", "3", "3"}, {"keyminus", "－", "－"}},
        {{"key0", "0", "0"}, {"keydot", ".", "."}, {"keycolon", ":", ":"}, {"keyat", "@", "@"}},
        {{"keyletter", "A", kLetterKey},
         {"keydown", "A-", "A-"},
         {"keyup", "A+", "A+"},
         {"keyphrase", "片語", "片語"}},
    };
    for (const auto& line : keys) {
        int col = 0;
        for (const Key& k : line) {
            QPushButton* b = ui::touchButton(Form1(), k.name, k.caption, 110, 64);
            connect(b, &QPushButton::clicked, this, [this, rule = k.rule] { press(rule); });
            if (k.rule == kLetterKey) letterKey_ = b;
            lay->addWidget(b, row, col++);
        }
        ++row;
    }
    auto* kb = ui::touchButton(Form1(), "keyboardbtn", QString(), 110, 64);
    kb->setIcon(QIcon::fromTheme("input-keyboard"));
    kb->setIconSize(QSize(40, 40));
    if (kb->icon().isNull()) kb->setText("⌨");
    kb->setToolTip("鍵盤");
    connect(kb, &QPushButton::clicked, this, &Chklogin2::keyboardClick);
    lay->addWidget(kb, row, 0);
    auto* cancel = ui::touchButton(Form1(), "cancelbtn", "取消", 110, 64);
    connect(cancel, &QPushButton::clicked, this, &Chklogin2::cancelClick);
    lay->addWidget(cancel, row, 2);
    auto* ok = ui::touchButton(Form1(), "okbtn", "確定", 110, 64);
    ok->setStyleSheet(ui::css("background:@frame;color:white;"));
    connect(ok, &QPushButton::clicked, this, &Chklogin2::okClick);
    lay->addWidget(ok, row, 3);

    static const QStringList labels = {"人員帳號", "人員密碼", "班別"};
    for (size_t i = 0; i < boxes.size(); ++i) {
        QLineEdit* b = boxes[i];
        ui::trackKeyboardInput(*this, b,
                               kind == PadKind::Chklogin3 ? labels[0] : labels[static_cast<int>(i)]);
        b->installEventFilter(this);
        // Enter (also the one that ends a card read) moves on and confirms nothing.
        connect(b, &QLineEdit::returnPressed, this, [this, b] { nextBox(b); });
    }
    pickShift = [this] { return seekpossch(session(), this); };
    pobjname = ui::objectPath(accountBox);
    accountBox->setFocus();
    resize(500, kind == PadKind::Chklogin3 ? 560 : kind == PadKind::Chklogin2 ? 620 : 690);
}

void Chklogin2::lockAccount(const QString& account) {
    accountBox->setText(QString::fromStdString(std::string(cp950::rtrim(account.toStdString()))));
    accountBox->setReadOnly(true);
    accountBox->setEnabled(false);
    if (passwordBox) {
        pobjname = ui::objectPath(passwordBox);
        passwordBox->setFocus();
        showPrompt(passwordBox);
    }
}

bool Chklogin2::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusIn)
        if (auto* b = qobject_cast<QLineEdit*>(o)) showPrompt(b);
    return StdForms::eventFilter(o, e);
}

void Chklogin2::showPrompt(QLineEdit* box) {
    if (kind_ == PadKind::Chklogin3) return;  // always the account
    prompt->setText(box == passwordBox ? "人員密碼" : box == shiftBox ? "班別" : "人員帳號");
}

QLineEdit* Chklogin2::target() const {
    auto* b = qobject_cast<QLineEdit*>(widgetAt(pobjname));
    return b && b->isEnabled() ? b : (accountBox->isEnabled() ? accountBox : passwordBox);
}

void Chklogin2::nextBox(QLineEdit* from) {
    std::vector<QLineEdit*> order;
    for (QLineEdit* b : {accountBox, passwordBox, shiftBox})
        if (b && b->isEnabled()) order.push_back(b);
    auto it = std::find(order.begin(), order.end(), from);
    QLineEdit* next = it == order.end() || std::next(it) == order.end() ? order.front() : *std::next(it);
    pobjname = ui::objectPath(next);
    next->setFocus();
    showPrompt(next);
}

void Chklogin2::press(const QString& key) {
    QLineEdit* box = target();
    if (!box) return;
    PadState s = pressKey({box->text(), box->cursorPosition(), letter_}, key);
    if (s.text != box->text()) box->setText(s.text);
    box->setCursorPosition(s.cursor);
    box->setFocus();
    if (s.letter != letter_) {
        letter_ = s.letter;
        letterKey_->setText(QString(letter_));
    }
}

void Chklogin2::keyboardClick() {
    ui::keyboardButton(*this);
    if (QLineEdit* box = target()) box->setFocus();
}

void Chklogin2::shiftClick() {
    if (!shiftBox) return;
    const QString name = pickShift ? pickShift() : QString();
    if (!name.trimmed().isEmpty()) shiftBox->setText(name);
    pobjname = ui::objectPath(shiftBox);
    shiftBox->setFocus();
    showPrompt(shiftBox);
}

void Chklogin2::okClick() {
    QLineEdit* keep = target();
    const StaffCheckResult r =
        checkStaff(session().db(), kind_, accountBox->text(), passwordBox ? passwordBox->text() : QString());
    if (r.verdict != StaffCheck::Confirmed) {
        core::msgbox(r.verdict == StaffCheck::Unreadable
                         ? core::Outcome::warning("帳號資料目前無法讀取(資料庫維護中?),請稍後再試")
                     : r.verdict == StaffCheck::Slowed ? core::signInWaitRefusal(r.waitSeconds)
                                                       : core::Outcome::info("無法通過驗證"));
        if (keep) keep->setFocus();
        return;
    }
    answer_ = r.who;
    if (kind_ == PadKind::Class2) {
        cUserno = QString::fromStdString(cp950::pad(accountBox->text().toStdString(), 10));
        cSchno = shiftBox->text();
        pkeyvalue = cUserno;
    } else {
        pkeyvalue = answer_.account;
    }
    if (passwordBox) passwordBox->clear();  // the typed password does not stay behind
    done(QDialog::Accepted);
}

void Chklogin2::cancelClick() {
    answer_ = StaffConfirm{};
    cUserno = cSchno = QString(10, ' ');
    pkeyvalue = QString(10, ' ');
    if (passwordBox) passwordBox->clear();
    done(QDialog::Rejected);
}

namespace {
StaffConfirm openPad(PadKind kind, QWidget* parent, db::DataSession* s) {
    Chklogin2 w(kind, parent, s);
    w.run();
    return w.answer();
}
}  // namespace

StaffConfirm chklogin2(QWidget* parent, db::DataSession* s) {
    return openPad(PadKind::Chklogin2, parent, s);
}
StaffConfirm chklogin3(QWidget* parent, db::DataSession* s) {
    return openPad(PadKind::Chklogin3, parent, s);
}

ShiftChangeAnswer class2(QWidget* parent, db::DataSession* s) {
    Chklogin2 w(PadKind::Class2, parent, s);
    w.run();
    return {w.cUserno, w.cSchno};
}

StaffConfirm confirmManager(QWidget* parent, db::DataSession* s) {
    if (settings::on(settings::named::confirmWithPassword)) return chklogin2(parent, s);
    StaffConfirm who = chklogin3(parent, s);
    if (!who.confirmed || who.smark != 1) return who;  // cancelled, or no manager account
    Chklogin2 w(PadKind::Chklogin2, parent, s);
    w.lockAccount(who.account);
    w.run();
    return w.answer();
}

}  // namespace hd::staff
