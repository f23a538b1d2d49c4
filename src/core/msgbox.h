#pragma once
// The message box every check, question and progress note goes through. The first letter of the
// text gives the kind; the rest is what the user sees. Drawing is a seam: the windows layer draws
// real boxes, tests answer with scripted buttons.
#include <string>
#include <vector>

#include "core/outcome.h"

namespace hd::core {

// Button codes, as the system numbers them.
enum MsgButton { kOk = 1, kCancel = 2, kAbort = 3, kRetry = 4, kIgnore = 5, kYes = 6, kNo = 7 };

struct MsgRequest {
    char kind = 0;             // upper case: S W X Y Z R I D C
    std::string text;          // trimmed, line breaks kept
    std::string title;         // "" for the text window kinds D and C
    enum class Icon { None, Information, Stop, Question, Exclamation } icon = Icon::None;
    std::vector<int> buttons;  // in order
    size_t defaultButton = 0;  // the place in `buttons` of the one Enter presses
    std::string folder;        // when set, the box also offers to open this folder (a file written there)
    std::string file;          // that file in full, said instead when the folder cannot be opened
    int defaultCode() const {
        return buttons.empty() ? 0 : buttons[defaultButton < buttons.size() ? defaultButton : 0];
    }
};

class MessageDrawer {
public:
    virtual ~MessageDrawer() = default;
    // A box of kinds S to I: returns the code of the button pressed.
    virtual int ask(const MsgRequest& r) = 0;
    // The text window of kinds D (waits for a key or a click) and C (returns at once).
    virtual void textWindow(const std::string& text, bool wait) = 0;
    // A note that closes by itself after `ms` milliseconds without waiting for anyone (by default
    // the text window of kind C, which the next key or click closes).
    virtual void passingNote(const std::string& text, int ms) {
        (void)ms;
        textWindow(text, false);
    }
};

// The drawer in force; without one, boxes answer their default button and text windows print to
// standard error, so a program without windows never blocks.
void setMessageDrawer(MessageDrawer* d);
MessageDrawer* messageDrawer();

// Describes the box for a text, or kind 0 when its first letter is none of the kinds.
// `english`: string 0 position 97 is '!', so titles read "Message window".
MsgRequest describeMessage(const std::string& text, bool english);

// Shows a box as the caller describes it (title, icon, buttons, default): the boxes that do not go
// by a kind letter. Returns the button code; without a drawer, the default button's.
int showBox(const MsgRequest& r);

// Shows the box and returns the button code (0 for D, C and unknown kinds); the code is also put
// into `*nchoice` when given, as callers that test the answer that way expect.
int msgbox(const std::string& text, int* nchoice = nullptr);

// Says `text` in a note that closes by itself after `ms` milliseconds, for what is done and wants
// no answer (a check-in made, with the key the guest needs later); returns at once.
void passingNote(const std::string& text, int ms = 4000);

// The box of an outcome (core/outcome.h): msgbox of its kind letter and message, with its last
// button ready for Enter when it asks so (Outcome::lastReady). Windows show outcomes through
// ui::showOutcome, which is this.
int msgbox(const Outcome& o);

// A Yes/No question of kind Y whose No stands ready for Enter, for letting go of something that
// cannot be had back: true only when Yes is pressed (without a drawer, No). A rule asks the same
// through its Tell: tell(Outcome::noFirst(question)) == kYes.
bool askNoFirst(const std::string& question);

}  // namespace hd::core
