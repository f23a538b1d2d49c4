#pragma once
// Tests lay down whole settings files of their own (a site as another installation left it); the
// program writes a whole file only into a folder that has none.
#include <filesystem>
#include <string>

#include "core/settings_file.h"

namespace hd::core {
struct SettingsTestAccess {
    static bool writeWhole(const std::filesystem::path& path, const SettingsValues& values,
                           std::string* error) {
        return SettingsFile::writeWhole(path, values, error);
    }
};
}  // namespace hd::core

namespace hdtest {
inline bool saveSettings(const std::filesystem::path& path, const hd::core::SettingsValues& values,
                         std::string* error = nullptr) {
    return hd::core::SettingsTestAccess::writeWhole(path, values, error);
}
}  // namespace hdtest
