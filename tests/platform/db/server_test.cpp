// A working folder's connection setting: hdserver.conf names the server, the password is only in
// hdserver.pgpass (mode 0600) or the user's ~/.pgpass; a station reaches a server that asks for it.
#include "platform/db/server.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "fixture.h"
#include "platform/db/database.h"
#include "support/pg_cluster.h"
#include "support/tempdir.h"

namespace fs = std::filesystem;
using namespace hd::db;

namespace {

void write(const fs::path& file, const std::string& text, mode_t mode = 0644) {
    std::ofstream(file, std::ios::trunc) << text;
    ::chmod(file.c_str(), mode);
}

}  // namespace

TEST(ServerSetting, TheFolderSettingNamesTheServerAndNeverHoldsAPassword) {
    hdtest::TempDir dir;
    EXPECT_FALSE(folderServer(dir.path()));
    EXPECT_EQ(dataLocation(dir.path()), (dir / "data" / "hourdesk.db").string());

    const std::string good =
        "# the venue's server\nhost = /run/postgresql\nport = 5433\ndatabase = venue\nuser = st1\n";
    write(dir / kServerSettingFile, good);
    EXPECT_EQ(dataLocation(dir.path()), "pg:host=/run/postgresql port=5433 dbname=venue user=st1");

    // A password file beside it is the password file only when no one else can read it.
    write(dir / kServerPasswordFile, "*:*:venue:st1:s3cret\n", 0644);
    EXPECT_THROW(folderServer(dir.path()), DbError);
    ::chmod((dir / kServerPasswordFile).c_str(), 0600);
    EXPECT_EQ(dataLocation(dir.path()), "pg:host=/run/postgresql port=5433 dbname=venue user=st1 passfile=" +
                                            fs::absolute(dir / kServerPasswordFile).string());

    const struct {
        const char* line;
        const char* said;
    } refused[] = {
        {"password = s3cret\n", "hdserver.pgpass"},
        {"passfile = /tmp/other\n", "hdserver.pgpass"},
        {"colour = red\n", "unknown name colour"},
        {"no equals sign\n", "no '='"},
    };
    for (const auto& r : refused) {
        write(dir / kServerSettingFile, good + r.line);
        try {
            folderServer(dir.path());
            ADD_FAILURE() << r.line;
        } catch (const DbError& e) {
            EXPECT_NE(std::string(e.what()).find(r.said), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find("s3cret"), std::string::npos) << e.what();
        }
    }
    write(dir / kServerSettingFile, "host = /run/postgresql\n");
    EXPECT_THROW(folderServer(dir.path()), DbError);  // no database
    // A location given by hand may not carry one either.
    EXPECT_THROW(serverValues("pg:host=h dbname=d password=s3cret"), DbError);
}

// The server asks this venue's user for its password: the folder's password file gives it, or the
// user's ~/.pgpass; without either, or with a wrong one, the station is refused.
TEST(ServerSetting, AStationSignsInWithThePasswordFileAlone) {
    hdtest::PgCluster* cluster = hdtest::PgCluster::get();
    if (!cluster && std::getenv("HD_SKIP_POSTGRES")) GTEST_SKIP() << hdtest::PgCluster::why();
    ASSERT_TRUE(cluster) << hdtest::PgCluster::why();
    const std::string db = cluster->createDatabase();
    const std::string name =
        db.substr(db.find("dbname=") + 7, db.find(' ', db.find("dbname=")) - db.find("dbname=") - 7);
    const std::string user = "u" + name;
    ASSERT_EQ(cluster->admin("CREATE ROLE " + user + " LOGIN PASSWORD 'Pw-" + name + "'"), "");
    ASSERT_EQ(cluster->admin("ALTER DATABASE " + name + " OWNER TO " + user), "");
    {
        // Only this database and user are asked for a password; the rest of the cluster trusts.
        const fs::path hba = fs::path(cluster->dataDir()) / "pg_hba.conf";
        std::ifstream in(hba);
        const std::string rest((std::istreambuf_iterator<char>(in)), {});
        in.close();
        std::ofstream(hba, std::ios::trunc) << "local " << name << " " << user << " scram-sha-256\n" << rest;
        ASSERT_EQ(cluster->admin("SELECT pg_reload_conf()"), "");
    }
    hdtest::TempDir folder, home;
    const char* oldHome = std::getenv("HOME");
    const std::string keptHome = oldHome ? oldHome : "";
    ::setenv("HOME", home.path().c_str(), 1);  // no ~/.pgpass of the tester's
    write(folder / kServerSettingFile,
          "host = " + cluster->socketDir() + "\nport = 5432\ndbname = " + name + "\nuser = " + user + "\n");
    auto refusedNow = [&] {
        try {
            Database::open(dataLocation(folder.path()), hdtest::oneTable());
            return false;
        } catch (const DbError& e) {
            const std::string why = e.what();
            EXPECT_EQ(why.find("Pw-"), std::string::npos) << why;
            return why.find("password") != std::string::npos;
        }
    };
    // The server reads its new rule a moment after the reload.
    bool refused = false;
    for (int i = 0; i < 50 && !(refused = refusedNow()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(refused) << "no password file: refused";

    write(folder / kServerPasswordFile, "*:*:" + name + ":" + user + ":wrong\n", 0600);
    EXPECT_TRUE(refusedNow());

    write(folder / kServerPasswordFile, "*:*:" + name + ":" + user + ":Pw-" + name + "\n", 0600);
    const std::string location = dataLocation(folder.path());
    EXPECT_EQ(location.find("Pw-"), std::string::npos);
    {
        auto data = Database::open(location, hdtest::oneTable());
        data->createMissing();
        data->execute("INSERT INTO GOODS (goodno) VALUES ('G1')");
    }

    // The user's own ~/.pgpass serves as well.
    fs::remove(folder / kServerPasswordFile);
    write(home / ".pgpass", "*:*:" + name + ":" + user + ":Pw-" + name + "\n", 0600);
    EXPECT_NO_THROW(Database::open(dataLocation(folder.path()), hdtest::oneTable()));
    if (oldHome)
        ::setenv("HOME", keptHome.c_str(), 1);
    else
        ::unsetenv("HOME");
}
