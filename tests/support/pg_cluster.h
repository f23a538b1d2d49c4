#pragma once
// A private PostgreSQL cluster for tests and benchmarks: initdb into a temporary folder and the
// server listening on a Unix socket in that folder alone (no TCP port), so nothing needs to run on
// the machine beforehand. initdb refuses to run as root: as root the cluster runs as the user
// "nobody". The binaries are found under /usr/lib/postgresql/<version>/bin.
//
// Under ctest every test is a process of its own: one cluster serves all the tests of a test
// program, started by a fixture before them (`pg_test_cluster start FILE`) and stopped after them
// (`pg_test_cluster stop FILE`); HD_PG_CLUSTER names FILE, where the running cluster is written.
// Without it (a test program run by hand, a benchmark) the process starts a cluster of its own at
// the first use and stops it when it ends. Either way a watchdog stops the server should its
// owner (the process, or ctest) be killed. Each test makes databases of its own in it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hdtest {

class PgCluster {
public:
    // The process's cluster, started now if it is not yet; nullptr when PostgreSQL's server
    // programs are not installed (why() says so).
    static PgCluster* get();
    static const std::string& why();
    // A cluster of the caller's own, apart from the process's, for a test that stops its server
    // and starts it again while other tests use theirs; nullptr with `why` when none could start.
    static std::unique_ptr<PgCluster> startOwn(std::string& why);
    // Its server stopped as a restart stops it (fast: the sessions ended, what they had not
    // committed rolled back), and started again on the same folder and socket. False when refused.
    bool stopServer();
    bool startServer();

    // A new empty database (UTF8, C collation) and its server location for the data layer.
    std::string createDatabase();
    // The server location of a database of the cluster.
    std::string location(const std::string& database) const;
    const std::string& socketDir() const { return socket_; }
    const std::string& dataDir() const { return data_; }
    // Runs one statement on the cluster's maintenance database as its superuser; "" or the
    // server's message.
    std::string admin(const std::string& sql) const;
    const std::string& bin() const { return bin_; }
    const std::string& user() const { return user_; }
    ~PgCluster();

    // The fixture's halves: a cluster that outlives this process (watched on its parent), written
    // to `file`; and its end. start returns false with `why` when no cluster could be started.
    static bool startShared(const std::string& file, std::string& why);
    static void stopShared(const std::string& file);

    // A cluster of the caller's own that stations reach over TCP, as a venue's server: listening on
    // 127.0.0.1 at a free port, speaking TLS with the certificate `cert` and its key `key` (copied
    // into its folder for the server's user), with `hba` as the whole of its pg_hba.conf. nullptr
    // with `why` when it cannot be started. Stopped and removed when it goes.
    static std::unique_ptr<PgCluster> startTls(const std::string& cert, const std::string& key,
                                               const std::string& hba, std::string& why);
    int port() const { return port_; }

    // A cluster kept in the folder `dir` from one run to the next (a benchmark's server, filled
    // once): made there by initdb at the first start, then started again on the same files, its
    // socket in `dir` and numbered `port`, with `settings` (server options, "-c name=value …").
    // Its server is stopped, and the folder kept, when it goes or its process ends. nullptr with
    // `why` when it cannot be started.
    static std::unique_ptr<PgCluster> startKept(const std::string& dir, int port, const std::string& settings,
                                                std::string& why);

private:
    PgCluster() = default;
    // `prepare` runs between initdb and the server's start (its files in place); `options` go to the
    // server after the usual ones.
    bool start(int watched, std::string& why, const std::function<bool(std::string&)>& prepare = {},
               const std::string& options = {});
    // The same in the folder dir_ as it is set.
    bool startIn(int watched, std::string& why, const std::function<bool(std::string&)>& prepare,
                 const std::string& options);
    bool attach(const std::string& file);
    void write(const std::string& file) const;
    void stop();
    std::vector<std::string> made_;  // the databases this process made
    std::string dir_, data_, socket_, bin_, user_ = "hd";
    std::string options_;  // the server's settings, for a start again
    int watchdog_ = 0;
    int port_ = 5432;
    int next_ = 0;
    bool asNobody_ = false;
    bool shared_ = false;  // another process's cluster: left running
    bool kept_ = false;    // its folder stays when it goes (startKept)
};

}  // namespace hdtest
