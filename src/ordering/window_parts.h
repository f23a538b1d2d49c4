#pragma once
// What the ordering buttons' small windows share: a touch key, the cancel and confirm keys at the
// foot of a window, and decimals carried through the window table as texts.
#include <QString>
#include <QVariant>
#include <functional>

#include "platform/text/decimal.h"

class QPushButton;
class QWidget;

namespace hd::ordering {

QPushButton* touchKey(QWidget* parent, const QString& name, const QString& text, int width);

struct FootKeys {
    QPushButton *cancel = nullptr, *ok = nullptr;  // "cancelbtn" in red, "okbtn" in green
};
FootKeys footKeys(QWidget* parent, const std::function<void()>& onCancel, const std::function<void()>& onOk,
                  const QString& cancelText = "✖ 取消", const QString& okText = "✔ 確定");

QVariant decimalVariant(const Decimal& d);
Decimal decimalOf(const QVariant& v);  // 0 for a text that is no number

}  // namespace hd::ordering
