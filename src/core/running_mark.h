#pragma once
// A mark that a program runs: a file it holds locked while it lives. The system lets the lock go
// when the program ends, however it ends (killed, crashed), so another program of the same host can
// tell a running holder from one that is gone without trusting process numbers.
//
//   core::RunningMark mine(workDir / "billing-123-x.lock");  // held until `mine` goes
//   if (!core::markHeld(workDir / "billing-456-y.lock"))     // its program has ended
//       takeOver();
#include <filesystem>

namespace hd::core {

class RunningMark {
public:
    // Puts the file (mode 0600) in place already locked, so nobody ever finds it unlocked while it is
    // made; `held()` false when that failed or another live program holds the mark.
    explicit RunningMark(std::filesystem::path path);
    ~RunningMark();  // the lock let go and the file removed
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    std::filesystem::path path_;
    int fd_ = -1;
};

// Whether a running program holds the mark at `path`. False when the file is missing or nobody
// holds its lock (a mark nobody holds is removed on the way); a mark this program may not read
// counts as held.
bool markHeld(const std::filesystem::path& path);

}  // namespace hd::core
