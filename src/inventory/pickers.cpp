/*
 * Opens the pick windows for goods, kinds, suppliers, machines, phrases, stores and purchases, and
 * answers the picked key as a string. The seek functions name the view they search and take a
 * starting value; the look functions name none and list the cursor selected in the session. Each
 * picker built here lives on the stack until open() returns, which is why its hooks may hold it by
 * reference. registerPickers makes most of the windows available by name, working in the calling
 * form's session.
 */
#include "inventory/pickers.h"

#include <QAbstractItemView>
#include <QKeyEvent>

#include "core/globals.h"
#include "core/named/basic.h"
#include "core/numbers.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"

namespace hd::inventory {

namespace {

// A result list with the touch layout's paging, picked by a double click or Enter (a single tap
// only moves the row), OK picking the current row.
void resultList(ui::LookPicker& p, const QString& title) {
    p.setWindowTitle(title);
    p.setTouchLayout(true);
    p.showGrid()->tapToPick = false;
    // Sets only what the window answers on cancel; whether the caller's variable is emptied too is
    // decided by clearVarOnQuit in each window.
    p.quitAnswer = ui::PickerForm::QuitAnswer::Empty;
}

QString blanksOff(const QString& s) {
    return QString::fromStdString(std::string(cp950::trim(s.toStdString())));
}

// The six columns of the purchase lists: the supplier's name looked up, the total with thousands
// separators at the amount decimals.
std::vector<ui::GridColumn> purchaseColumns(db::DataSession& s, bool nameStored) {
    // Looks the supplier up by number for the row at hand, passing over rows flagged in _del. The
    // number loses its trailing blanks before the comparison, and the row handler returns false to
    // stop after the first hit. With no hit the name is empty. The session is held by reference
    // and must outlive the grid using these columns.
    auto name = [&s](db::Cursor& c) {
        QString n;
        s.db().query(
            R"(SELECT "supname" FROM "SUP" WHERE "_del" = 0 AND "supno" = ? ORDER BY "_recno" LIMIT )"
            "1",
            {std::string(cp950::rtrim(c.str("supno")))}, [&](const db::RowReader& r) {
                n = QString::fromStdString(r.text(0));
                return false;
            });
        return n;
    };
    // Reads the decimals at each call, so a changed setting shows the next time the cell is worked
    // out. The text is trimmed because the column does the right alignment.
    auto amount = [](db::Cursor& c) {
        const int dec = settings::amountDecimals();
        return QString::fromStdString(std::string(cp950::trim(core::getcomma(c.num("tamount"), 14, dec))));
    };
    std::vector<ui::GridColumn> cols = {
        {"進貨單號", "tradeno", 130}, {"進貨日期", "tradedate", 120}, {"廠商代號", "supno", 120}};
    // Listed rows either carry supname themselves, as lookinp states, or need the lookup, as in
    // seekinp. The name is column 3 both ways, and the click handlers depend on that order: number
    // 0, date 1, supplier 2, name 3, amount 4, invoice 5.
    if (nameStored)
        cols.push_back({"廠商名稱", "supname", 220});
    else
        cols.push_back({.header = "廠商名稱", .field = "", .width = 220, .expr = name});
    cols.push_back(
        {.header = "進貨金額", .field = "", .width = 150, .expr = amount, .align = Qt::AlignRight});
    cols.push_back({"發票號碼", "recpno", 120});
    return cols;
}

// Enter in the grid picks nothing.
void noEnterPick(ui::PickerForm& p) {
    // Answering true marks the key as dealt with, so Enter goes no further while other keys still
    // reach the grid.
    p.showGrid()->grid()->keyHook = [](QKeyEvent* e) {
        return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    };
}

}  // namespace

QString seekgood(db::DataSession& s, const QString& start, QWidget* parent) {
    return ui::touchSeek(
        "seekgood", s, "GOODS_SV", "品項資料選擇視窗",
        {{"品項代號", "goodno", 200}, {"品項名稱", "goodname", 360}, {"單　　位", "unit", 90}}, start,
        parent);
}

// cGoodno may be null, as it is when the window is opened through registerPickers; the pick then
// comes back only as the return value.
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

// Sets its options itself instead of calling resultList, so tapToPick keeps the picker's default,
// unlike in the other lists with a single key.
QString lookkind(db::DataSession& s, QWidget* parent) {
    ui::LookPicker p("lookkind", s, {{"品項類別", "kindno", 360}}, nullptr, parent);
    p.setWindowTitle("品項類別選擇視窗");
    p.setTouchLayout(true);
    p.quitAnswer = ui::PickerForm::QuitAnswer::Empty;
    p.resize(560, 560);
    return p.open().toString();
}

QString seeksup(db::DataSession& s, const QString& start, QWidget* parent) {
    return ui::touchSeek("seeksup", s, "SUP_SV", "廠商資料選擇視窗",
                         {{"廠商代號", "supno", 160}, {"廠商名稱", "supname", 420}}, start, parent);
}

// Cancelling empties cSupno, whereas lookgood, lookmach and lookstock leave their variable alone;
// a caller that needs the old supplier must keep it.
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
    p.showGrid()->otherDblClick = [&p] { p.choose(); };
    p.resize(1000, 600);
    return p.open().toString();
}

QString seekmach(db::DataSession& s, const QString& start, QWidget* parent) {
    return ui::touchSeek("seekmach", s, "MACH_SV", "機台資料選擇視窗",
                         {{"機台編號", "machno", 160}, {"機台名稱", "machname", 260}}, start, parent);
}

QString lookmach(db::DataSession& s, ui::CallerVar* cMachno, QWidget* parent) {
    ui::LookPicker p("lookmach", s, {{"機台代號", "machno", 160}, {"機台名稱", "machname", 300}}, cMachno,
                     parent);
    resultList(p, "機台資料選擇視窗");
    // A cancelled pick must not wipe the machine the caller already had in cMachno.
    p.clearVarOnQuit = false;
    return p.open().toString();
}

QString seekposgset(db::DataSession& s, const QString& start, QWidget* parent) {
    return ui::touchSeek(
        "seekposgset", s, "POSGSET_SV", "商品目錄選擇視窗",
        {{"設定編號", "thno", 150}, {"設定名稱", "thname", 260}, {"排　　序", "tindex", 110}}, start, parent);
}

QString seekphra(db::DataSession& s, const QString& start, QWidget* parent) {
    return ui::touchSeek("seekphra", s, "PHRASE_SV", "片語選擇視窗", {{"片  語  內  容", "phrasename", 560}},
                         start, parent);
}

QString lookphrase(db::DataSession& s, QWidget* parent) {
    ui::LookPicker p("lookphrase", s, {{"片      語       內        容", "phrasename", 560}}, nullptr,
                     parent);
    p.setWindowTitle("片語瀏覽視窗");
    p.setTouchLayout(true);
    p.quitAnswer = ui::PickerForm::QuitAnswer::NoShow;
    // A tap answers the phrase without its blanks; OK and Enter answer it as stored.
    p.showGrid()->column1DblClick = [&p] {
        // choose() would answer the phrase as stored, so this path sets the trimmed answer and the
        // picked mark itself and then closes the window as accepted. A phrase stored with two
        // trailing blanks is answered without them.
        p.pkeyvalue = blanksOff(p.showGrid()->currentKey());
        p.pshowmark = true;
        p.showGrid()->release(QDialog::Accepted);
    };
    p.showGrid()->grid()->keyHook = [&p](QKeyEvent* e) {
        if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
        // With no current row nothing is picked, yet the key is still swallowed, so the grid's own
        // Enter handling does not run.
        if (p.showGrid()->currentRow() >= 0) p.choose();
        return true;
    };
    return p.open().toString();
}

QString seekstock(db::DataSession& s, const QString& start, QWidget* parent) {
    return ui::touchSeek("seekstock", s, "STOCK_SV", "庫別資料選擇視窗",
                         {{"庫別代號", "stno", 160}, {"庫別名稱", "stname", 300}}, start, parent);
}

QString lookstock(db::DataSession& s, ui::CallerVar* cStno, QWidget* parent) {
    ui::LookPicker p("lookstock", s, {{"庫別代號", "stno", 160}, {"庫別名稱", "stname", 300}}, cStno, parent);
    resultList(p, "庫別資料選擇視窗");
    // As with goods and machines, the caller's cStno survives a cancel.
    p.clearVarOnQuit = false;
    return p.open().toString();
}

QString seekinp(db::DataSession& s, const QString& start, QWidget* parent) {
    ui::SeekPicker p("seekinp", s, "INP_SV", purchaseColumns(s, false), parent);
    p.setWindowTitle("進貨單選擇視窗");
    p.setTouchLayout(true);
    p.quitAnswer = ui::PickerForm::QuitAnswer::Empty;
    p.showGrid()->tapToPick = false;  // only the number and the date pick
    noEnterPick(p);
    QObject::connect(p.showGrid()->grid(), &QAbstractItemView::clicked, &p, [&p](const QModelIndex& i) {
        if (!i.isValid()) return;
        // The row must be made current first, since choose() picks the current row. A click in
        // column 0 or 1 then closes with that purchase; one in columns 2 to 5 only moves the row.
        p.showGrid()->setCurrentRow(i.row());
        if (i.column() <= 1) p.choose();
    });
    p.resize(1000, 600);
    return p.open(start).toString();
}

QString lookinp(db::DataSession& s, ui::CallerVar* cTradeno, QWidget* parent) {
    ui::LookPicker p("lookinp", s, purchaseColumns(s, true), cTradeno, parent);
    resultList(p, "進貨單選擇視窗");
    p.clearVarOnQuit = true;  // the cancel picture empties cTradeno
    // Enter picks on the number alone; a double click on any cell but the invoice number.
    p.showGrid()->grid()->keyHook = [&p](QKeyEvent* e) {
        if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
        // Enter in another column, or with no current row, picks nothing but is swallowed all the
        // same.
        if (p.showGrid()->grid()->currentIndex().column() == 0 && p.showGrid()->currentRow() >= 0) p.choose();
        return true;
    };
    QObject::connect(p.showGrid()->grid(), &QAbstractItemView::doubleClicked, &p, [&p](const QModelIndex& i) {
        // Columns 2 to 4 are supplier, name and amount. The grid's own double click deals with
        // columns 0 and 1, so taking them here as well would pick twice.
        if (i.isValid() && i.column() >= 2 && i.column() <= 4) {
            p.showGrid()->setCurrentRow(i.row());
            p.choose();
        }
    });
    p.resize(1000, 600);
    return p.open().toString();
}

// Has to run before a form asks for one of these windows by name. The handlers outlive this call,
// so each keeps its own copy of the small session lambda.
void registerPickers() {
    // The session comes from the calling form, so c.caller must be set for every pick.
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
    ui::registerPickWindow(
        "seekstock", [session](const ui::PickCall& c) { return seekstock(session(c), c.value, c.caller); });
    ui::registerPickWindow(
        "seekinp", [session](const ui::PickCall& c) { return seekinp(session(c), c.value, c.caller); });
    ui::registerPickWindow("lookphrase", [session](const ui::PickCall& c) {
        db::DataSession& s = session(c);
        // lookphrase lists whatever cursor is selected, so the wanted list is selected first. An
        // empty alias, or one not open in this session, leaves the present selection to be listed.
        if (!c.listAlias.isEmpty() && s.used(c.listAlias.toStdString())) s.select(c.listAlias.toStdString());
        return lookphrase(s, c.caller);
    });
    ui::registerPickWindow("lookgood", [session](const ui::PickCall& c) {
        db::DataSession& s = session(c);
        if (!c.listAlias.isEmpty() && s.used(c.listAlias.toStdString())) s.select(c.listAlias.toStdString());
        // No caller variable takes part here; the answer goes back through the registered
        // function's return value.
        return lookgood(s, nullptr, c.caller);
    });
    ui::registerPickWindow("lookkind", [session](const ui::PickCall& c) {
        db::DataSession& s = session(c);
        // The same selection step as for phrases and goods, since lookkind is given no table
        // either.
        if (!c.listAlias.isEmpty() && s.used(c.listAlias.toStdString())) s.select(c.listAlias.toStdString());
        return lookkind(s, c.caller);
    });
}

}  // namespace hd::inventory
