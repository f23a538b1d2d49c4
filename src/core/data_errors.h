#pragma once
// What the user is told about an error of the data layer: a number too wide for its field (named
// by its caption and limit), the database server out of reach (named as hdserver.conf names it), a
// file in use or refused. The form framework says these in the window of the action that met them
// (ui/forms/window_errors.h); saves that report their own failure put the reason under their
// message with withReason().
#include <exception>
#include <string>

#include "core/outcome.h"
#include "platform/db/value.h"

namespace hd::core {

// The largest value of a field as the user reads it: "999,999,999.999" for N(13,3), 32 bits for I;
// with `shown` decimals (the site's, below the field's) the largest value at those places,
// "999,999,999" for N(13,3) on a site of whole quantities.
std::string numberLimit(int width, int decimals, bool integer = false, int shown = -1);
// What the user is told, in an information box: "數量超出範圍,最大 999,999,999.999,請重新輸入!"
// (English by string 0 position 97), the limit at `shown` decimals (-1: the field's). Blanks that
// line a caption up under others ("數    量") are left out.
Outcome tooLargeMessage(const std::string& caption, int width, int decimals, bool integer = false,
                        int shown = -1);
// The same for a field the data layer refused (a stored total, a value written by code): its
// caption where the system names that field, then TABLE.field; the limit at the site's decimals of
// the field (core/field_decimals.h).
Outcome tooLargeMessage(const db::FieldOverflow& e);
// The caption of a stored field in messages ("貨品庫存數量" for GOODS.quantity), "" when none.
std::string fieldCaption(const std::string& table, const std::string& field);

// Whether the error is one of the data layer's: db::DbError of any kind, or a number too wide for
// a field or for the arithmetic (DecimalOverflow, db::FieldOverflow).
bool isDataError(std::exception_ptr e);
// Whether the error is one from outside the program that ends the action it met, not the program:
// the data layer's (above) or a library opened on first use that cannot be loaded
// (platform/libs/libs.h).
bool isOutsideError(std::exception_ptr e);
// Whether it is the database server out of reach (the connection lost or refused).
bool isServerUnreachable(std::exception_ptr e);
// The server of the program's data as the user names it ("db1:5433 (venue)"); "" on a data file.
std::string dataServerName();
// The database server out of reach or refusing this station, as the user reads it: the server as
// hdserver.conf names it ("db1:5433 (venue)") and the cause in the program's words, what to check
// with it. `driverWords` are the client library's or the server's (db::serverTrouble reads them);
// they are for the error log, never in the text.
std::string serverTroubleText(const std::string& server, const std::string& driverWords);
// Why the data at `location` (a file, or a server) takes no writes, as the user reads it: "資料檔 …
// 無法寫入:" and the cause (the disk mounted read-only, no right of this user to the file or to its
// folder), or the server that takes no writes.
std::string cannotWriteText(const std::string& location);
// The reason as the user reads it: the data that takes no writes (cannotWriteText), the server's trouble as
// above, "資料正由其他工作站使用中…", the field and its limit, damage with the backup to restore (writes stop
// then, as the data check stops them), the library that cannot be loaded and why, or the layer's own words.
std::string errorReason(std::exception_ptr e);
// Whether the reason tells the user something to act on: a number too wide (which field), the
// server out of reach, the data in use or damaged; not the layer's own words for a conflict.
bool reasonHelps(std::exception_ptr e);
// Inside a catch block: `said`, of the same kind, with the reason of the error being handled on
// the next line of its message when it helps; the error's own words go to the error log, and a
// server out of reach counts as said in the press (core/press.h), since the caller says `said`.
Outcome withReason(Outcome said);

}  // namespace hd::core
