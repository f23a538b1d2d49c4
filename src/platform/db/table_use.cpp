#include "platform/db/table_use.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <stdexcept>

namespace hd::db {

std::string Holder::describe() const {
    std::string s = "pid " + std::to_string(pid);
    if (!program.empty()) s = program + " (" + s + ")";
    return s;
}

namespace {

std::string key(const std::string& t) {
    std::string r(t);
    for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

// One byte of the lock file per table: a read lock is a shared claim, a write lock an exclusive one.
class FileLocks final : public UseLocks {
public:
    explicit FileLocks(const std::string& dataFile) : path_(dataFile + "-use") {
        fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);  // beside a private data file
        if (fd_ < 0) throw std::runtime_error("cannot open " + path_);
    }
    // Closing the descriptor drops every claim of this process on the file.
    ~FileLocks() override { ::close(fd_); }

    // Within this process a write lock replaces our own read lock, and a read lock our write lock;
    // another process's lock refuses.
    bool change(const std::string& table, Mode, Mode to, Holder* holder) override {
        const short type = to == Mode::Shared ? F_RDLCK : to == Mode::Exclusive ? F_WRLCK : F_UNLCK;
        const long long off = offsetOf(table);
        struct flock fl {};
        fl.l_type = type;
        fl.l_whence = SEEK_SET;
        fl.l_start = off;
        fl.l_len = 1;
        if (::fcntl(fd_, F_SETLK, &fl) == 0) return true;
        if (holder) {
            struct flock probe {};
            probe.l_type = type == F_UNLCK ? F_WRLCK : type;
            probe.l_whence = SEEK_SET;
            probe.l_start = off;
            probe.l_len = 1;
            if (::fcntl(fd_, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK) {
                holder->pid = probe.l_pid;
                std::ifstream comm("/proc/" + std::to_string(probe.l_pid) + "/comm");
                std::getline(comm, holder->program);
            }
        }
        return false;
    }

private:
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
    std::string path_;
    int fd_ = -1;
};

}  // namespace

TableUse::TableUse(const std::string& dataFile) : locks_(std::make_unique<FileLocks>(dataFile)) {}
TableUse::TableUse(std::unique_ptr<UseLocks> locks) : locks_(std::move(locks)) {}
TableUse::~TableUse() = default;

std::optional<Holder> TableUse::acquireShared(const std::string& table, bool withNext) {
    std::string k = key(table);
    int& n = shared_[k];
    if (n == 0 && !exclusive_[k] && !(withNext && locks_->shareWithNext(k))) {
        Holder h;
        if (!locks_->change(k, UseLocks::Mode::None, UseLocks::Mode::Shared, &h)) {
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

std::optional<Holder> TableUse::acquireExclusive(const std::string& table) {
    std::string k = key(table);
    if (exclusive_[k]) return Holder{static_cast<int>(::getpid()), "this program"};
    Holder h;
    const auto from = sharedCount(k) > 0 ? UseLocks::Mode::Shared : UseLocks::Mode::None;
    if (!locks_->change(k, from, UseLocks::Mode::Exclusive, &h)) return h;
    exclusive_[k] = true;
    return std::nullopt;
}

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
