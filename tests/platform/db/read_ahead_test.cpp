// A data file read ahead on a thread of its own is taken over by the program's first open of it, and
// only while the path still names the file it was opened on.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/db/engine.h"
#include "support/tempdir.h"

namespace {

using namespace hd::db;
namespace fs = std::filesystem;

// The descriptors of this process open on `file` (the data file itself, not its -wal and -shm).
int openOn(const fs::path& file) {
    int n = 0;
    std::error_code ec;
    const fs::path target = fs::weakly_canonical(file, ec);
    for (const auto& e : fs::directory_iterator("/proc/self/fd", ec)) {
        std::error_code le;
        const fs::path to = fs::read_symlink(e.path(), le);
        if (!le && (to == target || to.string() == target.string() + " (deleted)")) ++n;
    }
    return n;
}

// Waits (up to ten seconds) until the read-ahead's thread holds the file open.
bool heldAhead(const fs::path& file) {
    for (int i = 0; i < 1000 && openOn(file) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return openOn(file) == 1;
}

void makeFile(const fs::path& file, const std::string& word) {
    auto e = openSqlite(file.string());
    e->exec("CREATE TABLE t (w TEXT)");
    e->exec("INSERT INTO t VALUES (?)", {word});
}

std::string wordIn(Engine& e) {
    const auto words = textColumn(e, "SELECT w FROM t");
    return words.empty() ? std::string() : words.front();
}

TEST(ReadAhead, TheFirstOpenOfTheFileTakesTheConnectionOverAndAnUnusedOneIsClosed) {
    hdtest::TempDir dir;
    const fs::path file = dir / "data.db", other = dir / "other.db";
    makeFile(file, "first");
    makeFile(other, "other");

    readAheadSqlite(file.string());
    {
        auto o = openSqlite(other.string());  // another file first: the read-ahead waits for its own
        EXPECT_EQ(wordIn(*o), "other");
        EXPECT_TRUE(heldAhead(file));
        auto e = openSqlite(file.string());
        EXPECT_EQ(wordIn(*e), "first");
        EXPECT_EQ(openOn(file), 1) << "the open made a second connection beside the one read ahead";
        e->exec("INSERT INTO t VALUES ('second')");
        EXPECT_EQ(textColumn(*openSqlite(file.string()), "SELECT w FROM t").size(), 2u);
    }
    EXPECT_EQ(openOn(file), 0);

    // Not taken over: closed when the start is done with it.
    readAheadSqlite(file.string());
    EXPECT_TRUE(heldAhead(file));
    dropReadAhead();
    EXPECT_EQ(openOn(file), 0);
}

TEST(ReadAhead, AFileReplacedSinceIsOpenedAsItNowIs) {
    hdtest::TempDir dir;
    const fs::path file = dir / "data.db", fresh = dir / "restored.db";
    makeFile(file, "old");
    makeFile(fresh, "restored");
    readAheadSqlite(file.string());
    fs::rename(fresh, file);  // a restore puts another file in its place
    auto e = openSqlite(file.string());
    EXPECT_EQ(wordIn(*e), "restored");
    e->exec("INSERT INTO t VALUES ('kept')");
    e.reset();
    auto again = openSqlite(file.string());
    EXPECT_EQ(textColumn(*again, "SELECT w FROM t ORDER BY rowid"),
              (std::vector<std::string>{"restored", "kept"}));
}

TEST(ReadAhead, AMissingOrDamagedFileIsLeftToTheOpenToMeet) {
    hdtest::TempDir dir;
    const fs::path missing = dir / "missing.db", damaged = dir / "damaged.db";
    readAheadSqlite(missing.string());
    dropReadAhead();
    EXPECT_FALSE(fs::exists(missing)) << "reading ahead made the file";

    std::ofstream(damaged) << std::string(8192, 'x');
    readAheadSqlite(damaged.string());
    try {
        auto e = openSqlite(damaged.string());
        e->exec("SELECT count(*) FROM sqlite_master");
        FAIL() << "a damaged file opened";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind, DbError::Kind::Corrupt) << e.what();
    }
    EXPECT_EQ(openOn(damaged), 0);
}

}  // namespace
