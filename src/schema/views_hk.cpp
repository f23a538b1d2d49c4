#include "schema/schema.h"

namespace hd::schema {

// Views of database HK, in creation order. The SQL texts are kept exactly as stored, doubled blanks
// and the letter case of the parameters included.
void addViewsHK(db::Catalogue& c) {
    using namespace hd::db;

    // Account picker: every login account in account order (no start key).
    c.addView(View("USERMARK_SV", "SELECT Usermark.* FROM  hk!usermark ORDER BY Usermark.logno", false));
    // Whole goods quick-view table; opened by no window. Read-only; the fields are flagged updatable,
    // which writes nothing while updates are not sent.
    c.addView(View("GOODSQVIEW_TV", "SELECT Goodsqview.* FROM hk!goodsqview", false, {}, true));
    // On-screen keyboard's work cursor for candidate words: rows with a line number. Read-only;
    // fields flagged updatable, no effect.
    c.addView(View("WORDSET8_TV", "SELECT * FROM hk!wordset8 WHERE  Wordset8.line_no <> 0", false, {}, true));
    // Account window's list grid: every account in account order.
    c.addView(View("USERMARK_BV", "SELECT Usermark.* FROM  hk!usermark ORDER BY Usermark.logno", false));
    // Ticket pickers: tickets from the start number on.
    c.addView(View("TICKET_SV",
                   "SELECT Ticket.* FROM  hk!ticket WHERE  Ticket.ticketno >= ( ?thisformset.pKeyvalue ) "
                   "ORDER BY Ticket.ticketno",
                   false));
    // Ticket window: every ticket in number order; the batch generation appends through it.
    c.addView(View("TICKET_UV", "SELECT Ticket.* FROM  hk!ticket ORDER BY Ticket.ticketno", true,
                   {"ticketno"}, true));
    // Venue booking picker: bookings from the start number on. Read-only; fields flagged updatable,
    // no effect.
    c.addView(View("RSALC_SV",
                   "SELECT Rsalc.* FROM  hk!rsalc WHERE  Rsalc.tradeno >= (?Thisformset.pkeyvalue) "
                   "ORDER BY Rsalc.tradeno",
                   false, {}, true));
    // Venue slot window: every slot in code order, edited in one grid.
    c.addView(View("HKTIME_V", "SELECT Hktime.* FROM  hk!hktime ORDER BY Hktime.rtno", true, {"rtno", "pkno"},
                   true));
    // Member slot picker: slots from the start code on, not ordered. Read-only; fields flagged
    // updatable, no effect.
    c.addView(View("HKTIME1_SV", "SELECT * FROM hk!hktime1 WHERE  Hktime1.rtno >= ( ?Thisformset.pkeyvalue )",
                   false, {}, true));
    // Member slot window: every slot in code order, edited in one grid.
    c.addView(
        View("HKTIME1_V", "SELECT * FROM hk!hktime1 ORDER BY Hktime1.rtno", true, {"rtno", "pkno"}, true));
    // Member bookings from the start number on, not ordered; opened by no window. Read-only; fields
    // flagged updatable, no effect.
    c.addView(View("RSALC1_V", "SELECT * FROM hk!rsalc1 WHERE  Rsalc1.tradeno >= ( ?Thisformset.pkeyvalue )",
                   false, {}, true));
    // Member booking picker: bookings from the start number on.
    c.addView(View("RSALC1_SV",
                   "SELECT * FROM hk!rsalc1 WHERE  Rsalc1.tradeno >= ( ?Thisformset.pkeyvalue ) "
                   "ORDER BY Rsalc1.tradeno",
                   false));
    // Holiday window, master: every month in month order.
    c.addView(View("HOLIDAY_V", "SELECT * FROM hk!holiday ORDER BY Holiday.hmonth", true, {"hmonth"}, true));
    // Holiday window, detail: the dates of the current HOLIDAY_V month.
    c.addView(View("HOLITEM_V",
                   "SELECT * FROM hk!holitem WHERE  Holitem.hmonth = ( ?holiday_v.hmonth ) "
                   "ORDER BY Holitem.hmonth, Holitem.pkno",
                   true, {"hmonth", "pkno"}, true));
    // Month picker: months from the start month on, not ordered. Read-only; fields flagged updatable,
    // no effect.
    c.addView(View("HOLIDAY_SV",
                   "SELECT * FROM hk!holiday WHERE  Holiday.hmonth >= ( ?Thisformset.pKeyvalue )", false, {},
                   true));
    // Desk window, master: every desk in number order.
    c.addView(View("HKTABLE_V", "SELECT * FROM hk!hktable ORDER BY Hktable.deskno", true, {"deskno"}, true));
    // Desk window, detail: the seats of the current HKTABLE_V desk.
    c.addView(View("HKITEM_V",
                   "SELECT * FROM hk!hkitem WHERE  Hkitem.deskno = ( ?hktable_v.deskno ) "
                   "ORDER BY Hkitem.deskno, Hkitem.pkno",
                   true, {"deskno", "pkno"}, true));
    // Desk picker: desks from the start number on.
    c.addView(View("HKTABLE_SV",
                   "SELECT * FROM hk!hktable WHERE  Hktable.deskno >= ( ?Thisformset.pKeyvalue ) "
                   "ORDER BY Hktable.deskno",
                   false));
    // Member change-log query: an empty list of the log's shape (no member number is '!!!'); the
    // query appends the rows it selects. The nine fields are named one by one.
    c.addView(View("MSEARCHLOG_TV",
                   "SELECT Msearchlog.datadate, Msearchlog.ttime, Msearchlog.psalesno, Msearchlog.ctmno, "
                   "Msearchlog.ctmname, Msearchlog.chgtype, Msearchlog.bchgmemo, Msearchlog.echgmemo, "
                   "Msearchlog.chgmemo FROM  hk!msearchlog WHERE  Msearchlog.ctmno = '!!!' "
                   "ORDER BY Msearchlog.datadate, Msearchlog.ttime",
                   false));
}

}  // namespace hd::schema
