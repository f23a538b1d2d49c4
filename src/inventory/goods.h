#pragma once
// The goods master `goods` (品項資料建立) and its copy-from dialog `goodref`.
#include <functional>

#include "inventory/copy_from.h"
#include "inventory/master_window.h"
#include "inventory/search_dialogs.h"
#include "platform/text/dates.h"
#include "ui/grids/showgrid.h"

class QGridLayout;
class QHBoxLayout;

namespace hd::ui {
class ChkBox;
class FGetKey;
class GetImage;
class GetKey;
class OpKey;
class TextGet;
}  // namespace hd::ui

namespace hd::inventory {

class Goods : public MasterWindow {
    Q_OBJECT
public:
    explicit Goods(QWidget* parent = nullptr);

    db::Cursor& goods();

    ui::FGetKey* goodno = nullptr;
    ui::GetKey *goodname = nullptr, *spec = nullptr, *gbarcode = nullptr, *sgoodno = nullptr,
               *model = nullptr, *size1 = nullptr, *kindno = nullptr, *unit = nullptr, *stocks = nullptr,
               *datadate = nullptr;
    ui::GetKey *listprice = nullptr, *cost = nullptr, *scost = nullptr, *quantity = nullptr, *emqty = nullptr,
               *calprice = nullptr, *tunitqty = nullptr, *effdays = nullptr, *ticktimes = nullptr,
               *pointqty = nullptr;
    ui::TextGet *desc2 = nullptr, *desc12 = nullptr;
    ui::ChkBox *labelmk = nullptr, *tmark = nullptr, *tickmark = nullptr, *rentmk = nullptr,
               *placemk = nullptr;
    ui::OpKey* pointtype = nullptr;
    ui::GetImage* photo = nullptr;
    QWidget *pointsPanel = nullptr, *overtimePanel = nullptr;
    QPushButton *kindPic = nullptr, *datePic = nullptr, *pricePic = nullptr, *timedPriceBtn = nullptr;

    // The windows it opens, replaceable by tests: the search dialog (fills cGoodno), the copy-from
    // dialog (a goods number or ""), the kind list over the selected cursor, the date picker.
    std::function<void(ui::CallerVar& cGoodno)> searchDialog;
    std::function<QString()> copyDialog;
    std::function<QString()> kindPicker;

    void searchAction();
    void copyClick();
    void kindClick();
    void dealerPriceClick();
    void timedPriceClick();
    void printAction();

private:
    void buildMemosAndPoints(QWidget* b, QGridLayout* main);
    void buildSidePanels(QWidget* b, QHBoxLayout* outer);
    void bindDialogsAndBar();
    void applySettings();
};

// goodref (品項資料拷貝視窗): one goods number to copy from; OK answers it at 20 places.
class Goodref : public CopyFrom {
    Q_OBJECT
public:
    explicit Goodref(db::DataSession& callerSession, QWidget* parent = nullptr);
};

}  // namespace hd::inventory
