// Window procedures, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "ui/forms/procedures.h"

namespace {

// Records the keys pressed in the widget it filters and returns false, so the events still reach
// it. The test sends keys through appendkey to a focused line edit and reads the first one back,
// expecting Down only for key 13 in modes 1 and 3. It then looks up a button by form and object
// name through isnullobj and isSenabled.
struct KeySpy : QObject {
    std::vector<int> keys;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) keys.push_back(static_cast<QKeyEvent*>(e)->key());
        return false;
    }
};

TEST(Procedures, AppendkeyIsNullObjAndEnabledPaths) {
    QWidget form;
    form.setObjectName("frmtest");
    auto* edit = new QLineEdit(&form);
    auto* btn = new QPushButton(&form);
    btn->setObjectName("cmdsave");
    btn->setEnabled(false);
    form.show();
    QApplication::setActiveWindow(&form);
    edit->setFocus();
    QApplication::processEvents();
    KeySpy spy;
    edit->installEventFilter(&spy);
    struct Case {
        int key, mode;
        bool down;
    };
    for (const Case& c : {Case{13, 1, true}, Case{13, 3, true}, Case{13, 2, false}, Case{9, 1, false}}) {
        // Emptied for each case, so that keys[0] can only come from this call.
        spy.keys.clear();
        hd::ui::appendkey(c.key, c.mode);
        QApplication::processEvents();
        EXPECT_EQ(!spy.keys.empty() && spy.keys[0] == Qt::Key_Down, c.down) << c.key << "/" << c.mode;
    }
    EXPECT_TRUE(hd::ui::isnullobj("frmtest.cmdsave"));
    EXPECT_FALSE(hd::ui::isnullobj("nosuch.x"));
    // isSenabled is checked only where the platform really made the form active.
    if (QApplication::activeWindow() == &form) {
        EXPECT_FALSE(hd::ui::isSenabled("frmtest.cmdsave.enabled"));
        btn->setEnabled(true);
        EXPECT_TRUE(hd::ui::isSenabled("frmtest.cmdsave.enabled"));
        EXPECT_FALSE(hd::ui::isSenabled("frmtest.nosuch.enabled"));
    }
}

}  // namespace
