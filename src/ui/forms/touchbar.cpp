#include "ui/forms/touchbar.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "core/globals.h"
#include "ui/dialogs/ebook.h"
#include "ui/forms/cmdmenu.h"
#include "ui/forms/fpointer.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/stdforms.h"
#include "ui/forms/tutorial.h"

namespace hd::ui {

namespace {

const QStringList kBarButtons = {"newbtn",   "seabtn", "editbtn", "delbtn",  "savebtn",
                                 "abortbtn", "prnbtn", "showbtn", "closebtn"};
const QStringList kNavButtons = {"topbtn", "backbtn", "nextbtn", "endbtn", "browbtn"};

// Buttons that act while browsing; save and undo act while adding or editing.
bool actsIn(const QString& button, int mode) {
    if (button == "savebtn" || button == "abortbtn") return mode == 1 || mode == 3;
    return mode == 2;
}

QString plainCaption(QString c) {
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
        if (nav) names << kNavButtons.mid(0, 4);
    }
    for (const QString& n : names) {
        auto* p = new QToolButton(this);
        p->setObjectName("i" + n);
        p->setFocusPolicy(Qt::NoFocus);
        p->setAutoRaise(true);
        p->setFixedSize(kSize, kSize);
        p->setIconSize(QSize(kSize - 6, kSize - 6));
        if (QAbstractButton* b = buttonOf(p->objectName())) p->setToolTip(b->toolTip());
        connect(p, &QToolButton::clicked, this, [this, n = p->objectName()] { touch(n); });
        lay->addWidget(p);
    }
    lay->addStretch(1);
    if (bar_) connect(bar_, &CmdMenu::stateChanged, this, &TouchBar::sync);
    if (nav_) connect(nav_, &FPointer::buttonsChanged, this, &TouchBar::sync);
    sync();
}

QToolButton* TouchBar::picture(const QString& name) const {
    return findChild<QToolButton*>(name);
}

QAbstractButton* TouchBar::buttonOf(const QString& picture) const {
    const QString n = picture.mid(1);
    if (bar_ && kBarButtons.contains(n)) return bar_->button(n);
    if (nav_ && kNavButtons.contains(n)) return nav_->button(n);
    return nullptr;
}

QIcon TouchBar::iconOf(const QString& button, bool enabled) const {
    const auto jpg = core::globals().workDir / "jpg";
    const QString file =
        QString::fromStdString((jpg / (button + (enabled ? "" : "f") + ".jpg").toStdString()).string());
    if (QFileInfo::exists(file)) return QIcon(QPixmap(file));
    // No picture at the site: the caption on a key face, greyed when disabled.
    QAbstractButton* b = buttonOf("i" + button);
    QPixmap pm(kSize - 6, kSize - 6);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(enabled ? QColor(31, 111, 139) : QColor(170, 170, 170), 2));
    p.setBrush(enabled ? QColor(232, 244, 248) : QColor(238, 238, 238));
    p.drawRoundedRect(pm.rect().adjusted(1, 1, -1, -1), 10, 10);
    QFont f = p.font();
    f.setPixelSize(20);
    p.setFont(f);
    p.setPen(enabled ? QColor(20, 60, 80) : QColor(160, 160, 160));
    auto own = own_.find("i" + button);
    const QString caption = b ? plainCaption(b->text()) : own != own_.end() ? own->second.caption : button;
    p.drawText(pm.rect(), Qt::AlignCenter | Qt::TextWordWrap, caption);
    p.end();
    return QIcon(pm);
}

bool TouchBar::greyed(const QString& name) const {
    QToolButton* p = picture(name);
    return p && p->property("greyed").toBool();
}

void TouchBar::addPicture(const QString& name, const QString& caption, std::function<void()> act,
                          std::function<bool(int mode)> when) {
    auto* p = new QToolButton(this);
    p->setObjectName(name);
    p->setFocusPolicy(Qt::NoFocus);
    p->setAutoRaise(true);
    p->setFixedSize(kSize, kSize);
    p->setIconSize(QSize(kSize - 6, kSize - 6));
    p->setToolTip(caption);
    own_[name] = {caption, std::move(act), std::move(when)};
    connect(p, &QToolButton::clicked, this, [this, name] { touch(name); });
    // Before the closing stretch.
    auto* lay = static_cast<QBoxLayout*>(layout());
    lay->insertWidget(lay->count() - 1, p);
    if (StdForms* f = FrameworkControl::formSetOf(this))
        connect(f, &StdForms::modeChanged, this, &TouchBar::sync, Qt::UniqueConnection);
    sync();
}

void TouchBar::addWindowPictures(const QString& page, const QString& helpCaption) {
    addPicture(
        "ikeybtn", "鍵盤",
        [this] {
            if (StdForms* f = FrameworkControl::formSetOf(this)) keyboardButton(*f);
        },
        [](int mode) { return mode == 1 || mode == 3; });
    addPicture("iteachbtn", "教學", [page] { openTutorial(page); });
    addPicture("ihelpbtn", "說明", [this, helpCaption] {
        StdForms* f = FrameworkControl::formSetOf(this);
        Ebook::help(helpCaption, f, f ? &f->session() : nullptr);
    });
}

TouchBar::Maintenance TouchBar::maintenance(QWidget* parent, const QString& table, const QString& mainField,
                                            const QString& page, const QString& helpCaption) {
    auto* bar = new CmdMenu(parent);
    bar->ptablename = table;
    bar->pitemtables = {};
    bar->pmainfield = mainField;
    bar->button("prnbtn")->hide();
    bar->hide();
    auto* nav = new FPointer(parent);
    nav->ptablename = table;
    nav->pmainkey = mainField;
    nav->button("browbtn")->hide();
    nav->hide();
    auto* record = new TouchBar(parent, bar, nav,
                                {"topbtn", "backbtn", "nextbtn", "endbtn", "newbtn", "seabtn", "editbtn",
                                 "delbtn", "savebtn", "abortbtn"});
    auto* functions = new TouchBar(parent, bar, nullptr, {"closebtn", "showbtn"}, "touchbar2");
    functions->addWindowPictures(page, helpCaption);
    return {bar, nav, record, functions};
}

bool TouchBar::ownActs(const QString& picture) const {
    auto it = own_.find(picture);
    if (it == own_.end()) return false;
    StdForms* f = FrameworkControl::formSetOf(this);
    return !it->second.when || (f && it->second.when(f->pcondflag));
}

void TouchBar::sync() {
    for (QToolButton* p : findChildren<QToolButton*>()) {
        if (own_.count(p->objectName())) {
            const bool on = ownActs(p->objectName());
            if (p->property("greyed").isValid() && p->property("greyed").toBool() == !on) continue;
            p->setProperty("greyed", !on);
            p->setIcon(iconOf(p->objectName().mid(1), on));
            continue;
        }
        QAbstractButton* b = buttonOf(p->objectName());
        if (!b) continue;
        // A button hidden for good (by rights or a setting) takes its picture with it; a bar that
        // is hidden as a whole leaves its buttons to the pictures.
        p->setVisible(!b->isHidden());
        const bool on = b->isEnabled();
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
    if (auto it = own_.find(name); it != own_.end()) {
        if (ownActs(name) && it->second.act) it->second.act();
        return;
    }
    QAbstractButton* b = buttonOf(name);
    StdForms* f = FrameworkControl::formSetOf(this);
    if (!b || !f || !actsIn(name.mid(1), f->pcondflag)) return;
    b->click();
    // After save, undo and delete no field keeps the focus: a later touch elsewhere must not run a
    // field's check. A save that was refused leaves the focus where the bar put it.
    const QString n = name.mid(1);
    if ((n == "savebtn" || n == "abortbtn" || n == "delbtn") && f->pcondflag == 2 && f->isVisible())
        f->Form1()->setFocus(Qt::OtherFocusReason);
}

}  // namespace hd::ui
