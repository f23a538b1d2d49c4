/*
 * Turns one value into a CSV cell that a spreadsheet keeps as text, and joins finished cells into
 * a line.
 */
#include "platform/text/csv_cell.h"

#include <string_view>

namespace hd::csv {

std::string cell(std::string value, bool text, Quoting quoting) {
    // The ' goes in before the quoting test, so it ends up inside the quotes: =A1,2 becomes
    // "'=A1,2".
    if (text && !value.empty() && std::string_view("=+-@\t\r").find(value.front()) != std::string_view::npos)
        value.insert(value.begin(), '\'');
    if (quoting == Quoting::AsNeeded && value.find_first_of(",\"\r\n") == std::string::npos) return value;
    std::string quoted = "\"";
    for (const char ch : value) {
        if (ch == '"') quoted += '"';
        quoted += ch;
    }
    return quoted + "\"";
}

std::string row(const std::vector<std::string>& cells) {
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) line += (i ? "," : "") + cells[i];
    return line;
}

}  // namespace hd::csv
