/*
 * Checks what the two pole display models are sent, first as text and frames in memory, then as
 * bytes on a pty. The item and totals helpers lay out padded fields, the frame functions fit them
 * to the display and put a form feed in front, and senddisp() and senddisp2() transmit the result.
 * poleItem(), poleTotals() and poleWelcome() sit above these and choose the layout by model.
 * Widths are counted in code page 950 bytes, so the expected strings are built from helpers that
 * count blanks and digits in one-byte or two-byte form.
 */
#include "platform/device/pole_display.h"

#include "device_test_support.h"

using namespace hd::device;
using hdtest::big5;

namespace {

const std::string FF = "\x0c";
const std::string kWide = "\xa1\x40";  // full-width blank

// n counts characters, so the result has 2 * n bytes; blanks() below gives n bytes.
std::string wideBlanks(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += kWide;
    return s;
}

// Full-width digits of a number text, as code page 950 bytes (０ is A2 AF).
std::string wideDigits(std::string_view digits) {
    // Takes digits alone, as the second byte is worked out from the distance to '0': '9' gives A2
    // B8. A decimal point would come out as some other character.
    std::string s;
    for (char d : digits) s += std::string("\xa2") + char(0xaf + (d - '0'));
    return s;
}

std::string blanks(int n) {
    return std::string(size_t(n), ' ');
}

// Text that is already double-byte passes through unchanged, and single-byte characters double in
// width: "12.50" goes from 5 to 10 columns.
TEST(FullWidth, DoubleByteFormsOfSingleByteText) {
    EXPECT_BYTES(big5(fullWidth("X 09")), "\xa2\xe6" + kWide + wideDigits("09"));
    EXPECT_BYTES(big5(fullWidth("Az:")), big5("Ａｚ："));
    EXPECT_EQ(fullWidth("可樂"), "可樂");
    EXPECT_EQ(hd::cp950::width(fullWidth("12.50")), 10);
}

TEST(PoleTexts, Wd304ItemIsSixtyBytesOfFullWidthText) {
    // The first text is a name of 30 bytes, the sign A2 E6, a quantity of 5 characters, 2 wide
    // blanks and an amount of 7 characters: 30 + 2 + 10 + 4 + 14 = 60. The second is a label of 6
    // bytes and a total of 12 characters: 6 + 24 = 30. Numbers are set to the right, so "360" has
    // 4 wide blanks before it.
    struct Case {
        const char* what;
        std::string name, quantity, amount, total;
        std::string first, second;
    } cases[] = {
        {"Chinese name cut at 30 bytes", "台灣高山烏龍茶葉禮盒裝精選特級冬季限定", "2", "360", "1360",
         big5("台灣高山烏龍茶葉禮盒裝精選特級") + "\xa2\xe6" + wideBlanks(4) + wideDigits("2") +
             wideBlanks(2) + wideBlanks(4) + wideDigits("360"),
         "\xa4\x70\xad\x70\xa1\x47" + wideBlanks(8) + wideDigits("1360")},
        {"short mixed name padded with full-width blanks", "AB可樂", "1", "25", "25",
         big5("ＡＢ可樂") + wideBlanks(11) + "\xa2\xe6" + wideBlanks(4) + wideDigits("1") + wideBlanks(2) +
             wideBlanks(5) + wideDigits("25"),
         "\xa4\x70\xad\x70\xa1\x47" + wideBlanks(10) + wideDigits("25")},
        {"empty name", "", "1", "0", "0",
         wideBlanks(15) + "\xa2\xe6" + wideBlanks(4) + wideDigits("1") + wideBlanks(2) + wideBlanks(6) +
             wideDigits("0"),
         "\xa4\x70\xad\x70\xa1\x47" + wideBlanks(11) + wideDigits("0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const pole::Texts t = pole::wd304Item(c.name, c.quantity, c.amount, c.total);
        EXPECT_BYTES(big5(t.first), c.first);
        EXPECT_BYTES(big5(t.second), c.second);
        EXPECT_EQ(big5(t.first).size(), 60u);
        EXPECT_EQ(big5(t.second).size(), 30u);
    }
}

TEST(PoleFrames, Wd304) {
    const std::string welcome = "  歡迎光臨" + blanks(20);
    // A frame is a form feed and three segments of 30 bytes, two for the first text and one for
    // the second. The welcome case differs: the trimmed text is followed by a full 90 blanks, not
    // filled up to 90. Texts are cut between characters, so with 29 letters before "中文" a blank
    // fills byte 30 and both characters move to the second segment.
    struct Case {
        const char* what;
        std::string first, second, frame;
    } cases[] = {
        {"both blank: the welcome text trimmed and 90 blanks", "", "  ", FF + big5("歡迎光臨") + blanks(90)},
        {"a first text of 40 bytes", std::string(26, 'A') + "0123456789ABCD", "  小計  ",
         FF + std::string(26, 'A') + "0123" + "456789ABCD" + blanks(20) + big5("小計") + blanks(26)},
        {"bytes beyond 60 dropped", std::string(70, 'z'), "", FF + std::string(60, 'z') + blanks(30)},
        {"a character across byte 30 starts the second segment", std::string(29, 'a') + "中文", "",
         FF + std::string(29, 'a') + " " + big5("中文") + blanks(26) + blanks(30)},
        {"a second text past 30 bytes cut between characters", "x", "一二三四五六七八九十甲乙丙丁戊己",
         FF + "x" + blanks(59) + big5("一二三四五六七八九十甲乙丙丁戊")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_BYTES(pole::wd304Frame(c.first, c.second, welcome), c.frame);
    }
    const pole::Texts item = pole::wd304Item("可樂", "1", "25", "25");
    // The item texts already have 60 and 30 bytes, so the frame has to pass them on with no
    // padding or cut.
    EXPECT_BYTES(pole::wd304Frame(item.first, item.second, welcome), FF + big5(item.first + item.second));
}

// Three rows of 30 bytes: a label of 6 and a figure in 24, set to the right. An empty figure
// leaves its label with 12 wide blanks.
TEST(PoleFrames, Wd304Totals) {
    const std::string total = "\xa6\x58\xad\x70\xa1\x47", paid = "\xa6\xac\xb4\xda\xa1\x47",
                      change = "\xa7\xe4\xb9\x73\xa1\x47";  // 合計： 收款： 找零：
    EXPECT_BYTES(pole::wd304TotalsFrame("100", "1000", "900"),
                 FF + total + wideBlanks(9) + wideDigits("100") + paid + wideBlanks(8) + wideDigits("1000") +
                     change + wideBlanks(9) + wideDigits("900"));
    // Twelve characters still fit in full width; longer figures go single-byte rather than lose digits.
    EXPECT_BYTES(pole::wd304TotalsFrame("123456789012", "1234567890.12", ""),
                 FF + total + wideDigits("123456789012") + paid + blanks(11) + "1234567890.12" + change +
                     wideBlanks(12));
}

TEST(PoleTexts, Wd2030LinesOfTwentyBytes) {
    // Labels and figures share 20 bytes. In the totals, CA: and CH: normally have 7 columns each
    // for their figures. Longer ones may take more as long as the line holds: 3 + 8 + 3 + 6 is
    // still 20, with "12345.00" using 8 columns and "640.00" 6.
    struct Case {
        const char* what;
        pole::Texts texts;
        std::string line1, line2;
    } cases[] = {
        {"item", pole::wd2030Item("180", "1360"), "PRICE:" + blanks(11) + "180",
         "TOTAL:" + blanks(10) + "1360"},
        {"totals", pole::wd2030Totals("1360", "2000", "640"), "TOTAL:" + blanks(10) + "1360",
         "CA:" + blanks(3) + "2000CH:" + blanks(4) + "640"},
        {"totals with long figures", pole::wd2030Totals("12345.00", "12345.00", "640.00"),
         "TOTAL:" + blanks(6) + "12345.00", "CA:12345.00CH:640.00"},
        {"welcome", pole::wd2030Welcome(), blanks(20), blanks(20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.texts.first, c.line1);
        EXPECT_EQ(c.texts.second, c.line2);
    }
}

// Both lines are cut or padded to 20 bytes, and a blank first line stays blank instead of bringing
// up a welcome text. In the Chinese line "A" and 9 characters make 19 bytes; a tenth would end at
// 21, so a blank closes the line.
TEST(PoleFrames, Wd2030) {
    EXPECT_BYTES(pole::wd2030Frame("PRICE:" + blanks(11) + "180", "TOTAL:" + blanks(10) + "1360"),
                 FF + "PRICE:" + blanks(11) + "180" + "TOTAL:" + blanks(10) + "1360");
    EXPECT_BYTES(pole::wd2030Frame("", "A中文字測試一二三四五"),
                 FF + blanks(20) + "A" + big5("中文字測試一二三四") + " ");
    EXPECT_BYTES(pole::wd2030Frame(std::string(25, 'x'), "y"), FF + std::string(20, 'x') + "y" + blanks(19));
}

class PoleOnPty : public hdtest::PtyStation {
protected:
    // The welcome text has blanks on both sides so that a test sees whether it is trimmed.
    PoleSettings wd304{true, 1, PoleModel::WD304, "  歡迎光臨" + std::string(20, ' ')};
    PoleSettings wd2030{true, 1, PoleModel::WD2030, ""};
};

TEST_F(PoleOnPty, SenddispWritesEachModelsFrameWithFlowControlNone) {
    zdmscom.setFlowControl(FlowControl::RtsCts);
    // Both texts are empty, so this goes out as the welcome frame from the settings.
    EXPECT_TRUE(senddisp(zdmscom, "", "", 1, wd304).wasSent());
    EXPECT_BYTES(pty.readFar(), FF + big5("歡迎光臨") + blanks(90));
    EXPECT_EQ(zdmscom.flowControl(), FlowControl::RtsCts) << "the object's flow control comes back";

    // The WD-2030 takes the lines its callers hand senddisp.
    const pole::Texts item = pole::wd2030Item("180", "1360");
    EXPECT_TRUE(senddisp(zdmscom, item.first, item.second, 1, wd2030).wasSent());
    EXPECT_BYTES(pty.readFar(), FF + "PRICE:" + blanks(11) + "180" + "TOTAL:" + blanks(10) + "1360");

    EXPECT_TRUE(senddisp2(zdmscom, "100", "100", "0", 1, wd304).wasSent());
    EXPECT_BYTES(pty.readFar(), pole::wd304TotalsFrame("100", "100", "0"));
    EXPECT_TRUE(pty.nearOpened());
}

// The pole... functions take the port from the settings and read 0 as 1, whereas senddisp() and
// senddisp2() take it as an argument and send nothing for 0.
TEST_F(PoleOnPty, WhatEachWindowShowsOnEitherModel) {
    wd304.port = 0;  // the windows read port 0 as port 1
    wd2030.port = 0;
    EXPECT_TRUE(poleItem(zdmscom, wd304, "可樂", "1", "25", "25").wasSent());
    const pole::Texts item = pole::wd304Item("可樂", "1", "25", "25");
    // The welcome argument can be empty here because the item texts aren't blank, so it isn't
    // used.
    EXPECT_BYTES(pty.readFar(), pole::wd304Frame(item.first, item.second, ""));
    EXPECT_TRUE(poleTotals(zdmscom, wd304, "25", "100", "75").wasSent());
    EXPECT_BYTES(pty.readFar(), pole::wd304TotalsFrame("25", "100", "75"));

    // The WD-2030 gets price and total alone; the name and the quantity don't appear in its frame.
    EXPECT_TRUE(poleItem(zdmscom, wd2030, "可樂", "1", "25", "25").wasSent());
    EXPECT_BYTES(pty.readFar(), FF + "PRICE:" + blanks(12) + "25" + "TOTAL:" + blanks(12) + "25");
    EXPECT_TRUE(poleTotals(zdmscom, wd2030, "25", "100", "75").wasSent());
    EXPECT_BYTES(pty.readFar(),
                 FF + "TOTAL:" + blanks(12) + "25" + "CA:" + blanks(4) + "100CH:" + blanks(5) + "75");
    EXPECT_TRUE(poleWelcome(zdmscom, wd2030).wasSent());
    EXPECT_BYTES(pty.readFar(), FF + blanks(40));
}

TEST_F(PoleOnPty, NothingToSendOpensNoPort) {
    PoleSettings off = wd304;
    off.connected = false;
    PoleSettings unknown = wd304;
    unknown.model = PoleModel::None;
    // The calls run while this array is being filled, before the loop looks at a result. The
    // single nearOpened() check at the end therefore covers the whole list.
    struct Case {
        const char* what;
        SendResult result;
    } cases[] = {
        {"senddisp port 0", senddisp(zdmscom, "x", "y", 0, wd304)},
        {"senddisp2 port 0", senddisp2(zdmscom, "1", "1", "0", 0, wd304)},
        {"senddisp display off", senddisp(zdmscom, "x", "y", 1, off)},
        {"senddisp2 display off", senddisp2(zdmscom, "1", "1", "0", 1, off)},
        {"senddisp unknown model", senddisp(zdmscom, "x", "y", 1, unknown)},
        {"senddisp2 on a WD-2030", senddisp2(zdmscom, "1", "1", "0", 1, wd2030)},
        {"item with the display off", poleItem(zdmscom, off, "x", "1", "1", "1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.result.status, SendResult::Status::NotSent);
    }
    EXPECT_FALSE(pty.nearOpened());
    EXPECT_EQ(pty.readFar(std::chrono::milliseconds(100)), "");
}

// A device that can't be opened gives failed() with an error text, unlike the NotSent of a display
// that is off. The same object then sends on port 1, so the failure leaves nothing behind that
// blocks it.
TEST_F(PoleOnPty, MissingDeviceFailsAndTheNextTransmissionStillGoes) {
    PortMap map = zdmscom.portMap();
    map.set(2, {"/dev/hourdesk-no-display", {}});
    zdmscom.setPortMap(map);
    const SendResult r = senddisp(zdmscom, "x", "", 2, wd304);
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(r.error.rfind("port 2 (/dev/hourdesk-no-display): no such device", 0), 0u) << r.error;
    EXPECT_TRUE(senddisp(zdmscom, "x", "", 1, wd304).wasSent());
    EXPECT_BYTES(pty.readFar(), FF + "x" + blanks(89));
}

}  // namespace
