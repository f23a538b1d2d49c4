#pragma once
// The government platform's track import window (getrecpseq2), thin over track_import.h.
#include <QPushButton>
#include <functional>

#include "ui/forms/stdforms.h"

namespace hd::ui {
class FGetKey;
class STextBox;
}  // namespace hd::ui
class QLabel;
class QLineEdit;

namespace hd::invoices {

// 取號作業: the government platform's track-allocation CSV into allocations of a company.
class Getrecpseq2 : public ui::StdForms {
    Q_OBJECT
public:
    explicit Getrecpseq2(QWidget* parent = nullptr);
    QLineEdit* path = nullptr;                          // 檔案路徑
    ui::FGetKey* company = nullptr;                     // 公司代號
    QLabel* companyName = nullptr;                      // 公司名稱
    ui::STextBox *bmonth = nullptr, *emonth = nullptr;  // 起迄月份
    QPushButton* picture(const QString& name) const;
    // The company picker: a code, or "" when cancelled (the real one unless set).
    std::function<QString()> pickCompany;
    void browseClick();
    void companyClick();
    void sampleClick();
    void importClick();

protected:
    void initFormSet() override;
};

}  // namespace hd::invoices
