/*
 * Builds a window around one child widget, Form1, and drives it from opening to closing. run() or
 * the first show starts the opening order, which sets up the controls, Form1, the rights and the
 * form set, then draws the controls from their data. After that, function keys become button
 * clicks or focus moves, the close box becomes a click on the window's way out, and the rights
 * pass hides refused buttons at each show and activation. The data session is owned or borrowed,
 * and its property reader is replaced while the window lives.
 */
#include "ui/forms/stdforms.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/auditlog.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/basic.h"
#include "core/sitefiles.h"
#include "ui/controls/controls.h"
#include "ui/forms/main_frame.h"
#include "ui/forms/session_memory.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/site_scripts.h"

namespace hd::ui {

StdForms::StdForms(const QString& name, QWidget* parent, db::DataSession* callerSession)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), name_(name) {
    setObjectName(name);
    // The session is the caller's, else a new one made from g.data, else the one the globals hold.
    // Only the new one is owned, so only that one is closed by the destructor.
    if (callerSession) {
        session_ = callerSession;
    } else {
        core::Globals& g = core::globals();
        if (g.data) {
            ownSession_ = std::make_unique<db::DataSession>(*g.data);
            session_ = ownSession_.get();
        } else {
            session_ = g.session.get();
        }
    }
    if (session_) {
        // Each window puts back the reader it found, so windows sharing one session must be
        // destroyed in the reverse order of their creation.
        callerProps_ = session_->properties();
        // The lambda holds `this`, so it must leave the session before the window is gone. It
        // reads both members at the moment of asking, so later changes to them are seen.
        session_->setProperties([this](const std::string& n) -> std::optional<db::Value> {
            if (n == "pkeyvalue") return db::Value(pkeyvalue.toString().toStdString());
            if (n == "pdispkey") return db::Value(pdispkey.toStdString());
            return std::nullopt;
        });
    }
    form1_ = new QWidget(this);
    form1_->setObjectName("Form1");
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(form1_);
    installEventFilter(this);
}

StdForms::~StdForms() {
    // A window in its caller's session hands the caller its own properties back.
    if (session_) session_->setProperties(callerProps_);
    // A borrowed session is left open, since its cursors are still the caller's.
    if (ownSession_) ownSession_->closeAll();
    returnFreedMemory();  // its back buffer and pictures, once it is gone
}

QVariant StdForms::run() {
    // Done before exec(), so the show event that exec() causes finds the window already set up.
    openingOrder();
    exec();
    return pkeyvalue;
}

void StdForms::openingOrder() {
    if (opened_) return;
    // Set before the steps run, so a show or a run() reached from inside one of them does not
    // start the order again.
    opened_ = true;
    // 1. the controls (made by the window's constructor) initialise; 2. Form1; 3. the form set.
    for (QWidget* w : findChildren<QWidget*>())
        if (auto* c = dynamic_cast<FrameworkControl*>(w)) c->initControl();
    // initForm1 and initFormSet are virtual and reach a window's overrides here; called from the
    // constructor they would stop at this class.
    initForm1();
    initRights();
    initFormSet();
    // Drawn last, so the controls show the data that the earlier steps have prepared.
    refreshForm();
}

void StdForms::initForm1() {
    core::Globals& g = core::globals();
    if (psetbackcolor != 0) {
        // The lowest byte is red, the next green, the third blue: 255 is pure red, 65280 pure
        // green and 16711680 pure blue.
        long rgb = static_cast<long>(g._xformrgb.toInt());
        QPalette p = form1_->palette();
        p.setColor(QPalette::Window, QColor(static_cast<int>(rgb & 0xff), static_cast<int>((rgb >> 8) & 0xff),
                                            static_cast<int>((rgb >> 16) & 0xff)));
        form1_->setPalette(p);
        form1_->setAutoFillBackground(true);
    }
    // The site script of the window, along the search path; a failing one is said and the
    // window opens all the same.
    const QString path = siteScriptFile(siteScriptName(*this));
    if (!path.isEmpty() && !runSiteScript(*this, path).ok) {
        core::msgbox(g.english() ? ("WAdjustment program " + path + " errors,please modify").toStdString()
                                 : ("W調整程式" + path + "有誤,請修正").toStdString());
    }
    if (g.auditOn() && core::auditTableExists())
        core::insertlog(windowTitle().toStdString(), g.english() ? "Enter ther form" : "進入處理", "Form1", "", "");
    placeForm();
}

void StdForms::placeForm() {
    core::Globals& g = core::globals();
    // Types 1 to 4 pick the anchor pair of that number: 2 moves the window to (_xleft2, _xtop2). A
    // type outside 1 to 5 leaves the window where it is.
    if (pxytype >= 1 && pxytype <= 4) {
        const hd::Decimal* tops[] = {&g._xtop1, &g._xtop2, &g._xtop3, &g._xtop4};
        const hd::Decimal* lefts[] = {&g._xleft1, &g._xleft2, &g._xleft3, &g._xleft4};
        move(static_cast<int>(lefts[pxytype - 1]->toInt()), static_cast<int>(tops[pxytype - 1]->toInt()));
    } else if (pxytype == 5) {
        // Puts the middle of the window on the middle of the area: with the area's centre at (512,
        // 384), a window of 401 by 301 has its own centre at (200, 150) and moves to (312, 234).
        move(programArea().center() - rect().center());
    }
}

// With both arguments given and the switch off, puserright stays as it was; allowed() does not
// read it then.
void StdForms::initRights(std::optional<int> column, std::optional<int> row) {
    const bool on = settings::on(settings::named::rightsCheck);
    if (column && row) {
        // The per-window rights tables are never filled: with the switch on, everything is allowed.
        if (on) puserright = "1111111111";
    } else {
        puserright = "1111111111";
    }
}

bool StdForms::allowed(int position) const {
    if (!settings::on(settings::named::rightsCheck)) return true;
    QString r = puserright.trimmed();
    // Positions count from 1: with "1101", position 3 is refused, while position 5 lies past the
    // end and is allowed.
    return position < 1 || position > r.size() || r[position - 1] != '0';
}

// Running again at each activation catches buttons shown or enabled since the last pass. The pass
// only takes away; it does not bring back a button it has hidden.
void StdForms::rightsPass() {
    if (!settings::on(settings::named::rightsCheck)) return;
    struct Btn {
        const char* path;
        int pos;
    };
    // The command bar and the print bars share positions 2 to 7, so newbtn and prtbtn both follow
    // position 2. Paths that name nothing in a window are skipped, so one table serves windows
    // with and without these bars.
    static const Btn btns[] = {
        {"Form1.cmdmenu1.newbtn", 2},      {"Form1.cmdmenu1.seabtn", 3},      {"Form1.cmdmenu1.editbtn", 4},
        {"Form1.cmdmenu1.delbtn", 5},      {"Form1.cmdmenu1.prnbtn", 6},      {"Form1.cmdmenu1.showbtn", 7},
        {"Form1.prtseter1.prtbtn", 2},     {"Form1.prtseter1.prvbtn", 3},     {"Form1.prtseter1.trsbtn", 4},
        {"Form1.prtseter1.prtsetbtn", 5},  {"Form1.prtseter1.exportbtn", 6},  {"Form1.prtseter1.prgsetbtn", 7},
        {"Form1.prtseter2.prtbtn", 2},     {"Form1.prtseter2.prvbtn", 3},     {"Form1.prtseter2.trsbtn", 4},
        {"Form1.prtseter2.prtsetbtn", 5},  {"Form1.prtseter2.exportbtn", 6},  {"Form1.prtseter2.prgsetbtn", 7},
    };
    for (const auto& b : btns)
        if (QWidget* w = widgetAt(b.path); w && !allowed(b.pos)) {
            w->setEnabled(false);
            w->hide();
        }
}

// Walks the path one name at a time, ignoring letter case. A leading form set name or
// "thisformset" is dropped, so "thisformset.Form1" and "Form1" give the same object, and
// "thisformset" alone gives the form set itself.
QObject* StdForms::resolve(const QString& path) const {
    QStringList parts = path.split('.', Qt::SkipEmptyParts);
    if (parts.isEmpty()) return nullptr;
    const QObject* o = this;
    int i = 0;
    if (parts[0].compare(objectName(), Qt::CaseInsensitive) == 0 || parts[0].compare("thisformset", Qt::CaseInsensitive) == 0)
        i = 1;
    for (; i < parts.size(); ++i) {
        const QObject* next = nullptr;
        // Direct children are tried first, so a deeper control of the same name does not win over
        // the one at this level.
        for (QObject* c : o->findChildren<QObject*>(QString(), Qt::FindDirectChildrenOnly))
            if (c->objectName().compare(parts[i], Qt::CaseInsensitive) == 0) {
                next = c;
                break;
            }
        if (!next) {
            // Layout containers sit between a widget and its controls: look one level deeper too.
            for (QObject* c : o->findChildren<QObject*>())
                if (c->objectName().compare(parts[i], Qt::CaseInsensitive) == 0) {
                    next = c;
                    break;
                }
        }
        if (!next) return nullptr;
        o = next;
    }
    return const_cast<QObject*>(o);
}

QWidget* StdForms::widgetAt(const QString& path) const { return qobject_cast<QWidget*>(resolve(path)); }

void StdForms::setMode(int mode) {
    // Setting the same mode again does nothing, so modeChanged is emitted only for a real change,
    // and then after the controls are redrawn.
    if (pcondflag == mode) return;
    pcondflag = mode;
    refreshForm();
    emit modeChanged(mode);
}

void StdForms::refreshForm() {
    // FrameworkControl is not a QObject, so findChildren cannot look for it; every child widget is
    // listed and the cast picks out the controls.
    for (QWidget* w : findChildren<QWidget*>())
        if (auto* c = dynamic_cast<FrameworkControl*>(w)) c->refreshFromData();
}

void StdForms::commitPendingInput() {
    for (QWidget* w : findChildren<QWidget*>())
        if (auto* c = dynamic_cast<FrameworkControl*>(w)) c->commitToData();
}

void StdForms::showEvent(QShowEvent* e) {
    // A window shown without run() gets its opening order here.
    openingOrder();
    QDialog::showEvent(e);
    rightsPass();
}

void StdForms::changeEvent(QEvent* e) {
    // This event comes on losing activation as well as on gaining it; the second test keeps only
    // the gain.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) rightsPass();
    QDialog::changeEvent(e);
}

void StdForms::showEditMenu(const QPoint& globalPos) {
    const bool en = core::globals().english();
    QMenu menu(this);
    // Entries a finger can hit.
    menu.setStyleSheet(
        QString("QMenu{font-size:18px;} QMenu::item{min-height:%1px;padding:0 32px;}").arg(kTouchBar));
    // Taken before the menu opens, so the entries act on the input the user was in. Their slots
    // are called by name, and a widget without such a slot is left unchanged.
    QWidget* focus = QApplication::focusWidget();
    auto act = [&](const char* zh, const char* enText, const char* slot) {
        QAction* a = menu.addAction(en ? enText : QString::fromUtf8(zh));
        connect(a, &QAction::triggered, this, [focus, slot] {
            if (focus) QMetaObject::invokeMethod(focus, slot);
        });
    };
    act("剪  下", "Cut", "cut");
    act("複  製", "Copy", "copy");
    act("貼 上", "Paste", "paste");
    act("全 選", "Select all", "selectAll");
    bool first = true;
    for (const QString& s : pshortcut) {
        // The first blank entry ends the list, so shortcuts have to be filled from the front
        // without gaps.
        if (s.trimmed().isEmpty()) break;
        if (first) menu.addSeparator();
        first = false;
        // Split at the first '@' only: "Stock@a@b" gives the caption "Stock" and the command
        // "a@b".
        QString caption = s.section('@', 0, 0), command = s.section('@', 1).trimmed();
        QAction* a = menu.addAction(caption);
        a->setData(command);
        connect(a, &QAction::triggered, this, [this, command] { runCommand(*this, command); });
    }
    menu.exec(globalPos);
}

void StdForms::contextMenuEvent(QContextMenuEvent* e) { showEditMenu(e->globalPos()); }

bool StdForms::functionKey(int key) {
    auto click = [&](const char* button) {
        QObject* bar = resolve(pcmdmenu);
        // Without a bar the key passes on to the dialog; with one it counts as used, even when the
        // button is absent or disabled.
        if (!bar) return false;
        auto* b = qobject_cast<QPushButton*>(resolve(pcmdmenu + "." + button));
        if (b && b->isEnabled()) b->click();
        return true;
    };
    if (key == Qt::Key_F3) return click("savebtn");
    if (key == Qt::Key_F4) return click("abortbtn");
    if (key >= Qt::Key_F5 && key <= Qt::Key_F12) {
        // F5 is index 0 and F12 index 7, which is exactly the size of pfocus. These keys count as
        // used even when their path is empty or names nothing.
        const QString& path = pfocus[static_cast<size_t>(key - Qt::Key_F5)];
        if (QWidget* w = path.isEmpty() ? nullptr : widgetAt(path)) {
            // A container takes the focus through its first focusable control.
            QWidget* target = w->focusPolicy() != Qt::NoFocus ? w : w->nextInFocusChain();
            for (QWidget* c : w->findChildren<QWidget*>())
                if (c->focusPolicy() != Qt::NoFocus) {
                    target = w->focusPolicy() != Qt::NoFocus ? w : c;
                    break;
                }
            target->setFocus();
        }
        return true;
    }
    return false;
}

bool StdForms::eventFilter(QObject* o, QEvent* e) { return QDialog::eventFilter(o, e); }

void StdForms::keyPressEvent(QKeyEvent* e) {
    // Only bare keys count, so Alt+F4 does not press the abort button.
    if (e->modifiers() == Qt::NoModifier && functionKey(e->key())) return;
    if (e->key() == Qt::Key_Escape) return;  // windows close through their own buttons
    QDialog::keyPressEvent(e);
}

namespace {

// A caption as the user reads it: without the mnemonic mark, the blanks and the mark drawn before
// it ("✖ 取消").
QString plainCaption(const QAbstractButton& b) {
    // Blanks inside the caption go too, the full-width one included, so "離  開" reads as "離開" and
    // "E&xit" as "Exit".
    QString t = b.text();
    t.remove('&');
    t.remove(' ');
    t.remove(QChar(0x3000));
    while (!t.isEmpty() && t[0].script() != QChar::Script_Han && !t[0].isLetter()) t.remove(0, 1);
    return t;
}

}  // namespace

QAbstractButton* StdForms::wayOut() const {
    // isVisibleTo(this) tells whether the button would show when the window does, so the answer
    // holds even while the window itself is hidden.
    if (closeButton && closeButton->isVisibleTo(this)) return closeButton;
    // The captions of a way out, the surest first: a cancel key is one only where nothing says leave.
    static const char* const captions[] = {"關閉", "離開", "結束",  "結束離開", "結束作業",
                                           "返回", "取消", "Close", "Exit",     "Cancel"};
    static const char* const names[] = {"closebtn", "exitbtn", "quitbtn",  "cmdclose",
                                        "closepic", "quitpic", "Command2", "cancelbtn"};
    const QList<QAbstractButton*> buttons = findChildren<QAbstractButton*>();
    // Captions form the outer loop, so their order decides and not that of the buttons: with both
    // 取消 and 離開 shown, 離開 is returned.
    for (const char* c : captions)
        for (QAbstractButton* b : buttons)
            if (b->isVisibleTo(this) && plainCaption(*b) == QString::fromUtf8(c)) return b;
    // A touch picture ("i" and its button's name) stands for the record bar's button it presses.
    auto isNamed = [](const QAbstractButton& b, const char* n) {
        const QString name = b.objectName();
        return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0 ||
               (name.startsWith('i') && name.mid(1).compare(QLatin1String(n), Qt::CaseInsensitive) == 0);
    };
    for (const char* n : names)
        for (QAbstractButton* b : buttons)
            if (b->isVisibleTo(this) && isNamed(*b, n)) return b;
    return nullptr;
}

void StdForms::reject() {
    // The window manager's close box (and Escape's QDialog path, which keyPressEvent keeps out)
    // does what the window's own way out does, with its questions and refusals; a window whose way
    // out is shut now, or that has none, says so and stays.
    QAbstractButton* b = wayOut();
    if (b && b->isEnabled()) {
        // Written before the click, so the button's handler works with what was typed last.
        commitPendingInput();
        // QDialog::reject is not called, so closing is left to the button's handler. That handler
        // has to end the dialog with accept() or done(), since reject() would come back here.
        b->click();
        return;
    }
    ui::showOutcome(b ? wayOutShut(plainCaption(*b).toStdString()) : noWayOut());
}

core::Outcome wayOutShut(const std::string& caption) {
    return core::Outcome::info("「" + caption + "」目前不能使用:請先完成或放棄目前的作業,再關閉視窗");
}

core::Outcome noWayOut() {
    return core::Outcome::info("此視窗請以視窗中的按鈕結束");
}

StdForms* FrameworkControl::formSetOf(const QObject* o) {
    // The search starts at the object itself, so a form set gives itself and a nested control its
    // nearest form set. A null pointer, or an object with no form set above it, gives nullptr.
    for (const QObject* p = o; p; p = p->parent())
        if (auto* f = qobject_cast<const StdForms*>(p)) return const_cast<StdForms*>(f);
    return nullptr;
}

}  // namespace hd::ui
