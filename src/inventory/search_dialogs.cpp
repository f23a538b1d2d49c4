#include "inventory/search_dialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "inventory/masters.h"
#include "inventory/pickers.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/forms/keyboard_button.h"

namespace hd::inventory {

ui::KeyLookupOptions goodsKey() {
    return ui::keyLookup("seekgood", "goods", "goodno", "goodn");
}
ui::KeyLookupOptions supplierKey() {
    return ui::keyLookup("seeksup", "sup", "supno", "supn");
}
ui::KeyLookupOptions stationKey() {
    return ui::keyLookup("seekmach", "mach", "machno", "machn");
}
ui::KeyLookupOptions pageKey() {
    return ui::keyLookup("seekposgset", "posgset", "thno", "posgsetn");
}

namespace {

std::string text(const QLineEdit* box) {
    return box->text().toStdString();
}

}  // namespace

// ---------------------------------------------------------------- KeySearch

KeySearch::KeySearch(const QString& name, const QString& title, db::DataSession& s, ui::CallerVar& var,
                     const QString& keyCaption, const ui::KeyLookupOptions& options, QWidget* parent)
    : SearchDialog(name, s, var, parent) {
    setWindowTitle(title);
    searchPic = ui::touchButton(Form1(), "searchpic", ui::tr2("查詢", "Find"), 72, 44);
    key = useKeyField(keyCaption, options, searchPic);
    connect(searchPic, &QPushButton::clicked, this, &KeySearch::searchClick);
    ui::trackKeyboardInput(*this, key->text1, keyCaption);
    pictures_ = new QWidget(Form1());
    auto* row = new QHBoxLayout(pictures_);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    // Below the criteria, above OK and quit.
    static_cast<QVBoxLayout*>(Form1()->layout())->insertWidget(1, pictures_);
    keyboardPic = ui::touchButton(pictures_, "keyboardpic", ui::tr2("鍵盤", "Keyboard"), 96, 52);
    addPicture(keyboardPic);
    connect(keyboardPic, &QPushButton::clicked, this, [this] { ui::keyboardButton(*this); });
    connect(key->text1, &QLineEdit::textChanged, this, [this] { followKey(); });
}

QLineEdit* KeySearch::criterionBox(const QString& name, const QString& caption, bool phrase) {
    auto* box = new ui::STextBox(Form1(), name);
    box->penablephrase = phrase;
    box->pselectcap = caption;  // the phrases of the title that bears the caption
    addCriterion(box, caption);
    ui::trackKeyboardInput(*this, box, caption);
    return box;
}

void KeySearch::addPicture(QPushButton* b) {
    b->setParent(pictures_);
    static_cast<QHBoxLayout*>(pictures_->layout())->addWidget(b);
}

void KeySearch::searchClick() {
    const QString v = pickAll ? pickAll() : QString();
    if (!cp950::trim(v.toStdString()).empty())
        key->text1->typeText(QString::fromStdString(std::string(cp950::rtrim(v.toStdString()))));
    key->text1->setFocus();
}

void KeySearch::followKey() {
    // A key in the box is the answer: the criteria would not be read.
    const bool free = key->text1->text().trimmed().isEmpty();
    for (QLineEdit* box : Form1()->findChildren<ui::STextBox*>()) box->setEnabled(free);
}

// ---------------------------------------------------------------- the four dialogs

GoodsSearch::GoodsSearch(db::DataSession& s, ui::CallerVar& cGoodno, QWidget* parent)
    : KeySearch("goodsfmt", "品項查詢視窗", s, cGoodno, "產品代號", goodsKey(), parent) {
    name = criterionBox("goodname", "產品名稱", true);
    spec = criterionBox("spec", "產品規格", true);
    barcode = criterionBox("gbarcode", "條碼編號", false);
    maker = criterionBox("sgoodno", "原廠貨號", false);
    keyField = "goodno";
    pickAll = [this] { return seekgood(session(), QString(20, ' '), this); };
    selectHits = [this](ui::SearchDialog&) {
        return selectGoods(session(), {text(name), text(spec), text(barcode), text(maker)});
    };
    showHits = [](ui::SearchDialog& d, ui::CallerVar& v) { lookgood(d.session(), &v, &d); };
}

SupplierSearch::SupplierSearch(db::DataSession& s, ui::CallerVar& cSupno, QWidget* parent)
    : KeySearch("supsfmt", "廠商查詢視窗", s, cSupno, "廠商代號", supplierKey(), parent) {
    tel = criterionBox("tel1", "電　　話", false);
    name = criterionBox("supname", "廠商名稱", false);
    address = criterionBox("addressc", "地    址", true);
    idno = criterionBox("idno", "統一編號", false);
    tel->setMaxLength(20);
    name->setMaxLength(50);
    addressPic = ui::touchButton(this, "addrpic", ui::tr2("地址", "Address"), 96, 52);
    addPicture(addressPic);
    connect(addressPic, &QPushButton::clicked, this, [this] { appendAddress(*this, address, 50); });
    keyField = "supno";
    pickAll = [this] { return seeksup(session(), QString(10, ' '), this); };
    selectHits = [this](ui::SearchDialog&) {
        return selectSuppliers(session(), {text(tel), text(name), text(address), text(idno)});
    };
    showHits = [](ui::SearchDialog& d, ui::CallerVar& v) { looksup(d.session(), &v, &d); };
}

StationSearch::StationSearch(db::DataSession& s, ui::CallerVar& cMachno, QWidget* parent)
    : KeySearch("machsfmt", "機台查詢視窗", s, cMachno, "機台代號", stationKey(), parent) {
    name = criterionBox("machname", "機台名稱", false);
    name->setMaxLength(50);
    keyField = "machno";
    pickAll = [this] { return seekmach(session(), QString(10, ' '), this); };
    selectHits = [this](ui::SearchDialog&) { return selectStations(session(), text(name)); };
    showHits = [](ui::SearchDialog& d, ui::CallerVar& v) { lookmach(d.session(), &v, &d); };
}

PageSearch::PageSearch(db::DataSession& s, ui::CallerVar& cThno, QWidget* parent)
    : KeySearch("posgsetsfmt", "商品目錄查詢視窗", s, cThno, "設定編號", pageKey(), parent) {
    pickAll = [this] { return seekposgset(session(), QString(), this); };
    resize(560, 260);
}

// ---------------------------------------------------------------- CopyFrom

CopyFrom::CopyFrom(const QString& name, const QString& title, const QString& keyCaption,
                   const ui::KeyLookupOptions& options, int width, db::DataSession& callerSession,
                   QWidget* parent)
    : StdForms(name, parent, &callerSession), width_(width) {
    setWindowTitle(title);
    pcondflag = 3;
    pxytype = 5;
    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(16, 12, 16, 12);
    auto* head = new QLabel(title, Form1());
    head->setStyleSheet("font-size:22px;font-weight:bold;");
    lay->addWidget(head);
    auto* row = new QHBoxLayout;
    key = new ui::FGetKey(Form1(), "fgetkey1", keyCaption);
    static_cast<ui::KeyLookupOptions&>(*key) = options;
    key->text1->setMinimumHeight(44);
    row->addWidget(key, 1);
    searchPic = ui::touchButton(Form1(), "searchpic", ui::tr2("查詢", "Find"), 72, 44);
    row->addWidget(searchPic);
    lay->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    okPic = ui::touchButton(Form1(), "okbtn", ui::tr2("確定", "OK"), 110, 56);
    cancelPic = ui::touchButton(Form1(), "cancelbtn", ui::tr2("取消", "Cancel"), 110, 56);
    buttons->addWidget(okPic);
    buttons->addWidget(cancelPic);
    lay->addLayout(buttons);
    connect(searchPic, &QPushButton::clicked, this, &CopyFrom::searchClick);
    connect(okPic, &QPushButton::clicked, this, &CopyFrom::okClick);
    connect(cancelPic, &QPushButton::clicked, this, &CopyFrom::cancelClick);
    resize(600, 220);
}

void CopyFrom::searchClick() {
    ui::CallerVar v{"found", QString()};
    if (searchDialog) searchDialog(v);
    const std::string found(cp950::trim(v.value.toString().toStdString()));
    if (!found.empty()) key->text1->typeText(QString::fromStdString(found));
    key->text1->setFocus();
}

void CopyFrom::okClick() {
    pkeyvalue = QString::fromStdString(cp950::pad(key->text().toStdString(), width_));
    done(QDialog::Accepted);
}

void CopyFrom::cancelClick() {
    pkeyvalue = QString();
    done(QDialog::Rejected);
}

void appendAddress(ui::StdForms& caller, QLineEdit* box, int width) {
    const QString got = ui::openPickWindow("getaddr", {}, {&caller, box, box->text(), 0, 0, {}});
    if (got == ui::kNoShow || cp950::trim(got.toStdString()).empty()) return;
    const std::string joined = std::string(cp950::trim(box->text().toStdString())) + got.toStdString();
    const QString v = QString::fromStdString(cp950::fit(joined, width));
    if (auto* in = qobject_cast<ui::InputBox*>(box))
        in->typeText(v);
    else
        box->setText(v);
    box->setFocus();
    box->setCursorPosition(static_cast<int>(box->text().size()));
}

}  // namespace hd::inventory
