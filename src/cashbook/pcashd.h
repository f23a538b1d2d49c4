#pragma once
// The period account detail `pcashd` (期間科目收支明細查詢): voucher lines of a period and a range
// of accounts, optionally of one member, with the front desk's daily income, in a list printed
// through the layout rpcashd.
#include <QPushButton>
#include <functional>

#include "platform/text/dates.h"
#include "ui/forms/stdforms.h"

namespace hd::ui {
class FGetKey;
class ListGrid;
class PChoiceW;
class PChoiceX;
class PrtSeter;
}  // namespace hd::ui

namespace hd::cashbook {

class Pcashd : public ui::StdForms {
    Q_OBJECT
public:
    explicit Pcashd(QWidget* parent = nullptr);
    ~Pcashd() override;

    ui::PChoiceX* dates = nullptr;     // "查詢期間 從" … "至"
    ui::PChoiceW* accounts = nullptr;  // "科目代號 從" … "至"
    ui::FGetKey* member = nullptr;     // "客戶代號"
    ui::ListGrid* list = nullptr;
    ui::PrtSeter* prtseter = nullptr;
    QString pgridalias, pgridtfile;  // the work table: alias and file name

    QPushButton* picture(const QString& name) const;

    // Seams: the real windows unless set. The account and member pickers answer "" when nothing
    // was chosen; the date picker a date for a date.
    std::function<QString(const QString& picker, const QString& start)> pick;
    std::function<Date(const Date&)> pickDate;

    void loadClick();   // 資料代入
    void clearClick();  // 清除
    void exitClick();   // 離開
    void dateClick(bool end);
    void accountSearch(bool end);
    void memberSearch();
    void runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg);

protected:
    void initFormSet() override;
};

}  // namespace hd::cashbook
