#pragma once
// The payment window `payform`: the money of the open sale, written into the cashier's buffered
// OUTP_V row as it is entered. Tiles for touch, push buttons and function keys for the keyboard
// (F3 confirm, F4 cash, F5 vouchers, F6 prepaid card, F7 card, F8 other 3, F9 discount, F10 cancel,
// F11 other 1, F12 other 2, and Alt+1 … Alt+5 in any of its ten boxes); the keypads, the card-number
// keypad, the points window `getusepoint` and the carrier window `mocodeadd` open by name. It saves
// nothing: it answers the cashier's variables (PaymentAnswer) and closes only by confirm or cancel.
#include <QVariantList>
#include <map>
#include <memory>

#include "cashier/payment.h"
#include "platform/device/device_settings.h"
#include "platform/device/serial_port.h"
#include "ui/forms/stdforms.h"

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace hd::cashier {

class PayForm : public ui::StdForms {
    Q_OBJECT
public:
    // The eight arguments of the cashier: top, left, the drawer port, the service charge, the invoice
    // printer model, the pole-display port and the two quick-payment flags.
    PayForm(const QVariantList& args, QWidget* parent = nullptr, db::DataSession* callerSession = nullptr);
    ~PayForm() override;

    PaymentDesk& desk() { return *desk_; }
    const PaymentAnswer& answer() const { return answer_; }

    QLineEdit* box(PayBox b) const { return boxes_.at(b); }
    QLineEdit* cardNumberBox() const { return crdno_; }
    QLineEdit* shown(const char* field) const;  // amount, tax, tamount, service, retcash
    QPushButton* tile(const QString& name) const;
    int cardKind() const;
    QString invoiceChoice() const;
    QString entryChoice() const;
    QString receiptChoice() const;

    // ---- the commands
    void amountCommand(PayBox b);  // the amount keypad into the box (card: then the card number)
    void cardNumberCommand();      // 卡號: the card-number keypad alone
    void other3Command();          // the points window under the points switch, else an amount
    void exactCash();              // 現金
    void clearAll();               // 歸零
    void drawer();                 // the tile 錢櫃
    void oldDrawerKey();           // the push button 錢櫃 (Alt+1): the older drawer positions
    void flipInvoice();
    void flipEntry();
    void flipReceipt();
    void carrier();
    void confirm();  // 結帳 / F3
    void cancel();   // 取消 / F10

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void initForm1() override;

private:
    void buildAmountGrid(QWidget* f, QVBoxLayout* lay, const PaymentSettings& s, int service);
    void buildTilesAndButtons(QWidget* f, QVBoxLayout* lay, const PaymentSettings& s);
    void takeTyped();
    void build(int service);
    QLineEdit* amountBox(PayBox b);
    void leaveBox(PayBox b);
    void refreshBoxes();
    void feedDisplays();
    void homeFocus();
    bool functionKey(int key, Qt::KeyboardModifiers mods);

    std::unique_ptr<PaymentDesk> desk_;
    PaymentAnswer answer_;
    std::map<PayBox, QLineEdit*> boxes_;
    QLineEdit* crdno_ = nullptr;
    QButtonGroup* kinds_ = nullptr;
    int top_ = -1, left_ = -1, pboxport_ = 1, pdispport_ = 1, pmachtype_ = 1;
    device::DeviceSettings devices_;
    device::SerialPort zdmscom_;
    bool feeding_ = false;
};

// The window table's payform: answers a map of the five variables (lPaymark, lSermark, cPrtype,
// lCustinmark, lReceiptmark).
void registerPayform();
// The cashier's call, by name; nullopt when the window answered nothing (none registered).
std::optional<PaymentAnswer> openPayform(QWidget* parent, const QVariantList& args);

}  // namespace hd::cashier
