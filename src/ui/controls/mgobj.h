#pragma once
// One tile of the rental board `mgobj`: a rental item, free or lent out. The board fills the
// tile's properties from the goods table and refreshes it; the tile redraws from them, and a touch
// lends the item or takes it back through the rental counter's lend and return windows, which
// answer through lChkmark. `gobj`, the earlier form, is the same tile with its fourth label
// "有效止日:" that also clears the goods name when the item comes back.
#include <QFrame>
#include <functional>

#include "platform/text/dates.h"
#include "ui/controls/controls.h"

namespace hd::ui {

class MgObj : public QFrame, public FrameworkControl {
    Q_OBJECT
public:
    explicit MgObj(QWidget* parent, const QString& name = "mgobj1", bool gobj = false);

    QString pgoodno, pgoodname, pctmno, pctmname, ptradeno;
    Date pbedate;
    bool pgstatus = false;  // true: free
    bool pshow = false;     // display only (a slot without an item)
    QString prgb = "255,255,255";

    STextBox *Stextbox1, *Stextbox2, *Stextbox3, *Stextbox4;
    SLabel *Label1, *Label2, *Label3, *Label4;
    QWidget* Shape3;  // takes the touch

    // The lend and return windows of the rental counter, opened in the board's data session:
    // (board, goods, member[, loan]) with lChkmark as the tile set it; each answers lChkmark.
    struct RentalWindows {
        std::function<bool(StdForms& board, const QString& goodno, const QString& ctmno, bool lChkmark)>
            borrowadd;
        std::function<bool(StdForms& board, const QString& goodno, const QString& ctmno,
                           const QString& tradeno, bool lChkmark)>
            retboradd;
    };
    static void setRentalWindows(RentalWindows w);

    void redraw();  // Refresh
    void click();   // the touch on Shape3
    bool transparent() const { return !autoFillBackground(); }
    QColor colour() const;
    void refreshFromData() override { redraw(); }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    bool gobj_;
};

}  // namespace hd::ui
