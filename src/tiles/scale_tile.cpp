/*
 * Turns a pressed tile's goods into the weighing screen's fields or into a new sale line. The
 * weight functions give a net quantity and a remark text, and displayedWeight later reads that
 * text back for the eight-digit display. pressTareTile works through the desk's shared line
 * cursor, so its order matters: weigh and refuse a bad weight, add the line, check the numbers,
 * write them, show the line, then drive the displays. A line that fails after it was added is
 * deleted before the refusal is told.
 */
#include "tiles/scale_tile.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVariantMap>

#include "cashier/reads.h"
#include "cashier/sale_desk.h"
#include "core/globals.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "documents/sale_document.h"
#include "platform/device/price_display.h"
#include "platform/device/scale.h"
#include "platform/text/cp950.h"
#include "platform/text/trimmed.h"
#include "tiles/goods_press.h"
#include "tiles/sale_lines.h"
#include "tiles/weighing.h"
#include "ui/forms/number_put.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"

namespace hd::tiles {

namespace {

// Example: 600 grams / 37.5 = 16 taels = 1 catty.
const Decimal kTaelsPerCatty(16);
const Decimal kGramsPerTael = *Decimal::parse("37.5");

// The first row of `table` under this goods number, or nothing; callers must allow for goods
// without a row.
std::optional<cashier::Record> byGoodno(db::Database& db, const char* table, const std::string& goodno) {
    return cashier::readFirst(db, table, db::Sql(R"("goodno" = ?)"), {cashier::keyText(goodno, 20)},
                              R"("goodno")");
}

// Whole part of a value that is not negative.
long long whole(const Decimal& d) {
    return d.trunc(0).toInt();
}

// The number a weight text holds at the front of `s` ("10兩6" -> 10); 0 without one.
long long leadingNumber(std::string_view s) {
    long long n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
    }
    return n;
}

// Right-aligned in four places: 7 gives three blanks and "7", 0 gives four blanks, and 12345 keeps
// only its last four digits, "2345".
std::string fourPlaces(long long n) {
    if (n == 0) return "    ";
    std::string t = std::to_string(n % 10000);
    return std::string(4 - t.size(), ' ') + t;
}

}  // namespace

// ---------------------------------------------------------------- weights

NetWeight cattyWeight(const Decimal& reading, bool grams, const Decimal& tare, bool showTare) {
    // Everything is brought to taels before subtracting, because the tare is in catties while the
    // reading may be in grams. Example: 1000 grams is 26.67 taels; less a tare of 0.1 catty (1.6
    // taels) that leaves about 25.07.
    const Decimal tareTaels = tare * kTaelsPerCatty;
    const Decimal readTaels = grams ? reading / kGramsPerTael : reading * kTaelsPerCatty;
    const Decimal net = readTaels - tareTaels;
    NetWeight w;
    // Set before the early return, so a net of zero or less still reaches the caller as a
    // quantity, with an empty text. The caller refuses by that quantity.
    w.quantity = (net / kTaelsPerCatty).round(3);
    if (net.sign() <= 0) return w;
    // Catties and taels are cut, not rounded, so the text never tells more than was weighed:
    // 26.656 taels are 1 catty and 10.656 taels, and the mace digit is 6, giving "1斤10兩6". A
    // remainder under one mace still prints a digit, so 9.07 taels read "9兩0".
    const long long catties = whole(net / kTaelsPerCatty);
    const Decimal taels = net - Decimal(catties) * kTaelsPerCatty;
    if (catties != 0) w.text = std::to_string(catties) + "斤";
    w.text += std::to_string(whole(taels)) + "兩";
    // The mace: the first decimal of the taels, none when they are whole.
    if (taels != taels.trunc(0)) w.text += std::to_string(whole((taels - taels.trunc(0)) * Decimal(10)));
    // Rounding to whole taels touches only this text: a tare of 1.6 taels reads 2 here, but 1.6
    // was subtracted above.
    if (showTare && !tare.isZero()) w.text += "載具重:" + tareTaels.round(0).toString(0) + "兩";
    return w;
}

// Reading and tare are taken to be in the same unit; nothing is converted. As in catty mode the
// quantity may come out zero or negative, and the caller has to refuse it.
NetWeight plainWeight(const Decimal& reading, const Decimal& tare, bool showTare) {
    NetWeight w{(reading - tare).round(3), "   "};
    if (showTare && !tare.isZero()) w.text += "載具重:" + tare.round(0).toString(0);
    return w;
}

// Works because leadingNumber stops at the first character that is not a digit. For "1斤10兩6" it
// finds 1, then 10 after the 斤, and stops at 兩, so the mace and any tare note behind it are
// dropped. A text with neither 斤 nor 兩 gives an empty string.
std::string displayedWeight(std::string_view text) {
    std::string shown;
    if (const size_t c = text.find("斤"); c != std::string_view::npos)
        shown = fourPlaces(leadingNumber(text)) +
                fourPlaces(leadingNumber(text.substr(c + std::string("斤").size())));
    else if (text.find("兩") != std::string_view::npos)
        shown = "    " + fourPlaces(leadingNumber(cp950::trim(text)));
    return std::string(cp950::trim(shown));
}

// ---------------------------------------------------------------- the weighing-screen tile

void pressWeighTile(WeighHost& host, std::string_view code) {
    const std::string text(cp950::trim(code));
    if (text.empty()) return;
    WeighFields& f = host.fields();
    if (const std::optional<cashier::Goods> goods = cashier::findGoodsByText(host.data(), text)) {
        const auto row = byGoodno(host.data(), "GOODS", goods->goodno);
        const auto extra = byGoodno(host.tileData(), "GOODSW", goods->goodno);
        f.goodno = goods->goodno;
        // The GOODS row is preferred for the name; without it the name found with the code is
        // used, and the specification and unit are left blank.
        f.name = row ? hd::trimmed(row->text("goodname")) : goods->goodname;
        f.spec = row ? hd::trimmed(row->text("spec")) : "";
        f.unit = row ? hd::trimmed(row->text("unit")) : "";
        f.wunit = extra ? hd::trimmed(extra->text("wunit")) : "";
        f.wgprice = extra ? extra->num("wgprice") : Decimal();
        f.count = Decimal(1);
        // With the scale switched off the weight stays 1.
        Decimal weight(1);
        if (settings::on(settings::named::scaleTileScale)) {
            weight = device::readWeightTries(host.scale(), settings::number(settings::named::scaleTilePort),
                                             settings::number(settings::named::scaleTileTries));
            // A zero reading is told but does not stop the press: the goods stay filled in and the
            // weight field becomes 0.
            if (weight.isZero()) host.tell(kNoWeight);
        }
        f.weight = weight;
    }
    // Reached for an unknown code too, so the input box is ready for the next entry; only a blank
    // code returns earlier and leaves it alone.
    f.input.clear();
    f.mode = "商品";
    host.focusInput();
}

WeighTile::WeighTile(WeighHost& host, const QString& name, QWidget* parent)
    : GoodsTile(name, parent), host_(host) {}

int WeighTile::priceDecimals() const {
    return cashier::Decimals::inForce().price;
}

// ---------------------------------------------------------------- the tare tile

Decimal TareHost::chooseTare() {
    // The host need not be a widget itself, so the cast may give null for the window's parent.
    return chooseTareIn(dynamic_cast<QWidget*>(this));
}

namespace {

// The eight-digit display after a tare-tile press of line `key`: the unit price, the total or the
// weight shown, by 0/171.
void showOnEightDigits(TareHost& host, long long key) {
    cashier::SaleDesk& d = host.desk();
    db::Cursor& l = d.items();
    if (device::SerialPort* p = host.priceDisplay();
        p && settings::invoiceWizard() && settings::on(settings::named::scaleTileInvoice)) {
        // Moves the cursor to the pressed line, since the price, quantity and remark below are
        // read from the current row.
        d.goLine(key);
        const int by = settings::choice(settings::named::poleShows);
        if (by == 0) {
            device::showOnPriceDisplay(*p, l.num("saleprice").round(d.dec.price).toString(d.dec.price), '1');
        } else if (by == 1) {
            device::showOnPriceDisplay(*p, d.outp().num("tamount").round(d.dec.amount).toString(d.dec.amount),
                                       '2');
        } else if (by == 2) {
            const std::string shown =
                settings::on(settings::named::weightInCatties) && settings::on(settings::named::weightAsText)
                    ? displayedWeight(l.str("rem"))
                    : l.num("tradeqty").round(d.dec.qty).toString(d.dec.qty);
            device::showOnPriceDisplay(*p, shown, '2');
        }
    }
}

}  // namespace

// Returns true only once the line is complete and accepted by the desk; every other way out leaves
// no new line behind.
bool pressTareTile(TareHost& host, std::string_view code) {
    const std::string text(cp950::trim(code));
    if (text.empty()) return false;
    cashier::SaleDesk& d = host.desk();
    const DeskOutputsHeld held(d);  // the tile writes its own displays
    const std::optional<cashier::Goods> goods = cashier::findGoodsByText(d.db(), text);
    const auto row = goods ? byGoodno(d.db(), "GOODS", goods->goodno) : std::nullopt;

    // What is refused leaves the sale as it was; the totals and displays are shown again.
    // Its customer display follows the station's own setting: the positions its switches have
    // elsewhere hold the attendance and ticket modules' switches in this system.
    auto refuse = [&](const core::Outcome& why) {
        host.tell(why);
        d.showTileLine(d.outp().integer("imaxno"));
        showOnCustomerDisplay(host, TileDisplay::Station);
        host.linesChanged();
        return false;
    };
    if (!goods || !row)
        return refuse(core::Outcome::info(core::globals().english()
                                              ? "The absence of such goods, please re-enter"
                                              : "無此貨品,請重新輸入"));
    const auto extra = byGoodno(host.tileData(), "GOODSW", goods->goodno);
    auto extraNum = [&](const char* f) { return extra ? extra->num(f) : Decimal(); };
    const bool weighed = weighedAtPress(host, goods->goodno);

    // Goods that are not weighed go on as quantity 1 with a remark of three blanks.
    Decimal qty(1);
    std::string weightText = "   ";
    if (weighed) {
        const Decimal r = readTileScale(host.scale()).weight;
        if (!r.isZero()) {
            const Decimal tare = settings::on(settings::named::scaleTare) && extra->integer("taremk") == 1
                                     ? host.chooseTare()
                                     : row->num("gw");
            const bool showTare = settings::on(settings::named::scaleTareShown);
            const NetWeight w =
                settings::on(settings::named::weightAsText)
                    ? cattyWeight(r, settings::choice(settings::named::cattyForm) == 2, tare, showTare)
                    : plainWeight(r, tare, showTare);
            qty = w.quantity;
            weightText = w.text;
        } else {
            qty = Decimal();
        }
        // A reading at or under the tare is no weight either: a line never weighs less than nothing.
        if (qty.sign() <= 0) return refuse(kNoWeight);
    }

    // Key 0 means no line was added, so there is nothing to delete and the screen is only redrawn.
    const long long key = d.addTileLine(goods->goodno);
    if (key == 0) {
        host.linesChanged();
        return false;
    }
    Decimal price = row->num("listprice");
    if (extra) {
        const Date from = extra->date("probdate"), to = extra->date("proedate"),
                   today = core::globals()._xtoday;
        // Both dates must be set, and both end days count: with the 1st to the 7th, the promotion
        // price still holds on the 7th.
        if (!from.isEmpty() && !to.isEmpty() && from <= today && today <= to) price = extra->num("proprice");
    }
    // A missing or zero pqty counts as 1, so that wtradeqty equals the quantity instead of falling
    // to 0. Example: quantity 1.5 with pqty 12 gives 18.
    const Decimal pqty = extraNum("pqty").isZero() ? Decimal(1) : extraNum("pqty");
    db::Cursor& l = d.items();
    // A weight the line cannot hold does not stay on the sale.
    if (const core::Outcome r =
            ui::NumberPut()
                .check(l, "tradeqty", "數量", qty)
                .check(l, "wtradeqty", "數量", Decimal::computed([&] { return qty * pqty; }))
                .refusal()) {
        // The row goes before refuse runs, because refuse shows the sale again and must not find
        // the rejected line there.
        d.goLine(key);
        l.deleteRow();
        return refuse(r);
    }
    // These writes go to the current row, so the cursor must still stand on the line added above.
    l.replace("tradeqty", qty.round(3));
    l.replace("saleprice", price);
    l.replace("saleprice2", price);
    // showOnEightDigits reads the weight back from this remark.
    l.replace("rem", cp950::cut(weightText, 40));
    l.replace("cost", row->num("cost"));
    l.replace("stax", row->num("stax"));
    l.replace("wtradeqty", (qty * pqty).round(3));
    l.replace("goodno2", extra ? hd::trimmed(extra->text("pgoodno")) : std::string());
    // The desk may still reject the finished line; it is then removed, and the desk's own reason
    // is told.
    if (!d.showTileLine(key)) {
        d.goLine(key);
        l.deleteRow();
        return refuse(d.refusal());
    }
    showOnCustomerDisplay(host, TileDisplay::Station);
    host.linesChanged();

    showOnEightDigits(host, key);
    return true;
}

TareTile::TareTile(TareHost& host, const QString& name, QWidget* parent) : QWidget(parent), host_(host) {
    setObjectName(name);
    image1_ = new QLabel(QString::fromUtf8("秤"), this);  // the tile's own picture, whatever the goods
    image1_->setObjectName("Image1");
    image1_->setAlignment(Qt::AlignCenter);
    image1_->setStyleSheet("QLabel { background: #e8f1e4; color: #5b7f4c; font-size: 30px; }");
    slabel1_ = new QLabel(this);
    slabel1_->setObjectName("Slabel1");
    slabel1_->setWordWrap(true);
    slabel1_->setAlignment(Qt::AlignCenter);
    slabel1_->setStyleSheet("QLabel { font-size: 15px; }");
    stextbox1_ = displayBox(this, "Stextbox1", Qt::AlignRight | Qt::AlignVCenter);
    stextbox1_->setText("0");
    // An invisible-role surface over the whole tile takes the press, wherever on the tile it
    // lands.
    shape3_ = pressSurface(this, "1px solid #b9b09a", [this] { press(); });
    resize(120, 110);
}

// The three parts always fill the height: at 110 the picture takes 55, the price box 22 and the
// name the remaining 33. The press surface is raised last so that it stays above them.
void TareTile::resizeEvent(QResizeEvent*) {
    const int w = width(), h = height(), box = std::max(20, h / 5);
    image1_->setGeometry(0, 0, w, h / 2);
    slabel1_->setGeometry(0, h / 2, w, h - h / 2 - box);
    stextbox1_->setGeometry(2, h - box, w - 4, box);
    shape3_->setGeometry(0, 0, w, h);
    shape3_->raise();
}

void TareTile::refresh() {
    slabel1_->setText(QString::fromStdString(pgoodname));
    stextbox1_->setText(QString::fromStdString(pprice.toString(host_.desk().dec.price)));
    pshowpic = host_.showPictures();
    pshowpri = host_.showPrices();
    const bool empty = cp950::trim(pgoodno).empty();
    stextbox1_->setVisible(!empty);
    slabel1_->setVisible(!empty);
    pshowname = pshowpic;
    // With prices on, a tile with goods keeps its box even at price 0, as it was made visible
    // above; with prices off the box is hidden whatever the goods.
    if (pshowpri) {
        if (!pprice.isZero()) stextbox1_->show();
    } else {
        stextbox1_->hide();
    }
}

}  // namespace hd::tiles
