#pragma once
// The document prints `pctmsin` (寄倉單列印) and `pujmop` (領用單列印): the document current in its
// window, its header and member in named values and its lines as the selected table, through the
// layouts rpctmsin and rpujmop. And the stored-goods report `pcgoods` (會員寄倉庫存) over member
// and goods ranges, through rpcgoods.
#include <QPushButton>

#include "consignment/consign.h"
#include "inventory/document_print.h"
#include "inventory/range_report.h"
#include "platform/report/renderer.h"
#include "ui/forms/stdforms.h"

class QLabel;

namespace hd::ui {
class PrtSeter;
}

namespace hd::consignment {

// The header values a document print hands its layout, from the current row of `header`.
report::Values printValues(db::Database& db, db::Cursor* header);

class DocPrint : public inventory::DocumentPrint {
    Q_OBJECT
public:
    // `cTradeno`: the caller's number box, shown in the window's only box.
    DocPrint(const DocKind& k, db::DataSession& callerSession, const QString& cTradeno,
             QWidget* parent = nullptr);
    void runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) override;

private:
    const DocKind& kind_;
};

class StoredGoodsReport : public inventory::RangeReport {
    Q_OBJECT
public:
    StoredGoodsReport(db::DataSession& callerSession, QWidget* parent = nullptr);
    ui::PChoiceW* goodsRange = nullptr;
    QPushButton *goodsFromPic = nullptr, *goodsToPic = nullptr;
    std::function<QString()> pickGoods;
    void runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) override;
};

}  // namespace hd::consignment
