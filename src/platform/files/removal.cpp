/*
 * Removes a file or a folder tree with progress in bytes, and puts a new file in another's place.
 * listTree() first records the entries and their total, then removeCounted() works through that
 * list, so progress runs against a fixed total. Large files are cut down in steps before they are
 * unlinked, which lets progress move within one file.
 */
#include "platform/files/removal.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace hd::files {

namespace fs = std::filesystem;

namespace {

struct Entry {
    fs::path path;
    long long bytes = 0;  // what its removal counts: the size of a file of one name, else 0
    bool folder = false;
};

// `p` and what it holds, each folder after its entries.
void listTree(const fs::path& p, std::vector<Entry>& out, long long& total) {
    // lstat does not follow links, so a link to a folder is listed as the link and its target
    // stays untouched.
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return;
    if (S_ISDIR(st.st_mode)) {
        std::error_code ec;
        for (const fs::directory_entry& e : fs::directory_iterator(p, ec)) listTree(e.path(), out, total);
        out.push_back({p, 0, true});
        return;
    }
    // A file with further names gives no space back when one is unlinked, so it counts 0; that
    // also keeps it from being truncated, which would empty it under its other names.
    const long long bytes = S_ISREG(st.st_mode) && st.st_nlink == 1 ? static_cast<long long>(st.st_size) : 0;
    total += bytes;
    out.push_back({p, bytes, false});
}

}  // namespace

bool removeCounted(const fs::path& path, const RemovalProgress& progress, std::string* error) {
    std::vector<Entry> entries;
    long long total = 0, done = 0;
    listTree(path, entries, total);
    auto tell = [&] {
        if (progress) progress(done, total);
    };
    bool ok = true;
    // Only the first failure is worded; the loop goes on with the remaining entries.
    auto failed = [&](const fs::path& p, int e) {
        if (ok && error) *error = p.string() + ": " + std::strerror(e);
        ok = false;
    };
    tell();
    for (const Entry& e : entries) {
        if (e.folder) {
            if (::rmdir(e.path.c_str()) != 0 && errno != ENOENT) failed(e.path, errno);
            continue;
        }
        const long long before = done;
        if (e.bytes > kRemovalStep) {
            // Opened again as it now stands: still a plain file of this one name, or it is only unlinked.
            const int fd = ::open(e.path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            struct stat st {};
            if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1) {
                // A file of 2.5 steps is cut to 1.5 and then 0.5, and unlink takes the rest.
                for (long long size = st.st_size; size > kRemovalStep;) {
                    size -= kRemovalStep;
                    if (::ftruncate(fd, size) != 0) break;
                    done = std::min(before + e.bytes, before + (static_cast<long long>(st.st_size) - size));
                    tell();
                }
            }
            if (fd >= 0) ::close(fd);
        }
        if (::unlink(e.path.c_str()) != 0 && errno != ENOENT) failed(e.path, errno);
        done = before + e.bytes;
        if (e.bytes > 0) tell();
    }
    return ok;
}

void replaceKeepingOld(const fs::path& from, const fs::path& to, std::error_code& ec) {
    ec.clear();
    struct stat st {};
    // After the exchange the old file stands at `from`. If `to` is missing or no regular file, or
    // the exchange fails, the plain rename below is used instead.
    if (::lstat(to.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) return;
    fs::rename(from, to, ec);
}

}  // namespace hd::files
