/*
 * Offers one button that recalculates the stock and reports the result. A click on it leads to
 * rebuild(), which hands the session's database to rebuildStockInBackground() and turns each of
 * its three answers (cancelled, done, refused) into one message. No message closes the window, so
 * a run can be repeated until the quit button ends it. The window works in its caller's session
 * and opens none of its own.
 */
#include "inventory/chkqty.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/msgbox.h"
#include "inventory/stock.h"
#include "ui/controls/dialog_kit.h"
#include "ui/dialogs/ebook.h"

namespace hd::inventory {

Chkqty::Chkqty(db::DataSession& callerSession, QWidget* parent) : StdForms("chkqty", parent, &callerSession) {
    setWindowTitle("庫存檢核處理");
    pcondflag = 3;
    pxytype = 5;
    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(24, 16, 24, 16);
    lay->setSpacing(12);
    auto* head = ui::titleLabel(Form1(), "庫存檢核處理", 28);
    lay->addWidget(head);
    for (const char* note : {"※本功能將依單據重新計算庫存數量", "重新計算後，請核對庫存數量。",
                             "如庫存數仍不對請檢查單據輸入問題。"}) {
        auto* l = new QLabel(note, Form1());
        l->setStyleSheet("font-size:20px;color:#803020;");
        lay->addWidget(l);
    }
    lay->addStretch(1);
    runBtn = ui::touchButton(Form1(), "runbtn", "重新計算庫存", 260, 72);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(runBtn);
    row->addStretch(1);
    lay->addLayout(row);
    lay->addStretch(1);
    auto* tools = new QHBoxLayout;
    tools->addStretch(1);
    helpPic = ui::touchButton(Form1(), "helppic", ui::tr2("說明", "Help"), 96, 52);
    closePic = ui::touchButton(Form1(), "closepic", ui::tr2("離開", "Quit"), 96, 52);
    tools->addWidget(helpPic);
    tools->addWidget(closePic);
    lay->addLayout(tools);
    connect(runBtn, &QPushButton::clicked, this, &Chkqty::rebuild);
    connect(helpPic, &QPushButton::clicked, this,
            [this] { ui::Ebook::help("庫存檢核處理", this, &session()); });
    // The result is Accepted whether or not a rebuild ran, so the opener can't tell the two apart
    // by it.
    connect(closePic, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    resize(720, 460);
}

void Chkqty::rebuild() {
    const std::optional<RebuildResult> r = rebuildStockInBackground(session().db());
    // An empty optional means the run was cancelled, which is not the same as a run that ended
    // with ok false. It has to be tested before r->ok is read.
    if (!r) {
        core::msgbox(ui::tr2("S重新計算庫存已取消,庫存未變更", "SThe recalculation was cancelled; the stock is as it was")
                         .toStdString());
        return;
    }
    core::msgbox(r->ok ? "S 更新完成" : "S存檔不成功,請重存!");
}

}  // namespace hd::inventory
