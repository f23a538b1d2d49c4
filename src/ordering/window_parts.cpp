/*
 * Builds the touch keys that the ordering windows share and carries decimals through QVariant as
 * text.
 */
#include "ordering/window_parts.h"

#include <QPushButton>

#include "ui/controls/dialog_kit.h"
#include "ui/style.h"

namespace hd::ordering {

QPushButton* touchKey(QWidget* parent, const QString& name, const QString& text, int width) {
    return ui::touchButton(parent, name, text, width, 64);
}

FootKeys footKeys(QWidget* parent, const std::function<void()>& onCancel, const std::function<void()>& onOk,
                  const QString& cancelText, const QString& okText) {
    FootKeys k;
    k.cancel = touchKey(parent, "cancelbtn", cancelText, 180);
    k.cancel->setStyleSheet(ui::cancelButtonStyle());
    k.ok = touchKey(parent, "okbtn", okText, 180);
    k.ok->setStyleSheet(ui::confirmButtonStyle());
    // With parent as context object, Qt drops the connection when the parent is destroyed;
    // whatever the callbacks capture must live that long.
    QObject::connect(k.cancel, &QPushButton::clicked, parent, onCancel);
    QObject::connect(k.ok, &QPushButton::clicked, parent, onOk);
    return k;
}

QVariant decimalVariant(const Decimal& d) {
    // Text avoids the rounding that a double could bring.
    return QString::fromStdString(d.toString());
}

Decimal decimalOf(const QVariant& v) {
    return Decimal::parse(v.toString().toStdString()).value_or(Decimal(0));
}

}  // namespace hd::ordering
