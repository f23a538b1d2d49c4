#pragma once
// Tabs in rows over a page frame. QTabBar keeps its tabs on one row and scrolls them, so a frame of
// many pages on a 1024 x 768 screen hides most of its tabs; this strip takes the bar's place (the
// frame's own bar is hidden) and lays the tabs out in rows, filled evenly, in the frame's page
// order. Each tab is a button "tab<n>" (n from 1) that shows its page; the button of the page on
// show is checked, however the page was chosen. Like the frame's own tabs, the buttons never take
// the focus, so a box being edited is left (and writes what it holds) only as its page goes.
//
//   auto* tabs = new ui::TabRows(Form1(), pages, 9);   // 27 pages: three rows of nine
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>
#include <vector>

namespace hd::ui {

class TabRows : public QWidget {
    Q_OBJECT
public:
    // At most `perRow` tabs a row. The captions are the frame's tab texts as they stand.
    TabRows(QWidget* parent, QTabWidget* pages, int perRow, const QString& name = "tabrows1");

    QPushButton* tab(int number) const;  // from 1; nullptr beyond the pages
    int count() const { return static_cast<int>(tabs_.size()); }
    int rowCount() const { return rows_; }

private:
    void sync(int current);

    QTabWidget* pages_;
    std::vector<QPushButton*> tabs_;
    int rows_ = 0;
};

}  // namespace hd::ui
