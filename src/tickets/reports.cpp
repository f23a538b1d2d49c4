/*
 * Prints ticket labels for a range of numbers, and detail lists of tickets and of rental loans.
 * Each window collects its bounds on a criteria form; its runReport commits what is still being
 * typed and reads the bounds. The two lists then query their rows into a work cursor that the
 * report runs over, while the label window makes one report run per ticket on a single blank row
 * and passes the contents as values. Tables that a list window had to open in the opener's session
 * are noted and closed again by its destructor.
 */
#include "tickets/reports.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "core/globals.h"
#include "core/msgbox.h"
#include "core/tables.h"
#include "inventory/master_window.h"
#include "members/balance_pickers.h"
#include "platform/db/text_match.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "tickets/pickers.h"
#include "tickets/rental_pickers.h"
#include "tickets/window_kit.h"
#include "ui/controls/controls.h"
#include "ui/controls/keyfields.h"
#include "ui/controls/range_selectors.h"
#include "ui/forms/adjust.h"
#include "ui/forms/window_table.h"
#include "ui/reports/prtseter.h"
#include "ui/reports/report_dispatch.h"

namespace hd::tickets {

namespace {

std::string bare(const std::string& s) {
    return std::string(cp950::rtrim(s));
}

// `column` within the bounds compared over the bounds' first `width` places, as texts padded with
// blanks: the lower bound as it stands; a stored text longer than a bound that fills its width
// falls in when it begins with the bound.
db::Sql within(const db::Sql& column, const std::string& from, const std::string& to, int width,
               db::SqlParams& p) {
    // Cutting comes before trimming, so a bound counts as full only if its first `width` places do
    // not end in a blank.
    const std::string lo = bare(cp950::cut(from, width)), hi = bare(cp950::cut(to, width));
    // Begins with AND, so the statement it is added to must already have a WHERE. A blank upper
    // bound does not mean "no limit": it lets in only blank values.
    db::Sql w = db::Sql(" AND ") + column + " >= ? AND (" + column + " <= ?";
    p.push_back(lo);
    p.push_back(hi);
    // With width 10, the bound "A000000012" also takes in "A00000001234", which sorts after it.
    // The shorter bound "A1" gets no such extension, so "A15" stays out.
    if (cp950::width(hi) == width) {
        const db::TextCondition c = db::beginsWith(column, hi);
        w += db::Sql(" OR ") + c.sql;
        // These follow the two bounds because their placeholders come last in the text.
        p.insert(p.end(), c.params.begin(), c.params.end());
    }
    return w + ")";
}

// Maps the option group's position to a state. Position 1, and any value other than 2 or 3, means
// done.
KeepState keepOf(ui::OpKey* o) {
    const int v = o->value();
    return v == 2 ? KeepState::Open : v == 3 ? KeepState::All : KeepState::Done;
}

// The captions must be given in the order done, open, all, since keepOf goes by position alone.
// The first is preset.
ui::OpKey* stateGroup(QWidget* parent, QGridLayout* grid, int row, const char* caption,
                      const QStringList& options) {
    auto* h = new QHBoxLayout;
    h->addWidget(inventory::captionLabel(parent, caption));
    auto* o = new ui::OpKey(parent, "opkey1", 3);
    o->setCaptions(options);
    o->setValue(1);
    h->addWidget(o);
    h->addStretch(1);
    grid->addLayout(h, row, 0, 1, 3);
    return o;
}

}  // namespace

// Selects loans by loan date, item and member into a new work cursor and answers its alias, which
// the caller has to erase. The parameters are gathered in the order of the placeholders: dates,
// then item bounds, then member bounds.
std::string selectRentalDetail(db::DataSession& s, const Date& from, const Date& to,
                               const std::string& goodFrom, const std::string& goodTo,
                               const std::string& ctmFrom, const std::string& ctmTo, KeepState keep) {
    db::SqlParams p{from.toIso(), to.toIso()};
    // Names come from subqueries limited to the lowest record number, so duplicate goods or member
    // records cannot multiply a loan as a join would; a missing record gives a blank name. EXISTS
    // keeps only loans whose item is on file as a rental item, which is why "rentmk" can be the
    // constant 1.
    db::Sql sql(
        R"(SELECT B."tradeno", B."tradedate", B."goodno", B."pretdate", B."rem1", B."rem2", B."rretdate",
               B."ctmno", COALESCE((SELECT G."goodname" FROM "GOODS" G WHERE G."_del" = 0
                   AND G."goodno" = B."goodno" ORDER BY G."_recno" LIMIT 1), '') AS "goodname", 1 AS "rentmk",
               COALESCE((SELECT C."ctmname" FROM "CTM" C WHERE C."_del" = 0
                   AND C."ctmno" = B."ctmno" ORDER BY C."_recno" LIMIT 1), '') AS "ctmname"
           FROM "BORROW" B
           WHERE B."_del" = 0 AND B."tradedate" >= ? AND B."tradedate" <= ?
               AND EXISTS (SELECT 1 FROM "GOODS" R WHERE R."_del" = 0 AND R."goodno" = B."goodno"
                   AND R."rentmk" = 1))");
    sql += within(db::Sql(R"(B."goodno")"), goodFrom, goodTo, 10, p);
    sql += within(db::Sql(R"(B."ctmno")"), ctmFrom, ctmTo, 10, p);
    // A blank return date marks a loan as still out. For the state All neither condition is added.
    if (keep == KeepState::Done) sql += db::Sql(R"( AND B."rretdate" <> '')");
    if (keep == KeepState::Open) sql += db::Sql(R"( AND B."rretdate" = '')");
    const std::string alias = core::tempfile('C');
    // The computed columns have no table field to take a type from, so their types are stated
    // here.
    s.query(sql + R"( ORDER BY B."tradedate", B."tradeno", B."_recno")", p, alias,
            {{"goodname", db::C(98)}, {"rentmk", db::I()}, {"ctmname", db::C(50)}});
    return alias;
}

// Works like selectRentalDetail, but compares member and ticket bounds whole instead of through
// `within`. With an upper bound of "T100", ticket "T1005" is therefore left out.
std::string selectTicketDetail(db::DataSession& s, const Date& from, const Date& to,
                               const std::string& ctmFrom, const std::string& ctmTo,
                               const std::string& ticketFrom, const std::string& ticketTo, KeepState keep) {
    db::SqlParams p{from.toIso(), to.toIso(), bare(ctmFrom), bare(ctmTo), bare(ticketFrom), bare(ticketTo)};
    // Both item values and the member name fall back to 0 or blank when the record is missing, so
    // the ticket still appears in the list.
    db::Sql sql(
        R"(SELECT T."ticketno", T."datadate", T."goodno", T."atvdate", T."tradeno", T."tradedate",
               T."usedate", T."usetime", T."stopmk", T."ctmno", T."remark", T."remains",
               COALESCE((SELECT G."tunitqty" FROM "GOODS" G WHERE G."_del" = 0
                   AND G."goodno" = T."goodno" ORDER BY G."_recno" LIMIT 1), 0) AS "tunitqty",
               COALESCE((SELECT G."goodname" FROM "GOODS" G WHERE G."_del" = 0
                   AND G."goodno" = T."goodno" ORDER BY G."_recno" LIMIT 1), '') AS "goodname",
               COALESCE((SELECT C."ctmname" FROM "CTM" C WHERE C."_del" = 0
                   AND C."ctmno" = T."ctmno" ORDER BY C."_recno" LIMIT 1), '') AS "ctmname"
           FROM "TICKET" T
           WHERE T."_del" = 0 AND T."tradedate" >= ? AND T."tradedate" <= ? AND T."ctmno" >= ?
               AND T."ctmno" <= ? AND T."ticketno" >= ? AND T."ticketno" <= ?)");
    // Here the use date decides: filled means used, blank means unused.
    if (keep == KeepState::Done) sql += db::Sql(R"( AND T."usedate" <> '')");
    if (keep == KeepState::Open) sql += db::Sql(R"( AND T."usedate" = '')");
    const std::string alias = core::tempfile('C');
    s.query(sql + R"( ORDER BY T."ticketno", T."_recno")", p, alias,
            {{"tunitqty", db::N(10, 0)}, {"goodname", db::C(98)}, {"ctmname", db::C(50)}});
    return alias;
}

// Gathers everything a label shows from the first live goods record of the item and the first live
// company record. Where there is no such record its values keep their defaults and the label is
// still made.
report::Values ticketLabelValues(db::Database& db, const std::string& ticketno, const std::string& goodno,
                                 const Date& atvdate) {
    std::string goodname, title, address, fax, tel;
    Decimal minutes;
    db.query(
        db::Sql(
            R"(SELECT "goodname", "tunitqty"
               FROM "GOODS"
               WHERE "_del" = 0 AND "goodno" = ?
               ORDER BY "_recno" LIMIT 1)"),
        {bare(goodno)}, [&](const db::RowReader& r) {
            goodname = bare(r.text(0));
            // Rounds to whole units; the label gets a decimal with no places after the point.
            minutes = Decimal::fromDouble(r.real(1), 0);
            // Returning false ends the reading after this row.
            return false;
        });
    db.query(
        db::Sql(R"(SELECT "titlename", "addresss", "fax1", "tel1"
                   FROM "COMPANY"
                   WHERE "_del" = 0
                   ORDER BY "_recno" LIMIT 1)"),
        {}, [&](const db::RowReader& r) {
            title = bare(r.text(0));
            address = bare(r.text(1));
            fax = bare(r.text(2));
            tel = bare(r.text(3));
            return false;
        });
    // The keys are the names under which the values are handed to the report, so renaming one here
    // means changing the layout too.
    return {
        {"xTitle", q(title)},
        {"xAddress", q(address)},
        {"xFax", q(fax)},
        {"xTel", q(tel)},
        {"cTicketno", q(ticketno)},
        {"cGoodno", q(bare(goodno))},
        {"cGoodname", q(goodname)},
        {"nTunitqty", QVariant::fromValue(minutes)},
        {"dAtvdate",
         atvdate.isEmpty() ? QVariant() : QVariant(QDate(atvdate.year(), atvdate.month(), atvdate.day()))}};
}

// Lists the live, non-blank ticket numbers between the bounds, both included, in number order. Two
// live records with the same number give it twice.
std::vector<std::string> ticketRange(db::Database& db, const std::string& from, const std::string& to) {
    std::vector<std::string> out;
    db.query(
        db::Sql(
            R"(SELECT "ticketno"
               FROM "TICKET"
               WHERE "_del" = 0 AND "ticketno" <> '' AND "ticketno" >= ? AND "ticketno" <= ?
               ORDER BY "ticketno", "_recno")"),
        {bare(from), bare(to)}, [&](const db::RowReader& r) {
            out.push_back(bare(r.text(0)));
            return true;
        });
    return out;
}

// ---------------------------------------------------------------- pticktot

PTicktot::PTicktot(db::DataSession& s, QWidget* parent)
    : RangeReport("pticktot", "整批票券列印", "票券號碼 從",
                  ui::keyLookup("seektick", "ticket", "ticketno", "ticketn"), "整批票券列印", s, parent) {
    // The bounds are compared whole in ticketRange, so the boxes must not cut the keys.
    range->holdWholeKeys(s.db().catalogue());
    pickKey = [this] { return seektick(session(), QString(), this); };
    resize(900, 360);
}

void PTicktot::runReport(int lnPrint, int, int, const QString&) {
    // Takes over what is still being typed in a box, so that the bounds read below are current.
    commitPendingInput();
    if (lnPrint != 1 && lnPrint != 2) return;  // labels print or preview only
    db::DataSession& s = session();
    // Noted before the work cursor is made, so that the opener's selection can be put back on the
    // way out.
    const std::string before = s.selected();
    // One blank row: each run prints one label, its contents from the values.
    const std::string alias = core::tempfile('C');
    // Uses the ticket table's fields so that the row has the shape of a ticket, though it stays
    // blank.
    s.db().createWorkTable(alias, s.db().tableDef("TICKET")->fields);
    s.use(alias).appendBlank();
    s.at(alias).commit(true, true);
    // Printed, each label is a run of its own to the printer; previewed, the range is one preview.
    std::optional<report::Layout> layout;
    // Stays null when printing; the loop and the end use that to tell the two modes apart.
    std::unique_ptr<ui::PreviewRun> preview;
    if (lnPrint == 2) {
        QString why;
        // Loaded once, ahead of the loop, so a layout that cannot be read is reported once and
        // before any label is made.
        layout = ui::loadReportLayout("rpticktot", &why);
        if (!layout) {
            core::msgbox(why.toStdString());
            // This early return has to do the same clean-up as the end of the method.
            core::erasetemp(s, alias);
            if (!before.empty() && s.used(before)) s.select(before);
            return;
        }
        preview = std::make_unique<ui::PreviewRun>(s);
    }
    for (const std::string& no :
         ticketRange(s.db(), range->xbeginno->text().toStdString(), range->xendno->text().toStdString())) {
        std::string goodno;
        Date atv;
        // Takes the lowest record number when a ticket number occurs more than once, so repeated
        // numbers yield labels with the same contents.
        s.db().query(
            db::Sql(R"(SELECT "goodno", "atvdate"
                       FROM "TICKET"
                       WHERE "_del" = 0 AND "ticketno" = ?
                       ORDER BY "_recno" LIMIT 1)"),
            {no}, [&](const db::RowReader& r) {
                goodno = r.text(0);
                // A stored date that is blank or unreadable becomes an empty Date, which
                // ticketLabelValues passes on as an empty value.
                atv = Date::fromIso(r.text(1)).value_or(Date());
                return false;
            });
        // The report runs over the selected cursor, so the blank row is selected afresh for each
        // label.
        s.select(alias);
        if (preview) {
            const report::RenderResult r =
                preview->add(*layout, ui::reportValues(ticketLabelValues(s.db(), no, goodno, atv), 0));
            if (!r.ok) {
                core::msgbox(("W報表格式檔有誤:" + r.error).toStdString());
                // Stops at the first label that fails but leaves only the loop: the preview with
                // the labels added so far is still shown, and the clean-up still runs.
                break;
            }
            continue;
        }
        int nTotpage = 0;
        ui::xReport2(s, lnPrint, "rpticktot", 0, 0, {}, nTotpage, ticketLabelValues(s.db(), no, goodno, atv));
    }
    if (preview) preview->show(QString::fromUtf8("整批票券列印"));
    core::erasetemp(s, alias);
    // The earlier cursor is selected again only if it is still open.
    if (!before.empty() && s.used(before)) s.select(before);
}

// ---------------------------------------------------------------- pdticket

PDticket::PDticket(db::DataSession& s, QWidget* parent)
    : RangeReport("pdticket", "票券明細表", "會員代號 從", ui::keyLookup("seekctm", "ctm", "ctmno", "ctmn"),
                  "票券明細表", s, parent) {
    // The session belongs to the opener and may already have these tables. Only those opened here
    // are noted in `opened_`.
    openMissing(s, "SALES", "salesn", opened_);
    openMissing(s, "TICKET", "ticketn", opened_);
    for (ui::BGetKey* b : {range->xbeginno, range->xendno}) b->setMaxLength(10);
    range->xbeginno->pdispvalue = 0;
    pickKey = [this] {
        return ui::openPickWindow("seekctm", {}, ui::PickCall{this, range->xbeginno, QString(), 5, 20, {}});
    };
    // The lambda asks for `pickTicket` when clicked, as it is assigned only further down; until
    // then a click answers blank.
    tickets =
        addRange("pchoice_w2", "票券號碼 從", ui::keyLookup("seekticket", "ticket", "ticketno", "ticketn"), 1,
                 &ticketFromPic, &ticketToPic, [this] { return pickTicket ? pickTicket() : QString(); });
    // The ticket numbers are compared whole: the boxes hold them whole, preset or picked.
    tickets->holdWholeKeys(s.db().catalogue());
    tickets->xbeginno->pdispvalue = 0;
    pickTicket = [this] { return seekticket(session(), QString(), this); };
    // The period starts with no lower date and ends today.
    period = new members::DateRange(Form1(), "發行期間 從", Date(), core::globals()._xtoday);
    criteria()->addWidget(period, 2, 0, 1, 3);
    // Used, unused, all: the order that keepOf expects.
    state = stateGroup(Form1(), criteria(), 3, "查詢狀況", {"已使用", "未使用", "全  部"});
    resize(980, 520);
}

PDticket::~PDticket() {
    // Leaves open whatever the opener had open before.
    closeOpened(session(), opened_);
}

void PDticket::runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) {
    commitPendingInput();
    Date from, to;
    // Nothing has been created yet when the dates are refused, so there is nothing to erase.
    if (!period->read(from, to)) return;
    const std::string rows = selectTicketDetail(
        session(), from, to, range->xbeginno->text().toStdString(), range->xendno->text().toStdString(),
        tickets->xbeginno->text().toStdString(), tickets->xendno->text().toStdString(), keepOf(state));
    if (session().at(rows).recCount() == 0) {
        core::msgbox("S 查無資料");
        // An empty result does not reach `print`, so its cursor is erased here.
        core::erasetemp(session(), rows);
        return;
    }
    print(rows, lnPrint, "rpdticket", lnBpageno, lnEpageno, lcXr2exp_prg, ui::decimalValues());
}

// ---------------------------------------------------------------- pdaybor

PDaybor::PDaybor(db::DataSession& s, QWidget* parent)
    : RangeReport("pdaybor", "借貨明細表", "品項代號 從",
                  ui::keyLookup("seekgoodr", "goods", "goodno", "goodn"), "租用明細表", s, parent) {
    setWindowTitle("租用明細表");  // the caption; the title inside stays 借貨明細表
    openMissing(s, "GOODS", "goodn", opened_);
    openMissing(s, "CTM", "ctmn", opened_);
    // Ten places is also the width `within` compares, so a completely filled upper box takes in
    // longer item numbers that begin with it.
    for (ui::BGetKey* b : {range->xbeginno, range->xendno}) b->setMaxLength(10);
    range->xbeginno->pdispvalue = 0;
    pickKey = [this] { return seekgoodr(session(), QString(), this); };
    // The picker is again fetched at the click, because `pickMember` is set after this call.
    members =
        addRange("pchoice_w2", "客戶代號 從", ui::keyLookup("seekctm", "ctm", "ctmno", "ctmn"), 1,
                 &memberFromPic, &memberToPic, [this] { return pickMember ? pickMember() : QString(); });
    for (ui::BGetKey* b : {members->xbeginno, members->xendno}) b->setMaxLength(10);
    members->xbeginno->pdispvalue = 0;
    pickMember = [this] {
        return ui::openPickWindow("seekctm", {}, ui::PickCall{this, members->xbeginno, QString(), 5, 20, {}});
    };
    dates = new members::DateRange(Form1(), "借貨日期 從", Date(), core::globals()._xtoday);
    criteria()->addWidget(dates, 2, 0, 1, 3);
    state = stateGroup(Form1(), criteria(), 3, "歸還狀況", {"已還", "未還", "全部"});
    // The button is found by its object name; if the bar has none, nothing happens.
    if (QWidget* e = printBar->findChild<QWidget*>("exportbtn")) e->hide();
    resize(980, 520);
}

PDaybor::~PDaybor() {
    closeOpened(session(), opened_);
}

void PDaybor::runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) {
    commitPendingInput();
    Date from, to;
    if (!dates->read(from, to)) return;
    // No loan: the report runs over the empty list.
    const std::string rows = selectRentalDetail(
        session(), from, to, range->xbeginno->text().toStdString(), range->xendno->text().toStdString(),
        members->xbeginno->text().toStdString(), members->xendno->text().toStdString(), keepOf(state));
    const std::string before = session().selected();
    int nTotpage = -1;
    // xReport2 is given no alias and runs over the selected cursor, so the rows must be selected
    // just before it.
    session().select(rows);
    ui::xReport2(session(), lnPrint, "rpdaybor", lnBpageno, lnEpageno, lcXr2exp_prg, nTotpage,
                 ui::decimalValues());
    core::erasetemp(session(), rows);
    if (!before.empty() && session().used(before)) session().select(before);
}

// ---------------------------------------------------------------- by name

void registerReportWindows() {
    // The window lives on the stack for the length of `run` and works in the session of the window
    // it was opened over. It has no result to hand back, hence the empty value.
    ui::registerWindow("pticktot", "整批票券列印", [](QWidget* parent, const QVariantList&) {
        PTicktot w(openerSession(parent), parent);
        w.run();
        return QVariant();
    });
    ui::registerWindow("pdticket", "票券明細表", [](QWidget* parent, const QVariantList&) {
        PDticket w(openerSession(parent), parent);
        w.run();
        return QVariant();
    });
    ui::registerWindow("pdaybor", "租用明細表", [](QWidget* parent, const QVariantList&) {
        PDaybor w(openerSession(parent), parent);
        w.run();
        return QVariant();
    });
    // The layout names here must match those the runReport methods use, or the adjusting window
    // would edit a layout that is not the one printed.
    ui::registerAdjustWindow(
        {"scr_pticktot", ui::AdjustWindow::Template::Report, "調整處理視窗", {{"票券標籤", "rpticktot"}}});
    ui::registerAdjustWindow(
        {"scr_pdticket", ui::AdjustWindow::Template::Report, "調整處理視窗", {{"票券明細表", "rpdticket"}}});
    ui::registerAdjustWindow(
        {"scr_pdaybor", ui::AdjustWindow::Template::Report, "調整處理視窗", {{"借貨明細表", "rpdaybor"}}});
}

}  // namespace hd::tickets
