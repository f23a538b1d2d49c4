#pragma once
// The purchase print `pinputfmt` (進貨單列印): the purchase that is current in the purchase entry
// window, its header values and its lines filled up to whole pages of ten, through the layout
// rpinpfmt2. It works on its caller's INP_V row and IPITEM_V lines.
#include "inventory/document_print.h"

namespace hd::inventory {

class PInputFmt : public DocumentPrint {
    Q_OBJECT
public:
    // `cTradeno`: the caller's number box, shown in the window's only box.
    PInputFmt(db::DataSession& callerSession, const QString& cTradeno, QWidget* parent = nullptr);
    void runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) override;
};

}  // namespace hd::inventory
