#pragma once
// The process-product tile of a sale screen: a press adds an ordinary goods as the goods tile does,
// and a process product (its `prmark` not 0 in the tiles' data) opens the process form, then adds
// the product's line and one line for each process step chosen, all under one press-group key.
//
//   pressProcessTile(host, "P100");
#include <QVariantMap>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/database.h"
#include "platform/text/decimal.h"
#include "tiles/goods_tile.h"
#include "tiles/tile_host.h"

namespace hd::tiles {

// One first-level item of the product as the process form sees it (its row of the item table).
struct ProcessItem {
    long long pkno = 0;
    std::string mkno, mkname;
    std::string mkspec;  // blank when the form opens; the form may fill it
    int chomk = 0;       // 1: chosen
    Decimal saleprice;
    std::string mkspec2, pklist2, pklist3;
};

// What passes to and from the process form `prbom1` / `prbom1k`: the product's items and the
// variables the form finds and leaves.
struct ProcessForm {
    std::string goodno, goodname;  // the product, for the form's caption
    std::vector<ProcessItem> items;
    Decimal lnTradeqty{1}, lnSaleprice, lnPrtradeqty, lnPramount;
    int lnCancelmk = 0;  // not 0: the cashier confirmed
    std::string lcPklist2, lcPklist3;
};
// The form's variables as the window table carries them (one map, the items under
// "cTaliasprbitem"), and back.
QVariantMap toVariables(const ProcessForm& f);
ProcessForm fromVariables(const QVariantMap& m);

// A sale screen placing process-product tiles: the tiles' data file, the process form, and where
// the item lists of a process product's lines are kept (the sale's lines have no field for them).
class ProcessHost : public TileHost {
public:
    virtual db::Database& tileData() = 0;
    // Opens the form by name through the window table, modal over the host.
    virtual void openProcessForm(const std::string& name, ProcessForm& form);
    virtual void keepProcessLists(long long /*pkno*/, const std::string& /*pklist1*/,
                                  const std::string& /*pklist2*/, const std::string& /*pklist3*/) {}
};

// The press. Nothing for an empty code. True when lines were added or raised.
bool pressProcessTile(ProcessHost& host, std::string_view code);

class ProcessTile : public GoodsTile {
public:
    ProcessTile(ProcessHost& host, const QString& name, QWidget* parent = nullptr)
        : GoodsTile(host, name, parent, Kind::Plain), host_(host) {}
    void press() override { pressProcessTile(host_, pgoodno); }

private:
    ProcessHost& host_;
};

}  // namespace hd::tiles
