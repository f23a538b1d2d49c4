#include "cashier/points_windows.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

#include "cashier/keypad_windows.h"
#include "cashier/reads.h"
#include "core/msgbox.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/window_table.h"
#include "ui/style.h"

namespace hd::cashier {

namespace {

// Points and their discount are whole numbers of at most the nine whole digits usepoint and the
// payment hold; the points added keep their three decimals.
constexpr EntryLimit kPointsEntry{9, 0, false, false};
constexpr EntryLimit kAddPointsEntry{9, 3, false, false};

QLineEdit* field(QWidget* parent, const char* name, bool editable) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMinimumHeight(44);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::setPixelFont(e, 22);
    if (!editable) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setStyleSheet(ui::css("QLineEdit{background:@entryGround;}"));
    }
    return e;
}

QString whole(const Decimal& d) {
    return q(d.round(0).toString(0));
}

std::string memberName(db::Database& db, const std::string& ctmno) {
    if (cp950::trim(ctmno).empty()) return {};
    auto m = readFirst(db, "CTM", db::Sql(R"("ctmno" = ?)"), {keyText(ctmno, 10)}, R"("ctmno")");
    return m ? m->text("ctmname") : std::string();
}

// Captions down the first column, their boxes beside them, from `row` on.
void labelledRows(QGridLayout* lay, QWidget* parent, int row,
                  const std::vector<std::pair<const char*, QLineEdit*>>& rows, int span) {
    int i = 0;
    for (const auto& [caption, box] : rows) {
        lay->addWidget(ui::touchLabel(parent, QString("lbl%1").arg(i + 1), caption, 20), row + i, 0);
        lay->addWidget(box, row + i, 1, 1, span);
        ++i;
    }
}

}  // namespace

// ---------------------------------------------------------------- getusepoint

GetUsePoint::GetUsePoint(const std::string& cOut_ctmno, QWidget* parent, db::DataSession* callerSession)
    : StdForms("getusepoint", parent, callerSession), settings_(PointSettings::inForce()) {
    QGridLayout* lay = keypadFrame(*this, "點數明細輸入視窗");
    db::Cursor& h = session().at("outp_v");
    db::Database& db = session().db();
    lay->addWidget(keypadTitle(Form1(), "點數明細輸入視窗"), 0, 0, 1, 4);
    const std::string ctmno(cp950::rtrim(h.str("ctmno")));
    QLineEdit* no = field(Form1(), "ctmno", false);
    no->setText(q(ctmno));
    QLineEdit* name = field(Form1(), "ctmname", false);
    name->setText(q(memberName(db, ctmno)));
    balanceValue_ = pointBalance(db, cOut_ctmno);
    balance_ = field(Form1(), "pointqty", false);
    balance_->setEnabled(false);
    balance_->setText(whole(balanceValue_));
    points_ = field(Form1(), "usepoint", true);
    holdEntry(points_, kPointsEntry, "扣點點數");
    discount_ = field(Form1(), "discount", true);
    holdEntry(discount_, kPointsEntry, "點數折扣");
    if (!settings_.discountTyped) discount_->setEnabled(false);
    labelledRows(lay, Form1(), 1,
                 {{"會員代號", no},
                  {"會員名稱", name},
                  {"可用點數", balance_},
                  {"扣點點數", points_},
                  {"點數折扣", discount_}},
                 3);
    // The keypad: the keys act when pressed, on the box that last had the focus.
    static const char rows[4][3] = {{'7', '8', '9'}, {'4', '5', '6'}, {'1', '2', '3'}, {'0', 0, 0}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            if (!rows[r][c]) continue;
            const char d = rows[r][c];
            QPushButton* b = ui::touchButton(Form1(), QString("key%1").arg(d), QString(d), 96, 60);
            connect(b, &QPushButton::pressed, this, [this, d] { digit(d); });
            lay->addWidget(b, 6 + r, c);
        }
    QPushButton* clear = ui::touchButton(Form1(), "clearbtn", "清除", 96, 60);
    connect(clear, &QPushButton::pressed, this, [this] { clearKey(); });
    lay->addWidget(clear, 6, 3);
    QPushButton* ok = ui::touchButton(Form1(), "okbtn", "確定", 96, 186);
    ok->setStyleSheet(ui::confirmButtonStyle());
    connect(ok, &QPushButton::pressed, this, [this] { confirmKey(); });
    lay->addWidget(ok, 7, 3, 3, 1);

    for (QLineEdit* e : {points_, discount_}) e->installEventFilter(this);
    connect(points_, &QLineEdit::textEdited, this, [this] { recalc(); });
    connect(points_, &QLineEdit::editingFinished, this, [this] { recalc(); });
    if (settings_.prefill) {
        const Decimal used = h.num("usepoint");
        // A sale that redeemed points already shows its own redemption again.
        const Decimal n =
            used.isZero() ? defaultRedemption(h.num("tamount"), balanceValue_, settings_) : used;
        points_->setText(whole(n));
        discount_->setText(whole(redemptionDiscount(n, settings_)));
    }
    last_ = points_;
    points_->setFocus(Qt::OtherFocusReason);
    adjustSize();
}

QPushButton* GetUsePoint::key(const QString& caption) const {
    for (QPushButton* b : Form1()->findChildren<QPushButton*>())
        if (b->text() == caption) return b;
    return nullptr;
}

bool GetUsePoint::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusIn && (o == points_ || o == discount_)) last_ = static_cast<QLineEdit*>(o);
    return StdForms::eventFilter(o, e);
}

QLineEdit* GetUsePoint::target() const {
    return last_ == discount_ && discount_->isEnabled() ? discount_ : points_;
}

void GetUsePoint::recalc() {
    const Decimal n = numberAtStart(points_->text().toStdString());
    discount_->setText(n.isZero() ? "0" : whole(redemptionDiscount(n, settings_)));
}

void GetUsePoint::digit(char d) {
    QLineEdit* t = target();
    const Decimal v = numberAtStart(t->text().toStdString());
    const std::string text = (v.isZero() ? std::string() : v.round(0).toString(0)) + d;
    // A digit past what the field holds is not taken.
    if (entryAllowed(text, kPointsEntry)) t->setText(q(text));
    if (t == points_) recalc();
    t->setFocus(Qt::OtherFocusReason);
}

void GetUsePoint::clearKey() {
    QLineEdit* t = target();
    t->setText("0");
    if (t == points_) discount_->setText("0");
    t->setFocus(Qt::OtherFocusReason);
}

void GetUsePoint::confirmKey() {
    const Decimal n = numberAtStart(points_->text().toStdString());
    const Decimal discount = numberAtStart(discount_->text().toStdString());
    if (n > balanceValue_) {
        core::msgbox(std::string("I") + kPointsAboveBalance);
        return;
    }
    // A discount typed beside the points is worth no more than those points.
    if (discount > redemptionDiscount(n, settings_)) {
        core::msgbox(std::string("I") + kDiscountAbovePoints);
        return;
    }
    session().at("outp_v").replace("usepoint", n);
    answer_ = discount;
    pkeyvalue = q(discount.toString());
    done(1);
}

// ---------------------------------------------------------------- getwzpoint

GetWzPoint::GetWzPoint(const std::string& cOut_ctmno, const Decimal& nOut_amt, QWidget* parent,
                       db::DataSession* callerSession)
    : StdForms("getwzpoint", parent, callerSession) {
    QGridLayout* lay = keypadFrame(*this, "點數精靈處理視窗");
    db::Cursor& h = session().at("outp_v");
    db::Database& db = session().db();
    lay->addWidget(keypadTitle(Form1(), "加點點數輸入視窗"), 0, 0, 1, 3);
    lay->addWidget(ui::touchLabel(Form1(), "lblstore", "點數儲值", 18), 1, 0, 1, 3);
    QLineEdit* no = field(Form1(), "ctmno", false);
    no->setText(q(std::string(cp950::rtrim(cOut_ctmno))));
    QLineEdit* name = field(Form1(), "ctmname", false);
    name->setText(q(memberName(db, cOut_ctmno)));
    QLineEdit* balance = field(Form1(), "pointqty", false);
    balance->setText(whole(pointBalance(db, cOut_ctmno)));
    QLineEdit* amount = field(Form1(), "amount", false);
    amount->setText(q(nOut_amt.toString(Decimals::inForce().amount)));
    points_ = field(Form1(), "addpoint", true);
    // A minus sign or more digits than the field holds is not taken: typed points only add.
    holdEntry(points_, kAddPointsEntry, "新增點數");
    points_->setText(q(h.num("addpoint").toString()));
    labelledRows(lay, Form1(), 2,
                 {{"會員代號", no},
                  {"會員名稱", name},
                  {"目前點數", balance},
                  {"本次總額", amount},
                  {"新增點數", points_}},
                 2);
    ui::trackKeyboardInput(*this, points_, "新增點數");
    QPushButton* kb = ui::touchButton(Form1(), "keyboardbtn", "⌨ 鍵盤", 140, 60);
    connect(kb, &QPushButton::clicked, this, [this] {
        if (ui::keyboardButton(*this)) points_->setFocus(Qt::OtherFocusReason);
    });
    lay->addWidget(kb, 7, 1);
    ok_ = ui::touchButton(Form1(), "okbtn", "確定", 140, 60);
    ok_->setStyleSheet(ui::confirmButtonStyle());
    connect(ok_, &QPushButton::clicked, this, [this] { okClick(); });
    lay->addWidget(ok_, 7, 2);
    points_->setFocus(Qt::OtherFocusReason);
    points_->selectAll();
    adjustSize();
}

void GetWzPoint::okClick() {
    // What the on-screen keyboard wrote passed no validator: typed points only add, and fit.
    const std::string typed = points_->text().toStdString();
    if (!entryAllowed(typed, kAddPointsEntry)) {
        core::msgbox(std::string("I") + kAddPointsRefused);
        points_->setFocus(Qt::OtherFocusReason);
        return;
    }
    session().at("outp_v").replace("addpoint", numberAtStart(typed));
    done(1);
}

void registerPointWindows() {
    ui::registerWindow("getusepoint", "點數明細輸入視窗", [](QWidget* parent, const QVariantList& args) {
        GetUsePoint w(args.value(0).toString().toStdString(), parent, callerSessionOf(parent));
        w.run();
        return QVariant(q(w.answer().toString()));
    });
    ui::registerWindow("getwzpoint", "點數精靈處理視窗", [](QWidget* parent, const QVariantList& args) {
        GetWzPoint w(args.value(0).toString().toStdString(),
                     numberAtStart(args.value(1).toString().toStdString()), parent, callerSessionOf(parent));
        w.run();
        return QVariant();
    });
}

}  // namespace hd::cashier
