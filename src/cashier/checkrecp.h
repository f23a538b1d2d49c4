#pragma once
// The invoice printer probe `checkrecp` ("發票機機碼偵測視窗"): the general settings open it with the
// invoice printer's port to learn the status code the printer answers when it is ready. It holds a
// port object of its own and answers the decimal code, or "0".
#include "platform/device/serial_port.h"
#include "ui/forms/stdforms.h"

class QPushButton;

namespace hd::cashier {

class Checkrecp : public ui::StdForms {
    Q_OBJECT
public:
    Checkrecp(int port, QWidget* parent = nullptr);
    device::SerialPort& port() { return own_; }
    QPushButton* checkButton() const { return check_; }
    QPushButton* closeButton() const { return close_; }
    void checkClick();  // 檢查: the exchange; the code answered closes the window
    void closeClick();  // "0"

private:
    int port_;
    device::SerialPort own_;
    QPushButton* check_ = nullptr;
    QPushButton* close_ = nullptr;
};

// checkrecp (its argument the port) answers the code as text.
void registerCheckrecp();

}  // namespace hd::cashier
