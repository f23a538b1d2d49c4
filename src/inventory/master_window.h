#pragma once
// The touch shape the goods, catalogue, phrase, supplier and station windows share: the function
// bar (title, keyboard, teaching, help, adjust and the window's own pictures), the picture bar
// over the record command bar and navigator (whose own buttons stay out of sight), and a body for
// the window's fields. The window opens centred with every command allowed.
#include <QLabel>
#include <functional>

#include "platform/text/cp950.h"
#include "platform/text/dates.h"
#include "ui/forms/cmdmenu.h"
#include "ui/forms/fpointer.h"
#include "ui/forms/function_bar.h"
#include "ui/forms/stdforms.h"
#include "ui/forms/touchbar.h"
#include "ui/grids/showgrid.h"

namespace hd::ui {
class GetKey;
class FGetKey;
struct KeyLookupOptions;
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

    // The date picture's picker over the master's entry date `datadate`: the calendar unless set;
    // it answers the date it was given when cancelled.
    std::function<Date(const Date&)> datePicker;
    void dateClick();

protected:
    // `caption`: the window's caption (audit log, help manual); `title`: what it shows inside.
    // `alias`: the master cursor the bars work over, `mainField` its key; `print` and `search`:
    // whether the window has those commands.
    MasterWindow(const QString& formSet, const QString& caption, const QString& title, const QString& alias,
                 const QString& mainField, bool print, QWidget* parent, bool search = true);

    void initFormSet() override;
    // The input becomes the keyboard's target when it takes the focus.
    void track(QWidget* input, const QString& label = {});

    // A labelled field bound to "alias.field", its label `labelWidth` wide.
    ui::GetKey* field(QWidget* parent, const QString& name, const QString& caption, const QString& source,
                      int labelWidth = 96);
    // A key field of another table (or of the record itself with `mainKey`).
    ui::FGetKey* keyField(QWidget* parent, const QString& name, const QString& caption, const QString& source,
                          const ui::KeyLookupOptions& lookup, bool mainKey, int labelWidth = 96);
    // The search command: `dialog` answers through the variable `name`, preset to `width` blanks;
    // the window then moves to the first row whose key equals the answer (its leading blanks kept
    // unless `trimBoth`), or to its first row when none does. A blank answer (cancelled, or no
    // hit) leaves the row where it was, unless `blankFinds`.
    void searchFor(const QString& name, int width, const std::function<void(ui::CallerVar&)>& dialog,
                   bool trimBoth, bool blankFinds = false);
    // The copy picture: refused with `blankRefusal` while the key box is blank; `dialog` answers
    // the key to copy from ("" ends it); `copy` puts that row's fields into the row being edited
    // and is false when no row has the key, which leaves every box as it was.
    void copyFrom(const QString& keyText, const char* blankRefusal, const std::function<QString()>& dialog,
                  const std::function<bool(const std::string& key)>& copy);
    // The search picture beside the main key, while adding: a non-blank pick goes into the key box,
    // which then tests it as a typed key (a key on file never reaches the new row).
    void pickIntoKey(ui::FGetKey* key, const std::function<QString()>& pick);
    // A picture button beside a field, acting only while adding or editing.
    QPushButton* sidePicture(QWidget* parent, const QString& name, const QString& caption,
                             std::function<void()> act);

private:
    QWidget* body_ = nullptr;
};

// A text without its trailing blanks, and whether it holds blanks only (the test every caller of
// a picker makes of its answer).
inline std::string bare(const QString& s) {
    return std::string(cp950::rtrim(s.toStdString()));
}
inline bool blank(const QString& s) {
    return cp950::trim(s.toStdString()).empty();
}

// A small caption on the window's background.
QLabel* captionLabel(QWidget* parent, const QString& text, const QString& name = {});

// A display-only text beside a field (a name to a code), redrawn with the window's controls.
// A value shown, not typed (the supplier's telephone beside its number): a long one is drawn smaller
// rather than widening the window past the screen.
class ShownText : public QLabel, public ui::FrameworkControl {
    Q_OBJECT
public:
    ShownText(QWidget* parent, const QString& name, std::function<QString()> text);
    void refreshFromData() override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void fitText();
    std::function<QString()> text_;
    int px_ = 0;  // the text's size as drawn
};

}  // namespace hd::inventory
