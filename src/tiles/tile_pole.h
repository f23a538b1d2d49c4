#pragma once
// The pole display as the sale tiles drive it: three settings (text, kind, width) choose the layout
// of the current line and the sale's total, written after a form feed on the host's pole-display
// port, handshaking off for the write. Widths count code page 950 bytes; a Chinese character takes
// two, and no cut splits one.
#include <optional>
#include <string>

#include "core/named/advanced.h"
#include "platform/text/decimal.h"
#include "tiles/tile_host.h"

namespace hd::tiles {

struct PoleLayout {
    char text = '0';  // '0' name and amounts; '2' the eight-digit display instead; others "PRICE:"/"TOTAL:"
    char kind = '0';  // '0', '1', '2'; another kind writes nothing
    int width = 30;   // 0 counts as 30
    // The eight-digit display (text '2'): the sale's total (lamp '2'), else the line's unit price,
    // or its amount with `lineAmount` (lamp '1').
    bool total = false, lineAmount = false;
};

// The layout of a tile that names one of three types: '0' the names and amounts, kind '1', width
// 30; '1' the "PRICE:" and "TOTAL:" lines, kind '0', width 20; '2' the eight-digit display, its
// total by `total`; any other nothing.
PoleLayout typeLayout(int type, bool total = false, bool lineAmount = false);
// The layout of a tile's three pole display settings (text, kind, width of 2 places); the
// eight-digit display shows the total unless 0/171 is '0'.
PoleLayout settingsLayout(const settings::named::Choice& text, const settings::named::Choice& kind,
                          const settings::named::Number& width);

// The number right-aligned in `width` places: fewer decimals when it does not fit, `width`
// asterisks when its whole part does not.
std::string poleNumber(const Decimal& n, int width, int decimals);

// What goes on the wire (in UTF-8; sent in code page 950): the form feed and the layout's texts of a
// line (its goods name, quantity, amount) and the sale's total; nullopt for a kind that writes
// nothing.
std::optional<std::string> poleFrame(const PoleLayout& layout, const std::string& name, const Decimal& qty,
                                     const Decimal& amount, const Decimal& total, int qtyDecimals,
                                     int amountDecimals);

// The current line of the host's sale in that layout on the host's pole display (`pdispport`), or
// on its eight-digit display (kept open by the host; none: nothing); a failed write is noted once,
// as the desk notes its own.
void showOnPole(TileHost& host, const PoleLayout& layout);

}  // namespace hd::tiles
