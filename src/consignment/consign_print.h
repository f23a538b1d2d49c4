#pragma once
// The document prints `pctmsin` (寄倉單列印) and `pujmop` (領用單列印): the document current in its
// window, its header and member in named values and its lines as the selected table, through the
// layouts rpctmsin and rpujmop. The stored-goods report is pcgoods.h.
#include "consignment/consign.h"
#include "inventory/document_print.h"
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

}  // namespace hd::consignment
