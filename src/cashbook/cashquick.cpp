/*
 * Lets lines of one voucher be entered by touch, straight on the cursors of the session it is
 * given. A quick key or a tapped line fills the entry panel; okClick turns the panel into a
 * LineEntry, checks it and hands it to confirmLine, then reloads the list and the totals. linePkno
 * decides whether that adds or changes a line: loadLine takes it from the row, blankEntry sets it
 * back to 0. Cells of the list can also be edited in place, so okClick, deleteClick and closing
 * first commit what is still being typed.
 */
#include "cashbook/cashquick.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "cashbook/grid_cells.h"
#include "cashbook/vouchers.h"
#include "ui/dialogs/keypads.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"
#include "ui/grids/xbrowse.h"

namespace hd::cashbook {

CashQuick::CashQuick(db::DataSession& s, QWidget* parent) : StdForms("cashquick", parent, &s) {
    setWindowTitle("收支帳款管理系統");
    pcondflag = 3;
    pxytype = 5;
    // The quick keys are optional: without this cursor keys_ stays empty and the next line
    // supplies one row, so keyRowCount() is at least 1 and key1_1 is there for initFormSet to
    // focus.
    if (db::Cursor* q = session().cursor("costi3_sv")) keys_ = storedQuickKeys(*q);
    if (keys_.empty()) keys_.emplace_back();  // one blank row: its keys open the keypad with no account

    auto* lay = new QGridLayout(Form1());
    lay->setContentsMargins(10, 6, 10, 6);
    lay->setHorizontalSpacing(10);
    lay->setVerticalSpacing(6);
    auto* title = ui::titleLabel(Form1(), "收支資料管理系統");
    lay->addWidget(title, 0, 0);
    closePic = ui::touchButton(Form1(), "closepic", ui::tr2("離開", "Quit"), 96, 52);
    lay->addWidget(closePic, 0, 1, Qt::AlignRight);
    buildAccountKeys(lay);
    buildEntryPanel(lay);
    buildLineList(lay);
    bindListAndButtons();
    resize(1016, 728);
}

void CashQuick::buildAccountKeys(QGridLayout* lay) {
    // The account buttons, a page of rows of three, and their paging.
    auto* keys = new QWidget(Form1());
    keys->setObjectName("keys");
    auto* kl = new QGridLayout(keys);
    kl->setContentsMargins(0, 0, 0, 0);
    kl->setSpacing(4);
    for (int r = 1; r <= kKeyRows; ++r)
        for (int slot = 1; slot <= 3; ++slot) {
            QPushButton* b = ui::touchButton(keys, QString("key%1_%2").arg(r).arg(slot), QString(), 150, 52);
            b->setFocusPolicy(Qt::NoFocus);  // the keyboard and phrase keep acting on the last field
            kl->addWidget(b, r - 1, slot - 1);
            // The button stands for a place on the page, and keyTop_ is read at the click, so
            // paging needs no reconnecting. With keyTop_ 6, key2_3 means quick-key row 6 + 2 - 1 =
            // 7, slot 3.
            connect(b, &QPushButton::clicked, this,
                    [this, r, slot] { accountButton(keyTop_ + r - 1, slot); });
        }
    auto* kp = new QHBoxLayout;
    for (auto [name, text] : std::vector<std::pair<QString, QString>>{
             {"keyfirst", "最前"}, {"keypgup", "上頁"}, {"keypgdn", "下頁"}, {"keylast", "最後"}}) {
        QPushButton* b = ui::touchButton(keys, name, text, 110, 48);
        b->setFocusPolicy(Qt::NoFocus);
        // Cuts the three letters "key" off the object name: "keypgup" gives "pgup", the word
        // keyPage compares with. A name that yields another word would leave the page where it is.
        const QString how = name.mid(3);
        connect(b, &QPushButton::clicked, this, [this, how] { keyPage(how); });
        kp->addWidget(b);
    }
    kl->addLayout(kp, kKeyRows, 0, 1, 3);
    lay->addWidget(keys, 1, 0);
}

void CashQuick::buildEntryPanel(QGridLayout* lay) {
    // The entry panel.
    auto* panel = new QWidget(Form1());
    panel->setObjectName("entrypanel");
    auto* pl = new QGridLayout(panel);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->setSpacing(6);
    account = new ui::FGetKey(panel, "account", "科目代號");
    static_cast<ui::KeyLookupOptions&>(*account) = ui::keyLookup("seekcosti", "costi", "itemno", "itemn");
    account->text1->setMaxLength(10);
    accountPic = ui::touchButton(panel, "accountpic", "查", 52, 40);
    accountName = new ShownValue(panel, "accountname");
    member = new ui::FGetKey(panel, "member", "會員代號");
    member->text1->setMaxLength(10);
    memberPic = ui::touchButton(panel, "memberpic", "查", 52, 40);
    memberName = new ShownValue(panel, "membername");
    remark = new ui::STextBox(panel, "remark");
    remark->penablephrase = true;
    remark->setMaxLength(50);
    kind = new ui::OpKey(panel, "kind", 2);
    kind->setCaptions({"收入", "支出"});
    kind->setValue(2);
    amount = new ui::STextBox(panel, "amount");
    amountBox(amount);
    pl->addWidget(account, 0, 0, 1, 2);
    pl->addWidget(accountPic, 0, 2);
    pl->addWidget(accountName, 1, 1, 1, 2);
    pl->addWidget(member, 2, 0, 1, 2);
    pl->addWidget(memberPic, 2, 2);
    pl->addWidget(memberName, 3, 1, 1, 2);
    pl->addWidget(caption(panel, "摘要說明"), 4, 0);
    pl->addWidget(remark, 4, 1, 1, 2);
    pl->addWidget(kind, 5, 1, 1, 2);
    pl->addWidget(caption(panel, "金額"), 6, 0);
    pl->addWidget(amount, 6, 1, 1, 2);
    auto* pp = new QHBoxLayout;
    okPic = ui::touchButton(panel, "okpic", ui::tr2("確定", "OK"), 90, 52);
    clearPic = ui::touchButton(panel, "clearpic", "清除", 90, 52);
    phrasePic = ui::touchButton(panel, "phrasepic", "片語", 90, 52);
    keyboardPic = ui::touchButton(panel, "keyboardpic", ui::tr2("鍵盤", "Keyboard"), 90, 52);
    for (QPushButton* b : {okPic, clearPic, phrasePic, keyboardPic}) pp->addWidget(b);
    pl->addLayout(pp, 7, 0, 1, 3);
    auto* tl = new QHBoxLayout;
    tl->addWidget(caption(panel, "收入總計"));
    tpricea = new ShownValue(panel, "tpricea", [this] {
        return QString::fromStdString(amountText(head().num("tpricea"), amountDecimals()));
    });
    tl->addWidget(tpricea, 1);
    tl->addWidget(caption(panel, "支出總計"));
    tpriceb = new ShownValue(panel, "tpriceb", [this] {
        return QString::fromStdString(amountText(head().num("tpriceb"), amountDecimals()));
    });
    tl->addWidget(tpriceb, 1);
    for (ShownValue* v : {tpricea, tpriceb}) v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pl->addLayout(tl, 8, 0, 1, 3);
    pl->setColumnStretch(1, 1);
    lay->addWidget(panel, 1, 1);
}

void CashQuick::buildLineList(QGridLayout* lay) {
    // The voucher's lines, editable in place.
    list = new ui::XBrowse(Form1(), "xbrowse1");
    list->pbrowselect = kLines;
    list->pbrowmark = "110111";
    // Other code addresses these columns by index: 0 starts the line numbering, 3 takes phrases, 4
    // and 5 recompute the totals. A column added or moved here needs those numbers changed in
    // bindListAndButtons and phraseClick.
    list->bind({{"項次", "line_no", 70},
                {"科目代號", "itemno", 10},
                {.header = "科目名稱",
                 .field = "",
                 .width = 200,
                 .expr =
                     [this](db::Cursor& c) {
                         return QString::fromStdString(cashbook::accountName(session(), c.str("itemno")));
                     }},
                {"摘要說明", "rem", 330},
                amountColumn("收入", "tpricea", 140),
                amountColumn("支出", "tpriceb", 140)});
    list->grid()->setColumnHidden(1, true);
    list->setButtonsVisible(false);
    lay->addWidget(list, 2, 0, 1, 2);
    lay->setRowStretch(2, 1);
    auto* lp = new QHBoxLayout;
    deletePic = ui::touchButton(Form1(), "deletepic", "刪除一行", 120, 48);
    lp->addWidget(deletePic);
    lp->addStretch(1);
    for (auto [name, text] : std::vector<std::pair<QString, QString>>{
             {"linefirst", "最前"}, {"linepgup", "上頁"}, {"linepgdn", "下頁"}, {"linelast", "最後"}}) {
        QPushButton* b = ui::touchButton(Form1(), name, text, 110, 48);
        const QString how = name.mid(4);
        connect(b, &QPushButton::clicked, this, [this, how] { listPage(how); });
        lp->addWidget(b);
    }
    lay->addLayout(lp, 3, 0, 1, 2);
}

void CashQuick::bindListAndButtons() {
    cells = new CellActions(list);
    cells->onPick(3, [this](int row) { phraseCell(list, row, "rem"); });
    for (int col : {4, 5})
        cells->onTyped(col, [this](int) {
            sumTotals(head(), lines());
            showTotals();
            return true;
        });
    // Reaching the 項次 cell of a row lets enterLineNumber act on it, with the row's place counted
    // from 1: grid row 2 passes 3. The cursor must stand on the row first, since enterLineNumber
    // is given cursors and not the grid. numbering_ makes a currentChanged raised during this work
    // return at once instead of starting it again.
    connect(list->grid()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex&) {
                if (!now.isValid() || now.column() != 0 || numbering_) return;
                numbering_ = true;
                if (list->model()->goRow(now.row())) {
                    enterLineNumber(head(), lines(), now.row() + 1);
                    list->model()->reloadRow(now.row());
                }
                numbering_ = false;
            });
    connect(list->grid(), &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        if (i.isValid() && i.column() != 1) loadLine(i.row());
    });
    connect(account->text1, &QLineEdit::textChanged, this, [this] {
        accountName->setText(
            QString::fromStdString(cashbook::accountName(session(), account->text().toStdString())));
    });
    connect(member->text1, &QLineEdit::textChanged, this, [this] {
        memberName->setText(
            QString::fromStdString(cashbook::memberName(session(), member->text().toStdString())));
    });
    connect(accountPic, &QPushButton::clicked, this,
            [this] { pickIntoBox(this, account, "seekcosti", pickAll); });
    connect(memberPic, &QPushButton::clicked, this,
            [this] { pickIntoBox(this, member, "seekctm", pickAll); });
    connect(okPic, &QPushButton::clicked, this, &CashQuick::okClick);
    connect(clearPic, &QPushButton::clicked, this, &CashQuick::clearClick);
    connect(phrasePic, &QPushButton::clicked, this, &CashQuick::phraseClick);
    connect(keyboardPic, &QPushButton::clicked, this, [this] { ui::keyboardButton(*this); });
    connect(deletePic, &QPushButton::clicked, this, &CashQuick::deleteClick);
    connect(closePic, &QPushButton::clicked, this, [this] {
        commitPendingInput();
        done(QDialog::Accepted);
    });
    for (auto [w, label] : std::vector<std::pair<QWidget*, QString>>{{account->text1, "科目代號"},
                                                                     {member->text1, "會員代號"},
                                                                     {remark, "摘要說明"},
                                                                     {amount, "金額"},
                                                                     {list->grid(), "收支明細"}})
        ui::trackKeyboardInput(*this, w, label);

    // The cashier's amount keypad, opened with 0 and the amount decimals; it takes whole amounts.
    // Cancelled, the amount is 0.
    priceKeypad = [this] {
        return ui::openKeypad(this, {"priceadd", "輸入價格視窗", {0, amountDecimals()}, Decimal(), 0})
            .value_or(Decimal());
    };
}

void CashQuick::initFormSet() {
    puserright = "1111111111";
    blankEntry(true);
    kind->setValue(2);
    keyTop_ = 0;
    showKeys();
    showTotals();
    lines().goTop();
    list->refreshFromData();
    if (QPushButton* b = keyButton(1, 1)) b->setFocus();
}

db::Cursor& CashQuick::head() {
    return session().at(kVouchers);
}
db::Cursor& CashQuick::lines() {
    return session().at(kLines);
}

// Finds the button by the object name buildAccountKeys gave it. A row or slot outside the page,
// such as row 7, has no such name and answers nullptr.
QPushButton* CashQuick::keyButton(int row, int slot) const {
    return Form1()->findChild<QPushButton*>(QString("key%1_%2").arg(row).arg(slot));
}

void CashQuick::showKeys() {
    for (int r = 1; r <= kKeyRows; ++r) {
        const int at = keyTop_ + r - 1;
        for (int slot = 1; slot <= 3; ++slot) {
            QPushButton* b = keyButton(r, slot);
            // Past the last quick-key row the button is hidden, and the test also keeps keys_ from
            // being read out of range. With 4 rows, page row 5 gives at = 4, which is not below 4.
            const bool shown = at < keyRowCount();
            b->setVisible(shown);
            if (shown)
                b->setText(QString::fromStdString(
                    keys_[static_cast<size_t>(at)][static_cast<size_t>(slot - 1)].itemname));
        }
    }
}

void CashQuick::keyPage(const QString& how) {
    // The highest keyTop_ that still fills a page, or 0 when the keys fit on one. With 8 rows it
    // is 2: "pgdn" from 0 gives min(2, 0 + 6) = 2, so the last page shows rows 2 to 7 and overlaps
    // the first.
    const int last = std::max(0, keyRowCount() - kKeyRows);
    if (how == "first")
        keyTop_ = 0;
    else if (how == "last")
        keyTop_ = last;
    else if (how == "pgup")
        keyTop_ = std::max(0, keyTop_ - kKeyRows);
    else if (how == "pgdn")
        keyTop_ = std::min(last, keyTop_ + kKeyRows);
    showKeys();
}

// Fills the panel without writing a line; that waits for okClick. linePkno and the income or
// expense choice stay, so a key touched while a line is loaded gives that line another account at
// OK.
void CashQuick::accountButton(int row, int slot) {
    if (row < 0 || row >= keyRowCount() || slot < 1 || slot > 3) return;
    const QuickKey& k = keys_[static_cast<size_t>(row)][static_cast<size_t>(slot - 1)];
    account->text1->setText(QString::fromStdString(k.itemno));
    account->text1->setModified(false);
    // Must follow the setText above, whose textChanged handler puts the looked-up name here; this
    // leaves the key's own name showing.
    accountName->setText(QString::fromStdString(k.itemname));
    if (!cp950::trim(k.ctmno).empty()) {
        member->text1->setText(QString::fromStdString(k.ctmno));
        member->text1->setModified(false);
    }
    // The keypad's answer replaces the old amount even when it was cancelled: the 0 it then gives
    // is refused by okClick, so no line comes from it.
    const Decimal nPrice = priceKeypad ? priceKeypad() : Decimal();
    amount->setText(QString::fromStdString(amountText(nPrice, 2)));
    amount->setModified(false);
}

void CashQuick::showTotals() {
    tpricea->refreshFromData();
    tpriceb->refreshFromData();
}

// Also ends the change of a loaded line: with linePkno back at 0 the next OK adds a new one. The
// names are cleared directly because textChanged does not fire for a box that was already empty.
void CashQuick::blankEntry(bool memberToo) {
    clearBoxes({account->text1, remark, amount});
    if (memberToo) clearBoxes({member->text1});
    accountName->setText({});
    if (memberToo) memberName->setText({});
    linePkno = 0;
    lineNo = 0;
}

void CashQuick::clearClick() {
    blankEntry(true);
}

void CashQuick::loadLine(int row) {
    if (!list->model()->goRow(row)) return;
    db::Cursor& l = lines();
    putText(account->text1, l.str("itemno"));
    putText(remark, l.str("rem"));
    putText(member->text1, l.str("ctmno"));
    lineNo = static_cast<int>(l.num("line_no").round(0).toInt());
    // A line with both amounts loads as expense (its income stays as it is at OK); one with neither
    // leaves the choice as it is.
    if (!l.num("tpricea").isZero()) {
        kind->setValue(1);
        putText(amount, amountText(l.num("tpricea"), 2));
    }
    if (!l.num("tpriceb").isZero()) {
        kind->setValue(2);
        putText(amount, amountText(l.num("tpriceb"), 2));
    }
    linePkno = l.integer("pkno");
    account->text1->setFocus();
}

void CashQuick::okClick() {
    // First, because a list cell still being typed belongs to the lines that the amount and total
    // checks below are given.
    commitPendingInput();
    LineEntry e;
    e.pkno = linePkno;
    e.itemno = bare(account->text());
    e.ctmno = bare(member->text());
    e.rem = bare(remark->text());
    const Decimal a = amountOf(amount->text());
    if (cp950::trim(e.itemno).empty()) {
        core::msgbox("S 科目代號不可為空白!");
        account->text1->setFocus();
        return;
    }
    if (a.isZero()) {
        core::msgbox("S 金額不可為空白!");
        amount->setFocus();
        return;
    }
    quickAmounts(lines(), e, kind->value() == 1, a);
    // lineFits is asked only when lineRefusal has nothing against the entry, so an empty r in this
    // branch means the totals would grow too large. Both run before confirmLine, so a refused
    // entry stays in the panel for correction and changes no line.
    if (const core::Outcome r = lineRefusal(e); r || !lineFits(lines(), e)) {
        ui::showOutcome(r ? r : kTotalsTooLarge);
        amount->setFocus();
        return;
    }
    // Only a new line needs room; a changed one takes no further row.
    if (e.pkno == 0 && !ui::roomForLine(lines())) return;
    // confirmLine answers the record number of the line it wrote, if it wrote one. After the
    // reload the line is found again by that number and not by its place in the grid.
    const auto written = confirmLine(head(), lines(), e);
    blankEntry(false);  // the member and the choice stay for the next line
    list->model()->reload();
    if (written && lines().goRecord(*written)) list->grid()->followCursor();
    showTotals();
    account->text1->setFocus();
}

void CashQuick::deleteClick() {
    list->commitToData();
    followGrid(list);
    removeLine(head(), lines());
    // Taken after the removal and before the reload, to bring the same row back as current; 0
    // stands for no row left there.
    const long long rn = lines().eof() ? 0 : lines().recno();
    list->model()->reload();
    if (rn != 0 && lines().goRecord(rn)) list->grid()->followCursor();
    showTotals();
    // The panel may hold the line just removed; without this its key would still be in linePkno at
    // the next OK.
    blankEntry(true);
}

QWidget* CashQuick::lastInput() const {
    return pobjname.isEmpty() ? nullptr : widgetAt(pobjname);
}

// The phrase button can take the focus itself, so the target comes from lastInput(). The remark
// gets a phrase, the account and member boxes open their lookup, and the list answers only in
// column 3; for the amount box nothing happens.
void CashQuick::phraseClick() {
    QWidget* w = lastInput();
    if (w == remark)
        remark->phrasePick();
    else if (w == account->text1)
        account->lookup();
    else if (w == member->text1)
        member->lookup();
    else if (w == list->grid() && list->grid()->currentIndex().column() == 3)
        cells->pick(list->grid()->currentIndex().row(), 3);
}

void CashQuick::listPage(const QString& how) {
    pageGrid(list, how, 3);
}

}  // namespace hd::cashbook
