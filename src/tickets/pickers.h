#pragma once
// The ticket pickers and the ticket search: `seektick` (six columns) and `seekticket` (three) over
// the search view TICKET_SV from the number given, `looktick` over the cursor its caller selected,
// and `ticketsfmt`, the ticket window's search by number or item. The item and member names come
// from the cursors `goods` and `ctm` of the caller's data session (empty when a key finds none).
// Each answers the ticket number as stored (20 places), "" when cancelled.
#include <QString>
#include <functional>
#include <set>

#include "platform/db/session.h"
#include "ui/grids/showgrid.h"

class QPushButton;

namespace hd::ui {
class FGetKey;
}

namespace hd::tickets {

// A name to a code from a cursor of the caller's session (empty when the key finds none).
ui::GridColumn nameColumn(db::DataSession& s, const char* header, int width, const char* code,
                          const char* alias, const char* key, const char* field);
// The touch layout of the ticket and rental lists: both button sets, the title, and the columns
// whose touch (a single one, or a double one with `onDoubleTap`) picks the row; the others only
// move it.
void tapPickList(ui::PickerForm& p, const QString& title, std::set<int> picking, bool onDoubleTap, int width);

// A single tap on 票券號碼, 品項名稱 or 有效日期 picks; on the other columns it only moves the row.
QString seektick(db::DataSession& caller, const QString& start = QString(), QWidget* parent = nullptr);
QString seekticket(db::DataSession& caller, const QString& start = QString(), QWidget* parent = nullptr);
// A double tap on 票券號碼, 品項名稱 or 有效日期, Enter on 票券號碼 and OK pick; the pick goes into
// `cTicketno` too. Cancel answers "".
QString looktick(db::DataSession& caller, ui::CallerVar* cTicketno = nullptr, QWidget* parent = nullptr);

// The ticket item list of the ticket windows: the GOODS rows whose `tickmark` is 1, one per goods
// number in number order, blanks left out, in `lookgood`. "S 查無資料" and "" when there is none.
QString ticketItemList(db::DataSession& s, QWidget* parent);

// ticketsfmt: a ticket number typed or picked wins (all 20 places of it); otherwise the tickets of
// the item typed (every ticket with none), in number order: one is the answer, several go to
// looktick, none leave `cTicketno` blank. Cancel leaves `cTicketno` as the caller set it.
class Ticketsfmt : public ui::SearchDialog {
    Q_OBJECT
public:
    Ticketsfmt(db::DataSession& caller, ui::CallerVar& cTicketno, QWidget* parent = nullptr);
    ui::FGetKey* ticketno = nullptr;
    ui::FGetKey* goodno = nullptr;
    QPushButton *ticketPic = nullptr, *itemPic = nullptr;
    // The pictures' windows (seektick from the first ticket, the ticket item list), for tests.
    std::function<QString()> pickTicket, pickItem;
    void ticketPicClick();
    void itemPicClick();
};

// The four by name as pick windows; ticketsfmt and looktick answer the end value of `cTicketno`.
void registerPickers();

}  // namespace hd::tickets
