// The cashier's keypads pressed by their keys: the amount, price, top-up and quantity keypads, the
// discount keypad, the card and business number keypads, the remark keypad and the change display;
// the number at the start of a text; screenshots of the keypads.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "../ui/window_env.h"
#include "cashier/change_display.h"
#include "cashier/discount_pad.h"
#include "cashier/id_pad.h"
#include "cashier/number_pad.h"
#include "cashier/remark_pad.h"
#include "fixture.h"

using namespace hd;
using namespace hd::cashier;
using hdtest::dec;

namespace {

struct Pads : hdtest::CashierSite {
    Pads() { g().workDir = dir.path(); }
};

void press(ui::StdForms& w, const std::vector<QString>& keys) {
    for (const QString& k : keys) {
        QPushButton* b = nullptr;
        for (QPushButton* p : w.Form1()->findChildren<QPushButton*>())
            if (p->text() == k) b = p;
        ASSERT_TRUE(b) << k.toStdString();
        b->click();
    }
}

TEST(NumberAtStart, LeadingBlanksSignAndPoint) {
    const std::pair<const char*, const char*> cases[] = {
        {"12.5kg", "12.5"}, {"  -3", "-3"}, {"+7", "7"},
        {".5", "0.5"},      {"abc", "0"},   {"", "0"},
        {"1.2.3", "1.2"},   {"- 4", "0"},   {"99999999999999999999999999999999", "0"}};
    for (auto [text, number] : cases) EXPECT_EQ(numberAtStart(text), dec(number)) << text;
}

TEST(NumberPad, KeySequences) {
    struct Case {
        NumberPadKind kind;
        const char* start;
        std::vector<QString> keys;
        bool confirmed;
        const char* answer;  // nPrice, or lnTradeqty for the quantity keypad
    };
    using K = NumberPadKind;
    const std::vector<Case> cases = {
        {K::Priceadd, "0", {"確定"}, true, "0"},
        {K::Priceadd, "0", {"1", "2", "+500", "確定"}, true, "512"},
        {K::Priceadd, "0", {"7", "取消"}, false, "0"},
        {K::Priceadd2, "80", {"4", "5", "倒退", "確定"}, true, "4"},
        {K::Priceadd2, "80", {"倒退", "倒退", "確定"}, true, "0"},
        {K::Priceadd,
         "0",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "1", "確定"},  // past the field: said, and empty again
         true,
         "0"},
        {K::Priceadd3, "0", {"+1000", "+5", "確定"}, true, "1005"},
        {K::Qtyadd, "2.5", {"確定"}, true, "3"},
        {K::Qtyadd, "1", {"-1", "確定"}, true, "0"},
        {K::Qtyadd, "4", {"取消"}, false, "1"},
        {K::Qtyadd, "4", {"7", "5", "確定"}, true, "75"},  // the first digit replaces the quantity
        {K::Qtyadd, "4", {"+1", "+1", "3", "確定"}, true, "63"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.size());
        Pads s;
        NumberPad w(c.kind, dec(c.start));
        press(w, c.keys);
        EXPECT_EQ(w.answer().confirmed, c.confirmed);
        EXPECT_EQ(c.kind == K::Qtyadd ? w.answer().lnTradeqty() : w.answer().nPrice(), dec(c.answer));
    }
}

TEST(NumberPad, QuickKeysKeyboardAndCaptions) {
    Pads s;
    s.flag("2", 268, "200  ");
    s.flag("2", 273, "12.5 ");
    s.flag("2", 278, "abc  ");
    s.flag("2", 283, "00000");
    NumberPad w(NumberPadKind::Priceadd);
    EXPECT_EQ(w.windowTitle(), "輸入價格視窗");
    for (const char* c : {"+200", "+12.5", "+100", "+50", "+10", "+5"}) EXPECT_TRUE(w.key(c)) << c;
    // A minus sign typed on a keyboard is not taken; a point is, and a quick key drops the decimals.
    QTest::keyClicks(w.box(), "-12.5");
    EXPECT_EQ(w.box()->text(), "12.5");
    press(w, {"+10"});
    EXPECT_EQ(w.box()->text(), "23");
    press(w, {"+12.5"});  // the setting rounded
    EXPECT_EQ(w.box()->text(), "36");
    w.box()->setText(" 45");
    press(w, {"倒退"});
    EXPECT_EQ(w.box()->text(), "4");
    // The top-up keypad's slots stay at their defaults with the system's own settings; its sixth
    // slot and its multiplier have places of their own, apart from the sale numbering and the tax.
    NumberPad t(NumberPadKind::Priceadd3);
    EXPECT_TRUE(t.key("+1000"));
    s.flag("2", 174, "300  ");
    s.flag("2", 169, "7    ");
    s.flag("2", 164, "2    ");
    s.flag("2", 199, "9    ");  // the numbering and the tax kind beside it read as theirs
    NumberPad doubled(NumberPadKind::Priceadd3);
    for (const char* c : {"+300", "+500", "+7"}) EXPECT_TRUE(doubled.key(c)) << c;
    press(doubled, {"+300", "+7", "確定"});
    EXPECT_EQ(doubled.answer().nPrice(), dec("614"));
    // The quantity keypad takes a minus sign typed, and answers 0 for it.
    NumberPad qty(NumberPadKind::Qtyadd, 2);
    qty.box()->setText("-3");
    press(qty, {"確定"});
    EXPECT_EQ(qty.answer().lnTradeqty(), Decimal());
}

// A code scanned into the quantity keypad: the digit past what the line's quantity holds is refused
// as it comes, naming the box and its limit at the site's decimals, and the box is as it opened (a
// real box stands modal, so the rest of the scan meets it); Enter, as a scanner ends a code,
// confirms what the box holds as 確定 does.
TEST(NumberPad, ANumberPastTheFieldIsRefusedAsTypedAndEnterConfirms) {
    struct Case {
        const char* what;
        NumberPadKind kind;
        const char* quantityDecimals;
        std::function<void(NumberPad&)> type;
        std::string said;
        const char* boxAfter;
    };
    const std::string qty = "數量超出範圍,最大 999,999,999,請重新輸入!";
    const std::vector<Case> cases = {
        {"ten digits scanned", NumberPadKind::Qtyadd, "0",
         [](NumberPad& w) { QTest::keyClicks(w.box(), "4710001234"); }, qty, "2"},
        {"ten digit keys", NumberPadKind::Qtyadd, "0",
         [](NumberPad& w) {
             press(w, {"9", "9", "9", "9", "9", "9", "9", "9", "9", "9"});
         },
         qty, "2"},
        {"+1 past the last", NumberPadKind::Qtyadd, "0",
         [](NumberPad& w) {
             w.box()->setText("999999999");
             press(w, {"+1"});
         },
         qty, "2"},
        {"a site of two decimals", NumberPadKind::Qtyadd, "2",
         [](NumberPad& w) { QTest::keyClicks(w.box(), "1234567890"); },
         "數量超出範圍,最大 999,999,999.99,請重新輸入!", "2"},
        {"a price of ten digits", NumberPadKind::Priceadd2, "0",
         [](NumberPad& w) { QTest::keyClicks(w.box(), "1234567890"); },
         "價格超出範圍,最大 999,999,999,請重新輸入!", ""},
        {"nine digits fit", NumberPadKind::Qtyadd, "0",
         [](NumberPad& w) { QTest::keyClicks(w.box(), "123456789"); }, "", "123456789"},
    };
    for (const Case& c : cases) {
        Pads s;
        s.flag("", 250, c.quantityDecimals);
        NumberPad w(c.kind, 2);
        w.show();
        std::string boxAtMessage;
        s.drawer.onAsk = [&](const core::MsgRequest&) { boxAtMessage = w.box()->text().toStdString(); };
        c.type(w);
        std::vector<std::string> said;
        for (const auto& r : s.drawer.asked) said.push_back(r.text);
        EXPECT_EQ(said, c.said.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.said})
            << c.what;
        if (!c.said.empty()) {
            EXPECT_EQ(boxAtMessage, c.boxAfter) << c.what;  // as it opened, when said
        }
        EXPECT_EQ(w.box()->text(), c.boxAfter) << c.what;
        EXPECT_FALSE(w.answer().confirmed) << c.what;
    }
    // Enter confirms the box as it stands; the first digit typed replaced the preset quantity.
    Pads s;
    NumberPad w(NumberPadKind::Qtyadd, 2);
    w.show();
    QTest::keyClicks(w.box(), "12");
    QTest::keyClick(w.box(), Qt::Key_Return);
    EXPECT_TRUE(w.answer().confirmed);
    EXPECT_EQ(w.answer().lnTradeqty(), Decimal(12));
    EXPECT_EQ(w.result(), 1);
    IdPad card(IdPadKind::CardNumber);
    card.show();
    card.box()->setText("");
    QTest::keyClicks(card.box(), "4111");
    QTest::keyClick(card.box(), Qt::Key_Enter);
    EXPECT_TRUE(card.answer().given());
    EXPECT_EQ(card.answer().cIdno, "4111");
}

TEST(DiscountPad, KindKeysAnswerTheNumberAsTyped) {
    struct Case {
        std::vector<QString> keys;
        int kind;
        const char* number;
    };
    for (const Case& c : {Case{{"1", "5", "0", "全單折扣%"}, 4, "150"}, Case{{"單品折讓"}, 1, "0"},
                          Case{{"9", "0", "倒退", "單品折扣%"}, 2, "9"}, Case{{"5", "取消"}, 0, "0"}}) {
        Pads s;
        DiscountPad w;
        EXPECT_EQ(w.windowTitle(), "折扣輸入視窗");
        press(w, c.keys);
        EXPECT_EQ(w.answer().nPtype, c.kind);
        EXPECT_EQ(w.answer().nPrice, dec(c.number));
    }
}

TEST(IdPad, CardAndBusinessNumbers) {
    struct Case {
        IdPadKind kind;
        std::vector<QString> keys;
        const char* cIdno;
        int type;
        bool given;
    };
    using K = IdPadKind;
    for (const Case& c : {Case{K::CardNumber, {"確定"}, "                ", 1, false},
                          Case{K::CardNumber, {"1", "2", "VISA", "JCB", "確定"}, "12", 3, true},
                          Case{K::CardNumber, {"1", "清除", "確定"}, "", 1, false},
                          Case{K::CardNumber, {"4", "取消"}, "", 0, false},
                          Case{K::BusinessNumber, {"1", "2", "後退", "3", "確定"}, "13", 0, true},
                          Case{K::BusinessNumber,
                               {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "1", "確定"},
                               "1234567890",
                               0,
                               true}}) {
        SCOPED_TRACE(c.keys.size());
        Pads s;
        IdPad w(c.kind);
        press(w, c.keys);
        EXPECT_EQ(w.answer().cIdno, c.cIdno);
        EXPECT_EQ(w.answer().nCardtype, c.type);
        EXPECT_EQ(w.answer().given(), c.given);
    }
}

TEST(RemarkPad, OkTrimsDeleteKeepsTheCallersAndTheFieldIsNotPassed) {
    Pads s;
    {
        RemarkPad w("  舊備註  ");
        EXPECT_EQ(w.box()->text(), "舊備註");
        EXPECT_EQ(w.box()->selectedText(), "舊備註");
        w.box()->setText(" 新的備註 ");
        w.key("okimg")->click();
        EXPECT_TRUE(w.answer().lRmark);
        EXPECT_EQ(w.answer().lcRemark, "新的備註");
    }
    {
        RemarkPad w("舊備註");
        w.box()->setText("改了");
        w.key("delimg")->click();
        EXPECT_FALSE(w.answer().lRmark);
        EXPECT_EQ(w.answer().lcRemark, "舊備註");
    }
    {
        RemarkPad w("");
        w.box()->clear();
        QTest::keyClicks(w.box(), QString(60, 'a'));
        EXPECT_EQ(w.box()->text().size(), 50);
        w.key("backspace")->click();
        EXPECT_EQ(w.box()->text().size(), 49);
    }
}

TEST(ChangeDisplay, ShowsTheChangeAndClosesAfterItsTimeOrOnOk) {
    Pads s;
    s.exec("INSERT INTO OUTP (tradeno, retcash) VALUES ('A00001', 35)");
    {
        ChangeDisplay w("A00001");
        EXPECT_EQ(w.box()->text(), "35");
        EXPECT_EQ(w.closeTimer()->interval(), 10000);
        EXPECT_TRUE(w.closeTimer()->isSingleShot());
        hdtest::onModal<ChangeDisplay>([](ChangeDisplay& d) { d.okImage()->click(); });
        w.run();
        EXPECT_FALSE(w.isVisible());
    }
    {
        ChangeDisplay w("NOSALE", nullptr, nullptr, 30);
        EXPECT_EQ(w.box()->text(), "");
        QElapsedTimer t;
        t.start();
        w.run();  // closes itself
        EXPECT_LT(t.elapsed(), 5000);
    }
}

TEST(Keypads, Screenshots) {
    Pads s;
    NumberPad price(NumberPadKind::Priceadd2);
    press(price, {"1", "2", "0"});
    hdtest::screenshot(price, "cashier_priceadd2.png");
    DiscountPad dis;
    press(dis, {"9", "0"});
    hdtest::screenshot(dis, "cashier_disadd.png");
    IdPad card(IdPadKind::CardNumber);
    press(card, {"4", "5"});
    hdtest::screenshot(card, "cashier_idnoadd.png");
    NumberPad qty(NumberPadKind::Qtyadd, dec("3"), nullptr, nullptr, 113, 447);
    hdtest::screenshot(qty, "cashier_qtyadd.png");
    IdPad business(IdPadKind::BusinessNumber);
    press(business, {"1", "2"});
    hdtest::screenshot(business, "cashier_idnoadd3.png");
    RemarkPad remark("  送到二樓  ");
    hdtest::screenshot(remark, "cashier_outpremark.png");
}

}  // namespace
