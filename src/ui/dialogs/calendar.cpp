/*
 * Shows one month at a time in a grid of 42 day cells and gives back the day chosen. Two states
 * are kept apart: the month on show (shownWestern_, shownMonth_), which step and the year list
 * move, and the selected day (poldyear, poldmonth, poldday), which only a click on a cell moves
 * once the window is built. Both closing buttons write an ISO date into pkeyvalue, and result
 * reads it after the window has run. pickDateInto links such a choice to a text box.
 */
#include "ui/dialogs/calendar.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include "core/dateform.h"
#include "core/globals.h"
#include "core/init.h"
#include "core/tables.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/show_outcome.h"

namespace hd::ui {

// ---------------------------------------------------------------- DayCell

DayCell::DayCell(QWidget* parent, int number) : QAbstractButton(parent), number_(number) {
    setObjectName(QString("container%1").arg(number));
    setFocusPolicy(Qt::NoFocus);
    label_ = new QLabel(this);
    label_->setObjectName("slabel");
    label_->setAlignment(Qt::AlignCenter);
    // The label fills the whole cell, so it must let the mouse through or the button beneath would
    // get no clicks.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont f = label_->font();
    f.setPixelSize(28);
    label_->setFont(f);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(label_);
}

QString DayCell::caption() const {
    return label_->text();
}
void DayCell::setCaption(const QString& s) {
    label_->setText(s);
}

void DayCell::setFill(const QColor& c) {
    fill_ = c;
    update();
}

// An invalid colour, which a default QColor is, means no fill, and the form's background shows
// through.
void DayCell::paintEvent(QPaintEvent*) {
    // No border, flat: only an opaque fill for today and the selection.
    if (!fill_.isValid()) return;
    QPainter p(this);
    p.fillRect(rect(), fill_);
}

// ---------------------------------------------------------------- Calendar

namespace {

// The holder carries the field's name and the edit inside is "Text1" in each field, so a search by
// name has to go through the holder. The edit itself is returned.
QLineEdit* fieldBox(QWidget* parent, const QString& box, const QString& caption, int width,
                    QHBoxLayout* row) {
    auto* holder = new QWidget(parent);
    holder->setObjectName(box);
    auto* lay = new QHBoxLayout(holder);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(6);
    lay->addWidget(touchLabel(holder, "Label1", caption));
    auto* t = new QLineEdit(holder);
    t->setObjectName("Text1");
    t->setFixedSize(width, kTouchKey);
    t->setAlignment(Qt::AlignCenter);
    QFont f = t->font();
    f.setPixelSize(kTouchTextPx);
    t->setFont(f);
    lay->addWidget(t);
    row->addWidget(holder);
    return t;
}

}  // namespace

Calendar::Calendar(const Date& date, QWidget* parent, db::DataSession* callerSession)
    : StdForms("calendar", parent, callerSession), callerSession_(callerSession) {
    setWindowTitle(QString::fromUtf8("萬年曆"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    pcondflag = 3;
    psetbackcolor = 0;  // its own background, not the form colour
    pxytype = 5;        // centred on the screen

    QPalette pal = Form1()->palette();
    pal.setColor(QPalette::Window, QColor(250, 246, 236));
    Form1()->setPalette(pal);
    Form1()->setAutoFillBackground(true);

    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(16, 16, 16, 16);
    lay->setSpacing(8);

    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    QPushButton* prevYear = touchButton(Form1(), "cmdprevyear", QString::fromUtf8("◀ 上年"), 104);
    top->addWidget(prevYear);
    yearText_ = fieldBox(Form1(), "getkey1", QString::fromUtf8("年度"), 90, top);
    // Read-only and not disabled: a disabled edit gets no mouse events, and the event filter needs
    // the release to open the year list. The month box has no such use and is disabled, with a
    // style that keeps its text black.
    yearText_->setReadOnly(true);
    yearText_->installEventFilter(this);
    QPushButton* nextYear = touchButton(Form1(), "cmdnextyear", QString::fromUtf8("下年 ▶"), 104);
    top->addWidget(nextYear);
    top->addStretch(1);
    QPushButton* prevMonth = touchButton(Form1(), "cmdprevmonth", QString::fromUtf8("◀ 上月"), 104);
    top->addWidget(prevMonth);
    monthText_ = fieldBox(Form1(), "getkey2", QString::fromUtf8("月份"), 60, top);
    monthText_->setEnabled(false);
    monthText_->setStyleSheet("QLineEdit:disabled{color:#000;background:#fff;}");
    QPushButton* nextMonth = touchButton(Form1(), "cmdnextmonth", QString::fromUtf8("下月 ▶"), 104);
    top->addWidget(nextMonth);
    lay->addLayout(top);
    connect(prevYear, &QPushButton::clicked, this, [this] { step(-12); });
    connect(nextYear, &QPushButton::clicked, this, [this] { step(12); });
    connect(prevMonth, &QPushButton::clicked, this, [this] { step(-1); });
    connect(nextMonth, &QPushButton::clicked, this, [this] { step(1); });

    auto* grid = new QGridLayout;
    grid->setSpacing(6);
    const char* const weekdays[] = {"日", "一", "二", "三", "四", "五", "六"};
    for (int c = 0; c < 7; ++c) {
        QLabel* h = touchLabel(Form1(), QString("week%1").arg(c + 1), QString::fromUtf8(weekdays[c]), 20);
        h->setAlignment(Qt::AlignCenter);
        if (c == 0 || c == 6) h->setStyleSheet("color:#b03030;");
        grid->addWidget(h, 0, c);
    }
    for (int n = 1; n <= 42; ++n) {
        auto* cell = new DayCell(Form1(), n);
        cell->setFixedSize(98, 64);
        cells_[static_cast<size_t>(n - 1)] = cell;
        // Row 0 holds the weekday headings, so cell 1 lands at row 1, column 0 and cell 42 at row
        // 6, column 6. Six weeks are enough for 31 days starting in the last column, which end at
        // cell 37.
        grid->addWidget(cell, (n - 1) / 7 + 1, (n - 1) % 7);
        connect(cell, &QAbstractButton::clicked, this, [this, n] { clickCell(n); });
    }
    lay->addLayout(grid);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    QPushButton* no = touchButton(Form1(), "cmdcancel", QString::fromUtf8("取消"), 160);
    QPushButton* yes = touchButton(Form1(), "cmdok", QString::fromUtf8("確定"), 160);
    bottom->addWidget(no);
    bottom->addWidget(yes);
    lay->addLayout(bottom);
    connect(no, &QPushButton::clicked, this, &Calendar::cancel);
    connect(yes, &QPushButton::clicked, this, &Calendar::ok);
    setFixedSize(lay->sizeHint().expandedTo(QSize(760, 0)));

    // Load step, then the start step with the date given.
    core::Init2();
    // The date is kept as given, even when empty, so that cancel returns it unchanged. Only the
    // selection falls back to today, so pressing ok at once on an empty date gives today.
    polddate = date;
    const Date d = date.isEmpty() ? core::globals()._xtoday : date;
    poldyear = d.year();
    poldmonth = d.month();
    poldday = d.day();
    showMonth(d.year(), d.month());
}

Date Calendar::pick(const Date& date, QWidget* parent, db::DataSession* callerSession) {
    Calendar c(date, parent, callerSession);
    c.run();
    return c.result();
}

Date Calendar::result() const {
    // Text that is not an ISO date, such as the empty string, gives an empty date.
    return Date::fromIso(pkeyvalue.toString().toStdString()).value_or(Date());
}

bool Calendar::roc() const {
    return core::dateForm().roc;
}

void Calendar::showMonth(int year, int month) {
    shownWestern_ = year;
    shownMonth_ = month;
    // Only the text is converted: 2024 shows as 113 in the ROC form, while shownWestern_ stays
    // Western for all the reckoning.
    yearText_->setText(QString::number(roc() ? year - 1911 : year));
    monthText_->setText(QString::number(month));
    drawMonth();
}

void Calendar::drawMonth() {
    // Cells outside the month must end up with an empty caption, because clickCell takes that as
    // the sign of a cell without a day.
    for (DayCell* c : cells_) {
        c->setFill(QColor());
        c->setCaption(QString());
    }
    const Date first = Date::fromYmd(shownWestern_, shownMonth_, 1).value_or(Date());
    if (first.isEmpty()) return;
    const Date today = core::globals()._xtoday;
    const int s = first.dayOfWeek();
    const int days = Date::daysInMonth(shownWestern_, shownMonth_);
    for (int d = 1; d <= days; ++d) {
        // Cells are numbered from 1, and so is the weekday, with Sunday as 1 to meet the headings.
        // A month starting on a Wednesday has s = 4, so day 1 goes into cell 4 and day 31 into
        // cell 34.
        DayCell* c = cell(s + d - 1);
        const Date day = first.addDays(d - 1);
        if (day == today) c->setFill(kToday);
        // Tested after today's fill, so the selection's colour wins when both fall on one day. The
        // cell's name is noted for clickCell, as the same day number sits in another cell in
        // another month.
        if (shownWestern_ == poldyear && shownMonth_ == poldmonth && d == poldday) {
            pobjname = c->objectName();
            c->setFill(kSelected);
        }
        c->setCaption(QString::number(d));
    }
    update();
}

void Calendar::clickCell(int n) {
    DayCell* c = cell(n);
    if (c->caption().isEmpty()) return;
    if (c->fill() == kSelected) return;
    // The old cell is repainted only while its month is on show; otherwise pobjname names a cell
    // that now stands for a different day. If the day left is today, it gets today's colour back.
    if (!pobjname.isEmpty() && shownWestern_ == poldyear && shownMonth_ == poldmonth) {
        if (auto* old = Form1()->findChild<DayCell*>(pobjname)) {
            const auto sel = Date::fromYmd(poldyear, poldmonth, poldday);
            old->setFill(sel && *sel == core::globals()._xtoday ? kToday : QColor());
        }
    }
    poldyear = shownWestern_;
    poldmonth = shownMonth_;
    poldday = c->caption().toInt();
    pobjname = c->objectName();
    c->setFill(kSelected);
}

void Calendar::step(int months) {
    // Counts months from year 0 so that a step carries over the year: January 2024 less one is
    // 24287, which gives year 2023 and month 12. The (total - 11) form rounds down for negative
    // totals, where plain division would round towards zero.
    const long total = long(shownWestern_) * 12 + (shownMonth_ - 1) + months;
    const long y = total >= 0 ? total / 12 : (total - 11) / 12;
    const int m = static_cast<int>(total - y * 12) + 1;
    if (y < 1 || y > 9999) return;  // the date range ends there
    showMonth(static_cast<int>(y), m);
}

void Calendar::openYearList() {
    // The years are a work table of the session, listed from the shown year.
    if (!sessionAvailable(callerSession_)) return;
    db::DataSession& s = session();
    const std::string before = s.selected();
    // The selected alias is noted before the work table is made, so that it can be selected again
    // at the end.
    const std::string path = core::tempfile('F');
    db::Cursor* table = core::createdbf(s, path, {"yearno N(5,0)"}, &showOutcome);
    if (!table) return;
    const int last = core::globals()._xtoday.year() + 100;
    s.select(table->alias());
    for (int y = 1900; y <= last; ++y) {
        table->appendBlank();
        table->replace("yearno", db::Value(Decimal(y)));
    }
    // A shown year outside the list, before 1900 or more than 100 years after today's, starts the
    // list at its top.
    if (!table->locateEqual({{"yearno", db::Value(Decimal(shownWestern_))}})) table->goTop();

    // Zero stands for no choice: it stays when the list closes without calling back, and text that
    // is no number also gives it.
    lnYearno = 0;
    {
        // The inner block destroys the list before the table it shows is closed.
        PickList list(
            "lookyear", QString::fromUtf8("專屬欄位選擇視窗"), QString::fromUtf8("年份選擇視窗"),
            QString::fromUtf8("年　　份"), s, table->alias(), "yearno",
            [this](const QString& v) { lnYearno = v.trimmed().toInt(); }, this);
        list.run();
    }
    // Whole years are stepped, so the month stays: from 2024 to 2030 is 72 months.
    if (lnYearno != 0) step(12 * (lnYearno - shownWestern_));

    // The alias is copied because the cursor must not be used once its table is closed. The file
    // is erased only after the close.
    const std::string alias = table->alias();
    s.close(alias);
    core::erasetemp(s, path);
    if (!before.empty() && s.used(before)) s.select(before);
}

bool Calendar::eventFilter(QObject* o, QEvent* e) {
    // The year field is read-only; a tap on it opens the year list.
    if (o == yearText_ && e->type() == QEvent::MouseButtonRelease) {
        openYearList();
        return true;
    }
    return StdForms::eventFilter(o, e);
}

void Calendar::ok() {
    // A selection that makes no valid date stores an empty string, which result turns into an
    // empty date.
    const auto d = Date::fromYmd(poldyear, poldmonth, poldday);
    pkeyvalue = QString::fromStdString(d ? d->toIso() : std::string());
    done(QDialog::Accepted);
}

void Calendar::cancel() {
    pkeyvalue = QString::fromStdString(polddate.toIso());
    done(QDialog::Rejected);
}

void pickDateInto(STextBox* box, const std::function<Date(const Date&)>& pick) {
    core::Globals& g = core::globals();
    // Text that does not parse counts as an empty date. Without a pick function the given date is
    // used, so the box is simply rewritten in the display form. An empty result leaves the text as
    // it was, and the focus returns to the box in each case.
    const Date given = g.parseDate(box->text().trimmed().toStdString()).value_or(Date());
    const Date picked = pick ? pick(given) : given;
    if (!picked.isEmpty()) box->typeText(QString::fromStdString(g.showDate(picked)));
    box->setFocus();
}

}  // namespace hd::ui
