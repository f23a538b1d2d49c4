#pragma once
// What the cashier hands the visit windows it opens by name (the entry chooser `custin`, the
// check-out form `custout`, the desk counter behind the chooser) and reads back when they close:
// its variables `lcFrontmk`, `lOvermark` and `lcNowctm`, the lines check-outs billed into its open
// sale, and the clock the sale is stamped with. They travel as one value: the cashier opens
// the window with `{toVariant(vars)}` and the window answers `toVariant(vars)` with its changes.
//
//   visits::DeskVars v = visits::deskVars(args.value(0));   // in the window's opener
//   workOn(v);                                               // the window works on v
//   return visits::toVariant(v);
#include <QVariant>
#include <string>

#include "visits/visits.h"

namespace hd::visits {

struct DeskVars {
    std::string lcFrontmk = "0";  // '1': a check-out at the desk counter billed into the open sale
    bool lOvermark = false;       // the billed lines must be paid now
    std::string lcNowctm;         // the member of the visit rows billed last
    BilledLines billed;           // the lines billings wrote into the open sale, by batch
    Clock clock = systemClock();  // the exit instant is read from it
};

QVariant toVariant(const DeskVars& v);
// The values a window answered; what is missing (a window that answers nothing) keeps its value in
// `start`.
DeskVars deskVars(const QVariant& v, const DeskVars& start = {});

}  // namespace hd::visits

Q_DECLARE_METATYPE(hd::visits::Clock)
