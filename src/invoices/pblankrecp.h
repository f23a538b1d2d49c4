#pragma once
// The blank-number file window (pblankrecp), thin over blank_numbers.h.
#include <QPushButton>

#include "ui/forms/stdforms.h"

namespace hd::ui {
class FGetKey;
class STextBox;
}  // namespace hd::ui
class QLabel;

namespace hd::invoices {

// 空白發票轉檔處理: the blank numbers of a company's period into the file E0402.
class Pblankrecp : public ui::StdForms {
    Q_OBJECT
public:
    explicit Pblankrecp(QWidget* parent = nullptr);
    ui::STextBox* monthBox = nullptr;  // 發票月份
    ui::FGetKey* company = nullptr;    // 公司代號
    QLabel* companyName = nullptr;     // 客戶名稱
    QLabel* status = nullptr;          // the wait text while the lines are written
    QPushButton* picture(const QString& name) const;
    void convertClick();

protected:
    void initFormSet() override;
};

}  // namespace hd::invoices
