#pragma once
// The back office's void of a document (badrecp) with its remark window (badrecprem), thin over
// invoice_void.h.
#include <QPushButton>
#include <functional>
#include <string>

#include "invoices/invoice_void.h"
#include "ui/forms/stdforms.h"

namespace hd::ui {
class ListGrid;
class STextBox;
}  // namespace hd::ui

namespace hd::invoices {

// 作廢發票說明視窗: the void's date, time and reason; one button, confirm, which refuses an empty one.
class Badrecprem : public ui::StdForms {
    Q_OBJECT
public:
    explicit Badrecprem(QWidget* parent = nullptr);
    ui::STextBox *dateBox = nullptr, *timeBox = nullptr, *reasonBox = nullptr;
    QPushButton *calendarBtn = nullptr, *okBtn = nullptr;
    std::function<Date(const Date&)> pickDate;  // the date picker unless set
    VoidRemark answer;
    void okClick();
};

// 單據作廢處理: the documents of one day, voided one at a time.
class Badrecp : public ui::StdForms {
    Q_OBJECT
public:
    explicit Badrecp(QWidget* parent = nullptr);
    ~Badrecp() override;

    ui::STextBox* dateBox = nullptr;    // 交易日期
    // 單據單號: the document of the row drawn as chosen (none after a query or a void); a number
    // typed here is looked up, among the day's documents or on its own day, and its row chosen.
    ui::STextBox* chosenBox = nullptr;
    ui::ListGrid* list = nullptr;
    std::string listAlias;
    std::string chosen;  // the chosen document and its kind
    VoidKind chosenKind = VoidKind::Sale;

    // Seams: the real windows unless set.
    std::function<Date(const Date&)> pickDate;
    std::function<VoidRemark()> askRemark;  // the remark window, opened with e-invoicing (6/1 '1')

    QPushButton* picture(const QString& name) const;
    void queryClick();
    void voidClick();
    void exitClick();
    void rowClicked(int row);
    // The number in 單據單號 looked up and its row chosen; false, having said why, when no document
    // the void takes has it.
    bool findTyped();

private:
    void choose(db::Cursor* row);
    std::string typedNumber() const;
    int listRowOf(const std::string& number);

protected:
    void initFormSet() override;
    bool eventFilter(QObject* o, QEvent* e) override;
};

}  // namespace hd::invoices
