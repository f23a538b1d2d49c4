#pragma once
// The message drawer of the helper programs that stand in for a second station: every box is
// printed on its own line ("msg <text>") for the test to read; a lock question is answered
// "retry", so the station waits for the other.
#include <cstdio>
#include <string>

#include "core/msgbox.h"

namespace hdtest {

struct PrintingDrawer : hd::core::MessageDrawer {
    int ask(const hd::core::MsgRequest& r) override {
        std::printf("msg %s\n", r.text.c_str());
        std::fflush(stdout);
        for (int b : r.buttons)
            if (b == hd::core::kRetry) return b;
        return r.buttons.front();
    }
    void textWindow(const std::string&, bool) override {}
};

}  // namespace hdtest
