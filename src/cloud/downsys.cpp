#include "cloud/downsys.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "core/globals.h"
#include "core/lookup.h"
#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "platform/db/cursor.h"
#include "platform/db/session.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/range_selectors.h"
#include "ui/forms/adjust.h"
#include "ui/forms/function_bar.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/style.h"

namespace hd::cloud {

Downsys::Downsys(QWidget* parent) : StdForms("downsys", parent) {
    setWindowTitle("下載資料處理");
    pcondflag = 3;
    pxytype = 5;
    core::Globals& g = core::globals();
    const QString today = QString::fromStdString(g.showDate(g._xtoday));
    auto* lay = new QGridLayout(Form1());
    lay->setContentsMargins(16, 8, 16, 8);
    lay->setVerticalSpacing(6);
    auto* funbar = new ui::FunctionBar(*this, "downsys", "下載資料處理", Form1());
    funbar->addPicture("closebtn", "離開", [this] { done(0); });
    lay->addWidget(funbar, 0, 0, 1, 4);
    auto heading = [&](const char* text, int row) {
        auto* l = new QLabel(text, Form1());
        l->setStyleSheet(ui::headingStyle(20));
        lay->addWidget(l, row, 0, 1, 3);
    };
    auto box = [&](const char* name, int row) {
        auto* b = new ui::ChkBox(Form1(), name, "");
        lay->addWidget(b, row, 0, Qt::AlignRight);
        return b;
    };
    auto textRow = [&](const char* name, const char* caption, int row, QPushButton** pick) {
        auto* h = new QHBoxLayout;
        auto* l = new ui::SLabel(Form1(), QString(name) + "_label", caption);
        ui::setPixelFont(l, 18);
        auto* t = new ui::STextBox(Form1(), name);
        t->setMaxLength(20);
        ui::trackKeyboardInput(*this, t, caption);
        *pick = ui::touchButton(Form1(), QString(name) + "_pick", "選擇", 100, 40);
        h->addWidget(l);
        h->addWidget(t);
        h->addWidget(*pick);
        h->addStretch(1);
        lay->addLayout(h, row, 1, 1, 2);
        return t;
    };
    heading("參考資料", 1);
    Chkbox4 = box("Chkbox4", 2);
    Pchoice_x4 = addDateRange(*this, lay, 2, 1, "pchoice_x4", "客 戶 檔 從", "", today, &pickDate);
    Pchoice_w1 = new ui::PChoiceX(Form1(), "pchoice_w1");
    Pchoice_w1->Slabel1->setCaption("客戶代號 從");
    Pchoice_w1->Slabel2->setCaption("至");
    ui::trackKeyboardInput(*this, Pchoice_w1->xbeginno, "客戶代號 從");
    ui::trackKeyboardInput(*this, Pchoice_w1->xendno, "客戶代號 至");
    lay->addWidget(Pchoice_w1, 3, 1);
    addKeySearch(*this, lay, 3, 2, Pchoice_w1->xbeginno, Pchoice_w1->xendno, "pchoice_w1", "seekctm");
    Getkey1 = textRow("getkey1", "類　　別", 4, &Getkey1Pick);
    Chkbox5 = box("Chkbox5", 5);
    Pchoice_x5 = addDateRange(*this, lay, 5, 1, "pchoice_x5", "貨 品 檔 從", "", today, &pickDate);
    Getkey46 = textRow("getkey46", "類　　別", 6, &Getkey46Pick);
    Chkbox6 = box("Chkbox6", 7);
    Pchoice_x6 = addDateRange(*this, lay, 7, 1, "pchoice_x6", "廠 商 檔 從", "", today, &pickDate);
    int row = 8;
    for (auto [member, name, caption] :
         {std::tuple{&Chkbox7, "Chkbox7", "班別檔"}, std::tuple{&Chkbox8, "Chkbox8", "庫別檔"},
          std::tuple{&Chkbox9, "Chkbox9", "員工檔"}}) {
        *member = box(name, row);
        auto* l = new ui::SLabel(Form1(), QString(name) + "_label", caption);
        ui::setPixelFont(l, 18);
        lay->addWidget(l, row++, 1);
    }
    auto* note = new QLabel("註:參考資料下載的部份皆屬完全取代下載", Form1());
    note->setStyleSheet(ui::css("font-size:16px;color:@note;"));
    lay->addWidget(note, row++, 0, 1, 3);
    progress = new QLabel(Form1());
    progress->setObjectName("progress");
    lay->addWidget(progress, row++, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    Scmdbtn1 = ui::touchButton(Form1(), "scmdbtn1", "重新計算庫存", 180, 56);
    Scmdbtn3 = ui::touchButton(Form1(), "scmdbtn3", "下載(C)", 140, 56);
    Scmdbtn3->setShortcut(QKeySequence("Alt+C"));
    Scmdbtn5 = ui::touchButton(Form1(), "scmdbtn5", "取消", 140, 56);
    buttons->addStretch(1);
    // Shown only when sysinit.set is there as the window opens.
    Scmdbtn2 = ui::touchButton(Form1(), "scmdbtn2", "開發", 120, 56);
    Scmdbtn2->setVisible(ui::developerMachine());
    for (QPushButton* b : {Scmdbtn2, Scmdbtn1, Scmdbtn3, Scmdbtn5}) buttons->addWidget(b);
    lay->addLayout(buttons, row++, 0, 1, 3);
    lay->setColumnStretch(2, 1);
    lay->setRowStretch(row, 1);
    connect(Scmdbtn3, &QPushButton::clicked, this, &Downsys::downloadClick);
    connect(Scmdbtn1, &QPushButton::clicked, this,
            [this] { ui::showOutcome(recalculateStock(session().db()).said); });
    connect(Scmdbtn5, &QPushButton::clicked, this, [this] { done(0); });
    connect(Scmdbtn2, &QPushButton::clicked, this, &Downsys::developerClick);
    connect(Getkey1Pick, &QPushButton::clicked, this, &Downsys::memberClassClick);
    connect(Getkey46Pick, &QPushButton::clicked, this, &Downsys::goodsKindClick);
    resize(1000, 720);
}

void Downsys::memberClassClick() {
    if (!acceptsInput()) return;
    db::DataSession& s = session();
    const std::string before = s.selected();
    const std::string alias = "downclass";
    // Every class the local members carry, blank included.
    s.query(R"(SELECT DISTINCT "ctmkname" FROM "CTM" WHERE "_del" = 0 ORDER BY 1)", {}, alias,
            {{"ctmkname", db::C(20)}});
    s.select(alias);
    const QString got = ui::openPickWindow("lookctmkname", {},
                                           {this, Getkey1, QString(), 0, 0, QString::fromStdString(alias)});
    if (s.used(alias)) s.close(alias);
    if (!before.empty() && s.used(before)) s.select(before);
    if (!got.trimmed().isEmpty() && got != ui::kNoShow) Getkey1->typeText(got.trimmed());
}

void Downsys::goodsKindClick() {
    if (!acceptsInput()) return;
    db::DataSession& s = session();
    const std::string before = s.selected();
    const std::string alias = "downkinds";
    if (!core::distinctValues(s, "GOODS", "kindno", alias)) return;  // "S 查無資料" said
    s.select(alias);
    const QString got =
        ui::openPickWindow("lookkind", {}, {this, Getkey46, QString(), 0, 0, QString::fromStdString(alias)});
    if (s.used(alias)) s.close(alias);
    if (!before.empty() && s.used(before)) s.select(before);
    if (!got.trimmed().isEmpty() && got != ui::kNoShow) {
        Getkey46->typeText(got.trimmed());
        Getkey46->setFocus();
    }
}

void Downsys::developerClick() {
    ui::developerClick(*this, {"S請按確定鈕開始編譯程式01!", "S欄位名稱調整檔("});
    ui::editSiteScript("udf_download", "S自訂匯入檔(", this, "S請按確定鈕開始編譯程式01!");
}

void Downsys::initFormSet() {
    puserright = "1111111111";
    ui::ChkBox* boxes[] = {Chkbox4, Chkbox5, Chkbox6, Chkbox7, Chkbox8, Chkbox9};
    namespace n = settings::named;
    const n::Switch restricted[] = {n::downloadNoCustomers, n::downloadNoGoods,      n::downloadNoSuppliers,
                                    n::downloadNoShifts,    n::downloadNoWarehouses, n::downloadNoStaff};
    for (int i = 0; i < 6; ++i)
        if (settings::on(restricted[i])) boxes[i]->setEnabled(false);
    const bool categories = settings::on(settings::named::downloadCategories);
    for (QWidget* w : {static_cast<QWidget*>(Getkey1), static_cast<QWidget*>(Getkey46),
                       static_cast<QWidget*>(Getkey1Pick), static_cast<QWidget*>(Getkey46Pick)}) {
        w->setVisible(categories);
        if (QWidget* l = Form1()->findChild<QWidget*>(w->objectName() + "_label")) l->setVisible(categories);
    }
    for (QWidget* w : {static_cast<QWidget*>(Getkey1), static_cast<QWidget*>(Getkey1Pick)})
        w->setEnabled(!settings::on(settings::named::downloadNoCustomers));
    for (QWidget* w : {static_cast<QWidget*>(Getkey46), static_cast<QWidget*>(Getkey46Pick)})
        w->setEnabled(!settings::on(settings::named::downloadNoGoods));
}

bool Downsys::choice(DownloadChoice& c) {
    commitPendingInput();
    c.members = Chkbox4->isChecked() && Chkbox4->isEnabled();
    c.goods = Chkbox5->isChecked() && Chkbox5->isEnabled();
    c.suppliers = Chkbox6->isChecked() && Chkbox6->isEnabled();
    c.shifts = Chkbox7->isChecked() && Chkbox7->isEnabled();
    c.warehouses = Chkbox8->isChecked() && Chkbox8->isEnabled();
    c.staff = Chkbox9->isChecked() && Chkbox9->isEnabled();
    if (c.members && !readRange(Pchoice_x4, c.memberRange, true)) return false;
    if (c.goods && !readRange(Pchoice_x5, c.goodsRange, true)) return false;
    if (c.suppliers && !readRange(Pchoice_x6, c.supplierRange, true)) return false;
    c.memberFrom = Pchoice_w1->xbeginno->text().toStdString();
    c.memberTo = Pchoice_w1->xendno->text().toStdString();
    if (Getkey1->isVisible()) c.memberClass = Getkey1->text().toStdString();
    if (Getkey46->isVisible()) c.goodsKind = Getkey46->text().toStdString();
    return true;
}

void Downsys::downloadClick() {
    DownloadChoice c;
    if (!choice(c)) return;
    Scmdbtn3->setEnabled(false);
    lastEnd = downloadRun(session(), c, &ui::showOutcome, [this](const std::string& line) {
        progress->setText(QString::fromStdString(line));
        progress->repaint();
    });
    Scmdbtn3->setEnabled(true);
    progress->clear();
}

}  // namespace hd::cloud
