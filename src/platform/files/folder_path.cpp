/*
 * Joins a folder as typed with a file name, tidying the folder text and refusing names that are
 * paths.
 */
#include "platform/files/folder_path.h"

#include <string>

namespace hd::files {

std::filesystem::path folderOf(std::string_view folder, const std::filesystem::path& base) {
    std::string f(folder);
    for (char& c : f)
        if (c == '\\') c = '/';
    const size_t first = f.find_first_not_of(' ');
    f = first == std::string::npos ? std::string() : f.substr(first, f.find_last_not_of(' ') - first + 1);
    // "/" alone is the root; any other folder loses the separators it ends with.
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    if (f.empty()) return base;
    const std::filesystem::path dir(f);
    return dir.is_relative() ? base / dir : dir;
}

std::filesystem::path fileInFolder(std::string_view folder, std::string_view name,
                                   const std::filesystem::path& base) {
    // A '\' is refused as well as a '/', and callers must test for the empty path.
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string_view::npos)
        return {};
    return folderOf(folder, base) / std::filesystem::path(std::string(name));
}

}  // namespace hd::files
