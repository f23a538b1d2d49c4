#include "tiles/windows.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "cashier/keypad_kit.h"
#include "core/named/basic.h"
#include "platform/text/qtext.h"
#include "tiles/bomadd_window.h"
#include "tiles/sale_windows.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/window_table.h"
#include "ui/style.h"

namespace hd::tiles {

namespace {

Decimal typed(const QLineEdit* box) {
    return Decimal::parse(box->text().trimmed().toStdString()).value_or(Decimal());
}

QLineEdit* entryBox(QWidget* parent, const char* name, const cashier::EntryLimit& limit,
                    const QString& caption, int shown) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    b->setMinimumHeight(48);
    b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::setPixelFont(b, ui::kTouchTextPx);
    cashier::holdEntry(b, limit, caption, shown);
    return b;
}

// 取消 and 確定 of a window, at `row` in columns `col` and `col` + 1.
void okAndCancel(ui::StdForms& w, QGridLayout* lay, int row, int col, int width, std::function<void()> ok,
                 std::function<void()> cancel) {
    QPushButton* c = ui::touchButton(w.Form1(), "cancelbtn", "取消", width, 64);
    QPushButton* o = ui::touchButton(w.Form1(), "okbtn", "確定", width, 64);
    o->setStyleSheet(ui::confirmButtonStyle());
    QObject::connect(c, &QPushButton::clicked, &w, std::move(cancel));
    QObject::connect(o, &QPushButton::clicked, &w, std::move(ok));
    lay->addWidget(c, row, col);
    lay->addWidget(o, row, col + 1);
}

}  // namespace

// ---------------------------------------------------------------- the process form

ProcessWindow::ProcessWindow(const QString& name, ProcessForm form, QWidget* parent)
    : StdForms(name, parent, cashier::callerSessionOf(parent)), form_(std::move(form)) {
    QGridLayout* lay = cashier::keypadFrame(*this, "加工項目選擇");
    lay->addWidget(cashier::keypadTitle(Form1(), "加工項目選擇  " + q(form_.goodname)), 0, 0, 1, 4);
    items_ = new QTableWidget(static_cast<int>(form_.items.size()), 3, Form1());
    items_->setObjectName("grid1");
    items_->setHorizontalHeaderLabels({"選擇", "加工項目", "規格說明"});
    items_->verticalHeader()->hide();
    items_->verticalHeader()->setDefaultSectionSize(ui::kTouchRow);
    items_->horizontalHeader()->setStretchLastSection(true);
    items_->setColumnWidth(0, 70);
    items_->setColumnWidth(1, 220);
    ui::setPixelFont(items_, 20);
    for (int r = 0; r < static_cast<int>(form_.items.size()); ++r) {
        const ProcessItem& it = form_.items[static_cast<size_t>(r)];
        auto* pick = new QCheckBox(items_);
        pick->setObjectName(QString("chomk%1").arg(r + 1));
        pick->setChecked(it.chomk == 1);
        pick->setStyleSheet("QCheckBox::indicator { width: 32px; height: 32px; }");
        items_->setCellWidget(r, 0, pick);
        auto* name = new QTableWidgetItem(q(it.mkname));
        name->setFlags(Qt::ItemIsEnabled);
        items_->setItem(r, 1, name);
        items_->setItem(r, 2, new QTableWidgetItem(q(it.mkspec)));
    }
    items_->setMinimumSize(560, 300);
    lay->addWidget(items_, 1, 0, 1, 4);
    lay->addWidget(ui::touchLabel(Form1(), "qtylabel", "數量"), 2, 0);
    qty_ = entryBox(Form1(), "qtybox", cashier::kQuantityEntry, "數量", settings::quantityDecimals());
    qty_->setText(q(form_.lnTradeqty.toString()));
    lay->addWidget(qty_, 2, 1);
    lay->addWidget(ui::touchLabel(Form1(), "amountlabel", "金額"), 2, 2);
    amount_ = entryBox(Form1(), "amountbox", cashier::kMoneyEntry, "金額", settings::amountDecimals());
    amount_->setText(q(form_.lnSaleprice.toString()));
    lay->addWidget(amount_, 2, 3);
    okAndCancel(
        *this, lay, 3, 2, 130, [this] { okClick(); }, [this] { cancelClick(); });
    adjustSize();
}

void ProcessWindow::okClick() {
    for (int r = 0; r < items_->rowCount(); ++r) {
        ProcessItem& it = form_.items[static_cast<size_t>(r)];
        it.chomk = static_cast<QCheckBox*>(items_->cellWidget(r, 0))->isChecked() ? 1 : 0;
        it.mkspec = items_->item(r, 2) ? items_->item(r, 2)->text().toStdString() : std::string();
    }
    form_.lnPrtradeqty = typed(qty_);
    form_.lnPramount = typed(amount_);
    form_.lnCancelmk = 1;
    pkeyvalue = toVariables(form_);
    done(1);
}

void ProcessWindow::cancelClick() {
    form_.lnCancelmk = 0;
    pkeyvalue = toVariables(form_);
    done(0);
}

// ---------------------------------------------------------------- the tare window

TareWindow::TareWindow(QWidget* parent) : StdForms("gettare", parent, cashier::callerSessionOf(parent)) {
    QGridLayout* lay = cashier::keypadFrame(*this, "載具重量");
    lay->addWidget(cashier::keypadTitle(Form1(), "載具重量"), 0, 0, 1, 3);
    box_ = entryBox(Form1(), "text1", cashier::kQuantityEntry, "載具重量", settings::quantityDecimals());
    lay->addWidget(box_, 1, 0, 1, 3);
    const char* keys[] = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "0", ".", "←"};
    for (int i = 0; i < 12; ++i) {
        const QString caption = QString::fromUtf8(keys[i]);
        QPushButton* b = ui::touchButton(Form1(), QString("key%1").arg(i + 1), caption, 96, 64);
        connect(b, &QPushButton::clicked, this, [this, caption] { key(caption); });
        lay->addWidget(b, 2 + i / 3, i % 3);
    }
    okAndCancel(
        *this, lay, 6, 1, 96, [this] { okClick(); }, [this] { cancelClick(); });
    adjustSize();
}

void TareWindow::key(const QString& caption) {
    QString t = box_->text();
    if (caption == "←")
        t.chop(1);
    else
        t += caption;
    // What the box cannot take (a second point, a fourth decimal) is not typed.
    int at = 0;
    if (t.isEmpty() || box_->validator()->validate(t, at) != QValidator::Invalid) box_->setText(t);
}

void TareWindow::okClick() {
    answer_ = typed(box_);
    pkeyvalue = QVariantMap{{"lnGw", q(answer_.toString())}};
    done(1);
}

void TareWindow::cancelClick() {
    answer_ = Decimal();
    pkeyvalue = QVariantMap{{"lnGw", "0"}};
    done(0);
}

void registerWindows() {
    for (const char* name : {"prbom1", "prbom1k"})
        ui::registerWindow(name, "加工項目選擇", [name](QWidget* parent, const QVariantList& args) {
            ProcessWindow w(name, fromVariables(args.value(0).toMap()), parent);
            return w.run();
        });
    ui::registerWindow("gettare", "載具重量", [](QWidget* parent, const QVariantList&) {
        TareWindow w(parent);
        return w.run();
    });
    registerSaleWindows();
    registerKitWindow();
}

}  // namespace hd::tiles
