#pragma once
// The address maintenance `addredit`: the children of one node of ADDR in a work list, their
// names, postal codes and remarks corrected or new rows added, and the ticked rows stored in one
// transaction, new rows numbered within it.
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <string>

#include "platform/db/session.h"
#include "ui/forms/stdforms.h"

namespace hd::ui {
class XBrowse;
}

namespace hd::members {

// The work list's columns: the six fields of ADDR and the tick `tranmk`.
const std::vector<std::string>& addressWorkFields();

// Replaces the work list with the rows of ADDR under `parent` (blank: the cities), by serno, each
// unticked; answers how many.
long long loadAddresses(db::DataSession& s, const std::string& work, const std::string& parent);

// Stores the ticked rows of the work list, in list order, in one transaction: a row whose serno
// ADDR holds has its name, postal code and remark replaced; any other row is added under `parent`
// one level below it, numbered after the largest serno of that level's range (100001 cities,
// 200001 districts, 300001 road rows), type '0' for cities and districts, '1' for road rows.
// False (nothing stored) when the transaction could not be had or a write failed.
bool saveAddresses(db::DataSession& s, const std::string& work, const std::string& parent,
                   std::string* error);

class Addredit : public ui::StdForms {
    Q_OBJECT
public:
    explicit Addredit(QWidget* parent = nullptr, db::DataSession* callerSession = nullptr);
    ~Addredit() override;

    QLineEdit *city = nullptr, *district = nullptr;  // "縣  市", "鄉鎮市區"
    std::string cityNo, districtNo;                  // the chosen numbers
    ui::XBrowse* grid = nullptr;
    QPushButton *loadBtn = nullptr, *saveBtn = nullptr, *closeBtn = nullptr, *convertBtn = nullptr,
                *importBtn = nullptr;
    std::string workAlias;
    // The level list (seekcity1 unless set) over the selected scratch list; its answer.
    std::function<QString()> pickLevel;
    // The question after a save (Yes: the list empties and the window stays).
    std::function<bool()> askContinue;

    std::string parentNo() const { return !districtNo.empty() ? districtNo : cityNo; }
    void pickCity();
    void pickDistrict();
    void loadClick();
    void saveClick();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void initFormSet() override;
};

}  // namespace hd::members
