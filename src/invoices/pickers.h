#pragma once
// The allocation and seller pickers: every allocation from a start number on (seekrecpseq), those
// of one station (seekrecpseq2, by the session's variable cMachno), a list the caller prepared
// (lookrecpseq) and the seller companies (seekcompany). All work in the caller's data session.
#include <QString>
#include <string>
#include <vector>

#include "platform/db/session.h"
#include "ui/grids/showgrid.h"

class QWidget;

namespace hd::invoices {

// The columns of the allocation lists: 序號, 建檔日期, the two months, and both tracks as letters,
// first number, "~" and last number.
std::vector<ui::GridColumn> allocationColumns();

// Allocations from `start` on (blank: all). The chosen number as stored, "" when cancelled. A
// tap on the number picks, a double tap on any other cell too.
QString seekrecpseq(db::DataSession& callerSession, const QString& start = QString(),
                    QWidget* parent = nullptr);
// The same over the allocations of the station in the session's variable `cMachno`.
QString seekrecpseq2(db::DataSession& callerSession, const QString& start = QString(),
                     QWidget* parent = nullptr);
// The allocations of the caller's selected cursor: a double tap, Enter on the number or OK sets
// `cTradeno` to the chosen number; cancel sets it to 10 blanks.
void lookrecpseq(db::DataSession& callerSession, ui::CallerVar& cTradeno, QWidget* parent = nullptr);
// Seller companies from `start` on: the chosen titleno, "" when cancelled.
QString seekcompany(db::DataSession& callerSession, const QString& start = QString(),
                    QWidget* parent = nullptr);

// The open allocations (clsmark 0) in number order into the cursor `alias` of the session: all of
// them, or with `station` those bought at that station. Selected.
db::Cursor& selectOpenAllocations(db::DataSession& s, const std::string& alias, const std::string* station);

void registerPickers();

}  // namespace hd::invoices
