#pragma once
// The backup form "資料庫備份": the files of a data folder (default the working folder's data)
// into another folder (default its bak), with the settings file. The copy itself is
// core::pbackupRun; nothing of the caller's data session is closed.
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
    // "瀏覽" beside a field: the folder picker into that field (empty when cancelled).
    void browse(STextBox* field);
    // The confirm button; true when the copy was made.
    bool confirm();

private:
    STextBox* source_;
    STextBox* target_;
};

}  // namespace hd::ui
