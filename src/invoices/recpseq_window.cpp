/*
 * Lets a user add, edit and search invoice allocations in a form bound to one buffered RECPSEQ
 * row. The constructor opens the cursors, builds the field rows and then hangs the window's steps
 * on the bar as callbacks. A save passes two stages: beforeSave checks the row and, for a new one,
 * takes its allocation number from the counter unless numbers are typed; inSave then repeats the
 * check inside the write transaction and fills the duplicate track. Both stages judge the row
 * through saveRefusal, so a rule added there holds in both.
 */
#include "invoices/recpseq_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <utility>

#include "core/auditlog.h"
#include "core/counters.h"
#include "core/globals.h"
#include "core/lookup.h"
#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "invoices/pickers.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"

namespace hd::invoices {

namespace {

const char* kCaption = "發票配號資料";

// The head passed to getbotno both for the look after New and for the take at the save; the two
// must agree, or the number shown would come from a different request than the number stored.
std::string allocationHead() {
    return settings::storedText(settings::named::invoiceSettingHead);
}

// Files each entry under the window's caption with insertlog's fourth argument left empty. The
// callers pass the row's tradeno as the document.
void audit(const std::string& document, const char* command, const char* note) {
    core::insertlog(kCaption, document, command, "", note);
}

}  // namespace

ui::KeyLookupOptions allocationKey() {
    return ui::keyLookup("seekrecpseq", "recpseq", "tradeno", "recpseqn");
}

ui::KeyLookupOptions companyKey() {
    return ui::keyLookup("seekcompany", "company", "titleno", "companyn");
}

Allocation allocationOf(db::Cursor& c) {
    Allocation a;
    a.tradeno = c.str("tradeno");
    a.datadate = c.date("datadate");
    a.titleno = c.str("titleno");
    a.brecpmoth = c.str("brecpmoth");
    a.erecpmoth = c.str("erecpmoth");
    a.machno = c.str("machno");
    // The braces assign by position, so the columns must stand in the member order of TrackFields:
    // letters, first, last, last handed out. Reordering that struct without these two lines would
    // put numbers in the wrong members.
    a.t3 = {c.str("rphead3"), c.str("init3"), c.str("final3"), c.str("nowcount3")};
    a.t2 = {c.str("rphead2"), c.str("init2"), c.str("final2"), c.str("nowcount2")};
    a.rfixmark = static_cast<int>(c.integer("rfixmark"));
    a.clsmark = static_cast<int>(c.integer("clsmark"));
    a.premark = static_cast<int>(c.integer("premark"));
    return a;
}

bool Recpseq::typedNumbering() {
    return settings::on(settings::named::invoiceSettingTyped);
}

// All conditions must hold together: the e-invoice wizard is on, the route is 1 or 2, and the
// numbers are not set to be typed. Route 0, for which fetchClick opens the government import,
// therefore leaves the track open.
bool Recpseq::trackLocked() {
    const int route = settings::choice(settings::named::einvoiceRoute);
    return settings::einvoiceWizard() && (route == 1 || route == 2) && !settings::einvoiceNumbersTyped();
}

Recpseq::Recpseq(QWidget* parent)
    : MasterWindow("recpseq", kCaption, kCaption, "recpseq", "tradeno", false, parent) {
    resize(1016, 600);
    db::Cursor& r = session().use("RECPSEQ", "recpseq");
    r.setOrder("recpseqn");
    r.setBuffering(db::Buffering::Row);
    session().use("COMPANY", "company").setOrder("companyn");
    // Puts the selection back on recpseq after COMPANY was opened.
    session().select("recpseq");

    QWidget* b = body();
    auto* grid = new QGridLayout(b);
    grid->setContentsMargins(0, 8, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);
    // Boxes as wide as what they hold, the rest of the row left free.
    auto narrow = [](QWidget* k, ui::InputBox* box, int px) {
        box->setFixedWidth(px);
        // The cast is unchecked, so a control may be passed here only if its own layout is a
        // QHBoxLayout.
        static_cast<QHBoxLayout*>(k->layout())->addStretch(1);
    };
    // Sets two fields side by side as a from–to range across both grid columns. The second field's
    // label is hidden, since the first one's caption names the pair.
    auto pair = [&](int row, ui::GetKey* from, ui::GetKey* to, int px) {
        from->text1->setFixedWidth(px);
        to->label1->hide();
        to->text1->setFixedWidth(px);
        auto* h = new QHBoxLayout;
        h->setSpacing(8);
        h->addWidget(from);
        h->addWidget(inventory::captionLabel(b, "～"));
        h->addWidget(to);
        h->addStretch(1);
        grid->addLayout(h, row, 0, 1, 2);
    };
    buildNumberAndSellerRows(b, grid, narrow);
    buildTrackRows(b, grid, narrow, pair);
    bindPicturesAndBar();
    // Goes to the first row in the recpseqn order set above, once the fields are bound.
    r.goTop();
}

void Recpseq::buildNumberAndSellerRows(QWidget* b, QGridLayout* grid, const auto& narrow) {
    tradeno = keyField(b, "fgetkey1", "配號序號", "recpseq.tradeno", allocationKey(), true);
    // Taken from the counter at the save, unless the site types its numbers.
    tradeno->text1->when = [this] { return pcondflag == 1 && typedNumbering(); };
    narrow(tradeno, tradeno->text1, 160);
    grid->addWidget(tradeno, 0, 0);
    auto* date = new QHBoxLayout;
    datadate = field(b, "datadate", "建檔日期", "recpseq.datadate");
    datadate->text1->setFixedWidth(160);
    datePic = sidePicture(b, "datepic", "日", [this] { dateClick(); });
    date->addWidget(datadate);
    date->addWidget(datePic);
    date->addStretch(1);
    grid->addLayout(date, 0, 1);

    titleno = keyField(b, "titleno", "公司代號", "recpseq.titleno", companyKey(), false);
    narrow(titleno, titleno->text1, 160);
    // Worked out anew at each change of the seller key, through the connection below. A key of
    // blanks shows nothing; otherwise the name is looked up in company by titleno and its trailing
    // blanks are dropped.
    titlename = new inventory::ShownText(b, "titlename", [this] {
        const std::string key(cp950::trim(titleno->text().toStdString()));
        if (key.empty()) return QString();
        const std::string name =
            core::getfldname(session(), db::Value(key), "company", "titleno", "titlename").text();
        // Returns the selection to recpseq after the lookup in company.
        session().select("recpseq");
        return QString::fromStdString(std::string(cp950::rtrim(name)));
    });
    connect(titleno->text1, &QLineEdit::textChanged, titlename, [this] { titlename->refreshFromData(); });
    titlename->setFixedWidth(360);
    auto* seller = new QHBoxLayout;
    seller->addWidget(titleno);
    seller->addWidget(titlename);
    seller->addStretch(1);
    grid->addLayout(seller, 1, 0, 1, 2);
}

void Recpseq::buildTrackRows(QWidget* b, QGridLayout* grid, const auto& narrow, const auto& pair) {
    brecpmoth = field(b, "brecpmoth", "起訖月份", "recpseq.brecpmoth");
    erecpmoth = field(b, "erecpmoth", "", "recpseq.erecpmoth");
    pair(2, brecpmoth, erecpmoth, 110);
    rphead3 = field(b, "rphead3", "發票字軌", "recpseq.rphead3");
    narrow(rphead3, rphead3->text1, 80);
    grid->addWidget(rphead3, 3, 0);
    init3 = field(b, "init3", "起訖號碼", "recpseq.init3");
    final3 = field(b, "final3", "", "recpseq.final3");
    pair(4, init3, final3, 150);
    // The lock covers the letters, first and last number. nowcount3 is not in the list, so this
    // condition does not keep its current number from being edited.
    for (ui::GetKey* k : {rphead3, init3, final3})
        k->text1->when = [this] { return acceptsInput() && !trackLocked(); };
    nowcount3 = field(b, "nowcount3", "目前號碼", "recpseq.nowcount3");
    narrow(nowcount3, nowcount3->text1, 150);
    grid->addWidget(nowcount3, 5, 0);
    premark = new ui::ChkBox(b, "premark", "預取");
    premark->bind("recpseq.premark");
    premark->setStyleSheet("font-size:17px;");
    grid->addWidget(premark, 6, 0);
    // Row 7 holds nothing and takes the spare height, which keeps rows 0 to 6 together at the top.
    grid->setRowStretch(7, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
}

void Recpseq::bindPicturesAndBar() {
    fun->addPicture("fetchbtn", "取號", [this] { fetchClick(); });

    searchDialog = [this](ui::CallerVar& v) {
        Recpisfmt d(session(), v, this);
        d.run();
    };
    bar->seekprg = [this] { searchAction(); };
    // The number and today's date go into the row before refreshForm, so that the boxes show them.
    // With typed numbering tradeno is left as the new row has it, and beforeSave refuses the save
    // while it is blank.
    bar->afterNew = [this] {
        if (!typedNumbering())  // a look: the number is taken at the save
            row().replace(
                "tradeno",
                db::Value(
                    core::getbotno("SEQNO", "recpseqno", allocationHead(), '0').told(&ui::showOutcome)));
        row().replace("datadate", db::Value(core::globals()._xtoday));
        audit(row().str("tradeno"), "newbtn", "後字軌新增CLK");
        refreshForm();
        datadate->text1->setFocus();
    };
    bar->afterEdit = [this] {
        audit(row().str("tradeno"), "editbtn", "後台字軌修改CLK");
        // The counters as they stand now: the cashiers may have taken numbers since the row was read.
        row().refreshRow();
        // Must follow refreshRow, or the boxes would still show the counters read earlier.
        refreshForm();
        datadate->text1->setFocus();
    };
    bar->beforeSave = [this] { return beforeSave(); };
    bar->inSave = [this] { return inSave(); };
}

db::Cursor& Recpseq::row() {
    return session().at("recpseq");
}

// A new row (pcondflag 1) has no stored counterpart, so the check gets nullptr. An edit reads its
// row again by tradeno, so the counters compared are those of this moment and not those read when
// editing began. If no allocation has that key, the edit is checked as a new row would be.
core::Outcome Recpseq::saveRefusal() {
    const Allocation edited = allocationOf(row());
    const auto stored = pcondflag == 1 ? std::nullopt : readAllocation(session().db(), edited.tradeno);
    return recpseqSaveCheck(session().db(), edited, stored ? &*stored : nullptr);
}

// Runs ahead of the write transaction, so message boxes may appear here. Returning false stops the
// save. The number is taken last, after the checks that can refuse the row.
bool Recpseq::beforeSave() {
    audit(row().str("tradeno"), "savebtn", "後字軌存檔CLK");
    if (const std::string no(cp950::trim(row().str("tradeno")));
        pcondflag == 1 && typedNumbering() && no.empty()) {
        core::msgbox("S 配號序號不可為空白");
        return false;
    }
    // Checked here first so that a refused row takes no allocation number; again under the lock.
    if (const core::Outcome refusal = saveRefusal()) {
        ui::showOutcome(refusal);
        return false;
    }
    if (pcondflag == 1 && !typedNumbering()) {
        // Taken whatever the look showed: another station may have taken that one. It stays used
        // when the save then fails.
        const std::string no =
            core::getbotno("SEQNO", "recpseqno", allocationHead(), '1').told(&ui::showOutcome);
        if (no.empty()) return false;  // the counter said why
        // The number taken can differ from the one shown since New, so both the row and its box
        // are brought to it.
        row().replace("tradeno", db::Value(no));
        tradeno->text1->refreshFromData();
    }
    return true;
}

core::Reply Recpseq::inSave() {
    // Inside the save's write transaction: no number can be taken between this check and the write.
    // The bar says the refusal after the rollback: no box is up while the lock is held.
    if (core::Outcome refusal = saveRefusal()) return core::Reply::no(std::move(refusal));
    db::Cursor& c = row();
    // Done on the buffered row after the check, so that the write which follows carries both
    // tracks. With AB, 00000100 to 00000149 and counter 00000099 typed, the duplicate track gets
    // the same four values; the tracks are then one number space and the first take gives
    // AB00000100 and advances both counters.
    for (auto [to, from] : {std::pair{"rphead2", "rphead3"},
                            {"init2", "init3"},
                            {"final2", "final3"},
                            {"nowcount2", "nowcount3"}})
        c.replace(to, db::Value(c.str(from)));
    return core::Reply::yes();
}

void Recpseq::searchAction() {
    searchFor("cTradeno", 10, searchDialog, true);
}

// Route 0 opens getrecpseq2, other routes getrecpseq1. The letters and range boxes are then read
// again from the row, because the fetch may have changed it beneath them.
void Recpseq::fetchClick() {
    const bool government = settings::choice(settings::named::einvoiceRoute) == 0;
    ui::openWindow(government ? "getrecpseq2" : "getrecpseq1", this);
    session().select("recpseq");
    for (ui::GetKey* k : {rphead3, init3, final3}) k->text1->refreshFromData();
}

Recpisfmt::Recpisfmt(db::DataSession& s, ui::CallerVar& cTradeno, QWidget* parent)
    : KeySearch("recpisfmt", "發票配號資料查詢視窗", s, cTradeno, "配號序號", allocationKey(), parent) {
    key->text1->setMaxLength(10);
    // Passes an empty text instead of what the key field holds, so a half-typed number does not
    // steer the picker.
    pickAll = [this] { return seekrecpseq(session(), QString(), this); };
    resize(560, 260);
}

}  // namespace hd::invoices
