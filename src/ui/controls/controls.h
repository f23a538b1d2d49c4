#pragma once
// The input controls every window is built from: caption label, push button, combo box, check box,
// option group, spinner, list box, page frame, and the text controls (text box, labelled field,
// remark box). They bind to "alias.field" of the window's session, take input only while the
// window adds or edits (modes 1 and 3), let the form set's function keys through (F3 save, F4 undo,
// F5 … F12 focus moves) and are sized for a finger on a 1024 × 768 screen.
//
// Windows that pick something (phrases, dates, keys) are reached by name through pick windows:
// a control holds an optional std::function of its own, else the window registered under the name
// its property gives (registerPickWindow), else it says that the window is not built yet.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <functional>
#include <optional>
#include <string>

#include "ui/forms/number_put.h"
#include "ui/forms/stdforms.h"

class QAbstractScrollArea;
class QButtonGroup;
class QRadioButton;

namespace hd::ui {

// ---- pick windows

// What a control hands to a pick window: the calling window, the control, its value (untrimmed),
// the row and column of the control's pshowrow/pshowcol, and for list windows the alias of the
// cursor the control selected for them.
struct PickCall {
    StdForms* caller = nullptr;
    QWidget* field = nullptr;
    QString value;
    int row = 0, col = 0;
    QString listAlias;
};
// A pick window: opened modally, answers its result (a key, a phrase, a date in ISO form), or
// kNoShow for "nothing chosen, leave the value alone".
using Picker = std::function<QString(const PickCall&)>;
inline const QString kNoShow = QStringLiteral("NOSHOW");

// Windows register themselves under their names ("seekctm", "seekphra", "lookphrase", "calendar" …).
void registerPickWindow(const QString& name, Picker open);
void unregisterPickWindow(const QString& name);
Picker pickWindow(const QString& name);
// Opens `own` when set, else the window registered under `name`; with neither, a message says the
// window is not built yet and the answer is kNoShow.
QString openPickWindow(const QString& name, const Picker& own, const PickCall& call);

// ---- shared helpers

// "存檔\<S" → "存檔(&S)", "E\<xit" → "E&xit": the access key after the marker becomes the Qt
// mnemonic; a key at the end of the caption is shown as accessCaption does.
QString captionText(const QString& caption);
// The object path of a control from its form set: "Form1.getkey1.text1".
QString objectPath(const QObject* o);
// The window mode that governs a control: its form set's pcondflag, else a "pcondflag" property of
// a parent (a plain dialog), else 3.
int windowMode(const QObject* o);
// A stop box with an OK button and the title 訊息視窗 ("Message window" when `english`).
void stopBox(const QString& text, bool english);
// Font and minimum height for a finger (16 px text, 40 px high).
void touchSize(QWidget* w);
// Scroll bars and menu entries a finger can take: at least this many pixels across.
inline constexpr int kTouchBar = 40;
void touchScrollBars(QAbstractScrollArea* area);

// The caption of every key that takes back the last character typed: the on-screen keyboard's and
// every keypad's read the same.
inline constexpr const char kEraseKeyCaption[] = "倒退";

// The height a finger needs: push buttons, check boxes and radio buttons of every window are raised
// to it when they are first shown (and again when a window lowers one later), whatever size their
// window gave them; a check box or radio button keeps its caption whole and inside the part that
// takes the touch. Installed once on the application.
inline constexpr int kTouchHeight = 40;
// The least mark of a check box or radio button, and the size a smaller one is drawn at.
inline constexpr int kTouchMark = 22, kDrawnMark = 28;
void installTouchTargets();
// The drawn size of a check box's or radio button's mark (the lesser of its width and height).
int markSize(const QAbstractButton& b);

// A control that a setting keeps shut (a flag of a module switched off): while `open` is false it
// is drawn disabled, still showing the value it holds, and a tap on it says `why`, the setting that
// opens it, in a passing note; while `open` it takes input as its own entry rule says.
//
//   ui::shutBySetting(*tickmark, settings::ticketWizard(),
//                     settings::moduleOffNotice("票券模組", settings::named::ticketWizard).message);
void shutBySetting(QWidget& control, bool open, const std::string& why);
// The keyboard layout switch of pimemode7 (phonetic on entry, English on leaving); nothing by
// default.
void setInputLayoutSwitch(std::function<void(bool phonetic)> sw);

// Text that code page 950 cannot hold (emoji and the like) could be neither stored, printed nor
// exported: where it is typed it is left out and the user is told. `keepEncodable` gives the text
// without such characters and puts them, once each, into `dropped`; `sayUnencodable` tells the
// user; `refuseUnencodable` makes a line edit do both whenever its text is edited.
QString keepEncodable(const QString& text, QString* dropped = nullptr);
void sayUnencodable(const QString& dropped);
void refuseUnencodable(QLineEdit* box);
// A line edit that holds at most `places` code page 950 places (a Chinese character takes two), as a
// text field of that width stores them: an edit that goes beyond is cut there.
void holdPlaces(QLineEdit* box, int places);
// The edit of a line edit just made, with the characters left out again (the cursor kept where it
// was among the others); true when something was left out, which has then been said.
bool dropUnencodable(QLineEdit* box);
// Empties a box that is typed into and emptied all day (the cashier's entry, the menu's search):
// unlike QLineEdit::clear(), which keeps what was typed and taken out for undo, nothing of it is
// kept, so the box holds no more than its text however long the window stands.
void emptyEntry(QLineEdit* box);

// A line edit that takes a number for a field: an edit (a key, a paste, a scan) that would leave in
// it a number the field cannot hold, or a text too long to read as one, is refused where it is
// typed. The box goes back to what it held when it was entered (or to what `refused` makes of it)
// and says the refusal with its caption and the field's limit (typedRefusal), at once, so what a
// scanner sends after it meets the message, not the box. `shape` is asked at every edit (none: the
// box takes any text); an empty `caption` names the box as boxCaption does.
struct NumberRoom {
    std::function<std::optional<NumberShape>()> shape;
    std::function<QString()> caption;
    std::function<void()> refused;
};
void holdNumber(QLineEdit* box, NumberRoom room);

// A binding to "alias.field" of the window's session.
class Binding {
public:
    void set(const QString& source);
    bool bound() const { return !field_.empty(); }
    QString source() const;
    db::Cursor* cursor(const QObject* control) const;
    const db::FieldDef* field(const QObject* control) const;
    // The value as the control shows it; empty when unbound or the cursor is missing.
    QString shown(const QObject* control) const;
    std::optional<db::Value> value(const QObject* control) const;
    // Parses the text by the field's type and writes it; false (nothing written) when the text
    // does not read as the field's type or the cursor refuses it.
    bool write(const QObject* control, const QString& text) const;
    bool write(const QObject* control, const db::Value& v) const;

private:
    std::string alias_, field_;
};

// The entry rule of one control: input in modes 1 and 3 unless the window replaces the rule.
struct EntryRule {
    std::function<bool()> when;  // the window's own rule for this control; empty: the class's
};

// ---- simple controls

class SLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
public:
    explicit SLabel(QWidget* parent, const QString& name = "slabel1", const QString& caption = "欄位說明");
    void setCaption(const QString& c);
    QString caption() const { return caption_; }

private:
    QString caption_;
};

class SCmdBtn : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
public:
    explicit SCmdBtn(QWidget* parent, const QString& name = "scmdbtn1", const QString& caption = "Command1");
    void setCaption(const QString& c);
    QString caption() const { return caption_; }

private:
    QString caption_;
};

// A drop-down list over a value list ("1,2,3" or "全部,新增,修改,刪除"). Bound to a number field its
// value is the place of the item (1 …, 0 none); bound to a text field, the item's text.
class Combo : public QComboBox, public FrameworkControl, public EntryRule {
    Q_OBJECT
    Q_PROPERTY(bool pdropdown MEMBER pdropdown)
public:
    explicit Combo(QWidget* parent, const QString& name = "combo1");
    bool pdropdown = false;  // set the first time the list drops down
    void setRowSource(const QString& valueList);
    void bind(const QString& source) { binding.set(source); }
    Binding binding;
    bool accepts() const;
    void refreshFromData() override;
    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void sync();
    bool refreshing_ = false;
};

// A check box; bound to a number field it stores 1 ticked and 0 not.
class ChkBox : public QCheckBox, public FrameworkControl, public EntryRule {
    Q_OBJECT
public:
    explicit ChkBox(QWidget* parent, const QString& name = "chkbox1", const QString& caption = "說明");
    void setCaption(const QString& c);
    void bind(const QString& source) { binding.set(source); }
    Binding binding;
    bool accepts() const;
    void refreshFromData() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void sync();
};

// An option group: its value is the number of the chosen button from 1, 0 for none. The buttons
// are "option1", "option2" …, drawn on the window's background.
class OpKey : public QWidget, public FrameworkControl, public EntryRule {
    Q_OBJECT
public:
    explicit OpKey(QWidget* parent, const QString& name = "opkey1", int buttons = 2, Qt::Orientation o = Qt::Horizontal);
    void setButtonCount(int n);
    void setCaptions(const QStringList& captions);
    QRadioButton* button(int number) const;  // from 1
    int value() const;
    void setValue(int v);
    void bind(const QString& source) { binding.set(source); }
    Binding binding;
    bool accepts() const;
    void refreshFromData() override;

signals:
    void valueChanged(int v);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void sync();
    QButtonGroup* group_;
    Qt::Orientation orientation_;
};

class Spin : public QSpinBox, public FrameworkControl, public EntryRule {
    Q_OBJECT
public:
    explicit Spin(QWidget* parent, const QString& name = "spin1");
    void bind(const QString& source) { binding.set(source); }
    // Shows `value` as it is stored, also outside min..max (the range then reaches it); the first
    // change made to it brings the box back to min..max, so only a changed value is held to them.
    void setStoredValue(int value, int min, int max);
    Binding binding;
    bool accepts() const;
    void refreshFromData() override;
    void commitToData() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void sync();
};

// A list box; a right click shows the edit menu.
class LBox : public QListWidget {
    Q_OBJECT
public:
    explicit LBox(QWidget* parent, const QString& name = "lbox1");

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;
};

// A page frame of "page1", "page2" … in the form colour; a page redraws its controls when it is
// activated.
class StdPage : public QTabWidget {
    Q_OBJECT
public:
    explicit StdPage(QWidget* parent, const QString& name = "stdpage1", int pages = 2);
    void setPageCount(int n);
    QWidget* page(int number) const;  // from 1
    void refreshPage(int index);
};

// ---- text controls

// The phrase and date options shared by the text controls.
struct PhraseOptions {
    bool penablephrase = false;     // a double click appends a phrase
    QString pshowform = "seekphra";  // the phrase search window
    QString plookform = "lookphrase";  // the phrase list window
    int pshowrow = 5, pshowcol = 20;
    bool psqlquery = false;  // phrases from the server phrase table (no server: refused)
    QString pphrasetable;    // the server phrase table; empty: pub_phrase
    bool pimemode7 = false;  // phonetic keyboard layout while the control has the focus
    Picker seekphra;         // replaces the window named in pshowform
    Picker lookphrase;       // replaces the window named in plookform
};
struct CalendarOption {
    bool penablecalendar = false;       // a double click picks a date
    QString pcalenform = "zdcalendar";  // the date window
    Picker calendar;                    // replaces the window named in pcalenform
};

// The one-line box under every text field: binding, entry rule, empty value selected on entry,
// function keys let through, Enter to the next control, right-click edit menu.
class InputBox : public QLineEdit, public FrameworkControl, public EntryRule {
    Q_OBJECT
public:
    explicit InputBox(QWidget* parent, const QString& name);
    void bind(const QString& source);
    Binding binding;
    // Replace the class's entry handling (the on-screen keyboard's focus handlers) and right click.
    std::function<void()> onFocus;
    std::function<void(const QPoint& globalPos)> onRightClick;

    virtual bool accepts() const;
    void refreshFromData() override;
    void commitToData() override;
    // Typed text not yet written.
    bool pending() const { return isModified(); }
    // The text as typed, for code that sets it: marks it pending as typing would.
    virtual void typeText(const QString& t);
    // An unbound box that takes a number for a field (a panel's quantity): typing or leaving it with
    // a number the field cannot hold is refused, with its caption and the field's limit
    // (number_put.h), as a box bound to a number field is.
    void setNumberShape(const db::FieldDef& f);
    void setNumberShape(const NumberShape& s);
    const std::optional<NumberShape>& numberShape() const { return numberShape_; }

protected:
    // The leave step: true lets the focus go. The base writes the value.
    virtual bool leaving();
    virtual void doubleClicked() {}
    virtual void entered();
    bool event(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    QSize sizeHint() const override;
    void sync();
    // A leave refused: the focus comes back and the click or key that took it is dropped.
    void holdFocus();
    bool fitting_ = false;
    bool imeOn_ = false;

private:
    bool leaveGate(Qt::FocusReason reason);
    bool swallowKey_ = false;
    std::optional<NumberShape> numberShape_;
};

// A text box.
class STextBox : public InputBox, public PhraseOptions, public CalendarOption {
    Q_OBJECT
    Q_PROPERTY(bool penablephrase MEMBER penablephrase)
    Q_PROPERTY(QString pselectcap MEMBER pselectcap)
    Q_PROPERTY(int pdispvalue MEMBER pdispvalue)
    Q_PROPERTY(QString pdispkey MEMBER pdispkey)
    Q_PROPERTY(QString pdispselect MEMBER pdispselect)
public:
    explicit STextBox(QWidget* parent, const QString& name = "stextbox1");
    QString pselectcap = "共用片語";  // the phrase group of this box
    int pdispvalue = 0;               // range preset: 0 none, 1 smallest, 2 largest
    QString pdispkey = "datadate";    // field of that preset
    QString pdispselect = "outp";     // table of that preset
    void setPasswordChar(QChar c);
    void phrasePick();
    void datePick();

protected:
    void doubleClicked() override;
};

// A labelled field: the caption label "label1" and the box "text1".
class GetKey : public QWidget, public PhraseOptions, public CalendarOption {
    Q_OBJECT
    Q_PROPERTY(bool penablephrase MEMBER penablephrase)
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
public:
    explicit GetKey(QWidget* parent, const QString& name = "getkey1", const QString& caption = "欄位說明");
    bool penablephoto = false, penableexcel = false;  // carried; no behaviour
    SLabel* label1;
    InputBox* text1;
    void setCaption(const QString& c) { label1->setCaption(c); }
    QString caption() const { return label1->caption(); }
    void bind(const QString& source) { text1->bind(source); }
    QString text() const { return text1->text(); }
    void phrasePick();
    void datePick();
};

// A remark box (several lines, vertical scroll bar).
class TextGet : public QPlainTextEdit, public FrameworkControl, public EntryRule, public PhraseOptions {
    Q_OBJECT
    Q_PROPERTY(bool penablephrase MEMBER penablephrase)
    Q_PROPERTY(QString pphrasefilter MEMBER pphrasefilter)
public:
    explicit TextGet(QWidget* parent, const QString& name = "textget1");
    QString pphrasefilter = "備註片語";  // the phrase group of this box
    std::function<void()> onFocus;
    void bind(const QString& source) { binding.set(source); }
    Binding binding;
    bool accepts() const;
    void refreshFromData() override;
    void commitToData() override;
    bool pending() const { return document()->isModified(); }
    void phrasePick();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    // Typed, pasted, dropped or composed text: what code page 950 cannot hold is left out.
    void insertFromMimeData(const QMimeData* source) override;
    void inputMethodEvent(QInputMethodEvent* e) override;

private:
    void sync();
    bool imeOn_ = false;
};

// The phrase pick of a text control: from the phrase search window (string 1 position 106 '0') or
// the phrase list of the group, the common groups and COMMDATA. Returns the answer, or nullopt
// when the value stays as it is.
struct PhrasePickSpec {
    QWidget* control;
    const PhraseOptions* options;
    QString group;
    bool englishCommon;  // "Common" in place of 共用片語 with English texts
    bool englishServerText;
};
std::optional<QString> pickPhrase(const PhrasePickSpec& spec, const QString& currentTrimmed);

}  // namespace hd::ui
