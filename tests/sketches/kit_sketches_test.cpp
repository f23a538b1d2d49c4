// The usage examples of the small kits every window and program uses, as they stand: the named
// styles, a mark that a program runs, and a touch keypad's key.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <fstream>

#include "core/running_mark.h"
#include "staff/keypad.h"
#include "support/tempdir.h"
#include "ui/style.h"

namespace hd {
namespace {

TEST(Sketches, TheNamedStylesPutThePalettesColoursIn) {
    QLabel heading, caption, amount;
    QLabel* title = &heading;
    QLabel* l = &caption;
    QLabel* due = &amount;
    QPushButton yes, cancel;
    QPushButton* ok = &yes;
    QPushButton* no = &cancel;
    // clang-format off
    // sketch: src/ui/style.h
    title->setStyleSheet(ui::headingStyle(24));        // a window's heading
    ok->setStyleSheet(ui::confirmButtonStyle());        // the green confirming touch button
    no->setStyleSheet(ui::cancelButtonStyle());         // the red cancelling one
    due->setStyleSheet(ui::totalStyle());               // the amount due, light on dark
    l->setStyleSheet(ui::css("color:@caption;"));       // any other sheet, by palette names
    // end sketch
    // clang-format on
    for (QWidget* w : std::initializer_list<QWidget*>{title, ok, no, due, l}) {
        EXPECT_FALSE(w->styleSheet().isEmpty());
        EXPECT_FALSE(w->styleSheet().contains('@')) << w->styleSheet().toStdString();
    }
    EXPECT_NE(ok->styleSheet(), no->styleSheet());
    EXPECT_EQ(l->styleSheet(), "color:" + ui::paletteColour("caption") + ";");
}

TEST(Sketches, AMarkLeftByAProgramThatEndedIsNotHeld) {
    hdtest::TempDir dir;
    const std::filesystem::path workDir = dir.path();
    std::ofstream(workDir / "billing-456-y.lock") << "456";  // left by a program that was killed
    bool tookOver = false;
    const auto takeOver = [&] { tookOver = true; };
    {
        // clang-format off
        // sketch: src/core/running_mark.h
        core::RunningMark mine(workDir / "billing-123-x.lock");  // held until `mine` goes
        if (!core::markHeld(workDir / "billing-456-y.lock"))     // its program has ended
            takeOver();
        // end sketch
        // clang-format on
        EXPECT_TRUE(mine.held());
        EXPECT_TRUE(std::filesystem::exists(workDir / "billing-123-x.lock"));
    }
    EXPECT_TRUE(tookOver);
    EXPECT_FALSE(std::filesystem::exists(workDir / "billing-123-x.lock"));
}

TEST(Sketches, AKeypadKeyStepsTheBoxsLastLetter) {
    QLineEdit edit("K0B");
    QLineEdit* box = &edit;
    box->setCursorPosition(1);
    QChar letter = u'A';
    using staff::PadState, staff::pressKey;
    // clang-format off
    // sketch: src/staff/keypad.h
    PadState s{box->text(), box->cursorPosition(), letter};
    s = pressKey(s, "A+");
    box->setText(s.text); box->setCursorPosition(s.cursor); letter = s.letter;
    // end sketch
    // clang-format on
    EXPECT_EQ(box->text(), "K0C");
    EXPECT_EQ(letter, u'C');
}

}  // namespace
}  // namespace hd
