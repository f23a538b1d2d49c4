#pragma once
// The supplier window `sup` (廠商資料建立) and its copy-from dialog `supcopy`; its print `psup` is
// psup.h.
#include <functional>

#include "inventory/copy_from.h"
#include "inventory/master_window.h"
#include "inventory/search_dialogs.h"
#include "platform/text/dates.h"
#include "ui/grids/showgrid.h"

class QFrame;
class QGridLayout;

namespace hd::ui {
class FGetKey;
class GetKey;
class OpKey;
class TextGet;
}  // namespace hd::ui

namespace hd::inventory {

class Sup : public MasterWindow {
    Q_OBJECT
public:
    // `supno`: a supplier to show first (the first supplier when none has that number). It opens
    // centred when an open type is passed or the screen is not of the first layout class, else
    // at the saved window position 4.
    explicit Sup(QWidget* parent = nullptr, const QString& supno = {}, bool openType = true);
    db::Cursor& sup();

    ui::FGetKey* supno = nullptr;
    QFrame* numberFrame = nullptr;  // framed by the numbering switch: serial or typed
    ui::GetKey *supname = nullptr, *tel1 = nullptr, *fax1 = nullptr, *mobtel = nullptr, *attention = nullptr,
               *email = nullptr, *idno = nullptr, *addresss = nullptr, *addressc = nullptr,
               *addressr = nullptr, *debtday = nullptr, *payday = nullptr, *discrate = nullptr,
               *datadate = nullptr;
    ui::OpKey *paytype = nullptr, *taxmark = nullptr;
    ui::TextGet* rem = nullptr;
    QPushButton* datePic = nullptr;
    std::array<QPushButton*, 3> addressPics{};

    // The windows it opens, replaceable by tests.
    std::function<void(ui::CallerVar& cSupno)> searchDialog;
    std::function<QString()> copyDialog;

    void searchAction();
    void copyClick();
    void printAction();

private:
    void buildNumberAndContactRows(QWidget* b, QGridLayout* grid);
    void buildAddressAndTermRows(QWidget* b, QGridLayout* grid);
    void bindDialogsAndBar();
    bool serial_ = false;  // the numbering of the supplier being added
    bool prepareSave();
};

// supcopy (廠商資料拷貝視窗): answers a supplier number at 10 places, "" when cancelled.
class Supcopy : public CopyFrom {
    Q_OBJECT
public:
    explicit Supcopy(db::DataSession& callerSession, QWidget* parent = nullptr);
};

}  // namespace hd::inventory
