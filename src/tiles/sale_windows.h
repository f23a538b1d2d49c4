#pragma once
// The windows the sale tiles open that the installation may supply itself; where it does not, the
// least window that answers what the tile expects: the add-on pick `getitemg`, the people count
// `peopleadd`, the matching-promotion pick `getpromo`, the goods-group pick `lookpgitemno`, the
// promotion hints `lookpromorem` and the pack pick `lookpgood`. Each takes the press's variables as a map and
// answers a map.
#include <QVariantMap>

#include "ui/forms/stdforms.h"

class QLabel;
class QListWidget;

namespace hd::tiles {

// Registers the five in the window table.
void registerSaleWindows();

// getitemg: the add-on goods, the most that may be picked and a quantity (preset 1); OK answers
// lnRet_gqty and lnRet_ok 1 for a quantity from 1 to lnMaxqty, cancel lnRet_ok 0.
class AddOnPick : public ui::StdForms {
public:
    AddOnPick(const QVariantMap& vars, QWidget* parent = nullptr);
    QVariantMap answer() const { return answer_; }
    void step(int by);  // the quantity up or down by one
    void confirm();
    void cancel();

private:
    QVariantMap answer_;
    int qty_ = 1, max_ = 0;
    QLabel* qtyBox_;
};

// peopleadd: a people count from 0 up; OK answers lnPeopkeqty, cancel 0.
class PeopleCount : public ui::StdForms {
public:
    explicit PeopleCount(QWidget* parent = nullptr);
    QVariantMap answer() const { return answer_; }
    void step(int by);
    void confirm();
    void cancel();

private:
    QVariantMap answer_{{"lnPeopkeqty", 0}};
    int count_ = 0;
    QLabel* countBox_;
};

// getpromo, lookpgitemno, lookpromorem, lookpgood: a list of rows to choose one, several or none of.
class TileList : public ui::StdForms {
public:
    enum class Kind { Promotion, GroupMembers, Hints, Packs };
    TileList(Kind kind, const QVariantList& rows, QWidget* parent = nullptr);
    QVariantMap answer() const { return answer_; }
    QListWidget* list() const { return list_; }
    void confirm();
    void cancel();

private:
    Kind kind_;
    QVariantList rows_;
    QVariantMap answer_;
    QListWidget* list_;
};

}  // namespace hd::tiles
