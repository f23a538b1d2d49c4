#pragma once
// The record command bar: new, search, edit, delete, close, save, undo, print and adjust over the
// buffers of one master and up to ten detail views, one transaction for each save or delete.
#include <QPushButton>
#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "core/outcome.h"

namespace hd::db {
class Cursor;
}

namespace hd::ui {

class StdForms;

// "存檔\<S" and the like: the caption shows the letter and Alt+letter presses the button.
QString accessCaption(const QString& caption, QChar key);

class CmdMenu : public QWidget {
    Q_OBJECT
public:
    explicit CmdMenu(QWidget* parent, const QString& name = "cmdmenu1");

    QString ptablename = "outp_v";
    std::array<QString, 10> pitemtables = {"opitem_v"};  // pitemtable, pitemtable2 … pitemtable9, pitemtablea
    QString pmainfield = "tradeno";
    // The delete asks "是否確定刪除?" first, No ready; off, the press deletes at once.
    bool pdelask = true;
    // With the site's mark for removed rows on (markRemovedRows), a delete of a view's row keeps
    // the row and marks it; off, the row goes whatever the site says.
    bool pkillmark = true;
    // A document of a master and its detail views (one to many): the details are written with the
    // master at each save, by their key whatever other stations did, and undone with it.
    bool potom = false;
    // The master is a view filled again after new, save, undo and a move; with potom its details
    // are filled again too, and a delete takes them with the master.
    bool pviewdbf = false;
    // A blank main key is tested again at save like any other: a second blank key is refused.
    bool ptestblank = false;

    // What a window adds to the bar's actions.
    std::function<void()> seekprg, printprg;  // the search and print steps
    std::function<bool()> beforeSave;         // false stops the save (the window has said why)
    // Runs inside the save's write transaction, before the rows are written: what must be read and
    // written under the lock (a number made from the rows stored). A no refuses the save: nothing is
    // written, and what it says is shown once the transaction is rolled back (no box stands while
    // other stations wait on the lock), before afterSave(false).
    std::function<core::Reply()> inSave;
    std::function<void(bool ok)> afterSave;
    std::function<void()> afterNew, afterEdit, afterUndo, afterDelete;
    // Asked inside the delete's write transaction, after the question: an outcome refuses the
    // delete (nothing is deleted, and it is shown once the transaction is let go); none lets it go on.
    std::function<core::Outcome()> deleteRefusal;

    QPushButton* button(const QString& name) const;
    // Eight two-character codes: N/1 new, S/2 search, E/3 edit, D/4 delete, I/5 save, A/6 undo,
    // P/7 print and adjust, C/8 close; '0' disables. "ALL" first: the browse state.
    void onoffcmd(const QStringList& codes);
    // Four codes for the navigator: T/1 first, B/2 previous, N/3 next, E/4 last. "ALL": all on.
    void onoffpor(const QStringList& codes);
    void browseState();
    void editingState();

    // The actions of the nine buttons.
    void newAction();
    void searchAction();
    void editAction();
    void deleteAction();
    void closeAction();
    bool saveAction();
    void undoAction();
    void printAction();
    void adjustAction();

    // The end of a search step: the master read again (rows other stations saved meanwhile count)
    // and moved to the row whose main field equals `key` (texts exactly, trailing blanks aside),
    // else to its first row; the master becomes the selected alias and the form is redrawn.
    void goToKey(const std::string& key);

    // The save error code of the last save: master, then the ten detail slots; '0' failed.
    const QString& lastSaveCode() const { return saveCode_; }

signals:
    // The bar's or the navigator's buttons changed state: picture bars and windows follow it.
    void stateChanged();

private:
    StdForms* form() const;
    db::Cursor* master() const;
    std::vector<db::Cursor*> details() const;
    bool masterTableBuffered() const;
    void navigatorEnabled(bool on);
    void focusKey();
    QString logDocument() const;
    // A new row's key already on file (tested inside the save's write transaction).
    bool keyTaken();
    QString saveCode_ = QString(11, '1');
};

}  // namespace hd::ui
