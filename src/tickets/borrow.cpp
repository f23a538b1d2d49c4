#include "tickets/borrow.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "core/globals.h"
#include "core/init.h"
#include "core/lookup.h"
#include "core/msgbox.h"
#include "inventory/search_dialogs.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "tickets/loans.h"
#include "tickets/rental_pickers.h"
#include "ui/controls/controls.h"
#include "ui/controls/keyfields.h"
#include "ui/dialogs/calendar.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"

namespace hd::tickets {


Borrow::Borrow(QWidget* parent)
    : MasterWindow("borrow", "借用管理系統", "借貨單", "borrow", "tradeno", true, parent) {
    core::Init2();
    puserright = QString(10, '1');
    db::Cursor& b = session().use("BORROW", "borrow");  // in the order the rows were stored
    b.setBuffering(db::Buffering::Row);
    session().use("CTM", "ctm").setOrder("ctmn");
    session().use("GOODS", "goods").setOrder("goodn");
    session().select("borrow");

    QWidget* w = body();
    auto* grid = new QGridLayout(w);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(8);
    auto withPicture = [](QWidget* field, QPushButton* pic) {
        auto* h = new QHBoxLayout;
        h->addWidget(field, 1);
        if (pic) h->addWidget(pic);
        return h;
    };
    auto dateField = [&](const char* name, const char* caption, int which) {
        ui::GetKey* f = field(w, name, caption, QString("borrow.") + name, 110);
        datePics[static_cast<size_t>(which)] =
            sidePicture(w, QString("datepic%1").arg(which + 1), "曆", [this, name] {
                const Date was = borrow().date(name);
                const Date d = pickDate ? pickDate(was) : ui::Calendar::pick(was, this, &session());
                session().select("borrow");
                borrow().replace(name, db::Value(d));
                refreshForm();
            });
        return f;
    };
    auto name = [&](const char* obj, const char* caption, const char* code, const char* alias,
                    const char* key, const char* result, int row) {
        auto* h = new QHBoxLayout;
        QLabel* l = inventory::captionLabel(w, caption);
        l->setFixedWidth(110);
        h->addWidget(l);
        auto* t = new inventory::ShownText(w, obj, [this, code, alias, key, result] {
            const QString v = q(core::getfldname(session(), borrow().value(code), alias, key, result).text());
            session().select("borrow");
            return v;
        });
        h->addWidget(t, 1);
        grid->addLayout(h, row, 1);
        return t;
    };
    buildLoanRows(w, grid, withPicture, dateField, name);
    bindDialogsAndBar();
    b.goTop();
}

void Borrow::buildLoanRows(QWidget* w, QGridLayout* grid, const auto& withPicture, const auto& dateField,
                           const auto& name) {
    tradeno = keyField(w, "fgetkey1", "借貨單號", "borrow.tradeno",
                       ui::keyLookup("seekborrow", "borrow", "tradeno", "borrown"), true, 110);
    tradeno->text1->setMaxLength(10);
    tradeno->text1->when = [this] { return pcondflag == 1 && !serial_; };
    grid->addWidget(tradeno, 0, 0);
    tradedate = dateField("tradedate", "借貨日期", 0);
    grid->addLayout(withPicture(tradedate, datePics[0]), 0, 1);

    ctmno = keyField(w, "ctmno", "會員代號", "borrow.ctmno", ui::keyLookup("seekctm", "ctm", "ctmno", "ctmn"),
                     false, 110);
    ctmno->text1->setMaxLength(10);
    ctmno->text1->afterLeave = [this] { ctmname->refreshFromData(); };
    memberPic = sidePicture(w, "memberpic", "會員", [this] {
        const QString a = pickMember ? pickMember() : QString();
        session().select("borrow");
        if (!inventory::blank(a) && a != ui::kNoShow) {
            borrow().replace("ctmno", db::Value(inventory::bare(a)));
            refreshForm();
        }
        ctmno->text1->setFocus();
    });
    grid->addLayout(withPicture(ctmno, memberPic), 1, 0);
    ctmname = name("ctmname", "會員名稱", "ctmno", "ctm", "ctmno", "ctmname", 1);

    goodno = keyField(w, "goodno", "品項代號", "borrow.goodno",
                      ui::keyLookup("seekgoodr", "goods", "goodno", "goodn"), false, 110);
    goodno->text1->setMaxLength(20);
    goodno->text1->afterLeave = [this] { goodname->refreshFromData(); };
    itemPic = sidePicture(w, "itempic", "品項", [this] {
        const QString a = pickItem ? pickItem() : QString();
        session().select("borrow");
        if (!inventory::blank(a) && a != ui::kNoShow) {
            borrow().replace("goodno", db::Value(inventory::bare(a)));
            refreshForm();
        }
        goodno->text1->setFocus();
    });
    grid->addLayout(withPicture(goodno, itemPic), 2, 0);
    goodname = name("goodname", "品項名稱", "goodno", "goods", "goodno", "goodname", 2);

    pretdate = dateField("pretdate", "預計歸還日", 1);
    grid->addLayout(withPicture(pretdate, datePics[1]), 3, 0);
    rretdate = dateField("rretdate", "實際歸還日", 2);
    grid->addLayout(withPicture(rretdate, datePics[2]), 3, 1);

    grid->addWidget(inventory::captionLabel(w, "備　　註"), 4, 0, 1, 2);
    rem1 = new ui::TextGet(w, "rem1");
    rem1->penablephrase = true;
    rem1->bind("borrow.rem1");
    rem1->setMinimumHeight(100);
    track(rem1, "備　　註");
    grid->addWidget(rem1, 5, 0, 1, 2);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
}

void Borrow::bindDialogsAndBar() {
    searchDialog = [this](ui::CallerVar& v) {
        Borrowsfmt d(session(), v, this);
        d.run();
    };
    pickMember = [this] {
        return ui::openPickWindow("seekctm", {}, ui::PickCall{this, ctmno->text1, QString(), 5, 20, {}});
    };
    pickItem = [this] { return seekgoodr(session(), QString(), this); };
    bar->seekprg = [this] { searchAction(); };
    bar->printprg = [this] {
        ui::openWindow("pctm", this, {}, "客戶資料列印");
        session().select("borrow");
    };
    bar->afterNew = [this] {
        serial_ = serialLoanNumbers();
        if (serial_)
            borrow().replace("tradeno",
                             db::Value(loanNumber('0').told(&ui::showOutcome)));  // a look, no number taken
        borrow().replace("tradedate", db::Value(core::globals()._xtoday));
        refreshForm();
        if (serial_)
            tradedate->text1->setFocus();
        else
            tradeno->text1->setFocus();
    };
    bar->beforeSave = [this] {
        if (pcondflag == 1 && serial_) {
            // Taken under the counter's lock whatever the look showed; it stays used if the save fails.
            const std::string no = loanNumber('1').told(&ui::showOutcome);
            if (no.empty()) return false;
            borrow().replace("tradeno", db::Value(no));
            tradeno->text1->refreshFromData();
        }
        return true;
    };
}

db::Cursor& Borrow::borrow() {
    return session().at("borrow");
}

void Borrow::searchAction() {
    ui::CallerVar v{"cTradeno", QString()};
    if (searchDialog) searchDialog(v);
    session().select("borrow");
    const std::string no(cp950::rtrim(v.value.toString().toStdString()));
    if (cp950::trim(no).empty()) return;
    // The first row of that number in stored order; none: the last row.
    db::Cursor& b = borrow();
    b.requery();
    if (!b.locateEqual({{"tradeno", db::Value(no)}})) b.goBottom();
    refreshForm();
}

}  // namespace hd::tickets
