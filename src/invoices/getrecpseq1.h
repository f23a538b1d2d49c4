#pragma once
// The provider's track fetch window (getrecpseq1), thin over provider_range.h.
#include <QPushButton>
#include <functional>

#include "ui/forms/stdforms.h"

namespace hd::ui {
class FGetKey;
class STextBox;
}  // namespace hd::ui
class QCheckBox;
class QLabel;

namespace hd::invoices {

// 取號作業 of a provider: a period's range fetched from the provider (or typed with 6/260 '1') and
// saved as an allocation of a company, optionally as the next period's (預取).
class Getrecpseq1 : public ui::StdForms {
    Q_OBJECT
public:
    explicit Getrecpseq1(QWidget* parent = nullptr);
    ui::FGetKey* company = nullptr;
    QLabel* companyName = nullptr;
    ui::STextBox *bmonth = nullptr, *emonth = nullptr, *rphead = nullptr, *init = nullptr, *final = nullptr,
                 *nowcount = nullptr;
    QCheckBox* prefetch = nullptr;
    std::function<QString()> pickCompany;
    QPushButton* picture(const QString& name) const;
    void companyClick();
    void fetchClick();
    void saveClick();

protected:
    void initFormSet() override;
};

}  // namespace hd::invoices
