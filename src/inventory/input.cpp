/*
 * Runs the entry of a purchase: a header row, its goods lines in a grid and a panel that writes
 * one line at a time, saved together as one document. Changes of quantity or price go through
 * lineSum() for the subtotal and totals() for tax and total; values are tested against the
 * header's fields before a line takes them, and the header is written afterwards. `rules_` holds
 * the settings in force and is read again at each new, edit and save. `subtotalRounding_`
 * remembers how the last subtotal was rounded, and the save is given it.
 */
#include "inventory/input.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/basic.h"
#include "core/numbers.h"
#include "inventory/pickers.h"
#include "inventory/purchase_print.h"
#include "inventory/search_dialogs.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/dialogs/calendar.h"
#include "ui/forms/number_put.h"
#include "ui/forms/show_outcome.h"
#include "ui/grids/detail_bar.h"
#include "ui/grids/xbrowse.h"

namespace hd::inventory {

namespace {

// A field of the goods item `goodno` as stored; "" when no item has that number.
std::string goodsText(db::Database& db, const std::string& goodno, db::SqlLiteral sql) {
    // A blank number is answered without a query. Trailing blanks are cut for the comparison,
    // leading ones are kept. The callback answers false to stop after the first row; when several
    // items share a number, the queries below take the one with the lowest `_recno`.
    std::string out;
    if (cp950::trim(goodno).empty()) return out;
    db.query(sql, {std::string(cp950::rtrim(goodno))}, [&](const db::RowReader& r) {
        out = r.text(0);
        return false;
    });
    return out;
}
std::string goodsName(db::Database& db, const std::string& goodno) {
    return goodsText(db, goodno,
                     R"(SELECT "goodname"
                        FROM "GOODS"
                        WHERE "_del" = 0 AND "goodno" = ?
                        ORDER BY "_recno" LIMIT 1)");
}
std::string goodsUnit(db::Database& db, const std::string& goodno) {
    return goodsText(
        db, goodno,
        R"(SELECT "unit" FROM "GOODS" WHERE "_del" = 0 AND "goodno" = ? ORDER BY "_recno" LIMIT 1)");
}

// An amount as the window shows it: thousands separators, the amount decimals.
QString shownAmount(const Decimal& v, int decimals) {
    return q(std::string(cp950::trim(core::getcomma(v, 14, decimals))));
}

// Empty text and text that is no number both count as zero, so callers cannot tell a blank box
// from a typed 0.
Decimal typedNumber(const QLineEdit* box) {
    return Decimal::parse(std::string(cp950::trim(box->text().toStdString()))).value_or(Decimal());
}

// A number box of the panel: digits, a sign and a point.
HookedBox* numberBox(QWidget* parent, const QString& name) {
    // The mask lets through forms such as "5." and ".5" and sets no limit on the digits. Whether a
    // value fits its field is tested in panelConfirm().
    auto* b = new HookedBox(parent, name);
    b->setValidator(new QRegularExpressionValidator(QRegularExpression("\\s*-?\\d*(\\.\\d*)?\\s*"), b));
    b->setMinimumWidth(96);
    return b;
}

// A number cell at the settings' places.
std::function<QString(const db::Value&)> places(int decimals) {
    // The decimals are copied when the grid is bound, so the cells keep the places that were in
    // force when the window was built.
    return [decimals](const db::Value& v) { return q(v.number().toString(decimals)); };
}

// The order must match the columns bound in buildLineGrid(), because cell edits, picks and the
// grid's steps are told apart by these positions.
enum Column { kLineNo, kGoods, kName, kQty, kUnit, kPrice, kTotal };

}  // namespace

Input::Input(QWidget* parent)
    : DocumentWindow("input", "進貨資料管理系統", "進貨資料建立", "inp_v", "ipitem_v", parent) {
    // The rules come first because buildLineGrid() already takes the decimals of its cells from
    // them.
    rules_ = PurchaseRules::inForce();
    db::DataSession& s = session();
    db::Cursor& h = s.use("INP_V", "inp_v");
    // The header buffers one row, the lines a whole table: many lines can be added and changed
    // while nothing is stored until the document is saved.
    h.setBuffering(db::Buffering::Row);
    s.use("IPITEM_V", "ipitem_v").setBuffering(db::Buffering::Table);
    s.use("GOODS", "goods").setOrder("goodn");
    s.use("SUP", "sup").setOrder("supn");
    s.use("DGOODS", "dgoods").setOrder("dgoodsg");
    s.use("STOCK", "stock").setOrder("stockn");
    s.select("inp_v");
    bar->potom = bar->pviewdbf = true;
    bar->pitemtables = {"ipitem_v"};
    nav->potom = nav->pviewdbf = true;
    nav->pitemtables = {"ipitem_v"};
    // Save and delete post the document to stock: they replace the bar's own.
    replaceCommand("savebtn", [this] { saveAction(); });
    replaceCommand("delbtn", [this] { deleteAction(); });

    QWidget* b = body();
    QVBoxLayout* lay = bodyLayout();
    QGridLayout* head = headGrid();
    buildNumberAndSupplierRows(b, head);
    buildDeliveryAndPaymentRows(b, head);
    buildLineGrid(b, lay);
    buildEntryPanel(lay);
    buildTotals(b, lay);
    // The hooks are set on boxes the builders have just made, so this call must follow them. Then
    // the header goes to its first document before the lines are queried again, so that both show
    // the same one.
    bindFieldHooks();
    h.goTop();
    s.at("ipitem_v").requery();
    resize(1016, 740);
}

void Input::buildNumberAndSupplierRows(QWidget* b, QGridLayout* head) {
    // Row 0: number, date, tax kind.
    tradeno = keyField(b, "fgetkey1", "進貨單號", "inp_v.tradeno", purchaseKey(), true, 80);
    tradeno->text1->setMaxLength(10);
    // The number can be typed only on a new document and only under numbering '1'. Under the other
    // kinds the window fills in a preview.
    tradeno->text1->when = [this] { return pcondflag == 1 && rules_.numbering == '1'; };
    head->addWidget(tradeno, 0, 0);
    tradedate = new HookedBox(b, "tradedate");
    tradedate->bind("inp_v.tradedate");
    datePic = sidePicture(b, "datepic", "曆", [this] { tradeDateClick(); });
    auto* dateRow = labelled("進貨日期", tradedate);
    dateRow->addWidget(datePic);
    head->addLayout(dateRow, 0, 1);
    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(captionLabel(b, "稅別"));
    taxmark = new ui::OpKey(b, "taxmark", 3);
    taxmark->setCaptions({"三聯", "二聯", "零稅"});
    taxmark->bind("inp_v.taxmark");
    kindRow->addWidget(taxmark, 1);
    head->addLayout(kindRow, 0, 2);
    // Row 1: supplier and its name.
    supOptions_ = supplierKey();
    // The key box is handed the address of its options. They are kept in a member of the window
    // because a local would be gone when this function returns.
    supno = new HookedKey(b, "supno", &supOptions_, true);
    supno->bind("inp_v.supno");
    supno->setMaxLength(10);
    supPic = sidePicture(b, "suppic", "查", [this] { supplierClick(); });
    auto* supRow = labelled("廠商代號", supno);
    supRow->addWidget(supPic);
    head->addLayout(supRow, 1, 0);
    // Makes a display that looks up one field of the supplier whose number stands in the header,
    // each time its text is asked for. It follows the header, not the position of the `sup`
    // cursor. The field name goes through the table's definition and the number is passed as a
    // parameter. A blank or unknown number shows nothing.
    auto shown = [this, b](const char* field) {
        return new ShownText(b, field, [this, field] {
            std::string v;
            const std::string no(cp950::rtrim(header().str("supno")));
            db::Database& db = session().db();
            if (!cp950::trim(no).empty())
                db.query(db::Sql("SELECT ") + db::Sql::fieldName(*db.tableDef("SUP"), field) +
                             R"( FROM "SUP" WHERE "_del" = 0 AND "supno" = ? ORDER BY "_recno" LIMIT 1)",
                         {no}, [&](const db::RowReader& r) {
                             v = r.text(0);
                             return false;
                         });
            return q(v);
        });
    };
    supname = shown("supname");
    tel1 = shown("tel1");
    attention = shown("attention");
    mobtel = shown("mobtel");
    auto* nameRow = new QHBoxLayout;
    QLabel* nl = captionLabel(b, "廠商名稱");
    nl->setFixedWidth(80);
    nameRow->addWidget(nl);
    nameRow->addWidget(supname, 1);
    head->addLayout(nameRow, 1, 1, 1, 2);
    // Row 2: the supplier's telephone, contact and mobile.
    int col = 0;
    for (auto [caption, box] :
         {std::pair{"電    話", tel1}, std::pair{"聯 絡 人", attention}, std::pair{"行動電話", mobtel}}) {
        auto* row = new QHBoxLayout;
        QLabel* l = captionLabel(b, caption);
        l->setFixedWidth(80);
        row->addWidget(l);
        row->addWidget(box, 1);
        head->addLayout(row, 2, col++);
    }
}

void Input::buildDeliveryAndPaymentRows(QWidget* b, QGridLayout* head) {
    // Rows 3 to 6.
    auto pair = [b](QWidget* w, QPushButton* pic) {
        auto* row = new QHBoxLayout;
        row->setSpacing(2);
        row->addWidget(w, 1);
        row->addWidget(pic);
        return row;
    };
    // The name is used twice: "remark" gives a box called remark bound to inp_v.remark.
    auto small = [this, b](const QString& name, const QString& caption, int labelWidth = 80) {
        ui::GetKey* g = field(b, name, caption, "inp_v." + name, labelWidth);
        return g;
    };
    addresss = small("addresss", "交貨地址");
    addresss->penablephrase = true;
    head->addWidget(addresss, 3, 0, 1, 2);
    monthsec = small("monthsec", "帳款月份");
    head->addWidget(monthsec, 3, 2);
    remark = small("remark", "備    註");
    remark->penablephrase = true;
    head->addWidget(remark, 4, 0, 1, 2);
    recpno = small("recpno", "發票號碼");
    head->addWidget(recpno, 4, 2);
    payment = small("payment", "付款方式");
    payment->penablephrase = true;
    head->addWidget(payment, 5, 0);
    stno = small("stno", "進貨庫別");
    stno->text1->when = [] { return false; };  // from its picture only
    stockPic = sidePicture(b, "stockpic", "查", [this] { stockClick(); });
    // Reads the name by the header's warehouse number; when no row matches, the display is empty.
    stname = new ShownText(b, "stname", [this] {
        std::string v;
        const std::string no(cp950::rtrim(header().str("stno")));
        session().db().query(R"(SELECT "stname" FROM "STOCK" WHERE "_del" = 0 AND "stno" = ? LIMIT 1)",
                             {no}, [&](const db::RowReader& r) {
                                 v = r.text(0);
                                 return false;
                             });
        return q(v);
    });
    // The warehouse's number, picture and name take two columns: its name shows whole.
    auto* stockRow = pair(stno, stockPic);
    stockRow->addWidget(stname, 1);
    head->addLayout(stockRow, 5, 1, 1, 2);
    auto amountBox = [this, b](const char* field) {
        // The decimals are asked for through a function, so these boxes follow `rules_` when it is
        // read again.
        auto* a = new AmountBox(b, field, [this] { return rules_.amountDec; });
        a->bind(QString("inp_v.") + field);
        return a;
    };
    discount = amountBox("discount");
    moneypay = amountBox("moneypay");
    paydate = small("paydate", "付款日期");
    head->addLayout(labelled("折    讓", discount), 6, 0);
    head->addLayout(labelled("實    付", moneypay), 6, 1);
    head->addWidget(paydate, 6, 2);
    payrem = small("payrem", "付款說明");
    payrem->penablephrase = true;
    head->addWidget(payrem, 7, 0, 1, 3);
    for (int c = 0; c < 3; ++c) head->setColumnStretch(c, 1);
}

void Input::buildLineGrid(QWidget* b, QVBoxLayout* lay) {
    // The lines.
    grid = new ui::XBrowse(b, "xbrowse1");
    grid->pbrowselect = "ipitem_v";
    // There is one mark for each of the seven columns, in their order. The 1s fall on the columns
    // bound to a field, the 0s on the computed name, unit and total, so a column added or moved
    // changes this text, the Column enum and the binding together.
    grid->pbrowmark = "1101010";
    grid->setButtonsVisible(false);  // the line bar holds them
    // A line stores only the goods number; name and unit are looked up in the goods table for each
    // row shown.
    auto name = [this](db::Cursor& c) { return q(goodsName(session().db(), c.str("goodno"))); };
    auto unit = [this](db::Cursor& c) { return q(goodsUnit(session().db(), c.str("goodno"))); };
    // This rounds one line for display only: 3 at 1.2 gives 3.6, shown as 4 with no amount
    // decimals. The document's subtotal is not built from these texts but comes from lineSum().
    auto total = [this](db::Cursor& c) {
        return shownAmount((c.num("tradeqty") * c.num("saleprice")).round(rules_.amountDec),
                           rules_.amountDec);
    };
    grid->bind({{"項次", "line_no", 64},
                {"貨品代號", "goodno", 170},
                {.header = "貨品名稱", .field = "", .width = 260, .expr = name},
                {.header = "進貨數量", .field = "tradeqty", .width = 110, .shown = places(rules_.qtyDec)},
                {.header = "單位", .field = "", .width = 60, .expr = unit},
                {.header = "單價", .field = "saleprice", .width = 110, .shown = places(rules_.priceDec)},
                {.header = "總價", .field = "", .width = 130, .expr = total, .align = Qt::AlignRight}});
    // Room for the entry panel below it on a 768-line screen.
    // A typed quantity or price goes into its line only when the document's totals hold it.
    grid->model()->accept = [this](int, const std::string& field, const db::Value& v) {
        // The sum is worked out as if the line already held the new value. With lines of 2 at 10
        // and 3 at 5, typing 4 as the first quantity tests 4 × 10 + 15 = 55. The line is the
        // cursor's current record; the row number passed in is not used. Nothing is written to the
        // header here, and false keeps the value out of the line.
        if (field != "tradeqty" && field != "saleprice") return true;
        const bool qty = field == "tradeqty";
        const auto sum = lineSum(qty ? rules_.qtyDec : rules_.priceDec, lines().recno(),
                                 qty ? std::optional(v.number()) : std::nullopt,
                                 qty ? std::nullopt : std::optional(v.number()));
        return totals(sum, false);
    };
    grid->setMinimumHeight(64);
    grid->grid()->setMinimumHeight(64);
    lay->addWidget(grid, 1);
    track(grid->grid(), "進貨明細");
    watchGrid({kGoods, kQty, kPrice}, kGoods, kQty);
}

void Input::buildEntryPanel(QVBoxLayout* lay) {
    // The entry panel.
    QGridLayout* pl = makePanel(lay);
    // makePanel() has just created the frame, the goods box and the pictures; everything below
    // relies on them being there.
    QWidget* frame = panel;
    auto label = [this](const QString& name) { return panelLabel(name); };
    panelName = label("panelname");
    panelUnit = label("panelunit");
    panelUnit->setFixedWidth(60);
    panelQty = numberBox(frame, "panelqty");
    panelQty->when = [this] { return acceptsInput(); };
    track(panelQty, "數    量");
    // The box takes its shape from the field the value will be written to, as does the price box
    // below.
    panelQty->setNumberShape(*lines().def().field("tradeqty"));
    panelPrice = numberBox(frame, "panelprice");
    panelPrice->when = [this] { return acceptsInput(); };
    track(panelPrice, "單    價");
    panelPrice->setNumberShape(*lines().def().field("saleprice"));
    panelTotal = label("paneltotal");
    panelTotal->setMinimumWidth(110);
    panelTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    panelNo = label("panelno");
    panelNo->setFixedWidth(56);
    pl->addWidget(captionLabel(frame, "貨品代號"), 0, 0);
    pl->addWidget(panelGoods, 0, 1);
    pl->addWidget(panelPic, 0, 2);
    pl->addWidget(panelName, 0, 3, 1, 4);
    pl->addWidget(panelUnit, 0, 7);
    pl->addWidget(captionLabel(frame, "序"), 0, 8);
    pl->addWidget(panelNo, 0, 9);
    pl->addWidget(captionLabel(frame, "數    量"), 1, 0);
    pl->addWidget(panelQty, 1, 1, 1, 2);
    pl->addWidget(captionLabel(frame, "單    價"), 1, 3);
    pl->addWidget(panelPrice, 1, 4);
    pl->addWidget(captionLabel(frame, "總    價"), 1, 5);
    pl->addWidget(panelTotal, 1, 6);
    pl->addWidget(panelOk, 1, 7, 1, 2);
    pl->addWidget(panelCancel, 1, 9);
    pl->setColumnStretch(3, 1);
    // A default price is put in only when the price box is empty or zero, so a price typed or
    // loaded from a line is not overwritten when the code is left. A blank code changes nothing.
    panelGoods->afterLeave = [this] {
        const std::string g(cp950::trim(panelGoods->text().toStdString()));
        if (g.empty()) return;
        if (typedNumber(panelPrice).isZero()) {
            const Decimal p = defaultUnitPrice(session().db(), g, rules_);
            panelPrice->setText(q(p.toString(rules_.priceDec)));
        }
        showPanelGoods(g);
        showPanelTotal();
    };
    panelQty->afterLeave = [this] { showPanelTotal(); };
    panelPrice->afterLeave = [this] { showPanelTotal(); };
}

void Input::buildTotals(QWidget* b, QVBoxLayout* lay) {
    // Subtotal, tax and total.
    auto* foot = new QHBoxLayout;
    // Subtotal and total are displays that read the header; only the tax can be typed, and only
    // when the rules allow it.
    amount =
        new ShownText(b, "amount", [this] { return shownAmount(header().num("amount"), rules_.amountDec); });
    tamount = new ShownText(b, "tamount",
                            [this] { return shownAmount(header().num("tamount"), rules_.amountDec); });
    for (ShownText* t : {amount, tamount}) t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tax = new AmountBox(b, "tax", [] { return 0; });  // whole units
    tax->bind("inp_v.tax");
    tax->when = [this] { return acceptsInput() && rules_.taxTyped; };
    tax->setAlignment(Qt::AlignRight);
    track(tax, "稅金");
    // A typed tax is taken as it is and only the total follows: a subtotal of 1000 and a tax of 60
    // give 1060. The rate is not applied again here.
    tax->afterLeave = [this] {
        ui::putNumber(header(), "tamount", "總計金額",
                      [this] { return header().num("amount") + header().num("tax"); });
        tamount->refreshFromData();
    };
    foot->addWidget(captionLabel(b, "進貨小計"));
    foot->addWidget(amount, 2);
    foot->addWidget(captionLabel(b, "稅金"));
    foot->addWidget(tax, 1);
    foot->addWidget(captionLabel(b, "總計金額"));
    foot->addWidget(tamount, 2);
    lay->addLayout(foot);

    makeLineBar();
}

void Input::bindFieldHooks() {
    // The dates: today when entered empty; the day and month numbers from the date left.
    tradedate->onFocus = [this] {
        // Both the stored date and the text in the box must be empty, so a date half typed is not
        // replaced by today.
        if (acceptsInput() && header().date("tradedate").isEmpty() &&
            cp950::trim(tradedate->text().toStdString()).empty()) {
            header().replace("tradedate", db::Value(core::globals()._xtoday));
            tradedate->refreshFromData();
        }
        tradedate->selectAll();
    };
    tradedate->beforeLeave = [this] {
        // The empty date matters only on a new document whose number is made from it, numbering
        // '2' or '3'. In all other cases the box may be left empty. On OK the hook answers false
        // and the cursor stays; any other answer lets it go.
        if (pcondflag != 1 || (rules_.numbering != '2' && rules_.numbering != '3')) return true;
        if (!cp950::trim(tradedate->text().toStdString()).empty()) return true;
        return core::msgbox("X進貨日期未輸入") != core::kOk;  // OK: back to the date
    };
    tradedate->afterLeave = [this] {
        // The number depends on the date under these two kinds, so leaving the date makes a new
        // preview. A stored document keeps its number when its date changes.
        if (pcondflag != 1 || (rules_.numbering != '2' && rules_.numbering != '3')) return;
        header().replace(
            "tradeno",
            db::Value(previewPurchaseNumber(rules_, header().date("tradedate")).told(&ui::showOutcome)));
        tradeno->text1->refreshFromData();
    };
    supno->afterLeave = [this] { fillSupplier(); };
    // Another tax kind changes the tax but not the subtotal, so the lines need not be added up
    // again.
    connect(taxmark, &ui::OpKey::valueChanged, this, [this] { recomputeTax(); });

    // The supplier and warehouse pickers start from 10 blanks, the same width as the supplier
    // number's box.
    pickSupplier = [this] { return seeksup(session(), QString(10, ' '), this); };
    pickStock = [this] { return seekstock(session(), QString(10, ' '), this); };
    pickGoods = [this](const QString& start) { return seekgood(session(), start, this); };
    pickPhrase = [this] { return seekphra(session(), QString(), this); };
    searchDialog = [this](ui::CallerVar& v) {
        PurchaseSearch d(session(), v, this);
        d.run();
    };
    printWindow = [this](const QString& no) {
        PInputFmt w(session(), no, this);
        w.run();
    };
    bar->seekprg = [this] { searchAction(); };
    bar->printprg = [this] { printAction(); };
    bar->afterNew = [this] { afterNew(); };
    // Editing starts with fresh rules and with no rounding remembered from the document handled
    // before.
    bar->afterEdit = [this] {
        rules_ = PurchaseRules::inForce();
        subtotalRounding_ = -1;
        refreshForm();
        tradedate->setFocus();
    };
    // The panel closes first because the line it shows may belong to the input just undone.
    bar->afterUndo = [this] {
        if (panelOpen()) closePanel();
        lines().goTop();
        refreshForm();
    };
}

// ---------------------------------------------------------------- header

void Input::afterNew() {
    // What the previous document left in these two members must not reach the new one.
    rules_ = PurchaseRules::inForce();
    subtotalRounding_ = -1;
    db::Cursor& h = header();
    const bool dated = rules_.numbering == '2' || rules_.numbering == '3';
    // The date has to be in the row before the preview below, which reads it from there. With
    // numbering '1' the number stays empty for the user to type.
    if (dated) h.replace("tradedate", db::Value(core::globals()._xtoday));
    // A look at the number: the save takes its own, which another station may have made differ.
    if (rules_.numbering != '1')
        h.replace("tradeno",
                  db::Value(previewPurchaseNumber(rules_, h.date("tradedate")).told(&ui::showOutcome)));
    h.replace("taxmark", db::Value(Decimal(rules_.newTaxKind)));
    h.replace("curtype", db::Value(rules_.currency));
    h.replace("exrate", db::Value(Decimal(1)));
    // The rate is stored in the document. totals() later reads it from the header, so a change of
    // the setting does not alter the rate of a document already begun.
    h.replace("taxrate", db::Value(rules_.newTaxRate));
    refreshForm();
    if (dated) tradedate->setFocus();
}

void Input::tradeDateClick() {
    db::Cursor& h = header();
    const Date was = h.date("tradedate");
    const Date d = datePicker ? datePicker(was) : ui::Calendar::pick(was, this, &session());
    h.replace("tradedate", db::Value(d));
    // The calendar writes the date directly, without the date box being left, so the number's
    // preview is repeated here. An empty date leaves the number as it was.
    if (pcondflag == 1 && (rules_.numbering == '2' || rules_.numbering == '3') && !d.isEmpty())
        h.replace("tradeno", db::Value(previewPurchaseNumber(rules_, d).told(&ui::showOutcome)));
    refreshForm();
}

void Input::supplierClick() {
    const QString got = pickSupplier ? pickSupplier() : QString();
    // The picker works in this window's session, so the header is selected again before anything
    // is typed into its box.
    session().select("inp_v");
    // The pick goes in as typed text and the box gets the focus; leaving it then runs
    // fillSupplier() just as after typing by hand.
    if (!blank(got)) supno->typeText(q(bare(got)));
    supno->setFocus();
}

void Input::fillSupplier() {
    db::Cursor& h = header();
    const std::string no(cp950::rtrim(h.str("supno")));
    // Without a supplier only the displays are refreshed; terms and month already in the header
    // stay.
    if (cp950::trim(no).empty()) {
        refreshForm();
        return;
    }
    bool found = false;
    int64_t paytype = 0, payday = 0, debtday = 0;
    session().db().query(
        R"(SELECT "paytype", "payday", "debtday"
           FROM "SUP"
           WHERE "_del" = 0 AND "supno" = ?
           ORDER BY "_recno" LIMIT 1)",
        {no}, [&](const db::RowReader& r) {
            found = true;
            paytype = r.int64(0);
            payday = r.int64(1);
            debtday = r.int64(2);
            return false;
        });
    if (found) {
        // The terms every time; the month only while none is there.
        h.replace("payment", db::Value(paymentTerms(static_cast<int>(paytype), static_cast<int>(payday))));
        // The text is padded so that a short one can be cut, and only four places of it are
        // tested. Separators or blanks further on therefore do not count as a month already
        // entered.
        if (cp950::trim(cp950::substr(cp950::pad(h.str("monthsec"), 10), 1, 4)).empty()) {
            // The month is reckoned from the purchase date and the supplier's `debtday`; without a
            // purchase date today stands in.
            const Date d = h.date("tradedate").isEmpty() ? core::globals()._xtoday : h.date("tradedate");
            h.replace("monthsec", db::Value(core::getdebtm(static_cast<int>(debtday), d, rules_.dateFormat)));
        }
    }
    refreshForm();
}

void Input::stockClick() {
    const QString got = pickStock ? pickStock() : QString();
    session().select("inp_v");
    if (blank(got)) return;  // a cancelled pick leaves the warehouse
    header().replace("stno", db::Value(bare(got)));
    stno->text1->refreshFromData();
    stname->refreshFromData();
}

void Input::recomputeTax() {
    totals(header().num("amount"), true);
}

// An empty subtotal means the sum could not be computed; tax and total are then empty too. With
// `write` false the three amounts are only tested, which the grid, the panel and the line copy do
// before they touch a line. With `write` true they go to the header.
bool Input::totals(const std::optional<Decimal>& subtotal, bool write) {
    db::Cursor& h = header();
    // The tax comes from the subtotal, the document's tax kind and its own rate. Where the rules
    // let the tax be typed, the tax now in the header is handed over as well.
    const auto t = subtotal ? Decimal::computed([&] {
        return documentTax(*subtotal, static_cast<int>(h.integer("taxmark")), taxRateOf(h.num("taxrate")),
                           rules_.taxTyped, h.num("tax"));
    })
                            : std::nullopt;
    ui::NumberPut put;
    put.to(h, "amount", "進貨小計", subtotal)
        .to(h, "tax", "稅金", t)
        .to(h, "tamount", "總計金額",
            subtotal && t ? Decimal::computed([&] { return *subtotal + *t; }) : std::nullopt);
    const bool ok = write ? put.write() : put.fits();
    // The boxes are read again whether or not the write succeeded, so they show what the header
    // really holds.
    if (write)
        for (ui::FrameworkControl* c : std::initializer_list<ui::FrameworkControl*>{tax, amount, tamount})
            c->refreshFromData();
    return ok;
}

bool Input::lineCopyFits() {
    db::Cursor& l = lines();
    // With no current line there is nothing to copy, hence nothing that could overflow.
    if (l.eof()) return true;
    const Decimal qty = l.num("tradeqty"), price = l.num("saleprice");
    // Record 0 makes lineSum() add the copy to the existing lines: with 2 at 10 and 3 at 5,
    // copying the second tests 35 + 15 = 50.
    return totals(lineSum(-1, 0, qty, price), false);
}

// ---------------------------------------------------------------- commands

void Input::saveAction() {
    if (!acceptsInput()) return;
    // A value still open in a cell editor must reach its line first, or it would be missing from
    // the save. After that the lines without a key get one.
    grid->commitToData();
    numberLines();
    // This is kept now because toBrowsing() ends the adding mode, and the question at the end
    // needs to know whether the document was new.
    const bool isNew = pcondflag == 1;
    // The rules are read once more so that the save goes by the settings of this moment, not those
    // of when the entry began.
    rules_ = PurchaseRules::inForce();
    const PurchaseResult r = savePurchase(session(), header(), lines(), isNew, rules_, subtotalRounding_);
    session().select("inp_v");
    if (r.outcome != PurchaseResult::Saved) {
        // Everything typed stays, for another save.
        ui::showOutcome(r.said);
        // When the refusal concerns the document number, the cursor goes there so that it can be
        // changed.
        if (r.said.field == "tradeno") tradeno->text1->setFocus();
        refreshForm();
        return;
    }
    toBrowsing();
    lines().goTop();
    refreshForm();
    // Only a new document leads on to another one; after an edit, or with the question switched
    // off, the window simply stays on the saved document.
    if (isNew && !settings::on(settings::named::noQuestionAfterSave) &&
        core::msgbox("Y存檔完成,是否繼續") == core::kYes)
        bar->newAction();
}

void Input::deleteAction() {
    // The rules in force go straight into the call and `rules_` is left alone. The outcome's
    // message is passed back, and deleteShown() takes an empty one as success.
    deleteShown([this](const std::string& no) {
        const PurchaseResult r = deletePurchase(session().db(), no, PurchaseRules::inForce());
        return r.said;
    });
}

// ---------------------------------------------------------------- lines

void Input::numberLines() {
    // Lines still without a key take the next ones, in their order.
    numbering_ = true;
    // A key of 0 marks a line without one; lines that have a key keep it. If the keys are 3, 0 and
    // 0 and the next free ones are 4 and 5, they become 3, 4 and 5. The flag is raised for the
    // whole scan and lowered only after it.
    lines().scan([&](db::Cursor& r) {
        if (r.integer("pkno") == 0) r.replace("pkno", db::Value(takeLineKey()));
        return true;
    });
    numbering_ = false;
}

// Adds up the lines in one of three ways. Without a quantity or price it takes them as they stand.
// With a record number the given values replace those of that line, and a value left out comes
// from the line itself. With record 0 the values count as one more line. Nothing is written, and
// the answer is empty when the sum cannot be computed.
std::optional<Decimal> Input::lineSum(int perLineDecimals, long long recno, std::optional<Decimal> qty,
                                      std::optional<Decimal> price) {
    db::Cursor& l = lines();
    // The scan moves the cursor, so its position is noted and restored; without this the current
    // line would change under the grid and the panel. At the end of the lines there is no record
    // to return to.
    const long long at = l.eof() ? 0 : l.recno();
    std::vector<Decimal> qtys, prices;
    l.scan([&](db::Cursor& r) {
        const bool that = recno != 0 && r.recno() == recno;
        qtys.push_back(that && qty ? *qty : r.num("tradeqty"));
        prices.push_back(that && price ? *price : r.num("saleprice"));
        return true;
    });
    if (at != 0) l.goRecord(at);
    std::optional<Decimal> sum = linesSubtotal(qtys, prices, perLineDecimals);
    // With lines worth 35, a quantity of 4 and a price of 2 answer 43. This product is added as it
    // is, without the per-line decimals.
    if (sum && recno == 0 && (qty || price))  // a line not written yet
        sum = Decimal::computed([&] { return *sum + qty.value_or(Decimal()) * price.value_or(Decimal()); });
    return sum;
}

void Input::subtotal(int perLineDecimals) {
    // The decimals are remembered because saveAction() passes them on with the document.
    subtotalRounding_ = perLineDecimals;
    totals(lineSum(perLineDecimals), true);
}

void Input::cellEdited(const QModelIndex& at) {
    if (!at.isValid() || !acceptsInput()) return;
    // A changed goods number is only checked, as it does not alter the sums. After a quantity or a
    // price the subtotal is taken with that column's decimals, so the cell edited last decides the
    // rounding.
    if (at.column() == kGoods) {
        checkGoodsCell(at.row());
    } else if (at.column() == kQty) {
        subtotal(rules_.qtyDec);  // the quantity decimals, as the grid has always done it
    } else if (at.column() == kPrice) {
        subtotal(rules_.priceDec);
    }
}

void Input::cellPicked(int column) {
    // A phrase picked on a quantity cell can become the quantity, so the totals must follow. A
    // picked goods number leaves them as they are.
    if (column == kQty) subtotal(rules_.qtyDec);
}

// ---------------------------------------------------------------- the entry panel

void Input::showPanelGoods(const std::string& goodno) {
    // A code not on file empties both displays, since each lookup then answers an empty text.
    panelName->setText(q(goodsName(session().db(), goodno)));
    panelUnit->setText(q(goodsUnit(session().db(), goodno)));
}

void Input::showPanelTotal() {
    // The product is shown without rounding to the amount decimals. If it cannot be computed the
    // display shows asterisks; the panel's other boxes are not touched.
    const auto t = Decimal::computed([&] { return typedNumber(panelQty) * typedNumber(panelPrice); });
    panelTotal->setText(t ? q(t->toString()) : QString("***"));
}

void Input::showPanelLine(const std::string& goodno, const Decimal& qty, const Decimal& price, int64_t key) {
    panelGoods->setText(q(std::string(cp950::rtrim(goodno))));
    // The code was put in by the program, so it is marked as neither typed nor picked; traces of
    // the previous line's entry must not carry over to this one.
    panelGoods->setModified(false);
    panelPicked_ = false;
    panelQty->setText(q(qty.toString(rules_.qtyDec)));
    panelPrice->setText(q(price.toString(rules_.priceDec)));
    showPanelGoods(goodno);
    showPanelTotal();
    // This key decides what OK does: postLine() rewrites the line that has it, or appends a new
    // line when it is 0.
    panelKey_ = key;
    panelNo->setText(QString::number(key));
}

void Input::panelConfirm() {
    if (!acceptsInput()) return;
    // The code is resolved before it is read below, because the text in the box is what goes into
    // the line. If it cannot be resolved, the panel stays as it is with the cursor on the code.
    if (!resolvePanelGoods()) {
        panelGoods->setFocus();
        return;
    }
    const std::string goods(cp950::trim(panelGoods->text().toStdString()));
    if (goods.empty()) {
        core::msgbox("S 貨品代號不可為空白!");
        panelGoods->setFocus();
        return;
    }
    const Decimal qty = typedNumber(panelQty), price = typedNumber(panelPrice);
    // Only a zero quantity is refused, which includes an empty box. A price of zero is let
    // through, and so is a negative quantity.
    if (qty.isZero()) {
        core::msgbox("S 數量不可為空白!");
        panelQty->setFocus();
        return;
    }
    // The quantity and price fit their fields, and the document's totals hold the line, before the
    // line is written.
    db::Cursor& l = lines();
    // Finds the record of the line being rewritten, so that the test below replaces its old values
    // instead of counting it twice. A key of 0, or one that no line has, gives 0, and the values
    // then count as an additional line.
    const long long editing =
        panelKey_ != 0 && l.locate([k = panelKey_](db::Cursor& c) { return c.integer("pkno") == k; })
            ? l.recno()
            : 0;
    if (!ui::NumberPut().check(l, "tradeqty", "數量", qty).fits()) return panelQty->setFocus();
    if (!ui::NumberPut().check(l, "saleprice", "單價", price).fits()) return panelPrice->setFocus();
    // If the totals would not hold the line, nothing has been written yet and the panel keeps what
    // was typed.
    if (!totals(lineSum(-1, editing, qty, price), false)) return;
    // The cursor passed in by postLine() already stands on the line to fill, new or existing; only
    // the window's own three fields are set here.
    postLine([&](db::Cursor& l) {
        l.replace("goodno", db::Value(goods));
        l.replace("tradeqty", db::Value(qty));
        l.replace("saleprice", db::Value(price));
    });
}

// Without a line the panel shows an empty code and zero for quantity and price, but still takes
// over the key given.
void Input::showLine(db::Cursor* l, int64_t key) {
    if (l)
        showPanelLine(l->str("goodno"), l->num("tradeqty"), l->num("saleprice"), key);
    else
        showPanelLine({}, Decimal(), Decimal(), key);
}

}  // namespace hd::inventory
