#pragma once
// The member list `pctm`, the member cards `pmebcard` and the mailing labels `plabelc` with their
// copies window `plabbroc`: selections from CTM as work tables of the session, printed through
// xReport2 with the layouts of the report folder.
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <string>

#include "members/balance_pickers.h"
#include "members/member_range_window.h"
#include "platform/db/session.h"
#include "platform/text/dates.h"

namespace hd::ui {
class XBrowse;
}

namespace hd::members {

struct MemberListFilter {
    std::string from, to;  // member numbers, both included
    std::string address;   // contained anywhere in addressc; blank: any
    std::string category;  // the whole ctmkname; blank: any
    std::string salesno;   // the whole salesno; blank: any
    std::string month;     // month of birth 1-12 as typed; blank: any
};

// The rows of the member list (every CTM field but the password, then salesname and idno1), by
// member number, as the work table `alias` of the session; answers how many.
long long memberListRows(db::DataSession& s, const std::string& alias, const MemberListFilter& f);

// The layout of a kind of the member list: 1 "一般", 2 "地址", 3 "生日名冊".
const char* memberListLayout(int kind);

struct MemberCardFilter {
    std::string from, to;            // member numbers, both included
    std::string salesFrom, salesTo;  // a blank start sets no lower limit
    Date dateFrom, dateTo;           // an empty start sets no lower limit
};

// Every CTM field of the members that pass, in stored order, as the work table `alias`.
long long memberCardRows(db::DataSession& s, const std::string& alias, const MemberCardFilter& f);

struct MailingFilter {
    std::string from, to;        // member numbers, both included
    std::string address;         // contained anywhere; blank: any
    std::string zipFrom, zipTo;  // compared over as many leading characters as each bound has
    int sort = 1;                // 1 number, 2 name, 3 address, 4 postal code
};

// The label table: the fields of CTM with ctmno, ctmname, attention, addressc and areano filled
// and credit 1 (the labels of the row), in the sort's order, as the work table `alias`.
long long mailingRows(db::DataSession& s, const std::string& alias, const MailingFilter& f);
// The final label table `out`: each row of `labels` with a member number `credit` times, in the
// sort's order.
long long expandLabels(db::DataSession& s, const std::string& labels, const std::string& out, int sort);

// pctm, "會員資料列印".
class Pctm : public MemberRangeWindow {
    Q_OBJECT
public:
    Pctm(db::DataSession& s, QWidget* parent = nullptr);
    ui::STextBox* address = nullptr;   // "地　　址"
    ui::STextBox* category = nullptr;  // "類　　別"
    ui::BGetKey* salesno = nullptr;    // "業務代號"
    QLabel* salesname = nullptr;
    ui::STextBox* month = nullptr;  // "生日月份"
    QButtonGroup* kind = nullptr;   // 1 一般, 2 地址, 3 生日名冊
    std::function<QString()> pickAddress, pickCategory;
    void runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) override;
};

// pmebcard, "會員卡列印".
class Pmebcard : public MemberRangeWindow {
    Q_OBJECT
public:
    Pmebcard(db::DataSession& s, QWidget* parent = nullptr);
    ui::PChoiceW* sales = nullptr;
    DateRange* dates = nullptr;
    QButtonGroup* paper = nullptr;  // 1 continuous, 2 A4
    void runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) override;
};

// plabelc, "會員郵寄標籤列印".
class Plabelc : public MemberRangeWindow {
    Q_OBJECT
public:
    Plabelc(db::DataSession& s, QWidget* parent = nullptr);
    ui::STextBox* address = nullptr;
    ui::STextBox *zipFrom = nullptr, *zipTo = nullptr;
    QButtonGroup* paper = nullptr;  // 1-6
    QButtonGroup* sort = nullptr;   // 1-4
    // The copies window over the selected label table; false when it was cancelled.
    std::function<bool()> copies;
    void runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) override;
};

// plabbroc, "客戶郵寄標籤列印": the label rows of the selected table, each with its count; false
// when cancelled (cOkmark '2').
bool plabbroc(db::DataSession& s, QWidget* parent);

void registerReportWindows();

}  // namespace hd::members
