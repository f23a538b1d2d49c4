#pragma once
// The shift master `possch` over POSSCH, its search dialog `posschsfmt` and the shift number rule.
#include <QLineEdit>
#include <QPushButton>
#include <optional>
#include <string>

#include "ui/forms/stdforms.h"

namespace hd::ui {
class CmdMenu;
class FPointer;
class FunctionBar;
class TouchBar;
class STextBox;
class ListGrid;
}  // namespace hd::ui

namespace hd::staff {

// The number after the greatest one stored (compared as text): its leading digits plus one, six
// digits with leading zeros ("" or no digits count as 0). nullopt past 999999: six digits hold no
// more shifts.
std::optional<std::string> shiftNumberAfter(const std::string& greatest);
// The next shift number from the rows stored now. Call it inside the write transaction that saves
// the row, so that no other station can take the same number meanwhile.
std::optional<std::string> nextShiftNumber(db::Database& data);

class Possch : public ui::StdForms {
    Q_OBJECT
public:
    explicit Possch(QWidget* parent = nullptr);

    ui::CmdMenu* bar = nullptr;
    ui::FPointer* nav = nullptr;
    ui::TouchBar* pictures = nullptr;      // touchbar1: the record's pictures, close
    ui::FunctionBar* functions = nullptr;  // funbar1: title, keyboard, teaching, help, adjust
    ui::STextBox *schno = nullptr, *schname = nullptr, *scbdate = nullptr, *scedate = nullptr;
    QPushButton* nameSeek = nullptr;
    ui::ListGrid* list = nullptr;
    QPushButton *pgUp = nullptr, *pgDown = nullptr;

    // The seams of the dialogs it opens (the real ones unless set): the name picker answers a
    // shift name or "", the search dialog a shift number or blanks.
    std::function<QString()> pickName;
    std::function<QString()> searchDialog;

    void nameSeekClick();
    void searchAction();
    // The list read again, its cursor on the window's shift (else its first row).
    void reloadList();
    void listClicked(int row);

private:
    void listEnabled(bool on);
};

// The search dialog: a name from the shift picker; OK finds the shifts whose name begins with it
// and leaves the number found (one shift, or the pick among several) in `cSchno`.
class Posschsfmt : public ui::StdForms {
    Q_OBJECT
public:
    Posschsfmt(db::DataSession& callerSession, QString& cSchno, QWidget* parent = nullptr);
    QLineEdit* name = nullptr;
    std::function<QString()> pickName;  // seekpossch unless set
    std::function<QString()> pickHit;   // lookpossch over the hits unless set
    void seekClick();
    void okClick();

private:
    QString& cSchno_;
};

}  // namespace hd::staff
