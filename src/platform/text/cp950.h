#pragma once
// Code page 950 (Big5) text rules. The system stores and measures text in CP950 bytes: an ASCII
// character takes one place, a Chinese character two. All strings here are UTF-8 in memory; the
// functions measure, cut and order them as their CP950 bytes would be.
//
// A character that CP950 cannot hold, and every byte of invalid UTF-8, becomes '?' (one place) in
// conversion and counts as one place in measuring. Nothing after it is lost.
#include <cstdint>
#include <string>
#include <string_view>

namespace hd::cp950 {

// Places the text takes in CP950.
int width(std::string_view utf8);

// The longest prefix that fits in `width` places, never splitting a character.
std::string cut(std::string_view utf8, int width);

// Cut to `width`, then fill with blanks on the right (pad) or left (padLeft) to exactly `width`
// places. A two-place character that would overflow by one leaves a blank in its place.
std::string pad(std::string_view utf8, int width);
std::string padLeft(std::string_view utf8, int width);
// The text as a field of `width` places stores it: cut to the width, trailing blanks dropped (the
// value a key is bound and compared as).
std::string fit(std::string_view utf8, int width);

// Positions count CP950 places, 1-based as the system writes them. A position that falls inside a
// two-place character starts after it (substr) or excludes it (left/right).
std::string left(std::string_view utf8, int n);
std::string right(std::string_view utf8, int n);
std::string substr(std::string_view utf8, int start, int length = -1);

// Blanks (ASCII space) trimmed.
std::string_view rtrim(std::string_view s);
std::string_view ltrim(std::string_view s);
std::string_view trim(std::string_view s);

// UTF-8 <-> CP950 bytes.
std::string toCp950(std::string_view utf8);
std::string fromCp950(std::string_view bytes);
// Stored text as the system reads it: as it stands when it is UTF-8, otherwise as code page 950
// bytes (what files of older installations hold), a byte that is neither as '?'.
std::string fromStored(std::string_view bytes);
// Code page 950 bytes cut out of a longer text by places (a stretch of a flag string) as the
// system reads them: as fromCp950, keeping the width in places: a lead byte that ends the stretch,
// its trail byte beyond the cut, reads as a blank, and a code without a character as "??".
std::string fromCp950Stretch(std::string_view stretch);
// True when the text is well-formed UTF-8 of characters code page 950 holds (ASCII among them):
// the only UTF-8 this system has ever stored in its settings.
bool isHeldUtf8(std::string_view s);
// The code page 950 bytes of a text that a settings file stored before it said its code page,
// when a build of this system may have written typed text into it in UTF-8 (each character in as
// many places as its code page 950 bytes take, so converting it keeps every place where it was):
//   - a text that reads whole as code page 950 characters stays as it is (an older site's bytes);
//   - otherwise one that is UTF-8 of characters code page 950 holds becomes their bytes;
//   - otherwise (both in one text) each UTF-8 sequence of three bytes whose character code page 950
//     holds becomes its two bytes, and every other byte stays.
std::string recoverCp950(std::string_view stored);
// The bytes decoded only when every one of them is part of a character code page 950 assigns (an
// ASCII byte, or a lead and trail byte with a character): false, with `out` left as far as it got
// and `badAt` the offset of the first byte that is not, otherwise.
bool fromCp950Exact(std::string_view bytes, std::string& out, size_t* badAt = nullptr);

// Order of the CP950 bytes: <0, 0, >0. This is the order every key of the system sorts in.
int compare(std::string_view a, std::string_view b);

// The system's exact comparison: equal when equal after trailing blanks are dropped.
bool equalExact(std::string_view a, std::string_view b);
// The comparison "over the length of the shorter side": `a` and `b` agree on the places of the
// shorter one (trailing blanks of each side dropped first; an empty side agrees with anything).
bool equalPrefix(std::string_view a, std::string_view b);

// The same text with each character that CP950 holds (and reads back as itself) written as one
// private-use character of plane 15 whose code point follows its CP950 code: code point order, and
// so UTF-8 byte order, is then CP950 byte order. ASCII and the characters CP950 cannot hold stay
// as they are; invalid UTF-8, and a character of the range the form uses, becomes '?'. For an
// engine that orders text by code point; fromOrdered gives the text back.
std::string toOrdered(std::string_view utf8);
std::string fromOrdered(std::string_view ordered);

// Appends one character, by its code point, in UTF-8.
void appendUtf8(std::string& out, uint32_t codePoint);

// True when the UTF-8 is well formed.
bool isValidUtf8(std::string_view s);

// The characters of the text that CP950 cannot hold (emoji, most accented letters …), each once,
// in the order they first stand; empty when it holds them all.
std::string unencodable(std::string_view utf8);

}  // namespace hd::cp950
