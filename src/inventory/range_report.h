#pragma once
// The shape the goods and supplier reports share: a title, a key range of the framework with a
// search picture beside each box (the picker with blanks, a non-blank answer into the box), the
// window's own criteria, the keyboard and help pictures and the print bar, whose hook selects the
// rows and hands them to the report dispatch. It works in its opener's session.
#include <QPushButton>
#include <functional>

#include "platform/report/renderer.h"
#include "ui/forms/stdforms.h"

class QGridLayout;

namespace hd::ui {
class GetKey;
class PChoiceW;
class PrtSeter;
struct KeyLookupOptions;
}  // namespace hd::ui

namespace hd::inventory {

class RangeReport : public ui::StdForms {
    Q_OBJECT
public:
    ui::PChoiceW* range = nullptr;
    ui::PrtSeter* printBar = nullptr;
    QPushButton *fromPic = nullptr, *toPic = nullptr, *helpPic = nullptr, *keyboardPic = nullptr;
    // The search pictures' picker; "" when nothing was chosen.
    std::function<QString()> pickKey;

    // The print bar's hook, every output kind.
    virtual void runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) = 0;

protected:
    // `rangeCaption` is the first label of the range ("品項代號 從"); `manual` the help manual.
    RangeReport(const QString& name, const QString& title, const QString& rangeCaption,
                const ui::KeyLookupOptions& key, const QString& manual, db::DataSession& callerSession,
                QWidget* parent);
    // The grid of the window's own criteria, below the range (row 0 holds the range).
    QGridLayout* criteria() const { return criteria_; }
    // A key range at `row` of the criteria with its two search pictures, which open `pick` and
    // put a non-blank answer into their box.
    ui::PChoiceW* addRange(const QString& name, const QString& caption, const ui::KeyLookupOptions& key,
                           int row, QPushButton** from, QPushButton** to, std::function<QString()> pick);
    // The kind picture: the distinct kinds of GOODS in the kind list; a non-blank pick into `box`.
    void kindInto(ui::GetKey* box, const std::function<QString()>& pickKind);
    void initFormSet() override;
    // The selected rows (a work cursor of the session, "" for none) printed with the layout; no
    // rows: "W無此資料" and nothing printed. The cursor is closed and the caller's alias selected.
    void print(const std::string& rows, int lnPrint, const QString& layout, int lnBpageno, int lnEpageno,
               const QString& lcXr2exp_prg, const report::Values& vars = {});

private:
    QGridLayout* criteria_ = nullptr;
};

}  // namespace hd::inventory
