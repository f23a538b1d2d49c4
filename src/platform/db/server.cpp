#include "platform/db/server.h"

#include <libpq-fe.h>

#include <memory>
#include <vector>

namespace hd::db {

namespace {

void wipe(std::string& s) {
    volatile char* p = s.data();
    for (size_t i = 0; i < s.size(); ++i) p[i] = 0;
    s.clear();
}

}  // namespace

std::string testServerConnection(ServerLogin& login, int timeoutSeconds) {
    // "host:port", "[v6 address]:port"; a bare v6 address has colons of its own and no port.
    std::string host = login.server, port;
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
    const std::string timeout = std::to_string(timeoutSeconds > 0 ? timeoutSeconds : 5);
    std::vector<const char*> keys{"host",     "dbname",          "user",
                                  "password", "connect_timeout", "application_name"};
    std::vector<const char*> values{host.c_str(),           login.database.c_str(), login.user.c_str(),
                                    login.password.c_str(), timeout.c_str(),        "hourdesk"};
    if (!port.empty()) {
        keys.push_back("port");
        values.push_back(port.c_str());
    }
    // No password file fills in a password that was not typed.
    keys.push_back("passfile");
    values.push_back("/dev/null");
    keys.push_back(nullptr);
    values.push_back(nullptr);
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
