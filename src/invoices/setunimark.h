#pragma once
// The provider link's settings window (setunimark).
#include <QPushButton>

#include "ui/controls/setting_edits.h"
#include "ui/forms/stdforms.h"

namespace hd::ui {
class STextBox;
}  // namespace hd::ui
class QRadioButton;

namespace hd::invoices {

// 汎宇介接設定: the provider link's four values (string 5 positions 381-390 and 391-400, string 6
// positions 230-259 and 229), edited as the settings windows edit theirs (ui::SettingEdits): what
// is left as it opened is not written.
class Setunimark : public ui::StdForms {
    Q_OBJECT
public:
    explicit Setunimark(QWidget* parent = nullptr);
    ui::STextBox *sellerId = nullptr, *posId = nullptr, *posSn = nullptr;
    QRadioButton *test = nullptr, *production = nullptr;
    QPushButton* picture(const QString& name) const;
    void okClick();

private:
    ui::SettingEdits edits_;
};

}  // namespace hd::invoices
