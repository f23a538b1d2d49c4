#pragma once
// The sales screen `output4` ("前台收銀管理系統"): a form set with a data session of its own holding
// one open sale at a time. Thin over SaleDesk: the record command bar on OUTP_V (its 新增 runs the
// new-sale procedure after the framework's), the line grid over OPITEM_V, the main input box, the
// twenty product tiles of the catalogue page on its six category tabs, and borderless touch areas
// over the background picture jpg/pos.jpg for every button. Windows of other subsystems open by
// name; those not built yet say so.
#include <QFrame>
#include <QPointer>
#include <array>
#include <map>
#include <memory>

#include "cashier/catalogue.h"
#include "cashier/checkout.h"
#include "cashier/sale_desk.h"
#include "ui/forms/stdforms.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace hd::ui {
class CmdMenu;
class FPointer;
class XBrowse;
}  // namespace hd::ui

namespace hd::cashier {

// A product tile (`thobjhk`): the goods name, its unit minutes and price, and a touch area.
class ProductTile : public QFrame {
    Q_OBJECT
public:
    ProductTile(QWidget* parent, int number);
    QString pgoodno, pgoodname;
    Decimal ptunitqty, pprice;
    QPushButton* touchArea() const { return area_; }
    QLabel* nameLabel() const { return name_; }
    QLabel* minutesBox() const { return minutes_; }
    QLabel* priceBox() const { return price_; }
    // Shows the four values; hidden with an empty goods number.
    void refreshTile(int priceDecimals, int fontPt);

private:
    QLabel *name_, *minutes_, *price_;
    QPushButton* area_;
};

class Output4 : public ui::StdForms {
    Q_OBJECT
public:
    // The two numbers the callers pass (the main window's size) are accepted and not used.
    explicit Output4(QWidget* parent = nullptr, int width = 0, int height = 0,
                     visits::Clock clock = visits::systemClock());
    ~Output4() override;

    SaleDesk& desk() { return *desk_; }

    // The parts by their object names, for the window's own code, site scripts and tests.
    QPushButton* area(const QString& name) const;
    QLineEdit* inputBox() const { return input_; }
    QLineEdit* box(const QString& name) const;
    ProductTile* tile(int n) const { return tiles_[static_cast<size_t>(n - 1)]; }
    QLabel* tabCaption(int n) const { return tabCaptions_[static_cast<size_t>(n - 1)]; }
    ui::XBrowse* lineGrid() const { return grid_; }
    ui::CmdMenu* commandBar() const { return cmd_; }
    ui::FPointer* navigator() const { return nav_; }
    const CategoryTabs& tabs() const { return tabs_; }
    QLabel* photo() const { return photo_; }
    QLabel* banner() const { return banner_; }

    // The catalogue page properties of tab n (1 … 6).
    QString pthno(int n) const;
    QString pithno(int n) const;
    QString pthname(int n) const;

    // ---- what the touch areas do
    void newbtn();                        // the framework's new, then the new-sale procedure
    void touchTile(int n);                // product tile n
    void showTab(int n);                  // category tab n
    void nextPages();                     // 下頁
    void previousPages();                 // 上頁
    void setSearchMode(SearchMode mode);  // a search-mode button
    void priceButton();                   // 調整價格
    void quantityButton();                // 調整數量
    void cancelLineButton();              // 單筆取消
    void ticketButton();                  // 票號明細
    void cancelSaleButton();              // 整筆取消
    void exitButton();                    // 離開
    void checkInButton();                 // 入場: the entry chooser
    void checkOutButton();                // 出場: the check-out form
    void insideButton();                  // 進出狀況: the visitors inside
    void keyboardBtn();                   // the on-screen keyboard for the main input box
    // Checkout and its neighbours (output4_checkout.cpp).
    void checkoutButton();       // 結帳
    bool saveButton();           // 存檔 (F3): a sale whose save failed is saved again
    void discountButton();       // 折扣
    void remarkButton();         // 備註
    void idnoButton();           // 統編輸入
    void pointsButton();         // 點數調整
    void drawerButton();         // 開啟錢櫃
    bool invoiceChangeButton();  // 發票更換; false when refused
    void prepayButton();         // 預收作業: the member's prepaid top-up
    void receiptButton();        // 單據送單: the receipts of the open sale
    void ticketPrintButton();    // 票券列印: the tickets of the last sale saved here
    void returnsButton();        // 退貨: the returns window, and a returned sale's lines reopened
    void historyButton();        // 查單: the member's (or every) sale lines, with reprint
    // The main input box gives up what is typed in it (as when the focus leaves it).
    void takeInput();
    // Redraws every box from the open sale.
    void refreshBoxes();

protected:
    void initFormSet() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildLineGrid(QWidget* f);
    void buildTilesAndInput(QWidget* f);
    void buildBarsAndClock(QWidget* f);
    void build();
    void placeParts();
    QPushButton* makeArea(const char* name, const QRect& designRect);
    QLineEdit* makeBox(const char* name);
    void wireAreas();
    void applyModules();
    void loadBanner();
    void fillTabs(bool showFirst);
    // 員工打卡 and 換班作業: the staff work's buttons on the open sale.
    void staffButtons();
    // 結帳, 折扣 and the buttons whose windows checkout brings.
    void checkoutButtons();
    CheckoutResult runCheckout(bool retry);
    // A touch area's press runs `act`.
    void on(const char* area, std::function<void()> act);
    void openByName(const QString& window, const QVariantList& args = {});
    void focusInput();
    // The sale's and the next invoice numbers, from the allocation in use now.
    void redrawInvoiceNumbers();
    // The overtime rule: says its refusal and answers true while it holds.
    bool overtimeRefuses(visits::SaleAct act);
    // Before leaving or cancelling drops lines check-outs billed: asked, No first; true goes on.
    bool dropBilledLines();
    // Before leaving or cancelling drops a paid sale whose save failed: asked, No first.
    bool dropPaidSale();
    // The test every command that changes the open sale (its lines, member, tickets, points, buyer)
    // asks before it acts: the window adding and the desk's one test (SaleDesk::changeRefused: a
    // paid sale whose save failed waits for 存檔, said).
    bool saleOpen() { return pcondflag == 1 && !desk_->changeRefused(); }
    QString goodsName(const std::string& goodno);
    // The shop's and the tests' ticket printing after a save and from 票券列印.
    void printTickets(const std::string& tradeno);

    std::unique_ptr<SaleDesk> desk_;
    CategoryTabs tabs_;
    QSize size_;
    QLabel* background_ = nullptr;
    QLabel* banner_ = nullptr;
    QLabel* photo_ = nullptr;
    QLineEdit* input_ = nullptr;
    ui::XBrowse* grid_ = nullptr;
    ui::CmdMenu* cmd_ = nullptr;
    ui::FPointer* nav_ = nullptr;
    QTimer* clock_ = nullptr;
    QPushButton* developer_ = nullptr;
    std::array<ProductTile*, kTiles> tiles_{};
    std::array<QLabel*, kTabs> tabCaptions_{};
    bool handling_ = false;                     // the input box is being handled: a second focus loss waits
    std::map<std::string, std::string> names_;  // goods names the grid shows, read once a refresh
};

}  // namespace hd::cashier
