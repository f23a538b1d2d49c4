#pragma once
// The sales report windows on their shared shape: the transaction detail query `chkgoods`, the goods
// sales statistics `pdaygoods` and the daily sales statistics `pdateclass2`. Each works in its
// caller's session and hands its rows to a layout through the print bar.
#include <QPushButton>
#include <functional>
#include <optional>
#include <string>

#include "platform/text/dates.h"
#include "ui/forms/stdforms.h"

class QGridLayout;
class QVBoxLayout;

namespace hd::ui {
class ChkBox;
class FGetKey;
class ListGrid;
class PrtSeter;
class STextBox;
}  // namespace hd::ui

namespace hd::sales {

// The shape the sales reports share: a title, the window's inputs, the keyboard, help and teaching
// pictures, the print bar. Date boxes come with their calendar picture, the shift box with its
// picker.
class SalesReportWindow : public ui::StdForms {
    Q_OBJECT
public:
    ui::PrtSeter* printBar = nullptr;
    std::function<Date(const Date&)> pickDate;  // seams: the date picker, the shift picker
    std::function<QString()> pickShift;
    virtual void runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) = 0;

protected:
    SalesReportWindow(const QString& name, const QString& title, const QString& manual,
                      db::DataSession& callerSession, QWidget* parent);
    QGridLayout* inputs() const { return inputs_; }
    QVBoxLayout* body() const { return body_; }
    // A date box in `row` with its label and calendar picture; `preset` shown.
    ui::STextBox* dateBox(int row, int column, const QString& caption, const Date& preset,
                          const QString& name);
    ui::STextBox* shiftBox(int row);
    // The date typed (empty when blank); nullopt after saying why it is no date.
    std::optional<Date> dateIn(ui::STextBox* box);
    void initFormSet() override;

private:
    QGridLayout* inputs_ = nullptr;
    QVBoxLayout* body_ = nullptr;
};

class Chkgoods : public SalesReportWindow {
    Q_OBJECT
public:
    explicit Chkgoods(db::DataSession& callerSession, QWidget* parent = nullptr);
    ~Chkgoods() override;
    ui::STextBox *from = nullptr, *to = nullptr, *shift = nullptr, *staffName = nullptr;
    ui::FGetKey *member = nullptr, *staff = nullptr;
    ui::ListGrid* grid = nullptr;
    QString pgridalias, pgridtfile;
    std::function<QString()> pickMember, pickStaff;  // seams: seekctm, seeksales
    void readClick();
    void clearClick();
    void runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) override;
};

class Pdaygoods : public SalesReportWindow {
    Q_OBJECT
public:
    explicit Pdaygoods(db::DataSession& callerSession, QWidget* parent = nullptr);
    ~Pdaygoods() override;
    ui::STextBox *from = nullptr, *to = nullptr, *shift = nullptr;
    ui::ChkBox* small = nullptr;
    void runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) override;

private:
    void forgetRows();
    std::string lastRows_;  // the layout table of the last run and the inputs it was made for
    QString lastInputs_;
};

class Pdateclass2 : public SalesReportWindow {
    Q_OBJECT
public:
    explicit Pdateclass2(db::DataSession& callerSession, QWidget* parent = nullptr);
    ui::STextBox *date = nullptr, *shift = nullptr;
    ui::ChkBox* small = nullptr;
    void runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) override;
};

}  // namespace hd::sales
