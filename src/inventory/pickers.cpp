#include "inventory/pickers.h"

#include <QAbstractItemView>
#include <QKeyEvent>

#include "platform/text/cp950.h"
#include "ui/controls/controls.h"

namespace hd::inventory {

namespace {

// A seek picker of the touch layout: a tap on any column picks, cancel answers "".
QString seek(const QString& name, db::DataSession& s, const char* view, const QString& title,
             std::vector<ui::GridColumn> columns, const QString& start, QWidget* parent) {
    ui::SeekPicker p(name, s, view, std::move(columns), parent);
    p.setWindowTitle(title);
    p.setTouchLayout(true);
    p.quitAnswer = ui::PickerForm::QuitAnswer::Empty;
    return p.open(start).toString();
}

// A result list with the touch layout's paging, picked by a double click or Enter (a single tap
// only moves the row), OK picking the current row.
void resultList(ui::LookPicker& p, const QString& title) {
    p.setWindowTitle(title);
    p.setTouchLayout(true);
    p.showGrid()->tapToPick = false;
    p.quitAnswer = ui::PickerForm::QuitAnswer::Empty;
}

QString blanksOff(const QString& s) {
    return QString::fromStdString(std::string(cp950::trim(s.toStdString())));
}

}  // namespace

QString seekgood(db::DataSession& s, const QString& start, QWidget* parent) {
    return seek("seekgood", s, "GOODS_SV", "品項資料選擇視窗",
                {{"品項代號", "goodno", 200}, {"品項名稱", "goodname", 360}, {"單　　位", "unit", 90}}, start,
                parent);
}

QString lookgood(db::DataSession& s, ui::CallerVar* cGoodno, QWidget* parent) {
    ui::LookPicker p("lookgood", s,
                     {{"產品代號", "goodno", 170},
                      {"產品名稱", "goodname", 230},
                      {"規格", "spec", 150},
                      {"原廠貨號", "sgoodno", 130},
                      {"條碼編號", "gbarcode", 130}},
                     cGoodno, parent);
    resultList(p, "品項資料選擇視窗");
    p.clearVarOnQuit = false;  // cancel leaves cGoodno as the caller had it
    p.resize(980, 600);
    return p.open().toString();
}

QString lookkind(db::DataSession& s, QWidget* parent) {
    ui::LookPicker p("lookkind", s, {{"品項類別", "kindno", 360}}, nullptr, parent);
    p.setWindowTitle("品項類別選擇視窗");
    p.setTouchLayout(true);
    p.quitAnswer = ui::PickerForm::QuitAnswer::Empty;
    p.resize(560, 560);
    return p.open().toString();
}

QString seeksup(db::DataSession& s, const QString& start, QWidget* parent) {
    return seek("seeksup", s, "SUP_SV", "廠商資料選擇視窗",
                {{"廠商代號", "supno", 160}, {"廠商名稱", "supname", 420}}, start, parent);
}

QString looksup(db::DataSession& s, ui::CallerVar* cSupno, QWidget* parent) {
    ui::LookPicker p("looksup", s,
                     {{"廠商代號", "supno", 120},
                      {"廠商名稱", "supname", 230},
                      {"電話", "tel1", 150},
                      {"統一編號", "idno", 110},
                      {"公司地址", "addressc", 240}},
                     cSupno, parent);
    resultList(p, "廠商資料選擇視窗");
    p.clearVarOnQuit = true;  // the cancel picture empties cSupno
    // A double click on any cell picks its row (the grid's own handles the first two columns).
    QObject::connect(p.showGrid()->grid(), &QAbstractItemView::doubleClicked, &p, [&p](const QModelIndex& i) {
        if (i.isValid() && i.column() >= 2) {
            p.showGrid()->setCurrentRow(i.row());
            p.choose();
        }
    });
    p.resize(1000, 600);
    return p.open().toString();
}

QString seekmach(db::DataSession& s, const QString& start, QWidget* parent) {
    return seek("seekmach", s, "MACH_SV", "機台資料選擇視窗",
                {{"機台編號", "machno", 160}, {"機台名稱", "machname", 260}}, start, parent);
}

QString lookmach(db::DataSession& s, ui::CallerVar* cMachno, QWidget* parent) {
    ui::LookPicker p("lookmach", s, {{"機台代號", "machno", 160}, {"機台名稱", "machname", 300}}, cMachno,
                     parent);
    resultList(p, "機台資料選擇視窗");
    p.clearVarOnQuit = false;
    return p.open().toString();
}

QString seekposgset(db::DataSession& s, const QString& start, QWidget* parent) {
    return seek("seekposgset", s, "POSGSET_SV", "商品目錄選擇視窗",
                {{"設定編號", "thno", 150}, {"設定名稱", "thname", 260}, {"排　　序", "tindex", 110}}, start,
                parent);
}

QString seekphra(db::DataSession& s, const QString& start, QWidget* parent) {
    return seek("seekphra", s, "PHRASE_SV", "片語選擇視窗", {{"片  語  內  容", "phrasename", 560}}, start,
                parent);
}

QString lookphrase(db::DataSession& s, QWidget* parent) {
    ui::LookPicker p("lookphrase", s, {{"片      語       內        容", "phrasename", 560}}, nullptr,
                     parent);
    p.setWindowTitle("片語瀏覽視窗");
    p.setTouchLayout(true);
    p.quitAnswer = ui::PickerForm::QuitAnswer::NoShow;
    // A tap answers the phrase without its blanks; OK and Enter answer it as stored.
    p.showGrid()->column1DblClick = [&p] {
        p.pkeyvalue = blanksOff(p.showGrid()->currentKey());
        p.pshowmark = true;
        p.showGrid()->release(QDialog::Accepted);
    };
    p.showGrid()->grid()->keyHook = [&p](QKeyEvent* e) {
        if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
        if (p.showGrid()->currentRow() >= 0) p.choose();
        return true;
    };
    return p.open().toString();
}

void registerPickers() {
    auto session = [](const ui::PickCall& c) -> db::DataSession& { return c.caller->session(); };
    ui::registerPickWindow(
        "seekgood", [session](const ui::PickCall& c) { return seekgood(session(c), c.value, c.caller); });
    ui::registerPickWindow(
        "seeksup", [session](const ui::PickCall& c) { return seeksup(session(c), c.value, c.caller); });
    ui::registerPickWindow(
        "seekmach", [session](const ui::PickCall& c) { return seekmach(session(c), c.value, c.caller); });
    ui::registerPickWindow("seekposgset", [session](const ui::PickCall& c) {
        return seekposgset(session(c), c.value, c.caller);
    });
    ui::registerPickWindow(
        "seekphra", [session](const ui::PickCall& c) { return seekphra(session(c), c.value, c.caller); });
    ui::registerPickWindow("lookphrase", [session](const ui::PickCall& c) {
        db::DataSession& s = session(c);
        if (!c.listAlias.isEmpty() && s.used(c.listAlias.toStdString())) s.select(c.listAlias.toStdString());
        return lookphrase(s, c.caller);
    });
    ui::registerPickWindow("lookgood", [session](const ui::PickCall& c) {
        db::DataSession& s = session(c);
        if (!c.listAlias.isEmpty() && s.used(c.listAlias.toStdString())) s.select(c.listAlias.toStdString());
        return lookgood(s, nullptr, c.caller);
    });
    ui::registerPickWindow("lookkind", [session](const ui::PickCall& c) {
        db::DataSession& s = session(c);
        if (!c.listAlias.isEmpty() && s.used(c.listAlias.toStdString())) s.select(c.listAlias.toStdString());
        return lookkind(s, c.caller);
    });
}

}  // namespace hd::inventory
