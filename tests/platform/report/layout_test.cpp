// The layout format: what a good layout parses into, and what a site sees when it writes a bad one.
#include <QRandomGenerator>

#include "platform/report/default_layouts.h"
#include "platform/report/layout.h"
#include "report_fixture.h"

using namespace hd::report;

namespace {

// Checks the layout parser and the handling of shipped layout files by feeding text in and
// comparing the model or the errors that come back. The text below is shared: one test reads it
// back from the model, and the damage test uses it as the stock it cuts up. The parser tests work
// on strings in memory, while the finding and installing tests write into temporary folders of
// their own. Line numbers count from 1 at the start of the text, so adding or removing a line
// above the field item here shifts the 26 asserted for it.
const char* kGood = R"(# a comment
[report]
title = 月報 "A"
paper = A5
orientation = landscape
margins = 5 6 7 8
font = 標楷體
size = 11

[labels]
across = 2
down = 3
width = 90
height = 40
hgap = 5
order = down

[total n]
calc = count

[pageheader]
height = 10
text x=0 y=0 w=50 h=5 "page {{ {page} }} \"q\""

[detail]
field x=1 y=2 w=30 h=6 value="a + b" format=#,##0.00 bold align=right valign=bottom caption=金額 blankzero
qrcode x=40 y=0 w=20 h=20 value=code level=H codepage=big5
barcode x=0 y=20 w=60 h=15 value=code type=ean13 text
image x=62 y=20 w=20 h=15 file=logo.png fit=stretch
line x=0 y=39 w=90 pen=0.5 color=#ff0000
box x=0 y=0 w=90 h=40 fill=lightgray
)";

// The detail band gives no height and is still accepted because the layout has [labels]; without
// them the same omission is an error, as "band without height" shows below. The labels have to fit
// too: two of 90 mm with a gap of 5 take 185 mm of a page 210 mm wide.
TEST(LayoutFormat, AGoodLayoutParsesIntoTheModel) {
    auto r = parseLayout(kGood, "good.rpl");
    ASSERT_TRUE(r.ok()) << r.errorText().toStdString();
    const Layout& L = *r.layout;
    EXPECT_EQ(L.title, "月報 \"A\"");  // a setting's value runs to the end of the line
    // A5 is 148 by 210 mm upright, so the swapped sides prove that orientation was applied to the
    // named paper.
    EXPECT_EQ(L.page.sizeMm(), QSizeF(210, 148));
    // The four margins in the text all differ, so a mix-up in their order would show: the first
    // number is the left one and the last the bottom one.
    EXPECT_EQ(L.page.left, 5);
    EXPECT_EQ(L.page.bottom, 8);
    EXPECT_EQ(L.font.family, "標楷體");
    EXPECT_TRUE(L.labels.on);
    EXPECT_TRUE(L.labels.downFirst);
    EXPECT_EQ(L.labels.hgap, 5);
    ASSERT_EQ(L.pageHeader.items.size(), 1u);
    // Escaped quotes are resolved while parsing, but doubled braces and {page} stay in the model
    // as written.
    EXPECT_EQ(L.pageHeader.items[0].text, "page {{ {page} }} \"q\"");
    ASSERT_EQ(L.detail.items.size(), 6u);
    const Item& f = L.detail.items[0];
    EXPECT_EQ(f.kind, ItemKind::Field);
    EXPECT_EQ(f.line, 26);
    EXPECT_EQ(f.value, "a + b");
    // A # opens a comment at the start of a line, yet inside an item's value it has to survive,
    // here and in color=#ff0000 below.
    EXPECT_EQ(f.format, "#,##0.00");
    EXPECT_TRUE(f.font.bold && f.blankZero);
    EXPECT_EQ(f.align, HAlign::Right);
    EXPECT_EQ(f.valign, VAlign::Bottom);
    EXPECT_EQ(f.caption, "金額");
    EXPECT_EQ(L.detail.items[1].level, 'H');
    EXPECT_TRUE(L.detail.items[1].big5);
    EXPECT_EQ(L.detail.items[2].symbology, "ean13");
    EXPECT_TRUE(L.detail.items[2].humanText);
    // The aspect ratio is given up because the item says fit=stretch.
    EXPECT_FALSE(L.detail.items[3].keepAspect);
    EXPECT_EQ(L.detail.items[4].color, QColor("#ff0000"));
    EXPECT_EQ(L.detail.items[5].fill, QColor("lightgray"));
}

// One faulty layout: a label for failure messages, the text, the line the error must carry, and a
// part of its message. Matching a part leaves the rest of the wording free to change.
struct Bad {
    const char* what;
    const char* text;
    int line;
    const char* says;
};

TEST(LayoutFormat, BadLayoutsAreRefusedWithTheLineAndTheReason) {
    // A fault in something written is expected on its own line, while a missing setting is
    // reported on the heading of its section, as is a reset that names an unknown group. The sizes
    // in the messages can be checked by hand: three labels of 70 mm plus 20 mm of margins make
    // 230, and a page 297 mm high less two bands of 100 and 20 mm of margins leaves 77, too little
    // for a detail of 80.
    const Bad cases[] = {
        {"unknown item", "[detail]\nheight = 5\nfiel x=0 y=0 w=5 h=5 value=a\n", 3, "unknown item 'fiel'"},
        {"unknown item setting", "[detail]\nheight = 5\nfield x=0 y=0 w=5 h=5 value=a colour=red\n", 3,
         "'colour' is not a setting"},
        {"unknown flag", "[detail]\nheight = 5\ntext x=0 y=0 w=5 h=5 bolt \"a\"\n", 3, "'bolt' is not a flag"},
        {"no size", "[detail]\nheight = 5\nfield x=0 y=0 value=a\n", 3, "needs its size"},
        {"quote not closed", "[detail]\nheight = 5\ntext x=0 y=0 w=5 h=5 \"abc\n", 3, "not closed"},
        {"not a number", "[detail]\nheight = 5\ntext x=abc y=0 w=5 h=5 \"a\"\n", 3, "'abc' is not a number"},
        {"unknown section", "[report]\n\n[detial]\n", 3, "unknown section [detial]"},
        {"setting before a section", "title = x\n", 1, "before any section"},
        {"item outside a band", "[report]\ntext x=0 y=0 w=5 h=5 \"a\"\n", 2, "items belong in a band"},
        {"unknown paper", "[report]\npaper = A9\n", 2, "paper 'A9' is not known"},
        {"margins", "[report]\nmargins = 1 2\n", 2, "four"},
        {"band without height", "[detail]\ntext x=0 y=0 w=5 h=5 \"a\"\n", 1, "needs height"},
        {"item below its band", "[detail]\nheight = 5\ntext x=0 y=2 w=5 h=5 \"a\"\n", 3, "reaches below its band"},
        {"item beyond the margin", "[detail]\nheight = 5\ntext x=180 y=0 w=20 h=5 \"a\"\n", 3, "beyond the right margin"},
        {"header of no group", "[header g]\nheight = 5\n", 1, "there is no [group g]"},
        {"group without key", "[group g]\nnewpage = yes\n", 1, "needs key"},
        {"yes or no", "[group g]\nkey = a\nrepeat = perhaps\n", 3, "neither yes nor no"},
        {"total without value", "[total t]\ncalc = sum\n", 1, "needs value"},
        {"total of no group", "[total t]\ncalc = count\nreset = g\n", 1, "there is no [group g]"},
        {"total calc", "[total t]\ncalc = median\n", 2, "use sum, count"},
        {"band taller than the page", "[pageheader]\nheight = 100\n[pagefooter]\nheight = 100\n[detail]\nheight = 80\n", 5,
         "a page leaves 77 mm"},
        {"labels too wide", "[labels]\nacross = 3\nwidth = 70\nheight = 30\n", 1, "3 labels across take 230 mm"},
        {"labels and groups", "[labels]\nwidth = 70\nheight = 30\n[group g]\nkey = a\n", 1, "no groups"},
        {"item beyond the label", "[labels]\nwidth = 70\nheight = 30\n[detail]\ntext x=60 y=0 w=20 h=5 \"a\"\n", 5,
         "beyond the label"},
        {"section twice", "[detail]\nheight = 5\n[detail]\nheight = 5\n", 3, "already given on line 1"},
        {"qr level", "[detail]\nheight = 30\nqrcode x=0 y=0 w=20 h=20 value=a level=Z\n", 3, "use L, M, Q or H"},
        {"barcode type", "[detail]\nheight = 30\nbarcode x=0 y=0 w=20 h=20 value=a type=code999\n", 3,
         "'code999' is not a barcode type"},
        {"field without value", "[detail]\nheight = 5\nfield x=0 y=0 w=5 h=5\n", 3, "needs value="},
        {"image with neither", "[detail]\nheight = 5\nimage x=0 y=0 w=5 h=5\n", 3, "either file="},
        {"a bad group name", "[group 9a]\n", 1, "not a valid name"},
        {"a name twice", "[group g]\nkey = a\n[total g]\ncalc = count\n", 3, "already the name of a group"},
    };
    // One fault may bring further errors with it, so a case passes when any error has both the
    // line and the words; the two must come from the same error.
    for (const auto& c : cases) {
        auto r = parseLayout(QString::fromUtf8(c.text), "bad.rpl");
        EXPECT_FALSE(r.ok()) << c.what;
        ASSERT_FALSE(r.errors.empty()) << c.what;
        bool found = false;
        for (const auto& e : r.errors)
            if (e.line == c.line && e.message.contains(QString::fromUtf8(c.says))) found = true;
        EXPECT_TRUE(found) << c.what << ": got " << r.errorText().toStdString();
    }
}

TEST(LayoutFormat, EveryErrorIsReportedWithFileAndLine) {
    auto r = parseLayout("[detail]\nheight = 5\nfiel x=0\ntext x=0 y=0 w=5 h=5 size=0 \"a\"\n[nothing]\n", "rpx.rpl");
    ASSERT_EQ(r.errors.size(), 3u);
    const QStringList lines = r.errorText().split('\n');
    // Exactly three pieces also means that no line break follows the last error.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("rpx.rpl:3: ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("rpx.rpl:4: ")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("rpx.rpl:5: ")) << lines[2].toStdString();
}

TEST(LayoutFormat, DamagedLayoutsNeverCrashTheParser) {
    // Cut, doubled and overwritten characters of a good layout, and junk: the parser answers with
    // a layout or with errors that carry lines of the text.
    const QString good = QString::fromUtf8(kGood);
    const int lines = static_cast<int>(good.count('\n')) + 1;
    // The fixed seed makes every run damage the text in the same way, so a failure can be
    // repeated.
    QRandomGenerator rng(1234);
    // Mostly characters that mean something to the format, so that edits hit brackets, quotes,
    // comments, line ends and numbers, with one character outside ASCII.
    const QString junk = "[]=\"{}#;\\ \n\t\r0.-xX中";
    for (int round = 0; round < 400; ++round) {
        QString t = good;
        // bounded() leaves out its upper limit, so this gives 1 to 6 edits. At most 48 characters
        // can be removed, far fewer than the text has, so t is never empty when a position is
        // drawn from its size.
        const int edits = 1 + rng.bounded(6);
        for (int e = 0; e < edits; ++e) {
            const int at = rng.bounded(static_cast<int>(t.size()));
            switch (rng.bounded(3)) {
                // Takes out 1 to 8 characters; QString::remove stops at the end of the text when
                // fewer are left.
                case 0: t.remove(at, 1 + rng.bounded(8)); break;
                case 1: t.insert(at, junk[rng.bounded(static_cast<int>(junk.size()))]); break;
                default: t[at] = junk[rng.bounded(static_cast<int>(junk.size()))]; break;
            }
        }
        auto r = parseLayout(t);
        // A layout and errors exclude each other: whatever the damage, success must mean an empty
        // error list and failure at least one entry.
        EXPECT_EQ(r.ok(), r.errors.empty());
        // Each edit adds at most one line break, so six edits stay within the allowance of 8 over
        // the original line count.
        for (const auto& e : r.errors) EXPECT_LE(e.line, lines + 8);
    }
    QByteArray binary;
    for (int i = 0; i < 4096; ++i) binary.append(static_cast<char>(rng.bounded(256)));
    // Latin-1 turns every byte into one character, so zero bytes and control characters reach the
    // parser undiluted.
    EXPECT_FALSE(parseLayout(QString::fromLatin1(binary)).ok());
    // One very long line of opening brackets, to catch recursion or a scan that runs past the end.
    EXPECT_FALSE(parseLayout(QString(100000, '[')).ok());
}

TEST(LayoutFormat, LayoutsAreFoundByNameWithoutRegardToCase) {
    hdtest::TempDir dir;
    hdtest::writeFile(dir / "RpDayInOut.RPL", "[report]\n");
    // The answer carries the name as spelt on disk, not as asked for, and the extension may be
    // given or left out.
    EXPECT_EQ(findLayout(hdtest::qpath(dir.path()), "rpdayinout"), hdtest::qpath(dir / "RpDayInOut.RPL"));
    EXPECT_EQ(findLayout(hdtest::qpath(dir.path()), "rpdayinout.rpl"), hdtest::qpath(dir / "RpDayInOut.RPL"));
    EXPECT_TRUE(findLayout(hdtest::qpath(dir.path()), "rptotinout").isEmpty());
    // An unreadable file comes back as an ordinary failed result with an error, so callers need no
    // separate path for it.
    auto missing = loadLayout(hdtest::qpath(dir / "none.rpl"));
    ASSERT_FALSE(missing.ok());
    EXPECT_TRUE(missing.errorText().contains("cannot read the layout")) << missing.errorText().toStdString();
}

TEST(DefaultLayouts, AreCopiedIntoAFolderThatLacksThemAndNeverOverwriteASitesOwn) {
    hdtest::TempDir dir;
    const QString rpt = hdtest::qpath(dir / "rpt");
    const QStringList shipped = defaultLayoutNames();
    EXPECT_TRUE(shipped.contains("rpdayinout.rpl") && shipped.contains("lplabelc.rpl")) << shipped.join(",").toStdString();
    for (const auto& name : shipped) {
        // Guards the shipped texts themselves: a slip in one of them fails here under its own file
        // name.
        auto r = parseLayout(defaultLayoutText(name), name);
        EXPECT_TRUE(r.ok()) << r.errorText().toStdString();
    }
    // The site already has its own rptotinout, named in capitals.
    std::filesystem::create_directories(dir / "rpt");
    hdtest::writeFile(dir / "rpt" / "RPTOTINOUT.RPL", "# site's own\n");
    QString err;
    const QStringList copied = installDefaultLayouts(rpt, &err);
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    EXPECT_FALSE(copied.contains("rptotinout.rpl"));
    // One fewer than shipped, since the file in capitals counts as present.
    EXPECT_EQ(copied.size(), shipped.size() - 1);
    // Where file names are case-sensitive both spellings could lie side by side, so the absence of
    // the second is checked on its own.
    EXPECT_FALSE(QFile::exists(rpt + "/rptotinout.rpl"));
    QFile own(rpt + "/RPTOTINOUT.RPL");
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(own.readAll(), "# site's own\n");
    EXPECT_TRUE(installDefaultLayouts(rpt).isEmpty());  // nothing is missing any more
}

// The copy an earlier version put into a site's folder of a layout shipped differently since (the
// detail slip before its reprint mark) becomes the layout that ships now; the same text edited by
// the site stays the site's.
TEST(DefaultLayouts, AnUneditedCopyOfAnEarlierShippedLayoutIsBroughtUpToDate) {
    // Keep this text exactly as it is. It has to be recognised as an earlier shipped copy, and the
    // second pass shows that a single added comment line is enough for it to count as the site's.
    const std::string earlier =
        "# 交易明細: the lines of an e-invoice printed after its proof (6/93), on 57 mm roll paper, with the\n"
        "# invoice number cRecpno and the total nTamount.\n\n[report]\ntitle = 交易明細\npaper = 57x150\n"
        "margins = 3\nsize = 9\n\n[title]\nheight = 12\ntext x=0 y=0 w=51 h=6 size=11 bold align=center "
        "\"交易明細\"\ntext x=0 y=6 w=51 h=5 align=center \"{cRecpno}\"\n\n[detail]\nheight = 5\n"
        "field x=0 y=0 w=30 h=5 value=goodname2\nfield x=30 y=0 w=8 h=5 value=tradeqty align=right format=0\n"
        "field x=38 y=0 w=13 h=5 value=tax2price align=right format=0\n\n[summary]\nheight = 6\n"
        "text x=0 y=1 w=51 h=5 align=right \"總計 {nTamount}\"\n";
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited ? "edited by the site" : "as shipped then");
        hdtest::TempDir dir;
        const QString rpt = hdtest::qpath(dir / "rpt");
        std::filesystem::create_directories(dir / "rpt");
        const std::string site = edited ? earlier + "# the site's own line\n" : earlier;
        hdtest::writeFile(dir / "rpt" / "rprecpe22.rpl", QString::fromStdString(site));
        // A replaced file is reported in the returned names just like a newly copied one.
        EXPECT_EQ(installDefaultLayouts(rpt).contains("rprecpe22.rpl"), !edited);
        QFile f(rpt + "/rprecpe22.rpl");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray now = f.readAll();
        EXPECT_EQ(now.toStdString() == site, edited);
        // {cReprint} occurs only in the layout shipped now, so it tells a real update from a file
        // that merely changed.
        EXPECT_EQ(now.contains("{cReprint}"), !edited);
    }
}

}  // namespace
