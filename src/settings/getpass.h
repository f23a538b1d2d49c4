#pragma once
// The login window: account and password (with its own keypad), the shift, and the exit that ends
// the program. The only modeless window: everything after it opens modally from it.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <optional>

#include "core/outcome.h"
#include "ui/forms/stdforms.h"

class QGridLayout;

namespace hd::settings {

// The windows the login opens, which later parts of the program provide. An empty one is said to
// be not there yet.
struct LoginHooks {
    std::function<void()> hintform;                         // the reminder after each login
    std::function<void(int w, int h)> funhk;                // the main menu of a back-office user
    std::function<void(int w, int h)> output4;              // the front cashier
    std::function<QString()> seekpossch;                    // the shift picker: a shift name or ""
    std::function<void(int mode)> updsys;                   // the cloud upload
    std::function<bool()> backup7;                          // the exit's backup: true when made; false: said why
    std::function<bool()> firstAccount;                     // makes the first account after a bootstrap login
    // The database server the station could not reach at the start (its name, and why in the
    // user's words when known), and the attempt to reach it again: yes when the data is open now; no
    // with why the server is still out of reach (said as it stands), or with nothing when what
    // stopped it (a structure update, a version upgrade) said so itself.
    std::string serverDown;
    std::string serverWhy;
    std::function<core::Reply()> reconnect;
};

class Getpass : public ui::StdForms {
    Q_OBJECT
public:
    Getpass(int width, int height, LoginHooks hooks, QWidget* parent = nullptr);

    QLineEdit* account() const { return account_; }
    QLineEdit* password() const { return password_; }
    QLineEdit* shift() const { return shift_; }

    void loginClick();
    void exitClick();
    void keypad(const QString& key);  // "0".."9", "A", "A1" (previous letter), "A2" (next), "BACK", "CLEAR"
    void keyboardClick();
    void shiftClick();
    // 重試連線 while the server is out of reach: the data opened, or the reason said again.
    void retryClick();
    bool serverReachable() const { return hooks_.serverDown.empty(); }
    // The hint of a new installation: how the first account is made, shown while no account exists.
    QLabel* firstHint() const { return firstHint_; }

signals:
    void exitRequested();

private:
    void buildLoginFields(QWidget* panel, QGridLayout* lay);
    void buildKeypad(QWidget* panel, QGridLayout* lay);
    void buildServerRowAndButtons(QWidget* panel, QGridLayout* lay);
    QLineEdit* target() const;
    // Waiting for the next operator: empty boxes, the account box in focus, the hint as the accounts
    // now stand, and the window on top and active.
    void waitForLogin();
    void showFirstHint();
    void notBuilt(const char* what);
    void showServer();
    LoginHooks hooks_;
    QLabel* serverDown_ = nullptr;
    QPushButton* retry_ = nullptr;
    QPushButton* login_ = nullptr;
    QLineEdit* account_;
    QLineEdit* password_;
    QLineEdit* shift_;
    QLabel* firstHint_;
};

}  // namespace hd::settings
