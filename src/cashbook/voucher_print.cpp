/*
 * Prepares a voucher's lines for printing, either as plain rows or as ready-made text lines in
 * columns chosen by the site. fillPrintTable comes first: it copies the lines, adds up the totals
 * and fills the last page to ten rows. readPrintColumns then reads the column table, and its list
 * drives both captionLine and fillLineTexts, which keeps captions and values in line. A marker in
 * rem, written by fillPrintTable and recognised by fillLineTexts, links the two steps.
 */
#include "cashbook/voucher_print.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "cashbook/vouchers.h"
#include "platform/text/cp950.h"

namespace hd::cashbook {

namespace {

std::string bare(std::string_view s) {
    return std::string(cp950::rtrim(s));
}

// One line of comma-separated values; quotes keep commas and double quotes ("").
std::vector<std::string> csvLine(const std::string& line) {
    // Starts with one empty value so that back() is valid from the first character; an empty line
    // gives one empty value. The line a,"b,""c""" gives two: a and b,"c".
    std::vector<std::string> out(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char ch = line[i];
        if (quoted) {
            if (ch == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                out.back() += '"';
                ++i;
            } else if (ch == '"') {
                quoted = false;
            } else {
                out.back() += ch;
            }
        } else if (ch == '"') {
            quoted = true;
        } else if (ch == ',') {
            // Opens the next value at once, so a comma at the end of the line yields a last, empty
            // value.
            out.emplace_back();
        } else if (ch != '\r') {
            // The file is read in binary mode, so lines ending in CR LF still carry the CR, which
            // is dropped here.
            out.back() += ch;
        }
    }
    return out;
}

// Text that does not start with a number, is empty or overflows counts as 0; 12abc counts as 12.
int number(const std::string& s) {
    try {
        return std::stoi(std::string(cp950::trim(s)));
    } catch (...) {
        return 0;
    }
}

// A full-width blank takes two places, so an odd count falls one short: 7 places give three
// blanks, 6 wide. The callers' pad makes up the rest.
std::string fullBlanks(int places) {
    std::string s;
    for (int i = 0; i < places / 2; ++i) s += "　";
    return s;
}

// A text piece: the value as wide as its field, full-width blanks after it, cut to the column.
// A character the cut would split leaves a blank in its place, so the columns stay in line.
std::string textPiece(const std::string& value, int fieldWidth, int fldlen) {
    // With a field of 10 and a column of 13, the value is padded to 10, six full-width blanks
    // follow, and the cut at 13 keeps one of them plus a single blank for the split one.
    return cp950::pad(cp950::pad(value, fieldWidth) + fullBlanks(fldlen), fldlen);
}

// A number right-aligned in the column; one too wide for it is shown whole, never cut.
std::string numberPiece(const std::string& text, int fldlen) {
    // 1234567 in a column of 5 stays complete and pushes the rest of the line two places right.
    return cp950::width(text) >= fldlen ? text : cp950::padLeft(text, fldlen);
}

bool isNumberColumn(const std::string& f) {
    return f == "line_no" || f == "tpricea" || f == "tpriceb";
}

}  // namespace

// The names matter: fillPrintTable copies a line's field only when the same name stands here.
// fldname is a memo because it takes the whole composed text of a line.
const std::vector<std::string>& printFields() {
    static const std::vector<std::string> f = {
        "tradeno C(10)",   "line_no N(5,1)",  "itemno C(10)",  "rem C(50)",
        "tpricea N(14,2)", "tpriceb N(14,2)", "checkno C(10)", "cashdate D",
        "paybank C(20)",   "amount N(10,4)",  "datadate D",    "ctmno C(10)",
        "goodno C(20)",    "pkno I",          "fldname M",     "itemname C(100)"};
    return f;
}

PrintValues fillPrintTable(db::DataSession& s, db::Cursor& lines, db::Cursor& work) {
    PrintValues v;
    // The scan moves the caller's cursor, so its record is noted and restored; 0 stands for a
    // cursor that was at its end and is not moved back.
    const long long rn = lines.eof() ? 0 : lines.recno();
    lines.scan([&](db::Cursor& l) {
        work.appendBlank();
        for (int i = 0; i < l.fieldCount(); ++i) {
            const std::string& name = l.def().fields[static_cast<size_t>(i)].name;
            // Empty values are skipped, since the appended record is blank already.
            if (work.fieldIndex(name) >= 0 && !l.value(i).isEmptyValue()) work.replace(name, l.value(i));
        }
        // Set after the copy, so the looked-up account name replaces any itemname the line brought
        // along.
        work.replace("itemname", db::Value(accountName(s, l.str("itemno"))));
        v.nTpricea += l.num("tpricea");
        v.nTpriceb += l.num("tpriceb");
        ++v.nTotrecno;
        return true;
    });
    if (rn != 0) lines.goRecord(rn);
    // Rounds up to whole pages: 23 lines give 32 / 10 = 3, and no lines give 0.
    v.nTotalpage = (v.nTotrecno + 9) / 10;
    if (v.nTotrecno % 10 != 0) {
        work.appendBlank();
        work.replace("rem", db::Value(std::string(kBlankBelow)));
        // With 23 lines the marker is row 24 and n runs from 24 to 29, adding six rows to reach
        // 30. With 29 lines the marker itself is row 30 and nothing is added. A full last page, or
        // no lines, gets no marker.
        for (int n = v.nTotrecno + 1; n % 10 != 0; ++n) work.appendBlank();
    }
    work.goTop();
    return v;
}

// A file that cannot be opened gives an empty list, which makes the caller use the standard
// layout.
std::vector<PrintColumn> readPrintColumns(const std::filesystem::path& file) {
    std::vector<PrintColumn> cols;
    std::ifstream in(file, std::ios::binary);
    if (!in) return cols;
    std::stringstream all;
    all << in.rdbuf();
    std::string text = all.str();
    // A byte order mark left in place would stick to the first heading, and no lookup by that name
    // would match.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    text = cp950::fromStored(text);
    std::istringstream lines(text);
    std::string line;
    std::vector<std::string> heading;
    auto at = [&](const std::vector<std::string>& row, const char* name) -> std::string {
        // Values are found by heading, so the order of columns in the file is free. A row shorter
        // than the heading gives empty text for what it lacks.
        for (size_t i = 0; i < heading.size() && i < row.size(); ++i)
            if (heading[i] == name) return row[i];
        return {};
    };
    while (std::getline(lines, line)) {
        if (cp950::trim(line).empty()) continue;
        std::vector<std::string> row = csvLine(line);
        // The first line that is not blank is the heading; its names are trimmed and lowered to
        // match the lookups below.
        if (heading.empty()) {
            for (auto& h : row) {
                std::string t(cp950::trim(h));
                std::transform(t.begin(), t.end(), t.begin(),
                               [](unsigned char c) { return std::tolower(c); });
                heading.push_back(t);
            }
            continue;
        }
        PrintColumn c;
        if (std::string(cp950::trim(at(row, "funno"))) != "pcashfmt") continue;
        c.pkno = number(at(row, "pkno"));
        c.fldname = std::string(cp950::trim(at(row, "fldname")));
        std::transform(c.fldname.begin(), c.fldname.end(), c.fldname.begin(),
                       [](unsigned char ch) { return std::tolower(ch); });
        c.fldcap = std::string(cp950::trim(at(row, "fldcap")));
        c.printmk = number(at(row, "printmk"));
        // A negative length becomes 0, as the padding needs a width that is not below zero.
        c.fldlen = std::max(0, number(at(row, "fldlen")));
        // Only fields that lineText can lay out are accepted; other names are dropped even when
        // marked for printing.
        const bool known = isNumberColumn(c.fldname) || c.fldname == "itemno" || c.fldname == "itemname" ||
                           c.fldname == "rem";
        if (c.printmk == 1 && known) cols.push_back(c);
    }
    // Columns with equal pkno keep their order in the file. An unreadable pkno counts as 0 and so
    // comes before the positive ones.
    std::stable_sort(cols.begin(), cols.end(),
                     [](const PrintColumn& a, const PrintColumn& b) { return a.pkno < b.pkno; });
    return cols;
}

// Mirrors lineText: number captions to the right, text captions to the left, and one blank after
// each column.
std::string captionLine(const std::vector<PrintColumn>& cols) {
    std::string out;
    for (const PrintColumn& c : cols)
        out += (isNumberColumn(c.fldname) ? cp950::padLeft(c.fldcap, c.fldlen)
                                          : cp950::pad(c.fldcap + fullBlanks(c.fldlen), c.fldlen)) +
               " ";
    return out;
}

std::string lineText(const std::vector<PrintColumn>& cols, db::Cursor& row, int decimals) {
    std::string out;
    for (const PrintColumn& c : cols) {
        std::string piece;
        if (c.fldname == "line_no") {
            piece = numberPiece(std::to_string(row.num("line_no").round(0).toInt()), c.fldlen);
        } else if (c.fldname == "tpricea" || c.fldname == "tpriceb") {
            // Rounded first, then written with fixed decimals: 1234.5 with two decimals in a
            // column of 10 becomes 1234.50 with three blanks before it.
            piece = numberPiece(row.num(c.fldname).round(decimals).toString(decimals), c.fldlen);
        } else {
            const db::FieldDef* f = row.def().field(c.fldname);
            // The value is stripped and then padded to its field's width in the work table, so
            // itemno fills ten places before full-width blanks follow.
            piece = textPiece(bare(row.str(c.fldname)), f ? f->width() : 0, c.fldlen);
        }
        out += piece + " ";
    }
    return out;
}

void fillLineTexts(db::Cursor& work, const std::vector<PrintColumn>& cols, int decimals) {
    work.scan([&](db::Cursor& r) {
        // A row with an account gets its composed text. The marker row has no account and is known
        // by rem; the blank rows under it match neither test and stay empty.
        if (!cp950::trim(r.str("itemno")).empty())
            r.replace("fldname", db::Value(lineText(cols, r, decimals)));
        else if (bare(r.str("rem")) == kBlankBelow)
            r.replace("fldname", db::Value(std::string(kBlankBelowText)));
        return true;
    });
    work.goTop();
}

}  // namespace hd::cashbook
