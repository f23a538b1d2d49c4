#include "support/pg_cluster.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace hdtest {

namespace {

namespace fs = std::filesystem;

// The newest server version installed.
std::string serverBin() {
    std::vector<std::pair<int, std::string>> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        const fs::path bin = e.path() / "bin";
        if (!fs::exists(bin / "initdb") || !fs::exists(bin / "pg_ctl")) continue;
        found.emplace_back(std::atoi(e.path().filename().c_str()), bin.string());
    }
    if (found.empty()) return {};
    std::sort(found.begin(), found.end());
    return found.back().second;
}

// Runs a program (as "nobody" when `drop`), waits for it; its output goes to `log`.
int run(const std::vector<std::string>& argv, bool drop, const std::string& log) {
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (!log.empty()) {
            FILE* f = std::freopen(log.c_str(), "a", stdout);
            if (f) ::dup2(::fileno(stdout), 2);
        }
        if (drop) {
            const passwd* pw = ::getpwnam("nobody");
            if (!pw || ::setgroups(0, nullptr) != 0 || ::setgid(pw->pw_gid) != 0 || ::setuid(pw->pw_uid) != 0)
                ::_exit(126);
        }
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::unique_ptr<PgCluster>& instance() {
    static std::unique_ptr<PgCluster> c;
    return c;
}
std::string& reason() {
    static std::string r;
    return r;
}

void stopAtExit() {
    instance().reset();
}

}  // namespace

const std::string& PgCluster::why() {
    return reason();
}

PgCluster* PgCluster::get() {
    static bool tried = false;
    if (!tried) {
        tried = true;
        std::unique_ptr<PgCluster> c(new PgCluster());
        const char* file = std::getenv("HD_PG_CLUSTER");
        if (file && *file && c->attach(file)) {
            instance() = std::move(c);
            std::atexit(stopAtExit);
        } else if (c->start(::getpid(), reason())) {
            instance() = std::move(c);
            std::atexit(stopAtExit);
        }
    }
    return instance().get();
}

bool PgCluster::start(int watched, std::string& why, const std::function<bool(std::string&)>& prepare,
                      const std::string& extra) {
    std::string tmpl = (fs::temp_directory_path() / "hdpg-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) {
        why = "mkdtemp failed";
        return false;
    }
    dir_ = tmpl;
    return startIn(watched, why, prepare, extra);
}

std::unique_ptr<PgCluster> PgCluster::startKept(const std::string& dir, int port, const std::string& settings,
                                                std::string& why) {
    std::unique_ptr<PgCluster> c(new PgCluster());
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        why = "cannot make " + dir + ": " + ec.message();
        return nullptr;
    }
    c->dir_ = fs::absolute(dir).lexically_normal().string();
    c->port_ = port;
    c->kept_ = true;
    if (!c->startIn(::getpid(), why, {}, settings)) {
        c->stop();
        return nullptr;
    }
    return c;
}

bool PgCluster::startIn(int watched, std::string& why, const std::function<bool(std::string&)>& prepare,
                        const std::string& extra) {
    bin_ = serverBin();
    if (bin_.empty()) {
        why = "PostgreSQL's server programs are not installed (scripts/setup.sh installs postgresql)";
        return false;
    }
    asNobody_ = ::geteuid() == 0;
    data_ = dir_ + "/data";
    socket_ = dir_;
    if (asNobody_) {
        const passwd* pw = ::getpwnam("nobody");
        if (!pw || ::chown(dir_.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
            why = "cannot give the cluster folder to nobody";
            return false;
        }
    }
    // The folder is reachable by the test process (and, as root, by nobody).
    ::chmod(dir_.c_str(), 0755);
    const std::string log = dir_ + "/cluster.log";
    // A kept cluster is made once: into a folder of its own first, which takes the data folder's
    // name only once initdb has written all of it, so a making cut short is made again.
    std::error_code ec;
    const bool made = kept_ && fs::exists(data_ + "/PG_VERSION", ec);
    const std::string into = kept_ ? data_ + ".part" : data_;
    if (!made) {
        fs::remove_all(into, ec);
        std::vector<std::string> initdb = {bin_ + "/initdb", "-D", into, "-A", "trust", "-U", user_, "-E", "UTF8",
                                           "--locale=C", "-k"};
        if (!kept_) initdb.push_back("--no-sync");
        if (run(initdb, asNobody_, log) != 0) {
            std::ifstream in(log);
            why = "initdb failed: " + std::string(std::istreambuf_iterator<char>(in), {});
            return false;
        }
        if (kept_) fs::rename(into, data_, ec);
        if (ec) {
            why = "cannot name the cluster's folder " + data_ + ": " + ec.message();
            return false;
        }
    }
    if (prepare && !prepare(why)) return false;
    // A test's cluster keeps nothing past its run: it is spared the syncs. A kept one is a server
    // as a venue runs it, with the settings the caller gives.
    options_ = "-c listen_addresses='' -c unix_socket_directories='" + socket_ + "' " +
               (kept_ ? std::string()
                      : "-c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200 "
                        "-c shared_buffers=32MB ") +
               "-p " + std::to_string(port_) + (extra.empty() ? "" : " " + extra);
    if (run({bin_ + "/pg_ctl", "-D", data_, "-l", dir_ + "/server.log", "-w", "-t", "60", "-o", options_,
             "start"},
            asNobody_, log) != 0) {
        std::ifstream in(dir_ + "/server.log");
        why = "the server did not start: " + std::string(std::istreambuf_iterator<char>(in), {});
        return false;
    }
    // Should this process be killed, the watchdog stops the server and removes the folder (a kept
    // cluster's stays, its server stopped as a restart stops it).
    const std::string stopCmd =
        std::string(asNobody_ ? "setpriv --reuid=nobody --regid=nogroup --clear-groups " : "") + "'" + bin_ +
        "/pg_ctl' -D '" + data_ + "' -m " + (kept_ ? "fast" : "immediate") + " -w stop";
    const std::string script = "while kill -0 " + std::to_string(watched) + " 2>/dev/null; do sleep 1; done; " +
                               stopCmd + (kept_ ? std::string() : "; rm -rf '" + dir_ + "'");
    const pid_t dog = ::fork();
    if (dog == 0) {
        ::setsid();
        const int null = ::open("/dev/null", O_RDWR);
        for (int fd = 0; fd < 3; ++fd) ::dup2(null, fd);
        ::execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    watchdog_ = dog;
    return true;
}

// The cluster file: its folder, its programs, whether it runs as nobody, its watchdog.
void PgCluster::write(const std::string& file) const {
    const std::string part = file + ".part";
    {
        std::ofstream out(part, std::ios::trunc);
        out << dir_ << '\n' << bin_ << '\n' << (asNobody_ ? 1 : 0) << '\n' << watchdog_ << '\n';
    }
    fs::rename(part, file);
}

bool PgCluster::attach(const std::string& file) {
    std::ifstream in(file);
    int nobody = 0;
    if (!std::getline(in, dir_) || !std::getline(in, bin_) || !(in >> nobody)) {
        dir_.clear();
        return false;
    }
    asNobody_ = nobody != 0;
    data_ = dir_ + "/data";
    socket_ = dir_;
    shared_ = true;
    // A cluster whose server is gone (its fixture failed, or it was stopped) is not used.
    std::error_code ec;
    if (!fs::exists(socket_ + "/.s.PGSQL.5432", ec)) {
        dir_.clear();
        shared_ = false;
        return false;
    }
    return true;
}

bool PgCluster::startShared(const std::string& file, std::string& why) {
    std::error_code ec;
    fs::remove(file, ec);
    PgCluster c;
    if (!c.start(static_cast<int>(::getppid()), why)) {
        c.stop();
        return false;
    }
    c.write(file);
    c.shared_ = true;  // it outlives this process
    c.dir_.clear();
    return true;
}

void PgCluster::stopShared(const std::string& file) {
    PgCluster c;
    if (!c.attach(file)) {
        // The server may be gone already; its folder still goes.
        std::ifstream in(file);
        std::string dir;
        if (std::getline(in, dir) && dir.find("/hdpg-") != std::string::npos &&
            !std::getenv("HD_KEEP_TEMP")) {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } else {
        std::ifstream in(file);
        std::string skip;
        std::getline(in, skip);
        std::getline(in, skip);
        std::getline(in, skip);
        int dog = 0;
        in >> dog;
        // Only the cluster's own watchdog (its command names the folder), not a process that took its number.
        std::ifstream cmd("/proc/" + std::to_string(dog) + "/cmdline");
        const std::string line((std::istreambuf_iterator<char>(cmd)), {});
        if (dog > 0 && line.find(c.dir_) != std::string::npos) c.watchdog_ = dog;
        c.shared_ = false;  // this process ends it
        c.stop();
    }
    std::error_code ec;
    fs::remove(file, ec);
}

std::unique_ptr<PgCluster> PgCluster::startOwn(std::string& why) {
    std::unique_ptr<PgCluster> c(new PgCluster());
    if (!c->start(::getpid(), why)) {
        c->stop();
        return nullptr;
    }
    return c;
}

bool PgCluster::stopServer() {
    if (dir_.empty() || shared_) return false;  // another process's cluster is not this test's to stop
    return run({bin_ + "/pg_ctl", "-D", data_, "-m", "fast", "-w", "-t", "60", "stop"}, asNobody_,
               dir_ + "/cluster.log") == 0;
}

bool PgCluster::startServer() {
    if (dir_.empty() || shared_) return false;
    return run({bin_ + "/pg_ctl", "-D", data_, "-l", dir_ + "/server.log", "-w", "-t", "60", "-o", options_,
                "start"},
               asNobody_, dir_ + "/cluster.log") == 0;
}

void PgCluster::stop() {
    if (dir_.empty()) return;
    if (shared_) {
        // The cluster goes on serving other tests: this process's databases go now.
        for (const std::string& name : made_) admin("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
        made_.clear();
        return;
    }
    run({bin_ + "/pg_ctl", "-D", data_, "-m", kept_ ? "fast" : "immediate", "-w", "stop"}, asNobody_,
        dir_ + "/cluster.log");
    if (watchdog_ > 0) {
        ::kill(watchdog_, SIGKILL);
        ::waitpid(watchdog_, nullptr, 0);  // not a child when another process started it: returns at once
        watchdog_ = 0;
    }
    if (!kept_ && !std::getenv("HD_KEEP_TEMP")) {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    dir_.clear();
}

PgCluster::~PgCluster() {
    stop();
}

std::unique_ptr<PgCluster> PgCluster::startTls(const std::string& cert, const std::string& key,
                                               const std::string& hba, std::string& why) {
    std::unique_ptr<PgCluster> c(new PgCluster());
    // A free port of this machine's loopback address.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (probe < 0 || ::bind(probe, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        if (probe >= 0) ::close(probe);
        why = "no free port on 127.0.0.1";
        return nullptr;
    }
    ::close(probe);
    c->port_ = ntohs(a.sin_port);
    auto prepare = [&](std::string& e) {
        // The server reads its key only when the key is its own user's and no one else may read it.
        const fs::path crt = fs::path(c->data_) / "server.crt", k = fs::path(c->data_) / "server.key";
        std::error_code ec;
        fs::copy_file(cert, crt, fs::copy_options::overwrite_existing, ec);
        if (!ec) fs::copy_file(key, k, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            e = "cannot copy the certificate: " + ec.message();
            return false;
        }
        ::chmod(k.c_str(), 0600);
        ::chmod(crt.c_str(), 0644);
        std::ofstream(fs::path(c->data_) / "pg_hba.conf", std::ios::trunc) << hba;
        if (c->asNobody_) {
            const passwd* pw = ::getpwnam("nobody");
            for (const fs::path& p : {crt, k, fs::path(c->data_) / "pg_hba.conf"})
                if (!pw || ::chown(p.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
                    e = "cannot give the certificate to nobody";
                    return false;
                }
        }
        return true;
    };
    // The certificate and key by their default names in the data folder; TCP on loopback alone.
    if (!c->start(::getpid(), why, prepare, "-c ssl=on -c listen_addresses=127.0.0.1")) {
        c->stop();
        return nullptr;
    }
    return c;
}

std::string PgCluster::location(const std::string& database) const {
    return "pg:host=" + socket_ + " port=" + std::to_string(port_) + " dbname=" + database + " user=" + user_;
}

// Runs one statement on the cluster's maintenance database; "" or the server's message.
std::string PgCluster::admin(const std::string& sql) const {
    const std::string conninfo =
        "host=" + socket_ + " port=" + std::to_string(port_) + " dbname=postgres user=" + user_;
    PGconn* c = PQconnectdb(conninfo.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        const std::string e = PQerrorMessage(c);
        PQfinish(c);
        return "cannot reach the test cluster: " + e;
    }
    // A small template is copied faster as files than through the log.
    const std::string text = PQserverVersion(c) >= 150000 || sql.rfind("CREATE", 0) != 0
                                 ? sql
                                 : sql.substr(0, sql.find(" STRATEGY"));
    PGresult* r = PQexec(c, text.c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    const std::string e = ok ? "" : PQerrorMessage(c);
    PQclear(r);
    PQfinish(c);
    return e;
}

std::string PgCluster::createDatabase() {
    const std::string name = "t" + std::to_string(::getpid()) + "_" + std::to_string(++next_);
    const std::string e =
        admin("CREATE DATABASE " + name +
              " TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C' STRATEGY FILE_COPY");
    if (!e.empty()) throw std::runtime_error("cannot create a test database: " + e);
    made_.push_back(name);
    return location(name);
}

}  // namespace hdtest
