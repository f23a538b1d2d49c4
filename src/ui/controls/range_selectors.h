#pragma once
// The range selectors of report and transfer windows: a start box and an end box with their
// captions, `pchoice_x` for free values (dates, document numbers) and `pchoice_w` for keys of a
// table with their picker. Each box may preset itself, as the window opens, to the lowest
// (pdispvalue 1) or highest (2) value in a table; a right click on either caption or on the end
// box copies the start into the end, in every mode. The owning window reads the two values as the
// inclusive bounds of its selection; the selectors check neither that both are filled nor their
// order.
//
//   auto* r = new ui::PChoiceX(Form1());            // pchoice_x1
//   r->Slabel1->setCaption("營業日期 從");
//   for (auto* b : {r->xbeginno, r->xendno}) b->pdispkey = "tradedate";   // of outp (pdispselect)
//   r->xbeginno->pdispvalue = 1;  r->xendno->pdispvalue = 2;   // presets from MIN/MAX of outp.tradedate
#include <QWidget>

#include "platform/db/catalogue.h"
#include "ui/controls/controls.h"
#include "ui/controls/keyfields.h"

namespace hd::ui {

// The four members and the copy of the start into the end, for either kind of box.
template <class Box>
class RangeSelector : public QWidget, public FrameworkControl {
public:
    RangeSelector(QWidget* parent, const QString& name, const QString& caption);
    SLabel* Slabel1;
    Box* xbeginno;
    SLabel* Slabel2;
    Box* xendno;
    void copyStartToEnd();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

class PChoiceX : public RangeSelector<STextBox> {
    Q_OBJECT
public:
    explicit PChoiceX(QWidget* parent, const QString& name = "pchoice_x1");
    void initControl() override;  // the presets of both boxes
};

class PChoiceW : public RangeSelector<BGetKey> {
    Q_OBJECT
public:
    explicit PChoiceW(QWidget* parent, const QString& name = "pchoice_w1");
    void initControl() override;
    // Both boxes take as many places as the key field (pshowkey of pshowselect) holds, so the
    // highest key they are preset to, or one a picker puts, is never cut: for a window that
    // compares whole keys with its bounds.
    void holdWholeKeys(const db::Catalogue& catalogue);
};

// The preset of one box: the lowest (kind 1) or highest (2) value of `field` over the live rows of
// `table`, as the box shows it; nullopt when the table has no rows (or kind is 0).
std::optional<QString> presetValue(db::DataSession& s, const QString& table, const QString& field, int kind);

}  // namespace hd::ui
