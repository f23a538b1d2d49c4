#pragma once
// The main window: the frame under every other window of the cashier program.
#include <QMainWindow>
#include <QStringList>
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
};

// Stands where a window of a later part of the program will be: says plainly what is not built
// yet; `actions` are buttons for the windows that are there already.
void notBuiltDialog(QWidget* parent, const QString& what, const QStringList& missing,
                    const std::vector<std::pair<QString, std::function<void()>>>& actions = {});

}  // namespace hd::ui
