// The touch sizes the program gives every button of every window (installTouchTargets), measured
// as drawn on an offscreen window: heights a finger can take, and the captions of check boxes and
// radio buttons whole beside the touch-sized marks the controls draw, and marks a finger can aim at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include "support/fit_check.h"
#include "ui/controls/controls.h"

using namespace hd;

TEST(TouchTargets, EveryButtonIsTouchHighAndEveryMarkShowsItsCaptionWhole) {
    ui::installTouchTargets();
    QWidget window;
    window.setObjectName("marks");
    auto* outer = new QHBoxLayout(&window);

    // In a layout: a framed panel of a fixed width whose first column is wide, as the goods
    // master's flags beside the photo (two short captions in the narrow column).
    auto* panel = new QFrame(&window);
    panel->setObjectName("flags");
    panel->setStyleSheet("QFrame#flags{border:1px solid #9ab;border-radius:6px;}");
    panel->setFixedWidth(320);
    auto* grid = new QGridLayout(panel);
    const char* const captions[][2] = {{"計時商品", "票券"}, {"租用", "場地"}};
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col)
            grid->addWidget(new ui::ChkBox(panel, QString("chk%1%2").arg(row).arg(col), captions[row][col]), row, col);
    auto* wide = new QPushButton("單位時數", panel);
    wide->setMinimumWidth(230);
    grid->addWidget(wide, 2, 0);
    // An option group's buttons, in the layout of their own.
    auto* choice = new ui::OpKey(panel, "opkey1", 3);
    choice->setCaptions({"外加", "內含", "免稅"});
    grid->addWidget(choice, 3, 0, 1, 2);
    outer->addWidget(panel);

    // Placed by hand, at the width the style's size hint gives them.
    auto* free = new QWidget(&window);
    free->setMinimumSize(200, 120);
    auto* placed = new ui::ChkBox(free, "placed", "票券");
    placed->setGeometry(0, 0, placed->sizeHint().width(), 30);
    // A box whose window set its font alone (a sheet that replaces the framework box's touch-sized
    // mark) and a plain radio button with the style's own small mark: both drawn with a mark a
    // finger can aim at.
    auto* fontOnly = new ui::ChkBox(free, "fontonly", "預取");
    fontOnly->setStyleSheet("font-size:17px;");
    fontOnly->move(0, 40);
    auto* plain = new QRadioButton("是", free);
    plain->setObjectName("plain");
    plain->move(0, 80);
    outer->addWidget(free);

    window.show();
    QApplication::processEvents();

    for (const std::string& f : hdtest::fitFaults(window)) ADD_FAILURE() << f;
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
        EXPECT_GE(b->height(), ui::kTouchHeight) << b->objectName().toStdString();
}
