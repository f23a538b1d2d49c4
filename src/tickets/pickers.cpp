/*
 * Builds the touch lists for choosing a ticket, the ticket search dialog and the item list it
 * uses, and makes the ticket windows available by name. A ticket list comes about in three steps:
 * the columns, with names looked up in the caller's session, then tapPickList for layout and
 * touch, then `open` for the answer. The search dialog is driven by hooks set in its constructor:
 * one tests the boxes, one fills a cursor with the matching tickets and one shows them in
 * looktick. Cursors opened on the way belong to the caller's session, so its selected alias
 * matters and ticketItemList puts it back.
 */
#include "tickets/pickers.h"

#include <QAbstractItemView>
#include <QFormLayout>
#include <QHBoxLayout>
#include <set>

#include "core/globals.h"
#include "core/lookup.h"
#include "core/msgbox.h"
#include "core/tables.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/forms/keyboard_button.h"

namespace hd::tickets {

namespace {

constexpr int kTicketWidth = 20;  // TICKET.ticketno

// The order counts: seektick and looktick name their picking columns by position, and {0, 3, 4}
// means 票券號碼, 品項名稱 and 有效日期 here. A column put in between shifts those numbers.
std::vector<ui::GridColumn> sixColumns(db::DataSession& s) {
    // The six fit the picker's grid without a scroll.
    return {{"票券號碼", "ticketno", 150},
            {"客戶代號", "ctmno", 120},
            nameColumn(s, "客戶名稱", 140, "ctmno", "ctm", "ctmno", "ctmname"),
            nameColumn(s, "品項名稱", 190, "goodno", "goods", "goodno", "goodname"),
            {"有效日期", "atvdate", 120},
            {"次數", "remains", 70}};
}

std::vector<ui::GridColumn> threeColumns(db::DataSession& s) {
    return {{"票券號碼", "ticketno", 220},
            nameColumn(s, "品項名稱", 300, "goodno", "goods", "goodno", "goodname"),
            {"有效日期", "atvdate", 130}};
}

// The name columns read `goods` and `ctm` from this session, so the calling form's own comes
// first; the global one serves a call without a form.
db::DataSession& sessionOf(const ui::PickCall& c) {
    return c.caller ? c.caller->session() : *core::globals().session;
}

}  // namespace

// The value is computed by `expr`, hence the empty `field`. The lambda keeps a reference to the
// session and the bare `const char*` pointers, so the session and the strings must outlive the
// grid; string literals do.
ui::GridColumn nameColumn(db::DataSession& s, const char* header, int width, const char* code,
                          const char* alias, const char* key, const char* field) {
    return {
        .header = header, .field = {}, .width = width, .expr = [&s, code, alias, key, field](db::Cursor& c) {
            return QString::fromStdString(core::getfldname(s, c.value(code), alias, key, field).text());
        }};
}

void tapPickList(ui::PickerForm& p, const QString& title, std::set<int> picking, bool onDoubleTap,
                 int width) {
    p.setWindowTitle(title);
    p.bothButtonSets();
    p.quitAnswer = ui::PickerForm::QuitAnswer::Empty;
    ui::ShowGrid* g = p.showGrid();
    g->column2DblClick = [] {};  // the pick grid's own double tap on its second column picks nothing
    // `picking` is captured by value because the taps come after this function has returned.
    // `choose` is not told a row, so the tapped one is made current first. A tap on a column
    // outside the set returns before either step.
    auto pickAt = [&p, picking](const QModelIndex& i) {
        if (!i.isValid() || !picking.count(i.column())) return;
        p.showGrid()->setCurrentRow(i.row());
        p.choose();
    };
    // One of the two signals is connected. In double tap mode with {0, 3, 4}, column 3 goes
    // through `pickAt`, column 1 is turned away there, and column 0 is left out so that one double
    // tap does not pick twice.
    if (onDoubleTap)
        QObject::connect(g->grid(), &QAbstractItemView::doubleClicked, &p, [pickAt](const QModelIndex& i) {
            if (i.column() != 0) pickAt(i);  // the first column's double tap is the grid's own pick
        });
    else
        QObject::connect(g->grid(), &QAbstractItemView::clicked, &p, pickAt);
    p.resize(width, 620);
}

// The picker is a local object and its answer is taken from `open`, so the window is finished with
// when this returns.
QString seektick(db::DataSession& caller, const QString& start, QWidget* parent) {
    ui::SeekPicker p("seektick", caller, "TICKET_SV", sixColumns(caller), parent);
    tapPickList(p, "票券資料選擇視窗", {0, 3, 4}, false, 1010);
    return p.open(start).toString();
}

QString seekticket(db::DataSession& caller, const QString& start, QWidget* parent) {
    ui::SeekPicker p("seekticket", caller, "TICKET_SV", threeColumns(caller), parent);
    tapPickList(p, "票券資料選擇視窗", {0, 1, 2}, false, 840);
    return p.open(start).toString();
}

// There is no table name or start value here: the rows are those of the cursor selected in
// `caller`, so the selection has to be right before the call.
QString looktick(db::DataSession& caller, ui::CallerVar* cTicketno, QWidget* parent) {
    ui::LookPicker p("looktick", caller, sixColumns(caller), cTicketno, parent);
    tapPickList(p, "票券資料選擇視窗", {0, 3, 4}, true, 1010);
    return p.open().toString();
}

QString ticketItemList(db::DataSession& s, QWidget* parent) {
    const db::Catalogue& cat = s.db().catalogue();
    const db::TableDef& g = *cat.table("GOODS");
    // Noted before the query and the `select` below can move the selection; it is restored at the
    // end.
    const std::string before = s.selected();
    const std::string alias = core::tempfile('C');
    // One row per ticket goods number: the first entered of any that share it.
    const db::Sql goods = db::Sql::tableName(cat, "GOODS"), goodno = db::Sql::fieldName(g, "goodno");
    // The inner query needs this filter as well. If row 3 of a number is unmarked and row 7
    // marked, MIN over all rows would give 3, which the outer filter drops, and the number would
    // be lost; with the filter it gives 7.
    const db::Sql tickets = db::Sql(R"( WHERE "_del" = 0 AND )") + db::Sql::fieldName(g, "tickmark") +
                            " = 1 AND " + goodno + " <> ''";
    db::Cursor& items = s.query(db::Sql("SELECT * FROM ") + goods + tickets +
                                    R"( AND "_recno" IN (SELECT MIN("_recno") FROM )" + goods + tickets +
                                    " GROUP BY " + goodno + ") ORDER BY " + goodno,
                                {}, alias);
    QString answer;
    if (items.recCount() == 0) {
        core::msgbox("S 查無資料");
    } else {
        s.select(alias);
        items.goTop();
        auto* caller = ui::FrameworkControl::formSetOf(parent);
        answer = ui::openPickWindow(
            "lookgood", {}, ui::PickCall{caller, parent, QString(), 0, 0, QString::fromStdString(alias)});
        // `kNoShow` is a marker and not a goods number, so it is turned into the same "" as no
        // choice.
        if (answer == ui::kNoShow) answer.clear();
    }
    // The window lists this cursor, so it is erased after the window has answered. The caller's
    // alias is selected again if it is still open.
    core::erasetemp(s, alias);
    if (!before.empty() && s.used(before)) s.select(before);
    return answer;
}

// ---------------------------------------------------------------- ticketsfmt

Ticketsfmt::Ticketsfmt(db::DataSession& caller, ui::CallerVar& cTicketno, QWidget* parent)
    : SearchDialog("ticketsfmt", caller, cTicketno, parent) {
    setWindowTitle("票券查詢視窗");
    ticketno = useKeyField("票券號碼", ui::keyLookup("seektick", "ticket", "ticketno", "ticketn"));
    ticketno->text1->setMaxLength(kTicketWidth);
    ticketPic = ui::touchButton(ticketno, "ticketpic", "查詢", 72, 44);
    // The cast is unchecked: it holds as long as the key field lays out its parts in a
    // QHBoxLayout. The same goes for the item box below.
    static_cast<QHBoxLayout*>(ticketno->layout())->addWidget(ticketPic);
    connect(ticketPic, &QPushButton::clicked, this, [this] { ticketPicClick(); });
    goodno = new ui::FGetKey(Form1(), "fgetkey2", "品項代號");
    // Assigning through the base class replaces just the look-up settings of the control and
    // leaves the rest of it alone.
    static_cast<ui::KeyLookupOptions&>(*goodno) = ui::keyLookup("seekgood", "goods", "goodno", "goodn");
    goodno->text1->setMaxLength(20);
    goodno->text1->setMinimumHeight(44);
    ui::setPixelFont(goodno->text1, 18);
    ui::setPixelFont(goodno->label1, 18);
    itemPic = ui::touchButton(goodno, "itempic", "品項", 72, 44);
    static_cast<QHBoxLayout*>(goodno->layout())->addWidget(itemPic);
    connect(itemPic, &QPushButton::clicked, this, [this] { itemPicClick(); });
    criteriaForm()->addRow(goodno);
    ui::trackKeyboardInput(*this, ticketno->text1, "票券號碼");
    ui::trackKeyboardInput(*this, goodno->text1, "品項代號");
    keyField = "ticketno";
    listColumns = sixColumns(caller);
    pickTicket = [this] { return seektick(session(), QString(), this); };  // from the first ticket
    pickItem = [this] { return ticketItemList(session(), this); };
    // A touch on OK leaves the boxes where a click would: their tests first.
    beforeOk = [this](ui::SearchDialog&) { return ticketno->check() && goodno->check(); };
    // Leaves the hits in a new cursor of the session and answers its alias. An empty item box adds
    // no condition, so every live ticket is listed; otherwise the trimmed item is bound as a
    // parameter and not put into the SQL text.
    selectHits = [this](ui::SearchDialog& d) {
        db::DataSession& s = d.session();
        const db::Catalogue& cat = s.db().catalogue();
        const db::TableDef& t = *cat.table("TICKET");
        const std::string item = trimmed(goodno->text());
        const std::string alias = core::tempfile('C');
        db::Sql sql = db::Sql("SELECT * FROM ") + db::Sql::tableName(cat, "TICKET") + R"( WHERE "_del" = 0)";
        db::SqlParams params;
        if (!item.empty()) {
            sql += db::Sql(" AND ") + db::Sql::fieldName(t, "goodno") + " = ?";
            params.push_back(item);
        }
        s.query(sql + " ORDER BY " + db::Sql::fieldName(t, "ticketno"), params, alias);
        return alias;
    };
    showHits = [](ui::SearchDialog& d, ui::CallerVar& v) {
        // The blanks go in before the list opens, so a number the variable held earlier cannot
        // pass for a pick.
        v.value = QString(kTicketWidth, ' ');
        looktick(d.session(), &v, &d);
    };
    resize(700, 360);
}

// A blank answer means nothing was picked and leaves what was typed. A pick comes padded to its
// stored width, so the trailing blanks are cut before it is typed into the box. The focus returns
// to the box either way.
void Ticketsfmt::ticketPicClick() {
    const QString answer = pickTicket ? pickTicket() : QString();
    if (!trimmed(answer).empty())
        ticketno->text1->typeText(QString::fromStdString(std::string(cp950::rtrim(answer.toStdString()))));
    ticketno->text1->setFocus();
}

// The same steps for the item box: a cancelled list keeps the typed item.
void Ticketsfmt::itemPicClick() {
    const QString answer = pickItem ? pickItem() : QString();
    if (!trimmed(answer).empty())
        goodno->text1->typeText(QString::fromStdString(std::string(cp950::rtrim(answer.toStdString()))));
    goodno->text1->setFocus();
}

// ---------------------------------------------------------------- by name

void registerPickers() {
    // The registered functions capture nothing and look up their session when called, so
    // registering needs no open session.
    ui::registerPickWindow("seektick",
                           [](const ui::PickCall& c) { return seektick(sessionOf(c), c.value, c.caller); });
    ui::registerPickWindow("seekticket",
                           [](const ui::PickCall& c) { return seekticket(sessionOf(c), c.value, c.caller); });
    ui::registerPickWindow("looktick", [](const ui::PickCall& c) {
        db::DataSession& s = sessionOf(c);
        // An alias given by the caller is selected when it is open; otherwise the list runs over
        // whatever the session has selected.
        if (!c.listAlias.isEmpty() && s.used(c.listAlias.toStdString())) s.select(c.listAlias.toStdString());
        ui::CallerVar cTicketno{"cTicketno", QString(kTicketWidth, ' ')};
        looktick(s, &cTicketno, c.caller);
        return cTicketno.value.toString();
    });
    ui::registerPickWindow("ticketsfmt", [](const ui::PickCall& c) {
        // The variable starts with the caller's value, so a cancelled search hands that same value
        // back.
        ui::CallerVar cTicketno{"cTicketno", c.value};
        Ticketsfmt w(sessionOf(c), cTicketno, c.caller);
        w.run();
        return cTicketno.value.toString();
    });
}

}  // namespace hd::tickets
