/*
 * Builds the upload window, turns its boxes and date ranges into a RunChoice and passes that to
 * uploadRun. The constructor creates the widgets with all boxes clear; initFormSet then applies
 * the settings to them and, in automatic mode, starts the timer. Timer and button lead to the same
 * uploadClick, which calls choice first and starts nothing when that refuses. The settings are
 * tested both when the boxes are set up and when they are read, so a box alone does not decide
 * what is sent.
 */
#include "cloud/updsys.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include "cloud/window_kit.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/range_selectors.h"
#include "ui/dialogs/calendar.h"
#include "ui/forms/function_bar.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/style.h"

namespace hd::cloud {

namespace {

QLabel* heading(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(ui::headingStyle(20));
    return l;
}

}  // namespace

Updsys::Updsys(int mark, QWidget* parent) : StdForms("updsys", parent), automk(mark) {
    setWindowTitle("上傳資料處理");
    pcondflag = 3;
    pxytype = 5;
    // The goods lookups of the sales step.
    session().use("GOODS", "goods");
    core::Globals& g = core::globals();
    const QString today = QString::fromStdString(g.showDate(g._xtoday));

    auto* lay = new QGridLayout(Form1());
    lay->setContentsMargins(16, 8, 16, 8);
    lay->setVerticalSpacing(6);
    funbar = new ui::FunctionBar(*this, "updsys", "上傳資料處理", Form1());
    funbar->addPicture("closebtn", "離開", [this] { done(0); });
    lay->addWidget(funbar, 0, 0, 1, 4);

    int row = 1;
    // Adds one option at the current row and moves row on, so the order of the calls below is the
    // order on screen. With a range pointer it builds the two dates, both starting at today, and
    // stores the control there; with null it puts a plain caption and rangeName is not used.
    auto option = [&](const char* name, const char* caption, ui::PChoiceX** range, const char* rangeName) {
        auto* box = new ui::ChkBox(Form1(), name, "");
        box->setChecked(false);
        lay->addWidget(box, row, 0, Qt::AlignRight);
        if (range) {
            *range = addDateRange(*this, lay, row, 1, rangeName, caption, today, today, &pickDate);
        } else {
            auto* l = new ui::SLabel(Form1(), QString(name) + "_label", caption);
            ui::setPixelFont(l, 18);
            lay->addWidget(l, row, 1);
        }
        ++row;
        return box;
    };
    lay->addWidget(heading(Form1(), "異動單據"), row++, 0, 1, 3);
    chkbox1 = option("chkbox1", "銷 貨 單 從", &Pchoice_x1, "pchoice_x1");
    chkbox2 = option("chkbox2", "進 貨 單 從", &Pchoice_x2, "pchoice_x2");
    chkbox11 = option("chkbox11", "出 勤 檔 從", &Pchoice_x8, "pchoice_x8");
    lay->addWidget(heading(Form1(), "參考資料"), row++, 0, 1, 3);
    chkbox4 = option("chkbox4", "客 戶 檔 從", &Pchoice_x4, "pchoice_x4");
    chkbox5 = option("chkbox5", "貨 品 檔 從", &Pchoice_x5, "pchoice_x5");
    chkbox6 = option("chkbox6", "廠 商 檔 從", &Pchoice_x6, "pchoice_x6");
    chkbox7 = option("chkbox7", "班別檔", nullptr, nullptr);
    chkbox9 = option("chkbox9", "員工檔", nullptr, nullptr);
    chkbox8 = option("chkbox8", "庫別檔", nullptr, nullptr);
    auto* note = new QLabel("註:參考資料上傳的部份皆屬完全取代上傳", Form1());
    note->setStyleSheet(ui::css("font-size:16px;color:@note;"));
    lay->addWidget(note, row++, 0, 1, 3);
    progress = new QLabel(Form1());
    progress->setObjectName("progress");
    lay->addWidget(progress, row++, 0, 1, 3);

    auto* buttons = new QHBoxLayout;
    Scmdbtn3 = ui::touchButton(Form1(), "scmdbtn3", "上傳", 140, 56);
    Scmdbtn5 = ui::touchButton(Form1(), "scmdbtn5", "取消", 140, 56);
    buttons->addStretch(1);
    buttons->addWidget(Scmdbtn3);
    buttons->addWidget(Scmdbtn5);
    lay->addLayout(buttons, row++, 0, 1, 3);
    lay->setColumnStretch(2, 1);
    // By now row is one past the last row used, so the empty row takes the spare height and the
    // controls stay at the top.
    lay->setRowStretch(row, 1);
    connect(Scmdbtn3, &QPushButton::clicked, this, &Updsys::uploadClick);
    connect(Scmdbtn5, &QPushButton::clicked, this, [this] { done(0); });

    // Single shot, so automatic mode starts one run and does not repeat it when the run leaves the
    // window open.
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &Updsys::uploadClick);
    resize(1000, 720);
}

// Works on widgets the constructor has made. Restrictions disable boxes in both modes; automatic
// mode then locks the listed boxes and sets their ticks itself.
void Updsys::initFormSet() {
    puserright = "1111111111";
    core::Globals& g = core::globals();
    struct Opt {
        ui::ChkBox* box;
        settings::named::Switch restriction;
    };
    namespace n = settings::named;
    // chkbox11 is not listed because its setting works the other way round: attendanceUpload has
    // to be on for the option to be offered, while these switches take an option away.
    const Opt opts[] = {{chkbox1, n::uploadNoSales},      {chkbox2, n::uploadNoPurchases},
                        {chkbox4, n::uploadNoMembers},    {chkbox5, n::uploadNoGoods},
                        {chkbox6, n::uploadNoSuppliers},  {chkbox7, n::uploadNoShifts},
                        {chkbox8, n::uploadNoWarehouses}, {chkbox9, n::uploadNoStaff}};
    for (const Opt& o : opts) {
        const bool restricted = settings::on(o.restriction);
        if (restricted) o.box->setEnabled(false);
        if (automk == 1) {
            o.box->setEnabled(false);
            // In automatic mode each listed option is ticked unless restricted: with uploadNoGoods
            // on, chkbox5 is clear and the others are ticked. Purchases stay clear in any case.
            o.box->setChecked(!restricted && o.box != chkbox2);
        }
    }
    if (automk == 1) {
        Scmdbtn5->setEnabled(false);
        // The run starts about one second (1000 ms) later, from the event loop and not from within
        // this set-up.
        Timer1.start(1000);
    }
    const bool attendance = settings::on(settings::named::attendanceUpload, g.flags);
    chkbox11->setVisible(attendance);
    Pchoice_x8->setVisible(attendance);
    // The purchases option is hidden whatever the settings say.
    chkbox2->setVisible(false);
    Pchoice_x2->setVisible(false);
    // The calendar widgets are found by the start of their object names, so renaming "pchoice_x2"
    // or "pchoice_x8" in the constructor means changing these patterns too.
    for (QWidget* w : Form1()->findChildren<QWidget*>(QRegularExpression("^pchoice_x2_cal")))
        w->setVisible(false);
    for (QWidget* w : Form1()->findChildren<QWidget*>(QRegularExpression("^pchoice_x8_cal")))
        w->setVisible(attendance);
}

// Reads the boxes first, then takes away what the settings forbid, and only then reads the ranges
// of what is left. On false the choice is partly filled and must not be used.
bool Updsys::choice(RunChoice& c) {
    // Has to come before the ranges are read, so that an entry still being typed counts.
    commitPendingInput();
    core::Globals& g = core::globals();
    c.sales = chkbox1->isChecked();
    c.purchases = chkbox2->isChecked();
    c.members = chkbox4->isChecked();
    c.goods = chkbox5->isChecked();
    c.suppliers = chkbox6->isChecked();
    c.shifts = chkbox7->isChecked();
    c.staff = chkbox9->isChecked();
    c.warehouses = chkbox8->isChecked();
    c.attendance = chkbox11->isChecked() && settings::on(settings::named::attendanceUpload, g.flags);
    // A restricted option is never uploaded, whatever its box says.
    namespace n = settings::named;
    // The pointers lead into the caller's choice, so clearing a flag here changes c itself.
    const std::pair<bool*, n::Switch> restricted[] = {
        {&c.sales, n::uploadNoSales},           {&c.purchases, n::uploadNoPurchases},
        {&c.members, n::uploadNoMembers},       {&c.goods, n::uploadNoGoods},
        {&c.suppliers, n::uploadNoSuppliers},   {&c.shifts, n::uploadNoShifts},
        {&c.warehouses, n::uploadNoWarehouses}, {&c.staff, n::uploadNoStaff}};
    for (const auto& [flag, restriction] : restricted)
        if (settings::on(restriction)) *flag = false;
    // Only the ranges of chosen options are read: a bad goods date does not stop a run without
    // goods. The first refused range ends the reading.
    if (c.sales && !readRange(Pchoice_x1, c.salesRange)) return false;
    if (c.purchases && !readRange(Pchoice_x2, c.purchaseRange)) return false;
    if (c.members && !readRange(Pchoice_x4, c.memberRange)) return false;
    if (c.goods && !readRange(Pchoice_x5, c.goodsRange)) return false;
    if (c.suppliers && !readRange(Pchoice_x6, c.supplierRange)) return false;
    if (c.attendance && !readRange(Pchoice_x8, c.attendanceRange)) return false;
    return true;
}

void Updsys::uploadClick() {
    // A press of the button before the timer fires would otherwise be followed by a second run.
    Timer1.stop();
    RunChoice c;
    if (!choice(c)) return;
    // Kept off during the run so that the button cannot start another one inside it.
    Scmdbtn3->setEnabled(false);
    lastEnd = uploadRun(session(), c, &ui::showOutcome, [this](const std::string& line) {
        progress->setText(QString::fromStdString(line));
        // setText only schedules the drawing; repaint shows the line at once, without waiting for
        // the event loop.
        progress->repaint();
    });
    Scmdbtn3->setEnabled(true);
    progress->clear();
    // A run that ended otherwise leaves the window open, in automatic mode too, with the button
    // usable again and no closing message.
    if (lastEnd != RunEnd::Finished) return;
    if (automk == 1)
        done(0);
    else
        core::msgbox("S 上傳處理結束!");
}

}  // namespace hd::cloud
