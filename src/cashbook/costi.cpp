/*
 * Keeps the account list: a grid and a line panel both write to the buffered rows of accounts(),
 * and saveClick hands them to saveAccounts. The bars' buttons reach touch() by name, which lets
 * the changing ones through only in edit mode, pcondflag 3. New rows draw their key from the
 * counter pimaxno, and panelPkno tells the panel's OK which row to change, 0 meaning a new one.
 * Methods that add or remove a row call refreshGrid, which makes a row current by record number;
 * the grid's selection handler may then load it into the panel.
 */
#include "cashbook/costi.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "cashbook/accounts.h"
#include "cashbook/grid_cells.h"
#include "cashbook/vouchers.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/forms/cmdmenu2.h"
#include "ui/forms/function_bar.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/grids/xbrowse.h"

namespace hd::cashbook {

Costi::Costi(QWidget* parent) : StdForms("costi", parent) {
    setWindowTitle("科目檔資料管理系統");
    pxytype = 5;
    openAccountTables(session());
    // Read once the tables are open. Each new row takes ++pimaxno, so with 41 as the highest key
    // the first new account gets 42.
    pimaxno = highestAccountKey(session().db());

    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(10, 6, 10, 6);
    lay->setSpacing(4);
    bar = new ui::CmdMenu2(Form1());
    bar->ptablename = kAccounts;
    bar->pdelkey = "itemno=space(10)";
    bar->button("prnbtn")->hide();
    bar->button("seabtn")->hide();
    // The save is this window's own: it lays the quick keys out again in the same transaction.
    QObject::disconnect(bar->button("savebtn"), nullptr, bar, nullptr);
    connect(bar->button("savebtn"), &QPushButton::clicked, this, [this] { saveClick(); });
    // Qt runs slots in the order they were connected, so the bar's own slot comes before this one.
    // Making cell 0,0 current also sets off the numbering in the grid's selection handler.
    connect(bar->button("editbtn"), &QPushButton::clicked, this, [this] {
        // After the group's own edit: the first row, its code cell.
        accounts().goTop();
        refreshGrid();
        if (grid->model()->rowCount() > 0) grid->grid()->setCurrentIndex(grid->model()->index(0, 0));
        grid->focusColumn(1);
    });
    connect(bar->button("abortbtn"), &QPushButton::clicked, this, [this] {
        closePanel();
        refreshGrid();
    });

    fun = new ui::FunctionBar(*this, "costi", "科目資料建立", Form1());
    fun->addPicture(
        "closebtn", ui::tr2("離開", "Quit"), [this] { bar->closeClick(); }, ui::FunctionBar::browsing);
    lay->addWidget(fun);
    buildButtonBars(lay);
    buildAccountGrid(lay);
    buildEntryPanel(lay);
    bindPanel();
    resize(1016, 728);
}

void Costi::buildButtonBars(QVBoxLayout* lay) {
    auto makeBar = [this](const QString& name, const std::vector<std::pair<QString, QString>>& buttons) {
        auto* w = new QWidget(Form1());
        w->setObjectName(name);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        for (const auto& [n, text] : buttons) {
            QPushButton* b = ui::touchButton(w, n, text, 96, 56);
            // n refers into a list that is gone once the bar is built, so the lambda takes its own
            // copy. touch() goes by this name.
            connect(b, &QPushButton::clicked, this, [this, n = n] { touch(n); });
            l->addWidget(b);
        }
        l->addStretch(1);
        return w;
    };
    toolbar = makeBar("toolbar", {{"itopbtn", "首筆"},
                                  {"ipgupbtn", "上頁"},
                                  {"ipgdnbtn", "下頁"},
                                  {"iendbtn", "尾筆"},
                                  {"ieditbtn", "修改"},
                                  {"isavebtn", "存檔"},
                                  {"iabortbtn", "還原"},
                                  {"ilinebtn", "明細"}});
    panelBar = makeBar("panelbar", {{"idelbtn", "刪除一行"},
                                    {"icopybtn", "複製一行"},
                                    {"iinsbtn", "插入一行"},
                                    {"ptopbtn", "首筆"},
                                    {"ppgupbtn", "上頁"},
                                    {"ppgdnbtn", "下頁"},
                                    {"pendbtn", "尾筆"},
                                    {"iclosebtn", "關閉明細"}});
    lay->addWidget(toolbar);
    lay->addWidget(panelBar);
    panelBar->hide();
}

void Costi::buildAccountGrid(QVBoxLayout* lay) {
    grid = new ui::XBrowse(Form1(), "xbrowse1");
    grid->pbrowselect = kAccounts;
    grid->pbrowmark = "1110";
    grid->bind({{"科目代號", "itemno", 160},
                {"科目名稱", "itemname", 320},
                {"會員代號", "ctmno", 160},
                {.header = "會員名稱", .field = "", .width = 240, .expr = [this](db::Cursor& c) {
                     return QString::fromStdString(memberName(session(), c.str("ctmno")));
                 }}});
    grid->setButtonsVisible(false);
    lay->addWidget(grid, 1);
    cells = new CellActions(grid);
    cells->onPick(2, [this](int row) { lookupCell(grid, row, "ctmno", "seekctm"); });
    cells->onTyped(2, [this](int row) {
        return testKeyCell(grid, row, 2, "ctmno",
                           [this](const std::string& v) { return memberExists(session().db(), v); });
    });
    // Acts only while editing. Stepping onto the code cell of a row whose pkno is still 0 gives it
    // the next key; goRow comes before the pkno test so that the key is read from that row.
    // numbering_ stops signals raised meanwhile from entering again. With the panel open, only a
    // change of row loads it, so moving between columns does not overwrite what is typed there.
    connect(grid->grid()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex& before) {
                if (!now.isValid() || numbering_ || pcondflag != 3) return;
                if (now.column() == 0 && grid->model()->goRow(now.row()) && accounts().integer("pkno") == 0) {
                    numbering_ = true;
                    accounts().replace("pkno", db::Value(++pimaxno));
                    grid->model()->reloadRow(now.row());
                    numbering_ = false;
                }
                if (panelOpen() && now.row() != before.row()) loadPanel(now.row());
            });
}

void Costi::buildEntryPanel(QVBoxLayout* lay) {
    panel = new QFrame(Form1());
    panel->setObjectName("entrypanel");
    auto* pl = new QGridLayout(panel);
    pl->setContentsMargins(0, 4, 0, 0);
    pl->addWidget(caption(panel, "科目代號"), 0, 0);
    panelCode = new ui::STextBox(panel, "panelcode");
    panelCode->penablephrase = true;
    panelCode->setMaxLength(10);
    pl->addWidget(panelCode, 0, 1);
    pl->addWidget(caption(panel, "科目名稱"), 0, 2);
    panelName = new ui::STextBox(panel, "panelname");
    panelName->penablephrase = true;
    panelName->setMaxLength(30);
    pl->addWidget(panelName, 0, 3, 1, 3);
    pl->addWidget(caption(panel, "序"), 0, 6);
    panelKey = new ShownValue(
        panel, "panelkey", [this] { return QString::number(panelPkno); }, 70);
    pl->addWidget(panelKey, 0, 7);
    panelMember = new ui::FGetKey(panel, "panelmember", "會員代號");
    panelMember->text1->setMaxLength(10);
    pl->addWidget(panelMember, 1, 0, 1, 2);
    memberPic = ui::touchButton(panel, "memberpic", "查", 52, 40);
    pl->addWidget(memberPic, 1, 2);
    panelMemberName = new ShownValue(panel, "panelmembername", {}, 200);
    pl->addWidget(panelMemberName, 1, 3, 1, 3);
    panelOk = ui::touchButton(panel, "panelok", ui::tr2("確定", "OK"), 90, 48);
    panelClear = ui::touchButton(panel, "panelclear", "清除", 90, 48);
    pl->addWidget(panelOk, 1, 6);
    pl->addWidget(panelClear, 1, 7);
    pl->setColumnStretch(3, 1);
    lay->addWidget(panel);
    panel->hide();
    // The bar was created first, because the constructor connects its buttons, but it joins the
    // layout last and so sits below the panel.
    lay->addWidget(bar);
}

void Costi::bindPanel() {
    connect(panelMember->text1, &QLineEdit::textChanged, this, [this] {
        panelMemberName->setText(
            QString::fromStdString(memberName(session(), panelMember->text().toStdString())));
    });
    connect(memberPic, &QPushButton::clicked, this, [this] {
        if (pcondflag != 3) return;
        // A blank answer and kNoShow both mean that nothing was chosen, and the member already
        // typed stays. An unset pickMember counts as a blank answer.
        const QString answer = pickMember ? pickMember() : QString();
        if (!cp950::trim(answer.toStdString()).empty() && answer != ui::kNoShow)
            panelMember->text1->typeText(QString::fromStdString(bare(answer)));
        panelMember->text1->setFocus();
    });
    connect(panelOk, &QPushButton::clicked, this, [this] { panelConfirm(); });
    connect(panelClear, &QPushButton::clicked, this, [this] { clearPanel(); });
    for (auto [w, label] : std::vector<std::pair<QWidget*, QString>>{{grid->grid(), "科目資料"},
                                                                     {panelCode, "科目代號"},
                                                                     {panelName, "科目名稱"},
                                                                     {panelMember->text1, "會員代號"}})
        ui::trackKeyboardInput(*this, w, label);
    pickMember = [this] {
        return ui::openPickWindow("seekctm", {}, ui::PickCall{this, panelMember, QString(10, ' '), 0, 0, {}});
    };
    // Closes the panel when editing ends by another route than saveClick, which has already closed
    // it before its own setMode(2).
    connect(this, &StdForms::modeChanged, this, [this](int m) {
        if (m == 2 && panelOpen()) closePanel();
    });
}

void Costi::initFormSet() {
    puserright = "1111111111";
    accounts().goTop();
    refreshGrid();
    fun->sync();
}

db::Cursor& Costi::accounts() {
    return session().at(kAccounts);
}

QPushButton* Costi::tool(const QString& name) const {
    return Form1()->findChild<QPushButton*>(name);
}

// Moves work whether editing or not; edit, save, undo and the row changes are dropped in silence
// when the mode does not suit. The 明細 button is passed on unchecked, since openPanel itself tells
// the user that editing is needed.
void Costi::touch(const QString& name) {
    const bool editing = pcondflag == 3;
    if (name == "itopbtn" || name == "ptopbtn") return move("first");
    if (name == "ipgupbtn" || name == "ppgupbtn") return move("pgup");
    if (name == "ipgdnbtn" || name == "ppgdnbtn") return move("pgdn");
    if (name == "iendbtn" || name == "pendbtn") return move("last");
    if (name == "ieditbtn") {
        if (!editing) editClick();
    } else if (name == "isavebtn") {
        if (editing) saveClick();
    } else if (name == "iabortbtn") {
        if (editing) undoClick();
    } else if (name == "ilinebtn") {
        openPanel();
    } else if (name == "iclosebtn") {
        closePanel();
    } else if (editing && name == "idelbtn") {
        deleteRow();
    } else if (editing && name == "icopybtn") {
        copyRow();
    } else if (editing && name == "iinsbtn") {
        insertRow();
    }
}

bool Costi::panelOpen() const {
    // isHidden tells of this widget's own hide(), while isVisible would also be false whenever the
    // window is not on screen.
    return !panel->isHidden();
}

// Reloads first and then goes to recno, since the reload may move the cursor; 0 skips that step.
// followCursor can change the grid's current row, which while editing also loads an open panel.
void Costi::refreshGrid(long long recno) {
    grid->model()->reload();
    if (recno != 0) accounts().goRecord(recno);
    grid->grid()->followCursor();
}

void Costi::move(const QString& how) {
    pageGrid(grid, how, 1);
}

void Costi::editClick() {
    // Clicks the bar's button instead of setting the mode here, so that the bar's slot and the one
    // added in the constructor both run. undoClick does the same.
    bar->button("editbtn")->click();
}

void Costi::undoClick() {
    bar->button("abortbtn")->click();
}

void Costi::saveClick() {
    if (pcondflag != 3) return;
    commitPendingInput();
    if (cells->takeRefusal()) return;  // a member not on file: its cell has said so
    const core::Reply r = saveAccounts(session(), pimaxno);
    ui::showOutcome(r.said);
    if (!r.ok) {
        // The typed rows stay, and the window editing, for another try.
        refreshGrid();
        return;
    }
    // Both buffers are read again because the save lays out the quick keys as well as the
    // accounts. The panel is closed before setMode(2), so the modeChanged handler finds nothing
    // left to close.
    session().at(kQuickKeys).requery();
    accounts().requery();
    accounts().goTop();
    closePanel();
    setMode(2);
    bar->browseState();
    refreshForm();
    refreshGrid();
}

void Costi::openPanel() {
    if (pcondflag != 3) {
        core::msgbox("W本功能須於修改功能下才能執行!");
        return;
    }
    // The panel opens blank and not on the current row: panelPkno is 0, so an OK without going to
    // another row adds an account.
    clearPanel();
    panel->show();
    panelBar->show();
    toolbar->hide();
    panelCode->setFocus();
}

void Costi::closePanel() {
    clearPanel();
    panel->hide();
    panelBar->hide();
    toolbar->show();
}

void Costi::clearPanel() {
    clearBoxes({panelCode, panelName, panelMember->text1});
    panelPkno = 0;
    panelKey->refreshFromData();
}

// With its key in panelPkno the row becomes the one panelConfirm changes. Setting the member box
// also fills the member name through textChanged.
void Costi::loadPanel(int row) {
    if (!grid->model()->goRow(row)) return;
    db::Cursor& a = accounts();
    putText(panelCode, a.str("itemno"));
    putText(panelName, a.str("itemname"));
    putText(panelMember->text1, a.str("ctmno"));
    panelPkno = a.integer("pkno");
    panelKey->refreshFromData();
    panelCode->setFocus();
}

void Costi::panelConfirm() {
    if (pcondflag != 3) return;
    // Writes a cell still being typed to its own row before the cursor is moved below.
    grid->commitToData();
    const std::string code = bare(panelCode->text());
    if (cp950::trim(code).empty()) {
        core::msgbox("S 科目代號不可為空白!");
        return;
    }
    const std::string member = bare(panelMember->text());
    if (!cp950::trim(member).empty() && !memberExists(session().db(), member)) {
        const bool en = core::globals().english();
        ui::stopBox(en ? "Numbers are not file" : "此資料不在檔內", en);
        panelMember->text1->setFocus();
        return;
    }
    db::Cursor& a = accounts();
    long long written = 0;
    auto put = [&] {
        a.replace("itemno", db::Value(code));
        a.replace("itemname", db::Value(bare(panelName->text())));
        a.replace("ctmno", db::Value(member));
        written = a.recno();
    };
    // A new account is appended and keyed before put() fills it, as replace acts on the current
    // row. A loaded one is looked up by key, since the cursor may have moved since loadPanel.
    // written carries the record number on to refreshGrid.
    if (panelPkno == 0) {
        a.appendBlank();
        a.replace("pkno", db::Value(++pimaxno));
        put();
    } else if (a.locate([&](db::Cursor& r) { return r.integer("pkno") == panelPkno; })) {
        put();
    }
    // The written row becomes current without coming back into the panel: the panel is blank
    // for the next account.
    refreshGrid(written);
    clearPanel();
    panelCode->setFocus();
}

void Costi::deleteRow() {
    grid->commitToData();
    followGrid(grid);
    db::Cursor& a = accounts();
    if (a.eof()) return;
    // Taken while the row still exists; afterwards goPlace aims one place before it.
    const int place = linePlace(a);
    a.deleteRow();
    goPlace(a, place - 1);
    refreshGrid(a.eof() ? 0 : a.recno());
    clearPanel();
}

void Costi::copyRow() {
    grid->commitToData();
    followGrid(grid);
    db::Cursor& a = accounts();
    if (a.eof()) return;
    // Held before appendBlank, which moves the cursor to the new, empty row. The copy gets a key
    // of its own and is then loaded, so the panel's OK changes the copy and not the original.
    const db::Value code = a.value("itemno"), name = a.value("itemname"), member = a.value("ctmno");
    a.appendBlank();
    a.replace("itemno", code);
    a.replace("itemname", name);
    a.replace("ctmno", member);
    a.replace("pkno", db::Value(++pimaxno));
    refreshGrid(a.recno());
    if (const int row = grid->grid()->currentIndex().row(); row >= 0) loadPanel(row);
}

void Costi::insertRow() {
    grid->commitToData();
    followGrid(grid);
    db::Cursor& a = accounts();
    if (!insertBlankAfter(a)) return;
    if (a.integer("pkno") == 0) a.replace("pkno", db::Value(++pimaxno));
    const long long rn = a.recno();
    // Holds off the selection handler, so the refresh neither numbers a row nor loads the panel;
    // the call at the end loads the new row once.
    numbering_ = true;
    refreshGrid(rn);
    numbering_ = false;
    if (const int row = grid->grid()->currentIndex().row(); row >= 0) loadPanel(row);
}

}  // namespace hd::cashbook
