/*
 * Turns the criteria typed in three member windows into work tables of the session and hands those
 * to the report layouts. A run commits pending input, remembers the selected work area, fills a
 * table under a fresh temporary alias, prints it, then closes it and selects the former area
 * again. The row functions build SQL text and its parameter list side by side, so a clause and its
 * value must be added together and in the same order. Mailing labels take two tables: one row per
 * member with an editable count, then, once the copies window is confirmed, one row per label. The
 * registration at the end ties window names to factories that run a window on its opener's
 * session.
 */
#include "members/member_reports.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/globals.h"
#include "core/msgbox.h"
#include "core/site_program.h"
#include "core/tables.h"
#include "members/address.h"
#include "members/ctm_pickers.h"
#include "members/labels.h"
#include "platform/db/catalogue.h"
#include "platform/db/text_match.h"
#include "platform/text/cp950.h"
#include "platform/text/trimmed.h"
#include "staff/pickers.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/controls/range_selectors.h"
#include "ui/forms/adjust.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"
#include "ui/grids/grid_fit.h"
#include "ui/grids/xbrowse.h"
#include "ui/reports/prtseter.h"
#include "ui/reports/report_dispatch.h"

namespace hd::members {

namespace {

// Every CTM field as a select list ("CTM"."f", …), but those in `leave`.
db::Sql ctmFields(db::Database& d, const std::vector<std::string>& leave = {}) {
    const db::TableDef& ctm = *d.catalogue().table("CTM");
    db::Sql out("");
    bool first = true;
    for (const auto& f : ctm.fields) {
        // Names in `leave` are compared exactly with the catalogue's field names. Skipping before
        // the comma is written keeps the list well formed even when the first field is the one
        // left out.
        if (std::find(leave.begin(), leave.end(), f.name) != leave.end()) continue;
        if (!first) out += ", ";
        out += db::Sql(R"("CTM".)") + db::Sql::fieldName(ctm, f.name);
        first = false;
    }
    return out;
}

// The ORDER BY part shared by the mailing selection and the expanded labels, so both come out in
// the same order. Equal names, addresses or postal codes fall back to the member number. Any value
// other than 2, 3 or 4 sorts by number alone, including the -1 a button group answers when nothing
// is checked.
db::Sql sortKey(int sort) {
    switch (sort) {
        case 2:
            return db::Sql(R"("ctmname", "ctmno")");
        case 3:
            return db::Sql(R"("addressc", "ctmno")");
        case 4:
            return db::Sql(R"("areano", "ctmno")");
        default:
            return db::Sql(R"("ctmno")");
    }
}

// Selects the work area that was current before a job. Nothing happens when there was none or when
// it has been closed meanwhile.
void keepSelection(db::DataSession& s, const std::string& before) {
    if (!before.empty() && s.used(before)) s.select(before);
}

// Makes one radio button of a group. The id is what `checkedId()` later answers, and the button
// with id 1 starts checked, so a group built from 1 upwards has a choice from the beginning.
QRadioButton* option(QWidget* parent, QButtonGroup* g, const QString& caption, int id) {
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(QString("option%1").arg(id));
    ui::setPixelFont(b, 18);
    g->addButton(b, id);
    if (id == 1) b->setChecked(true);
    return b;
}

QLabel* caption(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    ui::setPixelFont(l, 20);
    return l;
}

}  // namespace

// The salesperson is joined from the left with all its conditions in the ON part, so a member
// without a matching SALES row stays in the list with no name; moved to WHERE, they would drop
// that member. The test for a blank number keeps members without a salesperson from matching a
// SALES row whose number is blank.
long long memberListRows(db::DataSession& s, const std::string& alias, const MemberListFilter& f) {
    db::Database& d = s.db();
    db::Sql sql =
        db::Sql("SELECT ") + ctmFields(d, {"password"}) +
        R"(, "SALES"."salesname" AS "salesname", '' AS "idno1"
           FROM "CTM"
           LEFT JOIN "SALES" ON "SALES"."salesno" = "CTM"."salesno" AND "SALES"."_del" = 0
               AND "SALES"."salesno" <> ''
           WHERE "CTM"."_del" = 0 AND "CTM"."ctmno" >= ? AND "CTM"."ctmno" <= ?)";
    db::SqlParams p = {cp950::fit(f.from, 10), cp950::fit(f.to, 10)};
    // Appends a text condition with its parameters in one step, which keeps the question marks and
    // `p` aligned.
    auto add = [&](const db::TextCondition& c) {
        sql += db::Sql(" AND ") + c.sql;
        p.insert(p.end(), c.params.begin(), c.params.end());
    };
    if (!trimmed(f.address).empty()) add(db::contains(db::Sql(R"("CTM"."addressc")"), trimmed(f.address)));
    if (!trimmed(f.category).empty()) {
        sql += R"( AND "CTM"."ctmkname" = ?)";
        p.emplace_back(trimmed(f.category));
    }
    if (!trimmed(f.salesno).empty()) {
        sql += R"( AND "CTM"."salesno" = ?)";
        p.emplace_back(trimmed(f.salesno));
    }
    if (!trimmed(f.month).empty()) {
        // A month outside 1-12 (or no number) matches no member, one without a birth date neither.
        int m = 0;
        // Text that is no number throws and leaves `m` at 0, which becomes -1 below.
        try {
            m = std::stoi(trimmed(f.month));
        } catch (...) {
        }
        sql +=
            R"( AND "CTM"."birthdate" <> '' AND CAST(substr("CTM"."birthdate", 6, 2) AS INTEGER) = ?)";
        // The SQL reads two characters from position 6, so a birth date 1985-07-20 gives 07 and,
        // cast, 7. Typing 7 or 07 finds it. Typing 13 or 0 sends -1, which no such month equals;
        // sending 0 itself could match a date whose month part is 00 or not numeric, because
        // SQLite casts those to 0.
        p.emplace_back(int64_t{m >= 1 && m <= 12 ? m : -1});
    }
    sql += R"( ORDER BY "CTM"."ctmno", "CTM"."_recno")";
    // The two added columns are not CTM fields, so their type and width are given here.
    return s.query(sql, p, alias, {{"salesname", db::C(10)}, {"idno1", db::C(10)}}).recCount();
}

// The kinds are the button ids of the member list window. Any value but 2 and 3, the unchecked -1
// included, gets the general layout.
const char* memberListLayout(int kind) {
    return kind == 2 ? "rpctm1" : kind == 3 ? "rpbirth" : "rpctm";
}

// The upper limits for salesperson and date are part of every query, while the lower ones are
// added only when filled. The optional clauses stand between fixed ones, so the parameters are
// appended in exactly the order the text grows.
long long memberCardRows(db::DataSession& s, const std::string& alias, const MemberCardFilter& f) {
    db::Sql sql =
        db::Sql("SELECT ") + ctmFields(s.db()) +
        R"( FROM "CTM" WHERE "_del" = 0 AND "ctmno" >= ? AND "ctmno" <= ? AND "salesno" <= ?)";
    db::SqlParams p = {cp950::fit(f.from, 10), cp950::fit(f.to, 10), cp950::fit(f.salesTo, 10)};
    if (!trimmed(f.salesFrom).empty()) {
        sql += R"( AND "salesno" >= ?)";
        p.emplace_back(cp950::fit(f.salesFrom, 10));
    }
    sql += R"( AND "datadate" <= ?)";
    p.emplace_back(f.dateTo.toIso());
    if (!f.dateFrom.isEmpty()) {
        sql += R"( AND "datadate" >= ?)";
        p.emplace_back(f.dateFrom.toIso());
    }
    sql += R"( ORDER BY "_recno")";
    return s.query(sql, p, alias).recCount();
}

// Walks the catalogue's fields in order and emits one column for each, real, constant or NULL. The
// result therefore has the shape of CTM, which lets `expandLabels` describe its own output with
// the CTM field list.
long long mailingRows(db::DataSession& s, const std::string& alias, const MailingFilter& f) {
    // The structure of CTM with only the label's fields filled.
    const db::TableDef& ctm = *s.db().catalogue().table("CTM");
    db::Sql sql("SELECT ");
    std::vector<db::FieldDef> hints;
    bool first = true;
    for (const auto& fd : ctm.fields) {
        if (!first) sql += ", ";
        first = false;
        const std::string& n = fd.name;
        if (n == "ctmno" || n == "ctmname" || n == "attention" || n == "addressc" || n == "areano")
            sql += db::Sql::fieldName(ctm, n);
        else if (n == "credit")
            sql += R"(1 AS "credit")";
        else
            sql += db::Sql("NULL AS ") + db::Sql::fieldName(ctm, n);
        // A NULL or constant column carries no declared type of its own, so each column gets the
        // definition of its CTM field as a hint, in the same order as the select list.
        hints.push_back(fd);
    }
    sql += R"( FROM "CTM" WHERE "_del" = 0 AND "ctmno" >= ? AND "ctmno" <= ?)";
    db::SqlParams p = {cp950::fit(f.from, 10), cp950::fit(f.to, 10)};
    if (!trimmed(f.address).empty()) {
        const auto c = db::contains(db::Sql(R"("addressc")"), trimmed(f.address));
        sql += db::Sql(" AND ") + c.sql;
        p.insert(p.end(), c.params.begin(), c.params.end());
    }
    // A postal bound compares over as many leading characters as it has.
    const std::string zf = trimmed(f.zipFrom), zt = trimmed(f.zipTo);
    // Cutting the postal code to the length of the bound makes a short bound cover everything that
    // begins with it. With 10 to 11, the code 11605 is compared as 11 and passes; compared whole,
    // it would sort after 11 and be lost.
    if (!zf.empty()) {
        sql += R"( AND substr("areano", 1, ?) >= ?)";
        p.emplace_back(int64_t(zf.size()));
        p.emplace_back(zf);
    }
    if (!zt.empty()) {
        sql += R"( AND substr("areano", 1, ?) <= ?)";
        p.emplace_back(int64_t(zt.size()));
        p.emplace_back(zt);
    }
    sql += db::Sql(" ORDER BY ") + sortKey(f.sort) + R"(, "_recno")";
    return s.query(sql, p, alias, hints).recCount();
}

// Joins each label row to the numbers 1, 2, 3 and so on up to its `credit`: a credit of 3 meets k
// = 1, 2 and 3 and gives three rows. The number series ends at 9999, so a larger count gives 9999
// labels, and a NULL count gives none.
long long expandLabels(db::DataSession& s, const std::string& labels, const std::string& out, int sort) {
    // One row per label: a count of 0 or less gives none; a row without a member number none.
    db::Sql sql = db::Sql(
                      "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 9999) "
                      "SELECT l.* FROM ") +
                  s.ident(labels) +
                  R"( AS l
                     JOIN n ON n.k <= l."credit"
                     WHERE trim(COALESCE(l."ctmno", '')) <> '' AND l."_del" = 0
                     ORDER BY )" +
                  sortKey(sort) + R"(, l."_recno", n.k)";
    // The select takes only the columns of `l`, so the counter k does not reach the output.
    // Ordering by record number and then k keeps the copies of one row next to each other.
    const db::TableDef& ctm = *s.db().catalogue().table("CTM");
    return s.query(sql, {}, out, ctm.fields).recCount();
}

// ---- pctm

Pctm::Pctm(db::DataSession& s, QWidget* parent) : MemberRangeWindow("pctm", "會員資料列印", s, parent, true) {
    setWindowTitle("會員資料列印");
    // The layout names listed here are the ones `memberListLayout` answers, so a layout renamed
    // there must be renamed here too.
    ui::registerAdjustWindow({"scr_pctm",
                              ui::AdjustWindow::Template::Report,
                              "調整處理視窗",
                              {{"一般", "rpctm"}, {"地址", "rpctm1"}, {"名冊", "rpbirth"}}});
    auto* grid = criteria();
    // Builds a caption and text box on one grid row and registers the box for keyboard input under
    // the same caption. The first argument becomes the box's name.
    auto box = [this, grid](const char* name, const char* cap, int row) {
        grid->addWidget(caption(Form1(), cap), row, 0);
        auto* b = new ui::STextBox(Form1(), name);
        b->setMinimumWidth(320);
        grid->addWidget(b, row, 1);
        ui::trackKeyboardInput(*this, b, cap);
        return b;
    };
    address = box("address", "地\u3000\u3000址", 1);
    auto* addrPic = ui::touchButton(Form1(), "addrpic", "地址", 80, 44);
    grid->addWidget(addrPic, 1, 2, Qt::AlignLeft);
    category = box("ctmkname", "類\u3000\u3000別", 2);
    auto* catPic = ui::touchButton(Form1(), "kindpic", "查", 80, 44);
    grid->addWidget(catPic, 2, 2, Qt::AlignLeft);
    grid->addWidget(caption(Form1(), "業務代號"), 3, 0);
    auto* salesRow = new QHBoxLayout;
    salesno = new ui::BGetKey(Form1(), "salesno");
    // The cast assigns only the lookup options part of the key box. The widget itself cannot be
    // assigned, since Qt objects are not copyable.
    static_cast<ui::KeyLookupOptions&>(*salesno) = ui::keyLookup("seeksales", "sales", "salesno", "salesn");
    salesRow->addWidget(salesno);
    salesRow->addWidget(new QLabel("/", Form1()));
    salesname = new QLabel(Form1());
    salesname->setObjectName("salesname");
    salesname->setMinimumWidth(160);
    salesRow->addWidget(salesname);
    grid->addLayout(salesRow, 3, 1);
    auto* salesPic = ui::touchButton(Form1(), "salespic", "查", 80, 44);
    grid->addWidget(salesPic, 3, 2, Qt::AlignLeft);
    ui::trackKeyboardInput(*this, salesno, "業務代號");
    month = box("month", "生日月份", 4);
    month->setMaxLength(2);
    month->setMinimumWidth(60);
    grid->addWidget(new QLabel("(1-12)", Form1()), 4, 2);
    grid->addWidget(caption(Form1(), "列印方式"), 5, 0);
    kind = new QButtonGroup(this);
    auto* kinds = new QHBoxLayout;
    // The ids run 1, 2, 3 in the order of the captions, and `memberListLayout` relies on that
    // order.
    int id = 1;
    for (const char* k : {"一般", "地址", "生日名冊"}) kinds->addWidget(option(Form1(), kind, k, id++));
    kinds->addStretch(1);
    grid->addLayout(kinds, 5, 1, 1, 2);

    // SALES is opened only when the session does not have it yet; an alias already open keeps the
    // order it has. CTM is selected afterwards so that it is the current area whichever way this
    // went.
    if (!session().used("sales")) session().use("SALES", "sales").setOrder("salesn");
    session().select("ctm");
    // Shows the name belonging to the salesperson number. A blank or unknown number clears the
    // label, so an old name never stays beside a new number.
    auto follow = [this] {
        const std::string no = trimmed(salesno->text().toStdString());
        QString name;
        if (!no.empty()) {
            db::Cursor& c =
                session().query(R"(SELECT "salesname" FROM "SALES" WHERE "_del" = 0 AND "salesno" = ?)",
                                {no}, "pctm_salesname");
            // The name is copied into the QString before the cursor is closed on the next line,
            // after which `c` must not be used.
            if (c.recCount() > 0) name = QString::fromStdString(c.str("salesname"));
            session().close("pctm_salesname");
            session().select("ctm");
        }
        salesname->setText(name);
    };
    connect(salesno, &QLineEdit::editingFinished, this, follow);
    pickAddress = [this] { return getaddr(session(), this); };
    // `pickAddress` is looked up at the click, not when connecting, so a function assigned later
    // takes effect. The picked text is added behind what is already typed, so several picks can
    // build up one address; an empty pick adds nothing.
    connect(addrPic, &QPushButton::clicked, this, [this] {
        const QString a = pickAddress ? pickAddress() : QString();
        address->typeText(address->text().trimmed() + a.trimmed());
        address->setFocus();
    });
    connect(catPic, &QPushButton::clicked, this, [this] {
        db::DataSession& s = session();
        const std::string before = s.selected();
        // COALESCE folds NULL into the blank category, so DISTINCT lists the two as one entry.
        db::Cursor& c = s.query(
            R"(SELECT DISTINCT COALESCE("ctmkname", '') AS "ctmkname"
               FROM "CTM"
               WHERE "_del" = 0
               ORDER BY 1)",
            {}, "pctm_kinds", {{"ctmkname", db::C(20)}});
        if (c.recCount() == 0) {
            s.close("pctm_kinds");
            keepSelection(s, before);
            core::msgbox("S 查無資料");
            return;
        }
        // A picker set from outside takes precedence over the built-in list. The work table is
        // closed only after the picker has returned, and a blank answer leaves the typed category
        // alone.
        const QString k = pickCategory ? pickCategory() : lookMemberList(MemberList::Class, s, this);
        s.close("pctm_kinds");
        keepSelection(s, before);
        if (!k.trimmed().isEmpty()) category->typeText(k.trimmed());
        category->setFocus();
    });
    connect(salesPic, &QPushButton::clicked, this, [this, follow] {
        const QString no = staff::seeksales(session(), QString(20, ' '), this);
        if (!no.trimmed().isEmpty()) salesno->typeText(no.trimmed());
        // Called directly so that the name follows the pick without waiting for the box to report
        // the end of editing.
        follow();
    });
    resize(900, 620);
}

void Pctm::runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) {
    // Must come before the boxes are read, so that a value still being edited is part of the
    // filter.
    commitPendingInput();
    db::DataSession& s = session();
    const std::string before = s.selected();
    MemberListFilter f{cp950::left(fromNo(), 10),     cp950::left(toNo(), 10),
                       address->text().toStdString(), category->text().toStdString(),
                       salesno->text().toStdString(), month->text().toStdString()};
    // A fresh alias for every run, so the rows do not take the place of a work table the session
    // already has open.
    const std::string rows = core::tempfile('C');
    const long long n = memberListRows(s, rows, f);
    report::Values v;
    // The layout receives the category as a value of its own, with 全部 standing for no category
    // filter.
    v["lcCkname"] =
        trimmed(f.category).empty() ? QString("全部") : QString::fromStdString(trimmed(f.category));
    if (n == 0) {
        // With no rows the table is closed and the selection put back before the message appears,
        // and no report is started.
        s.close(rows);
        keepSelection(s, before);
        core::msgbox("S無資料");
        return;
    }
    int nTotpage = -1;
    s.select(rows);
    s.at(rows).goTop();
    ui::xReport2(s, lnPrint, memberListLayout(kind->checkedId()), lnBpageno, lnEpageno, lcXr2exp_prg,
                 nTotpage, v);
    // The table is closed only if it is still open after the report. The selection comes back
    // last, because `rows` was made current for printing.
    if (s.used(rows)) s.close(rows);
    keepSelection(s, before);
}

// ---- pmebcard

Pmebcard::Pmebcard(db::DataSession& s, QWidget* parent)
    : MemberRangeWindow("pmebcard", "會員卡列印", s, parent, true) {
    setWindowTitle("會員卡列印");
    ui::registerAdjustWindow({"scr_pmebcard",
                              ui::AdjustWindow::Template::Report,
                              "調整處理視窗",
                              {{"連續標籤紙", "rpmebcard1"}, {"A4 標籤紙", "rpmebcard2"}}});
    if (!session().used("sales")) session().use("SALES", "sales").setOrder("salesn");
    session().select("ctm");
    QPushButton *from = nullptr, *to = nullptr;
    sales = addRange("pchoice_w2", "業務代號 從", ui::keyLookup("seeksales", "sales", "salesno", "salesn"), 1,
                     &from, &to, [this] { return staff::seeksales(session(), QString(20, ' '), this); });
    sales->xbeginno->pdispvalue = 0;
    sales->xendno->pdispvalue = 2;
    // The range starts with an empty first date and ends with today. Left like that, the query
    // gets no lower date limit.
    dates = new DateRange(Form1(), "建檔日期 從", Date(), core::globals()._xtoday);
    criteria()->addWidget(dates, 2, 0, 1, 3);
    criteria()->addWidget(caption(Form1(), "紙張格式"), 3, 0);
    paper = new QButtonGroup(this);
    auto* kinds = new QVBoxLayout;
    kinds->addWidget(option(Form1(), paper, "連續標籤紙   1排(9*6)cm, 版面配置(9*6)cm", 1));
    kinds->addWidget(option(Form1(), paper, "A4 標籤紙    2排(9*5cm,前留1.8cm), 版面配置(A4)", 2));
    criteria()->addLayout(kinds, 3, 1, 1, 2);
    // The button is looked up by name and may be absent, hence the test before hiding it.
    if (QAbstractButton* b = printBar->button("trsbtn")) b->hide();
    if (QAbstractButton* b = printBar->button("exportbtn")) b->hide();
    resize(900, 600);
}

void Pmebcard::runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) {
    commitPendingInput();
    Date from, to;
    // A date range that cannot be read ends the run here, before any work table is opened, so
    // there is nothing to close.
    if (!dates->read(from, to)) return;
    db::DataSession& s = session();
    const std::string before = s.selected();
    const MemberCardFilter f{
        fromNo(), toNo(), sales->xbeginno->text().toStdString(), sales->xendno->text().toStdString(),
        from,     to};
    const std::string rows = core::tempfile('C');
    memberCardRows(s, rows, f);  // an empty selection still reaches the layout
    int nTotpage = -1;
    s.select(rows);
    s.at(rows).goTop();
    ui::xReport2(s, lnPrint, paper->checkedId() == 2 ? "rpmebcard2" : "rpmebcard1", lnBpageno, lnEpageno,
                 lcXr2exp_prg, nTotpage);
    if (s.used(rows)) s.close(rows);
    keepSelection(s, before);
}

// ---- plabelc and plabbroc

Plabelc::Plabelc(db::DataSession& s, QWidget* parent)
    : MemberRangeWindow("plabelc", "會員郵寄標籤列印", s, parent, true) {
    setWindowTitle("會員郵寄標籤列印");
    ui::registerAdjustWindow({"scr_plabelc",
                              ui::AdjustWindow::Template::Report,
                              "調整處理視窗",
                              {{"連續標籤紙", "lplabelt"},
                               {"A4 標籤紙", "lplabelc"},
                               {"自定標籤", "lplabelm"},
                               {"制式標籤", "lplabelm1"},
                               {"大宗郵件", "rppost"},
                               {"標籤機(Brother-QL-570)", "plabelcset", true}}});
    auto* grid = criteria();
    grid->addWidget(caption(Form1(), "地\u3000\u3000址"), 1, 0);
    address = new ui::STextBox(Form1(), "address");
    address->setMinimumWidth(320);
    grid->addWidget(address, 1, 1, 1, 2);
    ui::trackKeyboardInput(*this, address, "地址");
    grid->addWidget(caption(Form1(), "郵遞區號 從"), 2, 0);
    auto* zipRow = new QHBoxLayout;
    zipFrom = new ui::STextBox(Form1(), "zipfrom");
    zipTo = new ui::STextBox(Form1(), "zipto");
    zipRow->addWidget(zipFrom);
    zipRow->addWidget(new QLabel("至", Form1()));
    zipRow->addWidget(zipTo);
    zipRow->addStretch(1);
    grid->addLayout(zipRow, 2, 1, 1, 2);
    ui::trackKeyboardInput(*this, zipFrom, "郵遞區號 從");
    ui::trackKeyboardInput(*this, zipTo, "郵遞區號 至");
    grid->addWidget(caption(Form1(), "紙張格式"), 3, 0, Qt::AlignTop);
    paper = new QButtonGroup(this);
    auto* papers = new QGridLayout;
    // `kinds` and `notes` are parallel: entry i of both belongs to the button with id i + 1.
    // `runReport` picks the layout by that id, so reordering the captions means reordering the
    // layouts there as well.
    const char* kinds[] = {"連續標籤紙", "A4 標籤紙", "自定標籤  ",
                           "制式標籤",   "大宗郵件",  "標籤機(Brother-QL-570)"};
    const char* notes[] = {"1排(11*7.7)cm, 版面配置(11*7.7)cm",
                           "1排(11*7.4)cm, 版面配置(11*7.4)cm",
                           "2排(10*3.8cm,前留1.8cm), 版面配置(A4)",
                           "1排(10.10*3.8)cm, 版面配置(10.10*3.8)cm",
                           "A4",
                           ""};
    for (int i = 0; i < 6; ++i) {
        auto* cell = new QVBoxLayout;
        cell->setSpacing(0);
        cell->addWidget(option(Form1(), paper, kinds[i], i + 1));
        // The label machine has no size note, so its cell holds the button alone.
        if (*notes[i]) cell->addWidget(new QLabel(notes[i], Form1()));
        // Three cells to a row: i = 4, the bulk mail sheet, lands in row 1, column 1, counted from
        // 0.
        papers->addLayout(cell, i / 3, i % 3);
    }
    grid->addLayout(papers, 3, 1, 1, 2);
    grid->addWidget(caption(Form1(), "排序方式"), 4, 0);
    sort = new QButtonGroup(this);
    auto* sorts = new QHBoxLayout;
    int id = 1;
    for (const char* k : {"會員代號", "會員名稱", "地址", "郵遞區號"})
        sorts->addWidget(option(Form1(), sort, k, id++));
    sorts->addStretch(1);
    grid->addLayout(sorts, 4, 1, 1, 2);
    // Held as a function so that the copies step can be replaced. It opens on whatever table is
    // selected when it is called, not on one passed to it.
    copies = [this] { return plabbroc(session(), this); };
    resize(1000, 640);
}

void Plabelc::runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) {
    commitPendingInput();
    db::DataSession& s = session();
    const std::string before = s.selected();
    const MailingFilter f{fromNo(),
                          toNo(),
                          address->text().toStdString(),
                          zipFrom->text().toStdString(),
                          zipTo->text().toStdString(),
                          sort->checkedId()};
    const std::string labels = core::tempfile('C');
    mailingRows(s, labels, f);
    // The copies window binds to the session's selected table, so `labels` has to be current
    // before `copies` is called.
    s.select(labels);
    s.at(labels).goTop();
    // The copies window edits the labels' own table: CTM stays as it is.
    const bool ok = copies && copies();
    const int kind = paper->checkedId();
    if (ok) {
        // The counts as edited are read from `labels` here, so the expansion can only follow the
        // confirmed copies window. After a cancel the whole block is skipped and just the clean-up
        // below runs.
        const std::string final = core::tempfile('C');
        expandLabels(s, labels, final, f.sort);
        s.select(final);
        s.at(final).goTop();
        const core::Globals& g = core::globals();
        // Takes a pointer to a settings member and answers that setting as Qt text, which keeps
        // the list of letterhead values below to one line each.
        auto q = [&g](std::string core::SettingsValues::*t) { return QString::fromStdString(g.textOf(t)); };
        report::Values v{{"xTitle", q(&core::SettingsValues::_xtitle)},
                         {"xEtitle", q(&core::SettingsValues::_xetitle)},
                         {"xAddress", q(&core::SettingsValues::_xaddress)},
                         {"xEaddress1", q(&core::SettingsValues::_xeaddress1)},
                         {"xEaddress2", q(&core::SettingsValues::_xeaddress2)},
                         {"xMail", q(&core::SettingsValues::_xmail)},
                         {"xFax", q(&core::SettingsValues::_xfax)},
                         {"xTel", q(&core::SettingsValues::_xtel)}};
        // Indexed by `kind - 1`, so the entries follow the button ids 1 to 4.
        static const char* layouts[] = {"lplabelt", "lplabelc", "lplabelm", "lplabelm1"};
        int nTotpage = -1;
        if (kind >= 1 && kind <= 4) {
            // Label sheets print or preview only, always whole.
            if (lnPrint == 1 || lnPrint == 2)
                ui::xReport2(s, lnPrint, layouts[kind - 1], 0, 0, QString(), nTotpage, v);
        } else if (kind == 5) {
            nTotpage = 0;
            ui::xReport2(s, lnPrint, "rppost", lnBpageno, lnEpageno, lcXr2exp_prg, nTotpage, v);
        } else {
            // The label machine's program: the one the adjust window edits when the site has it.
            const QString program =
                core::siteProgramFile("plabelcset").isEmpty() ? "plabelsetc" : "plabelcset";
            // Joins the run's own parameters to the letterhead values in the same map, since the
            // program takes its page range, print mode and sort from there rather than as
            // arguments.
            v.insert(QVariantMap{{"lnPrint", lnPrint},
                                 {"lnBpageno", lnBpageno},
                                 {"lnEpageno", lnEpageno},
                                 {"lcXr2exp_prg", lcXr2exp_prg},
                                 {"cBctmno", QString::fromStdString(cp950::fit(f.from, 10))},
                                 {"cEctmno", QString::fromStdString(cp950::fit(f.to, 10))},
                                 {"nPaperno", kind},
                                 {"lnSort", f.sort}});
            // Only a failed run is reported here; success passes without a message.
            if (const core::Reply ran = runLabelProgram(s, program, final, v, &ui::showOutcome); !ran)
                ui::showOutcome(ran.said);
        }
        if (s.used(final)) s.close(final);
    }
    if (s.used(labels)) s.close(labels);
    keepSelection(s, before);
}

// Runs the window on the stack and answers after it has closed. The button actions capture locals
// by reference, which holds because `run()` returns before those locals go away.
bool plabbroc(db::DataSession& s, QWidget* parent) {
    ui::StdForms w("plabbroc", parent, &s);
    w.setWindowTitle("客戶郵寄標籤列印");
    w.pcondflag = 3;
    auto* lay = new QVBoxLayout(w.Form1());
    auto* grid = new ui::XBrowse(w.Form1(), "xbrowse1");
    // The caller must have selected the label table beforehand; its alias is taken once, here.
    grid->pbrowselect = QString::fromStdString(s.selected());
    grid->pkeepnumbers = true;
    grid->bind({{"會員代號", "ctmno", 110},
                {"會員名稱", "ctmname", 180},
                {"列印次數", "credit", 90},
                {" 地\u3000\u3000址", "addressc", 320},
                {"連絡人", "attention", 140}});
    lay->addWidget(grid, 1);
    auto* pics = new QHBoxLayout;
    // Only the confirm button sets this, so leaving the window by any other way counts as
    // cancelled.
    bool ok = false;
    auto pic = [&](const char* name, const char* cap, std::function<void()> act) {
        QPushButton* b = ui::touchButton(w.Form1(), name, cap, 100, 56);
        QObject::connect(b, &QPushButton::clicked, &w, act);
        pics->addWidget(b);
    };
    pic("itop", "最前", [grid] { grid->grid()->setCurrentListRow(0, 0); });
    // Moves by as many rows as the grid shows: with 10 visible and row 25 current, paging goes to
    // 15 or 35. A negative current row, meaning none, is counted as row 0 first.
    auto page = [grid](int sign) {
        const int rows = ui::rowsShown(*grid->grid());
        grid->grid()->setCurrentListRow(std::max(0, grid->grid()->currentListRow()) + sign * rows, 0);
    };
    pic("ipgup", "上頁", [page] { page(-1); });
    pic("ipgdn", "下頁", [page] { page(1); });
    pic("iend", "最後", [grid] { grid->grid()->setCurrentListRow(grid->model()->listRows() - 1, 0); });
    pics->addStretch(1);
    pic("iok", "確定", [&] {
        // Commits a count still being typed before the window closes, since the caller expands the
        // table right after the answer.
        w.commitPendingInput();
        ok = true;
        w.done(QDialog::Accepted);
    });
    pic("icancel", "取消", [&] { w.done(QDialog::Rejected); });
    lay->addLayout(pics);
    w.resize(1000, 640);
    w.run();
    return ok;
}

void registerReportWindows() {
    // Wraps a maker of one window type into the function the window table calls. The unique
    // pointer destroys the window as soon as `run()` returns, and the caller gets an empty
    // QVariant because these windows have no result.
    auto report = [](auto make) {
        return [make](QWidget* parent, const QVariantList&) {
            ui::StdForms* f = ui::FrameworkControl::formSetOf(parent);
            // An opener that belongs to a form set shares its session with the report; without one
            // the program's global session is used, which must then exist.
            db::DataSession& s = f ? f->session() : *core::globals().session;
            auto w = make(s, parent);
            w->run();
            return QVariant();
        };
    };
    ui::registerWindow("pctm", "會員資料列印",
                       report([](db::DataSession& s, QWidget* p) { return std::make_unique<Pctm>(s, p); }));
    ui::registerWindow("pmebcard", "會員卡列印", report([](db::DataSession& s, QWidget* p) {
                           return std::make_unique<Pmebcard>(s, p);
                       }));
    ui::registerWindow("plabelc", "會員郵寄標籤列印", report([](db::DataSession& s, QWidget* p) {
                           return std::make_unique<Plabelc>(s, p);
                       }));
}

}  // namespace hd::members
