#include "bookings/venue_windows.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "bookings/reads.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/tables.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/range_selectors.h"
#include "ui/dialogs/ebook.h"
#include "ui/forms/adjust.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/reports/prtseter.h"
#include "ui/reports/report_dispatch.h"
#include "ui/style.h"

namespace hd::bookings {

namespace {

QLabel* caption(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    ui::setPixelFont(l, 18);
    return l;
}

QLabel* shownBox(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setMinimumWidth(180);
    l->setMinimumHeight(40);
    l->setStyleSheet(ui::fieldStyle(18));
    return l;
}

std::string bare(const QString& s) {
    return std::string(cp950::rtrim(s.toStdString()));
}

// A picked code goes into its box, which takes the focus either way.
void putPick(ui::InputBox* box, const QString& answer) {
    if (answer != ui::kNoShow && !cp950::trim(answer.toStdString()).empty())
        box->typeText(QString::fromStdString(bare(answer)));
    box->setFocus();
}

}  // namespace

// ---------------------------------------------------------------- rsalcadd

Rsalcadd::Rsalcadd(db::DataSession& callerSession, QWidget* parent)
    : StdForms("rsalcadd", parent, &callerSession) {
    setWindowTitle("整批預約產生處理");
    pcondflag = 3;
    pxytype = 5;
    auto* lay = new QGridLayout(Form1());
    lay->setContentsMargins(18, 12, 18, 12);
    lay->setHorizontalSpacing(10);
    lay->setVerticalSpacing(12);
    lay->addWidget(ui::touchLabel(Form1(), "title", "整批預約產生處理", 26), 0, 0, 1, 6);
    buildBoxes();
    layOutRowsAndButtons(lay);
    bindPictures();
    resize(900, 520);
}

void Rsalcadd::buildBoxes() {
    auto keyBox = [&](const char* name, const ui::KeyLookupOptions& o) {
        auto* b = new ui::BGetKey(Form1(), name);
        static_cast<ui::KeyLookupOptions&>(*b) = o;
        ui::setPixelFont(b, 18);
        b->setMinimumHeight(40);
        return b;
    };
    auto textBox = [&](const char* name, int width) {
        auto* b = new ui::STextBox(Form1(), name);
        b->setMaxLength(width);
        ui::setPixelFont(b, 18);
        b->setMinimumHeight(40);
        return b;
    };
    ctmno = keyBox("ctmno", ui::keyLookup("seekctm", "ctm", "ctmno", "ctmn"));
    goodno = keyBox("goodno", ui::keyLookup("seekgoodp", "goods", "goodno", "goodn"));
    // The double click of a key box answers through the picker like the picture beside it, and a
    // code picked there counts as the whole stored code.
    for (ui::BGetKey* b : {ctmno, goodno}) {
        const QString form = b->pshowform;
        b->picker = [this, b, form](const ui::PickCall& c) {
            const QString a = ui::openPickWindow(form, {}, c);
            if (a != ui::kNoShow) picked_.remember(b, a);
            return a;
        };
    }
    from = textBox("bdate", 10);
    to = textBox("edate", 10);
    brtno = textBox("brtno", 10);
    ertno = textBox("ertno", 20);
    showDate(from, core::globals()._xtoday);
    showDate(to, core::globals()._xtoday);
    ctmname = shownBox(Form1(), "ctmname");
    goodname = shownBox(Form1(), "goodname");
    rbtime = shownBox(Form1(), "rbtime");
    retime = shownBox(Form1(), "retime");
    memberPic = sidePicture(Form1(), "memberpic", "查");
    goodsPic = sidePicture(Form1(), "goodspic", "查");
    fromPic = sidePicture(Form1(), "frompic", "曆");
    toPic = sidePicture(Form1(), "topic", "曆");
    firstSlotPic = sidePicture(Form1(), "brtnopic", "查");
    lastSlotPic = sidePicture(Form1(), "ertnopic", "查");
}

void Rsalcadd::layOutRowsAndButtons(QGridLayout* lay) {
    struct Row {
        const char* label;
        QLineEdit* box;
        QPushButton* pic;
        const char* shownLabel;
        QWidget* shown;
    };
    const Row rows[] = {{"會員代號", ctmno, memberPic, "會員名稱", ctmname},
                        {"品項代號", goodno, goodsPic, "品項名稱", goodname},
                        {"預約日期", from, fromPic, "至", nullptr},
                        {"起始時段", brtno, firstSlotPic, "時間(起)", rbtime},
                        {"終止時段", ertno, lastSlotPic, "時間(迄)", retime}};
    int r = 1;
    for (const Row& x : rows) {
        lay->addWidget(caption(Form1(), x.label), r, 0);
        lay->addWidget(x.box, r, 1);
        lay->addWidget(x.pic, r, 2);
        lay->addWidget(caption(Form1(), x.shownLabel), r, 3);
        if (x.shown) lay->addWidget(x.shown, r, 4);
        ui::trackKeyboardInput(*this, x.box, x.label);
        ++r;
    }
    lay->addWidget(to, 3, 4);
    lay->addWidget(toPic, 3, 5);
    ui::trackKeyboardInput(*this, to, "至");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    keyboardPic = ui::touchButton(Form1(), "keyboardpic", ui::tr2("鍵盤", "Keyboard"), 96, 56);
    cancelPic = ui::touchButton(Form1(), "cancelpic", ui::tr2("取消", "Cancel"), 96, 56);
    okPic = ui::touchButton(Form1(), "okpic", ui::tr2("確定", "OK"), 96, 56);
    for (QPushButton* b : {keyboardPic, cancelPic, okPic}) buttons->addWidget(b);
    lay->addLayout(buttons, r, 0, 1, 6);
    lay->setColumnStretch(4, 1);
}

void Rsalcadd::bindPictures() {
    connect(memberPic, &QPushButton::clicked, this, [this] {
        const QString a = pick(*this, "seekctm", ctmno, QString(10, ' '));
        if (a != ui::kNoShow) picked_.remember(ctmno, a);
        putPick(ctmno, a);
        refreshNames();
    });
    connect(goodsPic, &QPushButton::clicked, this, [this] {
        const QString a = pick(*this, "seekgoodp", goodno, QString(20, ' '));
        if (a != ui::kNoShow) picked_.remember(goodno, a);
        putPick(goodno, a);
        refreshNames();
    });
    for (auto [pic, box] : {std::pair{firstSlotPic, brtno}, std::pair{lastSlotPic, ertno}})
        connect(pic, &QPushButton::clicked, this, [this, box] {
            const QString a = pickSlotFromList(*this, "HKTIME", "lookhktime", box);
            if (cp950::trim(a.toStdString()).empty()) return;
            picked_.remember(box, a);
            putPick(box, a);
            refreshNames();
        });
    connect(fromPic, &QPushButton::clicked, this, [this] { calendarInto(*this, from); });
    connect(toPic, &QPushButton::clicked, this, [this] { calendarInto(*this, to); });
    for (QLineEdit* b : {static_cast<QLineEdit*>(ctmno), static_cast<QLineEdit*>(goodno),
                         static_cast<QLineEdit*>(brtno), static_cast<QLineEdit*>(ertno)})
        connect(b, &QLineEdit::editingFinished, this, [this] { refreshNames(); });
    connect(keyboardPic, &QPushButton::clicked, this, [this] { ui::keyboardButton(*this); });
    connect(cancelPic, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(okPic, &QPushButton::clicked, this, [this] { okClick(); });
}

void Rsalcadd::refreshNames() {
    db::Database& db = session().db();
    NameLookup member(db, "CTM", "ctmno", "ctmname"), item(db, "GOODS", "goodno", "goodname");
    ctmname->setText(QString::fromStdString(bare(QString::fromStdString(member(bare(ctmno->text()))))));
    goodname->setText(QString::fromStdString(bare(QString::fromStdString(item(bare(goodno->text()))))));
    const std::vector<Slot> all = readSlots(db, "HKTIME");
    const Slot* b = findSlot(all, brtno->text().toStdString());
    const Slot* e = findSlot(all, ertno->text().toStdString());
    rbtime->setText(b ? QString::fromStdString(b->rbtime) : QString());
    retime->setText(e ? QString::fromStdString(e->retime) : QString());
}

void Rsalcadd::okClick() {
    // A touch on OK leaves the focus where it was: the leave test of a key box runs here.
    for (ui::BGetKey* b : {ctmno, goodno})
        if (!b->check()) {
            b->setFocus();
            return;
        }
    const auto f = boxDate(from);
    if (!f) return;
    const auto t = boxDate(to);
    if (!t) return;
    const VenueBatch batch{picked_.value(ctmno).toStdString(),
                           picked_.value(goodno).toStdString(),
                           picked_.value(brtno).toStdString(),
                           picked_.value(ertno).toStdString(),
                           *f,
                           *t};
    const BatchResult r = generateVenueBatch(session().db(), batch);
    ui::showOutcome(r.message);
    if (!r.ok) return;
    pkeyvalue = r.numbers.empty() ? QString() : QString::fromStdString(r.numbers.back());
    done(QDialog::Accepted);
}

// ---------------------------------------------------------------- the report windows

BookingReport::BookingReport(const QString& name, const QString& caption, const QString& title,
                             const QString& manual, db::DataSession& callerSession, QWidget* parent)
    : StdForms(name, parent, &callerSession) {
    setWindowTitle(caption);
    pcondflag = 3;
    pxytype = 5;
    rows_ = new QVBoxLayout(Form1());
    rows_->setContentsMargins(16, 10, 16, 10);
    rows_->setSpacing(10);
    auto* head = new QHBoxLayout;
    head->addWidget(ui::touchLabel(Form1(), "titlelabel", title, 26), 1);
    keyboardPic = ui::touchButton(Form1(), "keyboardpic", ui::tr2("鍵盤", "Keyboard"), 96, 52);
    helpPic = ui::touchButton(Form1(), "helppic", ui::tr2("說明", "Help"), 96, 52);
    head->addWidget(keyboardPic);
    head->addWidget(helpPic);
    rows_->addLayout(head);
    connect(keyboardPic, &QPushButton::clicked, this, [this] { ui::keyboardButton(*this); });
    connect(helpPic, &QPushButton::clicked, this,
            [this, manual] { ui::Ebook::help(manual, this, &session()); });

    dates = new ui::PChoiceX(Form1());
    dates->Slabel1->setCaption("預約日期 從");
    auto* row = new QHBoxLayout;
    row->addWidget(dates);
    for (auto [box, name] : {std::pair{dates->xbeginno, "frompic"}, std::pair{dates->xendno, "topic"}}) {
        QPushButton* p = sidePicture(Form1(), name, "曆");
        row->addWidget(p);
        connect(p, &QPushButton::clicked, this, [this, box] { calendarInto(*this, box); });
        ui::trackKeyboardInput(*this, box, "預約日期");
    }
    row->addStretch(1);
    rows_->addLayout(row);

    printBar = new ui::PrtSeter(Form1());
    printBar->button("exportbtn")->hide();
    printBar->runbtn = [this](int k, int b, int e, const QString& x) { runReport(k, b, e, x); };
    rows_->addStretch(1);
    rows_->addWidget(printBar);
}

void BookingReport::initFormSet() {
    puserright = "1111111111";
}

ui::PChoiceW* BookingReport::addRange(const QString& caption, const ui::KeyLookupOptions& key,
                                      const QString& picker, int width) {
    auto* r = new ui::PChoiceW(Form1());
    r->Slabel1->setCaption(caption);
    auto* row = new QHBoxLayout;
    row->addWidget(r);
    const QString label = QString(caption).remove(" 從").trimmed();
    for (ui::BGetKey* b : {r->xbeginno, r->xendno}) {
        static_cast<ui::KeyLookupOptions&>(*b) = key;
        b->setMaxLength(width);
        b->setMinimumWidth(180);
        ui::trackKeyboardInput(*this, b, label);
        QPushButton* p = sidePicture(Form1(), b->objectName() + "pic", "查");
        row->addWidget(p);
        connect(p, &QPushButton::clicked, this,
                [this, b, picker, width] { putPick(b, pick(*this, picker, b, QString(width, ' '))); });
    }
    // The 'to' box starts at the highest key of the table.
    if (auto top = ui::presetValue(session(), key.pshowselect, key.pshowkey, 2))
        r->xendno->setText(QString::fromStdString(bare(*top)).left(width));
    row->addStretch(1);
    rows_->insertLayout(rows_->count() - 2, row);
    return r;
}

void BookingReport::addRow(QWidget* w) {
    rows_->insertWidget(rows_->count() - 2, w);
}

void BookingReport::output(const std::string& alias, int lnPrint, const QString& layout, int lnBpageno,
                           int lnEpageno, const QString& lcXr2exp_prg, report::Values vars) {
    const std::string before = session().selected();
    vars.insert(ui::decimalValues());
    int nTotpage = -1;  // counted before the output
    session().select(alias);
    session().at(alias).goTop();
    ui::xReport2(session(), lnPrint, layout, lnBpageno, lnEpageno, lcXr2exp_prg, nTotpage, vars);
    core::erasetemp(session(), alias);
    if (!before.empty() && session().used(before)) session().select(before);
}

Pdayrsalc::Pdayrsalc(db::DataSession& callerSession, QWidget* parent)
    : BookingReport("pdayrsalc", "場地預約狀況表", "場地預約狀況表", "場地預約狀況表", callerSession,
                    parent) {
    for (ui::STextBox* b : {dates->xbeginno, dates->xendno}) showDate(b, core::globals()._xtoday);
    goods = addRange("品項代號 從", ui::keyLookup("seekgoodp", "goods", "goodno", "goodn"), "seekgoodp", 10);
    auto* row = new QWidget(Form1());
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(caption(row, "分析時段"));
    columns = new ui::OpKey(row, "opkey1", 3);
    columns->setCaptions({"12段", "24段", "48段"});
    columns->setValue(1);
    h->addWidget(columns);
    h->addStretch(1);
    addRow(row);
    resize(900, 520);
}

void Pdayrsalc::runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) {
    commitPendingInput();
    const auto b = boxDate(dates->xbeginno);
    if (!b) return;
    const auto e = boxDate(dates->xendno);
    if (!e) return;
    // An empty or reversed period has no day to show.
    if (b->isEmpty() || e->isEmpty()) {
        core::msgbox("S預約日期不可為空白");
        return;
    }
    if (*e < *b) {
        core::msgbox("S預約日期區間有誤,請重新確認");
        return;
    }
    static const int kColumns[] = {12, 24, 48};
    static const char* const kLayouts[] = {"rpdayrsalc", "rpdayrsalc2", "rpdayrsalc3"};
    const int choice = std::clamp(columns->value(), 1, 3) - 1;
    const int k = kColumns[choice];
    const std::string lo = bound10(goods->xbeginno->text().toStdString()),
                      hi = bound10(goods->xendno->text().toStdString());
    const StatusGrid g = buildStatusGrid(session(), *b, *e, lo, hi, k, &ui::showOutcome);
    if (g.refusal) {
        ui::showOutcome(g.refusal);
        return;
    }
    if (g.alias.empty()) return;
    core::Globals& G = core::globals();
    report::Values v{{"lcBdayno", QString::fromStdString(G.showDate(*b))},
                     {"lcEdayno", QString::fromStdString(G.showDate(*e))},
                     {"lcBgoodno", QString::fromStdString(lo)},
                     {"lcEgoodno", QString::fromStdString(hi)}};
    for (int n = 1; n <= k; ++n) {
        const size_t i = static_cast<size_t>(n - 1);
        // A column without a slot has an empty description and an empty code, so that a layout
        // may name every column.
        v["lcRem" + QString::number(n)] = QString::fromStdString(bare(QString::fromStdString(g.rems[i])));
        v["cRtno" + QString::number(n)] = QString::fromStdString(bare(QString::fromStdString(g.codes[i])));
    }
    output(g.alias, lnPrint, kLayouts[choice], lnBpageno, lnEpageno, lcXr2exp_prg, std::move(v));
}

}  // namespace hd::bookings
