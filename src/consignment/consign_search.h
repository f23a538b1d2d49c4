#pragma once
// Finding a consignment-in or consumption document: the picker over the numbers from a start
// (seekctmsin, seekujmop), the result list of a search (lookctmsin, lookujmop) and the search
// dialog (ctmsinsfmt, ujmopsfmt), which answers the document window's cTradeno.
#include <QPushButton>
#include <functional>

#include "consignment/consign.h"
#include "inventory/search_dialogs.h"
#include "ui/grids/showgrid.h"

namespace hd::ui {
class STextBox;
}

namespace hd::consignment {

// The documents numbered from `start` up; the number chosen, "" when cancelled.
QString seekDocument(const DocKind& k, db::DataSession& s, const QString& start, QWidget* parent = nullptr);
// The selected result set; a choice sets `cTradeno` to the number, the cancel picture to "".
QString lookDocument(const DocKind& k, db::DataSession& s, ui::CallerVar* cTradeno,
                     QWidget* parent = nullptr);

// A number, or a date range with an optional member (matched over the length typed), as every
// document search (inventory::DatedSearch) takes them; the list of the documents found is this
// kind's result list.
class DocSearch : public inventory::DatedSearch {
    Q_OBJECT
public:
    DocSearch(const DocKind& k, db::DataSession& s, ui::CallerVar& cTradeno, QWidget* parent = nullptr);
    ui::FGetKey* member = nullptr;
    QLineEdit* ctmname = nullptr;
    QPushButton* memberPic = nullptr;

private:
    const DocKind& kind_;
};

// The pickers and result lists of both kinds as pick windows.
void registerPickers();

}  // namespace hd::consignment
