#pragma once
// The touch maintenance windows that move a member balance: the point adjustments `adpoint`, the
// prepaid receipts `preout` and the member leave `srest`, over point_documents.h, prepaid.h and
// leave.h.
#include <QPushButton>
#include <functional>

#include "core/counters.h"
#include "inventory/master_window.h"
#include "members/balance_pickers.h"

class QGridLayout;
class QShowEvent;

namespace hd::ui {
class FGetKey;
class GetKey;
class TextGet;
}  // namespace hd::ui

namespace hd::members {

// A document window moving a member balance: the number by its setting, the member with its name,
// the search dialog answering through `searchVar`.
class BalanceDocument : public inventory::MasterWindow {
    Q_OBJECT
public:
    ui::FGetKey* number = nullptr;
    ui::FGetKey* member = nullptr;
    QPushButton* memberPic = nullptr;
    inventory::ShownText* memberName = nullptr;
    std::function<QString()> pickMember;
    std::function<void(ui::CallerVar&)> searchDialog;

protected:
    BalanceDocument(const QString& formSet, const QString& caption, const QString& title,
                    const QString& alias, const QString& key, const ui::KeyLookupOptions& keyOptions,
                    bool print, QWidget* parent);
    db::Cursor& docs();
    std::string shownMember();
    // Whether New shows a preview and Save takes the number, and both.
    std::function<bool()> serial;
    std::function<core::Counted()> preview;
    std::function<core::Counted()> take;
    QString searchVar;
    int keyWidth = 10;
    // The member fields a window shows beside the name (telephone, card).
    void memberChosen();
    bool takeNumber();
    // The window's table, row-buffered in its order and selected.
    db::Cursor& openDocuments(const char* table, const char* order);
    // The member's code, its picture, the caption and the name on one row of the grid.
    void placeMemberRow(int row);
    // A date field's calendar picture: the date picked goes into the field; `after` runs before
    // the window is drawn again.
    QPushButton* calendarPicture(const QString& name, const std::string& field,
                                 std::function<void()> after = {});
    // The remark box under the fields, phrases allowed.
    ui::TextGet* remarkBox(const QString& name, const QString& source, const QString& caption, int height);
    // A save needs a number, typed unless the save takes it: without one it says `message`.
    bool numberGiven(const std::string& message);
    // The member's balance moves with the save (record number 0 for a new document) and the delete.
    void balanceMoves(std::function<void(db::Database&, int64_t recno, db::Cursor& doc)> onSave,
                      std::function<void(db::Database&, int64_t recno)> onDelete);
    QGridLayout* grid = nullptr;
    std::string alias_;
    std::string key_;
};

class Adpoint : public BalanceDocument {
    Q_OBJECT
public:
    explicit Adpoint(QWidget* parent = nullptr);
    ui::GetKey *tradedate = nullptr, *addpoint = nullptr, *usepoint = nullptr, *pointchg = nullptr;
    ui::TextGet* remark = nullptr;
    void recompute();
};

class Preout : public BalanceDocument {
    Q_OBJECT
public:
    // (menu column, menu row[, member number]): a member number starts a new receipt for it.
    explicit Preout(const QVariantList& args = {}, QWidget* parent = nullptr);
    ui::FGetKey* salesno = nullptr;
    ui::GetKey *datadate = nullptr, *tradetime = nullptr, *schno = nullptr, *cashpay = nullptr,
               *subpay = nullptr, *preamt = nullptr, *recpno = nullptr, *ctmidno = nullptr;
    ui::TextGet* remark = nullptr;
    // The slip window (ppreout) the print picture opens with the receipt's number.
    std::function<void(const std::string& cashino)> slip;
    void recompute();
    void printClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void buildReceiptFields(QWidget* b);
    void bindNumberingAndBar();
    std::string startMember_;
};

class Srest : public BalanceDocument {
    Q_OBJECT
public:
    explicit Srest(QWidget* parent = nullptr);
    ui::GetKey *bdate = nullptr, *edate = nullptr, *srtday = nullptr, *datadate = nullptr;
    inventory::ShownText *tel = nullptr, *card = nullptr;
    ui::TextGet* rem = nullptr;
    void recompute();
};

}  // namespace hd::members
