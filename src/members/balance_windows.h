#pragma once
// The windows of the member balances: the point adjustments `adpoint`, the prepaid receipts
// `preout` and the member leave `srest` (touch maintenance windows), the front desk's top-up
// `getpremoney` and quick leave `srest2`, the rebuilds `chkctmpoint` and `chkpreout`, and the
// reports `pctmpoint`, `ppointio`, `ppreout`, `pdpreout`, `pctmprepay`, `ppreoutio` and `psrest`.
// Thin over point_documents.h, prepaid.h and leave.h.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <functional>

#include "inventory/master_window.h"
#include "inventory/range_report.h"
#include "members/balance_pickers.h"
#include "members/leave.h"

class QGridLayout;

namespace hd::ui {
class FGetKey;
class GetKey;
class TextGet;
class STextBox;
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

// getpremoney (member number, station number), in the cashier's session.
class GetPremoney : public ui::StdForms {
    Q_OBJECT
public:
    GetPremoney(db::DataSession& cashier, const QString& ctmno, const QString& machno,
                QWidget* parent = nullptr);
    ui::STextBox *cashpay = nullptr, *subpay = nullptr, *preamt = nullptr, *ctmidno = nullptr;
    QLabel *ctmnoText = nullptr, *ctmnameText = nullptr, *prepayText = nullptr;
    QPushButton *cashPad = nullptr, *subPad = nullptr, *idPad = nullptr, *carrierPic = nullptr,
                *invoiceToggle = nullptr, *receiptToggle = nullptr, *okPic = nullptr, *cancelPic = nullptr,
                *adjustPic = nullptr;
    bool printInvoice = true, printReceipt = true;
    std::string pcarryid, ploveid;
    // The keypads answer the number or the digits typed (nullopt or "" when cancelled).
    std::function<std::optional<Decimal>()> amountPad;
    std::function<QString()> idPad_;
    std::function<std::pair<std::string, std::string>()> carrierWindow;
    // What follows a saved top-up (drawer, invoice, receipt); the printing by default.
    std::function<void(const std::string& cashino, bool invoice, bool receipt)> afterSave;

    void paidLeft();
    void bonusLeft();
    void confirm();
    bool saved() const { return saved_; }

private:
    void buildButtons(QGridLayout* lay, int r);
    void bindPadsAndButtons();
    Decimal amount(ui::STextBox* box) const;
    void put(ui::STextBox* box, const Decimal& d);
    std::string ctmno_, machno_;
    bool saved_ = false;
};

// srest2 in the caller's session: one leave from the front desk.
class Srest2 : public ui::StdForms {
    Q_OBJECT
public:
    explicit Srest2(db::DataSession& caller, QWidget* parent = nullptr);
    QLabel *number = nullptr, *batch = nullptr, *name = nullptr, *bdate = nullptr, *edate = nullptr,
           *days = nullptr;
    ui::STextBox *ctmno = nullptr, *vipno = nullptr, *summary = nullptr;
    QPushButton *memberPic = nullptr, *cardPic = nullptr, *bdatePic = nullptr, *edatePic = nullptr,
                *okPic = nullptr, *clearPic = nullptr, *closePic = nullptr, *keyboardPic = nullptr;
    std::function<QString()> pickMember, pickCard;
    std::function<Date(const Date&)> pickDate;
    QuickLeave entry;

    void memberLeft();
    void cardLeft();
    void dateClick(bool end);
    void ok();
    void clear();

private:
    void redraw();
};

// A member range window (the report shape of the goods and supplier reports).
class MemberRangeWindow : public inventory::RangeReport {
    Q_OBJECT
protected:
    MemberRangeWindow(const QString& name, const QString& title, db::DataSession& s, QWidget* parent,
                      bool fromFirst = false);
    void runReport(int, int, int, const QString&) override {}
    // The two member numbers as typed.
    std::string fromNo() const;
    std::string toNo() const;
    ~MemberRangeWindow() override;
    // Only a member box ("會員代號"): the end of the range is hidden.
    void oneMember();

private:
    bool ownsCtm_ = false;
};

// chkctmpoint and chkpreout: the range and an OK picture that rebuilds the balances.
class BalanceCheck : public MemberRangeWindow {
    Q_OBJECT
public:
    enum class Kind { Points, Prepaid };
    BalanceCheck(Kind kind, db::DataSession& s, QWidget* parent = nullptr);
    QPushButton *okPic = nullptr, *closePic = nullptr;
    void check();

private:
    Kind kind_;
};

// The balance reports over a member range or one member.
class BalanceReport : public MemberRangeWindow {
    Q_OBJECT
public:
    enum class Kind { PointBalance, PointMovements, PrepaidPeriod, PrepaidBalance, PrepaidMovements, Leave };
    BalanceReport(Kind kind, db::DataSession& s, QWidget* parent = nullptr);
    DateRange* dates = nullptr;
    QCheckBox* skipZero = nullptr;
    QLabel* memberName = nullptr;
    void runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) override;

private:
    Kind kind_;
};

// ppreout: the slip of one receipt, in the receipt window's session.
class PrepaidSlip : public MemberRangeWindow {
    Q_OBJECT
public:
    PrepaidSlip(db::DataSession& s, const std::string& lcCashino, QWidget* parent = nullptr);
    void runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) override;

private:
    std::string cashino_;
};

void registerBalanceWindows();

}  // namespace hd::members
