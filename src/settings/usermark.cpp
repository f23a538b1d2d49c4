#include "settings/usermark.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "core/accounts.h"
#include "core/globals.h"
#include "core/lookup.h"
#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "core/rights.h"
#include "inventory/pickers.h"
#include "platform/db/text_match.h"
#include "platform/text/cp950.h"
#include "staff/pickers.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/dialogs/ebook.h"
#include "ui/forms/adjust.h"
#include "ui/forms/cmdmenu.h"
#include "ui/forms/fpointer.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/tutorial.h"
#include "ui/grids/showgrid.h"
#include "ui/style.h"

namespace hd::settings {

namespace {
QPushButton* touchButton(QWidget* parent, const QString& name, const QString& text) {
    return ui::touchButton(parent, name, text, 120, 56);
}
QLabel* shown(QWidget* parent, const QString& name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setMinimumHeight(40);
    l->setStyleSheet(ui::fieldStyle(18));
    return l;
}
}  // namespace

Usermark::Usermark(QWidget* parent) : StdForms("usermark", parent) {
    setWindowTitle("密碼資料建立系統");
    // Its layout-adjust window, on the maintenance template.
    ui::registerAdjustWindow(
        {"scr_usermark", ui::AdjustWindow::Template::Maintenance, "密碼資料建立系統調整劃面"});
    core::Globals& g = core::globals();
    pxytype = g._checkmode == 1 ? 4 : 5;
    peoffile = "usermark";
    db::Cursor& u = session().use("USERMARK", "usermark");
    u.setOrder("usern");
    u.setBuffering(db::Buffering::Row);
    session().use("SALES", "sales").setOrder("salesn");
    session().use("USERMARK_BV", "usermark_bv");
    session().select("usermark");

    auto* lay = new QGridLayout(Form1());
    buildAccountFields(lay);
    buildAccountList(lay);
    buildToolsAndBars(lay);
    bindPickersAndBar();
    resize(1024, 740);
}

void Usermark::buildAccountFields(QGridLayout* lay) {
    auto* title = new QLabel("密碼資料建立", Form1());
    title->setStyleSheet(ui::headingStyle(24));
    lay->addWidget(title, 0, 0, 1, 4);
    auto caption = [&](int row, int col, const char* text) {
        auto* l = new QLabel(text, Form1());
        l->setStyleSheet("font-size:18px;");
        lay->addWidget(l, row, col);
    };
    caption(1, 0, "員工帳號");
    logno = shown(Form1(), "logno");
    lay->addWidget(logno, 1, 1);
    staffPick = touchButton(Form1(), "staffpick", "選擇員工");
    lay->addWidget(staffPick, 1, 2);
    caption(2, 0, "員工名稱");
    salesname = shown(Form1(), "salesname");
    lay->addWidget(salesname, 2, 1);
    caption(2, 2, "員工電話");
    tel = shown(Form1(), "tel");
    lay->addWidget(tel, 2, 3);
    tel->setMinimumWidth(200);
    caption(3, 0, "員工密碼");
    password = new ui::STextBox(Form1(), "password");
    password->setPasswordChar('*');
    password->setMaxLength(20);
    lay->addWidget(password, 3, 1);
    smark = new ui::ChkBox(Form1(), "smark", "管理人員");
    smark->bind("usermark.smark");
    lay->addWidget(smark, 3, 2);
    costmk = new ui::ChkBox(Form1(), "costmk", "查看成本");
    costmk->bind("usermark.costmk");
    lay->addWidget(costmk, 3, 3);
    caption(4, 0, "出單機編號");
    prtno = new ui::Spin(Form1(), "prtno");
    prtno->setRange(0, 4);
    prtno->bind("usermark.prtno");
    lay->addWidget(prtno, 4, 1);
    caption(4, 2, "(0表全部輸出)");
    caption(5, 0, "機台編號");
    machno = shown(Form1(), "machno");
    lay->addWidget(machno, 5, 1);
    machPick = touchButton(Form1(), "machpick", "選擇機台");
    lay->addWidget(machPick, 5, 2);
    rightsBtn = touchButton(Form1(), "rightsbtn", "權限設定");
    rightsBtn->setToolTip("滑鼠左鍵可設定功能權限");
    rightsBtn->setVisible(settings::on(settings::named::rightsWizard));
    lay->addWidget(rightsBtn, 5, 3);
}

void Usermark::buildAccountList(QGridLayout* lay) {
    list = new ui::ShowGrid(Form1(), "grid1");
    list->bind(session(), "usermark_bv",
               {{"員工帳號", "logno", 140},
                {"員工姓名", "", 160,
                 [this](db::Cursor& c) {
                     return QString::fromStdString(
                         core::getfldname(session(), c.value("logno"), "sales", "salesno", "salesname").text());
                 }},
                {"員工電話", "", 180,
                 [this](db::Cursor& c) {
                     return QString::fromStdString(
                         core::getfldname(session(), c.value("logno"), "sales", "salesno", "tel").text());
                 }},
                {"管理人員", "", 100, [](db::Cursor& c) { return QString(c.integer("smark") == 1 ? "✔" : ""); }}});
    lay->addWidget(list, 6, 0, 1, 4);
    // A read-only list: touching a row in browse mode shows that account; it answers nothing.
    list->command1()->hide();
    list->command2()->hide();
    list->grid()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto goToRow = [this] {
        if (pcondflag != 2) return;
        std::string code = cp950::pad(list->currentKey().toStdString(), 10);
        db::Cursor& u = session().at("usermark");
        if (u.locate([&](db::Cursor& c) { return c.padded("logno") == code; })) {
            refreshForm();
            showNames();
        }
        session().select("usermark");
    };
    connect(list->grid(), &QAbstractItemView::clicked, this, goToRow);
    list->column1DblClick = goToRow;
    list->column2DblClick = goToRow;
}

void Usermark::buildToolsAndBars(QGridLayout* lay) {
    auto* tools = new QHBoxLayout;
    pgUp = touchButton(Form1(), "pgupbtn", "上頁(&B)");
    pgDown = touchButton(Form1(), "pgdnbtn", "下頁(&N)");
    keyboardBtn = touchButton(Form1(), "keyboardbtn", "鍵盤");
    helpBtn = touchButton(Form1(), "helpbtn", "說明");
    auto* teach = touchButton(Form1(), "teachbtn", "教學");
    for (QPushButton* b : {pgUp, pgDown, keyboardBtn, helpBtn, teach}) tools->addWidget(b);
    connect(teach, &QPushButton::clicked, this, [] { ui::openTutorial("usermark"); });
    tools->addStretch();
    lay->addLayout(tools, 9, 0, 1, 4);
    connect(pgUp, &QPushButton::clicked, this, [this] { list->pageUp(); });
    connect(pgDown, &QPushButton::clicked, this, [this] { list->pageDown(); });
    connect(keyboardBtn, &QPushButton::clicked, this, &Usermark::keyboardClick);
    connect(helpBtn, &QPushButton::clicked, this, [this] { ui::Ebook::help(windowTitle(), this); });
    ui::trackKeyboardInput(*this, password, "員工密碼");
    ui::trackKeyboardInput(*this, prtno, "出單機編號");

    bar = new ui::CmdMenu(Form1());
    bar->ptablename = "usermark";
    bar->pitemtables = {};
    bar->pmainfield = "logno";
    bar->button("prnbtn")->hide();
    lay->addWidget(bar, 7, 0, 1, 4);
    nav = new ui::FPointer(Form1());
    nav->ptablename = "usermark";
    nav->pmainkey = "logno";
    nav->button("browbtn")->hide();
    lay->addWidget(nav, 8, 0, 1, 4);
}

void Usermark::bindPickersAndBar() {
    pickStaff = [this] { return staff::seeksales(session(), QString(20, ' '), this); };
    pickStation = [this] { return inventory::seekmach(session(), QString(10, ' '), this); };
    connect(staffPick, &QPushButton::clicked, this, &Usermark::pickStaffClick);
    connect(machPick, &QPushButton::clicked, this, &Usermark::pickStationClick);
    connect(rightsBtn, &QPushButton::clicked, this, &Usermark::rightsClick);
    bar->afterNew = [this] { pickStaffClick(); };
    bar->afterEdit = [this] { password->setFocus(); };
    bar->beforeSave = [this] { return prepareSave(); };
    bar->afterSave = [this](bool) { reloadList(); };
    bar->afterDelete = [this] { reloadList(); };
    bar->afterUndo = [this] { password->clear(); };
    bar->seekprg = [this] { searchAction(); };
    searchDialog = [this] {
        QString cLogno(10, ' ');
        Usermarksfmt d(session(), cLogno, this);
        d.run();
        return cLogno.trimmed();
    };
    connect(this, &StdForms::modeChanged, this, [this](int) { showNames(); });
}

void Usermark::initFormSet() {
    puserright = "1111111111";  // rights hide nothing on this window's bar
    showNames();
}

bool Usermark::canOpen() {
    db::DataSession probe(session().db());
    if (probe.use("SALES").recCount() == 0) {
        core::msgbox("S 無建立任何員工資料故無法建立密碼");
        return false;
    }
    return true;
}

void Usermark::showNames() {
    db::Cursor& u = session().at("usermark");
    logno->setText(QString::fromStdString(u.str("logno")));
    machno->setText(QString::fromStdString(u.str("machno")));
    salesname->setText(QString::fromStdString(core::getfldname(session(), u.value("logno"), "sales", "salesno", "salesname").text()));
    tel->setText(QString::fromStdString(core::getfldname(session(), u.value("logno"), "sales", "salesno", "tel").text()));
    session().select("usermark");
    // A stored password is never shown, not even masked: the box is for a new one.
    if (!acceptsInput()) password->clear();
    staffPick->setEnabled(pcondflag == 1);
    machPick->setEnabled(acceptsInput());
    pgUp->setEnabled(!acceptsInput());
    pgDown->setEnabled(!acceptsInput());
    keyboardBtn->setEnabled(acceptsInput());
}

void Usermark::searchAction() {
    if (!searchDialog) return;
    QString code = searchDialog();
    if (code.isEmpty()) return;
    db::Cursor& u = session().at("usermark");
    // The first account, in account order, whose code begins with the one chosen; else the first.
    const std::string want = code.toStdString();
    if (!u.locate([&](db::Cursor& c) { return db::textBeginsWith(c.str("logno"), want); })) u.goTop();
    reloadList();
}

void Usermark::keyboardClick() {
    if (!acceptsInput()) return;
    ui::keyboardButton(*this);
}

void Usermark::pickStaffClick() {
    if (pcondflag != 1 || !pickStaff) return;
    QString no = pickStaff().trimmed();
    if (!no.isEmpty()) {
        std::string code = cp950::pad(no.toStdString(), 10);
        bool taken = false;
        db::Cursor& bv = session().at("usermark_bv");
        bv.scan([&](db::Cursor& r) {
            taken = taken || r.padded("logno") == code;
            return !taken;
        });
        if (taken) {
            core::msgbox("S 此帳號已建立過,請選則其它員工編號,或採修改方式操作");
        } else {
            session().at("usermark").replace("logno", db::Value(no.toStdString()));
        }
    }
    showNames();
    password->setFocus();
}

void Usermark::pickStationClick() {
    if (!acceptsInput() || !pickStation) return;
    QString m = pickStation().trimmed();
    if (!m.isEmpty()) session().at("usermark").replace("machno", db::Value(m.toStdString()));
    showNames();
}

bool Usermark::prepareSave() {
    db::Cursor& u = session().at("usermark");
    QString typed = password->text();
    const bool hasStored = !cp950::trim(u.str("logid")).empty();
    const core::Outcome problem =
        core::accountProblem(session().db(), u.str("logno"), typed.trimmed().isEmpty() && !hasStored);
    if (problem) {
        ui::showOutcome(problem);
        return false;
    }
    if (!typed.trimmed().isEmpty()) {
        std::string pw = typed.toStdString();
        u.replace("logid", db::Value(core::hashPassword(pw)));
        core::wipe(pw);
    }
    core::wipe(typed);
    password->clear();
    return true;
}

void Usermark::rightsClick() {
    Funlistchk w(session(), pcondflag, this);
    w.run();
    session().select("usermark");
}

void Usermark::reloadList() {
    // The list stands on the account now on the window (saved, searched, or after a delete), or
    // on its first row when the list does not hold it.
    const std::string keep = session().at("usermark").padded("logno");
    db::Cursor& bv = session().at("usermark_bv");
    bv.requery();
    if (!bv.locate([&](db::Cursor& c) { return c.padded("logno") == keep; })) bv.goTop();
    list->model()->reload();
    list->syncToCursor();
    session().select("usermark");
    showNames();
}

QString seekusermark(db::DataSession& callerSession, QWidget* parent) {
    auto name = [&callerSession](db::Cursor& c, const char* f) {
        return QString::fromStdString(core::getfldname(callerSession, c.value("logno"), "sales", "salesno", f).text());
    };
    ui::SeekPicker p("seekusermark", callerSession, "USERMARK_SV",
                     {{"員工帳號", "logno", 160},
                      {"員工名稱", "", 200, [name](db::Cursor& c) { return name(c, "salesname"); }},
                      {"員工電話", "", 200, [name](db::Cursor& c) { return name(c, "tel"); }}},
                     parent);
    p.setWindowTitle("員工帳號選擇視窗");
    p.setTouchLayout(true);
    p.quitAnswer = ui::PickerForm::QuitAnswer::Empty;
    p.useValue = false;
    return p.open(QString(10, ' ')).toString();
}

Usermarksfmt::Usermarksfmt(db::DataSession& callerSession, QString& cLogno, QWidget* parent)
    : StdForms("usermarksfmt", parent, &callerSession), cLogno_(cLogno) {
    setWindowTitle("員工帳號查詢視窗");
    pcondflag = 3;
    pxytype = 5;
    auto* lay = new QGridLayout(Form1());
    auto* l = new QLabel("員工帳號", Form1());
    l->setStyleSheet("font-size:18px;");
    lay->addWidget(l, 0, 0);
    code = shown(Form1(), "logno");
    lay->addWidget(code, 0, 1);
    auto* pickBtn = touchButton(Form1(), "pickbtn", "選擇");
    lay->addWidget(pickBtn, 0, 2);
    auto* ok = touchButton(Form1(), "okbtn", "確定");
    auto* cancel = touchButton(Form1(), "cancelbtn", "取消");
    lay->addWidget(ok, 1, 1);
    lay->addWidget(cancel, 1, 2);
    pick = [this, &callerSession] { return seekusermark(callerSession, this); };
    connect(pickBtn, &QPushButton::clicked, this, [this] {
        QString c = pick ? pick() : QString();
        if (!c.trimmed().isEmpty()) code->setText(c.trimmed());
    });
    connect(ok, &QPushButton::clicked, this, &Usermarksfmt::okClick);
    connect(cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    resize(560, 200);
}

void Usermarksfmt::okClick() {
    if (!code->text().trimmed().isEmpty()) cLogno_ = code->text().trimmed();
    done(QDialog::Accepted);
}

Funlistchk::Funlistchk(db::DataSession& accountsSession, int mode, QWidget* parent)
    : StdForms("funlistchk", parent, &accountsSession) {
    setWindowTitle("前檯權限設定視窗");
    pcondflag = mode;
    pxytype = 5;
    auto* lay = new QGridLayout(Form1());
    auto* title = new QLabel("權限設定視窗", Form1());
    title->setStyleSheet(ui::headingStyle(22));
    lay->addWidget(title, 0, 0, 1, 3);
    const auto& rights = core::funRights();
    for (size_t i = 0; i < rights.size(); ++i) {
        char field[16];
        std::snprintf(field, sizeof field, "funchk%02zu", i + 1);
        auto* cell = new QHBoxLayout;
        auto* box = new ui::ChkBox(Form1(), field, QString::fromUtf8(rights[i].caption));
        box->bind(QString("usermark.") + field);
        cell->addWidget(box);
        if (rights[i].module) {
            auto* star = new QLabel("*", Form1());
            star->setObjectName(QString("star%1").arg(i + 1, 2, 10, QChar('0')));
            star->setStyleSheet(ui::css("font-size:20px;color:@alert;"));
            cell->addWidget(star);
        }
        cell->addStretch();
        lay->addLayout(cell, 1 + static_cast<int>(i) / 3, static_cast<int>(i) % 3);
    }
    auto* note = new QLabel("選取的功能表示無法使用,", Form1());
    note->setObjectName("note1");
    note->setStyleSheet("font-size:18px;");
    lay->addWidget(note, 13, 0, 1, 3);
    auto* note2 = new QLabel("星號的功能需啟動精靈才有作用", Form1());
    note2->setObjectName("note2");
    note2->setStyleSheet("font-size:18px;");
    lay->addWidget(note2, 14, 0, 1, 3);
    auto* ok = touchButton(Form1(), "okbtn", "確定");
    lay->addWidget(ok, 15, 2);
    connect(ok, &QPushButton::clicked, this, [this] {
        commitPendingInput();
        done(QDialog::Accepted);
    });
    resize(900, 700);
}

}  // namespace hd::settings
