#pragma once
// The consignment-in window `ctmsin` (寄倉資料管理系統) and its twin, the consumption window `ujmop`
// (領用資料管理系統): a document's header with its goods lines in the line grid and the entry panel.
// Save and delete move the member's stored goods (consign.h) in place of the command bar's own.
#include <functional>

#include "consignment/consign.h"
#include "inventory/box_hooks.h"
#include "inventory/document_window.h"
#include "ui/controls/keyfields.h"
#include "ui/grids/showgrid.h"

class QLabel;

namespace hd::ui {
class DetailBar;
class FGetKey;
class GetKey;
class XBrowse;
}  // namespace hd::ui

namespace hd::consignment {

class DocWindow : public inventory::DocumentWindow {
    Q_OBJECT
public:
    DocWindow(const DocKind& kind, QWidget* parent = nullptr);
    const DocKind& kind() const { return kind_; }

    ui::FGetKey* tradeno = nullptr;
    inventory::HookedBox* datadate = nullptr;
    inventory::HookedKey* ctmno = nullptr;
    inventory::ShownText *ctmname = nullptr, *tel1 = nullptr, *mobtel = nullptr, *attention = nullptr;
    ui::GetKey* remark = nullptr;
    QPushButton *datePic = nullptr, *memberPic = nullptr;
    // The entry panel's own boxes.
    inventory::HookedBox *panelQty = nullptr, *panelRem = nullptr;
    QLabel *panelName = nullptr, *panelUnit = nullptr, *panelNo = nullptr;

    // The member picker, replaceable by tests: "" when cancelled.
    std::function<QString(const QString& start)> pickMember;

    void saveAction();
    void deleteAction();
    void editAction();
    void memberClick();
    void panelConfirm() override;

private:
    void buildHeader(const DocKind& k, QWidget* b, QGridLayout* head, const QString& a);
    void buildLineGrid(const DocKind& k, QWidget* b, QVBoxLayout* lay);
    void buildEntryPanel(const DocKind& k, QVBoxLayout* lay);
    void bindPickersAndBar();
    void showLine(db::Cursor* line, int64_t key) override;
    void showPanelGoods(const std::string& goodno) override;
    bool byBarcode() const override;
    void afterNew();
    void cellEdited(const QModelIndex& cell) override;
    int qtyDec() const;

    const DocKind& kind_;
    ui::KeyLookupOptions memberKey_;
};

}  // namespace hd::consignment
