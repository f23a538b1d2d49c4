/*
 * Lays out a title and a set of pictures, each kept as an entry of button, action and mode test. A
 * click goes through touch, which looks the entry up by name and tests the mode before it acts;
 * sync applies the same test to the enabled states. sync runs after each picture is added, on the
 * form's mode change and after the bar is shown.
 */
#include "ui/forms/function_bar.h"

#include <QGridLayout>
#include <QLabel>
#include <QTimer>

#include "core/globals.h"
#include "core/named/basic.h"
#include "ui/controls/dialog_kit.h"
#include "ui/dialogs/ebook.h"
#include "ui/forms/adjust.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/stdforms.h"
#include "ui/forms/tutorial.h"

namespace hd::ui {

FunctionBar::FunctionBar(StdForms& f, const QString& formSetName, const QString& title, QWidget* parent,
                         const QString& name, int columns)
    : QWidget(parent), f_(f), formSet_(formSetName), columns_(columns) {
    setObjectName(name);
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setSpacing(6);
    title_ = titleLabel(this, title);
    title_->setVisible(!title.isEmpty());
    if (columns_ > 0) {
        grid_->addWidget(title_, 0, 0, 1, columns_);
    } else {
        grid_->addWidget(title_, 0, 0);
        // The empty column 1 takes the spare width, which pushes the pictures, from column 2 on,
        // to the right.
        grid_->setColumnStretch(1, 1);
    }
    addPicture(
        "keybtn", tr2("鍵盤", "Keyboard"), [this] { keyboardButton(f_); }, editing, "keyboard.jpg");
    addPicture(
        "teachbtn", tr2("教學", "Teach"), [this] { openTutorial(formSet_); }, {}, "teach.jpg");
    addPicture(
        "helpbtn", tr2("說明", "Help"),
        [this] { Ebook::help(manual.isEmpty() ? f_.windowTitle() : manual, &f_, &f_.session()); }, {},
        "help.jpg");
    // The adjust member is read at the touch, so a window may set it after building the bar.
    addPicture(
        "adjbtn", tr2("調整", "Modi"),
        [this] {
            if (adjust)
                adjust();
            else
                adjustFromCommandBar(f_);
        },
        {}, "showbtn.jpg");
    connect(&f_, &StdForms::modeChanged, this, [this](int) { sync(); });
    sync();
}

QPushButton* FunctionBar::picture(const QString& name) const {
    for (const Entry& e : entries_)
        if (e.button->objectName() == name) return e.button;
    return nullptr;
}

QPushButton* FunctionBar::addPicture(const QString& name, const QString& caption, std::function<void()> act,
                                     Modes acts, const QString& siteFile) {
    QPushButton* b = touchPicture(this, name, caption, siteFile.isEmpty() ? name + ".jpg" : siteFile, 84, 56);
    const int i = static_cast<int>(entries_.size());
    // Row 0 belongs to the title: with 3 columns the fifth picture (i = 4) goes to row 2, column
    // 1.
    if (columns_ > 0)
        grid_->addWidget(b, 1 + i / columns_, i % columns_);
    else
        grid_->addWidget(b, 0, 2 + i);
    entries_.push_back({b, std::move(act), std::move(acts)});
    connect(b, &QPushButton::clicked, this, [this, name] { touch(name); });
    sync();
    return b;
}

// Names must be unique, as the first match ends the search. The mode is tested here as well
// because a caller can come in without the button, and a refused touch leaves pending input
// uncommitted.
void FunctionBar::touch(const QString& name) {
    for (const Entry& e : entries_) {
        if (e.button->objectName() != name) continue;
        if (e.acts && !e.acts(f_.pcondflag)) return;
        if (e.button->isHidden()) return;
        f_.commitPendingInput();
        if (e.act) e.act();
        return;
    }
}

// An entry without a mode test is enabled in every mode. The lookup of adjbtn gives null while the
// constructor is still adding the pictures before it, hence the test.
void FunctionBar::sync() {
    for (const Entry& e : entries_) e.button->setEnabled(!e.acts || e.acts(f_.pcondflag));
    // As the command bar's adjust button: switched off by the site, or by the window's rights; a
    // picture hidden (here or by the window) never shows again.
    if (QPushButton* adj = picture("adjbtn");
        adj && (settings::on(settings::named::adjustHidden) || !f_.allowed(7)))
        adj->hide();
}

void FunctionBar::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // After the window's rights pass, which runs once the window shows.
    QTimer::singleShot(0, this, &FunctionBar::sync);
}

}  // namespace hd::ui
