/*
 * Gives report windows their working table and their rows of touch buttons. ReportWork creates the
 * table and keeps its alias, which the window then passes to clearReportWork(), printReportWork()
 * and eraseReportWork(). The print-side pictures do no work themselves: they click the matching
 * button of the print bar, so both ways run the same code.
 */
#include "ui/reports/report_window.h"

#include <QAbstractButton>
#include <QHBoxLayout>

#include "core/globals.h"
#include "core/msgbox.h"
#include "core/tables.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/dialogs/ebook.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/tutorial.h"
#include "ui/forms/window_table.h"
#include "ui/grids/listgrid.h"
#include "ui/reports/prtseter.h"
#include "ui/reports/report_dispatch.h"

namespace hd::ui {

ReportWork::ReportWork(db::DataSession& s, const std::vector<std::string>& fields) {
    const std::string path = core::tempfile('F');
    file = QString::fromStdString(path);
    // The alias comes from a global rather than from tempfile's result, so it is copied right
    // after that call.
    alias = QString::fromStdString(core::globals()._xalias);
    core::createdbf(s, path, fields, &showOutcome);
}

// An empty alias or one not in use is skipped, so a window that never made its table can call this
// too.
void eraseReportWork(db::DataSession& s, const QString& alias) {
    if (!alias.isEmpty() && s.used(alias.toStdString())) core::erasetemp(s, alias.toStdString());
}

void clearReportWork(db::DataSession& s, const QString& alias, ListGrid* list) {
    const std::string a = alias.toStdString();
    s.execute(db::Sql("DELETE FROM ") + s.ident(a));
    // The DELETE goes to the database past the cursor, which holds its old rows until this
    // requery; the list is reloaded last so that it reads the emptied cursor.
    s.at(a).requery();
    if (list) list->reload();
}

QHBoxLayout* pictureRow(StdForms& w, const std::vector<Picture>& pictures, int width, int height) {
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    for (const Picture& p : pictures) {
        QPushButton* b = touchButton(w.Form1(), p.name, p.caption, width, height);
        // `w` is the context object, so the connection ends with the window. The row is returned
        // without a parent and belongs to the caller until it is put into a layout.
        QObject::connect(b, &QPushButton::clicked, &w, p.act);
        row->addWidget(b);
    }
    row->addStretch(1);
    return row;
}

QGridLayout* pictureGrid(StdForms& w, const std::vector<std::vector<Picture>>& rows, int width, int height) {
    auto* grid = new QGridLayout;
    grid->setSpacing(6);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const Picture& p = rows[r][c];
            QPushButton* b = touchButton(w.Form1(), p.name, p.caption, width, height);
            QObject::connect(b, &QPushButton::clicked, &w, p.act);
            grid->addWidget(b, static_cast<int>(r), static_cast<int>(c));
        }
    return grid;
}

// The button is looked up at the press, and a missing or disabled one does nothing. Only the
// pointers are kept: `bar` must outlive the picture, and `button` should be a string literal.
std::function<void()> pressBarButton(PrtSeter* bar, const char* button) {
    return [bar, button] {
        if (QAbstractButton* b = bar->button(button)) b->click();
    };
}

QGridLayout* reportPictures(StdForms& w, ListGrid* list, PrtSeter* bar, const ReportPictureSet& set) {
    StdForms* form = &w;
    // `set` may be gone when a picture is pressed, so the tutorial name is copied for its lambda;
    // `list` and `bar` are captured as pointers and must live as long as the window.
    const QString tutorial = set.tutorial;
    return pictureGrid(
        w, {{set.load,
             set.clear,
             {"itop", "最前", [list] { list->first(); }},
             {"ipgup", "上頁", [list] { list->pageUp(); }},
             {"ipgdn", "下頁", [list] { list->pageDown(); }},
             {"iend", "最後", [list] { list->last(); }},
             {"ikeyboard", "鍵盤", [form] { keyboardButton(*form); }},
             {"ihelp", "說明", [form] { Ebook::help(form->windowTitle(), form, &form->session()); }}},
            {{"iprint", "列印", pressBarButton(bar, "prtbtn")},
             {"ipreview", "預覽", pressBarButton(bar, "prvbtn")},
             {"iconvert", set.convertCaption, pressBarButton(bar, "trsbtn")},
             {"iprtset", "印表設定", pressBarButton(bar, "prtsetbtn")},
             {"iexport", "匯出", pressBarButton(bar, "exportbtn")},
             {"iadjust", "調整", pressBarButton(bar, "prgsetbtn")},
             {"iteach", "教學", [tutorial] { openTutorial(tutorial); }},
             {set.exitName, "離開", pressBarButton(bar, "exitbtn")}}});
}

// A click on a list cell empties the form's pobjname and pobjlabel, so a target set earlier does
// not stay in force.
void listTakesKeyboardTarget(StdForms& w, ListGrid* list) {
    StdForms* form = &w;
    QObject::connect(list, &ListGrid::cellClicked, &w, [form](int, int) {
        form->pobjname.clear();
        form->pobjlabel.clear();
    });
}

QHBoxLayout* calendarPictures(StdForms& w, const std::function<void(bool end)>& click, int height) {
    auto* row = new QHBoxLayout;
    for (bool end : {false, true}) {
        QPushButton* b =
            touchButton(w.Form1(), end ? "calto" : "calfrom", end ? "日曆(至)" : "日曆(從)", 110, height);
        // `click` is captured by copy because the caller's function may be a temporary. The 從
        // button passes false, the 至 button true.
        QObject::connect(b, &QPushButton::clicked, &w, [click, end] { click(end); });
        row->addWidget(b);
    }
    row->addStretch(1);
    return row;
}

// A kNoShow answer becomes an empty string, so the caller has one value to test for no key.
QString pickedKey(StdForms* caller, const QString& picker, const QString& start) {
    const QString a = openPickWindow(picker, {}, PickCall{caller, nullptr, start, 0, 0, {}});
    return a == kNoShow ? QString() : a;
}

void printReportWork(StdForms& w, const QString& alias, ListGrid* list, int lnPrint, const QString& layout,
                     int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg, const report::Values& vars) {
    const std::string a = alias.toStdString();
    db::Cursor& work = w.session().at(a);
    if (work.recCount() == 0) {
        core::msgbox("S明細無資料");
        return;
    }
    // xReport2 prints the session's selected alias, so the working table has to be selected before
    // the call.
    w.session().select(a);
    work.goTop();
    int nTotpage = -1;
    xReport2(w.session(), lnPrint, layout, lnBpageno, lnEpageno, lcXr2exp_prg, nTotpage, vars);
    // The result is not looked at, so a cancelled run also ends with the cursor on the first row
    // and the list reloaded.
    work.goTop();
    if (list) list->reload();
}

}  // namespace hd::ui
