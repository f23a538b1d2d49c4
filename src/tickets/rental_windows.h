#pragma once
// The rental counter `brcontrol` (借還櫃台) and its lend and return dialogs `borrowadd` and
// `retboradd`, all in the data session of their opener (the cashier's). The dialogs are thin over
// lend and giveBack (loans.h); their outcome is the item's free flag, the tile's lChkmark. The
// counter is a board of 56 rental board tiles (ui::MgObj), paged by goods number under a kind box.
#include <QLabel>
#include <QPushButton>
#include <array>
#include <functional>
#include <memory>
#include <string>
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
class MgObj;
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

class Brcontrol : public ui::StdForms {
    Q_OBJECT
public:
    explicit Brcontrol(db::DataSession& s, QWidget* parent = nullptr);
    ~Brcontrol() override;
    std::array<ui::MgObj*, kBoardTiles> gobj{};
    ui::GetKey* kind = nullptr;
    QLabel* pageLabel = nullptr;
    QPushButton *firstPic = nullptr, *prevPic = nullptr, *nextPic = nullptr, *lastPic = nullptr,
                *kindPic = nullptr, *closePic = nullptr;
    long long pnowpage = 0;
    std::function<QString()> pickKind;  // lookkind over the kinds unless set

    void firstPage();
    void prevPage();
    void nextPage();
    void lastPage();
    void kindClick();

private:
    std::string kindText() const;
    void fill(const std::vector<BoardItem>& items);
    void setLabel(long long pages);
    std::vector<std::string> opened_;
};

// The session of the window a report or dialog is opened over (the program's when there is none).
db::DataSession& openerSession(QWidget* parent);
// Opens `table` under its own name in lower case, in `order`, when the session lacks it, and notes
// it in `opened` for closeOpened.
void openMissing(db::DataSession& s, const char* table, const char* order, std::vector<std::string>& opened);
void closeOpened(db::DataSession& s, const std::vector<std::string>& opened);

// The three by name; the board tiles open the dialogs through MgObj::setRentalWindows.
void registerRentalWindows();

}  // namespace hd::tickets
