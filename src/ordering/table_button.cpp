/*
 * Draws table buttons from RNTABLE rows, handles presses on them and carries out the commands the
 * host runs on picked tables. A press enters through tablePress and runPress, which choose between
 * layout editing and the current command; the handlers keep picks and sources in TableCommand, and
 * later presses or the host's commands use them. Drawing starts from a TableFullRow: placeFromRow
 * sets position and caption, drawFromRow the state, bar and lights. Commands that change tables
 * read the rows again inside tableWrite, so they decide on stored data and not on what a button
 * shows.
 */
#include "ordering/table_button.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QVariantMap>
#include <algorithm>
#include <cmath>
#include <set>

#include "core/globals.h"
#include "core/handover.h"
#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "ordering/lists.h"
#include "platform/db/table_use.h"
#include "platform/text/cp950.h"
#include "platform/text/trimmed.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"

namespace hd::ordering {

namespace {

// Keys are long long in this code while SQL parameters take int64_t, which is a different type on
// some platforms.
int64_t key64(long long k) {
    return static_cast<int64_t>(k);
}

// The text ends inside the WHERE clause, so a tail can add an AND or an ORDER BY, and the area is
// the first parameter. rowOf reads the columns by position, so the two must change together.
constexpr db::SqlLiteral kRowColumns =
    R"(SELECT "areano", "pkno", "line_no", "tableno", "tablename", "tbfont", "nowcond", "intime", "btableno",
           "mtableno", "opuser", "tbtype", "tbcolor", "tbtop", "tbleft", "tbwidth", "tbHeight", "acttop",
           "actleft", "actWidth", "actheight", "inpeople", "prncond", "usetime", "tablebind", "zdmark",
           "sonmark", "opmark", "paylock", "savemark", "tbpamt", "mpkno", "tamount"
       FROM "RNTABLE"
       WHERE "_del" = 0 AND "areano" = ? )";

TableFullRow rowOf(const db::RowReader& r) {
    TableFullRow t;
    t.found = true;
    t.areano = trimmed(r.text(0));
    t.pkno = r.int64(1);
    t.line_no = r.real(2);
    std::string* texts[] = {&t.tableno, &t.tablename, &t.tbfont,   &t.nowcond,
                            &t.intime,  &t.btableno,  &t.mtableno, &t.opuser};
    // Columns 3 to 10 in the order of the pointers. The texts are trimmed here, which lets later
    // code compare nowcond and opuser directly.
    for (int i = 0; i < 8; ++i) *texts[i] = trimmed(r.text(3 + i));
    int* ints[] = {&t.tbtype,  &t.tbcolor,  &t.tbtop,     &t.tbleft,   &t.tbwidth,  &t.tbHeight, &t.acttop,
                   &t.actleft, &t.actWidth, &t.actheight, &t.inpeople, &t.prncond,  &t.usetime,  &t.tablebind,
                   &t.zdmark,  &t.sonmark,  &t.opmark,    &t.paylock,  &t.savemark, &t.tbpamt};
    // Columns 11 to 30: tbtype is 11 and tbpamt 30. A column added to the query shifts these and
    // the two reads below.
    for (int i = 0; i < 20; ++i) *ints[i] = static_cast<int>(r.int64(11 + i));
    t.mpkno = r.int64(31);
    t.tamount = Decimal::fromDouble(r.real(32), 4);
    return t;
}

std::vector<TableFullRow> rowsWhere(db::Database& d, const db::Sql& tail, const db::SqlParams& p) {
    std::vector<TableFullRow> out;
    d.query(db::Sql(kRowColumns) + tail, p, [&](const db::RowReader& r) {
        out.push_back(rowOf(r));
        return true;
    });
    return out;
}

bool inList(const std::string& ppklist, long long pkno) {
    // The added commas make whole keys match: in "12,3" the key 1 is not found, because ",12,3,"
    // has no ",1,".
    return ("," + ppklist + ",").find("," + std::to_string(pkno) + ",") != std::string::npos;
}

// The first warning's share of the allowed time (8/358-359 per cent, 80 % when 0) and the
// second's (8/360-361; 0: never).
double firstWarning() {
    const int n = settings::number(settings::named::firstWarningShare);
    return n == 0 ? 0.8 : n / 100.0;
}
double secondWarning() {
    return settings::number(settings::named::secondWarningShare) / 100.0;
}

// Steps 1 to 4 of the drawing rule: state, entry time, guests and amount, printed light, colour.
void drawState(TableButtonState& b, const TableFullRow& row, const TableColours& c, int amountDecimals) {
    b.pnowcond = row.nowcond;
    b.tbintime = row.intime;
    b.tbnowcond = row.nowcond;
    b.tbinpno = guestsText(row.inpeople, row.tamount, row.nowcond, amountDecimals);
    // Switches the light on but not off; callers that need it off reset it themselves.
    if (row.prncond == 1) b.prnlight = true;
    b.fill = fillColour(row.nowcond, row.tbcolor, c);
}

void warnings(TableButtonState& b, double f) {
    // The share has to be exceeded: at exactly 0.8 with the default setting the first light stays
    // off.
    b.notelight = f > firstWarning();
    const double second = secondWarning();
    b.notelight2 = second != 0 && f > second;
}

}  // namespace

OutlineStyle outlineStyle(Outline o) {
    switch (o) {
        case Outline::LayoutPick:
            return {255, 0, 0, 2};
        case Outline::Picked:
            return {0, 0, 255, 3};
        case Outline::Partner:
            return {0, 255, 0, 3};
        case Outline::None:
            break;
    }
    return {};
}

// Finds a table by its key. When there is none, a row with found unset comes back, so callers must
// test found first.
TableFullRow readTableRow(db::Database& d, const std::string& areano, long long pkno) {
    const auto rows = rowsWhere(d, db::Sql(R"(AND "pkno" = ? LIMIT 1)"), {trimmed(areano), key64(pkno)});
    return rows.empty() ? TableFullRow{} : rows.front();
}

// The same by table number; if a number occurs twice in the area, the lower _recno is taken.
TableFullRow readTableRowByNo(db::Database& d, const std::string& areano, const std::string& tableno) {
    const auto rows = rowsWhere(d, db::Sql(R"(AND "tableno" = ? ORDER BY "_recno" LIMIT 1)"),
                                {trimmed(areano), trimmed(tableno)});
    return rows.empty() ? TableFullRow{} : rows.front();
}

std::vector<TableFullRow> areaTables(db::Database& d, const std::string& areano) {
    return rowsWhere(d, db::Sql(R"(ORDER BY "line_no", "_recno")"), {trimmed(areano)});
}

// Expects "HH:MM" and counts whole minutes: from "18:30" to 19:15 it gives 45. A shorter text
// gives 0, and a start later than now gives a negative number, whose sign usedFraction drops.
long long minutesSince(const std::string& t, int nowSeconds) {
    const std::string s = trimmed(t);
    if (s.size() < 5) return 0;
    const int start = std::atoi(s.substr(0, 2).c_str()) * 3600 + std::atoi(s.substr(3, 2).c_str()) * 60;
    return (nowSeconds - start) / 60;  // integer division cuts toward zero
}

double usedFraction(long long minutes, int usetime) {
    if (usetime <= 0) return 0;
    // Cut, not rounded, to four decimals: 50 of 90 minutes give 0.5555.
    const double f = std::trunc(static_cast<double>(minutes) / usetime * 10000) / 10000;
    return std::fabs(f);
}

std::string guestsText(int inpeople, const Decimal& tamount, const std::string& nowcond, int amountDecimals) {
    std::string out = std::to_string(inpeople) + "人";
    // The amount is left out when the setting is off or when nothing has been ordered.
    if (!settings::on(settings::named::tableShowsAmount) || tamount == Decimal(0)) return out;
    const Decimal charge = settings::decimalNumber(settings::named::tableServiceCharge);
    Decimal shown = tamount;
    // An unpaid amount is shown with the service charge on top: 500 at 10 per cent reads 550. A
    // paid amount is shown as stored.
    if (trimmed(nowcond) != kPaid && charge != Decimal(0))
        shown = (tamount * (Decimal(1) + charge / Decimal(100))).round(amountDecimals);
    return out + "$" + shown.toString(amountDecimals);
}

int fillColour(const std::string& nowcond, int tbcolor, const TableColours& c) {
    const std::string s = trimmed(nowcond);
    // The table's own colour is used just while it has no state; a state's colour takes its place.
    if (s.empty()) return tbcolor > 0 ? tbcolor : c.empty;
    // A state other than paid or kept, dining included, gets the colour for a table in use.
    if (s == kPaid) return c.pay;
    if (s == kKept) return c.save;
    return c.use;
}

// Returns the used share of the allowed time so that drawWithMerged can set the same warnings on
// partner tables. It returns 0 when there is no entry time or no allowed time.
double drawFromRow(TableButtonState& b, const TableFullRow& row, const TableColours& c, int nowSeconds,
                   int amountDecimals) {
    drawState(b, row, c, amountDecimals);
    // Without an entry time the bar and the lights are not reset here, so drawRestored and
    // drawPart clear them on their own.
    if (row.intime.empty()) return 0;
    b.prnlight = row.prncond == 1;
    if (row.usetime <= 0) return 0;  // the bar and the warnings keep what they showed
    const double f = usedFraction(minutesSince(row.intime, nowSeconds), row.usetime);
    b.barWidth = static_cast<int>(b.width * f);  // not capped: the bar runs past the table after the time
    warnings(b, f);
    return f;
}

void placeFromRow(TableButtonState& b, const TableFullRow& row) {
    b.ppkno = row.pkno;
    b.pnowtableno = row.tableno;
    b.pusetime = row.usetime;
    b.ptablebind = row.tablebind;
    // The main table's number counts just while the row is bound; a number left in an unbound row
    // is ignored.
    b.pbtableno = row.tablebind == 1 ? row.btableno : "";
    // A split table stands at its act place, which is used when both its sizes are positive;
    // otherwise the normal place applies.
    const bool split = row.zdmark == 1 && row.actWidth > 0 && row.actheight > 0;
    b.top = split ? row.acttop : row.tbtop;
    b.left = split ? row.actleft : row.tbleft;
    b.width = split ? row.actWidth : row.tbwidth;
    b.height = split ? row.actheight : row.tbHeight;
    if (b.width <= 0) b.width = 80;
    if (b.height <= 0) b.height = 60;
    b.tbtype = row.tbtype;
    // A part of a split table shows its number without the name; other tables show both.
    b.caption = row.sonmark == 1 && row.zdmark == 1 ? row.tableno : row.tableno + row.tablename;
    const FontText f = parseFontText(row.tbfont);
    // A font text that does not apply leaves the button's present font alone.
    if (f.apply) {
        b.fontName = f.name;
        b.fontSize = f.size;
    }
    b.compact = row.zdmark == 1 && settings::on(settings::named::tableButtonCompact);
    b.visible = true;
}

// 67500 seconds give "18:45". Hours wrap at 24, so the text keeps the five characters that
// minutesSince reads.
std::string clockText(int seconds) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d:%02d", (seconds / 3600) % 24, (seconds / 60) % 60);
    return buf;
}

std::string lockOwner() {
    if (settings::on(settings::named::tableLockByHost)) {
        const std::string host = QSysInfo::machineHostName().toStdString();
        // Keeps the part of the host name before a '#'; without one, find gives npos and the whole
        // name remains. Locks are compared by this text, so it has to come out the same each time
        // on a station.
        return host.substr(0, host.find('#'));
    }
    return core::globals()._xsysrunid;
}

void TableHost::openOrderForm(const QVariantList& args) {
    ui::openWindow("output4", owner(), args, "前台收銀");
}

TableHost::Staff TableHost::shiftKeypad(bool class3) {
    const QVariantMap a = ui::openWindow(class3 ? "class3" : "class2", owner()).toMap();
    // An abandoned keypad gives an empty map and so empty texts, which openOrder treats as no
    // staff number.
    return {a.value("cUserno").toString().toStdString(), a.value("cSchno").toString().toStdString()};
}

std::optional<std::vector<SplitPart>> TableHost::splitForm(const std::string& tableno,
                                                           const std::string& areano, long long pkno) {
    // The split form takes the table's place too, and answers one map per resulting table
    // (tableno, tbtop, tbleft, tbwidth, tbHeight, tbpamt); no answer is an abandoned split.
    const TableFullRow r = readTableRow(restaurant(), areano, pkno);
    // The positions matter: Sptable reads the number at 0 and the place at 3 to 6, in the order
    // top, left, width, height.
    const QVariant v =
        ui::openWindow("sptable", owner(),
                       {QString::fromStdString(tableno), QString::fromStdString(areano),
                        static_cast<qlonglong>(pkno), r.tbtop, r.tbleft, r.tbwidth, r.tbHeight},
                       "拆桌");
    if (!v.isValid() || v.toList().isEmpty()) return std::nullopt;
    std::vector<SplitPart> parts;
    for (const QVariant& p : v.toList()) {
        const QVariantMap m = p.toMap();
        parts.push_back({m.value("tableno").toString().toStdString(), m.value("tbtop").toInt(),
                         m.value("tbleft").toInt(), m.value("tbwidth").toInt(), m.value("tbHeight").toInt(),
                         m.value("tbpamt").toInt()});
    }
    return parts;
}

void TableHost::startDisplay() {
    // May be null; the display is then started without a handover row to reset on failure.
    db::Database* free = core::globals().free.get();
    // From the working folder; an installation that keeps it beside this program only has it there.
    QString program = QString::fromStdString((core::globals().workDir / "rnview2").string());
    if (!QFileInfo::exists(program)) program = QCoreApplication::applicationDirPath() + "/rnview2";
    // A display that cannot start must not be taken as running by the customer display's start.
    if (!QProcess::startDetached(program, {}, QString::fromStdString(core::globals().workDir.string())) &&
        free)
        core::blankHandoverRow(*free, -1);
}

namespace {

// Draws the opened table and, when it is merged and seated, copies its state to its partners
// and draws them with its bar and warnings.
void drawWithMerged(TableHost& h, TableButtonState& b, const TableFullRow& row) {
    const double f = drawFromRow(b, row, h.colours(), h.nowSeconds(), h.amountDecimals());
    // Partner rows are written just for a bound table with an entry time; an unseated one has no
    // state worth copying.
    if (row.tablebind != 1 || row.intime.empty()) return;
    for (const TableFullRow& p : copyToMerged(h.restaurant(), row)) {
        TableButtonState* pb = h.button(p.pkno);
        // A partner without a button on the floor shown is updated in the database but not drawn.
        if (!pb) continue;
        drawState(*pb, p, h.colours(), h.amountDecimals());
        // Without an allowed time the bar is set to 0 here, whereas drawFromRow leaves the opened
        // table's bar as it was.
        pb->barWidth = row.usetime > 0 ? b.barWidth : 0;
        warnings(*pb, f);
    }
}

// The staff number of the order: the shift keypad with 8/369 '0', else the restaurant user of
// the signed-in login.
TableHost::Staff orderStaff(TableHost& h) {
    // With the keypad setting on, the login is not consulted, even if the keypad is abandoned.
    if (settings::on(settings::named::shiftKeypadAtOpen))
        return h.shiftKeypad(settings::on(settings::named::shiftKeypadClass3));
    TableHost::Staff s;
    h.restaurant().query(
        R"(SELECT "salesno" FROM "JVUSERMARK" WHERE "_del" = 0 AND "logno" = ? ORDER BY "_recno" LIMIT 1)",
        {trimmed(core::globals()._xnowuser)}, [&](const db::RowReader& r) {
            s.userno = r.text(0);
            // One row is enough. A login without a row leaves the number empty, and openOrder then
            // refuses.
            return false;
        });
    return s;
}

void secondScreen(TableHost& h) {
    db::Database* free = core::globals().free.get();
    // Without the local database, or when its tables can not be made, no second screen is started.
    if (!free || !core::makeHandoverTables(*free, -1)) return;
    const std::optional<int> running = core::readDisplayFlag(*free);
    // A negative flag means no display is running. A flag that can not be read or is 0 or more
    // ends here, so a second display is not started.
    if (!running || *running >= 0) return;
    // The flag is set to 1 before the start, and startDisplay sets it back to -1 if the program
    // does not start.
    if (core::blankHandoverRow(*free, 1)) h.startDisplay();
}

// Checks staff, table, lock and pay lock, takes the lock, opens the order form and redraws the
// table from its stored row. After the check for a kept table, a refusal clears mayOpen instead of
// returning, so the redraw and the timer start at the end still happen.
void openOrder(TableHost& h, TableButtonState& b) {
    TableCommand& c = h.command();
    db::Database& d = h.restaurant();
    // Opening an order drops the source of an unfinished change of table.
    c.poldpkno = 0;
    if (trimmed(b.pnowcond) == kKept) {
        h.tell(core::Outcome::warning("本桌保留中,無法執行點餐作業!"));
        return;
    }
    const std::string area = trimmed(c.pnowareano), table = trimmed(b.pnowtableno);
    const TableHost::Staff staff = orderStaff(h);
    bool mayOpen = true;
    if (trimmed(staff.userno).empty()) {
        h.tell(core::Outcome::info("請輸入正確的資訊"));
        mayOpen = false;
    }
    const std::string owner = trimmed(lockOwner());
    const TableRow row = readTable(d, area, table);
    // Tells a lock this station already had from one to be taken now. The lock already held must
    // not be released when this press ends, because whoever took it still relies on it.
    bool takeLock = true;
    if (!row.found) {  // removed at another station (a part of a restored table)
        h.tell(core::Outcome::warning("本桌已撤桌無法執行點餐作業,請重新選擇"));
        mayOpen = false;
    } else if (row.opmark == 1 && row.opuser == owner && d.uses().heldExclusive(tableClaim(area, table))) {
        takeLock = false;  // this station holds it already: neither taken nor given back here
    } else if (row.opuser != owner && lockHolds(d, area, table, row.opmark)) {
        h.tell(heldBy(row.opuser));
        mayOpen = false;
    }  // a lock left by a station that is gone is taken over below
    if (c.psqlquery) {
        if (trimmed(c.stextbox1) == kLockHandling) {
            // The handling text in stextbox1 makes this press switch the pay lock. 0 means it is
            // now unlocked and the order may open; another value means it was just locked, so the
            // order stays shut.
            const std::optional<int> now = togglePayLock(d, area, table);
            if (!now) {
                h.tell(noChannel());
                mayOpen = false;
            } else if (*now == 0) {
                h.tell(core::Outcome::info(table + "用餐結帳鎖定已解鎖,目前可再加點餐!"));
            } else {
                h.tell(core::Outcome::info(table + "用餐結帳鎖定,目前無法再加點餐!"));
                mayOpen = false;
            }
            c.paddlock = false;
            // The text and paddlock are cleared so that the next press does not switch the lock
            // again.
            c.stextbox1.clear();
        } else if (row.paylock == 1) {
            h.tell(core::Outcome::info(table + "目前此桌用餐結帳鎖定,無法加點餐!"));
            c.paddlock = false;
            mayOpen = false;
        }
    }
    if (mayOpen) {
        // The shift from the keypad becomes the session's shift, but not when the press was
        // refused above.
        if (!trimmed(staff.schno).empty()) core::globals()._xschno = staff.schno;
        bool took = false;
        if (takeLock) {
            std::string holder;
            // The row was read some steps earlier, so the result of this call decides and not the
            // earlier check.
            switch (takeTableLock(d, area, table, owner, &holder)) {
                case LockTake::Took:
                    took = true;
                    break;
                // The lock was already this station's: the order opens, but took stays false.
                case LockTake::Ours:
                    break;
                case LockTake::Foreign:  // another station took it since the row was read
                    h.tell(heldBy(holder));
                    mayOpen = false;
                    break;
                case LockTake::Failed:
                    h.tell(noChannel());
                    mayOpen = false;
                    break;
            }
        }
        if (mayOpen) {
            // Exists for the length of the form call, and took tells it whether this press took
            // the lock. It must be created before the form opens.
            const HeldTableLock held{d, took, area, table, owner};
            h.openOrderForm({5, 1, QString::fromStdString(table),
                             QString::fromStdString(clockText(h.nowSeconds())), QString::fromStdString(area),
                             QString::fromStdString(trimmed(staff.userno)), c.paddmode});
        }
        if (mayOpen) {
            // Cleared after the form got its value, so the add mode counts for one opening.
            c.paddmode = false;
            // The second screen is the station's customer display (string 5): string 3 position 91
            // holds the goods buttons' font size in this system, so a size of 20 would start it.
            if (core::dualScreenOn()) secondScreen(h);
        }
    }
    // Also read after a refusal, so the button then shows what another station has changed.
    const TableFullRow now = readTableRowByNo(d, area, table);
    if (now.found) drawWithMerged(h, b, now);
    h.startTimer();
}

void layoutPick(TableHost& h, TableButtonState& b) {
    TableCommand& c = h.command();
    if (c.ptablesize || c.ptablemove) return;
    // The previous outline goes first; in the other order a second press on the same table would
    // leave it without one.
    if (c.pprepkno != 0)
        if (TableButtonState* prev = h.button(c.pprepkno)) prev->outline = Outline::None;
    const TableFullRow row = readTableRow(h.restaurant(), c.pnowareano, b.ppkno);
    if (row.found) h.showLayoutFields(row);
    b.outline = Outline::LayoutPick;
    c.pprepkno = b.ppkno;
}

void clearPick(TableHost& h, TableButtonState& b) {
    TableCommand& c = h.command();
    b.outline = Outline::Picked;
    // A table picked before gives a failed reply, which is told, and the group below is not added
    // again.
    if (const core::Reply picked = pickTable(c.ppklist, b.ppkno); !picked) {
        h.tell(picked.said);
        return;
    }
    if (b.ptablebind != 1) return;
    // A merged table is cleared with its whole group.
    const std::string no = trimmed(b.pnowtableno);
    // For a main table A01 this finds A01 itself and the partners whose btableno is A01.
    for (const TableFullRow& r :
         rowsWhere(h.restaurant(),
                   db::Sql(R"(AND "tablebind" = 1 AND ("btableno" = ? OR "tableno" = ?)
                              ORDER BY "line_no", "_recno")"),
                   {trimmed(c.pnowareano), no, no})) {
        // Keeps a key from entering the list twice; the pressed table is already in it through
        // pickTable.
        if (inList(c.ppklist, r.pkno)) continue;
        c.ppklist += "," + std::to_string(r.pkno);
        if (TableButtonState* o = h.button(r.pkno)) o->outline = Outline::Picked;
    }
}

// The first press records the source, the second moves its order after a question. poldpkno tells
// them apart, 0 meaning that no source is recorded. Merged tables are refused on both sides, since
// their state is tied to a group.
void changeTablePress(TableHost& h, TableButtonState& b) {
    TableCommand& c = h.command();
    const std::string state = trimmed(b.pnowcond), no = trimmed(b.pnowtableno);
    auto refuse = [&](const std::string& text) { refuseCommand(h, core::Outcome::warning(text)); };
    if (c.poldpkno == 0) {
        if (!state.empty() && state != kDining) return refuse("本桌" + state + ",無法執行換桌作業!");
        if (b.ptablebind == 1) return refuse("本桌已併桌,無法執行換桌作業!");
        // The open order is looked up by table number in the database, so a table that merely
        // looks seated is refused here.
        const std::string order = openOrderOf(h.restaurant(), no);
        if (order.empty()) return refuse("本桌無點餐資料,不須執行換桌作業!");
        c.poldpkno = b.ppkno;
        c.poldtradeno = order;
        c.poldtableno = no;
        b.outline = Outline::Picked;
        return;
    }
    // The source stays recorded after a refused target.
    if (!state.empty()) return refuse("本桌不是空桌,無法執行換桌作業,請重新點選");
    if (b.ptablebind == 1) return refuse("本桌已併桌,無法執行換桌作業,請重新點選");
    if (h.tell(core::Outcome::of(core::Outcome::Kind::YesNo, "確定換桌至" + no + "?")) == core::kYes) {
        const TableMove moved = changeTable(h.restaurant(), c.poldtableno, c.poldtradeno, no);
        h.tell(moved.said);
        // Table numbers starting with the same character lie in one area, so the source button is
        // on the floor shown and can be reset. The tests for empty texts protect the index 0.
        if (moved.result == MoveResult::Moved && !c.poldtableno.empty() && !no.empty() &&
            c.poldtableno[0] == no[0])
            if (TableButtonState* src = h.button(c.poldpkno)) {
                src->outline = Outline::None;
                src->barWidth = 0;
                src->notelight = src->notelight2 = src->prnlight = false;
            }
    }
    // Reached after a move, a failed move and a declined question alike, so the next change starts
    // with a new source.
    endChangeTable(h);
}

void mergePick(TableHost& h, TableButtonState& b) {
    TableCommand& c = h.command();
    const std::string state = trimmed(b.pnowcond);
    // No table recorded yet means this press names the main table; later presses add partners.
    const bool first = trimmed(c.paddtableno).empty();
    // Kept and paid tables can not take part. A dining table may be the main table, and a partner
    // in a merged checkout, but not a partner in a plain merge.
    const bool refused =
        state == kKept || state == kPaid || (!first && c.pcmdtype == kMerge && state == kDining);
    if (refused) {
        h.tell(core::Outcome::warning("本桌" + state + "無法執行併桌作業,請重新選擇"));
        if (first) h.startTimer();
        return;
    }
    // The button may be older than the row, so the binding is checked in the database.
    const TableFullRow row = readTableRow(h.restaurant(), c.pnowareano, b.ppkno);
    if (!row.found) {
        h.tell(core::Outcome::warning("本桌已撤桌無法執行併桌作業,請重新選擇"));
        return;
    }
    if (row.tablebind == 1) {
        h.tell(core::Outcome::warning("本桌已併桌,無法再執行併桌作業,請重新選擇"));
        return;
    }
    if (first) {
        // The main table is kept apart from ppklist, which holds the partners.
        c.paddtableno = row.tableno;
        c.paddtablepk = row.pkno;
        b.outline = Outline::Picked;
        return;
    }
    b.outline = Outline::Partner;
    // The first partner leaves a comma in front, as in ",7,9", and a second press adds a key
    // again. pickedKeys drops both the empty part and the repeat.
    c.ppklist += "," + std::to_string(b.ppkno);
}

// A restored table stands in its own place again, free and whole.
void drawRestored(TableHost& h, TableButtonState& b, const TableFullRow& row) {
    // Placement runs first because it sets the main table's number and the compact flag from the
    // row, which the next lines then override.
    placeFromRow(b, row);
    b.prunmode = 0;
    b.pbtableno.clear();
    b.compact = false;
    drawState(b, row, h.colours(), h.amountDecimals());
    b.barWidth = 0;
    b.notelight = b.notelight2 = b.prnlight = false;
    b.outline = Outline::None;
}

void drawPart(TableHost& h, TableButtonState& b, const TableFullRow& row) {
    placeFromRow(b, row);
    b.prunmode = 0;
    b.pbtableno.clear();
    // Cleared before drawing, because drawFromRow leaves bar and lights alone for a table without
    // an entry time.
    b.barWidth = 0;
    b.notelight = b.notelight2 = b.prnlight = false;
    drawFromRow(b, row, h.colours(), h.nowSeconds(), h.amountDecimals());
}

// On a table that is already split this undoes the split after a question; otherwise it asks for
// the parts and splits. The row decides which, not the button.
void splitPress(TableHost& h, TableButtonState& b) {
    TableCommand& c = h.command();
    db::Database& d = h.restaurant();
    const long long k = b.ppkno;
    const std::string area = trimmed(c.pnowareano);
    auto refuse = [&](const std::string& text) { refuseCommand(h, core::Outcome::warning(text)); };
    const TableFullRow row = readTableRow(d, area, k);
    if (!row.found) return refuse("本桌已撤桌無法執行拆桌作業,請重新選擇");
    if (row.tablebind == 1) return refuse("本桌已併桌,無法再執行拆桌作業,請重新選擇");
    if (row.nowcond == kKept) return refuse("本桌保留中,無法執行拆桌作業,請重新選擇");
    if (row.zdmark == 1) {
        if (row.nowcond == kDining) return refuse("本桌用餐中,無法取消拆桌作業,請重新選擇");
        // The main table of a split carries its own key in mpkno; the parts carry another one, and
        // restoring has to start from the main table.
        if (row.mpkno != k) {
            h.tell(core::Outcome::warning("還原拆桌請點選主桌,請重新選擇"));
            return;
        }
        if (h.tell(core::Outcome::of(core::Outcome::Kind::YesNo, "確定執行還原拆桌處理?")) != core::kYes) {
            c.pcmdtype = kOpenOrder;
            return;
        }
        const TableParts restored = restoreTable(d, area, k);
        h.tell(restored.said);
        const auto& removed = restored.keys;
        // No keys means the restore did not take place, so the buttons stay as they are.
        if (!removed) {
            c.pcmdtype = kOpenOrder;
            h.startTimer();
            return;
        }
        // The buttons of the parts go before the main table is drawn back over the place they
        // stood on.
        for (long long part : *removed) h.removeButton(part);
        const TableFullRow mother = readTableRow(d, area, k);
        if (mother.found) drawRestored(h, b, mother);
        h.startTimer();
        return;
    }
    const std::string m = row.tableno;
    b.pnowtableno = m;
    const auto parts = h.splitForm(m, area, k);
    // Set before the answer is looked at, so an abandoned, failed or finished split goes back to
    // opening orders.
    c.pcmdtype = kOpenOrder;
    if (!parts) {
        h.tell(core::Outcome::warning("放棄拆桌作業"));
        h.startTimer();
        return;
    }
    const TableParts split = splitTable(d, area, k, *parts);
    h.tell(split.said);
    if (const auto& keys = split.keys) {
        const TableFullRow mother = readTableRow(d, area, k);
        // The first table keeps its button and shrinks to its part; the rows of the new tables get
        // new buttons below.
        if (mother.found && mother.zdmark == 1) drawPart(h, b, mother);
        for (long long key : *keys) {
            // Places come from the stored rows, not from the form's answer, so the buttons show
            // what was written.
            const TableFullRow part = readTableRow(d, area, key);
            if (part.found) drawPart(h, h.addButton(key), part);
        }
        h.tell(core::Outcome::warning(m + "拆桌作業完成!"));
    }
    h.startTimer();
}

}  // namespace

// Ends a refused command: the message first, then back to opening orders with the timer running. A
// source recorded for a change of table is left alone.
void refuseCommand(TableHost& h, const core::Outcome& refusal) {
    h.tell(refusal);
    h.command().pcmdtype = kOpenOrder;
    h.startTimer();
}

// Clears the three source fields together; poldpkno at 0 is what makes the next press a first
// press.
void endChangeTable(TableHost& h) {
    TableCommand& c = h.command();
    c.poldpkno = 0;
    c.poldtableno.clear();
    c.poldtradeno.clear();
    c.pcmdtype = kOpenOrder;
    h.startTimer();
}

// The frame shared by both kinds of table button. It returns false for a paid table pressed
// without the clear command and for a database error, and true otherwise, even when the handler
// refused or the key has no button.
bool runPress(TableHost& h, long long pkno, const std::function<void(TableButtonState&)>& layoutPick,
              const std::function<void(TableButtonState&)>& act) {
    try {
        TableButtonState* b = h.button(pkno);
        if (!b) return true;
        // Tested before the layout mode, so a paid table can not be picked in the layout either
        // until it is cleared.
        if (trimmed(b->tbnowcond) == kPaid && h.command().pcmdtype != kClear) {
            h.tell(core::Outcome::info("請先清桌後,再行點餐!"));
            return false;
        }
        if (b->prunmode >= 1) {
            layoutPick(*b);
        } else {
            // Stopped while a command works on the button; the handlers start it again where their
            // work ends. Layout picks leave it running.
            h.stopTimer();
            act(*b);
        }
        h.refresh();
        return true;
    } catch (const db::DbError&) {
        // A read that fails ends the press as a failed server read does.
        h.tell(noChannel());
        return false;
    }
}

bool tablePress(TableHost& h, long long pkno) {
    return runPress(
        h, pkno, [&](TableButtonState& b) { layoutPick(h, b); },
        [&](TableButtonState& b) {
            TableCommand& c = h.command();
            switch (c.pcmdtype) {
                case kOpenOrder:
                    openOrder(h, b);
                    break;
                case kClear:
                    clearPick(h, b);
                    break;
                case kKeep:
                    b.outline = Outline::Picked;
                    // Keys are added without a check for repeats; pickedKeys removes them later.
                    c.ppklist += "," + std::to_string(b.ppkno);
                    break;
                case kChangeTable:
                    changeTablePress(h, b);
                    break;
                case kSplit:
                    splitPress(h, b);
                    break;
                case kMerge:
                // Both commands collect a main table and partners in the same way; mergePick looks
                // at the command to decide whether a dining partner is allowed.
                case kMergedCheckout:
                    mergePick(h, b);
                    break;
                default:
                    break;
            }
        });
}

// ---------------------------------------------------------------- the host's commands

std::vector<long long> pickedKeys(const std::string& ppklist) {
    std::vector<long long> out;
    // Drops repeats while out keeps the order of picking: ",7,12,7" gives 7 and 12.
    std::set<long long> seen;
    size_t from = 0;
    while (from <= ppklist.size()) {
        // The last part has no comma behind it; find then gives npos and min turns that into the
        // end of the text.
        const size_t to = std::min(ppklist.find(',', from), ppklist.size());
        const std::string part = trimmed(ppklist.substr(from, to - from));
        // Empty parts and parts with other characters than digits are skipped, since std::stoll
        // would throw on text without a number.
        if (!part.empty() && part.find_first_not_of("0123456789") == std::string::npos) {
            const long long k = std::stoll(part);
            if (seen.insert(k).second) out.push_back(k);
        }
        from = to + 1;
    }
    return out;
}

namespace {
// The row's lock holds: set, and a running station holds its claim.
bool held(db::Database& d, const TableFullRow& r) {
    return lockHolds(d, r.areano, r.tableno, r.opmark);
}
}  // namespace

// Works in two passes. The first looks for locks whose station is gone and asks a manager once for
// all of them; the second checks each table again and clears it in one write. The question comes
// before the write, so no transaction waits for a person.
core::Reply clearTables(db::Database& d, const std::string& areano, const std::string& ppklist,
                        const std::function<bool()>& managerConfirms) {
    const std::string area = trimmed(areano);
    // Locks left by stations that are gone are cleared with their tables, once a manager confirms.
    std::string gone;
    for (long long k : pickedKeys(ppklist)) {
        const TableFullRow r = readTableRow(d, area, k);
        if (r.found && r.opmark == 1 && !held(d, r))
            gone += (gone.empty() ? "" : ",") + r.tableno + "(" + r.opuser + ")";
    }
    // A missing callback counts as a refusal, and without such locks nobody is asked.
    const bool manager = !gone.empty() && managerConfirms && managerConfirms();
    if (!gone.empty() && !manager)
        return core::Reply::no(core::Outcome::warning("桌位" + gone + "的點餐站台已離線,清桌須管理者確認"));
    core::Outcome refusal;
    const bool ok = tableWrite(d, [&] {
        for (long long k : pickedKeys(ppklist)) {
            const TableFullRow r = readTableRow(d, area, k);
            if (!r.found) continue;
            // A lock held by a running station blocks the clear even with a manager's consent.
            if (r.opmark == 1 && held(d, r))
                refusal = heldBy(r.opuser);
            else if (r.opmark == 1 && !manager)
                refusal = core::Outcome::warning("桌位" + r.tableno + "(" + r.opuser +
                                                 ")的點餐站台已離線,清桌須管理者確認");
            // An order not paid yet would be lost with the table's state.
            else if (r.nowcond != kPaid && !openOrderOf(d, r.tableno).empty())
                refusal = core::Outcome::warning("桌位" + r.tableno + "尚有未結帳點餐,無法清桌!");
            // One refused table gives up the whole write, including tables already handled in this
            // loop.
            if (refusal) return false;
            // A paid table's order rows are marked deleted here, so the next guests at this number
            // do not meet them.
            if (r.nowcond == kPaid)
                d.execute(R"(UPDATE "TOUTP" SET "_del" = 1 WHERE "_del" = 0 AND "deskno" = ?)",
                          {r.tableno});
            // Resets the state, the locks and the binding. A tablebind other than 1 is kept, and
            // the split marks and places are not touched.
            d.execute(
                R"(UPDATE "RNTABLE"
                   SET "nowcond" = '', "intime" = '', "inpeople" = 0, "tamount" = 0, "prncond" = 0,
                       "savemark" = 0, "paylock" = 0, "opmark" = 0, "opuser" = '', "btableno" = '',
                       "tablebind" = CASE WHEN "tablebind" = 1 THEN 0 ELSE "tablebind" END
                   WHERE "_del" = 0 AND "areano" = ? AND "pkno" = ?)",
                {area, key64(k)});
        }
        return true;
    });
    return writeReply(ok, refusal);
}

// Switches each picked table between free and kept. Tables in use are passed over and named in a
// warning, while the others are still changed; this differs from clearing, where one refusal stops
// everything.
core::Reply keepTables(db::Database& d, const std::string& areano, const std::string& ppklist) {
    const std::string area = trimmed(areano);
    std::string left;
    const bool ok = tableWrite(d, [&] {
        for (long long k : pickedKeys(ppklist)) {
            const TableFullRow r = readTableRow(d, area, k);
            if (!r.found) continue;
            if (held(d, r) || (r.nowcond != kKept && !r.nowcond.empty())) {
                left += (left.empty() ? "" : ",") + r.tableno;
                continue;
            }
            // A free table becomes kept and a kept one free; savemark follows the state as 1 or 0.
            const bool keep = r.nowcond.empty();
            d.execute(
                R"(UPDATE "RNTABLE"
                   SET "nowcond" = ?, "savemark" = ?
                   WHERE "_del" = 0 AND "areano" = ? AND "pkno" = ?)",
                {std::string(keep ? kKept : ""), keep ? 1 : 0, area, key64(k)});
        }
        return true;
    });
    if (const core::Reply r = writeReply(ok, {}); !r) return r;
    // A success with a warning: the write went through for the remaining tables.
    if (!left.empty()) return core::Reply::yes(core::Outcome::warning("桌位" + left + "使用中,無法保留"));
    return core::Reply::yes();
}

namespace {
// The checks of a merge inside its transaction; the refusal, or none.
core::Outcome mergeRefusal(db::Database& d, const TableFullRow& r, bool partner, bool diningAllowed) {
    using core::Outcome;
    if (!r.found) return Outcome::warning("本桌已撤桌無法執行併桌作業,請重新選擇");
    // A partner in a plain merge has to be without a state, because bindPartners overwrites it
    // with the main table's.
    if (r.nowcond == kKept || r.nowcond == kPaid || (partner && !diningAllowed && !r.nowcond.empty()))
        return Outcome::warning("桌位" + r.tableno + r.nowcond + "無法執行併桌作業,請重新選擇");
    if (r.tablebind == 1)
        return Outcome::warning("桌位" + r.tableno + "已併桌,無法再執行併桌作業,請重新選擇");
    // Tested for partners alone; readGroup tests the main table's lock, which this station may
    // hold itself.
    if (partner && held(d, r)) return heldBy(r.opuser);
    return {};
}

struct Group {
    TableFullRow main;
    std::vector<TableFullRow> partners;
};
// Reads and checks the group inside the write; false with the refusal set.
bool readGroup(db::Database& d, const std::string& area, long long mainPk, const std::string& ppklist,
               bool diningAllowed, Group& g, core::Outcome& refusal) {
    g.main = readTableRow(d, area, mainPk);
    refusal = mergeRefusal(d, g.main, false, diningAllowed);
    // Another owner matters only while a running station holds the claim; a lock left behind does
    // not stop the merge.
    if (!refusal && g.main.opuser != trimmed(lockOwner()) && held(d, g.main)) refusal = heldBy(g.main.opuser);
    if (refusal) return false;
    for (long long k : pickedKeys(ppklist)) {
        // The main table may be among the picks and must not become its own partner.
        if (k == mainPk) continue;
        TableFullRow p = readTableRow(d, area, k);
        refusal = mergeRefusal(d, p, true, diningAllowed);
        if (refusal) return false;
        // Partners are gathered before anything is written, so a refusal on the last one finds the
        // earlier ones unchanged.
        g.partners.push_back(std::move(p));
    }
    if (g.partners.empty()) {
        refusal = core::Outcome::warning("請選擇併桌的桌位");
        return false;
    }
    return true;
}
// Ties the group together. The main table is bound with an empty btableno, and the partners carry
// its number there, which is how copyToMerged finds them. The state to copy is passed in, because
// a merged checkout hands over totals instead of the main table's row.
void bindPartners(db::Database& d, const Group& g, const TableFullRow& state) {
    d.execute(
        R"(UPDATE "RNTABLE"
           SET "tablebind" = 1, "btableno" = ''
           WHERE "_del" = 0 AND "areano" = ? AND "pkno" = ?)",
        {g.main.areano, key64(g.main.pkno)});
    for (const TableFullRow& p : g.partners)
        d.execute(
            R"(UPDATE "RNTABLE"
               SET "tablebind" = 1, "btableno" = ?, "nowcond" = ?, "intime" = ?, "inpeople" = ?,
                   "tamount" = ?, "prncond" = ?
               WHERE "_del" = 0 AND "areano" = ? AND "pkno" = ?)",
            {g.main.tableno, state.nowcond, state.intime, state.inpeople, state.tamount.toDouble(),
             state.prncond, p.areano, key64(p.pkno)});
}
}  // namespace

core::Reply mergeTables(db::Database& d, const std::string& areano, long long mainPk,
                        const std::string& ppklist) {
    core::Outcome refusal;
    const bool ok = tableWrite(d, [&] {
        Group g;
        if (!readGroup(d, trimmed(areano), mainPk, ppklist, false, g, refusal)) return false;
        // Partners are free at this point, so they simply take over the main table's state.
        bindPartners(d, g, g.main);
        return true;
    });
    if (const core::Reply r = writeReply(ok, refusal); !r) return r;
    return core::Reply::yes(core::Outcome::info("併桌完成!"));
}

// Joins the orders of a group under the main table and returns the resulting order number. Guests
// and amounts are added up, and main table and partners then carry the same totals.
MergedOrder mergedCheckout(db::Database& d, const std::string& areano, long long mainPk,
                           const std::string& ppklist) {
    core::Outcome refusal;
    std::string order;
    const bool ok = tableWrite(d, [&] {
        Group g;
        if (!readGroup(d, trimmed(areano), mainPk, ppklist, true, g, refusal)) return false;
        order = openOrderOf(d, g.main.tableno);
        TableFullRow total = g.main;
        for (const TableFullRow& p : g.partners) {
            const std::string theirs = openOrderOf(d, p.tableno);
            // Without an order at the main table the first partner's order number is used. With
            // orders 77 at A03 and 78 at A05, both end up at the main table as 77. This has to be
            // settled before the update below writes the number.
            if (order.empty()) order = theirs;
            if (!theirs.empty())
                d.execute(
                    R"(UPDATE "TOUTP" SET "deskno" = ?, "tradeno" = ? WHERE "_del" = 0 AND "deskno" = ?)",
                    {g.main.tableno, order, p.tableno});
            total.inpeople += p.inpeople;
            total.tamount += p.tamount;
            // Takes the earliest entry time. Comparing the texts works because both are in the
            // padded "HH:MM" form: "18:05" comes before "18:40".
            if (total.intime.empty() || (!p.intime.empty() && p.intime < total.intime))
                total.intime = p.intime;
            if (total.nowcond.empty()) total.nowcond = p.nowcond;
            total.prncond = std::max(total.prncond, p.prncond);
        }
        // Tested after the loop, since a partner may have supplied the order.
        if (order.empty()) {
            refusal = core::Outcome::warning("併桌無點餐資料,不須執行併桌結帳!");
            return false;
        }
        // bindPartners does not write the main table's state, so the totals are stored for it
        // here.
        d.execute(
            R"(UPDATE "RNTABLE"
               SET "nowcond" = ?, "intime" = ?, "inpeople" = ?, "tamount" = ?, "prncond" = ?
               WHERE "_del" = 0 AND "areano" = ? AND "pkno" = ?)",
            {total.nowcond, total.intime, total.inpeople, total.tamount.toDouble(), total.prncond,
             g.main.areano, key64(g.main.pkno)});
        bindPartners(d, g, total);
        return true;
    });
    if (const core::Reply r = writeReply(ok, refusal); !r) return {std::nullopt, r.said};
    return {order, {}};
}

// Writes the main table's state to its partners and returns their rows as read back afterwards.
// The result of the write is not looked at, so after a failed write the rows show the older state.
// A table that no row names in btableno gives an empty list.
std::vector<TableFullRow> copyToMerged(db::Database& d, const TableFullRow& main) {
    tableWrite(d, [&] {
        d.execute(
            R"(UPDATE "RNTABLE"
               SET "nowcond" = ?, "tamount" = ?, "prncond" = ?, "intime" = ?, "inpeople" = ?
               WHERE "_del" = 0 AND "areano" = ? AND "btableno" = ?)",
            {main.nowcond, main.tamount.toDouble(), main.prncond, main.intime, main.inpeople, main.areano,
             main.tableno});
        return true;
    });
    return rowsWhere(d, db::Sql(R"(AND "btableno" = ? ORDER BY "line_no", "_recno")"),
                     {main.areano, main.tableno});
}

core::Reply saveTablePlaces(db::Database& d, const std::string& areano,
                            const std::vector<TablePlace>& places) {
    const std::string area = trimmed(areano);
    const bool ok = tableWrite(d, [&] {
        for (const TablePlace& p : places) {
            const TableFullRow r = readTableRow(d, area, p.pkno);
            // A table removed in the meantime is passed over and the other places are still saved.
            if (!r.found) continue;
            // Both statements below take the values in this same order, so one list serves the
            // two.
            const db::SqlParams v = {p.top, p.left, p.width, p.height, area, key64(p.pkno)};
            // A split table stands at its place as a part; a part's own place is that same place.
            if (r.zdmark != 1 || r.sonmark == 1)
                d.execute(
                    R"(UPDATE "RNTABLE"
                       SET "tbtop" = ?, "tbleft" = ?, "tbwidth" = ?, "tbHeight" = ?
                       WHERE "_del" = 0 AND "areano" = ? AND "pkno" = ?)",
                    v);
            // A whole table writes its tb place, a split main table its act place, and a part
            // both. The main table's tb place thus survives for the restore.
            if (r.zdmark == 1)
                d.execute(
                    R"(UPDATE "RNTABLE"
                       SET "acttop" = ?, "actleft" = ?, "actWidth" = ?, "actheight" = ?
                       WHERE "_del" = 0 AND "areano" = ? AND "pkno" = ?)",
                    v);
        }
        return true;
    });
    return writeReply(ok, {});
}

// Saves type, colour, font, number and name of one table. The number is what orders and partners
// refer to, so changing it is checked more strictly than the rest; with the number unchanged the
// look can be saved even for a table in use.
core::Reply saveTableLook(db::Database& d, const std::string& areano, long long pkno, const TableLook& look) {
    const std::string area = trimmed(areano), no = trimmed(look.tableno);
    core::Outcome refusal;
    const bool ok = tableWrite(d, [&] {
        const TableFullRow r = readTableRow(d, area, pkno);
        if (!r.found)
            refusal = core::Outcome::warning("本桌已撤桌,請重新選擇");
        else if (no.empty())
            refusal = core::Outcome::warning("請輸入桌號");
        else if (no != r.tableno) {
            // The new number must be unused in the area, and the old one must have no state, lock,
            // binding or open order, which would otherwise still point to it.
            if (readTableRowByNo(d, area, no).found)
                refusal = core::Outcome::warning("桌號" + no + "已存在,請重新輸入");
            else if (!r.nowcond.empty() || held(d, r) || r.tablebind != 0 ||
                     !openOrderOf(d, r.tableno).empty())
                refusal = core::Outcome::warning("本桌使用中,無法更改桌號");
        }
        if (refusal) return false;
        // The row is found by its key, so a new number does not change which row is written.
        d.execute(
            R"(UPDATE "RNTABLE"
               SET "tbtype" = ?, "tbcolor" = ?, "tbfont" = ?, "tableno" = ?, "tablename" = ?
               WHERE "_del" = 0 AND "areano" = ? AND "pkno" = ?)",
            {look.tbtype, look.tbcolor, trimmed(look.tbfont), no, trimmed(look.tablename), area,
             key64(pkno)});
        return true;
    });
    return writeReply(ok, refusal);
}

}  // namespace hd::ordering
