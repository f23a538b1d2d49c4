#pragma once
// The settings file `sysinit.ovl` of the working folder: the flag strings and the other configuration
// values, read once at start. Every saver writes only what it changed, over the file as it is now
// (SettingsFile::update); the whole file is written only into a folder that has none yet.
//
// Layout (UTF-8 text):
//     hourdesk-settings 1
//     _xtitle text "示範遊樂館"
//     _xsysmark2 text "000…\xB2{\xAA\xF7    …"
//     _xformrgb number 14215660
//     _xcodepage number 950
//     <name> logical true
// One entry per line: a name, its type and its value. Texts are quoted; inside the quotes \\, \",
// \n, \r, \t and \xHH stand for a backslash, a quote, control characters and bytes that are not
// UTF-8. Numbers are plain decimals. Blank lines and lines starting with '#' are skipped.
//
// The flag strings (and their shadows) hold code page 950 bytes, written as \xHH above ASCII, and
// `_xcodepage 950` says so. A file without it (an older site's, or one an earlier build wrote,
// which put typed text into a flag string in UTF-8) is read through cp950::recoverCp950; the first
// save that changes such a file writes its flag strings back as code page 950 with the mark.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/flags.h"
#include "platform/text/decimal.h"

namespace hd::core {

// The configuration values that the file holds, under the system's names. The signed-in session's
// values (login, password, rights, shift, station, printer) and what start-up sets at every start
// are not here, so they are never written. A new object holds the values a start without a settings
// file ends with.
struct SettingsValues {
    SettingsValues();

    Flags flags;  // _xsysmark, _xsysmark2 … _xsysmark0, _xsysmarka … _xsysmarkj

    // Shadows of strings 1 to 9 and 0 for the change report.
    std::string _ysysmark, _ysysmark2, _ysysmark3, _ysysmark4, _ysysmark5, _ysysmark6, _ysysmark7, _ysysmark8,
        _ysysmark9, _ysysmark0;

    // Company data.
    std::string _xtitle, _xaddress, _xtel, _xfax, _xmail, _xip, _xetitle, _xeaddress1, _xeaddress2;
    // A text value as every screen and printout shows it, the company window too: its characters,
    // UTF-8 of characters code page 950 holds as it stands, anything else (an older site's code page
    // 950 bytes, also those that would read as other UTF-8) decoded. The value keeps its bytes.
    std::string textOf(std::string SettingsValues::*value) const;

    std::string _xtemppath;  // temporary folder, ending in '/'
    std::string _xsyspath;   // data part of the search path, folders separated by ';'
    std::string _xbkdisk;    // backup drive; empty: the file system of the program
    std::string _xbkdir;     // backup folder
    std::string _xprogram;   // program code from the third character on (programCode())
    std::string _xoldverno;  // version that last ran the version upgrade

    hd::Decimal _xformrgb;  // form colour, red + 256 × green + 65536 × blue
    hd::Decimal _xtop1, _xleft1, _xtop2, _xleft2, _xtop3, _xleft3, _xtop4, _xleft4, _xtop5, _xleft5;

    // Server mode, which nothing enables.
    std::string _xprgver;
    std::string _xlog_head;
    hd::Decimal _xcpymk;

    std::string _xcpyaeskey;  // secret: never printed, logged or put in a message
    std::string _xtouchkbd;  // the desktop's touch keyboard: a program and its arguments; none by default
    std::string _xcomports;  // the station's serial ports 1 to 12 as device files (device::PortMap)
    std::string _xbootcode = "7319";  // signs in only while there is no account, to make the first
    // Mail through SMTPS: the server ("host" for port 465, or "host:port") and the account that signs
    // in. The account's password is kept in a file of its own (core/mail.h), never here.
    std::string _xsmtphost = "smtp.gmail.com";
    std::string _xsmtpuser;

    // `_xprogram` from its third character, blanks trimmed ("QW_HKV80").
    std::string programCode() const;

    friend bool operator==(const SettingsValues&, const SettingsValues&) = default;
};

// Places `from` to `to` (CP950 places, from 1) of the flag string named by `suffix`.
struct FlagStretch {
    std::string suffix;
    int from = 0, to = 0;
    friend bool operator==(const FlagStretch&, const FlagStretch&) = default;
};

// What one save owns: the stretches of the flag strings it rebuilds and the text values it sets
// (folders, company texts; `named` by their names in the file, letter case aside, as the maintenance
// console names them). A save writes these and nothing else.
struct SettingsChange {
    std::vector<FlagStretch> stretches;
    std::vector<std::string SettingsValues::*> texts;
    std::vector<std::string> named;
    bool empty() const { return stretches.empty() && texts.empty() && named.empty(); }
    // Copies what the change owns from `from` into `to`; everything else of `to` stays.
    void apply(const SettingsValues& from, SettingsValues& to) const;
};

// A text value of the file by its name (letter case aside), for the maintenance console: nullptr
// when the file holds no text value of that name (a number, a flag string, an unknown name).
// `secret` tells the values that are never shown or typed in the clear.
std::string* settingsText(SettingsValues& values, std::string_view name, bool* secret = nullptr);
const std::string* settingsText(const SettingsValues& values, std::string_view name);

// One stored value of the file: text, number or logical.
using SettingValue = std::variant<std::string, hd::Decimal, bool>;

struct SettingEntry {
    std::string name;
    SettingValue value;
    friend bool operator==(const SettingEntry&, const SettingEntry&) = default;
};

class SettingsFile {
public:
    static constexpr const char* kFileName = "sysinit.ovl";

    struct LoadResult {
        bool fromFile = false;  // the file was read and its first line is ours
        std::string problem;    // empty when everything was read; never holds a stored value
        bool ok() const { return problem.empty(); }
    };

    // Restores the file on top of `values`: each value the file holds for a declared name replaces
    // it, names the file lacks keep their value, names nobody declares are dropped. Then the flag
    // strings are padded and defaulted and the other after-restore defaults applied. A missing,
    // unreadable or foreign file, or a bad entry, leaves the values it could not give as they were;
    // the first such problem (with a count of further ones) comes back in `problem`. Never throws
    // for bad content.
    static LoadResult load(const std::filesystem::path& path, SettingsValues& values);

    // The first settings file of a folder: the whole set, written only when the folder has no
    // settings file yet (tested under the settings lock, below); a file that exists is never
    // replaced (false, "exists" in `error`). Written atomically (to `<path>.new`, synced, renamed,
    // folder synced), mode 0600: the file holds secrets. On failure false with the reason.
    static bool create(const std::filesystem::path& path, const SettingsValues& values,
                       std::string* error = nullptr);

    // The one save of every writer. Under the settings lock (`<path>.lock`, waited for a few
    // seconds at most) it reads the file as it is now, replaces in it only what `change` owns with
    // the values of `edited`, and writes it atomically; only once the file is written does `memory`
    // take the same values. Only the lines of the values it owns are written, and only when their
    // value changes; every other line (entries this program does not declare, comments, line ends,
    // escapes) stays byte for byte. So what other programs and windows saved meanwhile stays in the
    // file, and a failed save (false, the reason in `error`) leaves the file and `memory` as they
    // were. A missing, unreadable or foreign file is written whole as `memory` holds it.
    //
    //   core::SettingsValues edited = g;
    //   edited.flags.setNmark("2", 210, 10, key);
    //   SettingsFile::update(g.settingsPath(), g, edited, {{{"2", 210, 219}}, {}, {}}, &err);
    static bool update(const std::filesystem::path& path, SettingsValues& memory,
                       const SettingsValues& edited, const SettingsChange& change,
                       std::string* error = nullptr);
    // A copy of the file (a backup), written as save writes: atomically, readable by this user
    // alone (mode 0600), as the file itself is.
    static bool copy(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error = nullptr);

    // The file's text for a list of entries, and back. decode() gives nullopt when the first line is
    // not ours; bad entries are skipped and described in `problem` (first one, count of others).
    static std::string encode(const std::vector<SettingEntry>& entries);
    static std::optional<std::vector<SettingEntry>> decode(std::string_view text, std::string* problem);

private:
    friend struct SettingsTestAccess;  // tests lay down whole files of their own
    // The whole set over whatever is there, under the settings lock.
    static bool writeWhole(const std::filesystem::path& path, const SettingsValues& values,
                           std::string* error);
};

}  // namespace hd::core
