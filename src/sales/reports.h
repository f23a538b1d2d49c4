#pragma once
// The selections of the sales queries and statistics, without a window: each fills a work table
// of the caller's data session that a grid shows or a layout prints.
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "core/task.h"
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

// The detail work table's fields, as detailFields() declares them.
std::vector<db::FieldDef> detailFieldDefs();

// Where the rows of the detail go: a batch at a time (false stops the read); `restart` when the
// read begins again, so what was handed over goes; how far it is, in lines of the range read out of
// those the range holds; `cancelled` asked between the steps that hand nothing over.
struct DetailSink {
    std::function<bool(std::vector<db::SqlParams>& rows)> batch;
    std::function<void()> restart;
    std::function<void(long long done, long long total)> progress;
    std::function<bool()> cancelled;
};

// The lines of sales not void whose own date lies in the range, with their sale and goods, in the
// order of the sale's date and then as stored; the document's values on its first line only: the
// rows of the detail work table, read a date of sales at a time (the sales by their date's index,
// their lines by the sale's), none read twice but where a sale's date was moved before the range.
// Answers how many were listed. `db` may be a companion connection on a worker thread.
long long detailRows(db::Database& db, const DetailFilter& f, const DetailSink& sink);
// The same into the work table open as `work`: when there are rows they replace its rows; without
// rows it is left as it was. Answers how many.
long long readDetails(db::DataSession& s, const std::string& work, const DetailFilter& f);

// ---------------------------------------------------------------- goods sales statistics

// The rows of the goods statistics (every sale-line field of the group's first line, the goods'
// kind and name, `sendqty1` the quantity and `tunitqty` the minutes summed) per kind and goods of
// the documents dated `from` … `to` that are not void, of one shift when `shift` is not blank,
// into a new work table of `s`; its alias, or "" when nothing was counted (no table is left).
std::string goodsStatistics(db::DataSession& s, const Date& from, const Date& to, const QString& shift);
// The same totalled a date at a time on `db` (a companion on a worker thread: `t` is told each
// date, so its bar counts the dates), into a work table there named in `groups`, which the caller
// drops once the rows are read: the query of the report's rows over it.
core::QueryText goodsStatisticsRows(db::Database& db, const Date& from, const Date& to, const QString& shift,
                                    std::string& groups, core::TaskControl* t);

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
// The same a date at a time, as goodsStatisticsRows.
core::QueryText profitRowsQuery(db::Database& db, const std::string& fromGoods, const std::string& toGoods,
                                const Date& from, const Date& to, std::string& groups, core::TaskControl* t);

// ---------------------------------------------------------------- membership expiry reminder

// The members whose membership ends from `today` to `today` + `days`, with `day` the days from
// `now` to the end, in record order, into a new work table of `s`; its alias.
std::string expiringMembers(db::DataSession& s, const Date& today, int days, const Date& now);
// The days ahead of string 5 positions 175-177 (blank or not a number: 0).
int reminderDays();

}  // namespace hd::sales
