/*
 * Builds and runs the booking form in two variants, chosen once by the Family given to the
 * constructor: venue bookings with a first and a last slot, and member bookings with one slot and
 * a check-in. The constructor opens the tables, hangs the form's steps on the command bar, then
 * lays out the boxes. Boxes and shown texts meet in the current booking record: a box commits its
 * value there, and the texts beside it are then read again from there. On a save, beforeSave
 * checks the boxes, inSave settles the number and the slot list, and afterSave repairs the number
 * shown if the save failed.
 */
#include "bookings/booking_form.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "bookings/window_kit.h"
#include "core/globals.h"
#include "core/lookup.h"
#include "core/msgbox.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/keyfields.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"

namespace hd::bookings {

namespace {

// One name serves twice in the constructor: as the form set's name for MasterWindow and as the
// alias of the booking cursor, so the two families never share a cursor alias.
const char* formSetOf(Family f) {
    return f == Family::Venue ? "rsalc" : "rsalc1";
}

// Blanks go from both ends, so a key padded to its field width compares as empty when it holds
// nothing else.
std::string bareText(const QString& s) {
    return std::string(cp950::trim(s.toStdString()));
}

}  // namespace

BookingForm::BookingForm(Family f, QWidget* parent)
    : MasterWindow(formSetOf(f), f == Family::Venue ? "場地預約管理系統" : "會員預約管理系統",
                   f == Family::Venue ? "場地預約單" : "會員預約單", formSetOf(f), "tradeno", false, parent),
      family_(f),
      alias_(formSetOf(f)),
      slotsAlias_(f == Family::Venue ? "hktime" : "hktime1") {
    const bool venue = f == Family::Venue;
    db::Cursor& c = session().use(familyDef(f).table, alias_);
    if (!venue) c.setOrder("rsalcn");  // member bookings in number order, venue bookings as entered
    c.setBuffering(db::Buffering::Row);
    session().use("CTM", "ctm").setOrder("ctmn");
    session().use("GOODS", "goods").setOrder("goodn");
    session().use(familyDef(f).slotTable, slotsAlias_).setOrder("hktimen");
    // The three lookup tables were opened after the bookings, so the booking cursor is selected
    // again before the form goes on.
    session().select(alias_);
    c.goTop();

    if (venue) {
        fun->addPicture(
            "batchbtn", "整批", [this] { batchClick(); }, ui::FunctionBar::browsing);
    } else {
        fun->picture("teachbtn")->hide();
        fun->picture("helpbtn")->hide();
    }
    bar->printprg = [this] { ui::openWindow("pctm", this); };
    bar->seekprg = [this] { searchStep(); };
    bar->afterNew = [this] { afterNew(); };
    bar->beforeSave = [this] { return beforeSave(); };
    bar->inSave = [this] { return inSave(); };
    bar->afterSave = [this](bool ok) { afterSave(ok); };

    QWidget* b = body();
    auto* grid = new QGridLayout(b);
    grid->setContentsMargins(0, 8, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    const QString a = QString::fromStdString(alias_);
    // Finds the row of a lookup table whose key equals the value and returns one field of it.
    // Trailing blanks are cut from the value and from the result, since both can come padded from
    // their fields.
    auto lookup = [this](const char* alias, const char* key, const char* field, const std::string& value) {
        return QString::fromStdString(std::string(cp950::rtrim(
            core::getfldname(session(), db::Value(std::string(cp950::rtrim(value))), alias, key, field)
                .text())));
    };
    // The box gets stretch 1 and the button none, so extra width goes to the box alone.
    auto withPicture = [&](QWidget* w, QPushButton* p, int row, int col) {
        auto* h = new QHBoxLayout;
        h->addWidget(w, 1);
        h->addWidget(p);
        grid->addLayout(h, row, col);
    };
    // The two row builders create the boxes and shown texts that followBoxes connects, so
    // followBoxes has to come last.
    buildBookingRows(f, venue, b, grid, a, lookup, withPicture);
    buildSlotAndRemarkRows(venue, b, grid, a, withPicture);
    followBoxes(venue);
}

// The two helpers arrive as const auto&, which makes this a template: its body has to stay in the
// file that calls it.
void BookingForm::buildBookingRows(Family f, bool venue, QWidget* b, QGridLayout* grid, const QString& a,
                                   const auto& lookup, const auto& withPicture) {
    tradeno = keyField(
        b, "fgetkey1", "預約單號", a + ".tradeno",
        ui::keyLookup(venue ? "seekrsalc" : "seekrsalc1", familyDef(f).table, "tradeno", "rsalcn"), true);
    // The number can be typed only while a booking is being added (pcondflag 1) and the family
    // doesn't number its bookings itself.
    tradeno->text1->when = [this] { return pcondflag == 1 && !serialNumbers(family_); };
    grid->addWidget(tradeno, 0, 0);
    datadate = field(b, "datadate", "預約日期", a + ".datadate");
    datePic = sidePicture(b, "datepic", "曆", [this] { calendarInto(*this, datadate->text1); });
    withPicture(datadate, datePic, 0, 1);

    ctmno = keyField(b, "ctmno", "會員代號", a + ".ctmno", ui::keyLookup("seekctm", "ctm", "ctmno", "ctmn"),
                     false);
    memberPic = sidePicture(b, "memberpic", "查", [this] { memberClick(); });
    withPicture(ctmno, memberPic, 1, 0);
    // The lookup helper is captured by value because it is a local of the constructor, while this
    // text calls it for as long as the window lives.
    ctmname = new inventory::ShownText(
        b, "ctmname", [this, lookup] { return lookup("ctm", "ctmno", "ctmname", booking().str("ctmno")); });
    grid->addWidget(ctmname, 1, 1);

    goodno = keyField(b, "goodno", "品項代號", a + ".goodno",
                      ui::keyLookup(venue ? "seekgoodp" : "seekgood", "goods", "goodno", "goodn"), false);
    goodsPic = sidePicture(b, "goodspic", "查", [this] { goodsClick(); });
    withPicture(goodno, goodsPic, 2, 0);
    goodname = new inventory::ShownText(b, "goodname", [this, lookup] {
        return lookup("goods", "goodno", "goodname", booking().str("goodno"));
    });
    grid->addWidget(goodname, 2, 1);
}

void BookingForm::buildSlotAndRemarkRows(bool venue, QWidget* b, QGridLayout* grid, const QString& a,
                                         const auto& withPicture) {
    brtno = field(b, "brtno", venue ? "起始時段" : "時    段", a + ".brtno");
    firstSlotPic = sidePicture(b, "brtnopic", "查", [this] { slotClick(false); });
    withPicture(brtno, firstSlotPic, 3, 0);
    rbtime = new inventory::ShownText(b, "rbtime", [this] { return slotTime(false); });
    auto* times = new QHBoxLayout;
    times->addWidget(inventory::captionLabel(b, "時間(起)"));
    times->addWidget(rbtime, 1);
    // Built for both families, but placed differently: on its own row beside the last slot for a
    // venue, on the same line as the start time for a member booking.
    retime = new inventory::ShownText(b, "retime", [this] { return slotTime(true); });
    int row = 4;
    if (venue) {
        grid->addLayout(times, 3, 1);
        ertno = field(b, "ertno", "終止時段", a + ".ertno");
        lastSlotPic = sidePicture(b, "ertnopic", "查", [this] { slotClick(true); });
        withPicture(ertno, lastSlotPic, 4, 0);
        auto* end = new QHBoxLayout;
        end->addWidget(inventory::captionLabel(b, "時間(迄)"));
        end->addWidget(retime, 1);
        grid->addLayout(end, 4, 1);
        row = 5;
    } else {
        times->addWidget(inventory::captionLabel(b, "時間(迄)"));
        times->addWidget(retime, 1);
        grid->addLayout(times, 3, 1);
        chkdate = field(b, "chkdate", "報到日期", a + ".chkdate");
        checkDatePic = sidePicture(b, "chkdatepic", "曆", [this] { calendarInto(*this, chkdate->text1); });
        withPicture(chkdate, checkDatePic, 4, 0);
        chkmk = new ui::ChkBox(b, "chkmk", "已報到");
        chkmk->bind(a + ".chkmk");
        grid->addWidget(chkmk, 4, 1);
        row = 5;
    }
    grid->addWidget(inventory::captionLabel(b, "備　　註"), row, 0, 1, 2);
    remark = new ui::TextGet(b, "remark");
    remark->penablephrase = true;
    remark->bind(a + ".remark");
    remark->setMinimumHeight(120);
    track(remark, "備　　註");
    grid->addWidget(remark, row + 1, 0, 1, 2);
    grid->setRowStretch(row + 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
}

void BookingForm::followBoxes(bool venue) {
    // A name or time beside its box follows the box when it is left.
    auto follow = [](ui::InputBox* box, std::vector<inventory::ShownText*> shown) {
        // The commit comes first because the shown texts read the booking record, not the box; the
        // other way round they would show the name of the previous code.
        connect(box, &QLineEdit::editingFinished, box, [box, shown] {
            box->commitToData();
            for (auto* s : shown) s->refreshFromData();
        });
    };
    follow(ctmno->text1, {ctmname});
    follow(goodno->text1, {goodname});
    // A member booking has one slot, so leaving that box changes both the start and the end time.
    follow(brtno->text1, venue ? std::vector<inventory::ShownText*>{rbtime}
                               : std::vector<inventory::ShownText*>{rbtime, retime});
    // Only the venue form builds ertno.
    if (ertno) follow(ertno->text1, {retime});
}

db::Cursor& BookingForm::booking() {
    return session().at(alias_);
}

// Start or end time of a slot, read through its code. A member booking keeps a single code, so
// slotTime(true) there looks up brtno and takes its retime, while a venue booking looks up ertno.
// A blank code gives an empty text without a lookup.
QString BookingForm::slotTime(bool last) {
    const bool venue = family_ == Family::Venue;
    const std::string code = booking().str(last && venue ? "ertno" : "brtno");
    if (cp950::trim(code).empty()) return {};
    return QString::fromStdString(std::string(cp950::rtrim(
        core::getfldname(session(), db::Value(code), slotsAlias_, "rtno", last ? "retime" : "rbtime")
            .text())));
}

void BookingForm::memberClick() {
    // The venue form lists the members; the member form opens the member search.
    const QString no = family_ == Family::Venue ? pick(*this, "seekctm", ctmno->text1, QString(10, ' '))
                                                : pick(*this, "ctmsfmt", ctmno->text1, QString());
    // A picker that could not be shown and one left without a choice both keep what is in the box;
    // the commit and refresh below run either way.
    if (no != ui::kNoShow && !bareText(no).empty())
        ctmno->text1->typeText(QString::fromStdString(bareText(no)));
    ctmno->text1->commitToData();
    ctmname->refreshFromData();
    ctmno->text1->setFocus();
}

void BookingForm::goodsClick() {
    const QString no =
        pick(*this, family_ == Family::Venue ? "seekgoodp" : "seekgood", goodno->text1, QString(20, ' '));
    if (no != ui::kNoShow && !bareText(no).empty())
        goodno->text1->typeText(QString::fromStdString(bareText(no)));
    goodno->text1->commitToData();
    goodname->refreshFromData();
    goodno->text1->setFocus();
}

// The argument true is passed only by the button of the venue's last slot, as ertno exists only
// there.
void BookingForm::slotClick(bool last) {
    ui::GetKey* box = last ? ertno : brtno;
    const QString code =
        pickSlotFromList(*this, familyDef(family_).slotTable,
                         family_ == Family::Venue ? "lookhktime" : "lookhktime1", box->text1);
    if (bareText(code).empty()) return;
    // Only trailing blanks are cut here, unlike in the test above, so a leading blank of the code
    // reaches the box.
    box->text1->typeText(QString::fromStdString(std::string(cp950::rtrim(code.toStdString()))));
    box->text1->commitToData();
    rbtime->refreshFromData();
    retime->refreshFromData();
    box->text1->setFocus();
}

void BookingForm::batchClick() {
    db::Cursor& c = booking();
    // 0 stands for no booking shown, and the return to the earlier record below is then skipped.
    const long long was = c.eof() ? 0 : c.recno();
    const QVariant last = ui::openWindow("rsalcadd", this);
    session().select(alias_);
    // The batch window makes its bookings outside this cursor, so the rows are read again before
    // its last number is searched for.
    c.requery();
    // After a batch the last booking it made; otherwise the booking shown before.
    const std::string no = bareText(last.toString());
    if (!no.empty()) {
        if (!c.locateEqual({{"tradeno", db::Value(no)}})) c.goBottom();
    } else if (was != 0 && !c.goRecord(was)) {
        // The booking shown before is no longer among the rows.
        c.goTop();
    }
    nav->onoffbtn(3);
    refreshForm();
}

void BookingForm::searchStep() {
    const QString found =
        pick(*this, family_ == Family::Venue ? "rsalcsfmt" : "rsalcsfmt1", nullptr, QString());
    session().select(alias_);
    const std::string no = found == ui::kNoShow ? std::string() : bareText(found);
    if (no.empty()) return;
    db::Cursor& c = booking();
    // A number no booking has: the last booking.
    if (!c.locateEqual({{"tradeno", db::Value(no)}})) c.goBottom();
    nav->onoffbtn(3);  // moved away from the end the navigator last stood at
    refreshForm();
}

void BookingForm::afterNew() {
    db::Cursor& c = booking();
    c.replace("datadate", db::Value(core::globals()._xtoday));
    if (serialNumbers(family_)) {
        // A preview: the number is taken only when the booking is saved.
        preview_ = previewNumber(family_).told(&ui::showOutcome);
        c.replace("tradeno", db::Value(preview_));
        refreshForm();
        datadate->text1->setFocus();
    } else {
        refreshForm();
        tradeno->text1->setFocus();
    }
}

// Stops at the first box that fails, member before goods, and puts the focus there; returning
// false refuses the save.
bool BookingForm::beforeSave() {
    // A touch on Save leaves the focus where it was: the leave tests of the boxes run here.
    for (ui::FGetKey* k : {ctmno, goodno})
        if (!k->check()) {
            k->text1->setFocus();
            return false;
        }
    // A serial number is taken inside the save; the preview is no number of this booking.
    if (pcondflag == 1 && serialNumbers(family_)) booking().replace("tradeno", db::Value(""));
    return true;
}

// Fills the fields the user doesn't enter, within the save itself. A venue booking leaves both
// number and slot list to prepareVenueSave, whose refusal becomes the reply; a member booking
// takes its number here and derives the list from its one slot.
core::Reply BookingForm::inSave() {
    db::Cursor& c = booking();
    db::Database& db = session().db();
    const bool adding = pcondflag == 1;
    if (family_ == Family::Venue) {
        // The record number goes along only for an existing booking; a new one passes 0.
        const VenueEntry e{c.str("tradeno"),   c.str("goodno"), c.str("brtno"),        c.str("ertno"),
                           c.date("datadate"), adding,          adding ? 0 : c.recno()};
        const VenuePrepared p = prepareVenueSave(db, e);
        if (!p.ok) return core::Reply::no(core::Outcome::fromText(p.refusal));
        c.replace("tradeno", db::Value(p.tradeno));
        c.replace("rtlist", db::Value(p.rtlist));
        return core::Reply::yes();
    }
    if (adding && serialNumbers(family_)) {
        core::Counted no = takeNumber(family_);
        if (!no) return core::Reply::no(std::move(no.said));  // said once the save is rolled back
        c.replace("tradeno", db::Value(no.number));
    }
    // Worked out anew on each save, changes included, so the list follows the slot code as it now
    // stands.
    c.replace("rtlist", db::Value(memberSlotList(readSlots(db, "HKTIME1"), c.str("brtno"))));
    return core::Reply::yes();
}

// After a failed save of a new booking, a number left blank by beforeSave is replaced by a fresh
// preview, so the user doesn't go on with an empty number box. A number that is still there is
// left alone.
void BookingForm::afterSave(bool ok) {
    if (!ok) {
        db::Cursor& c = booking();
        if (pcondflag == 1 && serialNumbers(family_) && cp950::trim(c.str("tradeno")).empty())
            c.replace("tradeno", db::Value(previewNumber(family_).told(&ui::showOutcome)));
    }
    refreshForm();
}

}  // namespace hd::bookings
