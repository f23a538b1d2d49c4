#pragma once
// The goods and sale pickers of the cashier: timed goods `seekgoodt`, ticket goods `seekgood3`, sales
// `seekoutp`, and the result lists `lookoutp` (sales) and `lookdept` (department codes) over the
// cursor their caller selected. Each opens centred in its caller's data session and answers the
// key picked as stored (trailing blanks to the field's width), or "" when cancelled. The goods
// picker `seekgood` belongs to the goods subsystem.
#include <QString>

#include "platform/db/session.h"
#include "platform/device/serial_port.h"
#include "ui/grids/showgrid.h"

class QWidget;

namespace hd::cashier {

// Timed goods, always from the first (the list starts at the display key, which stays empty).
QString seekgoodt(db::DataSession& caller, const QString& start = QString(), QWidget* parent = nullptr);
// Ticket goods from the goods number passed, stopped ones included.
QString seekgood3(db::DataSession& caller, const QString& start = QString(), QWidget* parent = nullptr);
// Sales from the sale number passed, voided ones included: a tap on the sale number picks, a double
// tap on another column does.
QString seekoutp(db::DataSession& caller, const QString& start = QString(), QWidget* parent = nullptr);
// The caller's selected cursor of sales; the pick also goes into the caller's `cTradeno` (emptied
// by a cancel). A double tap picks.
QString lookoutp(db::DataSession& caller, QWidget* parent = nullptr, ui::CallerVar* cTradeno = nullptr);
// The caller's selected cursor of department codes; a tap picks.
QString lookdept(db::DataSession& caller, QWidget* parent = nullptr);

// The sales lookup of 查單 over the caller's history list `listAlias` (cashier/lookups.h): the sale
// lines of one member (`lookoutph`) or of every sale with the member's name (`withMember`,
// `lookoutph2`). The sale of the row drawn as chosen is the picked one (ptradeno, ui::followChosenRow):
// the first row at the opening, then the row of any cell tapped; the reprint button prints its
// receipts again on `port` (cashier/receipt.h). No answer.
void lookoutph(db::DataSession& caller, const std::string& listAlias, bool withMember,
               device::SerialPort& port, QWidget* parent = nullptr);

// The five under their names as pick windows (ui::registerPickWindow).
void registerPickers();

}  // namespace hd::cashier
