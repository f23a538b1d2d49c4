#pragma once
// The back office's windows over a range of invoices: the invoice list (chkrecp), the e-invoice
// file export (erecpupt) and the upload to the provider (erecpup1), on one base, thin over
// invoice_list.h and provider_upload.h.
#include <QPushButton>
#include <functional>
#include <optional>
#include <string>

#include "invoices/invoice_list.h"
#include "invoices/provider_upload.h"
#include "ui/forms/stdforms.h"

namespace hd::ui {
class ListGrid;
class PChoiceX;
class PrtSeter;
class STextBox;
}  // namespace hd::ui
class QGridLayout;
class QLabel;
class QRadioButton;

namespace hd::invoices {

// What the invoice list and the export run share: the heading, the date range with its calendar
// pictures, the shift (from seekpossch) and the invoice state, in rows 0-2 of `grid`.
class InvoiceRangeWindow : public ui::StdForms {
    Q_OBJECT
public:
    ui::PChoiceX* dates = nullptr;                       // 交易日期 從 … 至
    ui::STextBox* shiftBox = nullptr;                    // 班別選擇, read only
    QRadioButton *inForce = nullptr, *voided = nullptr;  // 發票狀態
    ui::ListGrid* list = nullptr;
    std::string listAlias;

    std::function<Date(const Date&)> pickDate;
    std::function<QString()> pickShift;  // the shift picker's answer, "" when cancelled

    QPushButton* picture(const QString& name) const;
    void dateClick(bool end);
    void shiftClick();
    void clearClick();     // empties the list
    void toggle(int row);  // the tick (selmk) of a row of the list

protected:
    InvoiceRangeWindow(const QString& name, const QString& title, QWidget* parent);
    ~InvoiceRangeWindow() override;
    void initFormSet() override;
    // The range, shift and state as typed; nullopt after a message when a date cannot be read.
    std::optional<InvoiceListCriteria> typedCriteria();
    QGridLayout* grid = nullptr;
};

// 發票明細查詢系統: the invoices of a period in force or void, printed through rpchkrecp.
class Chkrecp : public InvoiceRangeWindow {
    Q_OBJECT
public:
    explicit Chkrecp(QWidget* parent = nullptr);
    ui::PrtSeter* prtseter = nullptr;
    void loadClick();
    void runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg);
};

// 電子發票傳輸系統: the ticked invoices of a period (sales and top-ups) written as XML files and marked;
// the run says what it wrote and what it could not, naming the folder.
class Erecpupt : public InvoiceRangeWindow {
    Q_OBJECT
public:
    explicit Erecpupt(QWidget* parent = nullptr);
    bool loadedVoided = false;  // the state the list was loaded for
    void loadClick();
    void selectAllClick();
    void transferClick();
};

// 發票上傳作業: the ticked invoices of a date range (sales, and top-ups with 5/120) sent to the
// provider one by one through the same messages, each marked once
// accepted, and a summary of the answers.
class Erecpup1 : public InvoiceRangeWindow {
    Q_OBJECT
public:
    explicit Erecpup1(QWidget* parent = nullptr);
    UploadCall component;                             // the provider's component, made when it opens
    std::function<void(const QString&)> showSummary;  // hintform1 unless set
    QLabel* note = nullptr;                           // the note of the invoice being sent
    void loadClick();
    void uploadClick();
    void tickAll(bool on);
};

}  // namespace hd::invoices
