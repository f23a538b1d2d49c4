/*
 * Builds three dialogs that list invoices from a date range in a grid and then print them, export
 * them or upload them. The base constructor lays out the shared filters, and each derived
 * constructor then creates a work table, binds the grid to it and adds its own buttons. A load
 * handler turns the filters into criteria through typedCriteria, fills the work table and only
 * then redraws the grid. The export and upload windows keep their ticks in the table's selmk
 * field, so the send routines get the table's alias rather than a list of rows. An empty listAlias
 * means the table could not be created, and the handlers that need it then return without doing
 * anything.
 */
#include "invoices/invoice_range_windows.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "core/numbers.h"
#include "core/settings_file.h"
#include "core/tables.h"
#include "core/task.h"
#include "invoices/backoffice_kit.h"
#include "invoices/einvoice_xml.h"
#include "invoices/invoice_list.h"
#include "invoices/provider_component.h"
#include "invoices/recpseq_window.h"
#include "invoices/window_kit.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/controls/range_selectors.h"
#include "ui/controls/small_classes.h"
#include "ui/dialogs/calendar.h"
#include "ui/dialogs/ebook.h"
#include "ui/dialogs/hintform1.h"
#include "ui/forms/adjust.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/tutorial.h"
#include "ui/forms/window_table.h"
#include "ui/grids/listgrid.h"
#include "ui/reports/prtseter.h"
#include "ui/reports/report_dispatch.h"
#include "ui/reports/report_window.h"
#include "ui/web/web_page.h"

namespace hd::invoices {

using ui::pictureRow;

// ---------------------------------------------------------------- the range windows

InvoiceRangeWindow::InvoiceRangeWindow(const QString& name, const QString& title, QWidget* parent)
    : StdForms(name, parent) {
    setWindowTitle(title);
    pcondflag = 3;
    pxytype = 5;
    // Derived windows share this layout: they put their list in row 3, give that row the stretch,
    // and place buttons from row 4 down. Another shared filter row here would mean moving all of
    // those.
    grid = new QGridLayout(Form1());
    grid->setContentsMargins(16, 10, 16, 10);
    grid->setVerticalSpacing(8);
    grid->addWidget(windowHeading(Form1(), title), 0, 0, 1, 4, Qt::AlignHCenter);

    dates = new ui::PChoiceX(Form1());
    dates->Slabel1->setCaption("交易日期 從");
    // Only the end date is filled in. The start stays blank, which typedCriteria accepts as a
    // range with no lower limit.
    dates->xendno->setText(shownDate(core::globals()._xtoday));
    grid->addWidget(dates, 1, 0, 1, 2);
    grid->addLayout(ui::calendarPictures(*this, [this](bool end) { dateClick(end); }), 1, 2, 1, 2);

    auto* shiftRow = new QHBoxLayout;
    shiftBox = touchBox(Form1(), "schno", 10);
    // Text gets in through shiftClick, already trimmed, which is why typedCriteria can take it as
    // it stands.
    shiftBox->setReadOnly(true);
    shiftBox->setFixedWidth(170);
    QPushButton* shiftPic = ui::touchButton(Form1(), "shiftpic", "查", 64, 44);
    QLabel* shiftCaption = fieldCaption(Form1(), "班別選擇");
    // Erecpup1 hides the shift controls by looking up the names shiftcaption, schno and shiftpic.
    // A renamed control would not be found there and would simply stay visible.
    shiftCaption->setObjectName("shiftcaption");
    shiftRow->addWidget(shiftCaption);
    shiftRow->addWidget(shiftBox);
    shiftRow->addWidget(shiftPic);
    shiftRow->addSpacing(24);
    shiftRow->addWidget(fieldCaption(Form1(), "發票狀態"));
    inForce = new QRadioButton("交易發票", Form1());
    voided = new QRadioButton("作廢發票", Form1());
    inForce->setObjectName("opt1");
    voided->setObjectName("opt2");
    // The group is exclusive, so checking one button unchecks the other. The rest of the code can
    // therefore ask voided alone and take unchecked to mean in force.
    auto* group = new QButtonGroup(this);
    for (QRadioButton* b : {inForce, voided}) {
        ui::setPixelFont(b, 20);
        group->addButton(b);
        shiftRow->addWidget(b);
    }
    // Set before a derived constructor connects to voided, so this first choice sets off no
    // clearing or reloading.
    inForce->setChecked(true);
    shiftRow->addStretch(1);
    grid->addLayout(shiftRow, 2, 0, 1, 4);
    grid->setColumnStretch(3, 1);

    ui::trackKeyboardInput(*this, dates->xbeginno, "交易日期 從");
    ui::trackKeyboardInput(*this, dates->xendno, "交易日期 至");
    connect(shiftPic, &QPushButton::clicked, this, &InvoiceRangeWindow::shiftClick);
    // Both pickers are held as replaceable functions, and dateClick and shiftClick reach the
    // dialogs only through them. Another picker can be put in without touching the handlers.
    pickDate = [this](const Date& d) { return ui::Calendar::pick(d, this, &session()); };
    pickShift = [this] { return ui::pickedKey(this, "seekpossch", QString(20, ' ')); };
    resize(1016, 728);
}

// The work table lives as long as the window. The alias is checked against the session first,
// because creation may have failed or the table may already be closed.
InvoiceRangeWindow::~InvoiceRangeWindow() {
    if (!listAlias.empty() && session().used(listAlias)) core::erasetemp(session(), listAlias);
}

void InvoiceRangeWindow::initFormSet() {
    puserright = "1111111111";
}

// Gives null when Form1 has no button of that name, so callers must check the result unless they
// know the window has it.
QPushButton* InvoiceRangeWindow::picture(const QString& name) const {
    return Form1()->findChild<QPushButton*>(name);
}

void InvoiceRangeWindow::clearClick() {
    if (!listAlias.empty()) ui::clearReportWork(session(), QString::fromStdString(listAlias), list);
}

// Flips selmk between 0 and 1 for one row. The row is made current first because the read and the
// replace name no row: they act on the record the cursor stands on. It is made current again after
// the reload so that the user keeps their place.
void InvoiceRangeWindow::toggle(int row) {
    if (listAlias.empty() || row < 0) return;
    list->setCurrent(row);
    db::Cursor& c = session().at(listAlias);
    c.replace("selmk", db::Value(c.num("selmk").isZero() ? 1 : 0));
    list->reload();
    list->setCurrent(row);
}

void InvoiceRangeWindow::dateClick(bool end) {
    ui::pickDateInto(end ? dates->xendno : dates->xbeginno, pickDate);
}

// A cancelled picker answers with an empty string, which empties the box. That is also how a shift
// chosen earlier is taken off the filter again.
void InvoiceRangeWindow::shiftClick() {
    const QString name = pickShift ? pickShift() : QString();
    shiftBox->setText(QString::fromStdString(std::string(cp950::trim(name.toStdString()))));
}

std::optional<InvoiceListCriteria> InvoiceRangeWindow::typedCriteria() {
    // Must come before any field is read, so that an entry still being typed is part of the
    // criteria.
    commitPendingInput();
    core::Globals& g = core::globals();
    core::Outcome refusal;
    InvoiceListCriteria c;
    const std::string from = dates->xbeginno->text().trimmed().toStdString();
    // A blank start skips parsing and leaves c.from unset. Text that cannot be parsed is
    // different: it shows the refusal, puts the focus back on the field and gives no criteria at
    // all.
    if (!from.empty()) {
        c.from = g.parseDate(from, &refusal);
        if (!c.from) {
            core::msgbox(refusal);
            dates->xbeginno->setFocus();
            return std::nullopt;
        }
    }
    // The end date has no such exception for blank: whatever the field holds goes to parseDate,
    // and a failure stops the load. c.to can therefore be a plain date while c.from is optional.
    const std::optional<Date> to = g.parseDate(dates->xendno->text().trimmed().toStdString(), &refusal);
    if (!to) {
        core::msgbox(refusal);
        dates->xendno->setFocus();
        return std::nullopt;
    }
    c.to = *to;
    c.schno = shiftBox->text().toStdString();
    c.voided = voided->isChecked();
    c.prepay = settings::prepayWizard();
    return c;
}

// ---------------------------------------------------------------- chkrecp

Chkrecp::Chkrecp(QWidget* parent) : InvoiceRangeWindow("chkrecp", "發票明細查詢系統", parent) {
    session().use("CHKRECP_TV", "chkrecp_tv");
    // Gives an empty alias when the table cannot be created. The grid is still built but left
    // unbound, so the layout and buttons below need no special case.
    listAlias = createInvoiceList(session(), &ui::showOutcome);
    list = new ui::ListGrid(Form1(), "grid1");
    if (!listAlias.empty())
        list->bind(session(), listAlias,
                   {{"發票日期", "tradedate", 150},
                    {"班別", "schno", 140},
                    {"帳單編號", "tradeno", 180},
                    {"發票號碼", "recpno", 180},
                    amountColumn("發票金額", 180)});
    list->setMinimumHeight(300);
    grid->addWidget(list, 3, 0, 1, 4);
    grid->setRowStretch(3, 1);

    prtseter = new ui::PrtSeter(Form1());
    // The print panel starts hidden and hands its choices to runReport through this callback. It
    // has to exist before reportPictures, which is given the pointer.
    prtseter->runbtn = [this](int k, int b, int e, const QString& x) { runReport(k, b, e, x); };
    prtseter->hide();
    grid->addWidget(prtseter, 6, 0, 1, 4);
    grid->addLayout(ui::reportPictures(*this, list, prtseter,
                                       {{"iload", "資料代入", [this] { loadClick(); }},
                                        {"iclear", "清除資料", [this] { clearClick(); }},
                                        "chkrecp"}),
                    4, 0, 1, 4);
    ui::listTakesKeyboardTarget(*this, list);
}

void Chkrecp::loadClick() {
    const std::optional<InvoiceListCriteria> c = typedCriteria();
    // Without criteria the user has already seen the message, and the list loaded before stays as
    // it was.
    if (!c || listAlias.empty()) return;
    loadInvoiceList(session(), listAlias, *c);
    list->reload();
    list->first();
}

void Chkrecp::runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) {
    if (listAlias.empty()) return;
    // The filters go to the report as text, so a blank start date or shift arrives as an empty
    // string. The amount decimals are read from the settings on each run.
    report::Values vars = ui::decimalValues();
    vars["ldBdate"] = dates->xbeginno->text().trimmed();
    vars["ldEdate"] = dates->xendno->text().trimmed();
    vars["lcSchno"] = shiftBox->text().trimmed();
    vars["lcRecptype"] = voided->isChecked() ? QString("作廢發票") : QString("交易發票");
    vars["nAmodec"] = settings::amountDecimals();
    ui::printReportWork(*this, QString::fromStdString(listAlias), list, lnPrint, "rpchkrecp", lnBpageno,
                        lnEpageno, lcXr2exp_prg, vars);
}

// ---------------------------------------------------------------- erecpupt

Erecpupt::Erecpupt(QWidget* parent) : InvoiceRangeWindow("erecpupt", "電子發票傳輸系統", parent) {
    listAlias = createExportList(session(), &ui::showOutcome);
    list = new ui::ListGrid(Form1(), "grid1");
    // The inner function keeps the bare pointer and runs whenever a cell is drawn, long after this
    // constructor has ended. Pass string literals only; a pointer into a temporary string would
    // dangle.
    auto tick = [](const char* field) {
        return [field](db::Cursor& c) { return c.num(field).isZero() ? QString() : QStringLiteral("✔"); };
    };
    if (!listAlias.empty())
        list->bind(
            session(), listAlias,
            {{"發票日期", "tradedate", 120},
             {"班別", "schno", 100},
             {"帳單編號", "tradeno", 130},
             {"單據類別", "ttype", 90},
             {"發票號碼", "recpno", 130},
             amountColumn("發票金額", 130),
             {.header = "已傳",
              .field = "",
              .width = 70,
              .expr =
                  [this](db::Cursor& c) {
                      // Voided and in-force invoices keep separate sent marks. The choice follows
                      // loadedVoided at drawing time, so the flag has to be right before the grid
                      // is reloaded.
                      return c.num(loadedVoided ? "btransmk" : "transmk").isZero() ? QString()
                                                                                   : QStringLiteral("✔");
                  },
              .align = Qt::AlignCenter},
             {.header = "選擇", .field = "", .width = 70, .expr = tick("selmk"), .align = Qt::AlignCenter}});
    list->setMinimumHeight(300);
    grid->addWidget(list, 3, 0, 1, 4);
    grid->setRowStretch(3, 1);
    auto* pics = new QVBoxLayout;
    pics->addLayout(pictureRow(*this, {{"readbtn", "資料代入", [this] { loadClick(); }},
                                       {"clearbtn", "清除資料", [this] { clearClick(); }},
                                       {"selectall", "全選", [this] { selectAllClick(); }},
                                       {"trsbtn", "轉檔", [this] { transferClick(); }},
                                       {"ptop", "最前", [this] { list->first(); }},
                                       {"ppageup", "上頁", [this] { list->pageUp(); }},
                                       {"ppagedown", "下頁", [this] { list->pageDown(); }},
                                       {"pend", "最後", [this] { list->last(); }}}));
    pics->addLayout(
        pictureRow(*this, {{"keyboard", "鍵盤", [this] { ui::keyboardButton(*this); }},
                           {"help", "說明", [this] { ui::Ebook::help(windowTitle(), this, &session()); }},
                           {"teach", "教學", [] { ui::openTutorial("erecpupt"); }},
                           {"closebtn", "離開", [this] { done(QDialog::Accepted); }}}));
    grid->addLayout(pics, 4, 0, 1, 4);
    connect(list, &ui::ListGrid::cellClicked, this, [this](int row, int col) {
        pobjname.clear();
        pobjlabel.clear();
        // Columns count from 0: the date is 0, the amount 5, the sent mark 6 and the tick 7. A
        // column added or removed before the tick must change this number too.
        if (col == 7) toggle(row);
    });
    // A list loaded for one state is never sent as the other.
    connect(voided, &QRadioButton::toggled, this, [this] {
        // The signal fires both when voided gains the check and when it loses it, so one
        // connection covers both directions. An empty list is left alone.
        if (!listAlias.empty() && session().at(listAlias).recCount() > 0) clearClick();
    });
}

void Erecpupt::loadClick() {
    const std::optional<InvoiceListCriteria> c = typedCriteria();
    if (!c || listAlias.empty()) return;
    // Set only once the criteria are accepted, and before the reload that draws the sent marks
    // from it. transferClick later passes the same flag, so the run matches the rows that were
    // loaded.
    loadedVoided = c->voided;
    loadExportList(session(), listAlias, *c);
    list->reload();
    list->first();
}

void Erecpupt::selectAllClick() {
    if (listAlias.empty()) return;
    db::Cursor& c = session().at(listAlias);
    // With no rows there is no first record for the next step to read.
    if (c.recCount() == 0) return;
    // The first row decides for the whole list. Ticks of 0, 1, 1 become 1, 1, 1, while 1, 0, 0
    // become 0, 0, 0, so pressing the button again reverses it.
    c.goTop();
    const int to = c.num("selmk").isZero() ? 1 : 0;
    session().execute(db::Sql("UPDATE ") + session().ident(listAlias) + R"( SET "selmk" = ?)",
                      {static_cast<int64_t>(to)});
    // The UPDATE goes straight to the table, past the open cursor. The cursor has to fetch its
    // rows again before the grid redraws, or the old ticks would still show.
    c.requery();
    list->reload();
    list->first();
}

void Erecpupt::transferClick() {
    if (listAlias.empty()) return;
    core::Globals& g = core::globals();
    const Decimals d{settings::quantityDecimals(), settings::priceDecimals(), settings::amountDecimals(), 0};
    // The run keeps this thread busy, so the callback lets pending events through to keep the
    // window painted. User input is held back meanwhile, so a click cannot start a second run or
    // clear the list in the middle of this one.
    const ExportResult r = transferInvoices(
        session(), listAlias, loadedVoided, d, XmlFolders::fromSettings(), g.workDir.string(),
        [](const std::string&) { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    ui::showOutcome(exportMessage(r));
    // A run that wrote nothing keeps its list, so that it can be sent again once the folder is put right.
    if (r.written > 0) clearClick();
}

// ---------------------------------------------------------------- erecpup1

Erecpup1::Erecpup1(QWidget* parent) : InvoiceRangeWindow("erecpup1", "發票上傳作業", parent) {
    // No shift here: the range and the kind only, both dates today.
    for (const char* name : {"shiftcaption", "schno", "shiftpic"})
        if (QWidget* w = Form1()->findChild<QWidget*>(name)) w->hide();
    // Replaces the blank start left by the base. The user can still empty the field, and loadClick
    // then passes a default Date.
    dates->xbeginno->setText(shownDate(core::globals()._xtoday));
    listAlias = createUploadList(session(), &ui::showOutcome);
    list = new ui::ListGrid(Form1(), "grid1");
    auto tick = [](const char* field) {
        return [field](db::Cursor& c) {
            return c.num(field).isZero() ? QStringLiteral("☐") : QStringLiteral("☑");
        };
    };
    // These columns format the number themselves, so field stays empty and expr does the work.
    // getcomma lays the amount out in a width of 14, and the trim takes off the padding so that
    // the right alignment holds. As with tick, the field name must be a literal.
    auto amount = [](const char* header, const char* field, int width) {
        return ui::GridColumn{.header = header,
                              .field = "",
                              .width = width,
                              .expr =
                                  [field](db::Cursor& c) {
                                      return QString::fromStdString(std::string(cp950::trim(
                                          core::getcomma(c.num(field), 14, settings::amountDecimals()))));
                                  },
                              .align = Qt::AlignRight | Qt::AlignVCenter};
    };
    if (!listAlias.empty())
        list->bind(
            session(), listAlias,
            {{.header = "選取", .field = "", .width = 50, .expr = tick("selmk"), .align = Qt::AlignCenter},
             {"發票日期", "tradedate", 100},
             {"客戶統編", "idno", 100},
             {"班別", "schno", 60},
             {"帳單編號", "tradeno", 100},
             {"發票號碼", "recpno", 116},
             amount("外加稅金", "tax", 80),
             amount("未稅金額", "amount", 90),
             amount("發票金額", "tamount", 90),
             {.header = "已上傳",
              .field = "",
              .width = 64,
              .expr =
                  [this](db::Cursor& c) {
                      return c.num(voided->isChecked() ? "btransmk" : "transmk").isZero()
                                 ? QStringLiteral("☐")
                                 : QStringLiteral("☑");
                  },
              .align = Qt::AlignCenter},
             {.header = "已列",
              .field = "",
              .width = 52,
              .expr = tick("prtmark"),
              .align = Qt::AlignCenter}});
    list->setMinimumHeight(300);
    grid->addWidget(list, 3, 0, 1, 4);
    grid->setRowStretch(3, 1);
    // Stays empty until an upload runs; uploadClick writes the progress here and clears it at the
    // end. It takes row 4, which puts the buttons in row 5.
    note = fieldCaption(Form1(), "");
    note->setObjectName("note");
    grid->addWidget(note, 4, 0, 1, 4);
    auto* pics = new QVBoxLayout;
    pics->addLayout(pictureRow(*this, {{"readbtn", "資料代入", [this] { loadClick(); }},
                                       {"clearbtn", "清除資料", [this] { clearClick(); }},
                                       {"upload", "上傳", [this] { uploadClick(); }},
                                       {"allchoice", "全選", [this] { tickAll(true); }},
                                       {"allcancel", "全取消", [this] { tickAll(false); }},
                                       {"ptop", "最前", [this] { list->first(); }},
                                       {"ppageup", "上頁", [this] { list->pageUp(); }}}));
    pics->addLayout(
        pictureRow(*this, {{"ppagedown", "下頁", [this] { list->pageDown(); }},
                           {"pend", "最後", [this] { list->last(); }},
                           {"keyboard", "鍵盤", [this] { ui::keyboardButton(*this); }},
                           {"help", "說明", [this] { ui::Ebook::help(windowTitle(), this, &session()); }},
                           {"teach", "教學", [] { ui::openTutorial("erecpup1"); }},
                           {"closebtn", "離開", [this] { done(QDialog::Accepted); }}}));
    grid->addLayout(pics, 5, 0, 1, 4);
    connect(list, &ui::ListGrid::cellClicked, this, [this](int row, int col) {
        pobjname.clear();
        pobjlabel.clear();
        // The tick is the first column here, not the eighth as in the export window.
        if (col == 0) toggle(row);
    });
    // The uploaded column picks its field by the checked state, so a change of state needs a
    // redraw. The connection belongs to the grid and ends with it, so it cannot reach a grid that
    // has been destroyed.
    connect(voided, &QRadioButton::toggled, list, [this] { list->reload(); });
    // The component is made once, when the window opens, from the link settings.
    const std::string base = settings::einvoiceAddress();
    const std::string mode = ProviderIdentity::fromSettings().mode;
    // The address and mode are captured by value because the locals end with this constructor.
    // They stay as they were when the window opened, while uploadClick reads the provider identity
    // again for each run.
    component = [base, mode](const std::string& xml) { return componentUpload(base, mode, xml); };
    showSummary = [this](const QString& text) {
        ui::HintForm1 w(text, this, &session());
        w.exec();
    };
}

void Erecpup1::loadClick() {
    const std::optional<InvoiceListCriteria> c = typedCriteria();
    if (!c || listAlias.empty()) return;
    const bool prepay = settings::prepayWizard();
    if (loadUploadList(session(), listAlias, c->from.value_or(Date()), c->to, c->voided, prepay) == 0) {
        core::msgbox("S查無資料");
        return;
    }
    list->reload();
    list->first();
}

// The direction comes from the button, so no row has to be read first. On an empty table the
// UPDATE matches nothing, which is why there is no count check here.
void Erecpup1::tickAll(bool on) {
    if (listAlias.empty()) return;
    session().execute(db::Sql("UPDATE ") + session().ident(listAlias) + R"( SET "selmk" = ?)",
                      {static_cast<int64_t>(on ? 1 : 0)});
    session().at(listAlias).requery();
    list->reload();
    list->first();
}

void Erecpup1::uploadClick() {
    if (listAlias.empty()) return;
    const UploadSummary sum =
        uploadInvoices(session(), listAlias, voided->isChecked(), decimalsInForce(),
                       ProviderIdentity::fromSettings(), component, [this](const std::string& text) {
                           // Setting the text only schedules a repaint. Without the call that
                           // follows, the label would not change until the whole upload had ended.
                           note->setText(QString::fromStdString(text));
                           QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                       });
    // Cleared before the summary opens, because that dialog blocks until it is closed and the last
    // progress text would otherwise stay visible behind it.
    note->clear();
    if (showSummary) showSummary(QString::fromStdString(sum.text));
}

}  // namespace hd::invoices
