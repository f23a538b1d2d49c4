#pragma once
// The first account of a new installation, made after the bootstrap login: a staff member and its
// back-office account, with every right allowed, in one save.
#include <QLineEdit>

#include "core/outcome.h"
#include "ui/forms/stdforms.h"

namespace hd::settings {

class FirstAccount : public ui::StdForms {
    Q_OBJECT
public:
    explicit FirstAccount(QWidget* parent = nullptr);
    QLineEdit *salesno, *salesname, *pw1, *pw2;
    // Checks and writes; true when the account was made (the window then closes).
    bool okClick();
};

// Writes a staff row (when the number has none) and a back-office account for it in one
// transaction. Returns nothing, or what refused it (a blank number or password names its field).
core::Outcome createFirstAccount(const std::string& salesno, const std::string& salesname,
                                 std::string& password);

}  // namespace hd::settings
