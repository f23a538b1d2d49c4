#pragma once
// The descriptor tables of the two settings windows, without the windows: what the windows are
// built from and what the places of settings (setting_place.h) are read from, so that a subsystem
// below the settings windows can name a setting's place.
#include "settings/settings_engine.h"

namespace hd::settings {

// The general settings window `setmark`: the table as declared, and registered (its coverage
// checked) at its first use.
SettingsWindowDef setmarkDefinition();
const SettingsWindowDef& setmarkTable();

// The advanced settings window `advmark`, likewise.
SettingsWindowDef advmarkDefinition();
const SettingsWindowDef& advmarkTable();

// The desk check of the advanced window's save: the desk module on with no seats per desk refuses it.
core::Outcome checkAdvmark(const core::SettingsValues& edited);

}  // namespace hd::settings
