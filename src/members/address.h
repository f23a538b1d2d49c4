#pragma once
// The address tree ADDR (city, district, road rows) and the touch address entry `getaddr`: three
// level buttons that pick from lists drawn from ADDR, and forty keys for place-name characters and
// digits, over the picture addr.jpg. The window that opens it appends the text it answers to one
// of its address boxes. `seekcity1` is the list of one level.
#include <QAbstractButton>
#include <QLineEdit>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "core/outcome.h"
#include "platform/db/session.h"
#include "ui/forms/stdforms.h"

namespace hd::members {

// The text being built and the two levels chosen so far, without a window.
class AddressEntry {
public:
    enum class Level { City, District, Road };

    QString text;
    std::string city, district;  // the chosen numbers (serno), blank when none

    // The parent whose rows the level lists, or what to say while the level above has not been
    // chosen.
    std::variant<std::string, core::Outcome> parentOf(Level level) const;
    // What the level's list answered: a level-pick text, "" (its cancel: nothing is added and the
    // level's choice is forgotten) or "NOSHOW" (nothing changes).
    void picked(Level level, const QString& answer);
    // A key: its character after the text, the text's outer blanks gone.
    void key(const QString& character);
};

// The 40 characters of the key pad, in the order of the picture (rows of ten).
const std::array<const char*, 40>& addressKeys();

// The level-pick text of the current row of a cursor over ADDR: name (16 places), serno (6) and
// areano (5), each filled with blanks to its width: 27 places.
QString levelPick(db::Cursor& row);
// Fills the scratch list `alias` (a work cursor of the session, made anew and selected) with the
// rows of ADDR under `parent`, in serno order. ADDR is only read.
db::Cursor& fillLevel(db::DataSession& s, const std::string& alias, const std::string& parent);

// seekcity1: the rows of the cursor selected in the caller's session. A tap on a name, Enter, a
// double tap or OK answers the row's level-pick text; the cancel picture answers ""; the grid's
// quit "NOSHOW".
QString seekcity1(db::DataSession& callerSession, QWidget* parent = nullptr);

class Getaddr : public ui::StdForms {
    Q_OBJECT
public:
    explicit Getaddr(db::DataSession& callerSession, QWidget* parent = nullptr);
    ~Getaddr() override;

    // The touch areas over the picture: "city", "district", "road", and "key01" … "key40".
    QAbstractButton* area(const QString& name) const;
    QLineEdit* textBox() const { return text_; }
    const AddressEntry& entry() const { return entry_; }
    // The level's list, seekcity1 unless a test answers it.
    std::function<QString()> pickFromList;

    void levelClick(AddressEntry::Level level);
    void keyClick(int number);  // 1 … 40
    void okClick();
    void cancelClick();

    // The picture's grid: the areas lie on it.
    static constexpr int kCell = 72, kMargin = 10, kColumns = 10, kRows = 5;

private:
    void afterTouch();
    AddressEntry entry_;
    QLineEdit* text_ = nullptr;
    std::string scratch_, callerSelected_;
};

// Opens getaddr in the caller's session: the address text on OK, "" on cancel.
QString getaddr(db::DataSession& callerSession, QWidget* parent = nullptr);

}  // namespace hd::members
