/*
 * Lets the user find a booking, through pickers that return the chosen code as text and through a
 * search dialog with criteria. Apart from seekgoodp, the windows take a Family that decides titles
 * and picker names. BookingSearchWindow leaves the sequence to its SearchDialog base and supplies
 * three hooks: beforeOk tests the input, selectHits puts the matching bookings under a temporary
 * alias, and showHits opens the list picker and writes the chosen number into the caller's
 * variable. The hooks run after construction, so they read the boxes and family_ as they are then.
 */
#include "bookings/search_windows.h"

#include <QAbstractItemView>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "bookings/reads.h"
#include "bookings/window_kit.h"
#include "core/globals.h"
#include "core/tables.h"
#include "platform/text/cp950.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/keyboard_button.h"

namespace hd::bookings {

namespace {

bool venue(Family f) {
    return f == Family::Venue;
}

// A tap on the first `columns` columns chooses the row.
void tapChooses(ui::PickerForm& p, int columns) {
    // columns is held by value because this function returns before a tap comes; p is held by
    // reference and stays alive on the stack of the caller that opens it. Columns count from 0, so
    // with 2 a tap on column 0 or 1 chooses and one on column 2 does not.
    QObject::connect(p.showGrid()->grid(), &QAbstractItemView::clicked, &p,
                     [&p, columns](const QModelIndex& i) {
                         if (!i.isValid() || i.column() >= columns) return;
                         p.showGrid()->setCurrentRow(i.row());
                         p.choose();
                     });
}

}  // namespace

QString seekrsalc(Family f, db::DataSession& callerSession, const QString& start, QWidget* parent) {
    ui::SeekPicker p(venue(f) ? "seekrsalc" : "seekrsalc1", callerSession,
                     venue(f) ? "RSALC_SV" : "RSALC1_SV",
                     {{"預約單號", "tradeno", 140},
                      {"預約日期", "datadate", 130},
                      nameColumn("客戶名稱", "ctmno", "CTM", "ctmno", "ctmname", 220),
                      nameColumn("品項名稱", "goodno", "GOODS", "goodno", "goodname", 260)},
                     parent);
    p.setWindowTitle(venue(f) ? "場地預約選擇視窗" : "會員預約選擇視窗");
    p.bothButtonSets();
    p.quitAnswer = ui::PickerForm::QuitAnswer::Empty;
    // The grid's own quit takes the cancel route, so both ways out give the empty answer.
    p.showGrid()->command2Click = [&p] { p.cancel(); };
    tapChooses(p, 2);  // the number or the date; a name only moves there
    p.resize(940, 620);
    return p.open(start).toString();
}

QString lookrsalc(Family f, db::DataSession& callerSession, ui::CallerVar& cTradeno, QWidget* parent) {
    ui::LookPicker p(venue(f) ? "lookrsalc" : "lookrsalc1", callerSession,
                     {{"預約單號", "tradeno", 120},
                      {"預約日期", "datadate", 120},
                      {"會員代號", "ctmno", 120},
                      nameColumn("會員名稱", "ctmno", "CTM", "ctmno", "ctmname", 170),
                      {"品項代號", "goodno", 150},
                      nameColumn("品項名稱", "goodno", "GOODS", "goodno", "goodname", 200)},
                     &cTradeno, parent);
    p.setWindowTitle(venue(f) ? "場地預約資料選擇視窗" : "會員預約資料選擇視窗");
    p.bothButtonSets();
    // Quitting answers empty but leaves the caller's variable with the number it had.
    p.clearVarOnQuit = false;
    p.quitAnswer = ui::PickerForm::QuitAnswer::Empty;
    p.showGrid()->command2Click = [&p] { p.cancel(); };
    // The pick grid answers a double tap on the number and the date itself; the member code, the
    // member name and the item code answer too, the item name does not.
    QObject::connect(p.showGrid()->grid(), &QAbstractItemView::doubleClicked, &p, [&p](const QModelIndex& i) {
        // Counted from 0, columns 2 to 4 are member code, member name and item code. Letting 0 and
        // 1 through as well would choose twice on one double tap.
        if (!i.isValid() || i.column() < 2 || i.column() > 4) return;
        p.showGrid()->setCurrentRow(i.row());
        p.choose();
    });
    p.resize(1000, 620);
    return p.open().toString();
}

QString seekgoodp(db::DataSession& callerSession, QWidget* parent) {
    ui::SeekPicker p(
        "seekgoodp", callerSession, "GOODSP_SV",
        {{"品項代號", "goodno", 200}, {"品項名稱", "goodname", 360}, {"單\u3000\u3000位", "unit", 90}},
        parent);
    p.setWindowTitle("品項資料選擇視窗");
    p.useValue = false;  // the list starts at the first venue whatever the box holds
    p.setTouchLayout(true);
    p.quitAnswer = ui::PickerForm::QuitAnswer::Empty;
    p.pagingCaptions();
    p.resize(860, 620);
    return p.open(QString()).toString();
}

BookingSearchWindow::BookingSearchWindow(Family f, db::DataSession& callerSession, ui::CallerVar& cTradeno,
                                         QWidget* parent)
    : SearchDialog(venue(f) ? "rsalcsfmt" : "rsalcsfmt1", callerSession, cTradeno, parent), family_(f) {
    const QString title = venue(f) ? "場地預約查詢視窗" : "會員預約查詢視窗";
    setWindowTitle(title);
    auto* head = new QHBoxLayout;
    auto* t = ui::touchLabel(Form1(), "title", title, 26);
    head->addWidget(t, 1);
    QPushButton* keyboard = ui::touchButton(Form1(), "keyboardpic", ui::tr2("鍵盤", "Keyboard"), 96, 52);
    head->addWidget(keyboard);
    if (auto* lay = qobject_cast<QVBoxLayout*>(Form1()->layout())) lay->insertLayout(0, head);
    connect(keyboard, &QPushButton::clicked, this, [this] { ui::keyboardButton(*this); });

    // The number box is the booking key field's own box.
    QPushButton* numberPic = sidePicture(Form1(), "numberpic", "查");
    number = useKeyField(
        "預約單號",
        ui::keyLookup(venue(f) ? "seekrsalc" : "seekrsalc1", familyDef(f).table, "tradeno", "rsalcn"),
        numberPic);
    ui::trackKeyboardInput(*this, number->text1, "預約單號");

    auto keyBox = [&](const char* name, const ui::KeyLookupOptions& o) {
        auto* b = new ui::BGetKey(Form1(), name);
        static_cast<ui::KeyLookupOptions&>(*b) = o;
        return b;
    };
    ctmno = keyBox("ctmno", ui::keyLookup("seekctm", "ctm", "ctmno", "ctmn"));
    QPushButton* memberPic = sidePicture(Form1(), "memberpic", "查");
    addCriterion(ctmno, "會員代號", memberPic);
    ctmname = new QLabel(Form1());
    ctmname->setObjectName("ctmname");
    criteriaForm()->addRow(ui::touchLabel(Form1(), "ctmnamelabel", "會員名稱", 18), ctmname);
    // The family decides the item picker once, here; the picture's click reads it back from
    // pshowform, so the two stay in step.
    goodno = keyBox("goodno", ui::keyLookup(venue(f) ? "seekgoodp" : "seekgood", "goods", "goodno", "goodn"));
    QPushButton* goodsPic = sidePicture(Form1(), "goodspic", "查");
    addCriterion(goodno, "品項代號", goodsPic);
    goodname = new QLabel(Form1());
    goodname->setObjectName("goodname");
    criteriaForm()->addRow(ui::touchLabel(Form1(), "goodnamelabel", "品項名稱", 18), goodname);
    for (QLabel* l : {ctmname, goodname}) ui::setPixelFont(l, 18);
    from = new ui::STextBox(Form1(), "bdate");
    to = new ui::STextBox(Form1(), "edate");
    QPushButton* fromPic = sidePicture(Form1(), "frompic", "曆");
    QPushButton* toPic = sidePicture(Form1(), "topic", "曆");
    addCriterion(from, "預約日期 從", fromPic);
    addCriterion(to, "至", toPic);
    for (ui::STextBox* d : {from, to}) showDate(d, core::globals()._xtoday);
    ui::trackKeyboardInput(*this, ctmno, "會員代號");
    ui::trackKeyboardInput(*this, goodno, "品項代號");
    ui::trackKeyboardInput(*this, from, "預約日期 從");
    ui::trackKeyboardInput(*this, to, "預約日期 至");

    // Blank answers and kNoShow leave the box as it is. Only trailing blanks are cut, so leading
    // ones in a code survive. The cast is unchecked: a box passed here must be an InputBox.
    auto into = [this](QLineEdit* box, const QString& picker, const QString& start) {
        const QString v = pick(*this, picker, box, start);
        if (v != ui::kNoShow && !cp950::trim(v.toStdString()).empty())
            static_cast<ui::InputBox*>(box)->typeText(
                QString::fromStdString(std::string(cp950::rtrim(v.toStdString()))));
        box->setFocus();
    };
    connect(numberPic, &QPushButton::clicked, this,
            [this, into] { into(number->text1, number->pshowform, QString(10, ' ')); });
    connect(memberPic, &QPushButton::clicked, this,
            [this, into] { into(ctmno, "seekctm", QString(10, ' ')); });
    connect(goodsPic, &QPushButton::clicked, this,
            [this, into] { into(goodno, goodno->pshowform, QString(20, ' ')); });
    connect(fromPic, &QPushButton::clicked, this, [this] { calendarInto(*this, from); });
    connect(toPic, &QPushButton::clicked, this, [this] { calendarInto(*this, to); });
    // The width is the number of leading places that can hold a code, 10 for a member and 20 for
    // an item. textChanged covers each edit, including text set by code, and editingFinished
    // repeats the lookup when the entry ends.
    for (auto [box, name, table, width] :
         {std::tuple{ctmno, ctmname, "CTM", 10}, {goodno, goodname, "GOODS", 20}}) {
        connect(box, &QLineEdit::textChanged, this,
                [this, box, name, table, width] { showName(box, name, table, width); });
        connect(box, &QLineEdit::editingFinished, this,
                [this, box, name, table, width] { showName(box, name, table, width); });
    }

    keyField = "tradeno";
    // A filled number box skips the date tests, so a bad date cannot block a search by number.
    // Otherwise && stops at the first bad date and the second box is not tested.
    beforeOk = [this](SearchDialog&) {
        if (!cp950::trim(number->text1->text().toStdString()).empty()) return true;  // the number wins
        return boxDate(from) && boxDate(to);
    };
    // The query is built from the dates and the two codes; the number box takes no part in it. A
    // date that does not read becomes a default Date. The returned alias tells the base class
    // where the hits are.
    selectHits = [this](SearchDialog&) {
        BookingSearch q;
        q.from = boxDate(from).value_or(Date());
        q.to = boxDate(to).value_or(Date());
        q.ctmno = std::string(cp950::trim(ctmno->text().toStdString()));
        q.goodno = std::string(cp950::trim(goodno->text().toStdString()));
        const std::string alias = core::tempfile('C');
        selectBookings(session(), family_, q, alias);
        return alias;
    };
    showHits = [this](SearchDialog&, ui::CallerVar& v) {
        // The list picker gets the session's selected table, so the hits have to be the selected
        // one when this runs. A blank answer leaves the caller's variable unchanged.
        const QString answer = pick(*this, venue(family_) ? "lookrsalc" : "lookrsalc1", nullptr,
                                    v.value.toString(), QString::fromStdString(session().selected()));
        if (answer != ui::kNoShow && !cp950::trim(answer.toStdString()).empty()) v.value = answer;
    };
    resize(760, 600);
}

// Runs on each change of the text, so a half-typed code that is not found must not wipe the name.
// For width 10, A001 followed by six blanks and a name is cut to its first ten places and trimmed
// to A001. Blank text returns before the table is read.
void BookingSearchWindow::showName(ui::BGetKey* box, QLabel* name, const char* table, int width) {
    // A text whose first places are a code shows its name; anything else leaves the name shown.
    const std::string code(cp950::rtrim(cp950::cut(box->text().toStdString(), width)));
    if (cp950::trim(code).empty()) return;
    // Compared as a string, since == on two char pointers would compare addresses. A table other
    // than CTM is read by goodno and goodname.
    const bool member = std::string(table) == "CTM";
    NameLookup names(session().db(), table, member ? "ctmno" : "goodno", member ? "ctmname" : "goodname");
    if (names.has(code)) name->setText(QString::fromStdString(std::string(cp950::rtrim(names(code)))));
}

void rsalcsfmt(Family f, db::DataSession& callerSession, ui::CallerVar& cTradeno, QWidget* parent) {
    BookingSearchWindow d(f, callerSession, cTradeno, parent);
    d.run();
}

}  // namespace hd::bookings
