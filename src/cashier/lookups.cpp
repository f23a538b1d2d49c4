/*
 * Reads saved sales and tickets for the front desk and prepares the cursors it works on. History
 * and returns hand back the alias of a cursor; the ticket checks hand back a core::Outcome, empty
 * when the ticket or the sale passes. The session cursor opitemt_v ties the ticket work together:
 * enterTicket appends to it, reopenSaleLines may fill it again, and the check over the open sale
 * counts it against the units sold.
 */
#include "cashier/lookups.h"

#include "cashier/reads.h"
#include "core/globals.h"
#include "core/named/advanced.h"
#include "core/tables.h"
#include "documents/sale_standing.h"
#include "platform/text/cp950.h"
#include "platform/text/trimmed.h"

namespace hd::cashier {

std::string historyList(db::DataSession& s, const std::string& ctmno, bool allSales) {
    const std::string alias = core::tempfile('C');
    // A cursor over the lines themselves, by an index in the history's order: it reads the
    // screen it shows, however many lines there are.
    if (allSales) {
        s.use("OPITEM", alias, "opitemng");
    } else {
        // The view gets the member number through this variable, so it has to be set before the
        // view is opened.
        s.setVariable("cHistctmno", db::Value(cp950::fit(ctmno, 10)));
        s.use("OPITEM_HV", alias);
    }
    return alias;
}

HistoryNames::HistoryNames(db::Database& db) : db_(db) {}

// When several undeleted rows carry the number, the one with the lowest _recno gives the name.
const std::string& HistoryNames::goods(const std::string& goodno) {
    return of(goods_, goodno,
              R"(SELECT "goodname" FROM "GOODS" WHERE "_del" = 0 AND "goodno" = ? ORDER BY "_recno" )"
              "LIMIT 1");
}

const std::string& HistoryNames::member(const std::string& ctmno) {
    return of(members_, ctmno,
              R"(SELECT "ctmname" FROM "CTM" WHERE "_del" = 0 AND "ctmno" = ? ORDER BY "_recno" )"
              "LIMIT 1");
}

// Keys are trimmed on the right, so the same number with and without trailing blanks shares one
// entry. A number that is not found is stored too, with a blank name, and is not queried again; a
// name changed in the table later is not seen by this object.
const std::string& HistoryNames::of(std::unordered_map<std::string, std::string>& names, const std::string& key,
                                    db::SqlLiteral sql) {
    const std::string k(cp950::rtrim(key));
    auto it = names.find(k);
    if (it != names.end()) return it->second;
    std::string name;
    if (!k.empty())
        db_.query(sql, {k}, [&](const db::RowReader& r) {
            name = std::string(cp950::rtrim(r.text(0)));
            return false;
        });
    // References to the elements of an unordered_map survive later insertions, so a caller may
    // keep the returned name while others are looked up.
    return names.emplace(k, std::move(name)).first->second;
}

std::string returnsWorkTable(db::DataSession& s, const core::Tell& tell) {
    db::Database& db = s.db();
    // This is a copy, so the columns added below do not alter the definition of OPITEM.
    std::vector<db::FieldDef> fields = db.tableDef("OPITEM")->fields;
    const auto outpField = [&](const char* name) {
        for (const db::FieldDef& f : db.tableDef("OUTP")->fields)
            if (f.name == name) return f;
        throw std::logic_error(std::string("OUTP has no field ") + name);
    };
    fields.push_back({"goodname", db::C(98)});
    // tradeqty2 takes its type from the lines' tradeqty; tamount of the header is only the
    // fallback when no such column is found.
    db::FieldDef qty = outpField("tamount");
    for (const db::FieldDef& f : fields)
        if (f.name == "tradeqty") qty = f;
    qty.name = "tradeqty2";
    fields.push_back(qty);
    fields.push_back({"chomark", db::N(1)});
    for (const char* f : {"deptno", "salesno", "schno", "discount"}) {
        db::FieldDef d = outpField(f);
        // The header's columns the lines already have keep the lines' own.
        bool has = false;
        for (const db::FieldDef& g : fields) has = has || g.name == d.name;
        if (!has) fields.push_back(d);
    }
    fields.push_back({"bdiscount", db::N(14, 4)});
    for (const char* f : {"tamount", "taxmark"}) fields.push_back(outpField(f));
    fields.push_back({"recpno2", db::C(10)});
    std::vector<std::string> cFld;
    for (const db::FieldDef& f : fields) cFld.push_back(f.name + " " + f.typeText());
    const std::string path = core::tempfile('F');
    // The alias is copied out of the global before createdbf runs, so the returned value does not
    // depend on what that call leaves there.
    const std::string alias = core::globals()._xalias;
    core::createdbf(s, path, cFld, tell);
    return alias;
}

// The lines of the open sale are cleared even when tradeno is not found. The sale's header is read
// first; its member and ticket list are taken over only when it exists.
void reopenSaleLines(SaleDesk& d, const std::string& tradeno) {
    db::Database& db = d.db();
    db::Cursor& h = d.outp();
    db::Cursor& items = d.items();
    const std::string no = trimmed(tradeno);
    const std::optional<Record> sale =
        readFirst(db, "OUTP", db::Sql(R"("tradeno" = ?)"), {keyText(no, 10)}, R"("_recno")");
    const long long imaxno = sale ? sale->integer("imaxno") : 0;
    // Every line of the open sale goes; a refused delete stops rather than spins.
    while (items.goTop() && !items.eof())
        if (!items.deleteRow()) break;
    // The sale as it stood before the return that reopens it: its lines less what its other
    // returns in force took back, so goods refunded before are not charged again.
    std::map<long long, Decimal> left;
    for (const auto& [pkno, qty] : linesLeft(db, no, latestReturn(db, no))) left[pkno] = qty;
    const std::vector<Record> stored =
        readRows(db, "OPITEM", db::Sql(R"("tradeno" = ?)"), {keyText(no, 10)}, R"("line_no", "_recno")");
    const auto& fields = items.def().fields;
    for (const Record& r : stored) {
        const auto it = left.find(r.integer("pkno"));
        // A stored line without an entry in left counts as fully taken back and is skipped. A line
        // of 5 of which 2 are left is copied with a quantity of 2.
        const Decimal qty = it == left.end() ? Decimal() : it->second;
        if (qty <= Decimal()) continue;
        items.appendBlank();
        // Columns are written by position but read from the record by name, so the two need not
        // have the same column order.
        for (size_t i = 0; i < fields.size(); ++i)
            items.replace(static_cast<int>(i), r.value(fields[i].name));
        // This must follow the loop, which has just written the stored quantity into tradeqty.
        items.replace("tradeqty", db::Value(qty));
    }
    h.replace("imaxno", db::Value(static_cast<int64_t>(imaxno)));
    // The reopened sale is the member's, as the returned one was.
    if (sale) h.replace("ctmno", db::Value(sale->text("ctmno")));
    // What the return withdrew of the sale goes with its lines: the save takes it over. Tickets
    // handed over by hand are listed again, as the sale had them.
    d.holdReopened(sale ? no : std::string());
    db::Cursor* tickets = d.session().cursor("opitemt_v");
    // Tickets are listed only when they are handed over by hand and the session has the list open;
    // with tickets made at checkout there is nothing to list again.
    if (sale && tickets && settings::ticketWizard() && !settings::ticketsMadeAtCheckout()) {
        for (const auto& [ticketno, goodno] : withdrawnTickets(db, no)) {
            tickets->appendBlank();
            tickets->replace("ticketno", db::Value(ticketno));
            tickets->replace("goodno", db::Value(goodno));
        }
        tickets->goTop();
    }
    // The totals are recounted only now, when the copied lines have their reduced quantities.
    d.recount();
    items.goTop();
}

// The order decides what is said: a ticket that is both stopped and sold is reported as stopped.
core::Outcome ticketSaleRefusal(const Record& t, const Date& today) {
    if (t.integer("stopmk") == 1) return core::Outcome::info("此票券已停用!");
    const Date atv = t.date("atvdate");
    // The last valid day itself still passes: a ticket valid to 31 March is refused from 1 April.
    // An empty date means no limit.
    if (!atv.isEmpty() && today > atv) return core::Outcome::info("此票券已過期!");
    if (!t.date("tradedate").isEmpty()) return core::Outcome::info("此票券已銷售!");
    return {};
}

// The first pass goes over the listed tickets, the second over the goods sold, so goods without a
// single ticket are checked too. With 3 units sold, 4 tickets are refused in either mode, while 2
// are refused only with exact.
core::Outcome ticketGoodsRefusal(db::Database& db, const std::map<std::string, Decimal>& units,
                                 const std::vector<std::string>& listed, bool exact) {
    auto named = [&](const std::string& goodno) {
        const std::optional<Record> g =
            readFirst(db, "GOODS", db::Sql(R"("goodno" = ?)"), {keyText(goodno, 20)}, R"("goodno")");
        return (g ? trimmed(g->text("goodname")) : std::string()) + "(" + goodno + ")";
    };
    std::map<std::string, long long> rows;  // tickets listed by goods, in goods order
    for (const std::string& no : listed) {
        const std::optional<Record> t =
            readFirst(db, "TICKET", db::Sql(R"("ticketno" = ?)"), {keyText(no, 20)}, R"("_recno")");
        // A ticket not on file is not counted, so with exact it leaves the count short: 2 units
        // with one known and one unknown ticket are refused as 1 against 2.
        if (!t) continue;
        const std::string goodno = trimmed(t->text("goodno"));
        const auto u = units.find(goodno);
        // Goods whose lines cancel out to zero or less count as not sold.
        if (u == units.end() || u->second <= Decimal())
            return core::Outcome::info("票券號碼:" + trimmed(no) + "為" + named(goodno) +
                                       "之票券,本單未銷售此品項,請檢查!");
        ++rows[goodno];
    }
    for (const auto& [goodno, qty] : units) {
        const long long n = rows.count(goodno) ? rows.at(goodno) : 0;
        if (Decimal(n) > qty || (exact && Decimal(n) != qty))
            return core::Outcome::info(named(goodno) + "之票券明細數量(" + std::to_string(n) +
                                       ")與銷售票券數(" + qty.round(0).toString(0) + "),請檢查!");
    }
    return {};
}

core::Outcome ticketGoodsRefusal(SaleDesk& d, bool exact) {
    std::vector<std::pair<std::string, Decimal>> lines;
    d.items().scan([&](db::Cursor& c) {
        // What billing wrote for a stay sells no ticket.
        if (!d.billedLine(c)) lines.emplace_back(trimmed(c.str("goodno")), c.num("tradeqty"));
        return true;
    });
    // Quantities add up by goods number over the lines, so lines of 1 and 2 make 3 units. Only
    // goods with tickmark 1 get in.
    std::map<std::string, Decimal> units;
    for (const auto& [goodno, qty] : lines) {
        if (goodno.empty()) continue;
        const auto g =
            readFirst(d.db(), "GOODS", db::Sql(R"("goodno" = ?)"), {keyText(goodno, 20)}, R"("goodno")");
        if (g && g->integer("tickmark") == 1) units[goodno] += qty;
    }
    std::vector<std::string> listed;
    // Without an open ticket list nothing is listed, and with exact a sale of ticket goods is then
    // refused.
    if (db::Cursor* t = d.session().cursor("opitemt_v"))
        t->scan([&](db::Cursor& r) {
            if (!trimmed(r.str("ticketno")).empty()) listed.push_back(r.str("ticketno"));
            return true;
        });
    return ticketGoodsRefusal(d.db(), units, listed, exact);
}

// The checks run from the ticket itself to the list: a ticket that may not be sold is refused
// before the list is searched, even when it is already there. Only a ticket that passes them all
// is appended.
TicketEntry enterTicket(db::DataSession& s, const std::string& typed, const Date& today) {
    TicketEntry e;
    const std::string number = cp950::cut(typed, 20);
    if (trimmed(number).empty()) return e;
    const std::optional<Record> t =
        readFirst(s.db(), "TICKET", db::Sql(R"("ticketno" = ?)"), {keyText(number, 20)}, R"("_recno")");
    auto say = [&](TicketEntry::Outcome o, core::Outcome said) {
        e.outcome = o;
        e.said = std::move(said);
        return e;
    };
    if (!t) return say(TicketEntry::Outcome::Unknown, core::Outcome::info(",請重新讀入!"));
    // The Outcome tests true when it carries a refusal, so a ticket that passes skips this block.
    if (core::Outcome no = ticketSaleRefusal(*t, today)) {
        // A ticket stopped with its sale's void or return says so.
        if (t->integer("stopmk") == 1)
            if (const std::string why =
                    saleStanding(s.db(), t->text("tradeno")).withdrawnWhy(t->text("goodno"));
                !why.empty())
                no.message += "(" + why + ")";
        return say(TicketEntry::Outcome::Refused, std::move(no));
    }
    db::Cursor& list = s.at("opitemt_v");
    const std::string key(cp950::rtrim(number));
    bool listed = false;
    list.scan([&](db::Cursor& c) {
        // listed is overwritten at every row, so the scan has to stop at the match; the next row
        // would set it back to false.
        listed = std::string(cp950::rtrim(c.str("ticketno"))) == key;
        return !listed;
    });
    if (listed) {
        list.goTop();
        return say(TicketEntry::Outcome::Listed, core::Outcome::info("此票號已在銷售明細中!"));
    }
    list.appendBlank();
    list.replace("ticketno", db::Value(key));
    // The goods number comes from the TICKET record, since what was typed holds only the ticket
    // number.
    list.replace("goodno", db::Value(t->text("goodno")));
    list.goTop();
    e.outcome = TicketEntry::Outcome::Added;
    return e;
}

}  // namespace hd::cashier
