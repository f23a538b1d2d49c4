#pragma once
// A site in use for the tests that start the real programs on copies of it, and what they damage
// it with.
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "../core/scripted_drawer.h"
#include "core/accounts.h"
#include "core/backup.h"
#include "core/globals.h"
#include "core/init.h"
#include "core/settings_file.h"
#include "platform/db/database.h"
#include "platform/db/engine.h"
#include "schema/schema.h"
#include "support/settings_access.h"
#include "ui/forms/show_outcome.h"

namespace hdtest {

inline constexpr int kPage = 4096;

// A site in use in `folder`: the account S01 (back office, password abc123), a few thousand members
// and goods, and a backup of it on `medium`. Returns the backup folder the program names.
inline std::string usedSite(const std::filesystem::path& folder, const std::filesystem::path& medium) {
    hd::core::setDataCatalogue(&hd::schema::catalogue());
    ScriptedDrawer drawer;
    EXPECT_TRUE(hd::core::Init1(folder, hd::core::Program::Hourdesk, &hd::ui::showOutcome).ok);
    hd::core::Globals& g = hd::core::globals();
    hd::db::Database& db = *g.data;
    db.execute("INSERT INTO \"SALES\" (\"salesno\", \"salesname\") VALUES ('S01', '店長')");
    db.execute("INSERT INTO \"USERMARK\" (\"logno\", \"logid\", \"smark\") VALUES ('S01', ?, 1)",
               {hd::core::hashPassword("abc123")});
    for (int i = 0; i < 3000; ++i) {
        const std::string n = std::to_string(100000 + i);
        db.execute("INSERT INTO \"CTM\" (\"ctmno\", \"ctmname\", \"addressc\") VALUES (?, ?, ?)",
                   {"M" + n, "會員" + n, "台北市中山區" + n + "號"});
        if (i < 2000)
            db.execute("INSERT INTO \"GOODS\" (\"goodno\", \"goodname\", \"listprice\") VALUES (?, ?, 100)",
                       {"G" + n, "商品" + n});
    }
    g._xbkdisk = medium.string();
    std::string error;
    EXPECT_TRUE(saveSettings(folder / hd::core::SettingsFile::kFileName, g, &error)) << error;
    drawer.answers = {hd::core::kYes};  // the rotation's folders are made
    EXPECT_TRUE(hd::core::backup7(&hd::ui::showOutcome));
    const std::string backup = hd::core::latestBackup();
    db.execute("PRAGMA wal_checkpoint(TRUNCATE)");
    hd::core::Init0();
    return backup;
}

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The page where a table's rows begin.
inline long long rootPage(const std::filesystem::path& file, const std::string& table) {
    auto c = hd::db::openSqlite(file.string());
    long long page = 0;
    c->query("SELECT rootpage FROM sqlite_master WHERE name = ?", {table}, [&](const hd::db::RowReader& r) {
        page = r.int64(0);
        return false;
    });
    return page;
}

// `bytes` of noise over `file` from `at`.
inline void overwrite(const std::filesystem::path& file, long long at, long long bytes, std::mt19937& noise) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(at);
    std::string b(static_cast<size_t>(bytes), '\0');
    for (char& c : b) c = static_cast<char>(noise() & 0xFF);
    f.write(b.data(), static_cast<std::streamsize>(b.size()));
}

}  // namespace hdtest
