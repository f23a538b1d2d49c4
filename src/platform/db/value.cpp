/*
 * Converts a value between the kinds its variant can hold, fits it to a field and compares it. The
 * readers text(), number(), integer() and date() accept whatever is held, and fitted(), == and
 * compare() build on them. Unreadable text becomes zero or the empty date without an error, so a
 * caller that must tell "0" from bad input has to check the text itself. In fitted(), numbers that
 * are too large throw FieldOverflow, while long C text is cut silently.
 */
#include "platform/db/value.h"

#include <stdexcept>

#include "platform/text/cp950.h"

namespace hd::db {

Value Value::empty(FieldType t) {
    switch (t) {
        case FieldType::C:
        case FieldType::M: return Value(std::string());
        case FieldType::N: return Value(Decimal());
        case FieldType::I: return Value(int64_t{0});
        case FieldType::D: return Value(Date());
    }
    return Value();
}

std::string Value::text() const {
    if (auto s = std::get_if<std::string>(&v_)) return *s;
    if (auto d = std::get_if<Decimal>(&v_)) return d->toString();
    if (auto i = std::get_if<int64_t>(&v_)) return std::to_string(*i);
    return std::get<Date>(v_).toIso();
}

Decimal Value::number() const {
    if (auto d = std::get_if<Decimal>(&v_)) return *d;
    if (auto i = std::get_if<int64_t>(&v_)) return Decimal(static_cast<long long>(*i));
    if (auto s = std::get_if<std::string>(&v_)) {
        auto p = Decimal::parse(*s);
        return p ? *p : Decimal();
    }
    return Decimal();
}

// A Decimal or a numeric text can throw DecimalOverflow from toInt(); text that does not parse,
// and a date, give 0.
int64_t Value::integer() const {
    if (auto i = std::get_if<int64_t>(&v_)) return *i;
    if (auto d = std::get_if<Decimal>(&v_)) return d->toInt();
    if (auto s = std::get_if<std::string>(&v_)) {
        auto p = Decimal::parse(*s);
        return p ? p->toInt() : 0;
    }
    return 0;
}

Date Value::date() const {
    if (auto d = std::get_if<Date>(&v_)) return *d;
    if (auto s = std::get_if<std::string>(&v_)) {
        auto p = Date::fromIso(*s);
        return p ? *p : Date();
    }
    return Date();
}

bool Value::isEmptyValue() const {
    if (auto s = std::get_if<std::string>(&v_)) return cp950::rtrim(*s).empty();
    if (auto d = std::get_if<Decimal>(&v_)) return d->isZero();
    if (auto i = std::get_if<int64_t>(&v_)) return *i == 0;
    return std::get<Date>(v_).isEmpty();
}

// The base class is initialised first, so the message is built from t and v before the members
// below move them away.
FieldOverflow::FieldOverflow(std::string t, const FieldDef& f, std::string v)
    : DecimalOverflow("value " + v + " does not fit " + (t.empty() ? "" : t + ".") + f.name + " " +
                      f.typeText()),
      table(std::move(t)),
      field(f.name),
      type(f.type()),
      width(f.width()),
      decimals(f.decimals()),
      value(std::move(v)) {}

Value Value::fitted(const FieldDef& f) const {
    switch (f.type()) {
        case FieldType::C: {
            // Plain ASCII that fits, without trailing blanks, is already the field's value.
            if (auto s = std::get_if<std::string>(&v_); s && static_cast<int>(s->size()) <= f.width() &&
                                                        (s->empty() || s->back() != ' ')) {
                // Only for ASCII is the byte count sure to be the width in code page 950; a text
                // with a byte from 0x80 up goes through cut().
                bool ascii = true;
                for (unsigned char c : *s) ascii = ascii && c < 0x80;
                if (ascii) return *this;
            }
            // Cut first, trim second, because the cut can lay bare new trailing blanks: "AB  CD"
            // in a field of width 4 becomes "AB  " and then "AB".
            return Value(std::string(cp950::rtrim(cp950::cut(text(), f.width()))));
        }
        // A memo has no width check and keeps its trailing blanks.
        case FieldType::M: return Value(text());
        case FieldType::N: {
            // Rounded before the check, since rounding can add a digit: 99.996 with two decimals
            // is tested as 100.00.
            Decimal d = number().round(f.decimals());
            if (!d.fits(f.width(), f.decimals())) throw FieldOverflow({}, f, d.toString());
            return Value(d);
        }
        case FieldType::I: {
            int64_t i = 0;
            // Rethrown as FieldOverflow so that the error names the field; the table is not known
            // here and stays empty.
            try {
                i = integer();
            } catch (const DecimalOverflow&) {
                throw FieldOverflow({}, f, text());
            }
            // The value is held in 64 bits but the field takes 32, so 2147483648 is refused.
            if (i < INT32_MIN || i > INT32_MAX) throw FieldOverflow({}, f, std::to_string(i));
            return Value(i);
        }
        case FieldType::D: return Value(date());
    }
    return *this;
}

bool operator==(const Value& a, const Value& b) {
    if (a.v_.index() == b.v_.index()) {
        if (a.isText()) return cp950::equalExact(std::get<std::string>(a.v_), std::get<std::string>(b.v_));
        return a.v_ == b.v_;
    }
    // A Decimal and an integer of the same amount are equal, but a text never equals a number,
    // even "5" and 5.
    if ((a.isNumber() || a.isInt()) && (b.isNumber() || b.isInt())) return a.number() == b.number();
    return false;
}

int compare(const Value& a, const Value& b) {
    if (a.isText() && b.isText())
        return cp950::compare(cp950::rtrim(std::get<std::string>(a.v_)), cp950::rtrim(std::get<std::string>(b.v_)));
    if (a.isDate() && b.isDate()) {
        auto x = std::get<Date>(a.v_), y = std::get<Date>(b.v_);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if ((a.isNumber() || a.isInt()) && (b.isNumber() || b.isInt())) {
        auto x = a.number(), y = b.number();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    // Other mixed kinds are ordered by their text, so the integer 10 sorts before the text "9".
    return cp950::compare(a.text(), b.text());
}

}  // namespace hd::db
