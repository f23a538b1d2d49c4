#pragma once
// The two engines a test of a write under the lock runs on, as the parameter of a test suite:
// "file", the data file of the working folder, and "server", a new database of the test program's
// PostgreSQL cluster (pg_cluster.h; the program is marked POSTGRES).
//
//   class Books : public ::testing::TestWithParam<std::string> {};
//   INSTANTIATE_TEST_SUITE_P(Engines, Books, ::testing::ValuesIn(hdtest::kEngines));
//   TEST_P(Books, ...) {
//       HD_ENGINE_LOCATION(server);  // "" on the data file; on the server a new database each time
//       hdtest::PurchaseSite site(server);
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/pg_cluster.h"

namespace hdtest {

inline const std::vector<std::string> kEngines = {"file", "server"};

// Where the data of `engine` is: "" for the data file, a new database of the cluster for the
// server; nullopt when no cluster could be started.
inline std::optional<std::string> engineLocation(const std::string& engine) {
    if (engine != "server") return std::string();
    PgCluster* c = PgCluster::get();
    if (!c) return std::nullopt;
    return c->createDatabase();
}

}  // namespace hdtest

// Declares `var`, the data location of the suite's engine; without a cluster the test is skipped
// under HD_SKIP_POSTGRES and fails otherwise, with the reason.
#define HD_ENGINE_LOCATION(var)                                                        \
    const std::optional<std::string> var##_at = hdtest::engineLocation(GetParam());    \
    if (!var##_at) {                                                                   \
        if (std::getenv("HD_SKIP_POSTGRES")) GTEST_SKIP() << hdtest::PgCluster::why(); \
        FAIL() << hdtest::PgCluster::why();                                            \
    }                                                                                  \
    const std::string& var = *var##_at
