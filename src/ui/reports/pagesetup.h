#pragma once
// Printer page set-up: `setprinter` (the page set-up dialog over the current printer, its choice
// listed in the cursor csResult), the page-number prompt `getpageno` of the older dispatch, and
// `set92pzno` (the current printer's paper into a layout). The dialogs go through reportUi().
#include <QByteArray>
#include <QPrinter>
#include <QString>
#include <cstdint>
#include <optional>

#include "platform/db/session.h"

namespace hd::ui {

// The platform's page set-up dialog over `printer` (or the test's answer); false: cancelled.
bool pageSetupDialog(QPrinter& printer);
// The printer choice; the chosen printer becomes the current printer. A cancelled choice leaves
// the current printer as it was. False: cancelled.
bool printerChoice();

// The printer-choice dialog for a name box of a window: the name of the chosen printer, nullopt
// when cancelled. It opens on the printer named `preset` (when there is one) and leaves the current
// printer as it is.
std::optional<QString> choosePrinterName(const QString& preset);

// The page set-up dialog over the current printer; on OK the cursor `csResult` (src C(20),
// name C(40), value C(80)) of `session` lists the paper, margins, device and names chosen, one
// row per value. Cancelled: nothing changes and no cursor is made. Returns whether it was OK.
bool setprinter(db::DataSession& session);

// The value text of a csResult row: texts as they are, numbers with two decimals; the paper
// width and height captions (of either language) divide their number by 10.
QString setprinterValue(const QString& caption, double number);

// The page-number prompt: the total from `nTotpage` (none, or no count above 0: 100), the range
// preset from 1 to it, read from the user; a reversed range is said and swapped.
void getpageno(const int* nTotpage, int& lnbegpageno, int& lnendpageno);

// The current printer's paper, paper source and copies into the `paper`, `source` and `copies`
// lines of the layout's [report] section (only lines it has; the section's lines come back
// trimmed; the orientation stays the layout's). The new layout is written beside the old one and
// then takes its place. Nothing when string 1 position 92 is '0'. False when the file cannot be
// read or written; the layout is then as it was.
bool set92pzno(const QString& layoutFile);

// Little-endian numbers of a byte block.
uint32_t buf2word(const QByteArray& bytes, int offset = 0);
uint32_t buf2dword(const QByteArray& bytes, int offset = 0);
QByteArray num2dword(uint32_t value);

}  // namespace hd::ui
