#include "members/xbase_table.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include "core/dbfrepair.h"
#include "platform/files/private_files.h"
#include "platform/text/cp950.h"

namespace hd::members {

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

uint32_t le(const std::string& b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

void putLe(std::string& b, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

int XbaseTable::fieldIndex(const std::string& name) const {
    const std::string n = lower(name);
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name == n) return static_cast<int>(i);
    return -1;
}

std::optional<XbaseTable> readXbase(const std::string& path, std::string* error) {
    auto fail = [error](const char* why) -> std::optional<XbaseTable> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot open");
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 33 || !core::isDbfTypeByte(static_cast<unsigned char>(b[0])))
        return fail("not a table file");
    const uint32_t count = le(b, 4, 4), header = le(b, 8, 2), recordLen = le(b, 10, 2);
    if (header > b.size() || header < 33 || recordLen == 0) return fail("bad header");
    XbaseTable t;
    size_t offset = 1;  // the deletion mark comes first
    std::vector<size_t> at;
    for (size_t p = 32; p + 32 <= header && b[p] != '\x0D'; p += 32) {
        XbaseField f;
        const std::string raw = b.substr(p, 11);
        f.name = lower(raw.substr(0, raw.find('\0')));
        f.type = static_cast<char>(std::toupper(static_cast<unsigned char>(b[p + 11])));
        f.length = static_cast<unsigned char>(b[p + 16]);
        if (f.type == 'C') f.length += 256 * static_cast<unsigned char>(b[p + 17]);
        at.push_back(offset);
        offset += f.length;
        t.fields.push_back(f);
    }
    if (offset > recordLen) return fail("bad fields");
    for (uint32_t r = 0; r < count; ++r) {
        const size_t start = header + static_cast<size_t>(r) * recordLen;
        if (start + recordLen > b.size()) break;  // a short file: the records it holds
        if (b[start] == '*') continue;
        std::vector<std::string> row;
        for (size_t i = 0; i < t.fields.size(); ++i) {
            const std::string v = cp950::fromCp950(b.substr(start + at[i], t.fields[i].length));
            row.emplace_back(cp950::rtrim(v));
        }
        t.rows.push_back(std::move(row));
    }
    return t;
}

bool writeXbase(const std::string& path, const XbaseTable& t) {
    int recordLen = 1;
    for (const auto& f : t.fields) recordLen += f.length;
    const uint32_t header = static_cast<uint32_t>(32 + 32 * t.fields.size() + 1);
    std::string b;
    b += '\x03';
    b += static_cast<char>(124);  // last update: the year less 1900, month, day (not read back)
    b += '\x01';
    b += '\x01';
    putLe(b, static_cast<uint32_t>(t.rows.size()), 4);
    putLe(b, header, 2);
    putLe(b, static_cast<uint32_t>(recordLen), 2);
    b += std::string(17, '\0');
    b += '\x78';  // the code page mark of Traditional Chinese (950)
    b += std::string(2, '\0');
    for (const auto& f : t.fields) {
        std::string name = f.name.substr(0, 10);
        name.resize(11, '\0');
        b += name;
        b += 'C';
        b += std::string(4, '\0');
        b += static_cast<char>(f.length & 0xFF);
        b += static_cast<char>((f.length >> 8) & 0xFF);
        b += std::string(14, '\0');
    }
    b += '\x0D';
    for (const auto& row : t.rows) {
        b += ' ';
        for (size_t i = 0; i < t.fields.size(); ++i)
            b += cp950::toCp950(cp950::pad(i < row.size() ? row[i] : std::string(), t.fields[i].length));
    }
    b += '\x1A';
    return files::writePrivateFile(path, b);
}

}  // namespace hd::members
