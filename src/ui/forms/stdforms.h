#pragma once
// The base form set under every window: one QDialog holding one form, the child widget "Form1",
// whose controls carry the system's object names, so object paths such as "Form1.cmdmenu1.savebtn"
// resolve by name. It carries the window mode, the result slot and the rest of the window's shared
// state, and runs the opening order: controls, Form1 (colour, site script, entry log, placement),
// the form set (rights), activation (rights pass over the command and print buttons).
#include <QAbstractButton>
#include <QDialog>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "core/outcome.h"
#include "platform/db/session.h"

namespace hd::ui {

class FrameworkControl;

class StdForms : public QDialog {
    Q_OBJECT
public:
    // `name` is the form set's name (it names the site script "Scr_<name>"). A window with its own
    // data session passes no `callerSession`; windows that work in their caller's pass it.
    explicit StdForms(const QString& name, QWidget* parent = nullptr, db::DataSession* callerSession = nullptr);
    ~StdForms() override;

    QWidget* Form1() const { return form1_; }
    db::DataSession& session() { return *session_; }
    bool ownSession() const { return ownSession_ != nullptr; }

    // ---- the form set's properties, under the system's names
    int pcondflag = 2;            // 1 adding, 2 browsing, 3 editing, 4 deleting, 7 abandoning
    QVariant pkeyvalue = QString();  // the result slot
    QString puserright = QString(10, ' ');
    QString pgetkey = "Form1.fgetkey1.text1";
    QString ppointer = "Form1.fpointer1";
    QString pcmdmenu = "Form1.cmdmenu1";
    std::array<QString, 8> pfocus = {"Form1.fgetkey1", "Form1.xbrowse1.grid1", "Form1.getkey1", "", "", "", "", ""};
    std::array<QString, 5> pshortcut;  // "caption@command" entries of the right-click menu
    QVariant pfuture1, pfuture2;
    QString pdispkey;
    bool pnewflag = false;
    QString pscrprg;
    int psetbackcolor = 1;
    int pxytype = 0;
    QString peoffile = "@";
    // The keyboard button's target: the object path of the input that last took the focus, the
    // caption of its label and the type letter of its value ("C", "N", "D"), set by the inputs a
    // window gives to trackKeyboardInput() (keyboard_button.h).
    QString pobjname, pobjlabel, pdatatype;

    // Runs the opening order (once) and the window modally; returns pkeyvalue.
    QVariant run();
    // Resolves an object path from the form set: "Form1", "Form1.cmdmenu1.savebtn"; nullptr when a
    // step names nothing.
    QObject* resolve(const QString& path) const;
    QWidget* widgetAt(const QString& path) const;
    // Input is accepted in modes 1 and 3 only.
    bool acceptsInput() const { return pcondflag == 1 || pcondflag == 3; }
    void setMode(int mode);

    // Redraws every framework control from its data; writes pending typed text first.
    void refreshForm();
    // Writes what controls hold but have not written yet (before any button acts).
    void commitPendingInput();

    // The rights step of the form set's initialisation: with (column, row) the per-window rights,
    // otherwise all allowed. Called by the opening order; windows with their own arguments call it.
    void initRights(std::optional<int> column = std::nullopt, std::optional<int> row = std::nullopt);
    // The position's right (1..10): false only with the rights switch on and a '0' there.
    bool allowed(int position) const;

    // The right-click edit menu (cut, copy, paste, select all, then the shortcuts).
    void showEditMenu(const QPoint& globalPos);

    // The window's own way out, which the close box presses: the button a window names here, else
    // the one shown captioned 關閉, 離開, 結束, 結束離開, 結束作業, 返回 or 取消 (the first of these
    // found), else the one named closebtn, exitbtn, quitbtn, cmdclose, closepic, quitpic, Command2 or
    // cancelbtn, or the touch picture of one of these ("iclosebtn"); nullptr for none.
    QAbstractButton* closeButton = nullptr;
    QAbstractButton* wayOut() const;

signals:
    void modeChanged(int mode);

protected:
    // The window's own initialisation, run after Form1's (third step of the opening order).
    virtual void initFormSet() {}
    const QString& formSetName() const { return name_; }
    // Form1's start: colour, site script, entry row of the audit log, placement. A window that
    // gives its own start (the date picker, the upload result) does none of them but what it calls.
    virtual void initForm1();
    // Placement by pxytype: as built, at an anchor point, or centred on the screen.
    void placeForm();
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // The window manager's close box presses the window's way out (below); Escape does not close.
    void reject() override;

private:
    void openingOrder();
    void rightsPass();
    bool functionKey(int key);

    QString name_;
    QWidget* form1_ = nullptr;
    std::unique_ptr<db::DataSession> ownSession_;
    db::DataSession* session_ = nullptr;
    db::DataSession::PropertyReader callerProps_;  // the caller's, given back when this window goes
    bool opened_ = false;
};

// What the close box says where it cannot close: the way out is greyed now (a record being edited),
// or the window has none the close box can press.
core::Outcome wayOutShut(const std::string& caption);
core::Outcome noWayOut();

// Every framework control can find its form set and redraw or write itself.
class FrameworkControl {
public:
    virtual ~FrameworkControl() = default;
    // The control's own initialisation, the first step of the window's opening order (presets).
    virtual void initControl() {}
    virtual void refreshFromData() {}
    virtual void commitToData() {}
    static StdForms* formSetOf(const QObject* o);
};

}  // namespace hd::ui
