#pragma once
// The entry and exit report windows over their work tables: `ptotinout` ("入出場統計查詢系統", per
// member) and `pdayinout` ("入場明細查詢系統", per visit row). One window of two kinds: the filters
// of its kind, 資料代入 to read, 清除, the grid's paging, and the print bar's outputs through
// xReport2 with the layout `rptotinout` or `rpdayinout`.
#include <QString>
#include <functional>

#include "ui/forms/stdforms.h"
#include "visits/visits.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QGridLayout;

namespace hd::ui {
class FGetKey;
class ListGrid;
class PChoiceW;
class PChoiceX;
class PrtSeter;
class STextBox;
}  // namespace hd::ui

namespace hd::visits {

class InOutReport : public ui::StdForms {
    Q_OBJECT
public:
    enum class Kind { Totals, Days };
    InOutReport(Kind kind, Clock clock, QWidget* parent = nullptr);
    ~InOutReport() override;

    Kind kind;
    QString pgridtfile, pgridalias;
    ui::PChoiceX* dates = nullptr;    // 入場日期 從 … 至
    ui::PChoiceW* members = nullptr;  // Totals: 會員代號 從 … 至
    ui::FGetKey* member = nullptr;    // Days: 會員代號
    ui::STextBox* shift = nullptr;    // 班別
    ui::FGetKey* goods = nullptr;     // 商品代號
    QLineEdit* goodname = nullptr;    // Days: 商品名稱
    QCheckBox* overtime = nullptr;    // Days: 逾時
    ui::ListGrid* list = nullptr;
    ui::PrtSeter* prtseter = nullptr;
    QPushButton* picture(const QString& name) const;

    // The pickers a picture opens (name, start) → the value chosen, "" for none.
    std::function<QString(const QString& picker, const QString& start)> pick;

    void loadClick();   // 資料代入
    void clearClick();  // 清除
    void exitClick();
    void runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg);

protected:
    void initFormSet() override;

private:
    void buildFilterRows(QGridLayout* lay, bool totals, int& row);
    void buildListAndPictures(QGridLayout* lay, bool totals, int& row);
    void trackInputsAndPicker();
    QString layout() const;
    void showGoodsName();
    Clock clock_;
};

void registerInOutWindows();

}  // namespace hd::visits
