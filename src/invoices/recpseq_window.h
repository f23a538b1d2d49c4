#pragma once
// The allocation master `recpseq` (發票配號資料) over RECPSEQ and its search dialog `recpisfmt`. The
// window shows the triplicate track; a save copies it into the duplicate track, and is refused
// when the current number would lie below a number already handed out on either track.
#include <functional>

#include "inventory/master_window.h"
#include "inventory/search_dialogs.h"
#include "invoices/recpseq.h"

class QGridLayout;

namespace hd::ui {
class ChkBox;
class FGetKey;
class GetKey;
}  // namespace hd::ui

namespace hd::invoices {

// The allocation of the cursor's current row, as its buffer holds it.
Allocation allocationOf(db::Cursor& c);

class Recpseq : public inventory::MasterWindow {
    Q_OBJECT
public:
    explicit Recpseq(QWidget* parent = nullptr);
    db::Cursor& row();

    ui::FGetKey *tradeno = nullptr, *titleno = nullptr;
    ui::GetKey *datadate = nullptr, *brecpmoth = nullptr, *erecpmoth = nullptr, *rphead3 = nullptr,
               *init3 = nullptr, *final3 = nullptr, *nowcount3 = nullptr;
    inventory::ShownText* titlename = nullptr;
    ui::ChkBox* premark = nullptr;
    QPushButton* datePic = nullptr;

    // The search dialog (recpisfmt unless set), answering through cTradeno.
    std::function<void(ui::CallerVar& cTradeno)> searchDialog;

    void searchAction();
    // The fetch picture: the government track import or the provider's range fetch, by name.
    void fetchClick();

    // The number is typed (string 2 position 203 '1') rather than taken from the counter.
    static bool typedNumbering();
    // The provider hands out the track and range, which then cannot be typed (6/260 '0').
    static bool trackLocked();

private:
    void buildNumberAndSellerRows(QWidget* b, QGridLayout* grid, const auto& narrow);
    void buildTrackRows(QWidget* b, QGridLayout* grid, const auto& narrow, const auto& pair);
    void bindPicturesAndBar();
    bool beforeSave();
    core::Reply inSave();
    // The master's own checks of the row as typed, against the row as stored now; nothing passes.
    core::Outcome saveRefusal();
    // What refused the save inside its write transaction, shown once the transaction is rolled back.
};

// recpisfmt: one allocation number field (its picker seekrecpseq, its search picture the same from
// the start) and the keyboard picture; OK answers the number in cTradeno.
class Recpisfmt : public inventory::KeySearch {
    Q_OBJECT
public:
    Recpisfmt(db::DataSession& s, ui::CallerVar& cTradeno, QWidget* parent = nullptr);
};

// The key field over RECPSEQ, its picker seekrecpseq.
ui::KeyLookupOptions allocationKey();
// The key field over COMPANY, its picker seekcompany.
ui::KeyLookupOptions companyKey();

}  // namespace hd::invoices
