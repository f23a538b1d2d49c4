#pragma once
// The database server of several stations (PostgreSQL through libpq): for now the connection test
// of the maintenance console. The login goes to the client library as separate values, never as
// one connection text, so the password is in no string the program shows, logs or keeps.
#include <string>

namespace hd::db {

struct ServerLogin {
    std::string server;  // "host" (port 5432) or "host:port"
    std::string database;
    std::string user;
    std::string password;  // wiped by testServerConnection
};

// Opens a connection with `login` and closes it again. Returns "" when the server took it, else
// why not (the client library's reason, with the password never in it).
std::string testServerConnection(ServerLogin& login, int timeoutSeconds = 5);

}  // namespace hd::db
