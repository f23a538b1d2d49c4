#include "tiles/bom_tile.h"

#include <QVariantList>

#include "cashier/reads.h"
#include "cashier/sale_desk.h"
#include "core/named/advanced.h"
#include "documents/sale_document.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "platform/text/trimmed.h"
#include "tiles/goods_press.h"
#include "tiles/promotions.h"
#include "tiles/sale_lines.h"
#include "ui/forms/window_table.h"

namespace hd::tiles {

namespace {

// An ordinary goods on this tile: priced by 6/352 (cost by 1/118), raised on its line by 6/333; the
// line edit, the tax and the pole display are the press's own, after the line has its press-group key.
constexpr TileRules kOrdinary{.price = kProcessTilePrice, .merge = settings::named::processTileMerge};

// The tile's tax: the header's rate on a triplicate sale, line by line with 6/351 '1'.
TaxRule processTax() {
    return TaxRule{.perLine = settings::on(settings::named::processTileTaxByLine),
                   .addedKind = cashier::kTriplicate,
                   .headerRate = true};
}
// Its pole display by 6/343: 6/344 '0' the 30-byte full-width text, else the "PRICE:" and "TOTAL:"
// lines; it writes no customer display.
PressOutputs processOutputs() {
    PressOutputs out;
    if (settings::on(settings::named::processTilePole))
        out.pole = typeLayout(settings::on(settings::named::processTilePoleText) ? 0 : 1);
    return out;
}

std::string s(const QVariant& v) {
    return v.toString().toStdString();
}
Decimal num(const QVariant& v) {
    return Decimal::parse(v.toString().toStdString()).value_or(Decimal());
}
QVariant num(const Decimal& d) {
    return q(d.toString());
}

long long prmarkOf(db::Database& data, const std::string& goodno) {
    const auto row = cashier::readFirst(data, "GOODSW", db::Sql(R"("goodno" = ?)"),
                                        {cashier::keyText(goodno, 20)}, R"("goodno")");
    return row ? row->integer("prmark") : 0;
}

// The next press-group key of the sale, written back to the header.
long long nextBatch(db::Cursor& outp) {
    const long long b = outp.integer("bmaxno") + 1;
    outp.replace("bmaxno", static_cast<int64_t>(b));
    return b;
}

void renumber(db::Cursor& lines) {
    int n = 0;
    lines.scan([&](db::Cursor& c) {
        c.replace("line_no", Decimal(++n));
        return true;
    });
}

std::vector<ProcessItem> itemsOf(db::Database& data, const std::string& goodno) {
    std::vector<ProcessItem> out;
    for (const cashier::Record& r : cashier::readRows(data, "PRBITEM", db::Sql(R"("goodno" = ?)"),
                                                      {cashier::keyText(goodno, 20)}, R"("pkno")")) {
        ProcessItem it;
        it.pkno = r.integer("pkno");
        it.mkno = hd::trimmed(r.text("mkno"));
        if (const auto m = cashier::readFirst(data, "MAKEI", db::Sql(R"("mkno" = ?)"),
                                              {cashier::keyText(it.mkno, 10)}, R"("mkno")"))
            it.mkname = m->text("mkname");
        out.push_back(std::move(it));
    }
    return out;
}

}  // namespace

QVariantMap toVariables(const ProcessForm& f) {
    QVariantList rows;
    for (const ProcessItem& it : f.items)
        rows.push_back(QVariantMap{{"pkno", it.pkno},
                                   {"mkno", q(it.mkno)},
                                   {"mkname", q(it.mkname)},
                                   {"mkspec", q(it.mkspec)},
                                   {"chomk", it.chomk},
                                   {"saleprice", num(it.saleprice)},
                                   {"mkspec2", q(it.mkspec2)},
                                   {"pklist2", q(it.pklist2)},
                                   {"pklist3", q(it.pklist3)}});
    return {{"goodno", q(f.goodno)},
            {"goodname", q(f.goodname)},
            {"cTaliasprbitem", rows},
            {"lnTradeqty", num(f.lnTradeqty)},
            {"lnSaleprice", num(f.lnSaleprice)},
            {"lnPrtradeqty", num(f.lnPrtradeqty)},
            {"lnPramount", num(f.lnPramount)},
            {"lnCancelmk", f.lnCancelmk},
            {"lcPklist2", q(f.lcPklist2)},
            {"lcPklist3", q(f.lcPklist3)}};
}

ProcessForm fromVariables(const QVariantMap& m) {
    ProcessForm f;
    f.goodno = s(m.value("goodno"));
    f.goodname = s(m.value("goodname"));
    for (const QVariant& v : m.value("cTaliasprbitem").toList()) {
        const QVariantMap r = v.toMap();
        ProcessItem it;
        it.pkno = r.value("pkno").toLongLong();
        it.mkno = s(r.value("mkno"));
        it.mkname = s(r.value("mkname"));
        it.mkspec = s(r.value("mkspec"));
        it.chomk = r.value("chomk").toInt();
        it.saleprice = num(r.value("saleprice"));
        it.mkspec2 = s(r.value("mkspec2"));
        it.pklist2 = s(r.value("pklist2"));
        it.pklist3 = s(r.value("pklist3"));
        f.items.push_back(std::move(it));
    }
    f.lnTradeqty = num(m.value("lnTradeqty"));
    f.lnSaleprice = num(m.value("lnSaleprice"));
    f.lnPrtradeqty = num(m.value("lnPrtradeqty"));
    f.lnPramount = num(m.value("lnPramount"));
    f.lnCancelmk = m.value("lnCancelmk").toInt();
    f.lcPklist2 = s(m.value("lcPklist2"));
    f.lcPklist3 = s(m.value("lcPklist3"));
    return f;
}

void ProcessHost::openProcessForm(const std::string& name, ProcessForm& form) {
    const QVariant back =
        ui::openWindow(q(name), dynamic_cast<QWidget*>(this), {toVariables(form)}, "加工單");
    // A form that answers nothing (not built, closed) leaves the variables as they were: cancelled.
    if (back.typeId() == QMetaType::QVariantMap) form = fromVariables(back.toMap());
}

bool pressProcessTile(ProcessHost& host, std::string_view code) {
    const std::string text(cp950::trim(code));
    if (text.empty()) return false;
    cashier::SaleDesk& d = host.desk();
    const DeskOutputsHeld held(d);  // the tile writes its own displays
    const std::optional<cashier::Goods> goods = cashier::findGoodsByText(d.db(), text);

    if (!goods || prmarkOf(host.tileData(), goods->goodno) == 0) {
        const long long before = d.outp().integer("imaxno");
        const bool ok = pressGoods(host, text, kOrdinary);
        const long long key = d.outp().integer("imaxno");
        const long long pk = d.currentPkno();
        if (ok && key != before) {  // a line appended: it opens a press group of its own
            d.goLine(key);
            d.items().replace("bpkno", static_cast<int64_t>(nextBatch(d.outp())));
        }
        finishPress(host, pk, processTax(), processOutputs());
        if (ok && settings::on(settings::named::processTileLineEdit)) host.editCurrentLine();
        return ok;
    }

    // ---- a process product: the process form chooses its steps, quantity and amount
    ProcessForm form;
    form.goodno = goods->goodno;
    form.goodname = goods->goodname;
    form.items = itemsOf(host.tileData(), goods->goodno);
    host.openProcessForm(settings::on(settings::named::processTilePlainForm) ? "prbom1" : "prbom1k", form);
    if (form.lnCancelmk == 0) return false;

    std::vector<const ProcessItem*> chosen;
    std::string pklist1;
    for (const ProcessItem& it : form.items)
        if (it.chomk == 1) {
            chosen.push_back(&it);
            pklist1 += std::to_string(it.pkno) + ",";
        }

    // The product's line through the desk (stopped goods refused, the next line key), its cost and
    // special tax the goods'.
    const auto row = shopGoods(d.db(), goods->goodno);
    const long long productKey = d.addTileLine(
        goods->goodno,
        cashier::LinePrice{form.lnPramount, row ? costByRule(kProcessTilePrice, *row) : Decimal()});
    if (productKey == 0) {
        host.linesChanged();
        return false;
    }
    const long long batch = nextBatch(d.outp());
    db::Cursor& lines = d.items();
    lines.replace("tradeqty", form.lnPrtradeqty);
    lines.replace("saleprice", form.lnPramount);
    lines.replace("saleprice2", form.lnPramount);
    lines.replace("bpkno", static_cast<int64_t>(batch));
    if (row) lines.replace("stax", row->num("stax"));
    std::vector<long long> added{productKey};

    // One line for each chosen step: no goods, its name and 規格 text, the product's quantity.
    for (const ProcessItem* it : chosen) {
        const std::optional<cashier::LineKey> key = cashier::appendLine(d.outp(), lines);
        if (!key) {
            host.tell(cashier::lineKeysFull());
            break;
        }
        lines.replace("goodname2", cp950::cut("-" + hd::trimmed(it->mkname), 100));
        lines.replace("tradeqty", form.lnPrtradeqty);
        lines.replace("saleprice", Decimal());
        lines.replace("saleprice2", Decimal());
        lines.replace("rem", cp950::cut(hd::trimmed(it->mkspec), 40));
        lines.replace("okind", componentWord());
        lines.replace("bpkno", static_cast<int64_t>(batch));
        added.push_back(key->pkno);
    }
    renumber(lines);

    if (!d.showTileLine(productKey)) {
        // Totals the sale cannot hold: the press's lines do not stay.
        for (long long k : added) {
            d.goLine(k);
            if (d.currentPkno() == k) lines.deleteRow();
        }
        renumber(lines);
        d.recount();
        d.goLine(0);
        lines.goBottom();
        d.showTileLine(d.currentPkno());
        host.linesChanged();
        d.sayRefusal();
        return false;
    }
    host.keepProcessLists(productKey, pklist1, form.lcPklist2, form.lcPklist3);
    for (size_t i = 1; i < added.size(); ++i) host.keepProcessLists(added[i], pklist1, "", "");
    finishPress(host, productKey, processTax(), processOutputs());
    return true;
}

}  // namespace hd::tiles
