#pragma once
// What the benchmarks share: where their history files are made, and the numbers their rows carry.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/text/dates.h"

namespace benchkit {

// The folder of the history files: HD_BENCH_DATA, else bench-data/ of the build folder.
inline std::filesystem::path dataDir() {
    if (const char* env = std::getenv("HD_BENCH_DATA"); env && *env) return env;
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "bench-data";
}

inline std::string fmt(const char* f, long long v) {
    char b[32];
    std::snprintf(b, sizeof b, f, v);
    return b;
}
inline std::string saleNo(long long i) {
    return fmt("S%09lld", i);
}
inline std::string memberNo(long long i) {
    return fmt("M%07lld", i);
}
inline std::string goodsNo(long long i) {
    return fmt("G%05lld", i);
}
// Day `d` of a year of `days` days from 1 January 2024, as ISO text.
inline std::string dayOf(long long d, long long days) {
    return hd::Date::fromYmd(2024, 1, 1).value().addDays(static_cast<int>(d % days)).toIso();
}

}  // namespace benchkit
