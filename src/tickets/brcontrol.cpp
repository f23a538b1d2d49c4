#include "tickets/brcontrol.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/msgbox.h"
#include "core/tables.h"
#include "inventory/master_window.h"
#include "inventory/pickers.h"
#include "platform/db/session.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "tickets/borrow.h"
#include "tickets/loan_dialog.h"
#include "tickets/rental_pickers.h"
#include "tickets/reports.h"
#include "tickets/window_kit.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/mgobj.h"
#include "ui/forms/adjust.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/window_table.h"

namespace hd::tickets {

using inventory::bare;

Brcontrol::Brcontrol(db::DataSession& s, QWidget* parent) : StdForms("brcontrol", parent, &s) {
    setWindowTitle("租還管制管理系統");
    pcondflag = 3;
    pxytype = 5;
    openMissing(s, "GOODS", "goodn", opened_);
    openMissing(s, "CTM", "ctmn", opened_);
    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(8, 6, 8, 6);
    lay->setSpacing(6);
    auto* top = new QHBoxLayout;
    QLabel* title = ui::touchLabel(Form1(), "title", "借還櫃台", 26);
    top->addWidget(title);
    top->addSpacing(16);
    kind = new ui::GetKey(Form1(), "kindno", "類　　別");
    kind->text1->setMaxLength(25);
    kind->setMinimumWidth(260);
    ui::trackKeyboardInput(*this, kind->text1, "類　　別");
    top->addWidget(kind);
    kindPic = ui::touchButton(Form1(), "kindpic", "類別", 72, 44);
    top->addWidget(kindPic);
    top->addStretch(1);
    pageLabel = ui::touchLabel(Form1(), "pagelabel", {}, 18);
    top->addWidget(pageLabel);
    firstPic = ui::touchButton(Form1(), "firstpic", "最前", 72, 44);
    prevPic = ui::touchButton(Form1(), "prevpic", "上頁", 72, 44);
    nextPic = ui::touchButton(Form1(), "nextpic", "下頁", 72, 44);
    lastPic = ui::touchButton(Form1(), "lastpic", "最後", 72, 44);
    closePic = ui::touchButton(Form1(), "closepic", "關閉", 72, 44);
    for (QPushButton* b : {firstPic, prevPic, nextPic, lastPic, closePic}) top->addWidget(b);
    lay->addLayout(top);
    auto* board = new QGridLayout;
    board->setSpacing(3);
    for (int i = 0; i < kBoardTiles; ++i) {
        auto* t = new ui::MgObj(Form1(), QString("gobj%1").arg(i + 1));
        for (ui::STextBox* b : {t->Stextbox1, t->Stextbox2, t->Stextbox3, t->Stextbox4}) {
            b->setMinimumHeight(14);
            b->setMaximumHeight(18);
            ui::setPixelFont(b, 11);
        }
        for (ui::SLabel* l : {t->Label1, t->Label2, t->Label3, t->Label4}) ui::setPixelFont(l, 11);
        t->layout()->setContentsMargins(2, 1, 2, 1);
        t->layout()->setSpacing(0);
        t->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);  // eight equal columns, seven rows
        gobj[static_cast<size_t>(i)] = t;
        board->addWidget(t, i / 8, i % 8);
    }
    for (int c = 0; c < 8; ++c) board->setColumnStretch(c, 1);
    for (int r = 0; r < 7; ++r) board->setRowStretch(r, 1);
    lay->addLayout(board, 1);
    connect(firstPic, &QPushButton::clicked, this, [this] { firstPage(); });
    connect(prevPic, &QPushButton::clicked, this, [this] { prevPage(); });
    connect(nextPic, &QPushButton::clicked, this, [this] { nextPage(); });
    connect(lastPic, &QPushButton::clicked, this, [this] { lastPage(); });
    connect(kindPic, &QPushButton::clicked, this, [this] { kindClick(); });
    connect(closePic, &QPushButton::clicked, this, [this] { StdForms::done(QDialog::Accepted); });
    pickKind = [this] {
        db::DataSession& ss = session();
        const std::string alias = core::tempfile('C');
        ss.query(
            R"(SELECT DISTINCT "kindno"
               FROM "GOODS"
               WHERE "_del" = 0 AND "rentmk" = 1 AND "kindno" <> ''
               ORDER BY "kindno")",
            {}, alias);
        ss.select(alias);
        const QString k = inventory::lookkind(ss, this);
        core::erasetemp(ss, alias);
        return k;
    };
    firstPage();
    resize(1024, 768);
}

Brcontrol::~Brcontrol() {
    closeOpened(session(), opened_);
}

std::string Brcontrol::kindText() const {
    return bare(kind->text());
}

void Brcontrol::setLabel(long long pages) {
    pageLabel->setText(QString("目前頁數:%1/%2").arg(pnowpage).arg(pages));
}

void Brcontrol::fill(const std::vector<BoardItem>& items) {
    for (size_t k = 0; k < gobj.size(); ++k) {
        ui::MgObj* t = gobj[k];
        if (k < items.size()) {
            const BoardItem& it = items[k];
            t->pgoodno = q(it.goodno);
            t->pgoodname = q(it.goodname);
            t->pctmno = q(it.ctmno);
            t->pctmname = q(it.ctmname);
            t->pbedate = it.bedate;
            t->ptradeno = q(it.btradeno);
            t->pgstatus = it.free();
            t->pshow = false;
        } else {
            t->pgoodno = t->pgoodname = t->pctmno = t->pctmname = t->ptradeno = QString();
            t->pbedate = Date();
            t->pgstatus = false;
            t->pshow = true;
        }
        t->setFrameStyle(k < items.size() ? QFrame::Box | QFrame::Plain
                                          : QFrame::NoFrame);  // a blank tile shows nothing
        t->redraw();
    }
}

void Brcontrol::firstPage() {
    db::Database& db = session().db();
    const std::string k = kindText();
    pnowpage = 1;
    setLabel(pageCount(rentalCount(db, k)));
    fill(rentalPage(db, k, PageFrom::First));
}

void Brcontrol::nextPage() {
    db::Database& db = session().db();
    const std::string k = kindText();
    const std::string key = bare(gobj.back()->pgoodno);
    const long long pages = pageCount(rentalCount(db, k));
    if (pnowpage == pages || cp950::trim(key).empty()) {
        core::msgbox("S 已為最後頁");
        return;
    }
    ++pnowpage;
    setLabel(pages);
    fill(rentalPage(db, k, PageFrom::After, key));
}

void Brcontrol::prevPage() {
    db::Database& db = session().db();
    const std::string key = bare(gobj.front()->pgoodno);
    if (pnowpage == 1 || cp950::trim(key).empty()) {
        core::msgbox("S 已為最前頁");
        return;
    }
    --pnowpage;
    const std::string k = kindText();
    setLabel(pageCount(rentalCount(db, k)));
    fill(rentalPage(db, k, PageFrom::Before, key));
}

void Brcontrol::lastPage() {
    db::Database& db = session().db();
    const std::string k = kindText();
    const long long pages = pageCount(rentalCount(db, k));
    pnowpage = pages;
    setLabel(pages);
    fill(rentalPage(db, k, PageFrom::AtOrAfter, lastPageKey(db, k)));
}

void Brcontrol::kindClick() {
    if (rentalCount(session().db(), "") == 0) {
        core::msgbox("S 查無資料");
        return;
    }
    const std::string before = session().selected();
    const QString k = pickKind ? pickKind() : QString();
    if (!before.empty() && session().used(before)) session().select(before);
    if (cp950::trim(k.toStdString()).empty()) return;
    kind->text1->setText(q(bare(k)));
    kind->text1->setFocus();
    firstPage();
}

// ---------------------------------------------------------------- by name

void registerRentalWindows() {
    // The tiles open the dialogs in the board's session and read the item's free flag back.
    ui::MgObj::setRentalWindows(
        {[](ui::StdForms& board, const QString& goodno, const QString& ctmno, bool) {
             Borrowadd d(board.session(), goodno, ctmno, &board);
             d.run();
             return d.lChkmark;
         },
         [](ui::StdForms& board, const QString& goodno, const QString& ctmno, const QString& tradeno, bool) {
             Retboradd d(board.session(), goodno, ctmno, tradeno, &board);
             d.run();
             return d.lChkmark;
         }});
    ui::registerWindow("brcontrol", "租用櫃台", [](QWidget* parent, const QVariantList&) {
        Brcontrol w(openerSession(parent), parent);
        w.run();
        return QVariant();
    });
    ui::registerWindow("borrowadd", "借貨資料建立", [](QWidget* parent, const QVariantList& a) {
        Borrowadd w(openerSession(parent), a.value(0).toString(), a.value(1).toString(), parent);
        w.run();
        return QVariant(w.lChkmark);
    });
    ui::registerWindow("retboradd", "歸還資料建立", [](QWidget* parent, const QVariantList& a) {
        Retboradd w(openerSession(parent), a.value(0).toString(), a.value(1).toString(),
                    a.value(2).toString(), parent);
        w.run();
        return QVariant(w.lChkmark);
    });
    ui::registerWindow("borrow", "借用單", [](QWidget* parent, const QVariantList&) {
        Borrow w(parent);
        w.run();
        return QVariant();
    });
    ui::registerAdjustWindow({"scr_borrow", ui::AdjustWindow::Template::Maintenance, "調整處理視窗"});
    registerRentalPickers();
    registerReportWindows();
}

}  // namespace hd::tickets
