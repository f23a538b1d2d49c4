#pragma once
// The main window: the frame under every other window of the cashier program.
#include <QMainWindow>
#include <QRect>
#include <QStringList>
#include <chrono>
#include <functional>
#include <utility>
#include <vector>

namespace hd::ui {

class MainFrame : public QMainWindow {
    Q_OBJECT
public:
    MainFrame();
    // Sized by the screen-size setting, else maximised; caption and colour from the settings.
    void setUp();
    QPaintEngine* paintEngine() const override;

protected:
    bool event(QEvent* e) override;

private:
    bool filledByServer_ = false;  // its colour is the display server's to draw
};

// Where the program's windows stand: the frame's place once it is shown (the cashier's screen, or
// the part of a desktop the screen-size setting gives it); before that the place the setting will
// give it, else the primary screen.
QRect programArea();

// Where a top-level window whose frame stands at `frame` goes so that it stands inside `area`: where
// it is when it does already; made no wider or taller than the area (the least size `least` of the
// window's frame allowing), and centred on the area when it stood partly outside it (a box centred on
// a desktop of two monitors, a window as wide as both).
QRect placedInside(const QRect& frame, const QRect& area, const QSize& least = {});
// Every window of this program stands inside programArea() as it opens: windows, dialogs, message
// boxes, previews and viewers alike, whoever made them and however they placed themselves. A window
// asked to show maximised or full screen fills the area where the area is not the whole screen (one
// screen of the desktop as two monitors side by side). Pop-up lists, tool tips and the frame itself
// are left as they are; the customer display is another program. What the window manager does to a
// window as it maps it (its frame) is put right while the window opens; a window the user moves
// later is left where it is put. Installed once on the application.
void installProgramArea();

// A window the user comes back to (the login after the menu, the menu after its windows): raised
// over the frame and made the active one, its focus where it was. A touch screen has no Alt+Tab to
// find a window the frame covers.
void bringToFront(QWidget& window);
// When a window of this program closes and leaves none of its windows active (a window manager
// under load, or one that gives the focus to nothing), the window the user is back in (the modal one
// on top: the menu after its windows and their messages) is brought to the front. Installed once on
// the application.
void installFocusReturn();
// For `span` from now, whenever another program (the customer display just started) has taken the
// focus, this program's window on top takes it back.
void keepFocusFor(std::chrono::milliseconds span);

// Stands where a window of a later part of the program will be: says plainly what is not built
// yet; `actions` are buttons for the windows that are there already.
void notBuiltDialog(QWidget* parent, const QString& what, const QStringList& missing,
                    const std::vector<std::pair<QString, std::function<void()>>>& actions = {});

}  // namespace hd::ui
