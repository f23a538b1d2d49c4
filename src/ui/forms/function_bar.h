#pragma once
// The function bar of a touch window: the title it shows and the pictures keyboard, teaching,
// help and adjust. The keyboard acts only while the window adds or edits and shows dimmed
// otherwise; teaching (swf/<form set>.htm), help (the manual of the window's caption) and adjust
// (the window's layout-adjust window) act in every mode. Adjust is hidden where the command bar's
// adjust button would be: string 1 position 111 '1', or no right at position 7. A window adds
// pictures of its own, each acting and dimmed by the modes it names. Every picture is a
// ui::touchPicture: the site's jpg/<file> (keyboard.jpg, teach.jpg, help.jpg, showbtn.jpg,
// <name>.jpg for the window's own), else its caption.
//
//   auto* fun = new ui::FunctionBar(*this, "goods", "品項資料建立", Form1());   // funbar1
//   fun->addPicture("copybtn", "拷貝", [this] { copyClick(); }, ui::FunctionBar::editing);
//
// A touch maintenance window gets it, with its record pictures, from TouchBar::maintenance.
#include <QPushButton>
#include <QWidget>
#include <functional>

class QGridLayout;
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

    // `formSetName` names the teaching page; an empty `title` shows none. `columns` 0: the title,
    // then the pictures in one row; otherwise the pictures in a grid of that many columns under the
    // title (a side panel).
    FunctionBar(StdForms& f, const QString& formSetName, const QString& title, QWidget* parent,
                const QString& name = "funbar1", int columns = 0);

    QLabel* title() const { return title_; }
    // keybtn, teachbtn, helpbtn, adjbtn, and the window's own.
    QPushButton* picture(const QString& name) const;
    // `siteFile`: the site's picture in jpg; empty: <name>.jpg.
    QPushButton* addPicture(const QString& name, const QString& caption, std::function<void()> act,
                            Modes acts = {}, const QString& siteFile = {});
    // A touch: the mode test, then the picture's action.
    void touch(const QString& name);
    // Dims the pictures that do not act in the window's mode now, and hides adjust without the
    // right to it.
    void sync();

    // The manual help opens: the window's caption unless set.
    QString manual;
    // What adjust does: the command bar's adjust (the window's layout-adjust window, else the
    // fallback) unless set.
    std::function<void()> adjust;

protected:
    void showEvent(QShowEvent* e) override;

private:
    struct Entry {
        QPushButton* button;
        std::function<void()> act;
        Modes acts;
    };
    StdForms& f_;
    QString formSet_;
    QLabel* title_;
    QGridLayout* grid_;
    int columns_;
    std::vector<Entry> entries_;
};

}  // namespace hd::ui
