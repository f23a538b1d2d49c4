/*
 * Reads and writes stretches of the flag strings by suffix, position and length. The suffix
 * becomes an index through indexOf; readers of a stretch end in getNmark and writers in
 * setStoredNmark, so the bounds are kept in those two. setText takes a text of any length, and
 * applyDefaults brings strings 1 to 9 and 0 back to their width.
 */
#include "core/flags.h"

#include <algorithm>

#include "platform/text/cp950.h"
#include "platform/text/setting_text.h"

namespace hd::core {

namespace {

// Suffixes in index order: string 1, 2 … 9, 0, a … j.
constexpr std::array<std::string_view, Flags::kCount> kSuffixes = {
    "", "2", "3", "4", "5", "6", "7", "8", "9", "0", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};

// text() returns a reference, so an unknown suffix needs an object that outlives the call.
const std::string kNoText;

}  // namespace

Flags::Flags() {
    applyDefaults();
}

int Flags::indexOf(std::string_view suffix) {
    suffix = cp950::trim(suffix);
    if (suffix.empty()) return 0;
    if (suffix.size() != 1) return -1;
    char c = suffix[0];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    for (int i = 1; i < kCount; ++i) {
        if (kSuffixes[size_t(i)][0] == c) return i;
    }
    return -1;
}

std::string_view Flags::suffixOf(int index) {
    // An index out of range gives the same empty suffix as string 1.
    return index >= 0 && index < kCount ? kSuffixes[size_t(index)] : std::string_view{};
}

std::string Flags::nameOf(int index) {
    return "_xsysmark" + std::string(suffixOf(index));
}

std::string Flags::getmark(int position, int length) const {
    return getNmark("", position, length);
}

std::string Flags::get2mark(int position, int length) const {
    return getNmark("2", position, length);
}

std::string Flags::textmark(std::string_view suffix, int position, int length) const {
    return settingText(getNmark(suffix, position, length));
}

std::string Flags::getNmark(std::string_view suffix, int position, int length) const {
    const int i = indexOf(suffix);
    if (i < 0 || position < 1 || length <= 0) return {};
    const std::string& s = marks_[size_t(i)];
    if (size_t(position) > s.size()) return {};
    // substr stops at the end by itself: position 499 with length 5 in a string of 500 gives 2
    // bytes.
    return s.substr(size_t(position - 1), size_t(length));
}

void Flags::setNmark(std::string_view suffix, int position, int length, std::string_view value) {
    if (length <= 0) return;
    // Cut and padded in places first, so the bytes take exactly `length` places.
    setStoredNmark(suffix, position, length, cp950::toCp950(cp950::pad(value, length)));
}

void Flags::setStoredNmark(std::string_view suffix, int position, int length, std::string_view stored) {
    const int i = indexOf(suffix);
    if (i < 0 || position < 1 || length <= 0) return;
    std::string& s = marks_[size_t(i)];
    const size_t at = size_t(position - 1), n = size_t(length);
    // Copied before the string is resized, so `stored` may be a view into that same string.
    std::string value(stored.substr(0, n));
    value.resize(n, ' ');
    if (s.size() < at) s.resize(at, ' ');
    // Replaces what exists and appends the rest: in a string of 10, position 9 with length 4
    // replaces 2 bytes by 4, and the string becomes 12 long.
    s.replace(at, std::min(n, s.size() - at), value);
}

const std::string& Flags::text(std::string_view suffix) const {
    const int i = indexOf(suffix);
    return i < 0 ? kNoText : marks_[size_t(i)];
}

void Flags::setText(std::string_view suffix, std::string value) {
    const int i = indexOf(suffix);
    if (i >= 0) marks_[size_t(i)] = std::move(value);
}

void Flags::applyDefaults() {
    for (int i = 0; i < kCount; ++i) {
        std::string& s = marks_[size_t(i)];
        const bool empty = cp950::trim(s).empty();
        if (i == 0) {
            s.resize(kWidth, ' ');  // an empty one thus becomes blanks
        } else if (i <= 9) {
            // The resize below then adds blanks, so such a string is 400 '0' followed by 100
            // blanks.
            if (empty) s = std::string(400, '0');
            s.resize(kWidth, ' ');
        } else if (empty) {
            s = std::string(kWidth, '0');
        }
    }
}

}  // namespace hd::core
