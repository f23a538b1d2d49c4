#pragma once
// The purchase entry window `input` (進貨資料管理系統): a purchase's header (INP_V) with its goods
// lines (IPITEM_V) in the line grid and the entry panel. Numbers follow the purchasing page's mode;
// its save and delete post stock and average cost (purchase.h) in place of the command bar's own.
#include <functional>

#include "inventory/box_hooks.h"
#include "inventory/master_window.h"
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

class Input : public MasterWindow {
    Q_OBJECT
public:
    explicit Input(QWidget* parent = nullptr);
    db::Cursor& header();
    db::Cursor& lines();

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
    ui::XBrowse* grid = nullptr;
    // The entry panel and its line bar.
    QWidget* panel = nullptr;
    HookedBox *panelGoods = nullptr, *panelQty = nullptr, *panelPrice = nullptr;
    QLabel *panelName = nullptr, *panelUnit = nullptr, *panelTotal = nullptr, *panelNo = nullptr;
    QPushButton *panelPic = nullptr, *panelOk = nullptr, *panelCancel = nullptr;
    ui::DetailBar* lineBar = nullptr;

    // The windows it opens, replaceable by tests: pickers answer "" when cancelled.
    std::function<QString()> pickSupplier, pickStock;
    std::function<QString(const QString& start)> pickGoods;
    std::function<QString()> pickPhrase;
    std::function<void(ui::CallerVar& cTradeno)> searchDialog;
    std::function<void(const QString& cTradeno)> printWindow;

    // The commands and pictures.
    void saveAction();
    void deleteAction();
    void searchAction();
    void printAction();
    void tradeDateClick();
    void supplierClick();
    void stockClick();
    // Tax and total from the subtotal, the kind and the rate.
    void recomputeTax();

    // The entry panel.
    bool panelOpen() const;
    int64_t panelKey() const { return panelKey_; }
    void openPanel();
    void closePanel();
    void panelConfirm();
    void panelClear();
    void panelSearch();
    void loadIntoPanel(int row);
    void deleteLine();
    void copyLine();
    void insertLine();
    // A double click on a cell of the grid (the goods picker on goods, a phrase on a quantity).
    void cellDoubleClicked(int row, int column);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void afterNew();
    void fillSupplier();
    void numberCurrent();
    void numberLines();
    int64_t takeLineKey();
    void subtotal(int perLineDecimals);  // -1: not rounded
    void afterCellEdit();
    bool resolvePanelGoods();
    void showPanelGoods(const std::string& goodno);
    void showPanelLine(const std::string& goodno, const Decimal& qty, const Decimal& price, int64_t key);
    void showPanelTotal();
    void syncCursor();
    void toBrowsing();

    PurchaseRules rules_;
    ui::KeyLookupOptions supOptions_;
    int64_t panelKey_ = 0;
    bool panelPicked_ = false;
    bool numbering_ = false;
};

}  // namespace hd::inventory
