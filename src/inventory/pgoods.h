#pragma once
// The goods list report `pgoods` (品項資料列印): a goods-number range, a kind and one of six
// layouts, printed over a work table of the chosen goods rows. It works in its opener's session.
#include <array>
#include <functional>

#include "inventory/range_report.h"

class QPushButton;

namespace hd::ui {
class GetKey;
class OpKey;
}  // namespace hd::ui

namespace hd::inventory {

class PGoods : public RangeReport {
    Q_OBJECT
public:
    explicit PGoods(db::DataSession& callerSession, QWidget* parent = nullptr);

    ui::GetKey* kind = nullptr;
    ui::OpKey* layout = nullptr;
    QPushButton* kindPic = nullptr;

    // The layout of each option, with its title.
    struct Layout {
        const char* caption;
        const char* name;
        const char* title;
    };
    static const std::array<Layout, 6>& layouts();

    // The kind list over the selected cursor (replaceable by tests).
    std::function<QString()> pickKind;

    void runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) override;
    void kindClick();

protected:
    void initFormSet() override;
};

}  // namespace hd::inventory
