#pragma once
// The maintenance console `zdtool` of the marker file sysinit.exe: a text window of 20 rows by 70
// columns in which service staff set single characters of flag strings 1 to 9 and 0, edit a text
// value of the settings file by name, run operator commands, set the temporary folder, test a
// connection to the database server and switch on the page-range prompt. A back-office sign-in
// comes first (console_login.h). Each entry that changes a setting writes that one setting over the
// settings file as it is now (core::SettingsFile::update), so what others saved meanwhile stays.
//
//   ui::Zdtool w;
//   w.run();   // sign-in, then the menu until '0' (or an empty name in B, an empty server in J)
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <functional>
#include <memory>

#include "core/settings_file.h"
#include "platform/db/database.h"
#include "platform/db/session.h"

class QLabel;

namespace hd::ui {

// Character cells of the fixed-pitch CJK font: texts and input fields placed by row and column
// (from 1), a Chinese character taking two columns.
class ConsoleScreen : public QWidget {
    Q_OBJECT
public:
    ConsoleScreen(int rows, int columns, QWidget* parent = nullptr);

    void clear();
    QLabel* say(int row, int column, const QString& text);
    // An input `width` columns wide holding at most `maxLength` characters.
    QLineEdit* get(int row, int column, int width, const QString& value, int maxLength, const QString& name);
    // The texts on show, row by row (the inputs as they hold their text), for a look in tests.
    QStringList lines() const;
    int columnWidth() const { return cw_; }
    int rowHeight() const { return rh_; }

private:
    int rows_, columns_, cw_ = 8, rh_ = 20;
};

class Zdtool : public QDialog {
    Q_OBJECT
public:
    explicit Zdtool(QWidget* parent = nullptr);
    ~Zdtool() override;

    // The sign-in, then the console until the operator ends it; false when nobody signed in.
    bool run();
    // Draws the menu and waits for the choice (run() does this after the sign-in).
    void start();

    ConsoleScreen* screen() const { return screen_; }
    // The input the console waits on: "choice", "position", "char", "name", "value", "command",
    // "temppath", "server", "dbc", "uid" or "pwd" by object name; nullptr once it ended.
    QLineEdit* input() const { return current_; }
    bool ended() const { return ended_; }

private:
    using Then = std::function<void(const QString&)>;
    QLineEdit* ask(int row, int column, int width, const QString& name, const QString& value, int maxLength,
                   Then then);
    void listen(QLineEdit* e);  // Enter in it runs then_ while it is the current input
    void wait(QLineEdit* e);
    void menu();
    void choose(const QString& key);
    void setFlagChar(const QString& suffix);
    void setNamedValue();
    void runCommands(const QString& last);
    void setTempPath();
    void connectionTest();
    void pageRangeOn();
    // One change of the settings, made by `edit` in a copy, over the file as it is now, then in
    // memory; false (said, memory unchanged) when the file cannot be written.
    bool save(const core::SettingsChange& change, const std::function<void(core::SettingsValues&)>& edit);
    void end();
    db::DataSession* commandSession();

    ConsoleScreen* screen_;
    QPointer<QLineEdit> current_;
    Then then_;
    bool ended_ = false;
    // The data file for typed commands, when the program has not opened it yet.
    std::unique_ptr<db::Database> own_;
    std::unique_ptr<db::DataSession> session_;
};

// The marker's console as the start-up runs it (StartupHooks::zdtool).
bool runZdtool();

}  // namespace hd::ui
