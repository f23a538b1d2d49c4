#pragma once
// The consignment-in window `ctmsin` (寄倉資料管理系統) and its twin, the consumption window `ujmop`
// (領用資料管理系統): a document's header with its goods lines in the line grid and the entry panel.
// Save and delete move the member's stored goods (consign.h) in place of the command bar's own.
#include <functional>

#include "consign/consign.h"
#include "inventory/box_hooks.h"
#include "inventory/master_window.h"
#include "ui/controls/keyfields.h"
#include "ui/grids/showgrid.h"

class QLabel;

namespace hd::ui {
class DetailBar;
class FGetKey;
class GetKey;
class XBrowse;
}  // namespace hd::ui

namespace hd::consign {

class DocWindow : public inventory::MasterWindow {
    Q_OBJECT
public:
    DocWindow(const DocKind& kind, QWidget* parent = nullptr);
    const DocKind& kind() const { return kind_; }
    db::Cursor& header();
    db::Cursor& lines();

    ui::FGetKey* tradeno = nullptr;
    inventory::HookedBox* datadate = nullptr;
    inventory::HookedKey* ctmno = nullptr;
    inventory::ShownText *ctmname = nullptr, *tel1 = nullptr, *mobtel = nullptr, *attention = nullptr;
    ui::GetKey* remark = nullptr;
    QPushButton *datePic = nullptr, *memberPic = nullptr;
    ui::XBrowse* grid = nullptr;
    // The entry panel and its line bar.
    QWidget* panel = nullptr;
    inventory::HookedBox *panelGoods = nullptr, *panelQty = nullptr, *panelRem = nullptr;
    QLabel *panelName = nullptr, *panelUnit = nullptr, *panelNo = nullptr;
    QPushButton *panelPic = nullptr, *panelOk = nullptr, *panelCancel = nullptr;
    ui::DetailBar* lineBar = nullptr;

    // The windows it opens, replaceable by tests: pickers answer "" when cancelled.
    std::function<QString(const QString&start)> pickGoods, pickMember;
    std::function<void(ui::CallerVar& cTradeno)> searchDialog;
    std::function<void(const QString& cTradeno)> printWindow;

    void saveAction();
    void deleteAction();
    void editAction();
    void searchAction();
    void printAction();
    void memberClick();

    bool panelOpen() const;
    int64_t panelKey() const { return panelKey_; }
    void openPanel();
    void closePanel();
    void panelConfirm();
    void panelClear();
    void panelSearch();
    void loadIntoPanel(int row);
    void deleteLine();
    void copyLine();
    void insertLine();

private:
    void afterNew();
    void numberCurrent();
    int64_t takeLineKey();
    void afterCellEdit();
    bool resolvePanelGoods();
    void showPanelLine(const std::string& goodno, const Decimal& qty, const std::string& rem, int64_t key);
    void syncCursor();
    void toBrowsing();
    int qtyDec() const;

    const DocKind& kind_;
    ui::KeyLookupOptions memberKey_;
    int64_t panelKey_ = 0;
    bool panelPicked_ = false;
    bool numbering_ = false;
};

}  // namespace hd::consign
