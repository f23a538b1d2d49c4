#pragma once
// The rows a report runs over: column names and types, then one row at a time. The report layer
// reads rows forward only and keeps at most the current and the previous row, so a source can
// stream any number of rows (a cursor, a query, a file, generated rows).
//
// Values are QVariants: QString for text, hd::Decimal for fixed-point numbers, qlonglong for whole
// numbers, double for other numbers, QDate for dates, bool; a null QVariant is an empty value.
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "platform/text/decimal.h"

Q_DECLARE_METATYPE(hd::Decimal)

namespace hd::report {

enum class ColumnType { Text, Number, Integer, Date, Bool };

struct Column {
    QString name;  // as expressions and layouts name it (lower case for table fields)
    ColumnType type = ColumnType::Text;
    int width = 0;     // text: places in code page 950; numbers: places in all (0: unknown)
    int decimals = 0;  // numbers
};

class RowSource {
public:
    virtual ~RowSource() = default;
    virtual std::vector<Column> columns() const = 0;
    // Moves to the next row, the first one after construction or rewind(); false past the last.
    virtual bool next() = 0;
    // The current row's value of column i (valid after next() returned true).
    virtual QVariant value(int i) const = 0;
    // Back to before the first row, for a second pass (the page count); false when the source
    // cannot be read again.
    virtual bool rewind() { return false; }
    // The columns the report reads, told before the first row of a pass; a source may leave the
    // others out (a cursor then reads only those fields).
    virtual void readsColumns(const std::vector<int>& columns) { (void)columns; }
};

// Rows held in memory: small reports, tests.
class MemoryRowSource : public RowSource {
public:
    MemoryRowSource(std::vector<Column> columns, std::vector<std::vector<QVariant>> rows)
        : columns_(std::move(columns)), rows_(std::move(rows)) {}
    std::vector<Column> columns() const override { return columns_; }
    bool next() override { return ++pos_ < static_cast<long long>(rows_.size()); }
    QVariant value(int i) const override {
        const auto& r = rows_[static_cast<size_t>(pos_)];
        return i >= 0 && i < static_cast<int>(r.size()) ? r[static_cast<size_t>(i)] : QVariant();
    }
    bool rewind() override {
        pos_ = -1;
        return true;
    }

private:
    std::vector<Column> columns_;
    std::vector<std::vector<QVariant>> rows_;
    long long pos_ = -1;
};

// The rows of another source, with a progress call every few hundred rows (RenderProgress, rows
// only). When the call answers false the rows end there, and cancelled() says so: for the outputs
// that read rows themselves (the list export, the raw data).
class ProgressRows : public RowSource {
public:
    ProgressRows(RowSource& rows, std::function<bool(long long rows)> progress)
        : rows_(rows), progress_(std::move(progress)) {}
    std::vector<Column> columns() const override { return rows_.columns(); }
    bool next() override {
        if (cancelled_) return false;
        if (++read_ % 256 == 0 && progress_ && !progress_(read_)) {
            cancelled_ = true;
            return false;
        }
        return rows_.next();
    }
    QVariant value(int i) const override { return rows_.value(i); }
    bool rewind() override {
        read_ = 0;
        return rows_.rewind();
    }
    bool cancelled() const { return cancelled_; }

private:
    RowSource& rows_;
    std::function<bool(long long)> progress_;
    long long read_ = 0;
    bool cancelled_ = false;
};

// The rows of another source with some columns held back (names compared without case): `Leave`
// drops them, so an output that lists its columns (raw data, an export program) shows no trace of
// them; `Empty` keeps each such column with no value, so a layout or a list that prints one still
// runs and shows nothing there. With nothing withheld it passes the rows on as they are.
class WithheldColumns : public RowSource {
public:
    enum class Mode { Leave, Empty };
    WithheldColumns(std::unique_ptr<RowSource> rows, const QStringList& withheld, Mode mode);
    std::vector<Column> columns() const override { return columns_; }
    bool next() override { return rows_->next(); }
    QVariant value(int i) const override;
    bool rewind() override { return rows_->rewind(); }
    void readsColumns(const std::vector<int>& columns) override;

private:
    std::unique_ptr<RowSource> rows_;
    std::vector<Column> columns_;
    std::vector<int> from_;  // per column shown: the column of `rows_`, -1 when withheld
};

// A number value for report use: Decimal, whole numbers and doubles read as Decimal; texts are
// parsed; anything else is nullopt.
std::optional<Decimal> toDecimal(const QVariant& v);
QVariant decimalValue(Decimal d);

}  // namespace hd::report
