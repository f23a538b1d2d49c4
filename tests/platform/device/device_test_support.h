#pragma once
// What the device tests share: a pty pair behind port 1, and bytes shown as hex in failures.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "platform/device/serial_port.h"
#include "platform/text/cp950.h"
#include "support/pty_pair.h"

namespace hdtest {

// Bytes as hex pairs, so a failure shows which byte differs.
inline std::string hex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

inline std::string big5(std::string_view utf8) {
    return hd::cp950::toCp950(utf8);
}

// A station whose port 1 is the near side of a fresh pty pair.
class PtyStation : public ::testing::Test {
protected:
    PtyStation() {
        hd::device::PortMap map;
        map.set(1, {pty.nearPath(), {}});
        zdmscom.setPortMap(map);
        pty.nearOpened();
    }
    PtyPair pty;
    hd::device::SerialPort zdmscom;
};

// termios of the near side while the code under test has it open, read through a descriptor the
// test opened first.
struct NearTermios {
    explicit NearTermios(const std::string& path)
        : fd(::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK)) {}
    ~NearTermios() { ::close(fd); }
    NearTermios(const NearTermios&) = delete;
    NearTermios& operator=(const NearTermios&) = delete;
    termios now() const {
        termios t{};
        ::tcgetattr(fd, &t);
        return t;
    }
    bool rtsCts() const { return now().c_cflag & CRTSCTS; }
    int fd;
};

}  // namespace hdtest

#define EXPECT_BYTES(actual, expected) EXPECT_EQ(::hdtest::hex(actual), ::hdtest::hex(expected))
