/*
 * Answers a folder request through the installed picker when there is one, otherwise through a
 * modal Qt dialog.
 */
#include "ui/dialogs/getdir.h"

#include <QFileDialog>

namespace hd::ui {

namespace {
FolderPicker& picker() {
    // Starts out empty, so the Qt dialog is used until a picker is set.
    static FolderPicker p;
    return p;
}
}  // namespace

void setFolderPicker(FolderPicker p) {
    picker() = std::move(p);
}

QString getDir(QWidget* parent, const QString& start, const QString& prompt) {
    if (picker()) return picker()(parent, start, prompt);
    QFileDialog d(parent, prompt, start);
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setFileMode(QFileDialog::Directory);
    d.setOption(QFileDialog::ShowDirsOnly);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    return d.selectedFiles().front();
}

}  // namespace hd::ui
