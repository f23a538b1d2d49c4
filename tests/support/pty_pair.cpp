/*
 * Starts socat as a child process to join two terminals, learns their paths from its notices, and
 * holds the far one open for the test. The constructor depends on that order: the names come
 * first, then the far descriptor, then an inotify watch on the near path. The responder's thread
 * polls the same far descriptor that readFar reads, so bytes taken by one are lost to the other,
 * and the pair must outlive its responder.
 */
#include "support/pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

extern char** environ;

namespace hdtest {

namespace {

using Clock = std::chrono::steady_clock;

// Stops at 0 once the deadline has passed, since poll takes a negative timeout as a wait without
// end.
int msLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// Reads socat's notices until it has named both terminals.
void readPtyNames(int fd, std::string& a, std::string& b) {
    std::string log;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (b.empty()) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, msLeft(deadline)) <= 0)
            throw std::runtime_error("socat named no terminals: " + log);
        char buf[512];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) throw std::runtime_error("socat ended: " + log);
        log.append(buf, size_t(n));
        // The whole log is parsed afresh after each read, because a notice may arrive in pieces: a
        // path counts only once its line end is there, so one cut off half way is not taken.
        a.clear();
        b.clear();
        for (size_t at = 0; (at = log.find("PTY is ", at)) != std::string::npos;) {
            at += 7;
            const size_t end = log.find_first_of("\r\n", at);
            if (end == std::string::npos) break;
            (a.empty() ? a : b) = log.substr(at, end - at);
        }
    }
}

}  // namespace

PtyPair::PtyPair() {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The notices come on stderr, so that becomes the pipe. The parent closes its own write end
    // after the spawn; otherwise read would wait on instead of returning 0 when socat ends early.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<std::string> args = {"socat", "-d", "-d", "pty,raw,echo=0", "pty,raw,echo=0"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, "socat", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (rc != 0) {
        ::close(pipeFds[0]);
        throw std::runtime_error("cannot start socat (is it installed?)");
    }
    socatPid_ = pid;
    try {
        readPtyNames(pipeFds[0], near_, far_);
    } catch (...) {
        ::close(pipeFds[0]);
        ::kill(socatPid_, SIGTERM);
        ::waitpid(socatPid_, nullptr, 0);
        throw;
    }
    // socat goes on writing notices; the pipe stays open so they never cost it a SIGPIPE.
    logFd_ = pipeFds[0];
    farFd_ = ::open(far_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (farFd_ < 0) {
        ::kill(socatPid_, SIGTERM);
        ::waitpid(socatPid_, nullptr, 0);
        throw std::runtime_error("cannot open " + far_);
    }
    // Set up last, so opens made while the pair was being built are not reported.
    watchFd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watchFd_ >= 0) ::inotify_add_watch(watchFd_, near_.c_str(), IN_OPEN);
}

PtyPair::~PtyPair() {
    if (watchFd_ >= 0) ::close(watchFd_);
    if (farFd_ >= 0) ::close(farFd_);
    if (socatPid_ > 0) {
        ::kill(socatPid_, SIGTERM);
        ::waitpid(socatPid_, nullptr, 0);
    }
    // Closed only after socat has been reaped, so its last notices still have a reader.
    if (logFd_ >= 0) ::close(logFd_);
}

std::string PtyPair::readFar(std::chrono::milliseconds first, std::chrono::milliseconds quiet) {
    std::string out;
    auto deadline = Clock::now() + first;
    for (;;) {
        pollfd p{farFd_, POLLIN, 0};
        if (::poll(&p, 1, msLeft(deadline)) <= 0) break;
        char buf[4096];
        const ssize_t n = ::read(farFd_, buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, size_t(n));
        // Each read moves the deadline: with the defaults, a byte at 400 ms lets the wait run to
        // 550 ms, not to 1000.
        deadline = Clock::now() + quiet;
    }
    return out;
}

void PtyPair::writeFar(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(farFd_, bytes.data(), bytes.size());
        if (n <= 0) break;
        bytes.remove_prefix(size_t(n));
    }
    ::tcdrain(farFd_);
}

bool PtyPair::nearOpened() {
    if (watchFd_ < 0) throw std::runtime_error("no watch on " + near_);
    bool opened = false;
    alignas(inotify_event) char buf[4096];
    for (;;) {
        const ssize_t n = ::read(watchFd_, buf, sizeof buf);
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
            if (e->mask & IN_OPEN) opened = true;
            // Events vary in length: the header is followed by len bytes of name.
            at += ssize_t(sizeof(inotify_event) + e->len);
        }
    }
    return opened;
}

PtyResponder::PtyResponder(PtyPair& pty, std::string trigger, std::string answer,
                           std::function<void()> onTrigger)
    : pty_(pty),
      trigger_(std::move(trigger)),
      answer_(std::move(answer)),
      onTrigger_(std::move(onTrigger)),
      thread_([this] { run(); }) {}

PtyResponder::~PtyResponder() {
    stop_ = true;
    thread_.join();
}

std::string PtyResponder::received() {
    std::lock_guard lock(mutex_);
    return received_;
}

void PtyResponder::run() {
    std::string seen;
    while (!stop_) {
        pollfd p{pty_.farFd(), POLLIN, 0};
        // The short timeout lets the loop see stop_ within about 20 ms, which bounds the
        // destructor's join on an idle line.
        if (::poll(&p, 1, 20) <= 0) continue;
        char buf[512];
        const ssize_t n = ::read(pty_.farFd(), buf, sizeof buf);
        if (n <= 0) continue;
        {
            std::lock_guard lock(mutex_);
            received_.append(buf, size_t(n));
        }
        seen.append(buf, size_t(n));
        // Only the tail is compared, after each read: with trigger "AB", "A" then "B" matches, but
        // "ABC" read at once does not.
        if (seen.size() >= trigger_.size() &&
            seen.compare(seen.size() - trigger_.size(), trigger_.size(), trigger_) == 0) {
            seen.clear();
            if (onTrigger_) onTrigger_();
            if (!answer_.empty()) pty_.writeFar(answer_);
        }
    }
}

}  // namespace hdtest
