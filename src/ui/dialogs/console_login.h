#pragma once
// The back-office sign-in in front of the maintenance consoles (`zdtool` at the marker, the
// operator commands of `autondx` at start-up): an account and its password, checked by core::login
// on the data file. Only a back-office user (`smark` 1) passes; the bootstrap code only while no
// account exists. Before the program has opened its data file, the file is opened for the check
// alone.
#include <QDialog>
#include <functional>
#include <string>

#include "core/outcome.h"

class QLineEdit;
class QPushButton;

namespace hd::ui {

// Slowed: the account failed too often at this station and must wait (core/signin_guard.h).
enum class ConsoleSignIn { Ok, NoMatch, NotBackOffice, Unreadable, Slowed };

// The values a login sets, as they are when this is made, to be put back: after a refused account,
// or when a sign-in made for a console ends with it.
struct SignedInValues {
    SignedInValues();
    void restore() const;

private:
    std::string user_, rights_, machno_, schno_;
    int prtno_, smark_, cost_;
};

// The check without a window. On Ok the signed-in values are set as the login sets them; on any
// other answer they are as they were. `password` is wiped. On Slowed `*said` says how long to wait.
ConsoleSignIn consoleSignIn(const std::string& account, std::string& password, core::Outcome* said = nullptr);

class ConsoleLogin : public QDialog {
    Q_OBJECT
public:
    explicit ConsoleLogin(QWidget* parent = nullptr);

    QLineEdit* account() const { return account_; }
    QLineEdit* password() const { return password_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    // OK: true when a back-office user signed in (the dialog is then accepted); otherwise it says
    // why and waits for the next try.
    bool okClick();

protected:
    void reject() override;

private:
    QLineEdit* account_;
    QLineEdit* password_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

// Opens the sign-in modally; true when a back-office user signed in.
bool signInBackOffice(QWidget* parent = nullptr);
// The one guard in front of a window's action that empties or replaces rows (backOfficeUser of
// ui/maintenance/dbmaint.h): a back-office user signed in, or one signing in now through `signIn`,
// by default the sign-in over `parent`; refused, it says so and false comes back.
bool backOfficeUserFor(QWidget* parent, const std::function<bool()>& signIn = {});

}  // namespace hd::ui
