#pragma once
// The upload message: one record of one table as the XML text the web service takes, with its
// fixed element order and fixed-width number forms; the quoting of values in query and command
// texts; and the reading of the service's replies.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/catalogue.h"
#include "platform/db/value.h"

namespace hd::db {
class Cursor;
}

namespace hd::cloud {

// How one element's value is written.
struct Element {
    std::string name;  // the element, e.g. "Tradeno"; the field is its lower-case name
    char form = 'T';   // 'T' text at the field's width, 'M' memo (whole), 'D' date, 'E' empty, 'N' number
    int width = 0;     // numbers: width and decimals
    int decimals = 0;
};

// Each key of a compact list of groups "form:key,key …" separated by blanks, with its group's form.
// A group without a form is refused (std::invalid_argument).
void eachListKey(std::string_view list,
                 const std::function<void(std::string_view form, std::string_view key)>& key);

// Elements from a compact list of groups "form:Name,Name …" separated by blanks, where the form is
// T, M, D, E or width/decimals ("14/4"). Example: "T:Tradeno,Salcno D:Tradedate 14/4:Amount".
std::vector<Element> elements(std::string_view list);

// A number right-aligned in `width` places with `decimals` decimals, rounded half away from zero.
// A number wider than its place is written whole (never cut).
std::string numberForm(const Decimal& v, int width, int decimals);
// "&", "<", ">", '"' and "'" as the five predefined entities.
std::string xmlEscape(std::string_view text);
// A string literal of the back office's query dialect: single quotes around, each inner one doubled.
std::string sqlLiteral(std::string_view text);

// The values of one record: the current row of `row`, with `values` in place of (or beside) its
// fields. A text value from `values` is written as given; a field the row lacks is empty.
struct Record {
    db::Cursor* row = nullptr;
    std::map<std::string, db::Value> values;  // by element name
};

// The text of one record's item children, in the elements' order.
std::string itemBody(const std::vector<Element>& els, const Record& r);

// The whole message: root `root` with the xsi namespace, Main, the list, one item holding `inner`.
std::string message(const std::string& root, const std::string& list, const std::string& item,
                    const std::string& inner);
// The lines message's inner part: Details with one ProductItem per body.
std::string details(const std::vector<std::string>& lineBodies);

// Replies. An upload or command reply fails when its leading number is above 0.
bool replyFailed(std::string_view reply);
// A count reply "status/count": ok when the status is 0; the count otherwise 0.
struct CountReply {
    bool ok = false;
    long long count = 0;
};
CountReply countReply(std::string_view reply);

}  // namespace hd::cloud
