/*
 * Builds one report window in two kinds, turns its filter boxes into an InOutFilter and shows and
 * prints the rows read. The constructor creates the work table first, then the filter rows, the
 * grid and the print bar, and last the keyboard tracking, which needs all the boxes to exist.
 * Loading checks the keys and dates, lets the reader of its kind fill the work table and reloads
 * the grid; printing takes the same table and adds the filter values as report variables. Controls
 * of the other kind stay null, and the code tests for that. The destructor erases the work table.
 */
#include "visits/inout_windows.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "core/globals.h"
#include "core/msgbox.h"
#include "core/tables.h"
#include "inventory/search_dialogs.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/controls/range_selectors.h"
#include "ui/dialogs/calendar.h"
#include "ui/dialogs/ebook.h"
#include "ui/forms/adjust.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/tutorial.h"
#include "ui/forms/window_table.h"
#include "ui/grids/listgrid.h"
#include "ui/reports/prtseter.h"
#include "ui/reports/report_dispatch.h"
#include "ui/reports/report_window.h"
#include "ui/style.h"
#include "visits/inout_reports.h"

namespace hd::visits {

namespace {

QString bare(const QString& s) {
    return QString::fromStdString(std::string(cp950::trim(s.toStdString())));
}

// A null box counts as blank, so callers need no test of their own.
std::string text(QLineEdit* box) {
    return box ? std::string(cp950::trim(box->text().toStdString())) : std::string();
}

// Shared by both ends of the member range and the single member box, so they look up alike. The
// alias ctm and the order ctmn are the ones the constructor opens.
ui::KeyLookupOptions memberKey() {
    return ui::keyLookup("seekctm", "ctm", "ctmno", "ctmn");
}

}  // namespace

InOutReport::InOutReport(Kind k, Clock clock, QWidget* parent)
    : StdForms(k == Kind::Totals ? "ptotinout" : "pdayinout", parent), kind(k), clock_(std::move(clock)) {
    const bool totals = kind == Kind::Totals;
    const QString title = totals ? "入出場統計查詢系統" : "入場明細查詢系統";
    setWindowTitle(title);
    pcondflag = 3;
    pxytype = 5;
    core::Globals& g = core::globals();
    // Opened before any member box is built, since memberKey() refers to this alias and order.
    session().use("CTM", "ctm").setOrder("ctmn");
    // The field list must suit the reader that loadClick picks for the same kind, because the
    // reader fills the columns by name.
    const ui::ReportWork work(session(), totals ? totInOutFields() : dayInOutFields());
    pgridtfile = work.file;
    pgridalias = work.alias;
    // Rows 0 and 1 hold the heading and the dates. The builders below take `row` by reference and
    // advance it, so their order is the order on screen.
    int row = 2;

    auto* lay = new QGridLayout(Form1());
    lay->setContentsMargins(16, 10, 16, 10);
    lay->setVerticalSpacing(8);
    QLabel* heading = ui::touchLabel(Form1(), "titlelabel", title, 26);
    heading->setStyleSheet(ui::headingStyle(0));
    lay->addWidget(heading, 0, 0, 1, 4);

    dates = new ui::PChoiceX(Form1());
    dates->Slabel1->setCaption("入場日期 從");
    // The end date starts as today's; without one a read finds nothing, as an empty `to` selects
    // no visits.
    dates->xendno->setText(QString::fromStdString(g.showDate(g._xtoday)));
    lay->addWidget(dates, 1, 0, 1, 2);
    lay->addLayout(ui::calendarPictures(*this,
                                        [this](bool end) {
                                            ui::pickDateInto(
                                                end ? dates->xendno : dates->xbeginno, [this](const Date& d) {
                                                    return ui::Calendar::pick(d, this, &session());
                                                });
                                        }),
                   1, 2, 1, 2);

    // The three calls depend on their order: the last one uses the boxes made by the first and the
    // grid made by the second.
    buildFilterRows(lay, totals, row);
    buildListAndPictures(lay, totals, row);
    trackInputsAndPicker();
    resize(1016, 728);
}

// Makes `members` for Totals, and `member`, `goodname` and `overtime` for Days; the pointers of
// the other kind keep their null. Each grid row is advanced by its last item, so a box and its
// button share one row.
void InOutReport::buildFilterRows(QGridLayout* lay, bool totals, int& row) {
    // The box must really be a ui::InputBox, since the cast is unchecked. `picker` is kept as a
    // bare pointer, so pass string literals only. `pick` is read at the click and may be set after
    // the button is made.
    const auto searchPic = [this](const char* name, QLineEdit* box, const char* picker) {
        QPushButton* b = ui::touchButton(Form1(), name, "查", 64, 44);
        connect(b, &QPushButton::clicked, this, [this, box, picker] {
            const QString a = pick ? pick(picker, QString(10, ' ')) : QString();
            // A cancelled pick comes back blank and leaves the box as it was; the focus returns to
            // the box either way.
            if (!bare(a).isEmpty()) static_cast<ui::InputBox*>(box)->typeText(bare(a));
            box->setFocus();
        });
        return b;
    };
    if (totals) {
        members = new ui::PChoiceW(Form1());
        members->Slabel1->setCaption("會員代號 從");
        for (ui::BGetKey* b : {members->xbeginno, members->xendno}) {
            // Assigns only the KeyLookupOptions part of the control; the rest of its state is
            // untouched.
            static_cast<ui::KeyLookupOptions&>(*b) = memberKey();
            b->setMaxLength(10);
            b->setMinimumWidth(170);
        }
        members->xbeginno->pdispvalue = 0;
        members->xendno->pdispvalue = 2;  // the highest member number
        lay->addWidget(members, row, 0, 1, 2);
        auto* pics = new QHBoxLayout;
        pics->addWidget(searchPic("ctmfrompic", members->xbeginno, "seekctm"));
        pics->addWidget(searchPic("ctmtopic", members->xendno, "seekctm"));
        pics->addStretch(1);
        lay->addLayout(pics, row++, 2, 1, 2);
    } else {
        member = new ui::FGetKey(Form1(), "fgetkey1", "會員代號");
        static_cast<ui::KeyLookupOptions&>(*member) = memberKey();
        member->text1->setMaxLength(10);
        member->label1->setFixedWidth(96);
        lay->addWidget(member, row, 0, 1, 2);
        lay->addWidget(searchPic("ctmpic", member->text1, "seekctm"), row++, 2, Qt::AlignLeft);
    }
    auto* shiftRow = new QHBoxLayout;
    QLabel* shiftCaption = ui::touchLabel(Form1(), "shiftcaption", "班別", 17);
    shiftCaption->setFixedWidth(96);
    shiftRow->addWidget(shiftCaption);
    shift = new ui::STextBox(Form1(), "schno");
    shift->setMaxLength(20);
    shift->setMinimumHeight(40);
    shiftRow->addWidget(shift, 1);
    lay->addLayout(shiftRow, row, 0, 1, 2);
    QPushButton* shiftPic = ui::touchButton(Form1(), "shiftpic", "查", 64, 44);
    // Unlike the searchPic buttons, this one passes an empty start value and sets the focus itself
    // only when nothing was chosen.
    connect(shiftPic, &QPushButton::clicked, this, [this] {
        const QString a = pick ? pick("seekpossch", QString()) : QString();
        if (!bare(a).isEmpty())
            shift->typeText(bare(a));
        else
            shift->setFocus();
    });
    lay->addWidget(shiftPic, row++, 2, Qt::AlignLeft);

    goods = new ui::FGetKey(Form1(), "fgetkey2", "商品代號");
    static_cast<ui::KeyLookupOptions&>(*goods) = inventory::goodsKey();
    goods->label1->setFixedWidth(96);
    lay->addWidget(goods, row, 0, 1, 2);
    auto* goodsRow = new QHBoxLayout;
    goodsRow->addWidget(searchPic("goodspic", goods->text1, "seekgood"));
    if (!totals) {
        goodname = new QLineEdit(Form1());
        goodname->setObjectName("goodname");
        goodname->setReadOnly(true);
        goodname->setFocusPolicy(Qt::NoFocus);
        goodname->setMinimumHeight(40);
        goodsRow->addWidget(ui::touchLabel(Form1(), "goodnamecaption", "商品名稱", 17));
        goodsRow->addWidget(goodname, 1);
        // Keeps the name in step when the box is left. loadClick calls showGoodsName() as well,
        // because a touch on its picture does not leave the box.
        goods->text1->afterLeave = [this] { showGoodsName(); };
        overtime = new QCheckBox("逾時", Form1());
        overtime->setObjectName("overtime");
        overtime->setStyleSheet("font-size:17px;");
        goodsRow->addWidget(overtime);
    }
    goodsRow->addStretch(1);
    lay->addLayout(goodsRow, row++, 2, 1, 2);
}

// The second string of each column is a field of totInOutFields() or dayInOutFields(); renaming a
// field there means changing it here and in the reader too.
void InOutReport::buildListAndPictures(QGridLayout* lay, bool totals, int& row) {
    list = new ui::ListGrid(Form1(), "grid1");
    if (totals)
        list->bind(session(), pgridalias.toStdString(),
                   {{"會員代號", "ctmno", 100},
                    {"會員名稱", "ctmname", 120},
                    {"總時數(分)", "useqty", 100},
                    {"地址", "addressc", 200},
                    {"電話", "tel1", 110},
                    {"手機", "mobtel", 110},
                    {"次數", "times", 70},
                    {"總時數", "useqty2", 90}});
    else
        list->bind(session(), pgridalias.toStdString(),
                   {{"入場日期", "indate", 110},
                    {"時間", "mtime", 90},
                    {"使用分鐘", "useqty", 90},
                    {"會員名稱", "ctmname", 130},
                    {"商品名稱", "goodname", 170},
                    {"出場日期", "outdate", 110},
                    {"時間", "mltime", 90},
                    {" 使用時數", "useqty2", 100}});
    list->setMinimumHeight(260);
    lay->addWidget(list, row, 0, 1, 4);
    // The list takes the spare height; the picture row and the print bar below keep their own.
    lay->setRowStretch(row++, 1);

    // Made before the picture row, because reportPictures() is handed both the list and this bar.
    prtseter = new ui::PrtSeter(Form1());
    prtseter->runbtn = [this](int k, int b, int e, const QString& x) { runReport(k, b, e, x); };
    prtseter->hide();

    lay->addLayout(ui::reportPictures(*this, list, prtseter,
                                      {{"iload", "資料代入", [this] { loadClick(); }},
                                       {"iclear", "清除", [this] { clearClick(); }},
                                       totals ? "ptotinout" : "pdayinout"}),
                   row++, 0, 1, 4);
    lay->addWidget(prtseter, row, 0, 1, 4);
    lay->setColumnStretch(3, 1);
}

void InOutReport::trackInputsAndPicker() {
    ui::trackKeyboardInput(*this, dates->xbeginno, "入場日期 從");
    ui::trackKeyboardInput(*this, dates->xendno, "入場日期 至");
    if (members) {
        ui::trackKeyboardInput(*this, members->xbeginno, "會員代號 從");
        ui::trackKeyboardInput(*this, members->xendno, "會員代號 至");
    }
    if (member) ui::trackKeyboardInput(*this, member->text1, "會員代號");
    ui::trackKeyboardInput(*this, shift, "班別");
    ui::trackKeyboardInput(*this, goods->text1, "商品代號");
    ui::listTakesKeyboardTarget(*this, list);
    // Held in a public std::function, so the pickers can be replaced without touching the buttons;
    // those treat an unset one as nothing chosen.
    pick = [this](const QString& picker, const QString& start) { return ui::pickedKey(this, picker, start); };
}

// Releases the work table the constructor made, so each window must keep its own pgridalias
// unchanged while it lives.
InOutReport::~InOutReport() {
    ui::eraseReportWork(session(), pgridalias);
}

void InOutReport::initFormSet() {
    puserright = "1111111111";
}

// Finds a button by its object name; null when there is none.
QPushButton* InOutReport::picture(const QString& name) const {
    return Form1()->findChild<QPushButton*>(name);
}

// These names are also the ones registerInOutWindows() gives to the adjust windows, so change both
// together.
QString InOutReport::layout() const {
    return kind == Kind::Totals ? "rptotinout" : "rpdayinout";
}

// Does nothing for Totals, which has no name box. A blank or unknown goods number clears the name,
// so an old one does not linger.
void InOutReport::showGoodsName() {
    if (!goodname) return;
    const std::string no = text(goods->text1);
    const auto g = no.empty() ? std::nullopt : goodsFacts(session().db(), no);
    goodname->setText(g ? QString::fromStdString(g->goodname) : QString());
}

// Any failed check returns before the reader is called, so the work table and the grid keep the
// last result.
void InOutReport::loadClick() {
    commitPendingInput();
    core::Globals& g = core::globals();
    // A touch leaves a box without its leave test: the keys are tested now; blank is no filter.
    std::vector<ui::FGetKey*> keys{goods};
    if (member) keys.push_back(member);
    for (ui::FGetKey* k : keys)
        if (!text(k->text1).empty() && !k->check()) return;
    if (members)
        for (ui::BGetKey* b : {members->xbeginno, members->xendno})
            if (!text(b).empty() && !b->check()) return;
    showGoodsName();
    InOutFilter f;
    const std::string from = text(dates->xbeginno), to = text(dates->xendno);
    core::Outcome refusal;
    // A blank start date is left empty in the filter and means no lower limit; a text that cannot
    // be parsed stops the load with the parser's own message.
    if (!from.empty()) {
        const auto d = g.parseDate(from, &refusal);
        if (!d) {
            core::msgbox(refusal);
            return;
        }
        f.from = *d;
    }
    if (!to.empty()) {
        const auto d = g.parseDate(to, &refusal);
        if (!d) {
            core::msgbox(refusal);
            return;
        }
        f.to = *d;
    }
    if (members) {
        f.fromCtmno = text(members->xbeginno);
        f.toCtmno = text(members->xendno);
    }
    if (member) f.ctmno = text(member->text1);
    f.schno = text(shift);
    f.goodno = text(goods->text1);
    // Totals has no overtime box, so the null test makes this false there.
    f.overtimeOnly = overtime && overtime->isChecked();
    const std::string alias = pgridalias.toStdString();
    // The clock is read anew at each load, so pressing it again brings the time of guests still
    // inside up to date.
    const long long n = kind == Kind::Totals ? readTotInOut(session(), alias, f, clock_())
                                             : readDayInOut(session(), alias, f, clock_());
    // The reader left the table alone, so the grid still matches it and is not reloaded.
    if (n == 0) {
        core::msgbox("S查無資料");
        return;
    }
    list->reload();
    list->first();
}

void InOutReport::clearClick() {
    ui::clearReportWork(session(), pgridalias, list);
}

void InOutReport::exitClick() {
    if (QAbstractButton* b = prtseter->button("exitbtn")) b->click();  // logs the exit and closes
}

// Reads the filter values from the boxes at the time of printing and hands them over by name; the
// rows come from the work table as last loaded. The member variables are set only for the kind
// that has the boxes.
void InOutReport::runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) {
    core::Globals& g = core::globals();
    report::Values vars = ui::decimalValues();
    // Gives a real date when the text parses and an empty string when it is blank or does not, so
    // a missing limit is no error here.
    const auto dateValue = [&](ui::STextBox* b) {
        const auto d = g.parseDate(text(b));
        return d ? QVariant(QDate(d->year(), d->month(), d->day())) : QVariant(QString());
    };
    vars["ldBdate"] = dateValue(dates->xbeginno);
    vars["ldEdate"] = dateValue(dates->xendno);
    vars["lcSchno"] = QString::fromStdString(text(shift));
    vars["lcGoodno"] = QString::fromStdString(text(goods->text1));
    if (members) {
        vars["lcBctmno"] = QString::fromStdString(text(members->xbeginno));
        vars["lcEctmno"] = QString::fromStdString(text(members->xendno));
    }
    if (member) vars["lcCtmno"] = QString::fromStdString(text(member->text1));
    ui::printReportWork(*this, pgridalias, list, lnPrint, layout(), lnBpageno, lnEpageno, lcXr2exp_prg, vars);
}

void registerInOutWindows() {
    using Kind = InOutReport::Kind;
    // The lambda keeps its own copy of `k`. The window is a local, so it is destroyed as soon as
    // run() returns, and its work table is erased with it.
    for (Kind k : {Kind::Totals, Kind::Days}) {
        const bool totals = k == Kind::Totals;
        ui::registerWindow(totals ? "ptotinout" : "pdayinout", totals ? "入出場統計" : "入場明細",
                           [k](QWidget* parent, const QVariantList&) {
                               InOutReport w(k, systemClock(), parent);
                               w.run();
                               return QVariant();
                           });
    }
    using T = ui::AdjustWindow::Template;
    ui::registerAdjustWindow({"scr_ptotinout", T::Report, "調整處理視窗", {{"入出場統計表", "rptotinout"}}});
    ui::registerAdjustWindow({"scr_pdayinout", T::Report, "調整處理視窗", {{"入場明細表", "rpdayinout"}}});
}

}  // namespace hd::visits
