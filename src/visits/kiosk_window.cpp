/*
 * Runs the kiosk's screen: the text in the input box goes through scan() to kioskScan, and the
 * result decides whether the screen is cleared, left as it is or filled with the member's details.
 * The constructor builds the widgets and ends in clearScreen(), so the window starts empty. Focus
 * is part of the working: finishing the input box is what starts a scan, and clearing or filling
 * the screen puts the focus back there for the next card. The visit itself is read and written by
 * kioskScan; the query made here just fetches the member's remark.
 */
#include "visits/kiosk_window.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QVBoxLayout>

#include "core/globals.h"
#include "core/init.h"
#include "members/member_photo.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "ui/controls/controls.h"
#include "ui/forms/show_outcome.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/adjust.h"
#include "ui/forms/window_table.h"
#include "ui/style.h"
#include "visits/checkin_parts.h"
#include "visits/window_parts.h"

namespace hd::visits {


Counter::Counter(Clock clock, QWidget* parent) : StdForms("counter", parent), clock_(std::move(clock)) {
    setWindowTitle("入場前檯");
    pcondflag = 3;
    pxytype = 5;
    core::Init2();  // the session rules; the business date is the day the kiosk opens
    session().use("CTM", "ctm").setOrder("ctmn");
    session().use("MINDATA", "mindata").setOrder("mindatan");

    QVBoxLayout* lay = titledColumn(*this, "會員入場前檯", 30);
    auto* in = new QHBoxLayout;
    in->addWidget(ui::touchLabel(Form1(), "inputcaption", "輸入卡號", 24));
    input = new ui::STextBox(Form1(), "input");
    input->setMaxLength(40);
    input->setMinimumHeight(56);
    ui::setPixelFont(input, 26);
    in->addWidget(input, 1);
    // The trap beside the box: whatever gives it the focus, the box takes it back for the next scan.
    trap_ = new QPushButton(Form1());
    trap_->setObjectName("trap");
    trap_->setFixedSize(1, 1);
    // Qt's tab order follows creation, so this button, made right after the input box, is the next
    // stop: a Tab after the card text leaves the box, which starts the scan, and lands here.
    trap_->installEventFilter(this);
    in->addWidget(trap_);
    lay->addLayout(in);
    // editingFinished comes on Enter and when the box loses the focus, so either ends a scan.
    connect(input, &QLineEdit::editingFinished, this, [this] { scan(); });

    auto* body = new QHBoxLayout;
    auto* g = new QGridLayout;
    const auto shown = [this, g](int row, const QString& caption, const char* objectName) {
        g->addWidget(ui::touchLabel(Form1(), {}, caption, 20), row, 0);
        auto* b = new QLineEdit(Form1());
        b->setObjectName(objectName);
        b->setReadOnly(true);
        // Without a focus policy the display boxes take no focus from a touch, so the input box is
        // not left, and no scan started, by a member touching them.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumHeight(44);
        b->setStyleSheet("font-size:20px;");
        g->addWidget(b, row, 1);
        return b;
    };
    card = shown(0, "會員卡號:", "card");
    name = shown(1, "會員姓名:", "name");
    mobile = shown(2, "會員行動:", "mobile");
    contact = shown(3, "聯 絡 人:", "contact");
    enddate = shown(4, "有效日期:", "enddate");
    remark = shown(5, "會員備註", "remark");
    body->addLayout(g, 1);
    photo = new QLabel(Form1());
    photo->setObjectName("photo");
    photo->setFixedSize(220, 270);
    photo->setScaledContents(true);
    photo->setStyleSheet(ui::css("QLabel{border:1px solid @fieldFrame;background:@fieldGround;}"));
    body->addWidget(photo, 0, Qt::AlignTop);
    lay->addLayout(body, 1);

    auto* bar = new QHBoxLayout;
    rowButton(
        Form1(), bar, "backbtn", "回 前 檯", [this] { backClick(); }, 140, 64);
    rowButton(
        Form1(), bar, "endbtn", "結 束", [this] { endClick(); }, 140, 64);
    rowButton(
        Form1(), bar, "clearbtn", "取消畫面", [this] { clearScreen(); }, 140, 64);
    bar->addStretch(1);
    if (ui::developerMachine()) {
        QPushButton* adj = ui::developerButton(*this, Form1(), "adjbtn", "調整",
                                               {"S按確定編譯程式", "S欄位名稱及程式調整檔("});
        // The adjustment button takes the focus when clicked; this hands it back to the input box.
        connect(adj, &QPushButton::clicked, this, [this] { input->setFocus(); });
        bar->addWidget(adj);
    }
    lay->addLayout(bar);
    // Must follow the building of every box and of the photo label, since it writes to all of
    // them.
    clearScreen();
    resize(1016, 640);
}

QPushButton* Counter::button(const QString& n) const {
    return Form1()->findChild<QPushButton*>(n);
}

bool Counter::eventFilter(QObject* o, QEvent* e) {
    // The filter just watches: the event still goes to the base class, whose answer decides
    // whether it is swallowed.
    if (o == trap_ && e->type() == QEvent::FocusIn) input->setFocus();
    return StdForms::eventFilter(o, e);
}

void Counter::showPhoto(const QString& file) {
    // A member's photo from the camera is a bitmap under a .JPG name: read by content.
    QPixmap face = QPixmap::fromImage(ui::pictureFile(file));
    photoFile_ = file;
    if (face.isNull()) {
        // The no-photo picture is for an empty `file` alone. A named file that cannot be read
        // leaves the label blank and photoFile_ empty.
        photoFile_ = file.isEmpty() ? checkin::noPhotoFile() : QString();
        if (!photoFile_.isEmpty()) face.load(photoFile_);
    }
    photo->setPixmap(face);
}

void Counter::clearScreen() {
    // setText does not emit editingFinished, so emptying the box here starts no scan.
    input->setText(QString());
    for (QLineEdit* b : {card, name, mobile, contact, enddate, remark}) b->clear();
    showPhoto({});
    input->setFocus();
}

void Counter::scan() {
    const QString typed = input->text();
    if (typed.trimmed().isEmpty()) {
        clearScreen();
        return;
    }
    const core::Globals& g = core::globals();
    // _xtoday is the business date and clock_ gives the moment; past midnight the two can differ,
    // and kioskScan dates the visit by the first.
    const KioskScan r =
        kioskScan(session().db(), typed.toStdString(), g._xtoday, clock_, defaultEntryGoods(g.flags),
                  BillingSettings::fromFlags(g.flags));
    // An entry shows no message: the member's details on the screen are its sign.
    if (r.outcome != KioskScan::Outcome::Entered) ui::showOutcome(r.said);
    switch (r.outcome) {
        case KioskScan::Outcome::Cleared:
        case KioskScan::Outcome::Left:
        case KioskScan::Outcome::Refused:
            clearScreen();
            return;
        case KioskScan::Outcome::Failed:
            // kioskScan looks the member up only after its exit branch, so a failed exit carries
            // no member. A failed entry that has both a batch key and a member goes on to show the
            // details, as a good one does.
            if (r.midkey.empty() || !r.member) return;  // a failed exit keeps the text scanned
            [[fallthrough]];
        case KioskScan::Outcome::Entered:
            break;
    }
    if (!r.member) return;
    const Member& m = *r.member;
    // The text as scanned, which may be the member number instead of the card number, as kioskScan
    // accepts both.
    card->setText(typed.trimmed());
    name->setText(q(cp950::rtrim(m.ctmname)));
    mobile->setText(q(cp950::rtrim(m.mobtel)));
    contact->setText(q(cp950::rtrim(m.attention)));
    enddate->setText(m.enddate.isEmpty() ? QString() : QString::fromStdString(g.showDate(m.enddate)));
    std::string rem;
    session().db().query(
        R"(SELECT "rem" FROM "CTM" WHERE "_del" = 0 AND "ctmno" = ? ORDER BY "_recno" LIMIT 1)",
        {std::string(cp950::rtrim(m.ctmno))}, [&](const db::RowReader& row) {
            rem = row.text(0);
            // Answering false stops after the first row; with no row the remark stays empty.
            return false;
        });
    remark->setText(q(cp950::rtrim(rem)));
    // The member's own picture; none when the path is blank.
    photoFile_.clear();
    QPixmap face;
    if (!cp950::trim(m.photo01).empty()) {
        photoFile_ = QString::fromStdString(members::photoFile(m.photo01, g.workDir).string());
        face = QPixmap::fromImage(ui::pictureFile(photoFile_));
    }
    // Set even when `face` is null, which blanks the label, so the picture shown before cannot
    // stay beside this member's name.
    photo->setPixmap(face);
    // The details stay up while the box is ready for the next card; Enter on the empty box clears
    // them.
    input->setText(QString());
    input->setFocus();
}

void Counter::backClick() {
    const QString account = ui::openWindow("chklogin3", this, {}, "員工確認").toString();
    // A blank account means nobody was confirmed, and the kiosk stays open.
    if (account.trimmed().isEmpty()) {
        input->setFocus();
        return;
    }
    done(QDialog::Accepted);
}

void Counter::endClick() {
    // Set before done(), because the windows below read it once this one has closed.
    core::globals().lcQuitmk.assign(1, '1');
    done(QDialog::Accepted);
}

}  // namespace hd::visits
