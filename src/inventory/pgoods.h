#pragma once
// The goods list report `pgoods` (品項資料列印): a goods-number range, a kind and one of six
// layouts, printed over a work table of the chosen goods rows. It works in its opener's session.
#include <array>
#include <functional>

#include "ui/forms/stdforms.h"

class QPushButton;

namespace hd::ui {
class GetKey;
class OpKey;
class PChoiceW;
class PrtSeter;
}  // namespace hd::ui

namespace hd::inventory {

class PGoods : public ui::StdForms {
    Q_OBJECT
public:
    explicit PGoods(db::DataSession& callerSession, QWidget* parent = nullptr);

    ui::PChoiceW* range = nullptr;
    ui::GetKey* kind = nullptr;
    ui::OpKey* layout = nullptr;
    ui::PrtSeter* printBar = nullptr;
    QPushButton *fromPic = nullptr, *toPic = nullptr, *kindPic = nullptr, *helpPic = nullptr,
                *keyboardPic = nullptr;

    // The layout of each option, with its title.
    struct Layout {
        const char* caption;
        const char* name;
        const char* title;
    };
    static const std::array<Layout, 6>& layouts();

    // The pickers it opens (replaceable by tests): goods with blanks, the kind list over the
    // selected cursor.
    std::function<QString()> pickGoods, pickKind;

    // The print bar's hook: every output kind.
    void runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg);
    void kindClick();

protected:
    void initFormSet() override;
};

}  // namespace hd::inventory
