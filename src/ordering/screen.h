#pragma once
// An ordering screen that places the ordering buttons: menus, categories and goods as three pages
// of touch buttons with their pagers, over the cashier's open sale. It is the host the buttons
// expect, for a restaurant screen to build on; the lines and the total show beside the buttons.
#include <QWidget>
#include <map>
#include <vector>

#include "ordering/host.h"
#include "ordering/order_button.h"

class QHBoxLayout;
class QPushButton;
class QLabel;
class QListWidget;

namespace hd::ordering {

// A button's colours as a style sheet (colour numbers are blue-green-red); colour 0 leaves the
// style's own.
QString colourCss(int bgr);
QString buttonStyle(const ButtonSlot& b);

class OrderingScreen : public QWidget, public OrderingHost {
public:
    // `menus`, `categories`, `goods`: the button counts of the three containers (at least 2).
    OrderingScreen(cashier::SaleDesk& desk, db::Database& restaurant, int menus, int categories, int goods,
                   QWidget* parent = nullptr);

    db::Database& data() override;
    db::Database& restaurant() override { return rn_; }
    FormSet& formSet() override { return fs_; }
    ButtonList& container(Container c) override;
    const Looks& looks() const override { return looks_; }
    void refresh() override;

    Looks& looksToSet() { return looks_; }
    void setChoiceWindows(ChoiceWindows* w) { windows_ = w; }
    // A mobile ordering device: the choice windows open in their small-screen form and the quantity
    // key is not pressed after a goods that asks the quantity.
    void setMobile(bool mobile) { mobile_ = mobile; }
    // A pole display of the screen's own (pdispport): the goods presses show on it in their own
    // formats, models '0'/'1' through the station's port object, the other on `zdmscom2`, which the
    // screen keeps open. Port 0 (as built): the station's pole display.
    void setPoleDisplay(int pdispport, device::SerialPort* zdmscom2) {
        pole_ = {nullptr, zdmscom2, pdispport};
    }
    // The host's first page of menus.
    bool showMenus();
    // The touch buttons, as a test presses them: "mbtn3", "gbtn1", "point1_next" of a container.
    QPushButton* button(Container c, int n);
    QPushButton* pagerButton(Container c, bool forward);
    // A program button (`udfbtn`) in the row under the lists: its name names the site program.
    QPushButton* addProgramButton(const QString& name, const QString& caption);

private:
    struct Shown {
        std::vector<QPushButton*> buttons;
        QPushButton *back = nullptr, *next = nullptr;
    };
    void press(Container c, int n);
    cashier::SaleDesk& desk_;
    db::Database& rn_;
    FormSet fs_;
    Looks looks_;
    ChoiceWindows* windows_ = nullptr;
    bool mobile_ = false;
    PolePorts pole_{nullptr, nullptr, 0};
    std::map<Container, ButtonList> lists_;
    std::map<Container, Shown> shown_;
    QHBoxLayout* programs_ = nullptr;
    QListWidget* lines_ = nullptr;
    QLabel* total_ = nullptr;
};

}  // namespace hd::ordering
