#pragma once
// The company data window: the nine company texts of the settings file.
#include <QLineEdit>
#include <array>

#include "core/settings_file.h"

#include "ui/forms/stdforms.h"

namespace hd::settings {

class Settitle : public ui::StdForms {
    Q_OBJECT
public:
    explicit Settitle(QWidget* parent = nullptr);
    std::array<QLineEdit*, 9> fields{};
    // Writes the nine texts over the settings file as it is now (then memory), says "S更新完成" and
    // closes.
    void okClick();
    void cancelClick();

    struct Field {
        const char* name;     // the public's name
        const char* caption;
        int width;  // code page 950 places (a Chinese character takes two)
        std::string core::SettingsValues::*value;
    };
    static const std::array<Field, 9>& fieldDefs();
};

}  // namespace hd::settings
