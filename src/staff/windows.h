#pragma once
// The windows of staff attendance and shifts join the window table, and the cashier's two staff
// buttons, which the sales screen calls (and, until it stands, the program's stand-in for it).
#include <QString>
#include <functional>
#include <utility>
#include <vector>

class QWidget;

namespace hd::staff {

// possch "班別建立", chkpunch "出勤查詢", punch "員工打卡", class2 "換班作業" (answers a map with
// cUserno and cSchno), the staff master sales "員工建立", and the keypads chklogin2 and chklogin3
// (answer the account or 10 blanks); the pick windows seekpossch, seekpossch2 and seeksales.
void registerWindows();

// The punch button "員工打卡": right 10, the attendance module switch 5/2, then the punch clock.
void punchButton(QWidget* parent);
// The shift change button "換班作業": its right, class2, and a refusal when the account or the shift
// is blank; otherwise the shift becomes the session's (`_xschno`) and `applyToSale` gets the account
// and the shift for the open sale (cut to its fields by the caller). True when the shift changed.
bool shiftChangeButton(
    QWidget* parent,
    const std::function<void(const QString& cUserno, const QString& cSchno)>& applyToSale = {});

// The two buttons for a stand-in of the sales screen.
std::vector<std::pair<QString, std::function<void()>>> counterButtons(QWidget* parent);

}  // namespace hd::staff
