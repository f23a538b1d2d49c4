#pragma once
// The settings that a window of its own edits in its boxes and buttons (the provider link, a receipt
// printer's print group, the company data), held to the rules of the settings windows
// (settings/settings_form.h):
// - a box shows the stored text as every reader reads it: its code page 950 bytes as their
//   characters, and nothing while a text setting holds only a new site's '0' fill, which its
//   readers take as not set (unless they take that fill as a value: Fill::Value);
// - a box or button that still shows what it opened with stores nothing, so its stored bytes stay,
//   and so does what another station saved there since;
// - a typed text is stored in the setting's places without the blanks around it, padded with
//   blanks (a value of the file: padded to its width, as typed).
//
//   ui::SettingEdits edits;  // as the window opens
//   edits.text(sellerBox, settings::named::einvoiceSellerId);
//   edits.onOff(productionButton, settings::named::einvoiceProduction);
//
//   std::string err;  // on OK
//   if (!edits.save(&err)) ui::showOutcome(core::Outcome::warning("設定檔無法寫入:" + err));
#include <QString>
#include <string>
#include <vector>

#include "core/named/entry.h"
#include "core/settings_file.h"

class QAbstractButton;
class QLineEdit;

namespace hd::ui {

class SettingEdits {
public:
    enum class Fill { NotSet, Value };

    // `box` shows the text setting `setting` of the flags in force.
    void text(QLineEdit* box, const settings::named::Text& setting, Fill fill = Fill::NotSet);
    // `box` shows the text value `value` of the settings in force, kept `width` places wide.
    void value(QLineEdit* box, std::string core::SettingsValues::*value, int width);
    // `on` is checked while the switch is on; unchecked it stores '0'.
    void onOff(QAbstractButton* on, const settings::named::Switch& setting);

    // True when a box or button no longer shows what it opened with.
    bool touched() const;
    // What a save writes: `edited` takes what was changed, the change owns just that.
    core::SettingsChange store(core::SettingsValues& edited) const;
    // The changes over the settings file as it is now, then memory (core::SettingsFile::update);
    // nothing changed writes nothing. False, with the reason, when the file cannot be written.
    bool save(std::string* error) const;

private:
    struct Edit {
        QLineEdit* box = nullptr;
        QAbstractButton* button = nullptr;
        settings::named::Entry setting{};                    // a flag setting, unless `value`
        std::string core::SettingsValues::*value = nullptr;  // a value of the file
        int width = 0;
        QString shown{};  // what the box showed when it opened
        bool checked = false;
        bool changed() const;
    };
    std::vector<Edit> edits_;
};

}  // namespace hd::ui
