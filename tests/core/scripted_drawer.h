#pragma once
// Answers message boxes from a script and keeps what was shown.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/msgbox.h"

namespace hdtest {

struct ScriptedDrawer : hd::core::MessageDrawer {
    std::deque<int> answers;  // taken in order; when empty, the box's default button
    std::vector<hd::core::MsgRequest> asked;
    std::vector<std::string> texts;  // text windows, kinds D and C
    std::function<void(const hd::core::MsgRequest&)> onAsk;  // runs as each box is shown
    int ask(const hd::core::MsgRequest& r) override {
        if (onAsk) onAsk(r);
        asked.push_back(r);
        if (answers.empty()) return r.defaultCode();
        int a = answers.front();
        answers.pop_front();
        return a;
    }
    void textWindow(const std::string& text, bool) override { texts.push_back(text); }
    ScriptedDrawer() { hd::core::setMessageDrawer(this); }
    ~ScriptedDrawer() override { hd::core::setMessageDrawer(nullptr); }
};

}  // namespace hdtest
