#pragma once
// The selections of the sales queries and statistics, without a window: each fills a work table
// of the caller's data session that a grid shows or a layout prints.
#include <QString>
#include <string>
#include <vector>

#include "platform/db/session.h"
#include "platform/text/dates.h"
#include "platform/text/decimal.h"

namespace hd::sales {

// ---------------------------------------------------------------- transaction detail query

// The columns of the detail work table.
const std::vector<std::string>& detailFields();

struct DetailFilter {
    Date from, to;                  // the lines' own dates, both included; an empty `from`: from the first
    QString shift, salesno, ctmno;  // blank: any; else equal to the trimmed text, letter case kept
};

// The lines of sales not void whose own date lies in the range, with their sale and goods, in the
// order of the sale's date and then as stored; the document's values on its first line only. When
// there are rows they replace those of `work`; without rows it is left as it was. Answers how many.
long long readDetails(db::DataSession& s, const std::string& work, const DetailFilter& f);

// ---------------------------------------------------------------- goods sales statistics

// The rows of the goods statistics (every sale-line field of the group's first line, the goods'
// kind and name, `sendqty1` the quantity and `tunitqty` the minutes summed) per kind and goods of
// the documents dated `from` … `to` that are not void, of one shift when `shift` is not blank,
// into a new work table of `s`; its alias, or "" when nothing was counted (no table is left).
std::string goodsStatistics(db::DataSession& s, const Date& from, const Date& to, const QString& shift);

// ---------------------------------------------------------------- daily sales statistics

struct DailyTotals {
    Decimal count, tax, tamount, cashpay, discount, billpay, pcardpay, crdpay, othpay1, othpay2, othpay3,
        debtamt, retcash;
};
// The report table of one business date (kind rows, a rule, the count, tax and total, a rule, the
// payment rows under their conditions) into a new work table of `s`; its alias, or "" when no
// line was counted. `totals` receives the summary figures.
std::string dailyStatistics(db::DataSession& s, const Date& day, const QString& shift,
                            DailyTotals* totals = nullptr);

// ---------------------------------------------------------------- gross profit

// Per goods number from `fromGoods` to `toGoods` (blank from: the lowest) of the lines dated
// `from` … `to` (their own date) of documents not void: the quantity and the line amounts summed,
// the first line's price and date, and the goods' current name, kind, unit, stock and both costs
// (null when the goods is gone), in goods order, into a new work table of `s`; its alias, also
// when it is empty.
std::string profitRows(db::DataSession& s, const std::string& fromGoods, const std::string& toGoods,
                       const Date& from, const Date& to);

// ---------------------------------------------------------------- membership expiry reminder

// The members whose membership ends from `today` to `today` + `days`, with `day` the days from
// `now` to the end, in record order, into a new work table of `s`; its alias.
std::string expiringMembers(db::DataSession& s, const Date& today, int days, const Date& now);
// The days ahead of string 5 positions 175-177 (blank or not a number: 0).
int reminderDays();

}  // namespace hd::sales
