#pragma once
// Where a file goes that the system writes into a folder a setting or a box names (the e-invoice
// files of the export runs, the blank-number file, a member's photo): the one join of a folder and
// a file name, so that a folder typed with or without its separator at the end names the same
// folder.
#include <filesystem>
#include <string_view>

namespace hd::files {

// The file `name` inside `folder`: the folder without the blanks around it, each '\' read as the
// separator a folder typed at a Windows site ends with, a relative folder under `base`, an empty
// one `base` itself. Separators at the folder's end do not count. `name` must be one file name: a
// name holding a separator, or "." or "..", would lead out of the folder and gives an empty path.
//
//   fileInFolder("/srv/einv", "C0401_v31_AB00000001.xml", "/hd") == "/srv/einv/C0401_v31_AB00000001.xml"
//   fileInFolder("/srv/einv/", "x.xml", "/hd") == "/srv/einv/x.xml"
//   fileInFolder("export\\", "x.xml", "/hd") == "/hd/export/x.xml"
//   fileInFolder("", "x.xml", "/hd") == "/hd/x.xml"
std::filesystem::path fileInFolder(std::string_view folder, std::string_view name,
                                   const std::filesystem::path& base);
// The folder part of that join alone.
std::filesystem::path folderOf(std::string_view folder, const std::filesystem::path& base);

}  // namespace hd::files
