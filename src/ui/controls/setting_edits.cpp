/*
 * Remembers what each box or button showed when the window opened and writes back just those that
 * differ. text, value and onOff fill a widget and append an Edit; store turns the changed ones
 * into setting values and a list of the places changed; save runs store on a copy of the globals
 * and passes both to the settings file. Widgets are kept as plain pointers, so they must still
 * exist when touched, store or save is called.
 */
#include "ui/controls/setting_edits.h"

#include <QAbstractButton>
#include <QLineEdit>

#include "core/globals.h"
#include "platform/text/cp950.h"
#include "platform/text/setting_text.h"

namespace hd::ui {

namespace {

// The box shows its text from the start, without the blanks that pad it to its places.
QString show(QLineEdit* box, const std::string& text) {
    box->setText(QString::fromStdString(std::string(cp950::rtrim(text))));
    box->setCursorPosition(0);
    return box->text();  // as the box holds it
}

}  // namespace

void SettingEdits::text(QLineEdit* box, const settings::named::Text& setting, Fill fill) {
    const std::string stretch = settings::named::stretchOf(setting, settings::flagsInForce());
    Edit e{.box = box, .setting = setting};
    // Taken from the box after filling it: a text the box itself shortened would otherwise count
    // as changed.
    e.shown = show(box, fill == Fill::NotSet ? shownSettingText(stretch) : settingChars(stretch));
    edits_.push_back(std::move(e));
}

void SettingEdits::value(QLineEdit* box, std::string core::SettingsValues::*value, int width) {
    Edit e{.box = box, .value = value, .width = width};
    e.shown = show(box, core::globals().textOf(value));
    edits_.push_back(std::move(e));
}

void SettingEdits::onOff(QAbstractButton* on, const settings::named::Switch& setting) {
    Edit e{.button = on, .setting = setting, .checked = settings::on(setting)};
    on->setChecked(e.checked);
    edits_.push_back(std::move(e));
}

bool SettingEdits::Edit::changed() const {
    return box ? box->text() != shown : button->isChecked() != checked;
}

bool SettingEdits::touched() const {
    for (const Edit& e : edits_)
        if (e.changed()) return true;
    return false;
}

core::SettingsChange SettingEdits::store(core::SettingsValues& edited) const {
    core::SettingsChange change;
    for (const Edit& e : edits_) {
        if (!e.changed()) continue;
        if (e.value) {
            edited.*e.value = cp950::pad(e.box->text().toStdString(), e.width);
            change.texts.push_back(e.value);
            continue;
        }
        const settings::named::Entry& s = e.setting;
        std::string stored;
        if (e.box) {
            stored = cp950::pad(cp950::trim(e.box->text().toStdString()), s.len);
        } else {
            // Unchecked stores the switch's own off character, or '0' if it has none.
            stored = std::string(1, e.button->isChecked() ? s.on : s.off ? s.off : '0');
        }
        edited.flags.setNmark(s.string, s.pos, s.len, stored);
        // The end is inclusive: position 10 with length 3 gives 10 to 12.
        change.stretches.push_back({s.string, s.pos, s.pos + s.len - 1});
    }
    return change;
}

bool SettingEdits::save(std::string* error) const {
    core::Globals& g = core::globals();
    // A copy, so store leaves the settings in memory alone.
    core::SettingsValues edited = g;
    const core::SettingsChange change = store(edited);
    if (change.empty()) return true;  // nothing was changed: the file stays as it is
    return core::SettingsFile::update(g.settingsPath(), g, edited, change, error);
}

}  // namespace hd::ui
