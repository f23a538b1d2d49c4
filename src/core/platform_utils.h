#pragma once
// Small procedures of the library over the desktop platform: code-page conversion, keyboard layouts,
// fax, the system's name, remote sessions, network addresses, server browsing, the touch keyboard,
// URL encoding, capture-window messages, the edit menu, desktop shortcuts and the error display.
// Each is our own small layer over what this platform offers; where it offers nothing of the kind,
// the layer answers as its callers expect (see each function).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/outcome.h"
#include "platform/db/session.h"

namespace hd::core {

// ---- dialogs and menus the windows layer draws (tests answer them; without a drawer the file
// dialog is cancelled and a menu is left without a choice, so nothing blocks)

struct FileRequest {
    std::string title;
    std::string caption;             // label beside the name
    std::string button;              // caption of the confirming button
    std::vector<std::string> types;  // file patterns; "*" for any file
};

class PlatformDrawer {
public:
    virtual ~PlatformDrawer() = default;
    // The file-open dialog: the path chosen, "" when cancelled.
    virtual std::string getFile(const FileRequest& r) = 0;
    // A shortcut menu at the mouse pointer: the index of the entry taken, -1 when none.
    virtual int popupMenu(const std::vector<std::string>& entries) = 0;
};

void setPlatformDrawer(PlatformDrawer* d);
PlatformDrawer* platformDrawer();
std::string platformGetFile(const FileRequest& r);

// ---- code pages. Big5 is code page 950, GB code page 936. Texts in memory are UTF-8; big2gb and
// gb2big take and give the bytes of the code pages, as files and other systems hold them. A byte
// that is no character of its code page, and a character the other code page lacks, become '?'.

// Makes the conversions below ready; start-up runs it (load type 1). The Traditional/Simplified
// dictionaries are read by the first conversion that needs them, not at start.
void decl_winapi();
bool winapiDeclared();

// Big5 bytes to GB bytes; `simplified`: the characters mapped to simplified ones as well.
std::string big2gb(std::string_view big5, bool simplified = false);
// GB bytes to Big5 bytes, the characters mapped to traditional ones (Taiwan forms, which Big5 holds).
std::string gb2big(std::string_view gb);

// The same character mappings on UTF-8 text.
std::string toSimplified(std::string_view utf8);
std::string toTraditional(std::string_view utf8);
// UTF-8 <-> code page 936 bytes.
std::string toCp936(std::string_view utf8);
std::string fromCp936(std::string_view bytes);

// Converts every text field (C, M) of a table in place; `kind` in either case: "BIG" to
// traditional characters, "GB" to simplified, "GB2" keeps the characters (our tables hold Unicode,
// so the code page alone changes nothing stored); any other kind changes nothing. The table is
// opened exclusively through `openonly` (which says a refusal through `tell`, as a save that fails)
// and closed again, and the alias selected before is selected again.
void setdb_code(db::DataSession& s, const std::string& table, const std::string& kind, const Tell& tell);

// ---- keyboard layouts. The desktop's input method is the user's own here, so loading and
// activating only keep track of the layout the program asked for; nothing is switched. Handles are
// the layout identifiers of the system: 04090409 hex English (US), 04040404 hex Chinese (Taiwan).

using KeyboardLayout = std::uint32_t;
inline constexpr KeyboardLayout kLayoutEnglishUS = 0x04090409;
inline constexpr KeyboardLayout kLayoutChineseTW = 0x04040404;
inline constexpr unsigned KLF_ACTIVATE = 1;

// Loads "00000409" and then "00000404" with KLF_ACTIVATE, so that Chinese (Taiwan) is active.
void decl_activekb();
// A layout named by its eight hexadecimal digits; returns its handle, 0 for a malformed name.
KeyboardLayout LoadKeyboardLayout(std::string_view klid, unsigned flags);
// Makes a loaded layout active; returns the layout active before, 0 when `hkl` is not loaded.
KeyboardLayout ActivateKeyboardLayout(KeyboardLayout hkl, unsigned flags = 0);
// The active layout, 0 before any was loaded.
KeyboardLayout activeKeyboardLayout();
// Forgets every loaded layout.
void unloadKeyboardLayouts();

// ---- fax. The station has no fax service, so the procedures keep their order and results and
// every step fails: connect says so once and gives -1, the document step -2 and the send -3.

// The caller's `ofaxserver`, `ofaxdoc`, `npassokmark` and `njobno`.
struct FaxJob {
    bool ofaxserver = false;  // connected
    bool ofaxdoc = false;     // document set
    int npassokmark = 0;      // 1 connected, 2 document set, 3 sent; -1, -2, -3 failed
    int njobno = 0;
};
// Each hands back what the caller shows: the station has no fax service, so the connection is
// refused; an empty document or fax number counts as not given ("未設定傳真號碼!").
Outcome MSFaxon(FaxJob& f, const std::string& server = "");
Outcome MSFaxSetdoc(FaxJob& f, const std::string& document);
Outcome MSFaxsend(FaxJob& f, const std::string& recipient, const std::string& faxNumber = "",
                  const std::string& sender = "", const std::string& senderFax = "");
void MSFaxoff(FaxJob& f);

// ---- the system and the network

// The system's name from a version text such as "Windows 6.01" and whether it is a workstation
// product: "WIN7", "WIN2008R2" … or "(Unknown)".
std::string osNameOf(std::string_view versionText, bool workstation);
// That name of the running system, a blank and "(64-bit)" or "(32-bit)". Systems other than
// Windows have no name in the list and read "(Unknown)".
std::string getOS();

// True in a remote-desktop session: an RDP session on Windows; an xrdp session or a display
// reached over ssh elsewhere.
bool ISTS();

// The station's IPv4 address: the first of an interface that is up and not the loopback; "!!!!"
// when there is none.
std::string GetLoIp();

// The first IPv4 address of a host (default: this station's machine name) in dotted form. When it
// cannot be resolved: "0.0.0.0, host : <host> 無法解析 IP 位址", also said as a warning through
// `tell`.
std::string GetHostIP(const std::string& host, const Tell& tell);

// Four bytes, low byte first, as a signed 32-bit number (missing bytes count as 0).
std::int32_t b2dword(std::string_view bytes);

// Fills `servers` with the database servers found: our data lives in SQLite files, so there are
// none to browse and the list is one empty name. Says and clears its progress text through `tell`;
// returns true.
bool GetSQLServersList(std::vector<std::string>& servers, const Tell& tell);

// The n-th piece of `text` between marks (a mark is added when the text does not end with one):
// with "a#b#c", "#" and 2 the result is "b". Fewer than n pieces, n below 1 or an empty mark: "".
std::string getMarkStr(std::string_view text, std::string_view mark, int n);

// Ends every process of this user named "tabtip.exe", the touch keyboard (case ignored).
void kybclose();
// Ends (SIGTERM) every process of this user whose program name equals `name`, case ignored; returns
// the ids of those ended.
std::vector<long> endProcessesNamed(std::string_view name);

// The text percent-encoded as UTF-8, as a browser's encodeURIComponent writes it; "unknow" when the
// text is no valid UTF-8.
std::string transcode(std::string_view text);

// ---- messages to the video-capture window of the member photo window

class CaptureWindow {
public:
    virtual ~CaptureWindow() = default;
    virtual void sendMessage(unsigned message, std::intptr_t wparam, std::intptr_t lparam) = 0;
    // A text buffer the window may fill (capabilities, status, a file path).
    virtual void sendMessage(unsigned message, std::intptr_t wparam, std::string& buffer) = 0;
};

// `hcapture`: the handle of the capture window, 0 while there is none. The photo window sets it with
// the window that takes the messages when it creates it, and back to 0 when it releases it.
void setCaptureWindow(std::intptr_t hcapture, CaptureWindow* window);
std::intptr_t hcapture();
// Sends nothing while `hcapture` is 0. The text form is the system's mode other than 0: lparam
// goes as a buffer by reference.
void msg(unsigned message, std::intptr_t wparam = 0, std::intptr_t lparam = 0);
void msg(unsigned message, std::intptr_t wparam, std::string& lparam);

// ---- edit menu, shortcut, error display

enum class EditAction { None, Cut, Copy, Paste, SelectAll };
// The four-entry right-click menu ("剪  下", "覆  製", "貼 上", "全 選"; English with string 0
// position 97 '!'). The entry taken goes to the focused control as its standard key sequence.
EditAction tool_menu_model();
std::vector<std::string> toolMenuEntries(bool english);

// Writes the desktop shortcut "<name, trimmed>.desktop" (a desktop entry; '/' in the name becomes
// '_') into `desktopDir`, by default the user's desktop folder. Returns the file written, or an empty
// path when the name is empty or the file cannot be written.
std::filesystem::path genlnk(const std::string& name, const std::string& target, const std::string& icon,
                             const std::string& folder, const std::filesystem::path& desktopDir = {});

// The five lines of an error, for one text window that waits for a key.
Outcome errHandler(long number, const std::string& message, const std::string& codeLine,
                   const std::string& program, long lineNo);

}  // namespace hd::core
