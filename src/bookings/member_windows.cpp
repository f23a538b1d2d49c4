/*
 * Builds the windows that report, search and generate member bookings, plus a small weekday
 * picker. The overview and the generator each open their tables in the constructor and create a
 * temporary work table; its name in alias_ ties the grid to the data, and the destructor erases
 * it. Searching or generating first commits the pending input, then reads the boxes, fills the
 * work table and refreshes the grid. Generated rows stay in the work table until saveClick hands
 * them to saveClassRows. Widgets have to exist before bindButtons connects them, because the
 * handlers use the member pointers directly.
 */
#include "bookings/member_windows.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "bookings/reads.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/tables.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/range_selectors.h"
#include "ui/forms/adjust.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"
#include "ui/grids/listgrid.h"
#include "ui/grids/xbrowse.h"
#include "ui/reports/prtseter.h"

namespace hd::bookings {

namespace {

// Strips the padding from both ends, so that an answer or box holding just blanks counts as empty
// in the tests below.
std::string bare(const QString& s) {
    return std::string(cp950::trim(s.toStdString()));
}

QLabel* caption(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    ui::setPixelFont(l, 18);
    return l;
}

// Builds an option box with one choice per caption and preselects choice 1, the first caption.
ui::OpKey* options(QWidget* parent, const char* name, const QStringList& captions) {
    auto* o = new ui::OpKey(parent, name, static_cast<int>(captions.size()));
    o->setCaptions(captions);
    o->setValue(1);
    return o;
}

// A labelled row of the window's own for BookingReport::addRow.
QWidget* optionRow(QWidget* parent, const QString& label, ui::OpKey*& out, const char* name,
                   const QStringList& captions) {
    // The caption and the option box are children of this row, so they are placed and destroyed
    // with it; out hands the box back for the caller to read later.
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(caption(row, label));
    out = options(row, name, captions);
    h->addWidget(out);
    h->addStretch(1);
    return row;
}

}  // namespace

// ---------------------------------------------------------------- pdayrsalc1

Pdayrsalc1::Pdayrsalc1(db::DataSession& callerSession, QWidget* parent)
    : BookingReport("pdayrsalc1", "會員預約狀況表", "期間預約明細表", "會員預約狀況表", callerSession,
                    parent) {
    helpPic->hide();
    // Presets just the end date, to the program's current date; the begin box is not touched here.
    showDate(dates->xendno, core::globals()._xtoday);
    goods = addRange("品項代號 從", ui::keyLookup("seekgood", "goods", "goodno", "goodn"), "seekgood", 10);
    members = addRange("會員代號 從", ui::keyLookup("seekctm", "ctm", "ctmno", "ctmn"), "seekctm", 10);
    slotRange = addRange("時段代號 從", ui::keyLookup("seekhktime1", "hktime1", "rtno", "hktimen"),
                         "seekhktime1", 10);
    // The order of the captions fixes the numbers runReport reads: 1, 2 and 3 from left to right.
    addRow(optionRow(Form1(), "報到狀態", checkin, "opkey1", {"已報到", "未報到", "全部"}));
    resize(900, 600);
}

// Collects the dates, ranges and check-in choice into a DetailReport, has buildDetailReport turn
// them into a table, and passes that table's alias on to output with the print arguments
// unchanged.
void Pdayrsalc1::runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) {
    // Must come before the boxes are read, so that a value still being typed is part of the
    // report.
    commitPendingInput();
    const auto b = boxDate(dates->xbeginno);
    // An unusable begin date ends the run here, before the end date is looked at, so one attempt
    // stops at one date.
    if (!b) return;
    const auto e = boxDate(dates->xendno);
    if (!e) return;
    DetailReport r;
    r.from = *b;
    r.to = *e;
    r.goodsFrom = goods->xbeginno->text().toStdString();
    r.goodsTo = goods->xendno->text().toStdString();
    r.ctmFrom = members->xbeginno->text().toStdString();
    r.ctmTo = members->xendno->text().toStdString();
    r.slotFrom = slotRange->xbeginno->text().toStdString();
    r.slotTo = slotRange->xendno->text().toStdString();
    // Keeps the choice within the three captions: 0 would become 1, and 4 would become 3.
    r.checkin = std::clamp(checkin->value(), 1, 3);
    const std::string alias = buildDetailReport(session(), r, &ui::showOutcome);
    // An empty alias means there is no table to print, so the message replaces the output.
    if (alias.empty()) {
        core::msgbox("S查無資料");
        return;
    }
    output(alias, lnPrint, "rpdayrsalc1", lnBpageno, lnEpageno, lcXr2exp_prg, {});
}

// ---------------------------------------------------------------- srsalce

Srsalce::Srsalce(const QVariantList& args, QWidget* parent) : StdForms("srsalce", parent) {
    setWindowTitle("預約查詢作業");
    pcondflag = 3;
    // A string is ruled out explicitly because QVariant reports that a string can convert to int.
    // With a third argument of 5 typed is true; with the text "5", or with just two arguments, it
    // is false.
    const bool typed =
        args.size() >= 3 && args[2].canConvert<int>() && args[2].userType() != QMetaType::QString;
    // The condition groups as (typed or _checkmode other than 1), then 5, else 4. So position 4
    // needs both an untyped call and _checkmode 1.
    pxytype = typed || core::globals()._checkmode != 1 ? 5 : 4;
    session().use("GOODS", "goods").setOrder("goodn");
    session().use("HKTIME1", "hktime1").setOrder("hktimen");
    session().use("RSALC1", "rsalc1");
    // Has to run before the grid is built, since buildOverviewGrid binds to the name this call
    // puts in alias_.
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
    // The order of these three calls matters: the grid step ends in showHeaders, which reads the
    // start box made in the first step, and bindButtons needs the widgets of both.
    buildRangeAndDayRows(lay);
    buildOverviewGrid(lay);
    bindButtons(keyboard, adjust, close);
    resize(1016, 728);
}

void Srsalce::buildRangeAndDayRows(QVBoxLayout* lay) {
    // Makes one from/to pair with a lookup button beside each box, and returns the pair with its
    // layout so that the caller decides where the row goes.
    auto range = [&](const QString& label, const ui::KeyLookupOptions& o, const QString& picker, int width) {
        auto* r = new ui::PChoiceW(Form1());
        r->Slabel1->setCaption(label);
        auto* row = new QHBoxLayout;
        row->addWidget(r);
        for (ui::BGetKey* b : {r->xbeginno, r->xendno}) {
            // Assigns just the lookup options part of the box; the widget itself stays as it is.
            // FGetKey and the slot boxes below are set up the same way.
            static_cast<ui::KeyLookupOptions&>(*b) = o;
            b->setMaxLength(10);
            // The tracked label drops the trailing " 從", so "品項代號 從" is registered as "品項代號" for
            // both boxes.
            ui::trackKeyboardInput(*this, b, QString(label).remove(" 從"));
            QPushButton* p = sidePicture(Form1(), b->objectName() + "pic", "查");
            row->addWidget(p);
            // Picker and width are captured by value because this handler runs long after the
            // surrounding lambda has returned.
            connect(p, &QPushButton::clicked, this, [this, b, picker, width] {
                // The search starts from a key of width blanks: 20 for goods, 10 for time slots.
                const QString v = pick(*this, picker, b, QString(width, ' '));
                // The box keeps its text when the picker could not be shown or answered nothing
                // but blanks.
                if (v != ui::kNoShow && !bare(v).empty()) b->typeText(QString::fromStdString(bare(v)));
                b->setFocus();
            });
        }
        // Presets the upper bound when presetValue finds one, cut to 10 characters to match the
        // length limit of the box. Without one the box stays empty.
        if (auto top = ui::presetValue(session(), o.pshowselect, o.pshowkey, 2))
            r->xendno->setText(QString::fromStdString(bare(*top)).left(10));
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
    dayRow->addWidget(caption(Form1(), "今天日期"));
    start = new ui::STextBox(Form1(), "startdate");
    start->setMaximumWidth(180);
    // Filling the box here does not trigger showHeaders: textChanged is connected later, in
    // bindButtons, when the grid exists.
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
    // Column 0 holds the goods and slot text, so the column index equals the day number: index 1
    // is sec1 and index 30 is sec30. showHeaders relies on this.
    std::vector<ui::GridColumn> cols = {{"品項名稱+時段", "goodno", 220}};
    for (int n = 1; n <= 30; ++n)
        cols.push_back({"", "sec" + std::to_string(n), 76, {}, true, {}, {}, Qt::AlignCenter});
    grid->bind(session(), alias_, std::move(cols));
    // Without this the last day column could be widened to fill the view, unlike the other days.
    grid->horizontalHeader()->setStretchLastSection(false);
    lay->addWidget(grid, 1);
    auto* paging = new QHBoxLayout;
    paging->addStretch(1);
    const std::pair<const char*, const char*> moves[] = {
        {"topbtn", "最前"}, {"pgupbtn", "上頁"}, {"pgdnbtn", "下頁"}, {"endbtn", "最後"}};
    for (const auto& [name, text] : moves) {
        QPushButton* p = ui::touchButton(Form1(), name, text, 96, 52);
        paging->addWidget(p);
        // The handler keeps its own QString copy of the button name and picks the movement by it
        // when clicked; any name not tested falls to pageDown.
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
    // The day columns were created with blank headers; this fills them from the date already in
    // the start box.
    showHeaders();
}

void Srsalce::bindButtons(QPushButton* keyboard, QPushButton* adjust, QPushButton* close) {
    // Connected only now because showHeaders dereferences grid, which is still null while the day
    // row is being built.
    connect(start, &QLineEdit::textChanged, this, [this] { showHeaders(); });
    connect(searchPic, &QPushButton::clicked, this, [this] { searchClick(); });
    connect(batchPic, &QPushButton::clicked, this, [this] { ui::openWindow("rsalcgen", this); });
    connect(quitPic, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(close, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(keyboard, &QPushButton::clicked, this, [this] { ui::keyboardButton(*this); });
    connect(adjust, &QPushButton::clicked, this, [this] {
        // The command bar's adjustment is the fallback, used when the adjust window reports that
        // it did not open.
        if (!ui::openAdjustWindow("scr_srsalce", this)) ui::adjustFromCommandBar(*this);
    });
}

// alias_ is empty when workTable could not create the table, and then there is nothing to erase.
Srsalce::~Srsalce() {
    if (!alias_.empty()) core::erasetemp(session(), alias_);
}

void Srsalce::showHeaders() {
    // The headers follow the start date as it is typed; a date not yet readable shows none.
    const auto d = core::globals().parseDate(start->text().trimmed().toStdString());
    // Works on a copy of the column list and hands the whole list back at the end, so that the
    // headers change together.
    std::vector<ui::GridColumn> cols = grid->cursorModel()->columns();
    // Column n shows the start date plus n - 1 days: with a start of 30 March, column 1 is 30
    // March and column 3 is 1 April. The size test stops the loop if the model has fewer columns.
    for (int n = 1; n <= 30 && n < static_cast<int>(cols.size()); ++n)
        cols[static_cast<size_t>(n)].header =
            d && !d->isEmpty() ? QString::fromStdString(dayHeader(d->addDays(n - 1))) : QString();
    grid->cursorModel()->setColumns(std::move(cols));
}

// Refills the overview's work table for the chosen start date and ranges, then shows it from the
// first row.
void Srsalce::searchClick() {
    commitPendingInput();
    const auto d = boxDate(start);
    // Without a usable date the search stops before fillOverview, so the rows of the last search
    // stay on screen.
    if (!d) return;
    fillOverview(session(), alias_, *d, goods->xbeginno->text().toStdString(),
                 goods->xendno->text().toStdString(), slotRange->xbeginno->text().toStdString(),
                 slotRange->xendno->text().toStdString());
    // The rows were replaced behind the grid's back, so it has to reload before it can move to the
    // first one.
    grid->reload();
    grid->first();
}

// ---------------------------------------------------------------- rsalcgen

Rsalcgen::Rsalcgen(QWidget* parent) : StdForms("rsalcgen", parent) {
    setWindowTitle("排課建立");
    pcondflag = 3;
    pxytype = 5;
    session().use("GOODS", "goods").setOrder("goodn");
    session().use("CTM", "ctm").setOrder("ctmn");
    session().use("HKTIME1", "hktime1").setOrder("hktimen");
    session().use("RSALC1", "rsalc1");
    // The name stored in alias_ is needed by buildLinesAndButtons, which points the grid at it,
    // and later by generateClick and saveClick.
    workTable(session(), classWorkFields(), alias_, &ui::showOutcome);
    setProperty("pgridalias", QString::fromStdString(alias_));

    // Layout rows: 0 title, 1 member, 2 dates and count, 3 to 7 the five slot lines, 8 remark, 9
    // the generated rows, 10 the buttons. The build methods below share this numbering.
    auto* lay = new QGridLayout(Form1());
    lay->setContentsMargins(12, 8, 12, 8);
    lay->setHorizontalSpacing(8);
    lay->setVerticalSpacing(6);
    auto* head = new QHBoxLayout;
    head->addWidget(ui::touchLabel(Form1(), "titlelabel", "整批預約處理", 26), 1);
    QPushButton* keyboard = ui::touchButton(Form1(), "keyboardpic", ui::tr2("鍵盤", "Keyboard"), 84, 52);
    closePic = ui::touchButton(Form1(), "closepic", ui::tr2("關閉", "Close"), 84, 52);
    head->addWidget(keyboard);
    head->addWidget(closePic);
    lay->addLayout(head, 0, 0, 1, 8);

    ctmno = new ui::FGetKey(Form1(), "ctmno", "會員代號");
    static_cast<ui::KeyLookupOptions&>(*ctmno) = ui::keyLookup("seekctm", "ctm", "ctmno", "ctmn");
    ui::trackKeyboardInput(*this, ctmno->text1, "會員代號");
    QPushButton* memberPic = sidePicture(Form1(), "memberpic", "查");
    ctmname = new QLabel(Form1());
    ctmname->setObjectName("ctmname");
    ui::setPixelFont(ctmname, 18);
    lay->addWidget(ctmno, 1, 0, 1, 2);
    lay->addWidget(memberPic, 1, 2);
    lay->addWidget(caption(Form1(), "會員名稱"), 1, 3);
    lay->addWidget(ctmname, 1, 4, 1, 4);
    buildDatesAndCount(lay);
    buildSlotRows(lay);
    buildLinesAndButtons(lay);
    bindButtons(memberPic, keyboard);
    resize(1016, 740);
}

void Rsalcgen::buildDatesAndCount(QGridLayout* lay) {
    // Each date takes three columns from col on: caption, box and calendar button. The start date
    // fills 0 to 2 and the end date 3 to 5, which leaves 6 and 7 for the count.
    auto dateBox = [&](const char* name, const char* label, int col) {
        auto* b = new ui::STextBox(Form1(), name);
        ui::trackKeyboardInput(*this, b, label);
        QPushButton* p = sidePicture(Form1(), QString(name) + "pic", "曆");
        connect(p, &QPushButton::clicked, this, [this, b] { calendarInto(*this, b); });
        lay->addWidget(caption(Form1(), label), 2, col);
        lay->addWidget(b, 2, col + 1);
        lay->addWidget(p, 2, col + 2);
        return b;
    };
    start = dateBox("bdate", "開始日期", 0);
    end = dateBox("edate", "結束日期", 3);
    // Only the start gets a date; the end date is left for the user to enter.
    showDate(start, core::globals()._xtoday);
    lay->addWidget(caption(Form1(), "堂數"), 2, 6);
    count = new ui::STextBox(Form1(), "count");
    count->setText("0");
    count->setMaxLength(6);
    ui::trackKeyboardInput(*this, count, "堂數");
    lay->addWidget(count, 2, 7);
}

void Rsalcgen::buildSlotRows(QGridLayout* lay) {
    for (int i = 0; i < 5; ++i) {
        // Line index i runs from 0 to 4, while the layout row is i + 3 and the object names count
        // from 1: the first line sits in row 3 with rtno1, week1 and goodno1.
        const int r = 3 + i;
        const QString n = QString::number(i + 1);
        auto* s = new ui::BGetKey(Form1(), "rtno" + n);
        static_cast<ui::KeyLookupOptions&>(*s) = ui::keyLookup("seekhktime1", "hktime1", "rtno", "hktimen");
        s->setMaxLength(10);
        slotBoxes[static_cast<size_t>(i)] = s;
        QPushButton* sp = sidePicture(Form1(), "rtnopic" + n, "查");
        auto* w = new ui::STextBox(Form1(), "week" + n);
        w->setMaxLength(10);
        weeks[static_cast<size_t>(i)] = w;
        QPushButton* wp = sidePicture(Form1(), "weekpic" + n, "週");
        auto* g = new ui::BGetKey(Form1(), "goodno" + n);
        static_cast<ui::KeyLookupOptions&>(*g) = ui::keyLookup("seekgood", "goods", "goodno", "goodn");
        items[static_cast<size_t>(i)] = g;
        QPushButton* gp = sidePicture(Form1(), "goodnopic" + n, "查");
        auto* name = new QLabel(Form1());
        name->setObjectName("goodname" + n);
        ui::setPixelFont(name, 17);
        itemNames[static_cast<size_t>(i)] = name;
        lay->addWidget(caption(Form1(), "時段(" + n + ")"), r, 0);
        lay->addWidget(s, r, 1);
        lay->addWidget(sp, r, 2);
        lay->addWidget(caption(Form1(), "星期"), r, 3);
        auto* wr = new QHBoxLayout;
        wr->addWidget(w);
        wr->addWidget(wp);
        lay->addLayout(wr, r, 4);
        lay->addWidget(caption(Form1(), "品項代號"), r, 5);
        auto* gr = new QHBoxLayout;
        gr->addWidget(g, 1);
        gr->addWidget(gp);
        gr->addWidget(name, 2);
        lay->addLayout(gr, r, 6, 1, 2);
        ui::trackKeyboardInput(*this, s, "時段(" + n + ")");
        ui::trackKeyboardInput(*this, w, "星期");
        ui::trackKeyboardInput(*this, g, "品項代號");
        // Shared by the slot and goods buttons: it runs the picker, takes over a non-blank answer
        // and refreshes the names at once, without waiting for the focus to leave the box.
        auto into = [this](ui::InputBox* box, const QString& picker, const QString& startKey) {
            const QString v = pick(*this, picker, box, startKey);
            if (v != ui::kNoShow && !bare(v).empty()) box->typeText(QString::fromStdString(bare(v)));
            box->setFocus();
            refreshNames();
        };
        // Each handler holds its own copy of into along with its box, since both locals end with
        // this pass of the loop.
        connect(sp, &QPushButton::clicked, this, [into, s] { into(s, "seekhktime1", QString(10, ' ')); });
        connect(gp, &QPushButton::clicked, this, [into, g] { into(g, "seekgood", QString(20, ' ')); });
        connect(wp, &QPushButton::clicked, this, [this, i] { weekClick(i); });
        connect(g, &QLineEdit::editingFinished, this, [this] { refreshNames(); });
    }
    lay->addWidget(caption(Form1(), "備  註"), 8, 0);
    remark = new ui::TextGet(Form1(), "remark");
    remark->setMaximumHeight(70);
    lay->addWidget(remark, 8, 1, 1, 7);
}

void Rsalcgen::buildLinesAndButtons(QGridLayout* lay) {
    grid = new ui::XBrowse(Form1(), "xbrowse1");
    // The browse must know its work table before bind describes the columns.
    grid->pbrowselect = QString::fromStdString(alias_);
    grid->pbrowmark = "11010";
    grid->bind({{"日期", "datadate", 140},
                {"時段", "brtno", 120},
                {"時間", "rtime", 160},
                {"品項代號", "goodno", 180},
                {"品項名稱", "goodname", 300}});
    grid->setButtonsVisible(false);
    ui::trackKeyboardInput(*this, grid->grid(), "明細");
    lay->addWidget(grid, 9, 0, 1, 8);
    lay->setRowStretch(9, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    generatePic = ui::touchButton(Form1(), "genbtn", "產生明細", 130, 56);
    savePic = ui::touchButton(Form1(), "savebtn", "存    檔", 130, 56);
    buttons->addWidget(generatePic);
    buttons->addWidget(savePic);
    lay->addLayout(buttons, 10, 0, 1, 8);
    lay->setColumnStretch(4, 1);
    lay->setColumnStretch(6, 2);
}

void Rsalcgen::bindButtons(QPushButton* memberPic, QPushButton* keyboard) {
    connect(memberPic, &QPushButton::clicked, this, [this] {
        // Starts the member picker with an empty key, whereas the slot and goods pickers above get
        // a run of blanks.
        const QString v = pick(*this, "ctmsfmt", ctmno->text1, QString());
        if (v != ui::kNoShow && !bare(v).empty()) ctmno->text1->typeText(QString::fromStdString(bare(v)));
        ctmno->text1->setFocus();
        refreshNames();
    });
    connect(ctmno->text1, &QLineEdit::editingFinished, this, [this] { refreshNames(); });
    connect(keyboard, &QPushButton::clicked, this, [this] { ui::keyboardButton(*this); });
    connect(closePic, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(generatePic, &QPushButton::clicked, this, [this] { generateClick(); });
    connect(savePic, &QPushButton::clicked, this, [this] { saveClick(); });
}

Rsalcgen::~Rsalcgen() {
    if (!alias_.empty()) core::erasetemp(session(), alias_);
}

// Looks up the names for the member box and the five goods boxes. The lookups are created anew on
// each call, so a name changed in the tables shows next time, while five lines with the same goods
// code cost one query. An empty or unknown code clears its label.
void Rsalcgen::refreshNames() {
    NameLookup member(session().db(), "CTM", "ctmno", "ctmname"),
        item(session().db(), "GOODS", "goodno", "goodname");
    ctmname->setText(QString::fromStdString(std::string(cp950::rtrim(member(bare(ctmno->text1->text()))))));
    for (size_t i = 0; i < items.size(); ++i)
        itemNames[i]->setText(
            QString::fromStdString(std::string(cp950::rtrim(item(bare(items[i]->text()))))));
}

// Turns the form into a ClassPlan, lets classPlanRefusal check it, and writes one work row for
// each ClassRow that classRows yields. Nothing is booked here; that is left to saveClick.
void Rsalcgen::generateClick() {
    commitPendingInput();
    db::Cursor& w = session().at(alias_);
    // An open cell editor belongs to a row that is about to be deleted, so its content is dropped
    // first.
    grid->grid()->discardOpenEditor();
    // The earlier rows go first, whatever the checks find.
    w.scan([](db::Cursor& r) {
        // Returning true keeps the scan going, so that it reaches all the rows.
        r.deleteRow();
        return true;
    });
    // Shows the emptied table now, because the checks below may return before the refresh at the
    // end.
    grid->refreshFromData();
    ClassPlan p;
    bool ok = false;
    p.sessions = count->text().trimmed().toLongLong(&ok);
    // A count that is not a whole number, such as "abc" or an empty box, is planned as 0 sessions.
    if (!ok) p.sessions = 0;
    const auto s = core::globals().parseDate(start->text().trimmed().toStdString());
    const auto e = core::globals().parseDate(end->text().trimmed().toStdString());
    // An unreadable date enters the plan as an empty Date; s and e still tell whether parsing
    // succeeded.
    p.start = s.value_or(Date());
    p.end = e.value_or(Date());
    p.ctmno = bare(ctmno->text1->text());
    p.remark = remark->toPlainText().toStdString();
    for (size_t i = 0; i < 5; ++i)
        p.lines.push_back({bare(slotBoxes[i]->text()), bare(weeks[i]->text()), bare(items[i]->text())});
    // An Outcome that tests true carries the refusal; showing it ends the run with the grid empty.
    if (const core::Outcome refusal = classPlanRefusal(p)) {
        ui::showOutcome(refusal);
        return;
    }
    // Tested after classPlanRefusal, so a refusal of the plan is shown in preference to the
    // complaint about the date.
    if (!e) {  // an end date that is no date: said, nothing made
        boxDate(end);
        return;
    }
    // The slots are read once for the whole run, and the name lookup remembers its answers, so
    // many rows with few codes need few queries.
    const std::vector<Slot> all = readSlots(session().db(), "HKTIME1");
    NameLookup item(session().db(), "GOODS", "goodno", "goodname");
    for (const ClassRow& r : classRows(p)) {
        // May be null when the code matches no slot; the time text below allows for that.
        const Slot* slot = findSlot(all, r.rtno);
        // The replace calls that follow write to the row appended here, so it must come first.
        w.appendBlank();
        w.replace("datadate", db::Value(r.datadate));
        w.replace("brtno", db::Value(r.rtno));
        w.replace("goodno", db::Value(r.goodno));
        w.replace("ctmno", db::Value(p.ctmno));
        w.replace("remark", db::Value(p.remark));
        w.replace("goodname", db::Value(item(r.goodno)));
        // Joins the slot's two times with "~": 09:00 and 10:00 give "09:00~10:00". A row without a
        // matching slot gets just "~".
        w.replace("rtime", db::Value((slot ? std::string(cp950::rtrim(slot->rbtime)) : std::string()) + "~" +
                                     (slot ? std::string(cp950::rtrim(slot->retime)) : std::string())));
    }
    // Appending leaves the cursor on the last new row; the grid is to start from the first.
    w.goTop();
    grid->refreshFromData();
}

// Passes the work rows to saveClassRows. A refusal keeps the window open with the grid read
// afresh; success reports and closes it.
void Rsalcgen::saveClick() {
    commitPendingInput();
    // Edits made in the grid have to reach the work table first, since saveClassRows is given only
    // its alias.
    grid->commitToData();
    if (const core::Outcome refusal = saveClassRows(session(), alias_)) {
        ui::showOutcome(refusal);
        grid->refreshFromData();
        return;
    }
    core::msgbox("S整批預約產生完成!");
    // Accepted follows a completed save, while the close button ends the window with Rejected.
    done(QDialog::Accepted);
}

// Builds a temporary list of the seven weekdays, lets lookweek pick from it, and puts the answer
// in the week box of the given line, counted from 0 to 4.
void Rsalcgen::weekClick(int line) {
    ui::STextBox* box = weeks[static_cast<size_t>(line)];
    std::string list;
    // Remembers the selected work area, because creating the list can change the selection.
    const std::string before = session().selected();
    db::Cursor* c = workTable(session(), {"weeks C(2)"}, list, &ui::showOutcome);
    // Stays empty if the list could not be created, and then the box is left as it was.
    QString answer;
    if (c) {
        for (const char* d : {"一", "二", "三", "四", "五", "六", "日"}) {
            c->appendBlank();
            c->replace("weeks", db::Value(d));
        }
        c->goTop();
        answer = pick(*this, "lookweek", box, QString(), QString::fromStdString(list));
        // The list is needed only while the picker is open, so it is erased before the earlier
        // selection is restored.
        core::erasetemp(session(), list);
    }
    // Goes back only if an area was selected before and is still in use.
    if (!before.empty() && session().used(before)) session().select(before);
    // bare reduces both the empty cancel answer and the two blanks of the grid's quit to nothing,
    // so neither changes the box.
    if (answer != ui::kNoShow && !bare(answer).empty()) box->typeText(QString::fromStdString(bare(answer)));
    box->setFocus();
}

QString lookweek(db::DataSession& callerSession, QWidget* parent) {
    ui::LookPicker p("lookweek", callerSession, {{"星期別", "weeks", 200}}, nullptr, parent);
    p.setWindowTitle("星期選擇視窗");
    p.bothButtonSets();
    // Makes quitting answer an empty string, which differs from the two blanks set by the grid's
    // own quit.
    p.quitAnswer = ui::PickerForm::QuitAnswer::Empty;
    p.showGrid()->command2Click = [&p] {  // the grid's own quit: two blanks
        // The answer has to be set before release closes the picker.
        p.pkeyvalue = QString(2, ' ');
        p.showGrid()->release(QDialog::Rejected);
    };
    QObject::connect(p.showGrid()->grid(), &QAbstractItemView::clicked, &p, [&p](const QModelIndex& i) {
        if (!i.isValid()) return;
        // choose answers for the current row, so the tapped row must become current first.
        p.showGrid()->setCurrentRow(i.row());
        p.choose();
    });
    p.resize(520, 600);
    // The handlers refer to p by reference, which holds because p lives until open has returned
    // its answer.
    return p.open().toString();
}

}  // namespace hd::bookings
