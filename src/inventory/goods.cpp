/*
 * Shows and edits one goods item at a time: the constructor opens the `goods` cursor, binds the
 * boxes to fields of its current row and hangs the window's steps on the record bar. Typed values
 * stay in the row's buffer until the bar saves, and the save first passes the refusals and the
 * barcode question set up here. The settings are read once the boxes exist, to shut or hide what
 * belongs to a module that is off. The kind, price and print steps work in the same session, so
 * they select `goods` again when they are done.
 */
#include "inventory/goods.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>

#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "inventory/masters.h"
#include "inventory/pgoods.h"
#include "inventory/pickers.h"
#include "inventory/search_dialogs.h"
#include "platform/text/cp950.h"
#include "settings/setting_place.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/controls/small_classes.h"
#include "ui/dialogs/calendar.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"

namespace hd::inventory {

namespace {

// The unit-price mask: 14 places, of which the decimals of string 1 position 251 and the point.
QValidator* priceMask(QObject* parent) {
    // With 2 decimals the mask takes 11 digits, a point and 2 digits, 14 places in all; with 0
    // decimals there is no point and all 14 may be digits. A minus sign comes on top of the 14.
    // The decimals must not exceed 13, or the count before the point turns negative.
    const int d = settings::priceDecimals();
    const QString re = d == 0 ? QString("\\s*-?\\d{0,14}\\s*")
                              : QString("\\s*-?\\d{0,%1}(\\.\\d{0,%2})?\\s*").arg(13 - d).arg(d);
    return new QRegularExpressionValidator(QRegularExpression(re), parent);
}

QFrame* panel(QWidget* parent, const QString& name) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameStyle(QFrame::Box | QFrame::Plain);
    // The rule names this one frame. QLabel is a QFrame too, so a rule for QFrame alone would draw
    // the border round every caption inside the panel as well.
    f->setStyleSheet("QFrame#" + name + "{border:1px solid #9ab;border-radius:6px;}");
    return f;
}

ui::TextGet* memo(QWidget* parent, const QString& name, const QString& source) {
    auto* t = new ui::TextGet(parent, name);
    t->penablephrase = true;
    t->bind(source);
    t->setMinimumHeight(70);
    return t;
}

}  // namespace

Goods::Goods(QWidget* parent)
    : MasterWindow("goods", "貨品基本資料管理系統", "品項資料建立", "goods", "goodno", true, parent) {
    // The cursor is opened, ordered and buffered before any box is bound to its fields. With row
    // buffering the edits of the current item are held back until the row is saved.
    db::Cursor& g = session().use("GOODS", "goods");
    g.setOrder("goodn");
    g.setBuffering(db::Buffering::Row);
    fun->manual = "貨品基本資料管理系統";
    fun->addPicture(
        "copybtn", "拷貝", [this] { copyClick(); }, ui::FunctionBar::editing);

    auto* outer = new QHBoxLayout(body());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(10);
    auto* main = new QGridLayout;
    main->setHorizontalSpacing(8);
    main->setVerticalSpacing(4);
    outer->addLayout(main, 1);
    QWidget* b = body();
    // The field takes all the spare width and the picture keeps its own size.
    auto withPicture = [](QWidget* field, QPushButton* pic) {
        auto* h = new QHBoxLayout;
        h->setSpacing(4);
        h->addWidget(field, 1);
        h->addWidget(pic);
        return h;
    };

    goodno = keyField(b, "fgetkey1", "品項代號", "goods.goodno", goodsKey(), true);
    main->addWidget(goodno, 0, 0);
    datadate = field(b, "datadate", "建檔日期", "goods.datadate");
    datePic = sidePicture(b, "datepic", "曆", [this] { dateClick(); });
    main->addLayout(withPicture(datadate, datePic), 0, 1);
    goodname = field(b, "goodname", "品項名稱", "goods.goodname");
    goodname->penablephrase = true;
    main->addWidget(goodname, 1, 0, 1, 2);
    spec = field(b, "spec", "品項規格", "goods.spec");
    spec->penablephrase = true;
    main->addWidget(spec, 2, 0, 1, 2);
    gbarcode = field(b, "gbarcode", "條碼編號", "goods.gbarcode");
    sgoodno = field(b, "sgoodno", "原廠貨號", "goods.sgoodno");
    main->addWidget(gbarcode, 3, 0);
    main->addWidget(sgoodno, 3, 1);
    model = field(b, "model", "廠　　牌", "goods.model");
    size1 = field(b, "size1", "型　　別", "goods.size1");
    main->addWidget(model, 4, 0);
    main->addWidget(size1, 4, 1);
    kindno = field(b, "kindno", "類　　別", "goods.kindno");
    kindPic = sidePicture(b, "kindpic", "選", [this] { kindClick(); });
    main->addLayout(withPicture(kindno, kindPic), 5, 0);
    unit = field(b, "unit", "計量單位", "goods.unit");
    main->addWidget(unit, 5, 1);
    stocks = field(b, "stocks", "存放位置", "goods.stocks");
    main->addWidget(stocks, 6, 0);
    labelmk = new ui::ChkBox(b, "labelmk", "不列標籤");
    labelmk->bind("goods.labelmk");
    main->addWidget(labelmk, 6, 1);
    listprice = field(b, "listprice", "標準售價", "goods.listprice");
    pricePic = ui::touchButton(b, "pricepic", "...", 52, 40);
    connect(pricePic, &QPushButton::clicked, this, [this] { dealerPriceClick(); });
    main->addLayout(withPicture(listprice, pricePic), 7, 0);
    cost = field(b, "cost", "平均成本", "goods.cost");
    main->addWidget(cost, 7, 1);
    scost = field(b, "scost", "標準成本", "goods.scost");
    main->addWidget(scost, 8, 0);
    // These four calls keep their order: bindDialogsAndBar() sets validators on price boxes, one
    // of which buildSidePanels() makes, and applySettings() reaches into the flags and panels of
    // both builders. Called earlier, they would follow null pointers.
    buildMemosAndPoints(b, main);
    buildSidePanels(b, outer);
    bindDialogsAndBar();
    applySettings();
    g.goTop();
}

void Goods::buildMemosAndPoints(QWidget* b, QGridLayout* main) {
    auto* memos = new QGridLayout;
    memos->addWidget(captionLabel(b, "品項描述"), 0, 0);
    memos->addWidget(captionLabel(b, "詳細規格"), 0, 1);
    desc2 = memo(b, "desc2", "goods.desc2");
    desc12 = memo(b, "desc12", "goods.desc12");
    track(desc2, "品項描述");
    track(desc12, "詳細規格");
    memos->addWidget(desc2, 1, 0);
    memos->addWidget(desc12, 1, 1);
    main->addLayout(memos, 9, 0, 1, 2);
    // Row 9 is the only row with a stretch, so a taller window gives its extra height to the two
    // memos.
    main->setRowStretch(9, 1);

    pointsPanel = panel(b, "pointspanel");
    auto* pl = new QHBoxLayout(pointsPanel);
    pl->setContentsMargins(8, 2, 8, 2);
    pl->addWidget(captionLabel(pointsPanel, "點數設定"));
    pointtype = new ui::OpKey(pointsPanel, "pointtype", 3);
    pointtype->setCaptions({"不計點數", "加贈點數", "扣抵點數"});
    pointtype->bind("goods.pointtype");
    pl->addWidget(pointtype);
    pointqty = field(pointsPanel, "pointqty", "單位點數", "goods.pointqty");
    // Points are whole and not negative: at most 7 digits, without sign or point.
    pointqty->text1->setValidator(
        new QRegularExpressionValidator(QRegularExpression("\\s*\\d{0,7}\\s*"), pointqty));
    pl->addWidget(pointqty, 1);
    main->addWidget(pointsPanel, 10, 0, 1, 2);
}

// The column is added without a stretch and both panels are fixed at 320, so a wider window widens
// the main grid and not this side.
void Goods::buildSidePanels(QWidget* b, QHBoxLayout* outer) {
    // The photo panel with the stock and the overtime step; the flags panel.
    auto* side = new QVBoxLayout;
    side->setSpacing(6);
    outer->addLayout(side);
    auto* photoPanel = panel(b, "photopanel");
    photoPanel->setFixedWidth(320);
    auto* ph = new QVBoxLayout(photoPanel);
    ph->setContentsMargins(6, 6, 6, 6);
    photo = new ui::GetImage(photoPanel, "getimage1");
    photo->bind("goods.photopath");
    photo->Getkey1->setCaption("照　　片");
    photo->Image1->setMinimumSize(200, 130);
    track(photo->Getkey1->text1, "照　　片");
    ph->addWidget(photo);
    quantity = field(photoPanel, "quantity", "目前庫存", "goods.quantity");
    quantity->text1->when = [] { return false; };  // kept by the documents, never typed
    ph->addWidget(quantity);
    // The overtime boxes and their captions share one widget so that applySettings() can show or
    // hide them in one step.
    overtimePanel = new QWidget(photoPanel);
    overtimePanel->setObjectName("overtime");
    auto* ol = new QHBoxLayout(overtimePanel);
    ol->setContentsMargins(0, 0, 0, 0);
    ol->setSpacing(2);
    emqty = field(overtimePanel, "emqty", "逾時每", "goods.emqty", 52);
    emqty->text1->setMinimumWidth(64);
    ol->addWidget(emqty, 2);
    ol->addWidget(captionLabel(overtimePanel, "(分)"));
    // This box has no caption of its own. The row reads as one phrase, minutes first and then the
    // amount, with the unit captions standing between the boxes.
    calprice = field(overtimePanel, "calprice", "", "goods.calprice", 0);
    calprice->label1->hide();
    calprice->text1->setMinimumWidth(90);
    ol->addWidget(calprice, 3);
    ol->addWidget(captionLabel(overtimePanel, "(元)"));
    ph->addWidget(overtimePanel);
    side->addWidget(photoPanel);

    auto* flags = panel(b, "flagspanel");
    flags->setFixedWidth(320);
    auto* fl = new QGridLayout(flags);
    fl->setContentsMargins(8, 6, 8, 6);
    fl->setVerticalSpacing(4);
    // One name serves as the object name and the field: "tmark" gives a box called tmark bound to
    // goods.tmark. The box comes in as a reference to the member pointer, so the call also fills
    // the member.
    auto check = [&](ui::ChkBox*& box, const char* name, const char* caption, int row, int col) {
        box = new ui::ChkBox(flags, name, caption);
        box->bind(QString("goods.") + name);
        fl->addWidget(box, row, col);
    };
    check(tmark, "tmark", "計時商品", 0, 0);
    check(tickmark, "tickmark", "票券", 0, 1);
    check(rentmk, "rentmk", "租用", 1, 0);
    check(placemk, "placemk", "場地", 1, 1);
    // Works like `check` for number boxes; a null unit text leaves the second column of that row
    // empty.
    auto number = [&](ui::GetKey*& box, const char* name, const char* caption, const char* unitText,
                      int row) {
        box = field(flags, name, caption, QString("goods.") + name);
        fl->addWidget(box, row, 0);
        if (unitText) fl->addWidget(captionLabel(flags, unitText), row, 1);
    };
    number(tunitqty, "tunitqty", "單位時數", "(分)", 2);
    number(effdays, "effdays", "有效天數", nullptr, 3);
    number(ticktimes, "ticktimes", "票券次數", "(次)", 4);
    timedPriceBtn = ui::touchButton(flags, "tpricebtn", "計時價目", 140, 48);
    connect(timedPriceBtn, &QPushButton::clicked, this, [this] { timedPriceClick(); });
    fl->addWidget(timedPriceBtn, 5, 0, 1, 2);
    side->addWidget(flags);
    side->addStretch(1);
}

void Goods::bindDialogsAndBar() {
    // Each box owns its validator. The decimals are fixed here, so a changed setting reaches these
    // boxes only in a window built later.
    for (ui::GetKey* p : {listprice, cost, scost, calprice}) p->text1->setValidator(priceMask(p));

    searchDialog = [this](ui::CallerVar& v) {
        GoodsSearch d(session(), v, this);
        d.run();
    };
    copyDialog = [this] {
        Goodref d(session(), this);
        return d.run().toString();
    };

    bar->seekprg = [this] { searchAction(); };
    bar->printprg = [this] { printAction(); };
    // The date is written to the row, not to the box, so the box has to be read again to show it.
    // The cursor then waits in the goods number, the first thing a new item needs.
    bar->afterNew = [this] {
        goods().replace("datadate", db::Value(core::globals()._xtoday));
        datadate->text1->refreshFromData();
        goodno->text1->setFocus();
    };
    bar->afterEdit = [this] { goodname->text1->setFocus(); };
    // Answering false stops the save. The firm refusals come first, so nobody is asked about a
    // shared barcode for an item that could not be saved anyway.
    bar->beforeSave = [this] {
        if (const core::Outcome refusal = goodsSaveRefusal(goods())) {
            ui::showOutcome(refusal);
            return false;
        }
        // A barcode another item holds is kept only when the user says so.
        const core::Outcome shared = sharedBarcodeQuestion(session().db(), goods());
        if (!shared || ui::showOutcome(shared) == core::kYes) return true;
        gbarcode->text1->setFocus();
        return false;
    };
    // The number is taken from the row when the bar asks, so the answer concerns the item standing
    // there at that moment.
    bar->deleteRefusal = [this] { return goodsDeleteRefusal(session().db(), goods().str("goodno")); };
}

db::Cursor& Goods::goods() {
    return session().at("goods");
}

void Goods::applySettings() {
    const bool tickets = settings::ticketWizard();
    const bool rental = settings::loanWizard();
    const bool venue = settings::on(settings::named::venueWizard);
    // The module switch is copied in when the window is built, while acceptsInput() is asked each
    // time. With the module off the box therefore stays shut even while adding or editing.
    auto gated = [this](bool on) { return [this, on] { return on && acceptsInput(); }; };
    tickmark->when = gated(tickets);
    ticktimes->text1->when = gated(tickets);
    rentmk->when = gated(rental);
    placemk->when = gated(venue);
    // A flag whose module is off is drawn so, and a tap on it names the switch that opens it.
    const bool manager = core::globals()._xloginsmark == 1;
    // Both ticket controls depend on the same switch, so they share one notice.
    const std::string ticketsOff =
        settings::moduleOffNotice("票券模組", settings::named::ticketWizard, manager).message;
    ui::shutBySetting(*tickmark, tickets, ticketsOff);
    ui::shutBySetting(*ticktimes, tickets, ticketsOff);
    ui::shutBySetting(*rentmk, rental,
                      settings::moduleOffNotice("借還模組", settings::named::loanWizard, manager).message);
    ui::shutBySetting(*placemk, venue,
                      settings::moduleOffNotice("場地租借模組", settings::named::venueWizard, manager).message);
    // Hidden controls keep showing and holding the stored value in the row.
    pointsPanel->setVisible(settings::pointsWizard());
    timedPriceBtn->setVisible(settings::timedPriceWizard());
    // Only choice 2 of the overtime method shows this row.
    overtimePanel->setVisible(settings::choice(settings::named::overtimeMethod) == 2);
    // Average and standard cost appear together, and only for a user who holds the cost right.
    const bool costs = costRight(session().db(), core::globals()._xnowuser);
    cost->setVisible(costs);
    scost->setVisible(costs);
}

void Goods::searchAction() {
    searchFor("cGoodno", 20, searchDialog, false);
}

// The shared copy step gets the number now in the box, the message for an empty one, the dialog
// that answers the source number, and the function that fills the current row from that source.
void Goods::copyClick() {
    copyFrom(goodno->text(), "S 產品代號無法為空白", copyDialog,
             [this](const std::string& from) { return copyGoodsFrom(session().db(), goods(), from); });
}

// distinctKinds() answers the alias of a list cursor it opened, or an empty text when there are no
// kinds. The picker works over the selected cursor, so the list has to stay open and selected
// until the pick is made.
void Goods::kindClick() {
    const std::string list = distinctKinds(session());
    if (list.empty()) {
        ui::showOutcome(kNoGoodsFound);
        session().select("goods");
        return;
    }
    const QString kind = kindPicker ? kindPicker() : lookkind(session(), this);
    // The list is closed before the blank test, so a cancelled pick does not leave it open in the
    // session. A blank answer keeps the kind already in the row.
    session().close(list);
    session().select("goods");
    if (blank(kind)) return;
    goods().replace("kindno", db::Value(bare(kind)));
    kindno->text1->refreshFromData();
    kindno->text1->setFocus();
}

void Goods::dealerPriceClick() {
    // The dealer prices of the current row, in this window's session: they stay in the row's buffer.
    ui::openWindow("moreprice", this, {pcondflag}, "盤商價");
    session().select("goods");
    refreshForm();
}

void Goods::timedPriceClick() {
    // The timed prices belong to a goods number, so the number in the box is handed over and not
    // the mode.
    ui::openWindow("tpricelist", this, {goodno->text()}, "計時價目資料建立");
    session().select("goods");
    refreshForm();
}

void Goods::printAction() {
    PGoods w(session(), this);
    w.run();
    session().select("goods");
}

// ---------------------------------------------------------------- goodref

Goodref::Goodref(db::DataSession& callerSession, QWidget* parent)
    : CopyFrom("goodref", "品項資料拷貝視窗", "產品代號", goodsKey(), 20, callerSession, parent) {
    // The search gets this dialog as its parent, so it opens over the copy dialog and not over the
    // goods window behind it.
    searchDialog = [this](ui::CallerVar& v) {
        GoodsSearch d(session(), v, this);
        d.run();
    };
}

}  // namespace hd::inventory
