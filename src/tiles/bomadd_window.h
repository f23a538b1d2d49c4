#pragma once
// The kit window `bomadd`: the people-count tile hands it a kit (goods with `bommark` 1) with the
// key it took for the kit's line, and the window adds the kit's lines itself: the goods line under
// that key, then its component lines from the tiles' bill of materials, through the desk, recounted
// and shown. 取消 adds nothing; the key stays taken.
//
//   KitPress p = kitPressOf(vars);      // the press's values as the tile hands them over
//   addKit(host, p);                    // what 確定 does, without the window
#include <QVariantMap>
#include <string>
#include <vector>

#include "platform/text/decimal.h"
#include "tiles/tile_host.h"
#include "ui/forms/stdforms.h"

class QTableWidget;

namespace hd::tiles {

// What the tile hands the window: the goods, its price, cost and special tax, the quantity, the key
// it took (`pkno`) and the next line number.
struct KitPress {
    std::string goodno;
    Decimal price, cost, stax, qty{1};
    long long pkno = 0;
    Decimal lineNo;
};
KitPress kitPressOf(const QVariantMap& vars);

// The kit's lines into the host's sale: true when they stay. A goods the shop does not hold, stopped
// goods, a sale without keys left or totals the sale cannot hold add nothing (said).
bool addKit(TileHost& host, const KitPress& press);

// The window: the goods and its components; 確定 adds the lines, 取消 nothing.
class KitWindow : public ui::StdForms {
    Q_OBJECT
public:
    KitWindow(TileHost& host, KitPress press, QWidget* parent = nullptr);
    QTableWidget* components() const { return parts_; }
    bool added() const { return added_; }
    void confirm();
    void cancel();

private:
    TileHost& host_;
    KitPress press_;
    QTableWidget* parts_;
    bool added_ = false;
};

// Puts `bomadd` in the window table. It answers {"lnRet_ok": 1} when lines were added, else 0.
void registerKitWindow();

}  // namespace hd::tiles
