#pragma once
// What the member windows share: touch pictures, and pickers that carry both the touch
// side bar and the pick grid's own buttons.
#include <QPushButton>
#include <QString>

namespace hd::ui {
class PickerForm;
}

namespace hd::members {

// A touch picture: the site's picture jpg/<siteFile> when it has one, else the caption.

QPushButton* picture(QWidget* parent, const QString& name, const QString& caption, const QString& siteFile,
                     int width = 96, int height = 56);

// A picker in touch layout that keeps the pick grid's OK and quit buttons too, and where a single
// tap only makes a row current; the side buttons read "最前", "上頁", "下頁", "最後".
void bothButtonSets(ui::PickerForm& p);
// The side buttons' paging captions of the member pickers.
void pagingCaptions(ui::PickerForm& p);
// The Enter key picks nothing in the grid (a tap or OK picks).
void enterPicksNothing(ui::PickerForm& p);

}  // namespace hd::members
