#pragma once
// The goods order button's own pole-display output, for a host that drives a pole display of its
// own (its `pdispport` above 0): three models, a width and three layouts of the text model. A host
// without a port of its own shows the press on the station's pole display (cashier::SaleDesk).
#include <string>

#include "ordering/order_display.h"
#include "platform/device/serial_port.h"
#include "platform/text/decimal.h"

namespace hd::ordering {

struct OrderPoleFormat {
    // 8/396: '0' a text display, '1' a price-and-total display, anything else the display on the
    // host's second serial control, which speaks its own commands.
    char model = '2';
    int width = 30;     // 8/397-398; 0 reads as 30
    char layout = '0';  // 7/367 (text display): '0' single-width, '1' double-width, '2' double-width,
                        // first line twice as long
    bool total = true;  // 0/171 not '0': the second-control display shows the order total, else the price
    static OrderPoleFormat read();  // from the flag strings in force
};

// What the press shows: the goods line and the order's total. Numbers as the press computed them.
struct OrderPoleLine {
    std::string name;
    Decimal qty, saleprice, amount, total;
    int qtyDecimals = 0, priceDecimals = 0, amountDecimals = 0;
};

// The bytes sent (code page 950): models '0' and '1' start with the clear byte 12.
std::string orderPoleBytes(const OrderPoleFormat& f, const OrderPoleLine& line);

// Models '0' and '1' on the ports' `zdmscom` at their `port`, opened for the transmission with no
// flow control; the other model on `zdmscom2`, which the host keeps open. A port that cannot be
// used skips the display for this press and says nothing.
device::SendResult sendOrderPole(const PolePorts& ports, const OrderPoleFormat& f,
                                 const OrderPoleLine& line);

}  // namespace hd::ordering
