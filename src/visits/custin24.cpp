// Check-in by paid sale custin2 and member check-in custin4.
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

#include "core/globals.h"
#include "core/named/advanced.h"
#include "inventory/search_dialogs.h"
#include "members/member_photo.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/style.h"
#include "visits/checkin_form.h"
#include "visits/checkin_parts.h"

namespace hd::visits {

// ---------------------------------------------------------------- custin2

Custin2::Custin2(db::DataSession& cashier, Clock clock, QWidget* parent)
    : CheckinForm("custin2", cashier, std::move(clock), parent) {
    // The key is ten characters wide here, the same width confirm pads to before the sale is
    // looked up.
    tradeno = checkin::keyField(Form1(), "tradeno", "銷售單號",
                                ui::keyLookup("seekoutp", "outp", "tradeno", "outpn"), 10);
    tradeno->pshowrow = 1;
    tradeno->pshowcol = 1;
    track(tradeno->text1, "銷售單號");
    fields()->addWidget(tradeno, 1, 0, 1, 4);
    addButton("seekbtn", "查詢", [this] { seekClick(); });
    addButton("clearbtn", "清除", [this] { clearClick(); });
    resize(760, 360);
    tradeno->text1->setFocus();
}

// The search starts from the number already in the box, and a blank answer leaves that number
// alone.
void Custin2::seekClick() {
    const QString answer =
        ui::openPickWindow("seekoutp", {}, ui::PickCall{this, tradeno->text1, tradeno->text(), 1, 1, {}});
    if (!checkin::blank(answer)) tradeno->text1->typeText(checkin::bare(answer));
    tradeno->text1->setFocus();
}

void Custin2::clearClick() {
    tradeno->text1->typeText(QString());
    tradeno->text1->setFocus();
}

// A number refused by the field's own check ends here with the form still open and nothing
// prepared.
void Custin2::confirm() {
    if (!tradeno->check()) return;
    // Padded with spaces to the full key width: "A12" is passed on as those three characters and
    // seven spaces.
    const std::string no = cp950::pad(tradeno->text().toStdString(), 10);
    saveAndClose(preparePaidSaleCheckin(session().db(), start(), now(), sale(), no), Display::None, false);
}

// ---------------------------------------------------------------- custin4

Custin4::Custin4(db::DataSession& cashier, Clock clock, QWidget* parent)
    : Custin4("custin4", cashier, std::move(clock), parent) {}

// Shared by custin4 and tcustin, which differ in the form name given here, in their confirm and in
// whether the photo is visible.
Custin4::Custin4(const QString& name, db::DataSession& cashier, Clock clock, QWidget* parent)
    : CheckinForm(name, cashier, std::move(clock), parent) {
    member = new ui::STextBox(Form1(), "member");
    member->setMaxLength(40);
    member->setMinimumHeight(46);
    ui::setPixelFont(member, 20);
    // Qt emits editingFinished on Enter and again when the focus leaves, so showMember can run
    // twice for one entry. It only looks up and displays, which makes the repeat harmless; keep it
    // free of side effects.
    connect(member, &QLineEdit::editingFinished, this, [this] { showMember(); });
    track(member, "會員卡號");
    ctmname = readOnlyBox("ctmname");
    goodno = checkin::keyField(Form1(), "goodno", "商品代號", inventory::goodsKey(), 20);
    // The entry goods is filled in beforehand from the flags, so usually only the member has to be
    // entered.
    goodno->text1->setText(QString::fromStdString(defaultEntryGoods(core::globals().flags)));
    track(goodno->text1, "商品代號");
    photo = new QLabel(Form1());
    photo->setObjectName("photo");
    photo->setFixedSize(150, 180);
    // The picture is stretched to the fixed 150 by 180 box, whatever its own proportions.
    photo->setScaledContents(true);
    photo->setStyleSheet(ui::css("QLabel{border:1px solid @fieldFrame;background:@fieldGround;}"));
    QGridLayout* g = fields();
    g->addWidget(checkin::caption(Form1(), "會員卡號"), 1, 0);
    g->addWidget(member, 1, 1, 1, 2);
    g->addWidget(checkin::caption(Form1(), "會員名稱"), 2, 0);
    g->addWidget(ctmname, 2, 1, 1, 2);
    g->addWidget(goodno, 3, 0, 1, 3);
    // The photo spans rows 1 to 3 in the fourth column, which is why the other fields stop at the
    // third.
    g->addWidget(photo, 1, 3, 3, 1, Qt::AlignRight);
    addButton("ctmseekbtn", "會員查詢", [this] { memberSearchClick(); });
    addButton("seekbtn", "商品查詢", [this] { goodsSearchClick(); });
    addButton("clearbtn", "清除", [this] { clearClick(); });
    // Must come after ctmname and photo are created, since it writes to both.
    showMember();
    resize(780, 480);
    member->setFocus();
}

// Looks up the box's text and refreshes name and photo together. With no member found, or one
// whose photo01 is blank, the path stays empty and showPhoto falls back to the placeholder.
void Custin4::showMember() {
    const auto m = findMember(session().db(), member->text().toStdString());
    ctmname->setText(m ? QString::fromStdString(m->ctmname) : QString());
    QString file;
    if (m && !cp950::trim(m->photo01).empty())
        file = QString::fromStdString(members::photoFile(m->photo01, core::globals().workDir).string());
    showPhoto(file);
}

void Custin4::showPhoto(const QString& file) {
    // A member's photo from the camera is a bitmap under a .JPG name: read by content.
    QPixmap face = QPixmap::fromImage(ui::pictureFile(file));
    photoFile_ = file;
    // photoFile_ is switched along with the picture, so it names the file displayed and not the
    // one that could not be read.
    if (face.isNull()) {
        photoFile_ = checkin::noPhotoFile();
        face.load(photoFile_);
    }
    photo->setPixmap(face);
}

// Unlike the sale search of custin2, this one is given ten spaces instead of the text in the box.
void Custin4::memberSearchClick() {
    const QString answer =
        ui::openPickWindow("seekctm", {}, ui::PickCall{this, member, QString(10, ' '), 0, 0, {}});
    if (!checkin::blank(answer)) {
        member->typeText(checkin::bare(answer));
        // Text set by code is not an edit finished by the user, so the lookup is made here
        // directly.
        showMember();
    } else {  // the box keeps its text; the member shown goes
        ctmname->clear();
        showPhoto({});
    }
    member->setFocus();
}

void Custin4::goodsSearchClick() {
    const QString answer =
        ui::openPickWindow("seekgood", {}, ui::PickCall{this, goodno->text1, QString(10, ' '), 0, 0, {}});
    if (!checkin::blank(answer)) goodno->text1->typeText(checkin::bare(answer));
    goodno->text1->setFocus();
}

// The goods number stays, ready for the next member.
void Custin4::clearClick() {
    member->typeText(QString());
    ctmname->clear();
    member->setFocus();
}

// The member box has no check of its own here: its text goes as typed to prepareMemberCheckin, and
// the name displayed plays no part in the save.
void Custin4::confirm() {
    // With the focus still in the box, the name and photo may belong to the text before the last
    // edit.
    if (member->hasFocus()) showMember();
    if (!goodno->check()) return;
    const core::Globals& g = core::globals();
    saveAndClose(prepareMemberCheckin(session().db(), start(), now(), sale(), member->text().toStdString(),
                                      goodno->text().toStdString(), g._xtoday, settings::oneOpenVisit()),
                 Display::Member, true);
}

// ---------------------------------------------------------------- tcustin

Tcustin::Tcustin(db::DataSession& cashier, Clock clock, const QString& deskno, const QString& locatno,
                 QWidget* parent)
    : Custin4("tcustin", cashier, std::move(clock), parent), pdeskno(deskno), plocatno(locatno) {
    // Hidden, not removed: the inherited showMember and showPhoto still write to this label.
    photo->hide();
}

// The same steps as custin4's confirm, but the visit is prepared with the desk and location given
// to the constructor.
void Tcustin::confirm() {
    if (member->hasFocus()) showMember();
    if (!goodno->check()) return;
    const core::Globals& g = core::globals();
    saveAndClose(prepareSeatCheckin(session().db(), start(), now(), sale(), member->text().toStdString(),
                                    goodno->text().toStdString(), g._xtoday, settings::oneOpenVisit(),
                                    {pdeskno.toStdString(), plocatno.toStdString()}),
                 Display::Member, true);
}

}  // namespace hd::visits
