#pragma once
// Where a member's photo lives and what CTM.photo01 (50 places) keeps of it. A picture inside the
// working folder is kept by its path from there, so a longer installation folder still fits; one
// that does not fit is refused, never cut. A camera capture is made under a temporary name and
// moved to the member's number only once the member is saved under it, so a previewed number
// never names another member's photo.
#include <filesystem>
#include <optional>
#include <string>

namespace hd::members {

inline constexpr int kPhotoWidth = 50;  // places of CTM.photo01

// What photo01 keeps for `file`: relative to `workDir` when the file lies inside it, else the full
// path; nullopt when that does not fit in `width` places.
std::optional<std::string> storedPhotoPath(const std::filesystem::path& file,
                                           const std::filesystem::path& workDir, int width = kPhotoWidth);
// The file a stored path names; a relative one lies in `workDir`. Empty for a blank path.
std::filesystem::path photoFile(const std::string& stored, const std::filesystem::path& workDir);

// A name for one capture, as wide as a member number, so the member's name for it is never longer.
std::string captureName();
// Whether a member number can name a file: no path separator, no "..", not blank.
bool numberNamesAFile(const std::string& ctmno);
// The member's name for a capture made under `capture`: the capture's file with that name replaced
// by the number (any date the camera added after it kept); nullopt when the number cannot name a
// file or the file was not named after the capture.
std::optional<std::filesystem::path> memberPhotoName(const std::filesystem::path& captured,
                                                     const std::string& capture, const std::string& ctmno);
// Moves a photo file over any earlier one of that name; false (nothing changed) when it cannot.
bool movePhoto(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace hd::members
