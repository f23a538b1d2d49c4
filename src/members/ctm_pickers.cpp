/*
 * Builds the windows used to find a member: seek lists, a search by phone, name, address or birth
 * date, a number prompt for copying, and one-column value lists. The functions that open a window
 * put their dialog on the stack, run it, and hand back text or fill the caller's variable. In
 * Ctmsfmt, OK leads from checkEntries to selectMembers, which fills a cursor under a fresh alias,
 * and with several hits on to lookctm, which reads the cursor selected in the shared session.
 * Ctmcopy can open that search from inside itself. The value lists likewise need prepareMemberList
 * to run before lookMemberList.
 */
#include "members/ctm_pickers.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/globals.h"
#include "core/lookup.h"
#include "core/msgbox.h"
#include "core/tables.h"
#include "members/address.h"
#include "platform/db/text_match.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "ui/controls/dialog_kit.h"
#include "ui/dialogs/calendar.h"

namespace hd::members {

namespace {

// A member key over CTM whose picker is seekctm from the typed text.
ui::KeyLookupOptions memberKey(db::DataSession& s, QWidget* owner) {
    // The lambda holds the session by reference and the owner as a bare pointer, so both must
    // outlive the key field that receives these options. Whatever the field passes as its value
    // becomes the start of the seekctm list.
    ui::KeyLookupOptions o;
    o.pshowselect = "ctm";
    o.pshowkey = "ctmno";
    o.pshoworder = "ctmn";
    o.picker = [&s, owner](const ui::PickCall& c) { return seekctm(s, c.value, owner); };
    return o;
}

}  // namespace

// ---------------------------------------------------------------- seekctm, seekvipno

QString seekctm(db::DataSession& callerSession, const QString& start, QWidget* parent) {
    // Ten blanks as `start` open the list at the top, since a blank sorts before digits and
    // letters.
    ui::SeekPicker p("seekctm", callerSession, "CTM_SV",
                     {{"會員代號", "ctmno", 180}, {"會員名稱", "ctmname", 440}}, parent);
    p.setWindowTitle("會員資料選擇視窗");
    p.setTouchLayout(true);
    p.quitAnswer = ui::PickerForm::QuitAnswer::Empty;
    p.pagingCaptions();
    p.enterPicksNothing();
    p.resize(860, 620);
    return p.open(start).toString();
}

QString seekvipno(db::DataSession& callerSession, const QString& start, QWidget* parent) {
    ui::SeekPicker p("seekvipno", callerSession, "VIPNO_SV",
                     {{"會員卡號", "vipno", 260}, {"會員代號", "ctmno", 160}, {"會員名稱", "ctmname", 300}},
                     parent);
    p.setWindowTitle("會員卡號選擇視窗");
    p.setTouchLayout(true);
    p.quitAnswer = ui::PickerForm::QuitAnswer::Empty;
    // With the grid's own tap-to-pick off, the clicked handler below decides which column answers.
    p.showGrid()->tapToPick = false;
    p.pagingCaptions();
    p.enterPicksNothing();
    // Only the card column picks; a double tap on a number closes with the start card number,
    // which the picker still holds; a name does nothing.
    p.showGrid()->column2DblClick = [&p] { p.done(QDialog::Accepted); };
    QObject::connect(p.showGrid()->grid(), &QAbstractItemView::clicked, &p, [&p](const QModelIndex& i) {
        if (!i.isValid() || i.column() != 0) return;
        // choose() is given no row, so the tapped one has to be made current first.
        p.showGrid()->setCurrentRow(i.row());
        p.choose();
    });
    p.resize(900, 620);
    return p.open(start).toString();
}

// ---------------------------------------------------------------- lookctm

QString lookctm(db::DataSession& callerSession, ui::CallerVar& cCtmno, QWidget* parent) {
    ui::LookPicker p("lookctm", callerSession,
                     {{"會員代號", "ctmno", 130},
                      {"會員名稱", "ctmname", 200},
                      {"電話", "tel1", 160},
                      {"出生日期", "birthdate", 130},
                      {"地址", "addressc", 360}},
                     &cCtmno, parent);
    p.setWindowTitle("會員資料選擇視窗");
    p.bothButtonSets();
    // The cancel picture empties the caller's number too; the grid's quit leaves it.
    QObject::disconnect(p.sideButton("quitbtn"), &QPushButton::clicked, &p, nullptr);
    // Connected after the picker's own slot is removed; with both in place one tap would run two
    // handlers. The lambda refers to `p` and `cCtmno`, which both live until open() below has
    // returned.
    QObject::connect(p.sideButton("quitbtn"), &QPushButton::clicked, &p, [&p, &cCtmno] {
        p.pkeyvalue = QString();
        p.pshowmark = false;
        cCtmno.value = QString();
        p.done(QDialog::Rejected);
    });
    p.showGrid()->command2Click = [&p] {
        p.pkeyvalue = QString(10, ' ');
        p.pshowmark = false;
        p.done(QDialog::Rejected);
    };
    // A double tap on any column picks its row (the grid itself answers the first two).
    p.showGrid()->otherDblClick = [&p] { p.choose(); };
    p.resize(1000, 620);
    return p.open().toString();
}

// ---------------------------------------------------------------- the search

db::Cursor& selectMembers(db::DataSession& s, const MemberCriteria& c, const std::string& alias) {
    // The pointer is used without a test, so CTM must be among the database's table definitions.
    const db::TableDef& t = *s.db().tableDef("CTM");
    std::vector<db::TextCondition> parts;
    // Pairs each criterion with its column. A value of blanks alone sets no condition, and the
    // others lose their outer blanks, so " Chen " looks for "Chen".
    const std::pair<const std::string*, const char*> texts[] = {
        {&c.tel, "tel1"}, {&c.name, "ctmname"}, {&c.address, "addressc"}};
    for (const auto& [value, field] : texts)
        if (!cp950::trim(*value).empty())
            parts.push_back(db::containsPattern(db::Sql::fieldName(t, field), cp950::trim(*value)));
    if (!c.birthdate.isEmpty())
        parts.push_back({db::Sql::fieldName(t, "birthdate") + " = ?", {c.birthdate.toIso()}});
    // A name and a birth date give two parts, joined here into one condition whose parameters have
    // to stay in the order of their question marks. With no criterion the list is empty, yet the
    // query below still writes AND before the text, so allOf must answer a valid condition even
    // then.
    const db::TextCondition all = db::allOf(parts);
    // Frees the alias first, so that a repeated search under the same name replaces its cursor.
    if (s.used(alias)) s.close(alias);
    return s.query(db::Sql("SELECT * FROM ") + db::Sql::tableName(s.db().catalogue(), "CTM") +
                       R"( WHERE "_del" = 0 AND )" + all.sql + " ORDER BY " + db::Sql::fieldName(t, "ctmno"),
                   all.params, alias);
}

// Besides laying out the boxes, this hands SearchDialog its steps as functions: beforeOk tests the
// entries, selectHits fills a cursor and answers its alias, showHits lets the user choose among
// the hits. The names given to addCriterion are the keys by which selectHits reads the boxes back,
// so the two must change together.
Ctmsfmt::Ctmsfmt(db::DataSession& callerSession, ui::CallerVar& cCtmno, QWidget* parent)
    : SearchDialog("ctmsfmt", callerSession, cCtmno, parent) {
    setWindowTitle("會員查詢視窗");
    auto* title = ui::touchLabel(Form1(), "title", "會員查詢視窗", 26);
    title->setAlignment(Qt::AlignCenter);
    if (auto* lay = qobject_cast<QVBoxLayout*>(Form1()->layout())) lay->insertWidget(0, title);

    seekPic = ui::touchPicture(Form1(), "seekpic", "查詢", "search.png", 72, 48);
    number = useKeyField("會員代號", memberKey(session(), this), seekPic);
    number->text1->setMaxLength(10);
    tel = addCriterion("tel1", "電　　話");
    tel->setMaxLength(20);
    name = addCriterion("ctmname", "會員名稱");
    name->setMaxLength(50);
    addressPic = ui::touchPicture(Form1(), "addrpic", "地址", "addrpic.png", 72, 48);
    address = addCriterion("addressc", "地　　址", addressPic);
    address->setMaxLength(60);
    // Sends the box's events through eventFilter, where a double click opens the phrase list.
    address->installEventFilter(this);
    calendarPic = ui::touchPicture(Form1(), "calpic", "日曆", "calendar.png", 72, 48);
    birthdate = addCriterion("birthdate", "出生日期", calendarPic);
    connect(seekPic, &QPushButton::clicked, this, &Ctmsfmt::seekClick);
    connect(addressPic, &QPushButton::clicked, this, &Ctmsfmt::addressClick);
    connect(calendarPic, &QPushButton::clicked, this, &Ctmsfmt::calendarClick);

    pickMember = [this] { return seekctm(session(), QString(10, ' '), this); };
    enterAddress = [this] { return getaddr(session(), this); };
    pickDate = [this](const Date& d) { return ui::Calendar::pick(d, this, &session()); };

    keyField = "ctmno";
    beforeOk = [this](SearchDialog&) { return checkEntries(); };
    selectHits = [](SearchDialog& d) {
        auto& w = static_cast<Ctmsfmt&>(d);
        MemberCriteria c;
        c.tel = w.criterion("tel1").toStdString();
        c.name = w.criterion("ctmname").toStdString();
        c.address = w.criterion("addressc").toStdString();
        // A date that can't be read turns into the empty date and would set no condition, widening
        // the search; checkEntries is what refuses such text.
        c.birthdate = core::globals().parseDate(w.criterion("birthdate").toStdString()).value_or(Date());
        // A fresh alias keeps the hits apart from the cursors the caller has open in the same
        // session.
        const std::string alias = core::tempfile('C');
        selectMembers(w.session(), c, alias);
        return alias;
    };
    showHits = [](SearchDialog& d, ui::CallerVar& v) { lookctm(d.session(), v, &d); };
    resize(720, 520);
}

// Answers whether OK may go on. A typed number is settled by its own check, and the birth date
// isn't looked at then; without a number the date must be readable. A refusal puts the focus in
// the box concerned.
bool Ctmsfmt::checkEntries() {
    const std::string typed = trimmed(number->text1->text());
    if (!typed.empty()) {
        // OK is a touch away while the box keeps the focus: its leave test runs here.
        number->text1->setText(QString::fromStdString(typed));
        if (!number->check()) {
            number->text1->setFocus();
            return false;
        }
        return true;
    }
    core::Outcome refusal;
    if (!core::globals().parseDate(trimmed(birthdate->text()), &refusal)) {
        core::msgbox(refusal);
        birthdate->setFocus();
        return false;
    }
    return true;
}

// The list answers a number padded to ten places, so it is trimmed before it goes into the box. An
// empty answer leaves the box as it was.
void Ctmsfmt::seekClick() {
    const QString no = pickMember ? pickMember() : QString();
    if (!no.trimmed().isEmpty()) number->text1->typeText(QString::fromStdString(trimmed(no)));
    number->text1->setFocus();
}

// Joins the chosen address to the typed one without a separator. The box's limit of 60 characters
// applies to the joined text, so a long addition loses its end. An empty answer merely trims what
// was typed.
void Ctmsfmt::addressClick() {
    const QString more = enterAddress ? enterAddress() : QString();
    address->setText(QString::fromStdString(trimmed(address->text())) + more);
    address->setFocus();
    address->setCursorPosition(static_cast<int>(address->text().size()));
}

// An unreadable box opens the calendar with the empty date. An empty answer keeps the box's text;
// otherwise showDate writes the date in the program's own form, which parseDate has to read back
// at OK.
void Ctmsfmt::calendarClick() {
    const Date shown = core::globals().parseDate(trimmed(birthdate->text())).value_or(Date());
    const Date d = pickDate ? pickDate(shown) : shown;
    if (!d.isEmpty()) birthdate->setText(QString::fromStdString(core::globals().showDate(d)));
    birthdate->setFocus();
}

// Answering true swallows the double click, so the line edit doesn't also select a word.
// Everything else must still reach SearchDialog, or its own filtering would stop.
bool Ctmsfmt::eventFilter(QObject* o, QEvent* e) {
    if (o == address && e->type() == QEvent::MouseButtonDblClick) {
        // The phrase pick of the address box: the phrase is appended.
        static const ui::PhraseOptions phrases;
        const bool en = core::globals().english();
        const QString cur = QString::fromStdString(trimmed(address->text()));
        if (auto r = ui::pickPhrase({address, &phrases, "共用片語", en, en}, cur))
            address->setText(cur + QString::fromStdString(trimmed(*r)));
        return true;
    }
    return SearchDialog::eventFilter(o, e);
}

// The answer comes back through `cCtmno` alone, so the variable must live through the call.
void ctmsfmt(db::DataSession& callerSession, ui::CallerVar& cCtmno, QWidget* parent) {
    Ctmsfmt d(callerSession, cCtmno, parent);
    d.run();
}

// ---------------------------------------------------------------- ctmcopy

Ctmcopy::Ctmcopy(db::DataSession& callerSession, QWidget* parent)
    : StdForms("ctmcopy", parent, &callerSession) {
    setWindowTitle("會員資料拷貝視窗");
    pcondflag = 3;  // its one input takes typing
    pxytype = 5;
    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(16, 12, 16, 16);
    auto* title = ui::touchLabel(Form1(), "title", "會員資料拷貝視窗", 26);
    title->setAlignment(Qt::AlignCenter);
    lay->addWidget(title);
    auto* row = new QHBoxLayout;
    number = new ui::FGetKey(Form1(), "fgetkey1", "會員代號");
    // FGetKey is itself a KeyLookupOptions; the cast assigns just that base part and leaves the
    // widget as built.
    static_cast<ui::KeyLookupOptions&>(*number) = memberKey(session(), this);
    number->text1->setMaxLength(10);
    number->label1->setStyleSheet("font-size:20px;");
    number->text1->setStyleSheet("font-size:22px;");
    number->text1->setMinimumHeight(48);
    row->addWidget(number, 1);
    QPushButton* seek = ui::touchPicture(Form1(), "seekpic", "查詢", "search.png", 72, 56);
    row->addWidget(seek);
    lay->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* ok = ui::touchPicture(Form1(), "okbtn", "確定", "ok.png", 96, 56);
    QPushButton* cancel = ui::touchPicture(Form1(), "cancelbtn", "取消", "del.png", 96, 56);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    lay->addLayout(buttons);
    connect(seek, &QPushButton::clicked, this, &Ctmcopy::searchClick);
    connect(ok, &QPushButton::clicked, this, &Ctmcopy::okClick);
    connect(cancel, &QPushButton::clicked, this, &Ctmcopy::cancelClick);
    // The local variable starts empty, so a search that is quit or finds nobody answers an empty
    // string and searchClick leaves the box alone.
    search = [this] {
        ui::CallerVar cCtmno{"cCtmno", QString()};
        ctmsfmt(session(), cCtmno, this);
        return cCtmno.value.toString();
    };
    resize(520, 220);
}

void Ctmcopy::searchClick() {
    const QString no = search ? search() : QString();
    if (!no.trimmed().isEmpty()) number->text1->typeText(QString::fromStdString(trimmed(no)));
    number->text1->setFocus();
}

void Ctmcopy::okClick() {
    const std::string typed = trimmed(number->text1->text());
    if (!typed.empty()) {
        number->text1->setText(QString::fromStdString(typed));
        if (!number->check()) {  // OK is a touch away while the box keeps the focus
            number->text1->setFocus();
            return;
        }
    }
    // Pads to the ten places in which numbers are stored: "A12" gets seven blanks. An empty box
    // skips the check and gives ten blanks, an accepted answer distinct from the empty string of
    // cancelClick.
    pkeyvalue = QString::fromStdString(cp950::pad(typed, 10));
    done(QDialog::Accepted);
}

void Ctmcopy::cancelClick() {
    pkeyvalue = QString();
    done(QDialog::Rejected);
}

QString ctmcopy(db::DataSession& callerSession, QWidget* parent) {
    Ctmcopy w(callerSession, parent);
    return w.run().toString();
}

// ---------------------------------------------------------------- class and education lists

namespace {

// One value list: the window's name, the CTM column it draws on, its title and its column heading.
// `field` serves both prepareMemberList and lookMemberList, which keeps the cursor and the
// displayed column in step.
struct ListDef {
    const char* name;
    const char* field;
    const char* title;
    const char* header;
};
const ListDef& listOf(MemberList which) {
    static const ListDef lists[] = {{"lookctmkname", "ctmkname", "會員類別選擇視窗", "會員類別"},
                                    {"lookeundem", "eundem", "學歷資料選擇視窗", "學歷資料"}};
    // Class takes row 0 and every other value row 1, so a new MemberList value needs its own row
    // and its own case here.
    return lists[which == MemberList::Class ? 0 : 1];
}

}  // namespace

core::Outcome prepareMemberList(MemberList which, db::DataSession& s, const std::string& alias) {
    return core::distinctValues(s, "CTM", listOf(which).field, alias);
}

// Reads whichever cursor is selected at the call, so nothing may select another one after
// prepareMemberList. The answer loses its outer blanks.
QString lookMemberList(MemberList which, db::DataSession& callerSession, QWidget* parent) {
    const ListDef& def = listOf(which);
    ui::PickList list(
        def.name, def.title, def.title, def.header, callerSession, callerSession.selected(), def.field,
        [](const QString&) {}, parent);
    return QString::fromStdString(trimmed(list.run().toString()));
}

}  // namespace hd::members
