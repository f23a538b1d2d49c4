#pragma once
// What the member pickers share: the touch side bar with the pick grid's own buttons, and the
// side buttons' paging captions.
namespace hd::ui {
class PickerForm;
}

namespace hd::members {

// A picker in touch layout that keeps the pick grid's OK and quit buttons too, and where a single
// tap only makes a row current; the side buttons read "最前", "上頁", "下頁", "最後".
void bothButtonSets(ui::PickerForm& p);
// The side buttons' paging captions of the member pickers.
void pagingCaptions(ui::PickerForm& p);

}  // namespace hd::members
