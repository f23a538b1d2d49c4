#pragma once
// The base of the copy-from dialogs of the goods and supplier masters: a key of the table to copy
// from, its search picture, OK and cancel.
#include <QPushButton>
#include <functional>

#include "ui/controls/keyfields.h"
#include "ui/forms/stdforms.h"
#include "ui/grids/showgrid.h"

namespace hd::ui {
class FGetKey;
}  // namespace hd::ui

namespace hd::inventory {

// A copy-from dialog (goodref, supcopy): one key of its table, tested when the box is left, a
// search picture through the table's search dialog; OK answers the box at the key's width, also
// a typed key that is not on file, cancel "".
class CopyFrom : public ui::StdForms {
    Q_OBJECT
public:
    ui::FGetKey* key = nullptr;
    QPushButton *searchPic = nullptr, *okPic = nullptr, *cancelPic = nullptr;
    // The search picture's dialog: fills the caller variable, preset "".
    std::function<void(ui::CallerVar& found)> searchDialog;
    void searchClick();
    void okClick();
    void cancelClick();

protected:
    CopyFrom(const QString& name, const QString& title, const QString& keyCaption,
             const ui::KeyLookupOptions& options, int width, db::DataSession& callerSession, QWidget* parent);

private:
    int width_;
};

}  // namespace hd::inventory
