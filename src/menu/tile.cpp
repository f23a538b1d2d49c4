/*
 * Draws the main menu's tiles, image buttons and photos, with fallbacks when a picture file is
 * missing. menuPicture supplies the pixmap for both MenuTile and menuImage, while noPhotoPicture
 * builds on photoPicture. A MenuTile stacks a picture, a caption and optional summary lines under
 * one transparent button, which takes the touches and raises pressed. The tile remembers its
 * picture name and badge, so a new caption or badge can redraw a lettered picture, and place()
 * lays everything out again after a change of size or picture.
 */
#include "menu/tile.h"

#include <QPainter>
#include <QPainterPath>

#include "core/globals.h"
#include "core/sitefiles.h"
#include "platform/text/cp950.h"
#include "ui/controls/dialog_kit.h"
#include "ui/style.h"

namespace hd::menu {

// Tries the file first, then a drawn letter, then returns a null pixmap when the badge is blank
// too. A picture from a file keeps its own dimensions; size applies to the drawn one.
QPixmap menuPicture(const QString& file, const QString& badge, QColor colour, int size) {
    if (!file.trimmed().isEmpty()) {
        const std::filesystem::path p = core::findSiteFile(file.trimmed().toStdString());
        if (!p.empty()) {
            const QPixmap pm = ui::picturePixmap(QString::fromStdString(p.string()));
            if (!pm.isNull()) return pm;
        }
    }
    if (badge.trimmed().isEmpty()) return {};
    QPixmap pm(size, size);
    // A new pixmap's content is undefined, so it is cleared before the rounded square leaves its
    // corners uncovered.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(2, 2, size - 4, size - 4), size / 5.0, size / 5.0);
    p.fillPath(path, colour);
    p.setPen(Qt::white);
    QFont f = p.font();
    // Integer arithmetic: a size of 44 gives 396 / 20, a 19 pixel letter on a 40 pixel square.
    f.setPixelSize(size * 9 / 20);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, badge.trimmed().left(1));
    return pm;
}

QPixmap photoPicture(const std::string& path) {
    std::string s(cp950::trim(path));
    if (s.empty()) return {};
    // Stored paths may use backslashes, which are not separators on every platform. "photo\a.jpg"
    // becomes photo/a.jpg and, being relative, is then looked up under the working folder.
    for (char& c : s)
        if (c == '\\') c = '/';
    std::filesystem::path p(s);
    if (p.is_relative()) p = core::globals().workDir / p;
    // A member's photo from the camera is a bitmap under a .JPG name: read by content.
    return QPixmap::fromImage(ui::pictureFile(QString::fromStdString(p.string())));
}

QPixmap noPhotoPicture(QSize size) {
    QPixmap pm = photoPicture("jpg/nophoto.png");
    if (pm.isNull()) {
        const std::filesystem::path p = core::findSiteFile("nophoto.png");
        if (!p.empty()) pm = ui::picturePixmap(QString::fromStdString(p.string()));
    }
    // Keeping the proportions can leave the result smaller than asked: a 100 by 200 picture fitted
    // to 120 by 120 comes out 60 by 120. The drawn figure below fills the full size.
    if (!pm.isNull()) return pm.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // A plain head and shoulders on grey.
    QPixmap d(size);
    d.fill(QColor(225, 230, 235));
    QPainter p(&d);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(170, 180, 190));
    const int w = size.width(), h = size.height();
    p.drawEllipse(QPointF(w / 2.0, h * 0.38), w * 0.2, w * 0.2);
    // The centre lies near the bottom edge, so the lower part is cut off and the rest reads as
    // shoulders; at height 100 they start at y 62, below the head.
    p.drawEllipse(QPointF(w / 2.0, h * 0.98), w * 0.38, h * 0.36);
    return d;
}

MenuTile::MenuTile(QWidget* parent, const QString& name, QColor colour) : QFrame(parent), colour_(colour) {
    setObjectName(name);
    // The #name selector keeps the border and background on the frame and off its child widgets.
    // restyle() repeats this sheet for the unselected state, so the two must stay alike.
    setStyleSheet(
        QString("#%1{background:rgba(255,255,255,235);border:1px solid #b8c7d3;border-radius:10px;}")
            .arg(name));
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    // Touches pass through the labels, leaving Shape1 as the one child that answers them.
    Image1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Slabel1 = new ui::SLabel(this, "Slabel1", QString());
    Slabel1->setAlignment(Qt::AlignCenter);
    Slabel1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Slabel1->setStyleSheet(ui::css("color:@ink;background:transparent;border:none;"));
    ui::setPixelFont(Slabel1, 20);
    Shape1 = ui::touchButton(this, "Shape1", QString(), 10, 10);
    Shape1->setFlat(true);
    Shape1->setStyleSheet(
        "QPushButton{background:transparent;border:none;}"
        "QPushButton:pressed{background:rgba(29,53,87,45);border-radius:10px;}");
    connect(Shape1, &QPushButton::clicked, this, &MenuTile::pressed);
}

void MenuTile::addSummaryLabels() {
    for (size_t i = 0; i < summary.size(); ++i) {
        auto* l = new QLabel(this);
        // Numbering starts at Slabel2 because Slabel1 is the caption.
        l->setObjectName(QString("Slabel%1").arg(i + 2));
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->setStyleSheet(ui::css("color:@ink;background:transparent;border:none;"));
        l->setAlignment(Qt::AlignCenter);
        ui::setPixelFont(l, 16);
        l->hide();
        summary[i] = l;
    }
    // Children created later are stacked on top, so the button has to be raised again for its
    // pressed shade to cover the new labels.
    Shape1->raise();
    place();
}

void MenuTile::setSummary(const std::array<QString, 4>& lines) {
    bool any = false;
    for (size_t i = 0; i < summary.size(); ++i) {
        // Without addSummaryLabels() there are no labels to fill, so the lines are ignored and the
        // picture stays. An empty line hides its label but keeps its row, leaving a gap.
        if (!summary[i]) continue;
        summary[i]->setText(lines[i]);
        summary[i]->setVisible(!lines[i].isEmpty());
        any = any || !lines[i].isEmpty();
    }
    Image1->setVisible(!any);  // the member's lines take the picture's place
}

void MenuTile::setPicture(const QString& file) {
    picture_ = file;
    const QString badge = badge_.isEmpty() ? Slabel1->caption() : badge_;
    // An empty file name suppresses the badge as well, giving no picture at all; a name that
    // cannot be loaded still gives the letter. place() must follow, since it centres by the new
    // pixmap's size.
    Image1->setPixmap(menuPicture(file, file.isEmpty() ? QString() : badge, colour_));
    Image1->adjustSize();
    place();
}

void MenuTile::setBadge(const QString& badge) {
    badge_ = badge;
    if (!picture_.isEmpty()) setPicture(picture_);
}

void MenuTile::setCaption(const QString& caption) {
    Slabel1->setCaption(caption);
    if (!picture_.isEmpty()) setPicture(picture_);  // a drawn badge follows the caption
}

// Shows Image1 regardless of the summary, so setSummary() has to come afterwards on a tile that
// shows lines.
void MenuTile::setPartsVisible(bool on) {
    Image1->setVisible(on);
    Slabel1->setVisible(on);
    Shape1->setVisible(on);
    setVisible(on);
}

void MenuTile::setSelected(bool on) {
    restyle(on);
}

void MenuTile::restyle(bool selected) {
    setStyleSheet(QString("#%1{background:rgba(255,255,255,235);border:%2;border-radius:10px;}")
                      .arg(objectName(), selected ? "3px solid #1f6f8b" : "1px solid #b8c7d3"));
}

void MenuTile::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    place();
}

void MenuTile::place() {
    const int w = width(), h = height();
    const int captionH = 30;
    const QSize pic = Image1->pixmap().isNull() ? QSize(0, 0) : Image1->pixmap().size();
    // With height 120 and a 60 pixel picture the top is (120 - 36 - 60) / 2 = 12. A picture too
    // tall for the space stays at 4 and runs behind the caption.
    Image1->setGeometry((w - pic.width()) / 2, std::max(4, (h - captionH - 6 - pic.height()) / 2),
                        pic.width(), pic.height());
    Slabel1->setGeometry(4, h - captionH - 6, w - 8, captionH);
    for (size_t i = 0; i < summary.size(); ++i)
        if (summary[i]) summary[i]->setGeometry(4, 6 + static_cast<int>(i) * 22, w - 8, 22);
    Shape1->setFixedSize(w, h);
    Shape1->move(0, 0);
    Shape1->raise();
}

QToolButton* menuImage(QWidget* parent, const QString& name, const QString& caption, QColor colour,
                       const QString& file, const QString& badge) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    b->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
    b->setText(caption);
    // Drawn at 44 to match the icon size set below, so a lettered badge needs no rescaling.
    const QPixmap pm = menuPicture(file, badge, colour, 44);
    b->setIcon(QIcon(pm));
    b->setIconSize(QSize(44, 44));
    ui::setPixelFont(b, 15);
    b->setStyleSheet(ui::css(
        "QToolButton{color:@ink;border:none;border-radius:8px;}"
        "QToolButton:pressed{background:rgba(29,53,87,45);}"));
    return b;
}

}  // namespace hd::menu
