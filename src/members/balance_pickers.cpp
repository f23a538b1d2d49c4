/*
 * Lets the user find a point adjustment, a prepaid receipt or a leave document, from a plain list
 * or by criteria. The seek functions list a whole table; the search dialogs collect criteria and
 * run a query into a work cursor, first to count the hits and then again to show them. The look
 * functions list such a result and hand the chosen number back through the caller's variable. The
 * last function registers both kinds of list by name so that other windows can open them.
 */
#include "members/balance_pickers.h"

#include <QFormLayout>
#include <QHBoxLayout>

#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/basic.h"
#include "core/tables.h"
#include "members/balance_data.h"
#include "members/ctm_pickers.h"
#include "members/leave.h"
#include "members/point_documents.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/range_selectors.h"
#include "ui/dialogs/calendar.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/window_table.h"

namespace hd::members {

namespace {

// Looks the name up by the ctmno of the cursor's current row, so it follows the row being drawn; a
// number without a live member gives an empty name.
QString memberName(db::DataSession& s, db::Cursor& c) {
    const auto m = bal::readMember(s.db(), c.str("ctmno"));
    return QString::fromStdString(m ? m->ctmname : std::string());
}

// A result list: a double click on any cell, Enter or OK picks; cancel leaves the variable as it
// was unless `clear`.
QString look(const QString& name, db::DataSession& s, const QString& title,
             std::vector<ui::GridColumn> columns, ui::CallerVar* var, bool clear, QWidget* parent) {
    ui::LookPicker p(name, s, std::move(columns), var, parent);
    p.setWindowTitle(title);
    p.setTouchLayout(true);
    // A single tap must not pick here, since picking is left to the double click set below and to
    // the buttons.
    p.showGrid()->tapToPick = false;
    // Quitting returns blanks as the answer, whatever happens to the variable; `clear` decides
    // about the variable separately.
    p.quitAnswer = ui::PickerForm::QuitAnswer::Blanks;
    p.clearVarOnQuit = clear;
    // Capturing the local picker by reference works because open() returns before p goes out of
    // scope.
    p.showGrid()->otherDblClick = [&p] { p.choose(); };
    p.resize(960, 600);
    return p.open().toString();
}

// A number column shown with the decimals of a setting (the quantity's, the price's), or whole
// (nullptr).
ui::GridColumn numberColumn(const QString& header, const char* field, int width,
                            const settings::named::Digit* decimals) {
    // The field name stays empty because the closure supplies the text. It copies the field name
    // but keeps the pointer to the setting, which must therefore outlive the column. The digits
    // are read when a cell is drawn, so a changed setting shows without rebuilding the list.
    return {header,
            "",
            width,
            [field = std::string(field), decimals](db::Cursor& c) {
                const int n = decimals ? settings::digit(*decimals) : 0;
                return QString::fromStdString(c.num(field).toString(n));
            },
            true,
            {},
            {},
            Qt::AlignRight | Qt::AlignVCenter};
}

// For lists over tables that hold just the member number. The session is captured by reference and
// must live as long as the column is in use.
ui::GridColumn nameColumn(db::DataSession& s) {
    return {"會員名稱", "", 200, [&s](db::Cursor& c) { return memberName(s, c); }};
}

}  // namespace

// The first text has to match the name registered in registerBalancePickers(), and the last one
// the order in which Adpoint opens its table. The two functions below follow the same rule for
// their own tables.
ui::KeyLookupOptions adpointKey() {
    return ui::keyLookup("seekadp", "adpoint", "tradeno", "adpointn");
}
ui::KeyLookupOptions preoutKey() {
    return ui::keyLookup("seekpreout", "preout", "cashino", "preoutn");
}
ui::KeyLookupOptions srestKey() {
    return ui::keyLookup("seeksrest", "srest", "srno", "srestn");
}

QString seekadp(db::DataSession& s, const QString& start, QWidget* parent) {
    return ui::touchSeek("seekadp", s, "ADPOINT_SV", "點數異動查詢視窗",
                         {{"異動單號", "tradeno", 170},
                          {"異動日期", "tradedate", 120},
                          {"會員代號", "ctmno", 120},
                          nameColumn(s)},
                         start, parent, {900, 600});
}

// Lists the selected result cursor, which has to carry a ctmname column besides the document's own
// fields. Quitting leaves cTradeno unchanged, unlike the other two result lists, which clear their
// variable.
QString lookadp(db::DataSession& s, ui::CallerVar* cTradeno, QWidget* parent) {
    return look("lookadp", s, "異動點數資料選擇視窗",
                {{"異動單號", "tradeno", 140},
                 {"異動日期", "tradedate", 110},
                 {"會員代號", "ctmno", 100},
                 {"會員名稱", "ctmname", 160},
                 numberColumn("加值點數", "addpoint", 110, &settings::named::quantityDecimals),
                 numberColumn("扣點點數", "usepoint", 110, &settings::named::quantityDecimals)},
                cTradeno, false, parent);
}

// The member number has no column of its own, yet nameColumn() still reads ctmno from the row to
// find the name.
QString seekpreout(db::DataSession& s, const QString& start, QWidget* parent) {
    return ui::touchSeek("seekpreout", s, "PREOUT_SV", "預收單選擇視窗",
                         {{"收款單號", "cashino", 140},
                          {"收款日期", "datadate", 120},
                          nameColumn(s),
                          numberColumn("預收金額", "preamt", 140, &settings::named::priceDecimals)},
                         start, parent, {900, 600});
}

// Quitting blanks cCashino, and the receipt window takes a blank number as nothing chosen and
// stays where it is.
QString lookpreout(db::DataSession& s, ui::CallerVar* cCashino, QWidget* parent) {
    return look("lookpreout", s, "預收單據選擇視窗",
                {{"收款單號", "cashino", 140},
                 {"收款日期", "datadate", 120},
                 {"會員名稱", "ctmname", 200},
                 numberColumn("預收金額", "preamt", 140, &settings::named::priceDecimals)},
                cCashino, true, parent);
}

// The day count is shown whole, as no decimals setting is passed for it.
QString seeksrest(db::DataSession& s, const QString& start, QWidget* parent) {
    return ui::touchSeek("seeksrest", s, "SREST_SV", "請假單選擇視窗",
                         {{"請假單號", "srno", 130},
                          {"會員代號", "ctmno", 120},
                          nameColumn(s),
                          {"請假起日", "bdate", 120},
                          numberColumn("請假天數", "srtday", 100, nullptr)},
                         start, parent, {900, 600});
}

// The name comes from the result cursor itself rather than from a lookup per row, so the query
// behind it must supply ctmname.
QString looksrest(db::DataSession& s, ui::CallerVar* cSrno, QWidget* parent) {
    return look("looksrest", s, "請假資料選擇視窗",
                {{"請假單號", "srno", 130},
                 {"會員代號", "ctmno", 120},
                 {"會員名稱", "ctmname", 200},
                 {"請假起日", "bdate", 120},
                 numberColumn("請假天數", "srtday", 100, nullptr)},
                cSrno, true, parent);
}

// ---- the date range

DateRange::DateRange(QWidget* parent, const QString& caption, const Date& from, const Date& to)
    : QWidget(parent) {
    setObjectName("daterange");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    range = new ui::PChoiceX(this);
    range->Slabel1->setCaption(caption);
    const core::Globals& g = core::globals();
    // An empty date is shown as an empty box instead of being formatted, and read() turns an empty
    // box back into an empty date.
    range->xbeginno->setText(QString::fromStdString(from.isEmpty() ? std::string() : g.showDate(from)));
    range->xendno->setText(QString::fromStdString(to.isEmpty() ? std::string() : g.showDate(to)));
    row->addWidget(range);
    // Adds a calendar button for either box. The lambda captures the loop's box pointer by value,
    // so the two buttons keep their own targets.
    for (ui::STextBox* box : {range->xbeginno, range->xendno}) {
        auto* pic = ui::touchButton(this, box == range->xbeginno ? "calfrom" : "calto", "日曆", 64, 44);
        row->addWidget(pic);
        connect(pic, &QPushButton::clicked, this, [this, box] {
            const core::Globals& gl = core::globals();
            // Text that is not a date opens the calendar on an empty date without a message; the
            // refusal is said when read() runs.
            const Date given = gl.parseDate(box->text().trimmed().toStdString()).value_or(Date());
            // pickDate, when set, stands in for the calendar dialog.
            const Date picked = pickDate ? pickDate(given) : ui::Calendar::pick(given, this);
            box->typeText(QString::fromStdString(picked.isEmpty() ? std::string() : gl.showDate(picked)));
            // Text set from code is committed explicitly, so the box holds the picked date just as
            // if it had been typed and left.
            box->commitToData();
            box->setFocus();
        });
    }
    row->addStretch(1);
}

// Turns both boxes into dates. On the first text that is not a date it says why, puts the focus on
// that box and returns false. `from` may already have been written by then, so callers must not
// use either value after a false.
bool DateRange::read(Date& from, Date& to) const {
    const core::Globals& g = core::globals();
    core::Outcome refusal;
    for (auto [box, out] : {std::pair{range->xbeginno, &from}, std::pair{range->xendno, &to}}) {
        const std::string t = box->text().trimmed().toStdString();
        // An empty box is no error but gives the empty date, which sorts before every other. As
        // the lower end it leaves the range open; as the upper end it lets through only rows
        // without a date.
        if (t.empty()) {
            *out = Date();
            continue;
        }
        auto d = g.parseDate(t, &refusal);
        if (!d) {
            core::msgbox(refusal);
            box->setFocus();
            return false;
        }
        *out = *d;
    }
    return true;
}

// ---- search dialogs

DocumentSearch::DocumentSearch(const QString& name, const QString& title, db::DataSession& s,
                               ui::CallerVar& var, const QString& keyCaption, const ui::KeyLookupOptions& key,
                               QWidget* parent)
    : KeySearch(name, title, s, var, keyCaption, key, parent) {
    memberPic = ui::touchButton(this, "memberpic", "查", 52, 40);
    auto* box = new ui::STextBox(Form1(), "ctmno");
    box->setMaxLength(10);
    member = box;
    addCriterion(box, "會員代號", memberPic);
    ui::trackKeyboardInput(*this, box, "會員代號");
    pickMember = [this] { return seekctm(session(), QString(10, ' '), this); };
    connect(memberPic, &QPushButton::clicked, this, [this] {
        const QString got = pickMember ? pickMember() : QString();
        // A blank answer keeps the number already typed in the box.
        if (!cp950::trim(got.toStdString()).empty()) member->setText(got.trimmed());
        member->setFocus();
    });
    // Stops OK when the criteria find nothing, so that no empty list opens. A typed document
    // number skips the count, since the criteria then play no part, and so does a dialog without
    // searchBy().
    beforeOk = [this](ui::SearchDialog& d) {
        if (!d.keyBox()->text().trimmed().isEmpty() || !countHits) return true;
        if (countHits() > 0) return true;
        core::msgbox("S 查無資料");
        return false;
    };
}

// Turns one query function into the two steps of the dialog. `hits` fills a cursor under the given
// alias and returns the number of rows, or a negative number when a criterion could not be read
// and the user has been told. Both lambdas hold their own copy, so the caller's local may go out
// of scope.
void DocumentSearch::searchBy(std::function<long long(const std::string& alias)> hits) {
    countHits = [this, hits] {
        const std::string a = core::tempfile('C');
        const long long n = hits(a);
        // The counting cursor is not needed any further, as selectHits makes a new one. The check
        // is there because a refused criterion returns before any cursor is opened.
        if (session().used(a)) session().close(a);
        return n < 0 ? 1 : n;  // an unreadable criterion was said: OK goes no further below
    };
    // This cursor stays open under the returned alias for the result list. An empty alias tells
    // the dialog that there is nothing to show.
    selectHits = [hits](ui::SearchDialog&) {
        const std::string a = core::tempfile('C');
        return hits(a) < 0 ? std::string() : a;
    };
}

AdpSearch::AdpSearch(db::DataSession& s, ui::CallerVar& cTradeno, QWidget* parent)
    : DocumentSearch("adpsfmt", "異動點數查詢視窗", s, cTradeno, "異動單號", adpointKey(), parent) {
    // Starts with an open lower end and today as the upper one, so an unchanged range covers the
    // adjustments up to today.
    dates = new DateRange(this, "從:", Date(), core::globals()._xtoday);
    criteriaForm()->addRow("異動點數日期範圍", dates);
    keyField = "tradeno";
    pickAll = [this] { return seekadp(session(), QString(15, ' '), this); };
    auto hits = [this](const std::string& alias) {
        Date from, to;
        // Follows the negative-result rule of searchBy(): the message was already shown by read().
        if (!dates->read(from, to)) return -1LL;
        return selectAdpoints(session(), from, to, member->text().trimmed().toStdString(), alias);
    };
    searchBy(hits);
    showHits = [](ui::SearchDialog& d, ui::CallerVar& v) { lookadp(d.session(), &v, &d); };
}

PreoutSearch::PreoutSearch(db::DataSession& s, ui::CallerVar& cCashino, QWidget* parent)
    : DocumentSearch("preoutsfmt", "預收單查詢視窗", s, cCashino, "收款單號", preoutKey(), parent) {
    // Both ends start at today, so an unchanged search finds the day's receipts.
    dates = new DateRange(this, "從", core::globals()._xtoday, core::globals()._xtoday);
    criteriaForm()->addRow("交易日期", dates);
    keyField = "cashino";
    pickAll = [this] { return seekpreout(session(), QString(), this); };
    // Builds the query here instead of calling a helper as the other two searches do. The
    // session's cursor reports the number of rows found.
    auto hits = [this](const std::string& alias) -> long long {
        Date from, to;
        if (!dates->read(from, to)) return -1;
        const db::Catalogue& cat = session().db().catalogue();
        const db::Sql p = db::Sql::tableName(cat, "PREOUT");
        // Takes the live receipts with their fields and adds the member's name under ctmname, the
        // column lookpreout() displays. Being a subselect, it keeps a receipt whose member no
        // longer exists.
        db::Sql sql = db::Sql("SELECT ") + bal::selectList(cat, "PREOUT", {}) + ", " +
                      bal::memberField(cat, p + R"(."ctmno")", "ctmname", "ctmname") + " FROM " + p +
                      " WHERE " + p + R"(."_del" = 0)";
        db::SqlParams params;
        bal::andWhere(sql, params, bal::dateRange(p + R"(."datadate")", from, to));
        const std::string m = member->text().trimmed().toStdString();
        // Without a member number the condition is left out; comparing with an empty text would
        // find just the receipts without a member.
        if (!m.empty()) bal::andWhere(sql, params, bal::equalText(p + R"(."ctmno")", m));
        // The record number settles the order of rows with equal receipt numbers, so repeated
        // searches list them alike.
        sql += db::Sql(" ORDER BY ") + p + R"(."cashino", )" + p + R"(."_recno")";
        // The name is computed, not a table field, so its type is stated here: 50 characters.
        return session().query(sql, params, alias, {{"ctmname", db::C(50)}}).recCount();
    };
    searchBy(hits);
    showHits = [](ui::SearchDialog& d, ui::CallerVar& v) { lookpreout(d.session(), &v, &d); };
}

SrestSearch::SrestSearch(db::DataSession& s, ui::CallerVar& cSrno, QWidget* parent)
    : DocumentSearch("srestsfmt", "請假單查詢視窗", s, cSrno, "請假單號", srestKey(), parent) {
    tel = criterionBox("tel1", "電　　話", false);
    tel->setMaxLength(20);
    name = criterionBox("ctmname", "會員名稱", false);
    name->setMaxLength(50);
    bdate = criterionBox("bdate", "請假起日", false);
    // The start date is prefilled with today in the display format, the same format parseDate()
    // reads back.
    bdate->setText(QString::fromStdString(core::globals().showDate(core::globals()._xtoday)));
    keyField = "srno";
    // Opens the list at the value the caller's variable already has, while the other two searches
    // start from blanks or an empty text.
    pickAll = [this] { return seeksrest(session(), var().value.toString(), this); };
    auto hits = [this](const std::string& alias) -> long long {
        Date d;
        const std::string t = bdate->text().trimmed().toStdString();
        // An empty box passes the empty date on to selectLeaves(); text that is not a date is
        // refused with a message and a negative result.
        if (!t.empty()) {
            core::Outcome refusal;
            auto got = core::globals().parseDate(t, &refusal);
            if (!got) {
                core::msgbox(refusal);
                return -1;
            }
            d = *got;
        }
        return selectLeaves(session(), member->text().toStdString(), tel->text().toStdString(),
                            name->text().toStdString(), d, alias);
    };
    searchBy(hits);
    showHits = [](ui::SearchDialog& d, ui::CallerVar& v) { looksrest(d.session(), &v, &d); };
}

// Must run before a window asks for one of these lists by name, as the key lookups above refer to
// the registered names.
void registerBalancePickers() {
    // Uses the session of the calling window so that the list sees its open tables, and falls back
    // to the global session when there is no caller.
    auto session = [](const ui::PickCall& c) -> db::DataSession& {
        return c.caller ? c.caller->session() : *core::globals().session;
    };
    ui::registerPickWindow(
        "seekadp", [session](const ui::PickCall& c) { return seekadp(session(c), c.value, c.caller); });
    ui::registerPickWindow(
        "seekpreout", [session](const ui::PickCall& c) { return seekpreout(session(c), c.value, c.caller); });
    ui::registerPickWindow(
        "seeksrest", [session](const ui::PickCall& c) { return seeksrest(session(c), c.value, c.caller); });
    // The result lists over the caller's selected cursor, answering through their variable.
    auto list = [session](QString (*open)(db::DataSession&, ui::CallerVar*, QWidget*), const char* var) {
        // Wraps a result list as a pick window; the function pointer and variable name are copied
        // into the stored closure.
        return [session, open, var](const ui::PickCall& c) {
            db::DataSession& s = session(c);
            // The named list is selected only if it is open; otherwise the list runs over whatever
            // cursor is selected at that moment.
            if (!c.listAlias.isEmpty() && s.used(c.listAlias.toStdString()))
                s.select(c.listAlias.toStdString());
            // The variable starts with the caller's value and is returned after the list closes.
            // Quitting lookadp therefore gives that value back, while the other two return it
            // cleared.
            ui::CallerVar v{var, c.value};
            open(s, &v, c.caller);
            return v.value.toString();
        };
    };
    ui::registerPickWindow("lookadp", list(&lookadp, "cTradeno"));
    ui::registerPickWindow("lookpreout", list(&lookpreout, "cCashino"));
    ui::registerPickWindow("looksrest", list(&looksrest, "cSrno"));
}

}  // namespace hd::members
