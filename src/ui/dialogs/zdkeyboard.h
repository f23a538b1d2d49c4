#pragma once
// The on-screen keyboard `zdkeyboard`: edits one value by touch and hands it back in the type it
// came in (date, number or text). Four pads share one place: upper case, lower case, symbols and
// Zhuyin phonetic, whose symbols look up words of the HK table WORDSET (up to four symbols, in
// typing order; five candidates on keys, all of them eight to a row in the candidate grid over the
// work cursor wordset8_tv). It works in its opener's data session.
//
// Result: `lcRetvalue`. OK gives the text of the box converted to the type given; the close key
// gives the value given, unchanged. OK without any edit of the box also gives the value given
// unchanged. A number shows with its decimals (12.5 as "12.5"), so an edit starts from it.
#include <QStringList>
#include <array>

#include "platform/db/value.h"
#include "ui/forms/stdforms.h"

class QLineEdit;
class QPushButton;
class QLabel;
class QFont;
class QVBoxLayout;

namespace hd::db {
class Database;
}

namespace hd::ui {

class ListGrid;

class ZdKeyboard : public StdForms {
    Q_OBJECT
public:
    enum class Pad { Upper, Lower, Symbol, Phonetic };

    explicit ZdKeyboard(const db::Value& value, QWidget* parent = nullptr, db::DataSession* callerSession = nullptr);
    ~ZdKeyboard() override;

    // The opener's side: remembers the selected alias of `callerSession`, runs the keyboard and
    // selects that alias again; returns what goes back into the field (lcRetvalue).
    static db::Value edit(const db::Value& value, QWidget* parent = nullptr, db::DataSession* callerSession = nullptr,
                          bool masked = false);

    // The system's own touch keyboard: a program with its arguments, started without a shell.
    // None by default, and then its key is not shown.
    struct SystemKeyboard {
        QString program;
        QStringList arguments;
    };
    static void setSystemKeyboard(const SystemKeyboard& command);
    static const SystemKeyboard& systemKeyboard();

    // ---- the form set's properties
    QString pvaluetype;               // "D", "N" or "C"
    std::array<QString, 4> ps;        // ps1 .. ps4, the phonetic slots in typing order
    db::Value lcRetvalue;             // the opener's variable

    // Password entry: the box shows bullets.
    void setMasked(bool on);
    bool edited() const { return edited_; }

    Pad pad() const { return pad_; }
    void showPad(Pad p);
    QLineEdit* mainBox() const { return main_; }
    QLineEdit* composition() const { return phone_; }
    QString candidate(int n) const;  // txWord1 .. txWord5
    ListGrid* wordGrid() const { return grid_; }
    bool gridOpen() const;

    // ---- what the keys do
    void typeText(const QString& s);
    void backspace();
    void clearBox();
    void cursorLeft();
    void cursorRight();
    void sendchar(const QString& symbol);
    void pickCandidate(int n);
    void clearComposition();
    void toggleGrid();
    void pickGridCell(int row, int column);
    void gridFirst();
    void gridLast();
    void gridPageUp();
    void gridPageDown();
    void ok();
    void closeKey();
    void runSystemKeyboard();

    // Whether a key face types into the phonetic composition (the 37 symbols and 4 tone marks).
    static bool isPhonetic(const QString& s);

    void done(int r) override;

private:
    QFont buildTopRow(QVBoxLayout* lay);  // the font of the big boxes
    void buildPads(QVBoxLayout* lay, const QFont& big);
    void buildCommonKeys(QVBoxLayout* lay);
    void loadAndOpen(const db::Value& value);
    QWidget* makePad(Pad p, const QString& name);
    void keyPressed(Pad p, int position);
    QStringList findWords(bool firstFive);
    void clearCandidates();
    void hideGrid();
    void fillGridView();

    db::Value given_;
    db::DataSession* callerSession_ = nullptr;
    bool haveSession_ = false;
    bool edited_ = false;
    Pad pad_ = Pad::Upper;
    QLineEdit* main_ = nullptr;
    QLineEdit* phone_ = nullptr;
    std::array<QLineEdit*, 5> words_{};
    QWidget* phoneticBar_ = nullptr;
    QLabel* marker_ = nullptr;
    QWidget* gridBox_ = nullptr;
    ListGrid* grid_ = nullptr;
    QPushButton* systemKey_ = nullptr;
    std::array<QWidget*, 4> pads_{};
};

// The phonetic word list for WORDSET: lines "word<TAB>s1<TAB>s2<TAB>s3<TAB>s4" in UTF-8 ('#' lines
// skipped). Loaded only into an empty WORDSET (no live rows), in one transaction; returns the rows
// written (0 when the table already had rows or there was nothing to load). WORDSET8 is left
// empty: its rows would only show up in the candidate grid.
int loadWords(db::Database& db, const QByteArray& tsv);
// The same with the list the program carries (resource ":/words/wordset.tsv").
int loadDefaultWords(db::Database& db);

}  // namespace hd::ui
