#pragma once
// The import `loveimport` of the tax office's list of donation codes, which replaces LOVECODE.
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "ui/forms/stdforms.h"

namespace hd::invoices {

// loveimport: the path of the list (typed, or chosen in the open-file dialog at any length) and
// the import, which replaces LOVECODE.
class Loveimport : public ui::StdForms {
    Q_OBJECT
public:
    explicit Loveimport(QWidget* parent = nullptr);
    QLineEdit* path = nullptr;
    QPushButton *browseBtn = nullptr, *importBtn = nullptr, *exitBtn = nullptr;
    // The sign-in of a back-office user when none is signed in (the console's sign-in unless set).
    std::function<bool()> signIn;
    void browseClick();
    void importClick();
};

}  // namespace hd::invoices
