#pragma once
// Files that hold secrets (the mail password, copies of the settings file with its keys): readable
// and writable by their owner alone, written whole or not at all.
#include <filesystem>
#include <string>
#include <string_view>

namespace hd::core {

// Writes `data` to `path` with mode 0600: into a new file beside it, synced, then renamed over it.
// A link at `path` is replaced, never followed. False with the reason in `error`.
bool writePrivateFile(const std::filesystem::path& path, std::string_view data, std::string* error = nullptr);
// Reads a whole file (at most `limit` bytes); false when it cannot be read or is larger.
bool readWholeFile(const std::filesystem::path& path, std::string& data, std::string* error = nullptr,
                   long long limit = 1ll << 30);

}  // namespace hd::core
