/*
 * Sends drawer pulses over a pty that stands in for port 1 and into files that stand in for
 * printers, then compares both the returned result and the bytes that came out. Settings start
 * from base() and are bent by a lambda or by plain assignments before openDrawer() or
 * openDrawerOldKey() runs. The checks rely on pty.nearOpened() covering just the time since its
 * previous call, so it has to be asked after a sending before a later check can expect a closed
 * port. The last two tests take the printer classes alone: FileRawPrinter in a temporary folder
 * and CupsRawPrinter against loopback sockets.
 */
#include "platform/device/drawer.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "device_test_support.h"
#include "support/tempdir.h"

using namespace hd::device;
using Status = SendResult::Status;

namespace {

const std::string kPulse("\x1b\x70\x30\x20\x32\xfa", 6);
// The length has to be given because the third byte is NUL; a plain literal would end after ESC p.
const std::string kStandard("\x1b\x70\x00\x32\xfa", 5);

// A file that doesn't exist leaves the stream failed and gives an empty string, so a comparison
// with "" also covers a printer that got no job.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class DrawerOnPty : public hdtest::PtyStation {
protected:
    // Both printers have names here and the routing flags keep their defaults, so unchanged
    // settings lead to the serial port. A case that wants a nameless printer has to blank the name
    // itself.
    DrawerSettings base() const {
        DrawerSettings s;
        s.connected = true;
        s.port = 1;
        s.receiptPrinter1 = "RP1";
        s.einvoicePrinter = "EINV";
        return s;
    }
    hdtest::TempDir dir;
    // Has to stay below dir: members are built in declaration order, and this one takes
    // dir.path().
    FileRawPrinter printers{dir.path()};
};

TEST_F(DrawerOnPty, EachRouteAndPlace) {
    using P = DrawerPlace;
    using R = DrawerRoute;
    const auto off = [](DrawerSettings& s) { s.connected = false; };
    const auto einv = [](DrawerSettings& s) {
        s.einvoices = s.viaEinvoicePrinter = true, s.einvoiceCustomPulse = false;
    };
    const auto einvCustom = [&](DrawerSettings& s) { einv(s), s.einvoiceCustomPulse = true; };
    const auto einvBlank = [&](DrawerSettings& s) { einv(s), s.einvoicePrinter = "   "; };
    const auto einvOff = [](DrawerSettings& s) { s.viaEinvoicePrinter = true; };  // e-invoices are off
    const auto serial = [](DrawerSettings&) {};
    // Leaves receiptPrinter1InUse at its default. The table expects that to stop the drawer button
    // and the top-up with NotSent, while checkout and the payment window send anyway.
    const auto rp1 = [](DrawerSettings& s) { s.viaReceiptPrinter = true; };
    const auto rp1InUse = [](DrawerSettings& s) { s.viaReceiptPrinter = s.receiptPrinter1InUse = true; };
    const auto rp1Blank = [](DrawerSettings& s) {
        s.viaReceiptPrinter = s.receiptPrinter1InUse = true, s.receiptPrinter1 = "";
    };
    // The three strings at the end are the bytes expected at the three outputs, so a pulse that
    // also goes to a second place fails the case. The route is reported even if nothing is sent: a
    // blank e-invoice printer name gives EinvoicePrinter with NotSent, without falling back to the
    // serial port.
    struct Case {
        const char* what;
        P place;
        std::function<void(DrawerSettings&)> set;
        R route;
        Status status;
        std::string serial, einv, rp1;
    } cases[] = {
        {"off at checkout", P::Checkout, off, R::None, Status::NotSent, "", "", ""},
        {"off at the drawer button", P::DrawerButton, off, R::None, Status::NotSent, "", "", ""},
        {"off at the payment window", P::PaymentWindow, off, R::None, Status::NotSent, "", "", ""},
        {"off at the top-up", P::PrepaidTopUp, off, R::None, Status::NotSent, "", "", ""},
        {"e-invoice printer, standard pulse", P::Checkout, einv, R::EinvoicePrinter, Status::Sent, "",
         kStandard, ""},
        {"e-invoice printer, custom pulse", P::DrawerButton, einvCustom, R::EinvoicePrinter, Status::Sent, "",
         kPulse, ""},
        {"e-invoice printer without a name tries nothing else", P::PaymentWindow, einvBlank,
         R::EinvoicePrinter, Status::NotSent, "", "", ""},
        {"e-invoice route needs e-invoices on", P::Checkout, einvOff, R::SerialPort, Status::Sent, kPulse, "",
         ""},
        {"serial at checkout", P::Checkout, serial, R::SerialPort, Status::Sent, kPulse, "", ""},
        {"serial at the drawer button", P::DrawerButton, serial, R::SerialPort, Status::Sent, kPulse, "", ""},
        {"serial at the payment window", P::PaymentWindow, serial, R::SerialPort, Status::Sent, kPulse, "",
         ""},
        {"serial at the top-up", P::PrepaidTopUp, serial, R::SerialPort, Status::Sent, kPulse, "", ""},
        {"receipt printer at checkout", P::Checkout, rp1, R::ReceiptPrinter, Status::Sent, "", "", kPulse},
        {"receipt printer not in use: drawer button", P::DrawerButton, rp1, R::ReceiptPrinter,
         Status::NotSent, "", "", ""},
        {"receipt printer at the payment window", P::PaymentWindow, rp1, R::ReceiptPrinter, Status::Sent, "",
         "", kPulse},
        {"receipt printer not in use: top-up", P::PrepaidTopUp, rp1, R::ReceiptPrinter, Status::NotSent, "",
         "", ""},
        {"receipt printer in use: drawer button", P::DrawerButton, rp1InUse, R::ReceiptPrinter, Status::Sent,
         "", "", kPulse},
        {"receipt printer in use: top-up", P::PrepaidTopUp, rp1InUse, R::ReceiptPrinter, Status::Sent, "", "",
         kPulse},
        {"receipt printer without a name", P::Checkout, rp1Blank, R::ReceiptPrinter, Status::NotSent, "", "",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawerSettings s = base();
        c.set(s);
        const DrawerResult r = openDrawer(c.place, s, 1, zdmscom, printers);
        EXPECT_EQ(r.route, c.route);
        EXPECT_EQ(r.send.status, c.status) << r.send.error;
        // The other branch has to call nearOpened() too, or the opening would still be reported in
        // the next case that expects none.
        if (c.serial.empty()) {
            EXPECT_FALSE(pty.nearOpened()) << "no port opened where nothing goes on it";
        } else {
            EXPECT_BYTES(pty.readFar(), c.serial);
            EXPECT_TRUE(pty.nearOpened());
        }
        EXPECT_BYTES(readFile(printers.fileFor("EINV")), c.einv);
        EXPECT_BYTES(readFile(printers.fileFor("RP1")), c.rp1);
        // Otherwise the pulse of one case would still be in the file that the next one reads. The
        // folder goes as well, so later printer cases also need print() to make it again.
        std::filesystem::remove_all(dir.path());
    }
    // Cases without serial bytes don't read the far side, so this catches strays such as a second
    // pulse after the last serial case.
    EXPECT_EQ(pty.readFar(std::chrono::milliseconds(100)), "");
}

TEST_F(DrawerOnPty, SerialRouteWithFlowControlNoneAndAPortThatWillNotOpen) {
    zdmscom.setFlowControl(FlowControl::RtsCts);
    EXPECT_TRUE(openDrawer(DrawerPlace::Checkout, base(), 1, zdmscom, printers).send.wasSent());
    EXPECT_BYTES(pty.readFar(), kPulse);
    EXPECT_EQ(zdmscom.flowControl(), FlowControl::RtsCts);

    // Port 7 has no entry in the map and gets the default device name, numbered one lower: 7 gives
    // /dev/ttyS6. The test needs a machine on which that device can't be used.
    const DrawerResult missing = openDrawer(DrawerPlace::DrawerButton, base(), 7, zdmscom, printers);
    EXPECT_EQ(missing.route, DrawerRoute::SerialPort);
    EXPECT_TRUE(missing.send.failed());
    // rfind() from position 0 is a starts-with check; the reason that follows the device name is
    // left open.
    EXPECT_EQ(missing.send.error.rfind("port 7 (/dev/ttyS6)", 0), 0u) << missing.send.error;
    EXPECT_EQ(openDrawer(DrawerPlace::DrawerButton, base(), 0, zdmscom, printers).send.status,
              Status::NotSent);
}

TEST_F(DrawerOnPty, OlderDrawerKeyOfThePaymentWindow) {
    DrawerSettings s = base();
    s.connected = false;  // the older key has its own switch
    EXPECT_EQ(openDrawerOldKey(s, 1, zdmscom, printers).route, DrawerRoute::None);
    s.oldKeyOn = true;
    s.oldKeySerial = true;
    EXPECT_TRUE(openDrawerOldKey(s, 1, zdmscom, printers).send.wasSent());
    EXPECT_BYTES(pty.readFar(), kPulse);
    // Besides checking, this clears the record of the opening, which the final check of the test
    // needs.
    EXPECT_TRUE(pty.nearOpened());
    s.oldKeySerial = false;
    s.oldKeyPrinter = "OLD";
    EXPECT_EQ(openDrawerOldKey(s, 1, zdmscom, printers).send.status, Status::NotSent) << "1/303 is off";
    s.oldKeyPrinterOn = true;
    EXPECT_TRUE(openDrawerOldKey(s, 1, zdmscom, printers).send.wasSent());
    EXPECT_BYTES(readFile(printers.fileFor("OLD")), kPulse);
    EXPECT_FALSE(pty.nearOpened());
}

// A printer name becomes one plain file name: the blank at the end is dropped, inner blanks and
// slashes turn into underscores, and ".prn" is added. For ".." an underscore goes in front, which
// gives "_...prn".
TEST(FileRawPrinter, OneFilePerPrinterNameKeptInsideItsFolder) {
    hdtest::TempDir dir;
    FileRawPrinter sink(dir / "out");
    EXPECT_EQ(sink.fileFor("EPSON TM/T88 ").filename(), "EPSON_TM_T88.prn");
    EXPECT_EQ(sink.fileFor("../../etc/x").parent_path(), dir / "out");
    EXPECT_EQ(sink.fileFor("..").filename(), "_...prn");
    std::string error;
    EXPECT_TRUE(sink.print("P1", "ab", &error));
    // A second job for the same name is appended, so "ab" and then NUL, c make 4 bytes in the
    // file.
    EXPECT_TRUE(sink.print("P1", std::string("\0c", 2), &error));
    EXPECT_EQ(readFile(sink.fileFor("P1")), std::string("ab\0c", 4));
    EXPECT_FALSE(sink.print("  ", "x", &error));
    EXPECT_EQ(error, "no printer name");
}

// A server that takes the connection and never answers.
struct SilentServer {
    // sin_port stays 0, so the kernel picks a free port and getsockname() tells which. listen()
    // without accept() is enough for a client to connect, as the kernel completes the handshake.
    SilentServer() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd, 4);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~SilentServer() { ::close(fd); }
    int fd = -1;
    int port = 0;
};

TEST(CupsRawPrinter, ServerAbsentOrSilentFailsTheJobInsteadOfWaiting) {
    std::string error;
    int closedPort;
    {
        // Borrows a port number that was free a moment ago. The destructor closes the socket at
        // the end of the block, so a connection there is refused unless another process takes the
        // port meanwhile.
        SilentServer gone;
        closedPort = gone.port;
    }
    CupsRawPrinter absent(std::chrono::milliseconds(500), "127.0.0.1", closedPort);
    EXPECT_FALSE(absent.print("RP1", kPulse, &error));
    EXPECT_EQ(error.rfind("printer \"RP1\" on 127.0.0.1:", 0), 0u) << error;

    SilentServer silent;
    CupsRawPrinter stuck(std::chrono::milliseconds(300), "127.0.0.1", silent.port);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(stuck.print("RP1", kPulse, &error));
    // The bound is far above the 300 ms timeout, which leaves room for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << "no freeze";
    EXPECT_NE(error.find("RP1"), std::string::npos) << error;

    // This printer's server is gone too, yet the error is about the name, so a missing name takes
    // precedence over a connection failure.
    EXPECT_FALSE(absent.print("", kPulse, &error));
    EXPECT_EQ(error, "no printer name");
}

}  // namespace
