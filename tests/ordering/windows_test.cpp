// The ordering buttons' windows and the program button: the promotion pickers pressed by their
// buttons and photographed at 1024 x 768, their answers through the window table; the program
// button running its site program from the working folder.
#include "ordering/windows.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <fstream>

#include "../ui/window_env.h"
#include "cashier/number_pad.h"
#include "core/accounts.h"
#include "fixture.h"
#include "ordering/choice_windows.h"
#include "ordering/options.h"
#include "ordering/promo_windows.h"
#include "ordering/screen.h"
#include "ordering/udf_button.h"
#include "platform/text/cp950.h"
#include "staff/chklogin.h"
#include "table_fixture.h"
#include "ui/dialogs/keypads.h"
#include "ui/forms/window_table.h"

using namespace hd;
using namespace hd::ordering;

namespace {

// Finds a button anywhere below the window by its object name, and puts the name into the failure
// text when there is none.
QPushButton* buttonOf(QWidget& w, const char* name) {
    auto* b = w.findChild<QPushButton*>(name);
    EXPECT_NE(b, nullptr) << name;
    return b;
}

}  // namespace

TEST(PromotionPickers, TheAddOnPickerAnswersItsQuantityAndConfirmation) {
    hdtest::OrderSite site;
    AddOnOffer o;
    o.mgoodname2 = "牛肉麵";
    o.goodname = "紅茶";
    o.listprice = Decimal(30);
    o.promdis = Decimal(50);
    o.selqty = Decimal(2);
    o.selqty2 = Decimal(3);
    // Through the window table the offer goes in and the answer comes back as the caller's variables.
    EXPECT_EQ(offerOf(offerVariables(o)).promdis, Decimal(50));
    // The promotion price is worked out from promdis as a percentage: 50 percent of 30 gives the
    // 15 in the label. The quantity starts at selqty2, which is 3, and not at selqty.
    AddOnPicker w(o, 0);
    EXPECT_TRUE(w.findChild<QLabel*>("offer")->text().contains("促銷價 15"));
    EXPECT_EQ(w.findChild<QLabel*>("qty")->text(), "3");  // the quantity offered
    buttonOf(w, "plus")->click();                         // and no more
    EXPECT_EQ(w.findChild<QLabel*>("qty")->text(), "3");
    // From 3 the presses give 2, 1 and again 1, so the single plus afterwards ends on 2. A count
    // that slipped below 1 would show a smaller number.
    for (int k = 0; k < 3; ++k) buttonOf(w, "minus")->click();  // never below 1
    buttonOf(w, "plus")->click();
    EXPECT_EQ(w.findChild<QLabel*>("qty")->text(), "2");
    hdtest::screenshot(w, "ordering_getitemg.png");
    buttonOf(w, "okbtn")->click();
    EXPECT_EQ(w.answer().qty, Decimal(2));
    EXPECT_EQ(w.answer().ok, 1);
    // A fresh picker, so that ok 0 comes from cancelling and not from the answer confirmed above.
    AddOnPicker no(o, 0);
    buttonOf(no, "cancelbtn")->click();
    EXPECT_EQ(no.answer().ok, 0);
}

TEST(PromotionPickers, TheCombinationPickerTicksRowsAndTheTableCarriesThem) {
    hdtest::OrderSite site;
    std::vector<Companion> rows(3);
    const char* names[] = {"紅茶", "小菜", "布丁"};
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].goodname2 = names[i];
        rows[i].gpkno2 = static_cast<long long>(12 + i);
        rows[i].saleprice = Decimal(40);
        rows[i].promprice = Decimal(20);
        rows[i].selqty = Decimal(1);
    }
    // The child names count from 1 while the vector counts from 0, so plus2, minus2 and chkmark2
    // belong to rows[1]. It is offered 3: plus changes nothing and minus brings it to 2.
    rows[1].selqty = Decimal(3);
    CompanionPicker w(rows, 0);
    buttonOf(w, "plus2")->click();  // no more than offered
    buttonOf(w, "minus2")->click();
    w.findChild<QCheckBox*>("chkmark2")->click();
    w.findChild<QCheckBox*>("chkmark3")->click();
    w.findChild<QCheckBox*>("chkmark3")->click();  // ticked and unticked again
    hdtest::screenshot(w, "ordering_getrnmenui2.png");
    buttonOf(w, "okbtn")->click();
    // All rows come back, ticked or not, so the caller has to look at chkmark to know which ones
    // were taken.
    ASSERT_EQ(w.rows().size(), 3u);
    EXPECT_FALSE(w.rows()[0].chkmark);
    EXPECT_TRUE(w.rows()[1].chkmark);
    EXPECT_EQ(w.rows()[1].selqty, Decimal(2));
    EXPECT_FALSE(w.rows()[2].chkmark);

    // A window an installation puts under the name answers the press's rows; extra rows are ignored.
    ui::registerWindow("getrnmenui2", "", [](QWidget*, const QVariantList& args) {
        QVariantList back = args.value(0).toList();
        QVariantMap first = back[0].toMap();
        // The tick goes back as a number and the quantity as text, so whoever reads the answer has
        // to convert both.
        first["chkmark"] = 1;
        first["selqty"] = "3";
        back[0] = first;
        // One row more than was asked about. Answers are matched by position, and anything beyond
        // the caller's rows has no place to go.
        back.push_back(first);
        return QVariant(back);
    });
    WindowPickers pickers(nullptr);
    // The rows are updated in place. rows[1] is still unticked here, which also shows that the
    // picker above worked on its own copy.
    pickers.companions(rows);
    EXPECT_TRUE(rows[0].chkmark);
    EXPECT_EQ(rows[0].selqty, Decimal(3));
    EXPECT_FALSE(rows[1].chkmark);
    // The window table is shared by the whole process, so the test's window is taken out and the
    // regular ones are put back for whatever runs next.
    ui::unregisterWindow("getrnmenui2");
    registerWindows();
    EXPECT_TRUE(ui::windowRegistered("getitemg"));
    EXPECT_TRUE(ui::windowRegistered("getrnmenui2"));
}

TEST(ProgramButton, RunsTheSiteProgramNamedAfterIt) {
    hdtest::OrderSite site;
    site.open();
    std::filesystem::create_directories(site.dir.path() / "prg");
    {
        // The streams live in a block so that both programs are flushed and closed before a press
        // reads them. The file name differs in case from the button's name, and the button's name
        // carries blanks; neither may stop the program from being found.
        std::ofstream f(site.dir.path() / "prg" / "Btnhello_Click.js");
        f << "msgbox('S 你好 ' + ooKey.title1.caption);\n";
        std::ofstream bad(site.dir.path() / "prg" / "btnbad_click.js");
        bad << "nosuchfunction();\n";
    }
    // The form is declared before the button, so the button is destroyed first and leaves its
    // parent in time. The other way round, the form would delete a child that lives on the stack.
    // The label comes from new and is left to the form.
    QWidget form;
    auto* title = new QLabel("點餐", &form);
    title->setObjectName("title1");
    ProgramButton b(" btnhello ", &form);
    EXPECT_EQ(b.text(), "Command1");
    b.click();
    b.click();  // a second press runs it again
    int hello = 0;
    // Counts the messages that carry the form's title. The program reads it through ooKey, so the
    // text also proves which form the program was run for.
    for (const auto& a : site.drawer.asked) hello += a.text.find("你好 點餐") != std::string::npos;
    EXPECT_EQ(hello, 2);
    // Placed on the ordering screen, over the screen.
    OrderingScreen screen(*site.desk, site.db(), 2, 2, 2);
    // The same object name on another form: the program now has to say 外帶, because ooKey follows
    // the form the button sits on.
    auto* screenTitle = new QLabel("外帶", &screen);
    screenTitle->setObjectName("title1");
    screen.addProgramButton("btnhello", "招呼")->click();
    EXPECT_TRUE(site.said("你好 外帶"));
    const core::Reply none = programPress("btnnone", &form);
    EXPECT_FALSE(none);
    EXPECT_EQ(none.said, core::Outcome::warning("程式檔btnnone_click未建立,請先建立!"));
    // This program does exist, but it calls a function nobody defined. The press answers with the
    // same message as for a missing program.
    EXPECT_EQ(programPress("btnbad", &form).said.message, "程式檔btnbad_click未建立,請先建立!");
    // The button says it.
    ProgramButton(" btnnone ", &form).click();
    EXPECT_EQ(site.lastText(), "程式檔btnnone_click未建立,請先建立!");
}

TEST(OptionButtons, DrawTheirPricesAndQuantities) {
    hdtest::OrderSite site;
    ButtonSlot size;
    // The second argument of optionPriceText is the number of decimals: 55.5 is drawn in full with
    // 1 and rounds up to 56 with 0.
    size.pprice = Decimal::fromDouble(55.5, 4);
    EXPECT_EQ(optionPriceText(size, 1), "NT$55.5");
    // The currency text is looked up each time a price is drawn, so the same slot changes from NT$
    // to RMB$ without being touched.
    site.flag("0", 92, "RMB!", 4);
    EXPECT_EQ(optionPriceText(size, 0), "RMB$56");
    ButtonSlot item;
    // With pmode 2 the price is an addition and gets a plus sign in place of the currency. A price
    // or quantity of 0 draws nothing, so free choices stay uncluttered.
    item.pmode = 2;
    item.pprice = Decimal(10);
    item.pqty = 3;
    EXPECT_EQ(optionPriceText(item, 0), "+10");
    EXPECT_EQ(optionQuantityText(item, 0), "X3");
    item.pprice = Decimal(0);
    item.pqty = 0;
    EXPECT_EQ(optionPriceText(item, 0), "");
    EXPECT_EQ(optionQuantityText(item, 0), "");
}

namespace {

// A goods with two sizes and two flavour groups on the goods, the second single-choice and a
// maximum of 1; a set meal with one group of two items.
void chooseFixture(hdtest::OrderSite& site) {
    // Shared data for the choice windows: goods 11 at 150 with sizes and flavours, and set meal 13
    // at 200. The tests below rely on these prices and on the order given by line_no.
    site.menu("M1", "午餐");
    site.category("M1", 1, "麵類");
    site.menuGoods("M1", 1, 11, "G1", "牛肉麵", 150);
    site.exec("UPDATE RNMMG SET sizeqty = 2, rntqty = 3 WHERE pkno = 11");
    // The small size has a price of 0 and therefore shows none on its button; the large one
    // replaces the goods' 150 with 180.
    site.exec(
        "INSERT INTO RNMMGS (tsmno, kpkno, gpkno, pkno, line_no, sizename, listprice) VALUES "
        "('M1', 1, 11, 1, 1, '小碗', 0), ('M1', 1, 11, 2, 2, '大碗', 180)");
    site.exec(
        "INSERT INTO RNMMGT (tsmno, kpkno, gpkno, grntno, line_no) VALUES ('M1', 1, 11, 'HOT', 1), "
        "('M1', 1, 11, 'ADD', 2)");
    site.exec("INSERT INTO RNTST (grntno, grntname) VALUES ('HOT', '辣度'), ('ADD', '加料')");
    // oneflag makes a second choice in HOT replace the first, while maxflag 1 in ADD refuses a
    // second choice. The two groups behave differently although both end with one item chosen.
    site.exec(
        "INSERT INTO RNTSTM (grntno, pkno, line_no, rntname, addprice, oneflag, maxflag) VALUES "
        "('HOT', 1, 1, '小辣', 0, 1, 0), ('HOT', 2, 2, '大辣', 0, 1, 0), "
        "('ADD', 1, 1, '加蛋', 10, 0, 1), ('ADD', 2, 2, '加麵', 15, 0, 1)");
    site.menuGoods("M1", 1, 13, "", "商業套餐", 200);
    site.exec("UPDATE RNMMG SET pakmark = 1, pakqty = 1 WHERE pkno = 13");
    site.exec(
        "INSERT INTO RNMMGP (tsmno, kpkno, gpkno, grntno, pkname, line_no) VALUES "
        "('M1', 1, 13, 'DRINK', '飲料', 1)");
    // addmark 0 means an item's added price counts once, whatever its quantity; one test below
    // sets it to 1 to have it multiplied.
    site.exec("INSERT INTO RNTSTG (grntno, addmark, taddpri) VALUES ('DRINK', 0, 0)");
    site.exec(
        "INSERT INTO RNTSTGI (grntno, pkno, line_no, pkgoodname, goodno, addprice) VALUES "
        "('DRINK', 5, 1, '紅茶', 'T1', 0), ('DRINK', 6, 2, '拿鐵', 'T2', 20)");
    // The sale is opened last, after all the menu rows are in.
    site.open();
}

}  // namespace

TEST(ChoiceWindows, SizesAndFlavoursChosenByTheirButtons) {
    hdtest::OrderSite site;
    chooseFixture(site);
    ChoiceWindow w(ChoiceKind::Flavours, site.data(), site.db(), "M1", 1, 11, false, 0);
    // The first group is in view; the sizes draw their prices.
    EXPECT_EQ(w.groupButton(1)->text(), "辣度");
    EXPECT_EQ(w.groupButton(2)->text(), "加料");
    EXPECT_EQ(w.sizeButton(2)->text(), "☐ 大碗\nNT$180");
    EXPECT_EQ(w.sizeButton(1)->text(), "☐ 小碗");
    w.sizeButton(2)->click();
    EXPECT_EQ(w.sizeButton(2)->text(), "☑ 大碗\nNT$180");
    w.itemButton(1)->click();
    w.itemButton(2)->click();  // single choice: 大辣 replaces 小辣
    w.groupButton(2)->click();
    EXPECT_EQ(w.itemButton(1)->text(), "☐ 加蛋\n+10");
    w.itemButton(1)->click();
    // Here the earlier choice wins: 加蛋 stays, the window says the maximum, and the added price
    // remains 10 and not 15 or 25.
    w.itemButton(2)->click();  // a maximum of 1: refused
    EXPECT_EQ(site.lastText(), "最多只能選1項");
    EXPECT_EQ(w.box(1), "大碗");
    EXPECT_EQ(w.box(2), "大辣,加蛋(+10)");
    // The boxes keep the size price and the added price apart, 180 and 10, and the choices handed
    // back do the same; they are summed only when the line is written.
    EXPECT_EQ(w.box(3), "180");
    EXPECT_EQ(w.box(4), "10");
    hdtest::screenshot(w, "ordering_rnbomadd1.png");
    w.okClick();
    EXPECT_TRUE(w.confirmed());
    const Choices c = w.choices();
    // The size is carried by its number, 2, padded with blanks on the left, not by its name.
    EXPECT_EQ(c.smemo, "         2");
    EXPECT_EQ(c.sizeprice, Decimal(180));
    EXPECT_EQ(c.oaddprice, Decimal(10));
}

TEST(ChoiceWindows, TheScreenOrdersThroughTheWindowsByName) {
    hdtest::OrderSite site;
    chooseFixture(site);
    // The screen opens its windows by name through the window table, so they have to be registered
    // before a goods button is pressed.
    registerWindows();
    OrderingScreen screen(*site.desk, site.db(), 4, 4, 8);
    ASSERT_TRUE(screen.showMenus());
    screen.button(Container::Menus, 1)->click();
    // The handler is set before the click, because the click does not return until the modal
    // window is closed. The cast is to a reference, so a window of another kind throws instead of
    // passing unnoticed.
    hdtest::onModal<ui::StdForms>([](ui::StdForms& f) {
        auto& w = dynamic_cast<ChoiceWindow&>(f);
        w.sizeButton(2)->click();
        w.groupButton(2)->click();
        w.itemButton(2)->click();  // 加麵 +15
        w.okClick();
    });
    screen.button(Container::Goods, 1)->click();
    db::Cursor& l = site.desk->items();
    // New lines go to the end of the order, so the bottom line is the one just added. It holds the
    // size price 180 in saleprice2 and 180 + 15 in saleprice.
    ASSERT_TRUE(l.goBottom());
    EXPECT_EQ(l.str("goodname2"), "牛肉麵");
    EXPECT_EQ(l.num("saleprice2"), Decimal(180));
    EXPECT_EQ(l.num("saleprice"), Decimal(195));
    EXPECT_EQ(l.str("rem"), "大碗/加麵(+15)");

    // The set meal: 拿鐵 chosen, its component follows the goods.
    hdtest::onModal<ui::StdForms>([](ui::StdForms& f) {
        auto& w = dynamic_cast<ChoiceWindow&>(f);
        hdtest::screenshot(w, "ordering_rnbomadd2.png");
        w.itemButton(2)->click();
        EXPECT_EQ(w.box(1), "拿鐵(+20)");
        w.okClick();
    });
    screen.button(Container::Goods, 2)->click();
    std::vector<std::string> names;
    l.scan([&](db::Cursor& r) {
        names.push_back(r.str("goodname2") + "|" + r.num("saleprice").toString());
        return true;
    });
    // The component's added 20 is charged on the set meal, 200 + 20, while its own line has the
    // price 0. The leading "-" in the name marks it as a component.
    EXPECT_EQ(names, (std::vector<std::string>{"牛肉麵|195", "商業套餐|220", "-拿鐵|0"}));

    // Cancelled: nothing is added.
    hdtest::onModal<ui::StdForms>([](ui::StdForms& f) { dynamic_cast<ChoiceWindow&>(f).cancelClick(); });
    screen.button(Container::Goods, 1)->click();
    // Still the three lines from before, so a cancelled window leaves neither a goods line nor a
    // half-made one.
    EXPECT_EQ(site.lines().size(), 3u);
}

TEST(ChoiceWindows, ASetMealItemAsksItsQuantity) {
    hdtest::OrderSite site;
    chooseFixture(site);
    // Only item 6 asks for a quantity, so the counter must end at 1 although two items are
    // pressed.
    site.exec("UPDATE RNTSTGI SET qtyflag = 1 WHERE pkno = 6");
    site.exec("UPDATE RNTSTG SET addmark = 1");
    int asked = 0;
    // The runner replaces the keypad for the whole process and refers to a local counter. It is
    // therefore cleared again right after the presses, before that counter goes out of scope.
    ui::setKeypadRunner([&](QWidget*, const ui::KeypadCall& call) -> std::optional<Decimal> {
        ++asked;
        EXPECT_EQ(call.name, "qtyadd");
        return Decimal(3);
    });
    ChoiceWindow w(ChoiceKind::SetMeal, site.data(), site.db(), "M1", 1, 13, false, 0);
    w.itemButton(1)->click();  // no quantity asked: 1
    w.itemButton(2)->click();
    ui::setKeypadRunner({});
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(w.itemButton(1)->text(), "☑ 紅茶 X1");
    EXPECT_EQ(w.itemButton(2)->text(), "☑ 拿鐵 X3\n+20");
    // 20 times 3 gives 60. The button itself still shows the single +20, beside X3.
    EXPECT_EQ(w.box(1), "紅茶,拿鐵(+60)");  // the added price times the quantity under addmark 1
    EXPECT_EQ(w.box(3), "60");
    w.okClick();
    EXPECT_EQ(w.choices().paddprice, Decimal(60));
}

TEST(ChoiceWindows, AMobileDeviceOrdersThroughTheSmallScreenWindows) {
    hdtest::OrderSite site;
    chooseFixture(site);
    site.exec("UPDATE RNTSTGI SET qtyflag = 1 WHERE pkno = 6");
    registerWindows();
    OrderingScreen screen(*site.desk, site.db(), 4, 4, 8);
    // The mobile switch changes only which windows are asked for by name: the m-prefixed ones,
    // placed at the corner. The choices made in them lead to the same 195 and the same remark as
    // before.
    screen.setMobile(true);
    ASSERT_TRUE(screen.showMenus());
    screen.button(Container::Menus, 1)->click();
    hdtest::onModal<ui::StdForms>([](ui::StdForms& f) {
        auto& w = dynamic_cast<ChoiceWindow&>(f);
        EXPECT_EQ(w.objectName(), "mrnbomadd1");
        EXPECT_EQ(w.pos(), QPoint(0, 0));
        w.sizeButton(2)->click();
        w.groupButton(2)->click();
        w.itemButton(2)->click();  // 加麵 +15
        hdtest::screenshot(w, "ordering_mrnbomadd1.png");
        w.okClick();
    });
    screen.button(Container::Goods, 1)->click();
    db::Cursor& l = site.desk->items();
    ASSERT_TRUE(l.goBottom());
    EXPECT_EQ(l.num("saleprice"), Decimal(195));
    EXPECT_EQ(l.str("rem"), "大碗/加麵(+15)");

    // The set meal: the item that asks a quantity asks it on the mobile keypad at the corner.
    std::vector<ui::KeypadCall> asked;
    ui::setKeypadRunner([&](QWidget*, const ui::KeypadCall& call) -> std::optional<Decimal> {
        asked.push_back(call);
        return Decimal(2);
    });
    hdtest::onModal<ui::StdForms>([](ui::StdForms& f) {
        auto& w = dynamic_cast<ChoiceWindow&>(f);
        EXPECT_EQ(w.objectName(), "mrnbomadd2");
        w.itemButton(2)->click();
        // The quantity is 2, but addmark is 0 in this test, so the added price stays 20 and is not
        // doubled.
        EXPECT_EQ(w.box(1), "拿鐵(+20)");
        hdtest::screenshot(w, "ordering_mrnbomadd2.png");
        w.okClick();
    });
    screen.button(Container::Goods, 2)->click();
    ui::setKeypadRunner({});
    // The call is checked after the window has closed: one question, under the mobile keypad's
    // name and with the corner 0, 0 as its arguments.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].name, "mtqtyadd");
    EXPECT_EQ(asked[0].args, (QVariantList{0, 0}));
    ASSERT_TRUE(l.goBottom());
    EXPECT_EQ(l.str("goodname2"), "-拿鐵");
    // The quantity typed on the keypad ends up on the component's own line, which is the last one
    // of the order.
    EXPECT_EQ(l.num("tradeqty"), Decimal(2));
}

TEST(ChoiceWindows, TheMobileQuantityKeypadAnswersAWholeQuantity) {
    hdtest::OrderSite site;
    registerWindows();
    // Typed over the start, confirmed: the whole number comes back.
    hdtest::onModal<cashier::NumberPad>([](cashier::NumberPad& w) {
        EXPECT_EQ(w.pos(), QPoint(0, 0));
        EXPECT_EQ(w.box()->text(), "3");
        // The pad starts from the 3 passed in the call, and the key adds to it, so confirming
        // answers 4.
        w.key("+1")->click();
        hdtest::screenshot(w, "ordering_mtqtyadd.png");
        w.key("確定")->click();
    });
    EXPECT_EQ(ui::openKeypad(nullptr, {"mtqtyadd", "數量", {0, 0}, Decimal(3), 0}), Decimal(4));
    hdtest::onModal<cashier::NumberPad>([](cashier::NumberPad& w) { w.cancelClick(); });
    // Cancelling gives no value at all rather than 0 or the starting 3, so the caller can tell it
    // from a confirmed quantity.
    EXPECT_EQ(ui::openKeypad(nullptr, {"mtqtyadd", "數量", {0, 0}, Decimal(3), 0}), std::nullopt);
}

TEST(StaffKeypads, TheTableScreensClass3AnswersAsTheShiftKeypad) {
    hdtest::OrderSite site;
    {
        // The account is written in a session of its own, which ends before the keypad looks the
        // account up. The password is stored hashed, so the pad has to hash what is typed before
        // comparing.
        db::DataSession s(site.data());
        db::Cursor& u = s.use("USERMARK");
        u.appendBlank();
        u.replace("logno", db::Value("W01"));
        u.replace("logid", db::Value(core::hashPassword("pw")));
        u.replace("smark", db::Value(0));
    }
    registerWindows();
    hdtest::PlanHost host(site.db());
    // Account, password and shift confirmed: the staff number and the shift come back.
    hdtest::onModal<staff::Chklogin2>([](staff::Chklogin2& p) {
        EXPECT_EQ(p.kind(), staff::PadKind::Class2);
        p.accountBox->setText("W01");
        p.passwordBox->setText("pw");
        p.shiftBox->setText("晚班");
        hdtest::screenshot(p, "ordering_class3.png");
        p.okClick();
    });
    // The qualified name runs TableHost's own version directly, past any override in the test
    // host, so the real keypad opens.
    TableHost::Staff a = host.TableHost::shiftKeypad(true);
    // The staff number comes back padded with blanks to the width of its field, so it is compared
    // with them, while the shift is trimmed first.
    EXPECT_EQ(a.userno, "W01       ");
    EXPECT_EQ(cp950::trim(a.schno), "晚班");
    // A wrong password keeps the keypad open; cancelled, both come back blank and the order will
    // not open.
    hdtest::onModal<staff::Chklogin2>([](staff::Chklogin2& p) {
        p.accountBox->setText("W01");
        p.passwordBox->setText("px");
        p.okClick();
        // Still visible after a confirmed wrong password, so the pad waits for another try. The
        // cancel that follows is needed to end the modal window and let the call return.
        EXPECT_TRUE(p.isVisible());
        p.cancelClick();
    });
    a = host.TableHost::shiftKeypad(true);
    EXPECT_TRUE(cp950::trim(a.userno).empty());
    EXPECT_TRUE(cp950::trim(a.schno).empty());
}
