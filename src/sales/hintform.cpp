/*
 * Builds the list of expiring memberships once, in the constructor, and shows it in a frameless
 * window. The rows sit in a cursor of the session under the alias `list`, to which the grid is
 * bound. OK or a double click on certain columns ends the dialog with result 0, and the destructor
 * closes the cursor.
 */
#include "sales/hintform.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include "core/globals.h"
#include "sales/reports.h"
#include "sales/window_kit.h"
#include "ui/controls/dialog_kit.h"
#include "ui/grids/listgrid.h"
#include "ui/style.h"

namespace hd::sales {

Hintform::Hintform(QWidget* parent, db::DataSession* callerSession)
    : StdForms("hintform", parent, callerSession) {
    setWindowTitle("提醒精靈視窗");
    setWindowFlag(Qt::FramelessWindowHint);
    pxytype = 5;
    core::Globals& g = core::globals();
    // `_xtoday` sets the range, while the days left count from the computer's date. With `_xtoday`
    // at 10 March, the computer at 11 March and 7 days, members ending 10 to 17 March are listed,
    // and one ending 12 March shows 1.
    list = expiringMembers(session(), g._xtoday, reminderDays(), Date::today());
    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(16, 10, 16, 10);
    auto* title = new QLabel("提醒精靈視窗", Form1());
    title->setStyleSheet(ui::headingStyle(24));
    lay->addWidget(title);
    auto* note = new QLabel(QString("會員有效日期 %1 天內到期").arg(reminderDays()), Form1());
    lay->addWidget(note);
    grid = new ui::ListGrid(Form1(), "grid1");
    grid->bind(session(), list,
               {{"有效起日", "stdate", 110},
                {"有效止日", "enddate", 110},
                {"有效天數", "day", 80},
                {"會員名稱", "ctmname", 160},
                {"電話", "tel1", 130},
                {"地    址", "addressc", 300}});
    grid->setMinimumHeight(360);
    lay->addWidget(grid, 1);
    auto* pics = new QHBoxLayout;
    pagingPictures(Form1(), grid, pics, 96, 52);
    QPushButton* ok = ui::touchButton(Form1(), "iok", "確定", 96, 52);
    pics->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, [this] { done(0); });
    lay->addLayout(pics);
    connect(grid, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { cellDoubleClicked(i.column()); });
    resize(960, 600);
}

Hintform::~Hintform() {
    // An alias that is no longer open is passed over.
    if (session().used(list)) session().close(list);
}

void Hintform::cellDoubleClicked(int column) {
    // 有效止日, 有效天數, 會員名稱 and 電話 close the list; the start date and the address do not.
    if (column >= 1 && column <= 4) done(0);
}

}  // namespace hd::sales
