// The venue's server as scripts/pg_venue.sh sets it up: the stations' files go into a folder of
// their own and never through a link planted there, a rerun replaces the venue's rules, and a
// station reaches the server over TLS alone, to the server of the certificate it was given.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

#include "fixture.h"
#include "platform/db/database.h"
#include "platform/db/server.h"
#include "support/pg_cluster.h"
#include "support/tempdir.h"

namespace fs = std::filesystem;
using namespace hd::db;

namespace {

std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

mode_t modeOf(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Runs `call` in bash with the script's functions loaded, `input` on its standard input. The exit
// code; what it printed goes to `said`.
int venue(const std::string& call, const std::string& input = "", std::string* said = nullptr) {
    hdtest::TempDir io;
    std::ofstream(io / "in") << input;
    // Run as by root itself: the invoking user is this one, not whoever a sudo of the tester's names.
    const std::string cmd = "env -u SUDO_UID -u SUDO_GID -u SUDO_USER bash -c 'source \"" HD_PG_VENUE_SCRIPT
                            "\" && " +
                            call + "' <'" + (io / "in").string() + "' >'" + (io / "out").string() + "' 2>&1";
    const int rc = std::system(cmd.c_str());
    if (said) *said = read(io / "out");
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

std::string q(const fs::path& p) {
    return "\"" + p.string() + "\"";
}

}  // namespace

TEST(VenueScript, StationFilesGoIntoAFolderOfTheirOwn) {
    hdtest::TempDir dir;
    ASSERT_EQ(venue("make_server_cert " + q(dir.path()) + " 127.0.0.1"), 0);
    EXPECT_EQ(modeOf(dir / "hdserver.key"), 0600u);
    const fs::path out = dir / "stations", cert = dir / "hdserver.crt";
    const std::string write = "write_station_files " + q(out) + " 127.0.0.1 5433 venue " + q(cert);
    ASSERT_EQ(venue(write, "Pw-1\n"), 0);
    EXPECT_EQ(modeOf(out), 0700u);
    EXPECT_EQ(modeOf(out / "hdserver.conf"), 0644u);
    EXPECT_EQ(modeOf(out / "hdserver.pgpass"), 0600u);
    EXPECT_EQ(modeOf(out / "hdserver.crt"), 0644u);
    EXPECT_EQ(read(out / "hdserver.pgpass"), "*:*:venue:venue:Pw-1\n");
    EXPECT_EQ(read(out / "hdserver.crt"), read(cert));
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 3);  // no temporary left
    // The station checks the server against the certificate beside its setting.
    EXPECT_EQ(dataLocation(out),
              "pg:host=127.0.0.1 port=5433 dbname=venue user=venue sslmode=verify-full "
              "sslrootcert=" +
                  (out / "hdserver.crt").string() + " passfile=" + (out / "hdserver.pgpass").string());

    // A rerun into the same folder replaces the files; without a certificate, no TLS lines.
    ASSERT_EQ(venue("write_station_files " + q(out) + " /run/postgresql 5432 venue", "Pw-2\n"), 0);
    EXPECT_EQ(read(out / "hdserver.pgpass"), "*:*:venue:venue:Pw-2\n");
    EXPECT_EQ(read(out / "hdserver.conf").find("sslmode"), std::string::npos);
    EXPECT_EQ(modeOf(out / "hdserver.pgpass"), 0600u);

    // Folders the files may not go to: refused before anything is written, and nothing written
    // through what was planted there.
    const std::string conf = read(out / "hdserver.conf");
    std::ofstream(dir / "victim") << "keep";
    const bool root = ::geteuid() == 0;
    const struct {
        const char* name;
        std::function<fs::path()> plant;
        const char* said;
    } refused[] = {
        {"a link at the password file",
         [&] {
             fs::remove(out / "hdserver.pgpass");
             fs::create_symlink(dir / "victim", out / "hdserver.pgpass");
             return out;
         },
         "is a link"},
        {"a link at the certificate",
         [&] {
             fs::remove(out / "hdserver.crt");
             fs::create_symlink(dir / "victim", out / "hdserver.crt");
             return out;
         },
         "is a link"},
        {"the folder a link",
         [&] {
             fs::create_directory(dir / "elsewhere");
             fs::create_symlink(dir / "elsewhere", dir / "linked");
             return dir / "linked";
         },
         "is a link"},
        {"a folder others may write in",
         [&] {
             fs::create_directory(dir / "open");
             fs::permissions(dir / "open", fs::perms::all);
             return dir / "open";
         },
         "may be written by others"},
        {"a folder of another user",
         [&] {
             fs::create_directory(dir / "theirs");
             if (::chown((dir / "theirs").c_str(), 65534, 65534) != 0) ADD_FAILURE() << "chown";
             return dir / "theirs";
         },
         "belongs to another user"},
        {"a file, not a folder",
         [&] {
             std::ofstream(dir / "plain") << "x";
             return dir / "plain";
         },
         "is not a folder"},
    };
    for (const auto& r : refused) {
        if (!root && std::string(r.said) == "belongs to another user") continue;  // needs chown
        const fs::path target = r.plant();
        std::string said;
        EXPECT_NE(
            venue("write_station_files " + q(target) + " 127.0.0.1 5433 venue " + q(cert), "Pw-3\n", &said),
            0)
            << r.name;
        EXPECT_NE(said.find(r.said), std::string::npos) << r.name << ": " << said;
        EXPECT_EQ(read(dir / "victim"), "keep") << r.name;
        if (target != out && fs::is_directory(target)) {
            EXPECT_TRUE(fs::is_empty(fs::canonical(target))) << r.name;
        }
    }
    EXPECT_EQ(read(out / "hdserver.conf"), conf);  // the planted links stopped the run before it wrote
    EXPECT_TRUE(fs::is_empty(dir / "elsewhere"));
}

TEST(VenueScript, ARerunReplacesTheVenuesRules) {
    hdtest::TempDir dir;
    const fs::path hba = dir / "pg_hba.conf";
    std::ofstream(hba) << "# the cluster's rules\n"
                          "host    venue   venue   10.0.0.0/8   scram-sha-256\n"
                          "local   all   postgres   peer\n"
                          "host    other   other   10.0.0.0/8   scram-sha-256\n"
                          "host    all   all   127.0.0.1/32   scram-sha-256\n";
    fs::permissions(hba, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    auto put = [&](const std::string& network, std::string* said) {
        return venue("put_venue_rules " + q(hba) + " venue \"$(venue_rules venue " + network + ")\"", "",
                     said);
    };
    std::string said;
    ASSERT_EQ(put("192.168.1.0/24", &said), 0);
    EXPECT_EQ(said, "changed\n");
    const std::string first = read(hba);
    EXPECT_EQ(first,
              "# the cluster's rules\n"
              "local   venue   venue   scram-sha-256\n"
              "hostssl venue   venue   192.168.1.0/24   scram-sha-256\n"
              "local   all   postgres   peer\n"
              "host    other   other   10.0.0.0/8   scram-sha-256\n"
              "host    all   all   127.0.0.1/32   scram-sha-256\n");
    EXPECT_EQ(modeOf(hba), 0640u);
    ASSERT_EQ(put("192.168.1.0/24", &said), 0);
    EXPECT_EQ(said, "");  // the same rules: the server need not reload
    EXPECT_EQ(read(hba), first);
    ASSERT_EQ(put("172.16.0.0/16", &said), 0);
    EXPECT_EQ(read(hba).find("192.168.1.0/24"), std::string::npos);
    EXPECT_NE(read(hba).find("hostssl venue   venue   172.16.0.0/16   scram-sha-256\n"), std::string::npos);
    ASSERT_EQ(put("", &said), 0);  // no network any more: the socket alone
    EXPECT_EQ(read(hba).find("hostssl"), std::string::npos);
    EXPECT_NE(read(hba).find("host    other   other"), std::string::npos);
}

// A private server on 127.0.0.1 with the certificate the script made and the rules it writes: the
// station's files from the script reach it over TLS; a wrong certificate, another name for the
// server or a plain connection are refused.
TEST(VenueScript, AStationReachesTheServerOverTlsToItsCertificateOnly) {
    hdtest::TempDir dir, wrong, home;
    ASSERT_EQ(venue("make_server_cert " + q(dir.path()) + " 127.0.0.1"), 0);
    ASSERT_EQ(venue("make_server_cert " + q(wrong.path()) + " 127.0.0.1"), 0);  // same name, another key
    std::ofstream(dir / "pg_hba.conf") << "local all all trust\n";
    ASSERT_EQ(
        venue("put_venue_rules " + q(dir / "pg_hba.conf") + " venue \"$(venue_rules venue 127.0.0.1/32)\""),
        0);
    std::string why;
    auto cluster = hdtest::PgCluster::startTls(
        (dir / "hdserver.crt").string(), (dir / "hdserver.key").string(), read(dir / "pg_hba.conf"), why);
    if (!cluster && std::getenv("HD_SKIP_POSTGRES")) GTEST_SKIP() << why;
    ASSERT_TRUE(cluster) << why;
    ASSERT_EQ(cluster->admin("CREATE ROLE venue LOGIN PASSWORD 'Pw-venue'"), "");
    ASSERT_EQ(cluster->admin("CREATE DATABASE venue OWNER venue"), "");

    const char* oldHome = std::getenv("HOME");
    const std::string keptHome = oldHome ? oldHome : "";
    ::setenv("HOME", home.path().c_str(), 1);  // no ~/.pgpass nor ~/.postgresql of the tester's
    const fs::path station = dir / "station";
    ASSERT_EQ(venue("write_station_files " + q(station) + " 127.0.0.1 " + std::to_string(cluster->port()) +
                        " venue " + q(dir / "hdserver.crt"),
                    "Pw-venue\n"),
              0);
    {
        auto data = Database::open(dataLocation(station), hdtest::oneTable());
        long long ssl = -1;
        data->query("SELECT CASE WHEN ssl THEN 1 ELSE 0 END FROM pg_stat_ssl WHERE pid = pg_backend_pid()",
                    {}, [&](const RowReader& r) {
                        ssl = r.int64(0);
                        return false;
                    });
        EXPECT_EQ(ssl, 1);
    }
    const std::string conf = read(station / "hdserver.conf"), crt = read(station / "hdserver.crt");
    auto refusal = [&]() -> std::string {
        try {
            Database::open(dataLocation(station), hdtest::oneTable());
            return "";
        } catch (const DbError& e) {
            const std::string said = e.what();
            EXPECT_EQ(said.find("Pw-venue"), std::string::npos) << said;
            return said.empty() ? "refused" : said;
        }
    };
    auto setConf = [&](const std::string& from, const std::string& to) {
        std::string c = conf;
        c.replace(c.find(from), from.size(), to);
        std::ofstream(station / "hdserver.conf", std::ios::trunc) << c;
    };
    // Each refusal is read as its cause, which the station says in its own words.
    std::string said;
    // Another server's certificate: the server is not the one the station was given.
    std::ofstream(station / "hdserver.crt", std::ios::trunc) << read(wrong / "hdserver.crt");
    EXPECT_NE((said = refusal()).find("certificate verify failed"), std::string::npos);
    EXPECT_EQ(serverTrouble(said), ServerTrouble::Certificate) << said;
    std::ofstream(station / "hdserver.crt", std::ios::trunc) << crt;
    // The right certificate under a name it was not made for.
    setConf("host = 127.0.0.1", "host = localhost");
    EXPECT_NE((said = refusal()).find("does not match host name"), std::string::npos);
    EXPECT_EQ(serverTrouble(said), ServerTrouble::Certificate) << said;
    // Without TLS the server lets no one in from the network.
    setConf("sslmode = verify-full", "sslmode = disable");
    EXPECT_NE((said = refusal()).find("no encryption"), std::string::npos);
    EXPECT_EQ(serverTrouble(said), ServerTrouble::Rules) << said;
    // Another password.
    std::ofstream(station / "hdserver.pgpass", std::ios::trunc) << "*:*:venue:venue:Pw-other\n";
    std::ofstream(station / "hdserver.conf", std::ios::trunc) << conf;
    EXPECT_EQ(serverTrouble(said = refusal()), ServerTrouble::Password) << said;
    std::ofstream(station / "hdserver.pgpass", std::ios::trunc) << "*:*:venue:venue:Pw-venue\n";
    // Another database: the venue's rules let the user into its own alone.
    setConf("dbname = venue", "dbname = other");
    EXPECT_EQ(serverTrouble(said = refusal()), ServerTrouble::Rules) << said;
    std::ofstream(station / "hdserver.conf", std::ios::trunc) << conf;
    EXPECT_EQ(refusal(), "");
    // The server stopped.
    ASSERT_TRUE(cluster->stopServer());
    EXPECT_EQ(serverTrouble(said = refusal()), ServerTrouble::Unreachable) << said;
    if (oldHome)
        ::setenv("HOME", keptHome.c_str(), 1);
    else
        ::unsetenv("HOME");
}

// The venue's password set by the script on a server that logs every statement: neither the
// password nor its verifier is in the server's log, and the password signs in by SCRAM afterwards
// (a rerun's new password replaces it).
TEST(VenueScript, ThePasswordNeverReachesTheServersLog) {
    hdtest::TempDir dir;
    ASSERT_EQ(venue("make_server_cert " + q(dir.path()) + " 127.0.0.1"), 0);
    std::string why;
    auto cluster =
        hdtest::PgCluster::startTls((dir / "hdserver.crt").string(), (dir / "hdserver.key").string(),
                                    "local all all trust\n"
                                    "hostssl all venue 127.0.0.1/32 scram-sha-256\n",
                                    why);
    if (!cluster && std::getenv("HD_SKIP_POSTGRES")) GTEST_SKIP() << why;
    ASSERT_TRUE(cluster) << why;
    ASSERT_EQ(cluster->admin("ALTER SYSTEM SET log_statement = 'all'"), "");
    ASSERT_EQ(cluster->admin("ALTER SYSTEM SET log_min_error_statement = 'info'"), "");
    ASSERT_EQ(cluster->admin("SELECT pg_reload_conf()"), "");
    const fs::path log = fs::path(cluster->socketDir()) / "server.log";
    // The reload is taken once a new session logs its statement.
    for (int i = 0; i < 100 && read(log).find("logging-on") == std::string::npos; ++i) {
        cluster->admin("SELECT 'logging-on'");
        ::usleep(50000);
    }
    ASSERT_NE(read(log).find("logging-on"), std::string::npos);
    const std::string admin = "psql_admin() { \"" + cluster->bin() +
                              "/psql\" -X -q -v ON_ERROR_STOP=1 -h \"" + cluster->socketDir() + "\" -p " +
                              std::to_string(cluster->port()) + " -U " + cluster->user() + " \"$@\"; }; ";
    auto signIn = [&](const std::string& password) {
        ServerLogin login{"127.0.0.1:" + std::to_string(cluster->port()),
                          "postgres",
                          "venue",
                          password,
                          "verify-full",
                          (dir / "hdserver.crt").string()};
        return testServerConnection(login);
    };
    std::string said;
    for (const char* password : {"Pw-first-1x9Q", "Pw-second-7kR2"}) {
        ASSERT_EQ(venue(admin + "set_venue_password venue", std::string(password) + "\n", &said), 0) << said;
        EXPECT_EQ(signIn(password), "") << password;
    }
    EXPECT_NE(signIn("Pw-first-1x9Q").find("password authentication failed"), std::string::npos);
    const std::string logged = read(log);
    for (const char* secret : {"Pw-first", "Pw-second", "SCRAM-SHA-256$"})
        EXPECT_EQ(logged.find(secret), std::string::npos) << secret;
    // Statements were logged all along: those of the sessions that set no password.
    cluster->admin("SELECT 'still-logging'");
    EXPECT_NE(read(log).find("still-logging"), std::string::npos);
}
