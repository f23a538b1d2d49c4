/*
 * Counts this object's claims on each table and asks the lock layer for a change only when the
 * combined claim changes. A call on TableUse folds the name to upper case, consults the shared
 * count and exclusive flag, then goes through UseLocks; for a data file that is FileLocks, which
 * passes it to the process-wide LockFile and its fcntl locks. LockFile guards its counts with a
 * mutex, but TableUse's maps have none, so calls on one TableUse must not overlap.
 */
#include "platform/db/table_use.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace hd::db {

std::string Holder::describe() const {
    std::string s = "pid " + std::to_string(pid);
    if (!program.empty()) s = program + " (" + s + ")";
    return s;
}

namespace {

// Folds case so that "Orders" and "ORDERS" are one claim. The cast to unsigned char matters:
// toupper is undefined for a negative char, which bytes above 0x7F can be.
std::string key(const std::string& t) {
    std::string r(t);
    for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

// The lock file of a data file, one for the whole process. POSIX record locks belong to the
// process, and closing any descriptor of the file drops all of them: so every TableUse of the
// process on that file shares the one descriptor, and the lock on a table's byte is what all of
// them together claim (write while any claims it exclusively, read while any shares it). Two claims
// of this process never refuse each other; another process's refuses.
class LockFile {
public:
    static std::shared_ptr<LockFile> of(const std::string& path) {
        static std::mutex m;
        static std::map<std::string, std::weak_ptr<LockFile>> open;
        std::error_code ec;
        // Two spellings of one path must find the same entry, or a second descriptor would be
        // opened and closing it would drop the first one's locks. The weak form also accepts a
        // file that does not exist yet.
        std::string key = std::filesystem::weakly_canonical(path, ec).string();
        if (ec || key.empty()) key = path;
        const std::lock_guard<std::mutex> lock(m);
        // The map holds weak pointers, so the file closes with its last user. The mutex stays held
        // through the opening, so two threads cannot both open it.
        if (auto f = open[key].lock()) return f;
        auto f = std::shared_ptr<LockFile>(new LockFile(path));
        open[key] = f;
        return f;
    }
    ~LockFile() { ::close(fd_); }

    // Moves one claim and calls fcntl only if the strongest claim changes. With two sharers, one
    // going exclusive turns the counts 2/0 into 1/1 and the lock from read to write; its release
    // to None leaves 1/0, a read lock again.
    bool change(const std::string& table, UseLocks::Mode from, UseLocks::Mode to, Holder* holder) {
        const std::lock_guard<std::mutex> lock(m_);
        Counts& c = counts_[table];
        const Counts was = c;
        count(c, from, -1);
        count(c, to, +1);
        const short before = typeOf(was), after = typeOf(c);
        if (before == after) return true;
        const long long off = offsetOf(table);
        struct flock fl {};
        fl.l_type = after;
        fl.l_whence = SEEK_SET;
        fl.l_start = off;
        fl.l_len = 1;
        if (::fcntl(fd_, F_SETLK, &fl) == 0) return true;
        // A refused F_SETLK leaves the old lock in place, so the counts go back to match it.
        c = was;
        if (holder) {
            struct flock probe {};
            probe.l_type = after == F_UNLCK ? F_WRLCK : after;
            probe.l_whence = SEEK_SET;
            probe.l_start = off;
            probe.l_len = 1;
            // The other process may have let go since the refusal; the holder then keeps pid 0 and
            // no name.
            if (::fcntl(fd_, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK) {
                holder->pid = probe.l_pid;
                std::ifstream comm("/proc/" + std::to_string(probe.l_pid) + "/comm");
                std::getline(comm, holder->program);
            }
        }
        return false;
    }

private:
    struct Counts {
        int shared = 0, exclusive = 0;
    };
    // Made 0600, as the data file beside it.
    explicit LockFile(const std::string& path)
        : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (fd_ < 0) throw std::runtime_error("cannot open " + path);
    }
    static void count(Counts& c, UseLocks::Mode m, int by) {
        if (m == UseLocks::Mode::Shared) c.shared += by;
        if (m == UseLocks::Mode::Exclusive) c.exclusive += by;
    }
    static short typeOf(const Counts& c) {
        return c.exclusive > 0 ? F_WRLCK : c.shared > 0 ? F_RDLCK : F_UNLCK;
    }
    // Byte 0 is kept for the whole file; names land on 1 to 2^40, so none can meet it.
    static long long offsetOf(const std::string& table) {
        if (table.empty()) return 0;
        // FNV-1a over the upper-case name, kept inside a range that every file system takes.
        unsigned long long h = 1469598103934665603ull;
        for (unsigned char c : key(table)) {
            h ^= c;
            h *= 1099511628211ull;
        }
        return 1 + static_cast<long long>(h % (1ull << 40));
    }
    std::mutex m_;
    std::map<std::string, Counts> counts_;
    int fd_ = -1;
};

// One TableUse's claims on the process's lock file, given back when it goes.
class FileLocks final : public UseLocks {
public:
    explicit FileLocks(const std::string& dataFile) : file_(LockFile::of(dataFile + "-use")) {}
    ~FileLocks() override {
        for (const auto& [table, mode] : held_) file_->change(table, mode, Mode::None, nullptr);
    }

    // Records the mode only once granted, so the destructor gives back exactly what is held.
    bool change(const std::string& table, Mode from, Mode to, Holder* holder) override {
        if (!file_->change(table, from, to, holder)) return false;
        if (to == Mode::None)
            held_.erase(table);
        else
            held_[table] = to;
        return true;
    }

private:
    std::shared_ptr<LockFile> file_;
    std::map<std::string, Mode> held_;
};

}  // namespace

TableUse::TableUse(const std::string& dataFile) : locks_(std::make_unique<FileLocks>(dataFile)) {}
TableUse::TableUse(std::unique_ptr<UseLocks> locks) : locks_(std::move(locks)) {}
TableUse::~TableUse() = default;

// Only the first shared claim reaches the locks; later ones just raise the count. Under our own
// exclusive claim even the first is merely counted, and releaseExclusive turns it into a real
// lock.
std::optional<Holder> TableUse::acquireShared(const std::string& table, bool withNext) {
    std::string k = key(table);
    int& n = shared_[k];
    if (n == 0 && !exclusive_[k] && !(withNext && locks_->shareWithNext(k))) {
        Holder h;
        if (!locks_->change(k, UseLocks::Mode::None, UseLocks::Mode::Shared, &h)) {
            // Ends the reference n, and leaves no zero entry behind for a refused claim.
            shared_.erase(k);
            return h;
        }
    }
    ++n;
    return std::nullopt;
}

void TableUse::confirm() {
    locks_->confirm();
}

void TableUse::releaseShared(const std::string& table) {
    std::string k = key(table);
    auto it = shared_.find(k);
    if (it == shared_.end() || it->second == 0) return;
    if (--it->second == 0) {
        shared_.erase(it);
        if (!exclusive_[k]) locks_->change(k, UseLocks::Mode::Shared, UseLocks::Mode::None, nullptr);
    }
}

// However many shared claims are nested, they are one claim to the lock layer, so this upgrades
// that one. On refusal the shared claims stand.
std::optional<Holder> TableUse::acquireExclusive(const std::string& table) {
    std::string k = key(table);
    if (exclusive_[k]) return Holder{static_cast<int>(::getpid()), "this program"};
    Holder h;
    const auto from = sharedCount(k) > 0 ? UseLocks::Mode::Shared : UseLocks::Mode::None;
    if (!locks_->change(k, from, UseLocks::Mode::Exclusive, &h)) return h;
    exclusive_[k] = true;
    return std::nullopt;
}

// Steps down to Shared while shared claims remain: after three acquireShared and one
// acquireExclusive, the table stays read-locked until the third releaseShared.
void TableUse::releaseExclusive(const std::string& table) {
    std::string k = key(table);
    if (!exclusive_[k]) return;
    exclusive_[k] = false;
    locks_->change(k, UseLocks::Mode::Exclusive,
                   sharedCount(k) > 0 ? UseLocks::Mode::Shared : UseLocks::Mode::None, nullptr);
}

bool TableUse::heldExclusive(const std::string& table) const {
    auto it = exclusive_.find(key(table));
    return it != exclusive_.end() && it->second;
}

int TableUse::sharedCount(const std::string& table) const {
    auto it = shared_.find(key(table));
    return it == shared_.end() ? 0 : it->second;
}

}  // namespace hd::db
