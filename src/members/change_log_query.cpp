/*
 * Copies the matching rows of the change log into a work table by SQL and shows that table in a
 * grid. The constructor creates the table before the grid is bound to it, and fills in no rows:
 * that waits for the read button. readClick turns the boxes into a ChangeLogFilter, readChangeLog
 * refills the table, and the grid is reloaded from it. The viewer and currentTexts read the
 * session's cursor on the same table, so they depend on its current row. The destructor erases the
 * table.
 */
#include "members/change_log_query.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "core/globals.h"
#include "core/msgbox.h"
#include "core/tables.h"
#include "members/ctm_pickers.h"
#include "platform/text/cp950.h"
#include "staff/pickers.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/range_selectors.h"
#include "ui/dialogs/calendar.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/grids/listgrid.h"
#include "ui/style.h"

namespace hd::members {

namespace {

std::string trimmedOf(const QString& s) {
    return std::string(cp950::trim(s.toStdString()));
}

}  // namespace

const std::vector<std::string>& changeLogFields() {
    // Each entry is a column name and its type. The INSERT in readChangeLog and the grid columns
    // use these names, so a renamed column must change there too.
    static const std::vector<std::string> f = {
        "datadate D",  "ttime C(8)",     "psalesno C(10)", "salesname C(10)", "chgtype C(10)",
        "ctmno C(10)", "ctmname C(100)", "bchgmemo M",     "echgmemo M",      "chgmemo C(100)"};
    return f;
}

long long readChangeLog(db::DataSession& s, const std::string& workAlias, const ChangeLogFilter& f) {
    const db::Sql work = s.ident(workAlias);
    s.execute(db::Sql("DELETE FROM ") + work);
    db::Sql where(R"( FROM "MSEARCHLOG" WHERE "_del" = 0 AND "datadate" >= ? AND "datadate" <= ?)");
    // An empty end date finds nothing: no row lies on or before it.
    db::SqlParams params = {f.from.toIso(), f.to.isEmpty() ? std::string() : f.to.toIso()};
    // The statement keeps its second placeholder, so an empty text is still bound for it, and this
    // condition is what makes the result empty.
    if (f.to.isEmpty()) where += " AND 1 = 0";
    // Adds a condition and its value together, or neither when the value is blank, so placeholders
    // and parameters keep the same order. With only staffFrom "A01" and memberTo "M99" set, the
    // parameters are the two dates, A01 and M99, and the text gains one psalesno and one ctmno
    // condition.
    auto bound = [&](const std::string& v, db::SqlLiteral cond) {
        const std::string t(cp950::trim(v));
        if (t.empty()) return;
        where += cond;
        params.emplace_back(t);
    };
    bound(f.staffFrom, R"( AND "psalesno" >= ?)");
    bound(f.staffTo, R"( AND "psalesno" <= ?)");
    bound(f.memberFrom, R"( AND "ctmno" >= ?)");
    bound(f.memberTo, R"( AND "ctmno" <= ?)");
    const std::string kind(cp950::trim(f.kind));
    // Blank and 全部 both mean no condition on chgtype; another value is compared with the stored
    // text for equality.
    if (!kind.empty() && kind != "全部") bound(kind, R"( AND "chgtype" = ?)");
    // The staff name comes from a subquery, not a join, so two live SALES rows with one number
    // cannot double a log row: the lowest _recno wins, and no match gives an empty text. The log's
    // own _recno settles the order of rows with equal date and time.
    s.execute(
        db::Sql("INSERT INTO ") + work +
            R"( ("datadate", "ttime", "psalesno", "salesname", "chgtype", "ctmno", "ctmname", "bchgmemo",
                       "echgmemo", "chgmemo")
               SELECT "datadate", "ttime", "psalesno",
                   COALESCE((SELECT "SALES"."salesname" FROM "SALES" WHERE "SALES"."_del" = 0
                       AND "SALES"."salesno" = "MSEARCHLOG"."psalesno" ORDER BY "SALES"."_recno" LIMIT 1),
                       ''), "chgtype", "ctmno", "ctmname", "bchgmemo", "echgmemo", "chgmemo")" +
            where + R"( ORDER BY "datadate", "ttime", "_recno")",
        params);
    db::Cursor& c = s.at(workAlias);
    // The rows were changed by SQL and not through the cursor, which is queried again before its
    // position and count are used.
    c.requery();
    c.goTop();
    return c.recCount();
}

// ---- the query window

Msearchlog::Msearchlog(QWidget* parent, db::DataSession* callerSession)
    : StdForms("msearchlog", parent, callerSession) {
    setWindowTitle("異動資料查詢");
    pcondflag = 3;
    session().use("SALES", "sales").setOrder("salesn");
    const std::string path = core::tempfile('F');
    // Taken from the shared global directly after tempfile and kept in a member, since the reads,
    // the viewer and the destructor must all name this window's own table.
    workAlias = core::globals()._xalias;
    core::createdbf(session(), path, changeLogFields(), &ui::showOutcome);
    core::Globals& g = core::globals();

    auto* lay = new QGridLayout(Form1());
    lay->setContentsMargins(16, 10, 16, 10);
    auto* title = new QLabel("異動資料查詢", Form1());
    title->setStyleSheet(ui::headingStyle(26));
    lay->addWidget(title, 0, 0, 1, 4);

    dates = new ui::PChoiceX(Form1(), "pchoice_x1");
    dates->Slabel1->setCaption("查詢日期 從");
    // Both dates start as the business date, so pressing read at once lists that day's changes.
    dates->xbeginno->setText(QString::fromStdString(g.showDate(g._xtoday)));
    dates->xendno->setText(QString::fromStdString(g.showDate(g._xtoday)));
    lay->addWidget(dates, 1, 0, 1, 2);
    auto* calFrom = ui::touchButton(Form1(), "calfrom", "日曆(從)", 110, 44);
    auto* calTo = ui::touchButton(Form1(), "calto", "日曆(至)", 110, 44);
    auto* cal = new QHBoxLayout;
    cal->addWidget(calFrom);
    cal->addWidget(calTo);
    cal->addStretch(1);
    lay->addLayout(cal, 1, 2);
    buildRangeAndKindRows(lay);
    buildLogGridAndPictures(lay);
    bindPickers(calFrom, calTo);
    resize(1000, 720);
}

void Msearchlog::buildRangeAndKindRows(QGridLayout* lay) {
    auto range = [this, lay](const char* name, const char* caption, const ui::KeyLookupOptions& key, int row,
                             bool mustExist) {
        auto* r = new ui::PChoiceW(Form1(), name);
        r->Slabel1->setCaption(caption);
        for (ui::BGetKey* b : {r->xbeginno, r->xendno}) {
            static_cast<ui::KeyLookupOptions&>(*b) = key;
            b->pexitcond = mustExist ? ".f." : ".t.";
            b->setMinimumWidth(180);
            ui::trackKeyboardInput(*this, b, QString(caption).remove(" 從"));
        }
        lay->addWidget(r, row, 0, 1, 2);
        return r;
    };
    staff =
        range("pchoice_w1", "異動人員 從", ui::keyLookup("seeksales", "sales", "salesno", "salesn"), 2, true);
    members = range("pchoice_w2", "會員代號 從", ui::keyLookup("seekctm", "ctm", "ctmno", "ctmn"), 3, false);
    // Takes the address of the picker member, because bindPickers fills it only after this has
    // run; a click uses whatever it holds then, a replaced one too.
    auto searchPics = [this, lay](ui::PChoiceW* r, int row, std::function<QString()>* pick) {
        auto* pics = new QHBoxLayout;
        const QString n = QString::number(row);
        for (ui::BGetKey* box : {r->xbeginno, r->xendno}) {
            auto* b = ui::touchButton(Form1(), (box == r->xbeginno ? "frompic" : "topic") + n,
                                      box == r->xbeginno ? "從" : "至", 64, 44);
            pics->addWidget(b);
            connect(b, &QPushButton::clicked, this, [box, pick] {
                // An unset picker or a blank answer leaves the box as it was; the focus goes back
                // to it either way.
                const QString v = *pick ? (*pick)() : QString();
                if (!v.trimmed().isEmpty()) box->typeText(v.trimmed());
                box->setFocus();
            });
        }
        pics->addStretch(1);
        lay->addLayout(pics, row, 2);
    };
    searchPics(staff, 2, &pickStaff);
    searchPics(members, 3, &pickMember);

    auto* kindRow = new QHBoxLayout;
    auto* kindLabel = new ui::SLabel(Form1(), "slabel9", "異動別");
    ui::setPixelFont(kindLabel, 20);
    kind = new QComboBox(Form1());
    kind->setObjectName("chgtype");
    // The captions are data: readChangeLog compares the chosen one with chgtype, and 全部, first and
    // so preselected, lifts the condition.
    kind->addItems({"全部", "新增", "修改", "刪除"});
    kind->setMinimumSize(140, 44);
    ui::setPixelFont(kind, 20);
    kindRow->addWidget(kindLabel);
    kindRow->addWidget(kind);
    kindRow->addStretch(1);
    lay->addLayout(kindRow, 4, 0, 1, 3);
}

void Msearchlog::buildLogGridAndPictures(QGridLayout* lay) {
    grid = new ui::ListGrid(Form1(), "grid1");
    // The button column has no field of its own. Its handler ignores the row number it gets and
    // shows the cursor's current row, and it looks at showText on each click, so a replacement can
    // be set after construction.
    grid->bind(
        session(), workAlias,
        {{"異動日期", "datadate", 110},
         {"時間", "ttime", 80},
         {"異動人員", "psalesno", 90},
         {"人員名稱", "salesname", 90},
         {"異動別", "chgtype", 70},
         {"會員代號", "ctmno", 100},
         {"會員名稱", "ctmname", 130},
         {.header = "異動內容",
          .field = "",
          .width = 110,
          .readOnly = true,
          .button = "內容查詢",
          .onButton = [this](int) { showText ? showText() : lookmsearchlog(session(), workAlias, this); }},
         {"異動備註", "chgmemo", 140}});
    grid->setMinimumHeight(300);
    // A tap on a grid cell leaves the keyboard picture without a box to edit.
    connect(grid, &ui::ListGrid::cellClicked, this, [this](int, int) { pobjname.clear(); });
    lay->addWidget(grid, 5, 0, 1, 4);

    auto* pics = new QHBoxLayout;
    struct P {
        const char* name;
        const char* caption;
        std::function<void()> act;
    };
    const std::vector<P> row = {
        {"iread", "資料讀取", [this] { readClick(); }},
        {"iclear", "清除資料", [this] { clearClick(); }},
        {"itop", "最前", [this] { grid->first(); }},
        {"ipgup", "上頁", [this] { grid->pageUp(); }},
        {"ipgdn", "下頁", [this] { grid->pageDown(); }},
        {"iend", "最後", [this] { grid->last(); }},
        {"ikeyboard", "鍵盤", [this] { ui::keyboardButton(*this); }},
        {"iclose", "離開", [this] { done(QDialog::Accepted); }},
    };
    for (const P& p : row) {
        QPushButton* b = ui::touchButton(Form1(), p.name, p.caption, 108, 56);
        // connect copies the function object, so it outlives the local table it comes from.
        connect(b, &QPushButton::clicked, this, p.act);
        pics->addWidget(b);
    }
    lay->addLayout(pics, 6, 0, 1, 4);
    lay->setColumnStretch(3, 1);
}

void Msearchlog::bindPickers(QPushButton* calFrom, QPushButton* calTo) {
    pickStaff = [this] { return staff::seeksales(session(), QString(20, ' '), this); };
    pickMember = [this] { return seekctm(session(), QString(20, ' '), this); };
    pickDate = [this](const Date& d) { return ui::Calendar::pick(d, this, &session()); };
    // Hands over pickDate as it is at the click, so one set after construction is used.
    auto dateClick = [this](ui::STextBox* box) { ui::pickDateInto(box, pickDate); };
    connect(calFrom, &QPushButton::clicked, this, [this, dateClick] { dateClick(dates->xbeginno); });
    connect(calTo, &QPushButton::clicked, this, [this, dateClick] { dateClick(dates->xendno); });
    ui::trackKeyboardInput(*this, dates->xbeginno, "查詢日期 從");
    ui::trackKeyboardInput(*this, dates->xendno, "查詢日期 至");
}

Msearchlog::~Msearchlog() {
    // The session may be the caller's and outlive this window, so the work table is removed here,
    // if it is still open there.
    if (session().used(workAlias)) core::erasetemp(session(), workAlias);
}

void Msearchlog::initFormSet() {
    puserright = "1111111111";
}

void Msearchlog::readClick() {
    commitPendingInput();
    core::Globals& g = core::globals();
    ChangeLogFilter f;
    // A box that is not a date reads as the empty date: nothing lies before it.
    f.from = g.parseDate(dates->xbeginno->text().trimmed().toStdString()).value_or(Date());
    // Here the empty date works the other way: readChangeLog then finds nothing and the user gets
    // the no-data message.
    f.to = g.parseDate(dates->xendno->text().trimmed().toStdString()).value_or(Date());
    f.staffFrom = trimmedOf(staff->xbeginno->text());
    f.staffTo = trimmedOf(staff->xendno->text());
    f.memberFrom = trimmedOf(members->xbeginno->text());
    f.memberTo = trimmedOf(members->xendno->text());
    f.kind = kind->currentText().toStdString();
    const long long n = readChangeLog(session(), workAlias, f);
    // Reloaded before the count is tested, so an empty result also takes the rows of the previous
    // read out of view.
    grid->reload();
    if (n == 0) {
        core::msgbox("S 查無資料!");
        return;
    }
    grid->first();
}

void Msearchlog::clearClick() {
    // Empties the work table alone; MSEARCHLOG and the filter boxes keep their contents. As after
    // a read, the cursor is queried again before the grid reloads.
    session().execute(db::Sql("DELETE FROM ") + session().ident(workAlias));
    session().at(workAlias).requery();
    grid->reload();
}

std::pair<QString, QString> Msearchlog::currentTexts() {
    db::Cursor& c = session().at(workAlias);
    if (c.eof() || c.recCount() == 0) return {};
    return {QString::fromStdString(c.str("bchgmemo")), QString::fromStdString(c.str("echgmemo"))};
}

void lookmsearchlog(db::DataSession& s, const std::string& alias, QWidget* parent) {
    db::Cursor& c = s.at(alias);
    QDialog d(parent);
    d.setObjectName("lookmsearchlog");
    d.setWindowTitle("異動內容");
    auto* lay = new QVBoxLayout(&d);
    auto* boxes = new QHBoxLayout;
    for (const auto& [caption, field] : {std::pair{"異動前", "bchgmemo"}, std::pair{"異動後", "echgmemo"}}) {
        auto* col = new QVBoxLayout;
        auto* l = new QLabel(caption, &d);
        ui::setPixelFont(l, 20);
        auto* t = new QPlainTextEdit(&d);
        t->setObjectName(field);
        t->setReadOnly(true);
        // Set as plain text, so markup characters in a memo appear as written. An empty table
        // gives two empty boxes, without reading a field.
        t->setPlainText(c.recCount() == 0 ? QString() : QString::fromStdString(c.str(field)));
        ui::setPixelFont(t, 18);
        col->addWidget(l);
        col->addWidget(t, 1);
        boxes->addLayout(col, 1);
    }
    lay->addLayout(boxes, 1);
    auto* close = ui::touchButton(&d, "icancel", "離開", 120, 56);
    QObject::connect(close, &QPushButton::clicked, &d, &QDialog::accept);
    lay->addWidget(close, 0, Qt::AlignRight);
    d.resize(900, 620);
    d.exec();
}

}  // namespace hd::members
