#pragma once
// A private PostgreSQL cluster for tests and benchmarks: initdb into a temporary folder and the
// server listening on a Unix socket in that folder alone (no TCP port), so nothing needs to run on
// the machine beforehand. Started at the first use in a process and stopped when the process ends
// (a watchdog stops it if the process is killed). initdb refuses to run as root: as root the cluster
// runs as the user "nobody". The binaries are found under /usr/lib/postgresql/<version>/bin.
#include <memory>
#include <string>

namespace hdtest {

class PgCluster {
public:
    // The process's cluster, started now if it is not yet; nullptr when PostgreSQL's server
    // programs are not installed (why() says so).
    static PgCluster* get();
    static const std::string& why();

    // A new empty database (UTF8, C collation) and its server location for the data layer.
    std::string createDatabase();
    // The server location of a database of the cluster.
    std::string location(const std::string& database) const;
    const std::string& socketDir() const { return socket_; }
    const std::string& bin() const { return bin_; }
    const std::string& user() const { return user_; }
    ~PgCluster();

private:
    PgCluster() = default;
    bool start(std::string& why);
    void stop();
    std::string dir_, data_, socket_, bin_, user_ = "hd";
    int watchdog_ = 0;
    int next_ = 0;
    bool asNobody_ = false;
};

}  // namespace hdtest
