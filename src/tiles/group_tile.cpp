#include "tiles/group_tile.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVariantMap>
#include <algorithm>

#include "cashier/cashier_rules.h"
#include "cashier/reads.h"
#include "cashier/sale_desk.h"
#include "core/globals.h"
#include "core/handover.h"
#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "platform/device/scale.h"
#include "platform/device/serial_port.h"
#include "platform/device/text_forms.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "tiles/goods_press.h"
#include "tiles/goods_tile.h"
#include "tiles/sale_lines.h"
#include "tiles/scale_tile.h"
#include "tiles/tax_tile.h"
#include "tiles/tile_pole.h"
#include "tiles/weighing.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"

namespace hd::tiles {

namespace {

// The goods line goes in as the plain tile puts it: priced by 6/336 (cost 6/339), not discounted when
// flagged so, merged by 6/338; the host's edit is not run, and the tile writes its displays itself.
constexpr TileRules kGroupGoods{
    .price = kPlainTilePrice, .merge = settings::named::plainTileMerge, .kitWindow = true, .nodismk = true};

// PROMO rows of the goods whose days hold `day` and whose times hold `hhmm`.
std::vector<cashier::Record> promotionsOf(TileHost& host, const std::string& goodno, const Date& day,
                                          const std::string& hhmm, bool matching, db::SqlLiteral order) {
    std::vector<cashier::Record> out;
    cashier::eachRow(
        host.tileData(), "PROMO", db::Sql(R"("goodno" = ? AND "pbdate" <= ? AND "pedate" >= ?)"),
        {cashier::keyText(goodno, 20), day.toIso(), day.toIso()}, order, [&](const cashier::Record& r) {
            const std::string from(cp950::trim(r.text("pbtime"))), to(cp950::trim(r.text("petime")));
            if ((r.integer("promtype") == 2) == matching && hhmm >= from && hhmm <= to) out.push_back(r);
            return true;
        });
    return out;
}

void setLine(cashier::SaleDesk& d, const std::string& goodno, const Decimal& qty, const Decimal& price) {
    db::Cursor& l = d.items();
    l.replace("goodno", goodno);
    l.replace("tradeqty", qty);
    l.replace("saleprice", price);
    l.replace("saleprice2", price);
}

// The matching promotion: the pairing picked in `getpromo`, its goods added at the special price, or
// at the list price with a discount line of the discount goods 6/353(20).
void matchingPromotion(TileHost& host, const std::string& key, const Decimal& qty) {
    cashier::SaleDesk& d = host.desk();
    db::Cursor& h = d.outp();
    const auto rows =
        promotionsOf(host, key, h.value("tradedate").date(), std::string(cp950::trim(h.str("tradetime"))),
                     true, R"("pedate", "pbtime", "promtype", "_recno")");
    if (rows.empty()) return;
    QVariantList offered;
    for (const cashier::Record& r : rows)
        offered.push_back(QVariantMap{{"promono", q(std::string(cp950::trim(r.text("promono"))))},
                                      {"goodno2", q(std::string(cp950::trim(r.text("goodno2"))))},
                                      {"promorem", q(std::string(cp950::trim(r.text("promorem"))))}});
    const QVariantMap back =
        ui::openWindow("getpromo", host.window(),
                       {QVariantMap{{"lcPromono", QString(10, ' ')}, {"rows", offered}}}, "搭配促銷")
            .toMap();
    const std::string chosen = back.value("lcPromono").toString().trimmed().toStdString();
    const cashier::Record* row = nullptr;
    for (const cashier::Record& r : rows)
        if (!chosen.empty() && cp950::trim(r.text("promono")) == chosen) row = &r;
    if (!row) return;
    const std::string goodno2(cp950::trim(row->text("goodno2")));
    const auto g2 = shopGoods(d.db(), goodno2);
    const Decimal n = highestLineNo(d);
    const bool special = row->integer("promt2") == 1;
    if (!newLine(host)) return;
    setLine(d, goodno2, qty, special ? row->num("mprice") : g2 ? g2->num("listprice") : Decimal());
    d.items().replace("line_no", n + Decimal(1));
    d.items().replace("cost", g2 ? g2->num("cost") : Decimal());
    if (special || !newLine(host)) return;
    const Decimal mdis = row->num("mdis");
    setLine(d, settings::text(settings::named::groupTileDiscountItem), qty, Decimal() - mdis);
    d.items().replace("line_no", n + *Decimal::parse("1.1"));
    d.items().replace("rem", "搭配促銷單品折讓(" + mdis.toString(d.dec.price) + "元)");
    d.items().replace("okind", std::string("折"));
}

// The weighing of the goods-group tile, when the goods is weighed (`GOODSW.weightmk`, 0/172 '1',
// 0/173 '0'): the reading of 0/177 tries on port 0/174 less the tare, in catties and taels with
// 0/184 '1' (the reading in catties by 0/176, else in taels), else as the number read (× 16 by
// 0/176). The tare: chosen in `gettare` (0/201 with `taremk`), or the goods' `gw`.
struct GroupWeighing {
    Weighing weighing;
    Decimal tare;           // of this weighing, in catties (gnote1)
    std::string shortText;  // the catties and taels without the tare note, for the customer display
};
std::optional<GroupWeighing> weighGroup(TileHost& host, const cashier::Record& goods) {
    const std::string goodno(cp950::trim(goods.text("goodno")));
    if (!weighedAtPress(host, goodno)) return std::nullopt;
    GroupWeighing g;
    const Decimal r = readTileScale(host.scale()).weight;
    if (r.isZero()) return g;
    const bool taremk = goodsFlag(host, goodno, "taremk", "GOODSW") == 1;
    Decimal lnGw = goods.num("gw");
    if (settings::on(settings::named::askTare) && taremk) lnGw = chooseTareIn(host.window());
    const bool showTare = settings::on(settings::named::tareShown) && !lnGw.isZero();
    const bool catties = settings::on(settings::named::weightInCatties);
    if (settings::on(settings::named::weightAsText)) {
        const Decimal tare = taremk ? lnGw : Decimal();
        const NetWeight w = cattyWeight(catties ? r : r / Decimal(16), false, tare, showTare);
        g.weighing = {w.quantity, w.text};
        g.tare = tare;
        g.shortText = showTare ? cattyWeight(catties ? r : r / Decimal(16), false, tare, false).text : w.text;
    } else {
        const Decimal rr = catties ? r * Decimal(16) : r;
        g.weighing.quantity = (rr - (taremk ? lnGw : Decimal())).round(3);
        g.weighing.text = "   ";
        if (showTare) g.weighing.text += "載具重:" + lnGw.toString(host.desk().dec.qty);
        g.tare = lnGw;
    }
    return g;
}

// A goods group: a line for each member goods picked, each numbered by its key; none for the group.
long long groupLines(TileHost& host, const cashier::Record& group) {
    cashier::SaleDesk& d = host.desk();
    const std::string key(cp950::trim(group.text("goodno")));
    std::vector<cashier::Record> members;
    QVariantList listed;
    cashier::eachRow(
        host.tileData(), "GOODSX", db::Sql(R"("gitemno" = ?)"), {cashier::keyText(key, 20)}, R"("goodno")",
        [&](const cashier::Record& x) {
            if (auto g = shopGoods(d.db(), std::string(cp950::trim(x.text("goodno"))))) {
                listed.push_back(QVariantMap{{"goodno", q(std::string(cp950::trim(g->text("goodno"))))},
                                             {"goodname", q(std::string(cp950::trim(g->text("goodname"))))},
                                             {"listprice", q(g->num("listprice").toString(d.dec.price))},
                                             {"selmk", 0}});
                members.push_back(std::move(*g));
            }
            return true;
        });
    if (members.empty()) {
        host.tell(core::Outcome::info("此貨組尚未建立明細"));
        return 0;
    }
    const QVariantMap back =
        ui::openWindow("lookpgitemno", host.window(), {2, 2, q(key), listed}, "貨組明細").toMap();
    if (back.value("cShowmk").toString().trimmed() == "NOSHOW") return 0;
    const QStringList picked = back.value("selected").toStringList();
    // Each member's own prices for the sale's member, with the group's discount factor and flag.
    const PriceTerms terms{.noDiscount = goodsFlag(host, key, "nodismk") == 1,
                           .goodsRate = rateOf(group.num("discrate"))};
    const std::string ctmno(cp950::trim(d.outp().str("ctmno")));
    const Date today = d.clock()().date;
    long long last = 0;
    for (const cashier::Record& g : members) {
        const std::string goodno(cp950::trim(g.text("goodno")));
        if (!picked.contains(q(goodno))) continue;
        const Decimal price =
            choosePrice(d.db(), host.tileData(), kPlainTilePrice, g, ctmno, today, d.dec.price, terms).price;
        const long long k = newLine(host);
        if (!k) break;
        db::Cursor& l = d.items();
        l.replace("line_no", Decimal(k));
        l.replace("goodno", goodno);
        l.replace("goodname2", std::string(cp950::trim(g.text("goodname"))));
        l.replace("tradeqty", Decimal(1));
        l.replace("unit", g.text("unit"));
        l.replace("saleprice", price);
        l.replace("gamount", price);
        last = k;
    }
    return last;
}

// The pole display by 1/387. Layout '0' with 0/200 '!' tells the line's remark (its weight) in place
// of the quantity: the first 14 bytes of the remark in full width, kept to 14 bytes so the amount
// always fits, full-width blanks, then the line amount, 30 bytes in all. In server mode layout '0'
// goes on the eight-digit display's port, which the host keeps open.
void groupPole(TileHost& host) {
    cashier::SaleDesk& d = host.desk();
    const PoleLayout layout = typeLayout(settings::choice(settings::named::poleKind),
                                         settings::on(settings::named::poleShowsTotal));
    const std::string rem =
        d.hasCurrentLine() ? std::string(cp950::trim(d.items().str("rem"))) : std::string();
    const bool remark = settings::on(settings::named::poleRemark) && !rem.empty();
    if (layout.text != '0' || (!host.serverMode() && !remark)) {
        showOnPole(host, layout);
        return;
    }
    std::string name;
    Decimal qty, amount;
    if (d.hasCurrentLine()) {
        if (const auto g = cashier::readGoods(d.db(), d.items().str("goodno"))) name = g->goodname;
        qty = d.items().num("tradeqty");
        amount = (qty * d.items().num("saleprice")).round(d.dec.amount);
    }
    std::optional<std::string> frame =
        poleFrame(layout, name, qty, amount, d.outp().num("tamount"), d.dec.qty, d.dec.amount);
    if (!frame) return;
    if (remark) {
        const std::string said = cp950::cut(device::fullWidth(cp950::cut(rem, 14)), 14);
        const std::string gap(static_cast<size_t>(16 - cp950::width(said)) / 2, ' ');
        const std::string part = said + device::fullWidth(gap + poleNumber(amount, 7, d.dec.amount));
        *frame = "\f" + cp950::substr(*frame, 2, 30) + cp950::pad(part, 30) + cp950::substr(*frame, 62, 30);
    }
    const std::string bytes = cp950::toCp950(*frame);
    if (host.serverMode()) {
        device::SerialPort* eight = host.priceDisplay();
        if (eight && !eight->write(bytes)) d.noteFailure("客顯器", eight->lastError());
        return;
    }
    const device::SendResult r = device::transmit(d.zdmscom, d.pdispport, bytes, device::FlowControl::None);
    if (r.failed()) d.noteFailure("客顯器", r.error);
}

// The customer display after the lines were handed over: the second text line with this press's weight
// (0/184 '1'), and the gross, tare and net weight of a press that weighed its goods.
void groupHandover(TileHost& host, const std::optional<GroupWeighing>& weighed) {
    cashier::SaleDesk& d = host.desk();
    if (!d.hasCurrentLine()) return;
    const Decimal qty = d.items().num("tradeqty"), price = d.items().num("saleprice");
    const std::optional<std::string> weight =
        settings::on(settings::named::weightAsText)
            ? std::optional<std::string>(weighed ? weighed->shortText : std::string())
            : std::nullopt;
    core::HandoverWeights w;
    if (weighed && weighed->weighing.quantity.sign() > 0) {
        w.net = qty.round(d.dec.qty);
        w.tare = weighed->tare;
        w.gross = w.net + w.tare;
        if (const auto g = shopGoods(d.db(), std::string(cp950::trim(d.items().str("goodno")))))
            w.unit = std::string(cp950::trim(g->text("unit")));
    }
    if (!core::showWeighing(core::scrLine2(qty, price, weight), w))
        d.noteFailure("客顯資料", "秤重資料無法寫入");
}

}  // namespace

bool pressGroupTile(TileHost& host, std::string_view code) {
    const std::string key(cp950::trim(code));
    if (key.empty()) return true;
    cashier::SaleDesk& d = host.desk();
    const DeskOutputsHeld held(d);  // the tile writes its own displays
    db::Database& shop = d.db();
    auto end = [&host] {
        host.tileBoxes.inputMode = cashier::modeWord(cashier::SearchMode::Goods);
        host.focusInput();
    };
    std::string goodno = resolveGoods(shop, key);
    std::optional<cashier::Record> goods = shopGoods(shop, goodno);
    if (goods && goods->integer("stopmark") == 1) {
        host.tell(core::Outcome::info("此貨號已停售"));
        end();
        return false;
    }
    if (goods && settings::localTilePacks())
        if (const auto chosen = packChoice(host, goodno, true); chosen && *chosen != goodno) {
            goodno = *chosen;
            goods = shopGoods(shop, goodno);
        }
    const visits::Instant now = d.clock()();
    if (goods && settings::on(settings::named::promotions) && settings::on(settings::named::promotionHint)) {
        QVariantList hints;
        for (const cashier::Record& r :
             promotionsOf(host, goodno, now.date, now.time().substr(0, 5), false, R"("_recno")"))
            hints.push_back(QVariantMap{{"promono", q(std::string(cp950::trim(r.text("promono"))))},
                                        {"pbdate", q(r.date("pbdate").toIso())},
                                        {"pedate", q(r.date("pedate").toIso())},
                                        {"promorem", q(std::string(cp950::trim(r.text("promorem"))))}});
        if (!hints.isEmpty())
            ui::openWindow("lookpromorem", host.window(), QVariantList{QVariant(hints)}, "促銷提示");
    }

    long long touched = 0;
    Decimal quantity(1);  // the press's quantity: the weight, or 1
    const bool group = goods && goodsFlag(host, goodno, "gpmark") == 1;
    std::optional<GroupWeighing> weighed;
    if (!goods) {
        pressGoods(host, key, kGroupGoods);  // says the goods is unknown
    } else if (!group) {
        const long long before = d.outp().integer("imaxno");
        weighed = weighGroup(host, *goods);
        if (weighed) quantity = weighed->weighing.quantity;
        if (weighed && quantity.sign() <= 0) {
            host.tell(kNoWeight);
        } else if (!pressGoods(host, goodno, kGroupGoods,
                               weighed ? std::optional<Weighing>(weighed->weighing) : std::nullopt)) {
            // A kit went to the kit window, which took the next key: the press ends on its line.
            if (d.outp().integer("imaxno") > before) touched = d.currentPkno();
        } else {
            touched = d.currentPkno();
            db::Cursor& l = d.items();
            // The pack: its quantity in base units on the line, and its base goods on a new line.
            Decimal pqty = goodsNumber(host, goodno, "pqty", "GOODSW");
            if (pqty.isZero()) pqty = Decimal(1);
            l.replace("wtradeqty", (l.num("tradeqty") * pqty).round(d.dec.qty));
            if (touched > before) l.replace("goodno2", goodsText(host, goodno, "pgoodno", "GOODSW"));
            if (touched > before && weighed) l.replace("gnote1", weighed->tare.toString(4));
            if (settings::on(settings::named::groupTileLowStock)) {
                const Decimal left = goods->num("quantity") - l.num("tradeqty");
                if (left < goods->num("safeqty"))
                    host.tell(core::Outcome::info("注意!銷售後庫存量: " + left.toString(d.dec.qty) + " 將小於安全庫存"));
            }
        }
    }
    if (goods && !host.serverMode() && settings::on(settings::named::promotions)) {
        if (quantity.sign() > 0) matchingPromotion(host, key, quantity);
    }
    if (group && !host.serverMode())
        if (const long long k = groupLines(host, *goods)) touched = k;
    if (goods && touched) askPeople(host, touched, goodno);
    // The tile drives the pole display (1/114) and the customer display (6/341, 6/342) itself, after the
    // recount.
    finishPress(host, touched,
                TaxRule{.perLine = settings::on(settings::named::plainTileTaxByLine),
                        .addedKind = cashier::kTriplicate});
    if (settings::on(settings::named::poleDisplay)) groupPole(host);
    if (settings::plainTileDisplay() && settings::plainTileHandover()) {
        showOnCustomerDisplay(host, TileDisplay::PlainTile);
        groupHandover(host, weighed);
    }
    if (settings::on(settings::named::plainTileLineEdit)) host.hostAction();
    end();
    return true;
}

GroupTile::GroupTile(TileHost& host, const QString& name, QWidget* parent) : QWidget(parent), host_(host) {
    setObjectName(name);
    shape1_ = new QFrame(this);
    shape1_->setObjectName("Shape1");
    stextbox1_ = displayBox(this, "Stextbox1", Qt::AlignRight | Qt::AlignVCenter);
    stextbox1_->setText("0");
    stextbox2_ = displayBox(this, "Stextbox2", Qt::AlignCenter);
    slabel1_ = new QLabel(this);
    slabel1_->setObjectName("Slabel1");
    slabel1_->setWordWrap(true);
    slabel1_->setAlignment(Qt::AlignCenter);
    QFont f = slabel1_->font();
    f.setPointSize(11);
    slabel1_->setFont(f);
    shape3_ = pressSurface(this, "none", [this] { press(); });
    resize(120, 100);
}

void GroupTile::resizeEvent(QResizeEvent*) {
    const int w = width(), h = height(), row = std::max(20, h / 5);
    shape1_->setGeometry(0, 0, w, h);
    slabel1_->setGeometry(4, 4, w - 8, h - 2 * row - 4);
    stextbox2_->setGeometry(2, h - 2 * row, w - 4, row);
    stextbox1_->setGeometry(2, h - row, w - 4, row);
    shape3_->setGeometry(0, 0, w, h);
    shape3_->raise();
}

void GroupTile::refresh() {
    const QString name = QString::fromStdString(pgoodname);
    slabel1_->setText(name);
    stextbox2_->setText(name);
    stextbox1_->setText(QString::fromStdString(pprice.toString(host_.desk().dec.price)));
    pshowpic = host_.showPictures();
    pshowpri = host_.showPrices();
    const bool shown = !cp950::trim(pgoodno).empty();
    for (QWidget* w : std::initializer_list<QWidget*>{stextbox1_, stextbox2_, slabel1_}) w->setVisible(shown);
    // The colour number holds red in its low byte.
    shape1_->setStyleSheet(QString("QFrame#Shape1 { background: rgb(%1, %2, %3); border-radius: 4px; }")
                               .arg(pshowcolor & 0xff)
                               .arg((pshowcolor >> 8) & 0xff)
                               .arg((pshowcolor >> 16) & 0xff));
    pshowname = pshowpic;
    stextbox1_->setVisible(pshowpri && !pprice.isZero());
    stextbox2_->setVisible(pshowname);
    QFont f = slabel1_->font();
    f.setPointSize(11);
    if (const auto size = Decimal::parse(std::string(cp950::trim(pshowsize))); size && !size->isZero())
        f.setPointSize(static_cast<int>(size->toInt()));
    if (!cp950::trim(pshowfname).empty())
        f.setFamily(QString::fromStdString(std::string(cp950::trim(pshowfname))));
    slabel1_->setFont(f);
}

}  // namespace hd::tiles
