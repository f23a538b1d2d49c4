#pragma once
// The touch shape the goods, catalogue, phrase, supplier and station windows share: the function
// bar (title, keyboard, teaching, help, adjust and the window's own pictures), the picture bar
// over the record command bar and navigator (whose own buttons stay out of sight), and a body for
// the window's fields. The window opens centred with every command allowed.
#include <QLabel>
#include <functional>

#include "ui/forms/cmdmenu.h"
#include "ui/forms/fpointer.h"
#include "ui/forms/function_bar.h"
#include "ui/forms/stdforms.h"
#include "ui/forms/touchbar.h"

namespace hd::ui {
class GetKey;
class FGetKey;
}  // namespace hd::ui

namespace hd::inventory {

class MasterWindow : public ui::StdForms {
    Q_OBJECT
public:
    ui::CmdMenu* bar = nullptr;
    ui::FPointer* nav = nullptr;
    ui::TouchBar* pics = nullptr;
    ui::FunctionBar* fun = nullptr;
    QWidget* body() const { return body_; }

    // A picture of the touch bar pressed as a finger would (mode test, then its button).
    void touch(const QString& picture) { pics->touch(picture); }

protected:
    // `caption`: the window's caption (audit log, help manual); `title`: what it shows inside.
    // `alias`: the master cursor the bars work over, `mainField` its key; `print`: a print picture.
    MasterWindow(const QString& formSet, const QString& caption, const QString& title, const QString& alias,
                 const QString& mainField, bool print, QWidget* parent,
                 db::DataSession* callerSession = nullptr);

    void initFormSet() override;
    // The input becomes the keyboard's target when it takes the focus.
    void track(QWidget* input, const QString& label = {});

    // A labelled field bound to "alias.field", its label `labelWidth` wide.
    ui::GetKey* field(QWidget* parent, const QString& name, const QString& caption, const QString& source,
                      int labelWidth = 96);
    // A key field of another table (or of the record itself with `mainKey`).
    ui::FGetKey* keyField(QWidget* parent, const QString& name, const QString& caption, const QString& source,
                          const QString& picker, const QString& table, const QString& key, const QString& tag,
                          bool mainKey, int labelWidth = 96);
    // A picture button beside a field, acting only while adding or editing.
    QPushButton* sidePicture(QWidget* parent, const QString& name, const QString& caption,
                             std::function<void()> act);

private:
    QWidget* body_ = nullptr;
};

// A small caption on the window's background.
QLabel* captionLabel(QWidget* parent, const QString& text, const QString& name = {});

// A display-only text beside a field (a name to a code), redrawn with the window's controls.
class ShownText : public QLabel, public ui::FrameworkControl {
    Q_OBJECT
public:
    ShownText(QWidget* parent, const QString& name, std::function<QString()> text);
    void refreshFromData() override;

private:
    std::function<QString()> text_;
};

}  // namespace hd::inventory
