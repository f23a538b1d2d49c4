#include "core/platform_utils.h"

#include <arpa/inet.h>
#include <iconv.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <opencc/opencc.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QOperatingSystemVersion>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "core/globals.h"
#include "core/tables.h"
#include "platform/text/cp950.h"

namespace hd::core {

namespace {

PlatformDrawer* g_platformDrawer = nullptr;

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool equalNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && upper(a) == upper(b);
}

}  // namespace

void setPlatformDrawer(PlatformDrawer* d) {
    g_platformDrawer = d;
}
PlatformDrawer* platformDrawer() {
    return g_platformDrawer;
}
std::string platformGetFile(const FileRequest& r) {
    return g_platformDrawer ? g_platformDrawer->getFile(r) : "";
}

// ---- code pages

namespace {

// Length of the UTF-8 sequence that starts at `s[i]`, 1 when it is malformed.
size_t utf8SequenceLength(std::string_view s, size_t i) {
    auto b = static_cast<unsigned char>(s[i]);
    size_t n = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 1;
    if (n == 1 || i + n > s.size()) return 1;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}

// Converts with the C library, putting '?' for what the source does not hold as a character or the
// target cannot hold. `fromUtf8`: a bad spot skips one UTF-8 character, otherwise one byte.
std::string convert(const char* to, const char* from, std::string_view in, bool fromUtf8) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
    std::string out;
    std::string buf(4 * in.size() + 16, '\0');
    size_t pos = 0;
    while (pos < in.size()) {
        char* src = const_cast<char*>(in.data() + pos);
        size_t srcLeft = in.size() - pos;
        char* dst = buf.data();
        size_t dstLeft = buf.size();
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        int err = errno;
        out.append(buf.data(), buf.size() - dstLeft);
        pos = in.size() - srcLeft;
        if (r != static_cast<size_t>(-1)) break;
        if (err == E2BIG) continue;
        // EILSEQ or EINVAL (a character cut off at the end): one '?' and on past it.
        out += '?';
        pos += fromUtf8 ? utf8SequenceLength(in, pos) : 1;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}

// One OpenCC converter per configuration, opened on first use. A configuration that cannot be
// opened leaves texts as they are.
class Chinese {
public:
    // Never destroyed: OpenCC is opened by the first conversion, after this object was made, so
    // at exit its own objects would be gone before a destructor here could close the converters.
    static Chinese& instance() {
        static Chinese* c = new Chinese;
        return *c;
    }
    std::string map(const char* config, std::string_view utf8) {
        std::lock_guard<std::mutex> lock(m_);
        opencc_t cc = open(config);
        if (cc == invalid() || utf8.empty()) return std::string(utf8);
        char* r = opencc_convert_utf8(cc, utf8.data(), utf8.size());
        if (!r) return std::string(utf8);
        std::string out(r);
        opencc_convert_utf8_free(r);
        return out;
    }
private:
    static opencc_t invalid() { return reinterpret_cast<opencc_t>(-1); }
    opencc_t open(const char* config) {
        auto it = open_.find(config);
        if (it == open_.end()) it = open_.emplace(config, opencc_open(config)).first;
        return it->second;
    }
    std::mutex m_;
    std::map<std::string, opencc_t> open_;
};

// Taiwan forms on both sides: the Big5 texts come from Taiwan, and s2tw gives the forms Big5 holds
// (為, 裡, 著) where plain s2t would give ones it lacks.
constexpr const char* kToSimplified = "tw2s.json";
constexpr const char* kToTraditional = "s2tw.json";

}  // namespace

namespace {
std::atomic<bool> g_declared{false};
}

// The dictionaries are opened by the first conversion that needs them: a start that converts
// nothing (the login window, the cashier) never reads them.
void decl_winapi() {
    g_declared = true;
}

bool winapiDeclared() { return g_declared; }

std::string toSimplified(std::string_view utf8) {
    return Chinese::instance().map(kToSimplified, utf8);
}
std::string toTraditional(std::string_view utf8) {
    return Chinese::instance().map(kToTraditional, utf8);
}
std::string toCp936(std::string_view utf8) {
    return convert("CP936", "UTF-8", utf8, true);
}
std::string fromCp936(std::string_view bytes) {
    return convert("UTF-8", "CP936", bytes, false);
}

std::string big2gb(std::string_view big5, bool simplified) {
    std::string u = cp950::fromCp950(big5);
    return toCp936(simplified ? toSimplified(u) : u);
}

std::string gb2big(std::string_view gb) {
    return cp950::toCp950(toTraditional(fromCp936(gb)));
}

void setdb_code(db::DataSession& s, const std::string& table, const std::string& kind, const Tell& tell) {
    const std::string k = upper(cp950::trim(kind));
    const std::string before = s.selected();
    db::Cursor* c = openonly(s, table, tell);
    if (!c) return;
    std::string (*conv)(std::string_view) = nullptr;
    if (k == "BIG")
        conv = toTraditional;
    else if (k == "GB")
        conv = toSimplified;
    if (conv) {
        std::vector<int> texts;
        for (int i = 0; i < c->fieldCount(); ++i) {
            db::FieldType t = c->def().fields[static_cast<size_t>(i)].type();
            if (t == db::FieldType::C || t == db::FieldType::M) texts.push_back(i);
        }
        // One transaction for the whole table.
        c->setBuffering(db::Buffering::Table);
        c->scan([&](db::Cursor& r) {
            for (int i : texts) {
                std::string v = r.value(i).text();
                std::string w = conv(v);
                if (w != v) r.replace(i, db::Value(w));
            }
            return true;
        });
        if (c->hasChanges()) {
            db::CommitResult r = c->commit(true, true);
            if (!r.ok)
                tell(Outcome::warning((globals().english() ? "Conversion not saved(" : "轉碼存檔不成功(") +
                                      r.error + ")"));
        }
    }
    s.close(c->alias());
    if (!before.empty() && s.used(before)) s.select(before);
}

// ---- keyboard layouts

namespace {
struct Layouts {
    std::vector<KeyboardLayout> loaded;
    KeyboardLayout active = 0;
};
Layouts& layouts() {
    static Layouts l;
    return l;
}
}  // namespace

KeyboardLayout LoadKeyboardLayout(std::string_view klid, unsigned flags) {
    if (klid.size() != 8 ||
        !std::all_of(klid.begin(), klid.end(), [](char c) { return std::isxdigit(c) != 0; }))
        return 0;
    auto id = static_cast<KeyboardLayout>(std::stoul(std::string(klid), nullptr, 16));
    KeyboardLayout lang = id & 0xFFFF;
    if (lang == 0) return 0;
    // The handle of a standard layout carries its language in both halves.
    KeyboardLayout hkl = (id >> 16) != 0 ? id : (lang << 16 | lang);
    Layouts& l = layouts();
    if (std::find(l.loaded.begin(), l.loaded.end(), hkl) == l.loaded.end()) l.loaded.push_back(hkl);
    if (flags & KLF_ACTIVATE) l.active = hkl;
    return hkl;
}

KeyboardLayout ActivateKeyboardLayout(KeyboardLayout hkl, unsigned) {
    Layouts& l = layouts();
    if (std::find(l.loaded.begin(), l.loaded.end(), hkl) == l.loaded.end()) return 0;
    KeyboardLayout before = l.active;
    l.active = hkl;
    return before;
}

KeyboardLayout activeKeyboardLayout() {
    return layouts().active;
}
void unloadKeyboardLayouts() {
    layouts() = Layouts{};
}

void decl_activekb() {
    LoadKeyboardLayout("00000409", KLF_ACTIVATE);
    LoadKeyboardLayout("00000404", KLF_ACTIVATE);
}

// ---- fax

Outcome MSFaxon(FaxJob& f, const std::string&) {
    f.ofaxserver = false;
    f.npassokmark = -1;
    return Outcome::warning(globals().english() ? "This station has no fax service, faxes can not be sent!"
                                                : "本站沒有傳真服務,無法傳真!");
}

Outcome MSFaxSetdoc(FaxJob& f, const std::string& document) {
    f.ofaxdoc = false;
    f.npassokmark = -2;
    if (cp950::trim(document).empty()) return Outcome::warning("未設定傳真文件檔!");
    return {};
}

Outcome MSFaxsend(FaxJob& f, const std::string&, const std::string& faxNumber, const std::string&,
                  const std::string&) {
    f.npassokmark = -3;
    if (cp950::trim(faxNumber).empty()) return Outcome::warning("未設定傳真號碼!");
    return {};
}

void MSFaxoff(FaxJob& f) {
    f.ofaxdoc = false;
    f.ofaxserver = false;
}

// ---- the system and the network

std::string osNameOf(std::string_view v, bool workstation) {
    auto has = [&](std::string_view s) { return v.find(s) != std::string_view::npos; };
    if (has("6.02") && workstation) return "WIN8";
    if (has("6.01") && workstation) return "WIN7";
    if (has("6.01")) return "WIN2008R2";
    if (has("6.00") && workstation) return "VISTA";
    if (has("6.00")) return "WIN2008";
    if (has("5.02")) return "WIN2003";
    if (has("5.01")) return "WINXP";
    if (has("5.0")) return "WIN2000";
    if (has("NT")) return "WINNT";
    if (has("4.0") || has("3.9")) return "WIN95";
    if (has("4.1")) return "WIN98";
    if (has("4.9")) return "WINME";
    if (has("3.")) return "WIN31";
    return "(Unknown)";
}

std::string getOS() {
    std::string name = "(Unknown)";
    if (QSysInfo::productType() == QLatin1String("windows")) {
        QOperatingSystemVersion v = QOperatingSystemVersion::current();
        char text[32];
        std::snprintf(text, sizeof text, "Windows %d.%02d", v.majorVersion(), std::max(v.minorVersion(), 0));
        name = osNameOf(text, !QSysInfo::prettyProductName().contains(QLatin1String("Server")));
    }
    const bool is64 = QSysInfo::currentCpuArchitecture().contains(QLatin1String("64"));
    return name + (is64 ? " (64-bit)" : " (32-bit)");
}

bool ISTS() {
    if (qEnvironmentVariable("SESSIONNAME").startsWith(QLatin1String("RDP-"), Qt::CaseInsensitive))
        return true;
    if (!qEnvironmentVariableIsEmpty("XRDP_SESSION")) return true;
    if (qEnvironmentVariableIsEmpty("SSH_CONNECTION") && qEnvironmentVariableIsEmpty("SSH_CLIENT"))
        return false;
    // Over ssh the display is remote only when it names a host (forwarding gives "localhost:10.0").
    QString display = qEnvironmentVariable("DISPLAY");
    return display.indexOf(QLatin1Char(':')) > 0;
}

std::string GetLoIp() {
    ifaddrs* all = nullptr;
    if (getifaddrs(&all) != 0) return "!!!!";
    // The interfaces in the system's order (each one's link entry comes before its addresses), and
    // the first IPv4 address of each that is up, running and not the loopback.
    std::vector<std::string> order;
    std::map<std::string, std::string> firstAddress;
    for (const ifaddrs* a = all; a; a = a->ifa_next) {
        std::string name = a->ifa_name ? a->ifa_name : "";
        name = name.substr(0, name.find(':'));  // an address labelled "eth0:1" is eth0's
        if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
        const unsigned f = a->ifa_flags;
        if (!(f & IFF_UP) || !(f & IFF_RUNNING) || (f & IFF_LOOPBACK)) continue;
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || firstAddress.count(name)) continue;
        char text[INET_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr, text,
                      sizeof text))
            firstAddress[name] = text;
    }
    freeifaddrs(all);
    for (const std::string& name : order)
        if (auto found = firstAddress.find(name); found != firstAddress.end()) return found->second;
    return "!!!!";
}

namespace {

// Whether getaddrinfo resolves `name` with `flags`; `ip` is then the first IPv4 address it gives,
// in dotted form, or "" when it gives none.
bool resolve(const char* name, int flags, std::string& ip) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_flags = flags;
    addrinfo* found = nullptr;
    int rc = getaddrinfo(name, nullptr, &hints, &found);
    if (rc == EAI_BADFLAGS && (flags & AI_ADDRCONFIG)) {
        hints.ai_flags = flags & ~AI_ADDRCONFIG;
        rc = getaddrinfo(name, nullptr, &hints, &found);
    }
    if (rc != 0) return false;
    ip.clear();
    for (const addrinfo* a = found; a && ip.empty(); a = a->ai_next) {
        char text[INET_ADDRSTRLEN] = {};
        if (a->ai_family == AF_INET &&
            inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr, text,
                      sizeof text))
            ip = text;
    }
    freeaddrinfo(found);
    return true;
}

}  // namespace

std::string GetHostIP(const std::string& host, const Tell& tell) {
    std::string name(cp950::trim(host));
    if (name.empty()) name = QSysInfo::machineHostName().trimmed().toStdString();
    // An address written out is itself, never looked up (an IPv6 one has no IPv4 address); a name
    // is looked up in its ASCII form, as the resolver takes international names.
    std::string ip;
    if (!resolve(name.c_str(), AI_NUMERICHOST, ip)) {
        const QByteArray ace = QUrl::toAce(QString::fromStdString(name));
        if (!ace.isEmpty()) resolve(ace.constData(), AI_ADDRCONFIG, ip);
    }
    if (!ip.empty()) return ip;
    std::string text = "0.0.0.0, host : " + name + " 無法解析 IP 位址";
    tell(Outcome::warning(text));
    return text;
}

std::int32_t b2dword(std::string_view bytes) {
    std::uint32_t n = 0;
    for (size_t i = 0; i < 4 && i < bytes.size(); ++i)
        n |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return static_cast<std::int32_t>(n);
}

bool GetSQLServersList(std::vector<std::string>& servers, const Tell& tell) {
    servers.assign(1, std::string());
    tell(Outcome::of(Outcome::Kind::TextNote, "尋找可用的 SQL 伺服器 ... 請稍待"));
    // No database server serves this system, so the search finds none.
    std::sort(servers.begin(), servers.end());
    tell(Outcome::of(Outcome::Kind::TextNote, ""));
    return true;
}

std::string getMarkStr(std::string_view text, std::string_view mark, int n) {
    if (mark.empty() || n < 1) return {};
    std::string t(text);
    if (t.size() < mark.size() || t.compare(t.size() - mark.size(), mark.size(), mark) != 0) t += mark;
    size_t start = 0;
    for (int i = 1; i < n; ++i) {
        size_t p = t.find(mark, start);
        if (p == std::string::npos) return {};
        start = p + mark.size();
    }
    size_t end = t.find(mark, start);
    if (end == std::string::npos) return {};
    return t.substr(start, end - start);
}

std::vector<long> endProcessesNamed(std::string_view name) {
    std::vector<long> ended;
    if (name.empty()) return ended;
    const long self = static_cast<long>(::getpid());
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string id = e.path().filename().string();
        if (id.empty() || !std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        long pid = std::stol(id);
        if (pid == self) continue;
        struct stat st {};
        if (::stat(e.path().c_str(), &st) != 0 || st.st_uid != ::getuid()) continue;
        // The program name: argv[0] without its folder (either separator, for programs run under
        // Windows emulation), else the kernel's short name.
        std::string program;
        {
            std::ifstream in(e.path() / "cmdline", std::ios::binary);
            std::getline(in, program, '\0');
        }
        size_t slash = program.find_last_of("/\\");
        if (slash != std::string::npos) program.erase(0, slash + 1);
        std::string comm;
        {
            std::ifstream in(e.path() / "comm");
            std::getline(in, comm);
        }
        if (!equalNoCase(program, name) && !equalNoCase(comm, name)) continue;
        if (::kill(static_cast<pid_t>(pid), SIGTERM) == 0) ended.push_back(pid);
    }
    return ended;
}

void kybclose() {
    endProcessesNamed("tabtip.exe");
}

std::string transcode(std::string_view text) {
    if (!cp950::isValidUtf8(text)) return "unknow";
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || std::string_view("-_.!~*'()").find(ch) != std::string_view::npos) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

// ---- capture window

namespace {
std::intptr_t g_hcapture = 0;
CaptureWindow* g_capture = nullptr;
}  // namespace

void setCaptureWindow(std::intptr_t handle, CaptureWindow* window) {
    g_hcapture = window ? handle : 0;
    g_capture = g_hcapture != 0 ? window : nullptr;
}

std::intptr_t hcapture() {
    return g_hcapture;
}

void msg(unsigned message, std::intptr_t wparam, std::intptr_t lparam) {
    if (g_hcapture == 0 || !g_capture) return;
    g_capture->sendMessage(message, wparam, lparam);
}

void msg(unsigned message, std::intptr_t wparam, std::string& lparam) {
    if (g_hcapture == 0 || !g_capture) return;
    g_capture->sendMessage(message, wparam, lparam);
}

// ---- edit menu, shortcut, error display

std::vector<std::string> toolMenuEntries(bool english) {
    if (english) return {"Cut", "Copy", "Paste", "Select All"};
    return {"剪  下", "覆  製", "貼 上", "全 選"};
}

EditAction tool_menu_model() {
    int taken = g_platformDrawer ? g_platformDrawer->popupMenu(toolMenuEntries(globals().english())) : -1;
    if (taken < 0 || taken > 3) return EditAction::None;
    static const QKeySequence::StandardKey keys[] = {QKeySequence::Cut, QKeySequence::Copy,
                                                     QKeySequence::Paste, QKeySequence::SelectAll};
    static const EditAction actions[] = {EditAction::Cut, EditAction::Copy, EditAction::Paste,
                                         EditAction::SelectAll};
    // The focused control does the edit through its own standard key, as if the user had typed it.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QObject* target = QGuiApplication::focusObject();
        QList<QKeySequence> bindings = QKeySequence::keyBindings(keys[taken]);
        if (target && !bindings.isEmpty() && bindings.first().count() > 0) {
            QKeyCombination k = bindings.first()[0];
            QKeyEvent press(QEvent::KeyPress, k.key(), k.keyboardModifiers());
            QCoreApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, k.key(), k.keyboardModifiers());
            QCoreApplication::sendEvent(target, &release);
        }
    }
    return actions[taken];
}

namespace {

// A string value of a desktop entry: escapes keep line breaks from starting keys of their own.
std::string entryValue(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The program as the one argument of Exec, quoted as the desktop entry format asks; '%' would be
// a field code.
std::string execArgument(std::string_view program) {
    std::string q = "\"";
    for (char c : program) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') q += '\\';
        if (c == '%') q += '%';
        q += c;
    }
    return q + "\"";
}

}  // namespace

std::filesystem::path genlnk(const std::string& name, const std::string& target, const std::string& icon,
                             const std::string& folder, const std::filesystem::path& desktopDir) {
    std::string file(cp950::trim(name));
    for (char& c : file)
        if (c == '/' || static_cast<unsigned char>(c) < 0x20) c = '_';
    if (file.empty() || file == "." || file == "..") return {};
    std::filesystem::path dir = desktopDir;
    if (dir.empty()) dir = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString();
    if (dir.empty()) return {};
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::filesystem::path path = dir / (file + ".desktop");
    std::ostringstream t;
    t << "[Desktop Entry]\n"
      << "Type=Application\n"
      << "Version=1.0\n"
      << "Name=" << entryValue(cp950::trim(name)) << "\n"
      << "Comment=" << entryValue("hourdesk 捷徑") << "\n"
      << "Exec=" << entryValue(execArgument(target)) << "\n";
    if (!folder.empty()) t << "Path=" << entryValue(folder) << "\n";
    if (!icon.empty()) t << "Icon=" << entryValue(icon) << "\n";
    t << "Terminal=false\n";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (!out) return {};
        out << t.str();
        if (!out.flush()) return {};
    }
    // Desktops start only entries that their owner may run.
    std::filesystem::permissions(path, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add,
                                 ec);
    return path;
}

Outcome errHandler(long number, const std::string& message, const std::string& codeLine,
                   const std::string& program, long lineNo) {
    return Outcome::of(Outcome::Kind::TextWait,
                       "Error number: " + std::to_string(number) + "\rError message: " + message +
                           "\rLine of code with error: " + codeLine + "\rLine number of error: " +
                           std::to_string(lineNo) + "\rProgram with error: " + program);
}

}  // namespace hd::core
