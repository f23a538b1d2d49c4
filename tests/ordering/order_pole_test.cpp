// The goods press on a pole display of the host's own: the formats of the three models as a table
// of cases, and the bytes on a socat pseudo-terminal for the port the host gives and for the second
// control it keeps open.
#include "ordering/order_pole.h"

#include <gtest/gtest.h>

#include "../platform/device/device_test_support.h"
#include "fixture.h"
#include "ordering/order_button.h"

using namespace hd;
using namespace hd::ordering;
using hdtest::big5;
using hdtest::hex;

namespace {

const std::string kFF = "\x0c";

std::string sp(int n) {
    return std::string(static_cast<size_t>(n), ' ');
}

OrderPoleLine sample() {
    OrderPoleLine l;
    l.name = "牛肉麵";
    l.qty = Decimal(2);
    l.saleprice = Decimal(75);
    l.amount = Decimal(150);
    l.total = Decimal(165);
    return l;
}

}  // namespace

TEST(OrderPole, TheFormatsOfEachModelAndLayout) {
    struct Case {
        char model;
        int width;
        char layout;
        bool total;
        std::string bytes;
    };
    const std::string fw165 = "　　　　　　　　　１６５";  // 12 places full-width
    const Case cases[] = {
        // Text display, single width: the name in W - 14, the quantity and the amount; the total
        // ending at the last place.
        {'0', 20, '0', true,
         kFF + big5("牛肉麵X    2     150"
                    "小計:" +
                    sp(12) + "165")},
        {'0', 30, '0', true,
         kFF + big5("牛肉麵" + sp(10) +
                    "X    2     150"
                    "小計:" +
                    sp(22) + "165")},
        // Double width: the name, then "Ｘ", the quantity, W/2 - 13 blanks and the amount, then the
        // total in full-width places.
        {'0', 30, '1', true,
         kFF + big5("牛肉麵" + sp(24) + "Ｘ    2  " + "    150" + sp(14) + "小計：" + fw165)},
        {'0', 30, '2', true,
         kFF + big5("牛肉麵" + sp(54) + "Ｘ    2  " + "    150" + sp(14) + "小計：" + fw165)},
        // Price and total: W places each; the second line W/2 under layout '1', 2W blanks after it
        // under layout '2'.
        {'1', 20, '0', true, kFF + "PRICE:" + sp(11) + "150" + "TOTAL:" + sp(11) + "165"},
        {'1', 20, '1', true, kFF + "PRICE:" + sp(11) + "150" + "TOTAL: 165"},
        {'1', 20, '2', true, kFF + "PRICE:" + sp(11) + "150" + "TOTAL:" + sp(11) + "165" + sp(40)},
        // The second control's own commands: the price or the total, no clear byte; any other model
        // is this one.
        {'2', 30, '0', false, "\x1bQA75\r\x1bs1"},
        {' ', 30, '0', true, "\x1bQA165\r\x1bs2"},
    };
    for (const Case& c : cases) {
        OrderPoleFormat f;
        f.model = c.model;
        f.width = c.width;
        f.layout = c.layout;
        f.total = c.total;
        EXPECT_EQ(hex(orderPoleBytes(f, sample())), hex(c.bytes))
            << "model " << c.model << " width " << c.width << " layout " << c.layout;
    }
    // A name longer than its room is cut, never split inside a character.
    OrderPoleFormat f;
    f.model = '0';
    f.width = 21;
    OrderPoleLine l = sample();
    l.name = "紅燒牛肉麵";  // 10 places into 7
    EXPECT_EQ(hex(orderPoleBytes(f, l).substr(0, 9)), hex(kFF + big5("紅燒牛 X")));
}

TEST(OrderPole, TheSettingsAndAWidthOfNothingReadAsThirty) {
    hdtest::OrderSite site;
    site.flag("8", 396, "1");
    site.flag("8", 397, "00");
    site.flag("7", 367, "2");
    site.flag("0", 171, "0");
    OrderPoleFormat f = OrderPoleFormat::read();
    EXPECT_EQ(f.model, '1');
    EXPECT_EQ(f.width, 30);
    EXPECT_EQ(f.layout, '2');
    EXPECT_FALSE(f.total);
    site.flag("8", 397, "20");
    site.flag("0", 171, "1");
    f = OrderPoleFormat::read();
    EXPECT_EQ(f.width, 20);
    EXPECT_TRUE(f.total);
}

TEST(OrderPole, APressShowsOnTheHostsPortOrItsSecondControl) {
    hdtest::OrderSite site;
    site.flag("2", 205, "1");  // tax included: the total is the line
    site.menu("M1", "午餐");
    site.category("M1", 1, "主食");
    site.menuGoods("M1", 1, 11, "G1", "牛肉麵", 150);
    site.goods("G1", "牛肉麵", 150);
    site.open();
    hdtest::PtyPair pty, second;
    device::PortMap map;
    map.set(1, {pty.nearPath(), {}});
    map.set(2, {second.nearPath(), {}});
    map.set(3, {"/nonexistent/tty", {}});
    device::SerialPort zdmscom(map), zdmscom2(map);
    const GoodsButton b{"G1", "牛肉麵", "M1", 1, 11, Decimal(0)};

    // A text display on port 1: opened for the press with no flow control, then closed again.
    site.flag("8", 396, "0");
    site.flag("8", 397, "20");
    site.flag("7", 367, "0");
    zdmscom.setFlowControl(device::FlowControl::RtsCts);
    PressHost host;
    host.pole = {&zdmscom, &zdmscom2, 1};
    ASSERT_TRUE(goodsPress(*site.desk, site.db(), b, host, ""));
    EXPECT_EQ(hex(pty.readFar()), hex(kFF + big5("牛肉麵X    1     150"
                                                 "小計:" +
                                                 sp(12) + "150")));
    EXPECT_FALSE(zdmscom.isOpen());
    EXPECT_EQ(zdmscom.flowControl(), device::FlowControl::RtsCts);  // the port's own set back

    // The second control: bytes only, on the port the host keeps open; nothing on port 1.
    site.flag("8", 396, "2");
    site.flag("0", 171, "1");
    pty.nearOpened();
    zdmscom2.setCommPort(2);
    ASSERT_TRUE(zdmscom2.open());
    ASSERT_TRUE(goodsPress(*site.desk, site.db(), b, host, ""));
    EXPECT_EQ(hex(second.readFar()), hex("\x1bQA300\r\x1bs2"));
    EXPECT_TRUE(zdmscom2.isOpen());
    EXPECT_FALSE(pty.nearOpened());
    zdmscom2.close();

    // A port that will not open, or a second control that is closed: the line is still ordered and
    // nothing is said.
    const size_t said = site.drawer.asked.size();
    host.pole.port = 3;
    site.flag("8", 396, "1");
    ASSERT_TRUE(goodsPress(*site.desk, site.db(), b, host, ""));
    site.flag("8", 396, "2");
    ASSERT_TRUE(goodsPress(*site.desk, site.db(), b, host, ""));
    EXPECT_EQ(site.lines().size(), 4u);
    EXPECT_EQ(site.drawer.asked.size(), said);
}
