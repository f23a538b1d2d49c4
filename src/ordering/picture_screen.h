#pragma once
// The picture-menu ordering screen with its taste panel, over the cashier's open sale: the menus
// (kindctn) and their items (goodctn) as picture buttons, the tastes of the order line under the
// cursor (menuctn), each list with its pager, and the order with its boxes. It is the host the
// picture-menu and taste buttons expect; the windows it opens go by name through the window table.
#include <QWidget>
#include <map>
#include <vector>

#include "ordering/picture_menu.h"
#include "platform/device/serial_port.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace hd::ordering {

class PictureScreen : public QWidget, public PictureHost {
public:
    // `menus`, `items`, `tastes`: the button counts of the three containers (at least 2 each).
    PictureScreen(cashier::SaleDesk& desk, db::Database& restaurant, int menus, int items, int tastes,
                  QWidget* parent = nullptr);
    ~PictureScreen() override;

    db::Database& data() override;
    db::Database& restaurant() override { return rn_; }
    FormSet& formSet() override { return fs_; }
    ButtonList& container(Container c) override;
    const Looks& looks() const override { return looks_; }
    void refresh() override;
    cashier::SaleDesk& desk() override { return desk_; }
    const OrderSettings& settings() const override { return settings_; }
    OrderBoxes& boxes() override { return boxes_; }
    PolePorts& poles() override { return poles_; }
    PictureWindows& windows() override { return *windows_; }
    void focusOrder() override;

    Looks& looksToSet() { return looks_; }
    OrderSettings& settingsToSet() { return settings_; }
    // Tests answer the windows themselves; nullptr puts the screen's own back.
    void setWindows(PictureWindows* w);
    // The price display's port, which the screen keeps open while it stands.
    device::SerialPort& priceDisplay() { return zdmscom2_; }

    // The first pages: the menus and the tastes.
    bool start();
    QPushButton* button(Container c, int n);  // kbtn<n>, gbtn<n>, mbtn<n>
    QPushButton* pagerButton(Container c, bool forward);
    QListWidget* orderLines() const { return lines_; }
    QLabel* box(const char* name) const;  // getkey6, getkey7, stextbox1, 3, 4, 5, 10

private:
    struct Shown {
        std::vector<QPushButton*> buttons;
        QPushButton *back = nullptr, *next = nullptr;
    };
    class OwnWindows;
    void press(Container c, int n);
    void turn(Container c, bool forward);
    void lineChosen(int row);
    void drawLines();
    cashier::SaleDesk& desk_;
    db::Database& rn_;
    FormSet fs_;
    Looks looks_;
    OrderSettings settings_;
    OrderBoxes boxes_;
    PolePorts poles_;
    device::SerialPort zdmscom2_;
    device::SerialPort zdmscomqty_;  // the scale
    std::unique_ptr<OwnWindows> own_;
    PictureWindows* windows_ = nullptr;
    std::map<Container, ButtonList> lists_;
    std::map<Container, Shown> shown_;
    std::map<std::string, QLabel*> boxes2_;
    QListWidget* lines_ = nullptr;
    bool drawing_ = false;
};

}  // namespace hd::ordering
