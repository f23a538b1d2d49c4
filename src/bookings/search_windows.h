#pragma once
// The booking searches and pickers of both families: the search windows `rsalcsfmt` and
// `rsalcsfmt1`, their result lists `lookrsalc` and `lookrsalc1`, the booking pickers `seekrsalc`
// and `seekrsalc1`, and the venue goods picker `seekgoodp`. All work in their caller's data
// session and write nothing.
#include <QLabel>

#include "bookings/bookings.h"
#include "ui/controls/keyfields.h"
#include "ui/grids/showgrid.h"

namespace hd::bookings {

// The bookings from the start number on (RSALC_SV, RSALC1_SV): a tap on a number or a date, OK
// and the grid's OK answer the number; a tap on a name only moves there; cancel answers "".
QString seekrsalc(Family f, db::DataSession& callerSession, const QString& start, QWidget* parent = nullptr);
// The hits of a search, the caller's selected cursor: a double tap on any column but the item
// name, Enter on the number and OK answer the number and put it in `cTradeno`; cancel answers ""
// and leaves `cTradeno` alone.
QString lookrsalc(Family f, db::DataSession& callerSession, ui::CallerVar& cTradeno,
                  QWidget* parent = nullptr);
// Every venue goods (GOODSP_SV) from the first, whatever it is given: a tap on any cell and OK
// answer the goods number as stored, cancel "".
QString seekgoodp(db::DataSession& callerSession, QWidget* parent = nullptr);

// The booking search: a typed number wins; otherwise the bookings of the date range whose member
// and item begin with the typed texts, one hit answered at once, several listed. The answer goes
// into `cTradeno`; nothing found, or cancel, leaves it as it was.
class BookingSearchWindow : public ui::SearchDialog {
    Q_OBJECT
public:
    BookingSearchWindow(Family f, db::DataSession& callerSession, ui::CallerVar& cTradeno,
                        QWidget* parent = nullptr);

    ui::FGetKey* number = nullptr;
    ui::BGetKey *ctmno = nullptr, *goodno = nullptr;
    ui::STextBox *from = nullptr, *to = nullptr;
    QLabel *ctmname = nullptr, *goodname = nullptr;

private:
    void showName(ui::BGetKey* box, QLabel* name, const char* table, int width);
    Family family_;
};

void rsalcsfmt(Family f, db::DataSession& callerSession, ui::CallerVar& cTradeno, QWidget* parent = nullptr);

}  // namespace hd::bookings
