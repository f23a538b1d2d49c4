/*
 * Sets up the list windows for shifts and staff and returns the chosen field as text. The
 * `resultOf` hooks decide which field of the current row is the answer, and the windows differ in
 * which taps pick.
 */
#include "staff/pickers.h"

#include "core/lookup.h"

#include "ui/forms/show_outcome.h"
#include "ui/grids/showgrid.h"

namespace hd::staff {

namespace {

const std::vector<ui::GridColumn> kNameAndTimes = {
    {"班別名稱", "schname", 220}, {"開始時間", "scbdate", 140}, {"結束時間", "scedate", 140}};

// A tap picks only in the first column; elsewhere it makes the row current. Enter and double
// clicks never pick.
void pickInFirstColumn(ui::PickerForm& p) {
    ui::ShowGrid* g = p.showGrid();
    g->tapToPick = false;
    g->column1DblClick = [] {};
    g->column2DblClick = [] {};
    // Takes the place of the grid's own tap handling, switched off above, which would not look at
    // the column. The picker is the connection's context object, so the handler ends with it.
    QObject::connect(g->grid(), &QAbstractItemView::clicked, &p, [&p](const QModelIndex& i) {
        if (i.isValid() && i.column() == 0) p.choose();
    });
    p.enterPicksNothing();
}

// Keeps the field's full width, so callers trim before testing for blank.
QVariant text(db::Cursor& c, const char* field) {
    return QString::fromStdString(c.padded(field));
}

}  // namespace

// Deleted shifts do not count; one live row is enough, so the query stops there.
bool anyShift(db::Database& db) {
    return core::anyRow(db, R"(SELECT 1 FROM "POSSCH" WHERE "_del" = 0 LIMIT 1)");
}

// The test comes before the window is built, so an empty master shows only the notice.
QString seekpossch(db::DataSession& callerSession, QWidget* parent) {
    if (!anyShift(callerSession.db())) {
        ui::showOutcome(noShiftNotice());
        return {};
    }
    ui::SeekPicker p("seekpossch", callerSession, "POSSCH_SV", kNameAndTimes, parent);
    p.setWindowTitle("班別選擇視窗");
    p.setTouchLayout(true);
    p.quitAnswer = ui::PickerForm::QuitAnswer::Empty;
    p.useValue = false;  // the list is every shift, whatever the caller passes
    p.resultOf = [](db::Cursor& c) { return text(c, "schname"); };
    p.enterPicksNothing();  // the shift pickers pick by a tap alone
    return p.open(QString(20, ' ')).toString();
}

QString seekpossch2(db::DataSession& callerSession, QWidget* parent) {
    // The number goes in front because `pickInFirstColumn` makes whatever stands first the picking
    // column.
    std::vector<ui::GridColumn> cols = {{"班別代號", "schno", 140}};
    cols.insert(cols.end(), kNameAndTimes.begin(), kNameAndTimes.end());
    ui::SeekPicker p("seekpossch2", callerSession, "POSSCH_SV", cols, parent);
    p.setWindowTitle("班別選擇視窗");
    p.setTouchLayout(true);
    p.quitAnswer = ui::PickerForm::QuitAnswer::Empty;
    p.useValue = false;
    p.resultOf = [](db::Cursor& c) { return text(c, "schno"); };
    pickInFirstColumn(p);
    return p.open(QString(10, ' ')).toString();
}

QString lookpossch(db::DataSession& callerSession, QWidget* parent) {
    ui::LookPicker p("lookpossch", callerSession, kNameAndTimes, nullptr, parent);
    p.setWindowTitle("班別資料選擇視窗");
    p.setTouchLayout(true);
    p.resultOf = [](db::Cursor& c) { return text(c, "schno"); };
    pickInFirstColumn(p);
    const QString picked = p.open().toString();
    // Cancel gives ten blanks, not "", so an `isEmpty` test without trimming would take it for a
    // choice.
    return p.pshowmark ? picked : QString(10, ' ');
}

QString seeksales(db::DataSession& callerSession, const QString& start, QWidget* parent) {
    return ui::touchSeek(
        "seeksales", callerSession, "SALES_SV", "員工資料選擇視窗",
        {{"員工代號", "salesno", 160}, {"員工名稱", "salesname", 200}, {"到職日期", "startdate", 160}}, start,
        parent);
}

}  // namespace hd::staff
