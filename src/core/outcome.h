#pragma once
// What a rule has to say to the user, handed back to the window that asked it: the box kind, the
// text and what failed (the field or control the window puts the cursor in). Rules without a window
// return one, or a result that carries one; the window shows it with ui::showOutcome. A rule that
// must say something on its way and go on, or ask a question in the middle (a Yes/No before a
// write), takes a core::Tell from its window and calls it; the window passes ui::showOutcome.
//
//   core::Outcome checkLine(const Line& l) {
//       if (l.code.empty()) return core::Outcome::info("科目代號不可為空白!", "itemno");
//       return {};
//   }
//   void LineWindow::saveClick() {  // the window that asked shows what the rule says
//       if (const core::Outcome o = checkLine(line)) { ui::showOutcome(o); return; }
//       save(line);
//   }
#include <functional>
#include <string>
#include <vector>

namespace hd::core {

struct [[nodiscard]] Outcome {
    // The kinds of message box, as core::msgbox reads them from a text's first letter.
    enum class Kind : char {
        None = 0,                // nothing to say: the rule went through
        Info = 'S',              // OK (系統訊息)
        Warning = 'W',           // OK, stop icon
        OkCancel = 'X',          // OK / Cancel, stop icon
        YesNo = 'Y',             // Yes / No
        YesNoCancel = 'Z',       // Yes / No / Cancel
        RetryCancel = 'R',       // Retry / Cancel
        AbortRetryIgnore = 'I',  // Abort / Retry / Ignore
        TextWait = 'D',          // the text window, waits for a key or a click
        TextNote = 'C',          // the text window, returns at once
    };
    Kind kind = Kind::None;
    std::string message;  // what the user reads, without the blanks around it (a box shows none)
    std::string field;    // what failed: the field or control to focus, "" for none
    // What was said on the way, before this and in its order, kept until the rule is done: a
    // counter that gave no number says why before the save that needed it is refused.
    std::vector<Outcome> before;
    // The last button (the No of a Yes/No, the Cancel of the others) stands ready for Enter in place
    // of the first: a question whose first answer lets go of something that cannot be had back.
    bool lastReady = false;

    static Outcome info(std::string message, std::string field = {}) {
        return of(Kind::Info, std::move(message), std::move(field));
    }
    static Outcome warning(std::string message, std::string field = {}) {
        return of(Kind::Warning, std::move(message), std::move(field));
    }
    static Outcome of(Kind kind, std::string message, std::string field = {});
    // A Yes/No question whose No stands ready (core::askNoFirst, asked through a Tell).
    static Outcome noFirst(std::string question) {
        Outcome o = of(Kind::YesNo, std::move(question));
        o.lastReady = true;
        return o;
    }
    // A text in msgbox's form, the kind letter first ("S 查無資料"); kind None when its first
    // letter is no kind. For texts kept in that form (site tables, the data layer's messages).
    static Outcome fromText(const std::string& text, std::string field = {});
    // `first`, then `then`, as one outcome: shown one after the other. Either may say nothing.
    static Outcome both(Outcome first, Outcome then);

    // Something to say.
    explicit operator bool() const { return kind != Kind::None; }
    // The text as msgbox takes it: the kind letter, then the message ("" for None). Which button
    // stands ready is not in it: core::msgbox(const Outcome&) shows both.
    std::string boxText() const;
    bool operator==(const Outcome&) const = default;
};

// A rule's yes or no with what it has to say about either (a refusal, or "saved").
struct [[nodiscard]] Reply {
    bool ok = false;
    Outcome said;
    static Reply yes(Outcome said = {}) { return {true, std::move(said)}; }
    static Reply no(Outcome said) { return {false, std::move(said)}; }
    explicit operator bool() const { return ok; }
};

// How a rule says something on its way or asks a question: the window that runs the rule gives
// one (ui::showOutcome); it returns the code of the button pressed (core::MsgButton), 0 for the
// text windows.
using Tell = std::function<int(const Outcome&)>;

}  // namespace hd::core
