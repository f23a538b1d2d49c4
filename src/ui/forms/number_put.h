#pragma once
// Putting a typed or computed number into a field, one way for every window. Each value is checked
// against its field's width and decimals before anything is written; the first that does not fit
// is said with the caption of its box and the field's limit (an information box "數量超出範圍,最大
// 999,999,999.999,請重新輸入!") and nothing at all is written, so the record stays as it was.
//
//   ui::NumberPut put;
//   put.to(line, "tradeqty", "數量", qty)
//       .to(line, "saleprice", "單價", price)
//       .check(header, "amount", "進貨小計", [&] { return subtotal + qty * price; });
//   if (!put.write()) return;  // said; nothing written
//
// A computation handed as a function is run under the check: a step that overflows the decimal
// itself counts as too large for its field, and so does a typed text too long to read as a
// number. Boxes bound to a field (Binding::write), grid cells, unbound number boxes given a
// field's shape (InputBox::setNumberShape) and every window's own lines and totals go through it;
// a stored total that a keyed add would push past its field (Database::addTo) refuses the save
// with a FieldOverflow that core::tooLargeMessage names the same way.
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/outcome.h"
#include "platform/db/cursor.h"
#include "platform/db/value.h"
#include "platform/text/decimal.h"

class QWidget;

namespace hd::ui {

// The shape of a number field: width (places counting the point and the sign) and decimals, or an
// integer field (I), whose limits are those of 32 bits; `shown`, the places the site shows it with
// (the field's own when -1), which the limit said is written at. A field's shape takes the site's
// decimals of its kind (core/field_decimals.h).
struct NumberShape {
    int width = 0, decimals = 0;
    bool integer = false;
    int shown = -1;
    static NumberShape of(const db::FieldDef& f);
    bool holds(const Decimal& v) const;
    Decimal largest() const;
};

// What is said (core/data_errors.h) for a caption and a shape.
core::Outcome tooLargeMessage(const QString& caption, const NumberShape& s);

// The number typed into a box, commas and the blanks around it left out; a blank box reads 0.
// nullopt when the text reads as no number the program can hold: more digits than a decimal keeps
// (31 and more), an exponent ("1e308"), letters.
std::optional<Decimal> typedNumber(const QString& text);
// What a box named `caption` says of `text` typed for a field of `shape`: the shape's refusal when
// the text reads as a number that does not fit, or as none at all; none when it fits. A text that
// is only begun ("-", ".") fits.
core::Outcome typedRefusal(const QString& caption, const NumberShape& s, const QString& text);

using Computed = std::function<Decimal()>;

class NumberPut {
public:
    // A value to write into a field of a cursor's current row: a number, a number that may be
    // missing (nullopt: a computation that overflowed), or a computation run here.
    NumberPut& to(db::Cursor& c, std::string_view field, const QString& caption, const Decimal& v);
    NumberPut& to(db::Cursor& c, std::string_view field, const QString& caption,
                  const std::optional<Decimal>& v);
    NumberPut& to(db::Cursor& c, std::string_view field, const QString& caption, const Computed& v);
    // A value only checked against a field (a total the window shows and another step stores) or a
    // shape.
    NumberPut& check(db::Cursor& c, std::string_view field, const QString& caption,
                     const std::optional<Decimal>& v);
    NumberPut& check(db::Cursor& c, std::string_view field, const QString& caption, const Computed& v);
    NumberPut& check(const QString& caption, const NumberShape& s, const std::optional<Decimal>& v);
    NumberPut& check(const QString& caption, const NumberShape& s, const Computed& v);
    // A text typed into a box for a field: its number (typedNumber), or a value too long to read.
    NumberPut& typed(db::Cursor& c, std::string_view field, const QString& caption, const QString& text);

    // What is said of the first value that does not fit; none when all do.
    const core::Outcome& refusal();
    // True when all fit; otherwise the first that does not is said.
    bool fits();
    // fits(), then every `to` value written into its field. False with nothing written.
    bool write();

private:
    struct Item {
        db::Cursor* cursor = nullptr;  // nullptr: checked only
        std::string field;
        QString caption;
        NumberShape shape;
        std::optional<Decimal> value;  // nullopt: the computation overflowed
    };
    void add(db::Cursor* c, std::string_view field, const QString& caption, std::optional<Decimal> v);
    std::vector<Item> items_;
    core::Outcome refusal_;
    bool checked_ = false;
};

// One value into one field.
bool putNumber(db::Cursor& c, std::string_view field, const QString& caption, const Decimal& v);
bool putNumber(db::Cursor& c, std::string_view field, const QString& caption, const Computed& v);

// The caption of a box as the user reads it: the one given with setBoxCaption (or to the keyboard
// tracking), the label of its labelled field, the label beside it in its layout, else its field's
// name or object name.
void setBoxCaption(QWidget* box, const QString& caption);
QString boxCaption(const QWidget* box);

}  // namespace hd::ui
