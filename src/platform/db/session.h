#pragma once
// A data session: the cursors a window works with, by alias, and the selected alias. Windows that
// work in their caller's session share its object.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/sql.h"

namespace hd::db {

class DataSession : public ParamSource {
public:
    explicit DataSession(Database& db);
    ~DataSession() override;
    DataSession(const DataSession&) = delete;
    DataSession& operator=(const DataSession&) = delete;

    Database& db() { return db_; }

    // "?thisformset.<name>" parameters read the opening window's properties through this.
    using PropertyReader = std::function<std::optional<Value>(const std::string& name)>;
    void setProperties(PropertyReader r) { props_ = std::move(r); }
    const PropertyReader& properties() const { return props_; }
    // Named values a caller makes visible to the views it opens ("?cMachno").
    void setVariable(const std::string& name, const Value& v);
    void clearVariable(const std::string& name);
    std::optional<Value> param(const std::string& name) override;

    // Opens a table, work table or view by name under `alias` (default: the name) and selects it.
    // An alias already open is closed first. Throws DbError when the table is missing or another
    // process holds it exclusively (the message names the holder). With `order` (a tag) it opens
    // at its first row in that order, read so at once: use(…).setOrder(…) reads the first rows in
    // record order first, then stands on the first of them in the new order.
    Cursor& use(const std::string& name, const std::string& alias = "", const std::string& order = "");
    // The same, exclusively: refused while another process has the table open.
    Cursor& useExclusive(const std::string& table, const std::string& alias = "");
    // Runs a query into a cursor (a work table named after the alias) and selects it. Column types
    // come from the fields they read; computed columns take their type from `hints` by column name,
    // else from their values.
    Cursor& query(const Sql& sql, const SqlParams& params, const std::string& alias,
                  const std::vector<FieldDef>& hints = {});
    Cursor& query(SqlLiteral sql, const SqlParams& params, const std::string& alias,
                  const std::vector<FieldDef>& hints = {}) {
        return query(Sql(sql), params, alias, hints);
    }
    // Runs a statement that changes rows; returns how many. The query above fills its work table
    // in a read transaction of its own (outside a caller's transaction): it never waits on a
    // station that is saving, and streams, so no result is held in memory whole.
    int64_t execute(const Sql& sql, const SqlParams& params = {});
    int64_t execute(SqlLiteral sql, const SqlParams& params = {}) { return execute(Sql(sql), params); }

    // A work table under `alias` filled a batch at a time, from rows read elsewhere (another
    // connection, on a worker thread): made at once (an alias open under the name is closed
    // first), rows added, then opened as the alias's cursor, which takes the table with it when
    // closed. Dropped with nothing left when it goes unopened (a cancel, a failure). The table's
    // name is the alias it was made under, whatever alias it is opened as.
    class WorkFill {
    public:
        WorkFill(DataSession& s, const std::string& alias, std::vector<FieldDef> fields);
        ~WorkFill();
        WorkFill(const WorkFill&) = delete;
        WorkFill& operator=(const WorkFill&) = delete;
        void add(const std::vector<SqlParams>& rows);
        long long rows() const { return rows_; }
        const std::string& table() const { return table_; }
        // Under its alias, or under `as` in place of what that alias showed (a list that keeps
        // its name while its rows are read anew).
        Cursor& open(const std::string& as = {});

    private:
        DataSession& s_;
        std::string alias_, table_;
        std::unique_ptr<Statement> insert_;
        long long rows_ = 0;
        bool opened_ = false;
    };

    bool used(const std::string& alias) const;
    Cursor* cursor(const std::string& alias);
    Cursor& at(const std::string& alias);  // throws when not open
    // Closes an alias. A cursor holding changes that were not saved is not closed: DbError, and
    // the changes stay for the caller to save or revert (so do use() and query() on that alias).
    void close(const std::string& alias);
    // Closes every alias, as the end of the session does: changes no one saved are reverted, and
    // the aliases that held them are returned.
    std::vector<std::string> closeAll();
    void select(const std::string& alias);
    const std::string& selected() const { return selected_; }
    Cursor* current() { return cursor(selected_); }
    std::vector<std::string> aliases() const;

    // Commits several cursors in one transaction, each all rows (or its current row where `allRows`
    // says false). Either every commit stands or none does; a refused save leaves every buffer as
    // it was. `also` runs in the same transaction after the commits (the keyed adds of stock,
    // points and balances: Database::addTo); when it throws, the save is refused with its message.
    // Returns one result per cursor.
    std::vector<CommitResult> saveTogether(const std::vector<Cursor*>& cursors, bool force,
                                           const std::vector<bool>& allRows = {},
                                           const std::function<void()>& also = {});

    // A table or work table name, quoted, for SQL text; throws std::invalid_argument otherwise.
    Sql ident(const std::string& table) const;

    // Writes the rows of a cursor to a comma-separated file with a heading line of field names,
    // in code page 950 when `cp950Bytes`, else UTF-8. Returns the rows written; throws DbError
    // when the walk is refused (the row-buffered commit of a row it leaves fails).
    long long copyToCsv(const std::string& alias, const std::string& path, bool cp950Bytes = true);

private:
    struct Entry {
        std::shared_ptr<Cursor> cursor;
        std::string exclusive;   // table claimed exclusively for this alias
        bool ownsTable = false;  // a query's cursor: its work table goes with it
    };
    static std::string key(const std::string& alias);
    void drop(std::map<std::string, Entry>::iterator it);
    Cursor& put(const std::string& alias, std::shared_ptr<Cursor> c, std::string exclusive = {},
                bool owns = false);

    Database& db_;
    PropertyReader props_;
    std::map<std::string, Value> vars_;
    std::map<std::string, Entry> open_;
    std::string selected_;
};

}  // namespace hd::db
