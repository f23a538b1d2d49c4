/*
 * Draws one tile of the rental board and turns a touch on it into a lend or a return. The
 * properties set from outside are copied into four caption and box rows by redraw, under a cover
 * that receives the touch and calls click. There pgstatus picks the window to call from one holder
 * shared by all tiles, and the bool answer becomes the new pgstatus. After a lend the tile reads
 * the loan back from the goods cursor and refreshes the whole board; after a return it clears its
 * loan properties and redraws itself.
 */
#include "ui/controls/mgobj.h"

#include <QGridLayout>
#include <QMouseEvent>

#include "core/globals.h"
#include "core/lookup.h"
#include "core/msgbox.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "ui/controls/dialog_kit.h"

namespace hd::ui {

namespace {

// Built at first use, so setRentalWindows may run before any tile exists.
MgObj::RentalWindows& windows() {
    static MgObj::RentalWindows w;
    return w;
}

// The transparent cover of the tile: every touch on the tile is its.
class Cover : public QWidget {
public:
    Cover(QWidget* parent, std::function<void()> onClick) : QWidget(parent), onClick_(std::move(onClick)) {
        setObjectName("Shape3");
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        // Acts on release, inside the cover: a finger that slides off the tile before lifting
        // cancels the touch.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) onClick_();
    }

private:
    std::function<void()> onClick_;
};

// The captions and texts of a tile at the size its board gave them, made smaller (down to 8 px)
// where the four lines or the widest caption beside a box would not fit the tile.
void fitCaptions(MgObj& t) {
    // The first call keeps the starting size in the property textpx and later calls begin from it
    // again. Without it a shrunken size would become the next base, and the captions could not
    // grow back with the tile.
    const QVariant given = t.property("textpx");
    const int base = given.isValid() ? given.toInt() : t.Label1->fontInfo().pixelSize();
    if (!given.isValid()) t.setProperty("textpx", base);
    const QMargins m = t.layout()->contentsMargins();
    const int high = t.contentsRect().height() - m.top() - m.bottom() - 3 * t.layout()->spacing();
    const int wide = t.contentsRect().width() - m.left() - m.right();
    int px = base;
    for (; px > 8; --px) {
        QFont f = t.Label1->font();
        f.setPixelSize(px);
        const QFontMetrics fm(f);
        int caption = 0;
        for (SLabel* l : {t.Label1, t.Label2, t.Label3, t.Label4})
            caption = std::max(caption, fm.horizontalAdvance(l->text()));
        // The width must hold the widest caption plus four average characters of its box. Captions
        // of hidden rows count too, so lending an item does not change its text size. If nothing
        // fits, the loop ends at 8.
        if (4 * fm.height() <= high && caption + 4 * fm.averageCharWidth() <= wide) break;
    }
    for (SLabel* l : {t.Label1, t.Label2, t.Label3, t.Label4})
        if (l->fontInfo().pixelSize() != px) setPixelFont(l, px);
    for (STextBox* b : {t.Stextbox1, t.Stextbox2, t.Stextbox3, t.Stextbox4})
        if (b->fontInfo().pixelSize() > px) setPixelFont(b, px);
}

}  // namespace

void MgObj::setRentalWindows(RentalWindows w) {
    windows() = std::move(w);
}

MgObj::MgObj(QWidget* parent, const QString& name, bool gobj) : QFrame(parent), gobj_(gobj) {
    setObjectName(name);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    auto* lay = new QGridLayout(this);
    lay->setContentsMargins(6, 4, 6, 4);
    lay->setVerticalSpacing(2);
    const char* captions[] = {"貨號:", "貨名:", "會員:", gobj ? "有效止日:" : "預計歸還:"};
    // Addresses of the members, so one loop can create each widget and set its public pointer; the
    // index is also the grid row.
    SLabel** labels[] = {&Label1, &Label2, &Label3, &Label4};
    STextBox** boxes[] = {&Stextbox1, &Stextbox2, &Stextbox3, &Stextbox4};
    for (int i = 0; i < 4; ++i) {
        *labels[i] = new SLabel(this, QString("Label%1").arg(i + 1), QString::fromUtf8(captions[i]));
        // A caption, not a touch target (the cover takes the touch): as high as its text, on its
        // box's line, and never narrower than its text.
        (*labels[i])->setMinimumHeight(0);
        (*labels[i])->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        (*labels[i])->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
        *boxes[i] = new STextBox(this, QString("Stextbox%1").arg(i + 1));
        (*boxes[i])->setEnabled(false);  // display only, yet readable on the board's picture
        (*boxes[i])->setMinimumHeight(28);
        (*boxes[i])->setMaximumHeight(32);
        (*boxes[i])->setStyleSheet("QLineEdit:disabled{color:#102030;background:transparent;border:none;}");
        lay->addWidget(*labels[i], i, 0);
        lay->addWidget(*boxes[i], i, 1);
    }
    lay->setColumnStretch(1, 1);
    // Kept out of the layout and created after the rows, so it lies over them. It must exist
    // before redraw, which sets its geometry.
    Shape3 = new Cover(this, [this] { click(); });
    redraw();
}

// Three decimal parts between commas, blanks allowed: "255, 128,0" gives red 255, green 128, blue
// 0. Any other number of parts gives white, and a part that is no number reads as 0.
QColor MgObj::colour() const {
    const QStringList p = prgb.split(',');
    if (p.size() != 3) return Qt::white;
    return QColor(p[0].trimmed().toInt(), p[1].trimmed().toInt(), p[2].trimmed().toInt());
}

void MgObj::redraw() {
    Stextbox1->setText(pgoodno);
    Stextbox2->setText(pgoodname);
    Stextbox3->setText(pctmno.trimmed() + "/" + pctmname.trimmed());
    Stextbox4->setText(pbedate.isEmpty() ? QString()
                                         : QString::fromStdString(core::globals().showDate(pbedate)));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour());
    setPalette(pal);
    // A free item paints its ground and shows the two goods rows; a lent one is transparent and
    // shows all four. With pshow set the tile is transparent without loan rows, whatever pgstatus
    // says.
    bool opaque = pgstatus, goods = true, loan = !pgstatus;
    if (pshow) {
        opaque = false;
        loan = false;
        if (pgoodno.trimmed().isEmpty()) goods = false;  // an empty slot shows nothing
    }
    setAutoFillBackground(opaque);
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Stextbox1),
                       static_cast<QWidget*>(Label2), static_cast<QWidget*>(Stextbox2)})
        w->setVisible(goods);
    for (QWidget* w : {static_cast<QWidget*>(Label3), static_cast<QWidget*>(Stextbox3),
                       static_cast<QWidget*>(Label4), static_cast<QWidget*>(Stextbox4)})
        w->setVisible(loan);
    Shape3->setGeometry(rect());
    Shape3->raise();
    update();
}

void MgObj::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    Shape3->setGeometry(rect());
    fitCaptions(*this);
}

// The flag passed to a window means "unchanged": true for a lend (still free), false for a return
// (still lent). If no window is installed, the flag stays as it was and so does the item's state.
void MgObj::click() {
    if (pgoodno.trimmed().isEmpty()) return;
    StdForms* board = formSetOf(this);
    if (!board) return;
    const RentalWindows& w = windows();
    if (pgstatus) {
        bool lChkmark = true;
        if (w.borrowadd)
            lChkmark = w.borrowadd(*board, pgoodno, pctmno, lChkmark);
        else
            core::msgbox("S租借視窗(borrowadd)尚未建置");
        pgstatus = lChkmark;
        if (!pgstatus) {
            // The loan as the lend window saved it.
            db::DataSession& s = board->session();
            const std::string before = s.selected();
            if (db::Cursor* g = s.cursor("goods")) {
                // The goods cursor stays in this order on the row found; just the selected work
                // area is put back below.
                g->setOrder("goodn");
                if (g->seek(pgoodno.toStdString(), true)) {
                    g->refreshRow();
                    pctmno = qTrimmed(g->str("ctmno"));
                    ptradeno = qTrimmed(g->str("btradeno"));
                    pbedate = g->date("bedate");
                    pgoodname = qTrimmed(g->str("goodname"));
                }
            }
            // Runs even if the goods row was not found, then with the member number the tile
            // already had.
            pctmname = qTrimmed(
                core::getfldname(s, db::Value(pctmno.toStdString()), "ctm", "ctmno", "ctmname").text());
            if (!before.empty() && s.used(before)) s.select(before);
        }
        board->refreshForm();
        return;
    }
    bool lChkmark = false;
    if (w.retboradd)
        lChkmark = w.retboradd(*board, pgoodno, pctmno, ptradeno, lChkmark);
    else
        core::msgbox("S歸還視窗(retboradd)尚未建置");
    pgstatus = lChkmark;
    if (pgstatus) {
        // pgoodno is kept, so the next touch can lend the item again.
        pctmno.clear();
        pctmname.clear();
        ptradeno.clear();
        if (gobj_) pgoodname.clear();
    }
    redraw();
}

}  // namespace hd::ui
