/*
 * Makes a uniquely named folder for each object and removes it in the destructor, and finds the
 * built programs.
 */
#include "support/tempdir.h"

#include <cstdlib>
#include <stdexcept>

namespace hdtest {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "hdtest-XXXXXX").string();
    // mkdtemp replaces the X's in place, so tmpl is the real path only afterwards.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    if (std::getenv("HD_KEEP_TEMP")) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path binDir() {
    const char* bin = std::getenv("HD_TEST_BIN");
    return bin ? std::filesystem::path(bin) : std::filesystem::path(HD_TEST_BIN_DIR);
}

}  // namespace hdtest
