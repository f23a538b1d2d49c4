/*
 * Builds the shared pieces of the entry windows: entryGrid sets up the window and puts the heading
 * in row 0, then entryRows fills the rows below it.
 */
#include "members/entry_rows.h"

#include "ui/controls/dialog_kit.h"
#include "ui/style.h"

namespace hd::members {

// `name` becomes the object name, by which Qt can find the label under its parent.
QLabel* shown(QWidget* parent, const QString& name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setMinimumWidth(220);
    l->setStyleSheet(
        ui::css("background:@readGround;border:1px solid @readFrame;padding:4px;font-size:18px;"));
    return l;
}

QLabel* entryCaption(ui::StdForms& w, const QString& text) {
    auto* l = new QLabel(text, w.Form1());
    ui::setPixelFont(l, 20);
    return l;
}

QGridLayout* entryGrid(ui::StdForms& w, const QString& title, const QString& heading) {
    w.setWindowTitle(title);
    w.pcondflag = 3;
    w.pxytype = 5;
    auto* lay = new QGridLayout(w.Form1());
    lay->setContentsMargins(20, 14, 20, 14);
    lay->setHorizontalSpacing(10);
    lay->setVerticalSpacing(12);
    auto* head = ui::titleLabel(w.Form1(), heading);
    lay->addWidget(head, 0, 0, 1, 3);
    return lay;
}

// Starting at row 1 with seven entries it fills rows 1 to 7 and answers 8, free for the caller's
// buttons. A null picture leaves column 2 empty.
int entryRows(ui::StdForms& w, QGridLayout* lay, int row, std::initializer_list<EntryRow> rows) {
    for (const auto& [caption, field, picture] : rows) {
        lay->addWidget(entryCaption(w, caption), row, 0);
        lay->addWidget(field, row, 1);
        if (picture) lay->addWidget(picture, row, 2);
        ++row;
    }
    return row;
}

}  // namespace hd::members
