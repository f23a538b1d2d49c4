#pragma once
// The ticket and rental reports: the ticket labels `pticktot` (one label of rpticktot per ticket
// of a number range, each its own run to the printer, the range one preview), the ticket detail list `pdticket` (rpdticket) and the rental detail list
// `pdaybor` (rpdaybor). Each works in its opener's data session; the selections run without a
// window and answer a work cursor of that session.
#include <string>
#include <vector>

#include "inventory/range_report.h"
#include "platform/report/renderer.h"
#include "platform/text/dates.h"

namespace hd::ui {
class OpKey;
}
namespace hd::members {
class DateRange;
}

namespace hd::tickets {

// Which loans or tickets a list keeps: 1 returned / used, 2 open / never used, 3 all.
enum class KeepState { Done = 1, Open = 2, All = 3 };

// The loans of rental items with a loan date within the dates (an empty from date: no lower
// limit), the item and member numbers within the bounds over the bounds' first ten places, in loan
// date then number order, with the item's name and rental flag and the member's name.
std::string selectRentalDetail(db::DataSession& s, const Date& from, const Date& to,
                               const std::string& goodFrom, const std::string& goodTo,
                               const std::string& ctmFrom, const std::string& ctmTo, KeepState keep);
// The tickets sold within the dates (never sold: an empty sale date), of the member and ticket
// ranges, every TICKET field with the item's minutes and name and the member's name, by number.
std::string selectTicketDetail(db::DataSession& s, const Date& from, const Date& to,
                               const std::string& ctmFrom, const std::string& ctmTo,
                               const std::string& ticketFrom, const std::string& ticketTo, KeepState keep);
// The report values of one ticket label (the cashier's ticket print fills the same names).
report::Values ticketLabelValues(db::Database& db, const std::string& ticketno, const std::string& goodno,
                                 const Date& atvdate);
// The ticket numbers of the range, both bounds included, blank numbers left out, in number order.
std::vector<std::string> ticketRange(db::Database& db, const std::string& from, const std::string& to);

class PTicktot : public inventory::RangeReport {
    Q_OBJECT
public:
    explicit PTicktot(db::DataSession& s, QWidget* parent = nullptr);
    void runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) override;
};

class PDticket : public inventory::RangeReport {
    Q_OBJECT
public:
    explicit PDticket(db::DataSession& s, QWidget* parent = nullptr);
    ~PDticket() override;
    ui::PChoiceW* tickets = nullptr;
    QPushButton *ticketFromPic = nullptr, *ticketToPic = nullptr;
    members::DateRange* period = nullptr;
    ui::OpKey* state = nullptr;
    std::function<QString()> pickTicket;
    void runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) override;

private:
    std::vector<std::string> opened_;
};

class PDaybor : public inventory::RangeReport {
    Q_OBJECT
public:
    explicit PDaybor(db::DataSession& s, QWidget* parent = nullptr);
    ~PDaybor() override;
    ui::PChoiceW* members = nullptr;
    QPushButton *memberFromPic = nullptr, *memberToPic = nullptr;
    members::DateRange* dates = nullptr;
    ui::OpKey* state = nullptr;
    std::function<QString()> pickMember;
    void runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) override;

private:
    std::vector<std::string> opened_;
};

void registerReportWindows();

}  // namespace hd::tickets
