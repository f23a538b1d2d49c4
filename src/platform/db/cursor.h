#pragma once
// A cursor: rows of a table, a view or a query result, with a current row, buffering and commit.
//
// Rows come in on demand: opening fetches the first rows only, the record keys of the rest when a
// move needs them, and other rows in batches as they are visited, so a table of a million rows opens
// as fast as a small one. What was fetched is the cursor's snapshot until requery(); on a long walk
// unchanged rows far behind are let go and read again when visited again, so memory stays bounded.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/db/catalogue.h"
#include "platform/db/engine.h"
#include "platform/db/value.h"

namespace hd::db {

class Database;

// Buffering modes, numbered as the system numbers them: 1 none, 3 optimistic row, 5 optimistic table.
enum class Buffering { None = 1, Row = 3, Table = 5 };
enum class RowState { Clean, Modified, Added, Deleted, AddedDeleted };

// Where a view takes its parameters from when it is opened or requeried.
class ParamSource {
public:
    virtual ~ParamSource() = default;
    // `name` is lower case: "thisformset.pkeyvalue", "outp_v.tradeno", "cmachno".
    virtual std::optional<Value> param(const std::string& name) = 0;
};

struct CommitResult {
    bool ok = true;
    std::string error;  // what refused the commit: "conflict", "duplicate key", a database error
    bool attempted = true;  // false: an earlier cursor of the same save was refused first
};

class Cursor : public std::enable_shared_from_this<Cursor> {
public:
    enum class Kind { Table, View, Work };

    // Tables of the catalogue and work tables, opened by name.
    static std::shared_ptr<Cursor> openTable(Database& db, const std::string& table, const std::string& alias);
    static std::shared_ptr<Cursor> openView(Database& db, const ViewDef& v, const std::string& alias,
                                            ParamSource* params);
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    const std::string& alias() const { return alias_; }
    Kind kind() const { return kind_; }
    const TableDef& def() const { return *def_; }
    const ViewDef* view() const { return view_; }
    const std::string& tableName() const { return def_->name; }
    int fieldCount() const { return static_cast<int>(def_->fields.size()); }
    int fieldIndex(std::string_view name) const { return def_->fieldIndex(name); }
    bool readOnly() const { return kind_ == Kind::View && !view_->sendUpdates; }

    // --- Position. A move first commits the current row under row buffering (not forced); when
    // that commit fails the move does not happen and the call returns false (see lastError()).
    bool bof() const { return pos_ < 0 || size() == 0; }
    bool eof();
    bool goTop();
    bool goBottom();
    bool skip(long long n = 1);
    // Tables and work tables: the record number; views: the position from 1. New rows have
    // negative numbers.
    long long recno();
    bool goRecord(long long recno);
    long long recCount();  // rows in the cursor, new rows included, deleted ones hidden
    bool found() const { return found_; }

    // Order by one of the table's tags ("" for record order / the view's own order).
    void setOrder(const std::string& tag);
    const std::string& order() const { return tag_; }
    // Start-key seek on the current tag: goes to the first row whose key is at or after `key`;
    // true when that row's key begins with `key` (exact: equals it, trailing blanks aside).
    bool seek(const std::string& key, bool exact = false);
    // Searches from the top (or, with `fromCurrent`, from the next row) for a row that satisfies
    // `pred`; found() tells; not found leaves the cursor at its end.
    bool locate(const std::function<bool(Cursor&)>& pred, bool fromCurrent = false);
    // The first row, in the current order, whose fields equal the values (texts exactly, trailing
    // blanks aside); found() tells, and not found leaves the cursor at its end.
    bool locateEqual(const std::vector<std::pair<std::string, Value>>& keys);
    // Rows that fail the filter are skipped by every move. Empty clears it.
    void setFilter(std::function<bool(Cursor&)> pred);

    // --- Values of the current row. At the end (or on an empty cursor) they are the empty values.
    const Value& value(int i);
    const Value& value(std::string_view field);
    std::string str(std::string_view field) { return value(field).text(); }
    Decimal num(std::string_view field) { return value(field).number(); }
    long long integer(std::string_view field) { return value(field).integer(); }
    Date date(std::string_view field) { return value(field).date(); }
    // Padded to the field's width, as the system's fixed-width texts read.
    std::string padded(std::string_view field);
    std::vector<Value> row();  // every field of the current row

    // --- Changes. Without buffering a table's change is written at once; a view without buffering
    // keeps its changes in the cursor alone. Values are fitted to their fields (text cut at the
    // width in code page 950, numbers rounded); a number too wide throws DecimalOverflow.
    bool replace(std::string_view field, const Value& v);
    bool replace(int i, const Value& v);
    bool appendBlank();
    bool deleteRow();
    bool isDeleted();

    // --- Buffering.
    void setBuffering(Buffering b);
    Buffering buffering() const { return buffering_; }
    RowState rowState();
    bool fieldChanged(int i);
    const Value& oldValue(int i);  // the value as fetched (the current value on a new row)
    bool hasChanges() const { return !pending_.empty(); }
    // Commits the current row or every pending row. Forced writes find the row by its key alone;
    // otherwise every changed field must still hold the value that was read. A failed commit writes
    // nothing and leaves the edits in the buffer.
    CommitResult commit(bool allRows, bool force);
    void revert(bool allRows);
    // Runs the query again with the current parameters; the current row becomes the first. A cursor
    // that writes back refuses while it holds uncommitted changes (false, lastError()), so nothing
    // typed is dropped by it; a read-only view's scratch edits go, as they always do.
    bool requery();
    // Reads the current row again from its table (used after a lock is taken).
    void refreshRow();

    const std::string& lastError() const { return lastError_; }
    size_t cachedRows() const { return rows_.size(); }  // rows held in memory now

private:
    struct Row {
        std::vector<Value> cur;
        std::vector<Value> old;
        RowState state = RowState::Clean;
    };
    Cursor(Database& db, Kind k, const TableDef* def, const ViewDef* v, std::string alias, ParamSource* params);

    size_t size() const { return ids_.size(); }
    void load();                   // first page
    void ensureAll();              // every record key
    Row* rowAt(size_t pos);        // fetches rows on demand; nullptr when the row has gone
    void fetchBatch(size_t pos);
    bool leaveRow();               // the automatic commit of row buffering
    bool moveTo(long long pos, int dir);  // honours the filter; dir is the search direction
    bool passes(size_t pos);
    std::string baseSql(const std::string& columns) const;
    void buildWhere();
    void markPending(int64_t id);
    CommitResult commitIds(const std::vector<int64_t>& ids, bool force);
    void writeRow(int64_t id, Row& r, bool force);
    std::vector<int> orderFields() const;
    std::string orderBy() const;

    Database& db_;
    Kind kind_;
    const TableDef* def_;
    std::shared_ptr<const TableDef> defHold_;  // a work table's definition, kept while this cursor is open
    const ViewDef* view_;
    std::string alias_;
    ParamSource* params_;
    std::string claimed_;  // table claimed in the table-use registry
    Buffering buffering_ = Buffering::None;

    std::string where_;  // SQL condition of the view (with '?')
    std::vector<SqlValue> whereParams_;
    bool never_ = false;
    std::string tag_;
    std::function<bool(Cursor&)> filter_;

    std::vector<int64_t> ids_;
    bool complete_ = false;
    std::unordered_map<int64_t, Row> rows_;
    std::set<int64_t> pending_;
    long long pos_ = 0;  // -1 before the first row, size() past the last
    int64_t nextNew_ = -1;
    bool found_ = false;
    std::string lastError_;
    std::vector<Value> empty_;
};

}  // namespace hd::db
