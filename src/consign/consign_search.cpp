/*
 * Lets the user find a consignment document by its number, or by dates and member, and hands the
 * number back through a caller's variable or as a return value. seekDocument and lookDocument are
 * two pickers over the same columns; DocSearch is the dialog that leads to them, and
 * registerPickers makes both reachable by name. A DocKind supplies the captions, views and picker
 * names, so one set of code serves both kinds of document. The session's selected work table is
 * shared state: the list shows what is selected when it opens.
 */
#include "consign/consign_search.h"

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

namespace hd::consign {

namespace {

// Number, date, member and the member's name looked up as the row is drawn.
std::vector<ui::GridColumn> documentColumns(const DocKind& k, db::DataSession& s) {
    // Runs a query for each row drawn and stays empty when the member is not found. It holds the
    // session by reference, so the session must outlive the picker.
    auto name = [&s](db::Cursor& c) {
        QString n;
        s.db().query(
            "SELECT \"ctmname\" FROM \"CTM\" WHERE \"_del\" = 0 AND \"ctmno\" = ? ORDER BY \"_recno\" LIMIT "
            "1",
            {std::string(cp950::rtrim(c.str("ctmno")))}, [&](const db::RowReader& r) {
                n = QString::fromStdString(r.text(0));
                return false;
            });
        return n;
    };
    return {{k.numberCaption, "tradeno", 170},
            {k.dateCaption, "datadate", 150},
            {"客戶代號", "ctmno", 170},
            {.header = "客戶名稱", .field = "", .width = 380, .expr = name}};
}

}  // namespace

// A tap picks only on the number, date or member column, which is why the grid's own tap and Enter
// handling is switched off and replaced by the click handler below.
QString seekDocument(const DocKind& k, db::DataSession& s, const QString& start, QWidget* parent) {
    ui::SeekPicker p(k.pickerName, s, k.pickView, documentColumns(k, s), parent);
    p.setWindowTitle(k.pickerTitle);
    p.setTouchLayout(true);
    p.pagingCaptions();
    p.quitAnswer = ui::PickerForm::QuitAnswer::Empty;
    p.showGrid()->tapToPick = false;  // the name column picks nothing
    p.enterPicksNothing();
    QObject::connect(p.showGrid()->grid(), &QAbstractItemView::clicked, &p, [&p](const QModelIndex& i) {
        if (!i.isValid()) return;
        p.showGrid()->setCurrentRow(i.row());
        // Columns count from 0, so 0 to 2 are number, date and member, and 3 is the name. A column
        // inserted before the name shifts this limit.
        if (i.column() <= 2) p.choose();
    });
    p.resize(1000, 600);
    return p.open(start).toString();
}

// Shows the work table that is currently selected, so the caller has to select the hits first.
// `cTradeno` may be null, as in registerPickers, where the answer is the return value alone.
QString lookDocument(const DocKind& k, db::DataSession& s, ui::CallerVar* cTradeno, QWidget* parent) {
    ui::LookPicker p(k.listName, s, documentColumns(k, s), cTradeno, parent);
    p.setWindowTitle(k.listTitle);
    p.setTouchLayout(true);
    p.pagingCaptions();
    p.showGrid()->tapToPick = false;
    p.quitAnswer = ui::PickerForm::QuitAnswer::Empty;
    p.clearVarOnQuit = true;  // the cancel picture empties cTradeno
    // Enter chooses only with the cursor in the number column of an existing row. In other places
    // it is still reported as handled, so the grid does not act on it.
    p.showGrid()->grid()->keyHook = [&p](QKeyEvent* e) {
        if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
        if (p.showGrid()->grid()->currentIndex().column() == 0 && p.showGrid()->currentRow() >= 0) p.choose();
        return true;
    };
    QObject::connect(p.showGrid()->grid(), &QAbstractItemView::doubleClicked, &p, [&p](const QModelIndex& i) {
        if (!i.isValid()) return;
        p.showGrid()->setCurrentRow(i.row());
        p.choose();
    });
    p.resize(1000, 600);
    return p.open().toString();
}

DocSearch::DocSearch(const DocKind& k, db::DataSession& s, ui::CallerVar& cTradeno, QWidget* parent)
    : KeySearch(k.searchName, k.searchTitle, s, cTradeno, k.numberCaption,
                ui::keyLookup(k.pickerName, QString(k.header).toLower(), "tradeno", k.tag), parent),
      kind_(k) {
    setWindowTitle(k.searchCaption);
    auto* title = new QLabel(k.searchTitle, Form1());
    title->setObjectName("titlelabel");
    title->setStyleSheet("font-size:24px;font-weight:bold;color:#1f4f6b;");
    // The cast is unchecked: it relies on the base form using a vertical box layout.
    static_cast<QVBoxLayout*>(Form1()->layout())->insertWidget(0, title);
    key->text1->setMaxLength(10);
    auto* dates = new QHBoxLayout;
    // Builds one date box, preset to today, with its calendar button. It captures the local layout
    // and `k` by reference and is used only inside this constructor, whereas the click handler
    // keeps just `this` and the box.
    auto dateBox = [this, dates, &k](const char* name, QPushButton*& pic, const char* picName) {
        auto* box = new ui::STextBox(Form1(), name);
        box->setMinimumHeight(44);
        box->setText(QString::fromStdString(core::globals().showDate(core::globals()._xtoday)));
        ui::trackKeyboardInput(*this, box, k.dateCaption);
        pic = ui::touchButton(Form1(), picName, "曆", 52, 44);
        connect(pic, &QPushButton::clicked, this, [this, box] { pickDate(box); });
        dates->addWidget(box, 1);
        dates->addWidget(pic);
        return box;
    };
    dates->addWidget(new QLabel("從", Form1()));
    dateFrom = dateBox("datefrom", fromPic, "frompic");
    dates->addWidget(new QLabel("至", Form1()));
    dateTo = dateBox("dateto", toPic, "topic");
    criteriaForm()->addRow(inventory::captionLabel(Form1(), k.dateCaption), dates);
    // The member, its picture and its name; letters stay as typed.
    auto* row = new QHBoxLayout;
    member = new ui::FGetKey(Form1(), "fgetkey2", "客戶代號");
    // Assigns only the lookup options that the control inherits; the control itself and its text
    // box stay as constructed.
    static_cast<ui::KeyLookupOptions&>(*member) = ui::keyLookup("seekctm", "ctm", "ctmno", "ctmn");
    member->text1->setMaxLength(10);
    member->text1->setMinimumHeight(44);
    ui::trackKeyboardInput(*this, member->text1, "客戶代號");
    memberPic = ui::touchButton(Form1(), "memberpic", ui::tr2("查詢", "Find"), 72, 44);
    row->addWidget(member, 1);
    row->addWidget(memberPic);
    criteriaForm()->addRow(row);
    ctmname = new QLineEdit(Form1());
    ctmname->setObjectName("ctmname");
    ctmname->setMaxLength(50);
    ctmname->setMinimumHeight(44);
    criteriaForm()->addRow(inventory::captionLabel(Form1(), "客戶名稱"), ctmname);
    connect(member->text1, &QLineEdit::textChanged, this, [this](const QString& t) {
        // The name of the member whose number the text is; another text leaves the name.
        const std::string no(cp950::rtrim(cp950::cut(t.toStdString(), 10)));
        // A blank number is not looked up, so clearing the box leaves the last name standing.
        if (cp950::trim(no).empty()) return;
        session().db().query("SELECT \"ctmname\" FROM \"CTM\" WHERE \"_del\" = 0 AND \"ctmno\" = ? LIMIT 1",
                             {no}, [&](const db::RowReader& r) {
                                 ctmname->setText(QString::fromStdString(r.text(0)));
                                 return false;
                             });
    });
    connect(memberPic, &QPushButton::clicked, this, [this] {
        // An empty answer means nothing was picked: the number stays, and the focus goes back to
        // the box.
        const QString v = pickMember ? pickMember() : QString();
        if (!cp950::trim(v.toStdString()).empty()) member->text1->typeText(v);
        member->text1->setFocus();
    });
    // These callbacks are members, so they can be replaced after construction; the handlers look
    // them up when they run.
    pickAll = [this] { return seekDocument(kind_, session(), QString(10, ' '), this); };
    pickMember = [this] {
        const QString got = ui::openPickWindow("seekctm", {}, {this, nullptr, QString(10, ' '), 0, 0, {}});
        return got == ui::kNoShow ? QString() : got;
    };
    showList = [this](ui::CallerVar& v) { lookDocument(kind_, session(), &v, this); };
    beforeOk = [this](ui::SearchDialog&) {
        search();
        return false;  // the search closes the dialog itself
    };
    if (auto* quit = Form1()->findChild<QPushButton*>("quitbtn")) {
        // Drops the connections from the button to this dialog first; otherwise the earlier
        // handler would run along with cancel().
        quit->disconnect(this);
        connect(quit, &QPushButton::clicked, this, &DocSearch::cancel);
    }
    resize(720, 480);
}

// A text that cannot be read as a date gives an empty Date and no message.
Date DocSearch::dateOf(ui::STextBox* box) const {
    return core::globals().parseDate(box->text().toStdString()).value_or(Date());
}

void DocSearch::pickDate(ui::STextBox* box) {
    const Date was = dateOf(box);
    const Date d = datePicker ? datePicker(was) : ui::Calendar::pick(was, this, &session());
    box->setText(QString::fromStdString(core::globals().showDate(d)));
}

// A typed number wins over the dates and the member and is handed over without a search. It is cut
// and then padded to ten places: "A12" becomes "A12" and seven blanks. With a blank number the
// variable holds ten blanks until the list sets it.
void DocSearch::search() {
    const std::string no = key->text1->text().toStdString();
    var().value = QString::fromStdString(cp950::pad(cp950::cut(no, 10), 10));
    if (!cp950::trim(no).empty()) {
        done(QDialog::Accepted);
        return;
    }
    // Remembered because the list needs the hits selected; the caller's table is selected again
    // afterwards, provided it is still open.
    const std::string before = session().selected();
    const std::string hits = selectDocuments(session(), kind_, dateOf(dateFrom), dateOf(dateTo),
                                             member->text1->text().toStdString());
    session().select(hits);
    if (showList) showList(var());
    // Closed only after the list has returned, since the list reads its rows from this table.
    session().close(hits);
    if (!before.empty() && session().used(before)) session().select(before);
    // Accepted even if the list was left without a choice, so the caller must look at the variable
    // and not only at the dialog's result.
    done(QDialog::Accepted);
}

void DocSearch::cancel() {
    // Padded to ten places like a document number, so a caller comparing the variable must allow
    // for the four blanks.
    var().value = QString("NOSHOW    ");
    done(QDialog::Rejected);
}

void registerPickers() {
    // The lambdas keep the address of each DocKind, which therefore has to exist for as long as
    // the pickers are registered.
    for (const DocKind* k : {&consignmentIn(), &consumption()}) {
        ui::registerPickWindow(k->pickerName, [k](const ui::PickCall& c) {
            return seekDocument(*k, c.caller->session(), c.value, c.caller);
        });
        ui::registerPickWindow(k->listName, [k](const ui::PickCall& c) {
            db::DataSession& s = c.caller->session();
            // Selects the table named in the call if it is open; otherwise the list shows what is
            // already selected.
            if (!c.listAlias.isEmpty() && s.used(c.listAlias.toStdString()))
                s.select(c.listAlias.toStdString());
            return lookDocument(*k, s, nullptr, c.caller);
        });
    }
}

}  // namespace hd::consign
