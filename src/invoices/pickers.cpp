/*
 * Opens the list windows that pick an invoice allocation or a seller company, and registers them
 * by name so that fields can call them. The seek lists run over a named view from a start value
 * and return the choice as text. The look list instead shows the cursor the caller has selected
 * and answers through the caller's variable. The allocation lists share one set of columns, and
 * the registered wrappers take the session from the calling window.
 */
#include "invoices/pickers.h"

#include <QAbstractItemView>
#include <QKeyEvent>

#include "platform/text/cp950.h"
#include "ui/controls/controls.h"

namespace hd::invoices {

namespace {

// Uses the padded fields, so the parts keep their full width and line up from row to row. Letters
// "AB", first number "00000001" and last "00000050" give "AB00000001~00000050".
QString range(db::Cursor& c, const char* head, const char* init, const char* final) {
    return QString::fromStdString(c.padded(head) + c.padded(init) + "~" + c.padded(final));
}

// The paging controls as the allocation lists name them; `ends`: first and last too.
void paging(ui::PickerForm& p, bool ends) {
    const std::pair<const char*, const char*> captions[] = {
        {"topbtn", "最前"}, {"pgupbtn", "上頁"}, {"pgdnbtn", "下頁"}, {"endbtn", "最後"}};
    for (const auto& [name, text] : captions)
        if (QPushButton* b = p.sideButton(name)) b->setText(QString::fromUtf8(text));
    p.sideButton("topbtn")->setVisible(ends);
    p.sideButton("endbtn")->setVisible(ends);
}

// The seek lists of allocations: a tap on the number picks, a double tap on any other cell too.
QString seekAllocation(const QString& name, db::DataSession& s, const char* view, const QString& start,
                       QWidget* parent) {
    ui::SeekPicker p(name, s, view, allocationColumns(), parent);
    p.setWindowTitle("發票資料瀏覽視窗");
    p.setTouchLayout(true);
    p.quitAnswer = ui::PickerForm::QuitAnswer::Empty;
    ui::ShowGrid* g = p.showGrid();
    // The grid's own tap would pick on other cells too, so it is switched off and the click
    // handler below picks on the first column alone.
    g->tapToPick = false;
    paging(p, true);
    QObject::connect(g->grid(), &QAbstractItemView::clicked, &p, [&p, g](const QModelIndex& i) {
        if (!i.isValid() || i.column() != 0) return;
        // The tapped row is made current first, because choose() takes no row and works from the
        // list's current one.
        g->setCurrentRow(i.row());
        p.choose();
    });
    g->otherDblClick = [&p] { p.choose(); };  // the grid's own handles the first two columns
    p.resize(1000, 620);
    return p.open(start).toString();
}

}  // namespace

// Column 0 must stay the allocation number, since a tap on that column is what picks in the seek
// lists. The two track columns name no field because their text is put together from three fields
// by `expr`.
std::vector<ui::GridColumn> allocationColumns() {
    return {{"序號", "tradeno", 120},
            {"建檔日期", "datadate", 130},
            {"發票月份(起)", "brecpmoth", 130},
            {"發票月份(終)", "erecpmoth", 130},
            {.header = "二聯",
             .field = "",
             .width = 220,
             .expr = [](db::Cursor& c) { return range(c, "rphead2", "init2", "final2"); }},
            {.header = "三聯", .field = "", .width = 220, .expr = [](db::Cursor& c) {
                 return range(c, "rphead3", "init3", "final3");
             }}};
}

QString seekrecpseq(db::DataSession& s, const QString& start, QWidget* parent) {
    return seekAllocation("seekrecpseq", s, "RECPSEQ_SV", start, parent);
}

QString seekrecpseq2(db::DataSession& s, const QString& start, QWidget* parent) {
    // A caller that named no station sees the allocations bought at none.
    if (!s.param("cMachno")) s.setVariable("cMachno", db::Value(std::string()));
    return seekAllocation("seekrecpseq2", s, "RECPSEQ_SV2", start, parent);
}

void lookrecpseq(db::DataSession& s, ui::CallerVar& cTradeno, QWidget* parent) {
    ui::LookPicker p("lookrecpseq", s, allocationColumns(), &cTradeno, parent);
    p.setWindowTitle("發票購買序號選擇視窗");
    p.setTouchLayout(true);
    ui::ShowGrid* g = p.showGrid();
    g->tapToPick = false;
    g->command1()->setVisible(true);  // the list's own OK and cancel as well
    g->command2()->setVisible(true);
    paging(p, false);
    // The picker is told to leave the variable alone on quit; the line after open() sets the ten
    // blanks instead, so a cancelled list never leaves an earlier number standing.
    p.clearVarOnQuit = false;
    g->otherDblClick = [&p] { p.choose(); };
    p.resize(1000, 620);
    p.open();
    if (!p.pshowmark) cTradeno.value = QString(10, ' ');
}

QString seekcompany(db::DataSession& s, const QString& start, QWidget* parent) {
    ui::SeekPicker p("seekcompany", s, "COMPANY_SV",
                     {{"公司代號", "titleno", 160}, {"公司名稱", "titlename", 420}}, parent);
    p.setWindowTitle("公司資料選擇視窗");
    p.setTouchLayout(true);  // a tap on either cell picks
    p.quitAnswer = ui::PickerForm::QuitAnswer::Empty;
    p.showGrid()->command1()->setVisible(true);
    p.showGrid()->command2()->setVisible(true);
    paging(p, true);
    p.resize(820, 600);
    return p.open(start).toString();
}

// A null `station` and an empty one differ. Null binds 0 as the first parameter, which makes the
// station test true for every row. A given station binds 1, so "01 " lists only rows whose machno
// equals "01", and an empty one only rows with an empty machno. Rows marked deleted or closed are
// left out in both cases.
db::Cursor& selectOpenAllocations(db::DataSession& s, const std::string& alias, const std::string* station) {
    const std::string m = station ? std::string(cp950::trim(*station)) : std::string();
    return s.query(
        R"(SELECT *
           FROM "RECPSEQ"
           WHERE "_del" = 0 AND "clsmark" = 0 AND (? = 0 OR "machno" = ?)
           ORDER BY "tradeno")",
        {static_cast<int64_t>(station ? 1 : 0), m}, alias);
}

// Must run before a field asks for one of these windows by name. The callers' `caller` may not be
// null, as each wrapper reads its session from it. The small session lambda is captured by value
// because the registered functions are called after this one has returned.
void registerPickers() {
    auto session = [](const ui::PickCall& c) -> db::DataSession& { return c.caller->session(); };
    ui::registerPickWindow("seekrecpseq", [session](const ui::PickCall& c) {
        return seekrecpseq(session(c), c.value, c.caller);
    });
    ui::registerPickWindow("seekrecpseq2", [session](const ui::PickCall& c) {
        return seekrecpseq2(session(c), c.value, c.caller);
    });
    ui::registerPickWindow("seekcompany", [session](const ui::PickCall& c) {
        return seekcompany(session(c), c.value, c.caller);
    });
    ui::registerPickWindow("lookrecpseq", [session](const ui::PickCall& c) {
        db::DataSession& s = session(c);
        // A list named by the caller is selected only if it is open; otherwise lookrecpseq shows
        // whatever cursor is selected already.
        if (!c.listAlias.isEmpty() && s.used(c.listAlias.toStdString())) s.select(c.listAlias.toStdString());
        ui::CallerVar cTradeno{"cTradeno", QString(10, ' ')};
        lookrecpseq(s, cTradeno, c.caller);
        const QString got = cTradeno.value.toString();
        // The ten blanks of a cancelled list become kNoShow, so the blanks are not handed back as
        // if they were a chosen number.
        return got.trimmed().isEmpty() ? ui::kNoShow : got;
    });
}

}  // namespace hd::invoices
