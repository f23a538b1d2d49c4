#pragma once
// Pieces the shared dialogs (date picker, keyboard, help viewer, notices) are built from: touch-sized
// buttons and labels, and the one-column pick list that the year list and the manual list are.
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <string>

#include "ui/forms/stdforms.h"

class QLabel;
class QRadioButton;

namespace hd::ui {

class ListGrid;

// Sizes for a finger on a 1024 x 768 screen.
inline constexpr int kTouchKey = 60;     // key and button height (and width of a square key)
inline constexpr int kTouchFontPx = 22;  // text on keys and buttons
inline constexpr int kTouchTextPx = 24;  // text in entry boxes
inline constexpr int kTouchRow = 56;     // grid rows

// The touch button of every window: `width` x `height`, 22 px text; it never takes the focus (so a text box
// keeps its cursor and selection, and the keyboard button still knows the input it works on) and does not
// answer Enter as a dialog's default button.
QPushButton* touchButton(QWidget* parent, const QString& name, const QString& text, int width = kTouchKey,
                         int height = kTouchKey);
QLabel* touchLabel(QWidget* parent, const QString& name, const QString& text, int px = kTouchFontPx);
// `font`, made smaller (down to kSmallestCaptionPx) until every line of `text` fits `room` pixels.
inline constexpr int kSmallestCaptionPx = 12;
inline constexpr int kButtonPadding = 12;  // a push button's frame and margins, both sides
QFont fittingFont(QFont font, const QString& text, int room);
// The heading at the top of a window (titlelabel): headingStyle (ui/style.h) at `px` pixels.
QLabel* titleLabel(QWidget* parent, const QString& text, int px = 26);

// The site's picture `file` in the picture folder jpg of the working folder (a regular file);
// empty when the site has none.
QString sitePicture(const QString& file);
// A picture file read by its content, whatever its name says (a camera's frame is a bitmap under a
// .JPG name); a null image when there is no such file or it holds no picture. It is read through
// files::CappedFile: a regular file of at most kPictureFileCap bytes (anything else goes to the
// error log, and no picture is shown).
inline constexpr std::uintmax_t kPictureFileCap = 64u << 20;
QImage pictureFile(const QString& file);
// The same as a pixmap, for a label or a button.
QPixmap picturePixmap(const QString& file);
// The name of a picture's greyed twin: "f" before the extension (newbtn.jpg, newbtnf.jpg).
QString greyedTwin(const QString& file);
// The touch picture of every window: a touchButton that shows the site's picture jpg/<siteFile>
// (and its greyed twin while disabled, when the site has one) in place of its caption; without the
// file the caption stands. The caption stays its tooltip and accessible name.
QPushButton* touchPicture(QWidget* parent, const QString& name, const QString& caption,
                          const QString& siteFile, int width = kTouchKey, int height = kTouchKey);

// The option group Optiongroup1 of two touch-sized choices in a row, Option1 (`first`) and Option2
// (`second`), neither checked yet, handed back through `one` and `two`.
QWidget* touchOptionGroup(QWidget* parent, const QString& first, const QString& second, QRadioButton*& one,
                          QRadioButton*& two);

// Whether a window made with `callerSession` has a data session to work in: its caller's, its own
// (a data file is open) or the program's default one.
bool sessionAvailable(db::DataSession* callerSession);

// The Chinese text, or the English one with the English switch (string 0 position 97 '!').
QString tr2(const char* zh, const char* en);
// A widget's font at a size in pixels.
void setPixelFont(QWidget* w, int px);

// A list of one column to pick from by touch, over one field of a cursor of the session: a tap on
// a row chooses it, OK chooses the current row, cancel chooses nothing. The choice goes to
// `handOver` (the opener's variable) and into pkeyvalue; cancel leaves pkeyvalue an empty text and
// hands nothing over. It opens on the cursor's current row. Paging keys go to the first row, a page
// up, a page down and the last row. The current row carries the record marker only.
class PickList : public StdForms {
    Q_OBJECT
public:
    PickList(const QString& name, const QString& caption, const QString& title, const QString& header,
             db::DataSession& session, const std::string& alias, const std::string& field,
             std::function<void(const QString&)> handOver, QWidget* parent = nullptr);

    ListGrid* grid() const { return grid_; }
    int currentRow() const;
    void choose(int row);
    void chooseCurrent();
    void cancel();
    void first();
    void last();
    void pageUp();
    void pageDown();

protected:
    void showEvent(QShowEvent* e) override;

private:
    ListGrid* grid_ = nullptr;
    std::function<void(const QString&)> handOver_;
};

}  // namespace hd::ui
