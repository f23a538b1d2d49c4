#include <gtest/gtest.h>

#include <QRegularExpression>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ui/style.h"

using namespace hd;

TEST(Style, PaletteNamesBecomeTheirColours) {
    EXPECT_EQ(ui::css("color:@heading;border:1px solid @fieldFrame;"), "color:#1f4f6b;border:1px solid #9aa;");
    EXPECT_EQ(ui::css("QLabel{color:@nosuch;}"), "QLabel{color:@nosuch;}");  // left for Qt to pass over
    EXPECT_EQ(ui::css("font-size:18px;"), "font-size:18px;");
    EXPECT_EQ(ui::headingStyle(24), "font-size:24px;font-weight:bold;color:#1f4f6b;");
    EXPECT_EQ(ui::headingStyle(0), "font-weight:bold;color:#1f4f6b;");
    EXPECT_EQ(ui::fieldStyle(16, 2), "font-size:16px;background:#ffffff;border:1px solid #9aa;padding:2px;");
    EXPECT_EQ(ui::totalStyle(true), "QLineEdit{background:#101820;color:#ffd75e;border:2px solid #44505c;}");
}

// A name the palette has not would leave its declaration out of the window's look without a word:
// every @name that a style sheet of the sources says is in the palette.
TEST(Style, EverySheetOfTheSourcesNamesPaletteColours) {
    const QRegularExpression sheet(R"(ui::css\(\s*((?:"[^"]*"\s*)+)\))");
    const QRegularExpression name(R"(@([A-Za-z_][A-Za-z0-9_]*))");
    int sheets = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(std::filesystem::path(HD_SOURCE_DIR) / "src")) {
        if (e.path().extension() != ".cpp") continue;
        std::ifstream in(e.path());
        std::stringstream text;
        text << in.rdbuf();
        const QString code = QString::fromStdString(text.str());
        for (auto m = sheet.globalMatch(code); m.hasNext();) {
            ++sheets;
            for (auto n = name.globalMatch(m.next().captured(1)); n.hasNext();) {
                const QString used = n.next().captured(1);
                EXPECT_FALSE(ui::paletteColour(used.toStdString()).isEmpty()) << e.path() << ": @" << used.toStdString();
            }
        }
    }
    EXPECT_GT(sheets, 0);
}
