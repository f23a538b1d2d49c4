#pragma once
// The shape of a document's print window (pinputfmt, pctmsin, pujmop): its title, the number of
// the document its window shows in the one box, which takes no input, the help picture and the
// print bar, whose hook the window gives. It works in its opener's session and window mode 3.
#include <QPushButton>

#include "ui/forms/stdforms.h"

class QLabel;

namespace hd::ui {
class PrtSeter;
}

namespace hd::inventory {

class DocumentPrint : public ui::StdForms {
    Q_OBJECT
public:
    QLabel* tradeno = nullptr;
    ui::PrtSeter* printBar = nullptr;
    QPushButton* helpPic = nullptr;
    virtual void runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) = 0;

protected:
    // `caption`: the title, the audit log's caption and the help manual; `numberCaption` the box's.
    DocumentPrint(const QString& name, const QString& caption, const QString& numberCaption,
                  db::DataSession& callerSession, const QString& cTradeno, QWidget* parent);
    void initFormSet() override;
};

}  // namespace hd::inventory
