#pragma once
// The desk counter `tcounter` ("桌況櫃台"): every desk with its seats in a grid over a work table
// (desk number and the cell text of seats 1 … 10, the first N of 5/379-380 shown). In mode
// "入/出場" a free seat opens the seat check-in `tcustin`, a taken one asks and runs the seat exit
// into the cashier's open sale, after which the window answers lcFrontmk '1' and closes; in mode
// "換桌" two taps choose the old and the new position and 確認 moves or swaps the guests.
// It works in the cashier's data session and answers the cashier's DeskVars.
#include <QString>

#include "ui/forms/stdforms.h"
#include "visits/desk_vars.h"
#include "visits/desks.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace hd::ui {
class ListGrid;
}

namespace hd::visits {

class Tcounter : public ui::StdForms {
    Q_OBJECT
public:
    Tcounter(db::DataSession& cashier, DeskVars vars, QWidget* parent = nullptr);
    ~Tcounter() override;
    const DeskVars& vars() const { return vars_; }

    QString pgridtfile, pgridalias;  // the grid's work table
    ui::ListGrid* grid = nullptr;
    QLabel* mode = nullptr;       // "入/出場" or "換桌"
    QLineEdit* oldBox = nullptr;  // 原位置
    QLineEdit* newBox = nullptr;  // 換至
    QPushButton* button(const QString& name) const;

    bool changing() const;  // mode "換桌"
    // A tap on the grid's cell: column 0 is the desk, k is seat k.
    void cellTapped(int row, int column);
    void fill();           // 查詢桌位資料
    void changeClick();    // 換桌
    void confirmChange();  // 確認
    void clearChange();    // 清除
    void cancelChange();   // 取消
    void exitClick();      // 出場處理: the seat of the grid's current cell
    void closeClick();

private:
    // The seat exit of the guest the cell showed; another on the seat now is refused and the grid
    // filled again.
    void seatExitAt(int row, int column);
    // The batch the grid showed on a cell when it was last filled ("" for a free seat).
    std::string shownBatch(int row, int column) const;
    void showPositions();
    QWidget* changeRow_ = nullptr;  // 原位置, 換至 and their buttons, shown in mode "換桌"
    std::optional<Seat> oldPos_, newPos_;
    std::string oldShown_, newShown_;  // the batches the grid showed on them
    int shown_ = 0;                 // seat columns shown
    std::vector<DeskRow> picture_;  // the grid's rows as last filled, with the batch of every cell
    DeskVars vars_;
};

}  // namespace hd::visits
