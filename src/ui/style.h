#pragma once
// The windows' one palette and their named styles. A colour is named once, by the role it plays
// (`heading`, `confirm`, `total` …); a style sheet says `@name` where the colour goes and `css()`
// puts the palette's colour in, so that one role has one colour in every window. The styles that
// recur have a name of their own:
//
//   title->setStyleSheet(ui::headingStyle(24));        // a window's heading
//   ok->setStyleSheet(ui::confirmButtonStyle());        // the green confirming touch button
//   no->setStyleSheet(ui::cancelButtonStyle());         // the red cancelling one
//   due->setStyleSheet(ui::totalStyle());               // the amount due, light on dark
//   l->setStyleSheet(ui::css("color:@caption;"));       // any other sheet, by palette names
#include <QString>
#include <string_view>

namespace hd::ui {

struct PaletteColour {
    std::string_view name, value;
};
// Every named colour of the windows.
inline constexpr PaletteColour kPalette[] = {
    {"heading", "#1f4f6b"},        // the heading of a window (titleLabel, headingStyle)
    {"frame", "#1f6f8b"},          // the border of a touch window's frame and panels
    {"caption", "#1c2a44"},        // the caption beside a box of the cashier and visits windows
    {"confirm", "#2d7c4f"},        // the confirming touch button (確定, 存檔)
    {"totalGround", "#101820"},    // the ground of the amount due and the change
    {"totalInk", "#7dff7d"},       // the amount due
    {"changeInk", "#ffd75e"},      // the change given
    {"totalFrame", "#44505c"},     // the border of the amount boxes
    {"fieldGround", "#ffffff"},    // a box that shows a value
    {"fieldFrame", "#9aa"},        // the thin border of a shown value, a picture
    {"entryFrame", "#9aa6b8"},     // the thin border of the cashier's entry boxes
    {"formGround", "#f4f6fa"},     // the ground of the cashier's keypad and payment frames
    {"formFrame", "#2d4f7c"},      // their border
    {"alert", "#b00020"},          // a warning text
    {"price", "#b3261e"},          // a price shown
    {"cancel", "#b3261e"},         // the cancelling touch button (取消, 刪除)
    {"minutes", "#1d5a9a"},        // the minutes of a metered line
    {"note", "#a03030"},           // a note under a form
    {"selected", "#f4c95d"},       // a chosen button
    {"selectedFrame", "#8a6d1f"},  // its border
    {"shift", "#457b9d"},          // the shift keys of the keyboards
    {"ink", "#1d3557"},            // dark text on a light key
    {"entryGround", "#e9edf3"},    // the ground of the payment's and the points' entry boxes
    {"panelGround", "#f4f7fa"},    // the ground of an input panel of the visits windows
    {"panelFrame", "#9ab"},        // the thin border of an input or line panel
    {"readGround", "#f4f4f4"},     // a value shown that cannot be typed over
    {"readFrame", "#b0b0b0"},      // its border
    {"noticeGround", "#fffbe6"},   // the ground of a message drawn in a window
    {"tileFrame", "#b8c7d3"},      // the border of the main menu's tiles
    {"displayFrame", "#7f8fb0"},   // the border of the customer display's panels
};
// The palette's colour of `name`; an empty text for a name it has not.
QString paletteColour(std::string_view name);
// `sheet` with each `@name` of the palette written as its colour. A name not in the palette is left
// as it stands (Qt then ignores that declaration), and tests check every sheet's names.
QString css(std::string_view sheet);

// A window's heading: bold, in the heading colour, at `px` pixels (0: the font's own size).
QString headingStyle(int px = 26);
// The confirming touch button: white on the confirming green.
QString confirmButtonStyle();
// The cancelling touch button: white on red.
QString cancelButtonStyle();
// The amount due (or, with `change`, the change) of a payment: light figures on dark.
QString totalStyle(bool change = false);
// A box that shows a value: `px` pixel text on white in a thin border, `padding` pixels inside.
QString fieldStyle(int px, int padding = 4);

}  // namespace hd::ui
