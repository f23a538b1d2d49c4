#pragma once
// The voucher print without a window: the work table of one print run (the voucher's lines with
// their account names, filled to whole pages of ten rows under a marker row), the values the
// layouts read, and the site layout's line texts from the site's column table.
//
// The site layout `udf_rpcashfmt` prints each line as one text laid out from a column table the
// site keeps: the file rpt/rptset.csv, comma-separated, with a heading line naming its columns
// (funno, pkno, fldname, fldcap, printmk, fldtype, fldlen), in UTF-8 or code page 950. Its rows of
// funno "pcashfmt" that print a column switch the voucher print to the site layout.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/db/session.h"
#include "platform/text/decimal.h"

namespace hd::cashbook {

inline constexpr const char* kBlankBelow = "***  以下空白  ***";
inline constexpr const char* kBlankBelowText = "    *** 以下空白***   ";

// The work table's columns, in order (createdbf clauses).
const std::vector<std::string>& printFields();

struct PrintValues {
    Decimal nTpricea, nTpriceb;
    int nTotrecno = 0;
    int nTotalpage = 0;
};
// Copies the voucher's lines (`lines`, in their order) into the empty work table `work` with the
// account names of the session's costi, then fills the last page: a row whose summary is the
// marker, then empty rows up to a multiple of ten (nothing for 0, 10, 20 … lines).
PrintValues fillPrintTable(db::DataSession& s, db::Cursor& lines, db::Cursor& work);

// One column of the site layout.
struct PrintColumn {
    int pkno = 0;
    std::string fldname, fldcap;
    int printmk = 0;
    int fldlen = 0;
};
// The printed columns of the voucher print from the column table, in pkno order: rows of other
// windows, columns not printed and fields the layout does not know are left out. A missing or
// unreadable file gives none.
std::vector<PrintColumn> readPrintColumns(const std::filesystem::path& file);
// The caption line and one line's text, each piece followed by a blank.
std::string captionLine(const std::vector<PrintColumn>& cols);
std::string lineText(const std::vector<PrintColumn>& cols, db::Cursor& row, int decimals);
// The line texts into `fldname` of the work table: every row with an account, and the marker
// text on the marker row.
void fillLineTexts(db::Cursor& work, const std::vector<PrintColumn>& cols, int decimals);

}  // namespace hd::cashbook
