/*
 * Works out the points a sale earns and redeems, and reads the member's balance.
 * PointSettings::inForce takes a snapshot of the settings, which the formulas receive as an
 * argument, so one calculation sees one set of values. The arithmetic functions touch no data;
 * pointLines and pointBalance query the database, and runSetPoint runs the site's script over the
 * sale's cursors. A missing member, missing goods or a zero rate gives 0 points, while a script
 * failure comes back as a warning for the caller to show.
 */
#include "cashier/points.h"

#include <QDate>
#include <cmath>

#include "cashier/keypad_rules.h"
#include "cashier/reads.h"
#include "core/globals.h"
#include "core/named/advanced.h"
#include "platform/script/script_host.h"
#include "platform/script/table_rows.h"
#include "platform/text/cp950.h"

namespace hd::cashier {

PointSettings PointSettings::inForce() {
    PointSettings s;
    s.on = settings::pointsWizard();
    s.computed = settings::pointsAdded() == 1;
    s.method = settings::optionChar(settings::named::pointsBasis);
    s.base = settings::optionChar(settings::named::pointsAmount);
    namespace named = settings::named;
    // The order must match the paid array in standardPoints, because both are walked by the same
    // index.
    const named::Switch leaveOut[] = {named::pointsLeaveOutCash,   named::pointsLeaveOutVouchers,
                                      named::pointsLeaveOutCards,  named::pointsLeaveOutOther1,
                                      named::pointsLeaveOutOther2, named::pointsLeaveOutOther3};
    for (int i = 0; i < 6; ++i) s.leaveOut[i] = settings::on(leaveOut[i]);
    s.dollars = settings::decimalNumber(settings::named::pointsPerDollars);
    s.points = settings::decimalNumber(settings::named::pointsForDollars);
    s.redeem = settings::optionChar(settings::named::pointsRedeemed);
    s.shortage = settings::optionChar(settings::named::pointsShortNotice);
    s.redeemPoints = settings::decimalNumber(settings::named::redeemPoints);
    s.redeemDollars = settings::decimalNumber(settings::named::redeemDollars);
    s.discountTyped = settings::pointsDiscountTyped();
    s.prefill = settings::on(settings::named::pointsPrefill);
    return s;
}

// With a base of 1,050, D 100 and P 2, the ten full hundreds earn 20 points; the remaining 50 earn
// nothing.
Decimal standardPoints(const PointSettings& s, const Payments& p, const Decimal& linesAmount,
                       const Decimal& tamount) {
    Decimal base;
    if (s.base == '1') {
        // Any base setting other than '1' counts the payments.
        base = linesAmount;
    } else {
        const Decimal* paid[6] = {&p.cashpay, &p.billpay, &p.crdpay, &p.othpay1, &p.othpay2, &p.othpay3};
        for (int i = 0; i < 6; ++i)
            if (!s.leaveOut[i]) base += *paid[i];
    }
    // Cash beyond the total is change: 1,000 handed over for 900 earns on 900.
    if (base > tamount) base = tamount;
    // Comes before the division, so D is never 0 there, and a negative base earns 0 instead of
    // taking points away.
    if (base <= Decimal() || s.dollars <= Decimal() || s.points <= Decimal()) return Decimal();
    return (base / s.dollars).trunc(0) * s.points;
}

// Two pieces at 1.5 points and three at 1 give 6. Lines of another point type add nothing.
Decimal goodsPoints(const std::vector<PointLine>& lines, int pointtype) {
    Decimal sum;
    for (const PointLine& l : lines)
        if (l.pointtype == pointtype) sum += l.pointqty * l.tradeqty;
    return sum;
}

// Copies the goods numbers and quantities out first, so the goods lookups run after the walk over
// the cursor has ended. Goods not found keep type 0 and 0 points but still get an entry, so the
// result has one entry per line, in order.
std::vector<PointLine> pointLines(db::Database& db, db::Cursor& items) {
    std::vector<std::pair<std::string, Decimal>> lines;
    items.scan([&](db::Cursor& c) {
        lines.emplace_back(c.str("goodno"), c.num("tradeqty"));
        return true;
    });
    std::vector<PointLine> out;
    for (const auto& [goodno, qty] : lines) {
        PointLine p;
        p.tradeqty = qty;
        if (auto g = readFirst(db, "GOODS", db::Sql(R"("goodno" = ?)"), {keyText(goodno, 20)}, R"("goodno")")) {
            p.pointtype = static_cast<int>(g->integer("pointtype"));
            p.pointqty = g->num("pointqty");
        }
        out.push_back(p);
    }
    return out;
}

// Each early return leaves points empty and fills problem; only the last one sets points. Callers
// should test points before using it.
ScriptPoints runSetPoint(db::Cursor& outp, db::Cursor& items) {
    ScriptPoints out;
    const QString folder = QString::fromStdString((core::globals().workDir / "prg").string());
    const QString file = script::findSiteFile(folder, "set_point");
    if (file.isEmpty()) {
        out.problem = core::Outcome::warning("點數公式程式 set_point 不存在,本單以 0 點計算(5/85)");
        return out;
    }
    QString error;
    const std::optional<QString> source = script::readSiteFile(file, &error);
    if (!source) {
        out.problem = core::Outcome::warning("點數公式程式 set_point 無法讀取:" + error.toStdString());
        return out;
    }
    script::ScriptContext ctx;
    ctx.values = script::rowOf(outp);
    // The context holds only a pointer to these rows, so they have to stay alive until the script
    // has run.
    script::TableRows rows(items);
    ctx.rows = &rows;
    ctx.variables = {{"nOut_amt", outp.num("amount").toDouble()},
                     {"nUse_point", outp.num("usepoint").toDouble()},
                     {"nNew_point", 0}};
    const script::ScriptResult r = script::ScriptHost::run(*source, file, ctx);
    if (!r.ok) {
        out.problem = core::Outcome::warning("點數公式程式 set_point 有誤,本單以 0 點計算:" +
                                             r.describe().toStdString());
        return out;
    }
    // A result that is missing, not a number, or infinite is turned away before it is converted to
    // a Decimal with three decimals.
    bool number = false;
    const double v = r.variables.value("nNew_point").toDouble(&number);
    const std::optional<Decimal> points = number && std::isfinite(v)
                                              ? Decimal::computed([&] { return Decimal::fromDouble(v, 3); })
                                              : std::nullopt;
    // The value must also fit a 13,3 number, or it could not be stored as points.
    if (!points || !points->fits(13, 3)) {
        out.problem =
            core::Outcome::warning("點數公式程式 set_point 的 nNew_point 不是可存的點數,本單以 0 點計算");
        return out;
    }
    out.points = *points;
    return out;
}

// Only words the message; the caller decides whether there is a shortage. A balance of 30 against
// 50 used reads 30.0, 50.0 and short by 20.0.
core::Outcome shortage(const Decimal& balance, const Decimal& used, bool stops) {
    return core::Outcome::warning("剩餘點數:" + balance.toString(1) + ",使用點數:" + used.toString(1) +
                                  "不足" + (used - balance).toString(1) + (stops ? "無法存檔" : ""));
}

// Only full steps of P count: with P 100 and D 10, 250 points are worth 20, and the odd 50 add
// nothing.
Decimal redemptionDiscount(const Decimal& points, const PointSettings& s) {
    if (s.redeemPoints <= Decimal() || s.redeemDollars <= Decimal()) return Decimal();
    return (points / s.redeemPoints).trunc(0) * s.redeemDollars;
}

// With P 100 and D 10, a total of 250 asks for 2,500 points; a balance of 1,200 lowers that to
// 1,200. The offer is cut to whole points, not to a multiple of P.
Decimal defaultRedemption(const Decimal& tamount, const Decimal& balance, const PointSettings& s) {
    if (s.redeemPoints <= Decimal() || s.redeemDollars <= Decimal()) return Decimal();
    Decimal n = (tamount / s.redeemDollars * s.redeemPoints).trunc(0);
    if (n > balance) n = balance;
    // A balance below 0 offers nothing, never a negative redemption.
    return n < Decimal() ? Decimal() : n;
}

// A blank member number answers 0 without a query.
Decimal pointBalance(db::Database& db, std::string_view ctmno) {
    if (cp950::trim(ctmno).empty()) return Decimal();
    auto m = readFirst(db, "CTM", db::Sql(R"("ctmno" = ?)"), {keyText(ctmno, 10)}, R"("ctmno")");
    return m ? m->num("pointqty") : Decimal();
}

}  // namespace hd::cashier
