#pragma once
// The staff master `sales` over SALES, its search dialog `salessfmt`, the hit list `looksales`
// and the department codes its department list `lookdept` (the cashier's picker, by name) shows.
#include <QPushButton>
#include <functional>
#include <optional>
#include <variant>

#include "core/outcome.h"
#include "ui/forms/stdforms.h"

class QGridLayout;

namespace hd::ui {
class CmdMenu;
class FPointer;
class FGetKey;
class GetImage;
class STextBox;
class TextGet;
class FunctionBar;
class TouchBar;
}  // namespace hd::ui

namespace hd::staff {

// The staff rows that meet every criterion given (trimmed; a blank one adds none): `tel` contains
// the telephone, `salesname` the name, `saddr` the address, letter case kept; in staff-number
// order, into a cursor of the session under `alias`.
db::Cursor& selectStaffHits(db::DataSession& s, const std::string& alias, const QString& tel,
                            const QString& name, const QString& address);

// The distinct department codes the staff rows carry, blank ones left out, in ascending order,
// into a cursor of the session under `alias`; "查無資料" and no cursor when SALES has no row.
core::Outcome departmentList(db::DataSession& s, const std::string& alias);

// The hit list of the staff search over the cursor selected in the caller's session: the chosen
// staff number (also into `cSalesno`), "" when cancelled.
QString looksales(db::DataSession& callerSession, QString& cSalesno, QWidget* parent = nullptr);

// The path the staff window stores for a chosen picture file: relative to the working folder, so
// that it fits the 40 places of SALES.photopath; the refusal when it does not fit.
std::variant<QString, core::Outcome> staffPicturePath(const QString& chosen);

class Sales : public ui::StdForms {
    Q_OBJECT
public:
    explicit Sales(QWidget* parent = nullptr);

    ui::CmdMenu* bar = nullptr;
    ui::FPointer* nav = nullptr;
    ui::TouchBar* pictures = nullptr;
    ui::FunctionBar* functions = nullptr;
    ui::FGetKey* salesno = nullptr;
    ui::STextBox *salesname = nullptr, *saddr = nullptr, *mobile = nullptr, *tel = nullptr,
                 *startdate = nullptr, *leftdate = nullptr, *emptype = nullptr, *deptno = nullptr;
    ui::TextGet* rem = nullptr;
    ui::GetImage* photo = nullptr;
    QPushButton *addrBtn = nullptr, *deptBtn = nullptr, *startCal = nullptr, *leftCal = nullptr;

    // Seams (the real windows unless set): the search dialog answers cSalesno; the department list
    // a code or ""; the date picker a date.
    std::function<QString()> searchDialog;
    std::function<QString()> pickDepartment;
    std::function<Date(const Date&)> pickDate;

    void searchAction();
    void addressClick();
    void departmentClick();
    void dateClick(ui::STextBox* box);

protected:
    void initFormSet() override;

private:
    void buildStaffFields(QGridLayout* lay);
    void buildPhotoAndBars(QGridLayout* lay);
    void bindBarAndPickers();
};

class Salessfmt : public ui::StdForms {
    Q_OBJECT
public:
    Salessfmt(db::DataSession& callerSession, QString& cSalesno, QWidget* parent = nullptr);
    ui::FGetKey* salesno = nullptr;
    ui::STextBox *tel = nullptr, *salesname = nullptr, *saddr = nullptr;
    std::function<QString()> pickStaff;  // seeksales unless set
    std::function<QString()> pickHit;    // looksales over the hits unless set
    void seekClick();
    void addressClick();
    void okClick();

private:
    QString& cSalesno_;
};

}  // namespace hd::staff
