/*
 * Turns a text whose first letter names a kind into a box or a text window, and returns the button
 * pressed. describeMessage parses the text, showBox puts up the kinds with buttons, and msgbox
 * joins the two and handles the text windows D and C itself. A call from a task's work is passed
 * to the window's thread, where the same functions run again and reach the drawer. Without a
 * drawer, texts go to standard error and boxes answer their default button.
 */
#include "core/msgbox.h"

#include <cctype>
#include <cstdio>
#include <memory>

#include "core/globals.h"
#include "core/task.h"
#include "platform/text/cp950.h"

namespace hd::core {

namespace {
// Not owned: whoever sets a drawer keeps it alive until another, or null, is set.
MessageDrawer* g_drawer = nullptr;
}

void setMessageDrawer(MessageDrawer* d) { g_drawer = d; }
MessageDrawer* messageDrawer() { return g_drawer; }

MsgRequest describeMessage(const std::string& text, bool english) {
    MsgRequest r;
    if (text.empty()) return r;
    // The letter may be in either case. The cast is needed because toupper is undefined for
    // negative values, which a byte of Chinese text can be where char is signed.
    char k = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    // Trim blanks (and tabs) around the text but keep its line breaks inside.
    std::string rest = text.substr(1);
    // For "y  Delete? " the kind is Y and the text "Delete?". A text of blanks alone finds no
    // first character and stays empty.
    size_t b = rest.find_first_not_of(" \t\r\n"), e = rest.find_last_not_of(" \t\r\n");
    r.text = b == std::string::npos ? std::string() : rest.substr(b, e - b + 1);
    const char* info = english ? "Message window" : "訊息視窗";
    const char* warn = english ? "Message window" : "警示視窗";
    const char* choose = english ? "Message window" : "選擇視窗";
    using I = MsgRequest::Icon;
    switch (k) {
        case 'S': r.title = info; r.icon = I::Information; r.buttons = {kOk}; break;
        case 'W': r.title = warn; r.icon = I::Stop; r.buttons = {kOk}; break;
        case 'X': r.title = warn; r.icon = I::Stop; r.buttons = {kOk, kCancel}; break;
        case 'Y': r.title = choose; r.icon = I::Question; r.buttons = {kYes, kNo}; break;
        case 'Z': r.title = choose; r.icon = I::Question; r.buttons = {kYes, kNo, kCancel}; break;
        case 'R': r.title = info; r.icon = I::Question; r.buttons = {kRetry, kCancel}; break;
        case 'I': r.title = info; r.icon = I::Question; r.buttons = {kAbort, kRetry, kIgnore}; break;
        // These keep their text but get no title or buttons, so their defaultCode is 0.
        case 'D':
        case 'C': break;
        // A fresh request drops the text parsed so far, and kind 0 makes msgbox show nothing.
        default: return MsgRequest{};
    }
    r.kind = k;
    return r;
}

int showBox(const MsgRequest& r) {
    if (TaskControl* t = TaskControl::ofThisThread()) {
        // Asked from a task's work: the window's thread shows it, the work waits for the answer
        // (a cancel answers the default).
        auto code = std::make_shared<int>(r.defaultCode());
        // The answer is shared and the request copied, so the posted call owns all it touches even
        // if the wait ends early; the default code is already in place for that case.
        t->onWindowThreadWait([code, r] { *code = showBox(r); });
        return *code;
    }
    if (g_drawer) return g_drawer->ask(r);
    std::fprintf(stderr, "[%s] %s\n", r.title.c_str(), r.text.c_str());
    return r.defaultCode();
}

bool askNoFirst(const std::string& question) {
    return msgbox(Outcome::noFirst(question)) == kYes;
}

int msgbox(const Outcome& o) {
    if (!o.lastReady) return msgbox(o.boxText());
    MsgRequest r = describeMessage(o.boxText(), globals().english());
    // Also keeps the next line from computing 0 - 1, which would wrap to a huge index.
    if (r.buttons.empty()) return msgbox(o.boxText());  // the text windows have no button to ready
    // For kind Y the buttons are Yes and No, so place 1 readies No.
    r.defaultButton = r.buttons.size() - 1;
    return showBox(r);
}

void passingNote(const std::string& text, int ms) {
    if (g_drawer) g_drawer->passingNote(text, ms);
    else std::fprintf(stderr, "%s\n", text.c_str());
}

int msgbox(const std::string& text, int* nchoice) {
    MsgRequest r = describeMessage(text, globals().english());
    int code = 0;
    if (r.kind == 'C' && TaskControl::ofThisThread()) {
        // The task's window says it, and the text window of the window's thread as ever.
        TaskControl::ofThisThread()->say(r.text);
        // The call is posted without waiting and may run after this function has returned, hence
        // its own copy of the text.
        const std::string t = r.text;
        TaskControl::ofThisThread()->onWindowThread([t] {
            if (g_drawer) g_drawer->textWindow(t, false);
            else std::fprintf(stderr, "%s\n", t.c_str());
        });
    } else if (r.kind == 'D' && TaskControl::ofThisThread()) {
        const std::string t = r.text;
        // The kind letter is put back because msgbox parses the text anew on the window's thread;
        // the work waits until that window is closed.
        TaskControl::ofThisThread()->onWindowThreadWait([t] { msgbox("D" + t); });
    } else if (r.kind == 'D' || r.kind == 'C') {
        if (g_drawer) g_drawer->textWindow(r.text, r.kind == 'D');
        else std::fprintf(stderr, "%s\n", r.text.c_str());
    } else if (r.kind != 0) {
        code = showBox(r);
    }
    // Reached on every path, so the caller's variable becomes 0 for text windows and unknown kinds
    // and never keeps an old answer.
    if (nchoice) *nchoice = code;
    return code;
}

}  // namespace hd::core
