#pragma once
// The check-out form `custout` ("出場處理") and its picker of open visits `lookctmin`
// ("會員入場資料選擇視窗"). Both work in the cashier's data session: the form fills the open sale
// there and answers the cashier through the DeskVars it was opened with.
#include <QString>
#include <functional>

#include "ui/forms/stdforms.h"
#include "visits/desk_vars.h"
#include "visits/exit_form.h"

class QLabel;
class QPushButton;

namespace hd::ui {
class STextBox;
struct CallerVar;
}  // namespace hd::ui

namespace hd::visits {

class Custout : public ui::StdForms {
    Q_OBJECT
public:
    Custout(db::DataSession& cashierSession, DeskVars vars, QWidget* parent = nullptr);
    ~Custout() override;

    // What the cashier reads back once the form has closed.
    const DeskVars& vars() const { return vars_; }

    QLabel* exitDate = nullptr;        // 出場日期
    ui::STextBox* batchBox = nullptr;  // 批次序號 (midkey)
    ui::STextBox* cardBox = nullptr;   // 會員卡號 (cardno)
    QPushButton *okBtn = nullptr, *clearBtn = nullptr, *keyBtn = nullptr, *closeBtn = nullptr;

    // The picker of open visits; `lookctmin` by name unless set.
    ExitForm::VisitPicker picker;

    void okClick();
    void clearClick();
    void keyboardClick();
    void closeClick();

protected:
    void initFormSet() override;

private:
    bool leaveBatch();
    bool leaveCard();
    void focusFirst();
    void fromBoxes();
    void toBoxes();
    std::string pick(const std::string& alias);

    DeskVars vars_;
    ExitForm form_;
    bool closing_ = false;
};

// The open visits selected in the session: the batch key chosen (also into `cMidkey` when given),
// "" when cancelled.
QString lookctmin(db::DataSession& callerSession, QWidget* parent = nullptr,
                  ui::CallerVar* cMidkey = nullptr);

}  // namespace hd::visits
