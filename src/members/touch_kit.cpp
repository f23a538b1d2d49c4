/*
 * Puts a member picker into touch layout with the grid's own two buttons visible and tap-to-pick
 * switched off, then captions whichever of the four paging buttons the picker turns out to have.
 */
#include "members/touch_kit.h"

#include "ui/grids/showgrid.h"

namespace hd::members {

void pagingCaptions(ui::PickerForm& p) {
    const std::pair<const char*, const char*> captions[] = {
        {"topbtn", "最前"}, {"pgupbtn", "上頁"}, {"pgdnbtn", "下頁"}, {"endbtn", "最後"}};
    for (const auto& [name, text] : captions)
        if (QPushButton* b = p.sideButton(name)) b->setText(QString::fromUtf8(text));
}

void bothButtonSets(ui::PickerForm& p) {
    p.setTouchLayout(true);
    p.showGrid()->tapToPick = false;
    p.showGrid()->command1()->setVisible(true);
    p.showGrid()->command2()->setVisible(true);
    pagingCaptions(p);
}

}  // namespace hd::members
