/*
 * Provides the maintenance window for the staff table SALES, its search dialog, and the queries
 * and pickers behind them. A search runs from the bar through searchAction to Salessfmt, whose
 * okClick either takes a typed number or lists the hits of selectStaffHits for looksales; the
 * number comes back through a QString reference and the bar moves to that record. The maintenance
 * window opens the table under the alias "sales" before building its fields, since they bind to
 * that alias, and the search dialog works in the same session. The picking steps are replaceable
 * functions, so the click handlers test them before calling.
 */
#include "staff/sales.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "core/globals.h"
#include "core/lookup.h"
#include "core/msgbox.h"
#include "core/tables.h"
#include "platform/db/text_match.h"
#include "platform/text/cp950.h"
#include "staff/pickers.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/controls/small_classes.h"
#include "ui/dialogs/calendar.h"
#include "ui/forms/adjust.h"
#include "ui/forms/cmdmenu.h"
#include "ui/forms/fpointer.h"
#include "ui/forms/function_bar.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/touchbar.h"
#include "ui/forms/window_table.h"
#include "ui/grids/showgrid.h"
#include "ui/style.h"

namespace hd::staff {

// Each box that is not blank adds one "contains" condition, and a row must meet all of them: a
// phone part and a name part together narrow the result. The caller chooses the alias and refers
// to the hits by it afterwards.
db::Cursor& selectStaffHits(db::DataSession& s, const std::string& alias, const QString& tel,
                            const QString& name, const QString& address) {
    const db::TableDef& t = *s.db().catalogue().table("SALES");
    std::vector<db::TextCondition> parts;
    auto add = [&](const char* field, const QString& v) {
        if (!v.trimmed().isEmpty())
            parts.push_back(db::contains(db::Sql::fieldName(t, field), v.trimmed().toStdString()));
    };
    add("tel", tel);
    add("salesname", name);
    add("saddr", address);
    db::TextCondition all = db::allOf(parts);
    // The conditions' SQL and their parameters come from the same combined object, which keeps
    // placeholders and values in the same order.
    return s.query(db::Sql(R"(SELECT * FROM "SALES" WHERE "_del" = 0 AND )") + all.sql +
                       R"( ORDER BY "salesno", "_recno")",
                   all.params, alias);
}

core::Outcome departmentList(db::DataSession& s, const std::string& alias) {
    return core::distinctValues(s, "SALES", "deptno", alias);
}

// The picker works on a copy of the caller's number held in `var`. It is copied back after a pick;
// a cancelled window returns an empty string and leaves cSalesno as it was.
QString looksales(db::DataSession& callerSession, QString& cSalesno, QWidget* parent) {
    ui::CallerVar var{"cSalesno", cSalesno};
    ui::LookPicker p("looksales", callerSession,
                     {{"人員代號", "salesno", 140},
                      {"人員名稱", "salesname", 160},
                      {"電話", "tel", 180},
                      {"地址", "saddr", 320}},
                     &var, parent);
    p.setWindowTitle("人員資料選擇視窗");
    p.setTouchLayout(true);
    // A double tap on any column or Enter on the number picks; a single tap only chooses the row.
    p.showGrid()->tapToPick = false;
    p.showGrid()->column2DblClick = [&p] { p.choose(); };
    p.showGrid()->otherDblClick = [&p] { p.choose(); };
    p.resize(900, 600);
    const QString picked = p.open().toString();
    // Must be tested before the value is used: pshowmark tells a pick from a closed window.
    if (!p.pshowmark) return QString();
    cSalesno = var.value.toString();
    return picked;
}

// Turns the chosen file into a path relative to the work folder, so the stored text does not
// depend on where that folder lies. A file outside it gets "../" steps, and one on another Windows
// drive keeps its absolute path.
std::variant<QString, core::Outcome> staffPicturePath(const QString& chosen) {
    const QString work = QString::fromStdString(core::globals().workDir.string());
    const QString rel = QDir(work).relativeFilePath(chosen);
    // Measured with cp950::width and not by the QString's length. A width of 40 still passes, 41
    // is refused with a message instead of being cut to a path that leads nowhere.
    if (cp950::width(rel.toStdString()) > 40)
        return core::Outcome::info("照片檔的路徑過長(超過40字),請將照片放在系統資料夾內(例如 jpg)再選取");
    return rel;
}

namespace {

QLabel* caption(QWidget* parent, const char* text) {
    auto* l = new QLabel(text, parent);
    ui::setPixelFont(l, 18);
    return l;
}

// A null source leaves the box unbound: the search dialog uses it so, because its text belongs to
// no record.
ui::STextBox* box(QWidget* parent, const char* name, const char* source) {
    auto* b = new ui::STextBox(parent, name);
    if (source) b->bind(source);
    ui::setPixelFont(b, 18);
    return b;
}

// The touch address entry (the pick window getaddr, by name) appends its text to the trimmed
// address; a cancelled entry changes nothing.
void appendAddress(ui::StdForms& window, ui::STextBox* address) {
    // kNoShow marks a window closed without an answer, which has to be told apart from text. The
    // two trimmed parts are joined without a space between them.
    const QString more = ui::openPickWindow("getaddr", {}, {&window, address, address->text(), 0, 0, {}});
    if (more != ui::kNoShow && !more.trimmed().isEmpty())
        address->typeText(address->text().trimmed() + more.trimmed());
    // Focus and cursor go to the end even after a cancelled entry, so that typing goes on behind
    // the address.
    address->setFocus();
    address->setCursorPosition(static_cast<int>(address->text().size()));
}

// Shared by the maintenance window and the search dialog, so both look staff up through the same
// picker, table alias and order. The alias "sales" has to be open in the session.
void staffKey(ui::FGetKey* k) {
    k->pshowform = "seeksales";
    k->pshowselect = "sales";
    k->pshowkey = "salesno";
    k->pshoworder = "salesn";
}

}  // namespace

Sales::Sales(QWidget* parent) : StdForms("sales", parent) {
    setWindowTitle("人員基本資料建立系統");
    ui::registerAdjustWindow({"scr_sales", ui::AdjustWindow::Template::Maintenance, "調整處理視窗"});
    pxytype = 5;
    peoffile = "sales";
    // Opened before any field is built, as the boxes bind to "sales.…" names.
    db::Cursor& c = session().use("SALES", "sales");
    c.setOrder("salesn");
    c.setBuffering(db::Buffering::Row);

    auto* lay = new QGridLayout(Form1());
    lay->setContentsMargins(14, 10, 14, 10);
    lay->setVerticalSpacing(6);
    buildStaffFields(lay);
    buildPhotoAndBars(lay);
    // Comes after buildPhotoAndBars, which creates the bar whose hooks are set here, and after
    // buildStaffFields, whose buttons are connected.
    bindBarAndPickers();
    // Makes the staff table the selected one again, whatever building the controls has selected.
    session().select("sales");
    resize(1000, 740);
}

void Sales::buildStaffFields(QGridLayout* lay) {
    salesno = new ui::FGetKey(Form1(), "fgetkey1", "人員代號");
    staffKey(salesno);
    salesno->pmainkey = true;
    salesno->bind("sales.salesno");
    lay->addWidget(salesno, 1, 0, 1, 2);
    // Places a label and its box side by side and registers the box for the on-screen keyboard. A
    // control laid out without this helper has to be registered by itself, as rem and the number
    // field are below.
    auto row = [&](int r, int col, const char* label, ui::STextBox* b) {
        lay->addWidget(caption(Form1(), label), r, col);
        lay->addWidget(b, r, col + 1);
        ui::trackKeyboardInput(*this, b, label);
    };
    salesname = box(Form1(), "salesname", "sales.salesname");
    salesname->penablephrase = true;
    row(2, 0, "人員名稱", salesname);
    saddr = box(Form1(), "saddr", "sales.saddr");
    saddr->penablephrase = true;
    row(3, 0, "地　　址", saddr);
    addrBtn = ui::touchButton(Form1(), "addrbtn", "地址", 80, 44);
    lay->addWidget(addrBtn, 3, 2, Qt::AlignLeft);
    mobile = box(Form1(), "mobile", "sales.mobile");
    row(4, 0, "手　　機", mobile);
    tel = box(Form1(), "tel", "sales.tel");
    row(5, 0, "電　　話", tel);
    startdate = box(Form1(), "startdate", "sales.startdate");
    row(6, 0, "到職日期", startdate);
    startCal = ui::touchButton(Form1(), "startcal", "日曆", 80, 44);
    lay->addWidget(startCal, 6, 2, Qt::AlignLeft);
    leftdate = box(Form1(), "leftdate", "sales.leftdate");
    row(7, 0, "離職日期", leftdate);
    leftCal = ui::touchButton(Form1(), "leftcal", "日曆", 80, 44);
    lay->addWidget(leftCal, 7, 2, Qt::AlignLeft);
    emptype = box(Form1(), "emptype", "sales.emptype");
    row(8, 0, "聘用方式", emptype);
    deptno = box(Form1(), "deptno", "sales.deptno");
    row(9, 0, "部門代號", deptno);
    deptBtn = ui::touchButton(Form1(), "deptbtn", "部門", 80, 44);
    lay->addWidget(deptBtn, 9, 2, Qt::AlignLeft);
    lay->addWidget(caption(Form1(), "職務說明"), 10, 0, Qt::AlignTop);
    rem = new ui::TextGet(Form1(), "rem");
    rem->bind("sales.rem");
    rem->penablephrase = true;
    rem->setFixedHeight(80);
    lay->addWidget(rem, 10, 1, 1, 2);
    ui::trackKeyboardInput(*this, rem, "職務說明");
    // The number field is a compound control; the keyboard gets its inner text box.
    ui::trackKeyboardInput(*this, salesno->text1, "人員代號");
}

void Sales::buildPhotoAndBars(QGridLayout* lay) {
    lay->addWidget(caption(Form1(), "照　　片"), 1, 3, Qt::AlignTop);
    photo = new ui::GetImage(Form1(), "getimage1");
    photo->bind("sales.photopath");
    photo->Getkey1->hide();  // the path itself is not shown
    photo->proportional = true;
    // A picked file passes through this conversion, which answers with the path to store or with
    // the refusal.
    photo->storedPath = staffPicturePath;
    photo->Image1->setMinimumSize(220, 260);
    lay->addWidget(photo, 2, 3, 8, 1);

    const auto bars = ui::TouchBar::maintenance(Form1(), "sales", "salesno", "sales", "人員基本資料建立系統",
                                                {"員工資料建立"});
    bar = bars.bar;
    nav = bars.nav;
    pictures = bars.record;
    functions = bars.functions;
    lay->addWidget(bar, 13, 0, 1, 4);
    lay->addWidget(nav, 14, 0, 1, 4);
    lay->addWidget(pictures, 11, 0, 1, 4);
    // Row 0 was left free by buildStaffFields for this bar; the other three go below the fields.
    lay->addWidget(functions, 0, 0, 1, 4);
    lay->setColumnStretch(1, 1);
}

void Sales::bindBarAndPickers() {
    // Answering false stops the save. A number of spaces counts as blank, since the text is
    // trimmed first.
    bar->beforeSave = [this] {
        if (salesno->text().trimmed().isEmpty()) {
            core::msgbox("S 員工代號無法為空白,故不可存檔");
            return false;
        }
        return true;
    };
    bar->afterNew = [this] { salesno->text1->setFocus(); };
    bar->seekprg = [this] { searchAction(); };
    searchDialog = [this] {
        // Stays empty when the dialog is cancelled or finds nobody, which searchAction takes as
        // "stay on this record".
        QString cSalesno;
        Salessfmt d(session(), cSalesno, this);
        d.run();
        return cSalesno;
    };
    pickDepartment = [this] {
        const std::string alias = core::tempfile('C');
        // An outcome here means there is no list to offer, so it is shown and the function leaves
        // before selecting or closing the alias.
        if (const core::Outcome none = departmentList(session(), alias)) {
            ui::showOutcome(none);
            return QString();
        }
        session().select(alias);
        // The department list is the cashier's picker, opened by name over the list selected.
        const QString code = ui::openPickWindow(
            "lookdept", {}, {this, deptno, deptno->text(), 0, 0, QString::fromStdString(alias)});
        // The temporary list is closed before either return below, so repeated picks do not pile
        // up open lists. It was the selected table, which is why departmentClick selects the
        // former one again.
        session().close(alias);
        return code == ui::kNoShow ? QString() : code;
    };
    pickDate = [this](const Date& d) { return ui::Calendar::pick(d, this, &session()); };
    connect(addrBtn, &QPushButton::clicked, this, &Sales::addressClick);
    connect(deptBtn, &QPushButton::clicked, this, &Sales::departmentClick);
    connect(startCal, &QPushButton::clicked, this, [this] { dateClick(startdate); });
    connect(leftCal, &QPushButton::clicked, this, [this] { dateClick(leftdate); });
}

void Sales::initFormSet() {
    puserright = "1111111111";
    // The first record in the order set by the constructor, by staff number.
    session().at("sales").goTop();
}

// A blank answer leaves the window on its present record; otherwise the bar does the move, so its
// own state goes along with it.
void Sales::searchAction() {
    if (!searchDialog) return;
    const QString found = searchDialog();
    if (found.trimmed().isEmpty()) return;
    bar->goToKey(found.toStdString());
}

void Sales::addressClick() {
    if (!acceptsInput()) return;
    appendAddress(*this, saddr);
}

void Sales::departmentClick() {
    if (!acceptsInput() || !pickDepartment) return;
    // Remembered before the picker runs, because the picker selects its own list and then closes
    // it. It is selected again only if it is still open.
    const std::string before = session().selected();
    const QString code = pickDepartment();
    if (!before.empty() && session().used(before)) session().select(before);
    // A cancelled pick must not wipe the department already entered.
    if (!code.trimmed().isEmpty()) {
        deptno->typeText(code.trimmed());
        deptno->setFocus();
    }
}

// Serves both date boxes; the button's connection says which one.
void Sales::dateClick(ui::STextBox* b) {
    if (acceptsInput() && pickDate) ui::pickDateInto(b, pickDate);
}

// ---------------------------------------------------------------- the search dialog

Salessfmt::Salessfmt(db::DataSession& callerSession, QString& cSalesno, QWidget* parent)
    : StdForms("salessfmt", parent, &callerSession), cSalesno_(cSalesno) {
    // The dialog shares the caller's session and keeps a reference to the caller's number, so both
    // must outlive it.
    setWindowTitle("人員查詢視窗");
    pcondflag = 3;
    pxytype = 5;
    auto* lay = new QGridLayout(Form1());
    lay->setContentsMargins(18, 18, 18, 18);
    auto* title = new QLabel("人員查詢視窗", Form1());
    title->setStyleSheet(ui::headingStyle(24));
    lay->addWidget(title, 0, 0, 1, 3);
    salesno = new ui::FGetKey(Form1(), "fgetkey1", "人員代號");
    staffKey(salesno);
    lay->addWidget(salesno, 1, 0, 1, 2);
    auto* seek = ui::touchButton(Form1(), "seekbtn", "選擇", 80, 44);
    lay->addWidget(seek, 1, 2);
    // The boxes are not bound to a field, so the length limit is set by hand.
    auto line = [&](int r, const char* label, const char* name, int width) {
        lay->addWidget(caption(Form1(), label), r, 0);
        ui::STextBox* b = box(Form1(), name, nullptr);
        b->setMaxLength(width);
        lay->addWidget(b, r, 1);
        return b;
    };
    tel = line(2, "電　　話", "tel", 20);
    salesname = line(3, "人員名稱", "salesname", 50);
    saddr = line(4, "地　　址", "saddr", 60);
    saddr->penablephrase = true;
    auto* addr = ui::touchButton(Form1(), "addrbtn", "地址", 80, 44);
    lay->addWidget(addr, 4, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = ui::touchButton(Form1(), "okbtn", "確定", 120, 56);
    auto* cancel = ui::touchButton(Form1(), "cancelbtn", "取消", 120, 56);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    lay->addLayout(buttons, 5, 0, 1, 3);
    pickStaff = [this] { return seeksales(session(), QString(10, ' '), this); };
    // looksales writes the picked number straight into the caller's variable, which is why okClick
    // does not use the return value.
    pickHit = [this] { return looksales(session(), cSalesno_, this); };
    connect(seek, &QPushButton::clicked, this, &Salessfmt::seekClick);
    connect(addr, &QPushButton::clicked, this, &Salessfmt::addressClick);
    connect(ok, &QPushButton::clicked, this, &Salessfmt::okClick);
    // Nothing has been written to cSalesno_ by then: that happens in okClick alone, which ends the
    // dialog itself.
    connect(cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    resize(640, 360);
}

// Puts the pick into the number box without closing; the user still confirms with OK, which then
// takes the path of a typed number.
void Salessfmt::seekClick() {
    const QString no = pickStaff ? pickStaff() : QString();
    if (!no.trimmed().isEmpty()) salesno->text1->typeText(no.trimmed());
    salesno->text1->setFocus();
}

// Unlike the maintenance window, this asks for no input permission, as no record is being changed.
void Salessfmt::addressClick() {
    appendAddress(*this, saddr);
}

void Salessfmt::okClick() {
    // The number is padded to ten characters and handed back without checking that such a person
    // exists; "A12" gets seven trailing spaces.
    if (!salesno->text().trimmed().isEmpty()) {
        // A typed number wins: the other boxes are not asked.
        cSalesno_ = QString::fromStdString(cp950::pad(salesno->text().toStdString(), 10));
        done(QDialog::Accepted);
        return;
    }
    // Hands over the steps of the search: a query that answers the alias of its hits, the field to
    // read, where to put a number found, and the picker to choose among hits.
    ui::searchHits(
        session(),
        [this] {
            const std::string alias = core::tempfile('C');
            selectStaffHits(session(), alias, tel->text(), salesname->text(), saddr->text());
            return alias;
        },
        "salesno", [this](const QString& no) { cSalesno_ = no; },
        [this] {
            if (pickHit) pickHit();
        });
    // Accepted even when nothing was found or picked; the caller tells by the number, which then
    // has not been changed.
    done(QDialog::Accepted);
}

}  // namespace hd::staff
