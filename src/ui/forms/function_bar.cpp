#include "ui/forms/function_bar.h"

#include <QHBoxLayout>
#include <QLabel>

#include "ui/controls/dialog_kit.h"
#include "ui/dialogs/ebook.h"
#include "ui/forms/adjust.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/stdforms.h"
#include "ui/forms/tutorial.h"

namespace hd::ui {

FunctionBar::FunctionBar(StdForms& f, const QString& formSetName, const QString& title, QWidget* parent,
                         const QString& name)
    : QWidget(parent), f_(f), formSet_(formSetName) {
    setObjectName(name);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(6);
    title_ = new QLabel(title, this);
    title_->setObjectName("titlelabel");
    title_->setStyleSheet("font-size:26px;font-weight:bold;color:#1f4f6b;");
    row_->addWidget(title_);
    row_->addStretch(1);
    addPicture(
        "keybtn", tr2("鍵盤", "Keyboard"), [this] { keyboardButton(f_); }, editing);
    addPicture("teachbtn", tr2("教學", "Teach"), [this] { openTutorial(formSet_); });
    addPicture("helpbtn", tr2("說明", "Help"),
               [this] { Ebook::help(manual.isEmpty() ? f_.windowTitle() : manual, &f_); });
    addPicture("adjbtn", tr2("調整", "Modi"), [this] {
        if (adjust)
            adjust();
        else
            adjustFromCommandBar(f_);
    });
    connect(&f_, &StdForms::modeChanged, this, [this](int) { sync(); });
    sync();
}

QPushButton* FunctionBar::picture(const QString& name) const {
    for (const Entry& e : entries_)
        if (e.button->objectName() == name) return e.button;
    return nullptr;
}

QPushButton* FunctionBar::addPicture(const QString& name, const QString& caption, std::function<void()> act,
                                     Modes acts) {
    QPushButton* b = touchButton(this, name, caption, 84, 56);
    row_->addWidget(b);
    entries_.push_back({b, std::move(act), std::move(acts)});
    connect(b, &QPushButton::clicked, this, [this, name] { touch(name); });
    sync();
    return b;
}

void FunctionBar::touch(const QString& name) {
    for (const Entry& e : entries_) {
        if (e.button->objectName() != name) continue;
        if (e.acts && !e.acts(f_.pcondflag)) return;
        f_.commitPendingInput();
        if (e.act) e.act();
        return;
    }
}

void FunctionBar::sync() {
    for (const Entry& e : entries_) e.button->setEnabled(!e.acts || e.acts(f_.pcondflag));
}

}  // namespace hd::ui
