#pragma once
// The back office's invoice windows: the void (badrecp) with its remark window (badrecprem), the
// invoice list (chkrecp), the blank-number file (pblankrecp) and the government track import
// (getrecpseq2), thin over invoice_void.h, invoice_list.h, blank_numbers.h and track_import.h.
#include <QPushButton>
#include <functional>

#include "invoices/invoice_list.h"
#include "invoices/invoice_void.h"
#include "invoices/provider_upload.h"
#include "ui/controls/setting_edits.h"
#include "ui/forms/stdforms.h"

namespace hd::ui {
class FGetKey;
class ListGrid;
class PChoiceX;
class PrtSeter;
class STextBox;
class WebPage;
}  // namespace hd::ui
class QCheckBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QVBoxLayout;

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
    ui::STextBox* chosenBox = nullptr;  // 單據單號, read only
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

protected:
    void initFormSet() override;
};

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

// 空白發票轉檔處理: the blank numbers of a company's period into the file E0402.
class Pblankrecp : public ui::StdForms {
    Q_OBJECT
public:
    explicit Pblankrecp(QWidget* parent = nullptr);
    ui::STextBox* monthBox = nullptr;  // 發票月份
    ui::FGetKey* company = nullptr;    // 公司代號
    QLabel* companyName = nullptr;     // 客戶名稱
    QLabel* status = nullptr;          // the wait text while the lines are written
    QPushButton* picture(const QString& name) const;
    void convertClick();

protected:
    void initFormSet() override;
};

// 取號作業: the government platform's track-allocation CSV into allocations of a company.
class Getrecpseq2 : public ui::StdForms {
    Q_OBJECT
public:
    explicit Getrecpseq2(QWidget* parent = nullptr);
    QLineEdit* path = nullptr;                          // 檔案路徑
    ui::FGetKey* company = nullptr;                     // 公司代號
    QLabel* companyName = nullptr;                      // 公司名稱
    ui::STextBox *bmonth = nullptr, *emonth = nullptr;  // 起迄月份
    QPushButton* picture(const QString& name) const;
    // The company picker: a code, or "" when cancelled (the real one unless set).
    std::function<QString()> pickCompany;
    void browseClick();
    void companyClick();
    void sampleClick();
    void importClick();

protected:
    void initFormSet() override;
};

// 取號作業 of a provider: a period's range fetched from the provider (or typed with 6/260 '1') and
// saved as an allocation of a company, optionally as the next period's (預取).
class Getrecpseq1 : public ui::StdForms {
    Q_OBJECT
public:
    explicit Getrecpseq1(QWidget* parent = nullptr);
    ui::FGetKey* company = nullptr;
    QLabel* companyName = nullptr;
    ui::STextBox *bmonth = nullptr, *emonth = nullptr, *rphead = nullptr, *init = nullptr, *final = nullptr,
                 *nowcount = nullptr;
    QCheckBox* prefetch = nullptr;
    std::function<QString()> pickCompany;
    QPushButton* picture(const QString& name) const;
    void companyClick();
    void fetchClick();
    void saveClick();

protected:
    void initFormSet() override;
};

// 電子發票傳輸作業: the provider's portal page webrecphk.aspx under the base address (6/99-148),
// shown inside the window under its title bar (ui/web/web_page.h); a page that cannot be reached
// shows the system's own page naming the address. Where the engine cannot run (its module missing),
// the page opens in the desktop's web browser instead and the window says why.
class Erecpup : public ui::StdForms {
    Q_OBJECT
public:
    explicit Erecpup(QWidget* parent = nullptr);
    ui::WebPage* page = nullptr;  // the page control; nullptr when it could not be made
    QString pageWhy;              // why not
    QLabel* status = nullptr;     // with the outside browser: whether the page went to it
    QLabel* address = nullptr;
    QFrame* waiting = nullptr;  // while a page loads: its address and 取消 ("cancelload")
    QLabel* waitAddress = nullptr;
    QPushButton* picture(const QString& name) const;
    static QString portalAddress();  // the base address trimmed, then the page
    void openPage();                 // outside: "S 無法開啟網頁:" + address when refused

protected:
    void initFormSet() override;

private:
    QVBoxLayout* layout_ = nullptr;
    QPushButton* again = nullptr;
    bool pageRefused = false;
};

// 汎宇介接設定: the provider link's four values (string 5 positions 381-390 and 391-400, string 6
// positions 230-259 and 229), edited as the settings windows edit theirs (ui::SettingEdits): what
// is left as it opened is not written.
class Setunimark : public ui::StdForms {
    Q_OBJECT
public:
    explicit Setunimark(QWidget* parent = nullptr);
    ui::STextBox *sellerId = nullptr, *posId = nullptr, *posSn = nullptr;
    QRadioButton *test = nullptr, *production = nullptr;
    QPushButton* picture(const QString& name) const;
    void okClick();

private:
    ui::SettingEdits edits_;
};

}  // namespace hd::invoices
