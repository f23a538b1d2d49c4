#pragma once
// The data-folder console `autondx` "系統資料索引管理系統" on the maintenance panel `gendbc`: re-index
// and pack of the 56 tables of the four databases ("@…", "ZAP", "DEMO", "#table@command"), and the
// structure update from "BAK\" (the file brought to this version's catalogue in place), "SMP\" or a
// typed folder (the tables filled from the data file there by field name) or "NEW" (all empty).
// Every run takes the whole data file first and is one transaction; the structure update copies the
// file into bak and a dated folder of it before it changes anything.
#include <QPushButton>
#include <vector>

#include "ui/forms/stdforms.h"
#include "ui/maintenance/dbmaint.h"

namespace hd::ui {
class Gendbc;
}

namespace hd::schema {

// The console's table list: database by database (LQ, YF, HK, OI), names as the "#" form
// compares them, letter case included.
const std::vector<ui::DbTables>& autondxTables();

// The structure update without a window, over job.databases (the list above when empty) of
// job.data. Done: completed (the file is this version's); InUse: another process holds the file.
ui::MaintResult autondxUpdate(const ui::DbMaintJob& job);

class Autondx : public ui::StdForms {
    Q_OBJECT
public:
    explicit Autondx(QWidget* parent = nullptr);

    ui::Gendbc* panel() const { return panel_; }
    QPushButton* maintainPicture() const { return maintain_; }
    QPushButton* updatePicture() const { return update_; }
    QPushButton* quitPicture() const { return quit_; }
    // Whether a structure update was completed before the console closed.
    bool updated() const { return updated_; }
    // The sign-in asked when an operator command or ZAP finds no back-office user.
    std::function<bool()> signIn;

private:
    static int total();
    ui::DbMaintJob job();
    void maintainClick();
    void updateClick();

    ui::Gendbc* panel_;
    QPushButton *maintain_, *update_, *quit_;
    bool updated_ = false;
};

// The console of the version upgrade (StartupHooks::autondx): true when a structure update was
// completed in it. A sign-in made in it ends with it.
bool runAutondxAtStartup();

}  // namespace hd::schema
