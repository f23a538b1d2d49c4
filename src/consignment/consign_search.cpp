/*
 * Lets the user find a document by its number, by a list of results or by a search over dates and
 * member. The two pickers share one set of columns but differ in how a row is chosen, and both
 * return the number. DocSearch plugs them and selectDocuments into the general dated search
 * through callbacks, and registerPickers offers them by name to other windows.
 */
#include "consignment/consign_search.h"

#include <QAbstractItemView>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/globals.h"
#include "inventory/master_window.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/dialogs/calendar.h"
#include "ui/forms/keyboard_button.h"

namespace hd::consignment {

namespace {

// Number, date, member and the member's name looked up as the row is drawn.
std::vector<ui::GridColumn> documentColumns(const DocKind& k, db::DataSession& s) {
    // Runs one query for each name drawn. The session is captured by reference, so it must live as
    // long as the grid that uses these columns.
    auto name = [&s](db::Cursor& c) {
        QString n;
        s.db().query(
            R"(SELECT "ctmname" FROM "CTM" WHERE "_del" = 0 AND "ctmno" = ? ORDER BY "_recno" LIMIT )"
            "1",
            {std::string(cp950::rtrim(c.str("ctmno")))}, [&](const db::RowReader& r) {
                n = QString::fromStdString(r.text(0));
                return false;
            });
        return n;
    };
    // The name column has no field of its own and is filled by the expression. Its place as the
    // fourth column matters, because seekDocument decides by column index.
    return {{k.numberCaption, "tradeno", 170},
            {k.dateCaption, "datadate", 150},
            {"客戶代號", "ctmno", 170},
            {.header = "客戶名稱", .field = "", .width = 380, .expr = name}};
}

}  // namespace

QString seekDocument(const DocKind& k, db::DataSession& s, const QString& start, QWidget* parent) {
    ui::SeekPicker p(k.pickerName, s, k.pickView, documentColumns(k, s), parent);
    p.setWindowTitle(k.pickerTitle);
    p.setTouchLayout(true);
    p.pagingCaptions();
    p.quitAnswer = ui::PickerForm::QuitAnswer::Empty;
    p.showGrid()->tapToPick = false;  // the name column picks nothing
    p.enterPicksNothing();
    // Replaces the grid's own tap handling, switched off above. Columns 0 to 2 choose the row on a
    // single click, while a click on column 3, the name, just moves to it.
    QObject::connect(p.showGrid()->grid(), &QAbstractItemView::clicked, &p, [&p](const QModelIndex& i) {
        if (!i.isValid()) return;
        p.showGrid()->setCurrentRow(i.row());
        if (i.column() <= 2) p.choose();
    });
    p.resize(1000, 600);
    return p.open(start).toString();
}

// Works on whatever result set is selected in the session, so the caller has to select it before
// the call.
QString lookDocument(const DocKind& k, db::DataSession& s, ui::CallerVar* cTradeno, QWidget* parent) {
    ui::LookPicker p(k.listName, s, documentColumns(k, s), cTradeno, parent);
    p.setWindowTitle(k.listTitle);
    p.setTouchLayout(true);
    p.pagingCaptions();
    p.showGrid()->tapToPick = false;
    p.quitAnswer = ui::PickerForm::QuitAnswer::Empty;
    p.clearVarOnQuit = true;  // the cancel picture empties cTradeno
    // Enter chooses from the first column when a row is current. In other columns the key is still
    // swallowed by returning true, so it has no further effect; other keys pass through.
    p.showGrid()->grid()->keyHook = [&p](QKeyEvent* e) {
        if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
        if (p.showGrid()->grid()->currentIndex().column() == 0 && p.showGrid()->currentRow() >= 0) p.choose();
        return true;
    };
    // A double click chooses from any column, the name included. The row is made current first, so
    // that the choice applies to the row clicked.
    QObject::connect(p.showGrid()->grid(), &QAbstractItemView::doubleClicked, &p, [&p](const QModelIndex& i) {
        if (!i.isValid()) return;
        p.showGrid()->setCurrentRow(i.row());
        p.choose();
    });
    p.resize(1000, 600);
    return p.open().toString();
}

DocSearch::DocSearch(const DocKind& k, db::DataSession& s, ui::CallerVar& cTradeno, QWidget* parent)
    : DatedSearch(k.searchName, k.searchTitle, s, cTradeno, k.numberCaption,
                  ui::keyLookup(k.pickerName, QString(k.header).toLower(), "tradeno", k.tag), k.dateCaption,
                  {"客戶代號", "客戶名稱", ui::keyLookup("seekctm", "ctm", "ctmno", "ctmn"), "CTM", "ctmno",
                   "ctmname"},
                  parent),
      kind_(k) {
    setWindowTitle(k.searchCaption);
    // These are further names for the widgets the base class has already made, not widgets of
    // their own.
    member = party;
    ctmname = partyName;
    memberPic = partyPic;
    // Ten blanks as the start value open the picker without regard to anything typed in the box.
    pickAll = [this] { return seekDocument(kind_, session(), QString(10, ' '), this); };
    pickParty = [this] {
        const QString got = ui::openPickWindow("seekctm", {}, {this, nullptr, QString(10, ' '), 0, 0, {}});
        // kNoShow is turned into an empty answer, so the search does not take it for a member
        // number.
        return got == ui::kNoShow ? QString() : got;
    };
    showList = [this](ui::CallerVar& v) { lookDocument(kind_, session(), &v, this); };
    // Returns the alias of the work cursor that holds the documents found.
    select = [this](const Date& from, const Date& to, const std::string& ctmno) {
        return selectDocuments(session(), kind_, from, to, ctmno);
    };
}

void registerPickers() {
    // The callbacks outlive this loop, so they capture the pointer by value; it points to a static
    // kind and stays valid.
    for (const DocKind* k : {&consignmentIn(), &consumption()}) {
        ui::registerPickWindow(k->pickerName, [k](const ui::PickCall& c) {
            return seekDocument(*k, c.caller->session(), c.value, c.caller);
        });
        ui::registerPickWindow(k->listName, [k](const ui::PickCall& c) {
            db::DataSession& s = c.caller->session();
            // A caller may name the result list to show. If none is named or it is not open, the
            // current selection is used.
            if (!c.listAlias.isEmpty() && s.used(c.listAlias.toStdString()))
                s.select(c.listAlias.toStdString());
            // No variable is passed, so the choice reaches the caller through the return value
            // alone.
            return lookDocument(*k, s, nullptr, c.caller);
        });
    }
}

}  // namespace hd::consignment
