#pragma once
// The two pickers a promotion opens, for an installation that supplies none of its own: the add-on
// picker `getitemg` (the add-on goods at its promotion price and how many to take) and the
// combination picker `getrnmenui2` (the companion goods of a combination, each ticked or not, with
// its quantity). Both are small touch windows in mode 3; in the window table they answer as maps of
// the caller's variables: `getitemg` {lnRet_gqty, lnRet_ok}, `getrnmenui2` the rows back, each
// with chkmark and selqty.
#include <QVariant>
#include <vector>

#include "ordering/promotions.h"
#include "ui/forms/stdforms.h"

class QLabel;
class QCheckBox;

namespace hd::ordering {

class AddOnPicker : public ui::StdForms {
public:
    AddOnPicker(const AddOnOffer& offer, int priceDecimals, QWidget* parent = nullptr);
    const AddOnAnswer& answer() const { return answer_; }
    void step(int by);  // the -1 and +1 keys: from 1 to the quantity offered
    void okClick();
    void cancelClick();

private:
    void show();
    AddOnAnswer answer_;
    Decimal most_;  // the quantity offered; 0: no limit
    QLabel* qty_ = nullptr;
};

class CompanionPicker : public ui::StdForms {
public:
    CompanionPicker(std::vector<Companion> rows, int priceDecimals, QWidget* parent = nullptr);
    const std::vector<Companion>& rows() const { return rows_; }
    void toggle(size_t row);
    void step(size_t row, int by);  // from 1 to the quantity the row offers
    void okClick();
    void cancelClick();  // nothing taken

private:
    void show(size_t row);
    std::vector<Companion> rows_;
    std::vector<Decimal> offered_;
    std::vector<QCheckBox*> checks_;
    std::vector<QLabel*> qtys_;
};

// The pickers as an ordering screen reaches them: opened by name over `parent`.
class WindowPickers : public PromotionPickers {
public:
    explicit WindowPickers(QWidget* parent) : parent_(parent) {}
    AddOnAnswer addOn(const AddOnOffer& offer) override;
    void companions(std::vector<Companion>& rows) override;

private:
    QWidget* parent_;
};

// Puts `getitemg` and `getrnmenui2` into the window table (called by ordering::registerWindows).
void registerPromotionWindows();

// The variables the pickers see and answer, as the window table carries them.
QVariantMap offerVariables(const AddOnOffer& o);
AddOnOffer offerOf(const QVariantMap& m);
QVariantList companionRows(const std::vector<Companion>& rows);
std::vector<Companion> companionsOf(const QVariantList& rows);

}  // namespace hd::ordering
