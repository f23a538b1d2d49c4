#pragma once
// The table-layout screen: the tables of one area as table buttons on a floor plan, the command
// buttons that set the command a press acts on and carry out clear, keep, merge and merged
// checkout from the picks, and layout editing (a press shows the table's layout fields; with
// move or resize on, a drag moves or resizes a table, and the places are saved together). It is
// the host (`TableHost`) of the table buttons of table_button.h, or of the simple table buttons
// of simple_table.h, one kind per screen.
#include <QWidget>
#include <functional>
#include <map>
#include <set>

#include "ordering/table_button.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QHBoxLayout;
class QVBoxLayout;

namespace hd::ordering {

class FloorPlan;

// One table button on the plan, drawn from its state.
class TableFace : public QWidget {
public:
    TableFace(FloorPlan& plan, long long pkno, QWidget* parent);
    long long pkno() const { return pkno_; }
    void sync();   // place and repaint from the state
    void click();  // the press, as a touch on it does

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    FloorPlan& plan_;
    long long pkno_;
    QPoint grab_;
    QRect start_;
    bool dragging_ = false, moved_ = false;
};

class FloorPlan : public QWidget, public TableHost {
public:
    enum class Kind { Tables, Slots };  // table buttons (one row a table) or simple ones (25 slots)
    FloorPlan(db::Database& restaurant, Kind kind, QWidget* parent = nullptr);

    // Shows the tables of an area (its number); the buttons are made again.
    void showArea(const std::string& areano);
    // Draws every button again from the stored rows (the refresh timer's work); false, with the
    // buttons as they were, when the file could not be read.
    bool reload();
    // Sets the command a press acts on, clearing the picks of the last one.
    void setCommand(int pcmdtype);
    // Carries out the command over the picks (clear, keep, merge, merged checkout).
    void execute();
    // Layout editing on or off; moving and resizing while it is on.
    void setEditing(bool on);
    void setMoving(bool on);
    void setResizing(bool on);
    // Saves the places of the tables moved or resized since the last save.
    bool saveLayout();

    TableFace* face(long long pkno) const;
    QLineEdit* layoutBox(int n) const;  // getkey2 … getkey11
    Kind kind() const { return kind_; }
    void setClock(std::function<int()> nowSeconds) { clock_ = std::move(nowSeconds); }
    void setColours(const TableColours& c) { colours_ = c; }
    QTimer* timer() const { return timer1_; }

    // TableHost
    db::Database& restaurant() override { return rn_; }
    TableCommand& command() override { return cmd_; }
    const TableColours& colours() const override { return colours_; }
    TableButtonState* button(long long pkno) override;
    TableButtonState& addButton(long long pkno) override;
    void removeButton(long long pkno) override;
    void startTimer() override;
    void stopTimer() override;
    void showLayoutFields(const TableFullRow& row) override;
    int nowSeconds() const override;
    int amountDecimals() const override;
    void refresh() override;
    QWidget* owner() override { return this; }

    // For the faces.
    void pressed(long long pkno);
    void placed(long long pkno, const QRect& r);  // a drag ended at r

private:
    void buildCommandBar(QHBoxLayout* bar, Kind kind);
    void buildSecondRow(QVBoxLayout* all, QHBoxLayout* bar, Kind kind);
    void buildTableArea(QVBoxLayout* all, Kind kind);
    void loadAreasAndStart(Kind kind);
    void clearPicks();
    void updateCaption();
    db::Database& rn_;
    Kind kind_;
    TableCommand cmd_;
    TableColours colours_;
    std::map<long long, TableButtonState> buttons_;
    std::map<long long, TableFace*> faces_;
    std::set<long long> moved_;
    bool editing_ = false;
    std::function<int()> clock_;
    QWidget* tablectn_ = nullptr;
    QTimer* timer1_ = nullptr;
    QComboBox* areas_ = nullptr;
    QLabel* caption_ = nullptr;
    QPushButton *addMode_ = nullptr, *lockHandling_ = nullptr;
    QWidget* editBox_ = nullptr;
    std::map<int, QLineEdit*> getkey_;
};

}  // namespace hd::ordering
