#pragma once
// The cashier's daily menu `dateopt` (日報表操作視窗), in its caller's data session: the day's
// reports, and the rental, entry and reservation windows of the modules switched on, opened by name.
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "ui/forms/stdforms.h"

class QPushButton;

namespace hd::cashier {

class Dateopt : public ui::StdForms {
    Q_OBJECT
public:
    explicit Dateopt(db::DataSession& caller, QWidget* parent = nullptr);
    QPushButton* button(const QString& name) const;
    // The buttons shown, top to bottom.
    QStringList rows() const;

private:
    void openReport(const QString& window, int right);
    void openModule(const QString& window, const QVariantList& args);
};

}  // namespace hd::cashier
