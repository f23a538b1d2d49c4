// The scale reader on a pseudo-terminal: the request on the wire, the answer lines a scale sends,
// a scale that stays silent, and the tries.
#include "platform/device/scale.h"

#include <atomic>
#include <thread>

#include "device_test_support.h"

using namespace hd::device;
using hd::Decimal;

namespace {

TEST(ScaleLine, ReadsTheWeightOutOfWhatScalesSend) {
    struct Case {
        const char* line;
        const char* weight;
    } cases[] = {
        {"  1.250", "1.25"},
        {"ST,GS,+  1.250kg", "1.25"},
        {"ST,NT,+0000.85 kg", "0.85"},
        {"1000g", "1000"},
        {"US,GS,+  1.250kg", "0"},  // unstable: no reading
        {"ST,GS,-  0.120kg", "0"},  // under zero: no reading
        {"ERR", "0"},
        {"", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(parseWeightLine(c.line), *Decimal::parse(c.weight));
    }
}

class ScaleOnPty : public hdtest::PtyStation {};

TEST_F(ScaleOnPty, AsksForTheWeightAndReadsTheAnswer) {
    hdtest::PtyResponder scale(pty, "W\r", "ST,GS,+  2.500kg\r\n");
    EXPECT_EQ(readWeight(zdmscom, 1), Decimal(5) / Decimal(2));
    EXPECT_EQ(scale.received(), "W\r");
    EXPECT_FALSE(zdmscom.isOpen());  // the port is closed again after the reading
}

TEST_F(ScaleOnPty, AnAnswerInPiecesIsOneReading) {
    std::thread peer([this] {
        pty.readFar();
        pty.writeFar("  0.");
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        pty.writeFar("750\r");
    });
    EXPECT_EQ(readWeight(zdmscom, 1, std::chrono::milliseconds(1500)), *Decimal::parse("0.75"));
    peer.join();
}

TEST_F(ScaleOnPty, SilenceAMissingPortAndUnstableAnswersReadZero) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(readWeight(zdmscom, 1, std::chrono::milliseconds(200)).isZero());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));  // no hang
    EXPECT_TRUE(readWeight(zdmscom, 7, std::chrono::milliseconds(200)).isZero());  // no such device

    // Three tries: two unstable answers, then a steady one.
    std::atomic<int> asked = 0;
    hdtest::PtyResponder scale(pty, "W\r", "", [&] {
        ++asked;
        pty.writeFar(asked < 3 ? "US,GS,+  1.100kg\r\n" : "ST,GS,+  1.200kg\r\n");
    });
    EXPECT_EQ(readWeightTries(zdmscom, 1, 3), *Decimal::parse("1.2"));
    EXPECT_EQ(asked, 3);
}

TEST_F(ScaleOnPty, TriesStopAtTheirCount) {
    std::atomic<int> asked = 0;
    hdtest::PtyResponder scale(pty, "W\r", "", [&] {
        ++asked;
        pty.writeFar("US,GS,+  1.100kg\r\n");
    });
    EXPECT_TRUE(readWeightTries(zdmscom, 1, 2).isZero());
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(readWeightTries(zdmscom, 1, 0).isZero());  // 0 tries: one reading
    EXPECT_EQ(asked, 3);
}

}  // namespace
