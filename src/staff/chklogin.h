#pragma once
// The staff confirmation keypads: `chklogin2` asks an account and its password, `chklogin3` the
// account alone (typed, or read by a card reader that types), `class2` an account, its password
// and a shift. All three are one window with the form-set name "chklogin2", so one site script
// serves them. They answer who confirmed as a value and leave the signed-in user's flags alone.
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <functional>
#include <optional>

#include "staff/keypad.h"
#include "ui/forms/stdforms.h"

namespace hd::staff {

enum class PadKind { Chklogin2, Chklogin3, Class2 };

// Who confirmed. Callers turn it into their cUserno (and a manager test); the keypads never write
// `_xloginsmark`, which stays the signed-in user's.
struct StaffConfirm {
    bool confirmed = false;
    QString account = QString(10, ' ');  // the account (10 places), the bootstrap code as set, or 10 blanks
    int smark = 0;                       // its manager flag; the bootstrap account counts as a manager
    bool secretGiven = false;            // its password was checked
    // A manager has confirmed: a manager account (or the bootstrap account) with its password.
    bool manager() const { return confirmed && smark == 1 && secretGiven; }
};

// Slowed: the account failed too often at this station and must wait `waitSeconds`
// (core/signin_guard.h); nothing was checked.
enum class StaffCheck { Confirmed, Refused, Unreadable, Slowed };
struct StaffCheckResult {
    StaffCheck verdict = StaffCheck::Refused;
    StaffConfirm who;
    int waitSeconds = 0;
};

// The check of "確定" over USERMARK as it stands at this moment. The account is the typed text cut or
// filled to 10 places and compared in all ten (case and a leading blank count, a blank account never
// matches); the password goes through core::verifyPassword only, so a stored text that is no hash
// never matches. While USERMARK has no live row only the bootstrap code passes (in both boxes of
// chklogin2; class2 has no bootstrap account). A refusal counts towards the account's wait and is
// written to the audit log; a confirmation clears the count.
StaffCheckResult checkStaff(db::Database& data, PadKind kind, const QString& account,
                            const QString& password);

class Chklogin2 : public ui::StdForms {
    Q_OBJECT
public:
    explicit Chklogin2(PadKind kind, QWidget* parent = nullptr, db::DataSession* callerSession = nullptr);

    PadKind kind() const { return kind_; }
    // The account already known: shown, locked, and only its password is asked.
    void lockAccount(const QString& account);

    QLabel* prompt = nullptr;          // Slabel1
    QLineEdit* accountBox = nullptr;   // Stextbox1
    QLineEdit* passwordBox = nullptr;  // Stextbox2 (not on chklogin3)
    QLineEdit* shiftBox = nullptr;     // Stextbox3 (class2 only)
    QChar letter() const { return letter_; }

    // A key of the pad by its rule name ("7", "←", kLetterKey, "A+" …); the box that last had the
    // focus takes it.
    void press(const QString& key);
    void okClick();
    void cancelClick();
    void shiftClick();
    void keyboardClick();

    // The answer once closed.
    const StaffConfirm& answer() const { return answer_; }
    QString cUserno = QString(10, ' ');  // class2: the account, or 10 blanks
    QString cSchno = QString(10, ' ');   // class2: the shift box's whole text, or 10 blanks

    // The shift picker of the "班別" key: a shift name or "" (seekpossch unless set).
    std::function<QString()> pickShift;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QLineEdit* target() const;
    void showPrompt(QLineEdit* box);
    void nextBox(QLineEdit* from);
    PadKind kind_;
    QChar letter_ = u'A';
    QPushButton* letterKey_ = nullptr;
    StaffConfirm answer_;
};

// The keypads as callers open them.
StaffConfirm chklogin2(QWidget* parent = nullptr, db::DataSession* callerSession = nullptr);
StaffConfirm chklogin3(QWidget* parent = nullptr, db::DataSession* callerSession = nullptr);
struct ShiftChangeAnswer {
    QString cUserno = QString(10, ' ');
    QString cSchno = QString(10, ' ');
};
ShiftChangeAnswer class2(QWidget* parent = nullptr, db::DataSession* callerSession = nullptr);

// A manager confirms a protected action (the cashier's returns). With 2/244 '1' the account and its
// password on chklogin2. With '0' the account-only keypad identifies who it is; a manager account
// then gives its password on the same keypad with the account locked, so a staff number alone never
// confirms a manager. The answer's manager() says whether it may go on.
StaffConfirm confirmManager(QWidget* parent = nullptr, db::DataSession* callerSession = nullptr);

}  // namespace hd::staff
