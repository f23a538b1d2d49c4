#pragma once
// Cells of the comma-separated files the system writes for a spreadsheet program to open.
#include <string>
#include <vector>

namespace hd::csv {

// How a cell is put in double quotes: only when it must be, or always (files whose readers expect
// every text cell quoted).
enum class Quoting { AsNeeded, Always };

// One cell as the spreadsheet reads it back as the same text: in double quotes (a quote doubled)
// when it holds a comma, a quote or a line break. A text cell that begins with =, +, -, @, a tab or
// a carriage return is written with a ' before it, so the spreadsheet shows it and never runs it as
// a formula. Numbers and dates the system formats itself (`text` false) are written as they are,
// so a negative amount stays a number.
std::string cell(std::string value, bool text = true, Quoting quoting = Quoting::AsNeeded);

// One line of cells already written by cell(), separated by commas, with no line end.
std::string row(const std::vector<std::string>& cells);

}  // namespace hd::csv
