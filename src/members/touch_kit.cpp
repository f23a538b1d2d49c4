#include "members/touch_kit.h"

#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>

#include "core/globals.h"
#include "ui/controls/dialog_kit.h"
#include "ui/grids/showgrid.h"

namespace hd::members {

QPushButton* picture(QWidget* parent, const QString& name, const QString& caption, const QString& siteFile,
                     int width, int height) {
    QPushButton* b = ui::touchButton(parent, name, caption, width, height);
    const QString file =
        QString::fromStdString((core::globals().workDir / "jpg" / siteFile.toStdString()).string());
    if (!siteFile.isEmpty() && QFileInfo::exists(file)) {
        b->setIcon(QIcon(file));
        b->setIconSize(QSize(width - 8, height - 8));
        b->setText(QString());
    }
    b->setToolTip(caption);
    b->setAccessibleName(caption);
    return b;
}

void pagingCaptions(ui::PickerForm& p) {
    const std::pair<const char*, const char*> captions[] = {
        {"topbtn", "最前"}, {"pgupbtn", "上頁"}, {"pgdnbtn", "下頁"}, {"endbtn", "最後"}};
    for (const auto& [name, text] : captions)
        if (QPushButton* b = p.sideButton(name)) b->setText(QString::fromUtf8(text));
}

void bothButtonSets(ui::PickerForm& p) {
    p.setTouchLayout(true);
    p.showGrid()->tapToPick = false;
    p.showGrid()->command1()->setVisible(true);
    p.showGrid()->command2()->setVisible(true);
    pagingCaptions(p);
}

void enterPicksNothing(ui::PickerForm& p) {
    ui::GridView* g = p.showGrid()->grid();
    g->keyHook = [](QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; };
}

}  // namespace hd::members
