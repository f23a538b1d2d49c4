/*
 * Builds the window that maintains the supplier table and the dialog that picks a supplier to copy
 * from. The constructor opens the table as cursor `sup`, lays out the bound fields in two builder
 * methods, hooks up the dialogs and the command bar, and only then moves to the supplier to show.
 * Adding runs through two hooks: afterNew fills the date and previews a serial number, and
 * beforeSave takes the real number just before the row is stored. The choice between serial and
 * typed numbers is kept in serial_ from the start of an add until its save. Search, copy and print
 * work in this window's session and on its cursor.
 */
#include "inventory/sup.h"

#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/globals.h"
#include "core/msgbox.h"
#include "inventory/masters.h"
#include "inventory/pickers.h"
#include "inventory/psup.h"
#include "inventory/search_dialogs.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/dialogs/calendar.h"
#include "ui/dialogs/ebook.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"

namespace hd::inventory {

namespace {

// The frame of the number box: the site's picture of serial (field_y.png) or typed (field_k.png)
// numbering, else a coloured border.
void frameNumber(QFrame* f, bool serial) {
    // The name of the numbering picks the picture, so field_y.png and field_k.png have to lie in
    // the jpg folder under workDir; either one may be missing on its own and then gets its border
    // colour instead.
    const QString file =
        QString::fromStdString((core::globals().workDir / "jpg" / (serial ? "field_y.png" : "field_k.png")).string());
    if (QFileInfo::exists(file))
        f->setStyleSheet("QFrame#numberframe{border-image:url(" + file + ") 0 0 0 0 stretch stretch;}");
    else
        f->setStyleSheet(QString("QFrame#numberframe{border:3px solid %1;border-radius:6px;}")
                             .arg(serial ? "#d9a400" : "#2f7fb0"));
}

}  // namespace

Sup::Sup(QWidget* parent, const QString& first, bool openType)
    : MasterWindow("sup", "廠商基本資料管理系統", "廠商資料建立", "sup", "supno", true, parent) {
    // The condition groups as (openType || _checkmode != 1) ? 5 : 4, so 4 needs both no open type
    // and _checkmode 1.
    pxytype = openType || core::globals()._checkmode != 1 ? 5 : 4;
    db::Cursor& s = session().use("SUP", "sup");
    s.setOrder("supn");
    s.setBuffering(db::Buffering::Row);
    fun->addPicture(
        "copybtn", "拷貝", [this] { copyClick(); }, ui::FunctionBar::editing);

    QWidget* b = body();
    auto* grid = new QGridLayout(b);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(4);
    buildNumberAndContactRows(b, grid);
    buildAddressAndTermRows(b, grid);
    bindDialogsAndBar();
    s.goTop();
    // A search that finds nothing may leave the cursor off any row, so it goes back to the top; a
    // blank number skips the search and stays on the first row.
    if (!blank(first) && !s.locateEqual({{"supno", db::Value(bare(first))}})) s.goTop();
}

void Sup::buildNumberAndContactRows(QWidget* b, QGridLayout* grid) {
    numberFrame = new QFrame(b);
    // The style rules in frameNumber select QFrame#numberframe, so without this name the frame
    // would show neither picture nor border. Naming it also keeps the border off the controls
    // inside.
    numberFrame->setObjectName("numberframe");
    auto* nf = new QHBoxLayout(numberFrame);
    nf->setContentsMargins(4, 3, 4, 3);
    supno = keyField(numberFrame, "fgetkey1", "廠商代號", "sup.supno", supplierKey(), true);
    // A number can be typed only while a supplier is being added (pcondflag 1) and numbers are not
    // serial; on a stored supplier the key stays as it is.
    supno->text1->when = [this] { return pcondflag == 1 && !serialSupplierNumbers(); };
    nf->addWidget(supno);
    grid->addWidget(numberFrame, 0, 0);
    frameNumber(numberFrame, serialSupplierNumbers());
    auto* dateRow = new QHBoxLayout;
    datadate = field(b, "datadate", "建檔日期", "sup.datadate");
    datePic = sidePicture(b, "datepic", "曆", [this] { dateClick(); });
    dateRow->addWidget(datadate, 1);
    dateRow->addWidget(datePic);
    grid->addLayout(dateRow, 0, 1);
    supname = field(b, "supname", "廠商名稱", "sup.supname");
    supname->penablephrase = true;
    grid->addWidget(supname, 1, 0, 1, 2);
    tel1 = field(b, "tel1", "電    話", "sup.tel1");
    fax1 = field(b, "fax1", "傳    真", "sup.fax1");
    grid->addWidget(tel1, 2, 0);
    grid->addWidget(fax1, 2, 1);
    mobtel = field(b, "mobtel", "行動電話", "sup.mobtel");
    attention = field(b, "attention", "聯 絡 人", "sup.attention");
    grid->addWidget(mobtel, 3, 0);
    grid->addWidget(attention, 3, 1);
    email = field(b, "email", "電子郵件", "sup.email");
    email->penablephrase = true;
    idno = field(b, "idno", "統一編號", "sup.idno");
    grid->addWidget(email, 4, 0);
    grid->addWidget(idno, 4, 1);
}

void Sup::buildAddressAndTermRows(QWidget* b, QGridLayout* grid) {
    // Rows 0 to 4 belong to buildNumberAndContactRows. From here the addresses take 5 to 7,
    // payment and closing day 8, term and tax 9, the discount 10, the remark's caption 11 and its
    // box 12, so a new row above shifts this start.
    int row = 5;
    int n = 0;
    for (auto [box, name, caption] :
         {std::tuple{&addresss, "addresss", "工廠地址"}, std::tuple{&addressc, "addressc", "公司地址"},
          std::tuple{&addressr, "addressr", "發票地址"}}) {
        *box = field(b, name, caption, QString("sup.") + name);
        (*box)->penablephrase = true;
        // The button's lambda keeps this copy of the control's pointer, because the loop's own
        // names end with each pass.
        ui::GetKey* f = *box;
        QPushButton* pic = sidePicture(b, QString("addrpic%1").arg(n + 1), "址",
                                       [this, f] { appendAddress(*this, f->text1, 50); });
        addressPics[static_cast<size_t>(n++)] = pic;
        auto* h = new QHBoxLayout;
        h->addWidget(f, 1);
        h->addWidget(pic);
        grid->addLayout(h, row++, 0, 1, 2);
    }
    auto* pay = new QHBoxLayout;
    pay->addWidget(captionLabel(b, "付款方式"));
    paytype = new ui::OpKey(b, "paytype", 2);
    paytype->setCaptions({"貨到", "月結"});
    paytype->bind("sup.paytype");
    pay->addWidget(paytype);
    pay->addStretch(1);
    grid->addLayout(pay, row, 0);
    debtday = field(b, "debtday", "結 帳 日", "sup.debtday");
    grid->addWidget(debtday, row++, 1);
    auto* term = new QHBoxLayout;
    payday = field(b, "payday", "票 期", "sup.payday");
    term->addWidget(payday, 1);
    term->addWidget(captionLabel(b, "天"));
    grid->addLayout(term, row, 0);
    auto* tax = new QHBoxLayout;
    tax->addWidget(captionLabel(b, "加 值 稅"));
    taxmark = new ui::OpKey(b, "taxmark", 3);
    taxmark->setCaptions({"外加", "內含", "免稅"});
    taxmark->bind("sup.taxmark");
    tax->addWidget(taxmark);
    tax->addStretch(1);
    grid->addLayout(tax, row++, 1);
    discrate = field(b, "discrate", "折 數 %", "sup.discrate");
    grid->addWidget(discrate, row++, 0);
    grid->addWidget(captionLabel(b, "備　　註"), row, 0, 1, 2);
    rem = new ui::TextGet(b, "rem");
    rem->penablephrase = true;
    rem->bind("sup.rem");
    rem->setMinimumHeight(60);
    track(rem, "備　　註");
    grid->addWidget(rem, row + 1, 0, 1, 2);
    grid->setRowStretch(row + 1, 1);
}

void Sup::bindDialogsAndBar() {
    searchDialog = [this](ui::CallerVar& v) {
        SupplierSearch d(session(), v, this);
        d.run();
    };
    copyDialog = [this] {
        Supcopy d(session(), this);
        return d.run().toString();
    };
    bar->seekprg = [this] { searchAction(); };
    bar->printprg = [this] { printAction(); };
    bar->afterNew = [this] {
        // The values go into the row first and refreshForm shows them afterwards; focus comes
        // last, on the name under serial numbering because the number box cannot be entered then.
        sup().replace("datadate", db::Value(core::globals()._xtoday));
        serial_ = serialSupplierNumbers();
        frameNumber(numberFrame, serial_);
        if (serial_)
            sup().replace("supno",
                          db::Value(supplierNumber('0').told(&ui::showOutcome)));  // a look, no number taken
        refreshForm();
        if (serial_)
            supname->text1->setFocus();
        else
            supno->text1->setFocus();
    };
    bar->afterEdit = [this] { supname->text1->setFocus(); };
    bar->beforeSave = [this] { return prepareSave(); };
}

db::Cursor& Sup::sup() {
    return session().at("sup");
}

bool Sup::prepareSave() {
    // Uses the numbering remembered by afterNew, so a switch changed during the add does not alter
    // how this supplier gets its number. Returning false stops the save.
    if (pcondflag == 1 && serial_) {
        // Taken under the counter's lock, whatever the preview showed: another station may have
        // taken that one meanwhile. A number taken stays used even when the save then fails.
        const std::string no = supplierNumber('1').told(&ui::showOutcome);
        if (no.empty()) return false;  // the counter said why
        sup().replace("supno", db::Value(no));
        // The box may still show the preview: if that was 15 and another station has used 15
        // since, the number taken is a later one.
        supno->text1->refreshFromData();
    }
    return true;
}

void Sup::searchAction() {
    searchFor("cSupno", 10, searchDialog, true);
}

void Sup::copyClick() {
    copyFrom(supno->text(), "S 廠商代號無法為空白", copyDialog,
             [this](const std::string& from) { return copySupplierFrom(session().db(), sup(), from); });
}

void Sup::printAction() {
    // The print window shares this session and may select another work area, so `sup` is selected
    // again when it closes.
    PSup w(session(), this);
    w.run();
    session().select("sup");
}

// ---------------------------------------------------------------- supcopy

Supcopy::Supcopy(db::DataSession& callerSession, QWidget* parent)
    : CopyFrom("supcopy", "廠商資料拷貝視窗", "廠商代號", supplierKey(), 10, callerSession, parent) {
    // The same supplier search as in Sup, but opened over this dialog; the choice comes back
    // through v.
    searchDialog = [this](ui::CallerVar& v) {
        SupplierSearch d(session(), v, this);
        d.run();
    };
}

}  // namespace hd::inventory
