#pragma once
// The provider link's settings and their window (setunimark).
#include <QPushButton>
#include <string>

#include "ui/forms/stdforms.h"

namespace hd::ui {
class STextBox;
}  // namespace hd::ui
class QRadioButton;

namespace hd::invoices {

// The provider link (string 5 positions 381-390 and 391-400, string 6 positions 230-259 and 229).
struct ProviderLink {
    std::string sellerId, posId, posSn;
    bool production = false;
    static ProviderLink fromSettings();
};
// Stores the four values (each text cut to its width) into their places of the settings file as it
// is now, then of memory; false with `error`, memory unchanged, when the file cannot be written.
bool saveProviderLink(const ProviderLink& link, std::string* error);

// 汎宇介接設定: the provider link's four values.
class Setunimark : public ui::StdForms {
    Q_OBJECT
public:
    explicit Setunimark(QWidget* parent = nullptr);
    ui::STextBox *sellerId = nullptr, *posId = nullptr, *posSn = nullptr;
    QRadioButton *test = nullptr, *production = nullptr;
    QPushButton* picture(const QString& name) const;
    void okClick();
};

}  // namespace hd::invoices
