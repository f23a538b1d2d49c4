#pragma once
// The customer display form `guestview`: on a timer it reads what the cashier last handed over
// (core/handover.h) and shows the text lines, the sale's lines, the count, the amounts due,
// tendered and returned, and either a picture or the member block with the photo. It ends when
// the run flag falls below 0 or its end button is pressed. When the cashier program that wrote is
// gone, it blanks what that program left and shows its welcome screen.
#include <QPixmap>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <string>

#include "display/display_data.h"
#include "ui/forms/stdforms.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class QHBoxLayout;

namespace hd::display {

// A picture in a frame: clipped (0), scaled keeping its proportions (1, and any other value) or
// stretched to fill (2), as string 5 position 230 says.
class PictureFrame : public QWidget {
    Q_OBJECT
public:
    explicit PictureFrame(QWidget* parent, const QString& name, int fit);
    void setPicture(const QPixmap& p);
    const QPixmap& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QPixmap picture_;
    int fit_;
};

// The display as the cashier starts it (`guestview`), or as the restaurant's table screen starts it
// after an order (`rnview2`): the same hand-over rows, whose restaurant form has no member block,
// so that display shows the text lines, the order's lines, the count and the amounts only.
enum class DisplayMode { Guest, Restaurant };

class Guestview : public ui::StdForms {
    Q_OBJECT
public:
    // `free` is the free-table file the display reads; the display waits for its lock only briefly.
    explicit Guestview(db::Database& free, QWidget* parent = nullptr, DisplayMode mode = DisplayMode::Guest);
    DisplayMode mode() const { return mode_; }

    enum class Exit { None, Flag, EndButton };
    Exit exitReason() const { return exit_; }

    QTimer* timer() const { return timer_; }
    QListWidget* list() const { return list_; }
    QLabel* label(const char* name) const;  // a shown value by its field's name: "tamount", "ctmname", …
    PictureFrame* picture() const { return picture_; }
    PictureFrame* photo() const { return photo_; }
    QWidget* memberPanel() const { return memberPanel_; }
    QWidget* weightBand() const { return weightBand_; }  // gross, tare and net of a weighed press
    QPushButton* endButton() const { return end_; }
    QPushButton* adjustButton() const { return adjust_; }

    // One refresh: the row and the lines afresh, the marked lines dropped, the stop on the flag.
    void refresh();
    void endClick();
    void adjustClick();

    // Called after each refresh (the start-up keeps its lock file there).
    std::function<void()> afterRefresh;
    // The adjust button's steps. `askAccount`: a back-office account signs in (the display has no
    // signed-in user); `editor` opens the site script and returns when it is closed; `compile`
    // prepares it and answers false on an error (empty: site scripts are read afresh when their
    // window opens, so there is nothing to prepare).
    std::function<bool()> askAccount;
    std::function<bool(const QString& path)> editor;
    std::function<bool(const QString& path)> compile;

    QString scriptPath() const;

protected:
    void initFormSet() override;

private:
    void buildLeftColumn(QHBoxLayout* root, bool restaurant, int fit);
    void buildRightColumn(QHBoxLayout* root);
    void bindTimerAndButtons();
    QLabel* value(QWidget* parent, const char* name, int px, Qt::Alignment align);
    void showRow(const DisplayRow& row);
    void stopOnFlag();
    void watchCashier();  // back to the welcome screen once the cashier that wrote is gone
    QPixmap pictureOf(const std::string& path) const;  // the file, or the default logo

    db::Database& free_;
    DisplayMode mode_;
    Exit exit_ = Exit::None;
    bool cashierSeen_ = false;  // a cashier's mark was held at the last refresh
    int qtyDecimals_ = 0, amountDecimals_ = 0, most_ = 0;
    QTimer* timer_ = nullptr;
    QListWidget* list_ = nullptr;
    PictureFrame* picture_ = nullptr;
    PictureFrame* photo_ = nullptr;
    QWidget* memberPanel_ = nullptr;
    QWidget* weightBand_ = nullptr;
    QLabel* tickCaption_ = nullptr;
    QPushButton* end_ = nullptr;
    QPushButton* adjust_ = nullptr;
    QStringList shownLines_;
    std::string shownPhoto_ = "\x01";  // the photo path shown, so a photo is read only when it changes
};

// The back-office sign-in the adjust button asks for: account and password, checked against the
// accounts of the data file.
class AdjustLogin : public ui::StdForms {
    Q_OBJECT
public:
    explicit AdjustLogin(QWidget* parent = nullptr);
    QLineEdit* account = nullptr;
    QLineEdit* password = nullptr;
    bool okClick();  // true when the account may adjust; the window then closes
};

}  // namespace hd::display
