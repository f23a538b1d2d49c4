#pragma once
// The document-store upload window `updsysfire` "上傳資料處理": which kinds of data go to the cloud
// document store and their ranges; one press of "上傳" runs the ticked steps in order.
#include "cloud/docstore.h"
#include "cloud/window_kit.h"
#include "ui/forms/stdforms.h"

class QLabel;
class QPushButton;

namespace hd::ui {
class ChkBox;
class PChoiceX;
class PChoiceW;
}  // namespace hd::ui

namespace hd::cloud {

class Updsysfire : public ui::StdForms {
    Q_OBJECT
public:
    explicit Updsysfire(QWidget* parent = nullptr);

    // Members, goods, suppliers, sales, purchases, branch stock.
    ui::ChkBox* Chkbox[6] = {};
    ui::PChoiceX* Pchoice_x[5] = {};
    ui::PChoiceW* Pchoice_w1 = nullptr;  // goods numbers: key boxes over the goods
    QPushButton* Scmdbtn3 = nullptr;
    QPushButton* Scmdbtn5 = nullptr;
    QLabel* progress = nullptr;
    DatePicker pickDate;

    void uploadClick();

protected:
    void initFormSet() override;
};

}  // namespace hd::cloud
