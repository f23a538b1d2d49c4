#include "cloud/message.h"

#include <cctype>
#include <stdexcept>

#include "platform/db/cursor.h"
#include "platform/text/cp950.h"

namespace hd::cloud {

void eachListKey(std::string_view list,
                 const std::function<void(std::string_view form, std::string_view key)>& key) {
    size_t i = 0;
    while (i < list.size()) {
        while (i < list.size() && list[i] == ' ') ++i;
        if (i >= list.size()) break;
        size_t end = list.find(' ', i);
        if (end == std::string_view::npos) end = list.size();
        const std::string_view group = list.substr(i, end - i);
        i = end;
        const size_t colon = group.find(':');
        if (colon == std::string_view::npos) throw std::invalid_argument("element group without a form");
        const std::string_view form = group.substr(0, colon);
        std::string_view names = group.substr(colon + 1);
        while (!names.empty()) {
            const size_t comma = names.find(',');
            key(form, names.substr(0, comma));
            names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
        }
    }
}

std::vector<Element> elements(std::string_view list) {
    std::vector<Element> out;
    eachListKey(list, [&](std::string_view f, std::string_view name) {
        const std::string form(f);
        Element e;
        if (const size_t slash = form.find('/'); slash != std::string::npos) {
            e.form = 'N';
            e.width = std::stoi(form.substr(0, slash));
            e.decimals = std::stoi(form.substr(slash + 1));
        } else {
            e.form = form.at(0);
        }
        e.name = std::string(name);
        out.push_back(e);
    });
    return out;
}

std::string numberForm(const Decimal& v, int width, int decimals) {
    const std::string t = v.round(decimals).toString(decimals);
    return static_cast<int>(t.size()) >= width ? t : std::string(width - t.size(), ' ') + t;
}

std::string xmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string sqlLiteral(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

namespace {

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string valueText(const Element& e, const Record& r) {
    if (e.form == 'E') return {};
    const auto given = r.values.find(e.name);
    const db::FieldDef* f = nullptr;
    db::Value v;
    if (given != r.values.end()) {
        v = given->second;
    } else if (r.row) {
        const std::string field = lower(e.name);
        f = r.row->def().field(field);
        if (f) v = r.row->value(field);
    }
    switch (e.form) {
        case 'D':
            return v.isDate() || f ? v.date().dtos() : std::string(8, ' ');
        case 'N':
            return numberForm(f || !v.isText() ? v.number() : Decimal(), e.width, e.decimals);
        case 'M':
            return v.text();
        default:
            if (f && f->type() == db::FieldType::C) return cp950::pad(v.text(), f->width());
            return v.text();
    }
}

}  // namespace

std::string itemBody(const std::vector<Element>& els, const Record& r) {
    std::string out;
    for (const Element& e : els) out += "<" + e.name + ">" + xmlEscape(valueText(e, r)) + "</" + e.name + ">";
    return out;
}

std::string message(const std::string& root, const std::string& list, const std::string& item,
                    const std::string& inner) {
    return "<?xml version='1.0' encoding='UTF-8'?><" + root +
           " xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'><Main><" + list + "><" + item + ">" +
           inner + "</" + item + "></" + list + "></Main></" + root + ">";
}

std::string details(const std::vector<std::string>& lineBodies) {
    std::string out = "<Details>";
    for (const std::string& b : lineBodies) out += "<ProductItem>" + b + "</ProductItem>";
    return out + "</Details>";
}

namespace {

// The leading number of a reply (blanks before it skipped), when it has one.
bool leadingNumber(std::string_view s, long long& n) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
    if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    n = 0;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i)
        n = n > 100000000000000ll ? n : n * 10 + (s[i] - '0');
    if (neg) n = -n;
    return true;
}

}  // namespace

bool replyFailed(std::string_view reply) {
    long long n = 0;
    return leadingNumber(reply, n) && n > 0;
}

CountReply countReply(std::string_view reply) {
    CountReply out;
    const size_t slash = reply.find('/');
    if (slash == std::string_view::npos) return out;
    long long status = 0, count = 0;
    std::string_view st = reply.substr(0, slash);
    while (!st.empty() && st.back() == ' ') st.remove_suffix(1);
    if (!leadingNumber(st, status) || status != 0) return out;
    for (char c : st)
        if (c != ' ' && c != '0' && c != '-' && c != '+') return out;
    out.ok = true;
    if (leadingNumber(reply.substr(slash + 1), count)) out.count = count;
    return out;
}

}  // namespace hd::cloud
