/*
 * Builds the member form and ties its controls to the ctm cursor, then carries a record through
 * adding, editing, saving, deleting and photo handling. The constructor lays out the rows, and
 * bindButtonsAndBar hooks the command bar's steps to the methods here: afterNew or afterEdit opens
 * an entry, prepareSave checks it and settles its number, and afterSave renames a camera photo and
 * writes the log row. The state of one entry (taken_, capture_, noted_, pendingBefore_) passes
 * between those steps, so each has to clear what it has finished with. Pickers may change the
 * selected cursor, which is why their callers select ctm again.
 */
#include "members/ctm.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/dateform.h"
#include "core/globals.h"
#include "core/lookup.h"
#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "core/tables.h"
#include "members/address.h"
#include "members/member_photo.h"
#include "members/member_text.h"
#include "members/numbering.h"
#include "platform/text/cp950.h"
#include "platform/text/trimmed.h"
#include "staff/pickers.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/dialogs/calendar.h"
#include "ui/forms/adjust.h"
#include "ui/forms/cmdmenu.h"
#include "ui/forms/fpointer.h"
#include "ui/forms/function_bar.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/touchbar.h"
#include "ui/forms/window_table.h"
#include "ui/style.h"

namespace hd::members {

namespace {

// The twelve fields Copy takes from another member.
const char* const kCopied[] = {"ctmname", "addressc", "idno",   "attention", "tel1",    "mobtel",
                               "fax1",    "email",    "areano", "ctmkname",  "salesno", "rem"};

// The member discount, with as many decimals as the unit price (string 1 position 251).
class DecimalsBox : public ui::STextBox {
public:
    // The pattern allows blanks around the number, a leading minus and up to `decimals` digits
    // after the point: with 2, "95.25" can be typed and "95.255" cannot. A negative count is
    // raised to 0, since {0,-1} would not be a valid repeat.
    DecimalsBox(QWidget* parent, const QString& name, int decimals)
        : STextBox(parent, name), decimals_(decimals) {
        setValidator(new QRegularExpressionValidator(
            QRegularExpression(QString("\\s*-?\\d*(\\.\\d{0,%1})?\\s*").arg(std::max(decimals, 0))), this));
    }
    // The base class draws first; a bound value is then drawn again with the configured number of
    // places. The box is left unmodified because a redraw is not typing. With no value, what the
    // base class drew stays.
    void refreshFromData() override {
        STextBox::refreshFromData();
        if (auto v = binding.value(this)) {
            setText(QString::fromStdString(v->number().toString(decimals_)));
            setModified(false);
        }
    }

private:
    int decimals_;
};

// Runs the window's own redraw after every framework control has redrawn (it is Form1's last child).
class AfterRefresh : public QWidget, public ui::FrameworkControl {
public:
    // Hidden, since it exists for its place in the redraw order and has nothing to show. Form1
    // owns it as its parent, so no pointer to it is kept.
    AfterRefresh(QWidget* parent, std::function<void()> f) : QWidget(parent), f_(std::move(f)) {
        setObjectName("afterrefresh");
        hide();
    }
    void refreshFromData() override {
        if (f_) f_();
    }

private:
    std::function<void()> f_;
};

// Draws a head and shoulders scaled to the picture. For 168 x 200 the head has radius 168 / 5 = 33
// around (84, 84), and the shoulders are an arc of a 132-pixel circle whose box starts at y = 123.
// QPainter counts angles in sixteenths of a degree, hence the factor 16: the arc starts at 30
// degrees and sweeps 120. The caption takes the strip that begins 30 pixels above the bottom edge.
QPixmap noPhotoPicture(const QSize& size) {
    QPixmap pm(size);
    pm.fill(QColor(236, 239, 242));
    QPainter p(&pm);
    p.setPen(QPen(QColor(160, 168, 176), 2));
    const int r = std::min(size.width(), size.height()) / 5;
    const QPoint c(size.width() / 2, size.height() / 2 - r / 2);
    p.drawEllipse(c, r, r);
    p.drawArc(QRect(c.x() - 2 * r, c.y() + r + 6, 4 * r, 4 * r), 30 * 16, 120 * 16);
    QFont f = p.font();
    f.setPixelSize(16);
    p.setFont(f);
    p.setPen(QColor(120, 128, 136));
    p.drawText(QRect(0, size.height() - 30, size.width(), 26), Qt::AlignCenter, QString::fromUtf8("無照片"));
    return pm;
}

}  // namespace

// ---------------------------------------------------------------- MemberPhoto

MemberPhoto::MemberPhoto(QWidget* parent, const QString& name) : GetImage(parent, name) {
    Image1->setFixedSize(168, 200);
    Getkey1->hide();  // the path field is the record's, not typed
    // The base class's own click handler has to go first, or one click would run both choosers.
    QObject::disconnect(Scmdbtn1, &QPushButton::clicked, this, nullptr);
    connect(Scmdbtn1, &QPushButton::clicked, this, &MemberPhoto::pickFile);
    Scmdbtn1->setToolTip("選擇照片");
}

// Draws the picture from the path held in photo01. An unbound field, an empty path and a file that
// cannot be read as an image all end in a null image, and so in the drawn placeholder with
// hasPicture_ false. The tooltip still shows the stored path, which helps to find a file that has
// gone missing.
void MemberPhoto::refreshFromData() {
    ui::StdForms* f = formSetOf(this);
    Scmdbtn1->setEnabled(f && f->acceptsInput());
    ui::InputBox* box = Getkey1->text1;
    const std::string stored = box->binding.bound() ? box->binding.shown(box).toStdString() : std::string();
    box->refreshFromData();
    const std::filesystem::path file = photoFile(stored, core::globals().workDir);
    // A camera's frame may be a bitmap whatever its name says: read by content.
    const QImage img = file.empty() ? QImage() : ui::pictureFile(QString::fromStdString(file.string()));
    hasPicture_ = !img.isNull();
    Image1->setToolTip(QString::fromStdString(trimmed(stored)));
    Image1->setPixmap(hasPicture_ ? QPixmap::fromImage(img).scaled(Image1->size(), Qt::KeepAspectRatio,
                                                                   Qt::SmoothTransformation)
                                  : noPhotoPicture(Image1->size()));
}

// Asks for a file and puts its storable path in the record. The input test is repeated here
// because the method is public and can be called without the button. A cancelled choice, or a path
// that does not fit, leaves the old photo in place.
void MemberPhoto::pickFile() {
    ui::StdForms* f = formSetOf(this);
    if (!f || !f->acceptsInput()) return;
    const QString file = ui::chooseFile(this, QString::fromUtf8("請選一張圖形檔:"), "JPG");
    if (file.isEmpty()) return;
    const auto kept = storedPhotoPath(file.toStdString(), core::globals().workDir);
    if (!kept) {
        core::msgbox("S 照片路徑超過" + std::to_string(kPhotoWidth) +
                     "個字元,無法存入,請將照片放在較短的路徑下");
        return;
    }
    // Going through the text box, as if the path had been typed, and then committing it puts the
    // value in the row; the redraw of the form then loads the new picture from there.
    Getkey1->text1->typeText(QString::fromStdString(*kept));
    Getkey1->text1->commitToData();
    f->refreshForm();
}

// ---------------------------------------------------------------- the window

Ctm::Ctm(const QVariantList& args, QWidget* parent) : StdForms("ctm", parent), args_(args) {
    setWindowTitle("會員基本資料管理系統");
    ui::registerAdjustWindow({"scr_ctm", ui::AdjustWindow::Template::Maintenance, "調整處理視窗"});
    // Menu positions become two-digit text, so 3 is kept as "03". A missing argument leaves the
    // default set in the class.
    if (args.size() >= 1) pmenucol = QString("%1").arg(args.value(0).toInt(), 2, 10, QChar('0'));
    if (args.size() >= 2) pmenurow = QString("%1").arg(args.value(1).toInt(), 2, 10, QChar('0'));
    // With _checkmode at 1, three arguments give 4 and a fourth gives 5, whatever that fourth one
    // holds; with _checkmode at another value the result is 5 in both cases.
    pxytype = (args.size() >= 4 || core::globals()._checkmode != 1) ? 5 : 4;
    peoffile = "ctm";  // Edit is refused while CTM has no row
    now = [] { return QDateTime::fromSecsSinceEpoch(wallNow()); };

    db::Cursor& c = session().use("CTM", "ctm");
    c.setOrder("ctmn");
    c.setBuffering(db::Buffering::Row);
    session().use("SALES", "sales").setOrder("salesn");
    session().use("MSEARCHLOG", "msearchlog");
    // Opening the other tables moves the selection, so ctm is selected again before the controls
    // are built.
    session().select("ctm");

    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(8, 6, 8, 6);
    lay->setSpacing(6);

    bar = new ui::CmdMenu(Form1());
    bar->ptablename = "ctm";
    bar->pitemtables = {};
    bar->pmainfield = "ctmno";
    nav = new ui::FPointer(Form1());
    nav->ptablename = "ctm";
    nav->pmainkey = "ctmno";
    // Adjust, which acts in every mode, is the function bar's.
    pics = new ui::TouchBar(Form1(), bar, nav,
                            {"newbtn", "seabtn", "editbtn", "delbtn", "savebtn", "abortbtn", "prnbtn",
                             "closebtn", "topbtn", "backbtn", "nextbtn", "endbtn"});
    lay->addWidget(pics);
    // The pictures drive the bar and the navigator; their own buttons stay out of sight.
    bar->hide();
    nav->hide();
    lay->addWidget(bar);
    lay->addWidget(nav);

    auto* body = new QHBoxLayout;
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);
    body->addLayout(grid, 1);
    // Columns 1, 4 and 7 are where the boxes of the three groups start; they share the spare width
    // while captions and buttons keep their own.
    for (int col : {1, 4, 7}) grid->setColumnStretch(col, 1);
    lay->addLayout(body, 1);

    auto caption = [this](const QString& text) {
        auto* l = new ui::SLabel(Form1(), "slabel", text);
        l->setStyleSheet("font-size:16px;");
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    // Makes a text box bound to a field of the ctm cursor. A maxLength of 0 or less sets no limit.
    // The box is also registered for keyboard input here, so one made without this helper has to
    // register itself.
    auto box = [this](const QString& name, const QString& field, int maxLength) {
        auto* b = new ui::STextBox(Form1(), name);
        b->bind("ctm." + field);
        if (maxLength > 0) b->setMaxLength(maxLength);
        b->setMinimumHeight(40);
        b->setStyleSheet("font-size:16px;");
        ui::trackKeyboardInput(*this, b);
        return b;
    };
    auto small = [this](const QString& name, const QString& text) {
        return ui::touchButton(Form1(), name, text, 44, 40);
    };
    // A field of the grid: group g (0-2) of three columns (caption, box, button), `span` groups wide.
    auto place = [grid](int row, int group, QWidget* label, QWidget* w, QWidget* button = nullptr,
                        int span = 1) {
        // Group 0 with span 2 and a button puts the caption in column 0, the box over columns 1 to
        // 4 (3 * 2 - 2 = 4 wide) and the button in column 5. Without the button the box is 5 wide
        // and reaches column 5 itself.
        const int col = group * 3;
        if (label) grid->addWidget(label, row, col);
        grid->addWidget(w, row, col + 1, 1, button ? 3 * span - 2 : 3 * span - 1);
        if (button) grid->addWidget(button, row, col + 3 * span - 1);
    };
    auto dateBox = [&](const QString& name, const QString& field) {
        ui::STextBox* b = box(name, field, 10);
        b->setMinimumWidth(118);
        // The ending "cal" matters: the redraw step finds the calendar buttons by it to switch
        // them on and off, so a button named otherwise would stay enabled while browsing.
        QPushButton* btn = small(name + "cal", "曆");
        btn->setToolTip("日期選擇");
        connect(btn, &QPushButton::clicked, this, [this, b] { dateClick(b); });
        return std::pair{b, btn};
    };
    // The order counts. The side panel connects picker buttons that the earlier rows create, and
    // bindButtonsAndBar comes last because the redraw helper it adds has to follow the other
    // controls. The helpers passed along refer to locals of this constructor, so they must not be
    // kept beyond it.
    buildIdentityRows(grid, caption, box, small, place, dateBox);
    buildPersonalRows(caption, box, small, place, dateBox);
    buildContactRows(grid, caption, box, small, place);
    buildSidePanel(body, caption);
    bindButtonsAndBar();
    resize(1024, 740);
}

void Ctm::buildIdentityRows(QGridLayout* grid, const auto& caption, const auto& box, const auto& small,
                            const auto& place, const auto& dateBox) {
    // Identity and membership.
    number = new ui::FGetKey(Form1(), "fgetkey1", "會員代號");
    number->pmainkey = true;
    number->pshowselect = "ctm";
    number->pshowkey = "ctmno";
    number->pshoworder = "ctmn";
    number->bind("ctm.ctmno");
    number->text1->setMaxLength(10);
    number->text1->setMinimumHeight(40);
    number->label1->setStyleSheet("font-size:16px;");
    // The number can be typed just while a member is being added and numbers are not serial; an
    // existing member's number stays as it is.
    number->text1->when = [this] { return pcondflag == 1 && !serialNumbers(); };
    number->picker = [this](const ui::PickCall& call) { return seekctm(session(), call.value, this); };
    ui::trackKeyboardInput(*this, number->text1, "會員代號");
    grid->addWidget(number, 0, 0, 1, 3);
    auto [dd, ddBtn] = dateBox("datadate", "datadate");
    datadate = dd;
    place(0, 1, caption("建檔日期"), datadate, ddBtn);
    ctmkname = box("ctmkname", "ctmkname", 20);
    classPick = small("classpick", "…");
    place(0, 2, caption("會員類別"), ctmkname, classPick);

    ctmname = box("ctmname", "ctmname", 50);
    ctmname->penablephrase = true;
    place(1, 0, caption("會員名稱"), ctmname, nullptr, 2);
    vipno = box("vipno", "vipno", 40);
    place(1, 2, caption("識別卡號"), vipno);

    auto [sd, sdBtn] = dateBox("stdate", "stdate");
    stdate = sd;
    place(2, 0, caption("有效起日"), stdate, sdBtn);
    auto [ed, edBtn] = dateBox("enddate", "enddate");
    enddate = ed;
    place(2, 1, caption("有效止日"), enddate, edBtn);
    password = box("password", "password", 25);
    password->setPasswordChar('*');
    // This sheet replaces the one set by box(), so the font size is repeated. 42 is the character
    // code of the asterisk.
    password->setStyleSheet("QLineEdit { font-size:16px; lineedit-password-character: 42; }");
    place(2, 2, caption("通行密碼"), password);

    discrate = new DecimalsBox(Form1(), "discrate", settings::priceDecimals());
    discrate->bind("ctm.discrate");
    discrate->setMinimumHeight(40);
    discrate->setStyleSheet("font-size:16px;");
    ui::trackKeyboardInput(*this, discrate);
    // The button slot of place() takes any widget, so here it holds the percent sign, and in the
    // next row of code the range hint.
    place(3, 0, caption("會員折數"), discrate, caption("％"));
    outside = box("outside", "outside", 2);
    place(3, 1, caption("盤商等級"), outside, caption("(0~5)"));
    salesno = new ui::FGetKey(Form1(), "fgetkey2", "業務代號");
    salesno->pshowselect = "sales";
    salesno->pshowkey = "salesno";
    salesno->pshoworder = "salesn";
    salesno->bind("ctm.salesno");
    salesno->text1->setMaxLength(10);
    salesno->text1->setMinimumHeight(40);
    salesno->label1->setStyleSheet("font-size:16px;");
    salesno->picker = [this](const ui::PickCall&) { return pickStaff ? pickStaff() : QString(); };
    ui::trackKeyboardInput(*this, salesno->text1, "業務代號");
    // Leaving the box looks the name up again, so a typed code shows its name without a redraw of
    // the whole form. The destructor cuts this connection.
    connect(salesno->text1, &QLineEdit::editingFinished, this, &Ctm::showSalesName);
    staffPick = small("staffpick", "…");
    // The control brings its own label, so it is placed by hand over the caption and box columns
    // of the third group, with the picker in column 8.
    grid->addWidget(salesno, 3, 6, 1, 2);
    grid->addWidget(staffPick, 3, 8);
}

void Ctm::buildPersonalRows(const auto& caption, const auto& box, const auto& small, const auto& place,
                            const auto& dateBox) {
    // Personal data.
    auto [bd, bdBtn] = dateBox("birthdate", "birthdate");
    birthdate = bd;
    place(4, 0, caption("出生日期"), birthdate, bdBtn);
    sex = new ui::OpKey(Form1(), "sex", 3);
    sex->setCaptions({"男", "女", "公司"});
    sex->bind("ctm.sex");
    place(4, 1, caption("性別"), sex);
    salesname = new QLabel(Form1());
    salesname->setObjectName("salesname");
    salesname->setMinimumHeight(40);
    salesname->setStyleSheet("font-size:16px;background:#f4f6f8;border:1px solid #b8c0c8;padding:2px 6px;");
    place(4, 2, caption("業務名稱"), salesname);
    blood = new ui::OpKey(Form1(), "blood", 5);
    blood->setCaptions({"A", "B", "AB", "O", "其他"});
    blood->bind("ctm.blood");
    place(5, 0, caption("血型"), blood, nullptr, 2);
    marrymk = new ui::ChkBox(Form1(), "marrymk", "已婚");
    marrymk->bind("ctm.marrymk");
    place(5, 2, nullptr, marrymk);
    eundem = box("eundem", "eundem", 20);
    educationPick = small("educationpick", "…");
    place(6, 0, caption("最高學歷"), eundem, educationPick);
    idno = box("idno", "idno", 10);
    place(6, 1, caption("身份證號"), idno);
    areano = box("areano", "areano", 10);
    place(6, 2, caption("郵遞區號"), areano);
}

void Ctm::buildContactRows(QGridLayout* grid, const auto& caption, const auto& box, const auto& small,
                           const auto& place) {
    // Contact and invoice data.
    addressc = box("addressc", "addressc", 60);
    addressc->penablephrase = true;
    addressPick = small("addresspick", "址");
    addressPick->setToolTip("地址輸入法");
    place(7, 0, caption("地　　址"), addressc, addressPick, 2);
    tel1 = box("tel1", "tel1", 20);
    place(7, 2, caption("聯絡電話"), tel1);
    mobtel = box("mobtel", "mobtel", 20);
    place(8, 0, caption("行動電話"), mobtel);
    fax1 = box("fax1", "fax1", 20);
    place(8, 1, caption("傳真電話"), fax1);
    email = box("email", "email", 50);
    email->penablephrase = true;
    place(8, 2, caption("電子郵件"), email);
    attention = box("attention", "attention", 30);
    place(9, 0, caption("聯 絡 人"), attention);
    ctmnamer = box("ctmnamer", "ctmnamer", 80);
    ctmnamer->penablephrase = true;
    place(9, 1, caption("發票抬頭"), ctmnamer);
    ctmidno = box("ctmidno", "ctmidno", 10);
    place(9, 2, caption("發票統編"), ctmidno);
    rem = new ui::TextGet(Form1(), "rem");
    rem->bind("ctm.rem");
    rem->penablephrase = true;
    rem->setStyleSheet("font-size:16px;");
    rem->setFixedHeight(76);
    ui::trackKeyboardInput(*this, rem, "備　　註");
    grid->addWidget(caption("備　　註"), 10, 0, Qt::AlignTop);
    grid->addWidget(rem, 10, 1, 1, 8);
}

// Builds the photo, the function bar and the title beside the grid, then connects the picker
// buttons, which must already exist. Copy and camera are added with the bar's `editing` condition;
// both click methods still test for input themselves.
void Ctm::buildSidePanel(QHBoxLayout* body, const auto& caption) {
    // The photo and the window's own buttons, at the side.
    auto* side = new QVBoxLayout;
    side->setSpacing(6);
    photo = new MemberPhoto(Form1());
    photo->bind("ctm.photo01");
    side->addWidget(caption("照　　片"), 0, Qt::AlignLeft);
    side->addWidget(photo);
    // The function bar, as a side panel of two columns; the title stands at its foot.
    fun = new ui::FunctionBar(*this, "ctm", {}, Form1(), "funbar1", 2);
    keyboardBtn = fun->picture("keybtn");
    teachBtn = fun->picture("teachbtn");
    helpBtn = fun->picture("helpbtn");
    copyBtn = fun->addPicture(
        "copybtn", "拷貝", [this] { copyClick(); }, ui::FunctionBar::editing);
    cameraBtn = fun->addPicture(
        "camerabtn", "照相", [this] { cameraClick(); }, ui::FunctionBar::editing);
    side->addWidget(fun);
    side->addStretch(1);
    auto* title = new QLabel("會員資料建立", Form1());
    title->setObjectName("title");
    title->setStyleSheet(ui::headingStyle(22));
    side->addWidget(title, 0, Qt::AlignHCenter);
    body->addLayout(side);
    cameraBtn->setVisible(settings::cameraWizard());

    connect(classPick, &QPushButton::clicked, this, [this] { listClick(MemberList::Class); });
    connect(educationPick, &QPushButton::clicked, this, [this] { listClick(MemberList::Education); });
    connect(staffPick, &QPushButton::clicked, this, &Ctm::staffClick);
    connect(addressPick, &QPushButton::clicked, this, &Ctm::addressClick);
}

void Ctm::bindButtonsAndBar() {
    // The default windows are set after the controls are built, and the click methods call
    // whatever these members hold at that moment. A test can therefore replace one after
    // construction. Most callers also accept an empty function and treat it as a cancelled choice.
    pickStaff = [this] { return staff::seeksales(session(), QString(20, ' '), this); };
    enterAddress = [this] { return getaddr(session(), this); };
    pickCopySource = [this] { return ctmcopy(session(), this); };
    searchMember = [this](ui::CallerVar& v) { ctmsfmt(session(), v, this); };
    pickFromList = [this](MemberList which) { return lookMemberList(which, session(), this); };
    pickDate = [this](const Date& d) { return ui::Calendar::pick(d, this, &session()); };

    bar->afterNew = [this] { afterNew(); };
    // The member's text is taken before anything is typed, because afterSave needs it as the
    // "before" side of the log row and the row's old values are replaced by then.
    bar->afterEdit = [this] {
        if (changeLogOn()) pendingBefore_ = textOf(ctm());
        ctmname->setFocus();
    };
    bar->beforeSave = [this] { return prepareSave(); };
    bar->afterSave = [this](bool ok) { afterSave(ok); };
    // Once the row is back at its old values, photo01 no longer names the capture, which is how
    // dropCapture knows that the file can be deleted.
    bar->afterUndo = [this] { dropCapture(); };
    // modeSeen reads this flag when mode 4 ends; if it is still false, the log row says that the
    // member was not deleted.
    bar->afterDelete = [this] { deleted_ = true; };
    bar->seekprg = [this] { searchStep(); };
    bar->printprg = [this] { ui::openWindow("pctm", this, {}, "會員資料列印"); };
    // The framework's delete runs in mode 4 and ends in browsing: the log notes the member as it
    // enters and writes the outcome as it leaves, also when the answer was No.
    connect(this, &StdForms::modeChanged, this, &Ctm::modeSeen);

    // Runs after the other controls have drawn themselves, so the button states and the frame set
    // here are not overwritten by them. The salesman's name is looked up again for the row now
    // shown.
    new AfterRefresh(Form1(), [this] {
        showSalesName();
        const bool input = acceptsInput();
        for (QPushButton* b : {classPick, educationPick, staffPick, addressPick}) b->setEnabled(input);
        for (QPushButton* b : Form1()->findChildren<QPushButton*>(QRegularExpression("cal$")))
            b->setEnabled(input);
        // The number box's frame tells serial numbers from typed ones.
        number->text1->setStyleSheet(serialNumbers()
                                         ? "font-size:16px;background:#eef3f7;border:2px solid #7fa7c4;"
                                         : "font-size:16px;border:2px solid #c49a6c;");
    });
}

Ctm::~Ctm() {
    // Leaving the staff box as the window goes must not reach the closing session.
    disconnect(salesno->text1, nullptr, this, nullptr);
}

db::Cursor& Ctm::ctm() {
    return session().at("ctm");
}

// Choice 1 means typed numbers; any other value means serial ones.
bool Ctm::serialNumbers() const {
    return settings::choice(settings::named::memberNumbering) != 1;
}

// Goes to the member given as third argument. A blank argument skips the search, and a number that
// is not found ends on the first member, as a blank one does.
void Ctm::initFormSet() {
    puserright = "1111111111";  // access is decided by the callers
    db::Cursor& c = ctm();
    const std::string wanted = trimmed(args_.value(2).toString().toStdString());
    if (wanted.empty() || !c.locateEqual({{"ctmno", db::Value(wanted)}})) c.goTop();
    refreshForm();
}

// Turns the row into the text kept in the log, with the salesman's name looked up beside the code.
// The lookup works on another table, so ctm is selected again before returning.
std::string Ctm::textOf(db::Cursor& c) {
    const std::string name =
        core::getfldname(session(), c.value("salesno"), "sales", "salesno", "salesname").text();
    session().select("ctm");
    return memberText(memberRecordOf(c), name, core::dateForm());
}

void Ctm::showSalesName() {
    // The staff box is connected before the name label is created, so the pointer can still be
    // null during construction.
    if (!salesname) return;
    db::Cursor& c = ctm();
    // What the box holds, also while it is being typed in.
    const std::string no =
        salesno->text1->isModified() ? salesno->text1->text().toStdString() : c.str("salesno");
    const std::string name =
        trimmed(no).empty()
            ? std::string()
            : core::getfldname(session(), db::Value(trimmed(no)), "sales", "salesno", "salesname").text();
    session().select("ctm");
    salesname->setText(QString::fromStdString(trimmed(name)));
}

// Starts an entry from a clean state. An old "before" text would otherwise be logged with the new
// member, and an old taken_ could be matched against its number. Focus goes to the name when the
// number is given, and to the number when it must be typed.
void Ctm::afterNew() {
    db::Cursor& c = ctm();
    pendingBefore_.clear();
    taken_.clear();
    dropCapture();
    c.replace("datadate", db::Value(core::globals()._xtoday));
    if (serialNumbers()) {
        // A preview: the counter is neither locked nor advanced until the save.
        c.replace("ctmno", db::Value(previewMemberNumber().told(&ui::showOutcome)));
        refreshForm();
        ctmname->setFocus();
    } else {
        refreshForm();
        number->text1->setFocus();
    }
}

// The search window writes its answer into the caller's variable. A blank answer leaves the
// current member where it is; a number that cannot be found moves to the first one.
void Ctm::searchStep() {
    ui::CallerVar cCtmno{"cCtmno", QString()};
    if (searchMember) searchMember(cCtmno);
    session().select("ctm");
    const std::string no = trimmed(cCtmno.value.toString().toStdString());
    if (no.empty()) return;
    db::Cursor& c = ctm();
    if (!c.locateEqual({{"ctmno", db::Value(no)}})) c.goTop();
}

// Checks the entry and settles its number; false refuses the save, usually with the focus on the
// box at fault. The number is taken after the other checks, so an entry refused by them does not
// use one up.
bool Ctm::prepareSave() {
    db::Cursor& c = ctm();
    const bool adding = pcondflag == 1;
    // The touch Save leaves the focus where it was: the tests of leaving a box run here too.
    if (!salesno->check()) {
        salesno->text1->setFocus();
        return false;
    }
    const Decimal level = c.num("outside");
    // Whole levels from 0 to 5 pass. 6 and -1 fail the range tests, and 2.5 fails the last one
    // because rounding changes it.
    if (level < Decimal(0) || level > Decimal(5) || level.round(0) != level) {
        core::msgbox("S 盤商等級只能為0~5");
        outside->setFocus();
        return false;
    }
    if (adding) {
        if (serialNumbers()) {
            // A number this entry took at a save that failed is its own still, unless a member
            // has it now.
            const bool again = !taken_.empty() && trimmed(c.str("ctmno")) == taken_ &&
                               !memberNumberHeld(session().db(), taken_);
            const std::string no = again ? taken_ : takeMemberNumber().told(&ui::showOutcome);
            if (no.empty()) return false;
            taken_ = no;
            c.replace("ctmno", db::Value(no));
            number->text1->refreshFromData();
        } else if (trimmed(c.str("ctmno")).empty()) {
            core::msgbox("S 客戶代號無法為空白");
            number->text1->setFocus();
            return false;
        }
        // A typed number another station saved meanwhile is refused inside the save itself.
    }
    // Cleared first, so that afterSave cannot write a row left from an earlier step when the log
    // is now off.
    noted_.reset();
    if (changeLogOn()) {
        LogRow r = logRowAt(now(), false);
        r.ctmno = c.str("ctmno");
        r.ctmname = c.str("ctmname");
        r.chgtype = adding ? kLogNew : kLogEdit;
        noted_ = r;
    }
    return true;
}

// Runs after a save that worked and after one that failed. On success the photo is renamed before
// the log row is built, so the logged text has the final path. A failed save keeps taken_ and
// capture_ for the next try.
void Ctm::afterSave(bool ok) {
    db::Cursor& c = ctm();
    if (ok) {
        taken_.clear();
        c.refreshRow();  // the member as stored
        // The capture is renamed if photo01 still names it; a file picked after the capture is
        // left alone.
        if (capture_ && trimmed(c.str("photo01")) == capture_->stored) {
            // The capture takes the number the member was saved under.
            if (auto target = memberPhotoName(capture_->file, capture_->name, c.str("ctmno"))) {
                const auto kept = storedPhotoPath(*target, core::globals().workDir);
                // The new path is tested for length before the file is moved. If the row then
                // cannot be committed, the row is reverted and the file moved back, so the stored
                // path and the file on disk agree again. When no step succeeds, the photo keeps
                // its capture name.
                if (kept && movePhoto(capture_->file, *target)) {
                    c.replace("photo01", db::Value(*kept));
                    if (!c.commit(false, false).ok) {
                        c.revert(false);
                        movePhoto(*target, capture_->file);
                    }
                }
            }
            capture_.reset();
        }
    }
    if (noted_) {
        LogRow r = *noted_;
        // The row prepared before the save is marked as failed by default. A good save replaces it
        // with a fresh one, stamped with the present time and filled from the stored member, with
        // the texts from before and after.
        r.chgmemo = kLogSaveFailed;
        if (ok) {
            LogRow stored = logRowAt(now(), true);
            stored.ctmno = c.str("ctmno");
            stored.ctmname = c.str("ctmname");
            stored.chgtype = r.chgtype;
            stored.bchgmemo = trimmed(pendingBefore_);
            stored.echgmemo = textOf(c);
            stored.chgmemo = kLogSaved;
            r = stored;
        }
        appendLog(session(), "msearchlog", r);
        session().select("ctm");
        noted_.reset();
    }
    refreshForm();
}

// Follows a delete through the mode changes. Going from 2 to 4 notes the member while its row can
// still be read; going from 4 back to 2 writes the row with the outcome. With the log off on
// entry, deleting_ stays false and leaving mode 4 writes nothing.
void Ctm::modeSeen(int mode) {
    const int was = lastMode_;
    lastMode_ = mode;
    if (mode == 4 && changeLogOn()) {
        db::Cursor& c = ctm();
        LogRow r = logRowAt(now(), true);
        r.ctmno = c.str("ctmno");
        r.ctmname = c.str("ctmname");
        r.chgtype = kLogDelete;
        r.bchgmemo = trimmed(textOf(c));
        noted_ = r;
        deleting_ = true;
        deleted_ = false;
    } else if (was == 4 && deleting_) {
        LogRow r = *noted_;
        r.chgmemo = deleted_ ? kLogDeleted : kLogNotDeleted;
        appendLog(session(), "msearchlog", r);
        session().select("ctm");
        noted_.reset();
        deleting_ = deleted_ = false;
    }
}

void Ctm::copyClick() {
    if (!acceptsInput()) return;
    // Text still being typed is put in the row first; otherwise a number just typed would be taken
    // as blank by the test below.
    commitPendingInput();
    db::Cursor& c = ctm();
    if (trimmed(c.str("ctmno")).empty()) {
        core::msgbox("S 客戶代號無法為空白");
        return;
    }
    const std::string from = trimmed(pickCopySource ? pickCopySource().toStdString() : std::string());
    session().select("ctm");
    if (from.empty()) return;
    // The source is read through a session of its own. Searching with the ctm cursor would move it
    // off the member being edited. Every listed field is overwritten, also when the source's is
    // blank; the number, card, password, dates, discount and photo are not in the list.
    db::DataSession probe(session().db());
    db::Cursor& src = probe.use("CTM");
    if (src.locateEqual({{"ctmno", db::Value(from)}}))
        for (const char* f : kCopied) c.replace(f, src.value(f));
    refreshForm();
}

void Ctm::listClick(MemberList which) {
    if (!acceptsInput()) return;
    commitPendingInput();
    ui::STextBox* target = which == MemberList::Class ? ctmkname : eundem;
    // The list is prepared in a temporary cursor, which the picker shows and which is closed
    // straight after. If it cannot be prepared, the outcome is shown and the field keeps its
    // value, as it does after a blank choice.
    const std::string alias = core::tempfile('C');
    QString v;
    if (const core::Outcome none = prepareMemberList(which, session(), alias)) {
        ui::showOutcome(none);
    } else {
        v = pickFromList ? pickFromList(which) : QString();
        session().close(alias);
    }
    session().select("ctm");
    if (!v.trimmed().isEmpty()) {
        target->typeText(v.trimmed());
        target->commitToData();
        target->setFocus();
    }
}

void Ctm::staffClick() {
    if (!acceptsInput()) return;
    const QString no = pickStaff ? pickStaff() : QString();
    session().select("ctm");
    if (!no.trimmed().isEmpty()) {
        salesno->text1->typeText(no.trimmed());
        salesno->text1->commitToData();
        showSalesName();
    }
    // The focus returns to the staff box after a cancelled choice too.
    salesno->text1->setFocus();
}

void Ctm::addressClick() {
    if (!acceptsInput()) return;
    const QString more = enterAddress ? enterAddress() : QString();
    session().select("ctm");
    // The address is extended, not replaced: blanks around the present text are trimmed so that
    // the new part joins directly. A cancelled input adds nothing. The cursor then goes to the
    // end, ready for more typing.
    addressc->typeText(QString::fromStdString(trimmed(addressc->text().toStdString())) + more);
    addressc->commitToData();
    addressc->setFocus();
    addressc->setCursorPosition(static_cast<int>(addressc->text().size()));
}

void Ctm::dateClick(ui::STextBox* box) {
    if (!acceptsInput() || !pickDate) return;
    // Text that is blank or not a date opens the calendar with an empty date. An empty answer, or
    // the day already shown, does not touch the field, so it is not rewritten for nothing.
    const Date shown = core::globals().parseDate(trimmed(box->text().toStdString())).value_or(Date());
    const Date d = pickDate(shown);
    session().select("ctm");
    if (!d.isEmpty() && d != shown) {
        box->typeText(QString::fromStdString(core::globals().showDate(d)));
        box->commitToData();
    }
    box->setFocus();
}

void Ctm::cameraClick() {
    if (!acceptsInput() || !settings::cameraWizard()) return;
    commitPendingInput();
    // The capture window names its file after what it is given: a name of this capture alone,
    // which the save turns into the member's number.
    const std::string name = captureName();
    const QString window = settings::on(settings::named::cameraVersion1) ? "getcam" : "getcam2";
    const std::string path =
        trimmed(ui::openWindow(window, this, {QString::fromStdString(name)}).toString().toStdString());
    session().select("ctm");
    if (path.empty()) return;
    const auto kept = storedPhotoPath(path, core::globals().workDir);
    // The path is too long for the field, so no record could refer to the picture and the new file
    // is deleted. Any earlier capture stays in use. The error_code form of remove keeps a failed
    // deletion from throwing.
    if (!kept) {
        core::msgbox("S 照片路徑超過" + std::to_string(kPhotoWidth) +
                     "個字元,無法存入,請將照片資料夾設在較短的路徑下");
        std::error_code ec;
        std::filesystem::remove(path, ec);
        return;
    }
    if (capture_) {  // an earlier capture of this entry gives way
        std::error_code ec;
        std::filesystem::remove(capture_->file, ec);
    }
    // capture_ holds both forms of the path: `stored` as photo01 has it, to tell whether the
    // record still uses the picture, and `file` for moving or deleting it on disk.
    capture_ = Capture{name, *kept, std::filesystem::path(path)};
    ctm().replace("photo01", db::Value(*kept));
    refreshForm();
}

void Ctm::dropCapture() {
    // An earlier capture of this entry that nothing will keep.
    if (!capture_) return;
    // If photo01 still names the capture, the file is in use by the record and stays; capture_ is
    // forgotten in both cases.
    if (trimmed(ctm().str("photo01")) != capture_->stored) {
        std::error_code ec;
        std::filesystem::remove(capture_->file, ec);
    }
    capture_.reset();
}

}  // namespace hd::members
