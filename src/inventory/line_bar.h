#pragma once
// The line bar of a document window's entry panel, in place of the toolbar while the panel is
// open: 刪除一行, 關閉明細, 複製一行, 插入一行 run the window's own steps; 首行, 上頁, 下頁 and
// 末行 move through its line grid.
#include <QWidget>
#include <functional>

namespace hd::ui {
class XBrowse;
}

namespace hd::inventory {

class LineBar : public QWidget {
    Q_OBJECT
public:
    struct Steps {
        std::function<void()> deleteLine, closePanel, copyLine, insertLine;
    };
    LineBar(QWidget* parent, ui::XBrowse* grid, Steps steps, const QString& name = "detailbar");
    // The grid's line `row` (from 0) becomes current.
    void goLine(int row);

private:
    ui::XBrowse* grid_;
};

}  // namespace hd::inventory
