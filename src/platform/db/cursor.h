#pragma once
// A cursor: rows of a table, a view or a query result, with a current row, buffering and commit.
//
// A cursor is a keyset cursor. It holds a window of neighbouring rows in its order (key fields,
// then record number) and moves by indexed queries on that key: the next or previous screen, the
// first or last rows, a seek, a jump of n rows, a record by number. Nothing reads every key of a
// table, the window holds a bounded number of bytes, and the row count of a table comes from the
// count kept with its writes, so every move costs the same on a thousand rows and on a million. A
// small cursor (a document's lines, a picker's screen) fits its window and stays whole in memory.
//
// What a cursor sees (docs/architecture.md, "What a cursor sees"): the current row never changes
// under it; rows in the window are the snapshot of their last fetch; a row another station deleted
// is reported gone (isDeleted) when the cursor next touches it, never replaced by its neighbour;
// rows changed elsewhere appear at the next fetch or requery; a checked commit detects conflicts.
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/db/catalogue.h"
#include "platform/db/engine.h"
#include "platform/db/value.h"

namespace hd::db {

class CountAside;
class Database;
class DataSession;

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
    std::string error;      // what refused the commit: "conflict", "duplicate key", a database error
    bool attempted = true;  // false: an earlier cursor of the same save was refused first
    std::exception_ptr cause = nullptr;  // the error that refused it, when one was raised (a lost server)
};

class Cursor : public std::enable_shared_from_this<Cursor> {
public:
    enum class Kind { Table, View, Work };

    // Tables of the catalogue and work tables, opened by name, in the order of `tag` ("": record
    // order), at the first row.
    static std::shared_ptr<Cursor> openTable(Database& db, const std::string& table,
                                             const std::string& alias, const std::string& tag = "");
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
    // At the beginning (bof) the current row is the first row.
    bool bof() const { return bof_; }
    bool eof() const { return winLast_ && pos_ >= combined(); }
    bool goTop();
    bool goBottom();
    bool skip(long long n = 1);
    // Past the last row, where a walk ends.
    bool goEof();
    // Tables and work tables: the record number, and past the end one more than the highest
    // number the table has given, which no row holds; views: the position from 1. New rows have
    // negative numbers.
    long long recno();
    // To a row by the number recno() gave (the number past the end goes past the end); false when
    // no row of the cursor has it.
    bool goRecord(long long recno);
    // The row the cursor stands on by the number its table gives it (for a view too; a new row's
    // number is negative), 0 past the end: a place to come back to with goRowId, which finds the
    // row by that number without counting the rows before it (a view's recno() counts them).
    int64_t rowId() const { return eof() ? 0 : currentId(); }
    // Back to the row of that number; false when the cursor no longer holds it.
    bool goRowId(int64_t id);
    // The current row's place among the cursor's rows, from 0, counted by the engine when the
    // window's place is not known yet; nullopt past the end, on a new row, or where the engine
    // cannot tell (a filter, rows deleted in the buffer).
    std::optional<long long> ordinal();
    bool filtered() const { return static_cast<bool>(filter_); }
    long long recCount();  // rows in the cursor, new rows included, deleted ones hidden
    // The row count when it is known without reading the table (a cursor held whole, a table's
    // kept count); a grid opens with it and counts the rest later.
    std::optional<long long> knownCount();
    // The row count when it is known or under `most` (the engine counts that far at the most);
    // nullopt when there are more and they are not known (counted toward their end by places).
    std::optional<long long> countBelow(long long most);
    bool found() const { return found_; }

    // The rows a caller is about to walk on from where it goes next (a grid's block): every read
    // of the rows ahead takes at least that many at a time, within a page's bounds, so that the walk
    // is one fetch rather than pages growing toward it (a read of the rows behind the row a move
    // lands on keeps its own size). Held while the object lives.
    class ReadAhead {
    public:
        ReadAhead(Cursor& c, size_t rows) : c_(c), was_(c.ahead_) { c.ahead_ = rows; }
        ~ReadAhead() { c_.ahead_ = was_; }
        ReadAhead(const ReadAhead&) = delete;
        ReadAhead& operator=(const ReadAhead&) = delete;

    private:
        Cursor& c_;
        size_t was_;
    };

    // --- Far rows of a long list. A stored row far from every row held is reached from a place
    // counted before: a value of the order's first field and the place of the first row holding it,
    // one about every kPlaceRows rows, counted a stretch at a time from either end (countToward), so
    // that a grid reaches any row of a list of millions by one short indexed read and counts its
    // way there between the window's events. The count reads an index alone where it can: every
    // row over an index that begins with that field, less the rows marked deleted (the table's
    // index of those, Engine::indexDeleted). Places are the rows as the engine held them when
    // counted: rows other stations add or take away meanwhile shift the places after them as they
    // shift a count, and the rows read from a place are always the neighbours the table holds. They
    // serve only where the engine counts every row the cursor shows (placesUsable) and are
    // forgotten at a requery, a change of order and a write of this cursor.
    static constexpr long long kPlaceRows = 8192;
    // Toward a row further than this from every place, the count goes to the value of the order's
    // first field nearest the row among those read at record numbers spread over the table (a
    // sample), so that finding where it ends walks no rows: the count alone reads them, which an
    // engine may share among several workers. That count runs on a connection of its own
    // (Database::countAside) while countToward returns at its budget; where none can (inside a
    // transaction of this connection's, a work table, a count aside that failed) it steps from
    // sample to sample here. The last stretches before the row are counted as above.
    static constexpr long long kJumpRows = 32 * kPlaceRows;
    // No filter, no row deleted in the buffer, no new row: the stored rows are the cursor's rows.
    bool placesUsable() const;
    // The stored rows between `ord` (from 0) and the nearest place a move reaches it from: a place
    // counted, the first row, the last (when the rows are counted), the window; -1 when places
    // cannot be used.
    long long distanceTo(long long ord);
    // To stored row `ord` from the nearest place, in one indexed read of the rows between; false
    // when the cursor has no such row (it stands past its end then).
    bool goOrdinal(long long ord);
    // Counts places toward `ord` for about `budgetMs`: true once `ord` is near one (distanceTo at
    // most kPlaceRows), or the rows end before it.
    bool countToward(long long ord, int budgetMs);
    // Whether a count toward a far row runs on a connection of its own now (countToward looks in
    // on it, waiting at most its budget).
    bool countingAside() const { return aside_.has_value(); }
    // The stored rows, when a count toward the end found their number.
    std::optional<long long> countedRows() const { return placesEnd_; }

    // --- Walking. The one way to visit rows: from the top (or from the current row) to the end,
    // calling `visit` on each until it returns false. When a move is refused (the row-buffered
    // commit of the row being left fails) the walk stops there and returns false with lastError(),
    // so a walk never spins on a row it cannot leave.
    bool scan(const std::function<bool(Cursor&)>& visit, bool fromCurrent = false);
    // One step of a pull walk: the first call (or the first after restart()) goes to the top, the
    // next ones one row on. False at the end, or when a move was refused (walkFailed()).
    bool next();
    void restart() { walking_ = false; }
    bool walkFailed() const { return walkFailed_; }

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
    // width in code page 950, numbers rounded); a number too wide throws DecimalOverflow. A change
    // to a row another station deleted is refused (false, lastError() "deleted").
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
    // Whether closing would lose typed changes: pending changes of a cursor that writes back.
    bool holdsUnsaved() const { return hasChanges() && !readOnly(); }
    // Commits the current row or every pending row. Forced writes find the row by its key alone;
    // otherwise every changed field must still hold the value that was read (numbers compared
    // rounded to the field). A failed commit writes nothing and leaves the edits in the buffer.
    CommitResult commit(bool allRows, bool force);
    void revert(bool allRows);
    // Runs the query again with the current parameters; the current row becomes the first. A cursor
    // that writes back refuses while it holds uncommitted changes (false, lastError()), so nothing
    // typed is dropped by it; a read-only view's scratch edits go, as they always do.
    bool requery();
    // Reads the current row again from its table (used after a lock is taken); a row deleted
    // meanwhile is reported gone.
    void refreshRow();

    const std::string& lastError() const { return lastError_; }
    size_t cachedRows() const { return rows_.size(); }  // rows held in memory now
    size_t cachedBytes() const;                         // about what they take

    // --- Reading forward through one query: the cursor's rows as the table holds them now, in the
    // cursor's order, converted only as they are read. For reports and exports of any size. Only
    // a cursor without pending changes and without a filter streams (canStream()); the cursor
    // itself does not move.
    class Stream {
    public:
        bool next();
        const Value& value(int i) const;  // a field not read gives its empty value
        ~Stream();

    private:
        friend class Cursor;
        Stream(const Cursor& c, std::unique_ptr<RowStream> s, std::vector<int> column);
        const Cursor& c_;
        std::unique_ptr<RowStream> s_;
        std::vector<int> column_;  // the query's column of each field, -1 when not read
        mutable std::vector<Value> values_;
        mutable std::vector<unsigned> seen_;
        unsigned row_ = 0;
    };
    bool canStream() const { return pending_.empty() && !filter_; }
    // Every field, or only the fields numbered (the query reads no others).
    std::unique_ptr<Stream> stream() const;
    std::unique_ptr<Stream> stream(const std::vector<int>& fields) const;

private:
    friend class DataSession;
    struct Row {
        int64_t id = 0;
        std::vector<SqlValue>
            key;  // the order fields as the table held them at the fetch, then the record number
        // The values as read (or as changed); while `src` holds the row's result, the values not
        // asked for yet (`unread`, `left` of them) are still there.
        mutable std::vector<Value> vals;
        std::vector<Value> old;
        mutable std::shared_ptr<const KeptRows> src;
        mutable std::vector<bool> unread;
        mutable size_t left = 0;
        int srcRow = -1;
        RowState state = RowState::Clean;
        bool gone = false;  // deleted by another station
        size_t bytes = 0;
    };
    // Rows written in a caller's transaction, settled into the buffer once it commits.
    struct Staged {
        std::vector<int64_t> ids;
        std::vector<std::pair<int64_t, int64_t>> renames;  // new row -> record number given
    };
    Cursor(Database& db, Kind k, const TableDef* def, const ViewDef* v, std::string alias,
           ParamSource* params);

    // The sequence: the window's stored rows, then (when the window reaches the last stored row)
    // the new rows. pos_ indexes it; eof is one past its end.
    size_t combined() const { return win_.size() + (winLast_ ? news_.size() : 0); }
    int64_t idAt(size_t i) const { return i < win_.size() ? win_[i] : news_[i - win_.size()]; }
    Row* rowAt(size_t i);
    Row* current();
    int64_t currentId() const;
    bool hidden(const Row& r) const;
    bool visible(size_t i);

    // A row's value, read from its kept result when first asked for; all of them (before a change
    // or a copy of the row); values that replace all of them.
    const Value& cell(const Row& r, size_t i) const;
    std::vector<Value>& values(const Row& r) const;
    static void setValues(Row& r, std::vector<Value> v);

    // Loading and fetching.
    void load(bool opening = false);
    void buildWhere();
    std::string orderBy(bool desc) const;
    std::vector<int> orderFields() const;
    // A candidate tag's order: no two live rows share its key (its unique index on the live rows
    // says so), so the record number never breaks a tie and the rows past a key are one stretch.
    bool uniqueOrder() const;
    // Rows of the cursor in its order (descending: from the far end), held as they come.
    // `also`, when given, is one more column (an integer the engine answers once for the
    // statement), read from the first row into `alsoValue`.
    // " FROM table WHERE …" over the cursor's rows that also meet `extra` (its values `params`);
    // the values of the whole appended to `p`.
    std::string rowsWhere(const std::string& extra, const SqlParams& params, SqlParams& p) const;
    std::vector<int64_t> fetch(const std::string& extra, SqlParams params, bool desc, size_t limit,
                               size_t offset = 0, const std::string& also = {},
                               std::optional<int64_t>* alsoValue = nullptr);
    struct Beyond {
        std::string tie, rest;  // the same key with later record numbers; the keys past it
        SqlParams tieParams, restParams;
    };
    Beyond beyond(const std::vector<SqlValue>& bound, bool after, const std::string& also,
                  const SqlParams& alsoParams) const;
    // Rows past a key (after it, or before it), skipping `offset`, with a further condition.
    std::vector<int64_t> fetchBeyond(const std::vector<SqlValue>& bound, bool after, size_t limit,
                                     size_t offset = 0, const std::string& also = {},
                                     const SqlParams& alsoParams = {});
    int64_t count(const std::string& extra, const SqlParams& params, int64_t atMost);  // atMost < 0: all
    int64_t countBeyond(const std::vector<SqlValue>& bound, bool after, int64_t atMost,
                        const std::string& also = {}, const SqlParams& alsoParams = {});
    int64_t storedCount();
    int64_t topRecno();  // the highest record number the table holds, deleted or not (0: none)
    int64_t lowRecno();  // the lowest
    int64_t recnoBound(const std::string& fn);  // MAX or MIN of the record numbers
    Row* take(const RowReader& r);
    std::unique_ptr<Row> readRow(const RowReader& r) const;
    std::vector<SqlValue> keyOf(const std::vector<Value>& values, int64_t id) const;
    int compareKeys(const std::vector<SqlValue>& a, const std::vector<SqlValue>& b) const;
    // Rows of the next fetch; `on`: the fetch reads the rows a walk goes on to (a ReadAhead counts
    // there), not the rows behind the row it lands on.
    size_t pageRows(bool grow, bool on = true);
    void resetWindow(const std::vector<int64_t>& ids, bool first, bool last);
    void toEnd();                       // past the end: the window reaches the last stored row
    size_t extendBack(size_t anchor);   // a page after the window; returns the rows let go in front
    size_t extendFront(size_t anchor);  // a page before the window; returns the rows put in front
    void trimFront(size_t& anchor);
    void trimBack(size_t anchor);
    void forget(int64_t id);
    void unplace(int64_t id);
    void place(int64_t id, const std::vector<SqlValue>& key, bool isCurrent);
    void reposition(int64_t id);
    std::string hiddenIds(SqlParams& p, bool& fits) const;
    std::optional<long long> windowOrdinal();
    void settleKey();
    // Places: the stored row count known without counting (the kept count, or a count's end).
    std::optional<long long> storedKnown();
    std::optional<int64_t> denseFrom();  // record order without gaps: the lowest record number
    // The field places are kept by (the order's first, or the record number) and whether it is text.
    std::string placeField() const;
    bool placeText() const;
    // Whether the count reads an index alone: every row counted, the deleted ones (gone_) taken off.
    bool countsAll();
    long long goneIn(const SqlValue* from, const SqlValue* below) const;  // deleted rows in [from, below)
    // " FROM … WHERE …" of the rows counted that meet `cond` (its values already in `p`).
    std::string placeRows(const std::string& cond, SqlParams& p);
    // The place field of the row `offset` rows past `bound` (from either end without one).
    std::optional<SqlValue> placeValue(const SqlValue* bound, bool after, bool strict, long long offset);
    // The cursor's rows whose place field is in [from, below) (either open when null).
    long long placeCount(const SqlValue* from, const SqlValue* below);
    // Its statement: the rows counted by the engine, before the deleted ones are taken off.
    std::string placeCountSql(const SqlValue* from, const SqlValue* below, SqlParams& p);
    // A count toward a far row on a connection of its own (Database::countAside): from the place
    // at `origin` (the first row or, back, the last when null) to the sampled value about `rows`
    // on, or to the end of rows not counted yet when the row lies past every sampled value; false
    // when none can start (the count is then made here, in steps).
    bool countAside(const SqlValue* bound, bool back, long long origin, long long rows);
    // Its answer: a place, once the count ended (true); false while it runs after `ms` of waiting.
    bool takeAside(int ms);
    // The place field at record numbers spread evenly over the table (kSampled of them, in order),
    // read a few at a time (each may be a read of the disk): false while there are more to read.
    bool sample();
    // The sampled value about `rows` rows after `from` (before `below` when `back`; null: the
    // first / last row), never `from` or `below` itself; nullopt when the sample has none.
    std::optional<SqlValue> sampled(const SqlValue* bound, bool back, long long rows);
    void forgetPlaces();
    bool wholeRun(long long place);  // marks the place's stretch as one value's rows; true

    // Moving.
    bool leaveRow();
    bool forward(size_t from, long long steps);  // `steps` visible rows on from index `from`
    bool backward(size_t from, long long steps);
    bool jump(long long steps, bool ahead);  // the same, many rows at once
    bool firstVisible();
    bool passes(size_t i);

    // Writing.
    void markPending(int64_t id);
    std::vector<int64_t> pendingIds(bool allRows) const;
    CommitResult commitIds(const std::vector<int64_t>& ids, bool force);
    CommitResult write(const std::vector<int64_t>& ids, bool force, Staged& out);
    void settle(const Staged& s);
    void writeRow(int64_t id, Row& r, bool force, Staged& out);
    bool verify(int64_t id, const Row& r, bool force);
    bool markGone(Row& r);

    Database& db_;
    Kind kind_;
    const TableDef* def_;
    std::shared_ptr<const TableDef> defHold_;  // a work table's definition, kept while this cursor is open
    const ViewDef* view_;
    std::string alias_;
    ParamSource* params_;
    std::string claimed_;  // table claimed in the table-use registry
    Buffering buffering_ = Buffering::None;

    std::string where_;    // SQL condition of the view (with '?')
    std::string head_;     // SELECT of every field of the rows of the cursor
    std::string columns_;  // its list of columns
    std::vector<SqlValue> whereParams_;
    std::vector<std::string> whereFields_;  // the fields the view's condition names
    bool never_ = false;
    std::string tag_;
    std::vector<int> order_;  // field indexes of the order
    std::function<bool(Cursor&)> filter_;

    std::unordered_map<int64_t, std::unique_ptr<Row>> rows_;  // every row held
    std::deque<int64_t> win_;                                 // stored rows, neighbours in the order
    std::unordered_set<int64_t> inWin_;
    size_t winBytes_ = 0;
    std::vector<SqlValue> headKey_, tailKey_;  // where the next fetch before / after the window starts
    bool winFirst_ = true;                     // the window starts at the first stored row
    bool winLast_ = true;                      // ... and ends at the last one
    std::optional<long long> winOrd_;          // stored rows before the window, when known
    std::vector<int64_t> news_;                // new rows, in the order added
    std::set<int64_t> pending_;
    size_t pos_ = 0;
    bool bof_ = false;
    int64_t nextNew_ = -1;
    size_t grow_ = 0;  // pages fetched in a row in one direction
    size_t ahead_ = 0;  // rows a walk is about to read (ReadAhead)
    bool found_ = false;
    // The row kept at a change of order, keyed from what it holds until settleKey reads its key.
    int64_t rekey_ = 0;
    // Places counted: ordinal o -> a value of the order's first field (the record number in record
    // order): stored row o is the first row holding it or a greater one.
    std::map<long long, SqlValue> places_;
    std::optional<long long> placesEnd_;  // the stored rows, when a count reached their end
    // Places from which to the next every row holds one value, so no place between can be
    // counted (-1: from the first row); a count toward a row among them is as near as it gets.
    std::set<long long> whole_;
    std::optional<bool> countsAll_;
    std::optional<std::vector<SqlValue>> gone_;  // the deleted rows' place values, in order
    std::vector<SqlValue> sample_;
    long long sampleLow_ = 0, sampleSpan_ = 0;  // the record numbers sampled
    long long sampleNext_ = -1;                 // the next of them to read; -1: none read yet
    double sampleRows_ = 0;                     // the table's rows a sampled value stands for
    // The count aside under way: from the place at `origin` over [from, below) (one of them the
    // sampled value the new place takes; below null forward: to the end), forward or back.
    struct Aside {
        std::shared_ptr<CountAside> count;
        long long origin;
        bool back;
        std::optional<SqlValue> from, below;
    };
    std::optional<Aside> aside_;
    bool asideFailed_ = false;  // a count aside failed: counted here until the places are forgotten
    bool walking_ = false, walkFailed_ = false;
    std::string lastError_;
    std::vector<Value> empty_;
};

}  // namespace hd::db
