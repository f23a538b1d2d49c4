#pragma once
// The database server of several stations (PostgreSQL through libpq): where a working folder's
// data is, and the maintenance console's connection test.
//
// A location names the data: a SQLite file's path, or "pg:" and the server's connection values
//   pg:host=/var/run/postgresql port=5432 dbname=venue user=venue passfile=/srv/pos/hdserver.pgpass
// A location never holds a password (it is shown in messages): the password is in a password file
// of mode 0600 (the folder's hdserver.pgpass) or the user's ~/.pgpass, which the client library
// reads itself.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hd::db {

bool isServerLocation(const std::string& location);
using ServerValues = std::vector<std::pair<std::string, std::string>>;
// The connection values of a server location, in order. Throws DbError for a malformed location,
// a name the layer does not take, or a password.
ServerValues serverValues(const std::string& location);
std::string serverLocation(const ServerValues& values);
// The server of a location as the user names it: "host" (port 5432) or "host:port", then the
// database, as in "db1.local:5433 (venue)"; the file's path for a data file.
std::string serverName(const std::string& location);

// The connection setting of a working folder: the file hdserver.conf, lines "name = value" of
// host (a name, an address or a socket folder), port, dbname and user, and for a server on the
// network sslmode (verify-full: TLS to the server of the certificate) and sslrootcert (that
// certificate, hdserver.crt: a name without a folder lies beside the setting); '#' starts a
// comment. With hdserver.pgpass beside it (mode 0600, the password file format), that is the
// password file.
// nullopt when the folder has no setting: its data is data/hourdesk.db. Throws DbError for a
// setting that cannot be used (a password in it, an unknown name, a password file others can read).
std::optional<std::string> folderServer(const std::filesystem::path& workDir);
// The location of a working folder's data: its server, or data/hourdesk.db.
std::string dataLocation(const std::filesystem::path& workDir);
inline constexpr const char* kServerSettingFile = "hdserver.conf";
inline constexpr std::uintmax_t kServerSettingCap = 64 * 1024;  // far above any real setting
inline constexpr const char* kServerPasswordFile = "hdserver.pgpass";

struct ServerLogin {
    std::string server;  // "host" (port 5432) or "host:port"
    std::string database;
    std::string user;
    std::string password;  // wiped by testServerConnection
    // How the link is checked, as hdserver.conf gives it (sslmode, sslrootcert); empty: see
    // testServerConnection.
    std::string sslmode;
    std::string sslrootcert;
};

// Opens a connection with `login` and closes it again. Returns "" when the server took it, else
// why not (the client library's reason, with the password never in it). The login goes to the
// client library as separate values, never as one connection text, so the password is in no
// string the program shows, logs or keeps. Without an sslmode of its own (no hdserver.conf), a
// server on the network has no certificate to be checked against, so the test refuses it before it
// connects (kNoCertificate): a typed password goes only to the server the folder's certificate
// names, or where the folder's setting says otherwise (a socket folder is this machine).
inline constexpr const char* kNoCertificate = "no certificate to check the server against: nothing was sent";
std::string testServerConnection(ServerLogin& login, int timeoutSeconds = 5);

// Why the database server could not be used, from the words of the client library and of the
// server (they are English; a server set to speak another language reads as out of reach):
// out of reach (off, the network, restarting), its certificate refused by the station, no TLS
// offered where the station requires it, refused by the server's rules (pg_hba.conf), the account
// or password refused, or no database of that name.
// NoCertificate: the connection test's own refusal, before anything was sent (testServerConnection).
enum class ServerTrouble { Unreachable, Certificate, NoTls, Rules, Password, NoDatabase, NoCertificate };
ServerTrouble serverTrouble(std::string_view said);

}  // namespace hd::db
