#pragma once
// The download wizard `downsys` "下載資料處理": which masters to fetch, their ranges and filters, one
// run per press of "下載", and the stock rebuild "重新計算庫存" at any time.
#include "cloud/download.h"
#include "cloud/window_kit.h"
#include "ui/forms/stdforms.h"

class QLabel;
class QPushButton;

namespace hd::ui {
class ChkBox;
class PChoiceX;
class STextBox;
class FunctionBar;
}  // namespace hd::ui

namespace hd::cloud {

class Downsys : public ui::StdForms {
    Q_OBJECT
public:
    explicit Downsys(QWidget* parent = nullptr);

    ui::ChkBox* Chkbox4 = nullptr;  // members
    ui::ChkBox* Chkbox5 = nullptr;  // goods
    ui::ChkBox* Chkbox6 = nullptr;  // suppliers
    ui::ChkBox* Chkbox7 = nullptr;  // shifts
    ui::ChkBox* Chkbox8 = nullptr;  // warehouses
    ui::ChkBox* Chkbox9 = nullptr;  // staff
    ui::PChoiceX* Pchoice_x4 = nullptr;
    ui::PChoiceX* Pchoice_x5 = nullptr;
    ui::PChoiceX* Pchoice_x6 = nullptr;
    ui::PChoiceX* Pchoice_w1 = nullptr;   // member numbers
    ui::STextBox* Getkey1 = nullptr;      // member class
    ui::STextBox* Getkey46 = nullptr;     // goods category
    QPushButton* Getkey1Pick = nullptr;   // the member-class picker lookctmkname
    QPushButton* Getkey46Pick = nullptr;  // the goods-category picker lookkind
    QPushButton* Scmdbtn2 = nullptr;      // developer: the window's site script and udf_download
    QPushButton* Scmdbtn3 = nullptr;      // 下載
    QPushButton* Scmdbtn1 = nullptr;      // 重新計算庫存
    QPushButton* Scmdbtn5 = nullptr;      // 取消
    QLabel* progress = nullptr;
    DatePicker pickDate;

    bool choice(DownloadChoice& out);
    // The class and category pictures: the local list of values, the picker, a non-blank answer.
    void memberClassClick();
    void goodsKindClick();
    void developerClick();
    void downloadClick();
    DownloadEnd lastEnd = DownloadEnd::Finished;

protected:
    void initFormSet() override;
};

}  // namespace hd::cloud
