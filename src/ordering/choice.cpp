/*
 * Builds fixed-width text entries for chosen options and tests for a choice by searching a string
 * for its entry. Writing and testing share the same builders, so their padding agrees; a changed
 * width changes both. Group and taste numbers lose their trailing blanks before they are padded.
 */
#include "ordering/choice.h"

#include <cstdio>
#include <cstdlib>

#include "platform/text/cp950.h"

namespace hd::ordering {

namespace {
std::string number(long long v, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%*lld", width, v);
    std::string s(buf);
    // A number too wide for its place shows as stars, so it never matches another entry.
    return static_cast<int>(s.size()) > width ? std::string(static_cast<size_t>(width), '*') : s;
}
std::string group(std::string_view grntno) {
    return cp950::pad(cp950::rtrim(grntno), 20);
}
}  // namespace

std::string sizeEntry(long long pkno) {
    return number(pkno, 10);
}
std::string flavourEntry(std::string_view grntno, long long pkno) {
    return "," + group(grntno) + number(pkno, 10);
}
std::string setMealEntry(std::string_view grntno, long long pkno, int qty) {
    return flavourEntry(grntno, pkno) + number(qty, 5);
}
std::string tasteEntry(std::string_view tasteno) {
    return "," + cp950::pad(cp950::rtrim(tasteno), 10);
}

bool flavourChosen(std::string_view omemo, std::string_view grntno, long long pkno) {
    return omemo.find(flavourEntry(grntno, pkno)) != std::string_view::npos;
}

// The key takes 31 bytes (comma, 20, 10), so the quantity is read from the 5 bytes behind it: "
// 3" gives 3.
int setMealChosen(std::string_view pmemo, std::string_view grntno, long long pkno) {
    const std::string key = flavourEntry(grntno, pkno);
    const size_t at = pmemo.find(key);
    if (at == std::string_view::npos) return 0;
    return std::atoi(std::string(pmemo.substr(at + key.size(), 5)).c_str());
}

bool tasteChosen(std::string_view memo, std::string_view tasteno) {
    return memo.find(tasteEntry(tasteno)) != std::string_view::npos;
}

// The ten added blanks restore the padding the last entry may have lost: ",T1" plus blanks again
// contains ",T1" padded to 10. A blank number is refused first.
bool codesHold(std::string_view codes, std::string_view tasteno) {
    return !cp950::trim(tasteno).empty() && tasteChosen(std::string(codes) + std::string(10, ' '), tasteno);
}

std::string namesText(const std::vector<ChosenName>& names) {
    std::string out;
    for (const ChosenName& n : names) {
        out += "," + std::string(cp950::trim(n.name));
        if (n.addprice != Decimal(0)) out += "(+" + n.addprice.round(0).toString(0) + ")";
    }
    if (out.size() > 1) out.erase(0, 1);
    return out;
}

}  // namespace hd::ordering
