#pragma once
// The function bar of a touch window: the title it shows and the pictures keyboard, teaching,
// help and adjust. The keyboard acts only while the window adds or edits and shows dimmed
// otherwise; teaching (swf/<form set>.htm), help (the manual of the window's caption) and adjust
// (the window's layout-adjust window) act in every mode. A window adds pictures of its own, each
// acting and dimmed by the modes it names.
//
//   auto* fun = new ui::FunctionBar(*this, "goods", "品項資料建立", Form1());   // funbar1
//   fun->addPicture("copybtn", "拷貝", [this] { copyClick(); }, ui::FunctionBar::editing);
#include <QPushButton>
#include <QWidget>
#include <functional>

class QHBoxLayout;
class QLabel;

namespace hd::ui {

class StdForms;

class FunctionBar : public QWidget {
    Q_OBJECT
public:
    // The modes a picture acts in.
    using Modes = std::function<bool(int mode)>;
    static bool editing(int mode) { return mode == 1 || mode == 3; }
    static bool browsing(int mode) { return mode == 2; }

    FunctionBar(StdForms& f, const QString& formSetName, const QString& title, QWidget* parent,
                const QString& name = "funbar1");

    QLabel* title() const { return title_; }
    // keybtn, teachbtn, helpbtn, adjbtn, and the window's own.
    QPushButton* picture(const QString& name) const;
    QPushButton* addPicture(const QString& name, const QString& caption, std::function<void()> act,
                            Modes acts = {});
    // A touch: the mode test, then the picture's action.
    void touch(const QString& name);
    // Dims the pictures that do not act in the window's mode now.
    void sync();

    // The manual help opens: the window's caption unless set.
    QString manual;
    // What adjust does: the command bar's adjust (the window's layout-adjust window, else the
    // fallback) unless set.
    std::function<void()> adjust;

private:
    struct Entry {
        QPushButton* button;
        std::function<void()> act;
        Modes acts;
    };
    StdForms& f_;
    QString formSet_;
    QLabel* title_;
    QHBoxLayout* row_;
    std::vector<Entry> entries_;
};

}  // namespace hd::ui
