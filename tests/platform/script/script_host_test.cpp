// The site-script host: what a script reaches of a window, preparing, runaway scripts, rows and
// helpers, and how site files are found and read.
#include "platform/script/script_host.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <thread>

#include "platform/text/cp950.h"
#include "support/tempdir.h"

using namespace hd::script;

namespace {

// A form as windows build them: named controls, one of them inside a container.
struct Form {
    // Every control below is a direct or indirect child of this widget and is deleted with it, so
    // the plain pointers stay valid as long as the Form does.
    QWidget form1;
    QLabel* label1;
    QLineEdit* text1;
    QCheckBox* chk;
    QPushButton* btn;
    Form() {
        // The object names are what scripts look controls up by. Their letter case deliberately
        // differs from the spelling in some scripts below.
        form1.setObjectName("Form1");
        form1.setWindowTitle("會員資料");
        auto* lay = new QVBoxLayout(&form1);
        label1 = new QLabel("代號", &form1);
        label1->setObjectName("Label1");
        // The edit box sits one level down, so a script reaches it either by its own name or
        // through the name of its container.
        auto* box = new QWidget(&form1);
        box->setObjectName("getkey1");
        text1 = new QLineEdit(box);
        text1->setObjectName("text1");
        chk = new QCheckBox("管理", &form1);
        chk->setObjectName("chkbox1");
        btn = new QPushButton("存檔", &form1);
        btn->setObjectName("savebtn");
        for (QWidget* w :
             {static_cast<QWidget*>(label1), box, static_cast<QWidget*>(chk), static_cast<QWidget*>(btn)})
            lay->addWidget(w);
    }
    // The context is new for each run, but the widgets are not: what one script changes is still
    // there for the next one on the same Form.
    ScriptResult run(const QString& src, int ms = -1) {
        ScriptContext c;
        c.ooKey = &form1;
        return ScriptHost::run(src, "Scr_test", c, ms);
    }
};

// Three fixed rows: (C1, 10), (C2, 20) and (C3, 30).
class Rows : public ScriptRows {
public:
    QStringList columns() const override { return {"ctmno", "amount"}; }
    // Back to before the first row, so next must be called before value.
    void rewind() override { pos_ = -1; }
    // The position goes from -1 to 0, 1 and 2, then 3 ends the reading. It stays past the end
    // until rewind, so a second pass without one would find no rows.
    bool next() override { return ++pos_ < 3; }
    QVariant value(int c) const override {
        return c == 0 ? QVariant(QString("C%1").arg(pos_ + 1)) : QVariant((pos_ + 1) * 10);
    }

private:
    int pos_ = -1;
};

TEST(ScriptHost, ReachesTheFormsControlsByNameLetterCaseAside) {
    Form f;
    ScriptResult r = f.run(R"JS(
        ooKey.label1.caption = "會員代號";
        ooKey.GETKEY1.value = "M001";          // a labelled field answers for its box
        ooKey.chkbox1.value = true;
        ooKey.savebtn.visible = false;
        ooKey.savebtn.tooltip = "存";
        ooKey.caption = ooKey.caption + "(本店)";
        ooKey.Label1.caption + "|" + ooKey.controls.indexOf("text1") + "|" + (ooKey.nothere === undefined);
    )JS");
    ASSERT_TRUE(r.ok) << r.describe().toStdString();
    EXPECT_EQ(f.label1->text(), "會員代號");
    EXPECT_EQ(f.text1->text(), "M001");
    // QLineEdit::setText alone clears this flag, so the test fails if the host merely sets the
    // text.
    EXPECT_TRUE(f.text1->isModified());  // written to its field as typing is
    EXPECT_TRUE(f.chk->isChecked());
    // The form is never shown, so isVisible would be false for every control; isHidden tells that
    // this one was hidden explicitly.
    EXPECT_TRUE(f.btn->isHidden());
    EXPECT_EQ(f.btn->toolTip(), "存");
    EXPECT_EQ(f.form1.windowTitle(), "會員資料(本店)");
    // The result has three parts: the new caption, the position of text1 among the controls, and
    // whether an unknown name is undefined. The position may be any number except -1, which the
    // last check rules out.
    EXPECT_TRUE(r.value.toString().startsWith("會員代號|"));
    EXPECT_TRUE(r.value.toString().endsWith("|true"));
    EXPECT_NE(r.value.toString(), "會員代號|-1|true");
}

TEST(ScriptHost, ErrorsCarryTheirLineAndNothingIsReachedButWhatIsHanded) {
    Form f;
    struct Case {
        const char* source;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"var a = 1;\nvar b = ;\n", 2, "SyntaxError"},
        {"ooKey.label1.caption = 'x';\n\nooKey.nolabel.caption = 'y';", 3, "TypeError"},
        {"ooKey.label1.name = 'x';", 1, "cannot set"},
        {"throw new Error('boom');", 1, "boom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        // Prepared without a form or any other context: the cases that fail only when run must
        // still pass here.
        const ScriptResult p = ScriptHost::prepare(c.source, "x");
        const ScriptResult r = f.run(c.source);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.line, c.line);
        EXPECT_TRUE(r.message.contains(c.message)) << r.message.toStdString();
        // Preparing finds syntax errors only, and runs nothing.
        EXPECT_EQ(p.ok, std::string(c.message) != "SyntaxError");
    }
    // Nothing is rolled back when a script fails, and the later cases leave the caption alone.
    EXPECT_EQ(f.label1->text(), "x");  // the second case ran up to its error
    // No files, processes, network, timers or Qt objects.
    const ScriptResult r = f.run(
        "[typeof require, typeof Qt, typeof XMLHttpRequest, typeof setTimeout, typeof print, typeof console,"
        " typeof ooKey.label1.deleteLater].join(',')");
    ASSERT_TRUE(r.ok);
    // The last entry, deleteLater, is a slot of every QObject. It would show up if scripts were
    // handed the widget itself.
    EXPECT_EQ(r.value.toString(), "undefined,undefined,undefined,undefined,undefined,undefined,undefined");
}

TEST(ScriptHost, RunawayScriptIsInterruptedButTimeInHelpersDoesNotCount) {
    Form f;
    QElapsedTimer t;
    t.start();
    ScriptResult r = f.run("var n = 0; while (true) { n++; }", 200);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.interrupted);
    // Far above the 200 ms limit, to leave room for a slow machine while still showing that the
    // endless loop was stopped.
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_EQ(r.describe(), "執行超過時間,已中止");

    // A helper that waits (a message box for the user) is not the script's time.
    ScriptContext c;
    // The key is the name the script calls the function by; the script's arguments arrive as the
    // list.
    c.helpers["wait"] = [](const QVariantList& a) {
        std::this_thread::sleep_for(std::chrono::milliseconds(a.value(0).toInt()));
        return QVariant(7);
    };
    // The first call alone takes twice the 200 ms allowed, so the run succeeds only if waiting
    // inside a helper is left out of the count. The sum 7 + 7 = 14 shows that the script went on
    // to the second call.
    r = ScriptHost::run("wait(400) + wait(1)", "x", c, 200);
    ASSERT_TRUE(r.ok) << r.describe().toStdString();
    EXPECT_EQ(r.value.toInt(), 14);
}

TEST(ScriptHost, RowsValuesAndHelpers) {
    Rows rows;
    ScriptContext c;
    // Handed over by address, so rows must live until the run is over.
    c.rows = &rows;
    c.values = {{"layout", "rpctm"}, {"firstPage", 2}};
    QStringList said;
    // Records the text instead of showing a box, so the test needs no user. The script ignores the
    // 6 it returns.
    c.helpers["msgbox"] = [&](const QVariantList& a) {
        said << a.value(0).toString();
        return QVariant(6);
    };
    ScriptResult r = ScriptHost::run(R"(
        var sum = 0, keys = [];
        var n = rows.each(function (r) { sum += r.amount; keys.push(r.ctmno); });
        values.layout = "changed";   // read only
        msgbox("S" + keys.join(","));
        [rows.columns.join("+"), n, sum, values.layout, values.firstPage, rows.toArray().length].join(";");
    )",
                                     "ex_test", c);
    ASSERT_TRUE(r.ok) << r.describe().toStdString();
    // each returns the number of rows, 3, and the amounts add up to 10 + 20 + 30 = 60. The layout
    // is still "rpctm", so the assignment had no effect and did not fail the run. The last 3 comes
    // from a second pass over the same rows, which needs a rewind in between.
    EXPECT_EQ(r.value.toString(), "ctmno+amount;3;60;rpctm;2;3");
    EXPECT_EQ(said, QStringList{"SC1,C2,C3"});
}

TEST(SiteFiles, FoundWithoutRegardToCaseAndReadInEitherEncoding) {
    hdtest::TempDir dir;
    const QString folder = QString::fromStdString(dir.path().string());
    // The assertion leaves this lambda, not the test; a file that could not be written shows up
    // again in the lookups below.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(folder + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write("SCR_CTM", "ooKey.label1.caption = '會員';");
    // The same kind of text as in the first file but in CP950 bytes, so the reader has to tell the
    // two encodings apart by content.
    write("scr_goods.JS", QByteArray::fromStdString(hd::cp950::toCp950("ooKey.label1.caption = '品項';")));
    // Shares its stem with the script above, so the search for scr_Goods must pass it over.
    write("scr_goods.bak", "old");
    EXPECT_TRUE(findSiteFile(folder, "Scr_ctm").endsWith("/SCR_CTM"));
    EXPECT_TRUE(findSiteFile(folder, "scr_Goods").endsWith("/scr_goods.JS"));
    // No match gives an empty path rather than an error.
    EXPECT_TRUE(findSiteFile(folder, "scr_none").isEmpty());
    EXPECT_EQ(*readSiteFile(findSiteFile(folder, "scr_ctm")), "ooKey.label1.caption = '會員';");
    EXPECT_EQ(*readSiteFile(findSiteFile(folder, "scr_goods")), "ooKey.label1.caption = '品項';");
    QString why;
    // A file that cannot be read gives no text, and the reason goes into the second argument.
    EXPECT_FALSE(readSiteFile(folder + "/missing", &why));
    EXPECT_FALSE(why.isEmpty());
}

}  // namespace
