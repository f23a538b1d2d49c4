/*
 * Builds the ticket maintenance window over the session's cursors and wires its boxes, pictures
 * and bar buttons to handlers that write into the ticket row. The constructor opens the tables
 * first, then lays out the boxes, then binds the bar, because each step uses what the one before
 * it made. The pickers take an answer from a dialog or its replacement, select the ticket area
 * again, replace fields in the row and redraw the form. The numbering mode is read at New and kept
 * for that ticket until prepareSave takes the real number. Registration at the end makes the
 * windows available by name.
 */
#include "tickets/ticket.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "core/counters.h"
#include "core/globals.h"
#include "core/init.h"
#include "core/lookup.h"
#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "core/tables.h"
#include "inventory/search_dialogs.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "tickets/brcontrol.h"
#include "tickets/pickers.h"
#include "tickets/ttickadd.h"
#include "tickets/windows.h"
#include "ui/controls/controls.h"
#include "ui/controls/keyfields.h"
#include "ui/dialogs/calendar.h"
#include "ui/forms/adjust.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"

namespace hd::tickets {


bool serialTicketNumbers() {
    return settings::ticketNumbersSerial();
}

core::Counted ticketNumber(char type) {
    return core::getbotno("HKSEQNO", "tickseqno", settings::ticketNumberHead(), type);
}

core::Counted ticketNumbers(long long many) {
    return core::getbotnoRun("HKSEQNO", "tickseqno", settings::ticketNumberHead(), many);
}

Ticket::Ticket(QWidget* parent)
    : MasterWindow("ticket", "票券基本資料管理系統", "票券資料建立", "ticket", "ticketno", true, parent) {
    core::Init2();                                      // the load step: the business date afresh
    db::Cursor& t = session().use("TICKET", "ticket");  // in the order the rows were stored
    t.setBuffering(db::Buffering::Row);
    // The order names ctmn and outpn are also handed to the key lookups of the member and sale
    // boxes below, so a change of either must be made in both places.
    session().use("GOODS", "goods").setOrder("goodn");
    session().use("CTM", "ctm").setOrder("ctmn");
    session().use("SALES", "sales").setOrder("salesn");
    session().use("OUTP", "outp").setOrder("outpn");
    session().use("TICKET_UV", "ticket_uv");  // the batch generation appends through it
    // The ticket area is made current again after the other tables are opened; the pickers restore
    // it the same way after their dialogs.
    session().select("ticket");
    // Bound to the browsing state, so that batchClick, which requeries the ticket cursor, does not
    // start while a row is being added or edited.
    fun->addPicture(
        "batchbtn", "整批", [this] { batchClick(); }, ui::FunctionBar::browsing);

    QWidget* b = body();
    auto* grid = new QGridLayout(b);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(6);
    // A field with its picture to its right.
    auto withPicture = [](QWidget* field, QPushButton* pic) {
        auto* h = new QHBoxLayout;
        h->addWidget(field, 1);
        if (pic) h->addWidget(pic);
        return h;
    };
    // The index ties three things together: the slot in datePics, the picture's name and the field
    // dateClick writes. For usedate it is 3, which gives the picture datepic4 and fields[3] in
    // dateClick. The click handler copies the index because it is called after this constructor
    // has returned.
    auto dateField = [&](const char* name, const char* caption, int which) {
        ui::GetKey* f = field(b, name, caption, QString("ticket.") + name);
        datePics[static_cast<size_t>(which)] =
            sidePicture(b, QString("datepic%1").arg(which + 1), "曆", [this, which] { dateClick(which); });
        return f;
    };
    auto shown = [&](const char* name, std::function<QString()> text) {
        return new inventory::ShownText(b, name, std::move(text));
    };
    // A caption as wide as the fields' own, so the boxes line up.
    auto caption = [&](const char* text) {
        QLabel* l = inventory::captionLabel(b, text);
        l->setFixedWidth(104);
        return l;
    };
    // The layout helpers are locals of the constructor and are used only while these steps run; a
    // callback that a control keeps must not refer to them.
    buildTicketAndItemRows(b, grid, withPicture, dateField, shown, caption);
    buildSaleUseAndMemberRows(b, grid, withPicture, dateField, shown, caption);
    buildRemainsAndRemark(b, grid, shown, caption);
    bindDialogsAndBar();
    t.goTop();
}

void Ticket::buildTicketAndItemRows(QWidget* b, QGridLayout* grid, const auto& withPicture,
                                    const auto& dateField, const auto& shown, const auto& caption) {
    ticketno = keyField(b, "fgetkey1", "票券號碼", "ticket.ticketno",
                        ui::keyLookup("seekticket", "ticket", "ticketno", "ticketn"), true);
    ticketno->text1->setMaxLength(20);
    // The number can be typed only while a ticket is being added (pcondflag 1) under typed
    // numbering. In an edit it stays closed, so a stored ticket keeps its number.
    ticketno->text1->when = [this] { return pcondflag == 1 && !serial_; };
    grid->addWidget(ticketno, 0, 0);
    datadate = dateField("datadate", "發行日期", 0);
    grid->addLayout(withPicture(datadate, datePics[0]), 0, 1);

    goodno = keyField(b, "goodno", "品項代號", "ticket.goodno", inventory::goodsKey(), false);
    goodno->text1->afterLeave = [this] { itemDefaults(); };
    itemPic = sidePicture(b, "itempic", "品項", [this] { itemListClick(); });
    grid->addLayout(withPicture(goodno, itemPic), 1, 0);
    atvdate = dateField("atvdate", "有效日期", 1);
    grid->addLayout(withPicture(atvdate, datePics[1]), 1, 1);

    // Looks up one field of the item named in the current ticket row. The two labels below copy
    // this helper into their callbacks, since they call it long after this step has returned.
    auto goods = [this](const char* f) {
        return core::getfldname(session(), ticket().value("goodno"), "goods", "goodno", f);
    };
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(caption("品項名稱"));
    goodname = shown("goodname", [goods] { return q(goods("goodname").text()); });
    nameRow->addWidget(goodname, 1);
    grid->addLayout(nameRow, 2, 0);
    auto* minutesRow = new QHBoxLayout;
    minutesRow->addWidget(caption("單位時數"));
    tunitqty = shown("tunitqty", [goods] {
        // Empty, not 0, when the item is not on file.
        if (cp950::trim(goods("goodno").text()).empty()) return QString();
        return q(goods("tunitqty").number().toString(0));
    });
    minutesRow->addWidget(tunitqty, 1);
    minutesRow->addWidget(inventory::captionLabel(b, "(分)"));
    grid->addLayout(minutesRow, 2, 1);
}

void Ticket::buildSaleUseAndMemberRows(QWidget* b, QGridLayout* grid, const auto& withPicture,
                                       const auto& dateField, const auto& shown, const auto& caption) {
    tradeno = keyField(b, "tradeno", "銷售單號", "ticket.tradeno",
                       ui::keyLookup("seekoutp", "outp", "tradeno", "outpn"), false);
    tradeno->text1->setMaxLength(10);
    salePic = sidePicture(b, "salepic", "單據", [this] { saleListClick(); });
    grid->addLayout(withPicture(tradeno, salePic), 3, 0);
    tradedate = dateField("tradedate", "銷售日期", 2);
    grid->addLayout(withPicture(tradedate, datePics[2]), 3, 1);

    usedate = dateField("usedate", "使用日期", 3);
    grid->addLayout(withPicture(usedate, datePics[3]), 4, 0);
    usetime = field(b, "usetime", "時　　間", "ticket.usetime");
    usetime->text1->setMaxLength(5);
    grid->addWidget(usetime, 4, 1);

    ctmno = keyField(b, "ctmno", "客戶代號", "ticket.ctmno", ui::keyLookup("seekctm", "ctm", "ctmno", "ctmn"),
                     false);
    ctmno->text1->setMaxLength(10);
    // The name is looked up from the member number and is no bound field of the ticket, so it has
    // to be redrawn when the number box is left.
    ctmno->text1->afterLeave = [this] { ctmname->refreshFromData(); };
    memberPic = sidePicture(b, "memberpic", "會員", [this] { memberClick(); });
    grid->addLayout(withPicture(ctmno, memberPic), 5, 0);
    auto* memberRow = new QHBoxLayout;
    memberRow->addWidget(caption("客戶名稱"));
    ctmname = shown("ctmname", [this] {
        return q(core::getfldname(session(), ticket().value("ctmno"), "ctm", "ctmno", "ctmname").text());
    });
    memberRow->addWidget(ctmname, 1);
    grid->addLayout(memberRow, 5, 1);
}

void Ticket::buildRemainsAndRemark(QWidget* b, QGridLayout* grid, const auto& shown, const auto& caption) {
    auto* remainsRow = new QHBoxLayout;
    remainsRow->addWidget(caption("剩餘次數"));
    // Shown but not editable: in this window the count is written only by itemDefaults. At end of
    // file the label is empty, because 0 would read as a ticket with no entries left.
    remains = shown("remains", [this] {
        return ticket().eof() ? QString() : QString::number(ticket().integer("remains"));
    });
    remainsRow->addWidget(remains, 1);
    grid->addLayout(remainsRow, 6, 0);
    stopmk = new ui::ChkBox(b, "stopmk", "停用");
    stopmk->bind("ticket.stopmk");
    stopmk->setStyleSheet("QCheckBox{font-size:17px;}QCheckBox::indicator{width:26px;height:26px;}");
    grid->addWidget(stopmk, 6, 1);

    grid->addWidget(inventory::captionLabel(b, "備　　註"), 7, 0, 1, 2);
    remark = new ui::TextGet(b, "remark");
    remark->penablephrase = true;
    remark->bind("ticket.remark");
    remark->setMinimumHeight(80);
    track(remark, "備　　註");
    grid->addWidget(remark, 8, 0, 1, 2);
    // Spare height goes to the remark row alone, and the rows above keep their size.
    grid->setRowStretch(8, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
}

// Sets the default search dialog and item list. pickSale, searchMember and pickDate stay empty
// here, and their handlers use the real window when nothing has been put in them.
void Ticket::bindDialogsAndBar() {
    searchDialog = [this](ui::CallerVar& v) {
        Ticketsfmt d(session(), v, this);
        d.run();
    };
    pickItem = [this] { return ticketItemList(session(), this); };
    bar->seekprg = [this] { searchAction(); };
    bar->printprg = [this] { printAction(); };
    bar->afterNew = [this] {
        ticket().replace("datadate", db::Value(core::globals()._xtoday));
        // Read once for each new ticket, so that the number box's entry test and prepareSave
        // follow the same mode even if the setting changes before the save.
        serial_ = serialTicketNumbers();
        if (serial_)
            ticket().replace("ticketno",
                             db::Value(ticketNumber('0').told(&ui::showOutcome)));  // a look, no number taken
        refreshForm();
        // Only typed numbering starts in the number box; under serial numbering that box refuses
        // entry.
        if (!serial_) ticketno->text1->setFocus();
    };
    // An edit starts at the item, since the number box is closed outside adding.
    bar->afterEdit = [this] { goodno->text1->setFocus(); };
    bar->beforeSave = [this] { return prepareSave(); };
}

db::Cursor& Ticket::ticket() {
    return session().at("ticket");
}

// Answers whether the save may go on. The blank test comes before the counter, so a serial ticket
// whose look gave no number is refused without taking one. If the look showed 12 and another
// station took 12 before this save, the row gets the next number, such as 13, and the box is
// redrawn to show it.
bool Ticket::prepareSave() {
    if (cp950::trim(ticket().str("ticketno")).empty()) {
        core::msgbox("S 票券號碼沒有輸入");
        return false;
    }
    if (pcondflag == 1 && serial_) {
        // Taken under the counter's lock whatever the look showed: another station may have taken
        // that one meanwhile. A number taken stays used even when the save then fails.
        const std::string no = ticketNumber('1').told(&ui::showOutcome);
        if (no.empty()) return false;  // the counter said why
        ticket().replace("ticketno", db::Value(no));
        ticketno->text1->refreshFromData();
    }
    return true;
}

// Fills what follows from the item once its box is left. A blank item, or one that is not on file,
// leaves the row as it was.
void Ticket::itemDefaults() {
    const std::string no(cp950::trim(goodno->text().toStdString()));
    if (no.empty()) return;
    db::DataSession& s = session();
    const db::Value item(no);
    if (core::getfldname(s, item, "goods", "goodno", "goodno").text().empty()) return;
    const Date issued = ticket().date("datadate");
    const long long days = core::getfldname(s, item, "goods", "goodno", "effdays").number().toInt();
    // A ticket issued on 1 March with effdays 30 is valid until 31 March; with effdays 0 it is
    // valid on the issue day alone. A blank issue date gives a blank valid-until date, which never
    // expires. Each run replaces the date in the row, one typed by hand included.
    ticket().replace("atvdate",
                     db::Value(issued.isEmpty() ? Date() : issued.addDays(static_cast<int>(days))));
    // Only a new ticket gets the full count; in an edit this would give back entries already used.
    if (pcondflag == 1)
        ticket().replace("remains", core::getfldname(s, item, "goods", "goodno", "ticktimes"));
    session().select("ticket");
    refreshForm();
}

void Ticket::searchAction() {
    searchFor("cTicketno", 20, searchDialog, false);
}

// An empty answer leaves the row untouched. The valid-until date is worked out as in itemDefaults,
// but the entries left are not set here: the focus goes to the item box, and itemDefaults, bound
// to leaving it, sets them while adding.
void Ticket::itemListClick() {
    const QString answer = pickItem ? pickItem() : QString();
    session().select("ticket");
    if (cp950::trim(answer.toStdString()).empty()) return;
    ticket().replace("goodno", db::Value(std::string(cp950::rtrim(answer.toStdString()))));
    const Date issued = ticket().date("datadate");
    const long long days =
        core::getfldname(session(), ticket().value("goodno"), "goods", "goodno", "effdays").number().toInt();
    ticket().replace("atvdate",
                     db::Value(issued.isEmpty() ? Date() : issued.addDays(static_cast<int>(days))));
    session().select("ticket");
    refreshForm();
    goodno->text1->setFocus();
}

// Lists the sales in a work cursor of its own and copies the chosen number and its date into the
// ticket. A pickSale that has been set replaces the whole list, query included.
void Ticket::saleListClick() {
    db::DataSession& s = session();
    QString answer;
    if (pickSale) {
        answer = pickSale();
    } else {
        const db::Catalogue& cat = s.db().catalogue();
        const db::TableDef& o = *cat.table("OUTP");
        const std::string alias = core::tempfile('C');
        db::Cursor& sales =
            // The sale number is unique among the live sales: one row each.
            s.query(db::Sql("SELECT * FROM ") + db::Sql::tableName(cat, "OUTP") + R"( WHERE "_del" = 0 AND )" +
                        db::Sql::fieldName(o, "tradeno") + " <> '' ORDER BY " +
                        db::Sql::fieldName(o, "tradeno"),
                    {}, alias);
        if (sales.recCount() == 0) {
            core::msgbox("S 查無資料");
        } else {
            s.select(alias);
            sales.goTop();
            answer = ui::openPickWindow("lookoutp", {},
                                        ui::PickCall{this, tradeno->text1, QString(), 0, 0, q(alias)});
            if (answer == ui::kNoShow) answer.clear();
        }
        // Erased only after the pick window has returned, because that window reads the rows by
        // this alias; an empty list is erased here too.
        core::erasetemp(s, alias);
    }
    s.select("ticket");
    const std::string no(cp950::rtrim(answer.toStdString()));
    if (cp950::trim(no).empty()) return;
    ticket().replace("tradeno", db::Value(no));
    // Written together with the number so that both describe the same sale. The date comes from
    // the session's outp cursor, as the work cursor is already gone.
    ticket().replace("tradedate", core::getfldname(s, db::Value(no), "outp", "tradeno", "tradedate"));
    s.select("ticket");
    refreshForm();
    tradeno->text1->setFocus();
}

// The search starts from ten blanks, the width of the member box. The no-show answer is compared
// as it came, and like a blank one it keeps the member in the row. The redraw also brings the
// looked-up name up to date.
void Ticket::memberClick() {
    const QString answer =
        searchMember
            ? searchMember()
            : ui::openPickWindow("ctmsfmt", {}, ui::PickCall{this, ctmno->text1, QString(10, ' '), 0, 0, {}});
    session().select("ticket");
    const std::string no(cp950::rtrim(answer.toStdString()));
    if (answer == ui::kNoShow || cp950::trim(no).empty()) return;
    ticket().replace("ctmno", db::Value(no));
    refreshForm();
    ctmno->text1->setFocus();
}

// The index must be 0 to 3, in the order of datePics. Only the chosen field is written: a new
// issue date leaves the valid-until date alone until the item is left or picked again.
void Ticket::dateClick(int which) {
    static const char* const fields[] = {"datadate", "atvdate", "tradedate", "usedate"};
    const char* f = fields[which];
    const Date was = ticket().date(f);
    const Date picked = pickDate ? pickDate(was) : ui::Calendar::pick(was, this, &session());
    session().select("ticket");
    ticket().replace(f, db::Value(picked));
    refreshForm();
}

void Ticket::batchClick() {
    ui::openWindow("ttickadd", this, {}, "整批票券產生處理");
    session().select("ticket");
    // What the batch added is in the cursors once they are read again.
    const db::Value at = ticket().value("ticketno");
    ticket().requery();
    if (session().used("ticket_uv")) session().at("ticket_uv").requery();
    // When the number is no longer found, the form goes to the first row.
    if (!ticket().locateEqual({{"ticketno", at}})) ticket().goTop();
    refreshForm();
}

void Ticket::printAction() {
    ui::openWindow("pticktot", this, {}, "票券列印");
    session().select("ticket");
}

// ---------------------------------------------------------------- the window table

void registerWindows() {
    // The window is a local of the callback, so it lives just as long as run() and is destroyed
    // before the empty answer goes back to the caller.
    ui::registerWindow("ticket", "票券管理", [](QWidget* parent, const QVariantList&) {
        Ticket w(parent);
        w.run();
        return QVariant();
    });
    // The batch works in the ticket window's session, on its cursors.
    ui::registerWindow("ttickadd", "整批票券產生處理", [](QWidget* parent, const QVariantList&) {
        ui::StdForms* opener = ui::FrameworkControl::formSetOf(parent);
        // Without an owning form there is no ticket session to work in, so nothing opens.
        if (!opener) return QVariant();
        Ttickadd w(opener->session(), parent);
        w.run();
        return QVariant();
    });
    ui::registerAdjustWindow({"scr_ticket", ui::AdjustWindow::Template::Maintenance, "調整處理視窗"});
    // The pickers and rental windows are registered from here too, so one call covers them all.
    registerPickers();
    registerRentalWindows();
}

}  // namespace hd::tickets
