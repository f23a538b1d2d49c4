#pragma once
// The quick touch entry `cashquick` (收支資料管理系統) of the voucher window: account buttons from
// the quick keys, the amount keypad, income or expense, and the voucher's lines, all on the
// voucher window's buffers in its session. It is always editing; nothing is written to a table.
#include <QPushButton>
#include <functional>
#include <vector>

#include "cashbook/accounts.h"
#include "platform/text/decimal.h"
#include "ui/forms/stdforms.h"

class QGridLayout;

namespace hd::ui {
class FGetKey;
class OpKey;
class STextBox;
class XBrowse;
}  // namespace hd::ui

namespace hd::cashbook {

class CellActions;
class ShownValue;

class CashQuick : public ui::StdForms {
    Q_OBJECT
public:
    CashQuick(db::DataSession& voucherSession, QWidget* parent = nullptr);

    static constexpr int kKeyRows = 6;  // account rows on a page, three buttons each

    db::Cursor& head();
    db::Cursor& lines();

    // The account buttons: key<row>_<slot>, row 1 … kKeyRows of the page, slot 1 … 3.
    QPushButton* keyButton(int row, int slot) const;
    int firstKeyRow() const { return keyTop_; }  // the quick-key row at the top of the page
    int keyRowCount() const { return static_cast<int>(keys_.size()); }
    void keyPage(const QString& how);  // "first", "pgup", "pgdn", "last"
    // A touch on slot `slot` (1 … 3) of quick-key row `row` (from 0).
    void accountButton(int row, int slot);

    ui::FGetKey *account = nullptr, *member = nullptr;
    ShownValue *accountName = nullptr, *memberName = nullptr, *tpricea = nullptr, *tpriceb = nullptr;
    ui::STextBox *remark = nullptr, *amount = nullptr;
    ui::OpKey* kind = nullptr;  // 1 income, 2 expense
    int64_t linePkno = 0;       // the line being changed; 0 for a new one
    int lineNo = 0;
    ui::XBrowse* list = nullptr;
    CellActions* cells = nullptr;
    QPushButton *accountPic = nullptr, *memberPic = nullptr, *okPic = nullptr, *clearPic = nullptr,
                *phrasePic = nullptr, *keyboardPic = nullptr, *deletePic = nullptr, *closePic = nullptr;

    void okClick();
    void clearClick();
    void deleteClick();
    void phraseClick();
    void loadLine(int row);
    void listPage(const QString& how);

    // Seams: the amount keypad `priceadd` (answers nPrice, 0 after 取消), the pickers of the search
    // pictures (answer "" when nothing was chosen).
    std::function<Decimal()> priceKeypad;
    std::function<QString(const QString& picker)> pickAll;

protected:
    void initFormSet() override;

private:
    void buildAccountKeys(QGridLayout* lay);
    void buildEntryPanel(QGridLayout* lay);
    void buildLineList(QGridLayout* lay);
    void bindListAndButtons();
    void showKeys();
    void showTotals();
    void blankEntry(bool memberToo);
    QWidget* lastInput() const;
    std::vector<QuickRow> keys_;
    int keyTop_ = 0;
    bool numbering_ = false;
};

}  // namespace hd::cashbook
