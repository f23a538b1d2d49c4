#pragma once
// The date picker `calendar`: a month grid of 42 day cells (Sunday first) to pick one date by touch,
// steps by month and by year, and the year list `lookyear` behind the year field. The year shows in
// the reckoning of the session's date form (core/dateform.h: ROC unless string 1 position 31 is
// '1', '2' or '3'); all reckoning is Western. OK returns the last day tapped (or the date given, today when
// it was empty); cancel returns the date given, unchanged.
#include <QAbstractButton>
#include <QColor>
#include <array>
#include <functional>

#include "platform/text/dates.h"
#include "ui/forms/stdforms.h"

class QLabel;
class QLineEdit;

namespace hd::ui {

class STextBox;

// One day cell: caption label `slabel`, a fill that carries its look, no border, flat.
class DayCell : public QAbstractButton {
    Q_OBJECT
public:
    DayCell(QWidget* parent, int number);
    int number() const { return number_; }
    QString caption() const;
    void setCaption(const QString& s);
    QColor fill() const { return fill_; }  // invalid: transparent
    void setFill(const QColor& c);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int number_;
    QLabel* label_;
    QColor fill_;
};

class Calendar : public StdForms {
    Q_OBJECT
public:
    static inline const QColor kToday{185, 233, 255};
    static inline const QColor kSelected{235, 200, 255};

    // `date` may be empty. The picker works in `callerSession` when given (the year table lives
    // there), else in its own.
    explicit Calendar(const Date& date, QWidget* parent = nullptr, db::DataSession* callerSession = nullptr);
    // Opens the picker modally and returns its date: the date picked on OK, `date` on cancel.
    static Date pick(const Date& date, QWidget* parent = nullptr, db::DataSession* callerSession = nullptr);

    // ---- the form set's properties
    Date polddate;     // the date given; the result on cancel
    int poldyear = 0;  // the selection, always Western
    int poldmonth = 0;
    int poldday = 0;
    int lnYearno = 0;  // the year list's answer (0: none)

    // The result once closed (pkeyvalue holds it as ISO text).
    Date result() const;
    // The month on show (Western year).
    int shownYear() const { return shownWestern_; }
    int shownMonth() const { return shownMonth_; }
    bool roc() const;
    DayCell* cell(int n) const { return cells_[static_cast<size_t>(n - 1)]; }
    QLineEdit* yearField() const { return yearText_; }
    QLineEdit* monthField() const { return monthText_; }

    // ---- what the controls do
    void clickCell(int n);
    void step(int months);
    void openYearList();
    void ok();
    void cancel();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    // Its own start in place of the framework's: no colour, site script or entry row; centred.
    void initForm1() override { placeForm(); }

private:
    void showMonth(int year, int month);
    void drawMonth();

    std::array<DayCell*, 42> cells_{};
    QLineEdit* yearText_ = nullptr;
    QLineEdit* monthText_ = nullptr;
    int shownWestern_ = 0;
    int shownMonth_ = 1;
    db::DataSession* callerSession_ = nullptr;
};

// A date box's calendar picture: `pick` opens on the box's date (as the session's date form reads
// it; none: no date), a date chosen is typed into the box, and the box takes the focus. `pick` is
// the window's seam, usually Calendar::pick.
void pickDateInto(STextBox* box, const std::function<Date(const Date&)>& pick);

}  // namespace hd::ui
