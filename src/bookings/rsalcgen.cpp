/*
 * Turns up to five weekly lines of slot, weekday and item into dated class rows, shows them in a
 * grid and saves them. The constructor opens the lookup tables and creates a work table; its
 * alias, alias_, ties the grid, generateClick, saveClick and the destructor together.
 * generateClick empties and refills that table from the entry boxes, and saveClick hands over the
 * table as it then stands, so a change in the boxes after generating has no effect until the rows
 * are generated again. weekClick fills a weekday box from a temporary list.
 */
#include "bookings/rsalcgen.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QHBoxLayout>

#include "bookings/bookings.h"
#include "bookings/reads.h"
#include "bookings/window_kit.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/tables.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/grids/showgrid.h"
#include "ui/grids/xbrowse.h"

namespace hd::bookings {

Rsalcgen::Rsalcgen(QWidget* parent) : StdForms("rsalcgen", parent) {
    setWindowTitle("排課建立");
    pcondflag = 3;
    pxytype = 5;
    // The tables are opened before the key boxes are built, since the lookups name these aliases
    // and orders: ctm with ctmn, goods with goodn, hktime1 with hktimen.
    session().use("GOODS", "goods").setOrder("goodn");
    session().use("CTM", "ctm").setOrder("ctmn");
    session().use("HKTIME1", "hktime1").setOrder("hktimen");
    session().use("RSALC1", "rsalc1");
    workTable(session(), classWorkFields(), alias_, &ui::showOutcome);
    setProperty("pgridalias", QString::fromStdString(alias_));

    auto* lay = new QGridLayout(Form1());
    lay->setContentsMargins(12, 8, 12, 8);
    lay->setHorizontalSpacing(8);
    lay->setVerticalSpacing(6);
    auto* head = new QHBoxLayout;
    head->addWidget(ui::touchLabel(Form1(), "titlelabel", "整批預約處理", 26), 1);
    QPushButton* keyboard = ui::touchButton(Form1(), "keyboardpic", ui::tr2("鍵盤", "Keyboard"), 84, 52);
    closePic = ui::touchButton(Form1(), "closepic", ui::tr2("關閉", "Close"), 84, 52);
    head->addWidget(keyboard);
    head->addWidget(closePic);
    lay->addLayout(head, 0, 0, 1, 8);

    ctmno = new ui::FGetKey(Form1(), "ctmno", "會員代號");
    static_cast<ui::KeyLookupOptions&>(*ctmno) = ui::keyLookup("seekctm", "ctm", "ctmno", "ctmn");
    ui::trackKeyboardInput(*this, ctmno->text1, "會員代號");
    QPushButton* memberPic = sidePicture(Form1(), "memberpic", "查");
    ctmname = new QLabel(Form1());
    ctmname->setObjectName("ctmname");
    ui::setPixelFont(ctmname, 18);
    lay->addWidget(ctmno, 1, 0, 1, 2);
    lay->addWidget(memberPic, 1, 2);
    lay->addWidget(rowCaption(Form1(), "會員名稱"), 1, 3);
    lay->addWidget(ctmname, 1, 4, 1, 4);
    buildDatesAndCount(lay);
    buildSlotRows(lay);
    buildLinesAndButtons(lay);
    // Comes after the other build steps because it connects closePic, generatePic and savePic,
    // which must exist by then. memberPic and keyboard are not fields of the class and are passed
    // in.
    bindButtons(memberPic, keyboard);
    resize(1016, 740);
}

void Rsalcgen::buildDatesAndCount(QGridLayout* lay) {
    auto dateBox = [&](const char* name, const char* label, int col) {
        auto* b = new ui::STextBox(Form1(), name);
        ui::trackKeyboardInput(*this, b, label);
        QPushButton* p = sidePicture(Form1(), QString(name) + "pic", "曆");
        connect(p, &QPushButton::clicked, this, [this, b] { calendarInto(*this, b); });
        lay->addWidget(rowCaption(Form1(), label), 2, col);
        lay->addWidget(b, 2, col + 1);
        lay->addWidget(p, 2, col + 2);
        return b;
    };
    start = dateBox("bdate", "開始日期", 0);
    end = dateBox("edate", "結束日期", 3);
    showDate(start, core::globals()._xtoday);
    lay->addWidget(rowCaption(Form1(), "堂數"), 2, 6);
    count = new ui::STextBox(Form1(), "count");
    count->setText("0");
    count->setMaxLength(6);
    ui::trackKeyboardInput(*this, count, "堂數");
    lay->addWidget(count, 2, 7);
}

// Line i takes grid row 3 + i and names ending in i + 1: i = 0 gives rtno1, week1 and goodno1 on
// row 3, and i = 4 ends on row 7. The remark, the grid and the buttons use the fixed rows 8, 9 and
// 10, so a sixth line needs those moved as well as the arrays and loops resized.
void Rsalcgen::buildSlotRows(QGridLayout* lay) {
    for (int i = 0; i < 5; ++i) {
        const int r = 3 + i;
        const QString n = QString::number(i + 1);
        auto* s = new ui::BGetKey(Form1(), "rtno" + n);
        static_cast<ui::KeyLookupOptions&>(*s) = ui::keyLookup("seekhktime1", "hktime1", "rtno", "hktimen");
        s->setMaxLength(10);
        slotBoxes[static_cast<size_t>(i)] = s;
        QPushButton* sp = sidePicture(Form1(), "rtnopic" + n, "查");
        auto* w = new ui::STextBox(Form1(), "week" + n);
        w->setMaxLength(10);
        weeks[static_cast<size_t>(i)] = w;
        QPushButton* wp = sidePicture(Form1(), "weekpic" + n, "週");
        auto* g = new ui::BGetKey(Form1(), "goodno" + n);
        static_cast<ui::KeyLookupOptions&>(*g) = ui::keyLookup("seekgood", "goods", "goodno", "goodn");
        items[static_cast<size_t>(i)] = g;
        QPushButton* gp = sidePicture(Form1(), "goodnopic" + n, "查");
        auto* name = new QLabel(Form1());
        name->setObjectName("goodname" + n);
        ui::setPixelFont(name, 17);
        itemNames[static_cast<size_t>(i)] = name;
        lay->addWidget(rowCaption(Form1(), "時段(" + n + ")"), r, 0);
        lay->addWidget(s, r, 1);
        lay->addWidget(sp, r, 2);
        lay->addWidget(rowCaption(Form1(), "星期"), r, 3);
        auto* wr = new QHBoxLayout;
        wr->addWidget(w);
        wr->addWidget(wp);
        lay->addLayout(wr, r, 4);
        lay->addWidget(rowCaption(Form1(), "品項代號"), r, 5);
        auto* gr = new QHBoxLayout;
        gr->addWidget(g, 1);
        gr->addWidget(gp);
        gr->addWidget(name, 2);
        lay->addLayout(gr, r, 6, 1, 2);
        ui::trackKeyboardInput(*this, s, "時段(" + n + ")");
        ui::trackKeyboardInput(*this, w, "星期");
        ui::trackKeyboardInput(*this, g, "品項代號");
        // A blank answer or kNoShow leaves the box text alone; focus returns to the box in each
        // case. The lambda is copied into both connections, so it may outlive this loop pass.
        auto into = [this](ui::InputBox* box, const QString& picker, const QString& startKey) {
            const QString v = pick(*this, picker, box, startKey);
            if (v != ui::kNoShow && !trimmed(v).empty()) box->typeText(QString::fromStdString(trimmed(v)));
            box->setFocus();
            refreshNames();
        };
        connect(sp, &QPushButton::clicked, this, [into, s] { into(s, "seekhktime1", QString(10, ' ')); });
        connect(gp, &QPushButton::clicked, this, [into, g] { into(g, "seekgood", QString(20, ' ')); });
        connect(wp, &QPushButton::clicked, this, [this, i] { weekClick(i); });
        connect(g, &QLineEdit::editingFinished, this, [this] { refreshNames(); });
    }
    lay->addWidget(rowCaption(Form1(), "備  註"), 8, 0);
    remark = new ui::TextGet(Form1(), "remark");
    remark->setMaximumHeight(70);
    lay->addWidget(remark, 8, 1, 1, 7);
}

void Rsalcgen::buildLinesAndButtons(QGridLayout* lay) {
    grid = new ui::XBrowse(Form1(), "xbrowse1");
    grid->pbrowselect = QString::fromStdString(alias_);
    grid->pbrowmark = "11010";
    // The field names must match those generateClick writes into the work table. The ctmno and
    // remark of each row are stored there too but have no column here.
    grid->bind({{"日期", "datadate", 140},
                {"時段", "brtno", 120},
                {"時間", "rtime", 160},
                {"品項代號", "goodno", 180},
                {"品項名稱", "goodname", 300}});
    grid->setButtonsVisible(false);
    ui::trackKeyboardInput(*this, grid->grid(), "明細");
    lay->addWidget(grid, 9, 0, 1, 8);
    lay->setRowStretch(9, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    generatePic = ui::touchButton(Form1(), "genbtn", "產生明細", 130, 56);
    savePic = ui::touchButton(Form1(), "savebtn", "存    檔", 130, 56);
    buttons->addWidget(generatePic);
    buttons->addWidget(savePic);
    lay->addLayout(buttons, 10, 0, 1, 8);
    lay->setColumnStretch(4, 1);
    lay->setColumnStretch(6, 2);
}

void Rsalcgen::bindButtons(QPushButton* memberPic, QPushButton* keyboard) {
    connect(memberPic, &QPushButton::clicked, this, [this] {
        const QString v = pick(*this, "ctmsfmt", ctmno->text1, QString());
        if (v != ui::kNoShow && !trimmed(v).empty())
            ctmno->text1->typeText(QString::fromStdString(trimmed(v)));
        ctmno->text1->setFocus();
        refreshNames();
    });
    connect(ctmno->text1, &QLineEdit::editingFinished, this, [this] { refreshNames(); });
    connect(keyboard, &QPushButton::clicked, this, [this] { ui::keyboardButton(*this); });
    connect(closePic, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(generatePic, &QPushButton::clicked, this, [this] { generateClick(); });
    connect(savePic, &QPushButton::clicked, this, [this] { saveClick(); });
}

// The work table lasts as long as the dialog, whether the rows were saved or not. An empty alias
// means there is no table to erase.
Rsalcgen::~Rsalcgen() {
    if (!alias_.empty()) core::erasetemp(session(), alias_);
}

// One item lookup serves all five lines, so a code used on several lines is read from GOODS once
// per refresh. Unknown codes blank their label.
void Rsalcgen::refreshNames() {
    NameLookup member(session().db(), "CTM", "ctmno", "ctmname"),
        item(session().db(), "GOODS", "goodno", "goodname");
    ctmname->setText(
        QString::fromStdString(std::string(cp950::rtrim(member(trimmed(ctmno->text1->text()))))));
    for (size_t i = 0; i < items.size(); ++i)
        itemNames[i]->setText(
            QString::fromStdString(std::string(cp950::rtrim(item(trimmed(items[i]->text()))))));
}

// Commits the field being typed first, so that its text is part of the plan read below. Because
// the earlier rows are already gone, a refusal leaves the grid empty and not showing rows of an
// older plan.
void Rsalcgen::generateClick() {
    commitPendingInput();
    db::Cursor& w = session().at(alias_);
    // An editor still open in the grid would belong to a row about to be deleted, so it is dropped
    // first.
    grid->grid()->discardOpenEditor();
    // The earlier rows go first, whatever the checks find.
    w.scan([](db::Cursor& r) {
        r.deleteRow();
        return true;
    });
    grid->refreshFromData();
    ClassPlan p;
    bool ok = false;
    p.sessions = count->text().trimmed().toLongLong(&ok);
    if (!ok) p.sessions = 0;
    const auto s = core::globals().parseDate(start->text().trimmed().toStdString());
    const auto e = core::globals().parseDate(end->text().trimmed().toStdString());
    // A date that does not parse goes in as a default Date, so classPlanRefusal gets a complete
    // plan to judge.
    p.start = s.value_or(Date());
    p.end = e.value_or(Date());
    p.ctmno = trimmed(ctmno->text1->text());
    p.remark = remark->toPlainText().toStdString();
    for (size_t i = 0; i < 5; ++i)
        p.lines.push_back(
            {trimmed(slotBoxes[i]->text()), trimmed(weeks[i]->text()), trimmed(items[i]->text())});
    if (const core::Outcome refusal = classPlanRefusal(p)) {
        ui::showOutcome(refusal);
        return;
    }
    // e is tested and not p.end, which already holds a default Date when parsing failed.
    if (!e) {  // an end date that is no date: said, nothing made
        boxDate(end);
        return;
    }
    const std::vector<Slot> all = readSlots(session().db(), "HKTIME1");
    NameLookup item(session().db(), "GOODS", "goodno", "goodname");
    for (const ClassRow& r : classRows(p)) {
        const Slot* slot = findSlot(all, r.rtno);
        w.appendBlank();
        w.replace("datadate", db::Value(r.datadate));
        w.replace("brtno", db::Value(r.rtno));
        w.replace("goodno", db::Value(r.goodno));
        w.replace("ctmno", db::Value(p.ctmno));
        w.replace("remark", db::Value(p.remark));
        w.replace("goodname", db::Value(item(r.goodno)));
        // Begin and end are trimmed and joined: 09:00 and 10:00 give 09:00~10:00. A code missing
        // from HKTIME1 gives a null slot, and the row is still made with a bare ~.
        w.replace("rtime", db::Value((slot ? std::string(cp950::rtrim(slot->rbtime)) : std::string()) + "~" +
                                     (slot ? std::string(cp950::rtrim(slot->retime)) : std::string())));
    }
    w.goTop();
    grid->refreshFromData();
}

// Two commits are needed: the first takes the dialog's pending field, the second moves grid edits
// into the work table, which saveClassRows reaches through the alias. A refusal keeps the dialog
// open and redraws the grid from the table.
void Rsalcgen::saveClick() {
    commitPendingInput();
    grid->commitToData();
    if (const core::Outcome refusal = saveClassRows(session(), alias_)) {
        ui::showOutcome(refusal);
        grid->refreshFromData();
        return;
    }
    core::msgbox("S整批預約產生完成!");
    done(QDialog::Accepted);
}

// Offers the seven weekdays, Monday to Sunday, and types the chosen one into the weekday box of
// that line. line must be 0 to 4, as it indexes weeks directly.
void Rsalcgen::weekClick(int line) {
    ui::STextBox* box = weeks[static_cast<size_t>(line)];
    std::string list;
    // Creating the list can change the session's selected table, so the alias is noted now and
    // selected again afterwards if it is still in use.
    const std::string before = session().selected();
    db::Cursor* c = workTable(session(), {"weeks C(2)"}, list, &ui::showOutcome);
    QString answer;
    if (c) {
        for (const char* d : {"一", "二", "三", "四", "五", "六", "日"}) {
            c->appendBlank();
            c->replace("weeks", db::Value(d));
        }
        c->goTop();
        answer = pick(*this, "lookweek", box, QString(), QString::fromStdString(list));
        // Erased only after pick has returned, because the picker shows these rows while it is
        // open.
        core::erasetemp(session(), list);
    }
    if (!before.empty() && session().used(before)) session().select(before);
    // If the list could not be made, answer is still empty and the box keeps its text; a cancelled
    // pick ends the same way.
    if (answer != ui::kNoShow && !trimmed(answer).empty())
        box->typeText(QString::fromStdString(trimmed(answer)));
    box->setFocus();
}

QString lookweek(db::DataSession& callerSession, QWidget* parent) {
    ui::LookPicker p("lookweek", callerSession, {{"星期別", "weeks", 200}}, nullptr, parent);
    p.setWindowTitle("星期選擇視窗");
    p.bothButtonSets();
    p.quitAnswer = ui::PickerForm::QuitAnswer::Empty;
    p.showGrid()->command2Click = [&p] {  // the grid's own quit: two blanks
        // The value goes in before release ends the picker. weekClick trims the answer, so two
        // blanks and an empty text both leave its box unchanged.
        p.pkeyvalue = QString(2, ' ');
        p.showGrid()->release(QDialog::Rejected);
    };
    QObject::connect(p.showGrid()->grid(), &QAbstractItemView::clicked, &p, [&p](const QModelIndex& i) {
        if (!i.isValid()) return;
        p.showGrid()->setCurrentRow(i.row());
        p.choose();
    });
    p.resize(520, 600);
    return p.open().toString();
}

}  // namespace hd::bookings
