// The member photo capture windows offscreen, their pictures handed over by the test through the
// frame source seam (these machines have no camera), the station's own camera library without a
// camera, and the member window taking a capture.
#include "members/capture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTest>
#include <filesystem>

#include "core/globals.h"
#include "member_site.h"
#include "members/ctm.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/touchbar.h"

using namespace hd;
using namespace hd::members;
using hdtest::MemberSite;
namespace fs = std::filesystem;

namespace {

core::Globals& G() {
    return core::globals();
}

// The test's camera: it streams what the test hands it.
struct Feed : FrameSource {
    static inline Feed* last = nullptr;
    FrameEvents events;
    int starts = 0;
    bool stopped = false;
    Feed() { last = this; }
    ~Feed() override {
        if (last == this) last = nullptr;
    }
    void start(FrameEvents e) override {
        events = std::move(e);
        ++starts;
    }
    void stop() override { stopped = true; }
    static void send(const QImage& frame) {
        ASSERT_TRUE(last);
        last->events.frame(frame);
    }
};

QImage filled(QColor c) {
    QImage i(320, 240, QImage::Format_RGB32);
    i.fill(c);
    return i;
}

struct Capture : ::testing::Test {
    MemberSite s;
    fs::path folder = G().workDir / "photos";
    void SetUp() override {
        setFrameSourceFactory([] { return std::make_unique<Feed>(); });
        registerCaptureWindows();
        fs::create_directories(folder);
        G().flags.setNmark("5", 240, 60, "photos");
        G().flags.setNmark("5", 300, 1, "0");
    }
    void TearDown() override { setFrameSourceFactory({}); }
    static QByteArray head(const fs::path& p) {
        QFile f(QString::fromStdString(p.string()));
        return f.open(QIODevice::ReadOnly) ? f.read(2) : QByteArray();
    }
};

}  // namespace

TEST_F(Capture, StartFreezeAndCaptureWriteTheBitmapTheSettingsNameAndHandItsPathBack) {
    struct Case {
        CaptureWindow::Variant variant;
        std::string folder;  // 5/240
        const char* naming;  // 5/300
        const char* file;
        QColor saved;  // the first variant grabs the frame of the moment, the second keeps the frozen one
    } cases[] = {
        {CaptureWindow::Variant::Getcam, "photos", "0", "K001.JPG", Qt::blue},
        {CaptureWindow::Variant::Getcam, "photos\\", "1", "K001_20240506.JPG", Qt::blue},
        {CaptureWindow::Variant::Getcam2, folder.string() + "/", "1", "K001_20240506.JPG", Qt::red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        G().flags.setNmark("5", 240, 60, c.folder);
        G().flags.setNmark("5", 300, 1, c.naming);
        fs::remove(folder / c.file);
        CaptureWindow w(c.variant, "K001  ");
        EXPECT_EQ(w.windowTitle(), "會員照片拍攝視窗");
        EXPECT_EQ(w.picture()->geometry(), QRect(10, 45, 640, 480));
        w.show();
        QApplication::processEvents();
        // The first variant connects as it opens; the second at its start.
        const bool atOpening = c.variant == CaptureWindow::Variant::Getcam;
        EXPECT_EQ(Feed::last != nullptr, atOpening);
        w.startClick();
        ASSERT_TRUE(Feed::last);
        EXPECT_EQ(Feed::last->starts, 1);
        Feed::send(filled(Qt::red));
        EXPECT_TRUE(w.live());
        EXPECT_TRUE(w.connected());
        w.freezeClick();
        EXPECT_FALSE(w.live());
        Feed::send(filled(Qt::blue));  // the stream goes on behind the frozen picture
        EXPECT_EQ(w.picture()->pixmap().toImage().pixelColor(160, 120), QColor(Qt::red));
        w.captureClick();
        const fs::path saved = folder / c.file;
        EXPECT_EQ(w.result(), 1);
        EXPECT_EQ(w.lcPhotopath().toStdString(), saved.string());
        EXPECT_EQ(w.pkeyvalue.toString(), w.lcPhotopath());
        EXPECT_EQ(head(saved), "BM");  // a bitmap, whatever its name says
        EXPECT_EQ(ui::pictureFile(w.lcPhotopath()).pixelColor(5, 5), c.saved);
        EXPECT_EQ(Feed::last, nullptr);  // the camera let go
        EXPECT_TRUE(s.said().empty());
    }
}

TEST_F(Capture, WhatCannotBeSavedSavesNothingAndTheWindowStaysOpen) {
    CaptureWindow w(CaptureWindow::Variant::Getcam2, "K002");
    w.show();
    // Nothing to save before any picture came.
    w.captureClick();
    EXPECT_EQ(s.said(), (std::vector<std::string>{"S 尚未取得相機畫面,無法存檔,請先按「開始」"}));
    // The camera does not connect: said, and start tries again.
    w.startClick();
    Feed::last->events.failed("no device");
    EXPECT_EQ(s.said(), (std::vector<std::string>{"S 連接失敗"}));
    EXPECT_FALSE(w.connected());
    w.startClick();
    EXPECT_EQ(Feed::last->starts, 1);  // a source of its own each time
    Feed::send(filled(Qt::green));
    EXPECT_TRUE(w.connected());
    // A new site's fill names no folder: the setting is not made yet.
    G().flags.setNmark("5", 240, 60, std::string(60, '0'));
    w.captureClick();
    EXPECT_EQ(s.said(), (std::vector<std::string>{
                            "S 照片存檔位置尚未設定,請先至「進階參數 → 照相精靈 → [02]照片存檔位置」設定"}));
    // A folder that is not there.
    G().flags.setNmark("5", 240, 60, "nodir");
    w.captureClick();
    EXPECT_EQ(s.said(), (std::vector<std::string>{"S 請先建立「nodir」目錄"}));
    // A file that cannot be written (its name taken by a folder).
    G().flags.setNmark("5", 240, 60, "photos");
    fs::create_directories(folder / "K002.JPG");
    w.captureClick();
    const auto said = s.said();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].rfind("S 照片無法寫入「" + (folder / "K002.JPG").string() + "」", 0), 0u) << said[0];
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.lcPhotopath().isEmpty());
    // Closed without saving: no path, no file.
    fs::remove(folder / "K002.JPG");
    w.closeClick();
    EXPECT_EQ(w.result(), 0);
    EXPECT_TRUE(w.pkeyvalue.toString().isEmpty());
    EXPECT_FALSE(fs::exists(folder / "K002.JPG"));
}

TEST_F(Capture, ACameraThatStoppedLeavesNoPictureToSave) {
    for (const auto variant : {CaptureWindow::Variant::Getcam, CaptureWindow::Variant::Getcam2}) {
        CaptureWindow w(variant, "K004");
        w.show();
        QApplication::processEvents();
        w.startClick();
        ASSERT_TRUE(Feed::last);
        Feed::send(filled(Qt::red));
        ASSERT_TRUE(w.connected());
        Feed::last->events.failed("the device went away");
        EXPECT_EQ(s.said(), (std::vector<std::string>{"S 連接失敗"}));
        // What the camera sent before it stopped is not saved as the member's photo.
        w.captureClick();
        EXPECT_EQ(s.said(), (std::vector<std::string>{"S 尚未取得相機畫面,無法存檔,請先按「開始」"}));
        EXPECT_TRUE(w.lcPhotopath().isEmpty());
        EXPECT_FALSE(fs::exists(folder / "K004.JPG"));
        // Started again, a picture of the new connection is saved.
        w.startClick();
        Feed::send(filled(Qt::green));
        w.captureClick();
        EXPECT_EQ(ui::pictureFile(w.lcPhotopath()).pixelColor(5, 5), QColor(Qt::green));
        fs::remove(folder / "K004.JPG");
    }
}

TEST_F(Capture, TheFirstVariantSaysItsFailedConnectionWhenThePictureIsAskedFor) {
    CaptureWindow w(CaptureWindow::Variant::Getcam, "K003");
    w.show();
    QApplication::processEvents();
    ASSERT_TRUE(Feed::last);
    Feed::last->events.failed("no device");  // while it opened: nothing said yet
    EXPECT_TRUE(s.said().empty());
    w.startClick();  // tries again, and that fails too
    ASSERT_TRUE(Feed::last);
    Feed::last->events.failed("no device");
    EXPECT_EQ(s.said(), (std::vector<std::string>{"S 連接失敗"}));
    EXPECT_TRUE(w.isVisible());
}

// The station's camera library, on a machine with no camera: it loads when first asked for, the
// start returns at once and the window says it could not connect.
TEST_F(Capture, WithoutACameraTheStationsCameraSaysItCannotConnect) {
    for (const auto& e : fs::directory_iterator("/dev"))
        if (e.path().filename().string().rfind("video", 0) == 0) GTEST_SKIP() << "this machine has a camera";
    setFrameSourceFactory({});
    CaptureWindow w(CaptureWindow::Variant::Getcam2, "K004");
    w.show();
    QElapsedTimer t;
    t.start();
    w.startClick();
    EXPECT_LT(t.elapsed(), 2000);  // the window never waits for the camera
    EXPECT_TRUE(QTest::qWaitFor([&] { return !s.drawer.asked.empty(); }, CaptureWindow::kConnectMs + 5000));
    EXPECT_EQ(s.said(), (std::vector<std::string>{"S 連接失敗"}));
    EXPECT_TRUE(w.isVisible());
    w.closeClick();
}

// The member window's camera button: the capture window's file becomes the member's photo, shown
// at once and written with the member when the window saves.
TEST_F(Capture, TheMemberWindowTakesTheCaptureAndKeepsItWhenItSaves) {
    s.member({{"ctmno", "A1"}, {"ctmname", "甲"}});
    G().flags.setNmark("5", 239, 1, "1");
    G().flags.setNmark("5", 377, 1, "1");  // getcam2
    Ctm w({1, 2, "A1"});
    w.show();
    w.activateWindow();
    QApplication::processEvents();
    w.pics->touch("ieditbtn");
    hdtest::onModal<CaptureWindow>([](CaptureWindow& cam) {
        cam.startClick();
        Feed::send(filled(Qt::darkCyan));
        cam.captureClick();
    });
    w.cameraBtn->click();
    EXPECT_TRUE(w.photo->hasPicture());  // the bitmap named .JPG, read by its content
    EXPECT_EQ(s.text("SELECT photo01 FROM CTM WHERE ctmno = 'A1'"), "");  // not before the save
    w.pics->touch("isavebtn");
    EXPECT_EQ(s.text("SELECT photo01 FROM CTM WHERE ctmno = 'A1'"), "photos/A1.JPG");
    EXPECT_EQ(head(folder / "A1.JPG"), "BM");
}

TEST_F(Capture, AShotOfTheWindow) {
    CaptureWindow w(CaptureWindow::Variant::Getcam2, "K005");
    w.startClick();
    QImage frame(640, 480, QImage::Format_RGB32);
    QPainter p(&frame);
    QLinearGradient g(0, 0, 640, 480);
    g.setColorAt(0, QColor(40, 90, 140));
    g.setColorAt(1, QColor(200, 170, 120));
    p.fillRect(frame.rect(), g);
    p.setPen(Qt::white);
    p.setFont(QFont(p.font().family(), 28));
    p.drawText(frame.rect(), Qt::AlignCenter, "camera");
    p.end();
    Feed::send(frame);
    hdtest::screenshot(w, "members_getcam.png");
}
