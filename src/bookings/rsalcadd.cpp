/*
 * Runs the dialog that gathers a member, an item, a date range and a first and last slot, and
 * turns them into one VenueBatch. The constructor creates the boxes, places them and then wires
 * them. Codes chosen in a picker are stored in picked_ beside the box text, and okClick asks
 * picked_ for the codes it sends. refreshNames derives the four display labels from the tables and
 * changes no input. okClick closes the dialog only after a successful batch, with the last booking
 * number in pkeyvalue.
 */
#include "bookings/rsalcadd.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "bookings/bookings.h"
#include "bookings/reads.h"
#include "core/globals.h"
#include "inventory/master_window.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/style.h"

namespace hd::bookings {

namespace {

using inventory::bare;

QLabel* shownBox(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setMinimumWidth(180);
    l->setMinimumHeight(40);
    l->setStyleSheet(ui::fieldStyle(18));
    return l;
}

}  // namespace

// The order of the three build calls matters: layOutRowsAndButtons places the boxes and side
// pictures that buildBoxes creates, and bindPictures connects those plus the three buttons made
// during layout. Called earlier, either would work on the null pointers the header starts them
// with.
Rsalcadd::Rsalcadd(db::DataSession& callerSession, QWidget* parent)
    : StdForms("rsalcadd", parent, &callerSession) {
    setWindowTitle("整批預約產生處理");
    pcondflag = 3;
    pxytype = 5;
    auto* lay = new QGridLayout(Form1());
    lay->setContentsMargins(18, 12, 18, 12);
    lay->setHorizontalSpacing(10);
    lay->setVerticalSpacing(12);
    lay->addWidget(ui::touchLabel(Form1(), "title", "整批預約產生處理", 26), 0, 0, 1, 6);
    buildBoxes();
    layOutRowsAndButtons(lay);
    bindPictures();
    resize(900, 520);
}

void Rsalcadd::buildBoxes() {
    auto keyBox = [&](const char* name, const ui::KeyLookupOptions& o) {
        auto* b = new ui::BGetKey(Form1(), name);
        // Assigning through the base type copies the lookup options only; the widget itself cannot
        // be assigned.
        static_cast<ui::KeyLookupOptions&>(*b) = o;
        ui::setPixelFont(b, 18);
        b->setMinimumHeight(40);
        return b;
    };
    auto textBox = [&](const char* name, int width) {
        auto* b = new ui::STextBox(Form1(), name);
        b->setMaxLength(width);
        ui::setPixelFont(b, 18);
        b->setMinimumHeight(40);
        return b;
    };
    ctmno = keyBox("ctmno", ui::keyLookup("seekctm", "ctm", "ctmno", "ctmn"));
    goodno = keyBox("goodno", ui::keyLookup("seekgoodp", "goods", "goodno", "goodn"));
    // The double click of a key box answers through the picker like the picture beside it, and a
    // code picked there counts as the whole stored code.
    for (ui::BGetKey* b : {ctmno, goodno}) {
        const QString form = b->pshowform;
        // The lambda runs after this loop has ended, so it holds the box pointer and the form name
        // by value.
        b->picker = [this, b, form](const ui::PickCall& c) {
            const QString a = ui::openPickWindow(form, {}, c);
            // kNoShow is no code, so it is handed back without being remembered.
            if (a != ui::kNoShow) picked_.remember(b, a);
            return a;
        };
    }
    from = textBox("bdate", 10);
    to = textBox("edate", 10);
    brtno = textBox("brtno", 10);
    ertno = textBox("ertno", 20);
    // Both ends start on the same date, so an untouched range covers one day.
    showDate(from, core::globals()._xtoday);
    showDate(to, core::globals()._xtoday);
    ctmname = shownBox(Form1(), "ctmname");
    goodname = shownBox(Form1(), "goodname");
    rbtime = shownBox(Form1(), "rbtime");
    retime = shownBox(Form1(), "retime");
    memberPic = sidePicture(Form1(), "memberpic", "查");
    goodsPic = sidePicture(Form1(), "goodspic", "查");
    fromPic = sidePicture(Form1(), "frompic", "曆");
    toPic = sidePicture(Form1(), "topic", "曆");
    firstSlotPic = sidePicture(Form1(), "brtnopic", "查");
    lastSlotPic = sidePicture(Form1(), "ertnopic", "查");
}

void Rsalcadd::layOutRowsAndButtons(QGridLayout* lay) {
    struct Row {
        const char* label;
        QLineEdit* box;
        QPushButton* pic;
        const char* shownLabel;
        QWidget* shown;
    };
    // The entries land on grid rows 1 to 5. The date entry is third and has no display label,
    // which leaves row 3, column 4 free; the second date box and its picture go there after the
    // loop.
    const Row rows[] = {{"會員代號", ctmno, memberPic, "會員名稱", ctmname},
                        {"品項代號", goodno, goodsPic, "品項名稱", goodname},
                        {"預約日期", from, fromPic, "至", nullptr},
                        {"起始時段", brtno, firstSlotPic, "時間(起)", rbtime},
                        {"終止時段", ertno, lastSlotPic, "時間(迄)", retime}};
    int r = 1;
    for (const Row& x : rows) {
        lay->addWidget(rowCaption(Form1(), x.label), r, 0);
        lay->addWidget(x.box, r, 1);
        lay->addWidget(x.pic, r, 2);
        lay->addWidget(rowCaption(Form1(), x.shownLabel), r, 3);
        if (x.shown) lay->addWidget(x.shown, r, 4);
        ui::trackKeyboardInput(*this, x.box, x.label);
        ++r;
    }
    lay->addWidget(to, 3, 4);
    lay->addWidget(toPic, 3, 5);
    ui::trackKeyboardInput(*this, to, "至");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    keyboardPic = ui::touchButton(Form1(), "keyboardpic", ui::tr2("鍵盤", "Keyboard"), 96, 56);
    cancelPic = ui::touchButton(Form1(), "cancelpic", ui::tr2("取消", "Cancel"), 96, 56);
    okPic = ui::touchButton(Form1(), "okpic", ui::tr2("確定", "OK"), 96, 56);
    for (QPushButton* b : {keyboardPic, cancelPic, okPic}) buttons->addWidget(b);
    lay->addLayout(buttons, r, 0, 1, 6);
    lay->setColumnStretch(4, 1);
}

void Rsalcadd::bindPictures() {
    connect(memberPic, &QPushButton::clicked, this, [this] {
        const QString a = pick(*this, "seekctm", ctmno, QString(10, ' '));
        // Without an answer nothing is remembered, but the labels are still redrawn from the text
        // in the box.
        if (a != ui::kNoShow) picked_.remember(ctmno, a);
        putPick(ctmno, a);
        refreshNames();
    });
    connect(goodsPic, &QPushButton::clicked, this, [this] {
        const QString a = pick(*this, "seekgoodp", goodno, QString(20, ' '));
        if (a != ui::kNoShow) picked_.remember(goodno, a);
        putPick(goodno, a);
        refreshNames();
    });
    for (auto [pic, box] : {std::pair{firstSlotPic, brtno}, std::pair{lastSlotPic, ertno}})
        connect(pic, &QPushButton::clicked, this, [this, box] {
            const QString a = pickSlotFromList(*this, "HKTIME", "lookhktime", box);
            // A blank slot answer ends here, so the box, its remembered code and the labels stay
            // as they were.
            if (cp950::trim(a.toStdString()).empty()) return;
            picked_.remember(box, a);
            putPick(box, a);
            refreshNames();
        });
    connect(fromPic, &QPushButton::clicked, this, [this] { calendarInto(*this, from); });
    connect(toPic, &QPushButton::clicked, this, [this] { calendarInto(*this, to); });
    // editingFinished fires on Enter or when focus leaves, so typed codes get their labels too.
    for (QLineEdit* b : {static_cast<QLineEdit*>(ctmno), static_cast<QLineEdit*>(goodno),
                         static_cast<QLineEdit*>(brtno), static_cast<QLineEdit*>(ertno)})
        connect(b, &QLineEdit::editingFinished, this, [this] { refreshNames(); });
    connect(keyboardPic, &QPushButton::clicked, this, [this] { ui::keyboardButton(*this); });
    connect(cancelPic, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(okPic, &QPushButton::clicked, this, [this] { okClick(); });
}

// Both lookups are built anew on each call, so their caches last for a single refresh and later
// table changes show at the next one. An unknown code clears its name label.
void Rsalcadd::refreshNames() {
    db::Database& db = session().db();
    NameLookup member(db, "CTM", "ctmno", "ctmname"), item(db, "GOODS", "goodno", "goodname");
    ctmname->setText(QString::fromStdString(bare(QString::fromStdString(member(bare(ctmno->text()))))));
    goodname->setText(QString::fromStdString(bare(QString::fromStdString(item(bare(goodno->text()))))));
    const std::vector<Slot> all = readSlots(db, "HKTIME");
    const Slot* b = findSlot(all, brtno->text().toStdString());
    const Slot* e = findSlot(all, ertno->text().toStdString());
    // The first slot supplies its begin time and the last slot its end time. With slots of 09:00
    // to 10:00 and 11:00 to 12:00 the labels read 09:00 and 12:00. findSlot gives null for an
    // unknown code, which empties the label.
    rbtime->setText(b ? QString::fromStdString(b->rbtime) : QString());
    retime->setText(e ? QString::fromStdString(e->retime) : QString());
}

void Rsalcadd::okClick() {
    // A touch on OK leaves the focus where it was: the leave test of a key box runs here.
    for (ui::BGetKey* b : {ctmno, goodno})
        if (!b->check()) {
            b->setFocus();
            return;
        }
    const auto f = boxDate(from);
    if (!f) return;
    const auto t = boxDate(to);
    if (!t) return;
    // The codes come from picked_ and not straight from the box text, because a picked code counts
    // as the whole stored code. Both dates were tested above, so they can be dereferenced.
    const VenueBatch batch{picked_.value(ctmno).toStdString(),
                           picked_.value(goodno).toStdString(),
                           picked_.value(brtno).toStdString(),
                           picked_.value(ertno).toStdString(),
                           *f,
                           *t};
    const BatchResult r = generateVenueBatch(session().db(), batch);
    ui::showOutcome(r.message);
    if (!r.ok) return;
    // A successful batch without numbers still accepts, with an empty pkeyvalue.
    pkeyvalue = r.numbers.empty() ? QString() : QString::fromStdString(r.numbers.back());
    done(QDialog::Accepted);
}

}  // namespace hd::bookings
