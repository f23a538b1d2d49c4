#pragma once
// A framework box with steps of the window's own: one before the box's own leave step (its test
// and write), which may keep the focus in the box, one after it passed, and a double click in
// place of the box's own (a phrase, a date, a key's picker).
#include <functional>

#include "ui/controls/controls.h"
#include "ui/controls/keyfields.h"

namespace hd::inventory {

template <class Box>
class Hooked : public Box {
public:
    using Box::Box;
    std::function<bool()> beforeLeave;  // false: the box keeps the focus
    std::function<void()> afterLeave;
    std::function<void()> onDoubleClick;

protected:
    bool leaving() override {
        if (beforeLeave && !beforeLeave()) return false;
        if (!Box::leaving()) return false;
        if (afterLeave) afterLeave();
        return true;
    }
    void doubleClicked() override {
        if (onDoubleClick)
            onDoubleClick();
        else
            Box::doubleClicked();
    }
};

using HookedBox = Hooked<ui::STextBox>;
using HookedKey = Hooked<ui::KeyBox>;

}  // namespace hd::inventory
