#pragma once
// The system's font configuration (its configuration files and font caches, read once a process)
// read on a thread of its own while the window system comes up, so that the first window's text
// does not wait for it. The reading is the library's own, which is safe from any thread; the
// window system finds it done, or does it itself where it comes first.
#include <thread>

namespace hd::ui {

class FontsAhead {
public:
    FontsAhead();
    ~FontsAhead();  // waits for the reading, when it is still under way
    FontsAhead(const FontsAhead&) = delete;
    FontsAhead& operator=(const FontsAhead&) = delete;

private:
    std::thread reader_;
};

}  // namespace hd::ui
