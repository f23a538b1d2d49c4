#pragma once
// The small classes of the class library: the picture field `getimage`, the help bar `fhelp`, the
// mail button `msmail`, and the layout-only and spare containers (`dbgetkey`, `dbfgetkey`,
// `db3getkey`, `dbwgetkey`, `getslider`, `getphoto`, `pchoice_p`, `txtobj`).
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <functional>
#include <variant>

#include "core/outcome.h"
#include "ui/controls/controls.h"
#include "ui/controls/keyfields.h"

class QCalendarWidget;

namespace hd::ui {

// The open-file dialog of the picture fields and the imports: (parent, prompt, type) → the chosen
// file, "" when cancelled; an empty type lists every file. `accept` is the open button's caption.
// The platform's dialog unless set.
using FileChooser = std::function<QString(QWidget* parent, const QString& prompt, const QString& type)>;
void setFileChooser(FileChooser c);
QString chooseFile(QWidget* parent, const QString& prompt, const QString& type,
                   const QString& accept = QString::fromUtf8("選擇"));

// The path row of an import or export window: the box "path" holding `path` (any length, typed or
// chosen) with the touch button "browsebtn" (瀏覽) beside it, both put into `box` and `browse`.
QHBoxLayout* pathRow(QWidget* parent, const QString& path, int px, QLineEdit*& box, QPushButton*& browse);

// The picture field: the picture of the path in Getkey1 (which the window binds to the record's
// path field), a button that picks a JPG file in modes 1 and 3. A path that names no file shows
// no picture.
class GetImage : public QWidget, public FrameworkControl {
    Q_OBJECT
public:
    explicit GetImage(QWidget* parent, const QString& name = "getimage1");
    QLabel* Image1;
    SCmdBtn* Scmdbtn1;
    GetKey* Getkey1;
    bool proportional = false;  // stretched to fill unless set
    // What the path field stores for a chosen file (given as an absolute path), or why the file is
    // refused, which the field says. Unset: the absolute path. A stored relative path names a file of
    // the working folder.
    std::function<std::variant<QString, core::Outcome>(const QString& chosen)> storedPath;
    void bind(const QString& source) { Getkey1->bind(source); }
    QString path() const;
    bool showing() const;  // a picture is shown
    void pickClick();
    void refreshFromData() override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void showPicture(const QString& path);
    QPixmap picture_;
};

// The help bar: calculator, help topic, perpetual calendar.
class FHelp : public QFrame {
    Q_OBJECT
public:
    explicit FHelp(QWidget* parent, const QString& name = "fhelp1");
    QString ptopic;
    SCmdBtn *cacul, *zdhelp, *cale;
    QLabel *Image1, *Image2, *Image3;

    // The desktop's calculator program, started without waiting; the first of the usual ones on
    // the search path unless set.
    struct Calculator {
        QString program;
        QStringList arguments;
    };
    static void setCalculator(const Calculator& c);

    void caculClick();
    void zdhelpClick();  // the manual of the topic; a blank topic does nothing
    void caleClick();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

// The perpetual calendar of the help bar: for looking only.
class PerpetualCalendar : public QDialog {
    Q_OBJECT
public:
    explicit PerpetualCalendar(QWidget* owner);
    QCalendarWidget* calendar() const { return cal_; }

private:
    QCalendarWidget* cal_;
};

// The mail button: hands one message to the mail service (pkeyvalue of the form set: true when
// handed over, false on an error).
class MsMail : public QWidget {
    Q_OBJECT
public:
    explicit MsMail(QWidget* parent, const QString& name = "msmail1");
    QString pmailaddr, pmaisub, pmailtext, pmailattach;
    SCmdBtn* SCMDBTN1;
    bool sendClick();
};

// Layout-only containers: boxes and their "說明" labels.
template <class Box>
class LabelledBoxes : public QWidget {
public:
    LabelledBoxes(QWidget* parent, const QString& name, int n, const char* boxName);
    std::vector<Box*> boxes;
    std::vector<SLabel*> labels;
};
class DbGetKey : public LabelledBoxes<STextBox> {
    Q_OBJECT
public:
    explicit DbGetKey(QWidget* parent, const QString& name = "dbgetkey1", int boxes = 2)
        : LabelledBoxes(parent, name, boxes, "Stextbox") {}
};
class DbfGetKey : public LabelledBoxes<BGetKey> {
    Q_OBJECT
public:
    explicit DbfGetKey(QWidget* parent, const QString& name = "dbfgetkey1")
        : LabelledBoxes(parent, name, 2, "Bgetkey") {}
};
class Db3GetKey : public DbGetKey {
    Q_OBJECT
public:
    explicit Db3GetKey(QWidget* parent, const QString& name = "db3getkey1") : DbGetKey(parent, name, 3) {}
};
// Four caption-less buttons, seven date boxes (the third hidden) and a label.
class DbwGetKey : public QWidget {
    Q_OBJECT
public:
    explicit DbwGetKey(QWidget* parent, const QString& name = "dbwgetkey1");
    std::vector<SCmdBtn*> buttons;
    std::vector<STextBox*> boxes;
    SLabel* label;
};

// A slider whose value goes into the field "目前刻度" on every change, in modes 1 and 3.
class GetSlider : public QWidget {
    Q_OBJECT
public:
    explicit GetSlider(QWidget* parent, const QString& name = "getslider1");
    QSlider* slider;
    GetKey* Getkey1;
};

// A picture kept in a memo field of the record (`pphofield`, as base64 of the file), shown in
// `photokey`; 新增 takes a BMP file into it, 修改 opens it in the desktop's picture program; the
// buttons work in modes 1 and 3.
class GetPhoto : public QWidget, public FrameworkControl {
    Q_OBJECT
public:
    explicit GetPhoto(QWidget* parent, const QString& name = "getphoto1");
    QString pphofield = "gphoto";  // "alias.field" or the field of the window's selected alias
    QLabel* photokey;
    SCmdBtn *addbtn, *editbtn, *zoombtn;
    SLabel* label;
    void addClick();
    void editClick();
    void refreshFromData() override;

private:
    db::Cursor* cursor(std::string* field) const;
};

// The output choice of older report windows: printer, screen or file, set-up and end.
class PChoiceP : public QWidget {
    Q_OBJECT
public:
    explicit PChoiceP(QWidget* parent, const QString& name = "pchoice_p1");
    SLabel* label;
    OpKey* devset;
    SCmdBtn *okbtn, *setbtn, *endbtn;
    void setClick();
};

// A box over a frame, with no behaviour of its own.
class TxtObj : public QWidget {
    Q_OBJECT
public:
    explicit TxtObj(QWidget* parent, const QString& name = "txtobj1");
    STextBox* Stextbox1;
    QFrame* Shape1;
};

}  // namespace hd::ui
