#pragma once
// The rental counter's lend and return dialogs `borrowadd` and `retboradd`, in the data session of
// their opener (the cashier's). They are thin over lend and giveBack (loans.h); their outcome is the
// item's free flag, the board tile's lChkmark.
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <memory>
#include <vector>

#include "platform/text/dates.h"
#include "tickets/form_row.h"
#include "tickets/loans.h"
#include "ui/forms/stdforms.h"

class QGridLayout;
class QVBoxLayout;

namespace hd::ui {
class GetKey;
class FGetKey;
class InputBox;
class TextGet;
}  // namespace hd::ui

namespace hd::tickets {

// What the two dialogs share: a one-row work cursor holding what is typed, so the framework boxes
// show and parse it, the keyboard, OK and cancel pictures and the date pictures.
class LoanDialog : public ui::StdForms {
    Q_OBJECT
public:
    ~LoanDialog() override;
    bool lChkmark = true;
    QPushButton *keyBtn = nullptr, *okBtn = nullptr, *cancelBtn = nullptr;
    std::function<Date(const Date&)> pickDate;  // the calendar unless set
    db::Cursor& form();
    virtual void okClick() = 0;
    void cancelClick();

protected:
    LoanDialog(const QString& name, const QString& caption, db::DataSession& s, QWidget* parent);
    // A date box with its calendar picture; blank when it takes the focus, it shows today again
    // when `todayOnFocus`.
    ui::GetKey* dateBox(const char* name, const char* caption, const char* field, QPushButton** pic,
                        bool todayOnFocus);
    ui::TextGet* remarkBox();
    QLabel* shown(const QString& name, const QString& text);
    void finish(const LoanResult& r);
    bool eventFilter(QObject* o, QEvent* e) override;
    QVBoxLayout* body = nullptr;
    QGridLayout* grid = nullptr;
    bool cancelled_;  // lChkmark after cancel

private:
    std::unique_ptr<FormRow> row_;
    std::vector<ui::InputBox*> todayBoxes_;
};

class Borrowadd : public LoanDialog {
    Q_OBJECT
public:
    Borrowadd(db::DataSession& s, const QString& goodno, const QString& ctmno, QWidget* parent = nullptr);
    ui::InputBox* tradeno = nullptr;
    ui::FGetKey* ctmno = nullptr;
    QLabel* ctmname = nullptr;
    ui::GetKey *tradedate = nullptr, *pretdate = nullptr;
    ui::TextGet* rem1 = nullptr;
    QPushButton *memberPic = nullptr, *datePic = nullptr, *retDatePic = nullptr;
    std::function<QString()> pickMember;  // seekctm from the first member unless set
    void okClick() override;
    void memberClick();

private:
    void showName();
    bool serial_;
};

class Retboradd : public LoanDialog {
    Q_OBJECT
public:
    Retboradd(db::DataSession& s, const QString& goodno, const QString& ctmno, const QString& tradeno,
              QWidget* parent = nullptr);
    ui::GetKey* rretdate = nullptr;
    ui::TextGet* rem1 = nullptr;
    QPushButton* datePic = nullptr;
    void okClick() override;
};

}  // namespace hd::tickets
