#pragma once
// The text editor of the site files: site scripts, export programs and report layouts. A plain
// window of ours: monospace text with line numbers, save and cancel. A file keeps its encoding
// (UTF-8, or code page 950 when it was read that way).
#include <QPlainTextEdit>

#include "ui/forms/stdforms.h"

namespace hd::ui {

// The edit box with a gutter of line numbers.
class CodeEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CodeEdit(QWidget* parent);
    int gutterWidth() const;
    void paintGutter(QPaintEvent* e);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QWidget* gutter_;
};

class TextEditor : public StdForms {
    Q_OBJECT
public:
    // Opens `path` (a missing file starts empty); `line` > 0 puts the cursor on that line.
    explicit TextEditor(const QString& path, QWidget* parent = nullptr, int line = 0);
    // The window, modally; true when the text was saved.
    static bool edit(const QString& path, QWidget* parent = nullptr, int line = 0);

    CodeEdit* editor() const { return edit_; }
    const QString& path() const { return path_; }
    bool saved() const { return saved_; }
    void goToLine(int line);

    bool save();    // cmdsave: writes the file and closes; a failure is said and the window stays
    void cancel();  // cmdcancel: closes; with changes, asks first

private:
    QString path_;
    CodeEdit* edit_ = nullptr;
    bool cp950_ = false;
    bool saved_ = false;
};

}  // namespace hd::ui
