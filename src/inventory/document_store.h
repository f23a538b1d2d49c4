#pragma once
// Writing a document with lines as its window holds it, the step every document save ends with
// (purchases, members' stored goods): inside the caller's write transaction, the header row with
// every field of the window's header, the stored lines replaced by the window's, and afterwards
// the window's views re-read on the document; and what those saves say when they cannot.
#include <functional>
#include <string>
#include <vector>

#include "core/outcome.h"
#include "platform/db/session.h"

namespace hd::inventory {

// The header row under `tradeno` (found by `tag` when `mayExist`, else appended) takes every field
// of `header`'s current row, then `fixHeader`; the live lines of `lineTable` under `tradeno` are
// marked deleted and `rows` (in the field order of `lines`) appended, each then `fixLine`d with its
// index. False when a write was refused (the caller rolls back).
bool storeDocument(db::Database& db, const char* headerTable, const char* tag, bool mayExist,
                   db::Cursor& header, const std::string& tradeno,
                   const std::function<void(db::Cursor&)>& fixHeader, const char* lineTable,
                   db::Cursor& lines, const std::vector<std::vector<db::Value>>& rows,
                   const std::function<void(db::Cursor&, size_t)>& fixLine);

// What a document save or delete says when its write failed and was rolled back: "存檔不成功,請重存!".
core::Outcome documentSaveFailed();
// What it says when a typed number of a new document is already held by a live one, the number's
// box to be typed again: "此編號已存在檔內".
core::Outcome documentNumberOnFile();

// After a save committed: the window's buffers dropped and both views re-read, the header on
// `tradeno` (on its first document when none has it).
void showStored(db::Cursor& header, db::Cursor& lines, const std::string& tradeno);

// Every row of `lines` in line order (`line_no`; equal numbers in their order) appended to `work`
// field by field, `each` then run on the appended row.
void appendInLineOrder(db::Cursor& work, db::Cursor& lines,
                       const std::function<void(db::Cursor&)>& each = {});

}  // namespace hd::inventory
