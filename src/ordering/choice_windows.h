#pragma once
// The two choice windows a goods press opens, for an installation that supplies none of its own:
// the size-and-flavour window `rnbomadd1` (the goods' sizes, its flavour groups and the flavours of
// the group in view) and the set-meal window `rnbomadd2` (its set-meal groups and the items of the
// group in view). Each is a host of the option buttons (options.h) and the group presses
// (lists.h): the choices live in its form set's choice strings, and the boxes show the chosen names
// and added prices as the option presses leave them.
//
// In the window table both take (top, left, category key, goods key, menu number, 1[, '0' or '1':
// the flavour groups on the goods or on its category]) and answer a map of the caller's variables:
// rnbomadd1 {lRet, lcSmemo, lcSmemon, lnSizeprice, lcOmemo, lcOmemon, lnOaddprice}, rnbomadd2
// {lcPmemo, lcPmemon, lnPaddprice} (an empty lcPmemo: nothing chosen).
//
// A mobile ordering device opens the same windows laid out for a small screen: `mrnbomadd1` and
// `mrnbomadd2` (top-left, fewer buttons a row and a page), whose items ask a quantity on `mtqtyadd`.
#include <QVariant>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ordering/host.h"
#include "ordering/order_button.h"
#include "ui/forms/stdforms.h"

class QLabel;
class QPushButton;
class QGridLayout;

namespace hd::ordering {

enum class ChoiceKind { Flavours, SetMeal };
// The desktop windows or their small-screen twins of a mobile device.
enum class ChoiceLayout { Desktop, Mobile };

// The window's name in the window table.
const char* choiceWindowName(ChoiceKind kind, ChoiceLayout layout);

class ChoiceWindow : public ui::StdForms, public OrderingHost {
public:
    // The goods by its menu number, category key and goods key; `onCategory`: the flavour groups are
    // the category's. `items`: the item buttons of a page, at least 2 (one place is the pager's).
    ChoiceWindow(ChoiceKind kind, db::Database& shop, db::Database& rn, const std::string& tsmno,
                 long long kpkno, long long gpkno, bool onCategory, int priceDecimals, int items = 9,
                 QWidget* parent = nullptr, ChoiceLayout layout = ChoiceLayout::Desktop);

    db::Database& data() override { return shop_; }
    db::Database& restaurant() override { return rn_; }
    FormSet& formSet() override { return fs_; }
    ButtonList& container(Container c) override;
    const Looks& looks() const override { return looks_; }
    void refresh() override;

    // The buttons as a test presses them, from 1.
    QPushButton* sizeButton(int n) const { return sizes_.at(static_cast<size_t>(n - 1)); }
    QPushButton* groupButton(int n) const { return groups_.at(static_cast<size_t>(n - 1)); }
    QPushButton* itemButton(int n) const { return items_.at(static_cast<size_t>(n - 1)); }
    QPushButton* pagerButton(bool forward) const { return forward ? next_ : back_; }
    QString box(int n) const;  // stextbox1 … stextbox4 as shown

    void okClick();
    void cancelClick();
    bool confirmed() const { return confirmed_; }
    Choices choices() const;

private:
    void buildSizeAndGroupKeys(QGridLayout* lay, int& row, ChoiceKind kind, bool meal, int perRow,
                               int keyWidth, long long kpkno, long long gpkno);
    void buildItemKeysAndNames(QGridLayout* lay, int& row, Container itemList, bool meal, bool small,
                               int itemCols, int itemWidth);
    void pressItem(Container c, int k);
    ChoiceKind kind_;
    ChoiceLayout layout_;
    db::Database& shop_;
    db::Database& rn_;
    int priceDecimals_;
    FormSet fs_;
    Looks looks_;
    std::map<Container, ButtonList> lists_;
    std::vector<std::string> groupKeys_;
    std::vector<QPushButton*> sizes_, groups_, items_;
    QPushButton *back_ = nullptr, *next_ = nullptr;
    QLabel* boxes_[4] = {};
    bool confirmed_ = false;
};

// The choice windows as a goods press reaches them: opened by name over `parent`.
class WindowChoices : public ChoiceWindows {
public:
    // `mobile`: the mobile windows, placed at 0, 0.
    explicit WindowChoices(QWidget* parent, bool mobile = false) : parent_(parent), mobile_(mobile) {}
    std::optional<Choices> sizesAndFlavours(const GoodsButton& b, bool onCategory) override;
    std::optional<Choices> setMeal(const GoodsButton& b) override;

private:
    QWidget* parent_;
    bool mobile_;
};

// Puts `rnbomadd1`, `rnbomadd2`, `mrnbomadd1`, `mrnbomadd2` and `mtqtyadd` into the window table (called by
// ordering::registerWindows).
void registerChoiceWindows();

}  // namespace hd::ordering
