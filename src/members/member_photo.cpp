/*
 * Turns a photo's place on disk into the text kept for a member and back again, and gives a camera
 * capture its final name. storedPhotoPath and photoFile are the two directions and need the same
 * working folder. captureName supplies the temporary name that memberPhotoName later swaps for the
 * number, and movePhoto does the rename.
 */
#include "members/member_photo.h"

#include <system_error>

#include "core/tables.h"
#include "platform/text/cp950.h"

namespace hd::members {

namespace fs = std::filesystem;

std::optional<std::string> storedPhotoPath(const fs::path& file, const fs::path& workDir, int width) {
    std::error_code ec;
    const fs::path full = fs::weakly_canonical(fs::absolute(file, ec), ec);
    const fs::path base = fs::weakly_canonical(fs::absolute(workDir, ec), ec);
    std::string kept = full.string();
    const fs::path rel = full.lexically_relative(base);
    // With /ctm as the working folder, /ctm/photo/a.jpg is kept as photo/a.jpg. A first part of
    // ".." means the file lies outside; an empty rel means no relative form exists, as between two
    // drives.
    if (!base.empty() && !rel.empty() && *rel.begin() != "..") kept = rel.generic_string();
    if (cp950::width(kept) > width) return std::nullopt;
    return kept;
}

fs::path photoFile(const std::string& stored, const fs::path& workDir) {
    const std::string s(cp950::trim(stored));
    if (s.empty()) return {};
    const fs::path p(s);
    return p.is_absolute() ? p : workDir / p;
}

std::string captureName() {
    return core::tempfile('C').substr(0, 10);
}

bool numberNamesAFile(const std::string& ctmno) {
    const std::string n(cp950::trim(ctmno));
    return !n.empty() && n.find('/') == std::string::npos && n.find('\\') == std::string::npos &&
           n.find("..") == std::string::npos && n.find(':') == std::string::npos;
}

std::optional<fs::path> memberPhotoName(const fs::path& captured, const std::string& capture,
                                        const std::string& ctmno) {
    if (!numberNamesAFile(ctmno)) return std::nullopt;
    const std::string name = captured.filename().string();
    if (capture.empty() || name.compare(0, capture.size(), capture) != 0) return std::nullopt;
    // Capture C123456789 with file C123456789_05.jpg and number A001 gives A001_05.jpg in the same
    // folder.
    return captured.parent_path() / (std::string(cp950::trim(ctmno)) + name.substr(capture.size()));
}

bool movePhoto(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    // When both names already mean one file there is nothing to move. A missing target only sets
    // ec here, and the rename sets it afresh.
    if (fs::equivalent(from, to, ec)) return true;
    fs::rename(from, to, ec);  // replaces an earlier photo of the member
    return !ec;
}

}  // namespace hd::members
