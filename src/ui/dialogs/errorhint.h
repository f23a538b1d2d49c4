#pragma once
// The invoice-printer troubleshooting notice `errorhint`, closed with one touch.
#include <QStringList>

#include "ui/forms/stdforms.h"

namespace hd::ui {

// The checkout opens it when the invoice printer does not answer; the sale is not saved after it.
class ErrorHint : public StdForms {
    Q_OBJECT
public:
    explicit ErrorHint(QWidget* parent = nullptr, db::DataSession* callerSession = nullptr);
    static const QStringList& steps();  // the six steps, in order
};

}  // namespace hd::ui
