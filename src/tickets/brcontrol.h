#pragma once
// The rental counter `brcontrol` (借還櫃台), in the data session of its opener (the cashier's): a
// board of 56 rental board tiles (ui::MgObj), paged by goods number under a kind box; a tile opens
// the lend or return dialog of loan_dialog.h.
#include <QLabel>
#include <QPushButton>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "tickets/loans.h"
#include "ui/forms/stdforms.h"

namespace hd::ui {
class GetKey;
class MgObj;
}  // namespace hd::ui

namespace hd::tickets {

class Brcontrol : public ui::StdForms {
    Q_OBJECT
public:
    explicit Brcontrol(db::DataSession& s, QWidget* parent = nullptr);
    ~Brcontrol() override;
    std::array<ui::MgObj*, kBoardTiles> gobj{};
    ui::GetKey* kind = nullptr;
    QLabel* pageLabel = nullptr;
    QPushButton *firstPic = nullptr, *prevPic = nullptr, *nextPic = nullptr, *lastPic = nullptr,
                *kindPic = nullptr, *closePic = nullptr;
    long long pnowpage = 0;
    std::function<QString()> pickKind;  // lookkind over the kinds unless set

    void firstPage();
    void prevPage();
    void nextPage();
    void lastPage();
    void kindClick();

private:
    std::string kindText() const;
    void fill(const std::vector<BoardItem>& items);
    void setLabel(long long pages);
    std::vector<std::string> opened_;
};

// The three by name; the board tiles open the dialogs through MgObj::setRentalWindows.
void registerRentalWindows();

}  // namespace hd::tickets
