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
//
//   auto* pics = new ui::TouchBar(Form1(), bar, nav);   // touchbar1
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <map>

namespace hd::ui {

class CmdMenu;
class FPointer;

class TouchBar : public QWidget {
    Q_OBJECT
public:
    // `buttons`: the buttons to picture, in order; empty: every button of the bar, then the
    // navigator's first, previous, next and last.
    TouchBar(QWidget* parent, CmdMenu* bar, FPointer* nav = nullptr, const QStringList& buttons = {},
             const QString& name = "touchbar1", Qt::Orientation o = Qt::Horizontal);

    QToolButton* picture(const QString& name) const;  // "inewbtn"
    // A picture of the window's own, drawn like the others (jpg/<name>.jpg, else its caption):
    // `act` runs on a touch while `when(mode)` holds (no `when`: in every mode); otherwise the
    // picture shows greyed and does nothing.
    void addPicture(const QString& name, const QString& caption, std::function<void()> act,
                    std::function<bool(int mode)> when = {});
    // The function bar's own pictures of a touch window: keyboard (ikeybtn, while adding or
    // editing, over the input that last had the focus), teaching page swf/<page>.htm (iteachbtn)
    // and the help manual under `helpCaption` (ihelpbtn), at any time.
    void addWindowPictures(const QString& page, const QString& helpCaption);
    // Whether the picture shows its button's greyed twin.
    bool greyed(const QString& name) const;
    void sync();
    // A touch on a picture: mode test, then its button.
    void touch(const QString& name);

    static constexpr int kSize = 64;

    // The bars of a touch maintenance window over one table of the window's session: the record
    // command bar and the navigator (hidden: the pictures drive them; print hidden), the record
    // pictures (touchbar1: first, previous, next, last, new, search, edit, delete, save, undo) and
    // the function bar (touchbar2: close, adjust, keyboard, teaching page, help), all children of
    // `parent` for the window to lay out.
    struct Maintenance {
        CmdMenu* bar;
        FPointer* nav;
        TouchBar* record;
        TouchBar* functions;
    };
    static Maintenance maintenance(QWidget* parent, const QString& table, const QString& mainField,
                                   const QString& page, const QString& helpCaption);

protected:
    void showEvent(QShowEvent* e) override;

private:
    QAbstractButton* buttonOf(const QString& picture) const;
    QIcon iconOf(const QString& button, bool enabled) const;
    CmdMenu* bar_;
    FPointer* nav_;
    struct Own {
        QString caption;
        std::function<void()> act;
        std::function<bool(int mode)> when;
    };
    std::map<QString, Own> own_;  // by picture name
    bool ownActs(const QString& picture) const;
};

}  // namespace hd::ui
