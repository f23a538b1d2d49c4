/*
 * Runs two touch windows for returning saved sales: one finds and picks the lines to give back,
 * the other splits a whole-ticket refund over the kinds of payment. Both hold no sale logic of
 * their own; the loads fill a work table in the caller's session, the grid shows and edits that
 * table, and saveReturns reads the chosen rows from it. For a whole ticket the order is fixed:
 * look the sale up, settle the split, load its lines, save. Results go back through references
 * given to the constructors, so the caller's variables must outlive the windows.
 */
#include "sales/returns_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/globals.h"
#include "core/msgbox.h"
#include "documents/sale_document.h"
#include "inventory/pickers.h"
#include "platform/text/cp950.h"
#include "sales/window_kit.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/dialogs/calendar.h"
#include "ui/dialogs/keypads.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"
#include "ui/grids/listgrid.h"
#include "ui/style.h"

namespace hd::sales {

namespace {

// Rounding and the number of decimals shown are left to Decimal::toString; callers pass the
// decimals in force for amounts, prices or quantities.
QString shown(const Decimal& v, int decimals) {
    return QString::fromStdString(v.toString(decimals));
}

constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// Commas are dropped before parsing, so "1,250" reads as 1250. Text that does not parse, an empty
// box included, counts as zero and raises no message.
Decimal typed(ui::STextBox* b) {
    return Decimal::parse(b->text().trimmed().remove(',').toStdString()).value_or(Decimal());
}

ui::SLabel* label(QWidget* parent, const QString& name, const QString& caption) {
    auto* l = new ui::SLabel(parent, name, caption);
    ui::setPixelFont(l, 18);
    return l;
}

}  // namespace

// ---------------------------------------------------------------- backpay

Backpay::Backpay(Refund& refund, QWidget* parent, db::DataSession* callerSession, const SaleForReturn* sale)
    : StdForms("backpay", parent, callerSession), refund_(refund) {
    setWindowTitle("退貨退款方式輸入視窗");
    pcondflag = 3;
    pxytype = 5;
    const int amo = cashier::Decimals::inForce().amount;
    auto* lay = new QGridLayout(Form1());
    lay->setContentsMargins(16, 12, 16, 12);
    auto* title = new QLabel("退貨退款方式輸入視窗", Form1());
    title->setStyleSheet(ui::headingStyle(22));
    lay->addWidget(title, 0, 0, 1, 3);
    lay->addWidget(label(Form1(), "slabel0", "退貨總計"), 1, 0);
    // The total is for reference only: it is not recalculated while the kinds are edited, and
    // okClick does not write it back.
    total = new ui::STextBox(Form1(), "totamo");
    total->setEnabled(false);
    total->setText(shown(refund.total, amo));
    lay->addWidget(total, 1, 1);
    const char* captions[] = {"收現金額",
                              "刷卡金額",
                              "禮券金額",
                              "預付卡額",
                              "其它1",
                              sale && sale->writeOff ? "沖銷預收" : "其它2",
                              sale && sale->pointsDiscount ? "點數折讓" : "其它3"};
    // The captions above, these values and the pointers in okClick share one order. Change one
    // list and the others must follow, or an amount lands under another kind.
    const Decimal values[] = {refund.cash, refund.card, refund.bill, refund.pcard,
                              refund.oth1, refund.oth2, refund.oth3};
    // Box i sits in grid row i + 2, so the seven take rows 2 to 8. The note below uses row 9, the
    // card type row 10 and the buttons row 11; an eighth kind would have to push those down.
    for (int i = 0; i < 7; ++i) {
        lay->addWidget(label(Form1(), QString("slabel%1").arg(i + 1), captions[i]), i + 2, 0);
        amounts[i] = new ui::STextBox(Form1(), QString("amount%1").arg(i + 1));
        amounts[i]->setText(shown(values[i], amo));
        amounts[i]->setValidator(pictureValidator(amo, amounts[i]));
        amounts[i]->setAlignment(Qt::AlignRight);
        ui::trackKeyboardInput(*this, amounts[i], captions[i]);
        lay->addWidget(amounts[i], i + 2, 1);
    }
    // The points discount was no money: it goes back as the points it spent.
    if (sale && sale->pointsDiscount) amounts[6]->setEnabled(false);
    // Without a sale, or with nothing given back besides money, the row stays empty. The amount is
    // shown so that the clerk can see why the split comes to less than what the sale is credited
    // with.
    if (sale && sale->withoutMoney > Decimal()) {
        auto* note =
            new QLabel("另沖回折讓及簽帳金額 " + shown(sale->withoutMoney, amo) + ",不退款", Form1());
        note->setObjectName("withoutmoney");
        ui::setPixelFont(note, 16);
        lay->addWidget(note, 9, 0, 1, 3);
    }
    lay->addWidget(label(Form1(), "slabel8", "信用卡別"), 10, 0);
    cardType = new ui::OpKey(Form1(), "cardtype", 5);
    cardType->setCaptions({"VISA", "MASTER", "JCB", "大萊", "其它"});
    lay->addWidget(cardType, 10, 1, 1, 2);
    auto* cardNo = ui::touchButton(Form1(), "cardno", "卡號", 96, 48);
    auto* keyboard = ui::touchButton(Form1(), "keyboard", "鍵盤", 96, 48);
    auto* ok = ui::touchButton(Form1(), "okbtn", "確定", 96, 48);
    auto* cancel = ui::touchButton(Form1(), "cancelbtn", "取消", 96, 48);
    auto* row = new QHBoxLayout;
    for (QPushButton* b : {cardNo, keyboard, ok, cancel}) row->addWidget(b);
    lay->addLayout(row, 11, 0, 1, 3);
    connect(cardNo, &QPushButton::clicked, this, &Backpay::cardClick);
    connect(keyboard, &QPushButton::clicked, this, [this] { ui::keyboardButton(*this); });
    connect(ok, &QPushButton::clicked, this, &Backpay::okClick);
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
    // Kept as a replaceable function, which cardClick tests before calling. A blank card number
    // answers nothing, whatever type was picked; a result without a type counts as type 1.
    cardKeypad = [this]() -> std::optional<std::pair<QString, int>> {
        const QVariant v = ui::openWindow("idnoadd", this, {0, 0}, "卡號");
        const QVariantMap m = v.toMap();
        if (m.value("cIdno").toString().trimmed().isEmpty()) return std::nullopt;
        return std::make_pair(m.value("cIdno").toString(), m.value("nCardtype", 1).toInt());
    };
}

// Input still pending is committed first, so that the last box typed in is read with its new
// value. The amounts then go straight into the caller's Refund, the disabled points box included,
// which hands back the value it was opened with. Leaving by 取消 ends with 0 and writes none of
// them.
void Backpay::okClick() {
    commitPendingInput();
    Decimal* into[] = {&refund_.cash, &refund_.card, &refund_.bill, &refund_.pcard,
                       &refund_.oth1, &refund_.oth2, &refund_.oth3};
    for (int i = 0; i < 7; ++i) *into[i] = typed(amounts[i]);
    done(1);
}

// The type is clamped to the five buttons, so 0 checks the first and 9 the last. No card entered
// leaves the present choice alone.
void Backpay::cardClick() {
    // Neither the card type nor the number is kept with the return.
    if (auto card = cardKeypad ? cardKeypad() : std::nullopt)
        if (QRadioButton* b = cardType->button(std::clamp(card->second, 1, 5))) b->setChecked(true);
}

// ---------------------------------------------------------------- backoutp

Backoutp::Backoutp(const QString& salesno, const QString& work, QString& lcBadtno,
                   db::DataSession& callerSession, QWidget* parent)
    : StdForms("backoutp", parent, &callerSession), work_(work.toStdString()), lcBadtno_(lcBadtno) {
    setWindowTitle("退貨明細瀏覽視窗");
    pcondflag = 3;
    pxytype = 5;
    core::Globals& g = core::globals();
    // The business date and the warehouse are the cashier's open sale's.
    businessDate_ = g._xtoday;
    // The open sale is looked up in the caller's session under the alias outp_v. When it is not
    // open, or stands past its last row, the business date stays today's and the warehouse keeps
    // its initial value; an empty date on the sale also leaves today's.
    if (db::Cursor* sale = session().cursor("outp_v"); sale && !sale->eof()) {
        if (!sale->date("tradedate").isEmpty()) businessDate_ = sale->date("tradedate");
        stno_ = std::string(cp950::rtrim(sale->str("stno")));
    }

    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(12, 8, 12, 8);
    auto* top = new QGridLayout;
    auto* title = new QLabel("退貨明細瀏覽視窗", Form1());
    title->setStyleSheet(ui::headingStyle(24));
    top->addWidget(title, 0, 0, 1, 4);
    top->addWidget(label(Form1(), "slabel1", "處理人員"), 1, 0);
    staff = new ui::STextBox(Form1(), "salesno");
    staff->setEnabled(false);
    staff->setText(salesno.trimmed());
    top->addWidget(staff, 1, 1);
    auto* staffName = new QLabel(QString::fromStdString(nameOf(session().db(), "SALES", "salesno",
                                                               "salesname", salesno.toStdString())),
                                 Form1());
    staffName->setObjectName("salesname");
    top->addWidget(staffName, 1, 2);
    top->addWidget(label(Form1(), "slabel2", "品項代號"), 2, 0);
    goods = new ui::STextBox(Form1(), "goodno");
    goods->setMaxLength(20);
    top->addWidget(goods, 2, 1);
    auto* goodsSeek = ui::touchButton(Form1(), "goodseek", "查", 56, 44);
    top->addWidget(goodsSeek, 2, 2, Qt::AlignLeft);
    top->addWidget(label(Form1(), "slabel3", "退貨日期"), 3, 0);
    returnDate = new ui::STextBox(Form1(), "backdate");
    // This date only steers the search for sold lines. The return documents are dated by
    // businessDate_, so changing it here does not move them.
    returnDate->setText(QString::fromStdString(g.showDate(g._xtoday)));
    top->addWidget(returnDate, 3, 1);
    auto* cal = ui::touchButton(Form1(), "calendar", "日曆", 72, 44);
    top->addWidget(cal, 3, 2, Qt::AlignLeft);
    auto* dayRow = new QHBoxLayout;
    dayRow->addWidget(label(Form1(), "slabel4", "含"));
    days = new ui::Spin(Form1(), "days");
    // 0 reads the chosen day alone. With 3, a date of the 10th reads lines dated the 7th to the
    // 10th.
    days->setRange(0, 999);
    dayRow->addWidget(days);
    dayRow->addWidget(label(Form1(), "slabel5", "天前再點查詢鈕讀入"));
    auto* query = ui::touchButton(Form1(), "querybtn", "查詢銷貨(&O)", 140, 44);
    dayRow->addWidget(query);
    dayRow->addStretch(1);
    top->addLayout(dayRow, 4, 0, 1, 4);
    top->addWidget(label(Form1(), "slabel6", "目前單號"), 5, 0);
    currentSale = new ui::STextBox(Form1(), "nowtradeno");
    // Not typed in: it is filled by tapping a sale number in the grid, and wholeClick takes its
    // sale from here.
    currentSale->setEnabled(false);
    top->addWidget(currentSale, 5, 1);
    auto* qtyFocus = ui::touchButton(Form1(), "qtyfocus", "修改數量<F3>", 150, 44);
    top->addWidget(qtyFocus, 5, 2, Qt::AlignLeft);
    top->setColumnStretch(3, 1);
    lay->addLayout(top);
    // The grid has to exist before the next call, which hands it to the paging buttons and
    // connects its signals.
    buildReturnGrid(lay);
    buildActionsAndBindings(lay, goodsSeek, cal, query, qtyFocus);
    resize(1000, 700);
}

// Columns with a field name show that field; those with an empty name get their text from a
// function run on the row's cursor.
void Backoutp::buildReturnGrid(QVBoxLayout* lay) {
    const cashier::Decimals dec = cashier::Decimals::inForce();
    grid = new ui::ListGrid(Form1(), "grid1");
    const int amo = dec.amount, qty = dec.qty, pri = dec.price;
    // The functions below capture this pointer by value and look names up while the grid draws, so
    // the session's database has to stay in place as long as the grid does.
    db::Database* data = &session().db();
    // cellTapped knows columns by position: 0 is the sale number, 7 the quantity to return, 8 the
    // choice mark. Inserting or moving a column means changing those numbers as well.
    grid->bind(session(), work_,
               {{"消費單號", "tradeno", 100},
                {"銷貨日期", "tradedate", 100},
                {"客戶名稱", "", 90,
                 [data](db::Cursor& c) {
                     return QString::fromStdString(nameOf(*data, "CTM", "ctmno", "ctmname", c.str("ctmno")));
                 }},
                {"品項名稱", "", 150,
                 [data](db::Cursor& c) {
                     QString name = QString::fromStdString(
                         nameOf(*data, "GOODS", "goodno", "goodname", c.str("goodno")));
                     const QString rem = QString::fromStdString(std::string(cp950::rtrim(c.str("rem"))));
                     return rem.isEmpty() ? name : name + rem;
                 }},
                {"數量",
                 "",
                 60,
                 [qty](db::Cursor& c) { return shown(c.num("tradeqty"), qty); },
                 false,
                 {},
                 {},
                 kRight},
                {"單價",
                 "",
                 70,
                 [pri](db::Cursor& c) { return shown(c.num("saleprice"), pri); },
                 false,
                 {},
                 {},
                 kRight},
                {"小計",
                 "",
                 80,
                 [amo](db::Cursor& c) {
                     // Worked out from the quantity sold, not from the quantity to return: a line
                     // of 3 with 1 going back still shows the amount of 3.
                     return shown(cashier::lineAmount(c.num("tradeqty"), c.num("saleprice"), amo), amo);
                 },
                 false,
                 {},
                 {},
                 kRight},
                {"退貨數",
                 "",
                 64,
                 [qty](db::Cursor& c) { return shown(c.num("tradeqty2"), qty); },
                 false,
                 {},
                 {},
                 kRight},
                {"選取", "", 48, [](db::Cursor& c) { return QString(c.integer("chomark") == 1 ? "✔" : ""); }},
                {"班別", "schno", 64},
                {"操作人員", "salesno", 72},
                {"單位時數", "tunitqty", 64}});
    grid->setMinimumHeight(300);
    lay->addWidget(grid, 1);
}

void Backoutp::buildActionsAndBindings(QVBoxLayout* lay, QPushButton* goodsSeek, QPushButton* cal,
                                       QPushButton* query, QPushButton* qtyFocus) {
    auto* actions = new QHBoxLayout;
    auto* single = ui::touchButton(Form1(), "singlebtn", "單筆退貨(&Y)", 140, 52);
    auto* whole = ui::touchButton(Form1(), "wholebtn", "全單退貨(&B)", 140, 52);
    auto* reopen = ui::touchButton(Form1(), "reopenbtn", "退貨重開(&U)", 140, 52);
    auto* keyboard = ui::touchButton(Form1(), "keyboard", "鍵盤", 80, 52);
    auto* exit = ui::touchButton(Form1(), "exitbtn", "結束(&E)", 110, 52);
    for (QPushButton* b : {single, whole, reopen, keyboard}) actions->addWidget(b);
    pagingPictures(Form1(), grid, actions, 72, 52);
    actions->addStretch(1);
    actions->addWidget(exit);
    lay->addLayout(actions);

    ui::trackKeyboardInput(*this, days, "天數");
    // editingFinished comes on Enter and again when the box loses focus. The isModified test, with
    // the flag cleared in goodsEntered, keeps the second signal from loading the same goods again
    // and wiping quantities and choices already made.
    connect(goods, &QLineEdit::editingFinished, this, [this, qtyFocus] {
        // An empty code loads nothing and hands the focus on to 修改數量.
        if (goods->text().trimmed().isEmpty())
            qtyFocus->setFocus();
        else if (goods->isModified())
            goodsEntered();
    });
    connect(goodsSeek, &QPushButton::clicked, this, &Backoutp::goodsSeekClick);
    connect(cal, &QPushButton::clicked, this, &Backoutp::dateClick);
    connect(query, &QPushButton::clicked, this, &Backoutp::dateLoadClick);
    connect(grid, &ui::ListGrid::cellClicked, this, &Backoutp::cellTapped);
    connect(single, &QPushButton::clicked, this, &Backoutp::singleClick);
    connect(whole, &QPushButton::clicked, this, [this] { wholeClick(false); });
    connect(reopen, &QPushButton::clicked, this, [this] { wholeClick(true); });
    connect(keyboard, &QPushButton::clicked, this, [this] { ui::keyboardButton(*this); });
    connect(exit, &QPushButton::clicked, this, &Backoutp::exitClick);
    connect(qtyFocus, &QPushButton::clicked, this, [this] { grid->setFocus(); });

    // These four are replaceable functions, so the handlers can run with other sources of input
    // than the dialogs set here.
    pickGoods = [this] { return inventory::seekgood(session(), QString(), this); };
    pickDate = [this](const Date& d) { return ui::Calendar::pick(d, this, &session()); };
    // The split edits r in place and answers true only when the window ended through 確定. It reads
    // splitting_ for its captions and note, so that member must be filled before the call.
    refundSplit = [this](Refund& r) {
        Backpay w(r, this, &session(), &splitting_);
        w.run();
        return w.result() == 1;
    };
    quantityKeypad = [this](const Decimal& start) {
        return ui::openKeypad(this, {"qtyadd", "退貨數", {}, start, cashier::Decimals::inForce().qty});
    };
}

// Needed after each load, since the rows under the grid have been replaced and the old position
// means nothing.
void Backoutp::reload() {
    grid->reload();
    grid->first();
}

void Backoutp::goodsEntered() {
    // Cleared before the load and its message box: showing the message takes the focus from the
    // box, which can signal editingFinished once more.
    goods->setModified(false);
    const std::string code = goods->text().trimmed().toStdString();
    if (code.empty()) return;
    if (loadGoodsLines(session(), work_, code) == 0) core::msgbox("S 此貨品目前無銷貨明細可退貨");
    reload();
}

void Backoutp::goodsSeekClick() {
    const QString no = pickGoods ? pickGoods() : QString();
    if (no.trimmed().isEmpty()) return;
    goods->setText(no.trimmed());
    // Called directly because setText leaves the box unmodified, so the editingFinished handler
    // would not load the goods picked here.
    goodsEntered();
}

void Backoutp::dateClick() {
    ui::pickDateInto(returnDate, pickDate);
}

void Backoutp::dateLoadClick() {
    // Both the date and the day count may still be in the middle of being typed; committing first
    // makes the search use what is on screen.
    commitPendingInput();
    core::Globals& g = core::globals();
    core::Outcome refusal;
    // Two cases end here: text that is no date, where parseDate may have given its own message,
    // and an empty date, where the general prompt is shown instead.
    const auto d = g.parseDate(returnDate->text().trimmed().toStdString(), &refusal);
    if (!d || d->isEmpty()) {
        core::msgbox(refusal ? refusal : core::Outcome::info("請輸入退貨日期"));
        return;
    }
    if (loadDateLines(session(), work_, *d, days->value()) == 0) core::msgbox("S 此貨品目前無銷貨明細可退貨");
    reload();
}

void Backoutp::cellTapped(int row, int column) {
    // The row is made current first, because the cursor fetched next is the work table's own and
    // the edits below go to the row it stands on.
    grid->setCurrent(row);
    db::Cursor& c = session().at(work_);
    if (c.eof()) return;
    if (column == 0) {
        currentSale->setText(QString::fromStdString(std::string(cp950::rtrim(c.str("tradeno")))));
    } else if (column == 8) {
        // Any value other than 1 becomes 1, so an unset mark is chosen by the first tap.
        c.replace("chomark", db::Value(c.integer("chomark") == 1 ? 0 : 1));
    } else if (column == 7) {
        // The keypad opens on the present quantity, and leaving it without a value changes
        // nothing. The quantity is not checked against the line sold here; saveReturns refuses one
        // that is 0, negative or too large.
        if (auto q = quantityKeypad ? quantityKeypad(c.num("tradeqty2")) : std::nullopt)
            c.replace("tradeqty2", db::Value(*q));
    } else {
        return;
    }
    grid->reload();
    // Reloading may move the grid, so the tapped row is made current again and the clerk stays on
    // the line being edited.
    grid->setCurrent(row);
}

// Works on the rows as they were marked and edited in the grid; nothing is reloaded, and the empty
// Refund goes unused when no whole sale is named.
void Backoutp::singleClick() {
    // One document per chosen line, whichever sale was touched last.
    save("", {}, false);
}

void Backoutp::wholeClick(bool reopen) {
    const std::string sale = currentSale->text().trimmed().toStdString();
    if (sale.empty()) {
        core::msgbox("S 單號未選擇,不可做全單退貨");
        return;
    }
    // Read afresh from the database at each click, so returns made since the grid was loaded
    // already lower what the split opens with.
    const SaleForReturn found = saleForReturn(session().db(), sale);
    if (!found.found) {
        core::msgbox("S 無此銷貨單號,請確認");
        return;
    }
    if (!found.recpno.empty()) {
        core::msgbox("S 此張銷貨有開立發票,不可做退貨,請用作廢處理");
        return;
    }
    // Two copies serve two ends: refund is the one the split edits, while splitting_ keeps the
    // sale's facts, such as the points discount, for the window to show.
    Refund refund = found.refund;
    splitting_ = found;
    if (refundSplit) refundSplit(refund);
    // Replaces whatever the grid held, hand-picked choices and quantities included, by the lines
    // of this sale, each already chosen. It has to come before the save, which reads the work
    // table and not the sale.
    if (loadSaleLines(session(), work_, sale) == 0) core::msgbox("S 此單目前無銷貨明細可退貨");
    reload();
    save(sale, refund, reopen);
    // Cleared whatever the outcome, so another whole-ticket return needs its sale number tapped
    // again.
    currentSale->clear();
}

// Both kinds of return end here; an empty wholeSale is what tells saveReturns to write one
// document per line.
void Backoutp::save(const std::string& wholeSale, const Refund& refund, bool reopen) {
    ReturnRequest r;
    r.salesno = staff->text().trimmed().toStdString();
    r.businessDate = businessDate_;
    r.stno = stno_;
    r.wholeSale = wholeSale;
    r.refund = refund;
    r.now = now;
    // Lets a message from the numbering appear on its own, before the outcome of the save is shown
    // below.
    r.tell = &ui::showOutcome;
    const ReturnOutcome out = saveReturns(session(), work_, r);
    ui::showOutcome(out.said);
    // A refusal has written nothing, so the window stays open with its rows for the clerk to
    // correct. Both a saved and a failed return close it.
    if (out.kind == ReturnOutcome::Refused) return;
    // The cashier reopens the sale only once its return stands.
    if (out.kind == ReturnOutcome::Saved && reopen)
        lcBadtno_ = QString::fromStdString(cp950::pad(wholeSale, 10));
    done(0);
}

// Ends with the same 0 as a finished save, so the result alone does not tell the caller whether
// anything was returned.
void Backoutp::exitClick() {
    done(0);
}

}  // namespace hd::sales
