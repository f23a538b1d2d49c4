/*
 * Offers six uploads in one window and runs the ticked ones in a fixed order through docUpload.
 * Five are limited by dates and the sixth by goods numbers, which initFormSet fills with the
 * lowest and highest on file. uploadClick reads each range only when its step comes up, shows that
 * step's outcome and goes on to the next. A cancel is caught around the whole loop and reported
 * with the steps finished so far.
 */
#include "cloud/updsysfire.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "core/task.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/range_selectors.h"
#include "ui/forms/function_bar.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/style.h"

namespace hd::cloud {

Updsysfire::Updsysfire(QWidget* parent) : StdForms("updsysfire", parent) {
    setWindowTitle("上傳資料處理");
    pcondflag = 3;
    pxytype = 5;
    core::Globals& g = core::globals();
    const QString today = QString::fromStdString(g.showDate(g._xtoday));
    auto* lay = new QGridLayout(Form1());
    lay->setContentsMargins(16, 8, 16, 8);
    lay->setVerticalSpacing(6);
    auto* funbar = new ui::FunctionBar(*this, "updsysfire", "上傳資料處理", Form1());
    funbar->addPicture("closebtn", "離開", [this] { done(0); });
    lay->addWidget(funbar, 0, 0, 1, 4);
    auto* head = new QLabel("異動單據", Form1());
    head->setStyleSheet(ui::headingStyle(20));
    lay->addWidget(head, 1, 0, 1, 3);
    // The position in this list ties the window together: the restrictions in initFormSet and the
    // kinds and names in uploadClick use the same order. Index 3, for example, is Chkbox4 in grid
    // row 5, uploadNoSales and DocKind::Sales. A new or moved entry has to be changed in all of
    // them.
    const char* captions[] = {"客 戶 檔 從", "貨 品 檔 從", "廠 商 檔 從",
                              "銷 貨 單 從", "進 貨 單 從", "分 倉 檔 從"};
    for (int i = 0; i < 6; ++i) {
        Chkbox[i] = new ui::ChkBox(Form1(), QString("Chkbox%1").arg(i + 1), "");
        lay->addWidget(Chkbox[i], i + 2, 0, Qt::AlignRight);
        // The first five options take a date range and are done here; the last one goes on to
        // build a goods number range.
        if (i < 5) {
            Pchoice_x[i] = addDateRange(*this, lay, i + 2, 1, QString("pchoice_x%1").arg(i + 1), captions[i],
                                        today, today, &pickDate);
            continue;
        }
        Pchoice_w1 = new ui::PChoiceW(Form1(), "pchoice_w1");
        Pchoice_w1->Slabel1->setCaption(captions[i]);
        Pchoice_w1->Slabel2->setCaption("至");
        // A typed goods number must be on file; a double click browses the goods.
        for (ui::BGetKey* b : {Pchoice_w1->xbeginno, Pchoice_w1->xendno}) {
            // The cast assigns only the lookup options part of the control; the rest of the box
            // keeps its state.
            static_cast<ui::KeyLookupOptions&>(*b) = ui::keyLookup("seekgood", "goods", "goodno", "goodn");
            b->setMaxLength(20);
            ui::trackKeyboardInput(*this, b, captions[i]);
        }
        lay->addWidget(Pchoice_w1, i + 2, 1);
        addKeySearch(*this, lay, i + 2, 2, Pchoice_w1->xbeginno, Pchoice_w1->xendno, "pchoice_w1",
                     "seekgood");
    }
    progress = new QLabel(Form1());
    progress->setObjectName("progress");
    lay->addWidget(progress, 8, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    Scmdbtn3 = ui::touchButton(Form1(), "scmdbtn3", "上傳", 140, 56);
    Scmdbtn5 = ui::touchButton(Form1(), "scmdbtn5", "取消", 140, 56);
    buttons->addStretch(1);
    buttons->addWidget(Scmdbtn3);
    buttons->addWidget(Scmdbtn5);
    lay->addLayout(buttons, 9, 0, 1, 3);
    lay->setColumnStretch(2, 1);
    lay->setRowStretch(10, 1);
    connect(Scmdbtn3, &QPushButton::clicked, this, &Updsysfire::uploadClick);
    connect(Scmdbtn5, &QPushButton::clicked, this, [this] { done(0); });
    resize(1000, 720);
}

void Updsysfire::initFormSet() {
    puserright = "1111111111";
    namespace n = settings::named;
    const n::Switch restriction[] = {n::uploadNoMembers, n::uploadNoGoods,     n::uploadNoSuppliers,
                                     n::uploadNoSales,   n::uploadNoPurchases, n::uploadNoBranchStock};
    // A restricted box is only disabled, not cleared, which is why uploadClick tests isEnabled as
    // well as the tick.
    for (int i = 0; i < 6; ++i)
        if (settings::on(restriction[i])) Chkbox[i]->setEnabled(false);
    // The lowest and highest goods numbers.
    db::Database& db = session().db();
    // Without GROUP BY the two aggregates come back as a single row, even from an empty table, so
    // one call fills both boxes.
    db.query(db::Sql(R"(SELECT MIN("goodno"), MAX("goodno") FROM "GOODS" WHERE "_del" = 0)"), {},
             [&](const db::RowReader& r) {
                 Pchoice_w1->xbeginno->setText(QString::fromStdString(r.text(0)).trimmed());
                 Pchoice_w1->xendno->setText(QString::fromStdString(r.text(1)).trimmed());
                 return false;
             });
}

// The document context is read once before the loop, so all steps of a run work with the same one.
void Updsysfire::uploadClick() {
    commitPendingInput();
    const DocContext ctx = readDocContext();
    auto show = [this](const std::string& line) {
        progress->setText(QString::fromStdString(line));
        progress->repaint();
    };
    const DocKind kinds[] = {DocKind::Members, DocKind::Goods, DocKind::Suppliers, DocKind::Sales,
                             DocKind::Purchases};
    // One window for the run; a cancel ends it after the steps done, which stay sent.
    core::Task task("上傳資料處理");
    // Within this function the name hides the dialog's own done(int); closing the window from here
    // would need this->done.
    std::vector<std::string> done;
    try {
        for (int i = 0; i < 6; ++i) {
            if (!Chkbox[i]->isChecked() || !Chkbox[i]->isEnabled()) continue;
            DateRange range;
            // A refused range ends the run at this step. If the third range is bad, the ticked
            // steps before it have already run, and the closing message is not shown.
            if (i < 5 && !readRange(Pchoice_x[i], range)) return;
            // A goods number typed but not yet left is tested here as leaving the box would.
            if (i == 5 && (!Pchoice_w1->xbeginno->check() || !Pchoice_w1->xendno->check())) return;
            const char* names[] = {"客戶檔", "貨品檔", "廠商檔", "銷貨單", "進貨單", "分倉檔"};
            task.say(names[i]);
            // The branch stock step passes its goods numbers and leaves the date range as
            // constructed. It also has to stay apart because kinds holds five entries, so index 5
            // would read past its end.
            if (i == 5)
                ui::showOutcome(docUpload(session(), DocKind::BranchStock, ctx, range,
                                          Pchoice_w1->xbeginno->text().toStdString(),
                                          Pchoice_w1->xendno->text().toStdString(), show)
                                    .said);
            else
                ui::showOutcome(docUpload(session(), kinds[i], ctx, range, {}, {}, show).said);
            // Added only after the step has returned and its outcome was shown, so a step broken
            // off by a cancel is not among the names given to cancelledRun.
            done.push_back(names[i]);
        }
    } catch (const core::TaskCancelled&) {
        progress->clear();
        ui::showOutcome(cancelledRun(done));
        return;
    }
    progress->clear();
    core::msgbox("S 上傳處理結束!");
}

}  // namespace hd::cloud
