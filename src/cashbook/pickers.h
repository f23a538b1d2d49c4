#pragma once
// The cash book's pickers and its voucher search: the voucher picker `seekcash`, the account
// picker `seekcosti`, the result list `lookcash` and the search dialog `cashsfmt`. They work in
// their caller's session.
#include <QPushButton>
#include <functional>

#include "platform/text/dates.h"
#include "ui/grids/showgrid.h"

namespace hd::ui {
class FGetKey;
class STextBox;
}  // namespace hd::ui

namespace hd::cashbook {

// "收支單據選擇視窗": vouchers from `start` on (blank: all); answers the number, "" when cancelled.
QString seekcash(db::DataSession& s, const QString& start, QWidget* parent = nullptr);
// "科目資料選擇視窗": accounts from `start` on; answers the code, "" when cancelled.
QString seekcosti(db::DataSession& s, const QString& start, QWidget* parent = nullptr);

// The search dialog's answers in lcTradeno.
inline const QString kSearchCancelled = QStringLiteral("NOSHOW    ");
inline const QString kNoChoice = QString(10, ' ');

// "收支資料選擇視窗" over the session's selected cursor (the search rows): a touch on a voucher
// number, or OK, answers that number; cancel and a double click on a date answer ten blanks;
// Enter answers nothing. The answer goes into lcTradeno.
void lookcash(db::DataSession& s, ui::CallerVar& lcTradeno, QWidget* parent = nullptr);

// cashsfmt "收支查詢視窗": a voucher number, or a range of voucher dates.
class CashSearch : public ui::StdForms {
    Q_OBJECT
public:
    CashSearch(db::DataSession& s, ui::CallerVar& lcTradeno, QWidget* parent = nullptr);

    ui::FGetKey* number = nullptr;
    ui::STextBox *fromDate = nullptr, *toDate = nullptr;
    QPushButton *searchPic = nullptr, *fromPic = nullptr, *toPic = nullptr, *keyboardPic = nullptr;
    QPushButton *okPic = nullptr, *cancelPic = nullptr;

    // Seams, the real windows unless set: the search picture's picker (answers "" when nothing was
    // chosen), the date picker, the result list.
    std::function<QString()> pickAll;
    std::function<Date(const Date&)> pickDate;
    std::function<void(ui::CallerVar&)> showList;

    void okClick();
    void cancelClick();
    void searchClick();
    void dateClick(bool end);

protected:
    void initFormSet() override;

private:
    void followNumber(bool focused);
    ui::CallerVar& var_;
};

// Registers the pickers by name (seekcash, seekcosti) for the key fields.
void registerPickers();

}  // namespace hd::cashbook
