/*
 * Opens the cashier's touch pick windows in the caller's data session and hands back the chosen
 * key as a string. Each picker builds a Titled window on the stack, gives it columns and tap
 * handlers, and returns what open answers. The seek pickers name the view they search, while the
 * look pickers go over the cursor selected in the session, so the right alias has to be current
 * before one is built. The column expressions and handlers hold references to the session, which
 * must outlive the window. registerPickers wraps five of them so that other windows can call them
 * by name.
 */
#include "cashier/pickers.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "cashier/cashier_rules.h"
#include "cashier/lookups.h"
#include "cashier/receipt.h"
#include "core/globals.h"
#include "core/lookup.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/show_outcome.h"

namespace hd::cashier {

namespace {

// What the pickers share: no title bar, the title shown inside, centred, the touch buttons, a
// cancel answering "".
template <class Base>
class Titled : public Base {
public:
    // Takes its own two texts first and forwards the rest to Base, because SeekPicker and
    // LookPicker have different constructor arguments.
    template <class... A>
    Titled(const QString& caption, const QString& title, A&&... a) : Base(std::forward<A>(a)...) {
        this->setWindowTitle(caption);  // recorded by the audit log, not shown
        this->setWindowFlag(Qt::FramelessWindowHint, true);
        this->setTouchLayout(true);
        this->quitAnswer = ui::PickerForm::QuitAnswer::Empty;
        auto* label = ui::touchLabel(this->Form1(), "titlelabel", title, 20);
        // Wrapping together with the width limit makes a long title grow downwards instead of
        // widening the side bar.
        label->setWordWrap(true);
        label->setMaximumWidth(120);
        // Index 0 keeps the title on top. addSideButton inserts at 1, so a button added later
        // lands above one added earlier.
        this->sideLayout()->insertWidget(0, label);
    }
    // A button of the window's own on the side bar, below the title.
    void addSideButton(QWidget* b) { this->sideLayout()->insertWidget(1, b); }
};

std::vector<ui::GridColumn> goodsColumns() {
    return {{"品項代號", "goodno", 170}, {"品項名稱", "goodname", 300}, {"單　　位", "unit", 80}};
}

// The member and operator names of a sale row, from the CTM and SALES the caller has open.
std::vector<ui::GridColumn> saleColumns(db::DataSession& s) {
    // Read once and copied into the amount expression, so the rows keep the same decimals for as
    // long as the window is open.
    const Decimals d = Decimals::inForce();
    return {
        {"銷售單號", "tradeno", 120},
        {"建檔日期", "tradedate", 110},
        {.header = "會員名稱",
         .field = {},
         .width = 150,
         .expr =
             [&s](db::Cursor& c) {
                 // Looked up whenever the expression is evaluated, through the session captured by
                 // reference.
                 return QString::fromStdString(
                     core::getfldname(s, c.value("ctmno"), "ctm", "ctmno", "ctmname").text());
             }},
        {"會員卡號", "vipno", 150},
        {.header = "操作人員",
         .field = {},
         .width = 100,
         .expr =
             [&s](db::Cursor& c) {
                 return QString::fromStdString(
                     core::getfldname(s, c.value("salesno"), "sales", "salesno", "salesname").text());
             }},
        {.header = "銷售金額",
         .field = {},
         .width = 110,
         .expr = [d](db::Cursor& c) { return QString::fromStdString(c.num("tamount").toString(d.amount)); },
         .align = Qt::AlignRight | Qt::AlignVCenter}};
}

// The goods pickers differ only in window name and view; columns, caption and title are the same
// for them.
QString goodsSeek(const char* name, const char* view, db::DataSession& caller, const QString& start,
                  QWidget* parent) {
    Titled<ui::SeekPicker> p("品項選擇視窗", "品項資料選擇視窗", name, caller, view, goodsColumns(), parent);
    return p.open(start).toString();
}

// Taps that pick only on the sale number; a double tap on any other column picks.
void saleTaps(ui::PickerForm& p, bool tapOnNumber) {
    // With tapToPick off, the grid's own single tap no longer picks, and the handlers set below
    // decide what does. The first column's double tap is left as the grid has it.
    ui::ShowGrid* g = p.showGrid();
    g->tapToPick = false;
    g->column2DblClick = [&p] { p.choose(); };
    // Model columns count from 0, so column 0 is the sale number, the first entry of saleColumns.
    // Passing p as the context ends the connection with the picker, which keeps the captured
    // reference valid.
    QObject::connect(g->grid(), &QAbstractItemView::clicked, &p, [&p, tapOnNumber](const QModelIndex& i) {
        if (tapOnNumber && i.isValid() && i.column() == 0) p.choose();
    });
    g->otherDblClick = [&p] { p.choose(); };
}

// A call without a window falls back to the global session, which must then already exist.
db::DataSession& sessionOf(const ui::PickCall& c) {
    return c.caller ? c.caller->session() : *core::globals().session;
}

}  // namespace

QString seekgoodt(db::DataSession& caller, const QString& start, QWidget* parent) {
    return goodsSeek("seekgoodt", "GOODST_SV", caller, start, parent);
}

QString seekgood3(db::DataSession& caller, const QString& start, QWidget* parent) {
    return goodsSeek("seekgood3", "GOODS3_SV", caller, start, parent);
}

QString seekoutp(db::DataSession& caller, const QString& start, QWidget* parent) {
    Titled<ui::SeekPicker> p("銷售資料瀏覽視窗", "銷售資料瀏覽視窗", "seekoutp", caller, "OUTP_SV",
                             saleColumns(caller), parent);
    // True lets a single tap on the sale number pick as well.
    saleTaps(p, true);
    return p.open(start).toString();
}

QString lookoutp(db::DataSession& caller, QWidget* parent, ui::CallerVar* cTradeno) {
    Titled<ui::LookPicker> p("銷售資料選擇視窗", "銷售資料選擇視窗", "lookoutp", caller, saleColumns(caller),
                             cTradeno, parent);
    p.quitAnswer = ui::PickerForm::QuitAnswer::Empty;
    p.sideButton("topbtn")->hide();
    p.sideButton("endbtn")->hide();
    // False leaves the single-tap handler connected but without effect, so picking takes a double
    // tap.
    saleTaps(p, false);
    return p.open().toString();
}

// Leaves the grid's tap setting as it is, unlike the sale lists. The null argument means that the
// pick comes back only as the return value.
QString lookdept(db::DataSession& caller, QWidget* parent) {
    Titled<ui::LookPicker> p("部門資料選擇視窗", "部門資料選擇視窗", "lookdept", caller,
                             std::vector<ui::GridColumn>{{"部門代號", "deptno", 200}}, nullptr, parent);
    p.quitAnswer = ui::PickerForm::QuitAnswer::Empty;
    return p.open().toString();
}

// Builds the columns, selects the list, then opens a window that picks nothing. Its state is the
// ptradeno property: followChosenRow writes it when the chosen row changes, and the reprint button
// reads it when clicked.
void lookoutph(db::DataSession& caller, const std::string& listAlias, bool withMember,
               device::SerialPort& port, QWidget* parent) {
    const Decimals d = Decimals::inForce();
    // Turns a getter and a number of decimals into a column expression. Both are captured by value
    // because the expression lives on after this call returns.
    const auto number = [](int decimals, auto value) {
        return
            [decimals, value](db::Cursor& c) { return QString::fromStdString(value(c).toString(decimals)); };
    };
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    std::vector<ui::GridColumn> cols = {{"銷貨單號", "tradeno", 110}, {"銷貨日期", "tradedate", 100}};
    // The list is the lines themselves: the names are read for the rows shown.
    auto names = std::make_shared<HistoryNames>(caller.db());
    // The member column goes in third place, so columns 1 and 2 stay sale number and date with or
    // without it; the double-tap handlers below count on that. The expressions share ownership of
    // the names object, which lasts as long as any of them.
    if (withMember)
        cols.push_back({.header = "會員名稱",
                        .field = {},
                        .width = 110,
                        .expr = [names](db::Cursor& c) { return QString::fromStdString(names->member(c.str("ctmno"))); }});
    cols.push_back({.header = "品項名稱",
                    .field = {},
                    .width = 170,
                    .expr = [names](db::Cursor& c) { return QString::fromStdString(names->goods(c.str("goodno"))); }});
    cols.push_back({.header = "單位時數(分)",
                    .field = {},
                    .width = 90,
                    .expr = number(0, [](db::Cursor& c) { return c.num("tunitqty"); }),
                    .align = right});
    cols.push_back({.header = "數量",
                    .field = {},
                    .width = 70,
                    .expr = number(d.qty, [](db::Cursor& c) { return c.num("tradeqty"); }),
                    .align = right});
    cols.push_back({.header = "單價",
                    .field = {},
                    .width = 80,
                    .expr = number(d.price, [](db::Cursor& c) { return c.num("saleprice"); }),
                    .align = right});
    // Rounded to the amount decimals before it is formatted: 1.5 × 33.3 is 49.95, shown as 50 when
    // amounts have no decimals.
    cols.push_back({.header = "小計",
                    .field = {},
                    .width = 90,
                    .expr = number(d.amount,
                                   [a = d.amount](db::Cursor& c) {
                                       return (c.num("tradeqty") * c.num("saleprice")).round(a);
                                   }),
                    .align = right});
    // Has to come before the window is built, since the look picker works on the cursor selected
    // in the session.
    caller.select(listAlias);
    Titled<ui::LookPicker> p("銷售明細資料瀏覽視窗", "銷售明細資料瀏覽視窗",
                             withMember ? "lookoutph2" : "lookoutph", caller, cols, nullptr, parent);
    p.bothButtonSets();
    p.setProperty("pfuture1", QString::fromStdString(listAlias));
    // Starts empty, so the property exists before the first row is reported.
    p.setProperty("ptradeno", QString());
    ui::ShowGrid* g = p.showGrid();
    g->tapToPick = false;
    // The sale of the row drawn as chosen is the one reprinted, however it became the current row
    // (a tap on any of its cells, a paging button, the first row at the opening); a double tap on a
    // sale number does nothing, one on a date closes.
    g->column1DblClick = [] {};
    g->column2DblClick = [g] { g->release(); };
    g->command1Click = [g] { g->release(); };
    // Without a current row the number is emptied, so the sale of an earlier row cannot linger and
    // be reprinted.
    ui::followChosenRow(*g->grid(), &p, [&p](db::Cursor* row) {
        p.setProperty("ptradeno", row ? QString::fromStdString(row->padded("tradeno")) : QString());
    });
    QPushButton* reprint = ui::touchPicture(p.Form1(), "reprintbtn", "重印", "print.jpg", 120, 72);
    // The sale number is read at the click, not when the button is made, so it belongs to the row
    // chosen by then. Afterwards the list is selected again, whatever cursor the reprint left
    // current, and the grid gets the focus back from the button.
    QObject::connect(reprint, &QPushButton::clicked, &p, [&p, &caller, &port, g, listAlias] {
        reprintSale(caller, p.property("ptradeno").toString().toStdString(), port, &ui::showOutcome);
        caller.select(listAlias);
        g->grid()->setFocus(Qt::OtherFocusReason);
    });
    p.addSideButton(reprint);
    p.resize(1010, 700);
    // The answer is dropped, since this window is for viewing and reprinting.
    p.open();
}

// Adapts each picker to the PickCall form. lookdept is registered only if its name is still free,
// so a window registered under it earlier stays in place; the other names are registered without
// that check.
void registerPickers() {
    ui::registerPickWindow("seekgoodt",
                           [](const ui::PickCall& c) { return seekgoodt(sessionOf(c), c.value, c.caller); });
    ui::registerPickWindow("seekgood3",
                           [](const ui::PickCall& c) { return seekgood3(sessionOf(c), c.value, c.caller); });
    ui::registerPickWindow("seekoutp",
                           [](const ui::PickCall& c) { return seekoutp(sessionOf(c), c.value, c.caller); });
    ui::registerPickWindow("lookoutp", [](const ui::PickCall& c) {
        db::DataSession& s = sessionOf(c);
        // An empty alias means the caller has already selected the cursor, which is then used as
        // it stands.
        if (!c.listAlias.isEmpty()) s.select(c.listAlias.toStdString());
        return lookoutp(s, c.caller);
    });
    // The staff window's department search; one of its kind (the staff subsystem registers none).
    if (!ui::pickWindow("lookdept"))
        ui::registerPickWindow("lookdept", [](const ui::PickCall& c) {
            db::DataSession& s = sessionOf(c);
            if (!c.listAlias.isEmpty()) s.select(c.listAlias.toStdString());
            return lookdept(s, c.caller);
        });
}

}  // namespace hd::cashier
