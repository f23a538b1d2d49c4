#pragma once
// Which processes use which tables of the data. Every opening of a table takes a shared claim on
// it; maintenance takes an exclusive claim, refused while another process holds any claim. On a
// SQLite file the claims are advisory byte-range locks on a file beside it; on a server, session
// locks of the server (engine.h, UseLocks). Either way they end with the process, however it ends,
// and the holder can be named.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/db/engine.h"

namespace hd::db {

struct Holder {
    int pid = 0;
    std::string program;  // process name, when it can be read ("hourdesk@counter2" on a server)
    std::string describe() const;
};

class TableUse {
public:
    explicit TableUse(const std::string& dataFile);  // byte-range locks on <dataFile>-use
    explicit TableUse(std::unique_ptr<UseLocks> locks);
    ~TableUse();
    TableUse(const TableUse&) = delete;
    TableUse& operator=(const TableUse&) = delete;

    // "" stands for the whole file. Shared claims nest within this process.
    // Returns the holder when another process holds the table exclusively.
    // `withNext`: the claim may go with the next statement, which is then refused in its place
    // (UseLocks::shareWithNext); confirm() takes it should no statement have gone.
    std::optional<Holder> acquireShared(const std::string& table, bool withNext = false);
    void confirm();
    void releaseShared(const std::string& table);
    // Exclusive claims do not nest. Returns the holder of a conflicting claim when refused.
    std::optional<Holder> acquireExclusive(const std::string& table);
    void releaseExclusive(const std::string& table);
    bool heldExclusive(const std::string& table) const;
    int sharedCount(const std::string& table) const;

private:
    std::unique_ptr<UseLocks> locks_;
    std::map<std::string, int> shared_;
    std::map<std::string, bool> exclusive_;
};

}  // namespace hd::db
