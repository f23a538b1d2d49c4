/*
 * Builds the message from the lead, the bare file name and the tail, then adds the folder and full
 * path before showing the box.
 */
#include "ui/dialogs/file_written.h"

#include <QDir>
#include <QFileInfo>

#include "core/globals.h"
#include "core/msgbox.h"

namespace hd::ui {

int tellFileWritten(const QString& lead, const QString& path, const QString& tail) {
    const QFileInfo file(path);
    core::MsgRequest r =
        core::describeMessage((lead + file.fileName() + tail).toStdString(), core::globals().english());
    // A request of kind 0 ends here with 0, before any box.
    if (r.kind == 0) return 0;
    r.folder = QDir::toNativeSeparators(file.absolutePath()).toStdString();
    r.file = QDir::toNativeSeparators(file.absoluteFilePath()).toStdString();
    return core::showBox(r);
}

}  // namespace hd::ui
