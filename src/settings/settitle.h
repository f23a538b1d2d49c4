#pragma once
// The company data window: the nine company texts of the settings file.
#include <QLineEdit>
#include <array>

#include "core/settings_file.h"
#include "ui/controls/setting_edits.h"
#include "ui/forms/stdforms.h"

namespace hd::settings {

class Settitle : public ui::StdForms {
    Q_OBJECT
public:
    explicit Settitle(QWidget* parent = nullptr);
    std::array<QLineEdit*, 9> fields{};
    // Writes the texts that were changed over the settings file as it is now (then memory), says
    // "S更新完成" and closes; a text left as it opened keeps its stored bytes.
    void okClick();
    void cancelClick();

    struct Field {
        const char* name;     // the public's name
        const char* caption;
        int width;  // code page 950 places (a Chinese character takes two)
        std::string core::SettingsValues::*value;
    };
    static const std::array<Field, 9>& fieldDefs();

private:
    ui::SettingEdits edits_;
};

}  // namespace hd::settings
