#include "cashier/desk_windows.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "cashier/lookups.h"
#include "cashier/reads.h"
#include "core/globals.h"
#include "core/lookup.h"
#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "core/rights.h"
#include "core/settings_file.h"
#include "core/tables.h"
#include "platform/db/text_match.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"
#include "ui/grids/listgrid.h"
#include "ui/style.h"

namespace hd::cashier {

namespace {

// What the desk windows share: no title bar, centred, editing, the title shown inside.
void deskFrame(ui::StdForms& w, const QString& caption) {
    w.setWindowTitle(caption);  // recorded by the audit log, not shown
    w.setWindowFlag(Qt::FramelessWindowHint, true);
    w.pcondflag = 3;
    w.pxytype = 2;
    w.Form1()->setStyleSheet("QWidget#Form1{background:#eef2f7;border:2px solid #41618a;}");
}

QLabel* title(QWidget* parent, const QString& text) {
    QLabel* l = ui::touchLabel(parent, "titlelabel", text, 24);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(ui::css("color:@caption;font-weight:bold;"));
    return l;
}

// The four paging buttons under a list.
QWidget* pagingRow(QWidget* parent, ui::ListGrid* grid) {
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    const std::pair<const char*, std::function<void()>> keys[] = {{"最前", [grid] { grid->first(); }},
                                                                  {"上頁", [grid] { grid->pageUp(); }},
                                                                  {"下頁", [grid] { grid->pageDown(); }},
                                                                  {"最後", [grid] { grid->last(); }}};
    const char* names[] = {"topbtn", "pgupbtn", "pgdnbtn", "endbtn"};
    int i = 0;
    for (const auto& [caption, act] : keys) {
        QPushButton* b = ui::touchButton(row, names[i++], caption, 96, 56);
        QObject::connect(b, &QPushButton::clicked, row, act);
        h->addWidget(b);
    }
    h->addStretch(1);
    return row;
}

}  // namespace

// ---------------------------------------------------------------- dateopt

Dateopt::Dateopt(db::DataSession& caller, QWidget* parent) : StdForms("dateopt", parent, &caller) {
    deskFrame(*this, "日報表操作視窗");
    auto* v = new QVBoxLayout(Form1());
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(0);
    struct B {
        const char* name;
        const char* caption;
        bool shown;
    };
    // The module switches are read once, as the menu opens.
    const bool rental = settings::loanWizard(), entry = settings::on(settings::named::entryWizard),
               booking = settings::bookingWizard();
    const B buttons[] = {{"pdateclass2", "日銷貨統計", true}, {"pdaygoods", "日商品統計", true},
                         {"brcontrol", "租用櫃台", rental},   {"counter", "入場前檯", entry},
                         {"srsalce", "預約查詢", booking},    {"rsalcgen", "整批預約", booking},
                         {"exitbtn", "結束作業", true}};
    for (const B& b : buttons) {
        QPushButton* p = ui::touchButton(Form1(), b.name, b.caption, 260, 64);
        v->addWidget(p);
        p->setVisible(b.shown);
    }
    connect(button("pdateclass2"), &QPushButton::clicked, this,
            [this] { openReport("pdateclass2", static_cast<int>(core::FunRight::DailySales)); });
    connect(button("pdaygoods"), &QPushButton::clicked, this,
            [this] { openReport("pdaygoods", static_cast<int>(core::FunRight::DailyGoods)); });
    connect(button("brcontrol"), &QPushButton::clicked, this,
            [this] { openReport("brcontrol", static_cast<int>(core::FunRight::RentalCounter)); });
    connect(button("counter"), &QPushButton::clicked, this, [this] { openModule("counter", {}); });
    connect(button("srsalce"), &QPushButton::clicked, this, [this] { openModule("srsalce", {1, 2, 1}); });
    connect(button("rsalcgen"), &QPushButton::clicked, this, [this] { openModule("rsalcgen", {1, 2, 1}); });
    connect(button("exitbtn"), &QPushButton::clicked, this, [this] { done(0); });
    // Just tall enough for its rows.
    adjustSize();
    setFixedSize(sizeHint());
}

QPushButton* Dateopt::button(const QString& name) const {
    return Form1()->findChild<QPushButton*>(name);
}

QStringList Dateopt::rows() const {
    QStringList r;
    for (QPushButton* b : Form1()->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        if (b->isVisibleTo(this)) r << b->text();
    return r;
}

void Dateopt::openReport(const QString& window, int right) {
    if (!ui::checkRight(static_cast<core::FunRight>(right))) return;
    ui::openWindow(window, this);
    // The sales screen finds its own header selected again.
    if (session().used("outp_v")) session().select("outp_v");
}

void Dateopt::openModule(const QString& window, const QVariantList& args) {
    ui::openWindow(window, this, args);
    if (core::globals().lcQuitmk == "1") done(0);
}

// ---------------------------------------------------------------- ticketlist

Ticketlist::Ticketlist(db::DataSession& caller, QWidget* parent) : StdForms("ticketlist", parent, &caller) {
    deskFrame(*this, "銷售票券明細瀏覽視窗");
    auto* v = new QVBoxLayout(Form1());
    v->addWidget(title(Form1(), "銷售票券明細瀏覽視窗"));
    auto* top = new QHBoxLayout;
    key_ = new ui::FGetKey(Form1(), "fgetkey1", "票券號碼");
    key_->pshowselect = "ticket";
    key_->pshowkey = "ticketno";
    key_->pshoworder = "ticketn";
    key_->pexitcond = ".t.";  // a number missing from TICKET is told by the entry itself
    key_->picker = [](const ui::PickCall&) { return ui::kNoShow; };
    key_->text1->setMaxLength(20);
    key_->text1->afterLeave = [this] { enter(); };
    top->addWidget(key_, 1);
    QPushButton* kb = ui::touchPicture(Form1(), "keyboardbtn", "鍵盤", "keyboard.jpg", 96, 56);
    connect(kb, &QPushButton::clicked, this, [this] { keyboard(); });
    top->addWidget(kb);
    v->addLayout(top);
    ui::trackKeyboardInput(*this, key_->text1, "票券號碼");

    grid_ = new ui::ListGrid(Form1(), "grid1");
    db::DataSession* s = &session();
    auto lookup = [s](db::Cursor& c, const char* alias, const char* key, const char* field) {
        return core::getfldname(*s, c.value(key == std::string("goodno") ? "goodno" : "ticketno"), alias, key,
                                field);
    };
    const auto shownDate = [](const db::Value& v) { return q(core::globals().showDate(v.date())); };
    grid_->bind(
        session(), "opitemt_v",
        {{"票券號碼", "ticketno", 200},
         {.header = "發行日期",
          .field = {},
          .width = 110,
          .expr = [=](db::Cursor& c) { return shownDate(lookup(c, "ticket", "ticketno", "datadate")); }},
         {.header = "品項名稱",
          .field = {},
          .width = 220,
          .expr = [=](db::Cursor& c) { return q(lookup(c, "goods", "goodno", "goodname").text()); }},
         {.header = "單位時數(分)",
          .field = {},
          .width = 110,
          .expr =
              [=](db::Cursor& c) { return q(lookup(c, "goods", "goodno", "tunitqty").number().toString(0)); },
          .align = Qt::AlignRight | Qt::AlignVCenter},
         {.header = "有效日期", .field = {}, .width = 110, .expr = [=](db::Cursor& c) {
              return shownDate(lookup(c, "ticket", "ticketno", "atvdate"));
          }}});
    v->addWidget(grid_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(pagingRow(Form1(), grid_), 1);
    QPushButton* del = ui::touchButton(Form1(), "deletebtn", "刪除", 96, 56);
    connect(del, &QPushButton::clicked, this, [this] { deleteRow(); });
    bottom->addWidget(del);
    QPushButton* end = ui::touchButton(Form1(), "endbtn2", "結束(&E)", 120, 56);
    connect(end, &QPushButton::clicked, this, [this] { done(0); });
    bottom->addWidget(end);
    v->addLayout(bottom);
    resize(860, 560);
}

void Ticketlist::enter() {
    const QString typed = key_->text1->text();
    const TicketEntry e = enterTicket(session(), typed.toStdString(), core::globals()._xtoday);
    ui::showOutcome(e.said);
    if (e.outcome == TicketEntry::Outcome::Refused) return;  // the number stays in the box
    grid_->reload();
    if (e.outcome == TicketEntry::Outcome::Added || e.outcome == TicketEntry::Outcome::Listed) grid_->first();
    key_->text1->clear();
    key_->text1->setFocus(Qt::OtherFocusReason);
}

void Ticketlist::deleteRow() {
    db::Cursor& list = session().at("opitemt_v");
    const int row = grid_->currentRow();
    if (row < 0 || list.eof()) return;
    if (!list.deleteRow()) return;
    grid_->reload();
    grid_->setCurrent(std::min(row, grid_->rowCount() - 1));
    grid_->setFocus(Qt::OtherFocusReason);
}

void Ticketlist::keyboard() {
    // Whatever the box holds is entered first; then the keyboard's text is.
    if (!key_->text1->text().trimmed().isEmpty()) enter();
    pobjname = ui::objectPath(key_->text1);
    if (ui::keyboardButton(*this)) enter();
    key_->text1->clear();
    key_->text1->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- delivery

Delivery::Delivery(db::DataSession& caller, const QString& phone, QWidget* parent)
    : StdForms("delivery", parent, &caller) {
    deskFrame(*this, "外送資料查詢系統");
    pkeyvalue = QString(10, ' ');
    cRetvalue = QString(10, ' ');
    // The results: a scratch list of the members found, the four fields of CTM.
    std::vector<std::string> cFld;
    for (const db::FieldDef& f : session().db().tableDef("CTM")->fields)
        if (f.name == "ctmno" || f.name == "ctmname" || f.name == "tel1" || f.name == "addressc")
            cFld.push_back(f.name + " " + f.typeText());
    core::createdbf(session(), core::tempfile('F'), cFld, &ui::showOutcome);
    alias_ = core::globals()._xalias;

    auto* v = new QVBoxLayout(Form1());
    v->addWidget(title(Form1(), "客戶資料查詢視窗"));
    auto* top = new QHBoxLayout;
    top->addWidget(ui::touchLabel(Form1(), "lblfield", "查詢條件", 20));
    field_ = new QComboBox(Form1());
    field_->setObjectName("combo1");
    field_->addItems({"編號", "電話", "姓名", "地址"});
    field_->setMinimumHeight(48);
    ui::setPixelFont(field_, 20);
    top->addWidget(field_);
    auto* box = new ui::STextBox(Form1(), "text1");
    box->setMaxLength(100);
    box->setMinimumHeight(48);
    box_ = box;
    top->addWidget(box_, 1);
    ui::trackKeyboardInput(*this, box_, "查詢條件");
    box_->installEventFilter(this);
    QPushButton* find = ui::touchButton(Form1(), "searchbtn", "查詢", 96, 56);
    connect(find, &QPushButton::clicked, this, [this] { search(true); });
    top->addWidget(find);
    QPushButton* clr = ui::touchButton(Form1(), "clearbtn", "清除", 96, 56);
    connect(clr, &QPushButton::clicked, this, [this] { clear(); });
    top->addWidget(clr);
    QPushButton* kb = ui::touchPicture(Form1(), "keyboardbtn", "鍵盤", "keyboard.jpg", 96, 56);
    connect(kb, &QPushButton::clicked, this, [this] { ui::keyboardButton(*this); });
    top->addWidget(kb);
    v->addLayout(top);

    grid_ = new ui::ListGrid(Form1(), "grid1");
    grid_->bind(session(), alias_,
                {{"客戶編號", "ctmno", 120},
                 {"姓名", "ctmname", 180},
                 {"電話", "tel1", 160},
                 {"地址", "addressc", 320}});
    connect(grid_, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        if (i.isValid() && i.column() == 0) pickRow(i.row());
    });
    v->addWidget(grid_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(pagingRow(Form1(), grid_), 1);
    QPushButton* okb = ui::touchButton(Form1(), "okbtn", "確定", 110, 56);
    connect(okb, &QPushButton::clicked, this, [this] { ok(); });
    bottom->addWidget(okb);
    QPushButton* cancelb = ui::touchButton(Form1(), "cancelbtn", "取消", 110, 56);
    connect(cancelb, &QPushButton::clicked, this, [this] { cancel(); });
    bottom->addWidget(cancelb);
    v->addLayout(bottom);
    resize(900, 600);

    if (!phone.trimmed().isEmpty()) {
        field_->setCurrentText("電話");
        box_->setText(phone);
        search(false);
    }
    box_->setFocus(Qt::OtherFocusReason);
}

Delivery::~Delivery() {
    core::erasetemp(session(), alias_);
}

void Delivery::search(bool fromButton) {
    db::Database& db = session().db();
    const QString raw = box_->text();
    const std::string text(cp950::trim(raw.toStdString()));
    if (text.empty() && !fromButton) return;  // leaving an empty box searches nothing
    const QString by = field_->currentText();
    const db::TableDef& ctm = *db.tableDef("CTM");
    const db::Sql head(
        R"(SELECT "ctmname", "tel1", "addressc", "ctmno" FROM "CTM" WHERE "_del" = 0)");
    const std::string hits = core::tempfile('C');
    if (text.empty()) {
        session().query(head + db::Sql(R"( ORDER BY "ctmname", "_recno")"), {}, hits);
    } else if (by == "編號") {
        // The whole number: the box's first ten places, blanks included.
        session().query(head + db::Sql(R"( AND "ctmno" = ? ORDER BY "_recno")"),
                        {keyText(cp950::pad(raw.toStdString(), 10), 10)}, hits);
    } else {
        const char* f = by == "電話" ? "tel1" : by == "姓名" ? "ctmname" : "addressc";
        const db::Sql col = db::Sql::fieldName(ctm, f);
        const db::TextCondition c = by == "地址" ? db::containsPattern(col, text) : db::beginsWith(col, text);
        session().query(
            head + db::Sql(" AND ") + c.sql + db::Sql(" ORDER BY ") + col + db::Sql(R"(, "_recno")"), c.params,
            hits);
    }
    session().execute(db::Sql("DELETE FROM ") + session().ident(alias_));
    db::Cursor& list = session().at(alias_);
    list.requery();
    session().at(hits).scan([&](db::Cursor& r) {
        list.appendBlank();
        for (const char* fld : {"ctmno", "ctmname", "tel1", "addressc"}) list.replace(fld, r.value(fld));
        return true;
    });
    core::erasetemp(session(), hits);
    list.goTop();
    grid_->reload();
    grid_->first();
}

bool Delivery::eventFilter(QObject* o, QEvent* e) {
    // Leaving the box holding text searches; another window coming up is no leave.
    if (o == box_ && e->type() == QEvent::FocusOut) {
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) search(false);
    }
    return StdForms::eventFilter(o, e);
}

void Delivery::clear() {
    box_->clear();
    session().execute(db::Sql("DELETE FROM ") + session().ident(alias_));
    session().at(alias_).requery();
    grid_->reload();
    box_->setFocus(Qt::OtherFocusReason);
}

void Delivery::ok() {
    db::Cursor& list = session().at(alias_);
    const int row = grid_->currentRow();
    QString no(10, ' ');
    if (row >= 0 && !list.eof()) no = q(cp950::pad(list.str("ctmno"), 10));
    cRetvalue = no;
    pkeyvalue = no;
    done(1);
}

void Delivery::cancel() {
    cRetvalue = QString(10, ' ');
    pkeyvalue = cRetvalue;
    done(0);
}

void Delivery::pickRow(int row) {
    grid_->setCurrent(row);
    db::Cursor& list = session().at(alias_);
    if (list.eof()) return;
    lcCtmname = q(std::string(cp950::rtrim(list.str("ctmname"))));
    lcTel1 = q(std::string(cp950::rtrim(list.str("tel1"))));
    lcAddresss = q(std::string(cp950::rtrim(list.str("addressc"))));
    pkeyvalue = q(cp950::pad(list.str("ctmno"), 10));
    done(1);
}

// ---------------------------------------------------------------- printgroup

const settings::named::Text& printGroupSetting(int printer) {
    return settings::named::receiptPrintGroups[static_cast<size_t>(std::clamp(printer, 1, 4) - 1)];
}

Printgroup::Printgroup(int printer, db::DataSession& caller, QWidget* parent)
    : StdForms("printgroup", parent, &caller), printer_(std::clamp(printer, 1, 4)) {
    const QString n = QString::number(printer_);
    deskFrame(*this, "收據" + n + "列印組別選擇視窗");
    auto* v = new QVBoxLayout(Form1());
    v->addWidget(title(Form1(), "收據" + n + "列印組別選擇視窗"));
    QLabel* frame = ui::touchLabel(Form1(), "frametitle", "列印類別選擇視窗", 16);
    v->addWidget(frame);
    auto* row = new QHBoxLayout;
    row->addWidget(ui::touchLabel(Form1(), "label1", "收據" + n + "列印組別", 20));
    auto* box = new ui::STextBox(Form1(), "text1");
    box->setMaxLength(60);
    box->setMinimumHeight(48);
    box_ = box;
    edits_.text(box_, printGroupSetting(printer_), ui::SettingEdits::Fill::Value);
    row->addWidget(box_, 1);
    ui::trackKeyboardInput(*this, box_, "收據" + n + "列印組別");
    QPushButton* kb = ui::touchPicture(Form1(), "keyboardbtn", "鍵盤", "keyboard.jpg", 80, 56);
    connect(kb, &QPushButton::clicked, this, [this] { ui::keyboardButton(*this); });
    row->addWidget(kb);
    QPushButton* pk = ui::touchButton(Form1(), "pickbtn", "選擇", 80, 56);
    connect(pk, &QPushButton::clicked, this, [this] { pick(); });
    row->addWidget(pk);
    v->addLayout(row);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    QPushButton* okb = ui::touchButton(Form1(), "okbtn", "確定", 110, 56);
    connect(okb, &QPushButton::clicked, this, [this] { ok(); });
    bottom->addWidget(okb);
    QPushButton* closeb = ui::touchButton(Form1(), "closebtn", "關閉", 110, 56);
    connect(closeb, &QPushButton::clicked, this, [this] { done(0); });
    bottom->addWidget(closeb);
    v->addLayout(bottom);
    resize(880, 240);
}

void Printgroup::pick() {
    db::DataSession& s = session();
    const std::string alias = core::tempfile('C');
    db::Cursor& kinds = s.query(
        R"(SELECT DISTINCT "kindno", 0 AS "selmk"
           FROM "GOODS"
           WHERE "_del" = 0 AND "kindno" <> ''
           ORDER BY "kindno")",
        {}, alias, {{"selmk", db::N(1)}});
    if (kinds.recCount() == 0) {
        core::msgbox("S 查無資料");
        core::erasetemp(s, alias);
        return;
    }
    const QString lcKindno = lookprintgroup(s, this);
    core::erasetemp(s, alias);
    // The final comma goes; a blank answer keeps the text.
    if (!lcKindno.trimmed().isEmpty()) box_->setText(lcKindno.left(lcKindno.size() - 1));
}

void Printgroup::ok() {
    std::string err;
    if (!edits_.save(&err)) {
        core::msgbox("W設定檔無法寫入:" + err);
        return;
    }
    core::msgbox("S系統參數更新完成,請關閉本系統,重新進入");
    done(1);
}

// ---------------------------------------------------------------- lookprintgroup

namespace {

class Lookprintgroup : public ui::StdForms {
public:
    Lookprintgroup(db::DataSession& caller, QWidget* parent) : StdForms("lookprintgroup", parent, &caller) {
        deskFrame(*this, "列印類別選擇視窗");
        alias_ = session().selected();
        auto* v = new QVBoxLayout(Form1());
        v->addWidget(title(Form1(), "列印類別選擇視窗"));
        grid_ = new ui::ListGrid(Form1(), "grid1");
        grid_->bind(session(), alias_,
                    {{"類別", "kindno", 260},
                     {.header = "選擇",
                      .field = {},
                      .width = 80,
                      .expr = [](db::Cursor& c) { return QString(c.num("selmk").toInt() == 1 ? "✔" : ""); },
                      .align = Qt::AlignCenter}});
        connect(grid_, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
            if (!i.isValid()) return;
            grid_->setCurrent(i.row());
            db::Cursor& c = session().at(alias_);
            if (i.column() == 0) {
                // A tap on a kind's text closes without a choice.
                done(0);
                return;
            }
            c.replace("selmk", db::Value(Decimal(c.num("selmk").toInt() == 1 ? 0 : 1)));
            grid_->reload();
            grid_->setCurrent(i.row());
        });
        v->addWidget(grid_, 1);
        auto* bottom = new QHBoxLayout;
        bottom->addWidget(pagingRow(Form1(), grid_), 1);
        QPushButton* okb = ui::touchButton(Form1(), "okbtn", "確定", 110, 56);
        connect(okb, &QPushButton::clicked, this, [this] {
            QString chosen;
            session().at(alias_).scan([&](db::Cursor& c) {
                if (c.num("selmk").toInt() == 1) chosen += q(std::string(cp950::trim(c.str("kindno")))) + ",";
                return true;
            });
            pkeyvalue = chosen;
            done(1);
        });
        bottom->addWidget(okb);
        QPushButton* cancelb = ui::touchButton(Form1(), "cancelbtn", "取消", 110, 56);
        connect(cancelb, &QPushButton::clicked, this, [this] { done(0); });
        bottom->addWidget(cancelb);
        v->addLayout(bottom);
        pkeyvalue = QString();
        resize(560, 600);
    }

private:
    std::string alias_;
    ui::ListGrid* grid_;
};

db::DataSession& sessionOf(QWidget* parent) {
    if (ui::StdForms* f = ui::FrameworkControl::formSetOf(parent)) return f->session();
    return *core::globals().session;
}

}  // namespace

QString lookprintgroup(db::DataSession& caller, QWidget* parent) {
    Lookprintgroup w(caller, parent);
    return w.run().toString();
}

void registerDeskWindows() {
    ui::registerWindow("dateopt", "日報表操作視窗", [](QWidget* parent, const QVariantList&) {
        Dateopt w(sessionOf(parent), parent);
        w.run();
        return QVariant();
    });
    ui::registerWindow("ticketlist", "銷售票券明細", [](QWidget* parent, const QVariantList&) {
        Ticketlist w(sessionOf(parent), parent);
        w.run();
        return QVariant();
    });
    ui::registerWindow("delivery", "外送資料查詢系統", [](QWidget* parent, const QVariantList& args) {
        Delivery w(sessionOf(parent), args.value(0).toString(), parent);
        return w.run();
    });
    ui::registerWindow("printgroup", "列印組別", [](QWidget* parent, const QVariantList& args) {
        Printgroup w(args.value(0).toInt(), sessionOf(parent), parent);
        w.run();
        return QVariant();
    });
}

}  // namespace hd::cashier
