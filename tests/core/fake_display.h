#pragma once
// A stand-in for the customer display program that only notes each start in the working folder,
// so tests count how often the cashier side started a display.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "core/handover.h"

namespace hdtest {

struct FakeDisplay {
    std::filesystem::path marker;
    explicit FakeDisplay(const std::filesystem::path& dir) : marker(dir / "launched") {
        auto script = dir / "fake-guestview";
        std::ofstream(script) << "#!/bin/sh\necho started >> launched\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        hd::core::setDisplayProgram(script);
    }
    ~FakeDisplay() { hd::core::setDisplayProgram({}); }
    int count() const {
        std::ifstream in(marker);
        int n = 0;
        for (std::string l; std::getline(in, l);) ++n;
        return n;
    }
    // The launches so far, given a moment to reach `expected` (the program starts detached).
    int launches(int expected) const {
        for (int i = 0; i < 500 && count() < expected; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return count();
    }
    // The same, and then a moment more for a start that should not come.
    int settled(int expected) const {
        launches(expected);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        return count();
    }
};

}  // namespace hdtest
