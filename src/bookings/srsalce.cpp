/*
 * Shows bookings by goods and slot across thirty days from a start date. The constructor opens the
 * tables, makes the work table `alias_` and binds the grid to it; searchClick fills that table
 * from the two ranges and the date, then reloads the grid. The column headers do not wait for a
 * search: they follow the date box as its text changes. The work table belongs to the window and
 * is erased by the destructor.
 */
#include "bookings/srsalce.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "bookings/bookings.h"
#include "bookings/reads.h"
#include "bookings/window_kit.h"
#include "core/globals.h"
#include "core/tables.h"
#include "platform/text/qtext.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/range_selectors.h"
#include "ui/forms/adjust.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"
#include "ui/grids/listgrid.h"

namespace hd::bookings {

Srsalce::Srsalce(const QVariantList& args, QWidget* parent) : StdForms("srsalce", parent) {
    setWindowTitle("預約查詢作業");
    pcondflag = 3;
    // The third argument counts only if it is a number by type: 5 does, the text `5` does not,
    // though it could be converted.
    const bool typed =
        args.size() >= 3 && args[2].canConvert<int>() && args[2].userType() != QMetaType::QString;
    // The condition covers the whole `||`: the result is 4 only when no such number was passed and
    // `_checkmode` is 1, and 5 otherwise.
    pxytype = typed || core::globals()._checkmode != 1 ? 5 : 4;
    // The aliases and orders set here are the ones the key lookups of the two ranges name, so they
    // must be open before buildRangeAndDayRows.
    session().use("GOODS", "goods").setOrder("goodn");
    session().use("HKTIME1", "hktime1").setOrder("hktimen");
    session().use("RSALC1", "rsalc1");
    workTable(session(), overviewFields(), alias_, &ui::showOutcome);

    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(10, 6, 10, 6);
    lay->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->addWidget(ui::touchLabel(Form1(), "titlelabel", "預約查詢作業", 26), 1);
    QPushButton* keyboard = ui::touchButton(Form1(), "keyboardpic", ui::tr2("鍵盤", "Keyboard"), 84, 52);
    QPushButton* adjust = ui::touchButton(Form1(), "adjustpic", ui::tr2("調整", "Modi"), 84, 52);
    QPushButton* close = ui::touchButton(Form1(), "closepic", ui::tr2("關閉", "Close"), 84, 52);
    for (QPushButton* p : {keyboard, adjust, close}) head->addWidget(p);
    lay->addLayout(head);
    buildRangeAndDayRows(lay);
    // Needs the date box of the rows above, because it ends by drawing the headers from `start`.
    buildOverviewGrid(lay);
    bindButtons(keyboard, adjust, close);
    resize(1016, 728);
}

void Srsalce::buildRangeAndDayRows(QVBoxLayout* lay) {
    // Builds one from-to row: both boxes share the same lookup options, and each gets its own
    // picker button. The selector is returned so that searchClick can read its boxes later.
    auto range = [&](const QString& label, const ui::KeyLookupOptions& o, const QString& picker, int width) {
        auto* r = new ui::PChoiceW(Form1());
        r->Slabel1->setCaption(label);
        auto* row = new QHBoxLayout;
        row->addWidget(r);
        for (ui::BGetKey* b : {r->xbeginno, r->xendno}) {
            // Assigns only the lookup part of the box; the rest of the widget is untouched.
            static_cast<ui::KeyLookupOptions&>(*b) = o;
            b->setMaxLength(10);
            ui::trackKeyboardInput(*this, b, QString(label).remove(" 從"));
            QPushButton* p = sidePicture(Form1(), b->objectName() + "pic", "查");
            row->addWidget(p);
            // The box, picker name and width are captured by value, since the click comes long
            // after this helper has returned.
            connect(p, &QPushButton::clicked, this, [this, b, picker, width] {
                const QString v = pick(*this, picker, b, QString(width, ' '));
                // A picker that was not shown, or that answered blanks on cancel, leaves the box
                // as it was.
                if (v != ui::kNoShow && !trimmed(v).empty()) b->typeText(QString::fromStdString(trimmed(v)));
                b->setFocus();
            });
        }
        // Only the upper box gets a preset, and only if there is one; the lower box starts empty.
        // The text is trimmed and cut to the ten places the box takes.
        if (auto top = ui::presetValue(session(), o.pshowselect, o.pshowkey, 2))
            r->xendno->setText(QString::fromStdString(trimmed(*top)).left(10));
        return std::pair{r, row};
    };
    auto [g, gRow] =
        range("品項代號 從", ui::keyLookup("seekgood", "goods", "goodno", "goodn"), "seekgood", 20);
    auto [sl, sRow] =
        range("時段代號 從", ui::keyLookup("seekhktime1", "hktime1", "rtno", "hktimen"), "seekhktime1", 10);
    goods = g;
    slotRange = sl;
    lay->addLayout(gRow);
    lay->addLayout(sRow);
    auto* dayRow = new QHBoxLayout;
    dayRow->addWidget(rowCaption(Form1(), "今天日期"));
    start = new ui::STextBox(Form1(), "startdate");
    start->setMaximumWidth(180);
    showDate(start, core::globals()._xtoday);
    ui::trackKeyboardInput(*this, start, "今天日期");
    dayRow->addWidget(start);
    QPushButton* cal = sidePicture(Form1(), "startpic", "曆");
    dayRow->addWidget(cal);
    connect(cal, &QPushButton::clicked, this, [this] { calendarInto(*this, start); });
    dayRow->addSpacing(20);
    searchPic = ui::touchButton(Form1(), "searchbtn", "查詢預約", 120, 52);
    batchPic = ui::touchButton(Form1(), "batchbtn", "整批產生", 120, 52);
    quitPic = ui::touchButton(Form1(), "quitbtn", "離　開", 120, 52);
    for (QPushButton* p : {searchPic, batchPic, quitPic}) dayRow->addWidget(p);
    dayRow->addStretch(1);
    lay->addLayout(dayRow);
}

void Srsalce::buildOverviewGrid(QVBoxLayout* lay) {
    grid = new ui::ListGrid(Form1(), "grid1");
    std::vector<ui::GridColumn> cols = {{"品項名稱+時段", "goodno", 220}};
    // The fields run from `sec1` to `sec30`, so the column index equals the day number; index 0 is
    // the goods and slot text. Headers are left empty for showHeaders to fill.
    for (int n = 1; n <= 30; ++n)
        cols.push_back({"", "sec" + std::to_string(n), 76, {}, true, {}, {}, Qt::AlignCenter});
    grid->bind(session(), alias_, std::move(cols));
    grid->horizontalHeader()->setStretchLastSection(false);
    lay->addWidget(grid, 1);
    auto* paging = new QHBoxLayout;
    paging->addStretch(1);
    const std::pair<const char*, const char*> moves[] = {
        {"topbtn", "最前"}, {"pgupbtn", "上頁"}, {"pgdnbtn", "下頁"}, {"endbtn", "最後"}};
    for (const auto& [name, text] : moves) {
        QPushButton* p = ui::touchButton(Form1(), name, text, 96, 52);
        paging->addWidget(p);
        // A QString, because `==` between plain character pointers would compare addresses and not
        // the names.
        const QString n = name;
        connect(p, &QPushButton::clicked, this, [this, n] {
            if (n == "topbtn")
                grid->first();
            else if (n == "endbtn")
                grid->last();
            else if (n == "pgupbtn")
                grid->pageUp();
            else
                grid->pageDown();
        });
    }
    lay->addLayout(paging);
    // Draws the first headers by hand, as the date box is not yet connected to showHeaders.
    showHeaders();
}

void Srsalce::bindButtons(QPushButton* keyboard, QPushButton* adjust, QPushButton* close) {
    // Connected only now that the grid exists: showHeaders reads the grid's columns, and the date
    // box was already filled while `grid` was still null.
    connect(start, &QLineEdit::textChanged, this, [this] { showHeaders(); });
    connect(searchPic, &QPushButton::clicked, this, [this] { searchClick(); });
    connect(batchPic, &QPushButton::clicked, this, [this] { ui::openWindow("rsalcgen", this); });
    connect(quitPic, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(close, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(keyboard, &QPushButton::clicked, this, [this] { ui::keyboardButton(*this); });
    connect(adjust, &QPushButton::clicked, this, [this] {
        // The command bar's adjustment is the fallback, used when the window `scr_srsalce` could
        // not be opened.
        if (!ui::openAdjustWindow("scr_srsalce", this)) ui::adjustFromCommandBar(*this);
    });
}

Srsalce::~Srsalce() {
    // An empty alias means there is no work table to erase.
    if (!alias_.empty()) core::erasetemp(session(), alias_);
}

void Srsalce::showHeaders() {
    // The headers follow the start date as it is typed; a date not yet readable shows none.
    const auto d = core::globals().parseDate(start->text().trimmed().toStdString());
    std::vector<ui::GridColumn> cols = grid->cursorModel()->columns();
    // Column n shows the start date plus n - 1 days: from the 30th of March, column 1 reads 3/30,
    // column 2 3/31 and column 3 4/1. The second test keeps the loop within the columns the grid
    // really has.
    for (int n = 1; n <= 30 && n < static_cast<int>(cols.size()); ++n)
        cols[static_cast<size_t>(n)].header =
            d && !d->isEmpty() ? QString::fromStdString(dayHeader(d->addDays(n - 1))) : QString();
    grid->cursorModel()->setColumns(std::move(cols));
}

void Srsalce::searchClick() {
    // Takes in text still being typed before any box is read, so the search uses what the user
    // sees.
    commitPendingInput();
    const auto d = boxDate(start);
    // Without a usable date the search ends here, and the overview of the last search stays on
    // screen.
    if (!d) return;
    fillOverview(session(), alias_, *d, goods->xbeginno->text().toStdString(),
                 goods->xendno->text().toStdString(), slotRange->xbeginno->text().toStdString(),
                 slotRange->xendno->text().toStdString());
    // fillOverview changes the work table behind the grid, so the grid must be reloaded before it
    // can go to the first row.
    grid->reload();
    grid->first();
}

}  // namespace hd::bookings
