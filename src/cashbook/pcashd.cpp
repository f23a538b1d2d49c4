#include "cashbook/pcashd.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "cashbook/detail.h"
#include "cashbook/vouchers.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/tables.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/controls/range_selectors.h"
#include "ui/dialogs/calendar.h"
#include "ui/dialogs/ebook.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/tutorial.h"
#include "ui/grids/listgrid.h"
#include "ui/reports/prtseter.h"
#include "ui/reports/report_dispatch.h"

namespace hd::cashbook {

namespace {

QString amountColumn(db::Cursor& c, const char* field) {
    return QString::fromStdString(amountText(c.num(field), amountDecimals()));
}

}  // namespace

Pcashd::Pcashd(QWidget* parent) : StdForms("pcashd", parent) {
    setWindowTitle("期間科目收支明細查詢");
    pcondflag = 3;
    pxytype = 5;
    core::Globals& g = core::globals();
    session().use("CASHI", "cashi").setOrder("cashin");
    session().use("COSTI", "costi").setOrder("itemn");
    session().use("CASH", "cash").setOrder("cashn");
    session().use("CTM", "ctm").setOrder("ctmn");
    pgridtfile = QString::fromStdString(core::tempfile('F'));
    pgridalias = QString::fromStdString(g._xalias);
    core::createdbf(session(), pgridtfile.toStdString(), detailFields());

    auto* lay = new QGridLayout(Form1());
    lay->setContentsMargins(16, 10, 16, 10);
    lay->setVerticalSpacing(8);
    auto* title = new QLabel("期間科目收支明細查詢", Form1());
    title->setObjectName("titlelabel");
    title->setStyleSheet("font-size:26px;font-weight:bold;color:#1f4f6b;");
    lay->addWidget(title, 0, 0, 1, 4);

    dates = new ui::PChoiceX(Form1());
    dates->Slabel1->setCaption("查詢期間 從");
    const QString today = QString::fromStdString(g.showDate(g._xtoday));
    dates->xbeginno->setText(today);
    dates->xendno->setText(today);
    lay->addWidget(dates, 1, 0, 1, 2);
    auto* datePics = new QHBoxLayout;
    auto* calFrom = ui::touchButton(Form1(), "calfrom", "日曆(從)", 110, 44);
    auto* calTo = ui::touchButton(Form1(), "calto", "日曆(至)", 110, 44);
    datePics->addWidget(calFrom);
    datePics->addWidget(calTo);
    datePics->addStretch(1);
    lay->addLayout(datePics, 1, 2, 1, 2);

    accounts = new ui::PChoiceW(Form1());
    accounts->Slabel1->setCaption("科目代號 從");
    for (ui::BGetKey* b : {accounts->xbeginno, accounts->xendno}) {
        static_cast<ui::KeyLookupOptions&>(*b) = ui::keyLookup("seekcosti", "costi", "itemno", "itemn");
        b->pshowcol = 5;
        b->setMaxLength(10);
        b->setMinimumWidth(170);
    }
    accounts->xbeginno->pdispvalue = 0;
    accounts->xendno->pdispvalue = 2;  // the highest code of COSTI
    lay->addWidget(accounts, 2, 0, 1, 2);
    auto* accountPics = new QHBoxLayout;
    auto* fromPic = ui::touchButton(Form1(), "frompic", "查(從)", 110, 44);
    auto* toPic = ui::touchButton(Form1(), "topic", "查(至)", 110, 44);
    accountPics->addWidget(fromPic);
    accountPics->addWidget(toPic);
    accountPics->addStretch(1);
    lay->addLayout(accountPics, 2, 2, 1, 2);

    member = new ui::FGetKey(Form1(), "fgetkey1", "客戶代號");
    member->text1->setMaxLength(10);
    member->label1->setFixedWidth(96);
    lay->addWidget(member, 3, 0, 1, 2);
    auto* memberPic = ui::touchButton(Form1(), "memberpic", "查", 64, 44);
    lay->addWidget(memberPic, 3, 2, Qt::AlignLeft);

    list = new ui::ListGrid(Form1(), "grid1");
    list->bind(session(), pgridalias.toStdString(),
               {{"收支日期", "datadate", 120},
                {"收支單號", "tradeno", 120},
                {"科目代號", "itemno", 100},
                {"科目名稱", "itemname", 150},
                {"摘要", "rem", 170},
                {.header = "收入金額",
                 .field = "",
                 .width = 125,
                 .expr = [](db::Cursor& c) { return amountColumn(c, "tpricea"); },
                 .align = Qt::AlignRight | Qt::AlignVCenter},
                {.header = "支出金額",
                 .field = "",
                 .width = 125,
                 .expr = [](db::Cursor& c) { return amountColumn(c, "tpriceb"); },
                 .align = Qt::AlignRight | Qt::AlignVCenter}});
    list->setMinimumHeight(300);
    lay->addWidget(list, 4, 0, 1, 4);
    lay->setRowStretch(4, 1);

    prtseter = new ui::PrtSeter(Form1());
    prtseter->runbtn = [this](int k, int b, int e, const QString& x) { runReport(k, b, e, x); };
    prtseter->hide();
    lay->addWidget(prtseter, 7, 0, 1, 4);

    struct P {
        const char* name;
        const char* caption;
        std::function<void()> act;
    };
    auto press = [this](const char* button) {
        return [this, button] {
            if (QAbstractButton* b = prtseter->button(button)) b->click();
        };
    };
    const std::vector<P> row1 = {
        {"iload", "資料代入", [this] { loadClick(); }},
        {"iclear", "清除", [this] { clearClick(); }},
        {"itop", "最前", [this] { list->first(); }},
        {"ipgup", "上頁", [this] { list->pageUp(); }},
        {"ipgdn", "下頁", [this] { list->pageDown(); }},
        {"iend", "最後", [this] { list->last(); }},
        {"ikeyboard", "鍵盤", [this] { ui::keyboardButton(*this); }},
        {"ihelp", "說明", [this] { ui::Ebook::help(windowTitle(), this, &session()); }},
    };
    const std::vector<P> row2 = {
        {"iprint", "列印", press("prtbtn")},
        {"ipreview", "預覽", press("prvbtn")},
        {"iconvert", "轉檔", press("trsbtn")},
        {"iprtset", "印表設定", press("prtsetbtn")},
        {"iexport", "匯出", press("exportbtn")},
        {"iadjust", "調整", press("prgsetbtn")},
        {"iteach", "教學", [] { ui::openTutorial("pcashd"); }},
        {"iexit", "離開", [this] { exitClick(); }},
    };
    auto* pics = new QGridLayout;
    pics->setSpacing(6);
    for (int r = 0; r < 2; ++r) {
        const std::vector<P>& row = r == 0 ? row1 : row2;
        for (size_t c = 0; c < row.size(); ++c) {
            QPushButton* b = ui::touchButton(Form1(), row[c].name, row[c].caption, 112, 56);
            connect(b, &QPushButton::clicked, this, row[c].act);
            pics->addWidget(b, r, static_cast<int>(c));
        }
    }
    lay->addLayout(pics, 5, 0, 1, 4);
    lay->setColumnStretch(3, 1);

    ui::trackKeyboardInput(*this, dates->xbeginno, "查詢期間 從");
    ui::trackKeyboardInput(*this, dates->xendno, "查詢期間 至");
    ui::trackKeyboardInput(*this, accounts->xbeginno, "科目代號 從");
    ui::trackKeyboardInput(*this, accounts->xendno, "科目代號 至");
    ui::trackKeyboardInput(*this, member->text1, "客戶代號");
    // The list's cells take the keyboard's target away: the button then does nothing.
    connect(list, &ui::ListGrid::cellClicked, this, [this](int, int) {
        pobjname.clear();
        pobjlabel.clear();
    });
    connect(calFrom, &QPushButton::clicked, this, [this] { dateClick(false); });
    connect(calTo, &QPushButton::clicked, this, [this] { dateClick(true); });
    connect(fromPic, &QPushButton::clicked, this, [this] { accountSearch(false); });
    connect(toPic, &QPushButton::clicked, this, [this] { accountSearch(true); });
    connect(memberPic, &QPushButton::clicked, this, [this] { memberSearch(); });
    pick = [this](const QString& picker, const QString& start) {
        const QString a = ui::openPickWindow(picker, {}, ui::PickCall{this, nullptr, start, 0, 0, {}});
        return a == ui::kNoShow ? QString() : a;
    };
    pickDate = [this](const Date& d) { return ui::Calendar::pick(d, this, &session()); };
    resize(1016, 728);
}

Pcashd::~Pcashd() {
    if (session().used(pgridalias.toStdString())) core::erasetemp(session(), pgridalias.toStdString());
}

void Pcashd::initFormSet() {
    puserright = "1111111111";
}

QPushButton* Pcashd::picture(const QString& name) const {
    return Form1()->findChild<QPushButton*>(name);
}

void Pcashd::dateClick(bool end) {
    ui::STextBox* box = end ? dates->xendno : dates->xbeginno;
    const Date given = core::globals().parseDate(box->text().trimmed().toStdString()).value_or(Date());
    const Date picked = pickDate ? pickDate(given) : given;
    if (!picked.isEmpty()) box->typeText(QString::fromStdString(core::globals().showDate(picked)));
    box->setFocus();
}

void Pcashd::accountSearch(bool end) {
    ui::BGetKey* box = end ? accounts->xendno : accounts->xbeginno;
    const QString a = pick ? pick("seekcosti", QString(10, ' ')) : QString();
    if (!cp950::trim(a.toStdString()).empty())
        box->typeText(QString::fromStdString(std::string(cp950::rtrim(a.toStdString()))));
    box->setFocus();
}

void Pcashd::memberSearch() {
    const QString a = pick ? pick("seekctm", QString(20, ' ')) : QString();
    if (!cp950::trim(a.toStdString()).empty())
        member->text1->typeText(QString::fromStdString(std::string(cp950::rtrim(a.toStdString()))));
    member->text1->setFocus();
}

void Pcashd::loadClick() {
    commitPendingInput();
    core::Globals& g = core::globals();
    // A touch here leaves a box without its leave test: the codes are tested now.
    for (ui::BGetKey* b : {accounts->xbeginno, accounts->xendno})
        if (!cp950::trim(b->text().toStdString()).empty() && !b->check()) return;
    if (!cp950::trim(member->text().toStdString()).empty() && !member->check()) return;
    std::string refusal;
    const auto from = g.parseDate(dates->xbeginno->text().trimmed().toStdString(), &refusal);
    if (!from) {
        core::msgbox(refusal);
        dates->xbeginno->setFocus();
        return;
    }
    const auto to = g.parseDate(dates->xendno->text().trimmed().toStdString(), &refusal);
    if (!to) {
        core::msgbox(refusal);
        dates->xendno->setFocus();
        return;
    }
    DetailCriteria c;
    c.fromItem = accounts->xbeginno->text().toStdString();
    c.toItem = accounts->xendno->text().toStdString();
    c.from = *from;
    c.to = *to;
    c.ctmno = member->text().toStdString();
    if (loadPeriodDetail(session(), pgridalias.toStdString(), c, FrontDesk::fromSettings()) == 0) {
        core::msgbox("S 此期間無收支資料");
        return;
    }
    list->reload();
    list->first();
}

void Pcashd::clearClick() {
    member->text1->clear();
    member->text1->setModified(false);
    session().execute(db::Sql("DELETE FROM ") + session().ident(pgridalias.toStdString()));
    session().at(pgridalias.toStdString()).requery();
    list->reload();
}

void Pcashd::exitClick() {
    if (QAbstractButton* b = prtseter->button("exitbtn")) b->click();  // logs the exit and closes
}

void Pcashd::runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) {
    const std::string alias = pgridalias.toStdString();
    db::Cursor& work = session().at(alias);
    if (work.recCount() == 0) {
        core::msgbox("S明細無資料");
        return;
    }
    core::Globals& g = core::globals();
    session().select(alias);
    work.goTop();
    int nTotpage = -1;
    report::Values vars;
    vars.insert(ui::decimalValues());
    vars["nAmodec"] = amountDecimals();
    vars["ldBdate"] = dates->xbeginno->text().trimmed();
    vars["ldEdate"] = dates->xendno->text().trimmed();
    vars["cBitemno"] = accounts->xbeginno->text().trimmed();
    vars["cEitemno"] = accounts->xendno->text().trimmed();
    ui::xReport2(session(), lnPrint, "rpcashd", lnBpageno, lnEpageno, lcXr2exp_prg, nTotpage, vars);
    work.goTop();
    list->reload();
}

}  // namespace hd::cashbook
