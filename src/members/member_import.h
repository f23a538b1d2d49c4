#pragma once
// The member import `ctmimport`: members added to CTM from a CSV file (read by the imports' one
// rule: a byte-order mark, else code page 950; a heading line, 25 columns by position), or the
// members of the same number updated, all in one save.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <string>
#include <string_view>
#include <vector>

#include "core/outcome.h"
#include "platform/db/session.h"
#include "platform/text/dates.h"
#include "ui/forms/stdforms.h"

namespace hd::core {
class TaskControl;
}

namespace hd::members {

enum class ImportMode { Replace, Ignore };  // "取代": overwrite a member on file; "忽略": leave it

// The headings of the 25 columns, as the sample file holds them.
const std::vector<std::string>& importHeadings();

// A date column by the date-format setting (string 1 position 31): '1' month/day/year, '3'
// day/month/year, any other year/month/day; a four-digit year; separated by '/' or the setting's
// own mark. An empty date when the text is no such date.
Date importDate(std::string_view text, char dateFormat);

struct ImportOutcome {
    bool ok = false;
    long long added = 0;     // new members
    long long existing = 0;  // rows whose number was on file already
    long long changed = 0;   // of those, the members overwritten (Replace)
    long long skipped = 0;   // rows without a number, and repeated numbers
    core::Outcome said;      // what the window shows
};

// Reads the file and saves every member it holds in one transaction: rows without a number and
// repeated numbers are passed over; a member on file is overwritten (Replace) or left (Ignore).
// The file is read in a stream into a work table, so memory does not grow with it; the test of
// which numbers are on file and the writes run under the save's write lock, so two stations that
// import one file at once store each member once. A file that is too large, is not text in the
// imports' encoding, breaks the CSV rules or holds a member number a typed box would refuse is
// refused whole, its line named; a refused save stores nothing either. The window shows what it
// says, which on success counts the members added, those already on file and the rows passed over.
ImportOutcome importMembers(db::DataSession& s, const std::string& path, ImportMode mode, char dateFormat);
// The same on `d` (the data's companion connection, in a task's work): `task` is told how far the
// reading is in bytes of the file's size, and a cancel before the save stores nothing
// (core::TaskCancelled).
ImportOutcome importMembers(db::Database& d, const std::string& path, ImportMode mode, char dateFormat,
                            core::TaskControl* task);
// What the window says of an import cancelled before its save.
core::Outcome importCancelled();

// Writes the sample file: the heading line alone, in code page 950, ended by CR LF; its folder is
// made when missing. False when it could not be written.
bool writeImportSample(const std::string& path);

class Ctmimport : public ui::StdForms {
    Q_OBJECT
public:
    explicit Ctmimport(QWidget* parent = nullptr, db::DataSession* callerSession = nullptr);

    QLineEdit* path = nullptr;  // "匯入檔案路徑及名稱"
    QRadioButton *replaceMode = nullptr, *ignoreMode = nullptr;
    QPushButton *browseBtn = nullptr, *importBtn = nullptr, *sampleBtn = nullptr, *exitBtn = nullptr;
    // The sample file's place: the station's temporary folder.
    std::string samplePath() const;

    void browseClick();
    void importClick();
    void sampleClick();
};

}  // namespace hd::members
