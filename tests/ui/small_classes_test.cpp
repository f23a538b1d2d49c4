// The picture field, the help bar, the mail button, the spare classes and the rental board tile
// on a tiny test board.
#include "ui/controls/small_classes.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QGridLayout>
#include <QVBoxLayout>

#include "core/globals.h"
#include "ui/controls/mgobj.h"
#include "ui/forms/stdforms.h"
#include "ui/reports/report_dispatch.h"
#include "window_env.h"

using namespace hd;
using namespace hd::ui;

namespace {

// A window over DOCH whose note field holds a picture's path.
class PhotoWindow : public StdForms {
public:
    GetImage* photo;
    FHelp* help;
    MsMail* mail;
    PhotoWindow() : StdForms("ctm") {
        session().use("DOCH", "doch").setBuffering(db::Buffering::Row);
        auto* lay = new QVBoxLayout(Form1());
        photo = new GetImage(Form1());
        photo->bind("doch.note");
        help = new FHelp(Form1());
        mail = new MsMail(Form1());
        lay->addWidget(photo);
        lay->addWidget(help);
        lay->addWidget(mail);
        // The spare classes are built, though no window shows them.
        for (QWidget* spare : std::initializer_list<QWidget*>{
                 new DbGetKey(Form1()), new DbfGetKey(Form1()), new Db3GetKey(Form1()),
                 new DbwGetKey(Form1()), new GetSlider(Form1()), new PChoiceP(Form1()), new TxtObj(Form1())})
            spare->hide();
    }
};

TEST(PictureField, PicksInAddingAndEditingOnlyAndFollowsTheRecord) {
    hdtest::WindowEnv env;
    const auto jpg = core::globals().workDir / "jpg";
    std::filesystem::create_directories(jpg);
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::green);
    const QString a = env.path(jpg / "a.jpg");
    img.save(a);
    {
        db::DataSession s(env.db());
        db::Cursor& c = s.use("DOCH");
        for (const char* t : {"A1", "A2"}) {
            c.appendBlank();
            c.replace("tradeno", db::Value(t));
        }
        c.goTop();
        c.replace("note", db::Value(a.toStdString()));
    }
    int asked = 0;
    QString answer;
    setFileChooser([&](QWidget*, const QString& prompt, const QString& type) {
        ++asked;
        EXPECT_EQ(prompt, "請選一張圖形檔:");
        EXPECT_EQ(type, "JPG");
        return answer;
    });
    PhotoWindow w;
    w.show();
    EXPECT_TRUE(w.photo->showing());
    EXPECT_EQ(w.photo->Getkey1->caption(), "照片檔名");
    // Browsing: the pick button cannot be entered.
    EXPECT_FALSE(w.photo->Scmdbtn1->isEnabled());
    w.photo->pickClick();
    EXPECT_EQ(asked, 0);
    // Another record: its own picture, here none.
    w.session().at("doch").skip();
    w.refreshForm();
    EXPECT_FALSE(w.photo->showing());
    w.setMode(3);
    EXPECT_TRUE(w.photo->Scmdbtn1->isEnabled());
    w.photo->Scmdbtn1->click();  // cancelled: nothing changes
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(w.photo->showing());
    answer = a;
    w.photo->Scmdbtn1->click();
    EXPECT_TRUE(w.photo->showing());
    EXPECT_EQ(w.session().at("doch").str("note"), a.toStdString());
    // A path that names no file shows no picture.
    w.session().at("doch").replace("note", db::Value((jpg / "gone.jpg").string()));
    w.refreshForm();
    EXPECT_FALSE(w.photo->showing());
    setFileChooser({});
}

TEST(HelpBar, CalculatorTopicAndCalendar) {
    hdtest::WindowEnv env;
    PhotoWindow w;
    w.show();
    w.help->zdhelpClick();  // no topic: nothing at all
    EXPECT_TRUE(env.drawer.asked.empty());
    FHelp::setCalculator({"/nonexistent/calculator", {}});
    w.help->Image1->setFocus();
    w.help->caculClick();
    EXPECT_EQ(env.last(), "無法啟動計算機!");
    FHelp::setCalculator({"/bin/true", {}});
    env.drawer.asked.clear();
    w.help->cacul->click();
    EXPECT_TRUE(env.drawer.asked.empty());
    QString title;
    hdtest::onModal<PerpetualCalendar>([&](PerpetualCalendar& c) {
        title = c.windowTitle();
        EXPECT_EQ(c.calendar()->size(), QSize(300, 192));
        hdtest::screenshot(c, "perpetual-calendar.png");
        c.accept();
    });
    w.help->cale->click();
    EXPECT_EQ(title, "萬年曆");
    FHelp::setCalculator({});
    w.resize(640, 600);
    hdtest::screenshot(w, "picture-field-help-bar.png");
}

TEST(MailButton, HandsTheMessageOverOrSaysWhyNot) {
    hdtest::WindowEnv env;
    PhotoWindow w;
    w.mail->pmailaddr = " someone@example.com ";
    w.mail->pmaisub = "報表";
    w.mail->pmailtext = "內容";
    EXPECT_FALSE(w.mail->sendClick());  // no mail service
    EXPECT_EQ(w.pkeyvalue.toBool(), false);
    EXPECT_EQ(env.drawer.asked.back().kind, 'W');
    QStringList sent;
    reportUi().sendMail = [&](const QString& to, const QString& sub, const QString& text, const QString& att,
                              QString*) {
        sent << to << sub << text << att;
        return true;
    };
    EXPECT_TRUE(w.mail->sendClick());
    EXPECT_EQ(sent, (QStringList{"someone@example.com", "報表", "內容", ""}));
    EXPECT_EQ(w.pkeyvalue.toBool(), true);
    EXPECT_EQ(env.last(), "傳送完成!");
    // The mail program refused it: its reason goes under the message.
    reportUi().sendMail = [&](const QString&, const QString&, const QString&, const QString&, QString* why) {
        *why = "本機桌面沒有設定預設的郵件程式";
        return false;
    };
    EXPECT_FALSE(w.mail->sendClick());
    EXPECT_EQ(env.last(), "郵件無法傳送\n原因:本機桌面沒有設定預設的郵件程式");
    reportUi().sendMail = {};
}

// ---------------------------------------------------------------- the rental board

// A tiny board: the rental goods of GOODS-like rows in DOCH (tradeno the goods number, ctmno the
// member of the loan, ttime the loan number, tradedate the due date) and a member table, three
// tiles and an empty slot.
class Board : public StdForms {
public:
    std::vector<MgObj*> tiles;
    Board() : StdForms("brcontrol") {
        setWindowTitle("租用櫃台");
        auto* lay = new QGridLayout(Form1());
        for (int i = 0; i < 4; ++i) {
            tiles.push_back(new MgObj(Form1(), QString("mgobj%1").arg(i + 1)));
            tiles.back()->setFixedSize(260, 170);
            lay->addWidget(tiles.back(), i / 2, i % 2);
        }
        tiles[2]->prgb = "255,230,180";
        fill();
    }
    void fill() {
        const char* goods[][4] = {
            {"R01", "球拍", "", ""}, {"R02", "泳鏡", "C1", "L001"}, {"R03", "置物櫃", "C9", "L002"}};
        for (int i = 0; i < 3; ++i) {
            MgObj* t = tiles[static_cast<size_t>(i)];
            t->pgoodno = goods[i][0];
            t->pgoodname = goods[i][1];
            t->pctmno = goods[i][2];
            t->pctmname = QString(goods[i][2]) == "C1" ? "王小明" : "";
            t->ptradeno = goods[i][3];
            t->pbedate = t->ptradeno.isEmpty() ? Date() : *Date::fromYmd(2024, 5, 10);
            t->pgstatus = t->ptradeno.isEmpty();
        }
        tiles[3]->pshow = true;
        refreshForm();
    }
};

// The goods table the lend window writes: a catalogue of its own, as GOODS and CTM have it.
const db::Catalogue& rentalCatalogue() {
    using namespace hd::db;
    static const Catalogue c = [] {
        Catalogue cat;
        cat.addTable(
            {"GOODS",
             Dbc::LQ,
             {{"goodno", C(20)}, {"goodname", C(40)}, {"ctmno", C(10)}, {"bedate", D()}, {"btradeno", C(10)}},
             {Tag("goodn", "goodno")}});
        cat.addTable({"CTM", Dbc::LQ, {{"ctmno", C(10)}, {"ctmname", C(50)}}, {Tag("ctmn", "ctmno")}});
        return cat;
    }();
    return c;
}

TEST(RentalTile, ShowsFreeLentAndEmptySlotsAndLendsAndTakesBack) {
    hdtest::TempDir dir;
    hdtest::ScriptedDrawer drawer;
    core::resetGlobals();
    core::globals().data = db::Database::open((dir / "d.db").string(), rentalCatalogue());
    core::globals().data->createMissing();
    {
        db::DataSession s(*core::globals().data);
        db::Cursor& g = s.use("GOODS");
        for (const char* n : {"R01", "R02", "R03"}) {
            g.appendBlank();
            g.replace("goodno", db::Value(n));
        }
        db::Cursor& c = s.use("CTM");
        c.appendBlank();
        c.replace("ctmno", db::Value("C1"));
        c.replace("ctmname", db::Value("王小明"));
    }
    auto board = std::make_unique<Board>();
    Board& b = *board;
    b.session().use("GOODS", "goods");
    b.session().use("CTM", "ctm");
    b.show();
    MgObj* free = b.tiles[0];
    MgObj* lent = b.tiles[1];
    MgObj* slot = b.tiles[3];
    EXPECT_FALSE(free->transparent());
    EXPECT_EQ(free->colour(), QColor(Qt::white));
    EXPECT_TRUE(free->Stextbox1->isVisible());
    EXPECT_FALSE(free->Stextbox3->isVisible());
    EXPECT_TRUE(lent->transparent());
    EXPECT_TRUE(lent->Stextbox3->isVisible());
    EXPECT_EQ(lent->Stextbox3->text(), "C1/王小明");
    auto shown = [](int y, int m, int d) {
        return QString::fromStdString(core::globals().showDate(*Date::fromYmd(y, m, d)));
    };
    EXPECT_EQ(lent->Stextbox4->text(), shown(2024, 5, 10));
    EXPECT_EQ(b.tiles[2]->Stextbox3->text(), "C9/");  // a member without a member row
    EXPECT_FALSE(slot->Stextbox1->isVisible());

    QStringList opened;
    MgObj::RentalWindows w;
    bool saveLend = false, saveReturn = false;
    w.borrowadd = [&](StdForms& board, const QString& goodno, const QString& ctmno, bool lChkmark) {
        opened << "borrowadd " + goodno + "/" + ctmno;
        EXPECT_TRUE(lChkmark);
        if (!saveLend) return true;  // cancelled
        db::Cursor& g = board.session().at("goods");
        EXPECT_TRUE(g.locateEqual({{"goodno", db::Value(goodno.toStdString())}}));
        g.replace("ctmno", db::Value("C1"));
        g.replace("btradeno", db::Value("L003"));
        g.replace("bedate", db::Value(*Date::fromYmd(2024, 6, 1)));
        return false;
    };
    w.retboradd = [&](StdForms&, const QString& goodno, const QString& ctmno, const QString& tradeno,
                      bool lChkmark) {
        opened << "retboradd " + goodno + "/" + ctmno + "/" + tradeno;
        EXPECT_FALSE(lChkmark);
        return saveReturn;
    };
    MgObj::setRentalWindows(w);
    slot->Shape3->setGeometry(slot->rect());
    slot->click();  // an empty slot opens nothing
    EXPECT_TRUE(opened.empty());
    free->click();  // cancelled: free as it was
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], "borrowadd R01/");
    EXPECT_TRUE(free->pgstatus);
    saveLend = true;
    free->click();
    EXPECT_FALSE(free->pgstatus);
    EXPECT_EQ(free->Stextbox3->text(), "C1/王小明");
    EXPECT_EQ(free->Stextbox4->text(), shown(2024, 6, 1));
    EXPECT_EQ(free->ptradeno, "L003");
    EXPECT_TRUE(free->transparent());
    lent->click();  // the return cancelled
    EXPECT_EQ(opened.back(), "retboradd R02/C1/L001");
    EXPECT_FALSE(lent->pgstatus);
    saveReturn = true;
    lent->click();
    EXPECT_TRUE(lent->pgstatus);
    EXPECT_EQ(lent->pgoodname, "泳鏡");
    EXPECT_TRUE(lent->pctmno.isEmpty());
    EXPECT_FALSE(lent->Stextbox3->isVisible());
    MgObj::setRentalWindows({});
    // Without the rental counter's windows the tile says so and stays as it is.
    drawer.asked.clear();
    lent->click();
    EXPECT_TRUE(lent->pgstatus);
    EXPECT_NE(drawer.asked.back().text.find("borrowadd"), std::string::npos);
    // The earlier form clears the goods name on a return.
    MgObj g(nullptr, "gobj1", true);
    EXPECT_EQ(g.Label4->caption(), "有效止日:");
    b.fill();
    hdtest::screenshot(b, "rental-board.png");
    board.reset();  // the window goes before the data it uses
    core::globals().data.reset();
}

}  // namespace
