// The pole display as the sales screen drives it, on a socat pseudo-terminal pair behind port 1,
// compared byte for byte.
#include <gtest/gtest.h>

#include <QPushButton>
#include <fstream>

#include "../platform/device/device_test_support.h"
#include "../ui/window_env.h"
#include "cashier/output4.h"
#include "core/fatal.h"
#include "fixture.h"
#include "platform/device/pole_display.h"

using namespace hd;
using namespace hd::cashier;
using hdtest::big5;
using hdtest::hex;

namespace {

const std::string kFF = "\x0c";
const std::string kName = "超級豪華總統套房計時三小時方案加送飲料";  // 38 places: cut at 30

struct Pole : hdtest::CashierSite {
    hdtest::PtyPair pty;
    explicit Pole(const char* model) {
        flag("4", 67, "1");
        flag("4", 68, " 1");
        flag("4", 70, model);
        flag("4", 71, "歡迎光臨", 30);
        flag("2", 205, "1");  // tax included: the total is the line
        g()._xcomports = "1=" + pty.nearPath();
        goods("G1", kName, 250);
        pty.nearOpened();
    }
    std::string read() { return pty.readFar(std::chrono::milliseconds(1000)); }
};

TEST(PoleDisplay, Wd304WelcomeAndTheLineOfATile) {
    Pole s("0");
    SaleDesk& d = s.open();
    // A new sale clears the display to its welcome text.
    EXPECT_EQ(hex(s.read()), hex(kFF + big5("歡迎光臨") + std::string(90, ' ')));
    d.touchTile("G1");
    const std::string name30 = "超級豪華總統套房計時三小時方案";
    EXPECT_EQ(hex(s.read()), hex(kFF + big5(name30) + big5("Ｘ　　　　１　　　　　　２５０") +
                                 big5("小計：　　　　　　　　　２５０")));
    // The quantity changed: the same line with the new figures.
    d.changeQuantity([](const Decimal&) { return std::optional<Decimal>(Decimal(2)); });
    EXPECT_EQ(hex(s.read()), hex(kFF + big5(name30) + big5("Ｘ　　　　２　　　　　　５００") +
                                 big5("小計：　　　　　　　　　５００")));
    // The last line cancelled: an empty line on the display, not the welcome.
    d.cancelLine();
    EXPECT_EQ(hex(s.read()),
              hex(kFF + big5("　　　　　　　　　　　　　　　") + big5("Ｘ　　　　０　　　　　　　　０") +
                  big5("小計：　　　　　　　　　　　０")));
}

TEST(PoleDisplay, Wd2030FromTheInputBoxAndTheLineEdits) {
    Pole s("1");
    SaleDesk& d = s.open();
    EXPECT_FALSE(s.pty.nearOpened());  // a new sale sends a WD-2030 nothing
    d.enterText("G1");
    EXPECT_EQ(hex(s.read()), hex(kFF + "PRICE:           250" + "TOTAL:           250"));
    d.changePrice([](const Decimal&) { return std::optional<Decimal>(Decimal(99)); });
    EXPECT_EQ(hex(s.read()), hex(kFF + "PRICE:            99" + "TOTAL:            99"));
}

TEST(PoleDisplay, OffOrMissingSendsNothingAndTheSaleGoesOn) {
    {
        Pole s("0");
        s.flag("4", 67, "0");
        SaleDesk& d = s.open();
        d.touchTile("G1");
        EXPECT_FALSE(s.pty.nearOpened());
        EXPECT_EQ(s.lines().size(), 1u);
        // Port 0 is no port.
        device::PoleSettings on{true, 0, device::PoleModel::WD304, ""};
        EXPECT_FALSE(device::senddisp(d.zdmscom, "x", "y", 0, on).wasSent());
        EXPECT_FALSE(s.pty.nearOpened());
    }
    Pole s("0");
    s.g()._xcomports = "1=/nonexistent/ttyHD0";
    SaleDesk& d = s.open();
    d.touchTile("G1");
    d.touchTile("G1");
    EXPECT_EQ(s.lines().size(), 2u);
    EXPECT_TRUE(s.drawer.asked.empty());  // never a message at the counter
    std::ifstream log(core::errorLogPath());
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("客顯器"), std::string::npos);
    EXPECT_EQ(text.find("客顯器"), text.rfind("客顯器"));  // logged once
}

TEST(PoleDisplay, TheExitGreetsEvenWhenTheWindowStays) {
    Pole s("1");
    Output4 w(nullptr, 0, 0, [&s] { return s.now; });
    hdtest::onModal<Output4>([&](Output4& o) {
        s.read();
        o.desk().povermark = true;
        s.flag("3", 110, "1");
        o.area("exitbtn")->click();
        EXPECT_TRUE(o.isVisible());
        EXPECT_EQ(hex(s.read()), hex(kFF + std::string(40, ' ')));
        s.flag("3", 110, "0");
        o.area("exitbtn")->click();
    });
    w.run();
    EXPECT_EQ(hex(s.read()), hex(kFF + std::string(40, ' ')));
}

}  // namespace
