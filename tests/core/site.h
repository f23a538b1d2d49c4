#pragma once
// A started working folder for tests: a temporary folder, load type 1 of the cashier program on it,
// message boxes answered by script, load type 0 at the end.
#include <gtest/gtest.h>

#include <fstream>

#include "core/globals.h"
#include "core/init.h"
#include "core/signin_guard.h"
#include "platform/db/server.h"
#include "schema/schema.h"
#include "scripted_drawer.h"
#include "support/tempdir.h"
#include "support/test_access.h"
#include "ui/forms/show_outcome.h"

namespace hdtest {

// The folder's setting for the database server at `location` (hdserver.conf), as a venue's is.
inline void writeServerSetting(const std::filesystem::path& folder, const std::string& location) {
    std::ofstream conf(folder / hd::db::kServerSettingFile);
    for (const auto& [k, v] : hd::db::serverValues(location)) conf << k << " = " << v << "\n";
}

struct StartedSite {
    TempDir dir;
    ScriptedDrawer drawer;
    // `server`: a server location the folder's data is on; none: the data file.
    explicit StartedSite(const std::string& server = {}) {
        if (!server.empty()) writeServerSetting(dir.path(), server);
        hd::core::setDataCatalogue(&hd::schema::catalogue());
        EXPECT_TRUE(hd::core::Init1(dir.path(), hd::core::Program::Hourdesk, &hd::ui::showOutcome).ok);
    }
    ~StartedSite() { hd::core::Init0(); }
    hd::db::Database& data() { return *hd::core::globals().data; }
    std::string lastText() const { return drawer.asked.empty() ? "" : drawer.asked.back().text; }
};

// The first column of the first row of a query, as a number; -1 when it gives no row.
inline long long scalar(hd::db::Database& db, const char* sql) {
    long long n = -1;
    db.query(hdtest::sql(sql), {}, [&](const hd::db::RowReader& r) {
        n = r.int64(0);
        return false;
    });
    return n;
}

// The sign-in guard's clock (core/signin_guard.h), stepped by the test instead of waited on.
struct SignInClock {
    long long now = 1'700'000'000'000;
    SignInClock() {
        hd::core::setSignInClock([this] { return now; });
    }
    ~SignInClock() { hd::core::setSignInClock({}); }
    SignInClock(const SignInClock&) = delete;
    SignInClock& operator=(const SignInClock&) = delete;
};

}  // namespace hdtest
