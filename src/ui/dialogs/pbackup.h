#pragma once
// The backup form "資料庫備份": the files of a data folder (default the working folder's data)
// into another folder outside the working folder (default core::pbackupDefaultTarget(), made when
// missing), with the settings file; a line says where the weekly backups go. The copy itself is
// core::pbackupRun; nothing of the caller's data session is closed.
#include <QLabel>
#include <QPushButton>

#include "ui/controls/controls.h"
#include "ui/forms/stdforms.h"

namespace hd::ui {

class PBackup : public StdForms {
    Q_OBJECT
public:
    explicit PBackup(QWidget* parent = nullptr, db::DataSession* callerSession = nullptr);

    STextBox* source() const { return source_; }
    STextBox* target() const { return target_; }
    QLabel* where() const { return where_; }
    // "瀏覽" beside a field: the folder picker into that field (empty when cancelled).
    void browse(STextBox* field);
    // The confirm button; true when the copy was made.
    bool confirm();

private:
    STextBox* source_;
    STextBox* target_;
    QLabel* where_;
    QString defaultTarget_;
};

}  // namespace hd::ui
