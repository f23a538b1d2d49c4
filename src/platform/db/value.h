#pragma once
// A field value of one of the five field types. Every field has a value: the empty value of its
// type stands where other databases would hold NULL.
#include <cstdint>
#include <string>
#include <variant>

#include "platform/db/catalogue.h"
#include "platform/text/dates.h"
#include "platform/text/decimal.h"

namespace hd::db {

// A number too wide for the field it was to go into: which field (its table when known), its
// width and decimals, and the value refused. What the user is told names the field and its limit.
struct FieldOverflow : DecimalOverflow {
    FieldOverflow(std::string table, const FieldDef& f, std::string value);
    std::string table;  // upper case; "" when not known
    std::string field;  // lower case
    FieldType type;
    int width, decimals;
    std::string value;
};

class Value {
public:
    Value() : v_(std::string()) {}
    Value(std::string s) : v_(std::move(s)) {}  // NOLINT: C and M
    Value(const char* s) : v_(std::string(s)) {}  // NOLINT
    Value(Decimal d) : v_(d) {}                   // NOLINT: N
    Value(int i) : v_(static_cast<int64_t>(i)) {}  // NOLINT: I
    Value(int64_t i) : v_(i) {}                    // NOLINT
    Value(Date d) : v_(d) {}                       // NOLINT: D

    static Value empty(FieldType t);

    bool isText() const { return std::holds_alternative<std::string>(v_); }
    bool isNumber() const { return std::holds_alternative<Decimal>(v_); }
    bool isInt() const { return std::holds_alternative<int64_t>(v_); }
    bool isDate() const { return std::holds_alternative<Date>(v_); }

    // Read as the wanted kind; numbers and integers convert into each other, anything reads as text.
    std::string text() const;
    Decimal number() const;
    int64_t integer() const;
    Date date() const;

    bool isEmptyValue() const;  // blanks, 0, empty date
    bool isEmptyText() const {  // "" exactly (a text of blanks is not)
        auto s = std::get_if<std::string>(&v_);
        return s && s->empty();
    }
    // Fits this value to a field: C cut to its width in code page 950 with trailing blanks dropped,
    // N rounded to its decimals (FieldOverflow when it does not fit), I range-checked (the same),
    // D as is.
    Value fitted(const FieldDef& f) const;

    friend bool operator==(const Value& a, const Value& b);
    // Orders values of one type as keys sort: text in code page 950 byte order.
    friend int compare(const Value& a, const Value& b);

private:
    std::variant<std::string, Decimal, int64_t, Date> v_;
};

}  // namespace hd::db
