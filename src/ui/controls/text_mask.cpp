#include "ui/controls/text_mask.h"

#include <QLineEdit>
#include <QValidator>

namespace hd::ui {

namespace {

bool takes(QChar m, QChar c) {
    switch (m.unicode()) {
        case '9':
            return c.isDigit() || c == '+' || c == '-';
        case '#':
            return c.isDigit() || c == '+' || c == '-' || c == ' ';
        case 'A':
            return c.isLetter();
        case 'X':
        case '!':
            return true;
        default:
            return c == m;
    }
}

// Edits stay free inside the mask's characters (a stored "0000" under "99.9" can still be
// shortened), so the place of each character is not enforced while typing.
class MaskValidator : public QValidator {
public:
    MaskValidator(QString mask, QObject* parent) : QValidator(parent), mask_(std::move(mask)) {}
    State validate(QString& input, int&) const override {
        if (mask_.contains('!')) input = input.toUpper();
        return fitsTextMask(input, mask_) ? Acceptable : Invalid;
    }

private:
    QString mask_;
};

}  // namespace

bool fitsTextMask(const QString& text, const QString& mask) {
    if (text.size() > mask.size()) return false;
    for (QChar c : text) {
        bool any = false;
        for (QChar m : mask) any = any || takes(m, c);
        if (!any) return false;
    }
    return true;
}

void setTextMask(QLineEdit* box, const QString& mask) {
    if (mask.isEmpty()) return;
    box->setValidator(new MaskValidator(mask, box));
}

}  // namespace hd::ui
