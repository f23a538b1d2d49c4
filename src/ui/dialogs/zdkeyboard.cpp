/*
 * Lets the user enter a text, number or date by touch and returns it as a value of the kind it was
 * given. Four pads share one place: ordinary keys type into the main box, while phonetic symbols
 * go into a composition that is looked up in the WORDSET table, with the first words offered as
 * candidates and the full list in a grid. ok() turns the main box's text back into a value;
 * closing returns the value given. The candidate grid rests on a work cursor, opened at load and
 * closed in done(). The last functions fill an empty word table.
 */
#include "ui/dialogs/zdkeyboard.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "core/dateform.h"
#include "core/globals.h"
#include "core/lookup.h"
#include "core/msgbox.h"
#include "core/tables.h"
#include "platform/db/database.h"
#include "platform/db/text_match.h"
#include "platform/db/transaction.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/grids/listgrid.h"
#include "ui/style.h"

namespace hd::ui {

namespace {

// The sum of the four rows, 13 + 14 + 11 + 11. The row loops in makePad stop at 13, 27 and 38 and
// must change together with this and the tables; a table with too few strings would end in null
// pointers.
constexpr int kPositions = 49;
constexpr int kKeyW = 64;
constexpr int kGap = 6;
constexpr int kWideBox = 794;    // main box on the letter and symbol pads
constexpr int kNarrowBox = 429;  // main box on the phonetic pad

// The shared key positions, in the order of the rows of a PC keyboard (13, 14, 11, 11), by the
// names of their keys; then what each pad types there.
const char* const kPositionNames[kPositions] = {
    "kgrave", "k1", "k2", "k3", "k4", "k5", "k6", "k7", "k8", "k9", "k0", "kminus", "kequal",
    "kat", "kq", "kw", "ke", "kr", "kt", "ky", "ku", "ki", "ko", "kp", "klbracket", "krbracket", "kbackslash",
    "ka", "ks", "kd", "kf", "kg", "kh", "kj", "kk", "kl", "ksemicolon", "kquote",
    "kz", "kx", "kc", "kv", "kb", "kn", "km", "kcomma", "kperiod", "kslash", "kfullstop"};

// The lower-case pad uses this table too, through toLower in face(); digits and signs are the same
// on both pads.
const char* const kUpper[kPositions] = {
    "~", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "-", "=",
    "@", "Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "[", "]", "\\",
    "A", "S", "D", "F", "G", "H", "J", "K", "L", ";", "'",
    "Z", "X", "C", "V", "B", "N", "M", ",", ".", "/", "。"};

// The last position of the symbol pad switches to the upper-case pad (empty face here).
const char* const kSymbol[kPositions] = {
    "~", "!", "@", "#", "$", "%", "^", "&", "*", "(", ")", "-", "=",
    "◆", "※", "▲", "[", "]", "|", "\\", "_", "?", "+", "7", "8", "9", "0",
    "【", "】", "◎", "☆", "★", "♀", "♂", "÷", "4", "5", "6",
    ",", ".", "/", "<", ">", "。", "、", "1", "2", "3", ""};

// Mixed on purpose of use: phonetic symbols and tone marks go into the composition, while the
// digits and signs among them are typed straight into the main box (see keyPressed).
const char* const kPhonetic[kPositions] = {
    "~", "ㄅ", "ㄉ", "ˇ", "ˋ", "ㄓ", "ˊ", "˙", "ㄚ", "ㄞ", "ㄢ", "ㄦ", "=",
    "@", "ㄆ", "ㄊ", "ㄍ", "ㄐ", "ㄔ", "ㄗ", "ㄧ", "ㄛ", "ㄟ", "ㄣ", "8", "9", "0",
    "ㄇ", "ㄋ", "ㄎ", "ㄑ", "ㄕ", "ㄘ", "ㄨ", "ㄜ", "ㄠ", "ㄤ", "6",
    "ㄈ", "ㄌ", "ㄏ", "ㄒ", "ㄖ", "ㄙ", "ㄩ", "ㄝ", "ㄡ", "ㄥ", "。"};

// What a key shows is also what it types, with one exception: the last symbol key, which has no
// text here.
QString face(ZdKeyboard::Pad p, int i) {
    switch (p) {
        case ZdKeyboard::Pad::Upper: return QString::fromUtf8(kUpper[i]);
        case ZdKeyboard::Pad::Lower: return QString::fromUtf8(kUpper[i]).toLower();
        case ZdKeyboard::Pad::Symbol: return QString::fromUtf8(kSymbol[i]);
        case ZdKeyboard::Pad::Phonetic: return QString::fromUtf8(kPhonetic[i]);
    }
    return {};
}

// One command for the whole program, created at first use; the setter assigns through this
// reference.
ZdKeyboard::SystemKeyboard& systemKeyboardCommand() {
    static ZdKeyboard::SystemKeyboard c;
    return c;
}

// Strips the plain space only, not tabs or full-width blanks as QString::trimmed would. A text of
// blanks alone becomes empty.
QString trimBlanks(const QString& s) {
    int b = 0, e = static_cast<int>(s.size());
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    return s.mid(b, e - b);
}

// The blank date of the session's format with its blanks trimmed: the separators only.
QString blankDate() {
    // The blanks are still in it here; loadAndOpen trims them when it fills the box.
    return QString::fromStdString(core::dateForm().blank());
}

// The number a text begins with: optional sign, digits, a decimal point; 0 when none.
// The number at the head of the text (0 when there is none); nullopt when it is too large to hold.
std::optional<Decimal> leadingNumber(const QString& text) {
    // Anchored at the start, so what follows the number is ignored: "12.5kg" gives 12.5 and
    // "1,234" gives 1.
    static const QRegularExpression re(R"(^[+-]?(\d+\.?\d*|\.\d+))");
    const QRegularExpressionMatch m = re.match(trimBlanks(text));
    if (!m.hasMatch()) return Decimal();
    return Decimal::parse(m.captured(0).toStdString());
}

}  // namespace

void ZdKeyboard::setSystemKeyboard(const SystemKeyboard& command) { systemKeyboardCommand() = command; }
const ZdKeyboard::SystemKeyboard& ZdKeyboard::systemKeyboard() { return systemKeyboardCommand(); }

// True for a single symbol from ㄅ to ㄩ or one of the four tone marks ˇ ˊ ˋ ˙. It decides whether a
// key of the phonetic pad composes or types.
bool ZdKeyboard::isPhonetic(const QString& s) {
    if (s.size() != 1) return false;
    const char16_t u = s[0].unicode();
    return (u >= 0x3105 && u <= 0x3129) || u == 0x02C7 || u == 0x02CA || u == 0x02CB || u == 0x02D9;
}

// The order matters: the top row supplies the font of the pads, and loadAndOpen needs every widget
// in place, since it shows a pad and fills the main box. The result starts as the given value, so
// a window left without OK returns it.
ZdKeyboard::ZdKeyboard(const db::Value& value, QWidget* parent, db::DataSession* callerSession)
    : StdForms("zdkeyboard", parent, callerSession), given_(value), callerSession_(callerSession) {
    setWindowTitle(QString::fromUtf8("鍵盤輸入視窗"));
    pcondflag = 3;
    pxytype = 5;
    haveSession_ = sessionAvailable(callerSession);
    lcRetvalue = value;

    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(13, 13, 13, 13);
    lay->setSpacing(10);
    const QFont big = buildTopRow(lay);
    buildPads(lay, big);
    buildCommonKeys(lay);
    loadAndOpen(value);
}

QFont ZdKeyboard::buildTopRow(QVBoxLayout* lay) {
    // ---- the top row: the main box, and on the phonetic pad the composition and its candidates
    auto* top = new QHBoxLayout;
    top->setSpacing(kGap);
    main_ = new QLineEdit(Form1());
    main_->setObjectName("stextbox1");
    main_->setMaxLength(250);
    refuseUnencodable(main_);  // typed on a hardware or the system's keyboard
    main_->setFixedSize(kWideBox, kTouchKey);
    QFont big = main_->font();
    big.setPixelSize(kTouchTextPx + 4);
    main_->setFont(big);
    top->addWidget(main_);
    phoneticBar_ = new QWidget(Form1());
    phoneticBar_->setObjectName("phoneticbar");
    auto* pb = new QHBoxLayout(phoneticBar_);
    pb->setContentsMargins(0, 0, 0, 0);
    pb->setSpacing(kGap);
    phone_ = new QLineEdit(phoneticBar_);
    phone_->setObjectName("stextbox2");
    phone_->setMaxLength(250);
    // For display only: sendchar fills it, and the search works from the slots in ps, not from
    // this text.
    phone_->setEnabled(false);
    phone_->setFixedSize(120, kTouchKey);
    phone_->setFont(big);
    phone_->setStyleSheet("QLineEdit:disabled{color:#1a3d7c;background:#eef3ff;}");
    pb->addWidget(phone_);
    // Each candidate is a disabled box that shows the word, with a transparent button of the same
    // size over it that takes the tap. StackAll keeps both visible at once.
    for (int n = 1; n <= 5; ++n) {
        auto* holder = new QWidget(phoneticBar_);
        holder->setObjectName(QString("word%1").arg(n));
        holder->setFixedSize(kTouchKey, kTouchKey);
        auto* stack = new QStackedLayout(holder);
        stack->setStackingMode(QStackedLayout::StackAll);
        auto* box = new QLineEdit(holder);
        box->setObjectName(QString("txWord%1").arg(n));
        box->setEnabled(false);
        box->setAlignment(Qt::AlignCenter);
        box->setFont(big);
        box->setStyleSheet("QLineEdit:disabled{color:#000;background:#fff;}");
        words_[static_cast<size_t>(n - 1)] = box;
        QPushButton* key = touchButton(holder, QString("cmdWord%1").arg(n), QString());
        key->setFlat(true);
        key->setStyleSheet("QPushButton{background:transparent;border:1px solid #8899aa;border-radius:4px;}"
                           "QPushButton:pressed{background:rgba(60,120,220,70);}");
        stack->addWidget(box);
        stack->addWidget(key);
        // The button must be on top, else the disabled box would cover it and taps would not
        // arrive.
        key->raise();
        // n is copied and counts from 1, as in the object names; words_ counts from 0.
        connect(key, &QPushButton::clicked, this, [this, n] { pickCandidate(n); });
        pb->addWidget(holder);
    }
    QPushButton* gridKey = touchButton(phoneticBar_, "cmdgrid", QString::fromUtf8("更多"), 56);
    connect(gridKey, &QPushButton::clicked, this, &ZdKeyboard::toggleGrid);
    pb->addWidget(gridKey);
    marker_ = touchLabel(phoneticBar_, "chardown", QString::fromUtf8("▼"), 18);
    marker_->setFixedWidth(18);
    marker_->setStyleSheet("color:#c03020;");
    pb->addWidget(marker_);
    top->addWidget(phoneticBar_);
    top->addStretch(1);
    lay->addLayout(top);
    return big;
}

void ZdKeyboard::buildPads(QVBoxLayout* lay, const QFont& big) {
    // ---- the pads, one place; the candidate grid shows over them
    auto* area = new QWidget(Form1());
    area->setObjectName("padarea");
    auto* stackLay = new QGridLayout(area);
    stackLay->setContentsMargins(0, 0, 0, 0);
    // showPad compares the index in this array with the number of the Pad value, so the two orders
    // must agree.
    pads_[0] = makePad(Pad::Upper, "keyb1");
    pads_[1] = makePad(Pad::Lower, "keyb0");
    pads_[2] = makePad(Pad::Symbol, "keyb2");
    pads_[3] = makePad(Pad::Phonetic, "keyb3");
    // makePad creates the pads under the form; here they move into the shared area, all in one
    // cell, where showPad leaves one visible.
    for (QWidget* p : pads_) {
        p->setParent(area);
        stackLay->addWidget(p, 0, 0);
    }
    gridBox_ = new QWidget(area);
    gridBox_->setObjectName("showgrid1");
    gridBox_->setAutoFillBackground(true);
    auto* gl = new QHBoxLayout(gridBox_);
    gl->setContentsMargins(0, 0, 0, 0);
    gl->setSpacing(kGap);
    grid_ = new ListGrid(gridBox_, "grid1");
    grid_->setHeaderShown(false);
    grid_->setMarkerShown(false);  // no record marker
    grid_->setRowHeight(kTouchRow);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    touchScrollBars(grid_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    // A tap on the grid must not take the focus from the main box, where the chosen word is
    // inserted.
    grid_->setFocusPolicy(Qt::NoFocus);
    grid_->setFont(big);
    connect(grid_, &ListGrid::cellClicked, this, &ZdKeyboard::pickGridCell);
    gl->addWidget(grid_, 1);
    auto* paging = new QVBoxLayout;
    paging->setSpacing(kGap);
    struct PageKey {
        const char* name;
        const char* text;
        void (ZdKeyboard::*act)();
    };
    // "cpageup" and "cpagedown" go to the two ends of the list; the single pages are "cpageback"
    // and "cpagenext".
    const PageKey pageKeys[] = {{"cpageup", "最前", &ZdKeyboard::gridFirst},
                                {"cpageback", "上頁", &ZdKeyboard::gridPageUp},
                                {"cpagenext", "下頁", &ZdKeyboard::gridPageDown},
                                {"cpagedown", "最後", &ZdKeyboard::gridLast}};
    for (const PageKey& k : pageKeys) {
        QPushButton* b = touchButton(gridBox_, k.name, QString::fromUtf8(k.text), 80);
        connect(b, &QPushButton::clicked, this, k.act);
        paging->addWidget(b);
    }
    gl->addLayout(paging);
    stackLay->addWidget(gridBox_, 0, 0);
    lay->addWidget(area);
}

void ZdKeyboard::buildCommonKeys(QVBoxLayout* lay) {
    // ---- the keys of every pad
    auto* common = new QHBoxLayout;
    common->setSpacing(kGap);
    struct CommonKey {
        const char* name;
        const char* text;
        int width;
        void (ZdKeyboard::*act)();
    };
    // A null action marks the space key, which the loop below connects to typeText instead.
    const CommonKey commonKeys[] = {{"cmdclose", "關閉", 110, &ZdKeyboard::closeKey},
                                    {"cmdtabtip", "系統鍵盤", 110, &ZdKeyboard::runSystemKeyboard},
                                    {"cmdleft", "←", 70, &ZdKeyboard::cursorLeft},
                                    {"cmdspace", "空白", 260, nullptr},
                                    {"cmdright", "→", 70, &ZdKeyboard::cursorRight},
                                    {"cmdback", kEraseKeyCaption, 100, &ZdKeyboard::backspace},
                                    {"cmdclear", "清除", 100, &ZdKeyboard::clearBox},
                                    {"cmdok", "確定", 110, &ZdKeyboard::ok}};
    for (const CommonKey& k : commonKeys) {
        QPushButton* b = touchButton(Form1(), k.name, QString::fromUtf8(k.text), k.width);
        if (k.act) connect(b, &QPushButton::clicked, this, k.act);
        else connect(b, &QPushButton::clicked, this, [this] { typeText(" "); });
        if (QString(k.name) == "cmdok") b->setStyleSheet(ui::css("QPushButton{background:@confirm;color:white;}"));
        if (QString(k.name) == "cmdtabtip") systemKey_ = b;
        // The stretch goes in just before the OK key and pushes it to the right end, apart from
        // the others.
        if (QString(k.name) == "cmdok") common->addStretch(1);
        common->addWidget(b);
    }
    lay->addLayout(common);
    // Decided once, as the window is built: a command set later does not bring the key into a
    // window already open.
    systemKey_->setVisible(!systemKeyboard().program.isEmpty());
}

// Sets the starting state. pvaluetype, chosen here from the kind of value ("D", "N" or "C"), tells
// ok() how to read the text back.
void ZdKeyboard::loadAndOpen(const db::Value& value) {
    // Load step: the work cursor of the candidate grid.
    if (haveSession_) {
        try {
            session().use("WORDSET8_TV", "wordset8_tv");
        } catch (const std::exception&) {
            // A data file without the view: the grid stays empty.
        }
    }

    // Opening: the upper-case pad, empty slots, the grid closed; the value as text, all selected.
    showPad(Pad::Upper);
    hideGrid();
    QString text;
    if (value.isDate()) {
        pvaluetype = "D";
        text = value.date().isEmpty() ? blankDate() : QString::fromStdString(core::globals().showDate(value.date()));
    } else if (value.isNumber() || value.isInt()) {
        pvaluetype = "N";
        // The number as it stands, decimals included, so that an edit starts from the real value.
        text = QString::fromStdString(value.number().toString());
        // A zero opens as an empty box, so that the user need not erase it; if nothing is typed,
        // ok() still returns the given value.
        if (text == "0") text.clear();
    } else {
        pvaluetype = "C";
        text = QString::fromStdString(value.text());
    }
    main_->setText(trimBlanks(text));
    // With all of it selected, the first key typed replaces the old value.
    main_->selectAll();
    main_->setFocus();
    // Connected only after the text is set, so that filling the box does not count as an edit;
    // ok() depends on this.
    connect(main_, &QLineEdit::textChanged, this, [this] { edited_ = true; });
    connect(main_, &QLineEdit::returnPressed, this, &ZdKeyboard::ok);
    // Measured with the upper-case pad and the wide box on show, then fixed.
    setFixedSize(sizeHint());
}

ZdKeyboard::~ZdKeyboard() = default;

// Runs the window and returns its result. The window opens and selects cursors in the caller's
// session, so the caller's selected cursor is noted first and selected again afterwards, provided
// it is still in use.
db::Value ZdKeyboard::edit(const db::Value& value, QWidget* parent, db::DataSession* callerSession, bool masked) {
    const std::string before = callerSession ? callerSession->selected() : std::string();
    ZdKeyboard k(value, parent, callerSession);
    k.setMasked(masked);
    k.run();
    if (callerSession && !before.empty() && callerSession->used(before)) callerSession->select(before);
    return k.lcRetvalue;
}

// Builds one pad of four rows. The keys have the same object names on all four pads, so a certain
// key can be told apart only by way of its pad.
QWidget* ZdKeyboard::makePad(Pad p, const QString& name) {
    auto* pad = new QWidget(Form1());
    pad->setObjectName(name);
    auto* rows = new QVBoxLayout(pad);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(kGap);
    QFont symbolFont;
    symbolFont.setPixelSize(32);
    auto key = [&](int i) {
        const QString f = face(p, i);
        // "&" on a button face would be taken as an access-key marker and drawn as nothing.
        QPushButton* b = touchButton(pad, kPositionNames[i], QString(f).replace('&', "&&"), kKeyW);
        if (p == Pad::Phonetic && isPhonetic(f)) {
            b->setFont(symbolFont);
            b->setStyleSheet("QPushButton{background:#eef3ff;}");
        }
        // This key has an empty face, so its caption is set here; keyPressed makes it a switch to
        // the upper-case pad.
        if (p == Pad::Symbol && i == kPositions - 1) b->setText(QString::fromUtf8("英文"));
        // p and i are copied: the click comes long after this function has returned and i has
        // moved on.
        connect(b, &QPushButton::clicked, this, [this, p, i] { keyPressed(p, i); });
        return b;
    };
    auto switchKey = [&](const char* keyName, const char* text, Pad to, int width) {
        QPushButton* b = touchButton(pad, keyName, QString::fromUtf8(text), width);
        b->setStyleSheet("QPushButton{background:#fff3d6;}");
        connect(b, &QPushButton::clicked, this, [this, to] { showPad(to); });
        return b;
    };
    // Row 2 is 14 keys of 64 and 13 gaps of 6, that is 974. Row 3 is 11 keys, two of these and 12
    // gaps: 704 + 198 + 72, again 974.
    const int wide = 99;  // two switch keys end row 3 flush with row 2
    // Runs on through all four rows, which take positions 0-12, 13-26, 27-37 and 38-48; each loop
    // starts where the last one stopped.
    int i = 0;
    auto* r1 = new QHBoxLayout;
    r1->setSpacing(kGap);
    for (; i < 13; ++i) r1->addWidget(key(i));
    r1->addStretch(1);
    auto* r2 = new QHBoxLayout;
    r2->setSpacing(kGap);
    for (; i < 27; ++i) r2->addWidget(key(i));
    r2->addStretch(1);
    auto* r3 = new QHBoxLayout;
    r3->setSpacing(kGap);
    for (; i < 38; ++i) r3->addWidget(key(i));
    switch (p) {
        case Pad::Upper:
        case Pad::Lower:
            r3->addWidget(switchKey("tosymbol", "符號", Pad::Symbol, wide));
            r3->addWidget(switchKey("tophonetic", "注音", Pad::Phonetic, wide));
            break;
        case Pad::Symbol:
            r3->addWidget(switchKey("toupper", "英文", Pad::Upper, wide));
            r3->addWidget(switchKey("tophonetic", "注音", Pad::Phonetic, wide));
            break;
        case Pad::Phonetic:
            r3->addWidget(switchKey("toupper", "英文", Pad::Upper, wide));
            r3->addWidget(switchKey("tosymbol", "符號", Pad::Symbol, wide));
            break;
    }
    r3->addStretch(1);
    auto* r4 = new QHBoxLayout;
    r4->setSpacing(kGap);
    // The position left of Z: case switch on the letter pads, ".tw" on the symbol pad, clearing
    // the composition on the phonetic pad.
    QPushButton* extra = nullptr;
    // At 134 wide this key brings row 4 to the length of row 1: 134 + 11 x 64 + 11 x 6 is 904, as
    // is 13 x 64 + 12 x 6.
    switch (p) {
        case Pad::Upper: extra = switchKey("kshift", "小寫", Pad::Lower, 134); break;
        case Pad::Lower: extra = switchKey("kshift", "大寫", Pad::Upper, 134); break;
        case Pad::Symbol:
            extra = touchButton(pad, "kshift", ".tw", 134);
            connect(extra, &QPushButton::clicked, this, [this] { typeText(".tw"); });
            break;
        case Pad::Phonetic:
            extra = touchButton(pad, "kshift", QString::fromUtf8("清注音"), 134);
            connect(extra, &QPushButton::clicked, this, &ZdKeyboard::clearComposition);
            break;
    }
    r4->addWidget(extra);
    for (; i < kPositions; ++i) r4->addWidget(key(i));
    r4->addStretch(1);
    rows->addLayout(r1);
    rows->addLayout(r2);
    rows->addLayout(r3);
    rows->addLayout(r4);
    return pad;
}

// The one way in for the position keys: the last symbol key changes the pad, phonetic symbols join
// the composition, and everything else is typed.
void ZdKeyboard::keyPressed(Pad p, int position) {
    if (p == Pad::Symbol && position == kPositions - 1) {
        showPad(Pad::Upper);
        return;
    }
    const QString f = face(p, position);
    if (p == Pad::Phonetic && isPhonetic(f)) sendchar(f);
    else typeText(f);
}

// Changes the display only; the box still holds the real text, which ok() reads.
void ZdKeyboard::setMasked(bool on) { main_->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal); }

// Shows one pad and hides the rest. The main box shrinks on the phonetic pad to make room for the
// composition bar. Leaving that pad closes the grid but keeps the composition, which is there
// again on return.
void ZdKeyboard::showPad(Pad p) {
    pad_ = p;
    for (size_t i = 0; i < pads_.size(); ++i) pads_[i]->setVisible(static_cast<int>(i) == static_cast<int>(p));
    const bool phonetic = p == Pad::Phonetic;
    phoneticBar_->setVisible(phonetic);
    main_->setFixedWidth(phonetic ? kNarrowBox : kWideBox);
    if (!phonetic) hideGrid();
}

// n runs from 1 to 5 and is not checked.
QString ZdKeyboard::candidate(int n) const { return words_[static_cast<size_t>(n - 1)]->text(); }

// isHidden looks at the grid's own state; isVisible would also be false whenever the window itself
// is not on show.
bool ZdKeyboard::gridOpen() const { return !gridBox_->isHidden(); }

// ---------------------------------------------------------------- typing

void ZdKeyboard::typeText(const QString& s) {
    // The tapped key may have taken the focus, so it goes back to the main box first. The insert
    // replaces any selection and sets edited_ through textChanged.
    main_->setFocus();
    main_->insert(s);
}

void ZdKeyboard::backspace() {
    main_->setFocus();
    // Deletes the selection when there is one, so right after opening it empties the box.
    main_->backspace();
}

void ZdKeyboard::clearBox() {
    main_->setFocus();
    main_->clear();
}

void ZdKeyboard::cursorLeft() {
    main_->setFocus();
    // False means without marking: the selection is dropped, and the next key inserts instead of
    // replacing the old value.
    main_->cursorBackward(false);
}

void ZdKeyboard::cursorRight() {
    main_->setFocus();
    main_->cursorForward(false);
}

// ---------------------------------------------------------------- phonetic input

void ZdKeyboard::sendchar(const QString& symbol) {
    phone_->setText(phone_->text() + symbol);
    // The symbol takes the first empty slot. With ㄅ in the first, ㄚ goes into the second; once all
    // are filled, a further symbol shows in the box but does not change the search.
    for (QString& slot : ps)
        if (slot.isEmpty()) {
            slot = symbol;
            break;
        }
    // Cleared before the search, so that fewer than five hits leave no words of the last search in
    // the other boxes.
    clearCandidates();
    const QStringList found = findWords(true);
    for (int i = 0; i < found.size() && i < 5; ++i) words_[static_cast<size_t>(i)]->setText(trimBlanks(found[i]));
}

// Returns the words that match the composition, in a fixed order, so the five candidates are the
// head of the list the grid shows. Callers make sure that at least one slot is filled. Without a
// session the list is empty.
QStringList ZdKeyboard::findWords(bool firstFive) {
    QStringList out;
    if (!haveSession_) return out;
    db::DataSession& s = session();
    // Every filled slot N: field sN begins with its symbol.
    static const db::SqlLiteral fields[] = {R"("s1")", R"("s2")", R"("s3")", R"("s4")"};
    std::vector<db::TextCondition> conds;
    // With ㄅ and ㄚ in the first two slots, "s1" must begin with ㄅ and "s2" with ㄚ; empty slots set
    // no condition. The symbols travel as parameters, and only the fixed field names enter the SQL
    // text.
    for (size_t i = 0; i < ps.size(); ++i)
        if (!ps[i].isEmpty()) conds.push_back(db::beginsWith(db::Sql(fields[i]), ps[i].toStdString()));
    const db::TextCondition match = db::allOf(conds);
    db::Sql sql = db::Sql(R"(SELECT "wdname" FROM "WORDSET" WHERE "_del" = 0 AND )") + match.sql;
    const db::SqlParams& params = match.params;
    sql += R"( ORDER BY "wdname", "_recno")";
    if (firstFive) sql += " LIMIT 5";
    // The query opens a cursor of its own under a temporary alias; the cursor selected before it
    // is put back below.
    const std::string before = s.selected();
    const std::string alias = core::tempfile('C');
    try {
        db::Cursor& c = s.query(sql, params, alias);
        c.scan([&](db::Cursor& r) {
            out << QString::fromStdString(r.str("wdname"));
            return true;
        });
    } catch (const std::exception&) {
        // No word table in this data file: no candidates.
    }
    // After the catch, so that the alias is closed whether the query succeeded or threw.
    s.close(alias);
    if (!before.empty() && s.used(before)) s.select(before);
    return out;
}

void ZdKeyboard::clearCandidates() {
    for (QLineEdit* w : words_) w->clear();
}

// The box, the slots and the candidates go together: a slot left filled would still narrow the
// next search though the box looks empty.
void ZdKeyboard::clearComposition() {
    phone_->clear();
    for (QString& slot : ps) slot.clear();
    clearCandidates();
}

void ZdKeyboard::pickCandidate(int n) {
    const QString w = trimBlanks(candidate(n));
    if (!w.isEmpty()) typeText(w);
    // Also runs when an empty candidate is tapped: nothing is typed, but the composition starts
    // anew.
    clearComposition();
}

void ZdKeyboard::hideGrid() {
    gridBox_->hide();
    marker_->hide();
}

// Opens the grid with all matching words, or closes it when it is open. With no symbol entered it
// does nothing, as there is nothing to search for.
void ZdKeyboard::toggleGrid() {
    if (gridOpen()) {
        hideGrid();
        return;
    }
    if (std::all_of(ps.begin(), ps.end(), [](const QString& s) { return s.isEmpty(); })) return;
    const QStringList found = findWords(false);
    if (haveSession_) {
        if (db::Cursor* w = session().cursor("wordset8_tv")) {
            // Rows of the last search go first, else the new words would be added after them.
            w->scan([](db::Cursor& r) {
                r.deleteRow();
                return true;
            });
            for (int k = 0; k < found.size(); ++k) {
                // Eight words to a row. The tenth word (k = 9) goes to row 2, field "wdname2"; a
                // new row is begun at k = 0, 8, 16 and so on, and fields not reached stay blank.
                if (k % 8 == 0) w->appendBlank();
                w->replace("wdname" + std::to_string(k % 8 + 1), db::Value(found[k].toStdString()));
            }
            w->goTop();
            session().select("wordset8_tv");
        }
    }
    fillGridView();
    gridBox_->show();
    gridBox_->raise();
    // The marker is shown and hidden together with the grid; hideGrid does the other half.
    marker_->show();
}

void ZdKeyboard::fillGridView() {
    // The cursor is missing when there is no session or the view could not be opened; the grid
    // then stays unbound and empty.
    if (!haveSession_ || !session().cursor("wordset8_tv")) return;
    std::vector<GridColumn> cols;
    // Eight columns, the same number that toggleGrid writes to a row.
    for (int col = 1; col <= 8; ++col)
        cols.push_back(
            {.header = "", .field = "wdname" + std::to_string(col), .width = 90, .align = Qt::AlignCenter});
    grid_->bind(session(), "wordset8_tv", std::move(cols));
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid_->scrollFirst();
}

// As pickCandidate, but the grid closes as well, even when the cell tapped was blank.
void ZdKeyboard::pickGridCell(int row, int column) {
    const QString w = trimBlanks(grid_->cellText(row, column));
    if (!w.isEmpty()) typeText(w);
    clearComposition();
    hideGrid();
}

void ZdKeyboard::gridFirst() {
    grid_->scrollFirst();
}
void ZdKeyboard::gridLast() {
    grid_->scrollLast();
}
void ZdKeyboard::gridPageUp() {
    grid_->scrollPageUp();
}
void ZdKeyboard::gridPageDown() {
    grid_->scrollPageDown();
}

// ---------------------------------------------------------------- closing

void ZdKeyboard::ok() {
    // Without an edit the given value is returned as it was, not read back from its text. That
    // keeps a zero shown as an empty box, or an empty date shown as separators.
    if (!edited_) {
        lcRetvalue = given_;
    } else {
        const QString text = trimBlanks(main_->text());
        if (pvaluetype == "D") {
            // A text that is no date is refused and stays to be put right.
            core::Outcome refusal;
            const std::optional<Date> d = core::globals().parseDate(text.toStdString(), &refusal);
            if (!d) {
                core::msgbox(refusal);
                // Returns before done(), so the window stays open with the text as typed.
                return;
            }
            lcRetvalue = db::Value(*d);
        } else if (pvaluetype == "N") {
            // An edited box without a number at its head, an empty one included, gives 0.
            std::optional<Decimal> d = leadingNumber(text);
            std::optional<int64_t> whole;
            try {
                // A value that came as a whole number is returned as one, so decimals typed into
                // it are rounded away. An overflow clears d, and the one message below then serves
                // both for that and for a number too large to parse.
                if (d && given_.isInt()) whole = static_cast<int64_t>(d->round(0).toInt());
            } catch (const DecimalOverflow&) {
                d.reset();
            }
            if (!d) {
                core::msgbox((core::globals().english() ? "WThe number is too large: " : "W數值太大,無法輸入:") +
                             text.toStdString());
                return;
            }
            // whole is set here whenever the given value is an integer, since d would have been
            // cleared otherwise.
            lcRetvalue = given_.isInt() ? db::Value(*whole) : db::Value(*d);
        } else {
            lcRetvalue = db::Value(text.toStdString());
        }
    }
    done(QDialog::Accepted);
}

// Gives up the edit: the caller gets back the value it passed in.
void ZdKeyboard::closeKey() {
    lcRetvalue = given_;
    done(QDialog::Rejected);
}

// ok() and closeKey() both end here, so the work cursor is closed on either way out, before the
// base class finishes the dialog.
void ZdKeyboard::done(int r) {
    // Closing: the work cursor goes with the window.
    if (haveSession_) session().close("wordset8_tv");
    StdForms::done(r);
}

void ZdKeyboard::runSystemKeyboard() {
    const SystemKeyboard& c = systemKeyboard();
    // The key is hidden without a command; this test covers direct calls.
    if (c.program.isEmpty()) return;
    // Detached, so the keyboard program goes on running after this window closes.
    if (!QProcess::startDetached(c.program, c.arguments)) core::msgbox("S無法啟動系統鍵盤!");
}

// ---------------------------------------------------------------- word list

int loadWords(db::Database& db, const QByteArray& tsv) {
    // Fills the word table once and returns the number of words added. A missing table, or one
    // with a row not marked deleted, is left alone and gives 0.
    if (!db.hasTable("WORDSET")) return 0;
    if (core::anyRow(db, R"(SELECT 1 FROM "WORDSET" WHERE "_del" = 0 LIMIT 1)")) return 0;
    int rows = 0;
    // All rows go in under one transaction, and the commit after the loop makes them permanent
    // together.
    db::WriteTransaction tx(db);
    if (!tx.begin()) return 0;
    for (const QByteArray& raw : tsv.split('\n')) {
        // Accepts lines ending in CR LF as well. Empty lines, lines starting with # and lines
        // without a word are skipped.
        const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
        if (line.isEmpty() || line.startsWith('#')) continue;
        const QList<QByteArray> f = line.split('\t');
        if (f.isEmpty() || f[0].trimmed().isEmpty()) continue;
        db::SqlParams p;
        // Column 0 is the word and 1 to 4 its symbols; columns beyond are ignored. A line with a
        // word, ㄅ and ㄚ gives "s1" and "s2", with "s3" and "s4" as empty text, so five parameters
        // are always bound.
        for (int i = 0; i < 5; ++i) {
            const db::Value v(i < f.size() ? f[i].trimmed().toStdString() : std::string());
            p.emplace_back(v.fitted(db::FieldDef{"s", db::C(10)}).text());
        }
        db.execute(
            R"(INSERT INTO "WORDSET" ("wdname", "s1", "s2", "s3", "s4") VALUES (?, ?, ?, ?, ?))", p);
        ++rows;
    }
    tx.commit();
    return rows;
}

int loadDefaultWords(db::Database& db) {
    // Read only for a file that has none yet: a start of a file in use reads nothing.
    if (!db.hasTable("WORDSET") || core::anyRow(db, R"(SELECT 1 FROM "WORDSET" WHERE "_del" = 0 LIMIT 1)")) return 0;
    // The ":/" path is a Qt resource inside the program, not a file on disk.
    QFile f(":/words/wordset.tsv");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    // loadWords repeats the test for an empty table, as it can be called with another list
    // directly.
    return loadWords(db, f.readAll());
}

}  // namespace hd::ui
