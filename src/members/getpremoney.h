#pragma once
// The front desk's top-up `getpremoney` (member number, station number), in the cashier's session:
// the amounts paid and given, the carrier or donation code, and what follows a saved top-up.
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/db/session.h"
#include "platform/text/decimal.h"
#include "ui/forms/stdforms.h"

class QGridLayout;

namespace hd::ui {
class STextBox;
}  // namespace hd::ui

namespace hd::members {

// getpremoney (member number, station number), in the cashier's session.
class GetPremoney : public ui::StdForms {
    Q_OBJECT
public:
    GetPremoney(db::DataSession& cashier, const QString& ctmno, const QString& machno,
                QWidget* parent = nullptr);
    ui::STextBox *cashpay = nullptr, *subpay = nullptr, *preamt = nullptr, *ctmidno = nullptr;
    QLabel *ctmnoText = nullptr, *ctmnameText = nullptr, *prepayText = nullptr;
    QPushButton *cashPad = nullptr, *subPad = nullptr, *idPad = nullptr, *carrierPic = nullptr,
                *invoiceToggle = nullptr, *receiptToggle = nullptr, *okPic = nullptr, *cancelPic = nullptr,
                *adjustPic = nullptr;
    bool printInvoice = true, printReceipt = true;
    std::string pcarryid, ploveid;
    // The keypads answer the number or the digits typed (nullopt or "" when cancelled).
    std::function<std::optional<Decimal>()> amountPad;
    std::function<QString()> idPad_;
    std::function<std::pair<std::string, std::string>()> carrierWindow;
    // What follows a saved top-up (drawer, invoice, receipt); the printing by default.
    std::function<void(const std::string& cashino, bool invoice, bool receipt)> afterSave;

    void paidLeft();
    void bonusLeft();
    void confirm();
    bool saved() const { return saved_; }

private:
    void buildButtons(QGridLayout* lay, int r);
    void bindPadsAndButtons();
    Decimal amount(ui::STextBox* box) const;
    void put(ui::STextBox* box, const Decimal& d);
    std::string ctmno_, machno_;
    bool saved_ = false;
};

}  // namespace hd::members
