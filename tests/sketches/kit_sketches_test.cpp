// The usage examples of the small kits every window and program uses, as they stand: the named
// styles, a mark that a program runs, a touch keypad's key, the settings a window edits, the adjust
// windows' registration and the mended text of a PDF.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <filesystem>
#include <fstream>

#include "../core/site.h"
#include "core/named/advanced.h"
#include "core/running_mark.h"
#include "platform/report/pdf_text.h"
#include "staff/keypad.h"
#include "support/tempdir.h"
#include "ui/controls/setting_edits.h"
#include "ui/forms/adjust.h"
#include "ui/forms/show_outcome.h"
#include "ui/style.h"

namespace hd {
namespace {

TEST(Sketches, TheNamedStylesPutThePalettesColoursIn) {
    QLabel heading, caption, amount;
    QLabel* title = &heading;
    QLabel* l = &caption;
    QLabel* due = &amount;
    QPushButton yes, cancel;
    QPushButton* ok = &yes;
    QPushButton* no = &cancel;
    // clang-format off
    // sketch: src/ui/style.h
    title->setStyleSheet(ui::headingStyle(24));        // a window's heading
    ok->setStyleSheet(ui::confirmButtonStyle());        // the green confirming touch button
    no->setStyleSheet(ui::cancelButtonStyle());         // the red cancelling one
    due->setStyleSheet(ui::totalStyle());               // the amount due, light on dark
    l->setStyleSheet(ui::css("color:@caption;"));       // any other sheet, by palette names
    // end sketch
    // clang-format on
    for (QWidget* w : std::initializer_list<QWidget*>{title, ok, no, due, l}) {
        EXPECT_FALSE(w->styleSheet().isEmpty());
        EXPECT_FALSE(w->styleSheet().contains('@')) << w->styleSheet().toStdString();
    }
    EXPECT_NE(ok->styleSheet(), no->styleSheet());
    EXPECT_EQ(l->styleSheet(), "color:" + ui::paletteColour("caption") + ";");
}

TEST(Sketches, AMarkLeftByAProgramThatEndedIsNotHeld) {
    hdtest::TempDir dir;
    const std::filesystem::path workDir = dir.path();
    std::ofstream(workDir / "billing-456-y.lock") << "456";  // left by a program that was killed
    bool tookOver = false;
    const auto takeOver = [&] { tookOver = true; };
    {
        // clang-format off
        // sketch: src/core/running_mark.h
        core::RunningMark mine(workDir / "billing-123-x.lock");  // held until `mine` goes
        if (!core::markHeld(workDir / "billing-456-y.lock"))     // its program has ended
            takeOver();
        // end sketch
        // clang-format on
        EXPECT_TRUE(mine.held());
        EXPECT_TRUE(std::filesystem::exists(workDir / "billing-123-x.lock"));
    }
    EXPECT_TRUE(tookOver);
    EXPECT_FALSE(std::filesystem::exists(workDir / "billing-123-x.lock"));
}

TEST(Sketches, AKeypadKeyStepsTheBoxsLastLetter) {
    QLineEdit edit("K0B");
    QLineEdit* box = &edit;
    box->setCursorPosition(1);
    QChar letter = u'A';
    using staff::PadState, staff::pressKey;
    // clang-format off
    // sketch: src/staff/keypad.h
    PadState s{box->text(), box->cursorPosition(), letter};
    s = pressKey(s, "A+");
    box->setText(s.text); box->setCursorPosition(s.cursor); letter = s.letter;
    // end sketch
    // clang-format on
    EXPECT_EQ(box->text(), "K0C");
    EXPECT_EQ(letter, u'C');
}

// The two settings of an invoice window edited in its boxes and saved on OK.
struct InvoiceBoxes {
    QLineEdit seller;
    QCheckBox production;
    void ok() {
        QLineEdit* sellerBox = &seller;
        QCheckBox* productionButton = &production;
        // clang-format off
        // sketch: src/ui/controls/setting_edits.h
        ui::SettingEdits edits;  // as the window opens
        edits.text(sellerBox, settings::named::einvoiceSellerId);
        edits.onOff(productionButton, settings::named::einvoiceProduction);
        // end sketch
        sellerBox->setText(" 12345678 ");
        productionButton->setChecked(true);
        // sketch: src/ui/controls/setting_edits.h
        std::string err;  // on OK
        if (!edits.save(&err)) ui::showOutcome(core::Outcome::warning("設定檔無法寫入:" + err));
        // end sketch
        // clang-format on
    }
};

TEST(Sketches, TheSettingsAWindowEditsAreStoredOnOk) {
    hdtest::StartedSite site;
    InvoiceBoxes w;
    w.ok();
    EXPECT_EQ(settings::text(settings::named::einvoiceSellerId), "12345678");
    EXPECT_TRUE(settings::on(settings::named::einvoiceProduction));
    EXPECT_TRUE(site.drawer.asked.empty());
}

// Only compiled: the adjust windows open modally.
[[maybe_unused]] void registerAdjustWindows() {
    // clang-format off
    // sketch: src/ui/forms/adjust.h
    ui::registerAdjustWindow(
        {"scr_ctm", ui::AdjustWindow::Template::Maintenance, "密碼資料建立系統調整劃面"});
    ui::registerAdjustWindow({"scr_pctm", ui::AdjustWindow::Template::Report, "調整處理視窗",
                              {{"一般", "rpctm"}, {"地址", "rpctm2"}, {"名冊", "rpctm3"}}});
    // end sketch
    // clang-format on
}

// Only compiled: the report writer's own tests read such a file back.
struct Item {
    report::FontSpec font;
    QString text;
};
struct Page {
    std::vector<Item> items;
};
[[maybe_unused]] bool writeSearchable(const Page& page, QPainter& pdf, const QString& path, QString& error) {
    using report::DrawnText, report::mendPdfTextMaps;
    // clang-format off
    // sketch: src/platform/report/pdf_text.h
    DrawnText drawn;
    for (const Item& item : page.items) drawn.add(item.font, item.text);  // as each is drawn
    pdf.end();                                                            // the file is closed
    mendPdfTextMaps(path, drawn.corrections(), &error);
    // end sketch
    // clang-format on
    return error.isEmpty();
}

}  // namespace
}  // namespace hd
