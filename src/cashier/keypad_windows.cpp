#include "cashier/keypad_windows.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QValidator>

#include "cashier/reads.h"
#include "core/named/basic.h"
#include "documents/sale_document.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"
#include "ui/style.h"

namespace hd::cashier {

namespace {

// What a keyboard may type into a box held to a limit: its form (entryForm); the room of a number
// is held by holdEntry's check, which says its refusal.
class EntryValidator : public QValidator {
public:
    EntryValidator(EntryLimit limit, QObject* parent) : QValidator(parent), limit_(limit) {}
    State validate(QString& input, int&) const override {
        return entryForm(input.toStdString(), limit_) ? Acceptable : Invalid;
    }

private:
    EntryLimit limit_;
};

QLineEdit* padBox(QWidget* parent, const EntryLimit* limit, const char* name = "text1") {
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    b->setMinimumHeight(56);
    b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::setPixelFont(b, 30);
    if (limit) holdEntry(b, *limit, {});
    return b;
}

QPushButton* padKey(ui::StdForms& w, const QString& name, const QString& caption, std::function<void()> act,
                    int width = 96, int height = 64) {
    QPushButton* b = ui::touchButton(w.Form1(), name, caption, width, height);
    QObject::connect(b, &QPushButton::clicked, &w, [act = std::move(act)] { act(); });
    return b;
}

QPushButton* findKey(const ui::StdForms& w, const QString& caption) {
    for (QPushButton* b : w.Form1()->findChildren<QPushButton*>())
        if (b->text() == caption) return b;
    return nullptr;
}

// The box takes the focus with the caret at the end (or at `b`'s caret).
void showBox(QLineEdit* box, const KeypadBox& b) {
    if (box->text() != q(b.text)) box->setText(q(b.text));
    box->setFocus(Qt::OtherFocusReason);
    if (b.selected)
        box->selectAll();
    else
        box->setCursorPosition(std::min(b.caret, static_cast<int>(box->text().size())));
}

KeypadBox boxOf(const QLineEdit* box) {
    KeypadBox b;
    b.text = box->text().toStdString();
    b.caret = box->cursorPosition();
    b.selected = box->hasSelectedText() && box->selectedText() == box->text() && !box->text().isEmpty();
    return b;
}

// A key's result into a number box: shown when its number fits the room; otherwise the box is as
// it opened and the refusal names it.
void enterNumber(QLineEdit* box, const KeypadBox& next, const KeypadBox& opening, const QString& caption,
                 const ui::NumberShape& room) {
    if (const core::Outcome r = ui::typedRefusal(caption, room, q(next.text))) {
        showBox(box, opening);
        ui::showOutcome(r);
        return;
    }
    showBox(box, next);
}

const char* const kDiscountCaption = "折扣";

// The digit keys 7 8 9 / 4 5 6 / 1 2 3 / 0 and the erase key in rows from `row` of `lay`.
void digitGrid(ui::StdForms& w, QGridLayout* lay, int row, const QString& backCaption,
               const std::function<void(char)>& digit, const std::function<void()>& back) {
    static const char rows[3][3] = {{'7', '8', '9'}, {'4', '5', '6'}, {'1', '2', '3'}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const char d = rows[r][c];
            lay->addWidget(padKey(w, QString("key%1").arg(d), QString(d), [digit, d] { digit(d); }), row + r,
                           c);
        }
    lay->addWidget(padKey(w, "key0", "0", [digit] { digit('0'); }), row + 3, 0);
    lay->addWidget(padKey(w, "keyback", backCaption, back, 196), row + 3, 1, 1, 2);
}

int g_changeMs = 10000;

}  // namespace

QGridLayout* keypadFrame(ui::StdForms& w, const QString& caption, bool titleBar) {
    w.setWindowTitle(caption);
    w.setWindowFlags(titleBar ? Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                              : Qt::Dialog | Qt::FramelessWindowHint);
    w.pcondflag = 3;
    w.pxytype = 5;
    w.Form1()->setStyleSheet(ui::css("#Form1{background:@formGround;border:2px solid @formFrame;}"));
    auto* lay = new QGridLayout(w.Form1());
    lay->setContentsMargins(14, 14, 14, 14);
    lay->setSpacing(6);
    return lay;
}

QLabel* keypadTitle(QWidget* parent, const QString& text) {
    QLabel* l = ui::touchLabel(parent, "title", text, 24);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(ui::headingStyle(0));
    return l;
}

ui::NumberShape entryShape(const EntryLimit& limit, int shown) {
    return {limit.digits + limit.decimals + (limit.decimals > 0 ? 1 : 0), limit.decimals, false,
            shown < 0 ? limit.decimals : std::min(shown, limit.decimals)};
}

void holdEntry(QLineEdit* box, const EntryLimit& limit, const QString& caption, int shown,
               std::function<void()> refused) {
    box->setValidator(new EntryValidator(limit, box));
    if (limit.text) return;
    const ui::NumberShape shape = entryShape(limit, shown);
    ui::NumberRoom room{[shape] { return std::optional<ui::NumberShape>(shape); }, {}, std::move(refused)};
    if (!caption.isEmpty()) room.caption = [caption] { return caption; };
    ui::holdNumber(box, std::move(room));
}

db::DataSession* callerSessionOf(QWidget* parent) {
    ui::StdForms* f = parent ? ui::FrameworkControl::formSetOf(parent) : nullptr;
    return f ? &f->session() : nullptr;
}

// ---------------------------------------------------------------- NumberPad

NumberPad::NumberPad(NumberPadKind kind, const Decimal& start, QWidget* parent,
                     db::DataSession* callerSession, int top, int left)
    : StdForms("idnoadd", parent, callerSession),
      kind_(kind),
      limit_(kind == NumberPadKind::Qtyadd ? kQuantityEntry : kMoneyEntry) {
    const bool qty = kind == NumberPadKind::Qtyadd;
    QGridLayout* lay =
        keypadFrame(*this, qty ? "數量輸入視窗" : "輸入價格視窗", kind == NumberPadKind::Priceadd);
    int row = 0;
    if (kind != NumberPadKind::Priceadd) {
        lay->addWidget(keypadTitle(Form1(), kind == NumberPadKind::Priceadd2   ? "價格輸入視窗"
                                            : kind == NumberPadKind::Priceadd3 ? "金額輸入視窗"
                                                                               : "數量輸入視窗"),
                       row++, 0, 1, 4);
    }
    box_ = padBox(Form1(), nullptr);
    lay->addWidget(box_, row++, 0, 1, 4);
    digitGrid(
        *this, lay, row, ui::kEraseKeyCaption, [this](char d) { digit(d); }, [this] { backspaceKey(); });
    QPushButton* cancel = padKey(*this, "cancelbtn", "取消", [this] { cancelClick(); });
    QPushButton* ok = padKey(*this, "okbtn", "確定", [this] { okClick(); });
    ok->setStyleSheet(ui::confirmButtonStyle());
    if (qty) {
        lay->addWidget(padKey(*this, "keyplus", "+1", [this] { step(1); }), row, 3);
        lay->addWidget(padKey(*this, "keyminus", "-1", [this] { step(-1); }), row + 1, 3);
        lay->addWidget(cancel, row + 2, 3);
        lay->addWidget(ok, row + 3, 3);
    } else {
        quick_ = kind == NumberPadKind::Priceadd3 ? topUpQuickKeys() : amountQuickKeys();
        // Six quick keys: four beside the digits, two under them beside 取消 and 確定.
        for (int i = 0; i < 6; ++i) {
            QPushButton* k = padKey(*this, QString("keyadd%1").arg(i + 1),
                                    q(quick_[static_cast<size_t>(i)].caption), [this, i] { quickKey(i); });
            if (i < 4)
                lay->addWidget(k, row + i, 3);
            else
                lay->addWidget(k, row + 4, i - 4);
        }
        lay->addWidget(cancel, row + 4, 2);
        lay->addWidget(ok, row + 4, 3);
    }
    // The quantity rounded to a whole number, all of it selected: the first digit replaces it.
    opening_ = qty ? boxWith(start.round(0).toString(0), true) : boxWith({});
    caption_ = qty ? "數量" : kind == NumberPadKind::Priceadd2 ? "價格" : "金額";
    shown_ = qty                                ? settings::quantityDecimals()
             : kind == NumberPadKind::Priceadd2 ? settings::priceDecimals()
                                                : settings::amountDecimals();
    // A number past the caller's field, typed or scanned, is said and the box is as it opened, so
    // what 確定 or the scan's Enter then answers is never a number cut short.
    holdEntry(box_, limit_, caption_, shown_, [this] { showEntry(opening_); });
    connect(box_, &QLineEdit::returnPressed, this, &NumberPad::okClick);
    showEntry(opening_);
    if (top >= 0 && left >= 0 && (kind == NumberPadKind::Priceadd3 || qty)) {
        pxytype = 0;
        move(left, top);
    }
    adjustSize();
}

QPushButton* NumberPad::key(const QString& caption) const {
    return findKey(*this, caption);
}

KeypadBox NumberPad::current() const {
    return boxOf(box_);
}

void NumberPad::showEntry(const KeypadBox& b) {
    showBox(box_, b);
}

void NumberPad::enter(const KeypadBox& next) {
    enterNumber(box_, next, opening_, caption_, entryShape(limit_, shown_));
}

void NumberPad::digit(char d) {
    if (kind_ == NumberPadKind::Qtyadd)
        enter(typeDigit(current(), d, openEntry(limit_)));
    else
        enter(appendDigit(current(), d, openEntry(limit_)));
}

void NumberPad::backspaceKey() {
    showEntry(backspace(current()));
}

void NumberPad::quickKey(int slot) {
    if (slot < 0 || slot >= 6 || kind_ == NumberPadKind::Qtyadd) return;
    enter(quickAdd(current(), quick_[static_cast<size_t>(slot)].amount, openEntry(limit_)));
}

void NumberPad::step(int by) {
    if (kind_ != NumberPadKind::Qtyadd) return;
    enter(stepQuantity(current(), by, openEntry(limit_)));
}

void NumberPad::okClick() {
    answer_ = {true, numberAtStart(box_->text().toStdString())};
    pkeyvalue = q(answer_.number.toString());
    done(1);
}

void NumberPad::cancelClick() {
    answer_ = {};
    pkeyvalue = "NOSHOW";
    done(0);
}

// ---------------------------------------------------------------- DiscountPad

DiscountPad::DiscountPad(QWidget* parent, db::DataSession* callerSession)
    : StdForms("disadd", parent, callerSession) {
    QGridLayout* lay = keypadFrame(*this, "折扣輸入視窗", false);
    lay->addWidget(keypadTitle(Form1(), "折扣輸入視窗"), 0, 0, 1, 4);
    box_ = padBox(Form1(), nullptr);
    holdEntry(box_, kMoneyEntry, kDiscountCaption, settings::amountDecimals(),
              [this] { showBox(box_, boxWith({})); });
    lay->addWidget(box_, 1, 0, 1, 4);
    digitGrid(
        *this, lay, 2, ui::kEraseKeyCaption, [this](char d) { digit(d); }, [this] { backspaceKey(); });
    for (int k = 1; k <= 4; ++k) {
        QPushButton* b = padKey(
            *this, QString("kind%1").arg(k), kDiscountKinds[k - 1], [this, k] { kindKey(k); }, 130);
        b->setStyleSheet("background:#c77818;color:white;");
        lay->addWidget(b, 1 + k, 3);
    }
    lay->addWidget(padKey(
                       *this, "cancelbtn", "取消", [this] { cancelClick(); }, 96),
                   6, 0, 1, 4);
    showBox(box_, boxWith({}));
    adjustSize();
}

QPushButton* DiscountPad::key(const QString& caption) const {
    return findKey(*this, caption);
}

void DiscountPad::digit(char d) {
    enterNumber(box_, appendDigit(boxOf(box_), d, openEntry(kMoneyEntry)), boxWith({}), kDiscountCaption,
                entryShape(kMoneyEntry, settings::amountDecimals()));
}

void DiscountPad::backspaceKey() {
    showBox(box_, backspace(boxOf(box_)));
}

void DiscountPad::kindKey(int kind) {
    answer_ = {kind, numberAtStart(box_->text().toStdString())};
    done(1);
}

void DiscountPad::cancelClick() {
    answer_ = {};
    done(0);
}

// ---------------------------------------------------------------- IdPad

bool IdAnswer::given() const {
    return confirmed && !cp950::trim(cIdno).empty();
}

IdPad::IdPad(IdPadKind kind, QWidget* parent, db::DataSession* callerSession)
    : StdForms("idnoadd", parent, callerSession),
      kind_(kind),
      limit_(kind == IdPadKind::CardNumber ? kCardNumberEntry : kBusinessNumberEntry) {
    const bool card = kind == IdPadKind::CardNumber;
    QGridLayout* lay = keypadFrame(*this, card ? "信用卡號輸入視窗" : "統一編號輸入視窗", false);
    int row = 0;
    if (card) {
        lay->addWidget(ui::touchLabel(Form1(), "lblkind", "卡    別", 20), row++, 0, 1, 5);
        for (int k = 1; k <= 5; ++k)
            lay->addWidget(
                padKey(
                    *this, QString("kind%1").arg(k), kCardKinds[k - 1], [this, k] { popvalue = k; }, 96),
                row, k - 1);
        ++row;
        lay->addWidget(ui::touchLabel(Form1(), "lblno", "No.", 20), row, 0);
        box_ = padBox(Form1(), &limit_);
        lay->addWidget(box_, row++, 1, 1, 4);
    } else {
        lay->addWidget(keypadTitle(Form1(), "統一編號輸入視窗"), row++, 0, 1, 4);
        box_ = padBox(Form1(), &limit_);
        lay->addWidget(box_, row++, 0, 1, 4);
    }
    ui::refuseUnencodable(box_);
    connect(box_, &QLineEdit::returnPressed, this, &IdPad::okClick);  // a card swiped or a number scanned
    digitGrid(
        *this, lay, row, "後退", [this](char d) { digit(d); }, [this] { backspaceKey(); });
    lay->addWidget(padKey(*this, "clearbtn", "清除", [this] { clearKey(); }), row, 3);
    lay->addWidget(padKey(*this, "cancelbtn", "取消", [this] { cancelClick(); }), row + 1, 3);
    QPushButton* ok = padKey(
        *this, "okbtn", "確定", [this] { okClick(); }, 96, 132);
    ok->setStyleSheet(ui::confirmButtonStyle());
    lay->addWidget(ok, row + 2, 3, 2, 1);
    showBox(box_, boxWith(std::string(16, ' ')));
    adjustSize();
}

QPushButton* IdPad::key(const QString& caption) const {
    return findKey(*this, caption);
}

void IdPad::digit(char d) {
    showBox(box_, appendDigit(boxOf(box_), d, limit_));
}

void IdPad::backspaceKey() {
    showBox(box_, backspace(boxOf(box_)));
}

void IdPad::clearKey() {
    showBox(box_, boxWith({}));
}

void IdPad::okClick() {
    // The box as it stands: 16 blanks when nothing was typed, "" after 清除.
    answer_.confirmed = true;
    answer_.cIdno = box_->text().toStdString();
    answer_.nCardtype = kind_ == IdPadKind::CardNumber ? popvalue : 0;
    done(1);
}

void IdPad::cancelClick() {
    answer_ = {};
    done(0);
}

// ---------------------------------------------------------------- RemarkPad

namespace {
constexpr EntryLimit kRemarkEntry{kRemarkWidth, 0, false, true};
}

RemarkPad::RemarkPad(const std::string& lcRemark, QWidget* parent, db::DataSession* callerSession)
    : StdForms("outpremark", parent, callerSession) {
    QGridLayout* lay = keypadFrame(*this, "備註輸入視窗", false);
    lay->addWidget(keypadTitle(Form1(), "備註輸入視窗"), 0, 0, 1, 4);
    box_ = padBox(Form1(), &kRemarkEntry);
    box_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    box_->setMinimumWidth(560);
    ui::setPixelFont(box_, 22);
    ui::refuseUnencodable(box_);
    lay->addWidget(box_, 1, 0, 1, 4);
    ui::trackKeyboardInput(*this, box_, "備註");
    lay->addWidget(padKey(
                       *this, "backspace", ui::kEraseKeyCaption, [this] { backspaceKey(); }, 140),
                   2, 0);
    lay->addWidget(padKey(
                       *this, "keyboardimg", "⌨ 鍵盤", [this] { keyboardClick(); }, 140),
                   2, 1);
    QPushButton* del = padKey(
        *this, "delimg", "✖ 取消", [this] { deleteClick(); }, 140);
    del->setStyleSheet(ui::cancelButtonStyle());
    lay->addWidget(del, 2, 2);
    QPushButton* ok = padKey(
        *this, "okimg", "✔ 確定", [this] { okClick(); }, 140);
    ok->setStyleSheet(ui::confirmButtonStyle());
    lay->addWidget(ok, 2, 3);
    answer_.lcRemark = lcRemark;
    // The remark, all of it selected, so that typing replaces it.
    box_->setText(q(cp950::cut(cp950::trim(lcRemark), kRemarkWidth)));
    box_->setFocus(Qt::OtherFocusReason);
    box_->selectAll();
    pobjname = ui::objectPath(box_);
    adjustSize();
}

QPushButton* RemarkPad::key(const QString& name) const {
    return Form1()->findChild<QPushButton*>(name);
}

void RemarkPad::backspaceKey() {
    showBox(box_, backspace(boxOf(box_)));
}

void RemarkPad::keyboardClick() {
    ui::keyboardButton(*this);
    box_->setFocus(Qt::OtherFocusReason);
}

void RemarkPad::okClick() {
    answer_.lRmark = true;
    answer_.lcRemark = std::string(cp950::trim(box_->text().toStdString()));
    done(1);
}

void RemarkPad::deleteClick() {
    answer_.lRmark = false;  // the caller's remark stays as it was
    done(0);
}

// ---------------------------------------------------------------- ChangeDisplay

int changeDisplayMs() {
    return g_changeMs;
}
void setChangeDisplayMs(int ms) {
    g_changeMs = ms;
}

ChangeDisplay::ChangeDisplay(const std::string& tradeno, QWidget* parent, db::DataSession* callerSession,
                             int ms)
    : StdForms("stdforms", parent, callerSession) {
    QGridLayout* lay = keypadFrame(*this, "找零金額顯示", false);
    lay->setContentsMargins(24, 20, 24, 20);
    lay->setSpacing(12);
    lay->addWidget(keypadTitle(Form1(), "找零金額顯示視窗"), 0, 0, 1, 2);
    lay->addWidget(ui::touchLabel(Form1(), "lblretcash", "找零金額", 28), 1, 0);
    box_ = padBox(Form1(), nullptr, "retcash");
    box_->setReadOnly(true);
    box_->setFocusPolicy(Qt::NoFocus);
    box_->setMinimumWidth(260);
    box_->setMinimumHeight(72);
    ui::setPixelFont(box_, 44);
    box_->setStyleSheet(ui::css("QLineEdit{background:@totalGround;color:@totalInk;}"));
    lay->addWidget(box_, 1, 1);
    ok_ = padKey(
        *this, "okimg", "✔ 確定", [this] { done(1); }, 200, 64);
    ok_->setStyleSheet(ui::confirmButtonStyle());
    lay->addWidget(ok_, 2, 0, 1, 2, Qt::AlignCenter);
    const std::string key(cp950::rtrim(tradeno));
    if (!key.empty())
        if (auto sale = readFirst(session().db(), "OUTP", db::Sql(R"("tradeno" = ?)"), {keyText(key, 10)},
                                  R"("tradeno")"))
            box_->setText(q(sale->num("retcash").toString(Decimals::inForce().amount)));
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    timer_->setInterval(ms);
    connect(timer_, &QTimer::timeout, this, [this] { done(0); });
    timer_->start();
    adjustSize();
}

// ---------------------------------------------------------------- the window table

namespace {

QVariant numberAnswer(const NumberAnswer& a) {
    return a.confirmed ? QVariant(q(a.number.toString())) : QVariant("NOSHOW");
}

std::optional<NumberAnswer> numberFrom(const QVariant& v) {
    if (!v.isValid()) return std::nullopt;
    const QString t = v.toString().trimmed();
    if (t.compare("NOSHOW", Qt::CaseInsensitive) == 0 || t.isEmpty()) return NumberAnswer{};
    return NumberAnswer{true, numberAtStart(t.toStdString())};
}

const char* numberPadName(NumberPadKind k) {
    switch (k) {
        case NumberPadKind::Priceadd:
            return "priceadd";
        case NumberPadKind::Priceadd2:
            return "priceadd2";
        case NumberPadKind::Priceadd3:
            return "priceadd3";
        case NumberPadKind::Qtyadd:
            return "qtyadd";
    }
    return "priceadd";
}

void registerNumberPad(NumberPadKind kind) {
    ui::registerWindow(
        numberPadName(kind), kind == NumberPadKind::Qtyadd ? "數量輸入視窗" : "輸入價格視窗",
        [kind](QWidget* parent, const QVariantList& args) {
            // priceadd: two unused numbers; priceadd2: the price (unused); priceadd3:
            // top, left; qtyadd: top, left, quantity. The keypad seam adds the start.
            const bool placed = kind == NumberPadKind::Priceadd3 || kind == NumberPadKind::Qtyadd;
            const Decimal start = kind == NumberPadKind::Qtyadd && args.size() >= 3
                                      ? numberAtStart(args.value(2).toString().toStdString())
                                      : Decimal();
            NumberPad w(kind, start, parent, callerSessionOf(parent), placed ? args.value(0, -1).toInt() : -1,
                        placed ? args.value(1, -1).toInt() : -1);
            w.run();
            return numberAnswer(w.answer());
        });
}

}  // namespace

void registerKeypadWindows() {
    for (NumberPadKind k :
         {NumberPadKind::Priceadd, NumberPadKind::Priceadd2, NumberPadKind::Priceadd3, NumberPadKind::Qtyadd})
        registerNumberPad(k);
    ui::registerWindow("disadd", "折扣輸入視窗", [](QWidget* parent, const QVariantList&) {
        DiscountPad w(parent, callerSessionOf(parent));
        w.run();
        return QVariant(
            QVariantMap{{"nPtype", w.answer().nPtype}, {"nPrice", q(w.answer().nPrice.toString())}});
    });
    for (IdPadKind k : {IdPadKind::CardNumber, IdPadKind::BusinessNumber})
        ui::registerWindow(k == IdPadKind::CardNumber ? "idnoadd" : "idnoadd3",
                           k == IdPadKind::CardNumber ? "信用卡號輸入視窗" : "統一編號輸入視窗",
                           [k](QWidget* parent, const QVariantList&) {
                               IdPad w(k, parent, callerSessionOf(parent));
                               w.run();
                               return QVariant(QVariantMap{{"cIdno", q(w.answer().cIdno)},
                                                           {"nCardtype", w.answer().nCardtype},
                                                           {"confirmed", w.answer().confirmed}});
                           });
    ui::registerWindow("outpremark", "備註輸入視窗", [](QWidget* parent, const QVariantList& args) {
        RemarkPad w(args.value(0).toString().toStdString(), parent, callerSessionOf(parent));
        w.run();
        return QVariant(QVariantMap{{"lRmark", w.answer().lRmark}, {"lcRemark", q(w.answer().lcRemark)}});
    });
    ui::registerWindow("dispret", "找零金額顯示", [](QWidget* parent, const QVariantList& args) {
        ChangeDisplay w(args.value(0).toString().toStdString(), parent, callerSessionOf(parent),
                        changeDisplayMs());
        w.run();
        return QVariant();
    });
}

NumberAnswer openAmountKeypad(QWidget* parent, NumberPadKind kind, const QVariantList& args) {
    return numberFrom(ui::openWindow(numberPadName(kind), parent, args)).value_or(NumberAnswer{});
}

DiscountAnswer openDiscountKeypad(QWidget* parent) {
    const QVariantMap m = ui::openWindow("disadd", parent).toMap();
    if (m.isEmpty()) return {};
    return {m.value("nPtype").toInt(), numberAtStart(m.value("nPrice").toString().toStdString())};
}

IdAnswer openIdKeypad(QWidget* parent, IdPadKind kind, const QVariantList& args) {
    const QVariantMap m =
        ui::openWindow(kind == IdPadKind::CardNumber ? "idnoadd" : "idnoadd3", parent, args).toMap();
    if (m.isEmpty()) return {};
    IdAnswer a;
    a.cIdno = m.value("cIdno").toString().toStdString();
    a.nCardtype = m.value("nCardtype").toInt();
    a.confirmed = m.value("confirmed", !a.cIdno.empty()).toBool();
    return a;
}

RemarkAnswer openRemarkKeypad(QWidget* parent, const std::string& lcRemark) {
    const QVariantMap m = ui::openWindow("outpremark", parent, {q(lcRemark)}).toMap();
    if (m.isEmpty()) return {false, lcRemark};
    return {m.value("lRmark").toBool(), m.value("lcRemark").toString().toStdString()};
}

void openChangeDisplay(QWidget* parent, const std::string& tradeno) {
    ui::openWindow("dispret", parent, {q(tradeno)});
}

}  // namespace hd::cashier
