/*
 * Runs one window for two kinds of document: the DocKind given to the constructor supplies the
 * captions, views and aliases, so the code here has no branch on the kind. The constructor opens
 * the cursors first, then builds header, line grid and entry panel over them, and last hooks the
 * pickers, search and print to the window and its bar. Typed values go into the buffered header
 * and line cursors; saveAction hands both to saveDocument, while deleteAction passes only a number
 * to deleteDocument. Member and goods details are looked up through fieldOf when they are shown.
 */
#include "consignment/consign_window.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QVBoxLayout>

#include "consignment/consign_print.h"
#include "consignment/consign_search.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "inventory/purchase.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/forms/show_outcome.h"
#include "ui/grids/detail_bar.h"
#include "ui/grids/xbrowse.h"

namespace hd::consignment {

using inventory::blank;
using inventory::captionLabel;
using inventory::HookedBox;
using inventory::HookedKey;
using inventory::ShownText;

namespace {

std::string bare(const std::string& s) {
    return std::string(cp950::rtrim(s));
}
std::string bare(const QString& s) {
    return inventory::bare(s);
}

// A field of a row of `table` found by its key; "" when there is none.
std::string fieldOf(db::Database& db, const char* table, const char* key, const char* field,
                    const std::string& value) {
    std::string out;
    // A blank key ends here without a query, so an empty document or panel simply shows empty
    // texts.
    if (cp950::trim(value).empty()) return out;
    const db::TableDef& t = *db.tableDef(table);
    // Only the key value is bound as a parameter; table and field names are put into the statement
    // through Sql's name helpers. If several live rows share the key, the one with the lowest
    // _recno answers.
    db.query(db::Sql("SELECT ") + db::Sql::fieldName(t, field) + " FROM " +
                 db::Sql::tableName(db.catalogue(), table) + R"( WHERE "_del" = 0 AND )" +
                 db::Sql::fieldName(t, key) + R"( = ? ORDER BY "_recno" LIMIT 1)",
             {std::string(cp950::rtrim(value))}, [&](const db::RowReader& r) {
                 // Returning false ends the read after the first row.
                 out = r.text(0);
                 return false;
             });
    return out;
}

// Text that does not parse counts as zero, so panelConfirm refuses it with the same message as a
// missing quantity.
Decimal typedNumber(const QLineEdit* box) {
    return Decimal::parse(std::string(cp950::trim(box->text().toStdString()))).value_or(Decimal());
}

// Column positions in the grid, in the order of the bind call in buildLineGrid: kGoods is 1 and
// kQty is 3. Moving a column there without moving it here would make cellEdited and watchGrid act
// on the wrong one.
enum Column { kLineNo, kGoods, kName, kQty, kUnit, kRem };

}  // namespace

// The kind is kept by reference, so it must outlive the window. The cursors have to be open before
// the build methods run: the header boxes bind to the header alias, and the quantity box reads its
// shape from the line cursor's definition.
DocWindow::DocWindow(const DocKind& k, QWidget* parent)
    : DocumentWindow(k.formSet, k.caption, k.title, k.headerAlias, k.lineAlias, parent), kind_(k) {
    checkPicturePick = true;
    // Wide screens: the fourth stored window position; narrower ones centred.
    if (QScreen* sc = QGuiApplication::primaryScreen(); sc && sc->geometry().width() >= 1366) pxytype = 4;
    db::DataSession& s = session();
    db::Cursor& h = s.use(k.headerView, k.headerAlias);
    // The header is buffered by the row, being one record per document; the lines are buffered as
    // a table, since several may be changed before one save.
    h.setBuffering(db::Buffering::Row);
    s.use(k.lineView, k.lineAlias).setBuffering(db::Buffering::Table);
    s.use("GOODS", "goods").setOrder("goodn");
    s.use("CTM", "ctm").setOrder("ctmn");
    s.use("CGOODS", "cgoods").setOrder("cgoodcn");
    s.select(k.headerAlias);
    bar->potom = bar->pviewdbf = true;
    bar->pitemtables = {k.lineAlias};
    nav->potom = nav->pviewdbf = true;
    nav->pitemtables = {k.lineAlias};
    // Save and delete move the stored goods: they replace the bar's own.
    replaceCommand("savebtn", [this] { saveAction(); });
    replaceCommand("delbtn", [this] { deleteAction(); });
    replaceCommand("editbtn", [this] { editAction(); });

    QWidget* b = body();
    QVBoxLayout* lay = bodyLayout();
    QGridLayout* head = headGrid();
    const QString a = k.headerAlias;
    // Grid and panel are added to the same vertical layout, so the order of these calls also puts
    // the grid above the panel.
    buildHeader(k, b, head, a);
    buildLineGrid(k, b, lay);
    buildEntryPanel(k, lay);
    bindPickersAndBar();
    h.goTop();
    s.at(k.lineAlias).requery();
    resize(1016, 740);
}

void DocWindow::buildHeader(const DocKind& k, QWidget* b, QGridLayout* head, const QString& a) {
    tradeno = keyField(b, "fgetkey1", k.numberCaption, a + ".tradeno",
                       ui::keyLookup(k.pickerName, QString(k.header).toLower(), "tradeno", k.tag), true, 80);
    tradeno->text1->setMaxLength(10);
    // The number can be typed only in a new document (pcondflag 1) whose kind is not numbered
    // automatically at that moment; the setting is asked again each time, not remembered.
    tradeno->text1->when = [this] { return pcondflag == 1 && !Numbering::inForce(kind_).automatic; };
    head->addWidget(tradeno, 0, 0);
    datadate = new HookedBox(b, "datadate");
    datadate->bind(a + ".datadate");
    datePic = sidePicture(b, "datepic", "曆", [this] { dateClick(); });
    auto* dateRow = labelled(k.dateCaption, datadate);
    dateRow->addWidget(datePic);
    head->addLayout(dateRow, 0, 1);
    // Entering an empty date box fills in today's date. Both the record and the text must be
    // blank, so neither a stored date nor one half typed is overwritten. The date goes to the
    // record first and the box is then refreshed from it.
    datadate->onFocus = [this] {
        if (acceptsInput() && header().date("datadate").isEmpty() &&
            cp950::trim(datadate->text().toStdString()).empty()) {
            header().replace("datadate", db::Value(core::globals()._xtoday));
            datadate->refreshFromData();
        }
        datadate->selectAll();
    };

    // The lookup is handed to the box by address, which is why it is a member of the window and
    // not a local of this method.
    memberKey_ = ui::keyLookup("seekctm", "ctm", "ctmno", "ctmn");
    ctmno = new HookedKey(b, "ctmno", &memberKey_, true);
    ctmno->bind(a + ".ctmno");
    ctmno->setMaxLength(10);
    memberPic = sidePicture(b, "memberpic", "查", [this] { memberClick(); });
    auto* memberRow = labelled("會員代號", ctmno);
    memberRow->addWidget(memberPic);
    head->addLayout(memberRow, 1, 0);
    // The member's name and telephones are not bound to the header; this refresh makes them follow
    // a number that was just typed.
    ctmno->afterLeave = [this] { refreshForm(); };
    // Makes a text that reads one CTM field for the header's current ctmno each time it is
    // evaluated. The inner lambda keeps the field name as a bare pointer, so callers must pass
    // string literals or other text that lives as long as the window.
    auto shown = [this, b](const char* field) {
        return new ShownText(b, field, [this, field] {
            return q(fieldOf(session().db(), "CTM", "ctmno", field, header().str("ctmno")));
        });
    };
    ctmname = shown("ctmname");
    tel1 = shown("tel1");
    mobtel = shown("mobtel");
    attention = shown("attention");
    auto shownRow = [b](const QString& caption, ShownText* t) {
        auto* row = new QHBoxLayout;
        QLabel* l = captionLabel(b, caption);
        l->setFixedWidth(80);
        row->addWidget(l);
        row->addWidget(t, 1);
        return row;
    };
    head->addLayout(shownRow("會員名稱", ctmname), 1, 1);
    head->addLayout(shownRow("電話", tel1), 2, 0);
    head->addLayout(shownRow("行動電話", mobtel), 2, 1);
    head->addLayout(shownRow("聯 絡 人", attention), 3, 0);
    remark = field(b, "remark", "備    註", a + ".remark", 80);
    remark->penablephrase = true;
    head->addWidget(remark, 3, 1);
    head->setColumnStretch(0, 1);
    head->setColumnStretch(1, 1);
}

void DocWindow::buildLineGrid(const DocKind& k, QWidget* b, QVBoxLayout* lay) {
    // The lines.
    grid = new ui::XBrowse(b, "xbrowse1");
    grid->pbrowselect = k.lineAlias;
    grid->pbrowmark = "110101";
    grid->setButtonsVisible(false);  // the line bar holds them
    // Goods name and unit are computed columns without a field of their own: each evaluation is a
    // query on GOODS by the line's goodno, so a corrected goods code brings its name and unit
    // along.
    auto name = [this](db::Cursor& c) {
        return q(fieldOf(session().db(), "GOODS", "goodno", "goodname", c.str("goodno")));
    };
    auto unit = [this](db::Cursor& c) {
        return q(fieldOf(session().db(), "GOODS", "goodno", "unit", c.str("goodno")));
    };
    grid->bind({{"項次", "line_no", 64},
                {"貨品代號", "goodno", 180},
                {.header = "貨品名稱", .field = "", .width = 300, .expr = name},
                {.header = k.qtyCaption,
                 .field = "tradeqty",
                 .width = 120,
                 .shown = [this](const db::Value& v) { return q(v.number().toString(qtyDec())); }},
                {.header = "單位", .field = "", .width = 60, .expr = unit},
                {"備註", "rem", 220}});
    grid->setMinimumHeight(64);
    grid->grid()->setMinimumHeight(64);
    lay->addWidget(grid, 1);
    track(grid->grid(), k.qtyCaption);
    watchGrid({kGoods, kQty, kRem}, kGoods, kQty);
}

void DocWindow::buildEntryPanel(const DocKind& k, QVBoxLayout* lay) {
    // The entry panel.
    QGridLayout* pl = makePanel(lay);
    QWidget* frame = panel;
    auto inputBox = [this, frame](const QString& name, const QString& caption) {
        auto* box = new HookedBox(frame, name);
        // The panel boxes take the focus for typing only while the document accepts input, the
        // same test panelConfirm makes again before it posts.
        box->when = [this] { return acceptsInput(); };
        track(box, caption);
        return box;
    };
    auto label = [this](const QString& name) { return panelLabel(name); };
    auto* toGoods = ui::touchButton(frame, "panelnext", "...", 40, 40);
    panelName = label("panelname");
    panelUnit = label("panelunit");
    panelUnit->setFixedWidth(60);
    panelQty = inputBox("panelqty", k.qtyCaption);
    // The pattern allows an optional minus, digits and a decimal part, so "-12.5" passes, but so
    // do an empty box and a lone "-". It limits the keys only; whether there is a usable quantity
    // is decided in panelConfirm.
    panelQty->setValidator(
        new QRegularExpressionValidator(QRegularExpression("\\s*-?\\d*(\\.\\d*)?\\s*"), panelQty));
    panelQty->setMaxLength(14);
    // The shape comes from the definition of tradeqty, so the box follows the column if its width
    // or decimals change.
    panelQty->setNumberShape(*lines().def().field("tradeqty"));
    panelRem = inputBox("panelrem", "備    註");
    panelRem->setMaxLength(14);
    panelNo = label("panelno");
    panelNo->setFixedWidth(56);
    panelCancel->setText("清除");
    pl->addWidget(captionLabel(frame, "貨品代號"), 0, 0);
    pl->addWidget(panelGoods, 0, 1);
    pl->addWidget(panelPic, 0, 2);
    pl->addWidget(toGoods, 0, 3);
    pl->addWidget(captionLabel(frame, "貨品名稱"), 0, 4);
    pl->addWidget(panelName, 0, 5, 1, 3);
    pl->addWidget(captionLabel(frame, "單    位"), 0, 8);
    pl->addWidget(panelUnit, 0, 9);
    pl->addWidget(captionLabel(frame, k.qtyCaption), 1, 0);
    pl->addWidget(panelQty, 1, 1, 1, 3);
    pl->addWidget(captionLabel(frame, "備    註"), 1, 4);
    pl->addWidget(panelRem, 1, 5);
    pl->addWidget(captionLabel(frame, "序"), 1, 6);
    pl->addWidget(panelNo, 1, 7);
    pl->addWidget(panelOk, 1, 8);
    pl->addWidget(panelCancel, 1, 9);
    pl->setColumnStretch(5, 1);
    // Leaving the goods box looks up name and unit for the code as it now stands, also when the
    // code was typed and not picked.
    panelGoods->afterLeave = [this] { showPanelGoods(bare(panelGoods->text())); };
    connect(toGoods, &QPushButton::clicked, this, [this] { panelGoods->setFocus(); });
    makeLineBar();
}

// Fills the window's replaceable hooks. They are plain function members called at the moment of
// use, so another function can be put in their place after construction.
void DocWindow::bindPickersAndBar() {
    auto pick = [this](const char* name, const QString& start) {
        const QString got = ui::openPickWindow(name, {}, {this, nullptr, start, 0, 0, {}});
        // A cancelled pick window returns the marker kNoShow; it is turned into an empty string
        // here so that callers need to test for blank only.
        return got == ui::kNoShow ? QString() : got;
    };
    pickGoods = [pick](const QString& start) { return pick("seekgood", start); };
    pickMember = [pick](const QString& start) { return pick("seekctm", start); };
    pickPhrase = [pick] { return pick("seekphra", QString()); };
    searchDialog = [this](ui::CallerVar& v) {
        DocSearch d(kind_, session(), v, this);
        d.run();
    };
    printWindow = [this](const QString& no) {
        DocPrint w(kind_, session(), no, this);
        w.run();
    };
    bar->seekprg = [this] { searchAction(); };
    bar->printprg = [this] { printAction(); };
    bar->afterNew = [this] { afterNew(); };
    bar->afterEdit = [this] {
        refreshForm();
        datadate->setFocus();
    };
    bar->afterUndo = [this] {
        // The panel is closed before the lines move, because the line whose key it holds may be
        // one the undo has just taken away.
        if (panelOpen()) closePanel();
        lines().goTop();
        refreshForm();
    };
}

int DocWindow::qtyDec() const {
    return settings::quantityDecimals();
}

// ---------------------------------------------------------------- header

void DocWindow::afterNew() {
    // A look at the number: the save takes its own, which another station may have made differ.
    header().replace("tradeno", db::Value(previewNumber(kind_).told(&ui::showOutcome)));
    // The number was written to the record, not to the box; the refresh brings it onto the screen.
    refreshForm();
}

void DocWindow::memberClick() {
    // The picker starts from ten blanks, the full length of a member number. A hook that is not
    // set counts as a cancel.
    const QString got = pickMember ? pickMember(QString(10, ' ')) : QString();
    // The header is selected again after the picker, so that what follows works on the document
    // whichever area was left selected.
    session().select(kind_.headerAlias);
    if (!blank(got)) ctmno->typeText(q(bare(got)));  // a cancel keeps the box
    ctmno->setFocus();
}

// ---------------------------------------------------------------- commands

void DocWindow::editAction() {
    // Editing starts only from state 2; a new document (state 1) that is still open is left alone.
    if (pcondflag != 2) return;
    if (header().recCount() == 0) {
        core::msgbox("S 無資料可修改，請點選新增功能");
        return;
    }
    bar->editAction();
}

// Saves the header with its lines in one call to saveDocument. On a refusal the window stays in
// its input state; on success it returns to browsing and, after a new document, offers to start
// the next.
void DocWindow::saveAction() {
    if (!acceptsInput()) return;
    // A grid cell still being edited has not reached the cursor yet; without this step
    // saveDocument would read the old value.
    grid->commitToData();
    // Taken before toBrowsing changes the state, as it is needed again for the question at the
    // end.
    const bool isNew = pcondflag == 1;
    const DocResult r = saveDocument(session(), kind_, header(), lines(), isNew);
    session().select(kind_.headerAlias);
    if (r.outcome != DocResult::Saved) {
        // Everything typed stays, for another save.
        ui::showOutcome(r.said);
        // A refusal over the number puts the cursor in the number box, where it can be corrected;
        // for other fields the focus is not moved here.
        if (r.said.field == "tradeno") tradeno->text1->setFocus();
        refreshForm();
        return;
    }
    toBrowsing();
    lines().goTop();
    refreshForm();
    // Asked after new documents only; saving a change to an old one ends in browsing.
    if (isNew && core::msgbox("Y存檔完成,是否繼續") == core::kYes) bar->newAction();
}

void DocWindow::deleteAction() {
    // deleteShown supplies the number and receives the outcome to tell; the callback does the
    // actual deletion through deleteDocument.
    deleteShown([this](const std::string& no) {
        const DocResult r = deleteDocument(session().db(), kind_, no);
        return r.said;
    });
}

// ---------------------------------------------------------------- lines

void DocWindow::cellEdited(const QModelIndex& at) {
    // A goods cell takes goods numbers on file only; no barcode here.
    if (at.isValid() && acceptsInput() && at.column() == kGoods) checkGoodsCell(at.row());
}

// There is no setting for these documents alone: they follow the one for purchases, so changing
// that changes these windows too.
bool DocWindow::byBarcode() const {
    return settings::purchaseByBarcode();
}

// A blank or unknown code clears both texts, since fieldOf then returns an empty string; nothing
// is left over from the goods shown before.
void DocWindow::showPanelGoods(const std::string& goodno) {
    panelName->setText(q(fieldOf(session().db(), "GOODS", "goodno", "goodname", goodno)));
    panelUnit->setText(q(fieldOf(session().db(), "GOODS", "goodno", "unit", goodno)));
}

// Loads a line into the panel, or empties the panel when `l` is null, with a quantity of zero. The
// key is stored in either case, so the panel knows which line it stands for.
void DocWindow::showLine(db::Cursor* l, int64_t key) {
    panelGoods->setText(l ? q(bare(l->str("goodno"))) : QString());
    // The code was loaded, not typed or picked, so both marks are reset after the text is set.
    panelGoods->setModified(false);
    panelPicked_ = false;
    panelQty->setText(q((l ? l->num("tradeqty") : Decimal()).toString(qtyDec())));
    panelRem->setText(l ? q(bare(l->str("rem"))) : QString());
    showPanelGoods(l ? l->str("goodno") : std::string());
    panelKey_ = key;
    panelNo->setText(QString::number(key));
}

// Checks run in a fixed order, goods code, quantity, then size, and the first to fail puts the
// focus in its box and leaves the line untouched. A negative quantity such as -2 passes the zero
// test; 0 and an empty box do not.
void DocWindow::panelConfirm() {
    if (!acceptsInput()) return;
    // The code was checked when its box was left; OK does not look it up again.
    const std::string goods(cp950::trim(panelGoods->text().toStdString()));
    if (goods.empty()) {
        core::msgbox("S 貨品代號不可為空白!");
        panelGoods->setFocus();
        return;
    }
    const Decimal qty = typedNumber(panelQty);
    if (qty.isZero()) {
        core::msgbox("S 數量不可為空白!");
        panelQty->setFocus();
        return;
    }
    // Tests whether the quantity fits the tradeqty column before anything is written, so a number
    // too large never leaves a half-changed line.
    if (!ui::NumberPut().check(lines(), "tradeqty", kind_.qtyCaption, qty).fits())
        return panelQty->setFocus();
    const std::string rem = bare(panelRem->text());
    // The lambda captures the local values by reference, so postLine has to run it before this
    // method returns; it must not be stored for later.
    postLine([&](db::Cursor& l) {
        l.replace("goodno", db::Value(goods));
        l.replace("tradeqty", db::Value(qty));
        l.replace("rem", db::Value(rem));
    });
}

}  // namespace hd::consignment
