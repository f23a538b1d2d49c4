/*
 * Shows two touch dialogs over one data session: a form that edits a receipt printer's group text,
 * and a picker that ticks goods kinds for it. pick() queries the kinds into a temporary cursor,
 * and the picker works on whatever cursor the session has selected, so the query has to come right
 * before it. Ticks live in that cursor's selmk field until the picker joins the ticked kinds into
 * one text. That text only fills the edit box; the setting is written when ok() saves.
 */
#include "cashier/printgroup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "cashier/desk_kit.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "core/settings_file.h"
#include "core/tables.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/keyboard_button.h"
#include "ui/grids/listgrid.h"

namespace hd::cashier {

const settings::named::Text& printGroupSetting(int printer) {
    // Clamping keeps the index within the four settings: printer 3 gives index 2, while 0 gives
    // index 0 and 9 gives index 3.
    return settings::named::receiptPrintGroups[static_cast<size_t>(std::clamp(printer, 1, 4) - 1)];
}

// The number is clamped here as well, so the titles name the same printer whose setting
// printGroupSetting() hands out.
Printgroup::Printgroup(int printer, db::DataSession& caller, QWidget* parent)
    : StdForms("printgroup", parent, &caller), printer_(std::clamp(printer, 1, 4)) {
    const QString n = QString::number(printer_);
    deskFrame(*this, "收據" + n + "列印組別選擇視窗");
    auto* v = new QVBoxLayout(Form1());
    v->addWidget(deskTitle(Form1(), "收據" + n + "列印組別選擇視窗"));
    QLabel* frame = ui::touchLabel(Form1(), "frametitle", "列印類別選擇視窗", 16);
    v->addWidget(frame);
    auto* row = new QHBoxLayout;
    row->addWidget(ui::touchLabel(Form1(), "label1", "收據" + n + "列印組別", 20));
    auto* box = new ui::STextBox(Form1(), "text1");
    box->setMaxLength(60);
    box->setMinimumHeight(48);
    box_ = box;
    // Ties the box to the setting; ok() later saves through edits_ without reading the box itself.
    edits_.text(box_, printGroupSetting(printer_), ui::SettingEdits::Fill::Value);
    row->addWidget(box_, 1);
    ui::trackKeyboardInput(*this, box_, "收據" + n + "列印組別");
    QPushButton* kb = ui::touchPicture(Form1(), "keyboardbtn", "鍵盤", "keyboard.jpg", 80, 56);
    connect(kb, &QPushButton::clicked, this, [this] { ui::keyboardButton(*this); });
    row->addWidget(kb);
    QPushButton* pk = ui::touchButton(Form1(), "pickbtn", "選擇", 80, 56);
    connect(pk, &QPushButton::clicked, this, [this] { pick(); });
    row->addWidget(pk);
    v->addLayout(row);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    QPushButton* okb = ui::touchButton(Form1(), "okbtn", "確定", 110, 56);
    connect(okb, &QPushButton::clicked, this, [this] { ok(); });
    bottom->addWidget(okb);
    QPushButton* closeb = ui::touchButton(Form1(), "closebtn", "關閉", 110, 56);
    // Closes without edits_.save(), so a changed text is dropped.
    connect(closeb, &QPushButton::clicked, this, [this] { done(0); });
    bottom->addWidget(closeb);
    v->addLayout(bottom);
    resize(880, 240);
}

// Offers the kinds found on live goods, so a kind that no goods row carries cannot be picked here.
void Printgroup::pick() {
    db::DataSession& s = session();
    const std::string alias = core::tempfile('C');
    // The constant selmk column is the tick, 0 at the start, and is declared as a one-digit number
    // so the picker can write 1 into it.
    db::Cursor& kinds = s.query(
        R"(SELECT DISTINCT "kindno", 0 AS "selmk"
           FROM "GOODS"
           WHERE "_del" = 0 AND "kindno" <> ''
           ORDER BY "kindno")",
        {}, alias, {{"selmk", db::N(1)}});
    if (kinds.recCount() == 0) {
        core::msgbox("S 查無資料");
        core::erasetemp(s, alias);
        return;
    }
    // Ticking A01 and B02 returns "A01,B02," and the box then holds "A01,B02", replacing its
    // former text rather than adding to it.
    const QString lcKindno = lookprintgroup(s, this);
    // The picker's grid is bound to this cursor, so it is erased after the dialog has returned.
    core::erasetemp(s, alias);
    // The final comma goes; a blank answer keeps the text.
    if (!lcKindno.trimmed().isEmpty()) box_->setText(lcKindno.left(lcKindno.size() - 1));
}

void Printgroup::ok() {
    std::string err;
    // On failure the form stays open with the text as typed, so the user can try again.
    if (!edits_.save(&err)) {
        core::msgbox("W設定檔無法寫入:" + err);
        return;
    }
    core::msgbox("S系統參數更新完成,請關閉本系統,重新進入");
    done(1);
}

// ---------------------------------------------------------------- lookprintgroup

namespace {

class Lookprintgroup : public ui::StdForms {
public:
    Lookprintgroup(db::DataSession& caller, QWidget* parent) : StdForms("lookprintgroup", parent, &caller) {
        deskFrame(*this, "列印類別選擇視窗");
        // The alias is remembered at construction, so a later change of the session's selection
        // does not move the picker to another cursor.
        alias_ = session().selected();
        auto* v = new QVBoxLayout(Form1());
        v->addWidget(deskTitle(Form1(), "列印類別選擇視窗"));
        grid_ = new ui::ListGrid(Form1(), "grid1");
        grid_->bind(session(), alias_,
                    {{"類別", "kindno", 260},
                     {.header = "選擇",
                      .field = {},
                      .width = 80,
                      .expr = [](db::Cursor& c) { return QString(c.num("selmk").toInt() == 1 ? "✔" : ""); },
                      .align = Qt::AlignCenter}});
        connect(grid_, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
            if (!i.isValid()) return;
            // replace() writes to the cursor's current record, so the tapped row is made current
            // before the tick is changed.
            grid_->setCurrent(i.row());
            db::Cursor& c = session().at(alias_);
            if (i.column() == 0) {
                // A tap on a kind's text closes without a choice.
                done(0);
                return;
            }
            c.replace("selmk", db::Value(Decimal(c.num("selmk").toInt() == 1 ? 0 : 1)));
            // The tick mark is computed from selmk when drawn, so the grid is reloaded to show it
            // and then put back on the tapped row.
            grid_->reload();
            grid_->setCurrent(i.row());
        });
        v->addWidget(grid_, 1);
        auto* bottom = new QHBoxLayout;
        bottom->addWidget(pagingRow(Form1(), grid_), 1);
        QPushButton* okb = ui::touchButton(Form1(), "okbtn", "確定", 110, 56);
        connect(okb, &QPushButton::clicked, this, [this] {
            QString chosen;
            // Reads the ticks from the cursor, not from the grid; answering true keeps the scan
            // going to the last row.
            session().at(alias_).scan([&](db::Cursor& c) {
                if (c.num("selmk").toInt() == 1) chosen += q(std::string(cp950::trim(c.str("kindno")))) + ",";
                return true;
            });
            pkeyvalue = chosen;
            done(1);
        });
        bottom->addWidget(okb);
        QPushButton* cancelb = ui::touchButton(Form1(), "cancelbtn", "取消", 110, 56);
        connect(cancelb, &QPushButton::clicked, this, [this] { done(0); });
        bottom->addWidget(cancelb);
        v->addLayout(bottom);
        // Starting blank makes cancelling and tapping a kind's text give the same empty answer,
        // since neither sets it.
        pkeyvalue = QString();
        resize(560, 600);
    }

private:
    // The cursor belongs to the caller, which also erases it.
    std::string alias_;
    ui::ListGrid* grid_;
};

}  // namespace

QString lookprintgroup(db::DataSession& caller, QWidget* parent) {
    Lookprintgroup w(caller, parent);
    return w.run().toString();
}

}  // namespace hd::cashier
