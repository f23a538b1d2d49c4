#pragma once
// The address import `addrtran` (an address import file in place of ADDR) and the conversion
// `addrtran2` (the raw postal file into an address import file), and the window both open in.
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <string>

#include "core/outcome.h"
#include "platform/db/session.h"
#include "ui/forms/stdforms.h"

namespace hd::members {

// The address import `addrtran`: ADDR replaced, in one transaction with ADDR held exclusively,
// by the rows of an address import file (serno, fatherno, name, areano, type, scoop by name). Yes
// when ADDR was replaced, with what to say either way. `ready`, once the file has passed whole and
// before ADDR is taken, is handed the file's rows and those ADDR holds now: false (it said why, the
// answer says nothing more) leaves ADDR as it was.
core::Reply importAddressFile(db::DataSession& s, const std::string& path,
                              const std::function<bool(long long rows, long long onFile)>& ready = {});

// The conversion `addrtran2`: the raw postal file (city, area, road, zipcode, zip3a, scoop) into
// the address import file `out`: cities by the postal code of their first row, districts by city
// and name, road rows in file order. A district without its city or a road row without its
// district stops it ("錯誤") and `out` stays as it was.
core::Reply convertPostalFile(const std::string& raw, const std::string& out);

// addrtran and addrtran2: a path box, its browse button, OK and cancel.
class AddressFileWindow : public ui::StdForms {
    Q_OBJECT
public:
    enum class Kind { Import, Convert };
    AddressFileWindow(Kind kind, QWidget* parent = nullptr, db::DataSession* callerSession = nullptr);
    Kind kind;
    QLineEdit* path = nullptr;
    QPushButton *browseBtn = nullptr, *okBtn = nullptr, *cancelBtn = nullptr;
    bool imported = false;  // the caller's lnExitmark 1
    // The sign-in of a back-office user when none is signed in (the console's sign-in unless set).
    std::function<bool()> signIn;
    void okClick();
};

}  // namespace hd::members
