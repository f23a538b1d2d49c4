#include "core/outcome.h"

#include <iterator>

#include "platform/text/trimmed.h"

namespace hd::core {

Outcome Outcome::of(Kind kind, std::string message, std::string field) {
    // Blanks, tabs and line ends around a message go, its line breaks inside stay: as a box shows it.
    return {kind, std::string(trimmedOf(message, " \t\r\n")), std::move(field), {}};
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

Outcome Outcome::both(Outcome first, Outcome then) {
    if (!first && first.before.empty()) return then;
    std::vector<Outcome> earlier = std::move(first.before);
    first.before.clear();
    if (first) earlier.push_back(std::move(first));
    if (!then && then.before.empty()) {
        // Nothing after: the last of what was said stands for the whole.
        Outcome last = std::move(earlier.back());
        earlier.pop_back();
        last.before = std::move(earlier);
        return last;
    }
    earlier.insert(earlier.end(), std::make_move_iterator(then.before.begin()),
                   std::make_move_iterator(then.before.end()));
    then.before = std::move(earlier);
    return then;
}

std::string Outcome::boxText() const {
    if (kind == Kind::None) return {};
    return static_cast<char>(kind) + message;
}

}  // namespace hd::core
