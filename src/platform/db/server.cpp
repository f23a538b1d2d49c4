/*
 * Turns named PostgreSQL settings into one location text that begins with "pg:" and back again,
 * finds the database a work folder uses, and tries out a login. A folder's setting file goes
 * through folderServer into serverLocation, and serverValues later takes that text apart, for
 * serverName among others. Both directions and the file reader pass each name through the same
 * check, so a password cannot enter a location under its own name. Bad settings are thrown as
 * DbError. A failed login instead comes back from testServerConnection as text, which
 * serverTrouble sorts into a kind of trouble.
 */
#include "platform/db/server.h"

#include <libpq-fe.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <sstream>
#include <vector>

#include "platform/db/engine.h"
#include "platform/files/capped_file.h"
#include "platform/text/trimmed.h"

namespace hd::db {

namespace {

// Overwrites the characters before the string is emptied, since clear() alone leaves them in
// memory. The volatile pointer keeps the writes from being dropped as having no effect.
void wipe(std::string& s) {
    volatile char* p = s.data();
    for (size_t i = 0; i < s.size(); ++i) p[i] = 0;
    s.clear();
}

// Three characters long; serverValues and serverLocation count on that length with a plain 3, so a
// change here must reach them too.
constexpr const char* kPrefix = "pg:";

// The client library's names a location may give; a password is never one of them.
bool knownName(const std::string& k) {
    static const char* const names[] = {
        "host",     "hostaddr", "port",        "dbname",          "user",
        "passfile", "sslmode",  "sslrootcert", "connect_timeout", "target_session_attrs"};
    return std::find_if(std::begin(names), std::end(names), [&](const char* n) { return k == n; }) !=
           std::end(names);
}

[[noreturn]] void refuse(const std::string& why) {
    throw DbError(DbError::Kind::Generic, why);
}

// The password has its own test ahead of the list, so that whoever wrote it learns where it
// belongs instead of reading "unknown name". The refusal names the key and the place but not the
// value.
void checkName(const std::string& k, const std::string& where) {
    if (k == "password")
        refuse(where + ": a password is never given here; it goes in " + kServerPasswordFile +
               " (mode 0600) or ~/.pgpass");
    if (!knownName(k)) refuse(where + ": unknown name " + k);
}

}  // namespace

bool isServerLocation(const std::string& location) {
    return location.rfind(kPrefix, 0) == 0;
}

// Gives a short form for people: "pg:host=db1 port=5433 dbname=hd" becomes "db1:5433 (hd)", and
// with port 5432 just "db1 (hd)". A text without the prefix, or one that serverValues refuses,
// comes back unchanged, so a bad location does not throw here.
std::string serverName(const std::string& location) {
    if (!isServerLocation(location)) return location;
    std::string host, port, db;
    try {
        for (const auto& [k, v] : serverValues(location)) {
            // host wins over hostaddr in whichever order they come: a later host replaces the
            // address, while a later hostaddr finds host filled and is passed over.
            if (k == "host" || (k == "hostaddr" && host.empty())) host = v;
            if (k == "port") port = v;
            if (k == "dbname") db = v;
        }
    } catch (const DbError&) {
        return location;
    }
    if (host.empty()) host = "localhost";
    std::string out = host + (port.empty() || port == "5432" ? "" : ":" + port);
    if (!db.empty()) out += " (" + db + ")";
    return out;
}

// The client library's connection text: name=value, a value with blanks or quotes in '…' with
// \ before ' and \.
ServerValues serverValues(const std::string& location) {
    // Later steps cut off the prefix by length, so a text without it must stop here.
    if (!isServerLocation(location)) refuse("not a server location: " + location);
    ServerValues out;
    const std::string s = location.substr(3);
    size_t i = 0;
    while (true) {
        while (i < s.size() && s[i] == ' ') ++i;
        if (i >= s.size()) break;
        const size_t eq = s.find('=', i);
        if (eq == std::string::npos) refuse("malformed server location: " + location);
        const std::string key = std::string(trimmedOf(s.substr(i, eq - i), " \t\r"));
        checkName(key, "server location");
        i = eq + 1;
        std::string value;
        // In quotes a blank belongs to the value and a backslash takes the next character as it
        // is: 'it\'s' gives it's. Outside quotes the value runs to the next blank and a backslash
        // is an ordinary character.
        if (i < s.size() && s[i] == '\'') {
            ++i;
            bool closed = false;
            for (; i < s.size(); ++i) {
                if (s[i] == '\\' && i + 1 < s.size()) {
                    value += s[++i];
                } else if (s[i] == '\'') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    value += s[i];
                }
            }
            // Also reached when a backslash is the last character: it has nothing to escape, is
            // added as it stands, and the text ends with the quote still open.
            if (!closed) refuse("malformed server location: " + location);
        } else {
            while (i < s.size() && s[i] != ' ') value += s[i++];
        }
        // Order and repeated names are kept as given; nothing is merged here.
        out.emplace_back(key, value);
    }
    return out;
}

// The reverse of serverValues, with the same name check, so an unknown name throws before any text
// is returned.
std::string serverLocation(const ServerValues& values) {
    std::string out = kPrefix;
    for (const auto& [k, v] : values) {
        checkName(k, "server location");
        // Longer than the prefix means a pair is already written, so the blank goes between pairs
        // and not after "pg:".
        if (out.size() > 3) out += ' ';
        out += k + "=";
        // An empty value takes the quoted way too and is written as ''.
        if (!v.empty() && v.find_first_of(" '\\") == std::string::npos) {
            out += v;
            continue;
        }
        out += '\'';
        for (char c : v) {
            if (c == '\'' || c == '\\') out += '\\';
            out += c;
        }
        out += '\'';
    }
    return out;
}

// No setting file means nullopt, and the caller goes on with the local database. A file that is
// there but cannot be used throws instead, so a broken setting does not quietly lead to other
// data.
std::optional<std::string> folderServer(const std::filesystem::path& workDir) {
    const std::filesystem::path file = workDir / kServerSettingFile;
    std::error_code ec;
    // The link itself is looked at, not its target: a link that points nowhere counts as a setting
    // and goes on to the read below.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return std::nullopt;
    // Read as every file named at the start is: a pipe or a device named so is refused, never
    // waited on or read as an endless line.
    files::Unread why;
    const std::optional<std::string> text = files::CappedFile::readAll(file, kServerSettingCap, &why);
    if (!text) refuse(file.string() + " " + files::unreadText(why, true));
    std::istringstream in(*text);
    ServerValues values;
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines are counted too, so the number in a refusal matches what an
        // editor shows.
        ++n;
        // A # begins a comment wherever it stands, even inside a value.
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        line = std::string(trimmedOf(line, " \t\r"));
        if (line.empty()) continue;
        // The first = divides the line, so a value may hold more of them.
        const size_t eq = line.find('=');
        if (eq == std::string::npos) refuse(file.string() + " line " + std::to_string(n) + ": no '='");
        std::string key = std::string(trimmedOf(line.substr(0, eq), " \t\r"));
        // Must come before checkName, which knows dbname but not database.
        if (key == "database") key = "dbname";
        const std::string where = file.string() + " line " + std::to_string(n);
        checkName(key, where);
        if (key == "passfile") refuse(where + ": the password file is " + kServerPasswordFile + " beside it");
        std::string value = std::string(trimmedOf(line.substr(eq + 1), " \t\r"));
        // The server's certificate is named as it lies beside the setting (hdserver.crt).
        if (key == "sslrootcert" && !value.empty() && std::filesystem::path(value).is_relative())
            value = std::filesystem::absolute(workDir / value, ec).string();
        // The client library reads the certificate itself, and would wait on a pipe named so.
        if (key == "sslrootcert" && !value.empty())
            if (const auto odd = files::notRegular(value))
                refuse(where + ": " + value + " " + files::unreadText(*odd, true));
        values.emplace_back(key, value);
    }
    // Without a name the client library would pick a default, such as the user's own name, and
    // could open the wrong database.
    if (std::none_of(values.begin(), values.end(), [](const auto& kv) { return kv.first == "dbname"; }))
        refuse(file.string() + ": no dbname");
    // Made absolute so that the location still finds the file if the current folder changes.
    const std::filesystem::path pass = std::filesystem::absolute(workDir / kServerPasswordFile, ec);
    struct stat st {};
    if (::stat(pass.c_str(), &st) == 0) {
        // The client library would only warn and go on without it.
        if (!S_ISREG(st.st_mode) || (st.st_mode & 077) != 0 || st.st_uid != ::geteuid())
            refuse(pass.string() + " must be a file of this user that no one else can read (chmod 600)");
        values.emplace_back("passfile", pass.string());
    }
    return serverLocation(values);
}

std::string dataLocation(const std::filesystem::path& workDir) {
    if (auto server = folderServer(workDir)) return *server;
    return (workDir / "data" / "hourdesk.db").string();
}

// Sorts by pieces of the message, and the first match wins, so the order of the tests matters.
// Text that fits none of them, even empty text, counts as Unreachable, so ask only after a failed
// attempt.
ServerTrouble serverTrouble(std::string_view said) {
    if (said == kNoCertificate) return ServerTrouble::NoCertificate;
    std::string s(said);
    // The pieces below are therefore written in lower case. The cast to unsigned char is needed
    // because tolower is undefined for negative values.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto has = [&](const char* part) { return s.find(part) != std::string::npos; };
    // The server's refusals first: they come after a link was made.
    if (has("no pg_hba.conf entry") || has("pg_hba.conf rejects") || has("not permitted to log in") ||
        has("permission denied for database"))
        return ServerTrouble::Rules;
    // Stands before the certificate test: "certificate authentication failed for user" holds both
    // pieces and belongs here. A missing role and a missing database end alike, so the word before
    // the quote tells them apart.
    if (has("password authentication failed") || has("no password supplied") ||
        has("authentication failed for user") || (has("role \"") && has("\" does not exist")))
        return ServerTrouble::Password;
    if (has("database \"") && has("\" does not exist")) return ServerTrouble::NoDatabase;
    if (has("does not support ssl") || has("ssl was required") || has("ssl is not enabled"))
        return ServerTrouble::NoTls;
    if (has("certificate") || has("does not match host name") || has("tlsv1 alert") ||
        (has("ssl error") && !has("ssl syscall")))
        return ServerTrouble::Certificate;
    return ServerTrouble::Unreachable;
}

// Returns an empty text when the connection was made, otherwise the reason. The caller's
// login.password is emptied on the way out, so another try needs it typed again.
std::string testServerConnection(ServerLogin& login, int timeoutSeconds) {
    // "host:port", "[v6 address]:port"; a bare v6 address has colons of its own and no port.
    std::string host = login.server, port;
    // "[::1]:5433" gives host ::1 and port 5433; "[::1]" leaves the port empty.
    if (!host.empty() && host.front() == '[') {
        const size_t close = host.find(']');
        if (close != std::string::npos) {
            if (close + 1 < host.size() && host[close + 1] == ':') port = host.substr(close + 2);
            host = host.substr(1, close - 1);
        }
    } else if (const size_t colon = host.find(':');
               colon != std::string::npos && host.find(':', colon + 1) == std::string::npos) {
        port = host.substr(colon + 1);
        host.resize(colon);
    }
    // The client library takes zero or less as waiting without end, so such values become 5
    // seconds.
    const std::string timeout = std::to_string(timeoutSeconds > 0 ? timeoutSeconds : 5);
    // keys and values run side by side and hold bare pointers into login and the local strings, so
    // none of those may change or be wiped before the connection call returns.
    std::vector<const char*> keys{"host",     "dbname",          "user",
                                  "password", "connect_timeout", "application_name"};
    std::vector<const char*> values{host.c_str(),           login.database.c_str(), login.user.c_str(),
                                    login.password.c_str(), timeout.c_str(),        "hourdesk"};
    if (!port.empty()) {
        keys.push_back("port");
        values.push_back(port.c_str());
    }
    // A socket folder is this machine: TLS has no part there. Elsewhere, without the folder's
    // setting there is no certificate to know the server by: any server that shows one would get
    // the password.
    const bool network = !host.empty() && host.front() != '/' && host.front() != '@';
    // Returns before any connection is tried. serverTrouble knows this text by an exact match.
    if (network && login.sslmode.empty()) {
        wipe(login.password);
        return kNoCertificate;
    }
    const std::string sslmode = login.sslmode;
    if (!sslmode.empty()) {
        keys.push_back("sslmode");
        values.push_back(sslmode.c_str());
    }
    if (!login.sslrootcert.empty()) {
        keys.push_back("sslrootcert");
        values.push_back(login.sslrootcert.c_str());
    }
    // No password file fills in a password that was not typed.
    keys.push_back("passfile");
    values.push_back("/dev/null");
    // The client library reads both lists up to a null name, so nothing may be added after this.
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // The final 0 has the database name taken literally; otherwise a name written as connection
    // text could replace the other settings. PQfinish is also due for a connection that failed,
    // which the unique_ptr sees to.
    std::unique_ptr<PGconn, decltype(&PQfinish)> conn(PQconnectdbParams(keys.data(), values.data(), 0),
                                                      &PQfinish);
    std::string error;
    if (!conn)
        error = "out of memory";
    else if (PQstatus(conn.get()) != CONNECTION_OK) {
        error = PQerrorMessage(conn.get());
        while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
        if (error.empty()) error = "the connection could not be made";
    }
    conn.reset();  // the test connection is closed, however it went
    // A reason that quoted the password back would show it: it goes.
    if (!login.password.empty())
        for (size_t at; (at = error.find(login.password)) != std::string::npos;)
            error.replace(at, login.password.size(), "***");
    wipe(login.password);
    return error;
}

}  // namespace hd::db
