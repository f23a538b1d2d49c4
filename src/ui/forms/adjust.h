#pragma once
// The layout-adjust windows `scr_<form set>` on their two templates, and the fallback `scr_stdadj`.
//
// Maintenance template: one choice, the window's site script ("欄位名稱調整(Screen)"). Report
// template: the report layout (one of the report's layouts when it has several), the site script
// and the export program `ex_<report window>`. OK opens the chosen file in the text editor and then
// prepares it; a missing file is said, nothing is created. Editing needs the back-office right
// for settings (site_scripts.h).
//
// The owning subsystems register their adjust windows by name; the command bars and the print bar
// open them through adjustFromCommandBar / adjustFromPrintBar:
//
//   ui::registerAdjustWindow(
//       {"scr_ctm", ui::AdjustWindow::Template::Maintenance, "密碼資料建立系統調整劃面"});
//   ui::registerAdjustWindow({"scr_pctm", ui::AdjustWindow::Template::Report, "調整處理視窗",
//                             {{"一般", "rpctm"}, {"地址", "rpctm2"}, {"名冊", "rpctm3"}}});
#include <QPushButton>
#include <vector>

#include "ui/forms/stdforms.h"

namespace hd::ui {

class OpKey;

class AdjustWindow : public StdForms {
    Q_OBJECT
public:
    enum class Template { Maintenance, Report };
    // One choice of opkey2: its caption and the layout's name in rpt (or, for a printer program,
    // the program's name in prg, edited and prepared like a script).
    struct Layout {
        QString caption;
        QString name;
        bool printerProgram = false;
    };

    // `name` is "scr_" + the served window's form set name; `reportWindow` (report template) the
    // report window's form set name, kept in pfuture2.
    AdjustWindow(const QString& name, Template t, const QString& caption, const QString& reportWindow = {},
                 std::vector<Layout> layouts = {}, QWidget* parent = nullptr);

    Template kind() const { return template_; }
    OpKey* opkey1() const { return opkey1_; }
    OpKey* opkey2() const { return opkey2_; }  // nullptr unless a report has several layouts
    const std::vector<Layout>& layouts() const { return layouts_; }

    // The script the window edits: its pscrprg, or its own name.
    virtual QString scriptName() const;
    // The export program: "ex_" + the report window's name.
    QString exportName() const;

    void okClick();
    void closeClick();

private:
    Template template_;
    std::vector<Layout> layouts_;
    OpKey* opkey1_ = nullptr;
    OpKey* opkey2_ = nullptr;
};

// The fallback of a command bar whose window has no adjust window: the maintenance template over
// the script `cAdjPrgname` ("Scr_" + the form set's name). From a print bar it takes the report
// template without layouts (site script and export program).
class ScrStdadj : public AdjustWindow {
    Q_OBJECT
public:
    explicit ScrStdadj(const QString& cAdjPrgname, const QString& reportWindow = {},
                       QWidget* parent = nullptr);
    const QString& cAdjPrgname() const { return cAdjPrgname_; }
    QString scriptName() const override;  // cAdjPrgname

private:
    QString cAdjPrgname_;
};

struct AdjustEntry {
    QString name;  // "scr_ctm"
    AdjustWindow::Template kind = AdjustWindow::Template::Maintenance;
    QString caption;
    std::vector<AdjustWindow::Layout> layouts = {};
};
void registerAdjustWindow(const AdjustEntry& entry);
void unregisterAdjustWindow(const QString& name);
// Opens the adjust window registered under `name` (letter case aside) modally; false when none is.
bool openAdjustWindow(const QString& name, QWidget* parent, const QString& reportWindow = {});

// The adjust buttons: the window named by pscrprg or "Scr_" + the form set's name; a command bar
// falls back on scr_stdadj with cAdjPrgname, the print bar passes the form set's name.
void adjustFromCommandBar(StdForms& f);
void adjustFromPrintBar(StdForms& f);

// The site programs and report layouts that buttons of windows open for editing (the adjust
// windows, the layout and script buttons of the settings pages). A missing file is said as
// `missingHead` + its path + "),不存在" ("S報表格式檔(" for a layout) and nothing is made; editing
// needs the back-office right for settings; a script is then prepared, a layout read back, so a
// mistake is said at once, not at the next print. True when the editor was opened.
bool editSiteScript(const QString& name, const QString& missingHead, QWidget* parent,
                    const QString& beforePrepare = "S請按確定鈕開始編譯程式!");
bool editReportLayout(const QString& name, QWidget* parent);

// The developer button of a window: shown only when the marker file sysinit.set is in the working
// folder as the button is made. It edits and prepares the window's site script prg/<pscrprg>, or
// prg/Scr_<form set name> without one, with the window's own wording.
struct DeveloperWording {
    QString beforePrepare = "S請按確定鈕開始編譯程式!";
    QString missingHead = "S欄位名稱調整檔(";  // + path + "),不存在"
};
QPushButton* developerButton(StdForms& f, QWidget* parent, const QString& name, const QString& text,
                             DeveloperWording wording = {});
// What the button does (for windows that draw a button of their own).
void developerClick(StdForms& f, const DeveloperWording& wording = {});
// Whether sysinit.set is in the working folder.
bool developerMachine();

}  // namespace hd::ui
