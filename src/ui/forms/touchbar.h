#pragma once
// The touch picture bar of a maintenance window: one picture for each button of the record
// command bar and of the navigator, named "i" + the button's name (inewbtn, itopbtn …). A picture
// shows jpg/<button>.jpg, or its greyed twin jpg/<button>f.jpg while the button is disabled
// (drawn from the button's caption when the site has no such file), and follows the bar and the
// navigator through their state hooks, so no window keeps a copy of onoffcmd/onoffpor. A picture
// has no enabled state of its own: a touch first tests the window mode (new, search, edit,
// delete, print, adjust, close and the navigator in browsing; save and undo in adding and
// editing) and then presses its button, which does nothing while disabled. After save, undo and
// delete the focus goes to the form itself, a neutral place, once the window is browsing again.
// The window's other pictures (keyboard, teaching, help, adjust, its own) are its FunctionBar's.
//
//   auto* pics = new ui::TouchBar(Form1(), bar, nav);   // touchbar1
#include <QToolButton>
#include <QWidget>

namespace hd::ui {

class CmdMenu;
class FPointer;
class FunctionBar;

// What a touch maintenance window has beside the record pictures (TouchBar::maintenance).
struct MaintenanceOptions {
    QString title;  // shown in the function bar; empty: none
    bool search = true;
    bool print = false;
};

class TouchBar : public QWidget {
    Q_OBJECT
public:
    // `buttons`: the buttons to picture, in order; empty: every button of the bar, then the
    // navigator's first, previous, next and last.
    TouchBar(QWidget* parent, CmdMenu* bar, FPointer* nav = nullptr, const QStringList& buttons = {},
             const QString& name = "touchbar1", Qt::Orientation o = Qt::Horizontal);

    QToolButton* picture(const QString& name) const;  // "inewbtn"
    // Whether the picture shows its button's greyed twin.
    bool greyed(const QString& name) const;
    void sync();
    // A touch on a picture: mode test, then its button.
    void touch(const QString& name);

    static constexpr int kSize = 64;

    // The one-call set-up of a touch maintenance window over one table of the window's session:
    // the record command bar and the navigator (hidden: the pictures drive them; print hidden
    // unless `print`, search hidden unless `search`), the record pictures (touchbar1: first,
    // previous, next, last, new, search, edit, delete, save, undo, print, close) and the function
    // bar (funbar1: `title`, keyboard, teaching page swf/<page>.htm, the help manual
    // `helpCaption`, adjust), all children of `parent` for the window to lay out.
    struct Maintenance {
        CmdMenu* bar;
        FPointer* nav;
        TouchBar* record;
        FunctionBar* functions;
    };
    static Maintenance maintenance(QWidget* parent, const QString& table, const QString& mainField,
                                   const QString& page, const QString& helpCaption,
                                   const MaintenanceOptions& options = {});

protected:
    void showEvent(QShowEvent* e) override;

private:
    QAbstractButton* buttonOf(const QString& picture) const;
    QIcon iconOf(const QString& button, bool enabled) const;
    CmdMenu* bar_;
    FPointer* nav_;
};

}  // namespace hd::ui
