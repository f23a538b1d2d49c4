/*
 * Checks how stored text becomes a map of ports to devices and line settings, and how a serial
 * port behaves with a pseudo-terminal in place of the device. The map tests work on text and
 * values alone. The others send through the terminal's near end, under port 1 or a map set by the
 * test, and look at the far end for what arrived. They share zdmscom and pty, and a port must be
 * open before bytes can be written or read.
 */
#include <atomic>
#include <fstream>
#include <map>

#include "device_test_support.h"
#include "platform/device/device_settings.h"
#include "support/tempdir.h"

using namespace hd::device;
using hdtest::PtyResponder;

namespace {

TEST(PortMap, StoredTextGivesDevicesAndLineSettings) {
    std::string problem;
    const PortMap map =
        PortMap::parse(" 1=/dev/ttyUSB0 ; 3=/dev/ttyS2,19200,7E2;12=/dev/ttyACM0,4800", &problem);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(map.device(1), (PortDevice{"/dev/ttyUSB0", {}}));
    // 7E2 is read as data bits, parity and stop bits. An entry with a speed but no format, such as
    // port 12's 4800, gets 8 data bits, no parity and 1 stop bit.
    EXPECT_EQ(map.device(3), (PortDevice{"/dev/ttyS2", {19200, 7, Parity::Even, 2}}));
    EXPECT_EQ(map.device(12), (PortDevice{"/dev/ttyACM0", {4800, 8, Parity::None, 1}}));
    EXPECT_EQ(map.device(2), (PortDevice{"/dev/ttyS1", {}})) << "an unmapped port is its COM number's ttyS";
    EXPECT_EQ(map.device(0), std::nullopt);
    EXPECT_EQ(map.device(13), std::nullopt);
    EXPECT_EQ(map.text(), "1=/dev/ttyUSB0;3=/dev/ttyS2,19200,7E2;12=/dev/ttyACM0,4800");
    EXPECT_EQ(PortMap::parse(map.text()), map);
    EXPECT_EQ(PortMap::parse("").text(), "");
}

TEST(PortMap, BadEntriesAreSkippedAndNamed) {
    std::string problem;
    const PortMap map =
        PortMap::parse("13=/dev/ttyS9;2=/dev/ttyUSB1;x=/dev/a;4=/dev/b,fast;5=/dev/c,9600,9Q1;6=", &problem);
    // Five of the six entries are bad and only the first is quoted, which leaves 4 more: the port
    // x, the speed fast, the format 9Q1 and the empty device.
    EXPECT_EQ(problem,
              "port entry \"13=/dev/ttyS9\": port outside 1 to 12, or bad device or speed (and 4 more)");
    EXPECT_EQ(map.text(), "2=/dev/ttyUSB1");
    PortMap m;
    // A semicolon separates entries in the stored text, so a device name holding one could not be
    // read back.
    EXPECT_FALSE(m.set(1, {"/dev/a;b", {}}));
    EXPECT_FALSE(m.set(1, {"/dev/a", {0, 8, Parity::None, 1}}));
    EXPECT_TRUE(m.set(1, PortMap::defaultDevice(1)));
    EXPECT_EQ(m.text(), "");
}

class SerialPortOnPty : public hdtest::PtyStation {};

TEST_F(SerialPortOnPty, TransmissionOpensWritesAndCloses) {
    // The length is given because the text holds a zero byte, which would otherwise end it after
    // one character.
    const std::string bytes("\x0c\x00\xff hello \x1b\x40", 12);
    EXPECT_TRUE(transmit(zdmscom, 1, bytes).wasSent());
    EXPECT_FALSE(zdmscom.isOpen());
    EXPECT_BYTES(pty.readFar(), bytes);
    EXPECT_TRUE(pty.nearOpened());
    EXPECT_TRUE(transmit(zdmscom, 1, "again").wasSent());
    EXPECT_EQ(pty.readFar(), "again");
}

TEST_F(SerialPortOnPty, PortThatWillNotOpenSendsNothingAndSaysWhy) {
    hdtest::TempDir dir;
    std::ofstream(dir / "plain") << "not a tty";
    PortMap map;
    map.set(1, {pty.nearPath(), {}});
    map.set(2, {"/dev/hourdesk-no-such-tty", {}});
    map.set(3, {(dir / "plain").string(), {}});
    zdmscom.setPortMap(map);

    struct Case {
        int port;
        std::string error;
    } cases[] = {
        {0, "port 0: no such port (ports are 1 to 12)"},
        {13, "port 13: no such port (ports are 1 to 12)"},
        {2, "port 2 (/dev/hourdesk-no-such-tty): no such device"},
        {3, "port 3 (" + (dir / "plain").string() + "): cannot be opened as a serial port"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        const SendResult r = transmit(zdmscom, c.port, "x");
        EXPECT_TRUE(r.failed());
        EXPECT_EQ(r.error.substr(0, c.error.size()), c.error);
        EXPECT_FALSE(zdmscom.isOpen());
        EXPECT_FALSE(zdmscom.write("x"));
    }
    // Port 1 is mapped to the working terminal, so silence here shows that no failed port fell
    // back to it.
    EXPECT_EQ(pty.readFar(std::chrono::milliseconds(100)), "");
    EXPECT_FALSE(pty.nearOpened());
}

TEST_F(SerialPortOnPty, CountAndReadOfWaitingBytes) {
    zdmscom.setCommPort(1);
    ASSERT_TRUE(zdmscom.open()) << zdmscom.lastError();
    EXPECT_EQ(zdmscom.inBufferCount(), 0);
    EXPECT_FALSE(zdmscom.waitForInput(std::chrono::milliseconds(50)));
    pty.writeFar("abc");
    ASSERT_TRUE(zdmscom.waitForInput(std::chrono::milliseconds(2000)));
    // waitForInput may return at the first byte, so this polls for up to half a second until the
    // three are in.
    for (int i = 0; i < 50 && zdmscom.inBufferCount() < 3; ++i) ::usleep(10000);
    EXPECT_EQ(zdmscom.inBufferCount(), 3);
    EXPECT_EQ(zdmscom.input(), "abc");
    EXPECT_EQ(zdmscom.inBufferCount(), 0);
    zdmscom.close();

    // What arrived while the port was closed is not taken for an answer to the next transmission.
    pty.writeFar("stale");
    ::usleep(100000);
    ASSERT_TRUE(zdmscom.open());
    EXPECT_EQ(zdmscom.inBufferCount(), 0);
    zdmscom.close();
}

TEST_F(SerialPortOnPty, LineSettingsAndFlowControlOfThePort) {
    PortMap map;
    // A pseudo-terminal keeps 8 data bits and no parity whatever is asked, so only speed and stop
    // bits show here.
    map.set(1, {pty.nearPath(), {19200, 8, Parity::None, 2}});
    zdmscom.setPortMap(map);
    hdtest::NearTermios near(pty.nearPath());
    std::atomic<bool> checked{false};
    termios seen{};
    // The settings are taken when the question arrives, as the port is closed after the block
    // below. seen is filled before checked is set, so a true checked means seen is complete.
    PtyResponder peer(pty, "?", "!", [&] {
        seen = near.now();
        checked = true;
    });

    // The object's own setting differs from the one the transmission asks for, so both the change
    // and its return can be seen.
    zdmscom.setFlowControl(FlowControl::None);
    {
        Transmission t(zdmscom, 1, FlowControl::RtsCts);
        ASSERT_TRUE(t.opened()) << zdmscom.lastError();
        EXPECT_EQ(zdmscom.flowControl(), FlowControl::RtsCts);
        ASSERT_TRUE(zdmscom.write("?"));
        ASSERT_TRUE(zdmscom.waitForInput(std::chrono::milliseconds(2000)));
        EXPECT_EQ(zdmscom.input(), "!");
    }
    ASSERT_TRUE(checked);
    EXPECT_EQ(cfgetospeed(&seen), speed_t(B19200));
    EXPECT_TRUE(seen.c_cflag & CSTOPB);
    EXPECT_TRUE(seen.c_cflag & CRTSCTS);
    EXPECT_EQ(zdmscom.flowControl(), FlowControl::None) << "the object's own flow control comes back";
    EXPECT_FALSE(zdmscom.isOpen());
}

TEST_F(SerialPortOnPty, DeviceThatTakesNothingFailsTheWriteWithoutHanging) {
    // Nobody reads the far side, so the terminals fill up and the rest of a large write is refused.
    PortMap map;
    // At ten bits a byte, 300000 bytes take 0.75 seconds at this speed, against more than five
    // minutes at 9600.
    map.set(1, {pty.nearPath(), {4000000, 8, Parity::None, 1}});
    zdmscom.setPortMap(map);
    zdmscom.setWriteTimeout(std::chrono::milliseconds(100));
    const SendResult r = transmit(zdmscom, 1, std::string(300000, 'x'));
    EXPECT_TRUE(r.failed());
    EXPECT_NE(r.error.find("did not take 300000 bytes in time"), std::string::npos) << r.error;
    EXPECT_FALSE(zdmscom.isOpen());
}

}  // namespace
