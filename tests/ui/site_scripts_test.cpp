// Site scripts as windows run them, and the layout-adjust windows that edit them: both templates,
// present and missing files, the fallback window, the right to change them, the text editor.
#include <gtest/gtest.h>

#include <QLabel>
#include <QVBoxLayout>

#include "core/globals.h"
#include "platform/script/script_host.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/dialogs/text_editor.h"
#include "ui/forms/adjust.h"
#include "ui/forms/cmdmenu.h"
#include "ui/forms/stdforms.h"
#include "window_env.h"

using namespace hd;
using namespace hd::ui;
using hdtest::onModal;
using hdtest::write;

namespace {

// A maintenance window of the tests: a caption label, a labelled field and the command bar.
class TestWindow : public StdForms {
public:
    SLabel* label1;
    GetKey* getkey1;
    CmdMenu* bar;
    // The caption as initFormSet found it, which tells whether the site script had already run by
    // then.
    QString captionAtInit;
    explicit TestWindow(const QString& name = "testwin") : StdForms(name) {
        setWindowTitle("測試視窗");
        session().use("DOCH", "doch").setBuffering(db::Buffering::Row);
        auto* lay = new QVBoxLayout(Form1());
        label1 = new SLabel(Form1(), "label1", "代號");
        getkey1 = new GetKey(Form1(), "getkey1", "名稱");
        bar = new CmdMenu(Form1());
        // The alias given to use() above, not the table name.
        bar->ptablename = "doch";
        bar->pitemtables = {};
        for (QWidget* w :
             {static_cast<QWidget*>(label1), static_cast<QWidget*>(getkey1), static_cast<QWidget*>(bar)})
            lay->addWidget(w);
    }

protected:
    void initFormSet() override { captionAtInit = label1->caption(); }
};

TEST(SiteScript, RelabelsTheWindowBeforeItsOwnInitialisation) {
    hdtest::WindowEnv env;
    // The window is named testwin, so the script is found in spite of the upper case and the added
    // extension.
    write(env.prg() / "SCR_TESTWIN.js",
          "ooKey.label1.caption = '會員代號';\nooKey.getkey1.caption = '會員名稱';");
    TestWindow w;
    w.show();
    EXPECT_EQ(w.label1->caption(), "會員代號");
    EXPECT_EQ(w.getkey1->caption(), "會員名稱");
    EXPECT_EQ(w.captionAtInit, "會員代號");
    EXPECT_TRUE(env.drawer.asked.empty());

    // pscrprg names another script; windows that keep the base name share Scr_stdforms.
    write(env.prg() / "scr_other", "ooKey.label1.caption = 'other';");
    TestWindow o;
    // Set between construction and show(): the script has been applied by the time show() returns.
    o.pscrprg = "scr_other";
    o.show();
    EXPECT_EQ(o.label1->caption(), "other");
    write(env.prg() / "Scr_stdforms", "ooKey.label1.caption = 'shared';");
    TestWindow s("stdforms");
    s.show();
    EXPECT_EQ(s.label1->caption(), "shared");
}

TEST(SiteScript, ABrokenOrRunawayScriptIsSaidAndTheWindowOpensAnyway) {
    hdtest::WindowEnv env;
    // Keeps the endless loop below short. The limit is static and outlives this test, so it is put
    // back at the end.
    script::ScriptHost::setDefaultTimeoutMs(200);
    // In turn: a text that does not parse, one that fails at its second statement, and one that
    // never ends.
    const char* sources[] = {"ooKey.label1.caption = ;",
                             "ooKey.label1.caption = 'x'; ooKey.missing.caption = 'y';", "while (true) {}"};
    for (const char* src : sources) {
        SCOPED_TRACE(src);
        // The drawer belongs to env and lives through all passes, so the count of one needs an
        // empty list each time.
        env.drawer.asked.clear();
        write(env.prg() / "Scr_testwin.js", src);
        TestWindow w;
        w.show();
        EXPECT_TRUE(w.isVisible());
        ASSERT_EQ(env.drawer.asked.size(), 1u);
        EXPECT_EQ(env.drawer.asked[0].kind, 'W');
        EXPECT_EQ(env.last(), "調整程式" + (env.prg() / "Scr_testwin.js").string() + "有誤,請修正");
        // What ran before the failure stays. The second source sets 'x' and then fails on the
        // missing control, so initFormSet sees x; the first runs nothing and the third assigns
        // nothing, so both leave 代號.
        EXPECT_EQ(w.captionAtInit, std::string(src).find("'x'") != std::string::npos ? "x" : "代號");
    }
    // With this mark the same message comes in English. The file still holds the endless loop of
    // the last pass, so the window has an error to report.
    core::globals().flags.setNmark("0", 97, 1, "!");
    env.drawer.asked.clear();
    TestWindow w;
    w.show();
    EXPECT_EQ(env.last(),
              "Adjustment program " + (env.prg() / "Scr_testwin.js").string() + " errors,please modify");
    script::ScriptHost::setDefaultTimeoutMs(3000);
}

TEST(AdjustWindow, MaintenanceTemplateFromTheCommandBarAndTheFallback) {
    hdtest::WindowEnv env;
    env.backOffice();
    TestWindow w;
    w.show();
    // No adjust window of its own: the fallback, for the script Scr_ + form set name.
    QString fallback;
    // The handler is set before the click, because the click opens a modal window and the handler
    // has to close it again.
    onModal<ScrStdadj>([&](ScrStdadj& a) {
        fallback = a.cAdjPrgname();
        EXPECT_EQ(a.kind(), AdjustWindow::Template::Maintenance);
        a.okClick();
        a.closeClick();
    });
    w.bar->button("showbtn")->click();
    EXPECT_EQ(fallback, "Scr_testwin");
    // No script has been written yet, so OK only names the missing file, without an extension.
    EXPECT_EQ(env.last(), "欄位名稱調整檔(" + (env.prg() / "Scr_testwin").string() + "),不存在");

    // Its own adjust window; the script is there under another letter case.
    registerAdjustWindow({"scr_testwin", AdjustWindow::Template::Maintenance, "調整視窗"});
    write(env.prg() / "SCR_TESTWIN", "ooKey.label1.caption = 'a';");
    QString edited;
    onModal<AdjustWindow>([&](AdjustWindow& a) {
        EXPECT_EQ(a.windowTitle(), "調整視窗");
        EXPECT_EQ(a.pcondflag, 3);
        EXPECT_EQ(a.opkey2(), nullptr);
        // Nested, because the editor opens from within okClick of the adjust window, while that
        // one is still open.
        onModal<TextEditor>([&](TextEditor& t) {
            edited = t.path();
            EXPECT_EQ(t.editor()->toPlainText(), "ooKey.label1.caption = 'a';");
            t.editor()->setPlainText("ooKey.label1.caption = 'b';");
            t.save();
        });
        a.okClick();
        a.closeClick();
    });
    w.bar->button("showbtn")->click();
    // The file already there is edited, rather than a second one made in the letter case of the
    // window's name.
    EXPECT_TRUE(edited.endsWith("/SCR_TESTWIN"));
    EXPECT_EQ(env.last(), "請按確定鈕開始編譯程式!");
    // A fresh window picks up the saved script from disk when it is shown.
    TestWindow again;
    again.show();
    EXPECT_EQ(again.label1->caption(), "b");
    // The registration outlives the windows, so it is taken back for the tests that follow.
    unregisterAdjustWindow("scr_testwin");

    // The adjust button hidden by string 1 position 111.
    core::globals().flags.setNmark("", 111, 1, "1");
    TestWindow hidden;
    // isHidden and not isVisible: this window is never shown, so isVisible would be false for
    // every button in it.
    EXPECT_TRUE(hidden.bar->button("showbtn")->isHidden());
}

TEST(AdjustWindow, ReportTemplateLayoutScreenAndExport) {
    hdtest::WindowEnv env;
    env.backOffice();
    AdjustWindow a("scr_pctm", AdjustWindow::Template::Report, "調整處理視窗", "pctm",
                   {{"一般", "rpctm"}, {"地址", "rpctm2"}});
    a.show();
    // Only the report template has this second choice; in the maintenance test above it is null.
    // The calls below go through the pointer, so the test stops here without it.
    ASSERT_NE(a.opkey2(), nullptr);
    EXPECT_EQ(a.pfuture2.toString(), "pctm");
    const auto rpt = core::globals().workDir / "rpt";
    // Report: the layout chosen in opkey2.
    a.opkey1()->setValue(1);
    // Choices count from 1: 2 is the second pair of the list, 地址, whose layout is rpctm2.
    a.opkey2()->setValue(2);
    a.okClick();
    EXPECT_EQ(env.last(), "報表格式檔(" + (rpt / "rpctm2.rpl").string() + "),不存在");
    write(rpt / "rpctm2.rpl", "[report]\ntitle = 會員地址\n[detail]\nheight = 6\n");
    // Set only now, since the click before found no layout file and opened no editor.
    onModal<TextEditor>([](TextEditor& t) {
        t.editor()->setPlainText("[report\n");  // broken: said as soon as it is saved
        t.save();
    });
    a.okClick();
    EXPECT_NE(env.last().find("報表格式檔有誤"), std::string::npos);
    // Screen: the adjust window's own name; Export: ex_ + the report window's name.
    a.opkey1()->setValue(2);
    a.okClick();
    // opkey2 still stands at 2, yet the screen script keeps the window's own name, and the export
    // file below is ex_ plus pctm.
    EXPECT_EQ(env.last(), "欄位名稱調整檔(" + (env.prg() / "scr_pctm").string() + "),不存在");
    a.opkey1()->setValue(3);
    a.okClick();
    EXPECT_EQ(env.last(), "匯出檔(" + (env.prg() / "ex_pctm").string() + "),不存在");
    EXPECT_FALSE(std::filesystem::exists(env.prg() / "ex_pctm"));  // nothing is created
    write(env.prg() / "ex_pctm.js", "var a = ;");
    // Cancelled without a change, and the script is still checked afterwards: the error in the
    // file is reported although nothing was saved.
    onModal<TextEditor>([](TextEditor& t) { t.cancel(); });
    a.okClick();
    // rfind from position 0 tests for a prefix: path and line number are fixed, the script
    // engine's own wording after them is left open.
    EXPECT_EQ(env.last().rfind("程式" + (env.prg() / "ex_pctm.js").string() + "編寫錯誤,請修正\n第 1 行", 0),
              0u);

    hdtest::screenshot(a, "adjust-report.png");
    AdjustWindow m("scr_ctm", AdjustWindow::Template::Maintenance, "密碼資料建立系統調整劃面");
    hdtest::screenshot(m, "adjust-maintenance.png");
    TextEditor t(env.path(env.prg() / "ex_pctm.js"), nullptr, 1);
    t.resize(1000, 720);
    hdtest::screenshot(t, "text-editor.png");
}

TEST(AdjustWindow, OnlyABackOfficeUserWithTheSettingsRightChangesSitePrograms) {
    hdtest::WindowEnv env;
    write(env.prg() / "scr_ctm", "ooKey.label1.caption = 'a';");
    // One window serves all three cases, so the rights must be read at each click and not when the
    // window is built.
    AdjustWindow m("scr_ctm", AdjustWindow::Template::Maintenance, "調整視窗");
    struct Case {
        int loginsmark;
        char right;  // the settings right: '1' refused
        bool edits;
    };
    // Both conditions are needed: login mark 0 is refused even with the right at '0', mark 1 is
    // refused with '1', and only mark 1 with '0' opens the editor.
    for (const Case& c : {Case{0, '0', false}, Case{1, '1', false}, Case{1, '0', true}}) {
        core::globals()._xloginsmark = c.loginsmark;
        core::globals()._xfunchklist = std::string(33, '0');
        // Index 31 is the 32nd character of the list; the others stay '0'.
        core::globals()._xfunchklist[31] = c.right;
        bool opened = false;
        if (c.edits)
            onModal<TextEditor>([&](TextEditor& t) {
                opened = true;
                t.cancel();
            });
        env.drawer.asked.clear();
        m.okClick();
        EXPECT_EQ(opened, c.edits);
        if (!c.edits) {
            EXPECT_EQ(env.last(), "目前帳號無使用此功能的權限,請洽系統管理員");
        }
    }
}

TEST(TextEditor, SavesInTheFilesOwnEncodingAndCancelAsksFirst) {
    hdtest::WindowEnv env;
    const auto file = env.prg() / "scr_big5";
    {
        // The inner block closes the file, so its bytes are on disk before the editor reads them.
        QFile f(env.path(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(cp950::toCp950("ooKey.label1.caption = '會員';\n")));
    }
    TextEditor t(env.path(file));
    EXPECT_EQ(t.editor()->toPlainText(), "ooKey.label1.caption = '會員';\n");
    // Inserting over a selection counts as an edit, while setPlainText would reset Qt's undo
    // history and modified mark.
    t.editor()->selectAll();
    t.editor()->insertPlainText("ooKey.label1.caption = '品項';\n");  // as typed
    env.drawer.answers = {core::kNo};
    t.cancel();  // changed: asked, and No keeps the window
    EXPECT_EQ(env.drawer.asked.size(), 1u);
    // Saving still works after the refused cancel, so No left the typed text in place.
    EXPECT_TRUE(t.save());
    QFile f(env.path(file));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compared as bytes: 品項 saved as UTF-8 would read well in the editor but differ here.
    EXPECT_EQ(f.readAll().toStdString(), cp950::toCp950("ooKey.label1.caption = '品項';\n"));
    EXPECT_GT(t.editor()->gutterWidth(), 0);
}

}  // namespace
