/*
 * Shows a kit and its components, then writes the kit's lines into the open sale when the cashier
 * confirms. The registered opener finds the sale screen among the parents, turns the caller's map
 * into a KitPress and runs the window modally. The window's constructor only reads; addKit makes
 * every change to the sale, through the host's desk. Lines are written first and checked against
 * the sale's totals afterwards, so a refusal has to take out all lines added so far. The caller
 * learns the outcome from the returned map alone.
 */
#include "tiles/bomadd_window.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "cashier/cashier_rules.h"
#include "cashier/keypad_kit.h"
#include "cashier/reads.h"
#include "cashier/sale_desk.h"
#include "core/msgbox.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "tiles/goods_press.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/number_put.h"
#include "ui/forms/window_table.h"
#include "ui/style.h"

namespace hd::tiles {

namespace {

// Missing or unreadable text gives the fallback, while a readable "0" stays 0.
Decimal num(const QVariant& v, const Decimal& otherwise = Decimal()) {
    return Decimal::parse(v.toString().trimmed().toStdString()).value_or(otherwise);
}

// The screen the window was opened over, when it places goods tiles.
TileHost* hostOf(QWidget* w) {
    // The search starts at the widget itself, so a sale screen passed directly as the parent is
    // found too.
    for (; w; w = w->parentWidget())
        if (auto* h = dynamic_cast<TileHost*>(w)) return h;
    return nullptr;
}

// Lines of a press that cannot stay go again; the last line is current and shown.
void dropLines(TileHost& host, const std::vector<long long>& keys) {
    cashier::SaleDesk& d = host.desk();
    for (long long k : keys) {
        // The key is compared again after the move, so that a key no longer in the sale does not
        // delete whichever line happens to be current.
        d.goLine(k);
        if (d.currentPkno() == k) d.items().deleteRow();
    }
    // The totals still count the deleted lines until this runs, so it comes before anything is
    // shown.
    d.recount();
    d.goLine(0);
    d.items().goBottom();
    d.showTileLine(d.currentPkno());
    host.linesChanged();
}

}  // namespace

KitPress kitPressOf(const QVariantMap& vars) {
    KitPress p;
    p.goodno = std::string(cp950::trim(vars.value("goodno").toString().toStdString()));
    p.price = num(vars.value("price"));
    p.cost = num(vars.value("cost"));
    p.stax = num(vars.value("stax"));
    // A quantity that is absent or unreadable counts as one kit; the other numbers fall back to
    // zero.
    p.qty = num(vars.value("qty"), Decimal(1));
    p.pkno = vars.value("pkno").toLongLong();
    p.lineNo = num(vars.value("line_no"));
    return p;
}

bool addKit(TileHost& host, const KitPress& p) {
    cashier::SaleDesk& d = host.desk();
    db::Cursor& h = d.outp();
    // The tile took the key for the goods line: it is handed back to the sale's next line. A key a
    // line already holds is never given again, as the next key passes every line's.
    const long long taken = h.integer("imaxno");
    // With pkno 8 and imaxno 8, the counter goes back to 7 and the desk's next line gets key 8
    // again. If another line has taken a key since, imaxno is already past 8 and stays as it is.
    if (p.pkno > 0 && taken == p.pkno) h.replace("imaxno", static_cast<int64_t>(p.pkno - 1));
    const long long k = d.addTileLine(p.goodno);  // unknown or stopped goods, no key left: said
    if (k == 0) {
        // No line was made, so the counter returns to the tile's value: from 7 back to 8 in the
        // case above.
        if (h.integer("imaxno") < taken) h.replace("imaxno", static_cast<int64_t>(taken));
        host.linesChanged();
        return false;
    }
    // Extras are kept by line key, and this key may have been used before; old entries must not
    // attach to the new line.
    host.lineExtras.erase(k);
    db::Cursor& l = d.items();
    // The quantity, the price and the line's amount fit their fields, or the line goes again.
    const auto amount = Decimal::computed([&] { return p.qty * p.price; });
    // This must pass before the fields are written: the amount is dereferenced further down, which
    // is valid only when the multiplication gave a result.
    if (!ui::NumberPut()
             .check(l, "tradeqty", "數量", p.qty)
             .check(l, "saleprice", "單價", p.price)
             .check(l, "gamount", "金額", amount)
             .fits()) {
        dropLines(host, {k});
        return false;
    }
    // Without a positive number from the tile, the line keeps the number it has.
    if (p.lineNo.sign() > 0) l.replace("line_no", p.lineNo);
    l.replace("tradeqty", p.qty);
    l.replace("saleprice", p.price);
    l.replace("saleprice2", p.price);
    l.replace("cost", p.cost);
    l.replace("stax", p.stax);
    l.replace("gamount", *amount);

    // Each component gets its per-kit quantity times the kit's quantity, at price zero. A kit
    // without a BOM row gives an empty list, and the goods line then stands alone.
    std::vector<long long> added = addComponentLines(host, p.goodno, p.qty);
    // The goods line joins the list so that a refusal below removes it together with its
    // components.
    added.insert(added.begin(), k);
    if (!d.showTileLine(k)) {
        dropLines(host, added);
        d.sayRefusal();
        return false;
    }
    // Adding components moves the cursor, so the kit's goods line is made current again.
    d.goLine(k);
    host.linesChanged();
    return true;
}

KitWindow::KitWindow(TileHost& host, KitPress press, QWidget* parent)
    : StdForms("bomadd", parent, cashier::callerSessionOf(parent)), host_(host), press_(std::move(press)) {
    db::Database& shop = host_.desk().db();
    const auto goods = cashier::readGoods(shop, press_.goodno);
    const int qtyDec = host_.desk().dec.qty;
    const int priceDec = host_.desk().dec.price;
    QGridLayout* lay = cashier::keypadFrame(*this, ui::tr2("組合商品", "Kit"));
    lay->addWidget(cashier::keypadTitle(Form1(), ui::tr2("組合商品", "Kit") + "  " + q(press_.goodno) + " " +
                                                     q(goods ? goods->goodname : std::string())),
                   0, 0, 1, 2);
    lay->addWidget(
        ui::touchLabel(Form1(), "slabel1",
                       ui::tr2("數量 ", "Qty ") + q(press_.qty.toString(qtyDec)) +
                           ui::tr2("    單價 ", "    Price ") + q(press_.price.toString(priceDec))),
        1, 0, 1, 2);

    // The components as the lines will hold them.
    std::vector<cashier::Record> rows;
    // The same BOM check, BITEM filter and order as in addComponentLines, so the list matches what
    // confirming will add. Change both together.
    db::Database& tiles = host_.tileData();
    if (cashier::readFirst(tiles, "BOM", db::Sql(R"("prodno" = ?)"), {cashier::keyText(press_.goodno, 20)},
                           R"("prodno")"))
        rows = cashier::readRows(tiles, "BITEM", db::Sql(R"("prodno" = ?)"),
                                 {cashier::keyText(press_.goodno, 20)}, R"("line_no", "_recno")");
    parts_ = new QTableWidget(static_cast<int>(rows.size()), 3, Form1());
    parts_->setObjectName("grid1");
    parts_->setHorizontalHeaderLabels(
        {ui::tr2("品號", "Goods"), ui::tr2("品名", "Name"), ui::tr2("數量", "Qty")});
    parts_->verticalHeader()->hide();
    parts_->verticalHeader()->setDefaultSectionSize(ui::kTouchRow);
    parts_->horizontalHeader()->setStretchLastSection(true);
    parts_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    parts_->setSelectionMode(QAbstractItemView::NoSelection);
    parts_->setFocusPolicy(Qt::NoFocus);
    parts_->setColumnWidth(0, 160);
    parts_->setColumnWidth(1, 260);
    ui::setPixelFont(parts_, 20);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const cashier::Record& b = rows[static_cast<size_t>(r)];
        const std::string part(cp950::trim(b.text("goodno")));
        const auto pg = cashier::readGoods(shop, part);
        parts_->setItem(r, 0, new QTableWidgetItem(q(part)));
        parts_->setItem(r, 1, new QTableWidgetItem(q(pg ? pg->goodname : std::string())));
        // Two per kit and a press of three kits show 6. A component the shop does not hold is
        // still listed, with a blank name.
        auto* n = new QTableWidgetItem(q((b.num("bomqty") * press_.qty).toString(qtyDec)));
        n->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        parts_->setItem(r, 2, n);
    }
    parts_->setMinimumSize(560, 300);
    lay->addWidget(parts_, 2, 0, 1, 2);

    QPushButton* no = ui::touchButton(Form1(), "cancelbtn", ui::tr2("取消", "Cancel"), 140, 64);
    QPushButton* yes = ui::touchButton(Form1(), "okbtn", ui::tr2("確定", "OK"), 140, 64);
    yes->setStyleSheet(ui::confirmButtonStyle());
    connect(no, &QPushButton::clicked, this, [this] { cancel(); });
    connect(yes, &QPushButton::clicked, this, [this] { confirm(); });
    lay->addWidget(no, 3, 0, Qt::AlignRight);
    lay->addWidget(yes, 3, 1, Qt::AlignLeft);
    adjustSize();
}

void KitWindow::confirm() {
    // The window closes even when the kit is refused; another attempt needs a new press of the
    // tile.
    added_ = addKit(host_, press_);
    done(added_ ? 1 : 0);
}

void KitWindow::cancel() {
    added_ = false;
    done(0);
}

void registerKitWindow() {
    ui::registerWindow("bomadd", "組合商品", [](QWidget* parent, const QVariantList& args) -> QVariant {
        TileHost* host = hostOf(parent);
        if (!host) {
            // Only a sale screen's tile press has a sale and a key for the kit.
            core::msgbox("S 組合商品須由銷售畫面的商品鍵開啟");
            return QVariantMap{{"lnRet_ok", 0}};
        }
        KitWindow w(*host, kitPressOf(args.value(0).toMap()), parent);
        w.run();
        // The answer comes from added(), which starts false and turns true only after a successful
        // addKit, so a window closed without either button also reports 0.
        return QVariantMap{{"lnRet_ok", w.added() ? 1 : 0}};
    });
}

}  // namespace hd::tiles
