#pragma once
// Two pseudo-terminals joined by socat, for serial device tests: the code under test opens the near
// side as its serial port; the test reads and answers on the far side, which it holds open. Opens of
// the near side are watched, so a test can tell that no port was opened at all.
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace hdtest {

class PtyPair {
public:
    PtyPair();  // throws std::runtime_error when socat cannot be started
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    const std::string& nearPath() const { return near_; }
    const std::string& farPath() const { return far_; }
    int farFd() const { return farFd_; }

    // What has come out of the far side: waits up to `first` for a byte, then reads until `quiet`
    // passes without one.
    std::string readFar(std::chrono::milliseconds first = std::chrono::milliseconds(1000),
                        std::chrono::milliseconds quiet = std::chrono::milliseconds(150));
    void writeFar(std::string_view bytes);

    // Whether the near side was opened since the last call. (The kernel folds repeated opens into
    // one notice, so this tells whether, not how often.)
    bool nearOpened();

private:
    int socatPid_ = -1;
    int farFd_ = -1;
    int watchFd_ = -1;
    int logFd_ = -1;
    std::string near_, far_;
};

// A peer on the far side: each time the bytes it has received end with `trigger`, it runs `onTrigger`
// (while the near side is still open) and writes `answer` (nothing when empty). Everything it received
// is kept in received().
class PtyResponder {
public:
    PtyResponder(PtyPair& pty, std::string trigger, std::string answer,
                 std::function<void()> onTrigger = nullptr);
    ~PtyResponder();
    std::string received();

private:
    void run();
    PtyPair& pty_;
    std::string trigger_, answer_;
    std::function<void()> onTrigger_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::string received_;
    std::thread thread_;
};

}  // namespace hdtest
