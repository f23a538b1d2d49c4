#include "core/flags.h"

#include "platform/text/setting_text.h"

#include "platform/text/cp950.h"

namespace hd::core {

namespace {

// Suffixes in index order: string 1, 2 … 9, 0, a … j.
constexpr std::array<std::string_view, Flags::kCount> kSuffixes = {
    "", "2", "3", "4", "5", "6", "7", "8", "9", "0", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};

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
    return cp950::substr(marks_[size_t(i)], position, length);
}

void Flags::setNmark(std::string_view suffix, int position, int length, std::string_view value) {
    const int i = indexOf(suffix);
    if (i < 0 || position < 1 || length <= 0) return;
    std::string& s = marks_[size_t(i)];
    const int total = cp950::width(s);
    const int after = position + length;  // first place behind the value
    // pad() also fills a Chinese character that the position splits, so the head is exactly
    // position - 1 places; padLeft() does the same for the tail.
    std::string out = cp950::pad(s, position - 1);
    out += cp950::pad(value, length);
    if (total >= after) out += cp950::padLeft(cp950::substr(s, after), total - after + 1);
    s = std::move(out);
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
            s = cp950::pad(s, kWidth);  // an empty one thus becomes blanks
        } else if (i <= 9) {
            s = cp950::pad(empty ? std::string(400, '0') : s, kWidth);
        } else if (empty) {
            s = std::string(kWidth, '0');
        }
    }
}

}  // namespace hd::core
