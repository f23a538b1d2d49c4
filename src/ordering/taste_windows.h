#pragma once
// The picture-menu screen's windows, by name: the taste-set window `flavorform` (35 taste buttons
// within the set's fewest and most) and the promotion picker `getpromo`.
//
//   flavorform (top, left, menu number, item row, taste codes, item name, taste names): answers
//       {lTastemark, lcTemp_memo, lcTemp_memon, lnTemp_oaddprice}; lTastemark false when cancelled.
//   getpromo (lcPromono, [{promono, promname}, …]): answers {lcPromono}, blank for none.
#include <QString>
#include <QVariantList>
#include <memory>
#include <string>
#include <vector>

#include "ordering/host.h"
#include "ui/forms/stdforms.h"

class QLabel;
class QPushButton;

namespace hd::ordering {

void registerTasteWindows();

// While one stands, the taste-set window opened by name reads the opener's restaurant data (a
// screen whose data is on the server) instead of the working folder's own file.
class TasteWindowData {
public:
    explicit TasteWindowData(db::Database& rn);
    ~TasteWindowData();
    TasteWindowData(const TasteWindowData&) = delete;
    TasteWindowData& operator=(const TasteWindowData&) = delete;

private:
    db::Database* before_;
};

// The taste-set window over the restaurant data: the set of menu item (tsmno, pkno) in view, its
// 35 buttons filled from the taste list and marked from the codes it was opened with.
class TasteSetWindow : public ui::StdForms {
public:
    TasteSetWindow(db::Database& rn, const std::string& tsmno, long long pkno, const std::string& codes,
                   const QString& itemName, QWidget* parent = nullptr);

    FormSet& formSet() { return fs_; }
    std::vector<ButtonSlot>& buttons() { return slots_; }
    QPushButton* button(int n) const { return shown_.at(static_cast<size_t>(n)); }  // gflavbtn<n+1>
    void press(int n);
    void confirm();
    void cancel();
    bool confirmed() const { return confirmed_; }

private:
    void redraw();
    db::Database& rn_;
    FormSet fs_;
    std::vector<ButtonSlot> slots_;
    std::vector<QPushButton*> shown_;
    QLabel* names_ = nullptr;  // stextbox2
    bool confirmed_ = false;
};

}  // namespace hd::ordering
