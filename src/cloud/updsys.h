#pragma once
// The upload wizard `updsys` "上傳資料處理": what to upload and the date ranges, one run per press of
// "上傳". In automatic mode (the program's exit) the options come from the settings and are locked,
// a one-shot timer presses "上傳", and the window closes after the run.
#include <QTimer>

#include "cloud/upload.h"
#include "ui/forms/stdforms.h"

class QLabel;
class QPushButton;

namespace hd::ui {
class ChkBox;
class PChoiceX;
class FunctionBar;
}  // namespace hd::ui

namespace hd::cloud {

class Updsys : public ui::StdForms {
    Q_OBJECT
public:
    explicit Updsys(int automk, QWidget* parent = nullptr);

    int automk = 0;
    // By option: sales, purchases, members, goods, suppliers, shifts, staff, warehouses, attendance.
    ui::ChkBox* chkbox1 = nullptr;
    ui::ChkBox* chkbox2 = nullptr;
    ui::ChkBox* chkbox4 = nullptr;
    ui::ChkBox* chkbox5 = nullptr;
    ui::ChkBox* chkbox6 = nullptr;
    ui::ChkBox* chkbox7 = nullptr;
    ui::ChkBox* chkbox9 = nullptr;
    ui::ChkBox* chkbox8 = nullptr;
    ui::ChkBox* chkbox11 = nullptr;
    ui::PChoiceX* Pchoice_x1 = nullptr;
    ui::PChoiceX* Pchoice_x2 = nullptr;
    ui::PChoiceX* Pchoice_x4 = nullptr;
    ui::PChoiceX* Pchoice_x5 = nullptr;
    ui::PChoiceX* Pchoice_x6 = nullptr;
    ui::PChoiceX* Pchoice_x8 = nullptr;
    QPushButton* Scmdbtn3 = nullptr;  // 上傳
    QPushButton* Scmdbtn5 = nullptr;  // 取消
    ui::FunctionBar* funbar = nullptr;
    QLabel* progress = nullptr;
    QTimer Timer1;

    // The choice as the window shows it; false with the refusal shown when a range is not a date.
    bool choice(RunChoice& out);
    void uploadClick();
    RunEnd lastEnd = RunEnd::Finished;

    // The date picker (the real one unless set).
    std::function<Date(const Date&)> pickDate;

protected:
    void initFormSet() override;
};

}  // namespace hd::cloud
