/*
 * Supplies the form controls that show and edit fields of a form's data session, with the helpers
 * they lean on: pick windows, touch sizes, number limits and Big5 filtering. A Binding looks up
 * its cursor afresh at each use; refreshFromData carries the field into a control, and a click,
 * Enter or loss of focus carries the edit back through Binding::write, which refuses a number its
 * field cannot hold. Whether a control takes input comes from its `when` callback or else the
 * form's mode. The pick window table, the layout switch and the box holding the focus are shared
 * by the whole program.
 */
#include "ui/controls/controls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMap>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/basic.h"
#include "core/tables.h"
#include "platform/db/text_match.h"
#include "platform/text/cp950.h"
#include "ui/controls/shown_decimals.h"
#include "ui/forms/cmdmenu.h"
#include "ui/forms/show_outcome.h"

namespace hd::ui {

namespace {

// A static inside the function exists from its first use, so a window can be registered while
// other globals are still being built. The three functions that use the map trim and lower the
// name first, so "Phrase " and "phrase" are one key.
QMap<QString, Picker>& windows() {
    static QMap<QString, Picker> w;
    return w;
}

// Empty until setInputLayoutSwitch fills it, so the callers test it first. They pass true when a
// box with the phonetic layout is entered and false when it is left.
std::function<void(bool)> g_layoutSwitch;

// F3 … F12 belong to the form set: the control leaves them to its parents.
bool formSetKey(QKeyEvent* e) {
    // A function key with Shift, Ctrl or Alt stays with the control. ignore() is what makes Qt
    // offer the event to the parent widget, so the caller has only to return.
    if (e->modifiers() != Qt::NoModifier) return false;
    if (e->key() < Qt::Key_F3 || e->key() > Qt::Key_F12) return false;
    e->ignore();
    return true;
}

// Return on the main block comes without a modifier and Enter on the number pad with
// KeypadModifier; Shift+Enter and the like are not taken.
bool enterKey(QKeyEvent* e) {
    return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
           (e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier);
}

// Blanks around a value, as the system trims (spaces only; line breaks stay).
QString trimBlanks(const QString& s) {
    // For " ab " b stops at 1 and e at 3, which gives "ab"; for blanks only b runs up to e and the
    // result is empty.
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    return s.mid(b, e - b);
}

// _xformrgb holds red in the lowest byte and blue in the third: 0xC08040 is red 64, green 128,
// blue 192. Without autoFillBackground a child widget would not paint the colour set here.
void paintFormColour(QWidget* w) {
    long rgb = static_cast<long>(core::globals()._xformrgb.toInt());
    QPalette p = w->palette();
    p.setColor(QPalette::Window,
               QColor(static_cast<int>(rgb & 0xff), static_cast<int>((rgb >> 8) & 0xff), static_cast<int>((rgb >> 16) & 0xff)));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void editMenu(QWidget* w, const QPoint& globalPos) {
    if (StdForms* f = FrameworkControl::formSetOf(w)) f->showEditMenu(globalPos);
}

// Modes 1 and 3 open a control that has no `when` of its own.
bool inputMode(const QObject* o) {
    int m = windowMode(o);
    return m == 1 || m == 3;
}

// The one control whose refused leave is taking the focus back: other controls do not test
// their own leave meanwhile.
QPointer<QWidget> g_holding;

// Drops the mouse press that took the focus from a refused control.
class PressEater : public QObject {
public:
    // As a child of its target it goes when the target goes, and the zero timer removes it soon
    // after, so a later press on the target works as usual.
    explicit PressEater(QWidget* target) : QObject(target) {
        target->installEventFilter(this);
        QTimer::singleShot(0, this, [this] { deleteLater(); });
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
            // The timer may ask for the same deletion again; Qt carries out deleteLater once.
            deleteLater();
            return true;
        }
        return false;
    }
};

}  // namespace

// ---- pick windows

void registerPickWindow(const QString& name, Picker open) { windows()[name.trimmed().toLower()] = std::move(open); }
void unregisterPickWindow(const QString& name) { windows().remove(name.trimmed().toLower()); }
Picker pickWindow(const QString& name) { return windows().value(name.trimmed().toLower()); }

// The control's own picker goes before the registered one of that name. With neither, the user is
// told and kNoShow comes back, which pickPhrase turns into no pick at all.
QString openPickWindow(const QString& name, const Picker& own, const PickCall& call) {
    Picker p = own ? own : pickWindow(name);
    if (!p) {
        core::msgbox(core::globals().english() ? ("SThe window " + name.trimmed() + " is not built yet").toStdString()
                                   : ("S視窗 " + name.trimmed() + " 尚未建置").toStdString());
        return kNoShow;
    }
    return p(call);
}

// ---- shared helpers

QString captionText(const QString& caption) {
    // Turns the "\<" mark into Qt's "&" and doubles the ampersands of the text, which Qt would
    // take for marks: "A&B \<Save" becomes "A&&B &Save".
    qsizetype at = caption.indexOf("\\<");
    if (at < 0 || at + 2 >= caption.size()) {
        // No mark, or one with no character behind it: the text is shown without an access key.
        QString plain = caption;
        plain.remove("\\<");
        return plain.replace("&", "&&");
    }
    QString before = caption.left(at), rest = caption.mid(at + 3);
    QChar key = caption[at + 2];
    before.replace("&", "&&");
    rest.replace("&", "&&");
    // With nothing after the key, as in "存檔\<S", accessCaption words the result from "存檔" and "S".
    if (rest.isEmpty()) return accessCaption(before, key);
    return before + "&" + key + rest;
}

// Names are joined outermost first and stop below the form set: the box text1 inside getkey1 reads
// "getkey1.text1". Parents without a name are passed over.
QString objectPath(const QObject* o) {
    QStringList parts;
    for (const QObject* p = o; p && !qobject_cast<const StdForms*>(p); p = p->parent())
        if (!p->objectName().isEmpty() && !qobject_cast<const QLayout*>(p)) parts.prepend(p->objectName());
    return parts.join('.');
}

// The form set's pcondflag counts first. Without a form set, the nearest object upwards that
// carries a pcondflag property decides, `o` itself included. With neither the answer is 3, so a
// control in a plain window takes input.
int windowMode(const QObject* o) {
    if (StdForms* f = FrameworkControl::formSetOf(o)) return f->pcondflag;
    for (const QObject* p = o; p; p = p->parent()) {
        QVariant v = p->property("pcondflag");
        if (v.isValid()) return v.toInt();
    }
    return 3;
}

// The language comes from the caller and not from globals(), since pickPhrase chooses the wording
// by the control that asks.
void stopBox(const QString& text, bool english) {
    core::MsgRequest r;
    r.kind = 'W';
    r.text = text.toStdString();
    r.title = english ? "Message window" : "訊息視窗";
    r.icon = core::MsgRequest::Icon::Stop;
    r.buttons = {core::kOk};
    core::showBox(r);
}

void touchSize(QWidget* w) {
    QFont f = w->font();
    f.setPixelSize(16);
    w->setFont(f);
    w->setMinimumHeight(40);
}

// The sheets go on the bars and not on the area, so they stand beside a sheet the area has of its
// own, such as LBox's.
void touchScrollBars(QAbstractScrollArea* area) {
    area->verticalScrollBar()->setStyleSheet(QString("QScrollBar:vertical{width:%1px;}").arg(kTouchBar));
    area->horizontalScrollBar()->setStyleSheet(QString("QScrollBar:horizontal{height:%1px;}").arg(kTouchBar));
}

namespace {

// Raises a push button, check box or radio button to the touch height before it is first drawn,
// and again whenever its window makes it lower. One placed by hand grows about its middle, so it
// keeps its line; one in a layout is given the height as its least. A check box or radio button
// narrower than its caption is widened to it: the caption is what a finger aims at.
class TouchTargets : public QObject {
public:
    using QObject::QObject;
    // The filter sits on the application and sees the events of all its widgets, so the cheap test
    // of the type comes first. It returns false throughout: it adjusts the button and lets the
    // event go on.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Polish && e->type() != QEvent::Resize && e->type() != QEvent::Show) return false;
        auto* b = qobject_cast<QAbstractButton*>(o);
        if (!b) return false;
        const bool mark = qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b);
        if (!mark && !qobject_cast<QPushButton*>(b)) return false;
        // A box's caption is measured once it is shown: at its polish its style sheet's mark is
        // not yet in force.
        if (e->type() == QEvent::Show && !mark) return false;
        // The mark is enlarged before raise runs, because raise measures the width with the mark
        // then in force.
        if (e->type() == QEvent::Show) enlargeMark(*b);
        // A resize matters only once the button is polished and when it leaves it too low.
        if (e->type() == QEvent::Resize && (!b->testAttribute(Qt::WA_WState_Polished) || b->height() >= kTouchHeight))
            return false;
        // raise may resize the button and so bring a Resize back here; by then the button has the
        // touch height and the test above ends it.
        raise(*b, mark);
        return false;
    }

private:
    static bool laidOut(const QWidget& w) {
        const QWidget* p = w.parentWidget();
        return p && p->layout() && p->layout()->indexOf(&w) >= 0;
    }
    // indexOf does not look into nested layouts, so a button in a row inside a grid is missed by
    // laidOut; findChildren reaches the inner layouts too.
    static bool inAnyLayout(const QWidget& w) {
        if (laidOut(w)) return true;
        const QWidget* p = w.parentWidget();
        if (!p) return false;
        for (QLayout* l : p->findChildren<QLayout*>())
            if (l->indexOf(&w) >= 0) return true;
        return false;
    }
    // The width that shows a check box's or radio button's caption whole beside its mark. The
    // style's size hint counts its own mark; a style sheet that draws a larger one (the touch-sized
    // marks of many windows) leaves the caption less room than the hint gave it.
    static int markWidth(const QAbstractButton& b) {
        const QSize hint = b.sizeHint();
        QStyleOptionButton o;
        o.initFrom(&b);
        o.rect = QRect(QPoint(0, 0), hint);
        o.text = b.text();
        o.icon = b.icon();
        o.iconSize = b.iconSize();
        const auto contents =
            qobject_cast<const QCheckBox*>(&b) ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents;
        const int room = b.style()->subElementRect(contents, &o, &b).width();
        const int caption = b.fontMetrics().size(Qt::TextShowMnemonic, b.text()).width();
        // A hint of 100 that leaves 72 for a caption of 80 gives 100 + 80 - 72 = 108: the width
        // grows by what the caption lacks. Where the room suffices, the larger of the two hints
        // stands.
        return std::max({hint.width(), b.minimumSizeHint().width(), hint.width() + caption - room});
    }
    // A mark drawn smaller than a finger can aim at (the style's own, where a window's style sheet
    // gave the box its font only) is drawn at the framework box's size.
    static void enlargeMark(QAbstractButton& b) {
        const bool check = qobject_cast<QCheckBox*>(&b);
        // Show comes again each time the window is reopened; a mark that is already large enough
        // keeps its sheet, so the rule is not added to it anew.
        if (markSize(b) >= kTouchMark) return;
        const QString kind = check ? "QCheckBox" : "QRadioButton";
        QString sheet = b.styleSheet().trimmed();
        // A sheet of bare declarations is the box's own; with a rule beside it, it needs its selector.
        if (!sheet.isEmpty() && !sheet.contains('{')) sheet = kind + "{" + sheet + "}";
        // The rule goes behind the box's own sheet, so it wins over an indicator size given there
        // with the same selector.
        b.setStyleSheet(sheet + QString(" %1::indicator{width:%2px;height:%2px;}").arg(kind).arg(kDrawnMark));
    }
    static void raise(QAbstractButton& b, bool mark) {
        // A maximum below the touch height would cap the minimum and the geometry set further
        // down, so it is lifted first; the width is treated alike for a long caption.
        if (b.maximumHeight() < kTouchHeight) b.setMaximumHeight(QWIDGETSIZE_MAX);
        const int want = mark ? markWidth(b) : 0;
        if (b.maximumWidth() < want) b.setMaximumWidth(QWIDGETSIZE_MAX);
        // In a layout the place and size belong to the layout: a geometry set here would be lost
        // at its next pass, so only minimums are set.
        if (inAnyLayout(b)) {
            b.setMinimumHeight(std::max(b.minimumHeight(), kTouchHeight));
            // A layout gives the box its size hint: where that is short of the caption, the caption's
            // width is its least.
            if (want > b.sizeHint().width()) b.setMinimumWidth(std::max(b.minimumWidth(), want));
            return;
        }
        const QRect r = b.geometry();
        const int h = std::max(r.height(), kTouchHeight);
        const int w = std::max(r.width(), want);
        b.setMinimumHeight(std::max(b.minimumHeight(), kTouchHeight));
        // With a touch height of 40, a button 24 high at y 100 moves up by (40 - 24) / 2 = 8 to y
        // 92. At y 4 it would reach -4 and is held at 0, inside its parent.
        b.setGeometry(r.x(), std::max(0, r.y() - (h - r.height()) / 2), w, h);
    }
};

}  // namespace

// The style is asked for the indicator's rectangle, so a size from a style sheet counts. A button
// that is no check box is measured as a radio button.
int markSize(const QAbstractButton& b) {
    QStyleOptionButton o;
    o.initFrom(&b);
    const auto mark =
        qobject_cast<const QCheckBox*>(&b) ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator;
    const QSize s = b.style()->subElementRect(mark, &o, &b).size();
    return std::min(s.width(), s.height());
}

void installTouchTargets() {
    static QPointer<TouchTargets> filter;
    // The QPointer turns null when the application deletes the filter, its child, so a later
    // application gets one of its own. Within one application a second call adds nothing, and
    // without one nothing is installed.
    if (filter || !qApp) return;
    filter = new TouchTargets(qApp);
    qApp->installEventFilter(filter);
}

namespace {

// Says why the shut control it watches takes nothing: a disabled widget still gets the press, to
// its event filters, before it passes it to its parent.
class ShutNote : public QObject {
public:
    ShutNote(QWidget& control, std::string why) : QObject(&control), why_(std::move(why)) {}
    std::string why_;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* w = static_cast<QWidget*>(o);
        // Only a press on a disabled control is answered and kept from its parent. An enabled
        // control gets its events untouched, so the filter can stay on when the setting opens the
        // control again.
        if (e->type() != QEvent::MouseButtonPress || w->isEnabled()) return false;
        core::passingNote(why_);
        return true;
    }
};

}  // namespace

void shutBySetting(QWidget& control, bool open, const std::string& why) {
    control.setEnabled(open);
    control.setToolTip(open ? QString() : QString::fromStdString(why));
    // An existing note is looked for first, so a repeated call changes its text instead of
    // stacking another filter on the control.
    ShutNote* note = nullptr;
    for (QObject* c : control.children())
        if (auto* n = dynamic_cast<ShutNote*>(c)) note = n;
    if (!note) {
        note = new ShutNote(control, why);
        control.installEventFilter(note);
    }
    note->why_ = why;
}

void setInputLayoutSwitch(std::function<void(bool phonetic)> sw) { g_layoutSwitch = std::move(sw); }

// ---- text code page 950 cannot hold

namespace {
// One character of the text from `i`: a surrogate pair counts as one.
qsizetype charLength(const QString& s, qsizetype i) {
    // "𠮷a" has size 3: from 0 the answer is 2, from 2 it is 1. Half a pair on its own counts as 1,
    // so the loops that step by this always move on.
    return s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate() ? 2 : 1;
}
bool held(const QString& ch) {
    // Line and paragraph breaks of a remark box are no characters of the text.
    if (ch == "\n" || ch == "\r" || ch == QChar(QChar::ParagraphSeparator) ||
        ch == QChar(QChar::LineSeparator))
        return true;
    return cp950::unencodable(ch.toStdString()).empty();
}
}  // namespace

// A refused character goes into `dropped` once however often it occurs, so the message names it
// once. `dropped` may be null; what it already holds stays, so callers pass an empty string.
QString keepEncodable(const QString& text, QString* dropped) {
    QString kept;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = charLength(text, i);
        const QString ch = text.mid(i, n);
        if (held(ch))
            kept += ch;
        else if (dropped && !dropped->contains(ch))
            *dropped += ch;
        i += n;
    }
    return kept;
}

void sayUnencodable(const QString& dropped) {
    if (dropped.isEmpty()) return;
    core::msgbox(core::globals().english()
                     ? ("WThe character " + dropped.toStdString() +
                        " cannot be used: only text of the Big5 (Traditional Chinese) code page can be "
                        "stored and printed. It was left out.")
                     : ("W無法輸入「" + dropped.toStdString() +
                        "」:系統只能存放及列印 Big5 的中文字、英數字與符號,已略去此字元"));
}

bool dropUnencodable(QLineEdit* box) {
    const QString t = box->text();
    QString dropped;
    const QString kept = keepEncodable(t, &dropped);
    if (dropped.isEmpty()) return false;
    // The cursor stays after the same character it followed.
    const qsizetype cursor = box->cursorPosition();
    // Counts the kept characters ahead of the cursor: with the cursor at 3 and one of three
    // single-unit characters dropped, it lands at 2.
    int newCursor = 0;
    for (qsizetype i = 0; i < t.size() && i < cursor;) {
        const qsizetype n = charLength(t, i);
        if (held(t.mid(i, n))) newCursor += static_cast<int>(n);
        i += n;
    }
    // setText clears the modified mark and moves the cursor to the end, so the mark is read
    // beforehand and both are set again. Without the mark InputBox::commitToData would not write
    // the text.
    const bool wasModified = box->isModified();
    box->setText(kept);
    box->setCursorPosition(newCursor);
    box->setModified(wasModified || kept != t);
    // The box is put right before the message, so a focus change that the message brings meets a
    // text that can be stored.
    sayUnencodable(dropped);
    return true;
}

// textEdited comes from the user's edits and not from setText, so the correction made inside does
// not call this again.
void refuseUnencodable(QLineEdit* box) {
    QObject::connect(box, &QLineEdit::textEdited, box, [box] { dropUnencodable(box); });
}

void emptyEntry(QLineEdit* box) {
    box->setText(QString());  // a text set anew starts the box's undo steps afresh
}

void holdPlaces(QLineEdit* box, int places) {
    box->setMaxLength(std::max(places, 1));  // a character takes a place at least
    QObject::connect(box, &QLineEdit::textEdited, box, [box, places] {
        const std::string s = box->text().toStdString();
        // The maximum length counts characters, this test counts places: 10 places take 10 letters
        // but only 5 Chinese characters.
        if (cp950::width(s) <= places) return;
        const int pos = box->cursorPosition();
        box->setText(QString::fromStdString(cp950::cut(s, places)));
        box->setCursorPosition(std::min(pos, static_cast<int>(box->text().size())));
        box->setModified(true);
    });
}

// ---- number boxes

namespace {

// Keeps what a box held when it was entered (or last set by the program), to put it back when an
// edit is refused: the whole of a wrong entry goes, a scan's first digits with the rest.
class RoomKeeper : public QObject {
public:
    RoomKeeper(QLineEdit* box, NumberRoom room) : QObject(box), box_(box), room_(std::move(room)) {
        keep();
        box->installEventFilter(this);
        // An edit is told before its change is: the change that follows is no new start.
        connect(box, &QLineEdit::textEdited, this, [this] { edited(); });
        connect(box, &QLineEdit::textChanged, this, [this] {
            // A typed change leaves the kept text alone. A setText by the program comes without
            // textEdited, so it becomes the text to go back to. The flag holds for one change and
            // is cleared here.
            if (!editing_) keep();
            editing_ = false;
        });
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) keep();
        return false;
    }

private:
    void keep() {
        entered_ = box_->text();
        enteredModified_ = box_->isModified();
    }
    void edited() {
        editing_ = true;
        // refusing_ stops an edit made while a refusal is being handled from raising another. A
        // room without a shape holds the box to nothing.
        if (refusing_ || !room_.shape) return;
        const std::optional<NumberShape> shape = room_.shape();
        if (!shape) return;
        const QString caption = room_.caption ? room_.caption() : boxCaption(box_);
        const core::Outcome r = typedRefusal(caption, *shape, box_->text());
        if (!r) return;
        refusing_ = true;
        // A window may put its own reaction in place of the return to the kept text. Either way
        // the message comes afterwards, when the box has been dealt with.
        if (room_.refused) {
            room_.refused();
        } else {
            // This setText raises textChanged itself and uses up editing_. The change signal of
            // the refused edit then follows and keeps the text once more, which by now is the
            // restored one, mark included.
            box_->setText(entered_);
            box_->setModified(enteredModified_);
        }
        showOutcome(r);
        refusing_ = false;
    }
    QLineEdit* box_;
    NumberRoom room_;
    QString entered_;
    bool enteredModified_ = false;
    bool editing_ = false, refusing_ = false;
};

}  // namespace

// The keeper is a child of the box and goes with it; a null box is passed over.
void holdNumber(QLineEdit* box, NumberRoom room) {
    if (box) new RoomKeeper(box, std::move(room));
}

// ---- binding

void Binding::set(const QString& source) {
    // The field is what follows the last dot: "Sale.Qty " gives alias "sale" and field "qty".
    // "qty" alone gives no alias, and cursor() then takes the session's current cursor.
    QString s = source.trimmed().toLower();
    qsizetype dot = s.lastIndexOf('.');
    alias_ = dot < 0 ? std::string() : s.left(dot).toStdString();
    field_ = (dot < 0 ? s : s.mid(dot + 1)).toStdString();
}

QString Binding::source() const {
    return bound() ? QString::fromStdString(alias_.empty() ? field_ : alias_ + "." + field_) : QString();
}

// Looked up at each use, since cursors can be closed or another one selected between two calls. A
// cursor without the field counts as none; shown and write rely on this when they take the field's
// definition without a test.
db::Cursor* Binding::cursor(const QObject* control) const {
    if (!bound()) return nullptr;
    StdForms* f = FrameworkControl::formSetOf(control);
    if (!f) return nullptr;
    db::DataSession& s = f->session();
    db::Cursor* c = alias_.empty() ? s.current() : s.cursor(alias_);
    return c && c->fieldIndex(field_) >= 0 ? c : nullptr;
}

const db::FieldDef* Binding::field(const QObject* control) const {
    db::Cursor* c = cursor(control);
    return c ? c->def().field(field_) : nullptr;
}

// Empty means that no cursor holds the field, which is not the same as a blank or zero value.
std::optional<db::Value> Binding::value(const QObject* control) const {
    db::Cursor* c = cursor(control);
    if (!c) return std::nullopt;
    return c->value(field_);
}

namespace {
// The places a window named for a box, as a child of the box.
class ShownDecimals : public QObject {
public:
    ShownDecimals(QObject* box, std::function<int()> d) : QObject(box), decimals(std::move(d)) {
        // showDecimals and shownDecimals find this object by its name: the class declares no
        // Q_OBJECT, so the type alone would not tell it from another child.
        setObjectName("showndecimals");
    }
    std::function<int()> decimals;
};
}  // namespace

// A second call replaces the function given by the first, so a box has one such child.
void showDecimals(QObject* box, std::function<int()> decimals) {
    if (auto* d = box->findChild<ShownDecimals*>("showndecimals", Qt::FindDirectChildrenOnly))
        d->decimals = std::move(decimals);
    else
        new ShownDecimals(box, std::move(decimals));
}

// The function is asked at each showing, so the places can change while the window is open. It
// goes before the field's own decimals, and a negative answer counts as 0.
int shownDecimals(const QObject* box, int fieldDecimals) {
    auto* d = box ? box->findChild<ShownDecimals*>("showndecimals", Qt::FindDirectChildrenOnly) : nullptr;
    return d && d->decimals ? std::max(0, d->decimals()) : fieldDecimals;
}

QString Binding::shown(const QObject* control) const {
    db::Cursor* c = cursor(control);
    if (!c) return {};
    const db::FieldDef& f = *c->def().field(field_);
    const db::Value& v = c->value(field_);
    switch (f.type()) {
        case db::FieldType::N:
            return QString::fromStdString(
                v.number().toString(shownDecimals(control, NumberShape::of(f).shown)));
        case db::FieldType::I: return QString::number(v.integer());
        case db::FieldType::D: return QString::fromStdString(core::globals().showDate(v.date()));
        // Trailing blanks of the field are left off, or typing at the end of the box would come
        // after them.
        default: return QString::fromStdString(std::string(cp950::rtrim(v.text())));
    }
}

bool Binding::write(const QObject* control, const db::Value& v) const {
    db::Cursor* c = cursor(control);
    if (!c) return false;
    // A number goes in only when its field holds it; otherwise the box's caption and the
    // field's limit are said and the record stays as it was.
    const db::FieldDef& f = *c->def().field(field_);
    if (f.type() == db::FieldType::N || f.type() == db::FieldType::I) {
        auto* w = qobject_cast<const QWidget*>(control);
        // A value that gives no number and a number too large for the field both end here, before
        // replace touches the record.
        if (auto n = Decimal::computed([&] { return v.number(); }); !n || !NumberShape::of(f).holds(*n)) {
            showOutcome(tooLargeMessage(boxCaption(w), NumberShape::of(f)));
            return false;
        }
    }
    try {
        return c->replace(field_, v);
    } catch (const std::exception& e) {
        // A replace that throws is told to the user and answered with false, on which
        // InputBox::commitToData shows the stored value again.
        core::msgbox(std::string("W") + e.what());
        return false;
    }
}

bool Binding::write(const QObject* control, const QString& text) const {
    const db::FieldDef* f = field(control);
    if (!f) return false;
    const std::string t = text.toStdString();
    switch (f->type()) {
        case db::FieldType::N:
        case db::FieldType::I: {
            // A text too long to read as a number is refused as one too large, never dropped.
            const auto n = typedNumber(text);
            if (!n) {
                showOutcome(
                    tooLargeMessage(boxCaption(qobject_cast<const QWidget*>(control)), NumberShape::of(*f)));
                return false;
            }
            // An integer field takes the number rounded to a whole one, so 12.6 goes in as 13. The
            // range is tested first, before toInt makes a plain integer of it.
            if (f->type() == db::FieldType::I && NumberShape::of(*f).holds(*n))
                return write(control, db::Value(static_cast<int64_t>(n->round(0).toInt())));
            return write(control, db::Value(*n));  // a number, or an integer too large: said there
        }
        case db::FieldType::D: {
            // A blank text is a valid entry: it stores the empty date.
            if (cp950::trim(t).empty()) return write(control, db::Value(Date()));
            // The program's own date format is tried first, then ISO. The first try may fill
            // `refusal`, but it is said only when the second fails as well.
            core::Outcome refusal;
            auto d = core::globals().parseDate(t, &refusal);
            if (!d) d = Date::fromIso(cp950::trim(t));
            if (!d) core::msgbox(refusal);  // typed or scanned: the user is told, not ignored
            return d && write(control, db::Value(*d));
        }
        default: return write(control, db::Value(t));
    }
}

// ---- simple controls

SLabel::SLabel(QWidget* parent, const QString& name, const QString& caption) : QLabel(parent) {
    setObjectName(name);
    QFont f = font();
    f.setPixelSize(16);
    setFont(f);
    setMinimumHeight(40);
    setCaption(caption);
}

// The caption is kept as given, mark included, because GetKey::phrasePick reads it back as the
// name of its phrase group.
void SLabel::setCaption(const QString& c) {
    caption_ = c;
    setText(captionText(c));
}

SCmdBtn::SCmdBtn(QWidget* parent, const QString& name, const QString& caption) : QPushButton(parent) {
    setObjectName(name);
    touchSize(this);
    setMinimumWidth(88);
    // With auto-default on, Enter in a box of a dialog would press the button.
    setAutoDefault(false);
    setCaption(caption);
}

void SCmdBtn::setCaption(const QString& c) {
    caption_ = c;
    setText(captionText(c));
}

// Combo

Combo::Combo(QWidget* parent, const QString& name) : QComboBox(parent) {
    setObjectName(name);
    touchSize(this);
    setMinimumWidth(120);
    // The right padding of 44 keeps the text clear of the drop-down, 40 wide. The style's arrow is
    // turned off because paintEvent draws one.
    setStyleSheet("QComboBox { border: 1px solid #a0a0a0; border-radius: 3px; padding: 1px 44px 1px 6px; background: white; }"
                  "QComboBox::drop-down { subcontrol-origin: border; subcontrol-position: center right; width: 40px;"
                  " border-left: 1px solid #a0a0a0; background: #eeeeee; }"
                  "QComboBox::down-arrow { image: none; }"
                  "QComboBox QAbstractItemView::item { min-height: 40px; }");
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (refreshing_ || !binding.bound()) return;
        const db::FieldDef* f = binding.field(this);
        if (!f) return;
        // A number field holds the entry's place counted from 1, another field its text: the
        // second of "A,B,C" is stored as 2 or as "B".
        if (f->type() == db::FieldType::N || f->type() == db::FieldType::I) binding.write(this, QString::number(index + 1));
        else binding.write(this, db::Value(itemText(index).toStdString()));
    });
}

void Combo::setRowSource(const QString& valueList) {
    // Filling the list anew loses the choice that was shown, so the field's value appears again
    // only with the next refreshFromData. Blanks beside a comma stay part of the entry.
    clear();
    addItems(valueList.split(','));
}

bool Combo::accepts() const { return when ? when() : inputMode(this); }

// The control stays enabled and looks as usual when it takes no input. It only drops out of the
// focus order, and the handlers further down refuse keys, mouse and wheel.
void Combo::sync() { setFocusPolicy(accepts() ? Qt::StrongFocus : Qt::NoFocus); }

void Combo::refreshFromData() {
    sync();
    if (!binding.bound()) return;
    refreshing_ = true;
    const db::FieldDef* f = binding.field(this);
    auto v = binding.value(this);
    if (f && v) {
        if (f->type() == db::FieldType::N || f->type() == db::FieldType::I) {
            long long n = v->number().toInt();
            // A stored 0 or a number beyond the list shows no entry as chosen, not the nearest
            // one. For a text field findText answers -1 when the text is not in the list, with the
            // same effect.
            setCurrentIndex(n >= 1 && n <= count() ? static_cast<int>(n - 1) : -1);
        } else {
            setCurrentIndex(findText(QString::fromStdString(std::string(cp950::rtrim(v->text())))));
        }
    }
    refreshing_ = false;
}

void Combo::paintEvent(QPaintEvent* e) {
    QComboBox::paintEvent(e);
    // The arrow of the finger-wide drop-down button.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(64, 64, 64));
    // 20 from the right edge is the middle of the drop-down, which the style sheet makes 40 wide;
    // the two numbers belong together.
    const QPointF c(width() - 20.0, height() / 2.0);
    p.drawPolygon(QPolygonF({c + QPointF(-8, -4), c + QPointF(8, -4), c + QPointF(0, 6)}));
}

void Combo::showPopup() {
    // The list can be opened by code as well as by a press, so this asks accepts() for itself.
    if (!accepts()) return;
    pdropdown = true;
    QComboBox::showPopup();
}

void Combo::keyPressEvent(QKeyEvent* e) {
    if (formSetKey(e)) return;
    // Function keys and Enter are dealt with before accepts() is asked, so a control that takes no
    // input still passes the one on and moves on with the other.
    if (enterKey(e)) {
        focusNextChild();
        return;
    }
    if (!accepts()) return;
    QComboBox::keyPressEvent(e);
}

void Combo::mousePressEvent(QMouseEvent* e) {
    if (!accepts()) return;
    QComboBox::mousePressEvent(e);
}

void Combo::wheelEvent(QWheelEvent* e) {
    if (!accepts()) return;
    QComboBox::wheelEvent(e);
}

// ChkBox

ChkBox::ChkBox(QWidget* parent, const QString& name, const QString& caption) : QCheckBox(parent) {
    setObjectName(name);
    touchSize(this);
    setStyleSheet("QCheckBox::indicator { width: 28px; height: 28px; }");
    setCaption(caption);
    // clicked comes from the user and not from setChecked, so showing a record does not write to
    // it.
    connect(this, &QCheckBox::clicked, this, [this](bool on) {
        if (!binding.bound()) return;
        const db::FieldDef* f = binding.field(this);
        if (!f) return;
        // A C field gets the character itself; for the others the text overload of write converts
        // it by the field's type.
        if (f->type() == db::FieldType::C) binding.write(this, db::Value(on ? "1" : "0"));
        else binding.write(this, QString(on ? "1" : "0"));
    });
}

void ChkBox::setCaption(const QString& c) { setText(captionText(c)); }

bool ChkBox::accepts() const { return when ? when() : inputMode(this); }

void ChkBox::sync() { setFocusPolicy(accepts() ? Qt::StrongFocus : Qt::NoFocus); }

void ChkBox::refreshFromData() {
    sync();
    if (auto v = binding.value(this)) {
        QSignalBlocker b(this);
        // A text counts as ticked for "1" alone, blanks aside, while a number counts for anything
        // but zero. With signals blocked, listeners do not take the shown record for a click.
        setChecked(v->isText() ? cp950::trim(v->text()) == "1" : !v->number().isZero());
    }
}

void ChkBox::keyPressEvent(QKeyEvent* e) {
    if (formSetKey(e)) return;
    if (enterKey(e)) {
        focusNextChild();
        return;
    }
    if (!accepts()) return;
    QCheckBox::keyPressEvent(e);
}

void ChkBox::mousePressEvent(QMouseEvent* e) {
    if (!accepts()) return;
    QCheckBox::mousePressEvent(e);
}

void ChkBox::mouseReleaseEvent(QMouseEvent* e) {
    // A click is completed by the release, so a box that stopped taking input after the press has
    // to refuse this as well.
    if (!accepts()) return;
    QCheckBox::mouseReleaseEvent(e);
}

// OpKey

OpKey::OpKey(QWidget* parent, const QString& name, int buttons, Qt::Orientation o)
    : QWidget(parent), group_(new QButtonGroup(this)), orientation_(o) {
    setObjectName(name);
    setMinimumHeight(40);
    if (o == Qt::Horizontal) new QHBoxLayout(this);
    else new QVBoxLayout(this);
    layout()->setContentsMargins(4, 0, 4, 0);
    group_->setExclusive(true);
    setButtonCount(buttons);
    // The field is written before valueChanged goes out, so a listener that reads the record finds
    // the new number there once the write has gone through.
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) {
        if (binding.bound()) binding.write(this, QString::number(id));
        emit valueChanged(id);
    });
}

void OpKey::setButtonCount(int n) {
    while (group_->buttons().size() > n) {
        // Ids run from 1 without a gap, so the count of buttons is also the id of the last one.
        // That is why buttons go from the end.
        QAbstractButton* b = group_->button(static_cast<int>(group_->buttons().size()));
        group_->removeButton(b);
        delete b;
    }
    for (int i = static_cast<int>(group_->buttons().size()) + 1; i <= n; ++i) {
        auto* b = new QRadioButton(this);
        b->setObjectName(QString("option%1").arg(i));
        b->setText(QString("Option%1").arg(i));
        touchSize(b);
        b->setStyleSheet("QRadioButton::indicator { width: 26px; height: 26px; }");
        // Keys and presses go to the radio buttons and not to this widget, so they are held back
        // through a filter on each button.
        b->installEventFilter(this);
        group_->addButton(b, i);
        layout()->addWidget(b);
    }
    // The first button is chosen when none is, either at the start or because the chosen one was
    // just removed. The group's signals are blocked, so this does not pass for a choice by the
    // user.
    if (group_->checkedId() < 0 && group_->button(1)) {
        QSignalBlocker bl(group_);
        group_->button(1)->setChecked(true);
    }
    sync();
}

void OpKey::setCaptions(const QStringList& captions) {
    // Captions count from 0, buttons from 1. A caption beyond the last button is passed over, and
    // a button without one keeps its text.
    for (int i = 0; i < captions.size(); ++i)
        if (QAbstractButton* b = group_->button(i + 1)) b->setText(captionText(captions[i]));
}

QRadioButton* OpKey::button(int number) const { return qobject_cast<QRadioButton*>(group_->button(number)); }

// checkedId is -1 with no button chosen, which is answered as 0.
int OpKey::value() const { return std::max(0, group_->checkedId()); }

void OpKey::setValue(int v) {
    if (QAbstractButton* b = group_->button(v)) {
        b->setChecked(true);
    } else if (QAbstractButton* c = group_->checkedButton()) {
        // An exclusive group does not let its checked button be unchecked, so the rule is lifted
        // for a moment. A number without a button, such as 0, then shows none chosen.
        group_->setExclusive(false);
        c->setChecked(false);
        group_->setExclusive(true);
    }
}

bool OpKey::accepts() const { return when ? when() : inputMode(this); }

void OpKey::sync() {
    const bool on = accepts();
    for (QAbstractButton* b : group_->buttons()) b->setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
}

void OpKey::refreshFromData() {
    sync();
    // setValue works through setChecked, which does not raise idClicked, so the shown number is
    // not written back.
    if (auto v = binding.value(this)) setValue(static_cast<int>(v->number().toInt()));
}

bool OpKey::eventFilter(QObject* o, QEvent* e) {
    switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            // True swallows the press when the control takes no input; otherwise the button
            // handles it.
            return !accepts();
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            // Only the first two buttons hand the function keys to the form set; on the others
            // they do nothing.
            if (formSetKey(k)) {
                if (group_->id(qobject_cast<QAbstractButton*>(o)) <= 2) return false;  // on to the form set
                k->accept();  // an accepted key goes no further up
                return true;
            }
            if (enterKey(k)) {
                focusNextChild();
                return true;
            }
            return !accepts();
        }
        default: return QWidget::eventFilter(o, e);
    }
}

// Spin

Spin::Spin(QWidget* parent, const QString& name) : QSpinBox(parent) {
    setObjectName(name);
    touchSize(this);
    setMinimumWidth(110);
    // Minus on the left, plus on the right, each a finger wide.
    setButtonSymbols(QAbstractSpinBox::PlusMinus);
    setAlignment(Qt::AlignCenter);
    setStyleSheet("QSpinBox { padding-left: 44px; padding-right: 44px; }"
                  "QSpinBox::up-button { subcontrol-origin: border; subcontrol-position: center right; width: 40px; height: 36px; }"
                  "QSpinBox::down-button { subcontrol-origin: border; subcontrol-position: center left; width: 40px; height: 36px; }");
}

bool Spin::accepts() const { return when ? when() : inputMode(this); }

// Shows a stored value even outside its limits: 15 against 0 to 10 first gets the range 0 to 15,
// or setRange would clamp it. The first change restores the limits: one step down makes 14, which
// then becomes 10.
void Spin::setStoredValue(int value, int min, int max) {
    {
        const QSignalBlocker b(this);
        setRange(std::min(min, value), std::max(max, value));
        setValue(value);
    }
    if (value >= min && value <= max) return;
    // The handler has to know its own connection, which exists only after the lambda is made,
    // hence the shared pointer. It disconnects before setRange, whose clamping raises valueChanged
    // again.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(this, &QSpinBox::valueChanged, this, [this, min, max, once](int) {
        disconnect(*once);
        setRange(min, max);  // clamps what was just made of the stored value
    });
}

void Spin::sync() {
    const bool on = accepts();
    setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
    // keyPressEvent does not ask accepts(); read-only is what keeps typing and the two buttons
    // from changing the number.
    setReadOnly(!on);
}

void Spin::refreshFromData() {
    sync();
    if (auto v = binding.value(this)) {
        // Blocked so that listeners to valueChanged do not take the showing of a record for a
        // change by the user.
        QSignalBlocker b(this);
        setValue(static_cast<int>(v->number().toInt()));
    }
}

// Writes only a number that differs from the record's, so passing through the box leaves the
// record alone.
void Spin::commitToData() {
    if (binding.bound() && accepts() && binding.value(this) && binding.value(this)->number().toInt() != value())
        binding.write(this, QString::number(value()));
}

void Spin::keyPressEvent(QKeyEvent* e) {
    if (formSetKey(e)) return;
    if (enterKey(e)) {
        // Written before the focus moves, so the value goes in even where no other control takes
        // the focus. The focus loss that follows then finds the two equal and does not write
        // again.
        commitToData();
        focusNextChild();
        return;
    }
    QSpinBox::keyPressEvent(e);
}

void Spin::focusOutEvent(QFocusEvent* e) {
    // The base class may still turn typed text into the value here, so the commit has to come
    // after it.
    QSpinBox::focusOutEvent(e);
    commitToData();
}

void Spin::wheelEvent(QWheelEvent* e) {
    if (!accepts()) return;
    QSpinBox::wheelEvent(e);
}

// LBox

LBox::LBox(QWidget* parent, const QString& name) : QListWidget(parent) {
    setObjectName(name);
    QFont f = font();
    f.setPixelSize(16);
    setFont(f);
    setStyleSheet("QListWidget::item { min-height: 40px; }");
    touchScrollBars(this);
}

void LBox::contextMenuEvent(QContextMenuEvent* e) {
    editMenu(this, e->globalPos());
    e->accept();
}

// StdPage

StdPage::StdPage(QWidget* parent, const QString& name, int pages) : QTabWidget(parent) {
    setObjectName(name);
    QFont f = font();
    f.setPixelSize(16);
    setFont(f);
    setStyleSheet("QTabBar::tab { min-height: 40px; min-width: 96px; }");
    setPageCount(pages);
    // Connected after the pages are made: adding the first page changes the current one and would
    // call refreshPage on a page still empty.
    connect(this, &QTabWidget::currentChanged, this, &StdPage::refreshPage);
}

void StdPage::setPageCount(int n) {
    while (count() > n) {
        // Fetched before removeTab, which takes the page out of the tabs but does not delete it.
        // Deleting it takes the controls on it along.
        QWidget* w = widget(count() - 1);
        removeTab(count() - 1);
        delete w;
    }
    for (int i = count() + 1; i <= n; ++i) {
        auto* p = new QWidget(this);
        p->setObjectName(QString("page%1").arg(i));
        paintFormColour(p);
        addTab(p, QString("Page%1").arg(i));
    }
}

// Pages count from 1 here and from 0 in Qt; a number without a page gives null.
QWidget* StdPage::page(int number) const { return widget(number - 1); }

void StdPage::refreshPage(int index) {
    QWidget* p = widget(index);
    // The index is -1 when the last tab goes, which gives no widget. Otherwise the controls are
    // refreshed at any depth, such as the box inside a GetKey.
    if (!p) return;
    for (QWidget* w : p->findChildren<QWidget*>())
        if (auto* c = dynamic_cast<FrameworkControl*>(w)) c->refreshFromData();
}

// ---- InputBox

InputBox::InputBox(QWidget* parent, const QString& name) : QLineEdit(parent) {
    setObjectName(name);
    touchSize(this);
    setMinimumWidth(80);
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (fitting_) return;
        // Characters that cannot be stored go first, so the width is taken of the text that
        // remains.
        dropUnencodable(this);
        // Text fields hold what their field holds: the width counts a Chinese character as two.
        const db::FieldDef* f = binding.field(this);
        if (!f || f->type() != db::FieldType::C) return;
        std::string s = text().toStdString();
        // A width of 5 takes two Chinese characters and a letter, 2 + 2 + 1; three Chinese
        // characters make 6 and are cut.
        if (cp950::width(s) <= f->width()) return;
        int pos = cursorPosition();
        fitting_ = true;
        setText(QString::fromStdString(cp950::cut(s, f->width())));
        setCursorPosition(std::min(pos, static_cast<int>(text().size())));
        // setText cleared the mark, and without it the cut text would not be written on leaving.
        setModified(true);
        fitting_ = false;
    });
    // The shape is asked at each edit, as the box may be bound after it is built. A shape set by
    // hand counts only while the box is unbound; a bound box goes by its field, and one on a text
    // or date field is not held to a number.
    holdNumber(this, {[this]() -> std::optional<NumberShape> {
                          if (numberShape_ && !binding.bound()) return numberShape_;
                          const db::FieldDef* f = binding.field(this);
                          if (!f || (f->type() != db::FieldType::N && f->type() != db::FieldType::I))
                              return std::nullopt;
                          return NumberShape::of(*f);
                      },
                      {},
                      {}});
}

void InputBox::bind(const QString& source) { binding.set(source); }

bool InputBox::accepts() const { return when ? when() : inputMode(this); }

void InputBox::sync() {
    const bool on = accepts();
    setReadOnly(!on);
    setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
}

QSize InputBox::sizeHint() const {
    QSize s = QLineEdit::sizeHint();
    if (const db::FieldDef* f = binding.field(this)) {
        // A date gets 10 places whatever its field's width, other types 4 to 60. With characters 8
        // wide, a field of 12 gives 8 * (12 + 3) + 16 = 136.
        int places = f->type() == db::FieldType::D ? 10 : std::clamp(f->width(), 4, 60);
        s.setWidth(fontMetrics().averageCharWidth() * (places + 3) + 16);
    }
    s.setHeight(std::max(s.height(), 40));
    return s;
}

void InputBox::refreshFromData() {
    sync();
    if (!binding.bound()) return;
    if (const db::FieldDef* f = binding.field(this)) {
        const bool number = f->type() == db::FieldType::N || f->type() == db::FieldType::I;
        // Set at the first refresh that finds a number field; a validator the window gave the box
        // earlier stays.
        if (number && !validator())
            setValidator(new QRegularExpressionValidator(
                QRegularExpression(f->type() == db::FieldType::I ? "\\s*-?\\d*\\s*" : "\\s*-?\\d*(\\.\\d*)?\\s*"), this));
        setAlignment(number ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
        updateGeometry();
    }
    setText(binding.shown(this));
    // The text now mirrors the record, so leaving the box without an edit writes nothing.
    setModified(false);
}

void InputBox::commitToData() {
    // An unchanged text is not written back: it may show fewer decimals than the record holds, and
    // writing it would lose the rest.
    if (!isModified()) return;
    if (binding.bound() && accepts()) {
        if (!binding.write(this, text())) {
            setText(binding.shown(this));  // a text that does not read as the field's type
        }
    }
    // After a refused write the box shows the record again, so the mark goes in that case too. An
    // unbound box keeps its mark, as nothing has taken its text.
    if (binding.bound()) setModified(false);
}

// setText alone passes for a change by the program. The mark makes a picked phrase or date go to
// the record on leaving, as typed text does.
void InputBox::typeText(const QString& t) {
    setText(t);
    setModified(true);
}

bool InputBox::leaving() {
    // Only an unbound number box can refuse to be left. A bound one is settled in commitToData,
    // which puts the stored value back after a refused write and lets the focus go.
    if (numberShape_ && !binding.bound()) {
        // A number box of a panel: a number its field cannot hold is refused where it is typed.
        if (const core::Outcome r = typedRefusal(boxCaption(this), *numberShape_, text())) {
            showOutcome(r);
            return false;
        }
    }
    commitToData();
    return true;
}

void InputBox::setNumberShape(const db::FieldDef& f) {
    numberShape_ = NumberShape::of(f);
}

void InputBox::setNumberShape(const NumberShape& s) {
    numberShape_ = s;
}

void InputBox::entered() {
    // onFocus stands in place of the whole usual entry, the selection and the layout switch
    // included.
    if (onFocus) {
        onFocus();
        return;
    }
    QString t = text().trimmed();
    auto n = Decimal::parse(t.toStdString());
    // A box showing nothing or zero is selected whole, so the first digit replaces "0.00" instead
    // of joining it. The timer is needed because the press that gave the focus still has to place
    // the cursor and would undo the selection.
    if (t.isEmpty() || (n && n->isZero())) QTimer::singleShot(0, this, [this] { selectAll(); });
    if (auto* opt = dynamic_cast<PhraseOptions*>(this);
        opt && opt->pimemode7 && settings::on(settings::named::keyboardLayouts)) {
        if (g_layoutSwitch) g_layoutSwitch(true);
        // Remembered so that focusOutEvent switches back only where the entry switched.
        imeOn_ = true;
    }
}

void InputBox::focusInEvent(QFocusEvent* e) {
    sync();
    QLineEdit::focusInEvent(e);
    // Coming back from another window or a popup is no new entry, so onFocus is not run for it a
    // second time.
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason) entered();
}

bool InputBox::leaveGate(Qt::FocusReason reason) {
    switch (reason) {
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
        case Qt::MenuBarFocusReason:
            return true;  // another window or a menu: the field is not left
        default: break;
    }
    if (!accepts()) return true;
    // While another box is taking the focus back, this one was entered only in passing. Testing it
    // as well could send the focus to and fro between the two.
    if (g_holding && g_holding != this) return true;
    // Undo drops what was typed: it is not held up by it.
    if (StdForms* f = formSetOf(this); f && QApplication::focusWidget() &&
                                       QApplication::focusWidget() == f->resolve(f->pcmdmenu + ".abortbtn"))
        return true;
    return leaving();
}

void InputBox::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // The layout goes back even if the leave is refused below: holdFocus returns with
    // OtherFocusReason, which runs entered() again.
    if (imeOn_ && e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason) {
        if (g_layoutSwitch) g_layoutSwitch(false);
        imeOn_ = false;
    }
    if (!leaveGate(e->reason())) {
        // Qt moves the focus before it delivers the press, so the control clicked on would still
        // act although the leave was refused. The eater takes that press.
        if (e->reason() == Qt::MouseFocusReason)
            if (QWidget* taker = QApplication::focusWidget(); taker && taker != this) new PressEater(taker);
        holdFocus();
    }
}

void InputBox::holdFocus() {
    // Set at once and cleared after setFocus, so the control that loses the focus again skips its
    // own leave test. Should this box be deleted first, the timer does not fire and the pointer
    // clears itself.
    g_holding = this;
    QPointer<InputBox> self(this);
    // The focus change is still under way when this is called, so taking the focus back waits for
    // the event loop.
    QTimer::singleShot(0, this, [self] {
        if (self) self->setFocus(Qt::OtherFocusReason);
        g_holding = nullptr;
    });
}

bool InputBox::event(QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride) {
        // An access key of a button leaves the field as a click would: a refused leave keeps the key.
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->modifiers() & Qt::AltModifier) && accepts()) {
            QKeySequence seq(k->keyCombination());
            StdForms* f = formSetOf(this);
            QAbstractButton* target = nullptr;
            // A hidden or disabled button does not answer its access key, so it must not set off
            // the leave test either.
            if (f)
                for (QAbstractButton* b : f->findChildren<QAbstractButton*>())
                    if (b->isVisible() && b->isEnabled() && b->shortcut() == seq) target = b;
            QObject* undo = f ? f->resolve(f->pcmdmenu + ".abortbtn") : nullptr;
            // A leave that is allowed has committed the text before the button acts. The undo
            // button is left out, since undo drops the text anyway.
            if (target && target != undo && !leaving()) {
                // Accepting the override keeps the shortcut from being carried out, but the key
                // then arrives as an ordinary press; the flag makes keyPressEvent drop that one
                // press.
                swallowKey_ = true;
                e->accept();
                return true;
            }
        }
    }
    return QLineEdit::event(e);
}

void InputBox::keyPressEvent(QKeyEvent* e) {
    if (swallowKey_) {
        swallowKey_ = false;
        e->accept();
        return;
    }
    // F3 does not move the focus, so no focusOutEvent tests or writes the text. leaving() does
    // both here, before formSetKey hands the key to the form set.
    if (e->modifiers() == Qt::NoModifier && e->key() == Qt::Key_F3 && accepts() && !leaving()) {
        e->accept();  // save waits until the field is right
        return;
    }
    if (formSetKey(e)) return;
    if (enterKey(e)) {
        e->accept();
        // Moving the focus runs focusOutEvent, which tests and commits the text, so Enter needs no
        // commit of its own.
        focusNextChild();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void InputBox::mouseDoubleClickEvent(QMouseEvent* e) {
    // doubleClicked is where the derived boxes open their phrase or date pick; a box that takes no
    // input keeps Qt's own double click.
    if (accepts()) {
        doubleClicked();
        e->accept();
        return;
    }
    QLineEdit::mouseDoubleClickEvent(e);
}

void InputBox::contextMenuEvent(QContextMenuEvent* e) {
    // The base class is not called, so Qt's own menu stays away. onRightClick, where it is set,
    // replaces the form set's menu as well.
    e->accept();
    if (onRightClick) onRightClick(e->globalPos());
    else editMenu(this, e->globalPos());
}

// ---- phrase and date picks

std::optional<QString> pickPhrase(const PhrasePickSpec& spec, const QString& current) {
    StdForms* f = FrameworkControl::formSetOf(spec.control);
    if (!f) return std::nullopt;
    const PhraseOptions& o = *spec.options;
    db::DataSession& s = f->session();
    const std::string before = s.selected();
    // A binding without an alias reads the selected cursor, so the one selected before the pick is
    // selected again, unless it was closed meanwhile.
    auto reselect = [&] {
        if (!before.empty() && s.used(before)) s.select(before);
    };
    PickCall call{f, spec.control, current, o.pshowrow, o.pshowcol, {}};
    const int p106 = settings::choice(settings::named::phraseSource);
    QString answer;
    // Choice 0 leaves finding the phrases to the window. With any other choice, psqlquery or
    // choice 2 ends in the stop box; what remains queries PHRASE and hands the window the list.
    if (p106 == 0) {
        answer = openPickWindow(o.pshowform, o.seekphra, call);
    } else if (o.psqlquery || p106 == 2) {
        stopBox(spec.englishServerText ? "The connection can not be established, please re-enter"
                                       : "無法連接資料通道,請重新執行",
                spec.englishServerText);
        return std::nullopt;
    } else {
        const std::string alias = core::tempfile('C');
        const std::string group = spec.group.toStdString();
        const std::string common = spec.englishCommon ? "Common" : "共用片語";
        try {
            // A stored group name matches when it begins with a wanted one (an empty one: every name).
            const db::Sql col("phmstno");
            // Three groups are put together: the wanted one, the common one in the control's
            // language, and COMMDATA. The names go in as parameters, so a quote in a caption does
            // not break the query.
            const db::TextCondition m = db::anyOf(
                {db::beginsWith(col, group), db::beginsWith(col, common), db::beginsWith(col, "COMMDATA")});
            s.query(db::Sql(R"(SELECT phraseno, phrasename, phmstno FROM PHRASE WHERE "_del" = 0 AND ()") +
                        m.sql + ") ORDER BY phrasename",
                    m.params, alias);
        } catch (const std::exception& e) {
            reselect();
            core::msgbox(std::string("W") + e.what());
            return std::nullopt;
        }
        call.listAlias = QString::fromStdString(s.selected());
        answer = openPickWindow(o.plookform, o.lookphrase, call);
        // Closed only after the window has answered, since listAlias names this cursor while the
        // window is open.
        s.close(alias);
    }
    reselect();
    // kNoShow means that nothing was picked. An empty answer still counts as a pick and goes to
    // the caller.
    if (answer == kNoShow) return std::nullopt;
    return answer;
}

namespace {

// The date window answers an ISO date; a blank one changes nothing.
std::optional<QString> pickDate(QWidget* control, const CalendarOption& o, const QString& shown) {
    StdForms* f = FrameworkControl::formSetOf(control);
    if (!f) return std::nullopt;
    db::DataSession& s = f->session();
    const std::string before = s.selected();
    // The box shows the program's date format, while the window is given ISO and answers in it. A
    // text that does not read as a date opens the window with none.
    auto d = core::globals().parseDate(shown.trimmed().toStdString());
    PickCall call{f, control, d ? QString::fromStdString(d->toIso()) : QString(), 0, 0, {}};
    QString answer = openPickWindow(o.pcalenform, o.calendar, call);
    // Selected again before the answer is judged, so a pick that was called off restores the
    // cursor too.
    if (!before.empty() && s.used(before)) s.select(before);
    auto picked = Date::fromIso(answer.trimmed().toStdString());
    if (!picked || picked->isEmpty()) return std::nullopt;
    return QString::fromStdString(core::globals().showDate(*picked));
}

// The options for phrases, dates and layout belong to the GetKey around this box, so it asks its
// owner where an STextBox asks itself.
class GetKeyBox : public InputBox {
public:
    GetKeyBox(GetKey* owner) : InputBox(owner, "text1"), owner_(owner) {}

protected:
    void doubleClicked() override {
        // With both kinds of pick enabled, the phrase pick goes first.
        if (owner_->penablephrase) owner_->phrasePick();
        else if (owner_->penablecalendar) owner_->datePick();
    }
    void entered() override {
        InputBox::entered();
        // The base call has already run onFocus where there is one, and that replaces the layout
        // switch here as well.
        if (!onFocus && owner_->pimemode7 && settings::on(settings::named::keyboardLayouts)) {
            if (g_layoutSwitch) g_layoutSwitch(true);
            imeOn_ = true;
        }
    }

private:
    GetKey* owner_;
};

}  // namespace

// ---- STextBox

STextBox::STextBox(QWidget* parent, const QString& name) : InputBox(parent, name) {}

void STextBox::setPasswordChar(QChar c) {
    setEchoMode(c.isNull() ? QLineEdit::Normal : QLineEdit::Password);
    // The style sheet takes the character as its code, so "*" is given as 42. A null character
    // returns the box to plain text.
    if (!c.isNull()) setStyleSheet(QString("QLineEdit { lineedit-password-character: %1; }").arg(c.unicode()));
}

void STextBox::doubleClicked() {
    if (penablephrase) phrasePick();
    else if (penablecalendar) datePick();
}

void STextBox::phrasePick() {
    const bool en = core::globals().english();
    const QString cur = trimBlanks(text());
    // A phrase is added to what the box holds: "abc " and a picked " def" give "abcdef".
    if (auto r = pickPhrase({this, this, pselectcap, en, en}, cur)) typeText(cur + trimBlanks(*r));
    setFocus();
}

void STextBox::datePick() {
    // A date takes the place of the whole text, unlike a phrase.
    if (auto d = pickDate(this, *this, text())) typeText(*d);
    setFocus();
}

// ---- GetKey

GetKey::GetKey(QWidget* parent, const QString& name, const QString& caption) : QWidget(parent) {
    setObjectName(name);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(8);
    label1 = new SLabel(this, "label1", caption);
    text1 = new GetKeyBox(this);
    // Through the buddy, the access key in the caption moves the focus to the box.
    label1->setBuddy(text1);
    lay->addWidget(label1);
    lay->addWidget(text1, 1);
    setMinimumHeight(40);
}

void GetKey::phrasePick() {
    QString group = label1->caption();
    // Only the mark goes and its letter stays: the caption "\<Color" asks for the group "Color".
    group.remove("\\<");
    const QString cur = trimBlanks(text1->text());
    if (auto r = pickPhrase({text1, this, group, false, false}, cur)) text1->typeText(cur + trimBlanks(*r));
    text1->setFocus();
}

void GetKey::datePick() {
    if (auto d = pickDate(text1, *this, text1->text())) text1->typeText(*d);
    text1->setFocus();
}

// ---- TextGet

TextGet::TextGet(QWidget* parent, const QString& name) : QPlainTextEdit(parent) {
    setObjectName(name);
    QFont f = font();
    f.setPixelSize(16);
    setFont(f);
    setMinimumHeight(80);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    touchScrollBars(this);
    // Tab moves to the next control, as in the one-line boxes, instead of going into the text.
    setTabChangesFocus(true);
}

bool TextGet::accepts() const { return when ? when() : inputMode(this); }

void TextGet::sync() {
    const bool on = accepts();
    setReadOnly(!on);
    setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
}

void TextGet::refreshFromData() {
    sync();
    if (!binding.bound()) return;
    setPlainText(binding.shown(this));
    document()->setModified(false);
}

void TextGet::commitToData() {
    if (!document()->isModified()) return;
    if (binding.bound() && accepts()) binding.write(this, db::Value(toPlainText().toStdString()));
    if (binding.bound()) document()->setModified(false);
}

void TextGet::phrasePick() {
    const bool en = core::globals().english();
    const QString cur = trimBlanks(toPlainText());
    if (auto r = pickPhrase({this, this, pphrasefilter, en, en}, cur)) {
        // The phrase keeps its own leading and trailing blanks here, while STextBox and GetKey
        // trim them.
        setPlainText(cur + *r);
        // setPlainText clears the modified mark, and without it commitToData would pass the picked
        // text by.
        document()->setModified(true);
    }
    setFocus();
}

void TextGet::focusInEvent(QFocusEvent* e) {
    sync();
    QPlainTextEdit::focusInEvent(e);
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
    if (onFocus) {
        onFocus();
        return;
    }
    // A box that takes no input leaves the keyboard layout as it is.
    if (pimemode7 && accepts() && settings::on(settings::named::keyboardLayouts)) {
        if (g_layoutSwitch) g_layoutSwitch(true);
        imeOn_ = true;
    }
}

void TextGet::focusOutEvent(QFocusEvent* e) {
    QPlainTextEdit::focusOutEvent(e);
    // Another window or a popup in front does not end the entry, so neither the layout nor the
    // record is touched until the box is really left.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
    if (imeOn_) {
        if (g_layoutSwitch) g_layoutSwitch(false);
        imeOn_ = false;
    }
    commitToData();
}

void TextGet::keyPressEvent(QKeyEvent* e) {
    if (formSetKey(e)) return;
    QString dropped;
    // Keys, paste and the input method each filter their text before it goes in, since
    // QPlainTextEdit has no textEdited signal by which to correct it afterwards.
    const QString kept = keepEncodable(e->text(), &dropped);
    // A read-only box goes on to the base class, which types nothing into it, so there is no
    // character to report.
    if (!dropped.isEmpty() && !isReadOnly()) {
        if (!kept.isEmpty()) insertPlainText(kept);
        sayUnencodable(dropped);
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void TextGet::insertFromMimeData(const QMimeData* source) {
    QString dropped;
    const QString kept = keepEncodable(source->text(), &dropped);
    // A text with nothing to drop keeps the base class's own handling; otherwise what remains goes
    // in as plain text.
    if (dropped.isEmpty()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    if (!kept.isEmpty()) insertPlainText(kept);
    sayUnencodable(dropped);
}

void TextGet::inputMethodEvent(QInputMethodEvent* e) {
    QString dropped;
    const QString kept = keepEncodable(e->commitString(), &dropped);
    if (dropped.isEmpty()) {
        QPlainTextEdit::inputMethodEvent(e);
        return;
    }
    // The event is rebuilt with the same preedit text and replacement range and a shorter commit.
    // Dropping it whole would leave the composed text standing in the box.
    QInputMethodEvent filtered(e->preeditString(), e->attributes());
    filtered.setCommitString(kept, e->replacementStart(), e->replacementLength());
    QPlainTextEdit::inputMethodEvent(&filtered);
    // The base class saw only the copy, so the event Qt sent is accepted here.
    e->accept();
    sayUnencodable(dropped);
}

void TextGet::mouseDoubleClickEvent(QMouseEvent* e) {
    if (penablephrase && accepts()) {
        phrasePick();
        e->accept();
        return;
    }
    QPlainTextEdit::mouseDoubleClickEvent(e);
}

void TextGet::contextMenuEvent(QContextMenuEvent* e) {
    e->accept();
    editMenu(this, e->globalPos());
}

}  // namespace hd::ui
