#pragma once
// A fresh folder under the system's temporary folder, removed with its content when the object
// goes away (kept when HD_KEEP_TEMP is set, to look at after a failure).
#include <filesystem>
#include <string>

namespace hdtest {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Folder of the built programs (bin/ of the build tree).
std::filesystem::path binDir();

}  // namespace hdtest
