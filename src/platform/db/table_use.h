#pragma once
// Which processes use which tables of a data file. Every opening of a table takes a shared claim
// on it; maintenance takes an exclusive claim, refused while another process holds any claim.
// Claims are advisory byte-range locks on a file beside the data file, so they end with the
// process, however it ends, and the holder's process id can be shown.
#include <map>
#include <optional>
#include <string>

namespace hd::db {

struct Holder {
    int pid = 0;
    std::string program;  // process name, when it can be read
    std::string describe() const;
};

class TableUse {
public:
    explicit TableUse(const std::string& dataFile);
    ~TableUse();
    TableUse(const TableUse&) = delete;
    TableUse& operator=(const TableUse&) = delete;

    // "" stands for the whole file. Shared claims nest within this process.
    // Returns the holder when another process holds the table exclusively.
    std::optional<Holder> acquireShared(const std::string& table);
    void releaseShared(const std::string& table);
    // Exclusive claims do not nest. Returns the holder of a conflicting claim when refused.
    std::optional<Holder> acquireExclusive(const std::string& table);
    void releaseExclusive(const std::string& table);
    bool heldExclusive(const std::string& table) const;
    int sharedCount(const std::string& table) const;

private:
    long long offsetOf(const std::string& table) const;
    bool lock(long long off, short type, Holder* holder);
    std::string path_;
    int fd_ = -1;
    std::map<std::string, int> shared_;
    std::map<std::string, bool> exclusive_;
};

}  // namespace hd::db
