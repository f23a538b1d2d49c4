#pragma once
// The split form `sptable` ("拆桌"): how many tables one table becomes (2 to 6). The table keeps
// its own number and the parts take its number with "-1", "-2" …; together they share the table's
// place in a grid. It answers the resulting tables, the table itself first, each a map of tableno,
// tbtop, tbleft, tbwidth, tbHeight and tbpamt (guests per part), or nothing when abandoned.
#include <QVariantList>
#include <vector>

#include "ordering/tables.h"
#include "ui/forms/stdforms.h"

class QLabel;

namespace hd::ordering {

// The tables of a split into `count` of the table `tableno` at the given place.
std::vector<SplitPart> splitLayout(const std::string& tableno, int top, int left, int width, int height,
                                   int count);

class Sptable : public ui::StdForms {
public:
    // The table's number, area and key, and its place (top, left, width, height).
    Sptable(const QVariantList& args, QWidget* parent = nullptr);
    void setCount(int n);
    int count() const { return count_; }
    void okClick();
    void cancelClick();

private:
    void redraw();
    std::string tableno_;
    int top_ = 0, left_ = 0, width_ = 80, height_ = 60;
    int count_ = 2;
    QLabel* parts_ = nullptr;
    QWidget* preview_ = nullptr;
};

}  // namespace hd::ordering
