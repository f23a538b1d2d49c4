#pragma once
// The purchase entry window `input` (進貨資料管理系統): a purchase's header (INP_V) with its goods
// lines (IPITEM_V) in the line grid and the entry panel. Numbers follow the purchasing page's mode;
// its save and delete post stock and average cost (purchase.h) in place of the command bar's own.
#include <functional>
#include <optional>

#include "inventory/box_hooks.h"
#include "inventory/document_window.h"
#include "inventory/purchase.h"
#include "ui/grids/showgrid.h"

class QLabel;

namespace hd::ui {
class DetailBar;
class FGetKey;
class GetKey;
class OpKey;
class XBrowse;
}  // namespace hd::ui

namespace hd::inventory {

class Input : public DocumentWindow {
    Q_OBJECT
public:
    explicit Input(QWidget* parent = nullptr);

    ui::FGetKey* tradeno = nullptr;
    HookedBox* tradedate = nullptr;
    HookedKey* supno = nullptr;
    ShownText *supname = nullptr, *tel1 = nullptr, *attention = nullptr, *mobtel = nullptr, *stname = nullptr;
    ui::GetKey *addresss = nullptr, *remark = nullptr, *monthsec = nullptr, *recpno = nullptr,
               *payment = nullptr, *paydate = nullptr, *payrem = nullptr, *stno = nullptr;
    ui::OpKey* taxmark = nullptr;
    AmountBox *discount = nullptr, *moneypay = nullptr, *tax = nullptr;
    ShownText *amount = nullptr, *tamount = nullptr;
    QPushButton *datePic = nullptr, *supPic = nullptr, *stockPic = nullptr;
    // The entry panel's own boxes.
    HookedBox *panelQty = nullptr, *panelPrice = nullptr;
    QLabel *panelName = nullptr, *panelUnit = nullptr, *panelTotal = nullptr, *panelNo = nullptr;

    // The windows it opens, replaceable by tests: pickers answer "" when cancelled.
    std::function<QString()> pickSupplier, pickStock;

    // The commands and pictures.
    void saveAction();
    void deleteAction();
    void tradeDateClick();
    void supplierClick();
    void stockClick();
    // Tax and total from the subtotal, the kind and the rate.
    void recomputeTax();

    void panelConfirm() override;

private:
    void buildNumberAndSupplierRows(QWidget* b, QGridLayout* head);
    void buildDeliveryAndPaymentRows(QWidget* b, QGridLayout* head);
    void buildLineGrid(QWidget* b, QVBoxLayout* lay);
    void buildEntryPanel(QVBoxLayout* lay);
    void buildTotals(QWidget* b, QVBoxLayout* lay);
    void bindFieldHooks();
    void showLine(db::Cursor* line, int64_t key) override;
    void showPanelGoods(const std::string& goodno) override;
    void linesChanged() override { subtotal(-1); }
    void cellPicked(int column) override;
    bool byBarcode() const override { return rules_.byBarcode; }
    void afterNew();
    void fillSupplier();
    void numberLines();
    void subtotal(int perLineDecimals);  // -1: not rounded
    // The sum of quantity x price over the lines (each rounded to `perLineDecimals`, -1: not),
    // with the line of record `recno` taking `qty`/`price` where given (recno 0: a line to come
    // with them); nullopt when it is past any amount.
    std::optional<Decimal> lineSum(int perLineDecimals, long long recno = 0, std::optional<Decimal> qty = {},
                                   std::optional<Decimal> price = {});
    // Subtotal, tax and total for a subtotal: checked against their fields (said when they do not
    // fit) and, with `write`, written. False: nothing written.
    bool totals(const std::optional<Decimal>& subtotal, bool write);
    bool lineCopyFits() override;
    void cellEdited(const QModelIndex& cell) override;
    void showPanelLine(const std::string& goodno, const Decimal& qty, const Decimal& price, int64_t key);
    void showPanelTotal();

    PurchaseRules rules_;
    // How the subtotal was last worked out (the per-line decimals of subtotal()); the save makes it
    // again the same way over the lines it keeps.
    int subtotalRounding_ = -1;
    ui::KeyLookupOptions supOptions_;
};

}  // namespace hd::inventory
