// The devices a site program reaches: the caller's serial port (`oMscomm1`) on a pseudo-terminal,
// read back on the far side, and raw jobs to the caller's printer (`oPrinter`) on a file sink.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/device/raw_printer.h"
#include "platform/device/serial_port.h"
#include "platform/script/script_host.h"
#include "platform/text/cp950.h"
#include "support/pty_pair.h"
#include "support/tempdir.h"

using namespace hd;
using script::ScriptContext;
using script::ScriptHost;

namespace {

struct Port {
    hdtest::PtyPair pty;
    device::SerialPort port;
    Port() {
        device::PortMap map;
        map.set(2, {pty.nearPath(), {}});
        map.set(5, {"/dev/hd-no-such-port", {}});
        port.setPortMap(map);
        port.setCommPort(2);
    }
    script::ScriptResult run(const QString& source) {
        ScriptContext ctx;
        ctx.port = &port;
        return ScriptHost::run(source, "udf_test.js", ctx);
    }
};

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(ScriptPort, WritesTextInCp950AndBytesAndLeavesThePortAsItWas) {
    Port p;
    const auto r = p.run(
        "oMscomm1.settings = '4800,N,8,1';\n"
        "var seen = oMscomm1.settings + '|' + oMscomm1.commPort;\n"
        "oMscomm1.portOpen = true;\n"
        "oMscomm1.output([0x1b, 0x40]);\n"
        "oMscomm1.output('發票 No.1\\n');\n"
        "oMscomm1.output(new Uint8Array([0x0c, 0xfa]));\n"
        "seen;\n");
    ASSERT_TRUE(r.ok) << r.describe().toStdString();
    EXPECT_EQ(r.value.toString(), "4800,n,8,1|2");
    EXPECT_EQ(p.pty.readFar(), "\x1b@" + cp950::toCp950("發票 No.1\n") + "\x0c\xfa");
    // Left open by the program, closed after it; its own line settings are gone.
    EXPECT_FALSE(p.port.isOpen());
    EXPECT_FALSE(p.port.lineOverride().has_value());
    EXPECT_EQ(p.port.lineSettings(), device::LineSettings{});
}

TEST(ScriptPort, RefusalsFailTheRunOnTheirLine) {
    Port p;
    struct Case {
        const char* script;
        const char* says;
    } cases[] = {
        {"var a = 1;\noMscomm1.commPort = 3;", "port 2 only"},
        {"var a = 1;\noMscomm1.output('x');", "not open"},
        {"var a = 1;\noMscomm1.settings = 'fast';", "are not speed"},
        {"var a = 1;\noMscomm1.handshaking = 1;", "handshaking 1"},
        {"oMscomm1.portOpen = true;\noMscomm1.output([27, 300]);", "byte values"},
    };
    for (const Case& c : cases) {
        const auto r = p.run(c.script);
        EXPECT_FALSE(r.ok) << c.script;
        EXPECT_EQ(r.line, 2) << c.script;
        EXPECT_TRUE(r.message.contains(c.says)) << c.script << " said " << r.message.toStdString();
        EXPECT_FALSE(p.port.isOpen());
    }
    EXPECT_TRUE(p.pty.readFar(std::chrono::milliseconds(200)).empty());
    // A port that does not open fails the run with the reason.
    p.port.setCommPort(5);
    const auto r = p.run("oMscomm1.portOpen = true;");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains("no such device")) << r.message.toStdString();
    // Without a port from the caller there is none.
    EXPECT_EQ(ScriptHost::run("typeof oMscomm1", "t", {}).value.toString(), "undefined");
}

TEST(ScriptPrinter, JobsGoToTheNamedPrinterAndAFailedRunSendsNothing) {
    hdtest::TempDir dir;
    device::FileRawPrinter sink(dir.path());
    ScriptContext ctx;
    ctx.printer = &sink;
    ctx.printerName = "QL570";
    auto run = [&](const QString& s) { return ScriptHost::run(s, "plabel.js", ctx); };
    // One job ended by the program, the rest sent after the run.
    auto r =
        run("oPrinter.output('標籤A\\f'); oPrinter.endJob(); oPrinter.output([0x1b, 0x69]);"
            "oPrinter.output('標籤B'); oPrinter.name");
    ASSERT_TRUE(r.ok) << r.describe().toStdString();
    EXPECT_EQ(r.value.toString(), "QL570");
    const auto file = sink.fileFor("QL570");
    EXPECT_EQ(readFile(file), cp950::toCp950("標籤A\f") + "\x1bi" + cp950::toCp950("標籤B"));
    // A program that fails after writing prints none of it.
    r = run("oPrinter.output('半張'); throw new Error('紙張用完');");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(readFile(file), cp950::toCp950("標籤A\f") + "\x1bi" + cp950::toCp950("標籤B"));
    // A printer that refuses the job fails the run.
    ctx.printerName = "  ";
    r = run("oPrinter.output('x');");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains("no printer name")) << r.message.toStdString();
}
