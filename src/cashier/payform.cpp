/*
 * Runs the payment window, where the cashier spreads the open sale's total over cash, card,
 * vouchers and the other kinds of payment. The amounts live in the caller's outp_v row, worked
 * through PaymentDesk; the boxes are only a drawing of that row. An amount, typed or from a
 * keypad, is first tested by the desk, then set, and then the boxes and customer displays are
 * redrawn. Commands that work on amounts first take the text still standing in the focused box.
 * Confirming or cancelling fills an answer, which goes back to the caller as a variant map and is
 * unpacked by openPayform.
 */
#include "cashier/payform.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QValidator>

#include "cashier/devices.h"
#include "cashier/id_pad.h"
#include "cashier/keypad_kit.h"
#include "cashier/keypad_windows.h"
#include "cashier/number_pad.h"
#include "core/fatal.h"
#include "core/globals.h"
#include "core/handover.h"
#include "core/msgbox.h"
#include "core/named/basic.h"
#include "invoices/sale_data.h"
#include "platform/device/drawer.h"
#include "platform/device/pole_display.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/main_frame.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/site_scripts.h"
#include "ui/forms/window_table.h"
#include "ui/style.h"

namespace hd::cashier {

namespace {

// A figure the cashier cannot reach: it takes no focus, so takeTyped never meets it and Tab passes
// it by. The object name is also the sale field that refreshBoxes reads for the totals.
QLineEdit* shownBox(QWidget* parent, const char* name, int px) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setStyleSheet(ui::css("QLineEdit{background:#e9edf3;border:1px solid @entryFrame;}"));
    ui::setPixelFont(e, px);
    return e;
}

QLabel* caption(QWidget* parent, const QString& name, const QString& text) {
    QLabel* l = ui::touchLabel(parent, name, text, 15);
    l->setStyleSheet(ui::css("color:@caption;"));
    return l;
}

}  // namespace

// The arguments go by position: top, left, drawer port, service charge, machine type, display
// port. A missing place becomes -1, which makes initForm1 centre the window. The caller's session
// is handed on so that outp_v here is the sale open on the sales screen.
PayForm::PayForm(const QVariantList& args, QWidget* parent, db::DataSession* callerSession)
    : StdForms("payform", parent, callerSession) {
    setWindowTitle("");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    pcondflag = 3;
    top_ = args.value(0, -1).toInt();
    left_ = args.value(1, -1).toInt();
    pboxport_ = device::windowPort(args.value(2, 1).toInt());
    pmachtype_ = args.value(4, 1).toInt();  // kept, not used
    pdispport_ = device::windowPort(args.value(5, 1).toInt());
    devices_ = stationDevices();
    zdmscom_.setPortMap(stationPorts());
    // The desk comes before build, which reads its settings for captions and switches, and
    // refreshBoxes comes last because it needs both the built boxes and the opened desk.
    desk_ = std::make_unique<PaymentDesk>(session().at("outp_v"), session().db(), Decimals::inForce());
    build(args.value(3, 0).toInt());
    desk_->open();
    refreshBoxes();
}

PayForm::~PayForm() {
    // The boxes lose the focus as the window goes: nothing of theirs is written by then.
    for (auto& [b, e] : boxes_) e->disconnect(this);
    crdno_->disconnect(this);
}

// Makes the entry box of one kind of payment and enters it in boxes_, the map that refreshBoxes,
// takeTyped and eventFilter walk. Its object name is the sale field it shows, so the name cannot
// be changed alone.
QLineEdit* PayForm::amountBox(PayBox b) {
    auto* e = new QLineEdit(Form1());
    e->setObjectName(payField(b));
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    holdEntry(e, kMoneyEntry, {}, settings::amountDecimals());
    e->setMinimumHeight(34);
    ui::setPixelFont(e, 18);
    e->installEventFilter(this);
    // Qt sends this on Enter as well as on leaving the box, so leaveBox can run twice for one
    // entry. The second run finds the amount already held and only recomputes.
    connect(e, &QLineEdit::editingFinished, this, [this, b] { leaveBox(b); });
    boxes_[b] = e;
    return e;
}

void PayForm::build(int service) {
    const PaymentSettings& s = desk_->settings();
    QWidget* f = Form1();
    f->setStyleSheet(ui::css("#Form1{background:@formGround;border:2px solid @formFrame;}"));
    auto* lay = new QVBoxLayout(f);
    lay->setContentsMargins(10, 6, 10, 6);
    lay->setSpacing(4);
    QLabel* title = ui::touchLabel(f, "title", "結帳付款", 22);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(ui::headingStyle(0));
    lay->addWidget(title);
    buildAmountGrid(f, lay, s, service);
    buildTilesAndButtons(f, lay, s);
    setFixedSize(500, 752);
}

void PayForm::buildAmountGrid(QWidget* f, QVBoxLayout* lay, const PaymentSettings& s, int service) {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    int row = 0;
    // Each pair fills two grid columns: c = 0 takes columns 0 and 1, c = 1 takes 2 and 3. The
    // right-hand call passes row++, so it still lands on the current row and the next pair starts
    // a new one.
    auto pair = [&](int r, int c, const QString& name, const QString& text, QWidget* w) {
        grid->addWidget(caption(f, "lbl" + name, text), r, c * 2);
        grid->addWidget(w, r, c * 2 + 1);
    };
    pair(row, 0, "amount", "銷貨總計", shownBox(f, "amount", 18));
    pair(row++, 1, "tax", "稅　　金", shownBox(f, "tax", 18));
    QLineEdit* due = shownBox(f, "tamount", 26);
    due->setStyleSheet(ui::totalStyle());
    pair(row, 0, "tamount", "應收總計", due);
    QLineEdit* svc = shownBox(f, "service", 18);
    // Set once from the opener's argument. It is neither in boxes_ nor among the fields
    // refreshBoxes draws, so it keeps this figure while the window is open.
    svc->setText(QString::number(service));
    pair(row++, 1, "service", "服務費用", svc);
    pair(row, 0, "cashpay", q(s.label(PayBox::Cash)), amountBox(PayBox::Cash));
    pair(row++, 1, "crdpay", q(s.label(PayBox::Card)), amountBox(PayBox::Card));
    crdno_ = new QLineEdit(f);
    crdno_->setObjectName("crdno");
    crdno_->setMaxLength(20);
    crdno_->setMinimumHeight(34);
    ui::setPixelFont(crdno_, 18);
    ui::refuseUnencodable(crdno_);
    crdno_->installEventFilter(this);
    // Number and kind go to the desk together. Touching a kind button sends nothing by itself: the
    // new kind is read at the next setCard from this box, or by confirm.
    connect(crdno_, &QLineEdit::editingFinished, this,
            [this] { desk_->setCard(crdno_->text().toStdString(), cardKind()); });
    grid->addWidget(caption(f, "lblcrdno", "信用卡號"), row, 0);
    grid->addWidget(crdno_, row++, 1, 1, 3);
    auto* kindRow = new QHBoxLayout;
    kinds_ = new QButtonGroup(this);
    // The button ids are the card kinds 1 to 5 themselves, which is why cardKind can return the
    // checked id and the captions are read at k - 1.
    for (int k = 1; k <= 5; ++k) {
        auto* r = new QRadioButton(kCardKinds[k - 1], f);
        r->setObjectName(QString("cardkind%1").arg(k));
        r->setFocusPolicy(Qt::NoFocus);
        ui::setPixelFont(r, 15);
        kinds_->addButton(r, k);
        kindRow->addWidget(r);
    }
    kinds_->button(1)->setChecked(true);
    grid->addWidget(caption(f, "lblcardtype", "信用卡別"), row, 0);
    grid->addLayout(kindRow, row++, 1, 1, 3);
    pair(row, 0, "billpay", q(s.label(PayBox::Voucher)), amountBox(PayBox::Voucher));
    pair(row++, 1, "pcardpay", q(s.label(PayBox::Prepaid)), amountBox(PayBox::Prepaid));
    pair(row, 0, "debtamt", q(s.label(PayBox::OnAccount)), amountBox(PayBox::OnAccount));
    pair(row++, 1, "discount", q(s.label(PayBox::Discount)), amountBox(PayBox::Discount));
    pair(row, 0, "othpay1", q(s.label(PayBox::Other1)), amountBox(PayBox::Other1));
    pair(row++, 1, "othpay2", q(s.label(PayBox::Other2)), amountBox(PayBox::Other2));
    pair(row, 0, "othpay3", q(s.label(PayBox::Other3)), amountBox(PayBox::Other3));
    QLineEdit* change = shownBox(f, "retcash", 24);
    change->setStyleSheet(ui::totalStyle(true));
    pair(row++, 1, "retcash", "找零金額", change);
    // Under the points switch the points discount is typed only with 5/115 '1'.
    if (s.pointsOn && !s.pointsTyped) {
        // Only typing is closed. The amount can still come from the points window through
        // other3Command, and refreshBoxes still shows it, since setText works on a read-only box.
        box(PayBox::Other3)->setReadOnly(true);
        box(PayBox::Other3)->setFocusPolicy(Qt::NoFocus);
    }
    lay->addLayout(grid);
}

void PayForm::buildTilesAndButtons(QWidget* f, QVBoxLayout* lay, const PaymentSettings& s) {
    // The tiles, for touch.
    struct Cmd {
        const char* name;
        QString caption;
        std::function<void()> act;
    };
    const std::vector<Cmd> tiles = {
        {"cashtile", "找零", [this] { amountCommand(PayBox::Cash); }},
        {"billtile", "禮券", [this] { amountCommand(PayBox::Voucher); }},
        {"cardtile", "刷卡", [this] { amountCommand(PayBox::Card); }},
        {"oth3tile", q(s.other3Tile), [this] { other3Command(); }},
        {"oth1tile", q(s.other1), [this] { amountCommand(PayBox::Other1); }},
        {"oth2tile", q(s.other2Tile), [this] { amountCommand(PayBox::Other2); }},
        {"exacttile", "現金", [this] { exactCash(); }},
        {"cleartile", "歸零", [this] { clearAll(); }},
        {"drawertile", "錢櫃", [this] { drawer(); }},
        {"invoicetile", s.printInvoice ? "要印發票" : "不印發票", [this] { flipInvoice(); }},
        {"entrytile", "暫不入場", [this] { flipEntry(); }},
        {"receipttile", "列印收據", [this] { flipReceipt(); }},
        {"carriertile", "載具", [this] { carrier(); }},
        {"oktile", "結帳", [this] { confirm(); }},
        {"canceltile", "取消", [this] { cancel(); }},
    };
    auto* tileGrid = new QGridLayout;
    tileGrid->setSpacing(4);
    int i = 0;
    for (const Cmd& c : tiles) {
        QPushButton* b = ui::touchButton(f, c.name, c.caption, 112, 46);
        ui::setPixelFont(b, 18);
        // The command is copied into the handler because the list of tiles is local and gone once
        // the window is built.
        connect(b, &QPushButton::clicked, this, [act = c.act] { act(); });
        if (QString(c.name) == "oktile") b->setStyleSheet("background:#1e8c3c;color:white;font-weight:bold;");
        if (QString(c.name) == "canceltile") b->setStyleSheet(ui::cancelButtonStyle());
        if (QString(c.name) == "carriertile") b->setVisible(s.einvoices);
        // The place follows from the order in the list, four to a row: oktile has index 13, so it
        // stands in row 3, column 1. The hidden carrier tile still uses its index, so the tiles
        // after it keep their cells.
        tileGrid->addWidget(b, i / 4, i % 4);
        ++i;
    }
    lay->addLayout(tileGrid);

    // The push buttons, for keyboard work; the digits are their Alt keys.
    const std::vector<Cmd> buttons = {
        {"cashbtn", "找零", [this] { amountCommand(PayBox::Cash); }},
        {"billbtn", "禮券", [this] { amountCommand(PayBox::Voucher); }},
        {"pcardbtn", "預付卡", [this] { amountCommand(PayBox::Prepaid); }},
        {"cardbtn", "刷卡", [this] { amountCommand(PayBox::Card); }},
        {"crdnobtn", "卡號", [this] { cardNumberCommand(); }},
        {"oth3btn", q(s.other3), [this] { other3Command(); }},
        {"discountbtn", "折讓", [this] { amountCommand(PayBox::Discount); }},
        {"oth1btn", q(s.other1), [this] { amountCommand(PayBox::Other1); }},
        {"oth2btn", q(s.other2), [this] { amountCommand(PayBox::Other2); }},
        {"debtbtn", "簽帳(4)", [this] { amountCommand(PayBox::OnAccount); }},
        {"clearbtn", "歸零(2)", [this] { clearAll(); }},
        {"drawerbtn", "錢櫃(1)", [this] { oldDrawerKey(); }},
        {"invoicebtn", s.printInvoice ? "要印發票(3)" : "不印發票(3)", [this] { flipInvoice(); }},
        {"exactbtn", "現金(5)", [this] { exactCash(); }},
        {"okbtn", "結帳", [this] { confirm(); }},
        {"cancelbtn", "取消", [this] { cancel(); }},
    };
    auto* btnGrid = new QGridLayout;
    btnGrid->setSpacing(3);
    i = 0;
    for (const Cmd& c : buttons) {
        // Touched as often as clicked: no smaller than a finger.
        QPushButton* b = ui::touchButton(f, c.name, c.caption, 76, 40);
        ui::setPixelFont(b, 13);
        connect(b, &QPushButton::clicked, this, [act = c.act] { act(); });
        btnGrid->addWidget(b, i / 6, i % 6);
        ++i;
    }
    lay->addLayout(btnGrid);
}

void PayForm::initForm1() {
    // The site script of the window runs; no entry row goes into the audit log.
    const QString path = ui::siteScriptFile(ui::siteScriptName(*this));
    // A failing script is reported and the window opens all the same.
    if (!path.isEmpty() && !ui::runSiteScript(*this, path).ok)
        core::msgbox(("W調整程式" + path + "有誤,請修正").toStdString());
    const QRect avail = ui::programArea();
    // The asked place is used only when the whole 500 by 752 window fits there. With top 100 in an
    // area 768 high the bottom edge would come to 852, so the window is centred instead.
    if (top_ >= 0 && left_ >= 0 && avail.contains(QRect(left_, top_, width(), height())))
        move(left_, top_);
    else
        move(avail.center() - rect().center());
    homeFocus();
}

// Looks up by object name and gives null for an unknown one. refreshBoxes uses the result
// untested, so the names in its list must match boxes made in buildAmountGrid.
QLineEdit* PayForm::shown(const char* field) const {
    return Form1()->findChild<QLineEdit*>(field);
}

// Finds the large tiles and the small keyboard buttons alike, as both are push buttons on Form1.
QPushButton* PayForm::tile(const QString& name) const {
    return Form1()->findChild<QPushButton*>(name);
}

// A group with nothing checked answers -1, which becomes kind 1, the one checked at the start.
int PayForm::cardKind() const {
    return std::max(1, kinds_->checkedId());
}

// The caption is the only store of the choice; there is no flag beside it. confirm and the flip
// commands test its first characters, so a new wording must be changed in those tests too. The
// entry and receipt choices work the same way.
QString PayForm::invoiceChoice() const {
    return tile("invoicetile")->text();
}
QString PayForm::entryChoice() const {
    return tile("entrytile")->text();
}
QString PayForm::receiptChoice() const {
    return tile("receipttile")->text();
}

// Draws from the sale row, so text typed but not yet taken is overwritten; commands call takeTyped
// first for that reason. setText does not send editingFinished, so a redraw never comes back into
// leaveBox.
void PayForm::refreshBoxes() {
    const int d = Decimals::inForce().amount;
    db::Cursor& h = desk_->sale();
    for (const char* f : {"amount", "tax", "tamount", "retcash"}) shown(f)->setText(q(h.num(f).toString(d)));
    for (auto& [b, e] : boxes_) e->setText(q(h.num(payField(b)).toString(d)));
    crdno_->setText(q(std::string(cp950::rtrim(h.str("crdno")))));
}

// A function key leaves the focus in the box, so its editingFinished has not come yet and the desk
// would still hold the old amount. If the desk refuses the typed amount, that is said and the
// command goes on with the amount held before.
void PayForm::takeTyped() {
    // What was typed in the box that has the focus counts before a command acts.
    QWidget* w = focusWidget();
    if (w == crdno_) desk_->setCard(crdno_->text().toStdString(), cardKind());
    for (auto& [b, e] : boxes_)
        if (e == w) leaveBox(b);
}

void PayForm::homeFocus() {
    // The home box is the cash tendered: what is typed as the window opens, or after a refusal, the
    // drawer or Clear, is money brought in. An allowance is typed into only on purpose.
    box(PayBox::Cash)->setFocus(Qt::OtherFocusReason);
}

// Sends due, paid and change to the pole display, if one is connected, and to the second screen,
// if that is on; neither depends on the other. A pole failure is only logged, so a broken display
// does not hold up the payment.
void PayForm::feedDisplays() {
    const int d = Decimals::inForce().amount;
    const Decimal due = desk_->due(), paid = desk_->paid(), change = desk_->change();
    if (devices_.pole.connected) {
        auto text = [d](const Decimal& v, int width) {
            return std::string(cp950::trim(invoices::fitNumber(v, width, d)));
        };
        device::SendResult r;
        // This model gets two ready-made lines, with up to 14 characters for the amount due; the
        // others get the three numbers in 10 characters each.
        if (devices_.pole.model == device::PoleModel::WD2030) {
            const device::pole::Texts t =
                device::pole::wd2030Totals(text(due, 14), text(paid, 10), text(change, 10));
            r = device::senddisp(zdmscom_, t.first, t.second, pdispport_, devices_.pole);
        } else {
            r = device::senddisp2(zdmscom_, text(due, 10), text(paid, 10), text(change, 10), pdispport_,
                                  devices_.pole);
        }
        if (r.failed()) core::logError("付款視窗", "客顯器: " + r.error);
    }
    if (core::dualScreenOn()) core::showPayment(due.round(d), paid, change.round(d));
}

// Takes one box into the sale. With 500 held and 1000 typed, the desk is asked and then set to
// 1000; if it refuses, the redraw puts 500 back. With 500 typed again there is no test, only a
// recompute.
void PayForm::leaveBox(PayBox b) {
    // The refusal message can take the focus from the box and send editingFinished again; without
    // this flag the same text would be tested and refused a second time inside the first call.
    if (feeding_) return;
    feeding_ = true;
    const Decimal typed = numberAtStart(box(b)->text().toStdString());
    if (typed == desk_->amount(b))
        desk_->recompute();
    else if (const core::Outcome no = desk_->amountRefusal(b, typed))
        ui::showOutcome(no);  // the box goes back to what it held
    else
        desk_->setAmount(b, typed);
    feeding_ = false;
    refreshBoxes();
    feedDisplays();
}

// The keypad's way to an amount, under the same refusal test as typing. As a zero answer counts as
// nothing entered, an amount is brought back to zero by typing 0 in its box or with 歸零, not from
// here.
void PayForm::amountCommand(PayBox b) {
    takeTyped();
    const NumberAnswer a = openAmountKeypad(this, NumberPadKind::Priceadd, {top_, left_});
    if (a.nPrice().isZero()) return;  // nothing entered: the box stays
    if (const core::Outcome no = desk_->amountRefusal(b, a.nPrice())) {
        ui::showOutcome(no);
        return;
    }
    desk_->setAmount(b, a.nPrice());
    if (b == PayBox::Card) cardNumberCommand();
    refreshBoxes();
    feedDisplays();
    box(b)->setFocus(Qt::OtherFocusReason);
}

void PayForm::cardNumberCommand() {
    takeTyped();
    const IdAnswer a = openIdKeypad(this, IdPadKind::CardNumber, {113, 447});
    if (!a.given()) return;
    desk_->setCard(a.cIdno, a.nCardtype);
    // Keeps the marked kind in step with the keypad's answer; otherwise the next setCard from the
    // number box, or confirm, would pass the kind marked before. A kind with no button leaves the
    // mark as it is.
    if (QAbstractButton* k = kinds_->button(a.nCardtype)) k->setChecked(true);
    refreshBoxes();
}

// Three ways: without the points switch this is an ordinary amount; with it, but without the
// points window, only a notice; with both, the member's number goes to the points window and its
// answer becomes the discount. Unlike a keypad's zero, a zero answer is passed on to the desk.
void PayForm::other3Command() {
    takeTyped();
    const PaymentSettings& s = desk_->settings();
    if (!s.pointsOn) return amountCommand(PayBox::Other3);
    if (!s.pointsByWindow) {
        ui::showOutcome(kPointsNotByWindow);
        return;
    }
    db::Cursor& h = desk_->sale();
    const QVariant answer =
        ui::openWindow("getusepoint", this, {q(std::string(cp950::rtrim(h.str("ctmno"))))});
    session().select("outp_v");
    if (!answer.isValid()) return;  // no points window: nothing changes
    const Decimal discount = numberAtStart(answer.toString().toStdString());
    if (const core::Outcome no = desk_->amountRefusal(PayBox::Other3, discount)) {
        ui::showOutcome(no);
        return;
    }
    desk_->setPointsDiscount(discount);
    refreshBoxes();
    feedDisplays();
    // While points may not be typed the box takes no entry, so the focus stays where it was.
    if (!box(PayBox::Other3)->isReadOnly()) box(PayBox::Other3)->setFocus(Qt::OtherFocusReason);
}

// One press pays and closes. If confirm refuses, the window stays open with the amounts as this
// command left them. The displays are fed first because confirm may end the window.
void PayForm::exactCash() {
    takeTyped();
    desk_->exactCash();
    refreshBoxes();
    feedDisplays();
    confirm();
}

void PayForm::clearAll() {
    takeTyped();
    desk_->clearAll();
    // Redrawn before the focus moves: leaving the old box can run leaveBox, which would otherwise
    // read the text from before the clearing and set that amount again.
    refreshBoxes();
    homeFocus();
}

// Touches no amount, so it does not call takeTyped; text in another box is taken when homeFocus
// moves the focus away. A drawer that fails is logged and the payment goes on.
void PayForm::drawer() {
    const device::DrawerResult r = device::openDrawer(device::DrawerPlace::PaymentWindow, devices_.drawer,
                                                      pboxport_, zdmscom_, rawPrinter());
    if (r.send.failed()) core::logError("付款視窗", "錢櫃: " + r.send.error);
    homeFocus();
}

// As drawer, but through the separate old-key routine, which is not told that the call comes from
// the payment window.
void PayForm::oldDrawerKey() {
    const device::DrawerResult r =
        device::openDrawerOldKey(devices_.drawer, pboxport_, zdmscom_, rawPrinter());
    if (r.send.failed()) core::logError("付款視窗", "錢櫃: " + r.send.error);
    homeFocus();
}

// The tile and the small button show one choice and must change together. From 要印發票 both go to
// 不印發票, the small one with its (3). Only the tile is read back.
void PayForm::flipInvoice() {
    const bool print = invoiceChoice().startsWith("要印");
    tile("invoicetile")->setText(print ? "不印發票" : "要印發票");
    tile("invoicebtn")->setText(print ? "不印發票(3)" : "要印發票(3)");
    homeFocus();
}

// Starts as 暫不入場, so entry is asked for only if the cashier has turned it to 確定入場.
void PayForm::flipEntry() {
    tile("entrytile")->setText(entryChoice().startsWith("確定") ? "暫不入場" : "確定入場");
}

void PayForm::flipReceipt() {
    tile("receipttile")->setText(receiptChoice().startsWith("列印") ? "不列收據" : "列印收據");
}

void PayForm::carrier() {
    takeTyped();
    db::Cursor& h = desk_->sale();
    session().select("outp_v");
    // No answer gives an empty map and so two blank codes, in which case the sale keeps the
    // carrier data it had.
    const QVariantMap m = ui::openWindow("mocodeadd", this, {top_, left_}).toMap();
    session().select("outp_v");
    const std::string carry = m.value("cCarryid").toString().toStdString();
    const std::string love = m.value("cLoveid").toString().toStdString();
    if (!cp950::trim(carry).empty() || !cp950::trim(love).empty()) {
        // All three fields are written as one set: a carrier given without a donation code also
        // blanks a code entered earlier, so the two never mix from different visits to the window.
        h.replace("loveid", love);
        h.replace("carryid", carry);
        h.replace("donamark", m.value("nDonamark").toInt());
    }
}

void PayForm::confirm() {
    takeTyped();
    PaymentDesk::Choices c;
    c.printInvoice = invoiceChoice().startsWith("要印");
    c.enter = entryChoice().startsWith("確定");
    c.receipt = receiptChoice().startsWith("列印");
    // The desk works on a copy, kept only when it accepts. After a refusal answer_ is still what
    // it was, whatever was filled in meanwhile.
    PaymentAnswer a = answer_;
    const core::Outcome no = desk_->confirm(c, cardKind(), a);
    refreshBoxes();
    if (no) {
        ui::showOutcome(no);
        homeFocus();
        return;
    }
    answer_ = a;
    done(1);
}

// The desk fills the answer here too, since registerPayform passes it on without looking at the
// code given to done; a caller tells a cancelled payment by the answer's fields.
void PayForm::cancel() {
    desk_->cancel(answer_);
    refreshBoxes();
    done(0);
}

// True means the key was a command and is used up. With Alt held only the digits 1 to 5 count and
// everything else returns false, so Alt+F4 never opens the cash keypad that F4 alone does.
bool PayForm::functionKey(int key, Qt::KeyboardModifiers mods) {
    if (mods & Qt::AltModifier) {
        switch (key) {
            case Qt::Key_1:
                oldDrawerKey();
                return true;
            case Qt::Key_2:
                clearAll();
                return true;
            case Qt::Key_3:
                flipInvoice();
                return true;
            case Qt::Key_4:
                amountCommand(PayBox::OnAccount);
                return true;
            case Qt::Key_5:
                exactCash();
                return true;
            default:
                return false;
        }
    }
    switch (key) {
        case Qt::Key_F3:
            confirm();
            return true;
        case Qt::Key_F4:
            amountCommand(PayBox::Cash);
            return true;
        case Qt::Key_F5:
            amountCommand(PayBox::Voucher);
            return true;
        case Qt::Key_F6:
            amountCommand(PayBox::Prepaid);
            return true;
        case Qt::Key_F7:
            amountCommand(PayBox::Card);
            return true;
        case Qt::Key_F8:
            other3Command();
            return true;
        case Qt::Key_F9:
            amountCommand(PayBox::Discount);
            return true;
        case Qt::Key_F10:
            cancel();
            return true;
        case Qt::Key_F11:
            amountCommand(PayBox::Other1);
            return true;
        case Qt::Key_F12:
            amountCommand(PayBox::Other2);
            return true;
        default:
            return false;
    }
}

bool PayForm::eventFilter(QObject* o, QEvent* e) {
    auto* edit = qobject_cast<QLineEdit*>(o);
    const bool ours =
        edit && (edit == crdno_ || std::any_of(boxes_.begin(), boxes_.end(),
                                               [edit](const auto& p) { return p.second == edit; }));
    // Commands are caught before the box sees the key, so Alt and a digit types nothing into an
    // amount. A key that functionKey turns down, such as Alt+F4, goes on to the box.
    if (ours && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool command =
            (k->key() >= Qt::Key_F3 && k->key() <= Qt::Key_F12) ||
            ((k->modifiers() & Qt::AltModifier) && k->key() >= Qt::Key_1 && k->key() <= Qt::Key_5);
        if (command) return functionKey(k->key(), k->modifiers());
    }
    // With 0 selected, typing 500 gives 500 and not 0500; an amount other than zero is left
    // unselected so it can be edited. The selection is queued to come after the box's own handling
    // of the focus, which could undo it.
    if (ours && e->type() == QEvent::FocusIn && edit != crdno_) {
        // A box holding 0 is selected whole, so typing replaces it.
        if (numberAtStart(edit->text().toStdString()).isZero())
            QMetaObject::invokeMethod(edit, "selectAll", Qt::QueuedConnection);
    }
    return StdForms::eventFilter(o, e);
}

// The window lives only inside this call: run returns when it is done, and the answer is copied
// into a map before it goes. The keys must stay the same as those openPayform reads.
void registerPayform() {
    ui::registerWindow("payform", "結帳付款", [](QWidget* parent, const QVariantList& args) {
        PayForm w(args, parent, callerSessionOf(parent));
        w.run();
        const PaymentAnswer& a = w.answer();
        return QVariant(QVariantMap{{"lPaymark", a.lPaymark},
                                    {"lSermark", a.lSermark},
                                    {"cPrtype", q(a.cPrtype)},
                                    {"lCustinmark", a.lCustinmark},
                                    {"lReceiptmark", a.lReceiptmark}});
    });
}

// Empty only when no valid answer came from the window; a cancelled payment still returns a value.
// A key missing from the map counts as true for lPaymark, lSermark and lReceiptmark, 列印 for
// cPrtype and false for lCustinmark.
std::optional<PaymentAnswer> openPayform(QWidget* parent, const QVariantList& args) {
    const QVariant v = ui::openWindow("payform", parent, args);
    if (!v.isValid()) return std::nullopt;
    const QVariantMap m = v.toMap();
    PaymentAnswer a;
    a.lPaymark = m.value("lPaymark", true).toBool();
    a.lSermark = m.value("lSermark", true).toBool();
    a.cPrtype = m.value("cPrtype", "列印").toString().toStdString();
    a.lCustinmark = m.value("lCustinmark", false).toBool();
    a.lReceiptmark = m.value("lReceiptmark", true).toBool();
    return a;
}

}  // namespace hd::cashier
