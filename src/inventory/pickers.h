#pragma once
// The pickers of goods, kinds, suppliers, stations, catalogue pages and phrases, which many
// windows open. Seek pickers list their search view from the start key on and answer the chosen
// key as stored, "" when cancelled; look pickers list the cursor the caller has selected.
#include <QString>

#include "platform/db/session.h"
#include "ui/grids/showgrid.h"

class QWidget;

namespace hd::inventory {

// Goods that are not stopped, from the start number on (title 品項資料選擇視窗).
QString seekgood(db::DataSession& callerSession, const QString& start = QString(), QWidget* parent = nullptr);
// The goods rows of the caller's selected cursor (goodno, goodname, spec, sgoodno, gbarcode); a
// double click, Enter or OK picks and writes `cGoodno` too; cancel answers "" and leaves it.
QString lookgood(db::DataSession& callerSession, ui::CallerVar* cGoodno = nullptr, QWidget* parent = nullptr);
// The kinds of the caller's selected cursor (field kindno): the kind as stored, "" when cancelled.
QString lookkind(db::DataSession& callerSession, QWidget* parent = nullptr);
// Suppliers from the start number on.
QString seeksup(db::DataSession& callerSession, const QString& start = QString(), QWidget* parent = nullptr);
// The suppliers of the caller's selected cursor; a pick writes `cSupno`, cancel empties it.
QString looksup(db::DataSession& callerSession, ui::CallerVar* cSupno = nullptr, QWidget* parent = nullptr);
// Stations from the start code on.
QString seekmach(db::DataSession& callerSession, const QString& start = QString(), QWidget* parent = nullptr);
// The stations of the caller's selected cursor; a pick writes `cMachno`, cancel leaves it.
QString lookmach(db::DataSession& callerSession, ui::CallerVar* cMachno = nullptr, QWidget* parent = nullptr);
// Catalogue pages from the start page number on.
QString seekposgset(db::DataSession& callerSession, const QString& start = QString(),
                    QWidget* parent = nullptr);
// Phrases of the titles from the start text on, in phrase order: the phrase as stored (60 places).
QString seekphra(db::DataSession& callerSession, const QString& start = QString(), QWidget* parent = nullptr);
// The phrases of the caller's selected cursor (phrasename, phraseno): a tap answers the phrase
// trimmed, OK or Enter as stored, cancel "NOSHOW".
QString lookphrase(db::DataSession& callerSession, QWidget* parent = nullptr);

// Warehouses from the start number on (title 庫別資料選擇視窗): a tap on either cell picks.
QString seekstock(db::DataSession& callerSession, const QString& start = QString(),
                  QWidget* parent = nullptr);
// The warehouses of the caller's selected cursor (stno, stname): a double click or Enter picks and
// writes `cStno`; cancel answers "" and leaves it.
QString lookstock(db::DataSession& callerSession, ui::CallerVar* cStno = nullptr, QWidget* parent = nullptr);
// Purchases from the start number on (title 進貨單選擇視窗): a tap on the number or the date
// picks, a tap elsewhere only moves to the row; Enter picks nothing.
QString seekinp(db::DataSession& callerSession, const QString& start = QString(), QWidget* parent = nullptr);
// The purchases of the caller's selected cursor (tradeno, tradedate, supno, supname, tamount,
// recpno): a double click on any cell but the invoice number, Enter on the number or OK picks and
// writes `cTradeno`; cancel empties it and answers "".
QString lookinp(db::DataSession& callerSession, ui::CallerVar* cTradeno = nullptr, QWidget* parent = nullptr);

// Registers the pickers above as pick windows by name, for the key fields and the phrase pick.
void registerPickers();

}  // namespace hd::inventory
