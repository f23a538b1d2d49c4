#pragma once
// The rental pickers and the loan search: `seekgoodr` (every rental item from the first, whatever
// it is given), `seekborrow` (loan records from the number given) over their search views,
// `lookborrow` over the cursor its caller selected, and `borrowsfmt`, the rental record window's
// search by number, or by loan dates, member and item. Member and item names come from the cursors
// `ctm` and `goods` of the caller's session. Each picker answers the key as stored, "" when cancelled.
#include <QString>
#include <functional>

#include "platform/db/session.h"
#include "platform/text/dates.h"
#include "ui/grids/showgrid.h"

class QLabel;
class QPushButton;

namespace hd::ui {
class FGetKey;
class GetKey;
}  // namespace hd::ui

namespace hd::tickets {

// A single tap on any cell picks.
QString seekgoodr(db::DataSession& caller, const QString& start = QString(), QWidget* parent = nullptr);
// A single tap on the number or the date picks; on the names it only moves the row.
QString seekborrow(db::DataSession& caller, const QString& start = QString(), QWidget* parent = nullptr);
// A double tap on any cell but the item name, Enter on the number and OK pick, into `cTradeno`
// too; the pictures' cancel answers "", the grid's ten blanks.
QString lookborrow(db::DataSession& caller, ui::CallerVar* cTradeno = nullptr, QWidget* parent = nullptr);

// The loans the search finds without a number: loan dates within the bounds, the member and the
// item numbers beginning with the texts given (blank: any), in number order; a work cursor of the
// session ("" never: an empty cursor when none).
std::string selectLoans(db::DataSession& s, const Date& from, const Date& to, const std::string& ctmno,
                        const std::string& goodno);

class Borrowsfmt : public ui::SearchDialog {
    Q_OBJECT
public:
    Borrowsfmt(db::DataSession& caller, ui::CallerVar& cTradeno, QWidget* parent = nullptr);
    ui::FGetKey *tradeno = nullptr, *ctmno = nullptr, *goodno = nullptr;
    ui::GetKey *dateFrom = nullptr, *dateTo = nullptr;
    QLabel *ctmname = nullptr, *goodname = nullptr;
    QPushButton *numberPic = nullptr, *memberPic = nullptr, *itemPic = nullptr, *fromPic = nullptr,
                *toPic = nullptr;
    // The pictures' windows, for tests: seekborrow and seekctm with blanks, seekgoodr, the calendar.
    std::function<QString()> pickNumber, pickMember, pickItem;
    std::function<Date(const Date&)> pickDate;
};

// The four by name as pick windows (borrowsfmt and lookborrow answer the end value of cTradeno).
void registerRentalPickers();

}  // namespace hd::tickets
