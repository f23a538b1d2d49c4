// What a rule hands back is shown as the box its text in msgbox's form showed.
#include <gtest/gtest.h>

#include "../core/scripted_drawer.h"
#include "core/outcome.h"
#include "ui/forms/show_outcome.h"

namespace {

using hd::core::Outcome;

// Each text goes through msgbox first, and the request it draws becomes the reference for
// showOutcome. No expected wording is spelled out, so this test holds the two paths equal, not
// either one to fixed values.
TEST(ShowOutcome, SameBoxAsTheKindLetterText) {
    // Every kind, with and without the blank after the letter, a lower-case letter, line breaks.
    for (const std::string text : {"S 查無資料", "W此編號已存在檔內", "X 確定刪除?", "Y要嗎?", "Z 存檔?",
                                   "R 重試?", "I 印表機未就緒", "s 小寫", "S 第一行\r第二行 "}) {
        hdtest::ScriptedDrawer byText;
        byText.answers = {hd::core::kNo};
        const int codeByText = hd::core::msgbox(text);
        // A copy, since the clear below would leave a reference dangling.
        const hd::core::MsgRequest shown = byText.asked.at(0);
        byText.asked.clear();
        // Set again so the second box meets the same answer as the first.
        byText.answers = {hd::core::kNo};
        const Outcome o = Outcome::fromText(text, "goodno");
        EXPECT_EQ(o.field, "goodno");
        EXPECT_EQ(hd::ui::showOutcome(o), codeByText) << text;
        // Stops the test here when no box was drawn, because the next line reads the first entry.
        ASSERT_EQ(byText.asked.size(), 1u) << text;
        const hd::core::MsgRequest& r = byText.asked[0];
        EXPECT_EQ(r.kind, shown.kind) << text;
        EXPECT_EQ(r.text, shown.text) << text;
        EXPECT_EQ(r.title, shown.title) << text;
        EXPECT_EQ(r.buttons, shown.buttons) << text;
    }
}

TEST(ShowOutcome, LastButtonReadyWhenAsked) {
    using hd::core::kCancel, hd::core::kNo, hd::core::kOk, hd::core::kYes;
    // With lastReady the ready button is the last one of the kind: Cancel of three here, Cancel of
    // two for xLast, and OK for sLast, which has no other.
    Outcome zLast = Outcome::of(Outcome::Kind::YesNoCancel, "還原?");
    zLast.lastReady = true;
    Outcome xLast = Outcome::of(Outcome::Kind::OkCancel, "確定?");
    xLast.lastReady = true;
    Outcome sLast = Outcome::info("完成");
    sLast.lastReady = true;
    const struct {
        Outcome o;
        int ready;
    } cases[] = {
        {Outcome::noFirst(" 確定刪除? "), kNo},
        {Outcome::of(Outcome::Kind::YesNo, "確定刪除?"), kYes},
        {zLast, kCancel},
        {xLast, kCancel},
        {sLast, kOk},
    };
    for (const auto& c : cases) {
        // No answers are scripted, so the code that comes back is that of the ready button.
        hdtest::ScriptedDrawer d;
        EXPECT_EQ(hd::ui::showOutcome(c.o), c.ready) << c.o.message;  // Enter
        ASSERT_EQ(d.asked.size(), 1u);
        // Otherwise the box of its kind letter.
        const hd::core::MsgRequest plain = hd::core::describeMessage(c.o.boxText(), false);
        EXPECT_EQ(d.asked[0].buttons, plain.buttons) << c.o.message;
        EXPECT_EQ(d.asked[0].text, plain.text) << c.o.message;
        EXPECT_EQ(d.asked[0].title, plain.title) << c.o.message;
    }
    // askNoFirst is that question.
    hdtest::ScriptedDrawer d;
    // Without a scripted answer the ready No gives false; the scripted Yes below gives true, so
    // the result follows the button and not the default.
    EXPECT_FALSE(hd::core::askNoFirst("確定刪除?"));
    d.answers = {kYes};
    EXPECT_TRUE(hd::core::askNoFirst("確定刪除?"));
    ASSERT_EQ(d.asked.size(), 2u);
    EXPECT_EQ(d.asked[0].kind, 'Y');
    EXPECT_EQ(d.asked[0].text, "確定刪除?");
    EXPECT_EQ(d.asked[0].defaultCode(), kNo);
}

TEST(ShowOutcome, TextWindowsNamedKindsAndNothingToSay) {
    hdtest::ScriptedDrawer d;
    // A text note is recorded in texts, not in asked, and returns 0. That is why asked holds two
    // entries further down, not three.
    EXPECT_EQ(hd::ui::showOutcome(Outcome::of(Outcome::Kind::TextNote, "列印中....")), 0);
    EXPECT_EQ(d.texts, std::vector<std::string>{"列印中...."});
    EXPECT_EQ(hd::ui::showOutcome(Outcome::info(" 存檔完成 ")), hd::core::kOk);
    EXPECT_EQ(hd::ui::showOutcome(Outcome::warning("不可刪除")), hd::core::kOk);
    ASSERT_EQ(d.asked.size(), 2u);
    EXPECT_EQ(d.asked[0].kind, 'S');
    EXPECT_EQ(d.asked[0].text, "存檔完成");
    EXPECT_EQ(d.asked[1].kind, 'W');
    // Nothing to say, or a text with no kind letter: no box.
    EXPECT_FALSE(Outcome{});
    EXPECT_FALSE(Outcome::fromText("Q 無此種類"));
    EXPECT_EQ(hd::ui::showOutcome(Outcome{}), 0);
    EXPECT_EQ(hd::ui::showOutcome(Outcome::fromText("")), 0);
    // Still the two boxes from above: neither empty outcome added one.
    EXPECT_EQ(d.asked.size(), 2u);
    // The letter is put straight before the message with no blank; an empty outcome gives an empty
    // text, not a bare letter.
    EXPECT_EQ(Outcome::info("查無資料").boxText(), "S查無資料");
    EXPECT_EQ(Outcome{}.boxText(), "");
}

}  // namespace
