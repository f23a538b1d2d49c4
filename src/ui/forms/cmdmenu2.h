#pragma once
// The single-table command group `cmdmenu2`: save, undo, print, close, edit, search and adjust over
// one buffered table or view edited as a whole in a grid. There is no new and no delete: a line is
// dropped by blanking its key (`pdelkey`), and save deletes those rows and writes every row in one
// transaction, forced, so the last save wins over another station's changes to the same rows. A
// refused save keeps every typed line (and the window editing), so nothing is lost to a retry.
#include <QPushButton>
#include <QWidget>
#include <functional>

namespace hd::db {
class Cursor;
}

namespace hd::ui {

class StdForms;

class CmdMenu2 : public QWidget {
    Q_OBJECT
public:
    explicit CmdMenu2(QWidget* parent, const QString& name = "cmdmenu21");

    QString ptablename = "sales_v";
    // The rows deleted before a save: "<field>=space(<n>)", the rows whose key is blank (the
    // brackets and quotes of "('salesno=space(10)')" are allowed).
    QString pdelkey = "salesno=space(10)";
    bool pviewdbf = true;  // requery ptablename after a save and after undo
    bool psqlview = false;
    std::function<bool(db::Cursor&)> deletes;  // replaces pdelkey

    // What a window adds: the search and print steps (the group itself does neither).
    std::function<void()> seekprg, printprg;

    QPushButton* button(const QString& name) const;
    void browseState();
    void editState();

    bool saveClick();
    void abortClick();
    void prnClick();
    void closeClick();
    void editClick();
    void seaClick();
    void showClick();

    // Rows deleted by the last save's blank-key rule.
    int lastDeleted() const { return lastDeleted_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    StdForms* form() const;
    db::Cursor* table() const;
    bool blankKey(db::Cursor& c) const;
    void setFlags(int mode, bool updmode, bool setPos);
    void rightsCheck();
    int lastDeleted_ = 0;
};

}  // namespace hd::ui
