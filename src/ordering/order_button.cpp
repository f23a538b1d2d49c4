#include "ordering/order_button.h"

#include "cashier/sale_document.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "ordering/choice.h"
#include "ordering/lists.h"
#include "platform/text/cp950.h"

namespace hd::ordering {

namespace {

struct MenuGoods {
    bool found = false;
    int pakmark = 0, rntqty = 0, sizeqty = 0, pakqty = 0, stopmark = 0, kbmark = 0, nosmark = 0, notdis = 0;
    Decimal cost;
};

MenuGoods readMenuGoods(db::Database& d, const std::string& m, long long k, long long g) {
    MenuGoods mg;
    d.query(
        "SELECT \"pakmark\", \"rntqty\", \"sizeqty\", \"pakqty\", \"stopmark\", \"kbmark\", \"nosmark\", "
        "\"notdis\", \"cost\" FROM \"RNMMG\" WHERE \"_del\" = 0 AND \"tsmno\" = ? AND \"kpkno\" = ? AND "
        "\"pkno\" = ? LIMIT 1",
        {m, static_cast<int64_t>(k), static_cast<int64_t>(g)}, [&](const db::RowReader& r) {
            auto n = [&](int i) { return static_cast<int>(r.int64(i)); };
            mg = {true, n(0), n(1), n(2), n(3), n(4), n(5), n(6), n(7), Decimal::fromDouble(r.real(8), 4)};
            return false;
        });
    return mg;
}

// The items of the goods' set-meal groups chosen in the set-meal string, with their quantities.
struct Component {
    std::string grntno, name, goodno;
    long long pkno = 0;
    int qty = 0;
};
std::vector<Component> components(db::Database& d, const GoodsButton& b, const std::string& pmemo) {
    std::vector<Component> out;
    std::vector<std::string> groups;
    d.query(
        "SELECT \"grntno\" FROM \"RNMMGP\" WHERE \"_del\" = 0 AND \"tsmno\" = ? AND \"kpkno\" = ? AND "
        "\"gpkno\" = ? ORDER BY \"line_no\", \"_recno\"",
        {b.prnmenuno, static_cast<int64_t>(b.prnkno), static_cast<int64_t>(b.prngno)},
        [&](const db::RowReader& r) {
            groups.emplace_back(cp950::rtrim(r.text(0)));
            return true;
        });
    for (const std::string& g : groups)
        d.query(
            "SELECT \"pkno\", \"pkgoodname\", \"goodno\" FROM \"RNTSTGI\" WHERE \"_del\" = 0 AND \"grntno\" "
            "= ? "
            "ORDER BY \"line_no\", \"_recno\"",
            {g}, [&](const db::RowReader& r) {
                const long long pk = r.int64(0);
                if (pmemo.find(flavourEntry(g, pk)) == std::string::npos) return true;
                const int q = setMealChosen(pmemo, g, pk);
                out.push_back({g, std::string(cp950::trim(r.text(1))), std::string(cp950::rtrim(r.text(2))),
                               pk, q == 0 ? 1 : q});
                return true;
            });
    return out;
}

Decimal memberRate(db::Database& d, const std::string& member) {
    Decimal rate;
    if (member.empty()) return rate;
    d.query("SELECT \"discrate\" FROM \"CTM\" WHERE \"_del\" = 0 AND \"ctmno\" = ? LIMIT 1", {member},
            [&](const db::RowReader& r) {
                rate = Decimal::fromDouble(r.real(0), 4);
                return false;
            });
    return rate;
}

}  // namespace

bool goodsPress(cashier::SaleDesk& desk, db::Database& rn, const GoodsButton& button, ChoiceWindows* windows,
                const std::string& member) {
    GoodsButton b = button;
    b.pgoodname = std::string(cp950::trim(b.pgoodname));
    if (b.pgoodname.empty()) return false;
    b.pgoodno = std::string(cp950::trim(b.pgoodno));
    b.prnmenuno = std::string(cp950::rtrim(b.prnmenuno));
    db::Database& d = rn;
    db::Database& shop = desk.db();
    core::Globals& g = core::globals();
    try {
        MenuGoods mg = readMenuGoods(d, b.prnmenuno, b.prnkno, b.prngno);
        if (mg.stopmark == 1) {
            core::msgbox(kStopped);
            return false;
        }
        bool onCategory = false;
        if (mg.rntqty == 0) {
            d.query(
                "SELECT \"rntqty\" FROM \"RNMMK\" WHERE \"_del\" = 0 AND \"tsmno\" = ? AND \"pkno\" = ? "
                "LIMIT 1",
                {b.prnmenuno, static_cast<int64_t>(b.prnkno)}, [&](const db::RowReader& r) {
                    mg.rntqty = static_cast<int>(r.int64(0));
                    onCategory = true;
                    return false;
                });
        }
        // The list price: the goods master's (cost by 1/328), the button's price when above 0.
        Decimal price, cost;
        if (const std::optional<cashier::Goods> goods = cashier::readGoods(shop, b.pgoodno)) {
            price = goods->listprice[0];
            cost = cashier::costFor(*goods, g.getmark(328, 1) == "0" ? "1" : "0");
        }
        if (b.pprice > Decimal(0)) price = b.pprice;

        Choices ch;
        bool confirmed = false;
        const bool choosing = (mg.sizeqty > 0 || mg.rntqty > 0) && mg.pakmark == 0;
        if (choosing && windows) {
            if (std::optional<Choices> c = windows->sizesAndFlavours(b, onCategory)) {
                ch = *c;
                confirmed = true;
            }
        }
        // A set meal without groups cannot be ordered.
        if (mg.pakmark == 1 && mg.pakqty <= 0) return false;
        std::vector<Component> parts;
        if (mg.pakmark == 1 && windows) {
            if (std::optional<Choices> c = windows->setMeal(b)) {
                ch.pmemo = c->pmemo;
                ch.pmemon = c->pmemon;
                ch.paddprice = c->paddprice;
            }
            if (!ch.pmemo.empty()) parts = components(d, b, ch.pmemo);
        }
        const bool chosen = !ch.smemo.empty() || !ch.omemo.empty() || !ch.pmemo.empty();
        if (!chosen && (choosing || mg.pakmark == 1) && !confirmed) return false;
        if (ch.sizeprice > Decimal(0)) price = ch.sizeprice;
        if (mg.found) cost = mg.cost;
        const int notdis = g.getNmark("3", 381, 1) == "1" ? mg.notdis : 0;

        db::Cursor& outp = desk.outp();
        db::Cursor& lines = desk.items();
        const long long batch = outp.num("bmaxno").toInt() + 1;
        outp.replace("bmaxno", db::Value(static_cast<int64_t>(batch)));
        std::string rem = ch.smemon;
        if (!ch.omemon.empty()) rem += "/" + ch.omemon;
        if (!cashier::appendLine(outp, lines)) {
            core::msgbox(cashier::kLineKeysFull);
            return false;
        }
        const long long goodsKey = lines.num("pkno").toInt();
        Decimal sale = price + ch.oaddprice + ch.paddprice;
        if (g.getNmark("8", 317, 1) == "1" && notdis == 0) {
            const Decimal rate = memberRate(shop, member);
            if (rate != Decimal(0)) sale = (sale * rate / Decimal(100)).round(desk.dec.price);
        }
        lines.replace("goodname2", db::Value(b.pgoodname));
        lines.replace("goodno", db::Value(b.pgoodno));
        lines.replace("tradeqty", Decimal(1));
        lines.replace("saleprice2", price);
        lines.replace("saleprice", sale);
        lines.replace("bpkno", db::Value(static_cast<int64_t>(batch)));
        lines.replace("cost", cost);
        lines.replace("smemo", db::Value(ch.smemo));
        lines.replace("sizerem", db::Value(ch.smemon));
        lines.replace("omemo", db::Value(ch.omemo));
        lines.replace("orem", db::Value(ch.omemon));
        lines.replace("oaddpri", ch.oaddprice);
        lines.replace("pmemo", db::Value(ch.pmemo));
        lines.replace("pgrem", db::Value(ch.pmemon));
        lines.replace("paddpri", ch.paddprice);
        lines.replace("rem", db::Value(rem));
        lines.replace("tsmno", db::Value(b.prnmenuno));
        lines.replace("tskno", db::Value(static_cast<int64_t>(b.prnkno)));
        lines.replace("tsgno", db::Value(static_cast<int64_t>(b.prngno)));
        lines.replace("nosmark", db::Value(mg.nosmark));
        // The set-meal components follow their goods, priced 0, in the same batch.
        for (const Component& c : parts) {
            if (!cashier::appendLine(outp, lines)) {
                core::msgbox(cashier::kLineKeysFull);
                break;
            }
            lines.replace("goodname2", db::Value("-" + c.name));
            lines.replace("goodno", db::Value(c.goodno));
            lines.replace("tradeqty", Decimal(c.qty));
            lines.replace("okind", db::Value(std::string("附")));
            lines.replace("pmemo", db::Value(flavourEntry(c.grntno, c.pkno).substr(1)));
            lines.replace("bpkno", db::Value(static_cast<int64_t>(batch)));
            lines.replace("tsmno", db::Value(b.prnmenuno));
            lines.replace("tskno", db::Value(static_cast<int64_t>(b.prnkno)));
            lines.replace("tsgno", db::Value(static_cast<int64_t>(b.prngno)));
        }
        desk.recount();
        desk.goLine(goodsKey);
        desk.poleUpdate();
        desk.handoverRefresh(false);
        return true;
    } catch (const db::DbError&) {
        core::msgbox(kNoChannel);
        return false;
    }
}

}  // namespace hd::ordering
