// The payment window and the points windows offscreen over an open sale of a real data file,
// pressed by their tiles, push buttons and keys; the keypads they open answered by stand-ins put in
// the window table under their names.
#include "cashier/payform.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "../ui/window_env.h"
#include "cashier/getusepoint.h"
#include "cashier/getwzpoint.h"
#include "cashier/windows.h"
#include "core/handover.h"
#include "platform/db/engine.h"
#include "shop.h"
#include "ui/forms/window_table.h"

using namespace hd;
using namespace hd::cashier;
using hdtest::dec;

namespace {

struct Pay : hdtest::Shop {
    std::vector<QString> opened;
    QString amount = "150";
    QVariantMap card{{"cIdno", "4111"}, {"nCardtype", 2}, {"confirmed", true}};
    Pay() {
        g().workDir = dir.path();
        registerWindows();
        ui::registerWindow("priceadd", "", [this](QWidget*, const QVariantList&) {
            opened.push_back("priceadd");
            return QVariant(amount);
        });
        ui::registerWindow("idnoadd", "", [this](QWidget*, const QVariantList&) {
            opened.push_back("idnoadd");
            return QVariant(card);
        });
    }
    ~Pay() {
        for (const char* n : {"priceadd", "idnoadd", "getusepoint", "mocodeadd"}) ui::unregisterWindow(n);
        registerWindows();
    }
    QVariantList args() { return {10, 516, 1, 0, 1, 1, false, false}; }
    // The sale: 500 on G1 for member M001.
    void sale() {
        open();
        memberOnSale("M001");
        line("G1", "5");
    }
    // The window shown and active, the focus in its home box (the cash tendered), which it returns.
    static QLineEdit* showHome(PayForm& w) {
        w.show();
        QApplication::setActiveWindow(&w);
        QLineEdit* home = w.box(PayBox::Cash);
        home->setFocus();
        return home;
    }
    static void key(QWidget* w, int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(w, Qt::Key(k), m);
    }
};

TEST(PayForm, CaptionsFromTheSettings) {
    Pay s;
    s.flag("2", 220, "00", 8);
    s.flag("2", 228, "禮品卡", 8);
    s.flag("2", 236, "", 8);
    s.flag("5", 115, "0");
    s.flag("2", 266, "0");
    s.flag("2", 265, "1");
    s.sale();
    PayForm w(s.args(), nullptr, &s.desk->session());
    EXPECT_EQ(w.tile("oth1tile")->text(), "其它1");
    EXPECT_EQ(w.tile("oth2btn")->text(), "禮品卡");  // the button keeps the name
    EXPECT_EQ(w.tile("oth2tile")->text(), "預收");   // prepayment switch on
    EXPECT_EQ(w.findChild<QLabel*>("lblothpay2")->text(), "沖銷預收");
    EXPECT_EQ(w.tile("oth3tile")->text(), "扣點");  // points on
    EXPECT_EQ(w.findChild<QLabel*>("lblothpay3")->text(), "點數折讓");
    EXPECT_TRUE(w.box(PayBox::Other3)->isReadOnly());  // 5/115 '0'
    EXPECT_EQ(w.invoiceChoice(), "不印發票");
    EXPECT_EQ(w.entryChoice(), "暫不入場");
    EXPECT_EQ(w.receiptChoice(), "列印收據");
    EXPECT_TRUE(w.tile("carriertile")->isHidden());  // no e-invoices
    EXPECT_EQ(w.shown("tamount")->text(), "500");
}

// Names an older site stored in code page 950 show as their characters, as the settings window
// shows them; a character its field cut in two leaves a blank.
TEST(PayForm, CaptionsStoredInCodePage950ShowTheirCharacters) {
    Pay s;
    s.g().flags.setStoredNmark("2", 220, 8, "\xB2{\xAA\xF7");  // code page 950 bytes as stored
    s.g().flags.setStoredNmark("2", 228, 8, "\xC2\xA7\xAB~\xA5\x64 \xB1");
    s.sale();
    PayForm w(s.args(), nullptr, &s.desk->session());
    w.show();
    EXPECT_EQ(w.tile("oth1tile")->text(), "現金");
    EXPECT_EQ(w.tile("oth2btn")->text(), "禮品卡");
    EXPECT_EQ(s.g().flags.get2mark(220, 4), "\xB2{\xAA\xF7");  // as stored
}

TEST(PayForm, PaymentsFunctionKeysAndTheAnswer) {
    Pay s;
    s.flag("5", 178, "1");
    s.flag("5", 179, "0");
    s.sale();
    PayForm w(s.args(), nullptr, &s.desk->session());
    QLineEdit* home = Pay::showHome(w);
    // F4 from any box: the amount keypad into cash.
    Pay::key(home, Qt::Key_F4);
    EXPECT_EQ(s.num("cashpay"), dec("150"));
    EXPECT_EQ(w.shown("retcash")->text(), "-350");
    // Confirm with too little: refused, the window stays, the focus back in the cash.
    Pay::key(w.box(PayBox::Cash), Qt::Key_F3);
    EXPECT_EQ(s.last(), "結帳金額小於應收總計");
    EXPECT_EQ(s.drawer.asked.back().kind, 'S');
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), home);
    // F7: the card amount, then the card number and its kind.
    s.amount = "300";
    Pay::key(home, Qt::Key_F7);
    EXPECT_EQ(s.opened, (std::vector<QString>{"priceadd", "priceadd", "idnoadd"}));
    EXPECT_EQ(s.num("crdpay"), dec("300"));
    EXPECT_EQ(s.head("crdno"), "4111");
    EXPECT_TRUE(w.findChild<QRadioButton*>("cardkind2")->isChecked());
    // Typed into a box: counted when the box is left, displays fed.
    QLineEdit* cash = w.box(PayBox::Cash);
    cash->setFocus();
    cash->selectAll();
    QTest::keyClicks(cash, "250");
    w.box(PayBox::Voucher)->setFocus();
    EXPECT_EQ(s.num("cashpay"), dec("250"));
    EXPECT_EQ(s.num("retcash"), dec("50"));
    {
        auto e = db::openSqlite(s.g().free->path());
        std::string row;
        e->query("SELECT tamount, cashpay, retcash FROM SCR2_DATA", {}, [&](const db::RowReader& r) {
            row = Decimal::fromDouble(r.real(0), 2).toString() + " " +
                  Decimal::fromDouble(r.real(1), 2).toString() + " " +
                  Decimal::fromDouble(r.real(2), 2).toString();
            return false;
        });
        EXPECT_EQ(row, "500 550 50");
    }
    // The choices flip; F3 confirms and answers them.
    w.tile("entrytile")->click();
    w.tile("receipttile")->click();
    w.tile("invoicetile")->click();
    Pay::key(home, Qt::Key_F3);
    EXPECT_FALSE(w.isVisible());
    const PaymentAnswer& a = w.answer();
    EXPECT_TRUE(a.lPaymark);
    EXPECT_FALSE(a.lSermark);
    EXPECT_EQ(a.cPrtype, "不列印");
    EXPECT_TRUE(a.lCustinmark);
    EXPECT_FALSE(a.lReceiptmark);
    EXPECT_EQ(s.num("cardtype"), Decimal(2));
}

// What the cashier types as the window opens is the cash tendered: the exact 500 of a sale of 500
// with F3 is stored as cash, nothing as a discount. A refusal, the drawer and Clear hand the focus
// back to the cash.
TEST(PayForm, WhatIsTypedAsTheWindowOpensIsTheCashTendered) {
    Pay s;
    s.sale();
    {
        PayForm w(s.args(), nullptr, &s.desk->session());
        QTimer::singleShot(0, &w, [&w] {
            QWidget* typed = w.focusWidget();
            if (!typed) {
                ADD_FAILURE() << "the window opened with no box to type into";
                w.done(0);
                return;
            }
            QTest::keyClicks(typed, "500");
            QTest::keyClick(typed, Qt::Key_F3);
        });
        w.run();
        EXPECT_TRUE(w.answer().lPaymark);
        EXPECT_FALSE(w.answer().lSermark);
        EXPECT_EQ(s.num("cashpay"), dec("500"));
        EXPECT_EQ(s.num("discount"), Decimal());
        EXPECT_EQ(s.num("retcash"), Decimal());
    }
    PayForm w(s.args(), nullptr, &s.desk->session());
    QLineEdit* cash = Pay::showHome(w);
    for (const char* command : {"drawertile", "cleartile"}) {
        SCOPED_TRACE(command);
        w.box(PayBox::Voucher)->setFocus();
        w.tile(command)->click();
        EXPECT_EQ(QApplication::focusWidget(), cash);
    }
}

// A cash discount is no money: beyond the total it is refused by name, and with cash the change is
// only the cash paid beyond what the discount leaves.
TEST(PayForm, ADiscountBeyondTheTotalIsRefusedAndPaysNoChange) {
    Pay s;
    s.sale();
    PayForm w(s.args(), nullptr, &s.desk->session());
    QLineEdit* home = Pay::showHome(w);
    s.amount = "800";
    Pay::key(home, Qt::Key_F9);
    EXPECT_EQ(w.shown("retcash")->text(), "0");
    Pay::key(home, Qt::Key_F3);
    EXPECT_EQ(s.last(), "現金折讓(800)超過應收總計(500),折讓及會員儲值之付款不找零,請修正!");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), home);
    s.amount = "450";
    Pay::key(home, Qt::Key_F9);
    s.amount = "100";
    Pay::key(home, Qt::Key_F4);
    EXPECT_EQ(w.shown("retcash")->text(), "50");
    Pay::key(home, Qt::Key_F3);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(s.num("retcash"), dec("50"));
}

TEST(PayForm, ClearExactCashAndCancel) {
    Pay s;
    s.flag("5", 122, "2");  // other 2 prefilled with the total
    s.sale();
    {
        PayForm w(s.args(), nullptr, &s.desk->session());
        EXPECT_EQ(s.num("othpay2"), dec("500"));
        w.show();
        QLineEdit* home = w.box(PayBox::Discount);
        home->setFocus();
        Pay::key(home, Qt::Key_F11);                 // other 1
        Pay::key(home, Qt::Key_2, Qt::AltModifier);  // 歸零
        EXPECT_EQ(s.num("othpay1"), Decimal());
        EXPECT_EQ(s.num("othpay2"), Decimal());
        s.amount = "40";
        Pay::key(home, Qt::Key_F11);
        Pay::key(home, Qt::Key_F10);  // cancel keeps other 1
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(w.answer().lPaymark);
        EXPECT_EQ(s.num("othpay1"), dec("40"));
    }
    {
        PayForm w(s.args(), nullptr, &s.desk->session());
        w.show();
        w.tile("exacttile")->click();  // 現金: the total in cash, then confirm
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(w.answer().lSermark);
        EXPECT_EQ(s.num("cashpay"), dec("500"));
        EXPECT_EQ(s.num("othpay1"), Decimal());
        EXPECT_EQ(s.num("othpay2"), Decimal());
    }
}

TEST(PayForm, PointsThroughThePointsWindowOnly) {
    Pay s;
    s.flag("5", 97, "0");
    s.flag("5", 115, "1");
    s.sale();
    PayForm w(s.args(), nullptr, &s.desk->session());
    w.show();
    w.tile("oth3tile")->click();
    EXPECT_EQ(s.last(), "扣點方式不為結帳點數換算，故無法使用此功能");
    EXPECT_EQ(s.drawer.asked.back().kind, 'S');
    s.flag("5", 97, "1");
    PayForm p(s.args(), nullptr, &s.desk->session());
    p.show();
    QApplication::setActiveWindow(&p);
    ui::registerWindow("getusepoint", "", [&](QWidget*, const QVariantList& args) {
        EXPECT_EQ(args.value(0).toString(), "M001");
        s.desk->outp().replace("usepoint", dec("10"));
        return QVariant("100");
    });
    p.tile("oth3tile")->click();
    EXPECT_EQ(s.num("othpay3"), dec("100"));
    EXPECT_EQ(s.num("usepoint"), dec("10"));
    // The discount typed over: the points it bought go back.
    QLineEdit* box = p.box(PayBox::Other3);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, "80");
    p.box(PayBox::Discount)->setFocus();
    EXPECT_EQ(s.num("othpay3"), dec("80"));
    EXPECT_EQ(s.num("usepoint"), Decimal());
}

TEST(PayForm, CarrierWindowAnswerWritesTheSale) {
    Pay s;
    s.flag("6", 1, "1");
    s.sale();
    PayForm w(s.args(), nullptr, &s.desk->session());
    EXPECT_FALSE(w.tile("carriertile")->isHidden());
    ui::registerWindow("mocodeadd", "", [](QWidget*, const QVariantList&) {
        return QVariant(QVariantMap{{"cCarryid", "/ABC1234"}, {"cLoveid", "       "}, {"nDonamark", 0}});
    });
    w.tile("carriertile")->click();
    EXPECT_EQ(s.head("carryid"), "/ABC1234");
}

TEST(PayForm, Screenshot) {
    Pay s;
    s.flag("5", 178, "0");
    s.sale();
    s.pay("cashpay", "1000");
    PayForm w(s.args(), nullptr, &s.desk->session());
    hdtest::screenshot(w, "cashier_payform.png");
}

struct Points : Pay {
    Points() {
        flag("5", 98, "1", 5);
        flag("5", 103, "100", 5);
        flag("5", 117, "0");
        flag("5", 115, "0");
    }
};

TEST(GetUsePoint, DefaultsKeysAndTheConfirm) {
    {
        Points s;
        s.open();
        s.memberOnSale("M001");  // balance 50
        s.line("G1", "10");
        s.line("G2", "1");  // 1,050
        GetUsePoint w("M001", nullptr, &s.desk->session());
        EXPECT_EQ(w.pointsBox()->text(), "10");
        EXPECT_EQ(w.discountBox()->text(), "1000");
        EXPECT_FALSE(w.discountBox()->isEnabled());  // 5/115 '0'
        EXPECT_EQ(w.balanceBox()->text(), "50");
        emit w.key("清除")->pressed();
        EXPECT_EQ(w.discountBox()->text(), "0");
        for (const char* k : {"0", "0", "5"}) emit w.key(k)->pressed();
        EXPECT_EQ(w.pointsBox()->text(), "5");
        EXPECT_EQ(w.discountBox()->text(), "500");
        for (const char* k : {"1", "2"}) emit w.key(k)->pressed();
        emit w.key("確定")->pressed();  // 512 points of 50
        EXPECT_EQ(s.last(), "扣點點數大於可用點數,請重新輸入!");
        emit w.key("清除")->pressed();
        emit w.key("3")->pressed();
        emit w.key("確定")->pressed();
        EXPECT_EQ(w.answer(), dec("300"));
        EXPECT_EQ(s.num("usepoint"), dec("3"));
    }
    {
        // A sale that redeemed already shows its own points; the discount typed is held to them.
        Points s;
        s.flag("5", 115, "1");
        s.open();
        s.memberOnSale("M001");
        s.line("G1", "10");
        s.desk->outp().replace("usepoint", dec("20"));
        GetUsePoint w("M001", nullptr, &s.desk->session());
        EXPECT_EQ(w.pointsBox()->text(), "20");
        EXPECT_EQ(w.discountBox()->text(), "2000");
        w.show();
        QApplication::setActiveWindow(&w);
        w.discountBox()->setFocus();
        QApplication::processEvents();
        emit w.key("清除")->pressed();
        for (const char* k : {"2", "5", "0", "0"}) emit w.key(k)->pressed();
        EXPECT_EQ(w.pointsBox()->text(), "20");
        EXPECT_EQ(w.discountBox()->text(), "2500");
        emit w.key("確定")->pressed();
        EXPECT_EQ(s.last(), "點數折扣大於扣點點數可折抵金額,請重新輸入!");
        hdtest::screenshot(w, "cashier_getusepoint.png");
    }
    {
        // Pre-fill off: both start empty; confirming at once redeems nothing.
        Points s;
        s.flag("5", 117, "1");
        s.open();
        s.line("G1");
        GetUsePoint w("", nullptr, &s.desk->session());
        EXPECT_EQ(w.pointsBox()->text(), "");
        emit w.key("確定")->pressed();
        EXPECT_EQ(w.answer(), Decimal());
        EXPECT_EQ(s.num("usepoint"), Decimal());
    }
}

TEST(GetWzPoint, TypedPointsOnlyAdd) {
    Points s;
    s.open();
    s.memberOnSale("M001");
    s.line("G1", "2");
    GetWzPoint w("M001", dec("200"), nullptr, &s.desk->session());
    EXPECT_EQ(w.windowTitle(), "點數精靈處理視窗");
    w.pointsBox()->clear();
    QTest::keyClicks(w.pointsBox(), "-10");  // the minus sign is not taken
    EXPECT_EQ(w.pointsBox()->text(), "10");
    hdtest::screenshot(w, "cashier_getwzpoint.png");
    w.okButton()->click();
    EXPECT_EQ(s.num("addpoint"), dec("10"));
    // The on-screen keyboard's answer is checked at OK: refused, the window stays and nothing is kept.
    for (const char* text : {"-10", "1234567890", "12ab"}) {
        GetWzPoint k("M001", dec("200"), nullptr, &s.desk->session());
        k.pointsBox()->setText(text);
        hdtest::onModal<GetWzPoint>([&](GetWzPoint& x) {
            x.okButton()->click();
            EXPECT_TRUE(x.isVisible()) << text;
            EXPECT_EQ(s.last(), kAddPointsRefused) << text;
            EXPECT_EQ(s.num("addpoint"), dec("10")) << text;
            x.pointsBox()->setText("10");
            x.okButton()->click();
        });
        k.run();
    }
}

}  // namespace
