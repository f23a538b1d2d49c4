#include "sales/window_kit.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "core/globals.h"
#include "platform/db/database.h"
#include "platform/db/session.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/dialogs/calendar.h"
#include "ui/forms/keyboard_button.h"
#include "ui/grids/listgrid.h"
#include "ui/reports/report_dispatch.h"

namespace hd::sales {

ui::STextBox* dateRow(ui::StdForms& w, QGridLayout* grid, int row, int column, const QString& caption,
                      const Date& preset, const QString& name, const DatePicker* pick) {
    auto* l = new ui::SLabel(w.Form1(), "lbl_" + name, caption);
    ui::setPixelFont(l, 20);
    auto* box = new ui::STextBox(w.Form1(), name);
    if (!preset.isEmpty()) box->setText(QString::fromStdString(core::globals().showDate(preset)));
    box->setMinimumWidth(150);
    auto* cal = ui::touchButton(w.Form1(), "cal_" + name, "日曆", 72, 44);
    grid->addWidget(l, row, column);
    grid->addWidget(box, row, column + 1);
    grid->addWidget(cal, row, column + 2, Qt::AlignLeft);
    ui::trackKeyboardInput(w, box, caption);
    QObject::connect(cal, &QPushButton::clicked, box,
                     [box, pick] { ui::pickDateInto(box, pick ? *pick : DatePicker()); });
    return box;
}

void pagingPictures(QWidget* parent, ui::ListGrid* grid, QBoxLayout* into, int width, int height) {
    const std::pair<const char*, void (ui::ListGrid::*)()> pictures[] = {{"最前", &ui::ListGrid::first},
                                                                         {"上頁", &ui::ListGrid::pageUp},
                                                                         {"下頁", &ui::ListGrid::pageDown},
                                                                         {"最後", &ui::ListGrid::last}};
    const char* names[] = {"itop", "ipgup", "ipgdn", "iend"};
    for (int i = 0; i < 4; ++i) {
        QPushButton* b = ui::touchButton(parent, names[i], pictures[i].first, width, height);
        into->addWidget(b);
        QObject::connect(b, &QPushButton::clicked, grid,
                         [grid, step = pictures[i].second] { (grid->*step)(); });
    }
}

QValidator* pictureValidator(int decimals, QObject* parent) {
    const int d = std::clamp(decimals, 0, 8);
    const QString re = d == 0 ? QString("\\s*-?\\d{0,14}\\s*")
                              : QString("\\s*-?\\d{0,%1}(\\.\\d{0,%2})?\\s*").arg(13 - d).arg(d);
    return new QRegularExpressionValidator(QRegularExpression(re), parent);
}

QString shownDate(const Date& d) {
    return d.isEmpty() ? QString() : QString::fromStdString(core::globals().showDate(d));
}

void dispatch(db::DataSession& s, const std::string& rows, int lnPrint, const QString& layout, int lnBpageno,
              int lnEpageno, const QString& lcXr2exp_prg, QVariantMap vars) {
    const std::string before = s.selected();
    vars.insert(ui::decimalValues());
    int nTotpage = -1;
    s.select(rows);
    s.at(rows).goTop();
    ui::xReport2(s, lnPrint, layout, lnBpageno, lnEpageno, lcXr2exp_prg, nTotpage, vars);
    if (s.used(rows)) s.at(rows).goTop();
    if (!before.empty() && before != rows && s.used(before)) s.select(before);
}

void dropGroups(db::Database& reader, const std::string& groups) {
    if (!groups.empty() && reader.isWorkTable(groups)) reader.dropWorkTable(groups);
}

}  // namespace hd::sales
