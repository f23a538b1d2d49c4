#include "ui/dialogs/message_drawer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <QVBoxLayout>

#include "core/globals.h"
#include "platform/report/desktop.h"
#include "ui/forms/main_frame.h"
#include "ui/style.h"

namespace hd::ui {

namespace {

QString buttonText(int code, bool en) {
    switch (code) {
        case core::kOk: return en ? "OK" : "確定";
        case core::kCancel: return en ? "Cancel" : "取消";
        case core::kAbort: return en ? "Abort" : "中止";
        case core::kRetry: return en ? "Retry" : "重試";
        case core::kIgnore: return en ? "Ignore" : "略過";
        case core::kYes: return en ? "Yes" : "是";
        case core::kNo: return en ? "No" : "否";
    }
    return {};
}

// The text window closes on a key or a click; kind D waits for it.
class TextWindow : public QLabel {
public:
    explicit TextWindow(QWidget* parent) : QLabel(parent, Qt::Tool | Qt::FramelessWindowHint) {
        setObjectName("msgtextwindow");
        setMargin(16);
        setStyleSheet(ui::css("QLabel{background:@noticeGround;border:1px solid #8a7b3a;font-size:18px;}"));
        qApp->installEventFilter(this);
    }
    QEventLoop* waiting = nullptr;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::MouseButtonPress) {
            if (waiting) {
                waiting->quit();
                return true;  // the key that ends the wait is discarded
            }
            hide();
        }
        return false;
    }
};

// Keys that were coming as a box appeared (the rest of a scan and its Enter, a word typed on) do
// not answer it: a key is taken only once the keys have paused, so a message is read, not closed
// by the burst it stopped.
class BurstGuard : public QObject {
public:
    BurstGuard() {
        clock_.start();
        qApp->installEventFilter(this);
    }
    ~BurstGuard() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        const auto t = e->type();
        if (t != QEvent::KeyPress && t != QEvent::KeyRelease && t != QEvent::ShortcutOverride) return false;
        if (clock_.elapsed() >= kBoxKeyPauseMs) return false;
        if (t == QEvent::KeyPress) clock_.restart();
        return true;
    }

private:
    QElapsedTimer clock_;
};

// A note that goes by itself: a window of its own, above the program's windows, that takes neither
// the focus nor a touch, so that it stays its time whichever window closes or opens under it (the
// check-in form that said it closes at once). A window the window manager leaves alone (as a tool
// tip): a managed one, whatever its hints, is stacked with the program's dialogs and under the
// modal ones on top.
class NoteWindow : public QLabel {
public:
    NoteWindow()
        : QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                              Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput) {
        setObjectName("passingnote");
        setAttribute(Qt::WA_ShowWithoutActivating);
        setMargin(20);
        setAlignment(Qt::AlignCenter);
        setStyleSheet(ui::css("QLabel{background:@noticeGround;border:2px solid #8a7b3a;font-size:22px;}"));
    }
};

}  // namespace

QtMessageDrawer::~QtMessageDrawer() {
    // The program's drawer outlives the application, whose end takes its windows along.
    if (QCoreApplication::instance()) delete note_.data();
}

int QtMessageDrawer::ask(const core::MsgRequest& r) {
    const bool en = core::globals().english();
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QString::fromStdString(r.title));
    box.setStyleSheet("QLabel{font-size:20px;} QPushButton{font-size:20px;}");
    box.setText(QString::fromStdString(r.text));
    switch (r.icon) {
        case core::MsgRequest::Icon::Information: box.setIcon(QMessageBox::Information); break;
        case core::MsgRequest::Icon::Stop: box.setIcon(QMessageBox::Critical); break;
        case core::MsgRequest::Icon::Question: box.setIcon(QMessageBox::Question); break;
        case core::MsgRequest::Icon::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        default: break;
    }
    std::vector<std::pair<QPushButton*, int>> buttons;
    for (int code : r.buttons) {
        auto* b = box.addButton(buttonText(code, en), QMessageBox::ActionRole);
        b->setMinimumSize(96, 48);  // large enough for a finger
        buttons.emplace_back(b, code);
    }
    if (!buttons.empty())
        box.setDefaultButton(buttons[r.defaultButton < buttons.size() ? r.defaultButton : 0].first);
    // A file written: a button opens the folder that holds it, and the box is done with.
    QPushButton* folder = nullptr;
    if (!r.folder.empty()) {
        folder = box.addButton(en ? "Open folder" : "開啟資料夾", QMessageBox::ActionRole);
        folder->setObjectName("openfolder");
        folder->setMinimumSize(96, 48);
    }
    BurstGuard guard;
    box.exec();
    if (folder && box.clickedButton() == folder) {
        if (!report::openFolder(QString::fromStdString(r.folder))) {
            // No file manager on this desktop: where the file is, for the user to fetch it.
            const std::string where = r.file.empty() ? r.folder : r.file;
            core::showBox(core::describeMessage(
                en ? "SThe folder cannot be opened: this desktop has no file manager. The file is at:\n" +
                         where
                   : "S無法開啟資料夾:本機沒有檔案管理程式。檔案存放於:\n" + where,
                en));
        }
        return r.defaultCode();
    }
    for (auto& [b, code] : buttons)
        if (box.clickedButton() == b) return code;
    // Closed from the title bar: the last button (Cancel, No) where there is a choice.
    return r.buttons.size() > 1 ? r.buttons.back() : r.buttons.front();
}

void QtMessageDrawer::textWindow(const std::string& text, bool wait) {
    if (!text_) text_ = new TextWindow(QApplication::activeWindow());
    auto* w = static_cast<TextWindow*>(text_.data());
    w->setText(QString::fromStdString(text));
    w->adjustSize();
    if (QWidget* top = QApplication::activeWindow()) w->move(top->mapToGlobal(QPoint(top->width() / 4, top->height() / 2)));
    w->show();
    w->raise();
    QApplication::processEvents();
    if (wait) {
        QEventLoop loop;
        w->waiting = &loop;
        loop.exec();
        w->waiting = nullptr;
        w->hide();  // the key that ends the wait closes it
    }
}

void QtMessageDrawer::passingNote(const std::string& text, int ms) {
    if (!note_) note_ = new NoteWindow;
    QWidget* note = note_.data();
    auto* label = static_cast<QLabel*>(note);
    label->setText(QString::fromStdString(text));
    // On one line where the program's part of the screen has room, else wrapped to it: a window's
    // own fit stops at two thirds of the screen and would cut the text at both ends.
    label->setWordWrap(false);
    const int whole = label->sizeHint().width(), most = std::max(200, programArea().width() - 48);
    label->setWordWrap(whole > most);
    const int width = std::min(whole, most);
    label->resize(width, whole > most ? label->heightForWidth(width) : label->sizeHint().height());
    // In the middle of the program's windows.
    note->move(programArea().center() - note->rect().center());
    note->show();
    note->raise();
    // Hidden after its time unless another note has taken the window meanwhile.
    const int serial = ++notes_;
    QTimer::singleShot(ms, note, [this, note, serial] {
        if (notes_ == serial) note->hide();
    });
}

}  // namespace hd::ui
