/*
 * Lets the user pick rental items and loans from grids, and search loans by number or by dates,
 * member and item. In the search dialog a picture puts the picked key into its box, and OK first
 * checks the three key fields. A search by the other criteria runs selectLoans, which gathers its
 * hits in a work cursor; lookborrow shows such a cursor and hands the chosen number back through
 * the caller's variable. Opened by name, the windows work in their caller's data session, or in
 * the program's own when there is no caller.
 */
#include "tickets/rental_pickers.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "core/globals.h"
#include "core/lookup.h"
#include "core/tables.h"
#include "platform/db/text_match.h"
#include "platform/text/cp950.h"
#include "tickets/pickers.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/dialogs/calendar.h"
#include "ui/forms/keyboard_button.h"

namespace hd::tickets {

namespace {

constexpr int kLoanWidth = 10;  // BORROW.tradeno

// Drops trailing blanks only, so blanks at the front of a key survive.
std::string bare(const QString& s) {
    return std::string(cp950::rtrim(s.toStdString()));
}

db::DataSession& sessionOf(const ui::PickCall& c) {
    return c.caller ? c.caller->session() : *core::globals().session;
}

ui::GridColumn memberName(db::DataSession& s, int width) {
    return nameColumn(s, "會員名稱", width, "ctmno", "ctm", "ctmno", "ctmname");
}
ui::GridColumn itemName(db::DataSession& s, int width) {
    return nameColumn(s, "品項名稱", width, "goodno", "goods", "goodno", "goodname");
}

}  // namespace

QString seekgoodr(db::DataSession& caller, const QString& start, QWidget* parent) {
    ui::SeekPicker p("seekgoodr", caller, "GOODSR_SV",
                     {{"品項代號", "goodno", 200}, {"品項名稱", "goodname", 360}, {"單　　位", "unit", 100}},
                     parent);
    // The braces list the tappable columns, counted from 0, so here all three cells pick. The flag
    // after them is false for a single tap and true for a double tap.
    tapPickList(p, "品項資料選擇視窗", {0, 1, 2}, false, 860);
    p.enterPicksNothing();
    return p.open(start).toString();
}

QString seekborrow(db::DataSession& caller, const QString& start, QWidget* parent) {
    ui::SeekPicker p("seekborrow", caller, "BORROW_SV",
                     {{"借貨單號", "tradeno", 130},
                      {"借貨日期", "tradedate", 130},
                      memberName(caller, 200),
                      itemName(caller, 260)},
                     parent);
    // Columns 2 and 3 are the looked-up names and are left out of the tap list, so a tap there
    // does not pick.
    tapPickList(p, "借貨單選擇視窗", {0, 1}, false, 900);
    p.enterPicksNothing();
    return p.open(start).toString();
}

QString lookborrow(db::DataSession& caller, ui::CallerVar* cTradeno, QWidget* parent) {
    // Unlike the seek pickers this one names no view: it lists the cursor selected in the session,
    // so the caller must select the right one first.
    ui::LookPicker p("lookborrow", caller,
                     {{"借貨單號", "tradeno", 120},
                      {"借貨日期", "tradedate", 120},
                      {"會員代號", "ctmno", 110},
                      memberName(caller, 160),
                      {"品項代號", "goodno", 150},
                      itemName(caller, 200)},
                     cTradeno, parent);
    tapPickList(p, "借貨單資料選擇視窗", {0, 1, 2, 3, 4}, true, 1010);
    return p.open().toString();
}

// Builds the condition piece by piece and keeps the parameter list in step with it, since each "?"
// is filled by position. The result is a new work cursor whose alias goes to the caller; nothing
// here erases it.
std::string selectLoans(db::DataSession& s, const Date& from, const Date& to, const std::string& ctmno,
                        const std::string& goodno) {
    const db::Catalogue& cat = s.db().catalogue();
    const db::TableDef& b = *cat.table("BORROW");
    db::Sql sql = db::Sql("SELECT * FROM ") + db::Sql::tableName(cat, "BORROW") + R"( WHERE "_del" = 0 AND )" +
                  db::Sql::fieldName(b, "tradedate") + " >= ? AND " + db::Sql::fieldName(b, "tradedate") +
                  " <= ?";
    // Both bounds are inclusive. ISO texts sort in date order, so a plain text comparison is
    // enough.
    db::SqlParams p{from.toIso(), to.toIso()};
    for (const auto& [field, text] :
         {std::pair<const char*, std::string>{"ctmno", ctmno}, {"goodno", goodno}}) {
        const std::string t(cp950::trim(text));
        // A blank text adds neither condition nor parameter. With member "A01" and a blank item,
        // only the member condition follows the two dates.
        if (t.empty()) continue;
        const db::TextCondition c = db::beginsWith(db::Sql::fieldName(b, field), t);
        sql += db::Sql(" AND ") + c.sql;
        // The parameters go in right after their SQL, before the next field adds its own.
        p.insert(p.end(), c.params.begin(), c.params.end());
    }
    const std::string alias = core::tempfile('C');
    // The record number settles the order of loans that share a number.
    s.query(sql + " ORDER BY " + db::Sql::fieldName(b, "tradeno") + R"(, "_recno")", p, alias);
    return alias;
}

// ---------------------------------------------------------------- borrowsfmt

Borrowsfmt::Borrowsfmt(db::DataSession& caller, ui::CallerVar& cTradeno, QWidget* parent)
    : SearchDialog("borrowsfmt", caller, cTradeno, parent) {
    setWindowTitle("借用查詢視窗");
    tradeno = useKeyField("借用單號", ui::keyLookup("seekborrow", "borrow", "tradeno", "borrown"));
    tradeno->text1->setMaxLength(kLoanWidth);
    numberPic = ui::touchButton(tradeno, "numberpic", "查詢", 72, 44);
    // The cast relies on the key field laying out its parts in a horizontal box; the picture then
    // sits at its right end.
    static_cast<QHBoxLayout*>(tradeno->layout())->addWidget(numberPic);
    // A blank answer, as from a cancelled picker, leaves the box as it was. The focus returns to
    // the box either way.
    auto intoKey = [](ui::FGetKey* f, const QString& a) {
        if (!cp950::trim(a.toStdString()).empty()) f->text1->typeText(QString::fromStdString(bare(a)));
        f->text1->setFocus();
    };
    // The function is looked up at the click and not copied here, so it may be assigned later, as
    // it is further down, or replaced.
    connect(numberPic, &QPushButton::clicked, this,
            [this, intoKey] { intoKey(tradeno, pickNumber ? pickNumber() : QString()); });

    // The loan dates, today to today.
    auto* dates = new QWidget(Form1());
    auto* dl = new QHBoxLayout(dates);
    dl->setContentsMargins(0, 0, 0, 0);
    auto dateBox = [&](const char* name, QPushButton** pic) {
        // One side is made a std::string so that the names are compared by content; two bare char
        // pointers would compare addresses.
        auto* g = new ui::GetKey(dates, name, name == std::string("datefrom") ? "從" : "至");
        g->text1->setText(QString::fromStdString(core::globals().showDate(core::globals()._xtoday)));
        ui::trackKeyboardInput(*this, g->text1, "借用日期");
        *pic = ui::touchButton(dates, QString(name) + "pic", "曆", 52, 44);
        // The box pointer is captured by value because the click comes long after this helper has
        // returned.
        connect(*pic, &QPushButton::clicked, this, [this, g] {
            // Text that does not parse as a date opens the calendar with an empty date.
            const Date was = core::globals().parseDate(g->text1->text().toStdString()).value_or(Date());
            const Date d = pickDate ? pickDate(was) : ui::Calendar::pick(was, this, &session());
            g->text1->setText(QString::fromStdString(core::globals().showDate(d)));
        });
        dl->addWidget(g, 1);
        dl->addWidget(*pic);
        return g;
    };
    dateFrom = dateBox("datefrom", &fromPic);
    dateTo = dateBox("dateto", &toPic);
    criteriaForm()->addRow(ui::touchLabel(Form1(), {}, "借用日期", 18), dates);

    // A key field with its picture and the name shown beside it: the name follows the box when it
    // is left with a key whose first ten places are not blank and that is on file.
    auto keyRow = [&](const char* name, const char* caption, const ui::KeyLookupOptions& o, int width,
                      QPushButton** pic, QLabel** shown, const char* alias, const char* key,
                      const char* field, std::function<QString()>* pick) {
        auto* f = new ui::FGetKey(Form1(), name, caption);
        // Assigns only the lookup options part of the field, leaving the rest of the control as
        // constructed.
        static_cast<ui::KeyLookupOptions&>(*f) = o;
        f->text1->setMaxLength(width);
        f->text1->setMinimumHeight(44);
        *pic = ui::touchButton(f, QString(name) + "pic", "查詢", 72, 44);
        static_cast<QHBoxLayout*>(f->layout())->addWidget(*pic);
        // Holds the address of the member function object, which is still empty when the row is
        // built and is filled below. Copying it here would freeze the empty one.
        connect(*pic, &QPushButton::clicked, this,
                [f, pick, intoKey] { intoKey(f, *pick ? (*pick)() : QString()); });
        criteriaForm()->addRow(f);
        *shown = ui::touchLabel(Form1(), QString(name) + "name", {}, 18);
        criteriaForm()->addRow(
            ui::touchLabel(Form1(), {}, caption == std::string("會員代號") ? "會員名稱" : "品項名稱", 18),
            *shown);
        QLabel* label = *shown;
        const std::string a = alias, k = key, fl = field;
        f->text1->afterLeave = [this, f, label, a, k, fl] {
            // The item box takes 20 places but the name is looked up by the first 10 only, so a
            // 12-place entry is searched without its last two.
            const std::string v = cp950::cut(f->text().toStdString(), 10);
            if (cp950::trim(v).empty()) return;
            // A session of its own on the same database keeps this lookup from changing which
            // cursor is selected in the dialog's session. It ends with the handler.
            db::DataSession probe(session().db());
            db::Cursor& c = probe.use(a, "namefind");
            // When the key is not on file the label keeps what it showed before, as it does for a
            // blank key.
            if (c.locateEqual({{k, db::Value(bare(QString::fromStdString(v)))}}))
                label->setText(QString::fromStdString(std::string(cp950::rtrim(c.str(fl)))));
        };
        ui::trackKeyboardInput(*this, f->text1, caption);
        return f;
    };
    ctmno = keyRow("ctmno", "會員代號", ui::keyLookup("seekctm", "ctm", "ctmno", "ctmn"), 10, &memberPic,
                   &ctmname, "CTM", "ctmno", "ctmname", &pickMember);
    goodno = keyRow("goodno", "品項代號", ui::keyLookup("seekgoodr", "goods", "goodno", "goodn"), 20,
                    &itemPic, &goodname, "GOODS", "goodno", "goodname", &pickItem);
    ui::trackKeyboardInput(*this, tradeno->text1, "借用單號");

    pickNumber = [this] { return seekborrow(session(), QString(), this); };
    pickMember = [this] {
        return ui::openPickWindow("seekctm", {}, ui::PickCall{this, ctmno->text1, QString(), 5, 20, {}});
    };
    pickItem = [this] { return seekgoodr(session(), QString(), this); };
    keyField = "tradeno";
    // The checks run from left to right and stop at the first that fails, so the later fields are
    // not checked in that round.
    beforeOk = [this](ui::SearchDialog&) { return tradeno->check() && ctmno->check() && goodno->check(); };
    selectHits = [this](ui::SearchDialog& d) {
        // A date that does not parse becomes an empty Date, and the search still runs with it.
        const Date from = core::globals().parseDate(dateFrom->text1->text().toStdString()).value_or(Date());
        const Date to = core::globals().parseDate(dateTo->text1->text().toStdString()).value_or(Date());
        return selectLoans(d.session(), from, to, ctmno->text().toStdString(), goodno->text().toStdString());
    };
    // The hits must be the selected cursor of the dialog's session by now, because lookborrow is
    // given no alias.
    showHits = [](ui::SearchDialog& d, ui::CallerVar& v) { lookborrow(d.session(), &v, &d); };
    resize(760, 520);
}

// ---------------------------------------------------------------- by name

void registerRentalPickers() {
    ui::registerPickWindow("seekgoodr",
                           [](const ui::PickCall& c) { return seekgoodr(sessionOf(c), c.value, c.caller); });
    ui::registerPickWindow("seekborrow",
                           [](const ui::PickCall& c) { return seekborrow(sessionOf(c), c.value, c.caller); });
    ui::registerPickWindow("lookborrow", [](const ui::PickCall& c) {
        db::DataSession& s = sessionOf(c);
        // Selects the list the caller named, if it is open. Otherwise lookborrow works on whatever
        // is selected already.
        if (!c.listAlias.isEmpty() && s.used(c.listAlias.toStdString())) s.select(c.listAlias.toStdString());
        // The answer is read from this variable and not from lookborrow's return value, so the
        // caller gets what the variable holds at the end.
        ui::CallerVar cTradeno{"cTradeno", QString()};
        lookborrow(s, &cTradeno, c.caller);
        return cTradeno.value.toString();
    });
    ui::registerPickWindow("borrowsfmt", [](const ui::PickCall& c) {
        // Starts with the caller's value, which is therefore the answer if the dialog leaves it
        // alone. It is declared before the dialog, which takes it by reference, and so outlives
        // it.
        ui::CallerVar cTradeno{"cTradeno", c.value};
        Borrowsfmt w(sessionOf(c), cTradeno, c.caller);
        w.run();
        return cTradeno.value.toString();
    });
}

}  // namespace hd::tickets
