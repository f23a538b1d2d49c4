// Makes the phonetic word list of the on-screen keyboard (resources/words/wordset.tsv) from the
// character readings of the libchewing dictionary (Debian package libchewing3-data).
//
// The dictionary is a tree: node 0 holds the range of the first syllables, each syllable node the
// range of its children, and a child with key 0 is a phrase ending there (its text at an offset of
// the phrase file). The leaves right under a first syllable are the one-character words. A syllable
// key packs initial << 9 | medial << 7 | final << 3 | tone.
//
// Kept: ideographs that code page 950 holds. Rows are sorted by the word's CP950 bytes, then by
// its symbols, and written as UTF-8 lines "word<TAB>s1<TAB>s2<TAB>s3<TAB>s4".
//
// Usage: gen_wordset <index_tree.dat> <dictionary.dat> <output.tsv>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/text/cp950.h"

namespace {

std::string readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "cannot read " << path << "\n";
        std::exit(1);
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Node {
    unsigned key;
    uint32_t a, b;  // child range [a, b), or phrase offset and frequency for a leaf
};

Node node(const std::string& tree, size_t i) {
    const auto* p = reinterpret_cast<const unsigned char*>(tree.data() + i * 8);
    return {unsigned(p[0]) | unsigned(p[1]) << 8, uint32_t(p[2]) | uint32_t(p[3]) << 8 | uint32_t(p[4]) << 16,
            uint32_t(p[5]) | uint32_t(p[6]) << 8 | uint32_t(p[7]) << 16};
}

// The symbols of a syllable key in typing order: initial, medial, final, tone mark (none for the
// first tone).
std::vector<std::string> symbols(unsigned key) {
    static const char* const initials[] = {"",   "ㄅ", "ㄆ", "ㄇ", "ㄈ", "ㄉ", "ㄊ", "ㄋ", "ㄌ", "ㄍ", "ㄎ",
                                           "ㄏ", "ㄐ", "ㄑ", "ㄒ", "ㄓ", "ㄔ", "ㄕ", "ㄖ", "ㄗ", "ㄘ", "ㄙ"};
    static const char* const medials[] = {"", "ㄧ", "ㄨ", "ㄩ"};
    static const char* const finals[] = {"",   "ㄚ", "ㄛ", "ㄜ", "ㄝ", "ㄞ", "ㄟ", "ㄠ",
                                         "ㄡ", "ㄢ", "ㄣ", "ㄤ", "ㄥ", "ㄦ"};
    static const char* const tones[] = {"", "˙", "ˊ", "ˇ", "ˋ"};
    unsigned i = key >> 9, m = (key >> 7) & 3, f = (key >> 3) & 15, t = key & 7;
    if (i > 21 || f > 13 || t > 4) return {};
    std::vector<std::string> out;
    for (const char* s : {initials[i], medials[m], finals[f], tones[t]})
        if (*s) out.emplace_back(s);
    return out;
}

bool isIdeograph(const std::string& utf8) {
    // One three-byte UTF-8 character in the CJK ideograph blocks of the basic plane.
    if (utf8.size() != 3) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    unsigned cp = (p[0] & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
    return (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: gen_wordset <index_tree.dat> <dictionary.dat> <output.tsv>\n";
        return 2;
    }
    const std::string tree = readFile(argv[1]), dict = readFile(argv[2]);
    const size_t nodes = tree.size() / 8;
    const Node root = node(tree, 0);

    // (CP950 bytes of the word, symbols joined, word, symbols)
    std::set<std::tuple<std::string, std::string, std::string, std::vector<std::string>>> rows;
    size_t dropped = 0;
    for (uint32_t i = root.a; i < root.b && i < nodes; ++i) {
        const Node syl = node(tree, i);
        const std::vector<std::string> sym = symbols(syl.key);
        if (sym.empty()) continue;
        for (uint32_t j = syl.a; j < syl.b && j < nodes; ++j) {
            const Node leaf = node(tree, j);
            if (leaf.key != 0 || leaf.a >= dict.size()) continue;
            std::string word(dict.c_str() + leaf.a);
            if (!isIdeograph(word)) continue;
            const std::string big5 = hd::cp950::toCp950(word);
            if (big5.size() != 2 || big5.find('?') != std::string::npos) {
                ++dropped;
                continue;
            }
            std::string joined;
            for (const auto& s : sym) joined += hd::cp950::toCp950(s) + '\t';
            rows.emplace(big5, joined, word, sym);
        }
    }

    std::ofstream out(argv[3], std::ios::binary);
    out << "# Phonetic word list of the on-screen keyboard: word, then its symbols in typing order.\n"
           "# Made by scripts/gen_wordset.sh from libchewing3-data (LGPL-2.1); do not edit.\n";
    for (const auto& [big5, joined, word, sym] : rows) {
        out << word;
        for (size_t k = 0; k < 4; ++k) out << '\t' << (k < sym.size() ? sym[k] : "");
        out << '\n';
    }
    std::cerr << rows.size() << " rows written, " << dropped << " readings of characters outside code page 950 dropped\n";
    return out ? 0 : 1;
}
