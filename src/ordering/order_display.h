#pragma once
// What the picture-menu and taste presses do after they changed the open order: the totals for the
// screen's boxes, the pole display (three models, on the screen's own port) and the customer
// display's lines and summary.
#include <string>

#include "cashier/sale_desk.h"
#include "platform/device/serial_port.h"

namespace hd::ordering {

// The line-kind words: set-meal component, service charge, discount ("Attach", "Service", "dis"
// with English texts).
struct LineWords {
    std::string attach, service, discount;
};
LineWords lineWords();

// The settings these presses read (flag positions as the restaurant program keeps them; the
// screen may set them otherwise, since some of them hold other settings in this system).
struct OrderSettings {
    bool remindLeft = false;           // 0/196 and 0/197 '1': say the orderable quantity left
    bool askQtyOnPicture = false;      // 2/392 '1': a button with a picture asks the quantity
    bool deliveryPrice = false;        // 8/399 '!': delivery orders take the delivery price
    bool tasteSets = false;            // 5/373 '1' and 5/376 '0': items of type 1 open their taste set
    bool scale = false;                // 0/172 '1' and 0/173 '0'
    int scalePort = 0;                 // 0/174 (2)
    int scaleTries = 1;                // 0/177 (2), 0 read as 1
    bool scaleText = false;            // 0/184 '1': the scale answers a text
    bool scaleCatties = false;         // 0/176 '1': catties, turned into taels
    bool pairedPromotions = false;     // 9/305 '1'
    bool discountShowsAmount = false;  // 2/394 '1'
    bool pole = false;                 // 1/114 '1': a pole display is attached
    char poleKind = '0';               // 1/387: '0' three full-width lines, '1' two lines, '2' price display
    bool poleUnitPrice = true;         // 0/171 '0': the price display shows the unit price, else the total
    bool customerDisplay = false;      // 1/199 '1' and 1/200 '0'
    // 2/353, with the restaurant data on the server: '0' no member price, '1' the member's discount
    // rate, '2' the item's member price.
    char memberPricing = '0';
    static OrderSettings read();
};

// The screen's boxes after a press.
struct OrderBoxes {
    Decimal amount;        // getkey6: the line amounts, each rounded
    Decimal tax;           // the tax the total takes
    Decimal total;         // stextbox3
    Decimal quantity;      // stextbox5
    Decimal kindTotal;     // stextbox4: the discount lines' amount (the taste press: the set items')
    Decimal discounts;     // the discount lines' amount after every press (what the screen shows)
    Decimal lines;         // stextbox8
    std::string lastName;  // stextbox1
    Decimal lastQty;       // stextbox10
};

enum class QuantityRule {
    Items,  // picture-menu items: quantities as they are, without discount, set-item and service lines
    Tastes  // taste presses: each quantity to a whole number, also without lines named "-…"
};
// The sale recounted (amount, tax, total on the header) and the boxes from its lines; `kindWord`
// names the lines the kind total sums. False when the header cannot hold the totals (it keeps its
// former ones).
bool orderTotals(cashier::SaleDesk& desk, QuantityRule rule, const std::string& kindWord, OrderBoxes& boxes);

// The ports the pole display is written through: `zdmscom` opened and closed for each write on
// `port`, `zdmscom2` the price display the screen keeps open.
struct PolePorts {
    device::SerialPort* zdmscom = nullptr;
    device::SerialPort* zdmscom2 = nullptr;
    int port = 1;  // pdispport
};
// The current line of the sale on the pole display, with the order total (amount plus tax). A port
// that will not open sends nothing and says nothing.
device::SendResult orderPole(cashier::SaleDesk& desk, const OrderSettings& s, PolePorts& ports,
                             const OrderBoxes& boxes);
// The customer display: every line of the order by its key (lines gone marked), and the summary of
// the current line: its name and remark, "qty X price=amount", the item count and the total.
void orderCustomerDisplay(cashier::SaleDesk& desk, const OrderSettings& s, const OrderBoxes& boxes);

}  // namespace hd::ordering
