#pragma once
// Cells of the comma-separated files the system writes for a spreadsheet program to open.
#include <string>

namespace hd::csv {

// One cell as the spreadsheet reads it back as the same text: in double quotes (a quote doubled)
// when it holds a comma, a quote or a line break. A text cell that begins with =, +, -, @, a tab or
// a carriage return is written with a ' before it, so the spreadsheet shows it and never runs it as
// a formula. Numbers and dates the system formats itself (`text` false) are written as they are,
// so a negative amount stays a number.
std::string cell(std::string value, bool text = true);

}  // namespace hd::csv
