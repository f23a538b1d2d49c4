#pragma once
// A framework box with steps of the window's own: one before the box's own leave step (its test
// and write), which may keep the focus in the box, one after it passed, and a double click in
// place of the box's own (a phrase, a date, a key's picker).
#include <QRegularExpressionValidator>
#include <functional>

#include "core/numbers.h"
#include "platform/text/cp950.h"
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

// An amount box: its number shown with thousands separators at `decimals()` places, typed with or
// without the separators.
class AmountBox : public HookedBox {
public:
    AmountBox(QWidget* parent, const QString& name, std::function<int()> decimals)
        : HookedBox(parent, name), decimals_(std::move(decimals)) {
        setValidator(
            new QRegularExpressionValidator(QRegularExpression("\\s*-?[\\d,]*(\\.\\d*)?\\s*"), this));
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    void refreshFromData() override {
        HookedBox::refreshFromData();
        if (auto v = binding.value(this)) {
            setText(QString::fromStdString(
                std::string(cp950::trim(core::getcomma(v->number(), 14, decimals_ ? decimals_() : 0)))));
            setModified(false);
        }
    }
    void commitToData() override {
        if (isModified()) {
            QString t = text();
            setText(t.remove(','));
            setModified(true);
            HookedBox::commitToData();
            refreshFromData();  // the stored number, with its separators again
        }
    }

private:
    std::function<int()> decimals_;
};

}  // namespace hd::inventory
