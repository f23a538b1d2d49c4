#pragma once
// Site files that the system names without a folder (site scripts, export programs, report layouts,
// Webapi.dat) are looked up in the working folder and then along the search path `_xsyspath`, in
// its order; names compare without regard to case.
#include <filesystem>
#include <string>
#include <vector>

namespace hd::core {

// The working folder, then each folder of `_xsyspath` (';' between them; a relative one lies in the
// working folder; '\' reads as '/'), each once.
std::vector<std::filesystem::path> searchPath();

// The first file named `name` along the search path; empty when there is none. Only regular files
// count, unless `anyKind`: then whatever has the name (a pipe, a device, a link to one; no folder),
// for a reader that says what it refuses (files::CappedFile).
std::filesystem::path findSiteFile(const std::string& name, bool anyKind = false);
// The files named `stem` with any extension, or none, in the first folder of the search path that
// has one.
std::vector<std::filesystem::path> findSiteFiles(const std::string& stem);

}  // namespace hd::core
