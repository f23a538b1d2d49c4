#include "core/outcome.h"

namespace hd::core {

namespace {

// Blanks (and tabs) around a message go, its line breaks inside stay: as a box shows it.
std::string trimmed(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

}  // namespace

Outcome Outcome::of(Kind kind, std::string message, std::string field) {
    return {kind, trimmed(message), std::move(field)};
}

Outcome Outcome::fromText(const std::string& text, std::string field) {
    if (text.empty()) return {};
    switch (text[0]) {
        case 'S': case 'W': case 'X': case 'Y': case 'Z': case 'R': case 'I': case 'D': case 'C':
        case 's': case 'w': case 'x': case 'y': case 'z': case 'r': case 'i': case 'd': case 'c':
            return of(static_cast<Kind>(text[0] & ~0x20), text.substr(1), std::move(field));
        default:
            return {};
    }
}

std::string Outcome::boxText() const {
    if (kind == Kind::None) return {};
    return static_cast<char>(kind) + message;
}

}  // namespace hd::core
