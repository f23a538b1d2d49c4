#include "ui/controls/text_mask.h"

#include <QEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QValidator>

#include "core/numbers.h"
#include "ui/controls/controls.h"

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

// The places of a number mask: whole digits and decimals.
struct NumberPlaces {
    int whole = 0, decimals = 0;
};
NumberPlaces placesOf(const QString& mask) {
    const int point = static_cast<int>(mask.indexOf('.'));
    NumberPlaces p;
    p.whole = static_cast<int>((point < 0 ? mask : mask.left(point)).count('9'));
    p.decimals = point < 0 ? 0 : static_cast<int>(mask.mid(point + 1).count('9'));
    return p;
}

// What a keyboard may type: digits, a minus first and no more decimals than the mask has. The whole
// digits are any many here: one past the mask is refused with a word (holdNumber), not left out.
class NumberValidator : public QValidator {
public:
    NumberValidator(const QString& mask, QObject* parent) : QValidator(parent), places_(placesOf(mask)) {}
    State validate(QString& input, int&) const override {
        QString t = input.trimmed();
        t.remove(',');
        const QString re =
            places_.decimals > 0 ? QString("-?\\d*(\\.\\d{0,%1})?").arg(places_.decimals) : QString("-?\\d*");
        return QRegularExpression("^" + re + "$").match(t).hasMatch() ? Acceptable : Invalid;
    }

private:
    NumberPlaces places_;
};

// Shows the number with its commas once the box is left.
class NumberShow : public QObject {
public:
    NumberShow(QLineEdit* box, QString mask) : QObject(box), box_(box), mask_(std::move(mask)) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == box_ && e->type() == QEvent::FocusOut)
            if (auto v = numberMaskValue(box_->text())) {
                const bool modified = box_->isModified();
                box_->setText(numberMaskText(*v, mask_));
                box_->setModified(modified);
            }
        return false;
    }

private:
    QLineEdit* box_;
    QString mask_;
};

}  // namespace

void setNumberMask(QLineEdit* box, const QString& mask) {
    box->setValidator(new NumberValidator(mask, box));
    // The mask's places as a field's shape (getpiccomma writes a field's whole places and decimals).
    const NumberPlaces p = placesOf(mask);
    const NumberShape room{p.whole + p.decimals + (p.decimals > 0 ? 1 : 0), p.decimals};
    holdNumber(box, {[room] { return std::optional<NumberShape>(room); }, {}, {}});
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->installEventFilter(new NumberShow(box, mask));
}

QString numberMaskText(const Decimal& value, const QString& mask) {
    const NumberPlaces p = placesOf(mask);
    return QString::fromStdString(core::getcomma(value, static_cast<int>(mask.size()) + 2, p.decimals))
        .trimmed();
}

std::optional<Decimal> numberMaskValue(const QString& text) {
    QString t = text.trimmed();
    t.remove(',');
    if (t.isEmpty() || t == "-" || t == ".") return Decimal();
    return Decimal::parse(t.toStdString());
}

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
