/*
 * Builds an address by touch: level areas pick names out of the ADDR tree and key areas add single
 * characters, both through one AddressEntry. A level click asks the entry for the parent number,
 * refills a scratch cursor with that parent's rows, lets the list answer a fixed-width text, and
 * hands that text back to the entry. The widths written by levelPick() and the places read by
 * picked() therefore have to change together. A click copies the text box into the entry before it
 * changes anything, so what was typed by hand is kept.
 */
#include "members/address.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "core/tables.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/show_outcome.h"
#include "ui/grids/showgrid.h"
#include "ui/style.h"

namespace hd::members {

namespace {

// A touch area over the picture: it draws nothing but the shade of a press.
class TouchArea : public QAbstractButton {
public:
    TouchArea(QWidget* parent, const QString& name, const QString& meaning) : QAbstractButton(parent) {
        setObjectName(name);
        setText(meaning);
        setToolTip(meaning);
        setAccessibleName(meaning);
        // A press takes no keyboard focus, so the text box keeps it while the picture is tapped.
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!isDown()) return;
        QPainter p(this);
        // An alpha of 60 out of 255 lets the picture show through the shade.
        p.fillRect(rect(), QColor(0, 0, 0, 60));
    }
};

}  // namespace

// ---------------------------------------------------------------- the entry without a window

std::variant<std::string, core::Outcome> AddressEntry::parentOf(Level level) const {
    switch (level) {
        case Level::City:
            // Cities hang under the blank parent, so this level has nothing to wait for.
            return std::string();
        case Level::District:
            if (cp950::trim(city).empty()) return core::Outcome::info("請先選擇縣市");
            return city;
        case Level::Road:
            if (cp950::trim(district).empty()) return core::Outcome::info("請先選擇鄉鎮市區");
            return district;
    }
    // Only a value outside the enum comes this far.
    return std::string();
}

void AddressEntry::picked(Level level, const QString& answer) {
    // This test comes before the text is cut up, or the word itself would be added as a name.
    if (answer == ui::kNoShow) return;
    const std::string a = answer.toStdString();
    // Places count from 1: the name fills 1 to 16, the serno 17 to 22 and the areano 23 to 27. An
    // empty answer gives an empty name and serno, so the text gains nothing and the number of the
    // level goes blank, after which parentOf() refuses the level below again.
    const std::string name(cp950::trim(cp950::substr(a, 1, 16)));
    const std::string serno(cp950::trim(cp950::substr(a, 17, 6)));
    const std::string before = trimmed(text);
    switch (level) {
        case Level::City:
            text = QString::fromStdString(before + name);
            city = serno;
            break;
        case Level::District:
            text = QString::fromStdString(before + name);
            district = serno;
            break;
        // No level lies below the road, so its serno is not kept. With "台北市大安區" entered, the name
        // "信義路" and the code "106", the text becomes "106  台北市大安區信義路". The empty answer has its
        // own branch because padding an empty code would put five blanks in front.
        case Level::Road:
            // The postal code as stored, five places, in front of everything entered so far.
            if (answer.isEmpty())
                text = QString::fromStdString(before);
            else
                text = QString::fromStdString(cp950::pad(cp950::substr(a, 23, 5), 5) + before + name);
            break;
    }
}

void AddressEntry::key(const QString& character) {
    text = QString::fromStdString(trimmed(text)) + character;
}

// The index is also the place on the pad: index 12, "號", is the third key of the second key row
// and arrives in keyClick() as number 13. Moving an entry here without changing the picture makes
// a key write something else than it shows.
const std::array<const char*, 40>& addressKeys() {
    static const std::array<const char*, 40> keys = {
        "縣", "市", "鄉", "鎮", "區", "村", "里", "街", "路", "段",  //
        "巷", "弄", "號", "樓", "室", "之", "一", "二", "三", "四",  //
        "五", "六", "七", "八", "九", "十", "拾", "佰", "仟", "零",  //
        "0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9"};
    return keys;
}

QString levelPick(db::Cursor& row) {
    // Without the padding a short name would pull the serno out of places 17 to 22, where picked()
    // looks for it.
    return QString::fromStdString(cp950::pad(row.str("name"), 16) + cp950::pad(row.str("serno"), 6) +
                                  cp950::pad(row.str("areano"), 5));
}

db::Cursor& fillLevel(db::DataSession& s, const std::string& alias, const std::string& parent) {
    // The same alias serves each level click, so the list of the click before is closed before its
    // name is used again.
    if (s.used(alias)) s.close(alias);
    const db::TableDef& t = *s.db().tableDef("ADDR");
    // The parent is bound as a parameter and trimmed. For the cities it is empty, so the query
    // lists the rows whose fatherno is empty.
    return s.query(db::Sql("SELECT * FROM ") + db::Sql::tableName(s.db().catalogue(), "ADDR") +
                       R"( WHERE "_del" = 0 AND )" + db::Sql::fieldName(t, "fatherno") + " = ? ORDER BY " +
                       db::Sql::fieldName(t, "serno"),
                   {std::string(cp950::trim(parent))}, alias);
}

// ---------------------------------------------------------------- seekcity1

QString seekcity1(db::DataSession& callerSession, QWidget* parent) {
    ui::LookPicker p(
        "seekcity1", callerSession,
        {{"縣市名稱", "name", 240},
         {"備註", "", 420,
          [](db::Cursor& c) { return QString::fromStdString(std::string(cp950::trim(c.str("scoop")))); }}},
        nullptr, parent);
    p.setWindowTitle("縣市資料選擇視窗");
    p.bothButtonSets();
    // Cancel and quit have to stay apart: picked() forgets the level's choice on the empty answer
    // but changes nothing on "NOSHOW".
    p.quitAnswer = ui::PickerForm::QuitAnswer::Empty;  // the cancel picture
    p.resultOf = [](db::Cursor& c) { return QVariant(levelPick(c)); };
    p.showGrid()->command2Click = [&p] { p.showGrid()->quit(); };  // the pick grid's "NOSHOW"
    // A tap on a name picks its row; a tap on the remark only makes the row current.
    QObject::connect(p.showGrid()->grid(), &QAbstractItemView::clicked, &p, [&p](const QModelIndex& i) {
        // Column 0 is the name.
        if (!i.isValid() || i.column() != 0) return;
        // The tapped row is made current first, so that choose() answers for that row and not for
        // the one current before.
        p.showGrid()->setCurrentRow(i.row());
        p.choose();
    });
    p.showGrid()->grid()->verticalHeader()->setDefaultSectionSize(40);
    p.resize(860, 600);
    return p.open().toString();
}

// ---------------------------------------------------------------- getaddr

Getaddr::Getaddr(db::DataSession& callerSession, QWidget* parent)
    : StdForms("getaddr", parent, &callerSession) {
    setWindowTitle("地址輸入法");
    pcondflag = 3;
    pxytype = 5;
    // Noted before any scratch list is opened, since fillLevel() leaves its own cursor selected.
    // The destructor selects this one again.
    callerSelected_ = callerSession.selected();
    scratch_ = core::tempfile('C');
    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(10, 10, 10, 10);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel("地址輸入法", Form1());
    title->setObjectName("title");
    title->setStyleSheet(ui::headingStyle(24));
    header->addWidget(title);
    text_ = new QLineEdit(Form1());
    text_->setObjectName("text1");
    text_->setMinimumHeight(56);
    text_->setStyleSheet("font-size:24px;");
    ui::refuseUnencodable(text_);
    header->addWidget(text_, 1);
    QPushButton* ok = ui::touchPicture(Form1(), "okbtn", "確定", "ok.png", 96, 64);
    QPushButton* cancel = ui::touchPicture(Form1(), "cancelbtn", "取消", "del.png", 96, 64);
    header->addWidget(ok);
    header->addWidget(cancel);
    lay->addLayout(header);
    connect(ok, &QPushButton::clicked, this, &Getaddr::okClick);
    connect(cancel, &QPushButton::clicked, this, &Getaddr::cancelClick);

    // The site's own addr.jpg when it has one, drawn on the same grid.
    auto* pad = new QLabel(Form1());
    pad->setObjectName("Image1");
    const QString site = ui::sitePicture("addr.jpg");
    QPixmap pm = site.isEmpty() ? QPixmap(":/members/addr.jpg") : ui::picturePixmap(site);
    // 2 * 10 + 10 * 72 by 2 * 10 + 5 * 72, that is 740 by 380.
    const QSize size(2 * kMargin + kColumns * kCell, 2 * kMargin + kRows * kCell);
    pad->setFixedSize(size);
    // Stretching without regard to proportions makes the picture fill the grid, so its cells lie
    // under the touch areas. A null pixmap is not scaled; the label keeps its fixed size and the
    // areas keep their places.
    pad->setPixmap(pm.isNull() ? pm : pm.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    lay->addWidget(pad, 0, Qt::AlignHCenter);
    const std::pair<const char*, AddressEntry::Level> levels[] = {{"city", AddressEntry::Level::City},
                                                                  {"district", AddressEntry::Level::District},
                                                                  {"road", AddressEntry::Level::Road}};
    const char* levelCaptions[] = {"縣市", "鄉鎮市區", "路村街"};
    // 720 / 3 = 240, so the level areas start at x = 10, 250 and 490.
    const int third = kColumns * kCell / 3;
    for (int i = 0; i < 3; ++i) {
        auto* a = new TouchArea(pad, levels[i].first, QString::fromUtf8(levelCaptions[i]));
        a->setGeometry(kMargin + i * third, kMargin, third, kCell);
        // The level is captured by value because the array ends with the constructor.
        connect(a, &QAbstractButton::clicked, this, [this, l = levels[i].second] { levelClick(l); });
    }
    for (int k = 0; k < 40; ++k) {
        auto* a = new TouchArea(pad, QString("key%1").arg(k + 1, 2, 10, QChar('0')),
                                QString::fromUtf8(addressKeys()[static_cast<size_t>(k)]));
        // Row 0 belongs to the levels, hence the 1 +. For k = 12 the column is 2 and the row 2,
        // which puts the key at x = 154, y = 154.
        a->setGeometry(kMargin + (k % kColumns) * kCell, kMargin + (1 + k / kColumns) * kCell, kCell, kCell);
        connect(a, &QAbstractButton::clicked, this, [this, k] { keyClick(k + 1); });
    }
    pickFromList = [this] { return seekcity1(session(), this); };
    adjustSize();
}

Getaddr::~Getaddr() {
    // The list exists only if a level was clicked, so its use is tested before it is closed. The
    // caller's alias is tested too, as it may be gone by now.
    if (session().used(scratch_)) session().close(scratch_);
    if (!callerSelected_.empty() && session().used(callerSelected_)) session().select(callerSelected_);
}

QAbstractButton* Getaddr::area(const QString& name) const {
    return Form1()->findChild<QAbstractButton*>(name);
}

void Getaddr::levelClick(AddressEntry::Level level) {
    entry_.text = text_->text();
    const auto parent = entry_.parentOf(level);
    if (const auto* refused = std::get_if<core::Outcome>(&parent)) {
        ui::showOutcome(*refused);
    } else {
        // The list has to be filled first, because seekcity1() shows whatever cursor is selected.
        // With no pickFromList set, the answer is empty and counts as a cancel.
        fillLevel(session(), scratch_, std::get<std::string>(parent));
        const QString answer = pickFromList ? pickFromList() : QString();
        entry_.picked(level, answer);
        text_->setText(entry_.text);
    }
    afterTouch();
}

void Getaddr::keyClick(int number) {
    // The array access below checks no bounds, so a number outside 1 to 40 is dropped here.
    if (number < 1 || number > 40) return;
    entry_.text = text_->text();
    entry_.key(QString::fromUtf8(addressKeys()[static_cast<size_t>(number - 1)]));
    text_->setText(entry_.text);
    afterTouch();
}

void Getaddr::afterTouch() {
    text_->setFocus();
    // A refused level sets no text, so the cursor is moved to the end here for that case as well.
    text_->setCursorPosition(static_cast<int>(text_->text().size()));
}

void Getaddr::okClick() {
    // The answer has to stand before done() ends the dialog.
    pkeyvalue = text_->text();
    done(QDialog::Accepted);
}

void Getaddr::cancelClick() {
    pkeyvalue = QString();
    done(QDialog::Rejected);
}

QString getaddr(db::DataSession& callerSession, QWidget* parent) {
    // The window lives on the stack, so by the time the caller goes on its destructor has closed
    // the scratch list and selected the caller's cursor again.
    Getaddr w(callerSession, parent);
    return w.run().toString();
}

}  // namespace hd::members
