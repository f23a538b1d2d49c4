#include "ui/controls/dialog_kit.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "core/fatal.h"
#include "core/globals.h"
#include "platform/files/capped_file.h"
#include "ui/controls/controls.h"
#include "ui/grids/listgrid.h"
#include "ui/style.h"

namespace hd::ui {

QPushButton* touchButton(QWidget* parent, const QString& name, const QString& text, int width, int height) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->setDefault(false);
    QFont f = b->font();
    f.setPixelSize(kTouchFontPx);
    b->setFont(fittingFont(f, text, width - kButtonPadding));
    b->setFixedSize(width, height);
    return b;
}

QFont fittingFont(QFont font, const QString& text, int room) {
    // A caption wider than its key is drawn smaller rather than cut off at both ends; a key keeps
    // its size, since the window's layout was made for it.
    const QStringList lines = QString(text).remove('&').split('\n');  // '&' marks the access key
    auto widest = [&lines](const QFont& f) {
        const QFontMetrics m(f);
        int w = 0;
        for (const QString& line : lines) w = std::max(w, m.horizontalAdvance(line));
        return w;
    };
    while (font.pixelSize() > kSmallestCaptionPx && widest(font) > room)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

QString sitePicture(const QString& file) {
    if (file.isEmpty()) return {};
    const QString path =
        QString::fromStdString((core::globals().workDir / "jpg" / file.toStdString()).string());
    return QFileInfo(path).isFile() ? path : QString();
}

QImage pictureFile(const QString& file) {
    if (file.isEmpty()) return {};
    // Read as every file named by the program is: a pipe or a device under a picture's name is
    // never waited on.
    files::Unread why;
    std::optional<std::string> bytes = files::CappedFile::readAll(file.toStdString(), kPictureFileCap, &why);
    if (!bytes) {
        if (why.kind != files::Unread::Kind::Missing)
            core::logError("picture", file.toStdString() + " " + files::unreadText(why, true));
        return {};
    }
    QByteArray data = QByteArray::fromStdString(*bytes);
    QBuffer in(&data);
    QImageReader r(&in);
    r.setDecideFormatFromContent(true);
    return r.read();
}

QPixmap picturePixmap(const QString& file) {
    return QPixmap::fromImage(pictureFile(file));
}

QString greyedTwin(const QString& file) {
    const int dot = static_cast<int>(file.lastIndexOf('.'));
    return dot < 0 ? file + "f" : file.left(dot) + "f" + file.mid(dot);
}

QPushButton* touchPicture(QWidget* parent, const QString& name, const QString& caption,
                          const QString& siteFile, int width, int height) {
    QPushButton* b = touchButton(parent, name, caption, width, height);
    if (const QString file = sitePicture(siteFile); !file.isEmpty()) {
        QIcon icon(picturePixmap(file));
        if (const QString off = sitePicture(greyedTwin(siteFile)); !off.isEmpty())
            icon.addPixmap(picturePixmap(off), QIcon::Disabled);
        b->setIcon(icon);
        b->setIconSize(QSize(width - 8, height - 8));
        b->setText(QString());
    }
    b->setToolTip(caption);
    b->setAccessibleName(caption);
    return b;
}

QWidget* touchOptionGroup(QWidget* parent, const QString& first, const QString& second, QRadioButton*& one,
                          QRadioButton*& two) {
    auto* group = new QWidget(parent);
    group->setObjectName("Optiongroup1");
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(0, 0, 0, 0);
    one = new QRadioButton(first, group);
    one->setObjectName("Option1");
    two = new QRadioButton(second, group);
    two->setObjectName("Option2");
    for (QRadioButton* r : {one, two}) {
        setPixelFont(r, 22);
        r->setMinimumHeight(56);
        r->setStyleSheet("QRadioButton::indicator { width: 28px; height: 28px; }");
        row->addWidget(r);
    }
    return group;
}

QLabel* titleLabel(QWidget* parent, const QString& text, int px) {
    auto* l = new QLabel(text, parent);
    l->setObjectName("titlelabel");
    l->setStyleSheet(headingStyle(px));
    return l;
}

QLabel* touchLabel(QWidget* parent, const QString& name, const QString& text, int px) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setPixelSize(px);
    l->setFont(f);
    return l;
}

QString tr2(const char* zh, const char* en) {
    return core::globals().english() ? QString::fromUtf8(en) : QString::fromUtf8(zh);
}

void setPixelFont(QWidget* w, int px) {
    QFont f = w->font();
    f.setPixelSize(px);
    w->setFont(f);
}

bool sessionAvailable(db::DataSession* callerSession) {
    const core::Globals& g = core::globals();
    return callerSession || g.data || g.session;
}

// ---------------------------------------------------------------- PickList

PickList::PickList(const QString& name, const QString& caption, const QString& title, const QString& header,
                   db::DataSession& session, const std::string& alias, const std::string& field,
                   std::function<void(const QString&)> handOver, QWidget* parent)
    : StdForms(name, parent, &session), handOver_(std::move(handOver)) {
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    pcondflag = 3;
    pxytype = 5;

    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(16, 12, 16, 16);
    lay->setSpacing(10);
    QLabel* heading = touchLabel(Form1(), "slabel1", title, 26);
    heading->setAlignment(Qt::AlignCenter);
    lay->addWidget(heading);

    auto* body = new QHBoxLayout;
    auto* box = new QWidget(Form1());
    box->setObjectName("showgrid1");
    auto* boxLay = new QVBoxLayout(box);
    boxLay->setContentsMargins(0, 0, 0, 0);
    grid_ = new ListGrid(box, "grid1");
    grid_->setRowHeight(kTouchRow);
    grid_->setTextPx(kTouchTextPx);
    grid_->verticalHeader()->setFixedWidth(36);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // one column, as wide as the list
    grid_->bind(session, alias, {{.header = header, .field = field, .width = 200, .align = Qt::AlignCenter}});
    touchScrollBars(grid_);
    connect(grid_, &ListGrid::cellClicked, this, [this](int row, int) { choose(row); });
    boxLay->addWidget(grid_);
    body->addWidget(box, 1);

    auto* keys = new QVBoxLayout;
    keys->setSpacing(8);
    struct Key {
        const char* name;
        const char* text;
        void (PickList::*act)();
    };
    const Key pageKeys[] = {{"cmdtop", "最前", &PickList::first},
                            {"cmdback", "上頁", &PickList::pageUp},
                            {"cmdnext", "下頁", &PickList::pageDown},
                            {"cmdbottom", "最後", &PickList::last}};
    for (const Key& k : pageKeys) {
        QPushButton* b = touchButton(Form1(), k.name, QString::fromUtf8(k.text), 120);
        connect(b, &QPushButton::clicked, this, k.act);
        keys->addWidget(b);
    }
    keys->addStretch(1);
    QPushButton* ok = touchButton(Form1(), "cmdok", QString::fromUtf8("確定"), 120);
    QPushButton* no = touchButton(Form1(), "cmdcancel", QString::fromUtf8("取消"), 120);
    connect(ok, &QPushButton::clicked, this, &PickList::chooseCurrent);
    connect(no, &QPushButton::clicked, this, &PickList::cancel);
    keys->addWidget(ok);
    keys->addWidget(no);
    body->addLayout(keys);
    lay->addLayout(body, 1);

    setFixedSize(420, 640);
}

void PickList::showEvent(QShowEvent* e) {
    StdForms::showEvent(e);
    // Laid out only now: bring the current row to the middle.
    if (grid_->currentRow() >= 0) grid_->setCurrent(grid_->currentRow());
}

int PickList::currentRow() const {
    return grid_->currentRow();
}

void PickList::choose(int row) {
    if (row < 0 || row >= grid_->rowCount()) return;
    const QString v = grid_->cellText(row, 0);
    pkeyvalue = v;
    if (handOver_) handOver_(v);
    done(QDialog::Accepted);
}

void PickList::chooseCurrent() {
    choose(grid_->currentRow());
}

void PickList::cancel() {
    pkeyvalue = QString();
    done(QDialog::Rejected);
}

void PickList::first() {
    grid_->first();
}
void PickList::last() {
    grid_->last();
}
void PickList::pageUp() {
    grid_->pageUp();
}
void PickList::pageDown() {
    grid_->pageDown();
}

}  // namespace hd::ui
