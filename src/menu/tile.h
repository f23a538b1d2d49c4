#pragma once
// The touch tile of the main menu and its module pages: a picture `Image1`, a caption `Slabel1` and
// the press area `Shape1` over both, which takes the touch. The picture is centred in whatever
// width the layout gives the tile. Pictures are files of the picture folder found along the search
// path; without the file the tile draws a plain badge of its caption, so a new installation still
// reads.
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <array>

#include "ui/controls/controls.h"

namespace hd::menu {

class MenuTile : public QFrame {
    Q_OBJECT
public:
    MenuTile(QWidget* parent, const QString& name, QColor colour);

    QLabel* Image1;
    ui::SLabel* Slabel1;
    QPushButton* Shape1;
    // The four summary labels (Slabel2 … Slabel5) of the member tile; empty unless given.
    std::array<QLabel*, 4> summary{};
    void addSummaryLabels();
    void setSummary(const std::array<QString, 4>& lines);

    void setPicture(const QString& file);
    const QString& picture() const { return picture_; }
    // The character the drawn badge shows when the picture's file is missing (default: the
    // caption's first).
    void setBadge(const QString& badge);
    void setCaption(const QString& caption);
    QString caption() const { return Slabel1->caption(); }
    // Shows or hides the picture, the caption and the press area together.
    void setPartsVisible(bool on);
    // The page button of the module on show is framed.
    void setSelected(bool on);

signals:
    void pressed();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void place();
    void restyle(bool selected);
    QString picture_, badge_;
    QColor colour_;
};

// A picture of the window with a caption under it, pressed by touch; it never takes the focus.
QToolButton* menuImage(QWidget* parent, const QString& name, const QString& caption, QColor colour,
                       const QString& file, const QString& badge);

// The picture `file` of the picture folder; when missing, a badge of `badge`'s first character in
// `colour` (nothing for an empty badge).
QPixmap menuPicture(const QString& file, const QString& badge, QColor colour, int size = 64);
// A photo by its stored path (relative to the working folder, '\' read as '/'); null when blank or
// missing.
QPixmap photoPicture(const std::string& path);
// The no-photo picture "jpg\nophoto.png", or a drawn one.
QPixmap noPhotoPicture(QSize size);

}  // namespace hd::menu
