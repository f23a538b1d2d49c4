#pragma once
// The member range windows (the report shape of the goods and supplier reports): the balance
// rebuilds `chkctmpoint` and `chkpreout`, the balance reports `pctmpoint`, `ppointio`, `pdpreout`,
// `pctmprepay`, `ppreoutio` and `psrest`, and the receipt slip `ppreout`.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <string>

#include "inventory/range_report.h"
#include "members/balance_pickers.h"

namespace hd::members {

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
    // The caption of the kind's report, as the window table names it.
    static const char* caption(Kind kind);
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

}  // namespace hd::members
