/*
 * Search dialogs that leave a record's key in a variable of the caller. KeySearch offers a key box
 * with a picker and, beside it, criteria that are switched off while a key is present; its
 * subclasses supply the picker, the selection and the hit list as hooks. DatedSearch takes over OK
 * and quit: search() answers with the typed number, or selects by dates and party, shows the list
 * over that cursor and closes it. Hooks run on a click, after construction, and read the boxes at
 * that moment.
 */
#include "inventory/search_dialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/globals.h"
#include "inventory/master_window.h"
#include "inventory/masters.h"
#include "inventory/pickers.h"
#include "inventory/purchase_reports.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/dialogs/calendar.h"
#include "ui/forms/keyboard_button.h"

namespace hd::inventory {

// The key field named here is the same one GoodsSearch sets as keyField; the supplier, station and
// stock pairs match likewise, so rename them together.
ui::KeyLookupOptions goodsKey() {
    return ui::keyLookup("seekgood", "goods", "goodno", "goodn");
}
ui::KeyLookupOptions supplierKey() {
    return ui::keyLookup("seeksup", "sup", "supno", "supn");
}
ui::KeyLookupOptions stationKey() {
    return ui::keyLookup("seekmach", "mach", "machno", "machn");
}
ui::KeyLookupOptions pageKey() {
    return ui::keyLookup("seekposgset", "posgset", "thno", "posgsetn");
}
ui::KeyLookupOptions stockKey() {
    return ui::keyLookup("seekstock", "stock", "stno", "stockn");
}
ui::KeyLookupOptions purchaseKey() {
    return ui::keyLookup("seekinp", "inp", "tradeno", "inpn");
}

namespace {

std::string text(const QLineEdit* box) {
    return box->text().toStdString();
}

}  // namespace

// ---------------------------------------------------------------- KeySearch

KeySearch::KeySearch(const QString& name, const QString& title, db::DataSession& s, ui::CallerVar& var,
                     const QString& keyCaption, const ui::KeyLookupOptions& options, QWidget* parent)
    : SearchDialog(name, s, var, parent) {
    setWindowTitle(title);
    // Made before the key field, which takes the button as an argument.
    searchPic = ui::touchButton(Form1(), "searchpic", ui::tr2("查詢", "Find"), 72, 44);
    key = useKeyField(keyCaption, options, searchPic);
    connect(searchPic, &QPushButton::clicked, this, &KeySearch::searchClick);
    ui::trackKeyboardInput(*this, key->text1, keyCaption);
    // The button row and its layout have to be there before the first addPicture, which appends to
    // that layout. The stretch in front pushes the buttons to the right.
    pictures_ = new QWidget(Form1());
    auto* row = new QHBoxLayout(pictures_);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    // Below the criteria, above OK and quit.
    static_cast<QVBoxLayout*>(Form1()->layout())->insertWidget(1, pictures_);
    keyboardPic = ui::touchButton(pictures_, "keyboardpic", ui::tr2("鍵盤", "Keyboard"), 96, 52);
    addPicture(keyboardPic);
    connect(keyboardPic, &QPushButton::clicked, this, [this] { ui::keyboardButton(*this); });
    // textChanged also fires when a program sets the text, so a picked key switches the criteria
    // off just as a typed one does.
    connect(key->text1, &QLineEdit::textChanged, this, [this] { followKey(); });
}

// The box is an STextBox on purpose of followKey, which finds the criteria by that type; a
// criterion of another class would stay enabled beside a key.
QLineEdit* KeySearch::criterionBox(const QString& name, const QString& caption, bool phrase) {
    auto* box = new ui::STextBox(Form1(), name);
    box->penablephrase = phrase;
    box->pselectcap = caption;  // the phrases of the title that bears the caption
    addCriterion(box, caption);
    ui::trackKeyboardInput(*this, box, caption);
    return box;
}

// A button may be created on another parent, as SupplierSearch does with the dialog itself; it is
// moved into the button row here.
void KeySearch::addPicture(QPushButton* b) {
    b->setParent(pictures_);
    static_cast<QHBoxLayout*>(pictures_->layout())->addWidget(b);
}

// A missing picker and a blank answer both leave the key as it was. A picked key loses its
// trailing blanks before it is typed in.
void KeySearch::searchClick() {
    const QString v = pickAll ? pickAll() : QString();
    if (!cp950::trim(v.toStdString()).empty())
        key->text1->typeText(QString::fromStdString(std::string(cp950::rtrim(v.toStdString()))));
    key->text1->setFocus();
}

void KeySearch::followKey() {
    // A key in the box is the answer: the criteria would not be read.
    const bool free = key->text1->text().trimmed().isEmpty();
    // The search goes through the whole form, so the date boxes of DatedSearch are switched as
    // well. Clearing the key, or leaving just blanks in it, enables them again.
    for (QLineEdit* box : Form1()->findChildren<ui::STextBox*>()) box->setEnabled(free);
}

// ---------------------------------------------------------------- the four dialogs

GoodsSearch::GoodsSearch(db::DataSession& s, ui::CallerVar& cGoodno, QWidget* parent)
    : KeySearch("goodsfmt", "品項查詢視窗", s, cGoodno, "產品代號", goodsKey(), parent) {
    name = criterionBox("goodname", "產品名稱", true);
    spec = criterionBox("spec", "產品規格", true);
    barcode = criterionBox("gbarcode", "條碼編號", false);
    maker = criterionBox("sgoodno", "原廠貨號", false);
    keyField = "goodno";
    pickAll = [this] { return seekgood(session(), QString(20, ' '), this); };
    // The criteria go to selectGoods by position: name, specification, barcode, maker's number.
    // Swapping two of them would still compile, as all four are strings.
    selectHits = [this](ui::SearchDialog&) {
        return selectGoods(session(), {text(name), text(spec), text(barcode), text(maker)});
    };
    // The list gets the address of the caller's variable, through which the chosen key travels
    // back.
    showHits = [](ui::SearchDialog& d, ui::CallerVar& v) { lookgood(d.session(), &v, &d); };
}

SupplierSearch::SupplierSearch(db::DataSession& s, ui::CallerVar& cSupno, QWidget* parent)
    : KeySearch("supsfmt", "廠商查詢視窗", s, cSupno, "廠商代號", supplierKey(), parent) {
    tel = criterionBox("tel1", "電　　話", false);
    name = criterionBox("supname", "廠商名稱", false);
    address = criterionBox("addressc", "地    址", true);
    idno = criterionBox("idno", "統一編號", false);
    tel->setMaxLength(20);
    name->setMaxLength(50);
    addressPic = ui::touchButton(this, "addrpic", ui::tr2("地址", "Address"), 96, 52);
    addPicture(addressPic);
    // The third argument limits the joined address to 50, whatever was in the box before.
    connect(addressPic, &QPushButton::clicked, this, [this] { appendAddress(*this, address, 50); });
    keyField = "supno";
    pickAll = [this] { return seeksup(session(), QString(10, ' '), this); };
    selectHits = [this](ui::SearchDialog&) {
        // By position again, with the telephone first, in the order the boxes were created.
        return selectSuppliers(session(), {text(tel), text(name), text(address), text(idno)});
    };
    showHits = [](ui::SearchDialog& d, ui::CallerVar& v) { looksup(d.session(), &v, &d); };
}

StationSearch::StationSearch(db::DataSession& s, ui::CallerVar& cMachno, QWidget* parent)
    : KeySearch("machsfmt", "機台查詢視窗", s, cMachno, "機台代號", stationKey(), parent) {
    name = criterionBox("machname", "機台名稱", false);
    name->setMaxLength(50);
    keyField = "machno";
    pickAll = [this] { return seekmach(session(), QString(10, ' '), this); };
    selectHits = [this](ui::SearchDialog&) { return selectStations(session(), text(name)); };
    showHits = [](ui::SearchDialog& d, ui::CallerVar& v) { lookmach(d.session(), &v, &d); };
}

StockSearch::StockSearch(db::DataSession& s, ui::CallerVar& cStno, QWidget* parent)
    : KeySearch("stocksfmt", "庫別查詢視窗", s, cStno, "庫別代號", stockKey(), parent) {
    name = criterionBox("stname", "庫別名稱", false);
    name->setMaxLength(50);
    keyField = "stno";
    pickAll = [this] { return seekstock(session(), QString(10, ' '), this); };
    selectHits = [this](ui::SearchDialog&) { return selectWarehouses(session(), text(name)); };
    showHits = [](ui::SearchDialog& d, ui::CallerVar& v) { lookstock(d.session(), &v, &d); };
}

// Adds two dates and a party to the key box. The party `p` brings its captions, its lookup and the
// table and fields its name is read from, so the dialog itself is not tied to suppliers.
DatedSearch::DatedSearch(const QString& name, const QString& title, db::DataSession& s,
                         ui::CallerVar& cTradeno, const QString& numberCaption,
                         const ui::KeyLookupOptions& number, const QString& dateCaption, const Party& p,
                         QWidget* parent)
    : KeySearch(name, title, s, cTradeno, numberCaption, number, parent) {
    // KeySearch put its button row at index 1; the title at index 0 moves that row to 2, still
    // below the criteria and above OK.
    static_cast<QVBoxLayout*>(Form1()->layout())->insertWidget(0, ui::titleLabel(Form1(), title, 24));
    key->text1->setMaxLength(10);
    // The dates, each with its calendar picture.
    auto* dates = new QHBoxLayout;
    auto dateBox = [this, dates, dateCaption](const char* boxName, QPushButton*& pic, const char* picName) {
        auto* box = new ui::STextBox(Form1(), boxName);
        box->setMinimumHeight(44);
        // Both dates start at today, so an untouched search covers today's documents.
        box->setText(QString::fromStdString(core::globals().showDate(core::globals()._xtoday)));
        ui::trackKeyboardInput(*this, box, dateCaption);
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
    criteriaForm()->addRow(captionLabel(Form1(), dateCaption), dates);
    // The party, its picture and its name; letters stay as typed.
    auto* row = new QHBoxLayout;
    party = new ui::FGetKey(Form1(), "fgetkey2", p.caption);
    static_cast<ui::KeyLookupOptions&>(*party) = p.key;
    party->text1->setMaxLength(10);
    party->text1->setMinimumHeight(44);
    ui::trackKeyboardInput(*this, party->text1, p.caption);
    partyPic = ui::touchButton(Form1(), "partypic", ui::tr2("查詢", "Find"), 72, 44);
    row->addWidget(party, 1);
    row->addWidget(partyPic);
    criteriaForm()->addRow(row);
    partyName = new QLineEdit(Form1());
    partyName->setObjectName("partyname");
    partyName->setMaxLength(50);
    partyName->setMinimumHeight(44);
    criteriaForm()->addRow(captionLabel(Form1(), p.nameCaption), partyName);
    // `p` is captured by value because the constructor's reference does not outlive it. The
    // handler runs on each change of the text, picked or typed, and a complete number brings its
    // name without a button.
    connect(party->text1, &QLineEdit::textChanged, this, [this, p](const QString& t) {
        // The name of the party whose number the text is; another text leaves the name.
        const std::string no(cp950::rtrim(cp950::cut(t.toStdString(), 10)));
        // A blank number is not looked up, which saves a query and keeps the name shown.
        if (cp950::trim(no).empty()) return;
        db::Database& db = session().db();
        // The definition is used without a test, so p.table has to name a table the database
        // knows.
        const db::TableDef& td = *db.tableDef(p.table);
        // Table and field names are written into the statement by the Sql helpers, while the
        // number is bound to the question mark. The match is on the whole number: with A10 in the
        // table, typing A1 does not bring its name. Rows marked in _del are passed over.
        db.query(db::Sql("SELECT ") + db::Sql::fieldName(td, p.name) + " FROM " +
                     db::Sql::tableName(db.catalogue(), p.table) + R"( WHERE "_del" = 0 AND )" +
                     db::Sql::fieldName(td, p.field) + " = ? LIMIT 1",
                 {no}, [&](const db::RowReader& r) {
                     partyName->setText(QString::fromStdString(r.text(0)));
                     return false;
                 });
    });
    connect(partyPic, &QPushButton::clicked, this, [this] {
        const QString v = pickParty ? pickParty() : QString();
        // Typed in with its trailing blanks, unlike the other picks. The date search compares over
        // the shorter length, so A1 with eight blanks finds A1 alone, while a trimmed A1 would
        // find A10 too.
        if (!cp950::trim(v.toStdString()).empty()) party->text1->typeText(v);
        party->text1->setFocus();
    });
    beforeOk = [this](ui::SearchDialog&) {
        search();
        return false;  // the search closes the dialog itself
    };
    // The button's existing connections to this dialog are removed first; otherwise the old quit
    // action would run besides cancel(), which has to set the caller's variable.
    if (auto* quit = Form1()->findChild<QPushButton*>("quitbtn")) {
        quit->disconnect(this);
        connect(quit, &QPushButton::clicked, this, &DatedSearch::cancel);
    }
    resize(720, 480);
}

// Text that is not a date counts as an empty date, for the search and for the calendar's start
// alike.
Date DatedSearch::dateOf(ui::STextBox* box) const {
    return core::globals().parseDate(box->text().toStdString()).value_or(Date());
}

void DatedSearch::pickDate(ui::STextBox* box) {
    const Date was = dateOf(box);
    const Date d = datePicker ? datePicker(was) : ui::Calendar::pick(was, this, &session());
    // The result is written back without a test, so an empty date from the picker replaces the old
    // one.
    box->setText(QString::fromStdString(core::globals().showDate(d)));
}

// Ends the dialog in one of two ways, both accepted. The name box takes no part; the party's
// number is what narrows the search.
void DatedSearch::search() {
    const std::string no = key->text1->text().toStdString();
    if (!cp950::trim(no).empty()) {
        // The number is returned at ten places, A1 with eight blanks, without looking whether such
        // a document exists. Dates and party are not read in this case.
        var().value = QString::fromStdString(cp950::pad(cp950::cut(no, 10), 10));
        done(QDialog::Accepted);
        return;
    }
    // Remembered before the hits are selected, so the caller's cursor can be made current again
    // after the list.
    const std::string before = session().selected();
    // Without a select hook there is no cursor, and the steps that select and close one are passed
    // over.
    const std::string hits =
        select ? select(dateOf(dateFrom), dateOf(dateTo), party->text1->text().toStdString()) : std::string();
    if (!hits.empty()) session().select(hits);
    // Runs between select and close, because the list works on the selected hits. It is shown even
    // when there are none, and it receives the caller's variable to fill.
    if (showList) showList(var());
    if (!hits.empty()) session().close(hits);
    if (!before.empty() && session().used(before)) session().select(before);
    // Accepted even if nothing was chosen in the list; the caller learns the outcome from the
    // variable.
    done(QDialog::Accepted);
}

void DatedSearch::cancel() {
    // Six letters and four blanks, the same ten places search() gives a number, so a caller
    // comparing at full width finds it.
    var().value = QString("NOSHOW    ");
    done(QDialog::Rejected);
}

// The braces fill the party by position: number caption, name caption, lookup, table, number
// field, name field.
PurchaseSearch::PurchaseSearch(db::DataSession& s, ui::CallerVar& cTradeno, QWidget* parent)
    : DatedSearch("inpsfmt", "進貨單查詢視窗", s, cTradeno, "進貨單號", purchaseKey(), "進貨日期",
                  {"廠商代號", "廠商名稱", supplierKey(), "SUP", "supno", "supname"}, parent) {
    // Second names for the base dialog's widgets, not new ones; they can be set as soon as the
    // base constructor is done.
    supplier = party;
    supname = partyName;
    supPic = partyPic;
    pickAll = [this] { return seekinp(session(), QString(10, ' '), this); };
    pickParty = [this] { return seeksup(session(), QString(10, ' '), this); };
    showList = [this](ui::CallerVar& v) { lookinp(session(), &v, this); };
    // The supplier text is passed on untouched, since its trailing blanks decide between an exact
    // match and a match on the beginning.
    select = [this](const Date& from, const Date& to, const std::string& supno) {
        return selectPurchasesByDate(session(), from, to, supno);
    };
}

// Adds no criteria of its own: the key is typed or comes from the picker.
PageSearch::PageSearch(db::DataSession& s, ui::CallerVar& cThno, QWidget* parent)
    : KeySearch("posgsetsfmt", "商品目錄查詢視窗", s, cThno, "設定編號", pageKey(), parent) {
    pickAll = [this] { return seekposgset(session(), QString(), this); };
    resize(560, 260);
}

// Opens the address picker for `box` and appends its answer to the text already there.
void appendAddress(ui::StdForms& caller, QLineEdit* box, int width) {
    const QString got = ui::openPickWindow("getaddr", {}, {&caller, box, box->text(), 0, 0, {}});
    // A cancelled or blank pick returns before the box, its focus or its cursor is touched.
    if (got == ui::kNoShow || cp950::trim(got.toStdString()).empty()) return;
    // Blanks around the old text go first, so the parts join without a gap: 台北市 and a picked 中山路
    // give 台北市中山路.
    const std::string joined = std::string(cp950::trim(box->text().toStdString())) + got.toStdString();
    const QString v = QString::fromStdString(cp950::fit(joined, width));
    // An InputBox gets the text the way typed input arrives; a plain line edit has no typeText and
    // is set directly.
    if (auto* in = qobject_cast<ui::InputBox*>(box))
        in->typeText(v);
    else
        box->setText(v);
    box->setFocus();
    // The cursor goes behind the address, ready for the rest, such as a house number.
    box->setCursorPosition(static_cast<int>(box->text().size()));
}

}  // namespace hd::inventory
