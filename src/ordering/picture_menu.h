#pragma once
// The picture-menu ordering screen's buttons: the menu buttons on kindctn, the item buttons on
// goodctn and the pager of each list. An item press adds the item to the open sale (the cashier's
// SaleDesk) with its quantity, tastes, weight, set items and paired promotion, then recounts and
// shows the order on the screen's boxes, the pole display and the customer display.
#include <optional>
#include <string>
#include <vector>

#include "cashier/sale_desk.h"
#include "core/outcome.h"
#include "ordering/host.h"
#include "ordering/order_display.h"
#include "ui/forms/show_outcome.h"

namespace hd::ordering {

// What the taste-set window `flavorform` is opened with and answers (lTastemark, lcTemp_memo,
// lcTemp_memon, lnTemp_oaddprice).
struct TasteSetCall {
    std::string tsmno;
    long long pkno = 0;
    std::string fsetno;  // the item's taste set
    std::string name;    // the item's name
};
struct TasteAnswer {
    bool confirmed = false;
    std::string memo, names;
    Decimal addprice;
};

// A paired promotion offered for the item pressed.
struct PromoRow {
    std::string promono, promname, mrnmno;
    long long mpkno = 0;
    int promt2 = 0;
    Decimal mprice, mdis;
};

// The windows and the scale reader an item press uses; each answers as its caller expects.
class PictureWindows {
public:
    virtual ~PictureWindows() = default;
    // The quantity keypad `qtyadd` (113, 447, starting at 1): nullopt when cancelled.
    virtual std::optional<Decimal> quantity() = 0;
    virtual TasteAnswer tasteSet(const TasteSetCall& call) = 0;
    // The promotion picker `getpromo`: the promotion number chosen, blank for none.
    virtual std::string promotion(const std::vector<PromoRow>& offered) = 0;
    // One reading of the scale on `port`: its answer, nullopt when it gave none.
    virtual std::optional<std::string> readWeight(int port) = 0;
};

// A picture-menu (and taste-panel) screen: an ordering host over the cashier's open sale.
class PictureHost : public OrderingHost, public ui::SpeakingHost {
public:
    virtual cashier::SaleDesk& desk() = 0;
    virtual const OrderSettings& settings() const = 0;
    virtual OrderBoxes& boxes() = 0;
    virtual PolePorts& poles() = 0;
    virtual PictureWindows& windows() = 0;
    // After a press: the order grid drawn again with its cursor one row below where it stood.
    virtual void focusOrder() {}
    // What an item press says on its way (the quantity left, no weight, the keys run out, what the
    // sale cannot hold, the data not read) goes through tell (ui::SpeakingHost).
};

// What the filler wrote on an item button.
struct PictureItem {
    std::string pgoodname, prnmenuno;
    long long prngno = 0;
    Decimal pprice;
    bool pimgmk = false;  // the button shows its picture
};

// The list presses answer no, with kNoChannel for the window to show, when the data cannot be
// read; what they did by then stays.

// The host's first page of menus on kindctn (page count, page 1, the pager in mode 1).
core::Reply showPictureMenus(PictureHost& host);
// A menu button: the menu current and its first page of items on goodctn.
core::Reply pictureMenuPress(PictureHost& host, const std::string& tsmno);
// The pager of either list: mode 1 the menus, 2 the items of the current menu; other modes only
// hand the focus back to the order.
core::Reply picturePagerPress(PictureHost& host, int ppmode, bool forward);
// An item button. False when it stopped early: the keypad gave 0, the scale gave no weight, the
// sale has no line key left, its lines or totals would not fit their fields (the press then adds
// nothing), or the data could not be read; each said through the host's tell.
bool pictureItemPress(PictureHost& host, const PictureItem& item);

// The weight text of a weight in taels: whole catties, whole taels and the tenth of a tael
// ("1斤4兩", "4兩5").
std::string weightText(const Decimal& taels);

}  // namespace hd::ordering
