/*
 * Runs the voucher window: one voucher in the header and its lines in a grid, which can also be
 * edited through a line panel. A hidden command bar does the record work, and the hooks set on it
 * carry a save from beforeSave through inSave to afterSave. editedFrom_ keeps the stored voucher
 * as it was when editing began, so the save can compare against it. Line actions share a pattern:
 * write the open cell to the data, put the cursor on the grid's row, change the line, then bring
 * grid, panel and totals up to date.
 */
#include "cashbook/cash.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <utility>

#include "cashbook/cashquick.h"
#include "cashbook/grid_cells.h"
#include "cashbook/pcashfmt.h"
#include "cashbook/pickers.h"
#include "cashbook/vouchers.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/dialogs/calendar.h"
#include "ui/forms/cmdmenu.h"
#include "ui/forms/fpointer.h"
#include "ui/forms/function_bar.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/touchbar.h"
#include "ui/grids/detail_bar.h"
#include "ui/grids/xbrowse.h"

namespace hd::cashbook {


// The order of construction matters. The tables are opened before boxes and grid are bound to
// them, bar and nav exist before the pictures that take them, and the toolbar is laid out before
// the line bar looks up its place. The inputs are tracked last, when all the boxes named there
// have been made.
Cash::Cash(QWidget* parent) : StdForms("cash", parent) {
    setWindowTitle("收支檔資料管理系統");
    pxytype = 5;
    peoffile = "cash";
    openVoucherTables(session());

    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(10, 6, 10, 6);
    lay->setSpacing(4);
    bar = new ui::CmdMenu(Form1());
    bar->ptablename = kVouchers;
    bar->pitemtables = {kLines};
    bar->pmainfield = "tradeno";
    bar->potom = bar->pviewdbf = true;
    bar->pkillmark = false;  // a voucher and its lines are deleted, never only marked
    nav = new ui::FPointer(Form1());
    nav->ptablename = kVouchers;
    nav->pmainkey = "tradeno";
    nav->potom = nav->pviewdbf = true;
    nav->pitemtables = {kLines};
    // Both bars stay hidden; the pictures made below take their pointers and are what the user
    // touches.
    bar->hide();
    nav->hide();

    fun = new ui::FunctionBar(*this, "cash", "收支資料建立", Form1());
    fun->manual = "收支檔資料管理系統";
    fun->picture("adjbtn")->hide();  // no layout-adjust window of its own
    fun->addPicture(
        "prnbtn", ui::tr2("列印", "Print"), [this] { bar->printAction(); }, ui::FunctionBar::browsing);
    fun->addPicture(
        "closebtn", ui::tr2("離開", "Quit"), [this] { bar->closeAction(); }, ui::FunctionBar::browsing);
    pics = new ui::TouchBar(Form1(), bar, nav,
                            {"topbtn", "backbtn", "nextbtn", "endbtn", "newbtn", "seabtn", "editbtn",
                             "delbtn", "savebtn", "abortbtn"});
    buildToolbar(lay);
    buildHeader(lay);
    buildLineGrid(lay);
    buildLinePanel(lay);
    trackInputsAndBindBar(lay);
    // The button starts disabled, and the modeChanged handler switches it with acceptsInput() from
    // then on.
    datePic->setEnabled(false);
    resize(1016, 728);
}

void Cash::buildToolbar(QVBoxLayout* lay) {
    // The toolbar: the record pictures, then the line panel's and the quick entry's, which say
    // so themselves outside adding and editing.
    toolbar = new QWidget(Form1());
    toolbar->setObjectName("toolbar");
    auto* tl = new QHBoxLayout(toolbar);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->setSpacing(2);
    tl->addWidget(pics);
    linePic = ui::touchPicture(toolbar, "ilinebtn", "明細", "linebtn.jpg", ui::TouchBar::kSize,
                               ui::TouchBar::kSize);
    // Twice a record picture's width: its caption is four characters.
    quickPic = ui::touchPicture(toolbar, "iquickbtn", "快速輸入", "quickbtn.jpg", 2 * ui::TouchBar::kSize,
                                ui::TouchBar::kSize);
    connect(linePic, &QPushButton::clicked, this, [this] { openPanel(); });
    connect(quickPic, &QPushButton::clicked, this, [this] { quickEntry(); });
    tl->addWidget(linePic);
    tl->addWidget(quickPic);
    tl->addStretch(1);
    lay->addWidget(fun);
    lay->addWidget(toolbar);
}

void Cash::buildHeader(QVBoxLayout* lay) {
    // The header: number, date, the two totals.
    auto* head = new QHBoxLayout;
    tradeno = new ui::FGetKey(Form1(), "fgetkey1", "收支單號");
    // The cast assigns only the lookup part of the box, so its name, label and other settings stay
    // as constructed.
    static_cast<ui::KeyLookupOptions&>(*tradeno) = ui::keyLookup("seekcash", "cash", "tradeno", "cashn");
    tradeno->pmainkey = true;
    tradeno->label1->setFixedWidth(90);
    tradeno->text1->setMaxLength(10);
    tradeno->bind(QString(kVouchers) + ".tradeno");
    // Serial numbers come from the counter: the box only shows the preview then.
    tradeno->text1->when = [this] { return pcondflag == 1 && !serialNumbering(); };
    head->addWidget(tradeno, 3);
    datadate = new ui::GetKey(Form1(), "datadate", "傳票日期");
    datadate->label1->setFixedWidth(90);
    datadate->text1->setMinimumWidth(130);  // a whole date with a four-digit year
    datadate->bind(QString(kVouchers) + ".datadate");
    // Entering an empty date while input is accepted fills in today's date; while browsing, the
    // record is not touched. The text is selected so that typing replaces it.
    datadate->text1->onFocus = [this] {
        if (acceptsInput() && vouchers().date("datadate").isEmpty()) {
            vouchers().replace("datadate", db::Value(core::globals()._xtoday));
            datadate->text1->refreshFromData();
        }
        datadate->text1->selectAll();
    };
    head->addWidget(datadate, 2);
    datePic = ui::touchButton(Form1(), "datepic", "曆", 52, 40);
    connect(datePic, &QPushButton::clicked, this, [this] { dateClick(); });
    head->addWidget(datePic);
    head->addSpacing(10);
    head->addWidget(caption(Form1(), "收支合計"));
    head->addWidget(caption(Form1(), "收入總計"));
    // The total is read from the voucher cursor whenever the label is refreshed, not when the data
    // changes. Code that alters the sums must therefore call showTotals() afterwards.
    tpricea = new ShownValue(Form1(), "tpricea", [this] {
        return QString::fromStdString(amountText(vouchers().num("tpricea"), amountDecimals()));
    });
    head->addWidget(tpricea, 1);
    head->addWidget(caption(Form1(), "支出總計"));
    tpriceb = new ShownValue(Form1(), "tpriceb", [this] {
        return QString::fromStdString(amountText(vouchers().num("tpriceb"), amountDecimals()));
    });
    head->addWidget(tpriceb, 1);
    for (ShownValue* v : {tpricea, tpriceb}) v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lay->addLayout(head);
}

void Cash::buildLineGrid(QVBoxLayout* lay) {
    grid = new ui::XBrowse(Form1(), "xbrowse1");
    grid->pbrowselect = kLines;
    grid->pbrowmark = "110111";
    // The position of a column in this list is the index used by the cell actions below: 1 is the
    // account, 3 the remark, 4 and 5 the two amounts. Moving a column means changing those numbers
    // too.
    grid->bind({{"項次", "line_no", 70},
                {"科目代號", "itemno", 120},
                {.header = "科目名稱",
                 .field = "",
                 .width = 210,
                 .expr =
                     [this](db::Cursor& c) {
                         return QString::fromStdString(accountName(session(), c.str("itemno")));
                     }},
                {"摘要說明", "rem", 290},
                amountColumn("收入", "tpricea", 130),
                amountColumn("支出", "tpriceb", 130)});
    grid->setButtonsVisible(false);  // the line bar holds insert, remove and copy
    lay->addWidget(grid, 1);
    // The line bar stands where the toolbar stood while the panel is open.
    lineBar = new ui::DetailBar(Form1(), grid,
                                {[this] { removeLineClick(); }, [this] { copyLineClick(); },
                                 [this] { insertLineClick(); }, [this] { closePanel(); }},
                                "linebar");
    // The toolbar must already be in the layout: indexOf() gives -1 for an unknown widget, and the
    // line bar would then land at the very top.
    lay->insertWidget(lay->indexOf(toolbar) + 1, lineBar);
    lineBar->hide();
    cells = new CellActions(grid);
    cells->onPick(1, [this](int row) { lookupCell(grid, row, "itemno", "seekcosti"); });
    cells->onPick(3, [this](int row) { phraseCell(grid, row, "rem"); });
    // A code that is not on file is refused here, and beforeSave later asks cells for that refusal
    // and stops the save.
    cells->onTyped(1, [this](int row) {
        return testKeyCell(grid, row, 1, "itemno",
                           [this](const std::string& v) { return accountExists(session().db(), v); });
    });
    // A typed amount is never refused; it only has the totals summed again from the lines.
    for (int amount : {4, 5})
        cells->onTyped(amount, [this](int) {
            sumTotals(vouchers(), lines());
            showTotals();
            return true;
        });
    // Entering column 0 numbers the line from its place in the grid, so row 0 gets 1. numbering_
    // is set meanwhile because moving the cursor or reloading the row may change the current cell
    // and call this handler again.
    connect(grid->grid()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex& before) {
                if (!now.isValid() || numbering_) return;
                if (now.column() == 0 && acceptsInput()) {
                    numbering_ = true;
                    if (grid->model()->goRow(now.row())) {
                        enterLineNumber(vouchers(), lines(), now.row() + 1);
                        grid->model()->reloadRow(now.row());
                    }
                    numbering_ = false;
                }
                // The panel is loaded only when the row changes, so moving sideways within a line
                // does not overwrite what is typed in the panel.
                if (panelOpen() && now.row() != before.row()) loadLine(now.row());
            });
    // A click on the line that is already current raises no row change, so this reloads the panel
    // for it. Column 0 is left out, as it serves the numbering.
    connect(grid->grid(), &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        if (i.isValid() && i.column() >= 1 && panelOpen()) loadLine(i.row());
    });
}

// The panel's boxes are not bound to the line cursor. loadLine copies a line into them and
// confirmPanel writes it back, so text typed here changes no data until it is confirmed.
void Cash::buildLinePanel(QVBoxLayout* lay) {
    // The line panel.
    panel = new QFrame(Form1());
    panel->setObjectName("linepanel");
    auto* pl = new QGridLayout(panel);
    pl->setContentsMargins(0, 4, 0, 0);
    pl->setHorizontalSpacing(6);
    panelItem = new ui::FGetKey(panel, "panelitem", "科目代號");
    static_cast<ui::KeyLookupOptions&>(*panelItem) = ui::keyLookup("seekcosti", "costi", "itemno", "itemn");
    panelItem->text1->setMaxLength(10);
    itemPic = ui::touchButton(panel, "itempic", "查", 52, 40);
    // With no reader function given, this label is filled through setText from the textChanged
    // handler below; panelKey and panelNo read their members and need refreshFromData() instead.
    panelItemName = new ShownValue(panel, "panelitemname", {}, 160);
    panelMember = new ui::FGetKey(panel, "panelmember", "會員代號");
    panelMember->text1->setMaxLength(10);
    memberPic = ui::touchButton(panel, "memberpic", "查", 52, 40);
    panelMemberName = new ShownValue(panel, "panelmembername", {}, 160);
    pl->addWidget(panelItem, 0, 0, 1, 2);
    pl->addWidget(itemPic, 0, 2);
    pl->addWidget(caption(panel, "科目名稱"), 0, 3);
    pl->addWidget(panelItemName, 0, 4);
    pl->addWidget(panelMember, 0, 5, 1, 2);
    pl->addWidget(memberPic, 0, 7);
    pl->addWidget(caption(panel, "會員名稱"), 0, 8);
    pl->addWidget(panelMemberName, 0, 9);
    pl->addWidget(caption(panel, "摘要說明"), 1, 0);
    panelRem = new ui::STextBox(panel, "panelrem");
    panelRem->penablephrase = true;
    panelRem->setMaxLength(50);
    pl->addWidget(panelRem, 1, 1, 1, 9);
    pl->addWidget(caption(panel, "收入金額"), 2, 0);
    panelIncome = new ui::STextBox(panel, "panelincome");
    amountBox(panelIncome);
    pl->addWidget(panelIncome, 2, 1, 1, 2);
    pl->addWidget(caption(panel, "支出金額"), 2, 3);
    panelExpense = new ui::STextBox(panel, "panelexpense");
    amountBox(panelExpense);
    pl->addWidget(panelExpense, 2, 4);
    pl->addWidget(caption(panel, "序"), 2, 5);
    panelKey = new ShownValue(
        panel, "panelkey", [this] { return QString::number(panelPkno); }, 60);
    pl->addWidget(panelKey, 2, 6);
    panelNo = new ShownValue(
        panel, "panelno", [this] { return QString::number(panelLineNo); }, 60);
    pl->addWidget(panelNo, 2, 7);
    panelOk = ui::touchButton(panel, "panelok", "確定", 90, 48);
    panelClear = ui::touchButton(panel, "panelclear", "清除", 90, 48);
    pl->addWidget(panelOk, 2, 8);
    pl->addWidget(panelClear, 2, 9, Qt::AlignLeft);
    pl->setColumnStretch(9, 1);
    lay->addWidget(panel);
    panel->hide();
    // textChanged also fires for text set by code, not just for typing, so the name can follow a
    // picked code or a loaded line as well.
    connect(panelItem->text1, &QLineEdit::textChanged, this, [this] {
        panelItemName->setText(
            QString::fromStdString(accountName(session(), panelItem->text().toStdString())));
    });
    connect(panelMember->text1, &QLineEdit::textChanged, this, [this] {
        panelMemberName->setText(
            QString::fromStdString(memberName(session(), panelMember->text().toStdString())));
    });
    connect(itemPic, &QPushButton::clicked, this, [this] { panelSearch(panelItem, "seekcosti"); });
    connect(memberPic, &QPushButton::clicked, this, [this] { panelSearch(panelMember, "seekctm"); });
    connect(panelOk, &QPushButton::clicked, this, [this] { confirmPanel(); });
    connect(panelClear, &QPushButton::clicked, this, [this] { clearPanel(); });
}

void Cash::trackInputsAndBindBar(QVBoxLayout* lay) {
    for (auto [w, label] : std::vector<std::pair<QWidget*, QString>>{{tradeno->text1, "收支單號"},
                                                                     {datadate->text1, "傳票日期"},
                                                                     {grid->grid(), "收支明細"},
                                                                     {panelItem->text1, "科目代號"},
                                                                     {panelMember->text1, "會員代號"},
                                                                     {panelRem, "摘要說明"},
                                                                     {panelIncome, "收入金額"},
                                                                     {panelExpense, "支出金額"}})
        ui::trackKeyboardInput(*this, w, label);
    lay->addWidget(bar);
    lay->addWidget(nav);

    // A new voucher starts with today's date and, under serial numbering, a previewed number. The
    // focus goes to the first box that can be filled in: the date when numbers are serial, else
    // the number.
    bar->afterNew = [this] {
        vouchers().replace("datadate", db::Value(core::globals()._xtoday));
        if (serialNumbering())
            vouchers().replace("tradeno", db::Value(previewVoucherNumber().told(&ui::showOutcome)));
        refreshForm();
        showTotals();
        (serialNumbering() ? datadate->text1 : static_cast<QLineEdit*>(tradeno->text1))->setFocus();
    };
    bar->afterEdit = [this] { afterEdit(); };
    bar->beforeSave = [this] { return beforeSave(); };
    bar->inSave = [this] { return inSave(); };
    // After a good save the starting copy is dropped. After a refused one it is kept, so the next
    // try is still compared with the voucher as first read. A new serial voucher left without a
    // number gets a fresh preview, or the header would show a blank.
    bar->afterSave = [this](bool ok) {
        if (ok) {
            editedFrom_.clear();
            lines().goTop();
        } else if (pcondflag == 1 && serialNumbering() && cp950::trim(vouchers().str("tradeno")).empty()) {
            vouchers().replace("tradeno", db::Value(previewVoucherNumber().told(&ui::showOutcome)));
        }
        refreshForm();
        showTotals();
    };
    bar->afterUndo = [this] { editedFrom_.clear(); };
    bar->seekprg = [this] { searchStep(); };
    bar->printprg = [this] { printStep(); };
    // The lines another station added meanwhile go with the voucher too.
    bar->deleteRefusal = [this] {
        // The hook returns an empty outcome, which counts as no refusal, so it never stops a
        // deletion.
        lines().requery();
        return core::Outcome();
    };
    // An open panel hides the toolbar, so it is closed on mode 2 to bring the record pictures
    // back.
    connect(this, &StdForms::modeChanged, this, [this](int m) {
        if (m == 2 && panelOpen()) closePanel();
        datePic->setEnabled(acceptsInput());
        showTotals();
    });
}

// The two pictures that do not belong to the touch bar are clicked here, and other names are
// passed on to it. click() does nothing on a disabled button, just like a real touch.
void Cash::touch(const QString& name) {
    if (name == "ilinebtn")
        linePic->click();
    else if (name == "iquickbtn")
        quickPic->click();
    else
        pics->touch(name);
}

void Cash::initFormSet() {
    puserright = "1111111111";
    fun->sync();
    showTotals();
}

db::Cursor& Cash::vouchers() {
    return session().at(kVouchers);
}
db::Cursor& Cash::lines() {
    return session().at(kLines);
}

// Without a current cell this is -1, which is why callers test for >= 0 before loading a line.
int Cash::gridRow() const {
    return grid->grid()->currentIndex().row();
}

// The reload comes first so that a line just added has a row in the grid before the grid is asked
// to follow the cursor. If the record is not found, the grid is not moved.
void Cash::goLine(long long recno) {
    grid->model()->reload();
    if (lines().goRecord(recno)) grid->grid()->followCursor();
}

void Cash::showTotals() {
    tpricea->refreshFromData();
    tpriceb->refreshFromData();
}

// datePicker, when set, takes the place of the calendar. Either one starts from the voucher's
// present date, and its answer is written to the buffer as it comes.
void Cash::dateClick() {
    if (!acceptsInput()) return;
    const Date was = vouchers().date("datadate");
    const Date d = datePicker ? datePicker(was) : ui::Calendar::pick(was, this, &session());
    vouchers().replace("datadate", db::Value(d));
    refreshForm();
}

void Cash::afterEdit() {
    // The stored voucher first, then the buffers from it: a save by another station after this
    // moment is seen at the save.
    db::Cursor& v = vouchers();
    editedFrom_ = storedVoucher(session().db(), v.str("tradeno"));
    v.refreshRow();
    // The voucher may have been deleted elsewhere since it was listed. Editing is undone first,
    // then both cursors are read again and the first voucher is shown; the message comes last,
    // when the window no longer shows the deleted one.
    if (v.isDeleted()) {
        bar->undoAction();
        v.requery();
        v.goTop();
        lines().requery();
        refreshForm();
        core::msgbox("S 此收支單已被其他工作站刪除");
        return;
    }
    // The lines are read again as well, so that editing starts from what is stored now and not
    // from an older buffer.
    lines().requery();
    refreshForm();
    showTotals();
    datadate->text1->setFocus();
}

// The open cell is written first, so that its value is checked and saved and a refusal it causes
// is already known when cells is asked.
bool Cash::beforeSave() {
    grid->commitToData();
    // An account typed into a cell and not on file stops the save (its cell said so).
    if (cells->takeRefusal()) return false;
    const core::Outcome refusal = prepareVoucherSave(vouchers(), lines(), pcondflag == 1);
    // The grid is reloaded before the refusal is looked at, so it shows the lines as the
    // preparation left them in both cases.
    grid->model()->reload();
    if (refusal) {
        ui::showOutcome(refusal);
        refreshForm();
        return false;
    }
    return true;
}

core::Reply Cash::inSave() {
    // The bar says a refusal once the save's transaction is let go: no station waits on a box.
    core::Outcome refusal = voucherInSave(session().db(), vouchers(), lines(), pcondflag == 1, editedFrom_);
    return refusal ? core::Reply::no(std::move(refusal)) : core::Reply::yes();
}

void Cash::searchStep() {
    ui::CallerVar lcTradeno{"lcTradeno", QString()};
    if (searchDialog) {
        searchDialog(lcTradeno);
    } else {
        CashSearch d(session(), lcTradeno, this);
        d.run();
    }
    const QString answer = lcTradeno.value.toString();
    // An answer beginning with NOSHOW means nothing was picked, and the current voucher stays.
    if (answer.left(6) == "NOSHOW") return;
    db::Cursor& v = vouchers();
    // The requery lets a voucher stored after the list was read be found. If the number is still
    // missing, the first voucher is shown. The lines are read only after the voucher cursor has
    // moved, since they belong to the current voucher.
    v.requery();
    if (!v.locateEqual({{"tradeno", db::Value(bare(answer))}})) v.goTop();
    lines().requery();
    session().select(kVouchers);
    refreshForm();
}

void Cash::printStep() {
    const QString lcTradeno = tradeno->text();
    if (printWindow) {
        printWindow(lcTradeno);
    } else {
        Pcashfmt w(session(), lcTradeno, this);
        w.run();
    }
    // The print window works in the same session, so the voucher cursor is selected again in case
    // another was left current.
    session().select(kVouchers);
}

bool Cash::panelOpen() const {
    // isHidden() tells whether the panel itself was hidden. isVisible() would also be false while
    // the whole window is not on screen.
    return !panel->isHidden();
}

void Cash::openPanel() {
    if (!acceptsInput()) {
        core::msgbox("W本功能須於修改功能下才能執行!");
        return;
    }
    // Clearing first makes the panel open as a new entry, not as the line last loaded.
    clearPanel();
    panel->show();
    lineBar->show();
    toolbar->hide();  // save and undo go with the toolbar while the panel is open
    panelItem->text1->setFocus();
}

// Besides the bar's close picture, the change to mode 2 and quick entry end up here. It also works
// when the panel is already hidden.
void Cash::closePanel() {
    clearPanel();
    panel->hide();
    lineBar->hide();
    toolbar->show();
}

void Cash::clearPanel() {
    clearBoxes({panelItem->text1, panelMember->text1, panelRem, panelIncome, panelExpense});
    // A panelPkno of 0 marks the entry as a new line, so the next confirm adds one instead of
    // changing the line loaded before.
    panelPkno = 0;
    panelLineNo = 0;
    panelKey->refreshFromData();
    panelNo->refreshFromData();
    panelLoadedRow_ = -1;
}

// A row the cursor cannot reach leaves the panel unchanged. Otherwise the line's pkno is kept
// along with its text, which ties a later confirm to this line. Amounts are shown with two
// decimals here, while the totals follow amountDecimals().
void Cash::loadLine(int row) {
    if (!grid->model()->goRow(row)) return;
    db::Cursor& l = lines();
    putText(panelItem->text1, l.str("itemno"));
    putText(panelMember->text1, l.str("ctmno"));
    putText(panelRem, l.str("rem"));
    putText(panelIncome, amountText(l.num("tpricea"), 2));
    putText(panelExpense, amountText(l.num("tpriceb"), 2));
    panelPkno = l.integer("pkno");
    panelLineNo = static_cast<int>(l.num("line_no").round(0).toInt());
    panelKey->refreshFromData();
    panelNo->refreshFromData();
    panelLoadedRow_ = row;
}

void Cash::panelSearch(ui::FGetKey* box, const QString& picker) {
    if (!acceptsInput()) return;
    pickIntoBox(this, box, picker, pickAll);
}

// The checks run in order: the entry by itself, the account, the member, the totals and the room
// for a line. A failed check returns before anything is written and leaves the typed text in the
// panel to be corrected.
void Cash::confirmPanel() {
    if (!acceptsInput()) return;
    // A cell still being edited is written first, so the totals check below counts its amount.
    grid->commitToData();
    LineEntry e;
    e.pkno = panelPkno;
    e.itemno = bare(panelItem->text());
    e.ctmno = bare(panelMember->text());
    e.rem = bare(panelRem->text());
    e.income = amountOf(panelIncome->text());
    e.expense = amountOf(panelExpense->text());
    // After a refusal the focus goes to the account box if the code is blank, else to the income
    // box.
    if (const core::Outcome r = lineRefusal(e)) {
        ui::showOutcome(r);
        (cp950::trim(e.itemno).empty() ? static_cast<QWidget*>(panelItem->text1) : panelIncome)->setFocus();
        return;
    }
    const bool en = core::globals().english();
    if (!accountExists(session().db(), e.itemno)) {
        ui::stopBox(en ? "Numbers are not file" : "此資料不在檔內", en);
        panelItem->text1->setFocus();
        return;
    }
    // The member is optional: a blank code passes, and only a typed one must be on file.
    if (!cp950::trim(e.ctmno).empty() && !memberExists(session().db(), e.ctmno)) {
        ui::stopBox(en ? "Numbers are not file" : "此資料不在檔內", en);
        panelMember->text1->setFocus();
        return;
    }
    if (!lineFits(lines(), e)) {
        core::msgbox("S 收支合計超出範圍,請分單輸入!");
        return;
    }
    // Only a new line needs room. An entry with pkno 0 is tested, while one loaded from a line
    // rewrites that line and skips the test.
    if (e.pkno == 0 && !ui::roomForLine(lines())) return;
    const auto written = confirmLine(vouchers(), lines(), e);
    if (written)
        goLine(*written);
    else
        grid->refreshFromData();
    // The cleared panel with the focus on the account is ready for the next line, so several can
    // be entered in a row.
    clearPanel();
    showTotals();
    panelItem->text1->setFocus();
}

void Cash::removeLineClick() {
    if (!acceptsInput()) return;
    grid->commitToData();
    followGrid(grid);
    removeLine(vouchers(), lines());
    // The record number is taken before the reload, which may move the cursor. At the end of the
    // lines it is 0, and there is no line to return to.
    const long long rn = lines().eof() ? 0 : lines().recno();
    grid->model()->reload();
    if (rn != 0) goLine(rn);
    // The panel may still hold the removed line and its pkno, so it is emptied before anything can
    // be confirmed from it.
    clearPanel();
    showTotals();
}

void Cash::insertLineClick() {
    if (!acceptsInput()) return;
    grid->commitToData();
    followGrid(grid);
    if (!ui::roomForLine(lines())) return;
    if (!insertLine(vouchers(), lines())) return;
    goLine(lines().recno());
    // The new line is loaded into the panel with its own pkno, so confirming fills in this line
    // and does not add a second one.
    if (gridRow() >= 0) loadLine(gridRow());
    panelItem->text1->setFocus();
}

void Cash::copyLineClick() {
    if (!acceptsInput()) return;
    grid->commitToData();
    followGrid(grid);
    if (!ui::roomForLine(lines())) return;
    // A failed copy has two causes: with the cursor past the last line there was nothing to copy
    // and nothing is said, otherwise the totals would go out of range and the message says so.
    if (!copyLine(vouchers(), lines())) {
        if (!lines().eof()) core::msgbox("S 收支合計超出範圍,請分單輸入!");
        return;
    }
    goLine(lines().recno());
    if (panelOpen() && gridRow() >= 0) loadLine(gridRow());
    showTotals();
    grid->grid()->setFocus();
}

void Cash::quickEntry() {
    if (!acceptsInput()) {
        core::msgbox("W本功能須於修改功能下才能執行!");
        return;
    }
    // The open cell is written and the cursor put on the first line before the quick window takes
    // over the same session.
    grid->commitToData();
    lines().goTop();
    grid->grid()->followCursor();
    if (quickWindow) {
        quickWindow();
    } else {
        CashQuick q(session(), this);
        q.run();
    }
    // The lines may have changed under the panel, so it is closed and emptied, and then grid,
    // boxes and totals are read again.
    closePanel();
    grid->refreshFromData();
    refreshForm();
    showTotals();
}

}  // namespace hd::cashbook
