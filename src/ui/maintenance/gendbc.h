#pragma once
// The database maintenance panel `gendbc` of an operator console: the warning text, the folder or
// command box "暫存目錄", the maintain, structure-update and quit buttons, and a progress bar with
// its percentage. The owner names the database and its tables through pTablelist (or sets them
// before a button is pressed); the work itself is in dbmaint.h.
//
//   auto* p = new ui::Gendbc(Form1());   // gendbc1
//   p->ptablecount = 3;
//   p->pTablelist = [](ui::Gendbc& g) { g.cDbcname = "LQ"; g.cTables = {"CTM", "GOODS", "OUTP"}; };
#include <QFrame>
#include <QStringList>
#include <functional>

#include "ui/maintenance/dbmaint.h"

class QLabel;
class QPushButton;

namespace hd::ui {

class GetKey;
class SLabel;
class STextBox;

class Gendbc : public QWidget {
    Q_OBJECT
public:
    explicit Gendbc(QWidget* parent, const QString& name = "gendbc1");

    int ptablecount = 0;
    // The publics of the panel: the database and its N tables.
    QString cDbcname;
    QStringList cTables;
    std::function<void(Gendbc&)> pTablelist;
    // The owner's versions of the two work buttons; empty: the panel's own.
    std::function<void(Gendbc&)> maintainButton, updateButton;

    QFrame* Shape1;
    SLabel *Slabel1, *Slabel2, *Slabel3, *Slabel4;
    QPushButton *Scmdbtn1, *Scmdbtn3, *Scmdbtn4;
    STextBox* Stextbox1;  // the percentage
    QFrame* Shape2;       // the progress bar
    GetKey* Getkey1;      // folder or command
    QLabel *Image1, *Image2;

    // '1' when a listed table is open in the window's data session.
    QString pcheckdbf();
    void maintainClick();  // Scmdbtn1
    void updateClick();    // Scmdbtn3
    void quitClick();      // Scmdbtn4
    // Shows the progress after table n of N.
    void showProgress(int n, int total);
    MaintResult lastResult() const { return last_; }

private:
    DbMaintJob job();
    void finish(MaintResult r);
    MaintResult last_ = MaintResult::Done;
};

}  // namespace hd::ui
