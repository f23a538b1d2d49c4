/*
 * Edits one text file in a modal window and writes it back in the encoding it was read in. The
 * constructor reads the file, notes whether it was code page 950, and marks the text as
 * unmodified; save and cancel rely on that state when the window closes. CodeEdit is the text box,
 * and its Gutter child only forwards painting to it, since the box knows which lines are visible.
 */
#include "ui/dialogs/text_editor.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSaveFile>
#include <QTextBlock>
#include <QVBoxLayout>

#include "core/msgbox.h"
#include "platform/text/cp950.h"
#include "ui/controls/dialog_kit.h"

namespace hd::ui {

namespace {
class Gutter : public QWidget {
public:
    explicit Gutter(CodeEdit* e) : QWidget(e), edit_(e) {}
    // Only the width counts; the height is set by CodeEdit::resizeEvent.
    QSize sizeHint() const override { return {edit_->gutterWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* e) override { edit_->paintGutter(e); }

private:
    CodeEdit* edit_;
};
}  // namespace

CodeEdit::CodeEdit(QWidget* parent) : QPlainTextEdit(parent), gutter_(new Gutter(this)) {
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(18);
    setFont(mono);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabStopDistance(fontMetrics().horizontalAdvance(' ') * 4);
    // The margin keeps the text clear of the gutter and must grow with the digits of the last line
    // number.
    connect(this, &QPlainTextEdit::blockCountChanged, this,
            [this] { setViewportMargins(gutterWidth(), 0, 0, 0); });
    // Keeps the gutter in step with the text: a scroll by dy moves its pixels, any other change
    // repaints the same strip of rows.
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& r, int dy) {
        if (dy)
            gutter_->scroll(0, dy);
        else
            gutter_->update(0, r.y(), gutter_->width(), r.height());
    });
    setViewportMargins(gutterWidth(), 0, 0, 0);
}

int CodeEdit::gutterWidth() const {
    const int digits = QString::number(std::max(1, blockCount())).size();
    return 16 + fontMetrics().horizontalAdvance('9') * std::max(3, digits);
}

void CodeEdit::resizeEvent(QResizeEvent* e) {
    QPlainTextEdit::resizeEvent(e);
    const QRect cr = contentsRect();
    gutter_->setGeometry(QRect(cr.left(), cr.top(), gutterWidth(), cr.height()));
}

void CodeEdit::paintGutter(QPaintEvent* e) {
    QPainter p(gutter_);
    p.fillRect(e->rect(), QColor(236, 236, 236));
    p.setPen(QColor(120, 120, 120));
    p.setFont(font());
    QTextBlock block = firstVisibleBlock();
    // The block's place in the document, moved by the scroll offset, gives its top in the
    // viewport. From there each block's height is added, so the walk needs no further lookups.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid() && top <= e->rect().bottom()) {
        const int height = qRound(blockBoundingRect(block).height());
        if (block.isVisible())
            p.drawText(0, top, gutter_->width() - 8, height, Qt::AlignRight | Qt::AlignVCenter,
                       QString::number(block.blockNumber() + 1));
        // Step on before adding the height just measured, which belongs to the block now left
        // behind.
        block = block.next();
        top += height;
    }
}

TextEditor::TextEditor(const QString& path, QWidget* parent, int line)
    : StdForms("texteditor", parent), path_(path) {
    setWindowTitle(tr2("程式編輯視窗", "Program editor") + " - " + QFileInfo(path).fileName());
    pcondflag = 3;
    pxytype = 5;
    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(12, 12, 12, 12);
    lay->addWidget(touchLabel(Form1(), "slabel1", path, 16));
    edit_ = new CodeEdit(Form1());
    edit_->setObjectName("edit1");
    lay->addWidget(edit_, 1);
    auto* keys = new QHBoxLayout;
    keys->addStretch(1);
    QPushButton* ok = touchButton(Form1(), "cmdsave", tr2("存檔", "Save"), 140);
    QPushButton* no = touchButton(Form1(), "cmdcancel", tr2("取消", "Cancel"), 140);
    connect(ok, &QPushButton::clicked, this, [this] { save(); });
    connect(no, &QPushButton::clicked, this, &TextEditor::cancel);
    keys->addWidget(ok);
    keys->addWidget(no);
    lay->addLayout(keys);

    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = f.readAll();
        const std::string_view raw(bytes.constData(), static_cast<size_t>(bytes.size()));
        // Bytes that are not valid UTF-8 are taken as code page 950. Plain ASCII is valid UTF-8,
        // so Chinese typed into such a file is saved as UTF-8.
        cp950_ = !cp950::isValidUtf8(raw);
        edit_->setPlainText(cp950_ ? QString::fromStdString(cp950::fromCp950(raw))
                                   : QString::fromUtf8(bytes));
    }
    // The text as loaded is the baseline: cancel asks only about changes made after this.
    edit_->document()->setModified(false);
    if (line > 0) goToLine(line);
    resize(960, 700);
}

bool TextEditor::edit(const QString& path, QWidget* parent, int line) {
    // The window lives on the stack; run returns after it closes, and saved() is read before it
    // goes.
    TextEditor w(path, parent, line);
    w.run();
    return w.saved();
}

void TextEditor::goToLine(int line) {
    QTextBlock b = edit_->document()->findBlockByNumber(std::max(0, line - 1));
    if (!b.isValid()) return;
    QTextCursor c(b);
    edit_->setTextCursor(c);
    edit_->centerCursor();
    edit_->setFocus();
}

bool TextEditor::save() {
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failure at any
    // of the three steps leaves the old file as it was.
    QSaveFile out(path_);
    const QString text = edit_->toPlainText();
    const QByteArray bytes =
        cp950_ ? QByteArray::fromStdString(cp950::toCp950(text.toStdString())) : text.toUtf8();
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        core::msgbox(
            (tr2("W檔案無法寫入:", "WThe file cannot be written:") + path_ + "\n" + out.errorString())
                .toStdString());
        return false;
    }
    // Set only after the commit, as edit() reports this flag to its caller.
    saved_ = true;
    edit_->document()->setModified(false);
    done(QDialog::Accepted);
    return true;
}

void TextEditor::cancel() {
    // An unchanged text closes without a question; a "no" returns to the editor with the text
    // kept.
    if (edit_->document()->isModified() &&
        !core::askNoFirst(
            tr2("內容已修改,確定不存檔離開?", "The text was changed. Leave without saving?").toStdString()))
        return;
    done(QDialog::Rejected);
}

}  // namespace hd::ui
