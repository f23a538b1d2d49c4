/*
 * Builds the small touch windows a sale tile opens to ask for an add-on quantity, a head count or
 * a choice from a list, and registers each under the name it is opened by. A registered function
 * builds its window from the caller's arguments, runs it and returns the answer map. OK and Cancel
 * both close through accept(), so the caller learns the outcome from the contents of the map and
 * not from how the window closed. The two counting windows share the minus and plus row, while the
 * list window serves four kinds of rows.
 */
#include "tiles/sale_windows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "core/msgbox.h"
#include "platform/text/decimal.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/window_table.h"

namespace hd::tiles {

namespace {

// The row has no parent yet; the caller's addLayout takes it over. Passing the form as context
// ends the connections with the form, so a callback holding the window's pointer cannot run after
// it is gone.
QHBoxLayout* okCancel(QWidget* form, const std::function<void()>& ok, const std::function<void()>& cancel) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    QPushButton* yes = ui::touchButton(form, "okbtn", ui::tr2("確定", "OK"), 140);
    QPushButton* no = ui::touchButton(form, "cancelbtn", ui::tr2("取消", "Cancel"), 140);
    QObject::connect(yes, &QPushButton::clicked, form, ok);
    QObject::connect(no, &QPushButton::clicked, form, cancel);
    row->addWidget(yes);
    row->addWidget(no);
    return row;
}

// The buttons only report -1 or +1. The callback keeps the count, applies its limits and rewrites
// the box. It is captured by copy because the parameter is a reference that may not outlive this
// call, while the buttons do.
QHBoxLayout* stepper(QWidget* form, QLabel* box, const std::function<void(int)>& step) {
    auto* row = new QHBoxLayout;
    QPushButton* less = ui::touchButton(form, "lessbtn", "－");
    QPushButton* more = ui::touchButton(form, "morebtn", "＋");
    QObject::connect(less, &QPushButton::clicked, form, [step] { step(-1); });
    QObject::connect(more, &QPushButton::clicked, form, [step] { step(1); });
    box->setAlignment(Qt::AlignCenter);
    box->setMinimumWidth(120);
    ui::setPixelFont(box, ui::kTouchTextPx);
    row->addStretch();
    row->addWidget(less);
    row->addWidget(box);
    row->addWidget(more);
    row->addStretch();
    return row;
}

// Text that cannot be parsed as a number counts as 0 instead of failing.
int whole(const QVariant& v) {
    return static_cast<int>(Decimal::parse(v.toString().toStdString()).value_or(Decimal()).toInt());
}

}  // namespace

AddOnPick::AddOnPick(const QVariantMap& vars, QWidget* parent) : StdForms("getitemg", parent) {
    setWindowTitle(ui::tr2("加購商品", "Add-on goods"));
    pcondflag = 3;
    // Set before anything is pressed, so a window left without a choice reads as not confirmed,
    // with the caller's quantity unchanged.
    answer_ = {{"lnRet_gqty", vars.value("lnRet_gqty", "1")}, {"lnRet_ok", 0}};
    qty_ = std::max(1, whole(vars.value("lnRet_gqty", "1")));
    max_ = whole(vars.value("lnMaxqty"));
    auto* v = new QVBoxLayout(Form1());
    v->addWidget(ui::touchLabel(Form1(), "slabel1", vars.value("lcMgoodname").toString()));
    v->addWidget(ui::touchLabel(Form1(), "slabel2",
                                ui::tr2("加購：", "Add-on: ") + vars.value("lcRet_goodname").toString() +
                                    "  $" + vars.value("lnRet_listprice").toString()));
    v->addWidget(
        ui::touchLabel(Form1(), "slabel3", ui::tr2("可選數量：", "At most: ") + QString::number(max_)));
    qtyBox_ = ui::touchLabel(Form1(), "getkey1", QString::number(qty_));
    v->addLayout(stepper(Form1(), qtyBox_, [this](int by) { step(by); }));
    v->addLayout(okCancel(
        Form1(), [this] { confirm(); }, [this] { cancel(); }));
    resize(480, 320);
}

// Only the lower limit of 1 is kept here. The count may step past the maximum, which confirm()
// checks.
void AddOnPick::step(int by) {
    qty_ = std::max(1, qty_ + by);
    qtyBox_->setText(QString::number(qty_));
}

// Too large a quantity leaves the window open so that it can be stepped down: with a maximum of 3,
// a 4 brings the message and the answer stays as it was.
void AddOnPick::confirm() {
    if (qty_ > max_) {
        core::msgbox("S 加購數量不可超過 " + std::to_string(max_));
        return;
    }
    answer_ = {{"lnRet_gqty", QString::number(qty_)}, {"lnRet_ok", 1}};
    accept();
}

// Only the flag is reset; the quantity stays in the map, so a caller must look at lnRet_ok before
// using it.
void AddOnPick::cancel() {
    answer_["lnRet_ok"] = 0;
    accept();
}

PeopleCount::PeopleCount(QWidget* parent) : StdForms("peopleadd", parent) {
    setWindowTitle(ui::tr2("人數輸入", "People"));
    pcondflag = 3;
    auto* v = new QVBoxLayout(Form1());
    countBox_ = ui::touchLabel(Form1(), "getkey1", "0");
    v->addLayout(stepper(Form1(), countBox_, [this](int by) { step(by); }));
    v->addLayout(okCancel(
        Form1(), [this] { confirm(); }, [this] { cancel(); }));
    resize(420, 200);
}

// The count stops at 0: a minus press at 0 leaves it there.
void PeopleCount::step(int by) {
    count_ = std::max(0, count_ + by);
    countBox_->setText(QString::number(count_));
}

void PeopleCount::confirm() {
    answer_ = {{"lnPeopkeqty", count_}};
    accept();
}

// Cancel answers 0, the same as confirming a count of 0, so the caller cannot tell the two apart.
void PeopleCount::cancel() {
    answer_ = {{"lnPeopkeqty", 0}};
    accept();
}

TileList::TileList(Kind kind, const QVariantList& rows, QWidget* parent)
    : StdForms(kind == Kind::Promotion      ? "getpromo"
               : kind == Kind::GroupMembers ? "lookpgitemno"
               : kind == Kind::Packs        ? "lookpgood"
                                            : "lookpromorem",
               parent),
      kind_(kind),
      rows_(rows) {
    setWindowTitle(kind == Kind::Promotion      ? ui::tr2("搭配促銷", "Matching promotion")
                   : kind == Kind::GroupMembers ? ui::tr2("貨組明細", "Goods group")
                   : kind == Kind::Packs        ? ui::tr2("包裝選擇", "Packs")
                                                : ui::tr2("促銷提示", "Promotions"));
    pcondflag = 3;
    auto* v = new QVBoxLayout(Form1());
    list_ = new QListWidget(Form1());
    list_->setObjectName("grid1");
    ui::setPixelFont(list_, ui::kTouchFontPx);
    // One item is added for each entry of rows, in the same order and even when its text is empty.
    // confirm() uses the item's position as the index into rows_, so sorting or filtering the list
    // alone would return the wrong goods.
    for (const QVariant& r : rows) {
        const QVariantMap m = r.toMap();
        QString text;
        if (kind == Kind::Promotion)
            text = m.value("promono").toString() + "  " + m.value("promorem").toString();
        if (kind == Kind::GroupMembers)
            text = m.value("goodno").toString() + "  " + m.value("goodname").toString() + "  $" +
                   m.value("listprice").toString();
        if (kind == Kind::Packs)
            text = m.value("goodno").toString() + "  " + m.value("goodname").toString() + "  " +
                   m.value("pqty").toString() + m.value("ounit").toString() + "/" +
                   m.value("unit").toString() + "  $" + m.value("listprice").toString();
        if (kind == Kind::Hints)
            text = m.value("pbdate").toString() + "~" + m.value("pedate").toString() + "  " +
                   m.value("promorem").toString();
        auto* item = new QListWidgetItem(text, list_);
        item->setSizeHint(QSize(0, ui::kTouchRow));
        // Setting a check state gives the item its tick box, which allows several goods to be
        // picked; the other kinds work with the single current row.
        if (kind == Kind::GroupMembers) item->setCheckState(Qt::Unchecked);
    }
    // The first row is chosen beforehand, so OK at once answers with it. The goods group starts
    // with nothing ticked.
    if (kind != Kind::GroupMembers && list_->count() > 0) list_->setCurrentRow(0);
    v->addWidget(list_);
    if (kind == Kind::Hints) {
        auto* row = new QHBoxLayout;
        row->addStretch();
        QPushButton* close = ui::touchButton(Form1(), "closebtn", ui::tr2("關閉", "Close"), 140);
        connect(close, &QPushButton::clicked, this, [this] { confirm(); });
        row->addWidget(close);
        v->addLayout(row);
    } else {
        v->addLayout(okCancel(
            Form1(), [this] { confirm(); }, [this] { cancel(); }));
    }
    resize(600, 420);
    cancel();  // the answer of a window left without a choice
}

// With no current row, as in an empty list, the answer set by cancel() stays. A group with nothing
// ticked gives the same NOSHOW answer as cancelling. For hints there is nothing to choose, so the
// window just closes.
void TileList::confirm() {
    if (kind_ == Kind::Promotion || kind_ == Kind::Packs) {
        const int r = list_->currentRow();
        const char* key = kind_ == Kind::Packs ? "goodno" : "promono";
        if (r >= 0)
            answer_ = {{kind_ == Kind::Packs ? "goodno" : "lcPromono", rows_.value(r).toMap().value(key)}};
    } else if (kind_ == Kind::GroupMembers) {
        QStringList picked;
        for (int i = 0; i < list_->count(); ++i)
            if (list_->item(i)->checkState() == Qt::Checked)
                picked << rows_.value(i).toMap().value("goodno").toString();
        answer_ = picked.isEmpty() ? QVariantMap{{"cShowmk", "NOSHOW"}}
                                   : QVariantMap{{"cShowmk", ""}, {"selected", picked}};
    }
    // Accepting applies only to a window on screen. The constructor calls cancel() merely to set
    // the first answer, and the same test there keeps it from closing a window that has not been
    // shown.
    if (isVisible()) accept();
}

void TileList::cancel() {
    // Each kind has its own empty answer: ten spaces for a promotion number, NOSHOW for a group,
    // an empty goods number for packs and an empty map for hints.
    answer_ = kind_ == Kind::Promotion      ? QVariantMap{{"lcPromono", QString(10, ' ')}}
              : kind_ == Kind::GroupMembers ? QVariantMap{{"cShowmk", "NOSHOW"}}
              : kind_ == Kind::Packs        ? QVariantMap{{"goodno", ""}}
                                            : QVariantMap{};
    if (isVisible()) accept();
}

// The windows live on the stack, so the answer is copied into the returned QVariant before they
// are destroyed. A missing argument does no harm here, since value() then yields an empty map or
// list.
void registerSaleWindows() {
    ui::registerWindow("getitemg", "加購商品", [](QWidget* parent, const QVariantList& args) {
        AddOnPick w(args.value(0).toMap(), parent);
        w.run();
        return QVariant(w.answer());
    });
    ui::registerWindow("peopleadd", "人數輸入", [](QWidget* parent, const QVariantList&) {
        PeopleCount w(parent);
        w.run();
        return QVariant(w.answer());
    });
    ui::registerWindow("getpromo", "搭配促銷", [](QWidget* parent, const QVariantList& args) {
        TileList w(TileList::Kind::Promotion, args.value(0).toMap().value("rows").toList(), parent);
        w.run();
        return QVariant(w.answer());
    });
    ui::registerWindow("lookpgitemno", "貨組明細", [](QWidget* parent, const QVariantList& args) {
        // The rows are the fourth argument here. The promotion window finds them under "rows" in
        // its first argument, and the other two lists take the first argument itself.
        TileList w(TileList::Kind::GroupMembers, args.value(3).toList(), parent);
        w.run();
        return QVariant(w.answer());
    });
    ui::registerWindow("lookpgood", "包裝選擇", [](QWidget* parent, const QVariantList& args) {
        TileList w(TileList::Kind::Packs, args.value(0).toList(), parent);
        w.run();
        return QVariant(w.answer());
    });
    ui::registerWindow("lookpromorem", "促銷提示", [](QWidget* parent, const QVariantList& args) {
        TileList w(TileList::Kind::Hints, args.value(0).toList(), parent);
        w.run();
        return QVariant(w.answer());
    });
}

}  // namespace hd::tiles
