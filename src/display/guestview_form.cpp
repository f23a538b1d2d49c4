/*
 * Shows the customer the running sale in a frameless window that polls the hand-over tables. The
 * constructor builds both columns and connects the timer, initFormSet starts it, and each tick
 * runs refresh, which reads the row and the lines and fills labels found by their object names.
 * The display ends through a negative autoexit, a vanished hdfree.db or the end button, and exit_
 * tells the caller which kind it was. The adjust button leads through AdjustLogin, which checks a
 * back-office account, to the editor of the site script.
 */
#include "display/guestview_form.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "core/accounts.h"
#include "core/globals.h"
#include "core/handover.h"
#include "core/init.h"
#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "core/signin_guard.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "schema/schema.h"
#include "ui/controls/dialog_kit.h"
#include "ui/dialogs/text_editor.h"
#include "ui/forms/site_scripts.h"
#include "ui/style.h"

namespace hd::display {

namespace {

// The list's font size follows from this width: (390 - 12) * 2 / 27 gives 28 pixels, so a
// single-width place is 14 wide and the 27 places of listLine take 378. Changing the width or the
// line length changes the font.
constexpr int kRightColumn = 390;  // count, amounts and the lines
constexpr int kMemberStrip = 280;  // the member fields beside the photo
constexpr const char* kMonoFamily =
    "Noto Sans Mono CJK TC";  // single-width places all alike, CJK twice as wide

// The site's picture, or the one built in.
QPixmap sitePicture(const char* file, const char* builtIn) {
    // A site file that is missing or unreadable loads as a null pixmap, and the resource takes its
    // place.
    const QPixmap p = ui::picturePixmap(ui::sitePicture(file));
    return p.isNull() ? QPixmap(builtIn) : p;
}

QFont monoFont(int px) {
    QFont f(kMonoFamily);
    // Where the family is not installed the hint asks Qt for another fixed-width font; the texts
    // are aligned with blanks, which a proportional font would throw out of line.
    f.setStyleHint(QFont::Monospace);
    f.setPixelSize(px);
    return f;
}

}  // namespace

// ---------------------------------------------------------------- PictureFrame

PictureFrame::PictureFrame(QWidget* parent, const QString& name, int fit) : QWidget(parent), fit_(fit) {
    setObjectName(name);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PictureFrame::setPicture(const QPixmap& p) {
    // A null pixmap is allowed and leaves the frame blank, as paintEvent then draws nothing.
    picture_ = p;
    update();
}

void PictureFrame::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Fit 0 draws at the picture's own size from the top left corner, and what goes past the frame
    // is cut off.
    if (fit_ == 0) {
        painter.drawPixmap(0, 0, picture_);
        return;
    }
    // Fit 2 stretches to the whole frame without keeping the proportions.
    if (fit_ == 2) {
        painter.drawPixmap(rect(), picture_);
        return;
    }
    // Every other value keeps the proportions and centres the picture: one of 400 x 200 in a frame
    // of 300 x 300 becomes 300 x 150, drawn 75 from the top.
    QSize s = picture_.size().scaled(size(), Qt::KeepAspectRatio);
    painter.drawPixmap(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s), picture_);
}

// ---------------------------------------------------------------- Guestview

Guestview::Guestview(db::Database& free, QWidget* parent, DisplayMode mode)
    : StdForms(mode == DisplayMode::Restaurant ? "rnview2" : "guestview", parent), free_(free), mode_(mode) {
    const bool restaurant = mode == DisplayMode::Restaurant;
    setWindowTitle(restaurant ? "點餐顯示 V1.0" : "來客顯示 V1.0");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // The script's file name, which scriptPath looks up in the prg folder; each mode has a script
    // of its own.
    pscrprg = restaurant ? "scr_rnview2" : "scr_guestview";
    // The settings are read while the window is built and not at each refresh, so a change shows
    // when the display is opened again.
    qtyDecimals_ = settings::quantityDecimals();
    amountDecimals_ = settings::amountDecimals();
    most_ = settings::number(settings::named::secondScreenLines);
    const int fit = settings::choice(settings::named::secondScreenPhotoFit);
    // The display waits for the cashier's lock only briefly: a refused purge is tried again later.
    free_.setLockAttemptMs(250);

    auto* root = new QHBoxLayout(Form1());
    root->setContentsMargins(6, 6, 6, 6);
    root->setSpacing(6);
    // The order matters: the left column enters the horizontal layout first, and
    // bindTimerAndButtons connects buttons that buildRightColumn creates.
    buildLeftColumn(root, restaurant, fit);
    buildRightColumn(root);
    bindTimerAndButtons();
    resize(1024, 768);
}

// Builds the picture and the member panel both, whatever the mode, because showRow writes to the
// member labels even while they are hidden.
void Guestview::buildLeftColumn(QHBoxLayout* root, bool restaurant, int fit) {
    // Left: the text band, then the picture or the member panel.
    auto* left = new QVBoxLayout;
    auto* band = new QFrame(Form1());
    band->setObjectName("textband");
    band->setStyleSheet(ui::css("#textband{background:white;border:1px solid @displayFrame;}"));
    auto* bandLay = new QVBoxLayout(band);
    for (const char* f : {"scr_line1", "scr_line2", "scr_line3"})
        bandLay->addWidget(value(band, f, 30, Qt::AlignLeft));
    left->addWidget(band);

    // The weighing of the last press, while the cashier's last press weighed its goods.
    weightBand_ = new QFrame(Form1());
    weightBand_->setObjectName("weightband");
    weightBand_->setStyleSheet(ui::css("#weightband{background:#fffbe8;border:1px solid @displayFrame;}"));
    auto* weightLay = new QHBoxLayout(weightBand_);
    // The names are those showRow looks up; each value takes the stretch, so the three weights
    // share the band's width beside their captions.
    for (auto [caption, name] : {std::pair{"毛重", "wqty1"}, {"皮重", "wqty2"}, {"淨重", "wqty3"}}) {
        auto* c = new QLabel(caption, weightBand_);
        ui::setPixelFont(c, 22);
        weightLay->addWidget(c);
        weightLay->addWidget(value(weightBand_, name, 30, Qt::AlignLeft), 1);
    }
    // Hidden until showRow meets a row with a weight other than 0.
    weightBand_->hide();
    left->addWidget(weightBand_);

    picture_ = new PictureFrame(Form1(), "image1", fit);
    QString chosen = q(settings::text(settings::named::secondScreenPicture));
    QPixmap pic;
    if (!chosen.isEmpty()) pic = pictureOf(chosen.toStdString());
    // The picture chosen in the settings comes first; when none is set or it cannot be loaded, the
    // site's logo is used, then the built-in one.
    picture_->setPicture(
        pic.isNull() || chosen.isEmpty() ? sitePicture("EMPLOGO.BMP", ":/display/emplogo.svg") : pic);
    left->addWidget(picture_, 1);

    memberPanel_ = new QFrame(Form1());
    memberPanel_->setObjectName("memberpanel");
    memberPanel_->setStyleSheet(ui::css("#memberpanel{background:white;border:1px solid @displayFrame;}"));
    auto* memberLay = new QHBoxLayout(memberPanel_);
    auto* strip = new QWidget(memberPanel_);
    strip->setFixedWidth(kMemberStrip);
    auto* fields = new QGridLayout(strip);
    fields->setContentsMargins(0, 0, 0, 0);
    const std::pair<const char*, const char*> rows[] = {
        {"會員卡號：", "vipno"},       {"會員行動：", "mobtel"},    {"有效日期：", "enddate"},
        {"會員姓名：", "ctmname"},     {"聯 絡 人：", "attention"}, {"預收餘額：", "prepay"},
        {"票券剩餘次數：", "ticktime"}};
    int r = 0;
    for (auto [caption, name] : rows) {
        auto* c = new QLabel(caption, strip);
        ui::setPixelFont(c, 18);
        fields->addWidget(c, r, 0);
        fields->addWidget(value(strip, name, 18, Qt::AlignLeft), r, 1);
        // The caption is kept so that it can be shown and hidden together with its value. The code
        // below uses tickCaption_ without a test, so the ticktime entry must stay in the table
        // above.
        if (std::string(name) == "ticktime") tickCaption_ = c;
        ++r;
    }
    // r is now one past the last field, 7 for the seven rows; this empty row takes the spare
    // height and keeps the fields together at the top.
    fields->setRowStretch(r, 1);
    tickCaption_->hide();  // shown while a ticket check-in is on the display
    findChild<QLabel*>("ticktime")->hide();
    memberLay->addWidget(strip);
    // A fixed photo size stretches the photo to it; otherwise the photo fills its frame.
    const bool fixedPhoto = settings::on(settings::named::secondScreenPhotoSized);
    photo_ = new PictureFrame(memberPanel_, "photo1", fixedPhoto ? 2 : fit);
    photo_->setPicture(sitePicture("EMPLOGO.BMP", ":/display/emplogo.svg"));
    if (fixedPhoto) {
        // A width or height of 0 or less in the settings becomes 1 pixel.
        photo_->setFixedSize(std::max(1, settings::number(settings::named::secondScreenPhotoWidth)),
                             std::max(1, settings::number(settings::named::secondScreenPhotoHeight)));
        memberLay->addWidget(photo_, 1, Qt::AlignTop | Qt::AlignLeft);
    } else {
        memberLay->addWidget(photo_, 1);
    }
    left->addWidget(memberPanel_, 1);
    // The restaurant display keeps the large picture whatever the member setting says. The panel
    // and the picture share one place in the column, so exactly one of them is made visible.
    const bool members = !restaurant && settings::on(settings::named::secondScreenMember);
    memberPanel_->setVisible(members);
    picture_->setVisible(!members);
    root->addLayout(left, 1);
}

void Guestview::buildRightColumn(QHBoxLayout* root) {
    core::Globals& g = core::globals();
    // Right: the count panel and the amount panel side by side, the lines under them.
    auto* right = new QWidget(Form1());
    right->setFixedWidth(kRightColumn);
    auto* rightLay = new QVBoxLayout(right);
    rightLay->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    auto* count = new QFrame(right);
    count->setObjectName("countpanel");
    count->setStyleSheet(ui::css("#countpanel{background:white;border:1px solid @displayFrame;}"));
    auto* countLay = new QVBoxLayout(count);
    auto* countCaption = new QLabel("總數量", count);
    ui::setPixelFont(countCaption, 20);
    countLay->addWidget(countCaption);
    countLay->addWidget(value(count, "itemcount", 40, Qt::AlignRight));
    auto* ver = new QLabel("Ver " + q(g._xverno), count);
    ver->setObjectName("verlabel");
    ui::setPixelFont(ver, 13);
    countLay->addWidget(ver);
    auto* keys = new QHBoxLayout;
    end_ = new QPushButton(count);
    end_->setObjectName("endbtn");
    // Without focus the button cannot be pressed from the keyboard, only clicked or touched; the
    // adjust button and the list are kept out of the focus in the same way.
    end_->setFocusPolicy(Qt::NoFocus);
    end_->setFlat(true);
    end_->setIcon(QIcon(sitePicture("end.png", ":/display/end.svg")));
    end_->setIconSize(QSize(48, 48));
    end_->setFixedSize(56, 56);
    keys->addWidget(end_);
    adjust_ = new QPushButton("調整", count);
    adjust_->setObjectName("adjustbtn");
    adjust_->setToolTip("調整劃面");
    adjust_->setFocusPolicy(Qt::NoFocus);
    adjust_->setFixedSize(56, 56);
    // Looked up once, while the window is built: without sysinit.set in the working folder there
    // is no adjust button for as long as this display is open.
    adjust_->setVisible(std::filesystem::exists(g.workDir / "sysinit.set"));
    keys->addWidget(adjust_);
    countLay->addLayout(keys);
    top->addWidget(count);

    auto* amounts = new QFrame(right);
    amounts->setObjectName("amountpanel");
    amounts->setStyleSheet(ui::css("#amountpanel{background:white;border:1px solid @displayFrame;}"));
    auto* amountLay = new QVBoxLayout(amounts);
    const std::pair<const char*, const char*> sums[] = {
        {"應收金額:", "tamount"}, {"收款金額:", "cashpay"}, {"找零金額", "retcash"}};
    for (auto [caption, name] : sums) {
        auto* c = new QLabel(caption, amounts);
        ui::setPixelFont(c, 18);
        amountLay->addWidget(c);
        QLabel* v = value(amounts, name, 28, Qt::AlignRight);
        // Replaces the font value() has set: amountText pads to 14 places, and the three sums line
        // up only where all places are equally wide.
        v->setFont(monoFont(28));
        amountLay->addWidget(v);
    }
    top->addWidget(amounts, 1);
    rightLay->addLayout(top);

    list_ = new QListWidget(right);
    list_->setObjectName("list1");
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // 27 places across the column; an even pixel size keeps every single-width place alike.
    list_->setFont(monoFont(((kRightColumn - 12) * 2 / 27) & ~1));
    rightLay->addWidget(list_, 1);
    root->addWidget(right);
}

void Guestview::bindTimerAndButtons() {
    timer_ = new QTimer(this);
    timer_->setObjectName("timer1");
    // Only the interval is set here; ticks begin when initFormSet starts the timer.
    timer_->setInterval(core::displayRefreshMs());
    connect(timer_, &QTimer::timeout, this, &Guestview::refresh);
    connect(end_, &QPushButton::clicked, this, &Guestview::endClick);
    connect(adjust_, &QPushButton::clicked, this, &Guestview::adjustClick);

    // The account question, the editor and the compile step are function members, so they can be
    // replaced without touching adjustClick, which tests each for being empty before it calls it.
    askAccount = [this] {
        AdjustLogin w(this);
        w.run();
        return w.result() == QDialog::Accepted;
    };
    // The text editor of the site programs, then the script host prepares what was saved (a
    // syntax error is said there, with its line).
    editor = [this](const QString& path) { return ui::TextEditor::edit(path, this); };
    compile = [](const QString& path) { return ui::prepareSiteProgram(path); };
}

QLabel* Guestview::value(QWidget* parent, const char* name, int px, Qt::Alignment align) {
    auto* l = new QLabel(parent);
    // The object name is the only link between this label and showRow, so it must be unique in the
    // window: findChild gives one match.
    l->setObjectName(name);
    l->setAlignment(align | Qt::AlignVCenter);
    ui::setPixelFont(l, px);
    return l;
}

QLabel* Guestview::label(const char* name) const {
    // Gives nullptr for a name no label carries. showRow uses the result untested, so a label
    // removed or renamed in the build methods must be changed there too.
    return findChild<QLabel*>(name);
}

void Guestview::initFormSet() {
    // The window's own opening: no rights, no views. Fields stay empty until the first refresh,
    // one period after the window opens.
    timer_->start();
}

QPixmap Guestview::pictureOf(const std::string& path) const {
    const std::string p(cp950::trim(path));
    // A blank path gives a null pixmap, as an unreadable picture does; the callers answer both
    // with the logo.
    if (p.empty()) return {};
    std::filesystem::path file(p);
    // A relative path counts from the working folder, not from the folder the process was started
    // in.
    if (file.is_relative()) file = core::globals().workDir / file;
    // A member's photo from the camera is a bitmap under a .JPG name: read by content.
    return QPixmap::fromImage(ui::pictureFile(q(file.string())));
}

QString Guestview::scriptPath() const {
    // No extension is added: the customer display looks for prg/scr_guestview under the working
    // folder.
    return q((core::globals().workDir / "prg" / pscrprg.toStdString()).string());
}

// One tick. The cashier is checked before anything is read, so a sale left by one that has gone is
// blanked before it could be shown again, and the lines are purged before they are listed.
void Guestview::refresh() {
    // A working folder that has gone (removed or unmounted) can never tell the display to stop.
    std::error_code ec;
    // With the error code exists() does not throw; a folder that cannot be looked at gives false
    // and ends the display like a missing file.
    if (!std::filesystem::exists(core::globals().workDir / "hdfree.db", ec)) {
        timer_->stop();
        exit_ = Exit::Flag;
        done(QDialog::Accepted);
        return;
    }
    watchCashier();
    const DisplayRow row = readDisplayRow(free_);
    purgeMarkedLines(free_);  // refused while the cashier writes: tried again at the next refresh
    // Lines whose purge was refused are still left out here, because readDisplayLines skips those
    // marked.
    QStringList texts;
    for (const DisplayLine& l : lastLines(readDisplayLines(free_), most_))
        texts << q(listLine(l, qtyDecimals_));
    if (texts != shownLines_) {  // drawn again only when it changed, so the customer sees no flicker
        shownLines_ = texts;
        list_->clear();
        for (int i = 0; i < texts.size(); ++i) {
            // Given the list as its parent, the item adds itself and belongs to the list; clear()
            // deletes it at the next change.
            auto* item = new QListWidgetItem(texts[i], list_);
            if (i % 2 == 1) item->setBackground(QColor(245, 245, 245));  // every second line banded
        }
    }
    // Tested before showRow, so the contents of a row that carries the stop flag are not painted.
    if (row.autoexit < 0) {
        stopOnFlag();
        return;
    }
    showRow(row);
    // Reached only by a refresh that ran to its end, not by one that closed the display.
    if (afterRefresh) afterRefresh();
}

void Guestview::watchCashier() {
    // The cashier that wrote the sale shown is gone (killed, switched off): its lines and totals are
    // no sale any more, and the display goes back to its welcome screen until a cashier writes again.
    const bool alive = core::cashierAlive(core::globals().workDir);
    // Acts on the change from seen to gone only, so the tables are not written again at every tick
    // while no cashier runs.
    if (cashierSeen_ && !alive) {
        // The lines are removed only once the row is blanked. If either write is refused,
        // cashierSeen_ stays true and the next tick does both again.
        if (!core::blankHandoverRow(free_, std::nullopt) || !core::removeHandoverLines(free_))
            return;  // the file is busy: tried again at the next refresh
    }
    cashierSeen_ = alive;
}

void Guestview::showRow(const DisplayRow& row) {
    core::Globals& g = core::globals();
    label("scr_line1")->setText(q(row.scr_line1));
    label("scr_line2")->setText(q(row.scr_line2));
    label("scr_line3")->setText(q(row.scr_line3));
    label("itemcount")->setText(QString::number(row.itemcount));
    // The padded 14 places are kept for the three sums, whose labels use the monospaced font.
    label("tamount")->setText(q(amountText(row.tamount, amountDecimals_)));
    label("cashpay")->setText(q(amountText(row.cashpay, amountDecimals_)));
    label("retcash")->setText(q(amountText(row.retcash, amountDecimals_)));
    label("vipno")->setText(q(row.vipno));
    label("mobtel")->setText(q(row.mobtel));
    label("enddate")->setText(q(g.showDate(row.enddate)));
    label("ctmname")->setText(q(row.ctmname));
    label("attention")->setText(q(row.attention));
    // Trimmed, unlike the sums: this label is left-aligned, and the padding would push the number
    // away from its caption.
    label("prepay")->setText(q(std::string(cp950::trim(amountText(row.prepay, amountDecimals_)))));
    label("wqty1")->setText(q(weightText(row.wqty1, row.wunit)));
    label("wqty2")->setText(q(weightText(row.wqty2, row.wunit)));
    label("wqty3")->setText(q(weightText(row.wqty3, row.wunit)));
    weightBand_->setVisible(hasWeighing(row));
    label("ticktime")->setText(QString::number(row.ticktime));
    // The number is written at every refresh but shown, with its caption, only while isticket is
    // not 0.
    label("ticktime")->setVisible(row.isticket != 0);
    tickCaption_->setVisible(row.isticket != 0);
    // Compared by path, so the file is not read and decoded again at each tick. The path is noted
    // before loading: one that cannot be loaded shows the logo and is not tried again until the
    // path changes.
    if (row.photopath != shownPhoto_) {
        shownPhoto_ = row.photopath;
        QPixmap p = pictureOf(row.photopath);
        photo_->setPicture(p.isNull() ? sitePicture("EMPLOGO.BMP", ":/display/emplogo.svg") : p);
    }
}

void Guestview::stopOnFlag() {
    // Stopped first so that no further tick reads the tables while the window closes. The
    // hand-over row is left as it is; only the lines go.
    timer_->stop();
    core::removeHandoverLines(
        free_);  // while the cashier holds the file the lines stay, and the display ends all the same
    exit_ = Exit::Flag;
    done(QDialog::Accepted);
}

void Guestview::endClick() {
    timer_->stop();
    // The results of both writes are ignored: the button closes the display even when the cashier
    // holds the file.
    core::blankHandoverRow(free_, -1);
    core::removeHandoverLines(free_);
    // Set before done(), so the caller finds the reason as soon as the dialog has ended.
    exit_ = Exit::EndButton;
    done(QDialog::Accepted);
}

void Guestview::adjustClick() {
    // Editing and preparing a site script is a back-office matter, and nobody signs in here.
    if (!askAccount || !askAccount()) return;
    const QString path = scriptPath();
    // The script must exist already; the button edits one and does not create it.
    if (!QFileInfo::exists(path)) {
        core::msgbox(("S欄位名稱及程式調整檔(" + path + "),不存在").toStdString());
        return;
    }
    // Refreshes pause while the editor and the message are open, and the timer is started again
    // only if it was running, so a display whose polling was stopped does not resume through this
    // button.
    const bool running = timer_->isActive();
    timer_->stop();
    if (editor) editor(path);
    // The message stands between saving and compiling; the script is prepared only after it has
    // been closed.
    core::msgbox(("S按確定編譯程式" + path).toStdString());
    if (compile) compile(path);
    if (running) timer_->start();
}

// ---------------------------------------------------------------- AdjustLogin

AdjustLogin::AdjustLogin(QWidget* parent) : StdForms("guestviewlogin", parent) {
    setWindowTitle("後台帳號確認");
    pcondflag = 3;
    pxytype = 5;
    auto* lay = new QGridLayout(Form1());
    Form1()->setStyleSheet(
        "QLabel{font-size:20px;} QLineEdit{font-size:22px;min-height:48px;}"
        "QPushButton{font-size:22px;min-height:60px;min-width:140px;}");
    lay->addWidget(new QLabel("調整劃面須以後台帳號確認", Form1()), 0, 0, 1, 2);
    lay->addWidget(new QLabel("帳號", Form1()), 1, 0);
    account = new QLineEdit(Form1());
    account->setObjectName("account");
    // The same 10 to which backOfficeAccount fits the account before looking it up.
    account->setMaxLength(10);
    lay->addWidget(account, 1, 1);
    lay->addWidget(new QLabel("密碼", Form1()), 2, 0);
    password = new QLineEdit(Form1());
    password->setObjectName("password");
    password->setMaxLength(20);
    password->setEchoMode(QLineEdit::Password);
    lay->addWidget(password, 2, 1);
    auto* ok = ui::touchButton(Form1(), "okbtn", "確定", 140);
    auto* cancel = ui::touchButton(Form1(), "cancelbtn", "取消", 140);
    auto* keys = new QHBoxLayout;
    keys->addStretch(1);
    keys->addWidget(ok);
    keys->addWidget(cancel);
    lay->addLayout(keys, 3, 0, 1, 2);
    connect(ok, &QPushButton::clicked, this, [this] { okClick(); });
    connect(cancel, &QPushButton::clicked, this, [this] {
        // The typed password is cleared from the field on this way out too, as okClick does on its
        // own.
        password->clear();
        done(QDialog::Rejected);
    });
    resize(520, 280);
}

// Takes the password out of the field, checks it and closes the dialog only on Ok. Each refusal
// shows its message and leaves the dialog open for another try.
bool AdjustLogin::okClick() {
    core::Globals& g = core::globals();
    QString typed = password->text();
    std::string pw = typed.toStdString();
    // Once pw holds the text, this copy and the field are emptied before any file is opened, so a
    // slow or failing open leaves neither filled.
    core::wipe(typed);
    password->clear();
    // The starting value is also the answer when there is no data file or it cannot be opened,
    // since the check is then not run.
    AccountCheck out = AccountCheck::Unreadable;
    // The display opens no data file of its own: the accounts are read from it for this check alone.
    std::unique_ptr<db::Database> own;
    // A data file the program already has open is used as it is; otherwise one is opened into own,
    // which closes it when this method returns.
    db::Database* data = g.data.get();
    try {
        if (!data && core::folderHasData()) {
            own = db::Database::open(core::folderDataLocation(), schema::catalogue());
            data = own.get();
        }
    } catch (const std::exception&) {
        data = nullptr;
    }
    int wait = 0;
    if (data) out = backOfficeAccount(*data, account->text().toStdString(), pw, &wait);
    // backOfficeAccount wipes the password itself, but it is not called when there is no data
    // file; this wipe covers that case.
    core::wipe(pw);
    switch (out) {
        case AccountCheck::Ok:
            done(QDialog::Accepted);
            return true;
        case AccountCheck::NoMatch:
            core::msgbox("W帳號或密碼不符,請重新輸入");
            break;
        case AccountCheck::NotBackOffice:
            core::msgbox("S 目前帳號無使用此功能的權限,請洽系統管理員");
            break;
        case AccountCheck::Unreadable:
            core::msgbox("W帳號資料目前無法讀取(資料庫維護中?),請稍後再試");
            break;
        // The one outcome for which backOfficeAccount fills wait, which the message is made from.
        case AccountCheck::Slowed:
            core::msgbox(core::signInWaitRefusal(wait));
            break;
    }
    // Every refusal ends here: the account stays typed in, and the cursor goes to the emptied
    // password field.
    password->setFocus();
    return false;
}

}  // namespace hd::display
