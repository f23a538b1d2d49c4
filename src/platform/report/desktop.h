#pragma once
// Opening a file for the user with the desktop's own program (the spreadsheet for .xlsx and .csv,
// the word processor for documents), behind a seam that tests replace.
#include <QString>
#include <functional>

namespace hd::report {

struct OpenRequest {
    enum class Kind { Any, Spreadsheet, WordProcessor, Folder };
    Kind kind = Kind::Any;
    // Spreadsheets: 1 show the gridlines, 2 hide them, other values the program's default. The
    // desktop's program is opened on the file as it is, so only files this layer writes carry
    // the choice (the list export hides them); for others the program's default applies.
    int gridMode = 0;
};

using FileOpener = std::function<bool(const QString& path, const OpenRequest& request)>;

// Replaces how files are opened; an empty function restores QDesktopServices.
void setFileOpener(FileOpener opener);
// Opens the file; false when it does not exist or no program of the desktop takes it.
bool openWithDesktop(const QString& path, const OpenRequest& request = {});

// `excelopen`: the file in the spreadsheet program, with the gridline mode as above.
bool excelopen(const QString& path, int gridMode);
// `wordopen`: the document in the word processor.
bool wordopen(const QString& path);
// The folder in the desktop's file manager; false when the desktop has none.
bool openFolder(const QString& folder);

}  // namespace hd::report
