#include "ui/controls/dialog_kit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/globals.h"

namespace hd::ui {

QPushButton* touchButton(QWidget* parent, const QString& name, const QString& text, int width, int height) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setFixedSize(width, height);
    QFont f = b->font();
    f.setPixelSize(kTouchFontPx);
    b->setFont(f);
    return b;
}

QLabel* touchLabel(QWidget* parent, const QString& name, const QString& text, int px) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setPixelSize(px);
    l->setFont(f);
    return l;
}

QString tr2(const char* zh, const char* en) {
    return core::globals().english() ? QString::fromUtf8(en) : QString::fromUtf8(zh);
}

void setPixelFont(QWidget* w, int px) {
    QFont f = w->font();
    f.setPixelSize(px);
    w->setFont(f);
}

bool sessionAvailable(db::DataSession* callerSession) {
    const core::Globals& g = core::globals();
    return callerSession || g.data || g.session;
}

QStringList cursorColumn(db::Cursor& c, const std::string& field, int* current) {
    const bool atEnd = c.eof();
    const long long here = atEnd ? 0 : c.recno();
    QStringList out;
    int cur = -1;
    c.scan([&](db::Cursor& r) {
        if (!atEnd && r.recno() == here) cur = static_cast<int>(out.size());
        out << QString::fromStdString(r.str(field));
        return true;
    });
    if (!atEnd) c.goRecord(here);
    if (current) *current = cur;
    return out;
}

// ---------------------------------------------------------------- PickList

PickList::PickList(const QString& name, const QString& caption, const QString& title, const QString& header,
                   const QStringList& values, int current, std::function<void(const QString&)> handOver,
                   QWidget* parent, db::DataSession* callerSession)
    : StdForms(name, parent, callerSession), handOver_(std::move(handOver)) {
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    pcondflag = 3;
    pxytype = 5;

    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(16, 12, 16, 16);
    lay->setSpacing(10);
    QLabel* heading = touchLabel(Form1(), "slabel1", title, 26);
    heading->setAlignment(Qt::AlignCenter);
    lay->addWidget(heading);

    auto* body = new QHBoxLayout;
    auto* box = new QWidget(Form1());
    box->setObjectName("showgrid1");
    auto* boxLay = new QVBoxLayout(box);
    boxLay->setContentsMargins(0, 0, 0, 0);
    grid_ = new QTableWidget(box);
    grid_->setObjectName("grid1");
    grid_->setColumnCount(2);
    grid_->setColumnHidden(1, true);
    grid_->setHorizontalHeaderLabels({header, QString()});
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->horizontalHeader()->setSectionsClickable(false);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setDefaultSectionSize(kTouchRow);
    grid_->verticalHeader()->setFixedWidth(36);
    grid_->setCornerButtonEnabled(false);
    grid_->setFocusPolicy(Qt::NoFocus);  // no focus, so nothing but the marker shows the current row
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->verticalScrollBar()->setStyleSheet("QScrollBar:vertical{width:28px;}");
    QFont f = grid_->font();
    f.setPixelSize(kTouchTextPx);
    grid_->setFont(f);
    grid_->horizontalHeader()->setFont(f);
    grid_->setRowCount(static_cast<int>(values.size()));
    for (int r = 0; r < values.size(); ++r) {
        auto* item = new QTableWidgetItem(values[r]);
        item->setTextAlignment(Qt::AlignCenter);
        grid_->setItem(r, 0, item);
        grid_->setVerticalHeaderItem(r, new QTableWidgetItem(QString()));
    }
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int) { choose(row); });
    boxLay->addWidget(grid_);
    body->addWidget(box, 1);

    auto* keys = new QVBoxLayout;
    keys->setSpacing(8);
    struct Key {
        const char* name;
        const char* text;
        void (PickList::*act)();
    };
    const Key pageKeys[] = {{"cmdtop", "最前", &PickList::first},
                            {"cmdback", "上頁", &PickList::pageUp},
                            {"cmdnext", "下頁", &PickList::pageDown},
                            {"cmdbottom", "最後", &PickList::last}};
    for (const Key& k : pageKeys) {
        QPushButton* b = touchButton(Form1(), k.name, QString::fromUtf8(k.text), 120);
        connect(b, &QPushButton::clicked, this, k.act);
        keys->addWidget(b);
    }
    keys->addStretch(1);
    QPushButton* ok = touchButton(Form1(), "cmdok", QString::fromUtf8("確定"), 120);
    QPushButton* no = touchButton(Form1(), "cmdcancel", QString::fromUtf8("取消"), 120);
    connect(ok, &QPushButton::clicked, this, &PickList::chooseCurrent);
    connect(no, &QPushButton::clicked, this, &PickList::cancel);
    keys->addWidget(ok);
    keys->addWidget(no);
    body->addLayout(keys);
    lay->addLayout(body, 1);

    setFixedSize(420, 640);
    if (current >= 0 && current < grid_->rowCount()) setCurrent(current);
}

void PickList::showEvent(QShowEvent* e) {
    StdForms::showEvent(e);
    // Laid out only now: bring the current row to the middle.
    if (QTableWidgetItem* item = grid_->currentItem()) grid_->scrollToItem(item, QAbstractItemView::PositionAtCenter);
}

int PickList::currentRow() const { return grid_->currentRow(); }

void PickList::setCurrent(int row) {
    if (grid_->rowCount() == 0) return;
    row = std::clamp(row, 0, grid_->rowCount() - 1);
    if (int old = grid_->currentRow(); old >= 0 && grid_->verticalHeaderItem(old))
        grid_->verticalHeaderItem(old)->setText(QString());
    grid_->setCurrentCell(row, 0);
    if (auto* h = grid_->verticalHeaderItem(row)) h->setText(QString::fromUtf8("▶"));
    grid_->scrollToItem(grid_->item(row, 0), QAbstractItemView::PositionAtCenter);
}

int PickList::rowsPerPage() const {
    return std::max(1, grid_->viewport()->height() / std::max(1, grid_->verticalHeader()->defaultSectionSize()));
}

void PickList::choose(int row) {
    if (row < 0 || row >= grid_->rowCount()) return;
    const QString v = grid_->item(row, 0)->text();
    pkeyvalue = v;
    if (handOver_) handOver_(v);
    done(QDialog::Accepted);
}

void PickList::chooseCurrent() { choose(grid_->currentRow()); }

void PickList::cancel() {
    pkeyvalue = QString();
    done(QDialog::Rejected);
}

void PickList::first() { setCurrent(0); }
void PickList::last() { setCurrent(grid_->rowCount() - 1); }
void PickList::pageUp() {
    setCurrent(std::max(0, grid_->currentRow()) - rowsPerPage());
}
void PickList::pageDown() {
    setCurrent(std::max(0, grid_->currentRow()) + rowsPerPage());
}

}  // namespace hd::ui
