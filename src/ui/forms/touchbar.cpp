/*
 * Shows a row of pictures that stand in for the buttons of a CmdMenu and an FPointer, and passes
 * touches on to those buttons. State comes in through sync(), which reads each real button and
 * records the outcome in the picture's "greyed" property; touches go out through touch(), which
 * finds the form, tests its mode and clicks the real button. The two sides are joined only by
 * object name, a picture being "i" plus its button's name, so a renamed button loses its picture.
 * maintenance() builds both bars, the pictures and the function bar in one call.
 */
#include "ui/forms/touchbar.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <stdexcept>

#include "ui/controls/dialog_kit.h"
#include "ui/forms/cmdmenu.h"
#include "ui/forms/fpointer.h"
#include "ui/forms/function_bar.h"
#include "ui/forms/stdforms.h"

namespace hd::ui {

namespace {

const QStringList kBarButtons = {"newbtn",   "seabtn", "editbtn", "delbtn",  "savebtn",
                                 "abortbtn", "prnbtn", "showbtn", "closebtn"};
const QStringList kNavButtons = {"topbtn", "backbtn", "nextbtn", "endbtn", "browbtn"};

// Buttons that act while browsing; save and undo act while adding or editing.
bool actsIn(const QString& button, int mode) {
    // Save and undo need mode 1 or 3, every other name needs mode 2: "savebtn" in mode 2 gives
    // false, "topbtn" in mode 2 gives true.
    if (button == "savebtn" || button == "abortbtn") return mode == 1 || mode == 3;
    return mode == 2;
}

QString plainCaption(QString c) {
    // Cuts a bracketed shortcut whole and drops a bare ampersand: "Save(&S)" becomes "Save", and
    // "&Close" becomes "Close".
    const int amp = c.indexOf("(&");
    if (amp >= 0) c = c.left(amp);
    return c.remove('&').trimmed();
}

}  // namespace

TouchBar::TouchBar(QWidget* parent, CmdMenu* bar, FPointer* nav, const QStringList& buttons,
                   const QString& name, Qt::Orientation o)
    : QWidget(parent), bar_(bar), nav_(nav) {
    setObjectName(name);
    auto* lay = new QBoxLayout(o == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(6);
    QStringList names = buttons;
    if (names.isEmpty()) {
        names = kBarButtons;
        // Takes the first four names, which leaves browbtn out of the default set.
        if (nav) names << kNavButtons.mid(0, 4);
    }
    for (const QString& n : names) {
        auto* p = new QToolButton(this);
        p->setObjectName("i" + n);
        p->setFocusPolicy(Qt::NoFocus);
        p->setAutoRaise(true);
        p->setFixedSize(kSize, kSize);
        p->setIconSize(QSize(kSize - 6, kSize - 6));
        // The tooltip is copied here once; sync() does not refresh it.
        if (QAbstractButton* b = buttonOf(p->objectName())) p->setToolTip(b->toolTip());
        // The slot keeps the picture's name, not a button pointer, so the button is looked up
        // afresh at each touch.
        connect(p, &QToolButton::clicked, this, [this, n = p->objectName()] { touch(n); });
        lay->addWidget(p);
    }
    lay->addStretch(1);
    if (bar_) connect(bar_, &CmdMenu::stateChanged, this, &TouchBar::sync);
    if (nav_) connect(nav_, &FPointer::buttonsChanged, this, &TouchBar::sync);
    // No picture has an icon before this first pass. It must come after the loop, since sync()
    // works on the children that exist.
    sync();
}

QToolButton* TouchBar::picture(const QString& name) const {
    return findChild<QToolButton*>(name);
}

QAbstractButton* TouchBar::buttonOf(const QString& picture) const {
    // Drops the leading "i": "inewbtn" becomes "newbtn". The name lists then decide which bar is
    // asked, and a missing bar or an unlisted name gives null.
    const QString n = picture.mid(1);
    if (bar_ && kBarButtons.contains(n)) return bar_->button(n);
    if (nav_ && kNavButtons.contains(n)) return nav_->button(n);
    return nullptr;
}

QIcon TouchBar::iconOf(const QString& button, bool enabled) const {
    const QString file = button + ".jpg";
    if (const QString site = sitePicture(enabled ? file : greyedTwin(file)); !site.isEmpty())
        return QIcon(picturePixmap(site));
    // No picture at the site: the caption on a key face, greyed when disabled.
    QAbstractButton* b = buttonOf("i" + button);
    // 64 - 6 = 58 pixels square, the same as the icon size set in the constructor, so the drawn
    // face is not scaled.
    QPixmap pm(kSize - 6, kSize - 6);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(enabled ? QColor(31, 111, 139) : QColor(170, 170, 170), 2));
    p.setBrush(enabled ? QColor(232, 244, 248) : QColor(238, 238, 238));
    // The inset of one pixel leaves room for the outer half of the two-pixel pen, which would
    // otherwise be clipped at the edge.
    p.drawRoundedRect(pm.rect().adjusted(1, 1, -1, -1), 10, 10);
    QFont f = p.font();
    f.setPixelSize(20);
    p.setFont(f);
    p.setPen(enabled ? QColor(20, 60, 80) : QColor(160, 160, 160));
    p.drawText(pm.rect(), Qt::AlignCenter | Qt::TextWordWrap, b ? plainCaption(b->text()) : button);
    // The painter has to finish before the pixmap is copied into the icon.
    p.end();
    return QIcon(pm);
}

bool TouchBar::greyed(const QString& name) const {
    QToolButton* p = picture(name);
    return p && p->property("greyed").toBool();
}

TouchBar::Maintenance TouchBar::maintenance(QWidget* parent, const QString& table, const QString& mainField,
                                            const QString& page, const QString& helpCaption,
                                            const MaintenanceOptions& options) {
    StdForms* f = FrameworkControl::formSetOf(parent);
    // Thrown before any widget is created, so a wrong parent leaves nothing half built on it.
    if (!f) throw std::logic_error("a touch maintenance window's bars belong on its form");
    auto* bar = new CmdMenu(parent);
    bar->ptablename = table;
    bar->pitemtables = {};
    bar->pmainfield = mainField;
    if (!options.print) bar->button("prnbtn")->hide();
    if (!options.search) bar->button("seabtn")->hide();
    bar->hide();
    auto* nav = new FPointer(parent);
    nav->ptablename = table;
    nav->pmainkey = mainField;
    nav->button("browbtn")->hide();
    nav->hide();
    // The order here is the order on screen. With the default options the row has eleven pictures:
    // search is in, print is not.
    QStringList pictures = {"topbtn", "backbtn", "nextbtn", "endbtn", "newbtn"};
    if (options.search) pictures << "seabtn";
    pictures << "editbtn"
             << "delbtn"
             << "savebtn"
             << "abortbtn";
    if (options.print) pictures << "prnbtn";
    pictures << "closebtn";
    auto* record = new TouchBar(parent, bar, nav, pictures);
    auto* functions = new FunctionBar(*f, page, options.title, parent);
    functions->manual = helpCaption;
    // These are plain pointers for the caller to lay out; the widgets were created with `parent`,
    // which deletes them.
    return {bar, nav, record, functions};
}

void TouchBar::sync() {
    for (QToolButton* p : findChildren<QToolButton*>()) {
        QAbstractButton* b = buttonOf(p->objectName());
        if (!b) continue;
        // A button hidden for good (by rights or a setting) takes its picture with it; a bar that
        // is hidden as a whole leaves its buttons to the pictures.
        p->setVisible(!b->isHidden());
        const bool on = b->isEnabled();
        // Skips the icon work when nothing changed: an enabled button with greyed == false matches
        // !on and is passed over. On the first pass the property is not yet valid, so the icon is
        // made whichever state the button is in.
        if (p->property("greyed").isValid() && p->property("greyed").toBool() == !on) continue;
        p->setProperty("greyed", !on);
        p->setIcon(iconOf(p->objectName().mid(1), on));
    }
}

void TouchBar::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // After the window's rights pass, which runs once the window shows.
    QTimer::singleShot(0, this, &TouchBar::sync);
}

void TouchBar::touch(const QString& name) {
    QAbstractButton* b = buttonOf(name);
    StdForms* f = FrameworkControl::formSetOf(this);
    if (!b || !f || !actsIn(name.mid(1), f->pcondflag)) return;
    // click() runs directly connected slots before it returns, so the pcondflag read below is the
    // mode the action left behind, not the one tested above.
    b->click();
    // After save, undo and delete no field keeps the focus: a later touch elsewhere must not run a
    // field's check. A save that was refused leaves the focus where the bar put it.
    const QString n = name.mid(1);
    if ((n == "savebtn" || n == "abortbtn" || n == "delbtn") && f->pcondflag == 2 && f->isVisible())
        f->Form1()->setFocus(Qt::OtherFocusReason);
}

}  // namespace hd::ui
