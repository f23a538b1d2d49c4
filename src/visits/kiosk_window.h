#pragma once
// The card kiosk `counter`: members scan their card to come in (the default entry goods, nothing
// charged) and scan again to leave. It has a data session of its own; "回 前 檯" needs a staff
// account (chklogin3), "結 束" sets lcQuitmk '1' so the windows below close in turn.
#include <QString>

#include "ui/forms/stdforms.h"
#include "visits/visits.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace hd::ui {
class STextBox;
}

namespace hd::visits {

class Counter : public ui::StdForms {
    Q_OBJECT
public:
    explicit Counter(Clock clock, QWidget* parent = nullptr);
    ui::STextBox* input = nullptr;  // 輸入卡號
    QLineEdit *card = nullptr, *name = nullptr, *mobile = nullptr, *contact = nullptr, *enddate = nullptr,
              *remark = nullptr;
    QLabel* photo = nullptr;
    QString photoFile() const { return photoFile_; }
    QPushButton* button(const QString& name) const;

    void scan();         // leaving the input box
    void clearScreen();  // 取消畫面
    void backClick();    // 回 前 檯
    void endClick();     // 結 束

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void showPhoto(const QString& file);
    Clock clock_;
    QPushButton* trap_ = nullptr;  // hands the focus back to the input box
    QString photoFile_;
};

}  // namespace hd::visits
